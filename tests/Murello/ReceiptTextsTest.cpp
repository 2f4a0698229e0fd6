// Realistic receipts and invoices in German, English, French, Dutch and Polish, typed as they are printed,
// and the amounts read from them: gross, VAT lines, consistency, currency and a second currency.
#include "GridPageSupport.h"
#include "MurelloTestSupport.h"

#include "Murello/ReceiptAnalyzer.h"

#include <gtest/gtest.h>

using namespace Murello;
using namespace MurelloTest;

namespace {

Decimal typedAmount(const char *text)
{
    return *Decimal::parse(QString::fromLatin1(text));
}

struct TypedTaxLine
{
    const char *rate;
    const char *net;
    const char *tax;
};

struct ReceiptCase
{
    const char *name;
    QStringList lines;
    std::optional<QString> country;
    // The hint the document's wording gives; the amounts take it from the kind analysis.
    std::optional<ReceiptTaxHint> hint;
    const char *gross;
    QList<TypedTaxLine> taxLines;
    bool consistent;
    const char *currency;
    std::optional<ReceiptMoney> other;
    bool negative;
    double confidence;
    // What the word lists or the rules do not reach in this case, so the reading is weaker than the page.
    const char *gap;
};

QList<ReceiptCase> receiptCases()
{
    using H = ReceiptTaxHint;
    return {
        { "de-till-two-rates",
            {
                u"Frischmarkt Berger"_qs,
                u"Lindenstraße 5, 80331 München"_qs,
                u"Milch 3,5 %                1,19 B"_qs,
                u"Vollkornbrot               2,49 B"_qs,
                u"Rotwein trocken            6,99 A"_qs,
                u"SUMME EUR                 10,67"_qs,
                u"Geg. Karte EUR            10,67"_qs,
                u"MwSt-Satz      Netto    MwSt    Brutto"_qs,
                u"A 19 %          5,87    1,12      6,99"_qs,
                u"B 7 %           3,44    0,24      3,68"_qs,
                u"Vielen Dank für Ihren Einkauf"_qs,
            },
            u"DE"_qs, std::nullopt, "10.67", { { "0.07", "3.44", "0.24" }, { "0.19", "5.87", "1.12" } }, true, "EUR",
            std::nullopt, false, 0.85, nullptr },
        { "de-invoice-vat-table",
            {
                u"Schreinerei Holzmann GmbH"_qs,
                u"Rechnung Nr. 2024-117"_qs,
                u"Rechnungsdatum: 14.03.2024"_qs,
                u"Pos   Bezeichnung           Menge   Einzelpreis       Gesamt"_qs,
                u"1     Regal Eiche               1        850,00       850,00"_qs,
                u"2     Montage Stunden           3         45,00       135,00"_qs,
                u"Nettobetrag                                          985,00"_qs,
                u"zzgl. 19 % MwSt                                      187,15"_qs,
                u"Rechnungsbetrag                                  1.172,15 EUR"_qs,
                u"Zahlbar innerhalb von 14 Tagen ohne Abzug."_qs,
            },
            u"DE"_qs, std::nullopt, "1172.15", { { "0.19", "985.00", "187.15" } }, true, "EUR", std::nullopt, false,
            0.95, nullptr },
        { "de-inclusive-fuel",
            {
                u"Tankstelle Am Ring"_qs,
                u"Super E10                 80,27 EUR"_qs,
                u"Gesamt 80,27 EUR inkl. 19 % MwSt"_qs,
                u"Kartenzahlung girocard"_qs,
            },
            u"DE"_qs, std::nullopt, "80.27", { { "0.19", "67.45", "12.82" } }, true, "EUR", std::nullopt, false,
            0.85, nullptr },
        { "de-credit-note",
            {
                u"Bürobedarf Kranz KG"_qs,
                u"Gutschrift Nr. G-2024-009"_qs,
                u"Rücknahme Druckerpatronen              -50,00"_qs,
                u"Nettobetrag                            -50,00"_qs,
                u"MwSt 19 %                               -9,50"_qs,
                u"Gesamtbetrag                           -59,50 EUR"_qs,
            },
            u"DE"_qs, std::nullopt, "59.50", {}, false, "EUR", std::nullopt, true, 0.75,
            "the VAT-line search passes over negative nets and taxes, so a credit note printed with minus signs "
            "gets its total and its sign but no VAT split" },
        { "de-small-business",
            {
                u"Grafikdesign Anna Weiß"_qs,
                u"Rechnung 2024-03"_qs,
                u"Logoentwurf                            450,00"_qs,
                u"Gesamtbetrag                           450,00 EUR"_qs,
                u"Gemäß § 19 UStG wird keine Umsatzsteuer berechnet."_qs,
            },
            u"DE"_qs, H::smallBusiness, "450.00", { { "0", "450.00", "0" } }, true, "EUR", std::nullopt, false,
            0.95, nullptr },
        { "de-reverse-charge",
            {
                u"Montagebau Huber GmbH"_qs,
                u"Rechnung Nr. 88-2024"_qs,
                u"Montageleistung Wien                 2.000,00"_qs,
                u"Nettobetrag                          2.000,00"_qs,
                u"Gesamtbetrag                         2.000,00 EUR"_qs,
                u"Steuerschuldnerschaft des Leistungsempfängers"_qs,
            },
            u"DE"_qs, H::reverseCharge, "2000.00", { { "0", "2000.00", "0" } }, true, "EUR", std::nullopt, false,
            0.95, nullptr },
        { "en-uk-receipt",
            {
                u"Corner Café Ltd"_qs,
                u"2 x Flat white              £7.00"_qs,
                u"1 x Sandwich               £13.00"_qs,
                u"Subtotal                   £20.00"_qs,
                u"VAT 20%                     £4.00"_qs,
                u"Total                      £24.00"_qs,
            },
            u"GB"_qs, std::nullopt, "24.00", { { "0.2", "20.00", "4.00" } }, true, "GBP", std::nullopt, false,
            0.85, nullptr },
        { "en-foreign-currency",
            {
                u"Cloud Hosting Inc."_qs,
                u"Invoice INV-55120"_qs,
                u"All amounts are in USD"_qs,
                u"Dedicated server, March            1,250.00"_qs,
                u"Amount due                         1,250.00"_qs,
            },
            u"DE"_qs, std::nullopt, "1250.00", { { "0", "1250.00", "0" } }, false, "USD", std::nullopt,
            false, 0.75, nullptr },
        { "en-two-currencies",
            {
                u"Alpine Tours AG"_qs,
                u"Invoice 2024-77"_qs,
                u"Grand total CHF 96.50       Grand total EUR 100.00"_qs,
            },
            u"CH"_qs, std::nullopt, "100.00", { { "0", "100.00", "0" } }, false, "EUR",
            ReceiptMoney { u"CHF"_qs, typedAmount("96.50") }, false, 0.75, nullptr },
        { "fr-invoice",
            {
                u"Atelier Dupont SARL"_qs,
                u"Facture n° F-2024-031"_qs,
                u"Prestation de conseil               1 000,00 €"_qs,
                u"Total HT                            1 000,00 €"_qs,
                u"TVA 20 %                              200,00 €"_qs,
                u"Montant TTC                         1 200,00 €"_qs,
            },
            u"FR"_qs, std::nullopt, "1200.00", { { "0.2", "1000.00", "200.00" } }, true, "EUR", std::nullopt, false,
            0.95, nullptr },
        { "nl-invoice",
            {
                u"Bakkerij de Vries B.V."_qs,
                u"Factuur 2024-118"_qs,
                u"Subtotaal                   € 100,00"_qs,
                u"BTW 21%                      € 21,00"_qs,
                u"Totaal                      € 121,00"_qs,
            },
            u"NL"_qs, std::nullopt, "121.00", { { "0.21", "100.00", "21.00" } }, true, "EUR", std::nullopt, false,
            0.7, "Dutch total labels (totaal, subtotaal, te betalen) are in no word list: the total is only the largest "
            "amount with a currency, so its confidence stays at the lowest level" },
        { "pl-invoice",
            {
                u"Drukarnia Nowak Sp. z o.o."_qs,
                u"Faktura VAT nr 12/03/2024"_qs,
                u"Wartość netto                  100,00 PLN"_qs,
                u"VAT 23 %                        23,00 PLN"_qs,
                u"Do zapłaty                     123,00 PLN"_qs,
            },
            u"PL"_qs, std::nullopt, "123.00", { { "0.23", "100.00", "23.00" } }, true, "PLN", std::nullopt, false,
            0.7,
            "folding keeps the letter ł, so \"do zapłaty\" misses the word list's \"do zaplaty\" and the total is "
            "only the largest amount with a currency" },
        { "pl-till-ascii",
            {
                u"PIEKARNIA KOWALSKI"_qs,
                u"PARAGON FISKALNY"_qs,
                u"Chleb razowy 2 x 6,15        12,30 A"_qs,
                u"Kawa ziarnista               12,30 A"_qs,
                u"SPRZEDAZ OPODATKOWANA A      24,60"_qs,
                u"PTU A 23 %                    4,60"_qs,
                u"SUMA PTU                      4,60"_qs,
                u"RAZEM PLN                    24,60"_qs,
            },
            u"PL"_qs, std::nullopt, "24.60", { { "0.23", "20.00", "4.60" } }, true, "PLN", std::nullopt, false, 0.85,
            nullptr },
    };
}

} // namespace

