// The token makers read through the look-alike table: the reading each amount, date and IBAN takes, its cost,
// and what stays as printed; and the label words of the lexicon read through it.
#include "Murello/AmountParser.h"
#include "Murello/Lexicon.h"
#include "Murello/Lookalikes.h"
#include "Murello/ValueParsers.h"

#include <gtest/gtest.h>

using namespace Murello;

namespace {

struct AmountReadingCase
{
    const char16_t *text;
    // The amount with cents read through the table, or nullptr where none is.
    const char16_t *value;
    int cost;
};

const AmountReadingCase amountReadingCases[] = {
    // The decimal comma read as a blank at the line's end.
    { u"SUMME EUR 12 47", u"12.47", 1 },
    { u"Summe 12 47 EUR", u"12.47", 1 },
    // A blank read after the comma.
    { u"Betrag 48, 77", u"48.77", 1 },
    // A zero of the cents read as the letter O, once or twice.
    { u"Zu zahlen 8,O0", u"8", 1 },
    { u"Total 8,OO", u"8", 2 },
    { u"Summe 8,o0", u"8", 1 },
    // As printed: nothing taken, nothing paid.
    { u"Summe 12,47", u"12.47", 0 },
    // A blank between numbers inside the line is no comma; letters in the integer part stay letters.
    { u"2 Stück 12 47 Artikel", nullptr, 0 },
    { u"Summe O8,50", nullptr, 0 },
};

TEST(LookalikeReadingsTest, AmountsReadThroughTheTable)
{
    for (const AmountReadingCase &example : amountReadingCases) {
        const QString text = QString::fromUtf16(example.text);
        const QList<AmountToken> tokens = AmountParser::amounts(text, {}, Lookalikes::Read::throughTable);
        const auto withCents
            = std::find_if(tokens.cbegin(), tokens.cend(), [](const AmountToken &token) { return !token.isWhole; });
        if (!example.value) {
            EXPECT_EQ(withCents, tokens.cend()) << text.toStdString();
            continue;
        }
        ASSERT_NE(withCents, tokens.cend()) << text.toStdString();
        EXPECT_EQ(withCents->value, *Decimal::parse(QString::fromUtf16(example.value))) << text.toStdString();
        EXPECT_EQ(withCents->cost, example.cost) << text.toStdString();
        // The token's place is the place of what was shown.
        EXPECT_LE(withCents->range.end(), text.size()) << text.toStdString();
    }
}

TEST(LookalikeReadingsTest, AmountsAsPrintedTakeNothing)
{
    EXPECT_TRUE(AmountParser::amounts(u"Zu zahlen 8,O0"_qs).isEmpty());
    const QList<AmountToken> whole = AmountParser::amounts(u"SUMME EUR 12 47"_qs);
    ASSERT_EQ(whole.size(), 1);
    EXPECT_TRUE(whole[0].isWhole);
    EXPECT_EQ(whole[0].cost, 0);
}

struct DateReadingCase
{
    const char16_t *folded;
    // The day read through the table, "" where none is.
    const char *day;
    int cost;
};

const DateReadingCase dateReadingCases[] = {
    { u"datum l4.05.2020", "2020-05-14", 1 },
    { u"25.o2.2020 14:52", "2020-02-25", 1 },
    { u"i2.03.2024", "2024-03-12", 2 },
    { u"25.02.2020", "2020-02-25", 0 },
    // A separator lost or read amiss.
    { u"1402.2020", "2020-02-14", 1 },
    { u"09:48 02.03,2020", "2020-03-02", 1 },
    // The letters are read for digits in a dotted date's shape only.
    { u"l402.2020", "", 0 },
    // Fewer than four digits: a word, not a date.
    { u"lo.o5.2o", "", 0 },
    // Inside a word the letters stay letters.
    { u"artikel4.05.2020", "2020-05-04", 0 },
};

TEST(LookalikeReadingsTest, DatesReadThroughTheTable)
{
    for (const DateReadingCase &example : dateReadingCases) {
        const QString folded = QString::fromUtf16(example.folded);
        const QList<DateToken> tokens = ValueParsers::dates(folded, 2024, Lookalikes::Read::throughTable);
        if (!*example.day) {
            EXPECT_TRUE(tokens.isEmpty()) << folded.toStdString();
            continue;
        }
        ASSERT_EQ(tokens.size(), 1) << folded.toStdString();
        const ReceiptDay &day = tokens[0].day;
        EXPECT_EQ(QDate(int(day.year), int(day.month), int(day.day)).toString(Qt::ISODate).toStdString(), example.day)
            << folded.toStdString();
        EXPECT_EQ(tokens[0].cost, example.cost) << folded.toStdString();
    }
    // As printed, the misread one is the 4th.
    const QList<DateToken> printed = ValueParsers::dates(u"datum l4.05.2020"_qs, 2024);
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0].day.day, 4);
}

TEST(LookalikeReadingsTest, IBANsCarryTheCostOfTheirRepair)
{
    const std::pair<const char16_t *, int> cases[] = {
        { u"IBAN DE89 3704 0044 0532 0130 00", 0 },
        { u"IBAN 0E89 3704 0044 0532 0130 00", 1 },
        { u"IBAN DE89 37O4 OO44 O532 O13O OO", 8 },
    };
    for (const auto &[text, cost] : cases) {
        const QList<IdentifierToken> found = ValueParsers::ibans(QString::fromUtf16(text));
        ASSERT_EQ(found.size(), 1) << QString::fromUtf16(text).toStdString();
        EXPECT_EQ(found[0].value, u"DE89370400440532013000"_qs);
        EXPECT_EQ(found[0].cost, cost) << QString::fromUtf16(text).toStdString();
    }
}

} // namespace

// The label words of the lexicon take the table's label readings: a tax word, a total word and the "Id" of a VAT
// identifier's label read with a letter amiss are still the word; other words that share letters are not.
struct LabelReadingCase
{
    Pattern pattern;
    const char16_t *folded;
    bool matches;
};

const LabelReadingCase labelReadingCases[] = {
    { Pattern::taxWord, u"mwst 19 %", true },
    { Pattern::taxWord, u"must 19 %", true },
    { Pattern::taxWord, u"hwst 19 %", true },
    { Pattern::taxWord, u"mhst 19 %", true },
    { Pattern::taxWord, u"mw5t 19 %", true },
    { Pattern::taxWord, u"rnwst 19 %", true },
    { Pattern::taxWord, u"mist 19 %", false },
    { Pattern::bareTotalLabel, u"5umme 12,40", true },
    { Pattern::bareTotalLabel, u"svmme 12,40", true },
    { Pattern::bareTotalLabel, u"surnrne 12,40", true },
    { Pattern::bareTotalLabel, u"sumnc 12,40", true },
    { Pattern::bareTotalLabel, u"sonne 12,40", false },
    { Pattern::vatIDLabel, u"ust-1d de123456789", true },
    { Pattern::vatIDLabel, u"ust-ld de123456789", true },
    { Pattern::vatIDLabel, u"ust-od de123456789", false },
};

TEST(LookalikeReadingsTest, LabelWordsTakeTheTablesReadings)
{
    for (const LabelReadingCase &example : labelReadingCases) {
        EXPECT_EQ(Lexicon::regex(example.pattern).isMatchedIn(QString::fromUtf16(example.folded)), example.matches)
            << Lexicon::name(example.pattern).toStdString() << ": " << QString::fromUtf16(example.folded).toStdString();
    }
    EXPECT_EQ(Lookalikes::labelPattern(u"mwst"_qs), u"(?:m|n|h|rn)[wuh][s5]t"_qs);
}
