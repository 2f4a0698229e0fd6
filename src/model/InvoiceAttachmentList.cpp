// The attachments of one invoice.
#include "model/InvoiceAttachmentList.h"

#include "model/Invoice.h"

#include "store/LocalizedStrings.h"
#include "store/PropertyList.h"

#include <QSet>

#include <algorithm>
#include <cstdio>

namespace {

// Keeps an invoice's attachment list consistent while it is edited, converts it to and from a
// binary property list, and refuses changes once the invoice is issued. Adding and renaming clean
// the name first, then make it unique, then rebuild the file name from it. Reading is all or
// nothing, and a list with a version above the current one can be read but not changed. The check
// on issued invoices works on the stored bytes, not on the decoded items.
QString lowerCased(const QString& text)
{
    return text.toLower();
}

// The keys must match those itemFromNode reads. The returned dictionary belongs to the caller
// until it is put into an array, and each value set here passes to the dictionary.
plist_t itemNode(const InvoiceAttachment& item)
{
    plist_t dict = plist_new_dict();
    plist_dict_set_item(dict, "id", PropertyList::newString(item.id.toString(QUuid::WithoutBraces).toUpper()));
    plist_dict_set_item(dict, "name", PropertyList::newString(item.name));
    plist_dict_set_item(dict, "fileName", PropertyList::newString(item.fileName));
    plist_dict_set_item(dict, "mimeCode", PropertyList::newString(item.mimeCode));
    plist_dict_set_item(dict, "byteSize", plist_new_uint(uint64_t(item.byteSize)));
    plist_dict_set_item(dict, "sha256", PropertyList::newString(item.sha256));
    plist_dict_set_item(dict, "addedAt", PropertyList::newDate(item.addedAt));
    plist_dict_set_item(dict, "data", plist_new_data(item.data.constData(), uint64_t(item.data.size())));
    return dict;
}

std::optional<InvoiceAttachment> itemFromNode(plist_t node)
{
    if (!PropertyList::isDictionary(node))
        return std::nullopt;
    const std::optional<QString> id = PropertyList::string(plist_dict_get_item(node, "id"));
    const std::optional<QString> name = PropertyList::string(plist_dict_get_item(node, "name"));
    const std::optional<QString> fileName = PropertyList::string(plist_dict_get_item(node, "fileName"));
    const std::optional<QString> mimeCode = PropertyList::string(plist_dict_get_item(node, "mimeCode"));
    const std::optional<qint64> byteSize = PropertyList::integer(plist_dict_get_item(node, "byteSize"));
    const std::optional<QString> sha256 = PropertyList::string(plist_dict_get_item(node, "sha256"));
    const std::optional<Date> addedAt = PropertyList::date(plist_dict_get_item(node, "addedAt"));
    const std::optional<QByteArray> data = PropertyList::data(plist_dict_get_item(node, "data"));
    // Every field is required: one that does not read rejects the item, and with it the whole list
    // in fromPropertyList.
    if (!id || !name || !fileName || !mimeCode || !byteSize || !sha256 || !addedAt || !data)
        return std::nullopt;
    const QUuid uuid = QUuid::fromString(*id);
    // QUuid also parses the form with braces, which has 38 characters; only the 36-character form
    // that itemNode writes is accepted. Text that does not parse gives a null UUID.
    if (uuid.isNull() || id->size() != 36)
        return std::nullopt;
    return InvoiceAttachment { uuid, *name, *fileName, *mimeCode, *byteSize, *sha256, *addedAt, *data };
}

// With `except` set, the item of that id is left out, so a rename does not collide with the item's
// own present name.
QStringList namesOf(const QList<InvoiceAttachment>& items, const QUuid* except = nullptr)
{
    QStringList names;
    for (const InvoiceAttachment& item : items) {
        if (!except || item.id != *except)
            names.append(item.name);
    }
    return names;
}

} // namespace

Result<InvoiceAttachment, InvoiceAttachmentList::ChangeError> InvoiceAttachmentList::add(
    const InvoiceAttachment& attachment)
{
    if (version > currentVersion)
        return ChangeError::notEditable();
    // The duplicate check comes before the size check, so adding a file already present succeeds
    // even in a full list. The existing item is returned and the name of the new one is ignored.
    const auto same = std::find_if(
        items.cbegin(), items.cend(), [&](const InvoiceAttachment& item) { return item.sha256 == attachment.sha256; });
    if (same != items.cend())
        return *same;
    qint64 used = 0;
    for (const InvoiceAttachment& item : std::as_const(items))
        used += item.byteSize;
    // A file that exactly fills the rest still fits. With a limit of 100 and 80 used, 20 bytes
    // pass, while 30 are refused with 20 reported as free. The reported value is held at 0 for a
    // list that is already over the limit.
    const qint64 free = totalLimit - used;
    if (free < attachment.byteSize)
        return ChangeError::exceedsTotal(std::max<qint64>(free, 0));

    // The caller's attachment stays unchanged; the returned copy carries the name and file name
    // actually stored, which may differ from those passed in.
    InvoiceAttachment stored = attachment;
    stored.name = uniqueName(InvoiceAttachment::sanitizedName(attachment.name), namesOf(items));
    stored.fileName = stored.name + QLatin1Char('.') + attachment.fileExtension();
    items.append(stored);
    return stored;
}

