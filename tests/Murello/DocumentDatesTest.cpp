// The invoice, due and service dates, the service period and the payment term, over small typed pages whose
// reference day is 10 March 2024.
#include "GridPageSupport.h"

#include "Murello/DateAnalyzer.h"
#include "Murello/ReceiptPage.h"

#include <gtest/gtest.h>

using namespace Murello;
using namespace MurelloTest;

namespace {

DateAnalysis datesOf(const QList<QStringList> &pages, QList<ReceiptPaymentCode> codes = {})
{
    ReceiptPage view(gridLayout(pages), std::move(codes), gridContext());
    return DateAnalyzer(view).analyze();
}

std::optional<ReceiptDay> dayOf(const std::optional<ReceiptValue<ReceiptDay>> &value)
{
    return value ? std::optional<ReceiptDay>(value->value) : std::nullopt;
}

constexpr ReceiptDay march12 { 2024, 3, 12 };

} // namespace

TEST(DocumentDatesTest, InvoiceDateByLabelPlaceAndFallback)
{
    struct Case
    {
        const char *what;
        QList<QStringList> pages;
        std::optional<ReceiptDay> day;
        double confidence = 0;
    };
    const Case cases[] = {
        { "label", { { u"Rechnungsdatum: 12.03.2024"_qs } }, march12, 0.95 },
        { "label, date under it", { lowOnPage({ u"Rechnungsdatum:"_qs, u"12.03.2024"_qs }) }, march12, 0.95 },
        // A date too far ahead after the label: its neighbour is taken, one step away.
        { "too late, then right", { lowOnPage({ u"Rechnungsdatum: 12.03.2031    14.03.2024"_qs }) }, ReceiptDay { 2024, 3, 14 },
            0.95 },
        // Before 1990 after the label: the date under it is taken, two steps away.
        { "before 1990", { lowOnPage({ u"Rechnungsdatum: 12.03.1989"_qs, u"Datum 01.02.2024"_qs }) },
            ReceiptDay { 2024, 2, 1 }, 0.95 },
        { "bare word", { { u"Datum 12.03.2024"_qs } }, march12, 75.0 / 85 },
        // A delivery date is no invoice date, but as the only date of the document it is taken weakly.
        { "only a delivery date", { { u"Lieferdatum 12.03.2024"_qs } }, march12, 48.0 / 85 },
        // Unlabelled high on the first page: 42, + 5 on the right half, + 3 in a short segment.
        { "unlabelled in a long line", { { u"Muster GmbH, Hauptstrasse 5, 12345 Berlin, 12.03.2024"_qs } }, std::nullopt },
        { "unlabelled on the right", { { QString(60, u' ') + u"12.03.2024"_qs } }, march12, 50.0 / 85 },
        { "two unlabelled dates low on the page", { lowOnPage({ u"Bestellt am 01.03.2024"_qs, u"Versand 05.03.2024"_qs }) },
            std::nullopt },
        // On the right half it would score 50, but the word left of it makes it a shipping date.
        { "other date word left of it",
            { { u"Versand:"_qs + QString(56, u' ') + u"05.03.2024"_qs,
                u"Muster GmbH, Hauptstrasse 5, 12345 Berlin, 12.03.2024"_qs } },
            std::nullopt },
        { "a lone due date is taken weakly", { { u"Fällig:    12.03.2024"_qs } }, march12, 48.0 / 85 },
        // The dots of a card slip's day read as commas: after the word for the date it is still the day, and
        // it outweighs a day misread in its year high on the page without a word for it.
        { "commas for dots after the label", { lowOnPage({ u"Datum 12,03, 24 10:00 Uhr"_qs }) }, march12, 75.0 / 85 },
        { "commas for dots beat an unlabelled misread",
            { QStringList { QString(50, u' ') + u"12.03.25 09:59"_qs } + lowOnPage({ u"Datum 12,03, 24 10:00 Uhr"_qs }) },
            march12, 75.0 / 85 },
        // Amounts after the word are no day, nor is a day in commas without the word.
        { "amounts after the label", { lowOnPage({ u"Datum 1,70 15,36 17,06"_qs }) }, std::nullopt },
        { "commas without a label", { lowOnPage({ u"Summe 12,03, 24"_qs }) }, std::nullopt },
        // The dot before a four-digit year lost to a space, after the word for the date or in the row under
        // it, weighs as the day read right there would; without the word, or before a two-digit year with no
        // time of day after it, it is no day.
        { "a lost dot after the label", { lowOnPage({ u"Datum 12.03 2024 10:00 Uhr"_qs }) }, march12, 75.0 / 85 },
        { "read right under the label", { lowOnPage({ u"Datum Zeit BonNr"_qs, u"12.03.2024 16:39 3619"_qs }) },
            march12, 67.0 / 85 },
        { "a lost dot under the label", { lowOnPage({ u"Datum Zeit BonNr"_qs, u"12.03 2024 16:39 3619"_qs }) },
            march12, 67.0 / 85 },
        // A speck read as a quote before the word for the date leaves the word first in its segment.
        { "a speck before the bare word", { lowOnPage({ u"\"Datum Zeit BonNr"_qs, u"12.03 2024 16:39 3619"_qs }) },
            march12, 67.0 / 85 },
        { "a rule's end before the bare word", { lowOnPage({ u"| Datum 12.03.2024"_qs }) }, march12, 75.0 / 85 },
        { "a lost dot without a label", { lowOnPage({ u"Summe 12.03 2024"_qs }) }, std::nullopt },
        { "a lost dot before a short year", { lowOnPage({ u"Datum 12.03 24 Kasse 2"_qs }) }, std::nullopt },
        // A till's receipt date in two words; the card's booking day under it is no invoice date.
        { "hyphenated receipt date over the booking day",
            { lowOnPage({ u"Beleg-Datum: 12.03.2024"_qs, u"Buchungsdatum 13.03.2024"_qs }) }, march12, 0.95 },
        // Beside the receipt's own day, one a word makes a day to return by or to eat by is no rival: the
        // receipt's day stands as the only other one.
        { "a day to return by",
            { lowOnPage({ u"12.03.2024 10:00"_qs, u"Umtausch bis 11.04.2024 mit Bon"_qs }) }, march12, 48.0 / 85 },
        // A bill signed with its place and day at its foot, its stay's days high on the page.
        { "a place and a comma before the day",
            { QStringList { u"10.03.2024 Übernachtung"_qs } + lowOnPage({ u"Paderborn, 12.03.2024"_qs }) }, march12,
            75.0 / 85 },
        { "a best-before day high on the page",
            { QStringList { u"Torte MHD 25.03.2024"_qs } + lowOnPage({ u"12.03.2024 10:00"_qs }) }, march12, 48.0 / 85 },
    };
    for (const Case &c : cases) {
        const DateAnalysis dates = datesOf(c.pages);
        EXPECT_EQ(dayOf(dates.invoiceDate), c.day) << c.what;
        if (dates.invoiceDate && c.day) {
            EXPECT_NEAR(dates.invoiceDate->confidence, c.confidence, 1e-9) << c.what;
        }
    }

    ReceiptPaymentCode code(ReceiptPaymentCodeKind::swissQRBill);
    code.invoiceDate = ReceiptDay { 2024, 3, 1 };
    const DateAnalysis fromCode = datesOf({ lowOnPage({ u"Datum 12.03.2024"_qs }) }, { code });
    EXPECT_EQ(dayOf(fromCode.invoiceDate), code.invoiceDate);
    EXPECT_NEAR(fromCode.invoiceDate->confidence, 0.95, 1e-9);
}

