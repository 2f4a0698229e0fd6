// The amounts of a document: their labels, roles and currencies, and the gross total chosen from labelled
// totals, VAT-table rows and payment codes, over small typed pages.
#include "GridPageSupport.h"
#include "MurelloTestSupport.h"

#include "Murello/AmountAnalyzer.h"
#include "Murello/Murello.h"
#include "Murello/ReceiptAnalysis.h"

#include <gtest/gtest.h>

using namespace Murello;
using namespace MurelloTest;

namespace {

ReceiptPage preparedPage(const QStringList &lines, QList<ReceiptPaymentCode> codes = {},
    std::optional<QString> country = u"DE"_qs)
{
    ReceiptPage view(gridLayout({ lines }), std::move(codes), gridContext(std::move(country)));
    return view;
}

// The total the lines give, if any; and the one a case expects, none for a null.
std::optional<Decimal> grossOf(const QStringList &lines)
{
    const AmountAnalysis analysis = AmountAnalyzer(preparedPage(lines)).analyze(std::nullopt);
    return analysis.amounts ? std::optional<Decimal>(analysis.amounts->gross) : std::nullopt;
}

std::optional<Decimal> expectedGross(const char *gross)
{
    return gross ? std::optional<Decimal>(dec(gross)) : std::nullopt;
}

ReceiptPaymentCode codeFor(const char *amount, const char *currency)
{
    ReceiptPaymentCode code;
    code.amount = dec(amount);
    code.currencyCode = QString::fromLatin1(currency);
    return code;
}

std::string textOf(const QStringList &lines)
{
    return lines.join(u" / "_qs).toStdString();
}

} // namespace

TEST(AmountCandidatesTest, LabelsAndRoles)
{
    using K = AmountRole::Kind;
    const struct
    {
        QStringList lines;
        int index;
        QString label;
        AmountRole role;
        bool isBase;
    } cases[] = {
        { { u"Gesamtbetrag: 119,00"_qs }, 0, u"gesamtbetrag"_qs, AmountRole::gross(2), false },
        { { u"Total 119,00"_qs }, 0, u"total"_qs, AmountRole::gross(1), false },
        { { u"19 % MwSt auf 100,00"_qs }, 0, u"19 % mwst auf"_qs, {}, true },
        { { u"Netto 100,00 MwSt 19,00"_qs }, 0, u"netto"_qs, { K::net, 0 }, false },
        { { u"Netto 100,00 MwSt 19,00"_qs }, 1, u"mwst"_qs, { K::tax, 0 }, false },
        // Between two amounts without words the label is the text before the first one.
        { { u"Summe 10,00 / 12,00"_qs }, 1, u"summe"_qs, AmountRole::gross(1), false },
        // A segment of amounts only takes the leftmost labelled segment of its row.
        { { u"Zu zahlen          Karte     119,00 EUR"_qs }, 0, u"zu zahlen"_qs, AmountRole::gross(2), false },
        // Base amounts end in "auf", "on" and the like even inside a longer word.
        { { u"Position 12,00"_qs }, 0, u"position"_qs, {}, true },
        { { u"*** 12,00"_qs }, 0, QString(), {}, false },
        // The header above a column labels a bare amount.
        { { u"Artikel          Betrag"_qs, u"                 12,00"_qs }, 0, u"betrag"_qs, AmountRole::gross(1),
            false },
        // A speck or two read as letters before a bare total word still leave it the label; a subtotal's
        // abbreviation does not.
        { { u"EU SUMME IAINAET     28,81"_qs }, 0, u"eu summe iainaet"_qs, AmountRole::gross(1), false },
        { { u"e Total     12,00"_qs }, 0, u"e total"_qs, AmountRole::gross(1), false },
        { { u"Zw Summe     12,00"_qs }, 0, u"zw summe"_qs, {}, false },
        { { u"Nur Summe     12,00"_qs }, 0, u"nur summe"_qs, {}, false },
        // A lone letter before the amount is a speck beside it: the label stands left of it. Alone, it stays.
        { { u"ae SUMME EUR .     r 27,12"_qs }, 0, u"ae summe eur"_qs, AmountRole::gross(1), false },
        { { u"A 12,90"_qs }, 0, u"a"_qs, {}, false },
        // A lone mark that is no letter leaves the label to the column header.
        { { u"Artikel          Betrag"_qs, u"                 # 12,00"_qs }, 0, u"betrag"_qs, AmountRole::gross(1), false },
    };
    for (const auto &c : cases) {
        const ReceiptPage view = preparedPage(c.lines);
        const QList<AmountCandidate> candidates = AmountAnalyzer(view).candidates();
        ASSERT_GT(candidates.size(), c.index) << textOf(c.lines);
        const AmountCandidate &candidate = candidates[c.index];
        EXPECT_EQ(candidate.label, c.label) << textOf(c.lines);
        EXPECT_EQ(candidate.role, c.role) << textOf(c.lines);
        EXPECT_EQ(candidate.isBase, c.isBase) << textOf(c.lines);
        EXPECT_EQ(candidate.value, candidate.token.value);
        EXPECT_EQ(candidate.evidence.size(), 1) << textOf(c.lines);
    }
}

TEST(AmountCandidatesTest, ColumnHeaderCurrencyReachesTwentyFiveRowsOnOnePage)
{
    QStringList lines { u"Artikel               (EUR)"_qs, u"Menge"_qs };
    for (int i = 0; i < 26; ++i)
        lines.append(u"Posten %1              %2,50"_qs.arg(i).arg(10 + i));
    const ReceiptPage view = preparedPage(lines);
    const QList<AmountCandidate> candidates = AmountAnalyzer(view).candidates();
    ASSERT_EQ(candidates.size(), 26);
    // The header row is row 0; the amounts stand in rows 2 to 27, so rows 2 to 25 see it within 25 rows.
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        EXPECT_EQ(candidates[i].currency, i < 24 ? std::optional<QString>(u"EUR"_qs) : std::nullopt)
            << "row " << candidates[i].segment.row;
    }

    // A header that holds an amount itself gives nothing, nor does one on the page before.
    const ReceiptPage withAmount = preparedPage({ u"Preis (EUR) 5,00"_qs, u"           12,00"_qs });
    EXPECT_FALSE(AmountAnalyzer(withAmount).candidates().last().currency.has_value());
    ReceiptPage twoPages(gridLayout({ { u"                      (EUR)"_qs }, { u"Posten                12,50"_qs } }),
        {}, gridContext());
    ASSERT_EQ(AmountAnalyzer(twoPages).candidates().size(), 1);
    EXPECT_FALSE(AmountAnalyzer(twoPages).candidates().first().currency.has_value());
}

TEST(AmountCandidatesTest, CurrencyOfACandidateAndOfTheDocument)
{
    const ReceiptPage stated = preparedPage({ u"Currency: CHF"_qs, u"Total 12,00 €"_qs, u"Items 3,00"_qs });
    EXPECT_EQ(AmountAnalyzer(stated).statedCurrency(), u"CHF"_qs);
    const QList<AmountCandidate> candidates = AmountAnalyzer(stated).candidates();
    ASSERT_EQ(candidates.size(), 2);
    EXPECT_EQ(AmountAnalyzer(stated).currency(candidates[0], AmountAnalyzer(stated).statedCurrency()), u"EUR"_qs);
    EXPECT_EQ(AmountAnalyzer(stated).currency(candidates[1], AmountAnalyzer(stated).statedCurrency()), u"CHF"_qs);

    // A code word in the label, then a currency in the row, then the most frequent one of the document.
    const ReceiptPage rows = preparedPage(
        { u"Betrag USD 40,00"_qs, u"Netto 10,00     12,00 CHF"_qs, u"A 1,00 £"_qs, u"B 2,00 £"_qs, u"C 3,00"_qs });
    const QList<AmountCandidate> all = AmountAnalyzer(rows).candidates();
    ASSERT_EQ(all.size(), 6);
    EXPECT_FALSE(AmountAnalyzer(rows).statedCurrency().has_value());
    EXPECT_EQ(AmountAnalyzer(rows).currency(all[0], std::nullopt), u"USD"_qs);
    EXPECT_EQ(AmountAnalyzer(rows).currency(all[1], std::nullopt), u"CHF"_qs);
    EXPECT_EQ(AmountAnalyzer(rows).currency(all[5], std::nullopt), u"GBP"_qs);
    EXPECT_EQ(AmountAnalyzer(rows).currency(all[5], u"PLN"_qs), u"PLN"_qs);
    EXPECT_FALSE(AmountAnalyzer(preparedPage({ u"Summe 3,00"_qs })).currency(
        AmountAnalyzer(preparedPage({ u"Summe 3,00"_qs })).candidates().first(), std::nullopt));
}

