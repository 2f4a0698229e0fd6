// The archive lists of order confirmations, delivery notes and receipts.
#include "einvoice/archive/DocumentArchiveList.h"

#include "model/Invoice.h"
#include "model/Quote.h"
#include "store/ObjectContext.h"
#include "store/PropertyList.h"

#include <QHash>

namespace {

PropertyList::Node parsed(const QByteArray& bytes)
{
    // plist_from_xml takes a 32-bit length, so longer input is refused here instead of being cut
    // by the cast below.
    if (bytes.isEmpty() || bytes.size() > qsizetype(UINT32_MAX))
        return nullptr;
    if (PropertyList::Node binary = PropertyList::fromBinary(bytes))
        return binary;
    // Tried only when the bytes are not a binary list. The root stays null if the XML cannot be
    // parsed, and decode refuses the empty node that results.
    plist_t root = nullptr;
    plist_from_xml(bytes.constData(), uint32_t(bytes.size()), &root);
    return PropertyList::Node(root);
}

std::optional<DocumentArchiveList::Entry> entryFrom(plist_t node)
{
    if (!PropertyList::isDictionary(node))
        return std::nullopt;
    const std::optional<QString> id = PropertyList::string(plist_dict_get_item(node, "id"));
    const std::optional<QString> number = PropertyList::string(plist_dict_get_item(node, "number"));
    const std::optional<Date> date = PropertyList::date(plist_dict_get_item(node, "date"));
    const std::optional<Date> createdAt = PropertyList::date(plist_dict_get_item(node, "createdAt"));
    const std::optional<QByteArray> pdf = PropertyList::data(plist_dict_get_item(node, "pdf"));
    // These five fields are required. An entry lacking one is refused, and decode then refuses the
    // whole list.
    if (!id || !number || !date || !createdAt || !pdf)
        return std::nullopt;
    // Malformed text gives the null id, which is refused like a missing one.
    const QUuid uuid(*id);
    if (uuid.isNull())
        return std::nullopt;
    DocumentArchiveList::Entry entry { uuid, *number, *date, *createdAt, *pdf, false, std::nullopt };
    // A missing key means not replaced, but a key of another type is an error: guessing could
    // bring a replaced document back as the active one.
    if (plist_t replaced = plist_dict_get_item(node, "isReplaced")) {
        const std::optional<bool> flag = PropertyList::boolean(replaced);
        if (!flag)
            return std::nullopt;
        entry.isReplaced = *flag;
    }
    // The fingerprint may be missing, but not be anything other than text.
    if (plist_t fingerprint = plist_dict_get_item(node, "contentFingerprint")) {
        entry.contentFingerprint = PropertyList::string(fingerprint);
        if (!entry.contentFingerprint)
            return std::nullopt;
    }
    return entry;
}

} // namespace

DocumentArchiveList::Entry DocumentArchiveList::Entry::make(
    const QString& number, const Date& date, const QByteArray& pdf, const std::optional<QString>& contentFingerprint)
{
    // The creation time is that of this call, while the document's own date comes from the caller;
    // the entry starts as active.
    return { QUuid::createUuid(), number, date, Date::now(), pdf, false, contentFingerprint };
}

void DocumentArchiveList::append(const Entry& entry, bool replacingLatest)
{
    // Runs before the append, or the new entry would mark itself. The walk goes from the newest
    // backwards and stops at the first active entry: with A and B active and C replaced, only B is
    // marked. If none is active, the entry is just appended.
    if (replacingLatest) {
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            if (!it->isReplaced) {
                it->isReplaced = true;
                break;
            }
        }
    }
    entries.append(entry);
}

// Returns a copy, PDF included, so changing it does not reach the list.
std::optional<DocumentArchiveList::Entry> DocumentArchiveList::latestActiveEntry() const
{
    for (auto it = entries.crbegin(); it != entries.crend(); ++it)
        if (!it->isReplaced)
            return *it;
    return std::nullopt;
}

