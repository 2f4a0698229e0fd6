// Delivery notes of a quote or an invoice: rules, offered lines, checks, the number claim, the
// printed content and the archive that only grows.
#include "quotes/DeliveryNoteService.h"

#include "quotes/DeliveryNoteDocument.h"
#include "quotes/FollowUpArchiveSave.h"

#include "invoices/DocumentSaveWrites.h"
#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "model/DocumentLine.h"
#include "model/Invoice.h"
#include "model/InvoiceLineItem.h"
#include "model/Quote.h"
#include "model/QuoteLineItem.h"
#include "numbering/vocabulary/DocumentStatus.h"
#include "numbering/vocabulary/DocumentType.h"
#include "pdf/render/PDFGenerator.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"

#include <QHash>

#include <cmath>

namespace {

// Turns an accepted quote or an issued invoice into a numbered delivery note whose PDF is added to
// that document's archive. Lines are offered by items, checked by selectedRows, and only then is a
// number requested. create receives its number through a callback, createWithoutGuarantee takes a
// local one and marks the source for confirmation; both end in finish, which builds the content,
// draws the PDF, extends the archive and saves. Both take a snapshot of the context before asking
// for the number, so that a later failure can be undone back to that point.
const QString documentName = QStringLiteral("Lieferschein");

// Decides for both the permission and the hint, so an invoice of another type gets neither a
// delivery note nor the advice on how to get one.
bool isDeliverableType(const Invoice& invoice)
{
    const DocumentType type = invoice.documentType();
    return type == DocumentType::standard || type == DocumentType::finalInvoice;
}

// The position is handed in because a line alone does not know its place in the document.
template <typename Line> DeliveryNoteService::Item itemOf(const Line& line, int position)
{
    DeliveryNoteService::Item item;
    item.id = line.objectID();
    item.position = position;
    item.name = line.name();
    item.description = line.itemDescription();
    item.quantity = line.quantity();
    item.unit = line.unit();
    item.isText = line.itemType() == QLatin1String("text");
    // The sign of the product decides: −2 × 50 is a credit, while −2 × −50 and a price of zero are
    // not.
    item.isCredit = line.quantity() * line.unitPrice() < 0;
    return item;
}

// Each line with the position number the documents print; only standard and text lines are offered.
template <typename Line> QList<DeliveryNoteService::Item> itemsOf(const QList<Line*>& lines)
{
    QList<DeliveryNoteService::Item> items;
    // Numbering runs over the complete list before the filter, so an offered line keeps the
    // position it has in the source instead of being counted anew.
    for (const auto& [position, line] : numberedLines(lines)) {
        if (DocumentLine::isStandard(line->itemType()) || line->itemType() == QLatin1String("text"))
            items.append(itemOf(*line, position));
    }
    return items;
}

} // namespace

// ---- Source -------------------------------------------------------------------------------------

bool DeliveryNoteService::Source::allowsDeliveryNote() const
{
    // A quote needs a readable status, accepted, and a number of its own; an unreadable status
    // refuses the note.
    if (m_quote) {
        const std::optional<QuoteStatus> status = m_quote->status();
        return !m_quote->isTrashed() && status && *status == QuoteStatus::accepted && !m_quote->quoteNumber().isEmpty();
    }
    if (m_invoice) {
        // An unreadable status does not count as cancelled here, so the decision then rests on the
        // other conditions, above all isIssued.
        const std::optional<DocumentStatus> status = DocumentStatus::fromRawValue(m_invoice->statusRaw());
        const bool cancelled = status && *status == DocumentStatus::cancelled;
        return !m_invoice->isTrashed() && m_invoice->isIssued() && !cancelled && isDeliverableType(*m_invoice);
    }
    return false;
}

std::optional<QString> DeliveryNoteService::Source::hint() const
{
    if (m_quote && !m_quote->isTrashed()) {
        // Unlike in allowsDeliveryNote, an unreadable status is read as draft, so the user gets
        // the hint along with the refusal. Any status other than draft or sent gives no hint.
        const QuoteStatus status = m_quote->status().value_or(QuoteStatus::draft);
        if (status == QuoteStatus::draft || status == QuoteStatus::sent)
            return LocalizedStrings::text(QStringLiteral("deliveryNote.hint.quote"));
    }
    if (m_invoice && !m_invoice->isTrashed()) {
        const DocumentStatus status = DocumentStatus::fromRawValue(m_invoice->statusRaw()).value_or(DocumentStatus::draft);
        if (status == DocumentStatus::draft && isDeliverableType(*m_invoice))
            return LocalizedStrings::text(QStringLiteral("deliveryNote.hint.invoice"));
    }
    return std::nullopt;
}