TEST(AmountCandidatesTest, StatedInclusiveRate)
{
    const std::pair<QString, std::optional<Decimal>> cases[] = {
        { u"Gesamt 107,00 inkl. 7 % MwSt"_qs, dec("0.07") },
        { u"Gesamt 100,00 inkl. 0 % MwSt"_qs, Decimal(0) },
        { u"Gesamt 111,00 inkl. 11 % MwSt"_qs, std::nullopt },
        { u"Gesamt 119,00 zzgl. 19 % MwSt"_qs, std::nullopt },
    };
    for (const auto &[line, rate] : cases)
        EXPECT_EQ(AmountAnalyzer(preparedPage({ line })).statedInclusiveRate(), rate) << line.toStdString();

    ReceiptPaymentCode code;
    code.vatRates = { dec("19") };
    EXPECT_EQ(AmountAnalyzer(preparedPage({ u"Gesamt 10,00"_qs }, { code })).statedInclusiveRate(), dec("0.19"));
    code.vatRates = { dec("19"), dec("7") };
    EXPECT_FALSE(AmountAnalyzer(preparedPage({ u"Gesamt 10,00"_qs }, { code })).statedInclusiveRate().has_value());
}

TEST(AmountAnalysisTest, VATTableRowGivesTheTotalAndItsLine)
{
    const ReceiptPage view = preparedPage({
        u"Rechnung"_qs,
        u"MwSt-Satz    Netto    MwSt     Gesamtbetrag"_qs,
        u"19 %         100,00   19,00    Gesamtbetrag 119,00"_qs,
    });
    const AmountAnalysis analysis = AmountAnalyzer(view).analyze(std::nullopt);
    ASSERT_TRUE(analysis.amounts.has_value());
    EXPECT_EQ(analysis.amounts->gross, dec("119"));
    EXPECT_EQ(analysis.amounts->taxLines, (QList<ReceiptTaxLine> { { dec("0.19"), dec("100"), dec("19") } }));
    EXPECT_TRUE(analysis.amounts->isConsistent);
    EXPECT_FALSE(analysis.amounts->taxLinesAreDerived);
    EXPECT_DOUBLE_EQ(analysis.amounts->confidence, 0.95);
    EXPECT_FALSE(analysis.isNegative);
}

TEST(AmountAnalysisTest, RowsThatDoNotAddUpUseTheirOwnRoles)
{
    // 20 is more than 0.3 of 50 and 100 + 19 misses 119.03 by three cents: no row option either time, so the
    // bare total word gives the only option, and 50 and 20 stay item prices rather than a net and its tax. 50 and
    // 14 add up, but at no rate: the total stands as read and asks for its rate.
    const std::tuple<QStringList, const char *, double> cases[] = {
        { { u"Posten 50,00     20,00     Summe 70,00"_qs }, "70", 0.6 },
        { { u"Posten 50,00     14,00     Summe 64,00"_qs }, "64", 0.6 },
        { { u"Netto 100,00   MwSt 19,00   Summe 119,03"_qs }, "119.03", 0.6 },
    };
    for (const auto &[lines, gross, confidence] : cases) {
        const AmountAnalysis analysis = AmountAnalyzer(preparedPage(lines)).analyze(std::nullopt);
        ASSERT_TRUE(analysis.amounts.has_value()) << textOf(lines);
        EXPECT_EQ(analysis.amounts->gross, dec(gross)) << textOf(lines);
        EXPECT_DOUBLE_EQ(analysis.amounts->confidence, confidence) << textOf(lines);
    }
}

TEST(AmountAnalysisTest, PaymentCodeAloneGivesTheTotal)
{
    const struct
    {
        QStringList lines;
        double currencyConfidence;
    } cases[] = {
        { {}, 0.7 },
        { { u"Bitte überweisen Sie den Betrag"_qs }, 0.7 },
        { { u"Currency: CHF"_qs }, 0.9 },
    };
    for (const auto &c : cases) {
        const AmountAnalysis analysis = AmountAnalyzer(preparedPage(c.lines, { codeFor("50.00", "CHF") })).analyze({});
        ASSERT_TRUE(analysis.amounts.has_value()) << textOf(c.lines);
        EXPECT_EQ(analysis.amounts->gross, dec("50"));
        ASSERT_TRUE(analysis.currency.has_value());
        EXPECT_EQ(analysis.currency->value, u"CHF"_qs);
        EXPECT_DOUBLE_EQ(analysis.currency->confidence, c.currencyConfidence);
        EXPECT_TRUE(analysis.currency->evidence.isEmpty());
        EXPECT_FALSE(analysis.otherCurrency.has_value());
        EXPECT_FALSE(analysis.isNegative);
    }
    // A code without an amount or with zero gives no option, and nothing else is on the page.
    EXPECT_FALSE(AmountAnalyzer(preparedPage({}, { ReceiptPaymentCode() })).analyze({}).amounts.has_value());
    EXPECT_FALSE(AmountAnalyzer(preparedPage({}, { codeFor("0", "EUR") })).analyze({}).amounts.has_value());
}

TEST(AmountAnalysisTest, UnlabelledAmountWithCurrencyIsTheLastResort)
{
    // The largest amount with a currency is kept at 0.7 when a VAT line read from the page explains it; an
    // unexplained last resort is too unsure to report, currency included.
    const AmountAnalysis explained
        = AmountAnalyzer(preparedPage({ u"Kaffee 3,20 €"_qs, u"Kuchen 11,90 €"_qs, u"MwSt 19 % 10,00 1,90"_qs })).analyze({});
    ASSERT_TRUE(explained.amounts.has_value());
    EXPECT_EQ(explained.amounts->gross, dec("11.90"));
    EXPECT_TRUE(explained.amounts->isConsistent);
    EXPECT_DOUBLE_EQ(explained.amounts->confidence, 0.7);
    EXPECT_EQ(explained.currency->value, u"EUR"_qs);
    EXPECT_DOUBLE_EQ(explained.currency->confidence, 0.9);

    const AmountAnalysis unexplained = AmountAnalyzer(preparedPage({ u"Kaffee 3,20 €"_qs, u"Kuchen 4,10 €"_qs })).analyze({});
    EXPECT_FALSE(unexplained.amounts.has_value());
    EXPECT_FALSE(unexplained.currency.has_value());
    // No currency at all: nothing to fall back on.
    EXPECT_FALSE(AmountAnalyzer(preparedPage({ u"Kaffee 3,20"_qs })).analyze({}).amounts.has_value());
}

