// The invoice detail's services and the parts the actions column and export menu share.
#include "app/InvoiceDetailParts.h"

#include "invoices/views/InvoiceActionsReceiptSection.h"
#include "invoices/views/InvoiceDetailActionsHost.h"
#include "invoices/views/InvoiceDetailDocuments.h"
#include "numbering/DocumentPlaceholders.h"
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
    // The archive and the permission are read once, while the card is built; the handlers below go
    // back to the screen for whatever they need later.
    const DeliveryNoteService::Source source(screen.invoice());
    auto* card = new DeliveryNotesCard(source.archive(), source.allowsDeliveryNote());
    // A QPointer turns null when the screen is destroyed. Each handler tests it first, since a
    // captured reference would dangle if a handler ran after the screen was gone.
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
    // Unlike preview and mail, the export bypasses the screen's actions: it saves the PDF held by
    // the archive entry, under a file name derived from that entry's number.
    card->setExportHandler([guarded](const DocumentArchiveList::Entry& entry) {
        if (guarded)
            ExportService::save(ExportFile::pdf(entry.pdf, DeliveryNoteService::fileName(entry.number)), {}, guarded);
    });
    return card;
}

// Gives whether a note may be made, then an optional hint. The source is built anew on each call,
// so both values follow the invoice passed in and not an earlier answer.
std::pair<bool, std::optional<QString>> deliveryNoteRules(Invoice& invoice)
{
    const DeliveryNoteService::Source source(invoice);
    return std::pair(source.allowsDeliveryNote(), source.hint());
}

// Payment receipts: reused while the payments are unchanged, drawn and saved anew otherwise.
InvoiceActionsReceiptSection::Service receiptService()
{
    InvoiceActionsReceiptSection::Service receipts;
    receipts.canCreateReceipt = &ReceiptService::isAllowed;
    receipts.payments = &ReceiptService::payments;
    receipts.contentFingerprint = &ReceiptService::contentFingerprint;
    // A failure becomes a rule error carrying its description. Success may still hold an empty
    // optional, so a caller has to test for the error first and then for the entry.
    receipts.create = [](Invoice& invoice, const CompanyProfile& company,
                          ObjectContext& context) -> Result<std::optional<DocumentArchiveList::Entry>> {
        auto outcome = ReceiptService(context, true).create(invoice, company);
        if (const auto* failure = std::get_if<ReceiptService::Failure>(&outcome))
            return Error::rule(failure->description());
        // Reached only when the outcome is not a failure; std::get throws if the variant holds
        // another alternative than the one named.
        return std::get<std::optional<DocumentArchiveList::Entry>>(outcome);
    };
    receipts.fileName = &ReceiptService::fileName;
    receipts.mailText = [](const Invoice& invoice, const Date& date, const CompanyProfile* company, double amount) {
        const auto mail = DocumentPlaceholders::receiptEmail(invoice, date, company, amount);
        return std::pair(mail.subject, mail.body);
    };
    return receipts;
}

} // namespace

namespace InvoiceDetailParts {

// Starts from a fresh set on each call. The two addTo calls come first, so the assignments after
// them win for the fields they name.
InvoiceDetailView::Services services()
{
    InvoiceDetailView::Services services;
    InvoiceDetailDocuments::addTo(services);
    InvoiceDetailActionsHost::addTo(services);
    services.deliveryNotesCard = &invoiceDeliveryNotesCard;
    // The sheet is built and sized here but not shown, which is left to the caller; `created` is
    // handed on to it and not called here.
    services.deliveryNoteSheet = [](InvoiceDetailView& screen, CompanyProfile& profile,
                                     std::function<void()> created) -> QDialog* {
        auto* sheet = new DeliveryNoteSheet(screen.context(), DeliveryNoteService::Source(screen.invoice()), profile,
            std::move(created), screen.numberAuthority(), &screen);
        sheet->resize(640, 780);
        return sheet;
    };
    services.receipts = receiptService();
    services.deliveryNoteRules = &deliveryNoteRules;
    return services;
}

} // namespace InvoiceDetailParts
