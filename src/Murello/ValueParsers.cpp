// The date, period and percent parsers with the month names and the known tax rates.
#include "Murello/ValueParsers.h"

#include "Murello/Lexicon.h"
#include "Murello/TextFolding.h"

#include <QRegularExpression>

#include <algorithm>
#include <charconv>

namespace Murello {

namespace {

// Reads a regex group as a whole number. A group that is missing, empty, too large for 64 bits or
// not a number throughout gives nothing, so the callers can drop the match with one test.
std::optional<int64_t> integerOf(const QString &text, TextRange range)
{
    if (!range.isFound() || range.length == 0)
        return std::nullopt;
    const QByteArray bytes = text.mid(range.location, range.length).toLatin1();
    const char *begin = bytes.constData();
    const char *end = begin + bytes.size();
    // std::from_chars takes a minus sign but no plus sign, so the plus is stepped over first.
    if (*begin == '+')
        ++begin;
    int64_t value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    // std::from_chars reports success when it stops early, so "12a" would pass as 12 without the
    // comparison with end.
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

// The lookup is exact and the table's keys are folded, so the text must be folded too.
std::optional<int64_t> monthOf(const QString &text, TextRange range)
{
    if (!range.isFound())
        return std::nullopt;
    const auto found = ValueParsers::monthNumbers().constFind(text.mid(range.location, range.length));
    if (found == ValueParsers::monthNumbers().constEnd())
        return std::nullopt;
    return *found;
}

// Lets the first reading of a piece of text win: the date passes and the slash dates ask this
// before they append. Ranges that only touch do not overlap.
bool overlapsAny(TextRange range, const QList<DateToken> &tokens)
{
    return std::any_of(tokens.begin(), tokens.end(),
        [&](const DateToken &token) { return token.range.intersection(range).length > 0; });
}

bool overlapsAnyPeriod(TextRange range, const QList<PeriodToken> &tokens)
{
    return std::any_of(tokens.begin(), tokens.end(),
        [&](const PeriodToken &token) { return token.range.intersection(range).length > 0; });
}

QString trimmedBlanks(const QString &text)
{
    qsizetype start = 0, end = text.size();
    while (start < end && (text.at(start) == u' ' || text.at(start) == u'\t'))
        ++start;
    while (end > start && (text.at(end - 1) == u' ' || text.at(end - 1) == u'\t'))
        --end;
    return text.mid(start, end - start);
}

// Where each pass finds day, month and year; a month group holds a name where monthIsName. A pass for
// misread separators takes only what holds a comma.
struct DatePass
{
    Pattern pattern;
    int dayGroup;
    int monthGroup;
    int yearGroup;
    bool monthIsName;
    bool expandsYear;
    bool commaRead = false;
    // What a token of the pass pays for a separator lost or read amiss.
    int cost = 0;
};

// The order is the priority, because a token found by an earlier pass blocks every later one that
// overlaps it. The month range stands first and gives its end day as the date, while its token
// covers the whole match, so no later pass reads a part of it again. The passes with a cost stand
// last, so they only get text that no pass without a cost could read.
constexpr DatePass fixedDatePasses[] = {
    { Pattern::monthRange, 4, 3, 5, true, false },
    { Pattern::isoDate, 3, 2, 1, false, false },
    { Pattern::dayMonthYear, 1, 2, 3, true, false },
    { Pattern::monthDayYear, 2, 1, 3, true, false },
    { Pattern::dottedDate, 1, 2, 3, false, true },
    { Pattern::dashedDate, 1, 2, 3, false, false },
    { Pattern::commaDate, 1, 2, 3, false, false, true, Lookalikes::dateSeparatorCost },
    { Pattern::timedCommaDate, 1, 2, 3, false, true, true, Lookalikes::dateSeparatorCost },
    { Pattern::gluedDayDate, 1, 2, 3, false, true, false, Lookalikes::dateSeparatorCost },
    { Pattern::looseYearDate, 1, 2, 3, false, true, false, Lookalikes::dateSeparatorCost },
};

} // namespace

// Tries the year in the century before the reference year's, in the same one and in the one after.
// With reference 2024, 95 becomes 1995 (29 years away, against 71 for 2095), and 74 becomes 1974,
// since 2074 is just as far. With reference 2098, 5 becomes 2105. Years above 99 are taken as
// written.
int64_t ValueParsers::expandedYear(int64_t year, int64_t referenceYear)
{
    if (year > 99)
        return year;
    const int64_t century = referenceYear - referenceYear % 100;
    int64_t best = century - 100 + year;
    for (int64_t candidate : { century + year, century + 100 + year }) {
        // Strictly nearer only, so the earlier candidate keeps a tie.
        if (std::abs(candidate - referenceYear) < std::abs(best - referenceYear))
            best = candidate;
    }
    return best;
}

// Finds the dates in order of their place in the text, without overlaps. Reading through the table
// first replaces misread characters in dotted dates and then runs the same passes on the changed
// text by calling itself as printed.
QList<DateToken> ValueParsers::dates(const QString &folded, int64_t referenceYear, Lookalikes::Read read)
{
    if (read == Lookalikes::Read::throughTable) {
        static const QString digit = u"[\\d"_qs + Lookalikes::shownIn(Lookalikes::inDate) + u"]"_qs;
        // The look-around conditions keep a match from starting or ending inside a longer word or
        // number, or from starting right after a dot. Only dotted dates with a year of two or four
        // characters are repaired.
        static const QRegularExpression misreadDate { u"(?<![\\p{L}\\d.])"_qs + digit + u"{1,2}\\."_qs + digit
            + u"{1,2}\\.(?:"_qs + digit + u"{4}|"_qs + digit + u"{2})(?![\\p{L}\\d])"_qs };
        Lookalikes::Reading reading(folded);
        for (QRegularExpressionMatchIterator it = misreadDate.globalMatch(folded); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            const QString token = match.captured();
            // Counts the characters that are digits as printed: "l4.05.2020" has seven and is
            // repaired, while "lo.ol.2o" has one and stays as it is.
            if (std::count_if(token.cbegin(), token.cend(), [](QChar c) { return c.isDigit(); }) >= 4)
                reading.takeCharacters({ match.capturedStart(), match.capturedLength() }, Lookalikes::inDate);
        }
        // Nothing was replaced, so the plain reading is the answer and no token pays for a repair.
        if (!reading.tookAny())
            return dates(folded, referenceYear);
        QList<DateToken> tokens = dates(reading.text, referenceYear);
        // The cost is added and not set, because a token from a pass for lost or misread
        // separators already carries that pass's cost.
        for (DateToken &token : tokens)
            token.cost += reading.costOf(token.range);
        return tokens;
    }
    QList<DateToken> tokens;
    for (const DatePass &pass : fixedDatePasses) {
        for (const MurelloRegex::Match &match : Lexicon::regex(pass.pattern).matches(folded)) {
            const auto day = integerOf(folded, match.group(pass.dayGroup));
            const auto month = pass.monthIsName ? monthOf(folded, match.group(pass.monthGroup))
                                                : integerOf(folded, match.group(pass.monthGroup));
            auto year = integerOf(folded, match.group(pass.yearGroup));
            if (!day || !month || !year)
                continue;
            // Without a comma in the match there is no misread separator to pay for, so the text
            // is left to the other passes.
            if (pass.commaRead && !folded.mid(match.range().location, match.range().length).contains(u','))
                continue;
            if (pass.expandsYear)
                year = expandedYear(*year, referenceYear);
            const ReceiptDay date { *year, *month, *day };
            // An impossible date such as 31.02. is dropped before it claims its range, so a later
            // pass may still read the same text.
            if (!date.isValid() || overlapsAny(match.range(), tokens))
                continue;
            tokens.append({ date, DateToken::Order::fixed, std::nullopt, std::nullopt, match.range(), pass.cost });
        }
    }
    // Slash dates come after all fixed passes, since their order of day and month can be open and
    // a fixed reading of the same text should win.
    for (const MurelloRegex::Match &match : Lexicon::regex(Pattern::slashDate).matches(folded)) {
        const auto a = integerOf(folded, match.group(1));
        const auto b = integerOf(folded, match.group(2));
        const auto writtenYear = integerOf(folded, match.group(3));
        if (!a || !b || !writtenYear)
            continue;
        const int64_t year = expandedYear(*writtenYear, referenceYear);
        const ReceiptDay dayFirst { year, *b, *a };
        const ReceiptDay monthFirst { year, *a, *b };
        // Starts as a plain day-first date; the branches below change it where that reading fails
        // or is not the only one. 13/04/24 stays 13 April, 04/13/24 becomes 13 April through the
        // month-first reading, and 05/05/24 stays fixed because both readings are the same day.
        DateToken token { dayFirst, DateToken::Order::fixed, std::nullopt, std::nullopt, match.range() };
        if (!dayFirst.isValid() && !monthFirst.isValid())
            continue;
        if (!dayFirst.isValid())
            token.day = monthFirst;
        else if (monthFirst.isValid() && *a != *b) {
            // Both readings are real and differ, as in 03/04/24 (3 April or 4 March). The token
            // keeps the two, and its day remains the day-first one.
            token.order = DateToken::Order::slashAmbiguous;
            token.dayFirst = dayFirst;
            token.monthFirst = monthFirst;
        }
        if (!overlapsAny(match.range(), tokens))
            tokens.append(token);
    }
    // The tokens were appended pass by pass, so they need sorting to stand in reading order.
    std::stable_sort(tokens.begin(), tokens.end(),
        [](const DateToken &x, const DateToken &y) { return x.range.location < y.range.location; });
    return tokens;
}

// Collects periods from three sources in falling priority: month ranges with one year, two
// neighbouring dates joined by a connector, and a month with a year. A later source skips text
// that an earlier one has taken. The result stays in that order and is not sorted by place.
QList<PeriodToken> ValueParsers::periods(const QString &folded, const QList<DateToken> &dates)
{
    QList<PeriodToken> periods;
    for (const MurelloRegex::Match &match : Lexicon::regex(Pattern::monthRange).matches(folded)) {
        const auto month1 = monthOf(folded, match.group(1));
        const auto day1 = integerOf(folded, match.group(2));
        const auto month2 = monthOf(folded, match.group(3));
        const auto day2 = integerOf(folded, match.group(4));
        const auto year = integerOf(folded, match.group(5));
        if (!month1 || !day1 || !month2 || !day2 || !year)
            continue;
        // Only the end has a printed year. A first month later than the second means the period
        // runs over New Year: from 28 December to 3 January 2024 starts in 2023.
        const ReceiptDay start { *month2 < *month1 ? *year - 1 : *year, *month1, *day1 };
        const ReceiptDay end { *year, *month2, *day2 };
        // Within one month the days can still run backwards, and such a match is dropped to keep
        // end from lying before start.
        if (start.isValid() && end.isValid() && !(end < start))
            periods.append({ start, end, match.range() });
    }

    // The text between two dates must equal one of these after trimming. The empty text is not
    // among them, so two dates with only blanks between them form no period.
    static const QSet<QString> connectors { u"-"_qs, u"bis"_qs, u"to"_qs, u"au"_qs, u"al"_qs, u"-bis"_qs, u"until"_qs,
        u"bis zum"_qs, u"tot"_qs };
    // Sorted again on a copy, because the pairing below needs neighbours and the caller's list may
    // come in any order.
    QList<DateToken> sorted = dates;
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const DateToken &x, const DateToken &y) { return x.range.location < y.range.location; });
    for (qsizetype i = 0; i + 1 < sorted.size(); ++i) {
        const DateToken &a = sorted[i];
        const DateToken &b = sorted[i + 1];
        // Overlapping dates would give a negative gap, which QString::mid takes as "up to the end
        // of the text"; 0 gives an empty text instead, and so no connector.
        const qsizetype gap = std::max<qsizetype>(0, b.range.location - a.range.end());
        const QString between = trimmedBlanks(folded.mid(a.range.end(), gap));
        // Equal days are allowed and give a period of one day. An ambiguous slash date takes part
        // with its day-first reading.
        if (!connectors.contains(between) || b.day < a.day)
            continue;
        const TextRange range { a.range.location, std::max(a.range.end(), b.range.end()) - a.range.location };
        // In a chain such as "a - b - c" the first pair takes b, so b and c do not form a second
        // period that shares it.
        if (!overlapsAnyPeriod(range, periods))
            periods.append({ a.day, b.day, range });
    }

