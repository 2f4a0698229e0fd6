// Service days and day ranges of a document.
#include "model/ServiceDays.h"

#include "format/DateFormatting.h"
#include "tax/TextTrimming.h"

#include <QDateTime>
#include <QStringList>
#include <QTimeZone>

#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace {

// A decimal integer with an optional leading "+".
std::optional<int> decimalNumber(QStringView piece)
{
    // Only one sign is dropped: "+5" reads as 5, whereas "++5" fails at the second plus in the
    // loop.
    if (piece.startsWith(u'+'))
        piece = piece.mid(1);
    if (piece.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (QChar c : piece) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        // Tested after every digit, so the value never exceeds the int range before the next
        // multiplication and qint64 cannot overflow, however long the text is.
        if (value > std::numeric_limits<int>::max())
            return std::nullopt;
    }
    return int(value);
}

// The two keys of one stored piece: the text up to the first "/" that ends a non-empty part, and
// the whole rest after that "/" when it is not empty. Slashes with nothing before them are skipped.
QList<QStringView> keysOfPiece(QStringView piece)
{
    qsizetype start = 0;
    while (start < piece.size() && piece.at(start) == u'/')
        ++start;
    if (start == piece.size())
        return {};
    const qsizetype slash = piece.indexOf(u'/', start);
    // Without a slash there is a single key, which entries() reads as one service day.
    if (slash < 0)
        return { piece.mid(start) };
    QList<QStringView> keys { piece.mid(start, slash - start) };
    // A trailing slash, as in "2024-03-04/", adds no second key and so also means a single day.
    // With "a/b/c" the second key is "b/c", which dateFromDayKey then refuses.
    if (slash + 1 < piece.size())
        keys.append(piece.mid(slash + 1));
    return keys;
}

