// The invoice detail's actions host and the reminder sheet the screen opens itself.
#include "invoices/views/InvoiceDetailActionsHost.h"

#include "invoices/ReminderLetter.h"
#include "invoices/views/InvoiceActionsColumn.h"
#include "invoices/views/InvoiceActionsRemindersSection.h"
#include "invoices/views/InvoiceDetailDocuments.h"
#include "invoices/views/ReminderSheet.h"
#include "model/Reminder.h"
#include "store/LocalizedStrings.h"
#include "store/SaveFailure.h"

InvoiceDetailActionsHost::InvoiceDetailActionsHost(InvoiceDetailView& screen)
    : InvoiceActionsHost(screen.invoice(), screen.context(), screen.invoiceProfile(), &screen)
    , m_screen(&screen)
{
    setReceiptService(screen.services().receipts);
}

void InvoiceDetailActionsHost::recordPayment(const PaymentEntryState& state)
{
    if (m_screen)
        m_screen->presentPaymentSheet(state);
}

void InvoiceDetailActionsHost::showError(const QString& message)
{
    if (m_screen)
        m_screen->showCorrectionError(message);
}

void InvoiceDetailActionsHost::confirmIssue(std::function<void()> afterIssuing)
{
    if (m_screen)
        m_screen->requestIssue(std::move(afterIssuing));
}

void InvoiceDetailActionsHost::presentEditor(InvoiceEditorView::Inputs inputs)
{
    if (!m_screen)
        return;
    if (inputs.creditNoteSource)
        m_screen->openFollowUp(inputs.creditsRemainder ? InvoiceDetailView::FollowUp::remainderCreditNote
                                                       : InvoiceDetailView::FollowUp::creditNote);
    else if (inputs.correctionSource)
        m_screen->openFollowUp(InvoiceDetailView::FollowUp::correction);
    else if (inputs.duplicateSource)
        m_screen->openFollowUp(InvoiceDetailView::FollowUp::duplicate);
    else
        InvoiceActionsHost::presentEditor(std::move(inputs));
}

void InvoiceDetailActionsHost::confirmCancellation()
{
    if (m_screen)
        m_screen->requestCancellation();
}

void InvoiceDetailActionsHost::presentFinalInvoiceSheet()
{
    if (m_screen)
        m_screen->openFollowUp(InvoiceDetailView::FollowUp::finalInvoice);
}

void InvoiceDetailActionsHost::openInvoice(const QUuid& id)
{
    if (m_screen)
        m_screen->openRelatedInvoice(id);
}

void InvoiceDetailActionsHost::refresh()
{
    if (m_screen)
        m_screen->redraw();
}

void InvoiceDetailActionsHost::previewPDF(PDFPreviewItem item)
{
    if (m_screen)
        m_screen->previewPDF(item);
}

void InvoiceDetailActionsHost::presentReminderSheet()
{
    if (m_screen)
        m_screen->openReminderSheet();
}

void InvoiceDetailActionsHost::runLater(int milliseconds, std::function<void()> step)
{
    if (m_screen)
        m_screen->after(milliseconds, std::move(step));
}

QWidget* InvoiceDetailActionsHost::makeDocumentsContent()
{
    return m_screen ? InvoiceDetailDocuments::makeExportMenu(*m_screen) : nullptr;
}

QWidget* InvoiceDetailActionsHost::makeDeliveryNotesCard()
{
    if (!m_screen || !m_screen->services().deliveryNotesCard)
        return nullptr;
    return m_screen->services().deliveryNotesCard(*m_screen);
}

void InvoiceDetailActionsHost::addTo(InvoiceDetailView::Services& services)
{
    services.actionsColumn = [](InvoiceDetailView& screen) -> QWidget* {
        auto* host = new InvoiceDetailActionsHost(screen);
        auto* column = new InvoiceActionsColumn(*host);
        // The host serves the column for its whole life and goes with it.
        QObject::connect(column, &QObject::destroyed, [host] { delete host; });
        return column;
    };
    // Built as the column's card builds it. What the sheet leaves is handed to the screen, which
    // runs the export or shows the failure once the sheet has gone; the export takes the column's
    // own path.
    services.reminderSheet = [](InvoiceDetailView& screen) -> QDialog* {
        auto* sheet = new ReminderSheet(screen.invoice(), screen.context(), screen.invoiceProfile(), Date::now(), &screen);
        // Connected before the screen's own step, so that step finds what the sheet left.
        QObject::connect(sheet, &QDialog::finished, &screen, [&screen, sheet] {
            if (Reminder* created = sheet->createdReminder()) {
                // A letter that could not be drawn with the reminder is drawn now, or its failure said.
                CompanyProfile* company = screen.invoiceProfile();
                const Result<QByteArray> letter = company ? ReminderLetter::stored(*created, *company)
                                                          : Result<QByteArray>(QByteArray());
                if (letter)
                    screen.setPendingReminderExport(created);
                else
                    screen.setPendingReminderError(LocalizedStrings::format(QStringLiteral("reminder.letterFailed"),
                        { SaveFailure::fromError(letter.error()).errorDescription() }));
            }
            if (const std::optional<QString>& error = sheet->pendingError())
                screen.setPendingReminderError(*error);
        });
        return sheet;
    };
    services.reminderExporter = [](InvoiceDetailView& screen, Reminder& reminder) {
        InvoiceDetailActionsHost host(screen);
        InvoiceActionsRemindersSection::exportReminder(host, reminder);
    };
}