Result<void, InvoiceAttachmentList::ChangeError> InvoiceAttachmentList::rename(const QUuid& id, const QString& newName)
{
    if (version > currentVersion)
        return ChangeError::notEditable();
    const auto found
        = std::find_if(items.begin(), items.end(), [&](const InvoiceAttachment& item) { return item.id == id; });
    // An unknown id or a blank name counts as success without a change, so the caller cannot tell
    // it from a rename by the result.
    if (found == items.end() || newName.trimmed().isEmpty())
        return {};
    const QString candidate = InvoiceAttachment::sanitizedName(newName);
    if (candidate == found->name)
        return {};
    // The extension comes from the old file name, so a rename keeps the file's type ending.
    const QString extension = found->fileExtension();
    // Because the item's own name is excluded, changing only the case, "plan" to "Plan", works
    // without gaining a number.
    found->name = uniqueName(candidate, namesOf(items, &id));
    found->fileName = found->name + QLatin1Char('.') + extension;
    return {};
}

Result<void, InvoiceAttachmentList::ChangeError> InvoiceAttachmentList::remove(const QUuid& id)
{
    if (version > currentVersion)
        return ChangeError::notEditable();
    items.removeIf([&](const InvoiceAttachment& item) { return item.id == id; });
    return {};
}

QString InvoiceAttachmentList::uniqueName(const QString& name, const QStringList& existing)
{
    QSet<QString> taken;
    for (const QString& other : existing)
        taken.insert(lowerCased(other));
    if (!taken.contains(lowerCased(name)))
        return name;
    // Numbering starts at 2 because the bare name stands for the first. With "Plan" and "plan (2)"
    // taken, "Plan" becomes "Plan (3)". The loop ends because the existing names are finite.
    for (int number = 2;; ++number) {
        const QString candidate = QStringLiteral("%1 (%2)").arg(name).arg(number);
        if (!taken.contains(lowerCased(candidate)))
            return candidate;
    }
}

QByteArray InvoiceAttachmentList::toPropertyList() const
{
    const PropertyList::Node root(plist_new_dict());
    plist_dict_set_item(root.get(), "version", plist_new_uint(uint64_t(version)));
    plist_t array = plist_new_array();
    for (const InvoiceAttachment& item : items)
        plist_array_append_item(array, itemNode(item));
    // The root takes over the array here, and releasing the root frees the whole tree.
    plist_dict_set_item(root.get(), "items", array);
    return PropertyList::toBinary(root.get());
}

std::optional<InvoiceAttachmentList> InvoiceAttachmentList::fromPropertyList(const QByteArray& bytes)
{
    const PropertyList::Node root = PropertyList::fromBinary(bytes);
    if (!root || !PropertyList::isDictionary(root.get()))
        return std::nullopt;
    const std::optional<qint64> version = PropertyList::integer(plist_dict_get_item(root.get(), "version"));
    // The array is borrowed from `root` and must not be freed separately or used after it.
    plist_t array = plist_dict_get_item(root.get(), "items");
    if (!version || !PropertyList::isArray(array))
        return std::nullopt;
    InvoiceAttachmentList list;
    // The version is kept as read, even a newer one; add, rename and remove rely on it to refuse.
    list.version = *version;
    const uint32_t count = plist_array_get_size(array);
    for (uint32_t i = 0; i < count; ++i) {
        const std::optional<InvoiceAttachment> item = itemFromNode(plist_array_get_item(array, i));
        // Skipping a bad item instead would return a shortened list, and storing that would lose
        // the attachment for good.
        if (!item)
            return std::nullopt;
        list.items.append(*item);
    }
    return list;
}

std::optional<Error> InvoiceAttachmentList::rejectChangeOnIssuedInvoice(const Invoice& invoice)
{
    // An inserted invoice has no saved state to protect, and without a change to this key there is
    // nothing to compare.
    if (invoice.isInserted() || !invoice.hasChanges()
        || !invoice.changedKeys().contains(QStringLiteral("attachmentsData")))
        return std::nullopt;
    // The saved status decides, not the current one: a draft may change its attachments in the
    // same save that issues it, and setting an issued invoice back to draft does not unlock them
    // in that save.
    const QVariantMap committed
        = invoice.committedValues({ QStringLiteral("statusRaw"), QStringLiteral("attachmentsData") });
    const QVariant status = committed.value(QStringLiteral("statusRaw"));
    // Any saved text other than "draft" freezes the attachments, including a status that cannot be
    // interpreted.
    if (!status.isValid() || status.typeId() != QMetaType::QString || status.toString() == QLatin1String("draft"))
        return std::nullopt;
    // Setting the stored bytes again is no change.
    const QVariant savedData = committed.value(QStringLiteral("attachmentsData"));
    const std::optional<QByteArray> current = invoice.attachmentsData();
    const bool savedPresent = savedData.isValid() && savedData.typeId() == QMetaType::QByteArray;
    // Presence is compared before content, so adding the first data or removing all of it counts
    // as a change; the bytes are compared only when both sides have them.
    if (savedPresent == current.has_value() && (!savedPresent || savedData.toByteArray() == *current))
        return std::nullopt;
    std::fputs("[Anhänge] Rechnung ist ausgestellt, Änderung an den Anhängen abgelehnt\n", stdout);
    std::fflush(stdout);
    return Error::rule(LocalizedStrings::text(QStringLiteral("attachment.error.issuedInvoice")));
}