icu::UnicodeString toUnicode(const QString& text)
{
    // Both libraries hold UTF-16, so the units are taken over without conversion; the length
    // counts units, not characters. ICU copies them, so the result does not depend on the lifetime
    // of `text`.
    return icu::UnicodeString(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
}

// The local calendar day of the date written with an ICU pattern in a locale of the Gregorian
// calendar.
QString formattedDay(const Date& date, const QString& pattern, const QString& localeIdentifier)
{
    const QDate day = date.localDay();
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale(localeIdentifier.toUtf8().constData());
    locale.setKeywordValue("calendar", "gregorian", status);
    // ICU functions do nothing when handed a status that already holds an error. The reset lets
    // the formatter be built even if the calendar keyword could not be set.
    status = U_ZERO_ERROR;
    icu::SimpleDateFormat formatter(toUnicode(pattern), locale, status);
    if (U_FAILURE(status))
        return day.toString(QStringLiteral("MM/yyyy"));
    // The day is taken in the local time zone first; the formatter then only names it, in UTC.
    auto* calendar = new icu::GregorianCalendar(icu::TimeZone::getGMT()->clone(), locale, status);
    // Moves the switch from the Julian calendar to the earliest possible moment, so that old dates
    // are named in the same purely Gregorian calendar that QDate uses.
    calendar->setGregorianChange(-std::numeric_limits<double>::max(), status);
    // The formatter takes ownership of the calendar, so it must not be deleted here.
    formatter.adoptCalendar(calendar);
    const UDate noonUtc = UDate(QDateTime(day, QTime(12, 0), QTimeZone::utc()).toMSecsSinceEpoch());
    icu::UnicodeString text;
    formatter.format(noonUtc, text);
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

bool sameDay(const Date& a, const Date& b)
{
    return a.localDay() == b.localDay();
}

} // namespace

QString ServiceDays::dayKey(const Date& date)
{
    // An invalid day gives "0000-00-00", a key that dateFromDayKey refuses.
    const QDate day = date.localDay();
    const int year = day.isValid() ? day.year() : 0;
    const int month = day.isValid() ? day.month() : 0;
    const int dayOfMonth = day.isValid() ? day.day() : 0;
    return QStringLiteral("%1-%2-%3")
        .arg(year, 4, 10, QLatin1Char('0'))
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(dayOfMonth, 2, 10, QLatin1Char('0'));
}

std::optional<Date> ServiceDays::dateFromDayKey(QStringView key)
{
    // Only the outer blanks are removed; one inside, as in "2024- 03-04", fails as a non-digit.
    // Minus signs act as separators, so a negative year cannot be expressed.
    const QList<QStringView> pieces = TextTrimming::trimmedSpacesAndTabs(key).split(u'-', Qt::SkipEmptyParts);
    if (pieces.size() != 3)
        return std::nullopt;
    const std::optional<int> year = decimalNumber(pieces.at(0));
    const std::optional<int> month = decimalNumber(pieces.at(1));
    const std::optional<int> day = decimalNumber(pieces.at(2));
    if (!year || !month || !day)
        return std::nullopt;
    // QDate refuses a day that does not exist instead of rolling it over.
    const QDate calendarDay(*year, *month, *day);
    if (!calendarDay.isValid())
        return std::nullopt;
    const QDateTime noon(calendarDay, QTime(12, 0), Qt::LocalTime);
    if (!noon.isValid())
        return std::nullopt;
    const Date date = Date::fromDateTime(noon);
    // Checks that the finished Date falls back on the day named by the key, so a conversion that
    // lands on another day gives nothing instead of a wrong day.
    const QDate back = date.localDay();
    if (back.year() != *year || back.month() != *month || back.day() != *day)
        return std::nullopt;
    return date;
}

QList<ServiceDays::Entry> ServiceDays::normalized(QList<Entry> entries)
{
    for (Entry& entry : entries) {
        const Date earlier = std::min(entry.start, entry.end);
        const Date later = std::max(entry.start, entry.end);
        // With every moment moved to noon, the comparisons below work on whole days, and the hour
        // an entry was entered with has no influence.
        entry = { DateFormatting::noon(earlier), DateFormatting::noon(later) };
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.start < b.start; });
    QList<Entry> result;
    for (const Entry& entry : std::as_const(entries)) {
        if (!result.isEmpty()) {
            Entry& last = result.last();
            const Date dayAfter = last.end.addingDays(1);
            // An entry ending on 6 March has 7 March as its next day: one starting on the 7th is
            // merged, one starting on the 8th stays separate. If adding a day does not move the
            // date, nothing is merged.
            if (dayAfter != last.end && !(dayAfter < entry.start)) {
                // The later end wins because an entry may lie inside the previous one: 4 to 10
                // March followed by 5 to 6 March must still end on the 10th.
                last.end = std::max(last.end, entry.end);
                continue;
            }
        }
        result.append(entry);
    }
    return result;
}

std::optional<QString> ServiceDays::storedText(const QList<Entry>& entries)
{
    // Normalising first gives the same text for the same days, whatever their order or division: 5
    // March and 4 March are both stored as "2024-03-04/2024-03-05".
    const QList<Entry> normal = normalized(entries);
    if (normal.isEmpty())
        return std::nullopt;
    QStringList pieces;
    for (const Entry& entry : normal) {
        const QString start = dayKey(entry.start);
        const QString end = dayKey(entry.end);
        pieces.append(start == end ? start : start + QLatin1Char('/') + end);
    }
    return pieces.join(QLatin1Char(','));
}

std::optional<QList<ServiceDays::Entry>> ServiceDays::entries(const std::optional<QString>& storedText)
{
    if (!storedText || storedText->isEmpty())
        return std::nullopt;
    QList<Entry> read;
    for (QStringView piece : QStringView(*storedText).split(u',', Qt::SkipEmptyParts)) {
        const QList<QStringView> keys = keysOfPiece(piece);
        if (keys.isEmpty())
            continue;
        const std::optional<Date> start = dateFromDayKey(keys.at(0));
        if (!start)
            continue;
        std::optional<Date> end = start;
        if (keys.size() > 1) {
            end = dateFromDayKey(keys.at(1));
            // A range with an unreadable end is dropped as a whole; it is not shortened to its
            // start day.
            if (!end)
                continue;
        }
        read.append({ *start, *end });
    }
    // Stored text may hold reversed, unsorted or overlapping ranges, so it goes through the same
    // normalisation as entries about to be written.
    QList<Entry> result = normalized(read);
    if (result.isEmpty())
        return std::nullopt;
    return result;
}

