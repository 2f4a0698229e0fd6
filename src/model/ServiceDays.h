// Individual service days and day ranges of a document: the day key, the stored text form, the
// normalisation every reader and writer applies, and the printed service-days phrase.
#pragma once

#include "numbering/vocabulary/DocumentLanguage.h"
#include "store/Date.h"

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

class ServiceDays
{
public:
    ServiceDays() = delete;

    // One service day (start and end on the same calendar day) or a range of days.
    struct Entry
    {
        Date start;
        Date end;

        bool operator==(const Entry&) const = default;
    };

    // "yyyy-MM-dd" of the date's local calendar day, whatever the locale.
    static QString dayKey(const Date& date);
    // 12:00 of the day a key names; blanks and tabs around it and empty pieces between the dashes
    // are ignored. None for a day that does not exist.
    static std::optional<Date> dateFromDayKey(QStringView key);

    // Each entry at 12:00 with its earlier date first, sorted by start, with overlapping entries and
    // entries on consecutive days merged into one range.
    static QList<Entry> normalized(QList<Entry> entries);
    // The text of `serviceDaysData` ("2024-03-04/2024-03-06,2024-03-11"); none without entries.
    static std::optional<QString> storedText(const QList<Entry>& entries);
    // The normalised entries of a stored text; pieces that do not read are skipped. None when no
    // entry remains.
    static std::optional<QList<Entry>> entries(const std::optional<QString>& storedText);
    // The first start and the last end; none without entries.
    static std::optional<std::pair<Date, Date>> overallRange(const QList<Entry>& entries);

    // The printed phrase: day numbers and the month ("3.–5. und 10. März 2024") when every entry
    // lies in the month of the first, else numeric dates ("28.03.2024 – 02.04.2024 und 15.04.2024").
    // Without a language, in the current locale. The empty text without entries.
    static QString text(const QList<Entry>& entries, std::optional<DocumentLanguage> language);
};

size_t qHash(const ServiceDays::Entry& entry, size_t seed = 0);

// The whole calendar days from the first date's day to the second's; 0 when the second lies before.
int daysBetween(const Date& from, const Date& to);