// No value means that the stored archive cannot be read, which selectedRows reports as a failure.
// A source with neither quote nor invoice gives an empty list instead.
std::optional<DocumentArchiveList> DeliveryNoteService::Source::archive() const
{
    if (m_quote)
        return DocumentArchiveList::deliveryNotes(*m_quote);
    if (m_invoice)
        return DocumentArchiveList::deliveryNotes(*m_invoice);
    return DocumentArchiveList {};
}

QString DeliveryNoteService::Failure::description() const
{
    switch (kind) {
    case Kind::notAllowed:
        return LocalizedStrings::text(QStringLiteral("deliveryNote.error.notAllowed"));
    case Kind::noLines:
        return LocalizedStrings::text(QStringLiteral("deliveryNote.error.noLines"));
    case Kind::invalidQuantity:
        return LocalizedStrings::text(QStringLiteral("deliveryNote.error.invalidQuantity"));
    case Kind::unreadableArchive:
        return LocalizedStrings::text(QStringLiteral("deliveryNote.error.unreadableArchive"));
    }
    return {};
}

// ---- Service ------------------------------------------------------------------------------------

DeliveryNoteService::DeliveryNoteService(ObjectContext& viewContext, const DocumentIssuing& issuing,
    bool reportsSaveFailures, std::function<Date()> now)
    : m_context(&viewContext), m_issuing(issuing), m_reportsSaveFailures(reportsSaveFailures), m_now(std::move(now))
{
}

QList<DeliveryNoteService::Item> DeliveryNoteService::items(const Source& source)
{
    if (source.invoice())
        return itemsOf(source.invoice()->sortedLineItems());
    if (source.quote())
        return itemsOf(source.quote()->orderedLineItems());
    return {};
}

// The checks run in a fixed order and the first failure is returned: permission, readable archive,
// at least one goods line, valid quantities. The archive is tested this early so that no number is
// used up for a note that could not be filed.
std::variant<QList<DeliveryNoteService::Item>, DeliveryNoteService::Failure> DeliveryNoteService::selectedRows(
    const Source& source, const Input& input)
{
    if (!source.allowsDeliveryNote())
        return Failure { Failure::Kind::notAllowed };
    if (!source.archive())
        return Failure { Failure::Kind::unreadableArchive };
    QHash<ObjectID, double> chosen;
    for (const Line& line : input.lines) {
        // The first entry for a line wins: quantities 2 and then 5 for the same line give 2.
        if (!chosen.contains(line.itemID))
            chosen.insert(line.itemID, line.quantity);
    }
    QList<Item> rows;
    // Walking the source's lines and not the input keeps the document's order and drops chosen IDs
    // the source does not offer. The entered quantity replaces the line's own, so 4 of 10 pieces
    // prints as 4.
    for (Item item : items(source)) {
        const auto found = chosen.constFind(item.id);
        if (found == chosen.constEnd())
            continue;
        item.quantity = *found;
        rows.append(item);
    }
    // Text rows accompany goods but cannot make a delivery by themselves; a selection of text
    // alone is refused just like an empty one.
    bool hasGoods = false;
    for (const Item& row : rows)
        hasGoods = hasGoods || !row.isText;
    if (!hasGoods)
        return Failure { Failure::Kind::noLines };
    for (const Item& row : rows) {
        // Zero, negative, infinite and not-a-number quantities are refused. Text rows are exempt,
        // as content sets their quantity to 0 anyway.
        if (!row.isText && !(std::isfinite(row.quantity) && row.quantity > 0))
            return Failure { Failure::Kind::invalidQuantity };
    }
    return rows;
}

