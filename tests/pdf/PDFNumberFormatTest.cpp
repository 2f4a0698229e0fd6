// Numbers and amounts in the locales of the documents.
#include "pdf/render/PDFNumberFormat.h"

#include <gtest/gtest.h>

// Each row formats one value with two decimals and compares it character by character, including
// the kind of blank used for grouping.
TEST(PDFNumberFormatTest, NumbersFollowTheLocaleTables)
{
    struct Case
    {
        const char* locale;
        double value;
        // UTF-16 text lets the separators be written as escapes; the narrow and the ordinary
        // no-break space look alike in an editor.
        const char16_t* expected;
    };
    // 0.125 is exact in binary and therefore a true tie: rounding half to even would give 0,12,
    // while 0,13 is expected.
    const Case cases[] = {
        { "de_DE", 1234567.891, u"1.234.567,89" },
        { "de_CH", 1234567.891, u"1\u2019234\u2019567.89" },
        { "en_GB", 1234567.891, u"1,234,567.89" },
        { "fr_FR", 1234567.891, u"1\u202F234\u202F567,89" },
        { "fr_CH", 1234567.891, u"1\u202F234\u202F567,89" },
        { "pl_PL", 1234567.891, u"1\u00A0234\u00A0567,89" },
        { "nl_NL", 1234567.891, u"1.234.567,89" },
        // Half up, away from zero, at the third decimal.
        { "de_DE", 2.345, u"2,35" },
        { "de_DE", -2.345, u"-2,35" },
        { "de_DE", 0.125, u"0,13" },
        // Never a negative zero.
        { "de_DE", -0.004, u"0,00" },
        { "en_GB", -0.0, u"0.00" },
        // Polish groups only from five digits on.
        { "pl_PL", 1234.5, u"1234,50" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            PDFNumberFormat::formattedNumber(c.value, QString::fromLatin1(c.locale), 2), QString::fromUtf16(c.expected))
            << c.locale << " " << c.value;
    }
}

// The country picks the currency sign and the language the number form; without a language the
// country decides both. As a double, 1.005 lies just below the half cent, so formatting it
// directly would give 1,00.
TEST(PDFNumberFormatTest, AmountsCarryTheCompanyCountrysSignWhateverTheLanguage)
{
    EXPECT_EQ(PDFNumberFormat::formatAmount(1234.5, std::nullopt, CompanyCountry::germany), u"1.234,50 €"_qs);
    EXPECT_EQ(
        PDFNumberFormat::formatAmount(1234.5, std::nullopt, CompanyCountry::switzerland), u"1\u2019234.50 CHF"_qs);
    EXPECT_EQ(
        PDFNumberFormat::formatAmount(1234.5, DocumentLanguage::english, CompanyCountry::austria), u"1,234.50 €"_qs);
    EXPECT_EQ(PDFNumberFormat::formatAmount(1234.5, DocumentLanguage::french, CompanyCountry::switzerland),
        u"1\u202F234,50 CHF"_qs);
    // The shared cent rounding first: 1.005 is meant as a half cent.
    EXPECT_EQ(PDFNumberFormat::formatAmount(1.005, DocumentLanguage::german, CompanyCountry::germany), u"1,01 €"_qs);
    // Dutch keeps its own locale for a Swiss company, while German switches to the Swiss form.
    EXPECT_EQ(PDFNumberFormat::localeIdentifier(DocumentLanguage::dutch, CompanyCountry::switzerland), u"nl_NL"_qs);
    EXPECT_EQ(PDFNumberFormat::localeIdentifier(DocumentLanguage::german, CompanyCountry::switzerland), u"de_CH"_qs);
}
