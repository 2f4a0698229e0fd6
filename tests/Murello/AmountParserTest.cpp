// The amount parser: values, currencies, signs, grouping and the forms that are no amount.
#include "Murello/AmountParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Murello;

namespace {

// The two pointer defaults mean different things when null: a null currency demands that the token
// has none, while a null matched text skips that check.
struct ExpectedToken
{
    // Parsed with Decimal::parse and dereferenced unchecked, so it must be a valid number with a
    // dot for decimals. The table writes 12,50 both as 12.50 and as 12.5, so it relies on equality
    // by value, not by digits.
    const char16_t *value;
    const char16_t *currency = nullptr;
    // Compared in every case, so leaving it out demands false: "$5" sets it, "12,-" does not.
    bool isWhole = false;
    // The matched text, when the case checks it.
    const char16_t *matched = nullptr;
};

struct AmountCase
{
    const char16_t *text;
    // The same text can stand twice with this switched: "1 234,56" gives 234.56 without it and
    // 1234.56 with it.
    bool spaceGrouping;
    // Matched by position, so the order is that of the parser's result; an empty list demands that
    // nothing is found.
    std::vector<ExpectedToken> tokens;
};

// The text must be the very string the tokens came from, because their ranges are offsets into it.
// A token without a currency shows "-", and no tokens give an empty string.
std::string describe(const QString &text, const QList<AmountToken> &tokens)
{
    std::string out;
    for (const AmountToken &token : tokens) {
        out += token.value.toString().toStdString() + " " + token.currency.value_or(u"-"_qs).toStdString()
            + (token.isWhole ? " whole" : "") + " '" + text.mid(token.range.location, token.range.length).toStdString()
            + "'; ";
    }
    return out;
}

// Neighbouring rows mark the limits of a rule. "1.234" is no amount until a currency stands beside
// it, "1,5 €" stays none even with one, and a minus on both sides of 12,50 still gives -12.5.
const AmountCase amountCases[] = {
    { u"1.234,56 €", false, { { u"1234.56", u"EUR", false, u"1.234,56 €" } } },
    { u"1,234.56 USD", false, { { u"1234.56", u"USD", false, u"1,234.56 USD" } } },
    { u"EUR12,50", false, { { u"12.50", u"EUR", false, u"EUR12,50" } } },
    { u"1234,56", false, { { u"1234.56" } } },
    { u"1.234.56", false, { { u"1234.56" } } },
    { u"1'234.50 CHF", false, { { u"1234.5", u"CHF" } } },
    { u"12,-", false, { { u"12" } } },
    { u"12,--", false, { { u"12" } } },
    { u"12,- €", false, { { u"12", u"EUR", false, u"12,- €" } } },
    { u"-12,50", false, { { u"-12.5" } } },
    { u"−12,50", false, { { u"-12.5" } } },
    { u"– 12,50", false, { { u"-12.5", nullptr, false, u"– 12,50" } } },
    { u"12,50- ", false, { { u"-12.5", nullptr, false, u"12,50-" } } },
    { u"12,50-", false, { { u"-12.5" } } },
    { u"-12,50-", false, { { u"-12.5" } } },
    { u"Summe 12,50-EUR", false, { { u"-12.5", u"EUR" } } },
    { u"19,00 %", false, {} },
    { u"19,00%", false, {} },
    { u"7,5 %", false, {} },
    { u"12,5", false, {} },
    { u"1.234", false, {} },
    { u"1.234 €", false, { { u"1234", u"EUR", true } } },
    { u"1 234,56", false, { { u"234.56", nullptr, false, u"234,56" } } },
    { u"1 234,56", true, { { u"1234.56", nullptr, false, u"1 234,56" } } },
    { u"1\u00a0234,56 €", true, { { u"1234.56", u"EUR" } } },
    { u"1 234 567,89", true, { { u"1234567.89" } } },
    { u"1.234.567", false, {} },
    { u"1.234.567 €", false, { { u"1234567", u"EUR", true } } },
    { u"$5", false, { { u"5", u"USD", true } } },
    { u"5 $", false, { { u"5", u"USD", true } } },
    { u"5 US$", false, {} },
    { u"12,50 Euro", false, { { u"12.5", nullptr, false, u"12,50" } } },
    { u"12,50EURO", false, {} },
    { u"Nr12,50", false, {} },
    { u"A12,50", false, {} },
    { u"1,5 €", false, {} },
    { u"12,50 € 30 €", false, { { u"12.5", u"EUR", false, u"12,50 €" }, { u"30", u"EUR", true, u"30 €" } } },
    { u"€ 1 000", false, { { u"1", u"EUR", true, u"€ 1" } } },
    { u"€ 1 000", true, { { u"1", u"EUR", true, u"€ 1" } } },
    { u"CA$ 10,00", false, { { u"10", u"CAD" } } },
    { u"A$10.00", false, { { u"10", u"AUD" } } },
    { u"£3.20", false, { { u"3.2", u"GBP" } } },
    { u"SFr. 8.40", false, { { u"8.4", u"CHF" } } },
    { u"8,40 Fr.", false, { { u"8.4", u"CHF" } } },
    { u"45,00 zł", false, { { u"45", u"PLN" } } },
    { u"Netto 100,00 MwSt 19,00 Brutto 119,00", false, { { u"100" }, { u"19" }, { u"119" } } },
};

} // namespace