DeliveryNoteContent DeliveryNoteService::content(
    const Source& source, const QList<Item>& rows, const Input& input, const QString& number, const Date& date)
{
    DeliveryNoteContent content;
    content.number = number;
    content.date = date;
    content.deliveryDate = input.deliveryDate;
    for (const Item& item : rows)
        content.rows.append({ item.position, item.name, item.description, item.isText ? 0 : item.quantity, item.unit,
            item.isText });
    // Trimming first makes a reference of mere spaces count as empty. The header and footer notes
    // are passed on untrimmed, so their own spacing survives.
    content.purchaseOrderReference = DocumentSaveWrites::noneWhenEmpty(input.purchaseOrderReference.trimmed());
    content.deliveryAddress = input.deliveryAddress;
    content.headerNote = DocumentSaveWrites::noneWhenEmpty(input.headerNote);
    content.footerNote = DocumentSaveWrites::noneWhenEmpty(input.footerNote);

    // The lambda reads content.language when it is called, not when it is defined. Each branch
    // below must therefore set the language before it builds the source line.
    const auto reference = [&content](const QString& referenceNumber, const std::optional<Date>& referenceDate) {
        return PDFMetadataBlock::correctedInvoiceLine(referenceNumber, referenceDate, content.language);
    };
    if (const Invoice* invoice = source.invoice()) {
        // Name and address come from the invoice's snapshots, whereas the customer number and the
        // placeholders use the linked client, which may be missing.
        content.clientName = invoice->clientNameSnapshot();
        content.clientAddress = invoice->clientAddressSnapshot();
        content.client = invoice->client();
        content.customerNumber = invoice->client() ? invoice->client()->customerNumber() : std::nullopt;
        content.language = invoice->documentLanguage();
        content.orderReference = invoice->orderConfirmationReferenceText();
        content.contractReference = invoice->contractReferenceText();
        content.source = PDFMetadataBlock::Source { PDFMetadataBlock::SourceKind::invoice,
            reference(invoice->invoiceNumber(), invoice->invoiceDate()) };
    } else if (const Quote* quote = source.quote()) {
        content.clientName = quote->clientNameSnapshot();
        content.clientAddress = quote->clientAddressSnapshot();
        content.client = quote->client();
        content.customerNumber = quote->client() ? quote->client()->customerNumber() : std::nullopt;
        content.language = quote->languageCodeSnapshot()
            ? DocumentLanguage::fromRawValue(*quote->languageCodeSnapshot())
            : std::nullopt;
        std::optional<QString> contract;
        // The inherited contract reference can be looked up only through a context. Without one,
        // or when the lookup finds nothing, the quote's own reference is used.
        if (ObjectContext* context = quote->managedObjectContext())
            contract = quote->inheritedContractReference(*context);
        content.contractReference = contract ? contract : quote->contractReferenceText();
        // Once the quote has an order confirmation number, the note refers to the order with its
        // date; a missing or empty number leads back to the quote's number and date.
        const QString order = quote->orderConfirmationNumber().value_or(QString());
        content.source = !order.isEmpty()
            ? PDFMetadataBlock::Source { PDFMetadataBlock::SourceKind::order,
                  reference(order, quote->orderConfirmationDate()) }
            : PDFMetadataBlock::Source { PDFMetadataBlock::SourceKind::quote,
                  reference(quote->quoteNumber(), quote->quoteDate()) };
    }
    return content;
}

void DeliveryNoteService::create(const Source& source, const Input& input, const CompanyProfile& company, CreateDone done) const
{
    auto rows = selectedRows(source, input);
    // A refused input is reported through done at once, before a snapshot is taken or a number
    // claimed.
    if (auto* failure = std::get_if<Failure>(&rows)) {
        done(*failure);
        return;
    }
    // Taken before the claim, so that a rollback also covers what the claim changes. Shared
    // ownership keeps it alive until the callback has run.
    auto snapshot = std::make_shared<ChangeSnapshot>(m_context->changeSnapshot());
    // Read once, so the claimed number and the printed date belong to the same day even if the
    // answer arrives after midnight.
    const Date date = m_now();
    // The callback works on a copy of the service and does not need this object any more. The
    // context and the company are held only as pointers, so both must outlive the callback.
    const DeliveryNoteService service = *this;
    const CompanyProfile* profile = &company;
    const QList<Item> chosen = std::get<QList<Item>>(rows);
    m_issuing.claimFollowUpNumber(true, date, company,
        [service, source, input, profile, snapshot, date, chosen, done](std::optional<QString> number) {
            if (!number) {
                // Whatever the failed claim touched goes, so that no later save stores it.
                service.m_context->rollBack(*snapshot);
                done(Outcome::numberUnavailable);
                return;
            }
            const bool saved = service.finish(source, chosen, input, *profile, *number, date, false, *snapshot);
            done(saved ? Outcome::created : Outcome::notSaved);
        });
}