TEST(ReceiptTextsTest, AmountsOfRealisticReceipts)
{
    for (const ReceiptCase &c : receiptCases()) {
        SCOPED_TRACE(c.name);
        ReceiptAnalyzer analyzer(gridLayout({ c.lines }), {}, gridContext(c.country));
        analyzer.prepare();
        const AmountAnalysis analysis = analyzer.analyzeAmounts(c.hint);
        ASSERT_TRUE(analysis.amounts.has_value());
        EXPECT_EQ(analysis.amounts->gross, typedAmount(c.gross));
        QList<ReceiptTaxLine> expectedLines;
        for (const TypedTaxLine &line : c.taxLines)
            expectedLines.append({ typedAmount(line.rate), typedAmount(line.net), typedAmount(line.tax) });
        EXPECT_EQ(analysis.amounts->taxLines, expectedLines);
        EXPECT_EQ(analysis.amounts->isConsistent, c.consistent);
        ASSERT_TRUE(analysis.currency.has_value());
        EXPECT_EQ(analysis.currency->value, QString::fromLatin1(c.currency));
        EXPECT_EQ(analysis.otherCurrency, c.other);
        EXPECT_EQ(analysis.isNegative, c.negative);
        EXPECT_DOUBLE_EQ(analysis.amounts->confidence, c.confidence) << (c.gap ? c.gap : "");
    }
}