TEST(DocumentDatesTest, ADateReadWithLettersForItsZerosOrOnesIsReadMended)
{
    // The recogniser reads a zero as the letter O, a one as the letter l; the date was lost.
    const struct
    {
        QString line;
        std::optional<ReceiptDay> day;
    } cases[] = {
        { u"Datum 12.O3.2024"_qs, march12 },
        { u"Datum 12.03.2O24"_qs, march12 },
        { u"Datum l2.03.2024"_qs, march12 },
        { u"Datum 12.03.24"_qs, march12 },
        // Too few digits: a word, not a date.
        { u"Datum l.O.2"_qs, std::nullopt },
    };
    for (const auto &c : cases)
        EXPECT_EQ(dayOf(datesOf({ { c.line } }).invoiceDate), c.day) << c.line.toStdString();
}

TEST(DocumentDatesTest, ADateWithADotLostOrMisreadIsTheReceiptsDay)
{
    // A till's line of its day, time and numbers, with no word for the date, as faint dots come out of the
    // recogniser: the receipt had no day.
    for (const QString &line : { u"1203.2024 16:39 Kasse 2 Bon 7721"_qs, u"12.03:2024 16:39 Kasse 2"_qs,
             u"12.03 2024 16:39 Kasse 2"_qs, u"1203.24 16:39 Kasse 2"_qs, u"12.03:24 16:39 Kasse 2"_qs,
             u"12.03 24 16:39 8663105 0263"_qs }) {
        const DateAnalysis dates = datesOf({ lowOnPage({ u"Summe EUR 9,36"_qs, line }) });
        EXPECT_EQ(dayOf(dates.invoiceDate), march12) << line.toStdString();
    }
}