TEST(AmountParserTest, AmountsOfTexts)
{
    for (const AmountCase &example : amountCases) {
        const QString text = QString::fromUtf16(example.text);
        const QList<AmountToken> tokens = AmountParser::amounts(text, { example.spaceGrouping });
        // Built ahead of the checks so that a wrong count also shows what was found.
        const std::string context = text.toStdString() + (example.spaceGrouping ? " (space grouping)" : "")
            + " gave " + describe(text, tokens);
        // Must stop the test, not just record a failure: the loop below indexes the tokens by the
        // expected count. Later rows then go unread.
        ASSERT_EQ(size_t(tokens.size()), example.tokens.size()) << context;
        for (size_t i = 0; i < example.tokens.size(); ++i) {
            const ExpectedToken &expected = example.tokens[i];
            const AmountToken &token = tokens[qsizetype(i)];
            EXPECT_EQ(token.value, *Decimal::parse(QString::fromUtf16(expected.value))) << context;
            EXPECT_EQ(token.currency,
                expected.currency ? std::optional(QString::fromUtf16(expected.currency)) : std::nullopt)
                << context;
            EXPECT_EQ(token.isWhole, expected.isWhole) << context;
            if (expected.matched) {
                // Pins the range as well as the value: for "12,50- " it takes in the trailing
                // minus but not the space after it.
                EXPECT_EQ(text.mid(token.range.location, token.range.length).toStdString(),
                    QString::fromUtf16(expected.matched).toStdString())
                    << context;
            }
        }
    }
}

TEST(AmountParserTest, CurrencyCodes)
{
    // Optional on both sides, so that absent text is a case apart from empty or blank text; all
    // three give no code, as does the unlisted "DM". Surrounding blanks and letter case do not
    // matter: " eur\t" gives EUR.
    const std::pair<std::optional<QString>, std::optional<QString>> cases[] = {
        { u"€"_qs, u"EUR"_qs },
        { u" eur\t"_qs, u"EUR"_qs },
        { u"Fr."_qs, u"CHF"_qs },
        { u"SFr"_qs, u"CHF"_qs },
        { u"zł"_qs, u"PLN"_qs },
        { u"C$"_qs, u"CAD"_qs },
        { u"$"_qs, u"USD"_qs },
        { u"a$"_qs, u"AUD"_qs },
        { u"£"_qs, u"GBP"_qs },
        { u""_qs, std::nullopt },
        { u"  "_qs, std::nullopt },
        { u"DM"_qs, std::nullopt },
        { std::nullopt, std::nullopt },
    };
    for (const auto &[text, code] : cases)
        EXPECT_EQ(AmountParser::currencyCode(text), code) << text.value_or(u"(absent)"_qs).toStdString();
}