std::optional<std::pair<Date, Date>> ServiceDays::overallRange(const QList<Entry>& entries)
{
    const QList<Entry> normal = normalized(entries);
    if (normal.isEmpty())
        return std::nullopt;
    // The last entry holds the latest end only because overlaps are merged. Unmerged, 1 to 20
    // March and 5 to 6 March would give the 6th.
    return std::make_pair(normal.first().start, normal.last().end);
}

QString ServiceDays::text(const QList<Entry>& entries, std::optional<DocumentLanguage> language)
{
    const QList<Entry> normal = normalized(entries);
    if (normal.isEmpty())
        return {};
    const QString locale = language ? language->localeIdentifier() : DateFormatting::currentLocaleIdentifier();
    const QString conjunction = DocumentLanguage::localizedString(QStringLiteral("pdf.serviceDays.and"), language);

    const QDate first = normal.first().start.localDay();
    // Both ends of each entry are tested, so a range from 30 March to 2 April switches the whole
    // phrase to numeric dates.
    const bool oneMonth = std::all_of(normal.cbegin(), normal.cend(), [&](const Entry& entry) {
        const QDate start = entry.start.localDay();
        const QDate end = entry.end.localDay();
        return start.year() == first.year() && start.month() == first.month() && end.year() == first.year()
            && end.month() == first.month();
    });

    QStringList pieces;
    QString suffix;
    if (oneMonth) {
        // Reduces the identifier to its language, so "de_DE" and "de-AT" both count as German and
        // get a full stop after the day number.
        const bool german = locale.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('-'), 0, 0) == u"de";
        auto dayNumber = [german](const Date& date) {
            const QString number = QString::number(date.localDay().day());
            return german ? number + QLatin1Char('.') : number;
        };
        for (const Entry& entry : normal) {
            pieces.append(sameDay(entry.start, entry.end)
                    ? dayNumber(entry.start)
                    : dayNumber(entry.start) + QChar(0x2013) + dayNumber(entry.end));
        }
        // The month is written once, after the last day, which is why it is kept apart from the
        // pieces.
        suffix = QLatin1Char(' ') + formattedDay(normal.first().start, QStringLiteral("MMMM yyyy"), locale);
    } else {
        const NumericDateStyle style = DateFormatting::numericDateStyle(locale);
        for (const Entry& entry : normal) {
            pieces.append(sameDay(entry.start, entry.end)
                    ? style.format(entry.start)
                    : style.format(entry.start) + QStringLiteral(" \u2013 ") + style.format(entry.end));
        }
    }

    if (pieces.size() == 1)
        return pieces.first() + suffix;
    // The last piece is taken off so that commas join the others and the conjunction precedes only
    // the last: "1., 5. und 10. März 2024".
    const QString last = pieces.takeLast();
    return pieces.join(QStringLiteral(", ")) + QLatin1Char(' ') + conjunction + QLatin1Char(' ') + last + suffix;
}

// Covers both ends, the same two fields that the equality of Entry compares.
size_t qHash(const ServiceDays::Entry& entry, size_t seed)
{
    return qHashMulti(seed, entry.start.secondsSinceReference(), entry.end.secondsSinceReference());
}

int daysBetween(const Date& from, const Date& to)
{
    // Counts calendar days, not spans of 24 hours: from 23:00 to 01:00 the next morning is 1 day.
    const QDate first = from.localDay();
    const QDate second = to.localDay();
    if (!first.isValid() || !second.isValid())
        return 0;
    const qint64 days = first.daysTo(second);
    // The cap keeps the conversion to int from overflowing. An invalid date has already returned 0
    // above.
    return days > 0 ? int(std::min<qint64>(days, std::numeric_limits<int>::max())) : 0;
}
