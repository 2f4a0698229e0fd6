// The agricultural flat-rate scheme: rates by date, choices, texts and notes.
#include "TaxTestSupport.h"

#include "numbering/vocabulary/DocumentLanguage.h"
#include "tax/AgriculturalFlatRates.h"

#include <gtest/gtest.h>

using TaxTestSupport::noon;

// Average rates of § 24 Abs. 1 Satz 1 UStG: Nr. 1 forestry products 5.5 %, Nr. 2 beverages and
// alcoholic liquids 19 %, Nr. 3 all other supplies 9.5 % from 1 January 2022, 9.0 % from 1 January
// 2023 (Jahressteuergesetz 2022), 8.4 % from 6 December 2024 and 7.8 % from 1 January 2025
// (Jahressteuergesetz 2024).
TEST(AgriculturalFlatRatesTest, GeneralRateByDateOfThePublishedLaw)
{
    struct Case
    {
        Date day;
        double general;
    };
    // The rows sit on both sides of each change: 5 December 2024 still has 9 %, 6 December has 8.4
    // %. Days before the first listed period take its rate, and days after the last change keep
    // the latest one.
    const Case cases[] = {
        { noon(2021, 6, 30), 0.095 },
        { noon(2022, 1, 1), 0.095 },
        { noon(2022, 12, 31), 0.095 },
        { noon(2023, 1, 1), 0.09 },
        { noon(2024, 12, 5), 0.09 },
        { noon(2024, 12, 6), 0.084 },
        { noon(2024, 12, 31), 0.084 },
        { noon(2025, 1, 1), 0.078 },
        { noon(2031, 5, 1), 0.078 },
    };
    for (const Case& c : cases) {
        const AgriculturalFlatRates::Rates rates = AgriculturalFlatRates::rates(c.day);
        EXPECT_DOUBLE_EQ(rates.general, c.general) << qPrintable(c.day.toLocalDateTime().toString());
        // Forestry and beverage rates must stay the same on every day of the table; just the
        // general rate moves.
        EXPECT_DOUBLE_EQ(rates.forestry, 0.055);
        EXPECT_DOUBLE_EQ(rates.beverages, 0.19);
    }
    // The first minute of a period's first day already counts.
    const Date earlyMorning = Date::fromDateTime(QDateTime(QDate(2024, 12, 6), QTime(0, 1), Qt::LocalTime));
    // The other rows use noon and would not notice a start shifted by a few hours; one minute past
    // midnight local time would.
    EXPECT_DOUBLE_EQ(AgriculturalFlatRates::rates(earlyMorning).general, 0.084);
    // General rates from oldest to newest, then forestry. The beverage rate of 19 % is not in this
    // list.
    EXPECT_EQ(AgriculturalFlatRates::knownRates(), QList<double>({ 0.095, 0.09, 0.084, 0.078, 0.055 }));
}

TEST(AgriculturalFlatRatesTest, ChoicesAndInvalidRates)
{
    const QList<VATChoice> choices = AgriculturalFlatRates::vatChoices(noon(2025, 3, 1));
    // The order is general, forestry, beverages, then exempt, with the general rate taken from the
    // given day.
    EXPECT_EQ(choices, QList<VATChoice>({ { 0.078, false }, { 0.055, false }, { 0.19, false }, VATChoice::exempt() }));
    // Rates are compared with a small tolerance: 0.0780001 passes as 7.8 %, and 0.07 and
    // 0.07000001 are reported once. The result is sorted upwards. A plain 0 is reported as
    // invalid, even though exempt is among the choices.
    EXPECT_EQ(AgriculturalFlatRates::invalidRates({ 0.19, 0.07, 0.0, 0.07000001, 0.078, 0.0780001 }, noon(2025, 3, 1)),
        QList<double>({ 0.0, 0.07 }));
    // Shows the width of the tolerance: a distance of 0.00001 from 5.5 % still matches, 0.0002 no
    // longer does.
    EXPECT_TRUE(AgriculturalFlatRates::isFlatRate(0.05501, 0.078, 0.19, 0.055));
    EXPECT_FALSE(AgriculturalFlatRates::isFlatRate(0.0552, 0.078, 0.19, 0.055));
}

