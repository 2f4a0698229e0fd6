// The invoice detail's parts and the steps its actions column hands to the screen.
#include "app/InvoiceDetailParts.h"

#include "invoices/views/InvoiceActionsColumn.h"
#include "invoices/views/InvoiceActionsHost.h"
#include "invoices/views/InvoiceActionsReceiptSection.h"
#include "invoices/views/InvoiceActionsRemindersSection.h"
#include "invoices/views/InvoiceDetailDocuments.h"
#include "invoices/views/InvoiceDetailView.h"
#include "invoices/views/ReminderSheet.h"
#include "numbering/DocumentPlaceholders.h"
#include "invoices/ReminderLetter.h"
#include "model/Reminder.h"
#include "store/LocalizedStrings.h"
#include "store/SaveFailure.h"
#include "quotes/ReceiptService.h"

// Delivery notes of the invoice.
#include "export/views/ExportService.h"
#include "invoices/views/InvoiceExportActions.h"
#include "invoices/views/InvoiceExportMenu.h"
#include "quotes/DeliveryNoteService.h"
#include "quotes/views/DeliveryNoteSheet.h"
#include "quotes/views/DeliveryNotesCard.h"

#include <QPointer>

namespace {

// ---- Delivery notes ---------------------------------------------------------------------------------

// The invoice's delivery notes: earlier ones previewed and mailed in the document language through
// the screen's export actions, another one made in the screen's sheet.
QWidget* invoiceDeliveryNotesCard(InvoiceDetailView& screen)
{
    const DeliveryNoteService::Source source(screen.invoice());
    auto* card = new DeliveryNotesCard(source.archive(), source.allowsDeliveryNote());
    QPointer<InvoiceDetailView> guarded(&screen);
    card->setCreateHandler([guarded] {
        if (guarded)
            InvoiceDetailDocuments::actions(*guarded).showDeliveryNoteSheet();
    });
    card->setPreviewHandler([guarded](const DocumentArchiveList::Entry& entry) {
        if (guarded)
            InvoiceDetailDocuments::actions(*guarded).previewDeliveryNote(entry);
    });
    card->setEmailHandler([guarded](const DocumentArchiveList::Entry& entry) {
        if (guarded)
            InvoiceDetailDocuments::actions(*guarded).mailDeliveryNote(entry);
    });
    card->setExportHandler([guarded](const DocumentArchiveList::Entry& entry) {
        if (guarded)
            ExportService::save(ExportFile::pdf(entry.pdf, DeliveryNoteService::fileName(entry.number)), {}, guarded);
    });
    return card;
}

void installDeliveryNotes()
{
    InvoiceExportMenu::setDeliveryNoteRules([](Invoice& invoice) {
        const DeliveryNoteService::Source source(invoice);
        return std::pair(source.allowsDeliveryNote(), source.hint());
    });
    InvoiceDetailView::setDeliveryNoteSheetFactory(
        [](InvoiceDetailView& screen, CompanyProfile& profile, std::function<void()> created) -> QDialog* {
            auto* sheet = new DeliveryNoteSheet(screen.context(), DeliveryNoteService::Source(screen.invoice()), profile,
                std::move(created), screen.numberAuthority(), &screen);
            sheet->resize(640, 780);
            return sheet;
        });
}

void uninstallDeliveryNotes()
{
    InvoiceExportMenu::setDeliveryNoteRules({});
    InvoiceDetailView::setDeliveryNoteSheetFactory({});
    InvoiceDetailView::setDeliveryNotePreview({});
}

// The column's steps, each run by the detail screen that shows it.
class DetailActionsHost final : public InvoiceActionsHost
{
public:
    explicit DetailActionsHost(InvoiceDetailView& screen)
        : InvoiceActionsHost(screen.invoice(), screen.context(), screen.invoiceProfile(), &screen)
        , m_screen(&screen)
    {
    }

