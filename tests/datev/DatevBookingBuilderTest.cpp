// The bookings of single documents: cents, control sums, deposits, clearing, margin and texts.
#include "DatevTestSupport.h"

#include "datev/DatevBookingBuilder.h"
#include "datev/DatevRateMappingEntry.h"

#include <limits>

namespace {

using Period = DatevBookingBuilder::Period;

// Sets no supply accounts, so the margin test below works with the defaults 8199 and 8197. A test
// that needs another row copies the mapping first.
DatevAccountMapping defaultMapping()
{
    DatevAccountMapping mapping;
    mapping.sammeldebitor = QStringLiteral("10000");
    mapping.kleinunternehmerAccount = QStringLiteral("8192");
    mapping.reverseChargeAccount = QStringLiteral("8337");
    mapping.rateEntries = DatevRateMappingEntry::defaultRevenueEntries(DatevKontenrahmen::skr03);
    mapping.depositEntries = DatevRateMappingEntry::defaultDepositEntries(DatevKontenrahmen::skr03);
    return mapping;
}

EInvoiceAmounts::Category category(double rate, double net, double tax)
{
    return { rate, QStringLiteral("S"), net, 0, tax, net + tax };
}

class DatevBookingBuilderTest : public DatevStoreTest
{
protected:
    const DatevAccountMapping mapping = defaultMapping();
    // The end is the first moment after the period and does not belong to it, as the payment at
    // midnight on 1 May shows in the April test.
    const Period year { datevDay(2025, 1, 1, 0), datevDay(2026, 1, 1, 0) };