TEST(AmountAnalysisTest, NegativeTotalMakesACreditNote)
{
    ReceiptPage view(
        // No title says what the document is: only its total can.
        gridLayout({ { u"Beleg"_qs, u"Netto -100,00"_qs, u"MwSt 19 % -19,00"_qs, u"Gesamtbetrag -119,00 EUR"_qs } }),
        {}, gridContext());
    const ReceiptReading reading = analyzeReceipt(view, ReceiptTextSource::pdfText, 1);
    ASSERT_TRUE(reading.amounts.has_value());
    EXPECT_EQ(reading.amounts->gross, dec("119"));
    ASSERT_TRUE(reading.documentKind.has_value());
    EXPECT_EQ(reading.documentKind->value, ReceiptDocumentKind::creditNote);
    EXPECT_DOUBLE_EQ(reading.documentKind->confidence, 0.7);
    EXPECT_EQ(reading.documentKind->evidence, reading.amounts->evidence);
    EXPECT_FALSE(reading.documentKind->evidence.isEmpty());

    // A positive total leaves the kind open.
    ReceiptPage positive(gridLayout({ { u"Gesamtbetrag 119,00 EUR"_qs } }), {}, gridContext());
    EXPECT_FALSE(analyzeReceipt(positive, ReceiptTextSource::pdfText, 1).documentKind.has_value());
}

TEST(AmountAnalysisTest, ARefundsVATLineWithEveryAmountNegativeIsReadByItsSizes)
{
    // A till's receipt for goods taken back: its total and its VAT line printed negative. The total made a credit
    // note, but its VAT line was passed over, and the draft had no rate.
    ReceiptPage view(gridLayout({ { u"RÜCKGABE"_qs, u"T-Shirt Basic              -19,99"_qs,
                                 u"Summe           EUR       -19,99"_qs, u"Rückerstattung Karte      -19,99"_qs,
                                 u"MwSt 16%   Netto -17,23   MwSt -2,76"_qs } }),
        {}, gridContext());
    const ReceiptReading reading = analyzeReceipt(view, ReceiptTextSource::ocr, 1);
    ASSERT_TRUE(reading.amounts.has_value());
    EXPECT_EQ(reading.amounts->gross, dec("19.99"));
    EXPECT_EQ(reading.amounts->taxLines, (QList<ReceiptTaxLine> { { dec("0.16"), dec("17.23"), dec("2.76") } }));
    EXPECT_TRUE(reading.amounts->isConsistent);
    ASSERT_TRUE(reading.documentKind.has_value());
    EXPECT_EQ(reading.documentKind->value, ReceiptDocumentKind::creditNote);
}

TEST(AmountAnalysisTest, EqualScoresPreferTheLargerTotal)
{
    // Two full totals on one row, with nothing to tell them apart but their values.
    const AmountAnalysis analysis
        = AmountAnalyzer(preparedPage({ u"Gesamtbetrag 80,00 €     Gesamtbetrag 95,00 €"_qs })).analyze({});
    ASSERT_TRUE(analysis.amounts.has_value());
    EXPECT_EQ(analysis.amounts->gross, dec("95"));
}

TEST(AmountAnalysisTest, TotalsLowOnTheLastPageWithTheirCurrencyWin)
{
    // Two full totals: the larger would win a tie, so the smaller one wins only by where and how it stands.
    QStringList low { u"Gesamtbetrag 95,00 €"_qs };
    for (int i = 0; i < 16; ++i)
        low.append(u"Position %1"_qs.arg(i));
    low.append(u"Gesamtbetrag 80,00 €"_qs);
    const struct
    {
        const char *name;
        QList<QStringList> pages;
        const char *gross;
    } cases[] = {
        { "below the top 40 %", { low }, "80" },
        { "on the last page", { { u"Gesamtbetrag 95,00 €"_qs }, { u"Gesamtbetrag 80,00 €"_qs } }, "80" },
        { "with its currency", { { u"Gesamtbetrag 95,00"_qs, u"Gesamtbetrag 80,00 €"_qs } }, "80" },
        { "all alike", { { u"Gesamtbetrag 80,00 €"_qs, u"Gesamtbetrag 95,00 €"_qs } }, "95" },
    };
    for (const auto &c : cases) {
        ReceiptPage view(gridLayout(c.pages), {}, gridContext());
        const AmountAnalysis analysis = AmountAnalyzer(view).analyze({});
        ASSERT_TRUE(analysis.amounts.has_value()) << c.name;
        EXPECT_EQ(analysis.amounts->gross, dec(c.gross)) << c.name;
    }
}

TEST(AmountAnalysisTest, SecondCurrencyOnTheSameRow)
{
    const AmountAnalysis analysis
        = AmountAnalyzer(preparedPage({ u"Gesamtbetrag 100,00 EUR     Gesamtbetrag 96,50 CHF"_qs })).analyze({});
    ASSERT_TRUE(analysis.amounts.has_value());
    EXPECT_EQ(analysis.amounts->gross, dec("100"));
    ASSERT_TRUE(analysis.currency.has_value());
    EXPECT_EQ(analysis.currency->value, u"EUR"_qs);
    EXPECT_DOUBLE_EQ(analysis.currency->confidence, 0.9);
    EXPECT_EQ(analysis.otherCurrency, (ReceiptMoney { u"CHF"_qs, dec("96.5") }));

    // On another row the second total is no second currency.
    const AmountAnalysis apart
        = AmountAnalyzer(preparedPage({ u"Gesamtbetrag 100,00 EUR"_qs, u"Gesamtbetrag 96,50 CHF"_qs })).analyze({});
    EXPECT_FALSE(apart.otherCurrency.has_value());
}

TEST(AmountAnalysisTest, TheStandardStepsRunTheAnalyzer)
{
    const ReceiptReading reading = analyzeLayout({ gridPage({ u"Summe 23,80 EUR"_qs, u"inkl. 19 % MwSt 3,80"_qs }) }, 1,
        {}, gridContext());
    ASSERT_TRUE(reading.amounts.has_value());
    EXPECT_EQ(reading.amounts->gross, dec("23.80"));
    EXPECT_EQ(reading.currencyCode->value, u"EUR"_qs);
}

TEST(AmountAnalysisTest, AnItemThatCostsAsMuchAsOneRatesRowIsNoRivalToTheTotalTheTableMeets)
{
    const ReceiptPage agreeing = preparedPage({
        u"Zeitschriften                 6,83"_qs,
        u"SUMME EUR                    36,20"_qs,
        u"Mastercard     EUR     36,20"_qs,
        u"MwSt     NETTO     MwSt     UMSATZ"_qs,
        u"B 7%     27,45     1,92     29,37"_qs,
        u"C 19%     5,74     1,09      6,83"_qs,
    });
    const AmountAnalysis agreed = AmountAnalyzer(agreeing).analyze(std::nullopt);
    ASSERT_TRUE(agreed.amounts.has_value());
    EXPECT_EQ(agreed.amounts->gross, dec("36.20"));
    EXPECT_TRUE(agreed.amounts->isConsistent);
}