    for (const MurelloRegex::Match &match : Lexicon::regex(Pattern::monthYear).matches(folded)) {
        // The dates are checked as well, since "12 march 2024" also contains "march 2024" and must
        // not become the whole month.
        if (overlapsAnyPeriod(match.range(), periods) || overlapsAny(match.range(), dates))
            continue;
        const auto month = monthOf(folded, match.group(1));
        const auto year = integerOf(folded, match.group(2));
        // The bounds keep a number that merely follows a month name from passing as a year.
        if (!month || !year || *year < 1990 || *year > 2100)
            continue;
        // The period is the full month: february 2024 runs from the 1st to the 29th.
        periods.append(
            { { *year, *month, 1 }, { *year, *month, ReceiptDay::daysInMonth(*month, *year) }, match.range() });
    }
    return periods;
}

// The value comes from the first group, but the range covers the whole match. A number that
// Decimal cannot parse is skipped.
QList<PercentToken> ValueParsers::percents(const QString &text)
{
    QList<PercentToken> tokens;
    for (const MurelloRegex::Match &match : Lexicon::regex(Pattern::percent).matches(text)) {
        QString number = text.mid(match.group(1).location, match.group(1).length);
        // Brings the number into the form Decimal::parse is given: "7, 5" becomes "7.5", with the
        // comma turned into a point and blanks inside the number removed.
        number.replace(u',', u'.');
        number.removeIf([](QChar c) { return c.isSpace(); });
        if (const auto value = Decimal::parse(number))
            tokens.append({ *value, match.range() });
    }
    return tokens;
}

