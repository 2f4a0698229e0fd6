// The actions column's host with the steps it takes when no screen overrides them.
#include "invoices/views/InvoiceActionsHost.h"

#include "export/views/ExportService.h"
#include "invoices/views/InvoiceActionsRemindersSection.h"
#include "model/Invoice.h"
#include "payments/views/PaymentEntrySheet.h"
#include "settings/views/PDFPreviewSheet.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/SaveFailure.h"
#include "ui/views/HouseAlert.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

// Supplies the host's default steps, so the actions column can run without a detail screen.
// Payments, exports, mails, previews and reminders are forwarded to their own sheets and services,
// mostly with the anchor as the widget to open over. Steps that need the detail screen log a
// warning and show an error instead, while opening another invoice and refreshing do nothing.
// Changes to data go through saveChange, which is not virtual, so a subclass cannot reroute it
// through this interface.
Q_LOGGING_CATEGORY(invoiceActionsLog, "com.vorlix.Tallwick.Rechnung")

InvoiceActionsHost::InvoiceActionsHost(Invoice& invoice, ObjectContext& context, CompanyProfile* profile, QWidget* anchor)
    : m_invoice(invoice)
    , m_context(context)
    , m_profile(profile)
    , m_anchor(anchor)
{ }

InvoiceActionsHost::~InvoiceActionsHost() = default;

void InvoiceActionsHost::setReceiptService(std::optional<InvoiceActionsReceiptSection::Service> service)
{
    // An incomplete service is dropped as a whole, so receiptService() returns either null or one
    // whose functions can be called. A service lacking only mailText, for example, leaves the host
    // with none.
    if (service && !InvoiceActionsReceiptSection::isComplete(*service))
        service.reset();
    m_receipts = std::move(service);
}

void InvoiceActionsHost::recordPayment(const PaymentEntryState& state)
{
    PaymentEntrySheet::present(m_invoice, state, m_anchor);
}

void InvoiceActionsHost::showError(const QString& message)
{
    // The anchor is a QPointer and turns null once its widget is destroyed; the alert then has no
    // parent. It deletes itself on closing, and open() returns at once, so callers carry on while
    // it is still showing.
    auto* alert = new HouseAlert(QMessageBox::Warning, LocalizedStrings::text(QStringLiteral("Fehler")), message,
        QMessageBox::Ok, m_anchor ? m_anchor->window() : nullptr);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    alert->open();
}

// The callback is dropped without being run, so the action that waited for the issue does not
// happen.
void InvoiceActionsHost::confirmIssue(std::function<void()>)
{
    // The detail screen owns the issue confirmation; a column shown without it cannot issue.
    qCWarning(invoiceActionsLog, "Ausstellen ohne Detailansicht angefragt");
    showError(LocalizedStrings::text(QStringLiteral("invoiceActions.issueUnavailable")));
}

// The inputs are discarded, and their onSave with them.
void InvoiceActionsHost::presentEditor(InvoiceEditorView::Inputs)
{
    qCWarning(invoiceActionsLog, "Folgebeleg ohne Detailansicht angefragt");
    showError(LocalizedStrings::text(QStringLiteral("invoiceActions.editorUnavailable")));
}

void InvoiceActionsHost::confirmCancellation()
{
    qCWarning(invoiceActionsLog, "Storno ohne Detailansicht angefragt");
    showError(LocalizedStrings::text(QStringLiteral("invoiceActions.editorUnavailable")));
}

void InvoiceActionsHost::presentFinalInvoiceSheet()
{
    qCWarning(invoiceActionsLog, "Schlussrechnung ohne Detailansicht angefragt");
    showError(LocalizedStrings::text(QStringLiteral("invoiceActions.editorUnavailable")));
}

void InvoiceActionsHost::openInvoice(const QUuid&) { }

void InvoiceActionsHost::refresh() { }

void InvoiceActionsHost::exportPDF(const QByteArray& pdf, const QString& fileName)
{
    ExportService::save(ExportFile::pdf(pdf, fileName), {}, m_anchor);
}

void InvoiceActionsHost::composeMail(const MailDraft& mail)
{
    ExportService::mail(mail, m_anchor);
}

bool InvoiceActionsHost::canComposeMail() const
{
    return ExportService::canComposeMail();
}

void InvoiceActionsHost::previewPDF(PDFPreviewItem item)
{
    PDFPreviewSheet::present(std::move(item), m_anchor);
}

void InvoiceActionsHost::presentReminderSheet()
{
    InvoiceActionsRemindersSection::presentSheet(*this);
}

void InvoiceActionsHost::runLater(int milliseconds, std::function<void()> step)
{
    // The owner is the timer's context object: if the anchor is destroyed before the delay ends,
    // the step is not run. Without an anchor the application takes that place. The cast gives both
    // branches of the conditional a common type.
    QObject* owner = m_anchor ? static_cast<QObject*>(m_anchor.data()) : qApp;
    QTimer::singleShot(milliseconds, owner, std::move(step));
}

QWidget* InvoiceActionsHost::makeDocumentsContent()
{
    return nullptr;
}

QWidget* InvoiceActionsHost::makeDeliveryNotesCard()
{
    return nullptr;
}

bool InvoiceActionsHost::saveChange(const std::function<void()>& change)
{
    // The static overload does the work, so code that has a context but no host can save the same
    // way.
    return saveChange(m_context, change);
}

bool InvoiceActionsHost::saveChange(ObjectContext& context, const std::function<void()>& change)
{
    return changeAndSave(context, change, QStringLiteral("Aktion"));
}