TEST(AgriculturalFlatRatesTest, Texts)
{
    EXPECT_EQ(AgriculturalFlatRates::allowedRatesText(noon(2025, 1, 1)), QStringLiteral("7,8 %, 5,5 %, 19 %"));
    // The surcharge is the beverage rate less the general rate of that day: 19 - 7.8 = 11.2, and
    // 19 - 9 = 10 in 2023.
    EXPECT_EQ(AgriculturalFlatRates::beverageSurchargeLabel(noon(2025, 1, 1)), QStringLiteral("11,2 %"));
    EXPECT_EQ(AgriculturalFlatRates::beverageSurchargeLabel(noon(2023, 6, 1)), QStringLiteral("10 %"));
    const QList<AgriculturalFlatRates::RateText> texts
        = AgriculturalFlatRates::rateTexts(noon(2023, 6, 1), DocumentLanguage::english);
    // Asserted because the lines below read entries by index.
    ASSERT_EQ(texts.size(), 3);
    EXPECT_DOUBLE_EQ(texts.at(0).rate, 0.09);
    // English texts write the percent sign without a blank and use a decimal point.
    EXPECT_TRUE(texts.at(0).text.contains(QStringLiteral("9%")));
    EXPECT_TRUE(texts.at(1).text.contains(QStringLiteral("5.5%")));
    EXPECT_TRUE(AgriculturalFlatRates::descriptionText(noon(2025, 1, 1)).contains(QStringLiteral("7,8 %")));
}

TEST(AgriculturalFlatRatesTest, NoteLines)
{
    // The rate 0.078 occurs twice but is noted once, and the 0 gets no note.
    const std::optional<QString> many
        = AgriculturalFlatRates::lineNotes({ 0.078, 0.19, 0.078, 0 }, DocumentLanguage::german);
    // The number passed along is the item of the law: 2 for beverages, 3 for the general rate.
    const QString rate19 = DocumentLanguage::localizedFormat(
        QStringLiteral("flatRate.de24.note.rate %@ %lld"), DocumentLanguage::german, { QStringLiteral("19 %"), 2 });
    const QString rate78 = DocumentLanguage::localizedFormat(
        QStringLiteral("flatRate.de24.note.rate %@ %lld"), DocumentLanguage::german, { QStringLiteral("7,8 %"), 3 });
    // The notes are joined with the highest rate first, whatever the order of the lines.
    EXPECT_EQ(many,
        DocumentLanguage::localizedFormat(QStringLiteral("flatRate.de24.note.many %@"), DocumentLanguage::german,
            { rate19 + QStringLiteral(", ") + rate78 }));
    // The expected text above comes from the same translations as the result, so a wrong wording
    // would pass there. This line fixes the German text itself.
    EXPECT_EQ(rate19, QStringLiteral("19 % nach § 24 Abs. 1 Satz 1 Nr. 2 UStG"));

    const std::optional<QString> one = AgriculturalFlatRates::lineNotes({ 0.055 }, DocumentLanguage::english);
    // A single rate gets its own sentence, not the frame used for several.
    EXPECT_EQ(one,
        QStringLiteral("VAT at the average rate for agriculture and forestry (Section 24 UStG): 5.5% under "
                       "Section 24(1) sentence 1 no. 1 UStG."));
    // Zero and negative rates have no item in the law, so there is no note at all.
    EXPECT_FALSE(AgriculturalFlatRates::lineNotes({ 0, -0.19 }, DocumentLanguage::german));
    EXPECT_TRUE(
        AgriculturalFlatRates::lineNotes({ 0.078 }, DocumentLanguage::dutch)->startsWith(QStringLiteral("Btw")));
}
