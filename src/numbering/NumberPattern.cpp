// Number patterns and their expansion.
#include "numbering/NumberPattern.h"

#include <QStringView>

// Pads numbers with zeros, expands number patterns and finds a number inside a longer text. The
// expansion takes its padded values from zeroPadded(), while the search works alone. Results
// depend on the arguments alone.
QString zeroPadded(qint64 value, int width)
{
    const bool negative = value < 0;
    // Subtracting in unsigned arithmetic also gives the magnitude of the smallest qint64, whose
    // signed negation would overflow.
    const quint64 magnitude = negative ? quint64(0) - quint64(value) : quint64(value);
    QString digits = QString::number(magnitude).rightJustified(negative ? width - 1 : width, QLatin1Char('0'));
    return negative ? QLatin1Char('-') + digits : digits;
}

QString expandNumberPattern(const QString& pattern, int year, int month, int day, qint64 number)
{
    const std::pair<QLatin1StringView, QString> tokens[] = {
        { QLatin1StringView("{YYYY}"), QString::number(year) },
        { QLatin1StringView("{YY}"), zeroPadded(year % 100, 2) },
        { QLatin1StringView("{MM}"), zeroPadded(month, 2) },
        { QLatin1StringView("{M}"), QString::number(month) },
        { QLatin1StringView("{DD}"), zeroPadded(day, 2) },
        { QLatin1StringView("{D}"), QString::number(day) },
        { QLatin1StringView("{NNNN}"), zeroPadded(number, 4) },
        { QLatin1StringView("{NNN}"), zeroPadded(number, 3) },
        { QLatin1StringView("{NN}"), zeroPadded(number, 2) },
        { QLatin1StringView("{N}"), QString::number(number) },
    };
    QString result = pattern;
    // The inserted values hold only digits and a minus sign, so no replacement can form a token
    // for a later pass.
    for (const auto& [token, value] : tokens)
        result.replace(token, value, Qt::CaseSensitive);
    return result;
}

std::optional<qsizetype> findStandaloneNumber(const QString& needle, const QString& text)
{
    if (needle.isEmpty())
        return std::nullopt;
    qsizetype from = 0;
    while (true) {
        const qsizetype start = text.indexOf(needle, from);
        if (start < 0)
            return std::nullopt;
        const qsizetype end = start + needle.size();
        const bool digitBefore = start > 0 && text.at(start - 1).isNumber();
        const bool digitAfter = end < text.size() && text.at(end).isNumber();
        if (!digitBefore && !digitAfter)
            return start;
        // Moving on by one character also tries overlapping occurrences: "1-1" in "21-1-1" is
        // refused at 1, after the digit 2, and found at 3.
        from = start + 1;
    }
}
