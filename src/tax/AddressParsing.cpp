// The split of an address line into postal code and town.
#include "tax/AddressParsing.h"

#include "tax/TextTrimming.h"

#include <QRegularExpression>

// Keys are upper case and the lookup raises the country code to match. The fragments carry no
// anchors; the caller puts them between "^" and a lookahead without a group, so an alternative
// written with a bare "|" would escape those anchors.
const QHash<QString, QString>& AddressParsing::postalCodePatterns()
{
    static const QHash<QString, QString> patterns = [] {
        QHash<QString, QString> result;
        result.insert(QStringLiteral("NL"), QStringLiteral("[0-9]{4} ?[A-Z]{2}"));
        for (const char* code : { "GB", "GG", "JE", "IM" })
            result.insert(QString::fromLatin1(code), QStringLiteral("[A-Z]{1,2}[0-9][A-Z0-9]? ?[0-9][A-Z]{2}"));
        for (const char* code : { "SE", "CZ", "SK", "GR" })
            result.insert(QString::fromLatin1(code), QStringLiteral("[0-9]{3} ?[0-9]{2}"));
        result.insert(QStringLiteral("MT"), QStringLiteral("[A-Z]{3} ?[0-9]{4}"));
        result.insert(QStringLiteral("IE"), QStringLiteral("[A-Z][0-9][0-9W] ?[A-Z0-9]{4}"));
        result.insert(QStringLiteral("CA"), QStringLiteral("[A-Z][0-9][A-Z] ?[0-9][A-Z][0-9]"));
        return result;
    }();
    return patterns;
}

// A missing or unlisted country, or a line that does not fit its country's pattern, falls through
// to the split at the first blank.
AddressParsing::PostalCodeAndTown AddressParsing::postalCodeAndTown(
    const QString& line, const std::optional<QString>& country)
{
    const QString trimmed = TextTrimming::trimmedBlanks(line);
    if (country) {
        const auto pattern = postalCodePatterns().constFind(country->toUpper());
        if (pattern != postalCodePatterns().cend()) {
            // The lookahead demands a blank or the line's end after the code: for "NL", "1234 ABC"
            // fails the pattern and is split into "1234" and "ABC".
            const QRegularExpression expression(QStringLiteral("^") + *pattern + QStringLiteral("(?=\\s|$)"),
                QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
            const QRegularExpressionMatch match = expression.match(trimmed);
            if (match.hasMatch()) {
                // The code is returned as typed, so "1234 ab Amsterdam" keeps its small letters.
                return { match.captured(0),
                    TextTrimming::trimmedBlanks(QStringView(trimmed).mid(match.capturedEnd())) };
            }
        }
    }
    if (trimmed.isEmpty())
        return {};
    const qsizetype space = trimmed.indexOf(QLatin1Char(' '));
    // A single word counts as the postal code, with an empty town.
    if (space < 0)
        return { trimmed, QString() };
    return { trimmed.left(space), TextTrimming::trimmedBlanks(QStringView(trimmed).mid(space + 1)) };
}
