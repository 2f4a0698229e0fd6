// The identity of a number sequence and its text form.
#include "numbering/SequenceKey.h"

#include "company/CompanyDirectory.h"

#include "model/CompanyProfile.h"

#include <QCryptographicHash>
#include <QUuid>

#include <algorithm>

namespace {

// Turns a sequence's identity into its stored text and back, builds per-customer invoice bases and
// hashes keys. storageKey() writes through description(), and fromStorageKey() takes the same
// layout apart, so a change to the prefix must reach both sides. These lengths describe that
// layout.
constexpr qsizetype uuidDigits = 32;
// "co", the 32 digits and the hyphen.
constexpr qsizetype additionalPrefixLength = 2 + uuidDigits + 1;
constexpr qsizetype longestEscapedNumber = 120;

bool isLowerHexDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
}

} // namespace

QString SequenceKey::description() const
{
    if (m_scope.isMain())
        return m_base.rawValue();
    return CompanyDirectory::sequenceTypePrefix(*m_scope.companyID()) + m_base.rawValue();
}

QString SequenceKey::storageKey(const QString& base, const CompanyProfile* company)
{
    const CompanyScope scope = company ? CompanyDirectory::scope(*company) : CompanyScope::main();
    return SequenceKey(scope, Base(base)).description();
}

SequenceKey SequenceKey::fromStorageKey(const QString& text)
{
    const SequenceKey plain(CompanyScope::main(), Base(text));
    // At least one character of base must follow the 35 characters of the prefix, which also keeps
    // both at() calls below in range.
    if (!text.startsWith(QLatin1String("co")) || text.size() <= additionalPrefixLength)
        return plain;
    // A mark right after the hyphen would join it into one character that is no hyphen.
    if (text.at(additionalPrefixLength - 1) != QLatin1Char('-') || text.at(additionalPrefixLength).isMark())
        return plain;
    const QString digits = text.mid(2, uuidDigits);
    // Upper-case digits are refused as well: they would give a key whose description() differs
    // from the text it was read from.
    if (!std::all_of(digits.cbegin(), digits.cend(), isLowerHexDigit))
        return plain;
    const QString grouped = digits.left(8) + QLatin1Char('-') + digits.mid(8, 4) + QLatin1Char('-') + digits.mid(12, 4)
        + QLatin1Char('-') + digits.mid(16, 4) + QLatin1Char('-') + digits.mid(20);
    // 32 hexadecimal digits in the grouped form always read as a UUID.
    return SequenceKey(CompanyScope::additional(QUuid::fromString(grouped)), Base(text.mid(additionalPrefixLength)));
}

QString SequenceKey::clientKey(const QString& customerNumber)
{
    // Normalizing comes before escaping and hashing, so " kd-7" and "KD-7" share one sequence.
    const QByteArray bytes = customerNumber.trimmed().toUpper().toUtf8();
    QString escaped;
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        // An underscore is itself escaped, as "_5F", so different normalized numbers keep
        // different texts. "KD 7" becomes "KD_207".
        if ((value >= 'A' && value <= 'Z') || (value >= '0' && value <= '9') || value == '-')
            escaped += QLatin1Char(char(value));
        else
            escaped += QLatin1Char('_') + QString::number(value, 16).toUpper().rightJustified(2, QLatin1Char('0'));
    }
    const QString prefix = QString::fromLatin1(clientBasePrefix);
    if (escaped.size() <= longestEscapedNumber)
        return prefix + escaped;
    // The lower-case "h" cannot begin an escaped number, which has only upper-case letters,
    // digits, "-" and "_", so the hashed and the escaped form never meet.
    return prefix + QLatin1Char('h')
        + QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

bool SequenceKey::isInvoiceBase(const QString& base)
{
    return base == QLatin1String("invoice") || base.startsWith(QLatin1String(clientBasePrefix));
}

size_t qHash(const SequenceKey::Base& base, size_t seed)
{
    return qHash(base.rawValue(), seed);
}

size_t qHash(const SequenceKey& key, size_t seed)
{
    // The 0 or 1 mixes the kind of scope into the hash, and the company ID is read only for a
    // scope that is not main.
    if (key.scope().isMain())
        return qHashMulti(seed, 0, key.base().rawValue());
    return qHashMulti(seed, 1, *key.scope().companyID(), key.base().rawValue());
}