// Built once, at the first call. The place of a row gives the month number, so there must be
// twelve rows in calendar order.
const QHash<QString, int> &ValueParsers::monthNumbers()
{
    static const QHash<QString, int> table = [] {
        const QList<QStringList> names {
            { u"januar"_qs, u"jänner"_qs, u"jaenner"_qs, u"january"_qs, u"janvier"_qs, u"gennaio"_qs, u"enero"_qs,
                u"januari"_qs, u"styczeń"_qs, u"stycznia"_qs, u"jan"_qs },
            { u"februar"_qs, u"feber"_qs, u"february"_qs, u"février"_qs, u"fevrier"_qs, u"febbraio"_qs, u"febrero"_qs,
                u"februari"_qs, u"luty"_qs, u"lutego"_qs, u"feb"_qs, u"febr"_qs },
            { u"märz"_qs, u"maerz"_qs, u"marz"_qs, u"march"_qs, u"mars"_qs, u"marzo"_qs, u"maart"_qs, u"marzec"_qs,
                u"marca"_qs, u"mär"_qs, u"mar"_qs, u"mrz"_qs },
            { u"april"_qs, u"avril"_qs, u"aprile"_qs, u"abril"_qs, u"kwiecień"_qs, u"kwietnia"_qs, u"apr"_qs,
                u"avr"_qs },
            { u"mai"_qs, u"may"_qs, u"maggio"_qs, u"mayo"_qs, u"mei"_qs, u"maj"_qs, u"maja"_qs },
            { u"juni"_qs, u"june"_qs, u"juin"_qs, u"giugno"_qs, u"junio"_qs, u"czerwiec"_qs, u"czerwca"_qs, u"jun"_qs },
            { u"juli"_qs, u"july"_qs, u"juillet"_qs, u"luglio"_qs, u"julio"_qs, u"lipiec"_qs, u"lipca"_qs, u"jul"_qs,
                u"juil"_qs },
            { u"august"_qs, u"août"_qs, u"aout"_qs, u"agosto"_qs, u"augustus"_qs, u"sierpień"_qs, u"sierpnia"_qs,
                u"aug"_qs },
            { u"september"_qs, u"septembre"_qs, u"settembre"_qs, u"septiembre"_qs, u"wrzesień"_qs, u"września"_qs,
                u"sep"_qs, u"sept"_qs },
            { u"oktober"_qs, u"october"_qs, u"octobre"_qs, u"ottobre"_qs, u"octubre"_qs, u"październik"_qs,
                u"października"_qs, u"okt"_qs, u"oct"_qs },
            { u"november"_qs, u"novembre"_qs, u"noviembre"_qs, u"listopad"_qs, u"listopada"_qs, u"nov"_qs },
            { u"dezember"_qs, u"december"_qs, u"décembre"_qs, u"decembre"_qs, u"dicembre"_qs, u"diciembre"_qs,
                u"grudzień"_qs, u"grudnia"_qs, u"dez"_qs, u"dec"_qs, u"déc"_qs },
        };
        QHash<QString, int> numbers;
        for (qsizetype month = 0; month < names.size(); ++month) {
            for (const QString &name : names[month])
                numbers.insert(fold(name), int(month + 1));
        }
        return numbers;
    }();
    return table;
}

