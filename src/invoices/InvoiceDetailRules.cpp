// The detail screen's rules on its invoice.
#include "invoices/InvoiceDetailRules.h"

#include "company/CompanyDirectory.h"
#include "einvoice/amounts/InvoiceAmountRules.h"
#include "format/DateFormatting.h"
#include "invoices/InvoiceDocumentBody.h"
#include "lists/InvoiceRowMenu.h"
#include "model/CompanyProfile.h"
#include "model/Invoice.h"
#include "model/InvoicePayment.h"
#include "numbering/issuing/DocumentIssuing.h"
#include "numbering/issuing/InvoiceCorrectionService.h"
#include "numbering/vocabulary/DocumentKindWords.h"
#include "payments/InvoicePaymentLedger.h"
#include "pdf/blocks/SwissQRBillData.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/PersistentHistory.h"
#include "tax/CurrencyStore.h"
#include "tax/Money.h"

#include <algorithm>

namespace InvoiceDetailRules {

namespace {

using LocalizedStrings::text;

// Turns the stored state of an invoice into the texts, tints, symbols and rows of its detail
// screen, without keeping state of its own. Most decisions start from the stored status, read
// through one helper that leaves an unknown value empty, so the guards, the title and the header
// agree on it. Money questions go to a payment ledger built anew per call. Questions about other
// documents go through the object context: related rows and duplicate numbers query it, and the
// change checks at the end tell whether a change or merged save touches what those rows and the
// payment figures show.
QString format(const char* key, const QVariantList& arguments)
{
    return LocalizedStrings::format(QString::fromUtf8(key), arguments);
}

// Empty when the stored text matches no known status. Callers must handle that case: the guards
// then treat the invoice as not issued, the tint falls back to gray and the title to the draft's
// name.
std::optional<DocumentStatus> knownStatus(const Invoice& invoice)
{
    return DocumentStatus::fromRawValue(invoice.statusRaw());
}

// A known status other than draft.
bool hasIssuedStatus(const Invoice& invoice)
{
    const std::optional<DocumentStatus> status = knownStatus(invoice);
    return status && *status != DocumentStatus::draft;
}

using DateFormatting::germanDate;

// Every invoice of the kind that refers to the invoice, trashed ones included.
// The credit notes or corrections of the invoice that still stand: a draft the user moved to the
// trash credits and corrects nothing, and its row would name a document that went.
QList<Invoice*> referring(const Invoice& invoice, ObjectContext& context, DocumentType type)
{
    // Matches on the referring document's own fields, so the original needs no list of its credit
    // notes or corrections. Both conditions must hold, which keeps a credit note out of the
    // correction row and the reverse.
    const Predicate predicate = Predicate::equal(QStringLiteral("originalInvoiceID"), invoice.id())
        && Predicate::equal(QStringLiteral("documentTypeRaw"), type.rawValue());
    Result<QList<Invoice*>> found = context.fetch<Invoice>(Invoice::fetchRequest().where(predicate));
    // A failed fetch looks the same as no referring documents: the row is left out and no error
    // reaches the caller.
    if (!found)
        return {};
    QList<Invoice*> result;
    for (Invoice* document : found.value()) {
        // Validity is tested first, before the other two questions are put to the object. Trashed
        // documents are dropped here, after the fetch, so callers may count the result and name
        // its members without checking again.
        if (document->isValid() && !document->isDeleted() && !document->isTrashed())
            result.append(document);
    }
    return result;
}

RelatedRow makeRow(const QString& symbol, Tint tint, const QString& title = {}, const QString& subtitle = {})
{
    RelatedRow row;
    row.symbol = symbol;
    row.tint = tint;
    row.title = title;
    row.subtitle = subtitle;
    return row;
}

// Gives symbol and tint by document kind and leaves the title and subtitle empty for relatedRows
// to fill. A cancellation, credit note or correction gets the same symbol and tint here as the row
// that its original shows for it.
RelatedRow typeRow(const Invoice& invoice)
{
    switch (invoice.documentType()) {
    case DocumentType::cancellation: return makeRow(QStringLiteral("arrow.uturn.backward.circle"), Tint::orange);
    case DocumentType::creditNote: return makeRow(QStringLiteral("minus.circle"), Tint::purple);
    case DocumentType::deposit: return makeRow(QStringLiteral("percent"), Tint::teal);
    case DocumentType::finalInvoice: return makeRow(QStringLiteral("checkmark.seal"), Tint::indigo);
    case DocumentType::correction: return makeRow(QStringLiteral("pencil.circle"), Tint::brown);
    case DocumentType::standard: break;
    }
    return makeRow(QStringLiteral("doc.text"), Tint::blue);
}

} // namespace

// ---- Guards -----------------------------------------------------------------------------------------

bool isEditable(const Invoice& invoice)
{
    return !hasIssuedStatus(invoice);
}

QString editRefusal(const Invoice& invoice)
{
    // Compares the raw text and comes before the cancellation test, so a cancelled invoice gets
    // the message that names the duplicate action, whatever offersCancellation would answer.
    if (invoice.statusRaw() == QLatin1String("cancelled"))
        return LocalizedStrings::format(QStringLiteral("invoice.edit.cancelled %@"), { duplicateActionTitle(invoice) });
    if (offersCancellation(invoice))
        return text("invoice.edit.issued");
    return text("Versendete Rechnungen können nicht mehr bearbeitet werden.");
}

// Asks the row menu of the invoice list instead of deciding here, so list and detail screen cannot
// disagree on whether a cancellation is offered.
bool offersCancellation(const Invoice& invoice)
{
    return InvoiceRowMenu::offersCancellation(invoice);
}

QString navigationTitle(const Invoice& invoice)
{
    // Shows the stored number, not the display number used elsewhere, because a draft has already
    // been answered with its own word.
    return hasIssuedStatus(invoice) ? invoice.invoiceNumber() : text("Entwurf");
}

QString duplicateActionTitle(const Invoice& invoice)
{
    return DocumentKindWords::of(DocumentType::fromStored(invoice.documentTypeRaw())).duplicateTitle();
}

QString trashMessage(const Invoice& invoice)
{
    // 30 is passed twice: once as the count that selects the plural form, once as the argument
    // that fills %lld. Both must change together, or the grammar and the printed number part ways.
    return LocalizedStrings::plural(QStringLiteral("invoice.trash.message %@ %lld"), 30, { invoice.displayNumber(), 30 });
}

// ---- Issuing ----------------------------------------------------------------------------------------

QString issueConfirmationTitle(const Invoice& invoice)
{
    return format("issueConfirm.title %@", { invoice.documentType().displayName() });
}

QString joinedList(const QStringList& items)
{
    // value(0) yields an empty string for an empty list, so neither an empty nor a single-item
    // list reaches last() or the range below.
    if (items.size() <= 1)
        return items.value(0);
    // Joins all but the last item with commas and sets the last one behind the "and" word: a, b, c
    // gives "a, b" first, then "und c". With two items the joined part is just the first, so no
    // comma appears.
    return QStringList(items.begin(), items.end() - 1).join(QStringLiteral(", ")) + QLatin1Char(' ')
        + text("list.and") + QLatin1Char(' ') + items.last();
}

// Builds one string, with each further topic as a paragraph of its own behind a blank line. The
// topics are independent: one that does not apply adds nothing, not even the separator. Nothing is
// changed on the invoice and nothing here stops the issuing; the text just informs.
QString issueConfirmationMessage(const Invoice& invoice, const CompanyProfile* company)
{
    const bool ordinary = invoice.documentType().isOrdinaryInvoice();
    QString message = text("issueConfirm.messageLocked");
    if (ordinary)
        message += QLatin1Char(' ') + text("issueConfirm.messageCorrections");
    const QString paragraph = QStringLiteral("\n\n");
    if (ordinary) {
        // A custom number of blanks counts as none, so the confirmation does not announce an empty
        // number. A real one is shown trimmed.
        const QString custom = invoice.customInvoiceNumber().value_or(QString()).trimmed();
        if (!custom.isEmpty())
            message += paragraph + format("issueConfirm.customNumber %@", { custom });
    }
    message += paragraph + format("issueConfirm.invoiceDate %@", { DateFormatting::localDate(invoice.invoiceDate()) });
    // The cheap test for stored data comes before the list is decoded. Data that cannot be
    // decoded, or an empty list, adds no paragraph.
    if (invoice.hasAttachmentData()) {
        if (const std::optional<InvoiceAttachmentList> list = invoice.attachmentList(); list && !list->items.isEmpty()) {
            QStringList names;
            for (const InvoiceAttachment& attachment : list->items)
                names.append(attachment.name);
            // The count goes in both as the plural selector and as the %lld argument, widened to
            // qlonglong to fit that placeholder. Two files a.pdf and b.pdf give the count 2 and
            // "a.pdf und b.pdf".
            message += paragraph
                + LocalizedStrings::plural(QStringLiteral("issueConfirm.attachments %lld %@"), names.size(), { qlonglong(names.size()), joinedList(names) });
        }
    }
    // A Swiss invoice whose payment part cannot be drawn is told before it is locked for good.
    if (company) {
        // Runs the bill data check just for its error: a successful result is dropped, a failed
        // one becomes a paragraph in German. Without a company there is nothing to check against,
        // so the step is skipped.
        const auto bill = SwissQRBillData::forInvoice(invoice, *company);
        if (!bill.ok())
            message += paragraph + SwissQRBillData::description(bill.error(), DocumentLanguage::german);
    }
    if (invoice.lacksServiceDate()) {
        // The softer wording, which asks for a service date if it differs, is limited to the four
        // countries below. Without a company the flag stays false and the plain wording is used.
        bool ifDifferent = false;
        if (company) {
            const CompanyCountry country = company->companyCountry();
            ifDifferent = country == CompanyCountry::switzerland || country == CompanyCountry::france
                || country == CompanyCountry::luxembourg || country == CompanyCountry::netherlands;
        }
        message += paragraph
            + text(ifDifferent ? "issueConfirm.serviceDateMissingIfDifferent" : "issueConfirm.serviceDateMissing");
    }
    // Each warning gets its own paragraph at the very end. The company may be null here, unlike in
    // the payment part check above.
    for (const ValidationIssue& warning : InvoiceAmountRules::vatIDWarnings(invoice, company))
        message += paragraph + warning.message;
    return message;
}

// Both the test and the answer in one value: an empty result means the date is not in the past, a
// filled one can go straight into the question to the user.
std::optional<QString> pastInvoiceDate(const Invoice& invoice, const Date& now)
{
    if (!invoice.isDatedBefore(now))
        return std::nullopt;
    return DateFormatting::localDate(invoice.invoiceDate());
}

// ---- Status header ------------------------------------------------------------------------------------

Tint statusTint(const Invoice& invoice, const Date& now)
{
    const std::optional<DocumentStatus> status = knownStatus(invoice);
    if (!status)
        return Tint::gray;
    switch (*status) {
    case DocumentStatus::draft: return Tint::gray;
    // Lateness is worked out from `now`, so a sent invoice turns from blue to red with time
    // although its stored status stays the same. A stored overdue status is red without looking at
    // the date.
    case DocumentStatus::sent: return invoice.isOverdue(now) ? Tint::red : Tint::blue;
    case DocumentStatus::paid: return Tint::green;
    case DocumentStatus::overdue: return Tint::red;
    case DocumentStatus::cancelled: return Tint::orange;
    }
    return Tint::gray;
}

// Depends on the stored status alone. A sent invoice past its due day keeps the paper plane; its
// lateness shows through the tint and the badge instead.
QString statusSymbol(const Invoice& invoice)
{
    const std::optional<DocumentStatus> status = knownStatus(invoice);
    if (!status)
        return QStringLiteral("doc");
    switch (*status) {
    case DocumentStatus::draft: return QStringLiteral("doc");
    case DocumentStatus::sent: return QStringLiteral("paperplane");
    case DocumentStatus::paid: return QStringLiteral("checkmark.circle");
    case DocumentStatus::overdue: return QStringLiteral("exclamationmark.triangle");
    case DocumentStatus::cancelled: return QStringLiteral("xmark.circle");
    }
    return QStringLiteral("doc");
}

QString statusTitle(const Invoice& invoice)
{
    return knownStatus(invoice).value_or(DocumentStatus::draft).displayName();
}

bool showsOverdueBadge(const Invoice& invoice, const Date& now)
{
    // An unknown status is an empty optional and compares unequal to sent, so it gets no badge. A
    // stored overdue status gets none either, since its title already says so.
    return knownStatus(invoice) == DocumentStatus::sent && invoice.isOverdue(now);
}

QString numberLine(const Invoice& invoice)
{
    return invoice.displayNumber() + QStringLiteral(" · ") + germanDate(invoice.invoiceDate());
}

double remainingAmount(const Invoice& invoice)
{
    const InvoicePaymentLedger ledger = InvoicePaymentLedger::of(invoice);
    // An invoice that requests no payment has nothing outstanding, whatever its entries add up to.
    if (!ledger.requestsPayment)
        return 0;
    // Rounding to cents removes the binary residue of the subtraction, and the lower bound hides
    // overpayment: 300.00 due with 100.00 paid leaves 200.00, while 320.00 paid gives -20.00 and
    // so 0.
    return std::max(0.0, Money::roundedToCents(ledger.amountDue - InvoicePaymentLedger::total(ledger.entries)));
}

// Three conditions must hold: the invoice awaits payment, the ledger is not settled, and at least
// one whole cent has come in. The amount itself comes from remainingAmount, so line and figure
// cannot differ.
std::optional<QString> partialPaymentLine(const Invoice& invoice)
{
    if (!invoice.isAwaitingPayment())
        return std::nullopt;
    const InvoicePaymentLedger ledger = InvoicePaymentLedger::of(invoice);
    // The comparison in whole cents keeps rounding residue below a cent from counting as a partial
    // payment. A negative total, where refunds outweigh payments, is turned away as well.
    if (ledger.isSettled() || Money::wholeCents(InvoicePaymentLedger::total(ledger.entries)) < 1)
        return std::nullopt;
    return text("Teilweise bezahlt") + QStringLiteral(" · ")
        + format("Restbetrag: %@", { CurrencyStore::format(remainingAmount(invoice)) });
}

// ---- Sections -------------------------------------------------------------------------------------------

QString positionsTitle(const Invoice& invoice)
{
    return format("Positionen (%lld)", { qlonglong(InvoiceDocumentBody::positionCount(invoice)) });
}

// A missing note and an empty one are treated alike. A note of blanks still counts as text and
// shows the section, because nothing is trimmed here.
bool showsNotes(const Invoice& invoice)
{
    return !invoice.headerNote().value_or(QString()).isEmpty() || !invoice.footerNote().value_or(QString()).isEmpty();
}

// ---- Related documents ------------------------------------------------------------------------------------

QString originalReferenceText(const Invoice& invoice)
{
    // Reads the number and date stored on this document, not the original itself, so the text
    // stays the same when the original can no longer be read. A missing number prints a dash; a
    // missing date shortens the sentence.
    const QString number = invoice.originalInvoiceNumberSnapshot().value_or(QStringLiteral("–"));
    if (const std::optional<Date> date = invoice.originalInvoiceDateSnapshot())
        return format("Bezieht sich auf Rechnung %@ vom %@", { number, germanDate(*date) });
    return format("Bezieht sich auf Rechnung %@", { number });
}

// Expects a cancellation that can still be read: relatedRows checks that it exists, is valid and
// is not deleted before calling. A trashed one is described without its number.
QString cancellationReferenceText(const Invoice& cancellation)
{
    if (cancellation.isTrashed())
        return text("invoice.cancellation.trashed");
    return format("Storniert mit %@", { cancellation.displayNumber() });
}

QString recurringDuplicateText(const QList<Invoice*>& others)
{
    // One other document is described in detail, by number if it is issued and simply as a draft
    // otherwise. Any other count goes to the plural text, an empty list included, so callers
    // should ask only when there is a duplicate.
    if (others.size() == 1) {
        const Invoice& other = *others.first();
        if (other.isIssued())
            return format("recurring.duplicate.detail.issued %@", { other.displayNumber() });
        return text("recurring.duplicate.detail.draft");
    }
    return LocalizedStrings::plural(QStringLiteral("recurring.duplicate.detail.many %lld"), others.size());
}

QList<RelatedRow> relatedRows(const Invoice& invoice, ObjectContext& context)
{
    QList<RelatedRow> rows;
    // A document that refers to an original shows that one row and returns, so the lookups below
    // run for the other kinds alone. If no original id is stored, the target stays empty and the
    // row cannot be opened.
    if (invoice.documentType().referencesOriginalInvoice()) {
        RelatedRow row = typeRow(invoice);
        row.title = invoice.documentType().displayName();
        row.subtitle = originalReferenceText(invoice);
        row.target = invoice.originalInvoiceID();
        rows.append(row);
        return rows;
    }
    // The row depends on the stored id, not on finding the cancellation. The invoice therefore
    // still shows as cancelled after the cancelling document is gone.
    if (const std::optional<QUuid> cancelledBy = invoice.cancelledByInvoiceID()) {
        RelatedRow row = makeRow(QStringLiteral("arrow.uturn.backward.circle"), Tint::orange, text("Storniert"));
        Invoice* cancellation = Invoice::fetch(*cancelledBy, context);
        if (cancellation && cancellation->isValid() && !cancellation->isDeleted()) {
            row.subtitle = cancellationReferenceText(*cancellation);
            // A trashed cancellation is mentioned but cannot be opened from here, so the target
            // stays empty.
            if (!cancellation->isTrashed())
                row.target = cancellation->id();
        } else {
            row.subtitle = text("Stornorechnung wurde gelöscht");
        }
        rows.append(row);
    }
    QList<Invoice*> creditNotes = referring(invoice, context, DocumentType::creditNote);
    if (!creditNotes.isEmpty()) {
        std::stable_sort(creditNotes.begin(), creditNotes.end(), [](const Invoice* a, const Invoice* b) {
            if (a->invoiceDate() != b->invoiceDate())
                return a->invoiceDate() < b->invoiceDate();
            return a->createdAt() < b->createdAt();
        });
        RelatedRow row = makeRow(QStringLiteral("minus.circle"), Tint::purple, text("Gutgeschrieben"));
        // One credit note is named and can be opened. With several the row gives just their number
        // and has no target, since no single one of them stands for the whole.
        if (creditNotes.size() == 1) {
            row.subtitle = format("Gutschrift %@", { creditNotes.first()->invoiceNumber() });
            row.target = creditNotes.first()->id();
        } else {
            row.subtitle = LocalizedStrings::plural(QStringLiteral("%d Gutschriften vorhanden"), creditNotes.size());
        }
        rows.append(row);
    }
    QList<Invoice*> corrections = referring(invoice, context, DocumentType::correction);
    if (!corrections.isEmpty()) {
        // Orders by creation time, not by invoice date, since the correction created last is the
        // one that counts. The stable sort keeps the fetched order for equal times.
        std::stable_sort(corrections.begin(), corrections.end(),
            [](const Invoice* a, const Invoice* b) { return a->createdAt() < b->createdAt(); });
        // The list is not empty here, so last() is valid. With three corrections the subtitle
        // gives the count 3 and the number of the newest, and a tap opens that one.
        const Invoice* current = corrections.last();
        RelatedRow row = makeRow(QStringLiteral("pencil.circle"), Tint::brown, text("Berichtigt"));
        if (corrections.size() == 1)
            row.subtitle = format("Rechnungsberichtigung %@", { current->displayNumber() });
        else
            row.subtitle = LocalizedStrings::plural(QStringLiteral("%d Berichtigungen – aktuell gilt %@"),
                corrections.size(), { qlonglong(corrections.size()), current->displayNumber() });
        row.target = current->id();
        rows.append(row);
    }
    return rows;
}

// ---- Duplicate numbers ----------------------------------------------------------------------------------------

bool hasDuplicateNumber(const Invoice& invoice, ObjectContext& context)
{
    // Drafts and invoices without a number are left out before the store is asked. Otherwise all
    // issued invoices with an empty number would count as duplicates of each other.
    if (!hasIssuedStatus(invoice) || invoice.invoiceNumber().isEmpty())
        return false;
    // Limits the count to the invoice's own company, as two companies may well use the same
    // number. The number and status conditions are passed in and combined with that scope.
    const CompanyScope company = CompanyScope::fromCompanyID(invoice.companyID());
    const Predicate sameNumber = Predicate::equal(QStringLiteral("invoiceNumber"), invoice.invoiceNumber())
        && Predicate::notEqual(QStringLiteral("statusRaw"), QStringLiteral("draft"));
    const Result<int> count
        = context.count(Invoice::fetchRequest().where(company.predicate(QStringLiteral("companyID"), sameNumber)));
    // The invoice itself is among the matches, so 1 means the number is unique and 2 is the first
    // real duplicate. A failed count reports no duplicate.
    return count && count.value() >= 2;
}

// ---- Changes -----------------------------------------------------------------------------------------------------

namespace {

// Tests an object that can still be read. The entity name must be compared before each cast,
// because static_cast checks nothing at run time. The invoice with invoiceID itself does not match
// as such: a caller that also needs its own changes must watch for them separately.
bool concernsDetailInvoice(const ManagedObject* object, const QUuid& invoiceID, const std::optional<QUuid>& originalID)
{
    if (object->entity().name() == QLatin1String("InvoicePayment")) {
        // A payment already detached from its invoice has no owner and does not match here;
        // isRelatedChange looks such deleted payments up by their committed values.
        const Invoice* owner = static_cast<const InvoicePayment*>(object)->invoice();
        return owner && owner->id() == invoiceID;
    }
    if (object->entity().name() == QLatin1String("Invoice")) {
        const auto* other = static_cast<const Invoice*>(object);
        if (other->originalInvoiceID() == invoiceID)
            return true;
        return originalID && other->id() == *originalID;
    }
    return false;
}

} // namespace

// Inserted, updated and refreshed objects are tested by their present values, deleted ones mainly
// by their committed values, since deletion may already have cleared their relations. The first
// match ends the search.
bool isRelatedChange(const ObjectChanges& changes, const QUuid& invoiceID, const std::optional<QUuid>& originalID)
{
    const auto related = [&](const ManagedObject* object) { return concernsDetailInvoice(object, invoiceID, originalID); };
    for (const QList<ManagedObject*>* list : { &changes.inserted, &changes.updated, &changes.refreshed }) {
        if (std::any_of(list->begin(), list->end(), related))
            return true;
    }
    // A payment taken back or removed: its row is gone from the invoice, which it names only in
    // its committed values, and status, paid date and every card change with it. A credit note or
    // correction deleted for good names the invoice in its committed values too: its row goes.
    return std::any_of(changes.deleted.begin(), changes.deleted.end(), [&](const ManagedObject* object) {
        if (object->entity().name() == QLatin1String("Invoice")) {
            // Without a stored original the value converts to a null id, which cannot equal the id
            // of a real invoice.
            const QVariant original = object->committedValues({ QStringLiteral("originalInvoiceID") })
                                          .value(QStringLiteral("originalInvoiceID"));
            return original.toUuid() == invoiceID;
        }
        if (object->entity().name() != QLatin1String("InvoicePayment"))
            return false;
        // The live relation is tried first; the committed one is needed when the payment has
        // already lost its owner.
        if (related(object))
            return true;
        const auto* owner = object->committedValues({ QStringLiteral("invoice") })
                                .value(QStringLiteral("invoice"))
                                .value<ManagedObject*>();
        return owner && owner->entity().name() == QLatin1String("Invoice")
            && static_cast<const Invoice*>(owner)->id() == invoiceID;
    });
}

bool isRelatedMerge(
    ObjectContext& context, const SavedChanges& changes, const QUuid& invoiceID, const std::optional<QUuid>& originalID)
{
    // An invoice deleted in another context can no longer be read: it may have been one of ours.
    for (const ObjectID& id : changes.deleted) {
        // The id tells just the kind of the object, so the answer is deliberately broad: one
        // deleted invoice of whatever origin counts as related. That costs at most a needless
        // redraw, while a miss would leave a stale row.
        if (id.entity() && id.entity()->name() == QLatin1String("Invoice"))
            return true;
    }
    for (const QList<ObjectID>* list : { &changes.inserted, &changes.updated }) {
        for (const ObjectID& id : *list) {
            // An id without an entity gets an empty name and is skipped by the next test.
            const QString entity = id.entity() ? id.entity()->name() : QString();
            if (entity != QLatin1String("InvoicePayment") && entity != QLatin1String("Invoice"))
                continue;
            // Only the few payments and invoices of the save are read.
            const Result<ManagedObject*> object = context.existingObject(id);
            // An object that cannot be loaded is passed over and the search goes on with the next
            // id.
            if (object && concernsDetailInvoice(object.value(), invoiceID, originalID))
                return true;
        }
    }
    return false;
}

} // namespace InvoiceDetailRules