// A Failure means the input was refused and nothing was attempted. false means that numbering,
// drawing or saving failed, and true that the note is stored.
std::variant<bool, DeliveryNoteService::Failure> DeliveryNoteService::createWithoutGuarantee(
    const Source& source, const Input& input, const CompanyProfile& company) const
{
    auto rows = selectedRows(source, input);
    if (auto* failure = std::get_if<Failure>(&rows))
        return *failure;
    const ChangeSnapshot snapshot = m_context->changeSnapshot();
    const Date date = m_now();
    const Result<QString> number = m_issuing.nextLocalFollowUpNumber(true, date, company);
    if (!number) {
        FollowUpArchiveSave::fail(*m_context, snapshot, number.error(), m_reportsSaveFailures, documentName);
        return false;
    }
    // The true marks the source as needing confirmation, because this number was assigned locally.
    return finish(source, std::get<QList<Item>>(rows), input, company, number.value(), date, true, snapshot);
}

// The PDF and the encoded archive are both produced before the source is touched, so an error in
// either leaves its archive data as it was. The snapshot is still needed there, since obtaining
// the number may already have changed the context.
bool DeliveryNoteService::finish(const Source& source, const QList<Item>& rows, const Input& input,
    const CompanyProfile& company, const QString& number, const Date& date, bool needsConfirmation,
    const ChangeSnapshot& snapshot) const
{
    const DeliveryNoteContent printed = content(source, rows, input, number, date);
    const Result<QByteArray> pdf = DeliveryNoteDocument::pdf(PDFGenerator::forCompany(company), printed);
    if (!pdf) {
        FollowUpArchiveSave::fail(*m_context, snapshot, pdf.error(), m_reportsSaveFailures, documentName);
        return false;
    }
    // The archive is fetched again here instead of being kept from the earlier check, as time may
    // have passed while the number was claimed.
    DocumentArchiveList archive = source.archive().value_or(DocumentArchiveList {});
    DocumentArchiveList::Entry entry = DocumentArchiveList::Entry::make(number, date, *pdf);
    // A fresh reading of the clock: the entry's date is the document's date, this is the moment of
    // filing.
    entry.createdAt = m_now();
    archive.append(entry, false);
    const std::optional<QByteArray> encoded = archive.encoded();
    if (!encoded) {
        FollowUpArchiveSave::fail(*m_context, snapshot, FollowUpArchiveSave::unwritableArchive(documentName),
            m_reportsSaveFailures, documentName);
        return false;
    }
    if (Quote* quote = source.quote()) {
        quote->setDeliveryNotesArchiveData(*encoded);
        // The mark is only ever set here. A later note with a claimed number leaves it standing
        // for the earlier ones.
        if (needsConfirmation)
            quote->setDeliveryNotesNeedConfirmation(true);
    } else if (Invoice* invoice = source.invoice()) {
        invoice->setDeliveryNotesArchiveData(*encoded);
        if (needsConfirmation)
            invoice->setDeliveryNotesNeedConfirmation(true);
    }
    // The new archive data and any mark have so far been set only on the object; this call saves
    // them and its result becomes the outcome.
    return FollowUpArchiveSave::save(*m_context, snapshot, m_reportsSaveFailures, documentName);
}

QString DeliveryNoteService::fileName(const QString& number)
{
    QString name = number.trimmed();
    for (QChar& c : name) {
        // Path separators, colons and control characters are replaced one for one, so "LS/24:7"
        // becomes "LS-24-7.pdf".
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.category() == QChar::Other_Control)
            c = QLatin1Char('-');
    }
    // Leading dots go before the inner pairs are replaced: "..a" gives "a", while "a..b" gives
    // "a-b".
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    name.replace(QStringLiteral(".."), QStringLiteral("-"));
    // Tested last, because a number made only of dots or spaces is empty by now.
    if (name.isEmpty())
        name = QStringLiteral("Lieferschein");
    return name + QStringLiteral(".pdf");
}
