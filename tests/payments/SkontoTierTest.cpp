// Early-payment discount tiers: which pairs form tiers, when they apply, and their three forms.
#include "PaymentsTestSupport.h"

#include "format/DateFormatting.h"
#include "payments/SkontoTier.h"
#include "store/LocalizedStrings.h"

#include <unicode/locid.h>

#include <limits>

namespace {

// The two percent and days pairs are the input, and tiers is the list expected from them. The name
// becomes part of the test's name, so it must be unique and made of letters and digits.
struct TierCase
{
    const char* name;
    double firstPercent;
    int firstDays;
    double secondPercent;
    int secondDays;
    QList<SkontoTier> tiers;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TierCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const TierCase& c, std::ostream* os)
{
    *os << c.name;
}

class SkontoTiers : public ::testing::TestWithParam<TierCase>
{
};

// A pair that fails the check is dropped without affecting the other, so a valid second pair alone
// still gives one tier.
TEST_P(SkontoTiers, EachPairIsJudgedByItselfAndSortedByDays)
{
    const TierCase& c = GetParam();
    EXPECT_EQ(SkontoTier::tiers(c.firstPercent, c.firstDays, c.secondPercent, c.secondDays), c.tiers);
}

// Every ordered comparison with NaN is false. A check that only rejects percent <= 0 or percent >=
// 100 would let it through, so the range has to be confirmed instead.
const double notANumber = std::numeric_limits<double>::quiet_NaN();

// The cases mark the limits: a percentage strictly between 0 and 100, and at least one day.
// Sorting is by days, not by percentage, and must be stable: with 14 days in both pairs the first
// pair stays first, though its 2 % is less than 3 %. The lambda at the end turns the case name
// into the test name.
INSTANTIATE_TEST_SUITE_P(Cases, SkontoTiers,
    ::testing::Values(TierCase { "BothValid", 2, 10, 1, 30, { { 2, 10 }, { 1, 30 } } },
        TierCase { "SecondSoonerComesFirst", 1, 30, 3, 10, { { 3, 10 }, { 1, 30 } } },
        TierCase { "EqualDaysKeepTheFirstPairFirst", 2, 14, 3, 14, { { 2, 14 }, { 3, 14 } } },
        TierCase { "OnlySecondPair", 0, 0, 2, 14, { { 2, 14 } } },
        TierCase { "HundredPercentIsNoTier", 100, 10, 0, 0, {} },
        TierCase { "NegativePercentIsNoTier", -2, 10, 0, 0, {} }, TierCase { "ZeroDaysIsNoTier", 2, 0, 0, 0, {} },
        TierCase { "NegativeDaysIsNoTier", 2, -5, 0, 0, {} },
        TierCase { "NotANumberIsNoTier", notANumber, 10, 0, 0, {} },
        TierCase { "JustBelowHundredForOneDay", 99.99, 1, 0, 0, { { 99.99, 1 } } }),
    [](const ::testing::TestParamInfo<TierCase>& info) { return std::string(info.param.name); });

class SkontoTest : public PaymentsTest
{
protected:
    // 100 net at 19 % makes 119 gross, the amount that settles the invoice in the test below. Just
    // the first pair is set, so at most one tier is expected.
    Invoice* discounted(const QString& type = QStringLiteral("standard"))
    {
        Invoice* document = invoice(100, 0.19, QStringLiteral("sent"), type);
        document->setSkontoPercent(2);
        document->setSkontoDays(14);
        return document;
    }
};

TEST_F(SkontoTest, ApplicableOnlyToOpenOrdinaryInvoicesWithoutDirectDebit)
{
    // The extra parentheses are needed because the preprocessor would split the braced list into
    // macro arguments at its comma.
    EXPECT_EQ(SkontoTier::applicableTiers(*discounted()), (QList<SkontoTier> { { 2, 14 } }));
    EXPECT_EQ(SkontoTier::applicableTiers(*discounted(QStringLiteral("deposit"))).size(), 1);
    // These types get no tiers even though percentage and days are set on them, whereas the
    // deposit invoice above keeps its tier.
    for (const QString& type :
        { QStringLiteral("creditNote"), QStringLiteral("cancellation"), QStringLiteral("correction") })
        EXPECT_TRUE(SkontoTier::applicableTiers(*discounted(type)).isEmpty()) << type.toStdString();

    Invoice* debited = discounted();
    // Direct debit alone removes the tiers; the discount fields and the open amount are unchanged.
    debited->setUsesDirectDebit(true);
    EXPECT_TRUE(SkontoTier::applicableTiers(*debited).isEmpty());

    Invoice* settled = discounted();
    row(settled, 119, day(2024, 3, 5), day(2024, 3, 5));
    EXPECT_TRUE(SkontoTier::applicableTiers(*settled).isEmpty());

    // After 50 of 119 there are still 69 open. A part payment doesn't end the discount, only full
    // settlement does.
    Invoice* partly = discounted();
    row(partly, 50, day(2024, 3, 5), day(2024, 3, 5));
    EXPECT_EQ(SkontoTier::applicableTiers(*partly).size(), 1);
}

TEST(SkontoTexts, PaymentTermsTokensAsXRechnungWritesThem)
{
    const QList<SkontoTier> tiers = { { 2, 14 }, { 1.5, 30 } };
    // Tokens keep the order of the tiers. Numbers have a point and exactly two decimals whatever
    // the language, so 2 becomes 2.00. The last argument decides whether the base amount is left
    // out: false writes it, true drops it.
    EXPECT_EQ(SkontoTier::paymentTermsTokens(tiers, 1190, false),
        (QStringList { QStringLiteral("#SKONTO#TAGE=14#PROZENT=2.00#BASISBETRAG=1190.00#"),
            QStringLiteral("#SKONTO#TAGE=30#PROZENT=1.50#BASISBETRAG=1190.00#") }));
    EXPECT_EQ(SkontoTier::paymentTermsTokens(tiers, 1190, true),
        (QStringList {
            QStringLiteral("#SKONTO#TAGE=14#PROZENT=2.00#"), QStringLiteral("#SKONTO#TAGE=30#PROZENT=1.50#") }));
    // The base is rounded to cents first: 1.005 is a half cent, not a binary 1.00499…
    EXPECT_EQ(SkontoTier::paymentTermsTokens({ { 3, 7 } }, 1.005, false),
        (QStringList { QStringLiteral("#SKONTO#TAGE=7#PROZENT=3.00#BASISBETRAG=1.01#") }));
    // Large amounts get no grouping separator, and 123456.789 is rounded up to 123456.79.
    EXPECT_EQ(SkontoTier::paymentTermsTokens({ { 2, 14 } }, 123456.789, false),
        (QStringList { QStringLiteral("#SKONTO#TAGE=14#PROZENT=2.00#BASISBETRAG=123456.79#") }));
    EXPECT_TRUE(SkontoTier::paymentTermsTokens({}, 1190, false).isEmpty());

    // Each line on its own line, the text ending with a line break.
    EXPECT_EQ(SkontoTier::paymentTermsText(tiers, 1190, true),
        QStringLiteral("#SKONTO#TAGE=14#PROZENT=2.00#\n#SKONTO#TAGE=30#PROZENT=1.50#\n"));
    EXPECT_EQ(SkontoTier::paymentTermsText({}, 1190, true), QString());
}

TEST(SkontoTexts, PercentTextPerLanguage)
{
    // A whole percentage has no decimals in any language, unlike the fixed 2.00 of the payment
    // terms tokens.
    for (DocumentLanguage language : DocumentLanguage::allCases())
        EXPECT_EQ(SkontoTier::percentText(language, 2), QStringLiteral("2")) << qPrintable(language.rawValue());
    EXPECT_EQ(SkontoTier::percentText(std::nullopt, 3), QStringLiteral("3"));
    EXPECT_EQ(SkontoTier::percentText(DocumentLanguage::german, 2.5), QStringLiteral("2,5"));
    EXPECT_EQ(SkontoTier::percentText(DocumentLanguage::french, 2.5), QStringLiteral("2,5"));
    EXPECT_EQ(SkontoTier::percentText(DocumentLanguage::english, 2.5), QStringLiteral("2.5"));
    // At most two decimals are kept, so 1.333 becomes 1,33, while 2.5 above isn't padded to 2,50.
    EXPECT_EQ(SkontoTier::percentText(DocumentLanguage::german, 1.333), QStringLiteral("1,33"));
    EXPECT_EQ(SkontoTier::percentText(DocumentLanguage::dutch, 0.75), QStringLiteral("0,75"));
}

TEST(SkontoTexts, PdfLinesInTheDocumentLanguage)
{
    // The wording is the document tables'; the values filled in are checked here.
    const auto line = [](std::optional<DocumentLanguage> language, const QVariantList& values) {
        // The values fill the placeholders by position: last day, number of days, percentage,
        // discount, amount left to pay. Expected lines use the same table entry, so a change of
        // wording doesn't break the test, but a change in the order of the values does.
        return DocumentLanguage::localizedFormat(QStringLiteral("pdf.skontoLine"), language, values);
    };
    const Date invoiceDate = day(2024, 3, 1);
    const QList<SkontoTier> tiers = { { 2, 14 }, { 1.5, 30 } };
    // Days are added to the invoice date: 1 March plus 14 is 15 March, plus 30 is 31 March. 2 % of
    // 1,190 is 23.80, leaving 1,166.20; 1.5 % is 17.85, leaving 1,172.15.
    EXPECT_EQ(SkontoTier::pdfLines(tiers, invoiceDate, DocumentLanguage::german, false, QStringLiteral(" EUR"), 1190),
        (QStringList {
            line(DocumentLanguage::german,
                { QStringLiteral("15.03.2024"), QStringLiteral("14"), QStringLiteral("2"), QStringLiteral("23,80 EUR"),
                    QStringLiteral("1.166,20 EUR") }),
            line(DocumentLanguage::german,
                { QStringLiteral("31.03.2024"), QStringLiteral("30"), QStringLiteral("1,5"),
                    QStringLiteral("17,85 EUR"), QStringLiteral("1.172,15 EUR") }) }));
    // The language changes the date pattern and both separators along with the words: 15/03/2024
    // and 1,166.20 against 15.03.2024 and 1.166,20 in German.
    EXPECT_EQ(SkontoTier::pdfLines(
                  { { 2, 14 } }, invoiceDate, DocumentLanguage::english, false, QStringLiteral(" EUR"), 1190),
        (QStringList { line(DocumentLanguage::english,
            { QStringLiteral("15/03/2024"), QStringLiteral("14"), QStringLiteral("2"), QStringLiteral("23.80 EUR"),
                QStringLiteral("1,166.20 EUR") }) }));
    // Dutch dates and numbers, whatever the table answers for the words.
    EXPECT_EQ(SkontoTier::pdfLines(
                  { { 2.5, 10 } }, invoiceDate, DocumentLanguage::dutch, false, QStringLiteral(" EUR"), 1000),
        (QStringList { line(DocumentLanguage::dutch,
            { QStringLiteral("11-03-2024"), QStringLiteral("10"), QStringLiteral("2,5"), QStringLiteral("25,00 EUR"),
                QStringLiteral("975,00 EUR") }) }));
    // Without a language: the interface's words, the Swiss number form for a Swiss seller.
    LocalizedStrings::setInterfaceLanguage(QStringLiteral("de"));
    const QStringList swiss
        = SkontoTier::pdfLines({ { 2, 14 } }, invoiceDate, std::nullopt, true, QStringLiteral(" CHF"), 1190);
    // The date follows the current locale here; the amounts are compared.
    const QString expected = line(std::nullopt,
        { QStringLiteral("DATE"), QStringLiteral("14"), QStringLiteral("2"), QStringLiteral("23.80 CHF"),
            QStringLiteral("1’166.20 CHF") });
    // Comes before ASSERT_EQ, which leaves the test when it fails. The German setting would
    // otherwise stay in force for later tests in the same process.
    LocalizedStrings::setInterfaceLanguage(QString());
    ASSERT_EQ(swiss.size(), 1);
    // DATE stands in for the date that can't be predicted. The 4 is its length, so the comparison
    // starts right behind it and covers days, percentage and both amounts.
    const QString tail = expected.mid(expected.indexOf(QStringLiteral("DATE")) + 4);
    EXPECT_TRUE(swiss[0].endsWith(tail)) << qPrintable(swiss[0]);
    EXPECT_TRUE(SkontoTier::pdfLines({}, invoiceDate, DocumentLanguage::german, false, QString(), 1190).isEmpty());
}

TEST(SkontoTexts, OneDayIsWrittenInTheSingular)
{
    // Here the whole sentence is spelled out instead of being built from the table, because the
    // wording itself is under test: "1 Tag", not "1 Tage". 3 % of 100 is 3.00, and one day after 1
    // March is 2 March.
    const QStringList lines
        = SkontoTier::pdfLines({ { 3, 1 } }, day(2024, 3, 1), DocumentLanguage::german, false, QStringLiteral(" EUR"), 100);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0], QStringLiteral("Bei Zahlung bis 02.03.2024 (1 Tag) 3 % Skonto: Abzug 3,00 EUR, Zahlbetrag 97,00 EUR"));
    const QStringList french
        = SkontoTier::pdfLines({ { 3, 1 } }, day(2024, 3, 1), DocumentLanguage::french, false, QStringLiteral(" EUR"), 100);
    ASSERT_EQ(french.size(), 1);
    EXPECT_TRUE(french[0].contains(QStringLiteral("(1 jour)"))) << qPrintable(french[0]);
}

TEST(SkontoTexts, SummaryJoinsTheTiers)
{
    // The summary follows the current locale; fix it for the test.
    const icu::Locale previous = icu::Locale::getDefault();
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("de_DE"), status);
    LocalizedStrings::setInterfaceLanguage(QStringLiteral("de"));
    // Computed while both settings are in force: the locale shapes numbers and dates, the
    // interface language the words. The result is stored so it can be checked after both are
    // changed back.
    const std::optional<QString> summary = SkontoTier::summary({ { 2.5, 14 }, { 1, 30 } }, day(2024, 3, 1));
    LocalizedStrings::setInterfaceLanguage(QString());
    icu::Locale::setDefault(previous, status);
    EXPECT_EQ(summary, QStringLiteral("2,5 % Skonto bis 15.03.2024, 1 % Skonto bis 31.03.2024"));
    // Without tiers there is no summary at all, rather than an empty text.
    EXPECT_FALSE(SkontoTier::summary({}, day(2024, 3, 1)));
}

} // namespace