TEST(AmountAnalysisTest, TheRowOfOneRateInATableOfSeveralEndsInThatRatesGrossNotInTheTotal)
{
    // A discounter prints each rate's row with its gross. A digit of the 19 % row read wrong leaves the 7 %
    // row the only one to add up: its gross was taken for the total and shown as consistent.
    const ReceiptPage misread = preparedPage({
        u"Bananen                      1,19 A"_qs,
        u"Bier 6x0,5                   4,99 B"_qs,
        u"Pfand                        0,48 B"_qs,
        u"Zwischensumme                6,66"_qs,
        u"Leergut                     -0,25 B"_qs,
        u"Summe                        6,41"_qs,
        u"Bar                         20,00"_qs,
        u"Rückgeld                    13,59"_qs,
        u"A 7%   Netto 1,11  MwSt 0,08  Brutto 1,19"_qs,
        u"B 19%  Netto 4,55  MwSt 0,87  Brutto 5,22"_qs,
    });
    const AmountAnalysis analysis = AmountAnalyzer(misread).analyze(std::nullopt);
    ASSERT_TRUE(analysis.amounts.has_value());
    EXPECT_EQ(analysis.amounts->gross, dec("6.41"));
    EXPECT_FALSE(analysis.amounts->isConsistent);

    // Read right, the table agrees with the total.
    const ReceiptPage read = preparedPage({
        u"Summe                        6,41"_qs,
        u"Bar                         20,00"_qs,
        u"A 7%   Netto 1,11  MwSt 0,08  Brutto 1,19"_qs,
        u"B 19%  Netto 4,39  MwSt 0,83  Brutto 5,22"_qs,
    });
    const AmountAnalysis agreeing = AmountAnalyzer(read).analyze(std::nullopt);
    ASSERT_TRUE(agreeing.amounts.has_value());
    EXPECT_EQ(agreeing.amounts->gross, dec("6.41"));
    EXPECT_EQ(agreeing.amounts->taxLines,
        (QList<ReceiptTaxLine> { { dec("0.07"), dec("1.11"), dec("0.08") }, { dec("0.19"), dec("4.39"), dec("0.83") } }));
    EXPECT_TRUE(agreeing.amounts->isConsistent);
}

TEST(AmountAnalysisTest, WithoutATotalWordTheTaxStatedForTheRateTellsTheTotalFromTheCashHandedOver)
{
    // A car park's ticket machine names its amount "Parkentgelt", and the largest amount on the ticket is
    // the coin handed over. The tax it states includes only the fee.
    const ReceiptPage parking = preparedPage({
        u"PARKHAUS LIBORI-GALERIE"_qs,
        u"Parkdauer 2 Std. 38 Min."_qs,
        u"Parkentgelt                 4,50 EUR"_qs,
        u"inkl. 19% MwSt              0,72 EUR"_qs,
        u"Bezahlt bar                 5,00 EUR"_qs,
        u"Rückgeld                    0,50 EUR"_qs,
    });
    const AmountAnalysis analysis = AmountAnalyzer(parking).analyze(std::nullopt);
    ASSERT_TRUE(analysis.amounts.has_value());
    EXPECT_EQ(analysis.amounts->gross, dec("4.50"));
    EXPECT_EQ(analysis.amounts->taxLines, (QList<ReceiptTaxLine> { { dec("0.19"), dec("3.78"), dec("0.72") } }));
    EXPECT_TRUE(analysis.amounts->isConsistent);

    // Tax that no amount of the ticket agrees with names no total: the cash handed over is not taken for one.
    const ReceiptPage disagreeing = preparedPage({
        u"Parkentgelt                 4,50 EUR"_qs,
        u"inkl. 19% MwSt              0,95 EUR"_qs,
        u"Bezahlt bar                 5,00 EUR"_qs,
        u"Rückgeld                    0,50 EUR"_qs,
    });
    EXPECT_FALSE(AmountAnalyzer(disagreeing).analyze(std::nullopt).amounts.has_value());
}

TEST(AmountAnalysisTest, AtALowRateTheTaxOfAnAmountAndTheTaxItHoldsMeetInOneCentAndTheTotalTellsThemApart)
{
    // 2.5 % of 13.75 and the 2.5 % held in 13.75 both come to 0.34: the row was read as a net of 13.75
    // alone, which no total meets, and the Swiss receipt lost its rates.
    const struct
    {
        const char *what;
        QStringList lines;
        const char *net;
    } cases[] = {
        { "gross and tax", { u"Total CHF                     24.35"_qs, u"MWST    Satz    Brutto    MWST"_qs,
                               u"1       2.5%    13.75     0.34"_qs, u"2       7.7%    10.60     0.76"_qs },
            "13.41" },
        { "net and tax", { u"Total CHF                     14.09"_qs, u"MWST    Satz    Netto    MWST"_qs,
                             u"1       2.5%    13.75     0.34"_qs },
            "13.75" },
    };
    for (const auto &c : cases) {
        const ReceiptPage view = preparedPage(c.lines, {}, u"CH"_qs);
        const AmountAnalysis analysis = AmountAnalyzer(view).analyze(std::nullopt);
        ASSERT_TRUE(analysis.amounts.has_value()) << c.what;
        ASSERT_FALSE(analysis.amounts->taxLines.isEmpty()) << c.what;
        EXPECT_EQ(analysis.amounts->taxLines.first().rate, dec("0.025")) << c.what;
        EXPECT_EQ(analysis.amounts->taxLines.first().net, dec(c.net)) << c.what;
        EXPECT_EQ(analysis.amounts->taxLines.first().tax, dec("0.34")) << c.what;
        EXPECT_TRUE(analysis.amounts->isConsistent) << c.what;
    }
}

TEST(AmountAnalysisTest, ATotalThePaymentConfirmsOutweighsTheSumOfATaxTableThatLeavesOutWhatBearsNoTax)
{
    // A gift card bears no VAT: the table's row that sums it up ("Gesamtbetrag") falls 50,00 short of the
    // total, and was taken for it, shown as consistent.
    const auto receipt = [](const QString &paid) {
        return QStringList { u"Milch                           0,99 B"_qs, u"Brot                            2,50 B"_qs,
            u"Amazon Gutscheinkarte          50,00"_qs, u"Wein                           12,00 A"_qs,
            u"SUMME                    EUR    65,49"_qs, paid, u"Steuer %      Netto    Steuer    Brutto"_qs,
            u"A= 19,0%      10,08      1,92     12,00"_qs, u"B=  7,0%       3,26      0,23      3,49"_qs,
            u"Gesamtbetrag  13,34      2,15     15,49"_qs };
    };
    const struct
    {
        const char *what;
        QString paid;
        const char *gross;
        bool consistent;
    } cases[] = {
        { "paid by card", u"Geg. EC-Karte            EUR    65,49"_qs, "65.49", false },
        { "paid in cash less the change", u"Bar 70,00   Rückgeld 4,51"_qs, "65.49", false },
        // The card paid the table's sum, one digit apart from the total's line: that line is the one misread.
        { "paid the table's sum", u"Geg. EC-Karte            EUR    15,49"_qs, "15.49", true },
    };
    const QList<ReceiptTaxLine> table {
        { dec("0.07"), dec("3.26"), dec("0.23") },
        { dec("0.19"), dec("10.08"), dec("1.92") },
    };
    for (const auto &c : cases) {
        const AmountAnalysis analysis = AmountAnalyzer(preparedPage(receipt(c.paid))).analyze(std::nullopt);
        ASSERT_TRUE(analysis.amounts.has_value()) << c.what;
        EXPECT_EQ(analysis.amounts->gross, dec(c.gross)) << c.what;
        EXPECT_EQ(analysis.amounts->taxLines, table) << c.what;
        EXPECT_EQ(analysis.amounts->isConsistent, c.consistent) << c.what;
        // The reason the user checks: what the table adds up to.
        if (!c.consistent) {
            EXPECT_EQ(analysis.amounts->doubts,
                (QList<ReceiptAmountDoubt> { { ReceiptAmountDoubt::Kind::taxLinesDisagree, dec("15.49") } }))
                << c.what;
        }
    }
}