std::optional<QByteArray> DocumentArchiveList::encoded() const
{
    PropertyList::Node root(plist_new_dict());
    // A loose node until it is set into the root below; from then on the root frees it together
    // with its items.
    plist_t list = plist_new_array();
    for (const Entry& entry : entries) {
        plist_t item = plist_new_dict();
        // Written in upper case without braces; QUuid reads either case and needs no braces, so
        // decoding gives the same id.
        plist_dict_set_item(item, "id", PropertyList::newString(entry.id.toString(QUuid::WithoutBraces).toUpper()));
        plist_dict_set_item(item, "number", PropertyList::newString(entry.number));
        plist_dict_set_item(item, "date", PropertyList::newDate(entry.date));
        plist_dict_set_item(item, "createdAt", PropertyList::newDate(entry.createdAt));
        plist_dict_set_item(item, "pdf", plist_new_data(entry.pdf.constData(), uint64_t(entry.pdf.size())));
        plist_dict_set_item(item, "isReplaced", plist_new_bool(entry.isReplaced));
        // The key is left out when there is no fingerprint, which entryFrom reads back as none.
        if (entry.contentFingerprint)
            plist_dict_set_item(item, "contentFingerprint", PropertyList::newString(*entry.contentFingerprint));
        plist_array_append_item(list, item);
    }
    plist_dict_set_item(root.get(), "entries", list);
    QByteArray bytes = PropertyList::toBinary(root.get());
    // Only bytes with the header of a binary property list count as encoded; an empty result fails
    // here as well.
    if (!bytes.startsWith("bplist00"))
        return std::nullopt;
    return bytes;
}

std::optional<DocumentArchiveList> DocumentArchiveList::decode(const std::optional<QByteArray>& bytes)
{
    // Only an absent attribute is an empty list. Bytes that are present but of length zero are
    // unreadable, because parsed() refuses them.
    if (!bytes)
        return DocumentArchiveList();
    const PropertyList::Node root = parsed(*bytes);
    if (!root || !PropertyList::isDictionary(root.get()))
        return std::nullopt;
    plist_t list = plist_dict_get_item(root.get(), "entries");
    if (!PropertyList::isArray(list))
        return std::nullopt;
    DocumentArchiveList result;
    for (uint32_t i = 0; i < plist_array_get_size(list); ++i) {
        const std::optional<Entry> entry = entryFrom(plist_array_get_item(list, i));
        // One bad entry makes the whole list unreadable. Skipping it would let the next encode and
        // save drop its PDF for good.
        if (!entry)
            return std::nullopt;
        result.entries.append(*entry);
    }
    return result;
}

std::optional<DocumentArchiveList> DocumentArchiveList::orderConfirmations(const Quote& quote)
{
    return decode(quote.orderConfirmationArchiveData());
}

std::optional<DocumentArchiveList> DocumentArchiveList::deliveryNotes(const Quote& quote)
{
    return decode(quote.deliveryNotesArchiveData());
}

std::optional<DocumentArchiveList> DocumentArchiveList::deliveryNotes(const Invoice& invoice)
{
    return decode(invoice.deliveryNotesArchiveData());
}

std::optional<DocumentArchiveList> DocumentArchiveList::receipts(const Invoice& invoice)
{
    return decode(invoice.receiptArchiveData());
}

// True also for bytes that decode cannot read and for a stored list without entries.
bool DocumentArchiveList::hasArchivedDeliveryNotes(const Quote& quote)
{
    return quote.deliveryNotesArchiveData().has_value();
}

bool DocumentArchiveList::hasArchivedDeliveryNotes(const Invoice& invoice)
{
    return invoice.deliveryNotesArchiveData().has_value();
}

// Counts every number over all fetched documents first and picks the repeated ones at the end,
// since a repetition may lie in two different documents.
QSet<QString> DocumentArchiveList::duplicateNumbers(bool deliveryNotes, const CompanyScope& scope, ObjectContext& context)
{
    QHash<QString, int> counts;
    // Entries of one document count against each other too: a replaced entry and its successor
    // that both carry number 7 make 7 a duplicate.
    const auto count = [&counts](const std::optional<DocumentArchiveList>& list) {
        if (list)
            for (const Entry& entry : list->entries)
                ++counts[entry.number];
    };
    const QString attribute
        = deliveryNotes ? QStringLiteral("deliveryNotesArchiveData") : QStringLiteral("orderConfirmationArchiveData");
    // Restricts the fetch to documents that hold an archive of this kind, so the others are not
    // loaded.
    const Predicate archived = scope.predicate(QStringLiteral("companyID"), Predicate::notEqual(attribute, QVariant()));
    if (const Result<QList<Quote*>> quotes = context.fetch<Quote>(Quote::fetchRequest().where(archived)))
        for (const Quote* quote : quotes.value())
            count(deliveryNotes ? decode(quote->deliveryNotesArchiveData()) : decode(quote->orderConfirmationArchiveData()));
    // Order confirmations are kept only in quotes. The predicate can be used again because in this
    // branch it names deliveryNotesArchiveData, the attribute invoices have as well.
    if (deliveryNotes)
        if (const Result<QList<Invoice*>> invoices = context.fetch<Invoice>(Invoice::fetchRequest().where(archived)))
            for (const Invoice* invoice : invoices.value())
                count(decode(invoice->deliveryNotesArchiveData()));
    QSet<QString> duplicates;
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
        if (it.value() > 1)
            duplicates.insert(it.key());
    return duplicates;
}
