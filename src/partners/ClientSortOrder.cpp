// The client orders and their stable sort.
#include "partners/ClientSortOrder.h"

#include "format/IcuText.h"
#include "model/Client.h"
#include "store/LocalizedStrings.h"
#include "store/UserDefaults.h"
#include "tax/TextTrimming.h"

#include <QLocale>

#include <unicode/coll.h>

#include <algorithm>
#include <memory>
#include <numeric>

namespace {

// The locale's collator as file managers sort names: accents count, case does not, and digits
// compare by their value.
icu::Collator* standardCollator()
{
    // One collator per thread, since keys may also be made off the interface thread. It is built
    // again when the default locale's name differs from the one it was made for.
    thread_local std::unique_ptr<icu::Collator> collator;
    thread_local QString localeName;
    const QString current = QLocale().name();
    if (!collator || current != localeName) {
        localeName = current;
        UErrorCode status = U_ZERO_ERROR;
        collator.reset(icu::Collator::createInstance(icu::Locale(current.toUtf8().constData()), status));
        // A failed creation leaves null: the caller then takes its fallback, and the next call
        // tries again.
        if (U_FAILURE(status))
            collator.reset();
        if (collator) {
            // Secondary strength makes "MEIER" and "meier" equal but keeps "Muller" and "Müller"
            // apart.
            collator->setStrength(icu::Collator::SECONDARY);
            collator->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
        }
    }
    return collator.get();
}

// Turns a text into bytes whose plain byte order is the collation order, so that sorting needs no
// collator.
QByteArray collationKey(const QString& text)
{
    icu::Collator* collator = standardCollator();
    if (!collator) {
        // Without ICU's collator the code points decide, lower-cased.
        const QString lowered = text.toLower();
        return QByteArray(reinterpret_cast<const char*>(lowered.utf16()), lowered.size() * 2);
    }
    const icu::UnicodeString unicode = IcuText::toUnicode(text);
    // A first guess at the room: 36 bytes for a text of five characters. `getSortKey` returns the
    // length the whole key needs even when the buffer is too small, so one second call with that
    // length is enough.
    QByteArray key(int(text.size()) * 4 + 16, Qt::Uninitialized);
    int32_t length = collator->getSortKey(unicode, reinterpret_cast<uint8_t*>(key.data()), int32_t(key.size()));
    if (length > key.size()) {
        key.resize(length);
        length = collator->getSortKey(unicode, reinterpret_cast<uint8_t*>(key.data()), int32_t(key.size()));
    }
    // The key ends with a zero byte that takes no part in comparing.
    key.resize(std::max(0, length - 1));
    return key;
}

} // namespace

const QList<ClientSortOrder>& ClientSortOrder::allCases()
{
    static const QList<ClientSortOrder> cases{newest, name, customerNumber};
    return cases;
}

// These texts are what is stored: with one of them changed, a setting saved earlier would read as
// `newest`.
QString ClientSortOrder::rawValue() const
{
    switch (m_value) {
    case newest:
        return QStringLiteral("newest");
    case name:
        return QStringLiteral("name");
    case customerNumber:
        return QStringLiteral("customerNumber");
    }
    return QStringLiteral("newest");
}

ClientSortOrder ClientSortOrder::fromRawValue(const QString& text)
{
    // The comparison is exact: "Name" with a capital matches nothing and gives `newest`.
    for (const ClientSortOrder order : allCases()) {
        if (order.rawValue() == text)
            return order;
    }
    return newest;
}

ClientSortOrder ClientSortOrder::stored(const UserDefaults& defaults)
{
    return fromRawValue(defaults.stringValue(QString::fromLatin1(settingKey)));
}

void ClientSortOrder::store(UserDefaults& defaults) const
{
    defaults.setValue(QString::fromLatin1(settingKey), rawValue());
}

QString ClientSortOrder::title() const
{
    switch (m_value) {
    case newest:
        return LocalizedStrings::text(QStringLiteral("Neueste zuerst"));
    case name:
        return LocalizedStrings::text(QStringLiteral("Name"));
    case customerNumber:
        return LocalizedStrings::text(QStringLiteral("Kundennummer"));
    }
    return {};
}

