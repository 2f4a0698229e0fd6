// One company as lists and menus show it.
#include "company/CompanyEntry.h"

#include <QList>
#include <QRegularExpression>

#include <array>

namespace {

// The six digits of a colour text after removing every "#", white space and invisible formatting
// character; none for anything else.
std::optional<QColor> colorFromHex(const QString& text)
{
    QString digits;
    for (const QChar c : text) {
        if (c == QLatin1Char('#') || c.isSpace() || c.category() == QChar::Other_Format)
            continue;
        digits.append(c);
    }
    static const QRegularExpression sixHexDigits(QStringLiteral("^[0-9A-Fa-f]{6}$"));
    if (!sixHexDigits.match(digits).hasMatch())
        return std::nullopt;
    const uint value = digits.toUInt(nullptr, 16);
    return QColor::fromRgb(int((value >> 16) & 255), int((value >> 8) & 255), int(value & 255));
}

// The platform's standard colours of the badges.
const QColor standardBlue = QColor(0x00, 0x7A, 0xFF);
const std::array<QColor, 9> palette = {
    QColor(0xFF, 0x95, 0x00), // orange
    QColor(0x34, 0xC7, 0x59), // green
    QColor(0xAF, 0x52, 0xDE), // purple
    QColor(0xFF, 0x2D, 0x55), // pink
    QColor(0x30, 0xB0, 0xC7), // teal
    QColor(0x58, 0x56, 0xD6), // indigo
    QColor(0xA2, 0x84, 0x5E), // brown
    QColor(0xFF, 0x3B, 0x30), // red
    QColor(0x00, 0xC7, 0xBE), // mint
};

} // namespace

QColor CompanyEntry::accentColor() const
{
    if (colorHex) {
        if (const std::optional<QColor> color = colorFromHex(*colorHex))
            return *color;
    }
    if (scope.isMain())
        return standardBlue;
    // The sum of the identifier's bytes gives every company the same colour on every start.
    unsigned sum = 0;
    for (const char byte : scope.companyID()->toRfc4122())
        sum += static_cast<unsigned char>(byte);
    return palette[sum % palette.size()];
}

QString CompanyEntry::makeMonogram(const QString& name)
{
    QStringList words;
    QString word;
    const auto endWord = [&] {
        if (!word.isEmpty())
            words.append(word);
        word.clear();
    };
    for (const QChar c : name) {
        if (c.isSpace() || c == QLatin1Char('-') || c == QLatin1Char('&'))
            endWord();
        else
            word.append(c);
    }
    endWord();

    QString monogram;
    int taken = 0;
    for (const QString& candidate : std::as_const(words)) {
        // A word's first character may be a surrogate pair.
        const char32_t first = QStringView(candidate).toUcs4().value(0);
        if (!QChar::isLetterOrNumber(first))
            continue;
        const qsizetype length = QChar::requiresSurrogates(first) ? 2 : 1;
        monogram += candidate.left(length).toUpper();
        if (++taken == 2)
            break;
    }
    return monogram.isEmpty() ? QStringLiteral("?") : monogram;
}

size_t qHash(const CompanyEntry& entry, size_t seed)
{
    return qHashMulti(seed, entry.scope, entry.name, entry.city, entry.monogram, entry.colorHex.value_or(QString()),
        entry.colorHex.has_value(), entry.isArchived);
}