// The alternation comes without a group around it, so a pattern that embeds it has to add one, or
// its bars would split the whole pattern.
const QString &ValueParsers::monthNamePattern()
{
    static const QString pattern = [] {
        QStringList keys = monthNumbers().keys();
        // Ties broken alphabetically only so that the pattern text is the same in every run.
        std::sort(keys.begin(), keys.end(), [](const QString &a, const QString &b) {
            // Compares lengths in code points, so a character that takes two UTF-16 units counts
            // once.
            const qsizetype lengthA = a.toUcs4().size(), lengthB = b.toUcs4().size();
            return lengthA != lengthB ? lengthA > lengthB : a < b;
        });
        // The quoting makes each name match literally, whatever characters it holds.
        QStringList escaped;
        for (const QString &key : keys)
            escaped.append(u"\\Q"_qs + key + u"\\E"_qs);
        return escaped.join(u'|');
    }();
    return pattern;
}

// The rates are written in tenths of a per cent: 77 stands for 7.7 and 190 for 19. The returned
// reference points into a static table and stays valid after the call.
const QSet<Decimal> &ValueParsers::taxRatesOf(const std::optional<QString> &countryCode)
{
    static const QHash<QString, QSet<Decimal>> countries = [] {
        const auto rates = [](std::initializer_list<long long> tenths) {
            QSet<Decimal> set;
            for (const long long rate : tenths)
                set.insert(Decimal::fromUnits(rate, 1));
            return set;
        };
        // Germany's lower rates of the second half of 2020 still stand on receipts of that time.
        return QHash<QString, QSet<Decimal>> { { u"DE"_qs, rates({ 0, 50, 70, 160, 190 }) },
            { u"AT"_qs, rates({ 0, 50, 100, 130, 200 }) }, { u"CH"_qs, rates({ 0, 25, 26, 37, 38, 77, 81 }) },
            { u"FR"_qs, rates({ 0, 21, 55, 100, 200 }) }, { u"LU"_qs, rates({ 0, 30, 80, 140, 160, 170 }) },
            { u"NL"_qs, rates({ 0, 60, 90, 210 }) } };
    }();
    // The table's keys are upper case, hence the conversion. A code it does not hold falls through
    // to the general set, as does a missing one.
    if (countryCode) {
        const auto found = countries.constFind(countryCode->toUpper());
        if (found != countries.cend())
            return *found;
    }
    return knownTaxRates();
}

// Holds every rate of the country table in taxRatesOf and more, so the fallback is never narrower
// than a country's own set. A rate added to a country there belongs here too if that is to stay
// true.
const QSet<Decimal> &ValueParsers::knownTaxRates()
{
    static const QSet<Decimal> rates = [] {
        QSet<Decimal> set;
        for (long long tenths :
            { 0, 21, 25, 26, 30, 37, 38, 40, 50, 55, 60, 70, 77, 80, 81, 90, 100, 120, 130, 135, 255, 270 })
            set.insert(Decimal::fromUnits(tenths, 1));
        // The whole rates from 14 to 25 per cent are added here in full per cent, unlike the
        // tenths above.
        for (long long whole = 14; whole <= 25; ++whole)
            set.insert(Decimal(whole));
        return set;
    }();
    return rates;
}

} // namespace Murello
