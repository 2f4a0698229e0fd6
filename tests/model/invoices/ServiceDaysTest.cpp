// Service days of a document: day keys, the stored text form with its normalisation, the printed
// phrase, the service date of an invoice and the whole-day distance of two dates.
#include "InvoiceTestSupport.h"

#include <QDateTime>

using TaxTestSupport::noon;

namespace {

using Entry = ServiceDays::Entry;

// Keeps both moments as given, without ordering them or cutting off the time, so a test can pass a
// reversed range on purpose.
Entry days(const Date& start, const Date& end)
{
    return { start, end };
}

// A local time away from noon, used to show that only the calendar day counts.
Date serviceMoment(int year, int month, int day, int hour, int minute = 0)
{
    return Date::fromDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::LocalTime));
}

} // namespace

// Follows service days from single day keys through the stored text to the printed phrase and the
// service date of an invoice. Entries are pairs of start and end day; writing sorts and merges
// them, and reading skips parts it cannot understand. Expected dates are built at noon because
// that is the moment a parsed day key yields. Times near midnight go in as input to prove that the
// time of day does not shift the day.
class ServiceDaysTest : public InvoiceTest
{
};

TEST_F(ServiceDaysTest, DayKeys)
{
    struct Case
    {
        QString key;
        // No value means that the key is refused.
        std::optional<Date> date;
    };
    // Parsing is lenient about form and strict about the calendar. Missing padding, plus signs, a
    // doubled dash and surrounding blanks or tabs are accepted, but there must be exactly three
    // numbers. A day that does not exist is refused, not moved on: 29 February passes for 2024 and
    // fails for 2023.
    const QList<Case> cases {
        { QStringLiteral("2024-02-29"), noon(2024, 2, 29) },
        { QStringLiteral("2023-02-29"), std::nullopt },
        { QStringLiteral("2024-00-10"), std::nullopt },
        { QStringLiteral("2024-1-32"), std::nullopt },
        { QStringLiteral(" 2024-3-5\t"), noon(2024, 3, 5) },
        { QStringLiteral("2024--03-05"), noon(2024, 3, 5) },
        { QStringLiteral("+2024-+03-05"), noon(2024, 3, 5) },
        { QStringLiteral("2024-03"), std::nullopt },
        { QStringLiteral("2024-03-05-01"), std::nullopt },
        { QStringLiteral("2024-03-x5"), std::nullopt },
        { QStringLiteral("2024-03-05\n"), std::nullopt }, // line breaks are not trimmed
        { QString(), std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ServiceDays::dateFromDayKey(c.key), c.date) << qPrintable(c.key);
    // Five minutes after and before midnight must keep their local day; a conversion to UTC could
    // move such a moment to the neighbouring one.
    EXPECT_EQ(ServiceDays::dayKey(serviceMoment(2024, 3, 5, 0, 5)), QStringLiteral("2024-03-05"));
    // The year is padded to four digits.
    EXPECT_EQ(ServiceDays::dayKey(serviceMoment(987, 1, 2, 23, 55)), QStringLiteral("0987-01-02"));
}

TEST_F(ServiceDaysTest, StoredTextIsNormalised)
{
    // Any order, reversed ranges, times of day: the same text.
    const QList<Entry> shuffled { days(noon(2024, 3, 11), noon(2024, 3, 11)),
        days(serviceMoment(2024, 3, 6, 20), serviceMoment(2024, 3, 4, 1)) };
    // The second entry runs backwards from 6 March 20:00 to 4 March 01:00. Its ends are swapped,
    // the times dropped, and it moves ahead of the 11th.
    EXPECT_EQ(ServiceDays::storedText(shuffled), QStringLiteral("2024-03-04/2024-03-06,2024-03-11"));
    // Start and end fall on the same day, so a single key is written without a slash.
    EXPECT_EQ(ServiceDays::storedText({ days(serviceMoment(2024, 3, 4, 1), serviceMoment(2024, 3, 4, 23)) }),
        QStringLiteral("2024-03-04"));
    // No entries give no value, so the field stays unset instead of holding an empty text.
    EXPECT_FALSE(ServiceDays::storedText({}));

    // Overlapping and adjacent entries merge; a gap of one day keeps them apart.
    EXPECT_EQ(
        ServiceDays::storedText({ days(noon(2024, 3, 4), noon(2024, 3, 6)), days(noon(2024, 3, 7), noon(2024, 3, 7)) }),
        QStringLiteral("2024-03-04/2024-03-07"));
    EXPECT_EQ(
        ServiceDays::storedText({ days(noon(2024, 3, 4), noon(2024, 3, 6)), days(noon(2024, 3, 8), noon(2024, 3, 8)) }),
        QStringLiteral("2024-03-04/2024-03-06,2024-03-08"));
    // The second range lies inside the first. The merged end has to be the later of the two, the
    // 10th; taking over the end of the last entry would shorten the range to the 3rd.
    EXPECT_EQ(ServiceDays::storedText(
                  { days(noon(2024, 3, 1), noon(2024, 3, 10)), days(noon(2024, 3, 2), noon(2024, 3, 3)) }),
        QStringLiteral("2024-03-01/2024-03-10"));

    const QList<Entry> normal = ServiceDays::normalized(shuffled);
    // Stops the test here if the list is empty, since first() needs an element.
    ASSERT_EQ(normal.size(), 2);
    EXPECT_EQ(normal.first(), days(noon(2024, 3, 4), noon(2024, 3, 6)));
    // Takes the list unsorted and with the reversed range, and still finds the earliest start and
    // the latest end, both at noon.
    EXPECT_EQ(ServiceDays::overallRange(shuffled), std::make_pair(noon(2024, 3, 4), noon(2024, 3, 11)));
    EXPECT_FALSE(ServiceDays::overallRange({}));
}

TEST_F(ServiceDaysTest, ReadingTheStoredText)
{
    struct Case
    {
        std::optional<QString> stored;
        std::optional<QList<Entry>> entries;
    };
    const Entry fourToSix = days(noon(2024, 3, 4), noon(2024, 3, 6));
    const Entry eleventh = days(noon(2024, 3, 11), noon(2024, 3, 11));
    const Entry fourth = days(noon(2024, 3, 4), noon(2024, 3, 4));
    // Each part between commas stands alone. A range with one end left empty shrinks to the other
    // day, while an end that is present but unreadable drops the whole part: "2024-03-04/x" yields
    // nothing, and the 11th after it is still read. Reversed ranges come back in order.
    const QList<Case> cases {
        { QStringLiteral("2024-03-04/2024-03-06,2024-03-11"), QList<Entry> { fourToSix, eleventh } },
        { QStringLiteral("2024-03-04, 2024-03-11"), QList<Entry> { fourth, eleventh } },
        { QStringLiteral("2024-03-06/2024-03-04"), QList<Entry> { fourToSix } },
        { QStringLiteral("2024-03-04/"), QList<Entry> { fourth } },
        { QStringLiteral("/2024-03-04"), QList<Entry> { fourth } },
        { QStringLiteral("2024-03-04/x,2024-03-11"), QList<Entry> { eleventh } },
        { QStringLiteral("2024-03-04//2024-03-06,2024-03-11"), QList<Entry> { eleventh } }, // "/2024-03-06" is no key
        { QStringLiteral(",,2024-03-11,"), QList<Entry> { eleventh } },
        { QStringLiteral("x,2024-02-30"), std::nullopt }, // nothing readable: no service days, not an empty list
        { QString(), std::nullopt },
        { std::nullopt, std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ServiceDays::entries(c.stored), c.entries) << qPrintable(c.stored.value_or(QStringLiteral("<none>")));
}

TEST_F(ServiceDaysTest, PrintedPhrase)
{
    // Takes the word from the translations, so the tests fix only its place and the blanks around
    // it.
    auto conjunction = [](std::optional<DocumentLanguage> language) {
        return QLatin1Char(' ') + DocumentLanguage::localizedString(QStringLiteral("pdf.serviceDays.and"), language)
            + QLatin1Char(' ');
    };
    const QList<Entry> march { days(noon(2024, 3, 3), noon(2024, 3, 5)), days(noon(2024, 3, 10), noon(2024, 3, 10)) };
    // All days lie in one month, so month and year are printed once at the end. German puts a dot
    // after each day number, English does not.
    EXPECT_EQ(ServiceDays::text(march, DocumentLanguage::german),
        QStringLiteral("3.–5.") + conjunction(DocumentLanguage::german) + QStringLiteral("10. März 2024"));
    EXPECT_EQ(ServiceDays::text(march, DocumentLanguage::english),
        QStringLiteral("3–5") + conjunction(DocumentLanguage::english) + QStringLiteral("10 March 2024"));

    // Three pieces: commas, then the conjunction before the last.
    const QList<Entry> three { days(noon(2024, 3, 1), noon(2024, 3, 1)), days(noon(2024, 3, 3), noon(2024, 3, 3)),
        days(noon(2024, 3, 10), noon(2024, 3, 12)) };
    EXPECT_EQ(ServiceDays::text(three, DocumentLanguage::french),
        QStringLiteral("1, 3") + conjunction(DocumentLanguage::french) + QStringLiteral("10–12 mars 2024"));

    // Across months: numeric dates, no suffix.
    const QList<Entry> spring { days(noon(2024, 3, 28), noon(2024, 4, 2)), days(noon(2024, 4, 15), noon(2024, 4, 15)) };
    // One range crossing a month switches the whole phrase to numeric dates, including the single
    // day in April.
    EXPECT_EQ(ServiceDays::text(spring, DocumentLanguage::german),
        QStringLiteral("28.03.2024 – 02.04.2024") + conjunction(DocumentLanguage::german)
            + QStringLiteral("15.04.2024"));
    // A single day: no dash in either form.
    EXPECT_EQ(ServiceDays::text({ days(noon(2024, 3, 9), noon(2024, 3, 9)) }, DocumentLanguage::german),
        QStringLiteral("9. März 2024"));
    EXPECT_EQ(ServiceDays::text({ days(noon(2024, 3, 30), noon(2024, 4, 1)) }, DocumentLanguage::german),
        QStringLiteral("30.03.2024 – 01.04.2024"));
    EXPECT_EQ(ServiceDays::text({}, DocumentLanguage::german), QString());
}

TEST_F(ServiceDaysTest, InvoiceServiceDaysAndServiceDate)
{
    Invoice* document = invoice();
    document->setInvoiceDate(noon(2024, 3, 25));
    EXPECT_FALSE(document->serviceDays());
    EXPECT_FALSE(document->serviceDaysText(DocumentLanguage::german));
    // With no service details stored, the invoice date serves as the service date.
    EXPECT_EQ(document->serviceDate(), noon(2024, 3, 25));

    // Two parts are readable and out of order; the third is skipped.
    document->setServiceDaysData(QStringLiteral("2024-03-12,2024-03-04/2024-03-05,nonsense"));
    ASSERT_TRUE(document->serviceDays());
    EXPECT_EQ(document->serviceDays()->size(), 2);
    EXPECT_EQ(document->serviceDaysText(DocumentLanguage::german),
        DocumentLanguage::localizedString(QStringLiteral("pdf.serviceDays"), DocumentLanguage::german)
            + QLatin1Char(' ') + ServiceDays::text(*document->serviceDays(), DocumentLanguage::german));
    // The latest day counts, not the last one listed: the 12th comes first in the text.
    EXPECT_EQ(document->serviceDate(), noon(2024, 3, 12));

    // The service period's end comes before the service days, the delivery date before both.
    document->setServicePeriodStart(noon(2024, 3, 10));
    document->setServicePeriodEnd(noon(2024, 3, 3));
    // The period is reversed, from the 10th to the 3rd, and its later day counts.
    EXPECT_EQ(document->serviceDate(), noon(2024, 3, 10));
    document->setDeliveryDate(noon(2024, 3, 1));
    // The delivery date wins although it is the earliest of all, so the source decides and not the
    // later date.
    EXPECT_EQ(document->serviceDate(), noon(2024, 3, 1));

    // Reading never rewrites the stored text.
    document->setServiceDaysData(QStringLiteral("x"));
    EXPECT_FALSE(document->serviceDays());
    EXPECT_EQ(document->serviceDaysData(), QStringLiteral("x"));
}

TEST_F(ServiceDaysTest, WholeDaysBetween)
{
    // Only two hours apart, but midnight lies between them, so it counts as one day.
    EXPECT_EQ(daysBetween(serviceMoment(2024, 3, 1, 23), serviceMoment(2024, 3, 2, 1)), 1);
    // An end before the start gives 0, not -9.
    EXPECT_EQ(daysBetween(noon(2024, 3, 10), noon(2024, 3, 1)), 0);
    // February 2024 has 29 days.
    EXPECT_EQ(daysBetween(noon(2024, 2, 1), noon(2024, 3, 1)), 29);
    // 23 hours within the same day are still no whole day.
    EXPECT_EQ(daysBetween(serviceMoment(2024, 3, 1, 0), serviceMoment(2024, 3, 1, 23)), 0);
}