TEST(AmountAnalysisTest, AnItemTheTaxTableAddsUpToIsNoTotalWhereThePaymentConfirmsTheTotalLine)
{
    // Stamps bear no VAT: the table names only the parcel's rate, and the parcel's own line adds up to it. It
    // was taken for the total and shown as consistent, over the total's line.
    const auto receipt = [](const QString &cash, const QString &change) {
        return QStringList { u"6 x Briefmarke 0,80           4,80 *"_qs, u"DHL Päckchen S                4,99 A"_qs,
            u"------------------------------"_qs, u"Summe                 EUR     9,79"_qs, cash, change,
            u"* umsatzsteuerfrei"_qs, u"A = 16% MwSt  Netto 4,30  MwSt 0,69"_qs };
    };
    const struct
    {
        const char *what;
        QString cash;
        QString change;
        const char *gross;
    } cases[] = {
        { "cash less the change", u"Bar          EUR    10,00"_qs, u"Rückgeld     EUR     0,21"_qs, "9.79" },
        { "the exact amount in cash", u"Bar          EUR     9,79"_qs, QString(), "9.79" },
        // Unconfirmed, the total's line still outweighs an item's.
        { "change that confirms no total", u"Bar          EUR    10,00"_qs, u"Rückgeld     EUR     1,21"_qs, "9.79" },
    };
    for (const auto &c : cases) {
        const AmountAnalysis analysis = AmountAnalyzer(preparedPage(receipt(c.cash, c.change))).analyze(std::nullopt);
        ASSERT_TRUE(analysis.amounts.has_value()) << c.what;
        EXPECT_EQ(analysis.amounts->gross, dec(c.gross)) << c.what;
        EXPECT_EQ(analysis.amounts->taxLines, (QList<ReceiptTaxLine> { { dec("0.16"), dec("4.30"), dec("0.69") } }))
            << c.what;
        // What the table leaves of the total is for the user to check.
        EXPECT_FALSE(analysis.amounts->isConsistent) << c.what;
    }
}

TEST(AmountAnalysisTest, AnItemsLineIsNoTotalThoughTheRatesReadAddUpToIt)
{
    // The tax word of the second rate read amiss ("HwS1"): the first rate's tax alone matched the newspaper's
    // line, which was taken for the total and shown as consistent.
    const AmountAnalysis analysis = AmountAnalyzer(preparedPage({ u"Kiosk 24"_qs, u"Zeitung                         1,90 B"_qs,
        u"Cola                            2,80 A"_qs, u"Summe                           4,70"_qs, u"MwSt 7%   0,12"_qs,
        u"HwS1 19%  0,45"_qs })).analyze(std::nullopt);
    ASSERT_TRUE(analysis.amounts.has_value());
    EXPECT_EQ(analysis.amounts->gross, dec("4.70"));
    EXPECT_FALSE(analysis.amounts->isConsistent);
}

TEST(AmountAnalysisTest, TheTableStandsAsPrintedBesideATotalItLeavesPartOf)
{
    // A tip bears no VAT: the table explains the meal, not the total paid, and its line was dropped.
    const AmountAnalysis analysis = AmountAnalyzer(preparedPage({ u"2 Lasagne                   21,00"_qs,
        u"2 Weinschorle               21,50"_qs, u"Zwischensumme               42,50"_qs,
        u"Trinkgeld                    4,50"_qs, u"Gesamt                      47,00"_qs,
        u"Kartenzahlung               47,00"_qs, u"MwSt 19%  Netto 35,71  MwSt 6,79"_qs })).analyze(std::nullopt);
    ASSERT_TRUE(analysis.amounts.has_value());
    EXPECT_EQ(analysis.amounts->gross, dec("47.00"));
    EXPECT_EQ(analysis.amounts->taxLines, (QList<ReceiptTaxLine> { { dec("0.19"), dec("35.71"), dec("6.79") } }));
    EXPECT_FALSE(analysis.amounts->taxLinesAreDerived);
    EXPECT_FALSE(analysis.amounts->isConsistent);
}

TEST(AmountAnalysisTest, ATotalsWordReadAmissStillLabelsIt)
{
    // The total's line, printed large, is the one most often misread; a taxi's fare is its total.
    const struct
    {
        QString label;
        const char *gross;
    } cases[] = {
        { u"SUMME"_qs, "18.40" },
        { u"Svmme"_qs, "18.40" },
        { u"5UMME"_qs, "18.40" },
        { u"Sumne"_qs, "18.40" },
        { u"SUMHE"_qs, "18.40" },
        { u"Fahrpreis"_qs, "18.40" },
        // A word that only looks like one labels nothing: no amount is told the total.
        { u"Sonne"_qs, nullptr },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(grossOf({ u"Strecke 7,3 km"_qs, c.label + u"            18,40 EUR"_qs,
                      u"Gegeben                     20,00 EUR"_qs }),
            expectedGross(c.gross))
            << c.label.toStdString();
    }
}

TEST(AmountAnalysisTest, TheTaxWordReadWithALetterAmissStillStatesTheTax)
{
    // A ticket's price with the tax it includes, its tax word misread as recognition does on thermal print: the
    // tax was no tax and the price no total.
    for (const QString &word : { u"Mw5t."_qs, u"MuSt"_qs, u"NwSt"_qs, u"MHST"_qs }) {
        SCOPED_TRACE(word.toStdString());
        const AmountAnalysis analysis = AmountAnalyzer(preparedPage({ u"Sparpreis"_qs, u"Preis                         29,90 EUR"_qs,
            u"enth. "_qs + word + u" 7%                 1,96 EUR"_qs })).analyze(std::nullopt);
        ASSERT_TRUE(analysis.amounts.has_value());
        EXPECT_EQ(analysis.amounts->gross, dec("29.90"));
        EXPECT_EQ(analysis.amounts->taxLines, (QList<ReceiptTaxLine> { { dec("0.07"), dec("27.94"), dec("1.96") } }));
        EXPECT_TRUE(analysis.amounts->isConsistent);
    }
}

TEST(AmountAnalysisTest, ADutchTotalIsTheTotal)
{
    // A Dutch till's "TOTAAL" was read as no total: the VAT table's sum, without the untaxed deposit, was taken.
    const AmountAnalysis analysis = AmountAnalyzer(preparedPage({ u"Albert Heijn"_qs, u"Brood volkoren            2,19"_qs,
        u"Kaas jong belegen         5,49"_qs, u"Bier 6x0,3                4,99"_qs, u"Statiegeld                0,60"_qs,
        u"TOTAAL                   13,27"_qs, u"PINNEN                   13,27"_qs, u"BTW      over      bedrag"_qs,
        u"9%        7,68      0,63"_qs, u"21%       4,99      0,87"_qs })).analyze(std::nullopt);
    ASSERT_TRUE(analysis.amounts.has_value());
    EXPECT_EQ(analysis.amounts->gross, dec("13.27"));
    for (const QString &label : { u"Te betalen"_qs, u"Totaalbedrag"_qs }) {
        const AmountAnalysis labelled = AmountAnalyzer(preparedPage({ u"Bakkerij Visser"_qs, u"Brood                     2,19"_qs,
            u"Krentenbollen             3,10"_qs, label + u"                5,29"_qs, u"Contant                  10,00"_qs })).analyze(std::nullopt);
        ASSERT_TRUE(labelled.amounts.has_value()) << label.toStdString();
        EXPECT_EQ(labelled.amounts->gross, dec("5.29")) << label.toStdString();
    }
}

TEST(AmountAnalysisTest, ATotalThatLostItsLastDigitIsWhatTheItemsAboveItAddUpTo)
{
    // The total's last digit lost at the edge of the roll: the receipt had no total at all.
    const auto receipt = [](const QString &total) {
        return QStringList { u"Eisdiele Dolomiti"_qs, u"2 Kugeln Waffel           2,40"_qs,
            u"1 Kugel Becher            1,20"_qs, u"Sahne extra               0,50"_qs, total,
            u"MwSt 7%                   0,27"_qs };
    };
    const AmountAnalysis cut = AmountAnalyzer(preparedPage(receipt(u"Summe EUR                 4,1"_qs))).analyze(std::nullopt);
    ASSERT_TRUE(cut.amounts.has_value());
    EXPECT_EQ(cut.amounts->gross, dec("4.10"));
    // Worked out, not read: for the user to check.
    EXPECT_FALSE(cut.amounts->isConsistent);

    // Items that add up to no amount beginning so leave the total open.
    const AmountAnalysis apart
        = AmountAnalyzer(preparedPage(receipt(u"Summe EUR                 4,3"_qs))).analyze(std::nullopt);
    EXPECT_FALSE(apart.amounts.has_value() && apart.amounts->gross == dec("4.10"));
}