    void recordPayment(const PaymentEntryState& state) override
    {
        if (m_screen)
            m_screen->presentPaymentSheet(state);
    }
    void showError(const QString& message) override
    {
        if (m_screen)
            m_screen->showCorrectionError(message);
    }
    void confirmIssue(std::function<void()> afterIssuing) override
    {
        if (m_screen)
            m_screen->requestIssue(std::move(afterIssuing));
    }
    void presentEditor(InvoiceEditorView::Inputs inputs) override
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
    void confirmCancellation() override
    {
        if (m_screen)
            m_screen->requestCancellation();
    }
    void presentFinalInvoiceSheet() override
    {
        if (m_screen)
            m_screen->openFollowUp(InvoiceDetailView::FollowUp::finalInvoice);
    }
    void openInvoice(const QUuid& id) override
    {
        if (m_screen)
            m_screen->openRelatedInvoice(id);
    }
    void refresh() override
    {
        if (m_screen)
            m_screen->redraw();
    }
    void previewPDF(PDFPreviewItem item) override
    {
        if (m_screen)
            m_screen->previewPDF(item);
    }
    // The screen's sheet: it survives the column being rebuilt while it is open.
    void presentReminderSheet() override
    {
        if (m_screen)
            m_screen->openReminderSheet();
    }
    void runLater(int milliseconds, std::function<void()> step) override
    {
        if (m_screen)
            m_screen->after(milliseconds, std::move(step));
    }
    QWidget* makeDocumentsContent() override
    {
        return m_screen ? InvoiceDetailDocuments::makeExportMenu(*m_screen) : nullptr;
    }
    QWidget* makeDeliveryNotesCard() override { return m_screen ? invoiceDeliveryNotesCard(*m_screen) : nullptr; }

private:
    QPointer<InvoiceDetailView> m_screen;
};

// The reminder sheet the screen opens itself (the lists' "Mahnung"), built as the column's card
// builds it. What it leaves is handed to the screen, which runs the export or shows the failure
// once the sheet has gone; the export takes the column's own path.
void installReminderSheet()
{
    InvoiceDetailView::setReminderSheetFactory([](InvoiceDetailView& screen) -> QDialog* {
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
    });
    InvoiceDetailView::setReminderExporter([](InvoiceDetailView& screen, Reminder& reminder) {
        DetailActionsHost host(screen);
        InvoiceActionsRemindersSection::exportReminder(host, reminder);
    });
}

} // namespace

namespace InvoiceDetailParts {

void install()
{
    InvoiceDetailDocuments::install();
    installDeliveryNotes();
    InvoiceDetailView::setActionsColumnFactory([](InvoiceDetailView& screen) -> QWidget* {
        auto* host = new DetailActionsHost(screen);
        auto* column = new InvoiceActionsColumn(*host);
        // The host serves the column for its whole life and goes with it.
        QObject::connect(column, &QObject::destroyed, [host] { delete host; });
        return column;
    });
    // Payment receipts: reused while the payments are unchanged, drawn and saved anew otherwise.
    InvoiceActionsReceiptSection::Service receipts;
    receipts.canCreateReceipt = &ReceiptService::isAllowed;
    receipts.payments = &ReceiptService::payments;
    receipts.contentFingerprint = &ReceiptService::contentFingerprint;
    receipts.create = [](Invoice& invoice, const CompanyProfile& company,
                          ObjectContext& context) -> Result<std::optional<DocumentArchiveList::Entry>> {
        auto outcome = ReceiptService(context, true).create(invoice, company);
        if (const auto* failure = std::get_if<ReceiptService::Failure>(&outcome))
            return Error::rule(failure->description());
        return std::get<std::optional<DocumentArchiveList::Entry>>(outcome);
    };
    receipts.fileName = &ReceiptService::fileName;
    receipts.mailText = [](const Invoice& invoice, const Date& date, const CompanyProfile* company, double amount) {
        const auto mail = DocumentPlaceholders::receiptEmail(invoice, date, company, amount);
        return std::pair(mail.subject, mail.body);
    };
    InvoiceActionsReceiptSection::setService(std::move(receipts));
    installReminderSheet();
}

void uninstall()
{
    InvoiceDetailView::setDocumentBodyFactory({});
    InvoiceDetailView::setActionsColumnFactory({});
    InvoiceDetailView::setDocumentActionHandler({});
    InvoiceDetailView::setReminderSheetFactory({});
    InvoiceDetailView::setReminderExporter({});
    InvoiceActionsReceiptSection::setService(std::nullopt);
    uninstallDeliveryNotes();
}

} // namespace InvoiceDetailParts
