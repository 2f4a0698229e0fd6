// Reads the date a user types into a calendar's entry line.
#include "ui/TypedDateParser.h"

#include "format/IcuText.h"

#include "ui/DateFieldSupport.h"

#include <QDate>
#include <QStringList>

#include <unicode/dtptngen.h>
#include <unicode/locid.h>

#include <memory>

namespace TypedDateParser {

namespace {

// Turns typed text into a day by its shape. A leading sign sends the rest to relative, which
// counts days from today. Other text is cut at the separators, and the number and length of the
// digit blocks choose how it is read; each such reading ends in validDate, which decides whether
// the day exists. The caller passes in the order of day and month, which the dayFirst function
// derives from the locale's ICU pattern.
bool isSeparator(QChar c)
{
    return QStringView(separators).contains(c);
}

// QChar::isDigit would also let the digits of other scripts through.
bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Blanks and line breaks at both ends, as the entry line may hold a pasted text.
QString trimmedWhitespace(const QString& text)
{
    return text.trimmed();
}

// Blanks only, not line breaks: what may stand between the sign of an offset and its digits.
QString trimmedBlanks(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    auto blank = [](QChar c) { return c.category() == QChar::Separator_Space || c == QLatin1Char('\t'); };
    while (start < end && blank(text[start]))
        ++start;
    while (end > start && blank(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

// Takes one to four digits after the sign: "+ 3" gives 3 days and "-10" gives -10, while a bare
// sign or "+1.5" gives none. The limit of four digits also keeps toInt from overflowing.
std::optional<Date> relative(const QString& rest, QChar sign, const Date& today)
{
    const QString digits = trimmedBlanks(rest);
    if (digits.isEmpty() || digits.size() > 4)
        return std::nullopt;
    for (QChar c : digits) {
        if (!isAsciiDigit(c))
            return std::nullopt;
    }
    int days = digits.toInt();
    if (sign != QLatin1Char('+'))
        days = -days;
    return DateFieldSupport::startOfDayAddingDays(today, days);
}

// Takes the two numbers in typed order: 3 and 12 are 3 December with dayFirst, otherwise 12 March.
std::optional<Date> dayAndMonth(int a, int b, int year, bool dayFirst)
{
    return dayFirst ? validDate(year, b, a) : validDate(year, a, b);
}

} // namespace

std::optional<Date> validDate(int year, int month, int day)
{
    if (year < 1900 || year > 2199 || month < 1 || month > 12 || day < 1 || day > 31)
        return std::nullopt;
    // QDate refuses 31 April and 29 February of common years instead of rolling them over.
    const QDate date(year, month, day);
    if (!date.isValid() || date.year() != year || date.month() != month || date.day() != day)
        return std::nullopt;
    return DateFieldSupport::startOfDay(date);
}

bool dayFirst(const QString& locale)
{
    // This pattern stays in force when ICU fails or finds none, so the fallback answer is day
    // first.
    QString pattern = QStringLiteral("dd.MM.yy");
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(icu::Locale(locale.toUtf8().constData()), status));
    if (U_SUCCESS(status) && generator) {
        const icu::UnicodeString best = generator->getBestPattern(icu::UnicodeString(u"ddMMyyyy"), status);
        if (U_SUCCESS(status) && !best.isEmpty())
            pattern = IcuText::fromUnicode(best);
    }
    const qsizetype d = pattern.indexOf(QLatin1Char('d'));
    const qsizetype m = pattern.indexOf(QLatin1Char('M'));
    // Compares the first position of each letter: "dd.MM.yyyy" gives d 0 and M 3, so true;
    // "MM/dd/yyyy" gives d 3 and M 0, so false. A pattern lacking either letter counts as day
    // first.
    return !(d >= 0 && m >= 0 && m < d);
}

std::optional<Date> parse(const QString& text, const Date& reference, const Date& today, bool dayFirst)
{
    const QString trimmed = trimmedWhitespace(text);
    if (trimmed.isEmpty())
        return std::nullopt;

    const QChar first = trimmed.front();
    // Tested before the separators because the hyphen is one of them: "-3" is an offset, not the
    // third of the month. U+2212 is the typographic minus sign.
    if (first == QLatin1Char('+') || first == QLatin1Char('-') || first == QChar(0x2212))
        return relative(trimmed.mid(1), first, today);

    for (QChar c : trimmed) {
        // A character outside the Basic Multilingual Plane arrives as surrogates: neither digit nor separator.
        if (!isAsciiDigit(c) && !isSeparator(c))
            return std::nullopt;
    }

    QStringList parts;
    QString current;
    for (QChar c : trimmed) {
        if (isSeparator(c)) {
            // Neighbouring separators and one at the end add no empty part, so "3. 12." gives just
            // "3" and "12".
            if (!current.isEmpty())
                parts.append(current);
            current.clear();
        } else {
            current.append(c);
        }
    }
    if (!current.isEmpty())
        parts.append(current);

    const QDate referenceDay = DateFieldSupport::day(reference);
    const int refYear = referenceDay.year();
    const int refMonth = referenceDay.month();
    auto number = [](const QString& digits, qsizetype from, qsizetype length) {
        return digits.mid(from, length).toInt();
    };

    switch (parts.size()) {
    case 1: {
        const QString& block = parts.front();
        switch (block.size()) {
        case 1:
        case 2:
            // A lone day takes month and year from the reference, so "31" with a reference in
            // April gives none.
            return validDate(refYear, refMonth, block.toInt());
        case 4:
            return dayAndMonth(number(block, 0, 2), number(block, 2, 2), refYear, dayFirst);
        case 6:
            // Two-digit years lie in 2000 to 2099: read day first, "031225" is 3 December 2025.
            return dayAndMonth(number(block, 0, 2), number(block, 2, 2), 2000 + number(block, 4, 2), dayFirst);
        case 8:
            // The year is tried last, then first: "20251203" read day first has month 25 and
            // fails, then passes as 3 December 2025. No block passes both ways, since a year from
            // 1900 to 2199 starts with 19, 20 or 21, which the other reading takes as its month.
            if (auto date = dayAndMonth(number(block, 0, 2), number(block, 2, 2), number(block, 4, 4), dayFirst))
                return date;
            return validDate(number(block, 0, 4), number(block, 4, 2), number(block, 6, 2));
        default:
            return std::nullopt;
        }
    }
    case 2:
        // Longer parts are refused, so "12.2025" is not taken for a month and a year.
        if (parts[0].size() > 2 || parts[1].size() > 2)
            return std::nullopt;
        return dayAndMonth(parts[0].toInt(), parts[1].toInt(), refYear, dayFirst);
    case 3: {
        // A four-digit first part fixes the order as year, month, day whatever dayFirst says:
        // "2025-12-03" is 3 December.
        if (parts[0].size() == 4) {
            if (parts[1].size() > 2 || parts[2].size() > 2)
                return std::nullopt;
            return validDate(parts[0].toInt(), parts[1].toInt(), parts[2].toInt());
        }
        if (parts[0].size() > 2 || parts[1].size() > 2)
            return std::nullopt;
        int year = 0;
        if (parts[2].size() == 4)
            year = parts[2].toInt();
        else if (parts[2].size() == 2)
            year = 2000 + parts[2].toInt();
        else
            return std::nullopt;
        return dayAndMonth(parts[0].toInt(), parts[1].toInt(), year, dayFirst);
    }
    default:
        return std::nullopt;
    }
}

} // namespace TypedDateParser