TEST(AmountAnalysisTest, ATotalsAmountReadWithItsCommaOrAZeroAmissIsReadAgainMended)
{
    // Misreadings of the total's line from receipts lying on the scanner's lid: the comma as a blank, a blank
    // after it, a zero as the letter O. The amount was lost, or read as whole euros.
    const struct
    {
        QString total;
        const char *gross;
    } cases[] = {
        { u"Summe                EUR   4 40"_qs, "4.40" },
        { u"Summe                EUR   4, 40"_qs, "4.40" },
        { u"Summe                EUR   4,4O"_qs, "4.40" },
        { u"Summe                      4 40 EUR"_qs, "4.40" },
        // Without a total's label the numbers stay as read.
        { u"Artikel                    4 40"_qs, nullptr },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(grossOf({ u"2 Laugenbrezel              2,40"_qs, u"1 Kaffee klein               2,00"_qs, c.total }),
            expectedGross(c.gross))
            << c.total.toStdString();
    }
}

TEST(AmountAnalysisTest, ATotalTheTableMeetsOnlyWithinRoundingStandsWhenNoAmountMeetsItExactly)
{
    const ReceiptPage rounded = preparedPage({
        u"SUMME EUR                      59,97"_qs,
        u"Netto     MwSt."_qs,
        u"1 19,00 %     50,38     9,58"_qs,
    });
    const AmountAnalysis analysis = AmountAnalyzer(rounded).analyze(std::nullopt);
    ASSERT_TRUE(analysis.amounts.has_value());
    EXPECT_EQ(analysis.amounts->gross, dec("59.97"));
    EXPECT_TRUE(analysis.amounts->isConsistent);
}

TEST(AmountAnalysisTest, ATaxTableRowWithItsNetItsTaxOrItsRateMisreadIsRepairedFromTheAmountsThatAgree)
{
    // Rows with one amount or the rate misread, as recognition misreads thermal print.
    struct Case
    {
        const char *what;
        QStringList lines;
        std::optional<QString> country;
        QList<ReceiptTaxLine> taxLines;
    };
    const QList<Case> cases {
        { "a net misread, its tax and gross agree",
            { u"SUMME EUR  31,45"_qs, u"MwSt   NETTO   MwSt   UMSATZ"_qs, u"B 7%   16,70   0,75   11,45"_qs,
                u"C 19%   16,81   3,19   20,00"_qs },
            u"DE"_qs, { { dec("0.07"), dec("10.70"), dec("0.75") }, { dec("0.19"), dec("16.81"), dec("3.19") } } },
        { "7 % read as 1 %, which Germany has not", { u"SUMME) €  21,40"_qs, u"I:   1% = 1,40   Netto:   20,00"_qs },
            u"DE"_qs, { { dec("0.07"), dec("20.00"), dec("1.40") } } },
        { "without a country, the known rates tell 1 % misread too",
            { u"SUMME) €  21,40"_qs, u"I:   1% = 1,40   Netto:   20,00"_qs }, std::nullopt,
            { { dec("0.07"), dec("20.00"), dec("1.40") } } },
        { "the rate read as letters and the tax word above as \"Mist\": the net and its tax give 7 %",
            { u"SUMME (1)   €   21,40"_qs, u"Betrag enthält. 1,40 € Mist:"_qs, u"I:   Th = 1,40   Netto:   20,00"_qs },
            u"DE"_qs, { { dec("0.07"), dec("20.00"), dec("1.40") } } },
        { "a tax misread, 5,70 as 5,10, under the table's head; the total misread too and read right lower down",
            { u"SUMME EUR   35.10%"_qs, u"GEGEBEN Mastercard   35.70"_qs, u"Betrag EUR ee | 35, 70"_qs,
                u"MBST-CODE   NETTO-Entgelt   MWST-Betrag"_qs, u"19.00 %   30. 00   5.10"_qs },
            u"DE"_qs, { { dec("0.19"), dec("30.00"), dec("5.70") } } },
    };
    for (const Case &c : cases) {
        const ReceiptPage view = preparedPage(c.lines, {}, c.country);
        const AmountAnalysis analysis = AmountAnalyzer(view).analyze(std::nullopt);
        ASSERT_TRUE(analysis.amounts.has_value()) << c.what;
        EXPECT_EQ(analysis.amounts->taxLines, c.taxLines) << c.what;
        EXPECT_TRUE(analysis.amounts->isConsistent) << c.what;
    }

    // A tax one digit apart from the rate's tax of the net explains only the total they add up to; two digits
    // apart, it is no tax of that net.
    const struct
    {
        const char *total;
        const char *row;
    } notRepaired[] = { { "SUMME EUR   40,00", "19.00 %   30,00   5,10" }, { "SUMME EUR   35,70", "19.00 %   30,00   5,19" } };
    for (const auto &c : notRepaired) {
        const ReceiptPage misread = preparedPage({ QString::fromLatin1(c.total),
            u"MWST-CODE   NETTO-Entgelt   MWST-Betrag"_qs, QString::fromLatin1(c.row) });
        const AmountAnalysis analysis = AmountAnalyzer(misread).analyze(std::nullopt);
        ASSERT_TRUE(analysis.amounts.has_value()) << c.row;
        EXPECT_FALSE(analysis.amounts->isConsistent) << c.total << " / " << c.row;
    }

    // A net beside its gross is no tax line: the two make no rate.
    const ReceiptPage gross = preparedPage({ u"SUMME EUR  21,40"_qs, u"Netto 20,00   Brutto 21,40"_qs });
    const AmountAnalysis grossed = AmountAnalyzer(gross).analyze(std::nullopt);
    ASSERT_TRUE(grossed.amounts.has_value());
    EXPECT_TRUE(grossed.amounts->taxLines.isEmpty() || grossed.amounts->taxLinesAreDerived);

    // A percentage the country has is taken as printed; amounts that fit no rate of it give no line.
    const ReceiptPage discount = preparedPage({ u"SUMME EUR  49,00"_qs, u"Rabatt 2%   1,00   50,00"_qs });
    const AmountAnalysis discounted = AmountAnalyzer(discount).analyze(std::nullopt);
    ASSERT_TRUE(discounted.amounts.has_value());
    EXPECT_TRUE(discounted.amounts->taxLines.isEmpty() || discounted.amounts->taxLinesAreDerived);
}

