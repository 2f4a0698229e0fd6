// A further contact person of a client, and the stored form of a client's contact list.
#include "model/ClientContact.h"

#include "store/StoredJSONArray.h"

#include <QSet>

namespace {

// A key that is present must hold the right kind of value, else the whole list is unreadable; an absent
// key or a null takes the default.
std::optional<QString> readText(const QJsonObject& object, const QString& key, bool& valid)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString()) {
        // The flag is only ever cleared, never set again, so readContact can read several keys and
        // test it once at the end.
        valid = false;
        return std::nullopt;
    }
    return value.toString();
}

std::optional<ClientContact> readContact(const QJsonObject& object)
{
    bool valid = true;
    ClientContact contact;
    if (const std::optional<QString> id = readText(object, QStringLiteral("id"), valid)) {
        contact.id = QUuid::fromString(*id);
        // QUuid::fromString answers a null id for text it cannot parse, and such an entry is
        // refused. An entry without an id keeps the one the new contact was constructed with.
        if (contact.id.isNull())
            return std::nullopt;
    }
    contact.name = readText(object, QStringLiteral("name"), valid).value_or(QString());
    contact.email = readText(object, QStringLiteral("email"), valid).value_or(QString());
    contact.phone = readText(object, QStringLiteral("phone"), valid).value_or(QString());
    const QJsonValue receives = object.value(QStringLiteral("receivesDocuments"));
    // Only a real JSON boolean is taken; a number such as 1 or the text "true" makes the entry
    // unreadable.
    if (receives.isBool())
        contact.receivesDocuments = receives.toBool();
    else if (!receives.isUndefined() && !receives.isNull())
        valid = false;
    if (!valid)
        return std::nullopt;
    return contact;
}

} // namespace

ClientContact::Stored ClientContact::decodeStored(const std::optional<QByteArray>& data)
{
    const std::optional<QList<ClientContact>> contacts = StoredJSONArray::decode<ClientContact>(data, readContact);
    // The flag is true when decoding failed, which separates unreadable data from a list that is
    // merely empty.
    return contacts ? Stored { *contacts, false } : Stored { {}, true };
}

QList<ClientContact> ClientContact::decodeList(const std::optional<QByteArray>& data)
{
    // Drops that flag, so unreadable data looks like no contacts; a caller that must tell the two
    // apart needs decodeStored.
    return decodeStored(data).contacts;
}

std::optional<QByteArray> ClientContact::encodeList(const QList<ClientContact>& contacts)
{
    // Normalises first, so entries with no name, e-mail or phone are not stored.
    return StoredJSONArray::encode(normalized(contacts), [](const ClientContact& contact) {
        return QJsonObject {
            { QStringLiteral("id"), contact.id.toString(QUuid::WithoutBraces).toUpper() },
            { QStringLiteral("name"), contact.name },
            { QStringLiteral("email"), contact.email },
            { QStringLiteral("phone"), contact.phone },
            { QStringLiteral("receivesDocuments"), contact.receivesDocuments },
        };
    });
}

QList<ClientContact> ClientContact::normalized(const QList<ClientContact>& contacts)
{
    QList<ClientContact> result;
    // Iterates over copies, so trimming leaves the caller's list unchanged.
    for (ClientContact contact : contacts) {
        contact.name = contact.name.trimmed();
        contact.email = contact.email.trimmed();
        contact.phone = contact.phone.trimmed();
        if (contact.name.isEmpty() && contact.email.isEmpty() && contact.phone.isEmpty())
            continue;
        result.append(contact);
    }
    return result;
}

// Keeps the first address for the client and turns the others into contacts. For "A, B, a" the
// client keeps A, B becomes a new contact, and a is skipped as a repeat of A.
ClientContact::EmailMerge ClientContact::contacts(
    const std::optional<QString>& emails, const QList<ClientContact>& existing)
{
    const QStringList addresses = splitEmailAddresses(emails);
    // With no address or just one, the text is returned exactly as given, without trimming.
    if (addresses.size() < 2)
        return { emails, existing };
    QSet<QString> known;
    for (const ClientContact& contact : existing) {
        // An existing contact's e-mail field may itself hold several addresses, so it is split as
        // well.
        for (const QString& address : splitEmailAddresses(contact.email))
            known.insert(address.toLower());
    }
    known.insert(addresses.first().toLower());
    EmailMerge merge { addresses.first(), existing };
    for (const QString& address : addresses.mid(1)) {
        const QString key = address.toLower();
        if (known.contains(key))
            continue;
        known.insert(key);
        ClientContact contact;
        contact.email = address;
        merge.contacts.append(contact);
    }
    return merge;
}

QStringList ClientContact::splitEmailAddresses(const std::optional<QString>& text)
{
    if (!text)
        return {};
    // Split by hand on the five separators: a regular expression costs more than the addresses.
    QStringList addresses;
    const QStringView whole(*text);
    qsizetype start = 0;
    // Runs one step past the last character, because no separator follows the last address. In "A;
    // B" the semicolon at 1 yields "A", and the end at 4 yields "B".
    for (qsizetype i = 0; i <= whole.size(); ++i) {
        if (i < whole.size()) {
            const char16_t c = whole[i].unicode();
            if (c != u',' && c != u';' && c != u'\n' && c != u'\r' && c != u'\t')
                continue;
        }
        // Neighbouring separators, such as a carriage return and line feed, leave an empty piece
        // that is dropped.
        const QStringView address = whole.mid(start, i - start).trimmed();
        // When the single address fills the whole text, the given string is shared instead of
        // copied.
        if (!address.isEmpty())
            addresses.append(address.size() == whole.size() ? *text : address.toString());
        start = i + 1;
    }
    return addresses;
}

QStringList ClientContact::recipientAddresses(
    const std::optional<QString>& primary, const QList<ClientContact>& contacts)
{
    QStringList result;
    QSet<QString> seen;
    // Both uses share one set of lower-cased addresses, so an address is taken once across client
    // and contacts, in the spelling met first.
    auto take = [&](const std::optional<QString>& text) {
        for (const QString& address : splitEmailAddresses(text)) {
            const QString key = address.toLower();
            if (seen.contains(key))
                continue;
            seen.insert(key);
            result.append(address);
        }
    };
    // Goes before the contacts so that the client's own addresses lead the list.
    take(primary);
    for (const ClientContact& contact : contacts) {
        if (contact.receivesDocuments)
            take(contact.email);
    }
    return result;
}