TEST(DocumentDatesTest, DueDatesAndTerms)
{
    struct Case
    {
        const char *what;
        QStringList lines;
        std::optional<ReceiptDay> due;
        double dueConfidence;
        std::optional<int64_t> term;
        double termConfidence;
    };
    const Case cases[] = {
        { "due label", { u"Rechnungsdatum: 12.03.2024"_qs, u"Fällig am: 26.03.2024"_qs }, ReceiptDay { 2024, 3, 26 }, 0.95,
            std::nullopt, 0 },
        { "due before the invoice", { u"Rechnungsdatum: 12.03.2024"_qs, u"Fällig am: 11.03.2024"_qs }, std::nullopt, 0,
            std::nullopt, 0 },
        { "due 367 days after", { u"Rechnungsdatum: 12.03.2024"_qs, u"Fällig am: 14.03.2025"_qs }, std::nullopt, 0,
            std::nullopt, 0 },
        { "due 366 days after", { u"Rechnungsdatum: 12.03.2024"_qs, u"Fällig am: 13.03.2025"_qs }, ReceiptDay { 2025, 3, 13 },
            0.95, std::nullopt, 0 },
        { "term in days", { u"Rechnungsdatum: 12.03.2024"_qs, u"Zahlbar innerhalb von 14 Tagen"_qs },
            ReceiptDay { 2024, 3, 26 }, 0.75, 14, 70.0 / 90 },
        { "immediately", { u"Rechnungsdatum: 12.03.2024"_qs, u"Zahlbar sofort"_qs }, march12, 0.75, 0, 60.0 / 90 },
        { "immediately, then thirty days", { u"Rechnungsdatum: 12.03.2024"_qs, u"Zahlbar sofort"_qs, u"30 Tage netto"_qs },
            ReceiptDay { 2024, 4, 11 }, 0.75, 30, 70.0 / 90 },
        { "a due label beats the term", { u"Rechnungsdatum: 12.03.2024"_qs, u"Zahlbar innerhalb von 14 Tagen"_qs,
              u"Fällig am: 20.03.2024"_qs }, ReceiptDay { 2024, 3, 20 }, 0.95, 14, 70.0 / 90 },
    };
    for (const Case &c : cases) {
        const DateAnalysis dates = datesOf({ c.lines });
        EXPECT_EQ(dayOf(dates.invoiceDate), march12) << c.what;
        EXPECT_EQ(dayOf(dates.dueDate), c.due) << c.what;
        if (dates.dueDate && c.due) {
            EXPECT_NEAR(dates.dueDate->confidence, c.dueConfidence, 1e-9) << c.what;
        }
        ASSERT_EQ(dates.paymentTermDays.has_value(), c.term.has_value()) << c.what;
        if (c.term) {
            EXPECT_EQ(dates.paymentTermDays->value, *c.term) << c.what;
            EXPECT_NEAR(dates.paymentTermDays->confidence, c.termConfidence, 1e-9) << c.what;
        }
    }

    // A payment code's term wins over the text's.
    ReceiptPaymentCode code(ReceiptPaymentCodeKind::swissQRBill);
    code.paymentTermDays = 45;
    const DateAnalysis coded = datesOf({ { u"Rechnungsdatum: 12.03.2024"_qs, u"Zahlbar innerhalb von 14 Tagen"_qs } }, { code });
    ASSERT_TRUE(coded.paymentTermDays.has_value());
    EXPECT_EQ(coded.paymentTermDays->value, 45);
    EXPECT_NEAR(coded.paymentTermDays->confidence, 85.0 / 90, 1e-9);
    EXPECT_EQ(dayOf(coded.dueDate), (ReceiptDay { 2024, 4, 26 }));
}

TEST(DocumentDatesTest, ServiceDatesAndPeriods)
{
    const DateAnalysis service = datesOf({ { u"Rechnungsdatum: 12.03.2024"_qs, u"Lieferdatum: 05.03.2024"_qs } });
    EXPECT_EQ(dayOf(service.serviceDate), (ReceiptDay { 2024, 3, 5 }));
    EXPECT_NEAR(service.serviceDate->confidence, 80.0 / 85, 1e-9);
    EXPECT_EQ(dayOf(service.invoiceDate), march12);

    const DateAnalysis labelled = datesOf({ { u"Rechnungsdatum: 12.03.2024"_qs, u"Leistungszeitraum: 01.02.2024 - 29.02.2024"_qs } });
    ASSERT_TRUE(labelled.servicePeriod.has_value());
    EXPECT_EQ(labelled.servicePeriod->value, (ReceiptDayRange { { 2024, 2, 1 }, { 2024, 2, 29 } }));
    EXPECT_DOUBLE_EQ(labelled.servicePeriod->confidence, 0.8);

    const DateAnalysis unlabelled = datesOf({ lowOnPage({ u"Rechnungsdatum: 12.03.2024"_qs, u"Miete 01.02.2024 - 02.03.2024"_qs }) });
    ASSERT_TRUE(unlabelled.servicePeriod.has_value());
    EXPECT_EQ(unlabelled.servicePeriod->value, (ReceiptDayRange { { 2024, 2, 1 }, { 2024, 3, 2 } }));
    EXPECT_DOUBLE_EQ(unlabelled.servicePeriod->confidence, 0.6);

    // One day is no period for the fallback; two different ones leave it open.
    EXPECT_FALSE(datesOf({ lowOnPage({ u"Miete 01.02.2024 - 01.02.2024"_qs }) }).servicePeriod.has_value());
    EXPECT_FALSE(datesOf({ lowOnPage({ u"Miete 01.02.2024 - 29.02.2024"_qs, u"Strom 01.01.2024 - 31.01.2024"_qs }) })
                     .servicePeriod.has_value());
}