    // A failed build is reported here before an empty list is returned, so a test that expects no
    // bookings cannot pass because of an error.
    QList<DatevBooking> booked(const Invoice& document, const Period& period)
    {
        const auto result = DatevBookingBuilder::bookings(
            document, EInvoiceAmounts::forInvoice(document).categories, period, mapping);
        EXPECT_TRUE(result.ok());
        return result.ok() ? result.value() : QList<DatevBooking>();
    }
};

TEST(DatevBookingCentsTest, HalfAwayFromZeroWithoutSnapping)
{
    // Halves are rounded away from zero on the stored double, without correcting it first. 10.125
    // is exact in binary and gives 1013, whereas 1.005 is stored slightly below its decimal value
    // and gives 100. Infinity, NaN and 9e13 give 0, which looks like a real zero, so isBookable
    // has to be asked.
    const std::pair<double, qint64> cases[] = { { 1.005, 100 }, { 10.125, 1013 }, { -10.125, -1013 }, { 1.125, 113 },
        { 0.004999, 0 }, { -0.005, -1 }, { 8.9e13, 8900000000000000 }, { 9e13, 0 },
        { std::numeric_limits<double>::infinity(), 0 }, { std::numeric_limits<double>::quiet_NaN(), 0 } };
    for (const auto& [amount, cents] : cases)
        EXPECT_EQ(DatevBookingBuilder::cents(amount), cents) << amount;
    EXPECT_FALSE(DatevBookingBuilder::isBookable(9e13));
    EXPECT_TRUE(DatevBookingBuilder::isBookable(8.9e13));
}

TEST_F(DatevBookingBuilderTest, CategoriesRoundedApartControlSumOnce)
{
    Invoice* document = invoice(QStringLiteral("RE-1"), datevDay(2025, 3, 5), {});
    // The rate has no row, so the first build fails. The second shows the rounding: net 10.125
    // gives 1013 and tax 1.125 gives 113, so 1126 cents are booked. The control sum rounds 11.25
    // once and gets 1125. The two can differ by a cent without a booking being lost.
    const QList<EInvoiceAmounts::Category> categories = { category(0.111111, 10.125, 1.125) };
    const auto result = DatevBookingBuilder::bookings(*document, categories, year, mapping);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(std::get<DatevAccountMapping::ResolutionError>(result.error()),
        DatevAccountMapping::ResolutionError::missingRate(0.111111));

    DatevAccountMapping withRow = mapping;
    withRow.rateEntries.append({ QUuid::createUuid(), 0.111111, QStringLiteral("8500"), QStringLiteral("9"), false });
    const auto booked = DatevBookingBuilder::bookings(*document, categories, year, withRow);
    ASSERT_TRUE(booked.ok());
    ASSERT_EQ(booked.value().size(), 1);
    EXPECT_EQ(booked.value()[0].umsatzCents, 1126);
    EXPECT_EQ(booked.value()[0].buKey, QStringLiteral("9"));
    EXPECT_EQ(booked.value()[0].belegdatumTTMM, QStringLiteral("0503"));
    EXPECT_EQ(DatevBookingBuilder::signedTotalCents(booked.value()), 1126);
    EXPECT_EQ(DatevBookingBuilder::expectedTotalCents(*document, categories, year), 1125);
}

TEST_F(DatevBookingBuilderTest, UnbookableAmountStopsTheWholeDocument)
{
    Invoice* document = invoice(QStringLiteral("RE-1"), datevDay(2025, 3, 5), {});
    // The first category alone could be booked as 11900 cents. The infinite tax in the second
    // fails the whole document, so the caller gets no partial list.
    const QList<EInvoiceAmounts::Category> categories
        = { category(0.19, 100, 19), category(0.07, 10, std::numeric_limits<double>::infinity()) };
    const auto result = DatevBookingBuilder::bookings(*document, categories, year, mapping);
    ASSERT_FALSE(result.ok());
    EXPECT_TRUE(std::holds_alternative<DatevBookingBuilder::UnbookableAmountError>(result.error()));

    Invoice* final = invoice(
        QStringLiteral("SR-1"), datevDay(2025, 3, 5), { { 100, 0.19 } }, nullptr, QStringLiteral("finalInvoice"));
    DepositDeduction huge = deduction(final, 1, 0.19);
    // The invoice's own category is bookable; the oversized amount sits in the deduction, so
    // clearing amounts are checked as well. It has to be changed before the next line, which
    // copies the deduction into a list.
    huge.vatBreakdown[0].net = 1e14;
    final->setDepositDeductions({ huge });
    EXPECT_FALSE(
        DatevBookingBuilder::bookings(*final, EInvoiceAmounts::forInvoice(*final).categories, year, mapping).ok());
}

TEST_F(DatevBookingBuilderTest, DepositBookedByPaymentsInsideThePeriod)
{
    Client* customer = client(QStringLiteral("Bauherr"), QStringLiteral("10010"));
    Invoice* deposit = invoice(QStringLiteral("AR-1"), datevDay(2025, 3, 20), { { 1000, 0.19 }, { 100, 0.07 } },
        customer, QStringLiteral("deposit"));
    payment(deposit, 400, datevDay(2025, 4, 3));
    payment(deposit, 500, datevDay(2025, 4, 30, 23, 59));
    payment(deposit, 397, datevDay(2025, 5, 1, 0, 0));
    const Period april { datevDay(2025, 4, 1, 0), datevDay(2025, 5, 1, 0) };
    const QList<DatevBooking> bookings = booked(*deposit, april);
    QStringList rows;
    for (const DatevBooking& booking : bookings)
        rows.append(QStringLiteral("%1 %2 %3 %4")
                        .arg(rawValue(booking.sollHaben), QString::number(booking.umsatzCents), booking.gegenkonto,
                            booking.belegdatumTTMM));
    // Each payment split over 19 % and 7 % in proportion, dated by the payment.
    EXPECT_EQ(rows,
        QStringList({ QStringLiteral("S 36700 1718 0304"), QStringLiteral("S 3300 1711 0304"),
            QStringLiteral("S 45875 1718 3004"), QStringLiteral("S 4125 1711 3004") }));
    // For a deposit the control sum comes from the payments, 400 + 500, so the category list can
    // stay empty.
    EXPECT_EQ(DatevBookingBuilder::expectedTotalCents(*deposit, {}, april), 90000);
    EXPECT_TRUE(booked(*deposit, { datevDay(2025, 3, 1, 0), datevDay(2025, 4, 1, 0) }).isEmpty());
}

TEST_F(DatevBookingBuilderTest, DepositCancellationReversesEveryReceipt)
{
    Client* customer = client(QStringLiteral("Bauherr"), QStringLiteral("10010"));
    Invoice* deposit = invoice(
        QStringLiteral("AR-1"), datevDay(2025, 1, 20), { { 1000, 0.19 } }, customer, QStringLiteral("deposit"));
    payment(deposit, 500, datevDay(2025, 1, 25));
    payment(deposit, 190, datevDay(2025, 6, 2));
    Invoice* storno = cancellation(QStringLiteral("ST-1"), datevDay(2025, 6, 10), deposit, { { 1000, 0.19 } });
    ASSERT_SAVED(view());
    EXPECT_EQ(DatevBookingBuilder::cancelledDepositInvoice(*storno), deposit);
    const Period june { datevDay(2025, 6, 1, 0), datevDay(2025, 7, 1, 0) };
    // The storno also takes back the 500 received in January, before the period: 500 + 190 = 690
    // in one booking. It carries the storno's own date, 10 June, not those of the payments.
    const QList<DatevBooking> bookings = booked(*storno, june);
    ASSERT_EQ(bookings.size(), 1);
    EXPECT_EQ(bookings[0].umsatzCents, 69000);
    EXPECT_EQ(bookings[0].sollHaben, DatevSollHaben::haben);
    EXPECT_EQ(bookings[0].gegenkonto, QStringLiteral("1718"));
    EXPECT_EQ(bookings[0].belegdatumTTMM, QStringLiteral("1006"));
    EXPECT_EQ(bookings[0].buchungstext, QStringLiteral("Storno AR-1 Bauherr"));
    EXPECT_EQ(DatevBookingBuilder::expectedTotalCents(*storno, {}, june), -69000);

    // Nothing was paid, so there is nothing to take back, although the storno states an amount.
    // The result is an empty list, not an error.
    Invoice* unpaid
        = invoice(QStringLiteral("AR-2"), datevDay(2025, 6, 1), { { 50, 0.19 } }, customer, QStringLiteral("deposit"));
    Invoice* unpaidStorno = cancellation(QStringLiteral("ST-2"), datevDay(2025, 6, 11), unpaid, { { 50, 0.19 } });
    ASSERT_SAVED(view());
    EXPECT_TRUE(booked(*unpaidStorno, june).isEmpty());
    EXPECT_EQ(DatevBookingBuilder::expectedTotalCents(*unpaidStorno, {}, june), 0);
}

TEST_F(DatevBookingBuilderTest, FinalInvoiceClearsEveryDeductionLine)
{
    Client* customer = client(QStringLiteral("Bauherr"), std::nullopt);
    Invoice* deposit = invoice(
        QStringLiteral("AR-7"), datevDay(2025, 2, 1), { { 1000, 0.19 } }, customer, QStringLiteral("deposit"));
    Invoice* final = invoice(QStringLiteral("SR-1"), datevDay(2025, 6, 15), { { 3000, 0.19 }, { 500, 0.07 } }, customer,
        QStringLiteral("finalInvoice"));
    // The second rate is appended by hand, so the totals must be raised to match: 1000 + 200 net
    // and 1190 + 214 gross.
    DepositDeduction mixed = deduction(deposit, 1000, 0.19);
    mixed.vatBreakdown.append({ 0.07, 200, 14 });
    mixed.netTotal = 1200;
    mixed.grossTotal = 1404;
    final->setDepositDeductions({ mixed });
    const QList<DatevBooking> bookings = booked(*final, year);
    // Two revenue rows come first, then one clearing row for each rate of the deduction. They
    // follow the deduction stored on the final invoice: the deposit itself has no payment here and
    // no 7 % position. As haben rows they count negative in the signed total.
    ASSERT_EQ(bookings.size(), 4);
    EXPECT_EQ(bookings[2].umsatzCents, 119000);
    EXPECT_EQ(bookings[2].sollHaben, DatevSollHaben::haben);
    EXPECT_EQ(bookings[2].gegenkonto, QStringLiteral("1718"));
    EXPECT_EQ(bookings[2].konto, QStringLiteral("10000"));
    EXPECT_EQ(bookings[2].buchungstext, QStringLiteral("Verr. Abschlag AR-7 Bauherr"));
    EXPECT_EQ(bookings[3].umsatzCents, 21400);
    EXPECT_EQ(bookings[3].gegenkonto, QStringLiteral("1711"));
    EXPECT_EQ(DatevBookingBuilder::signedTotalCents(bookings), 357000 + 53500 - 140400);
    EXPECT_EQ(DatevBookingBuilder::expectedTotalCents(*final, EInvoiceAmounts::forInvoice(*final).categories, year),
        DatevBookingBuilder::signedTotalCents(bookings));
}

TEST_F(DatevBookingBuilderTest, MarginSplitOverTheTwoAccounts)
{
    // Sold at 300 and bought at 250: the margin of 50 goes to 8199 and the remaining 250 to 8197,
    // together the full price.
    Invoice* margin = invoice(QStringLiteral("DB-1"), datevDay(2025, 3, 5), { { 300, 0, 1, 250.0 } }, nullptr,
        QStringLiteral("standard"), QStringLiteral("marginCollectors"));
    QList<DatevBooking> bookings = booked(*margin, year);
    ASSERT_EQ(bookings.size(), 2);
    EXPECT_EQ(
        std::pair(bookings[0].umsatzCents, bookings[0].gegenkonto), std::pair(qint64(5000), QStringLiteral("8199")));
    EXPECT_EQ(
        std::pair(bookings[1].umsatzCents, bookings[1].gegenkonto), std::pair(qint64(25000), QStringLiteral("8197")));
    // Bought at the sale price, so the margin is 0 and its row is left out rather than booked with
    // zero.
    Invoice* noMargin = invoice(QStringLiteral("DB-2"), datevDay(2025, 3, 5), { { 300, 0, 1, 300.0 } }, nullptr,
        QStringLiteral("standard"), QStringLiteral("marginSecondHand"));
    bookings = booked(*noMargin, year);
    ASSERT_EQ(bookings.size(), 1);
    EXPECT_EQ(
        std::pair(bookings[0].umsatzCents, bookings[0].gegenkonto), std::pair(qint64(30000), QStringLiteral("8197")));
}

TEST_F(DatevBookingBuilderTest, BookingTextsAndTheSuffixFit)
{
    Client* customer = client(QString(70, QLatin1Char('N')), std::nullopt);
    Invoice* supply = invoice(QStringLiteral("IG-1"), datevDay(2025, 3, 5), { { 10, 0 } }, customer,
        QStringLiteral("standard"), QStringLiteral("intraCommunitySupply"));
    // The suffix is kept whole and the name gives way: its 16 characters, leading blank included,
    // leave 44 of 60 for the name.
    EXPECT_EQ(
        DatevBookingBuilder::bookingText(*supply), QString(44, QLatin1Char('N')) + QStringLiteral(" § 4 Nr. 1b UStG"));
    // Counted in graphemes: a letter with a combining accent is one.
    supply->setClientNameSnapshot(
        QString(43, QLatin1Char('N')) + QStringLiteral("e") + QChar(0x0301) + QStringLiteral("  XYZ"));
    // The 43 letters and the accented e fill the 44 places, though they take 45 QChars. Cutting by
    // QString length would have lost the accent.
    EXPECT_EQ(DatevBookingBuilder::bookingText(*supply),
        QString(43, QLatin1Char('N')) + QStringLiteral("e") + QChar(0x0301) + QStringLiteral(" § 4 Nr. 1b UStG"));
    supply->setClientNameSnapshot(QStringLiteral("Kurz"));
    EXPECT_EQ(DatevBookingBuilder::bookingText(*supply), QStringLiteral("Kurz § 4 Nr. 1b UStG"));

    Invoice* storno
        = invoice(QStringLiteral("ST-1"), datevDay(2025, 3, 5), {}, nullptr, QStringLiteral("cancellation"));
    storno->setClientNameSnapshot(QStringLiteral("Kunde"));
    EXPECT_EQ(DatevBookingBuilder::bookingText(*storno), QStringLiteral("Storno Kunde"));
    storno->setFlatRateSchemeRaw(QStringLiteral("de.24"));
    storno->setOriginalInvoiceNumberSnapshot(QStringLiteral("RE-9"));
    EXPECT_EQ(DatevBookingBuilder::bookingText(*storno), QStringLiteral("Storno RE-9 Kunde § 24 UStG"));
    Invoice* plain = invoice(QStringLiteral("RE-1"), datevDay(2025, 3, 5), {});
    // Without a suffix nothing is cut and all 80 characters come back, so callers cannot take 60
    // as the upper bound of this text.
    plain->setClientNameSnapshot(QString(80, QLatin1Char('x')));
    EXPECT_EQ(DatevBookingBuilder::bookingText(*plain), QString(80, QLatin1Char('x')));
}

TEST_F(DatevBookingBuilderTest, DebtorAccountAndEUVATID)
{
    Invoice* document = invoice(QStringLiteral("RE-1"), datevDay(2025, 3, 5), {});
    EXPECT_EQ(DatevBookingBuilder::debtorAccount(*document, mapping), QStringLiteral("10000"));
    // Blanks around the number are trimmed, then it must consist of ASCII digits. A letter,
    // full-width digits or an empty text lead to the collective account 10000 instead of an error.
    const std::pair<const char*, const char*> debtors[] = { { " 10023\t", "10023" }, { "10023a", "10000" },
        { "１００２３", "10000" }, { "", "10000" }, { "  ", "10000" } };
    for (const auto& [stored, expected] : debtors) {
        document->setClient(client(QStringLiteral("K"), QString::fromUtf8(stored)));
        EXPECT_EQ(DatevBookingBuilder::debtorAccount(*document, mapping), QString::fromUtf8(expected)) << stored;
    }
    EXPECT_EQ(DatevBookingBuilder::normalizedEUVATID(QStringLiteral("de 123 456 789")), QStringLiteral("DE123456789"));
    // Separators are dropped and letters capitalised before the cut to 15 characters, so one
    // letter of "extra" remains. An input without letters or digits gives nullopt, not an empty
    // text.
    EXPECT_EQ(DatevBookingBuilder::normalizedEUVATID(QStringLiteral("nl-0012.3456.7B01 extra")),
        QStringLiteral("NL001234567B01E"));
    EXPECT_EQ(DatevBookingBuilder::normalizedEUVATID(QStringLiteral(" - ")), std::nullopt);
    EXPECT_EQ(DatevBookingBuilder::normalizedEUVATID(std::nullopt), std::nullopt);

    Client* swiss = client(QStringLiteral("Alpen AG"), QStringLiteral("10030"), QStringLiteral("CH"));
    swiss->setVatID(QStringLiteral("CHE-123.456.789"));
    // The client has a VAT ID, but the booking for this Swiss buyer carries none. The country also
    // moves the revenue from the configured 8337 to 8338.
    Invoice* reverse = invoice(QStringLiteral("RC-1"), datevDay(2025, 3, 5), { { 100, 0 } }, swiss,
        QStringLiteral("standard"), QStringLiteral("reverseCharge"));
    const QList<DatevBooking> bookings = booked(*reverse, year);
    ASSERT_EQ(bookings.size(), 1);
    EXPECT_EQ(bookings[0].euVATID, std::nullopt);
    EXPECT_EQ(bookings[0].gegenkonto, QStringLiteral("8338"));
}

} // namespace