TEST(AmountAnalysisTest, TheRowThatSumsUpTheTaxTableGivesTheTotalItsTaxWordLabels)
{
    // A drugstore's receipt read from a coarse scan: the euro sign before the total read as an "8", the rate's
    // row as scraps, and the table's sum row "MwSt Total" prints net, tax and total, all three labelled by its
    // tax word. Read better, the rate's row comes out whole and the sum row's "MwSt" as "Hudt".
    const auto reading = [](const QString &total, const QString &sumRow, const QString &rateRow = {}) {
        return QStringList { u"DROGERIE KRAUSE"_qs, u"12.03.2024 10:12 Bed.Nr.:31 Kasse 01"_qs,
            u"400580817 HANDCREME 75ML     GET"_qs, u"Total     "_qs + total, u"Bar     €5,00"_qs,
            u"Rückgeld (Bar)     €2,00"_qs, u"HUST Gruppe     Netto     MUST     Total"_qs,
            rateRow.isEmpty() ? u"AHS! A 198     2,52     6,8     3,0"_qs : rateRow, sumRow, u"1 Artikel"_qs };
    };
    const QString rateRow = u"A MUST A     19%     2,52     0,48     3,00"_qs;
    const struct
    {
        const char *what;
        QStringList lines;
        const char *gross;
        bool consistent;
    } cases[] = {
        // The total's line misread: the cash less the change confirms the table's sum, and the draft asks about the
        // line that says otherwise.
        { "the total misread", reading(u"83.00"_qs, u"Hust Total     2,52     0,48     3,00"_qs), "3.00", false },
        { "the total read right", reading(u"€3,00"_qs, u"Hust Total     2,52     0,48     3,00"_qs), "3.00", true },
        // The cash less the change says 3,00 as well, and the tax row confirms it.
        { "a tax row without a total word", reading(u"83.00"_qs, u"Hust     2,52     0,48     3,00"_qs), "3.00",
            false },
        { "a sum row that does not add up", reading(u"83.00"_qs, u"Hust Total     2,52     0,48     3,20"_qs),
            "83.00", false },
        { "the tax word misread, net and tax of the rate's row",
            reading(u"83.00"_qs, u"Hudt Total     2,52     0,48     3,00"_qs, rateRow), "3.00", false },
        { "the tax word misread, net and tax of no row",
            reading(u"83.00"_qs, u"Hudt Total     2,25     0,43     2,68"_qs, rateRow), "3.00", false },
        { "the tax word misread, no total word", reading(u"83.00"_qs, u"Hudt     2,52     0,48     3,00"_qs, rateRow),
            "3.00", false },
    };
    for (const auto &c : cases) {
        const ReceiptPage view = preparedPage(c.lines);
        const AmountAnalysis analysis = AmountAnalyzer(view).analyze(std::nullopt);
        ASSERT_TRUE(analysis.amounts.has_value()) << c.what;
        EXPECT_EQ(analysis.amounts->gross, dec(c.gross)) << c.what;
        EXPECT_EQ(analysis.amounts->isConsistent, c.consistent) << c.what;
    }

    // Of two rates, the sum row holds the sums of their nets and taxes; the labelled total that no payment
    // confirms outranks it, and the draft says what the table adds up to.
    const ReceiptPage twoRates = preparedPage({ u"Total     16.79"_qs, u"MwSt     Netto     MwSt     Brutto"_qs,
        u"A 7%     12,00     0,84     12,84"_qs, u"B 19%     5,00     0,95     5,95"_qs,
        u"Hudt Total     17,00     1,79     18,79"_qs });
    const AmountAnalysis both = AmountAnalyzer(twoRates).analyze(std::nullopt);
    ASSERT_TRUE(both.amounts.has_value());
    EXPECT_EQ(both.amounts->gross, dec("16.79"));
    EXPECT_FALSE(both.amounts->isConsistent);
    EXPECT_EQ(both.amounts->taxLines.size(), 2);
    EXPECT_EQ(both.amounts->doubts,
        (QList<ReceiptAmountDoubt> { { ReceiptAmountDoubt::Kind::taxLinesDisagree, dec("18.79") } }));
}

TEST(AmountAnalysisTest, ATaxRowReadWithADigitAmissGivesTheTotalThePaymentAgreesWith)
{
    // A receipt read with its 5s as 6s in the sum and in the VAT row, right in the cash line. The row's tax at
    // its printed 7 % gives its net 5,30, and the cash paid agrees with net and tax; the draft asks about the sum's
    // line, which says otherwise.
    const QString head = u"Mehrwertst.     ohne MwSt     mit MwSt"_qs;
    struct Case
    {
        const char *what;
        QString row;
    };
    const Case cases[] {
        { "net and gross misread alike", u"E     7,0%     0,37     6,30     6,67"_qs },
        { "the net misread alone", u"E     7,0%     0,37     6,30     5,67"_qs },
    };
    for (const Case &c : cases) {
        const ReceiptPage view = preparedPage({
            u"LINSENSUPPE     2,99 E"_qs,
            u"SUMME     EUR     6,67"_qs,
            u"Bar     EUR     5,67"_qs,
            head,
            c.row,
        });
        const AmountAnalysis analysis = AmountAnalyzer(view).analyze(std::nullopt);
        ASSERT_TRUE(analysis.amounts.has_value()) << c.what;
        EXPECT_EQ(analysis.amounts->gross, dec("5.67")) << c.what;
        EXPECT_EQ(analysis.amounts->doubts,
            (QList<ReceiptAmountDoubt> { { ReceiptAmountDoubt::Kind::otherTotalPrinted, dec("6.67") } }))
            << c.what;
        ASSERT_EQ(analysis.amounts->taxLines.size(), 1) << c.what;
        EXPECT_EQ(analysis.amounts->taxLines.first().net, dec("5.30")) << c.what;
        EXPECT_EQ(analysis.amounts->taxLines.first().tax, dec("0.37")) << c.what;
    }
}

TEST(AmountAnalysisTest, WithNoTotalLegibleTheTaxTableGivesItsOwnSumUnconfirmed)
{
    // A grocery receipt whose total, printed large, the recogniser read as a time of day or not at all, as it
    // read a photo of this one saved as a JPEG; its table, one row a rate, reads cleanly.
    const QStringList head { u"Weizenbrötchen                    0,90 A"_qs, u"Duschgel                          1,95 B"_qs,
        u"Posten: 4"_qs };
    const QStringList table { u"Bar                                10,00"_qs, u"Rückgeld                            2,67"_qs,
        u"MwSt      Netto     MwSt    Brutto"_qs, u"A 7%      5,03     0,35      5,38"_qs,
        u"B 19%      1,64     0,31      1,95"_qs };
    const struct
    {
        const char *name;
        QStringList total;
    } cases[] = {
        { "read as a time", { u"SUMME                               4:33"_qs } },
        { "its amount lost", { u"SUMME"_qs } },
        { "no line at all", {} },
    };
    for (const auto &c : cases) {
        const ReceiptPage view = preparedPage(head + c.total + table);
        const AmountAnalysis analysis = AmountAnalyzer(view).analyze(std::nullopt);
        ASSERT_TRUE(analysis.amounts.has_value()) << c.name;
        EXPECT_EQ(analysis.amounts->gross, dec("7.33")) << c.name;
        EXPECT_EQ(analysis.amounts->taxLines,
            (QList<ReceiptTaxLine> { { dec("0.07"), dec("5.03"), dec("0.35") }, { dec("0.19"), dec("1.64"), dec("0.31") } }))
            << c.name;
        EXPECT_FALSE(analysis.amounts->taxLinesAreDerived) << c.name;
        // The cash handed over less the change confirms the table's sum: nothing speaks against it.
        EXPECT_TRUE(analysis.amounts->isConsistent) << c.name;
    }

    // A total read that the table does not meet is not overruled by the sum; the cash less the change, a total's
    // statement too, is confirmed by it, and the draft asks about the other.
    const ReceiptPage misread = preparedPage(head + QStringList { u"SUMME                               5,83"_qs } + table);
    const AmountAnalysis read = AmountAnalyzer(misread).analyze(std::nullopt);
    ASSERT_TRUE(read.amounts.has_value());
    EXPECT_EQ(read.amounts->gross, dec("7.33"));
    EXPECT_EQ(read.amounts->doubts,
        (QList<ReceiptAmountDoubt> { { ReceiptAmountDoubt::Kind::otherTotalPrinted, dec("5.83") } }));
    const ReceiptPage withoutCash = preparedPage(head + QStringList { u"SUMME                               5,83"_qs }
        + table.mid(2));
    const AmountAnalysis labelled = AmountAnalyzer(withoutCash).analyze(std::nullopt);
    ASSERT_TRUE(labelled.amounts.has_value());
    EXPECT_EQ(labelled.amounts->gross, dec("5.83"));
    EXPECT_FALSE(labelled.amounts->isConsistent);

    // A rate read with two different lines, or a rate known only from its tax, leaves the sum open.
    const QStringList twice { u"MwSt      Netto     MwSt    Brutto"_qs, u"A 7%      5,03     0,35      5,38"_qs,
        u"A 7%      4,03     0,28      4,31"_qs, u"B 19%      1,64     0,31      1,95"_qs };
    const QStringList taxAlone { u"MwSt      Netto     MwSt    Brutto"_qs, u"A 7%      5,03     0,35      5,38"_qs,
        u"B 19% MwSt  0,31"_qs };
    for (const QStringList &open : { twice, taxAlone }) {
        const AmountAnalysis analysis = AmountAnalyzer(preparedPage(head + QStringList { u"SUMME"_qs } + open)).analyze(std::nullopt);
        EXPECT_FALSE(analysis.amounts.has_value()) << textOf(open) << " " << analysis.amounts->gross.toString().toStdString();
    }
}