namespace {

// A firm's name as stored, else first and last name trimmed of blanks, else what the display name
// holds then: the title, or nothing.
QString sortNameOf(bool isCompany, const std::optional<QString>& firm, const std::optional<QString>& title,
    const std::optional<QString>& first, const std::optional<QString>& last)
{
    // Only an empty firm name falls through to the person's names; one of blanks alone is returned
    // as it stands.
    if (isCompany && firm && !firm->isEmpty())
        return *firm;
    // Each part is trimmed and dropped when empty, so " Anna " with no last name gives "Anna"
    // without a stray space.
    QStringList parts;
    for (const std::optional<QString>& part : {first, last}) {
        const QString trimmed = TextTrimming::trimmedBlanks(part.value_or(QString()));
        if (!trimmed.isEmpty())
            parts.append(trimmed);
    }
    if (!parts.isEmpty())
        return parts.join(QLatin1Char(' '));
    return TextTrimming::trimmedBlanks(title.value_or(QString()));
}

ClientSortOrder::Key keyOf(const std::optional<QString>& customerNumber, const QString& sortName)
{
    ClientSortOrder::Key key;
    // A number of white space alone counts as none, which places the client among those without a
    // number.
    const QString number = TextTrimming::trimmed(customerNumber.value_or(QString()));
    key.hasNumber = !number.isEmpty();
    if (key.hasNumber)
        key.number = collationKey(number);
    key.name = collationKey(sortName);
    return key;
}

} // namespace

QString ClientSortOrder::sortName(const Client& client)
{
    return sortNameOf(client.isCompany(), client.companyName(), client.academicTitle(), client.firstName(),
        client.lastName());
}

ClientSortOrder::Key ClientSortOrder::key(const Client& client)
{
    return keyOf(client.customerNumber(), sortName(client));
}

ClientSortOrder::Key ClientSortOrder::key(const QVariantList& values)
{
    const std::optional<Client::SearchValues> stored = Client::searchValues(values);
    if (!stored)
        return {};
    return keyOf(stored->customerNumber,
        sortNameOf(stored->isCompany, stored->companyName, stored->academicTitle, stored->firstName, stored->lastName));
}

// A strict order, as the stable sort requires. By customer number, clients with a number come
// before those without; equal numbers, and two clients without one, fall through to the name.
// `newest` has no comparison of its own here, so `sorted` returns before asking for one.
bool ClientSortOrder::before(const KeyView& x, const KeyView& y) const
{
    if (m_value == customerNumber) {
        if (x.hasNumber != y.hasNumber)
            return x.hasNumber;
        if (x.hasNumber) {
            const int numbers = x.number.compare(y.number);
            if (numbers != 0)
                return numbers < 0;
        }
    }
    return x.name < y.name;
}

QList<Client*> ClientSortOrder::sorted(const QList<Client*>& clients) const
{
    // The list is given newest first already, so no keys are made.
    if (m_value == newest)
        return clients;
    QList<Key> keys;
    keys.reserve(clients.size());
    for (const Client* client : clients)
        keys.append(key(*client));
    // The addresses are taken only once `keys` is complete, as an append that moved its storage
    // would leave them dangling.
    QList<const Key*> pointers;
    pointers.reserve(keys.size());
    for (const Key& key : keys)
        pointers.append(&key);
    return sorted(clients, pointers);
}

QList<Client*> ClientSortOrder::sorted(const QList<Client*>& clients, const QList<const Key*>& keys) const
{
    // The comparison looks keys up by client position, so lists of different lengths are not
    // sorted: the given order comes back.
    if (m_value == newest || clients.size() != keys.size())
        return clients;
    // Positions are sorted rather than clients, which keeps each client tied to its key. With the
    // names "M", "A", "M" the positions 0, 1, 2 become 1, 0, 2: the two equal clients stay newest
    // first.
    std::vector<qsizetype> positions(size_t(clients.size()));
    std::iota(positions.begin(), positions.end(), 0);
    std::stable_sort(positions.begin(), positions.end(),
        [this, &keys](qsizetype a, qsizetype b) { return before(*keys.at(a), *keys.at(b)); });
    QList<Client*> result;
    result.reserve(clients.size());
    for (const qsizetype position : positions)
        result.append(clients.at(position));
    return result;
}