TEST(AmountAnalysisTest, AtEqualEvidenceTheTotalReadAsPrintedBeatsOneReadThroughTheLookalikes)
{
    // Two totals under the same label: one read as printed, one whose decimal comma was read as a blank
    // ("12 74", read through the table as 12,74). Neither has a VAT line to back it; the one read as printed
    // is the surer, whichever is larger.
    for (const auto &[mended, printed] : { std::pair { u"SUMME EUR 12 74"_qs, u"SUMME EUR 12,47"_qs },
             std::pair { u"SUMME EUR 12 47"_qs, u"SUMME EUR 12,74"_qs } }) {
        const AmountAnalysis analysis = AmountAnalyzer(preparedPage({ mended, printed })).analyze({});
        ASSERT_TRUE(analysis.amounts.has_value()) << printed.toStdString();
        EXPECT_EQ(analysis.amounts->gross, *Decimal::parse(printed.section(u' ', 2).replace(u',', u'.')))
            << mended.toStdString() << " beside " << printed.toStdString();
    }
}

// A draft is shown as sure only where nothing on the paper speaks against it: every labelled total line and
// payment read agrees with the total, its VAT lines were read and add up to it, or the paper says it bears no
// VAT. Otherwise it names what the user checks; a printed rate is never lost, and no rate is made up.
TEST(AmountAnalysisTest, SureMeansRightAndSaysWhatToCheck)
{
    using Kind = ReceiptAmountDoubt::Kind;
    const struct
    {
        const char *what;
        QStringList lines;
        const char *gross;
        QList<TypedTaxLine> taxLines;
        bool derived;
        QList<ReceiptAmountDoubt> doubts;
    } cases[] = {
        { "a VAT row misread explains less than the labelled total: the total line outranks it",
            { u"ROSSMANN"_qs, u"Zahncreme                 2,70 A"_qs, u"Seife                     0,85 A"_qs,
                u"Summe                     3,55"_qs, u"Bar                       5,00"_qs,
                u"Rückgeld (Bar)            1,45"_qs, u"MWST Gruppe   Netto   MWST   Total"_qs,
                u"A MWST A 19%   0,71   0,14   0,85"_qs, u"MWST Total   0,71   0,14   0,85"_qs },
            "3.55", { { "0.19", "0.71", "0.14" } }, false, { { Kind::taxLinesDisagree, dec("0.85") } } },
        { "the rate printed and the net read: the line as printed",
            { u"ARAL Tankstelle"_qs, u"Super E10  26,35 l        39,35"_qs, u"Summe EUR                 39,35"_qs,
                u"MWST 19,00%"_qs, u"NETTO                     33,07"_qs },
            "39.35", { { "0.19", "33.07", "6.28" } }, false, {} },
        { "the rate printed alone: its VAT computed from the total, and said so",
            { u"ARAL Tankstelle"_qs, u"Super E10  26,35 l        39,35"_qs, u"Summe EUR                 39,35"_qs,
                u"MWST 19,00%"_qs },
            "39.35", { { "0.19", "33.07", "6.28" } }, true, { { Kind::taxComputed, std::nullopt } } },
        { "a till's rate code before the rate",
            { u"Kiosk am Markt"_qs, u"Zeitung               2,20 A"_qs, u"Summe                 2,20"_qs,
                u"A  7 %"_qs },
            "2.20", { { "0.07", "2.06", "0.14" } }, true, { { Kind::taxComputed, std::nullopt } } },
        { "no rate printed: no 0 % line, but a question",
            { u"HORNBACH Baumarkt AG"_qs, u"SUMME [3]   EUR        152,00"_qs, u"GEGEBEN ec-Karte  EUR  152,00"_qs },
            "152.00", {}, false, { { Kind::noRateRead, std::nullopt } } },
        { "two rates printed without their amounts: no split",
            { u"Bäckerei Kuhn"_qs, u"Summe                 8,40"_qs, u"A = 7 %   B = 19 %"_qs },
            "8.40", {}, false, { { Kind::taxAmountsNotRead, std::nullopt } } },
        { "a card's line one digit off a total its table and its line agree on",
            { u"Marktkauf"_qs, u"SUMME EUR              28,81"_qs, u"Mastercard EUR         25,81"_qs,
                u"MwSt    NETTO   MwSt   UMSATZ"_qs, u"E 7%     9,49    0,66   10,15"_qs,
                u"C 19%   15,68    2,98   18,66"_qs },
            "28.81", { { "0.07", "9.49", "0.66" }, { "0.19", "15.68", "2.98" } }, false, {} },
        { "a card's line more than one digit off",
            { u"Marktkauf"_qs, u"SUMME EUR              28,81"_qs, u"Mastercard EUR         55,81"_qs,
                u"MwSt    NETTO   MwSt   UMSATZ"_qs, u"E 7%     9,49    0,66   10,15"_qs,
                u"C 19%   15,68    2,98   18,66"_qs },
            "28.81", { { "0.07", "9.49", "0.66" }, { "0.19", "15.68", "2.98" } }, false,
            { { Kind::otherTotalPrinted, dec("55.81") } } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const AmountAnalysis analysis = AmountAnalyzer(preparedPage(c.lines)).analyze(std::nullopt);
        ASSERT_TRUE(analysis.amounts.has_value());
        EXPECT_EQ(analysis.amounts->gross, dec(c.gross));
        EXPECT_EQ(analysis.amounts->taxLines, taxLinesOf(c.taxLines));
        EXPECT_EQ(analysis.amounts->taxLinesAreDerived, c.derived);
        EXPECT_EQ(analysis.amounts->doubts, c.doubts);
        EXPECT_EQ(analysis.amounts->isConsistent, c.doubts.isEmpty());
    }

    // The paper's note that it bears no VAT books the 0 % it states.
    const AmountAnalysis smallBusiness = AmountAnalyzer(preparedPage({ u"Grafikdesign Anna Weiß"_qs,
        u"Logoentwurf                            450,00"_qs, u"Gesamtbetrag                           450,00"_qs,
        u"Gemäß § 19 UStG wird keine Umsatzsteuer berechnet."_qs })).analyze(ReceiptTaxHint::smallBusiness);
    ASSERT_TRUE(smallBusiness.amounts.has_value());
    EXPECT_EQ(smallBusiness.amounts->taxLines, (QList<ReceiptTaxLine> { { dec("0"), dec("450"), dec("0") } }));
    EXPECT_TRUE(smallBusiness.amounts->isConsistent);
}
