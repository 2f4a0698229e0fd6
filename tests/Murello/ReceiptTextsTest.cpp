// Realistic receipts and invoices in German, English, French, Dutch and Polish, typed as they are printed,
// and what is read from them: the amounts (gross, VAT lines, consistency, currency, a second currency) and the
// document's facts (seller, identifiers, number, kind, tax hint, dates, term, payment). Every case is also
// drawn as a text PDF and read whole, and rasterised at 200 dpi and read through recognition.
#include "GridPageSupport.h"
#include "MurelloTestSupport.h"

#include "Murello/AmountAnalyzer.h"
#include "Murello/Murello.h"
#include "Murello/PDFDocument.h"
#include "Murello/ReceiptAnalysis.h"
#include "Murello/TextFolding.h"
#include "TestDocumentsSupport.h"

#include <QBuffer>
#include <QHash>

#include <gtest/gtest.h>

using namespace Murello;
using namespace MurelloTest;

namespace {

// The parse result is dereferenced without a check, so each literal passed in must be a number
// Decimal::parse accepts, written with a point and no thousands separator: "1172.15", not
// "1.172,15". Latin-1 is enough for digits and a point.
Decimal typedAmount(const char *text)
{
    return *Decimal::parse(QString::fromLatin1(text));
}

// One typed page and the amounts it must give. The cases are built by position, so a field added
// or moved here shifts the meaning of the initialisers in receiptCases.
struct ReceiptCase
{
    // Also the key under which documentFacts holds the same page's facts, so both tables must
    // spell it alike; FactsOfRealisticReceipts stops at a name without an entry.
    const char *name;
    QStringList lines;
    // An input to the reading, not an expectation: en-foreign-currency is read for DE and must
    // still give USD, the currency its page names.
    std::optional<QString> country;
    // The hint the document's wording gives; the amounts take it from the kind analysis.
    std::optional<ReceiptTaxHint> hint;
    // The size of the total without its sign. The credit note prints -59,50 and expects "59.50"
    // here, with the sign carried by negative.
    const char *gross;
    // Rate as a fraction, then net, then tax. The lists are compared in order, lower rate first,
    // even where the page prints them the other way: the till receipt shows A 19 % above B 7 % but
    // expects 0.07 before 0.19.
    QList<TypedTaxLine> taxLines;
    // False for the credit note and for the two pages that print no VAT; a page whose wording
    // makes it tax-free counts as consistent with one line at rate 0, such as 450.00 net and 0
    // tax.
    bool consistent;
    const char *currency;
    // The total in a second currency when the page prints two. In en-two-currencies EUR 100.00 is
    // expected as the gross and CHF 96.50 lands here, although CHF stands first on the line and
    // the country is CH.
    std::optional<ReceiptMoney> other;
    // Set for the credit note only.
    bool negative;
    // The exact figure the amounts test compares, so a change to the weights behind the amounts
    // can show up here even when the amounts themselves stay right.
    double confidence;
    // What the word lists or the rules do not reach in this case, so the reading is weaker than the page.
    const char *gap;
};

// The shared pages behind three tests: read from a grid, as a text PDF and as an image. Changing a
// line here therefore changes the input of all three, and the facts in documentFacts have to
// follow.
QList<ReceiptCase> receiptCases()
{
    using H = ReceiptTaxHint;
    // Blanks inside a line are layout: casePDF starts a new run of text where two or more stand
    // together, so adding or removing some moves a column. Where a page prints only a rate, the
    // expected net and tax are worked out from the gross: for the fuel receipt 80.27 / 1.19 =
    // 67.45 net, which leaves 12.82 tax, and for the Polish till receipt 24.60 - 4.60 = 20.00 net.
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
            u"DE"_qs, std::nullopt, "59.50", { { "0.19", "50.00", "9.50" } }, false, "EUR", std::nullopt, true, 0.75,
            "the VAT-line search passes over negative nets and taxes, so a credit note printed with minus signs "
            "gets its total, its sign and the VAT its printed rate makes of the total, computed" },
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
        { "de-invoice-full",
            {
                u"Müller & Söhne Elektrotechnik GmbH"_qs,
                u"Industriestraße 12, 70565 Stuttgart"_qs,
                QString(),
                u"Rechnung an:"_qs,
                u"Bäckerei Sonnenschein"_qs,
                u"Bahnhofstr. 1"_qs,
                u"80331 München"_qs,
                QString(),
                u"Rechnung Nr. R-2024-0815"_qs,
                u"Rechnungsdatum: 15.03.2024"_qs,
                u"Leistungsdatum: 11.03.2024"_qs,
                u"Pos   Bezeichnung            Menge   Einzelpreis     Gesamt"_qs,
                u"1     Elektroinstallation        8         65,00     520,00"_qs,
                u"Nettobetrag                                          520,00"_qs,
                u"zzgl. 19 % MwSt                                       98,80"_qs,
                u"Rechnungsbetrag                                      618,80 EUR"_qs,
                u"Zahlbar innerhalb von 30 Tagen ohne Abzug."_qs,
                u"Bankverbindung: IBAN DE89 3704 0044 0532 0130 00"_qs,
                u"USt-IdNr.: DE811569869    Steuernummer: 99/815/08150"_qs,
            },
            u"DE"_qs, std::nullopt, "618.80", { { "0.19", "520.00", "98.80" } }, true, "EUR", std::nullopt, false,
            0.95, nullptr },
        { "en-paid-online",
            {
                u"Northwind Software Ltd"_qs,
                u"Invoice INV-2024-0042"_qs,
                u"Invoice date: March 5, 2024"_qs,
                u"Annual licence                        £100.00"_qs,
                u"Subtotal                              £100.00"_qs,
                u"VAT 20%                                £20.00"_qs,
                u"Total                                 £120.00"_qs,
                u"Paid in full by PayPal"_qs,
            },
            u"GB"_qs, std::nullopt, "120.00", { { "0.2", "100.00", "20.00" } }, true, "GBP", std::nullopt, false,
            0.85, nullptr },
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
            u"DE"_qs, std::nullopt, "1250.00", {}, false, "USD", std::nullopt, false, 0.75,
            "no VAT is printed, and nothing says there is none: the draft asks for it" },
        { "en-two-currencies",
            {
                u"Alpine Tours AG"_qs,
                u"Invoice 2024-77"_qs,
                u"Grand total CHF 96.50       Grand total EUR 100.00"_qs,
            },
            u"CH"_qs, std::nullopt, "100.00", {}, false, "EUR", ReceiptMoney { u"CHF"_qs, typedAmount("96.50") },
            false, 0.75, "no VAT is printed, and nothing says there is none: the draft asks for it" },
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
            0.85, nullptr },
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


// The facts a reading gives for a case; an empty text or an absent value means none is read.
struct DocumentFacts
{
    // Read back as UTF-8, since names such as "Müller & Söhne" go beyond ASCII.
    const char *seller = "";
    const char *vatID = "";
    // Without the blanks the page prints: "DE89 3704 0044 0532 0130 00" is expected as
    // "DE89370400440532013000".
    const char *iban = "";
    const char *number = "";
    // Absent for ordinary invoices and till receipts alike; among these cases only the credit note
    // is expected to name a kind.
    std::optional<ReceiptDocumentKind> kind;
    // Here the hint is something the reading must find by itself, while the same hint in
    // ReceiptCase is handed to the amount analysis as input.
    std::optional<ReceiptTaxHint> hint;
    std::optional<ReceiptDay> invoiceDate;
    // Worked out from the invoice date and the term, as none of the pages prints a due date: 14
    // March plus 14 days is 28 March, and 15 March plus 30 days is 14 April, because March has 31
    // days.
    std::optional<ReceiptDay> dueDate;
    std::optional<ReceiptDay> serviceDate;
    std::optional<int64_t> term;
    std::optional<ReceiptPaymentMethod> method;
    // Compared with whether the reading holds any statement on payment. False therefore expects no
    // statement, which is not the same as a reading of "unpaid".
    bool paid = false;
    // What the word lists or the rules do not reach, so that the reading falls short of the page.
    const char *gap = nullptr;
};

// Each entry starts from the empty defaults and sets just what its page must give, so a field left
// out is an expectation too: nothing may be read there. A new case in receiptCases needs an entry
// under its name, because QHash::value returns an empty DocumentFacts for an unknown key and the
// PDF tests would then expect no facts.
QHash<QString, DocumentFacts> documentFacts()
{
    using K = ReceiptDocumentKind;
    using H = ReceiptTaxHint;
    using M = ReceiptPaymentMethod;
    // The card line gives both the method and the paid statement. The kind stays absent for the
    // reason in gap.
    DocumentFacts till;
    till.seller = "Frischmarkt Berger";
    till.method = M::card;
    till.paid = true;
    till.gap = "a till receipt without a till word on an A4-shaped page is not told from an invoice";
    // The page prints the date and "innerhalb von 14 Tagen"; the due date of 28 March must follow
    // from the two.
    DocumentFacts table;
    table.seller = "Schreinerei Holzmann GmbH";
    table.number = "2024-117";
    table.invoiceDate = ReceiptDay { 2024, 3, 14 };
    table.dueDate = ReceiptDay { 2024, 3, 28 };
    table.term = 14;
    // The seller keeps its empty default, so reading "Tankstelle Am Ring" as a name one day would
    // fail here and call for a new expectation.
    DocumentFacts fuel;
    fuel.method = M::card;
    fuel.paid = true;
    fuel.gap = "\"Tankstelle Am Ring\" has no legal form, no address under it and ordinary type: no seller";
    DocumentFacts credit;
    credit.seller = "Bürobedarf Kranz KG";
    credit.number = "G-2024-009";
    credit.kind = K::creditNote;
    DocumentFacts small;
    small.number = "2024-03";
    small.hint = H::smallBusiness;
    small.gap = "a freelancer's name without legal form or address block is no seller";
    DocumentFacts reverse;
    reverse.seller = "Montagebau Huber GmbH";
    reverse.number = "88-2024";
    reverse.hint = H::reverseCharge;
    // The fullest page: it also carries a recipient block after "Rechnung an:", and the expected
    // seller is the issuer at the top, not the bakery addressed there. Its three dates must be
    // kept apart by their labels, 15 March for the invoice, 11 March for the service and the
    // computed 14 April as due.
    DocumentFacts full;
    full.seller = "Müller & Söhne Elektrotechnik GmbH";
    full.vatID = "DE811569869";
    full.iban = "DE89370400440532013000";
    full.number = "R-2024-0815";
    full.invoiceDate = ReceiptDay { 2024, 3, 15 };
    full.dueDate = ReceiptDay { 2024, 4, 14 };
    full.serviceDate = ReceiptDay { 2024, 3, 11 };
    full.term = 30;
    // The date is written in words, "March 5, 2024", and the one line "Paid in full by PayPal"
    // must give both the method and the paid statement.
    DocumentFacts paidOnline;
    paidOnline.seller = "Northwind Software Ltd";
    paidOnline.number = "INV-2024-0042";
    paidOnline.invoiceDate = ReceiptDay { 2024, 3, 5 };
    paidOnline.method = M::paypal;
    paidOnline.paid = true;
    DocumentFacts uk;
    uk.seller = "Corner Café Ltd";
    // The item "Dedicated server, March" names a month without a day or year, and no service date
    // is expected from it.
    DocumentFacts hosting;
    hosting.seller = "Cloud Hosting Inc.";
    hosting.number = "INV-55120";
    DocumentFacts tours;
    tours.seller = "Alpine Tours AG";
    tours.number = "2024-77";
    DocumentFacts french;
    french.seller = "Atelier Dupont SARL";
    french.number = "F-2024-031";
    DocumentFacts dutch;
    dutch.seller = "Bakkerij de Vries B.V.";
    dutch.gap = "\"factuur\" is in no title list, so the number after it is not read";
    // 12/03/2024 is taken day first, which makes it 12 March and not 3 December. The seller and
    // the number stay empty, for the reasons in gap.
    DocumentFacts polish;
    polish.invoiceDate = ReceiptDay { 2024, 3, 12 };
    polish.gap = "the number 12/03/2024 reads as a date and is refused as a number, and becomes the invoice date; the "
                 "legal form \"Sp. z o.o.\" is listed only as \"sp. z o.o.\"";
    // Nothing but the gap is set, so the whole page is expected to give no facts, although its
    // amounts are read.
    DocumentFacts polishTill;
    polishTill.gap = "a seller in capitals without legal form is no seller; \"paragon\" is no till word";
    return { { u"de-till-two-rates"_qs, till }, { u"de-invoice-vat-table"_qs, table }, { u"de-inclusive-fuel"_qs, fuel },
        { u"de-credit-note"_qs, credit }, { u"de-small-business"_qs, small }, { u"de-reverse-charge"_qs, reverse },
        { u"de-invoice-full"_qs, full }, { u"en-paid-online"_qs, paidOnline }, { u"en-uk-receipt"_qs, uk },
        { u"en-foreign-currency"_qs, hosting }, { u"en-two-currencies"_qs, tours }, { u"fr-invoice"_qs, french },
        { u"nl-invoice"_qs, dutch }, { u"pl-invoice"_qs, polish }, { u"pl-till-ascii"_qs, polishTill } };
}

// Maps an absent value to an empty string, the form in which DocumentFacts writes "none" for its
// texts, so one comparison covers both outcomes.
QString textOf(const std::optional<ReceiptValue<QString>> &value)
{
    return value ? value->value : QString();
}

// Keeps absence as nullopt, so a missing value differs from any real one, a term of 0 days
// included. What else a ReceiptValue carries beside its value is left out of the comparison.
template <typename T> std::optional<T> valueOf(const std::optional<ReceiptValue<T>> &value)
{
    return value ? std::optional<T>(value->value) : std::nullopt;
}

// Compares field by field with EXPECT, not ASSERT, so one run reports each fact that differs for a
// page. Shared by the grid test and the text PDF test.
void expectFacts(const ReceiptReading &reading, const DocumentFacts &facts)
{
    // A failure below then prints the known limit of this page next to it; a case without a gap
    // adds an empty trace.
    SCOPED_TRACE(facts.gap ? facts.gap : "");
    EXPECT_EQ(textOf(reading.sellerName), QString::fromUtf8(facts.seller));
    EXPECT_EQ(textOf(reading.sellerVATID), QString::fromUtf8(facts.vatID));
    EXPECT_EQ(textOf(reading.iban), QString::fromUtf8(facts.iban));
    EXPECT_EQ(textOf(reading.invoiceNumber), QString::fromUtf8(facts.number));
    EXPECT_EQ(valueOf(reading.documentKind), facts.kind);
    EXPECT_EQ(valueOf(reading.taxHint), facts.hint);
    EXPECT_EQ(valueOf(reading.invoiceDate), facts.invoiceDate);
    EXPECT_EQ(valueOf(reading.dueDate), facts.dueDate);
    EXPECT_EQ(valueOf(reading.serviceDate), facts.serviceDate);
    EXPECT_EQ(valueOf(reading.paymentTermDays), facts.term);
    EXPECT_EQ(valueOf(reading.paymentMethod), facts.method);
    // Only presence is compared, which is why facts.paid is a plain bool.
    EXPECT_EQ(reading.isPaid.has_value(), facts.paid);
}

// The case as a printed page: each run of text that two or more blanks part stands at its typed column.
QByteArray casePDF(const QStringList &lines)
{
    QList<TestDocuments::PlacedText> texts;
    // The row index counts empty lines too, so an empty string in a case adds no text but leaves a
    // gap of one row on the page.
    for (qsizetype row = 0; row < lines.size(); ++row) {
        const QString &line = lines[row];
        qsizetype column = 0;
        while (column < line.size()) {
            // Skips the blanks before the next run; at the end of a line this can use up the rest
            // of it.
            while (column < line.size() && line[column] == u' ')
                ++column;
            qsizetype end = column;
            // A run ends at a blank followed by another blank. A single blank stays inside, so
            // "SUMME EUR" remains one piece while the amount far to its right becomes its own.
            while (end < line.size() && !(line[end] == u' ' && end + 1 < line.size() && line[end + 1] == u' '))
                ++end;
            // The test drops the empty run left when only blanks remained. A run's place follows
            // from its column and row: in the till receipt's "A 19 %" line, row 8, the rate stands
            // at x = 40 and the net 5,87, at column 16, at x = 40 + 6.2 * 16 = 139.2, both at y =
            // 70 + 17 * 8 = 206. Amounts typed under each other thus stay in one column.
            if (end > column)
                texts.append({ line.mid(column, end - column).trimmed(), 40 + 6.2 * double(column), 70 + 17 * double(row), 10 });
            // The loop goes on at the blank that ended the run, which the skip above then passes
            // over, so each round moves forward until the line is used up.
            column = end;
        }
    }
    return TestDocuments::textPDF(texts);
}

// Recognition is the switch between the two document tests: off for text PDFs, whose text can be
// taken as it is, and on for images, which carry none.
MurelloContext pdfContext(const std::optional<QString> &country, bool recognition)
{
    // A fixed date is passed instead of the current one, so the outcome does not hang on the day
    // the tests run. The languages cover the five the cases are written in, the same list for each
    // case.
    return MurelloContext({}, {}, {}, {}, QDateTime(QDate(2024, 3, 10), QTime(12, 0)), QCalendar(), country,
        { u"de-DE"_qs, u"en-GB"_qs, u"fr-FR"_qs, u"nl-NL"_qs, u"pl-PL"_qs }, recognition, 4, false);
}

} // namespace

// Runs the amount analysis alone on a page laid out straight from the typed lines, with no PDF in
// between, so a failure here points to the amount rules and not to text extraction.
TEST(ReceiptTextsTest, AmountsOfRealisticReceipts)
{
    for (const ReceiptCase &c : receiptCases()) {
        SCOPED_TRACE(c.name);
        ReceiptPage view(gridLayout({ c.lines }), {}, gridContext(c.country));
        // The hint is handed in because no analysis of the document's wording runs before this
        // call. For de-small-business it is what explains the expected line of 450.00 at rate 0.
        const AmountAnalysis analysis = AmountAnalyzer(view).analyze(c.hint);
        // The lines below dereference amounts, so an absent result has to stop here; ASSERT leaves
        // the whole test, and the cases after this one are then not run.
        ASSERT_TRUE(analysis.amounts.has_value());
        EXPECT_EQ(analysis.amounts->gross, typedAmount(c.gross));
        // taxLinesOf turns the typed texts into the analyzer's own type; an empty list expects
        // that no VAT line was made up.
        EXPECT_EQ(analysis.amounts->taxLines, taxLinesOf(c.taxLines));
        EXPECT_EQ(analysis.amounts->isConsistent, c.consistent);
        ASSERT_TRUE(analysis.currency.has_value());
        EXPECT_EQ(analysis.currency->value, QString::fromLatin1(c.currency));
        EXPECT_EQ(analysis.otherCurrency, c.other);
        EXPECT_EQ(analysis.isNegative, c.negative);
        // Prints the case's gap with the failure, as a lower figure is often tied to the limit
        // described there.
        EXPECT_DOUBLE_EQ(analysis.amounts->confidence, c.confidence) << (c.gap ? c.gap : "");
    }
}



// The printed 1,76 cannot stand: 9.22 * 0.19 = 1.7518, which rounds to 1.75, 10.97 - 9.22 = 1.75,
// and the printed tax sum less the other rate is 2.33 - 0.58 = 1.75. Three printed figures thus
// outvote one.
TEST(ReceiptTextsTest, ATaxReadACentOffItsTableRowTakesWhatItsNetAndGrossAgreeOn)
{
    // A discounter's table as recognition read it from a real receipt, the 19 % tax a cent off ("1,76" for
    // 1,75): its net and its gross agree at the rate to the cent, and so does the sum of the taxes.
    ReceiptPage view(gridLayout({ {
                                 u"LIDL"_qs,
                                 u"Warburger Straße 130"_qs,
                                 u"33100 Paderborn"_qs,
                                 u"EUR"_qs,
                                 u"Emmentaler Stück              1,99 A"_qs,
                                 u"Premium Vodka       4,99 x 2  9,98 B"_qs,
                                 u"Balance Brot                  6,81 A"_qs,
                                 u"zu zahlen                    19,77"_qs,
                                 u"Kreditkarte                  19,77"_qs,
                                 u"MWST%   MWST  +  Netto  =  Brutto"_qs,
                                 u"A 7%    0,58     8,22      8,80"_qs,
                                 u"B 19 %  1,76     9,22     10,97"_qs,
                                 u"Summe   2,33    17,44     19,77"_qs,
                             } }),
        {}, gridContext(u"DE"_qs));
    // No hint is passed, since nothing on this page speaks of an exemption or a reverse charge.
    const AmountAnalysis analysis = AmountAnalyzer(view).analyze(std::nullopt);
    ASSERT_TRUE(analysis.amounts.has_value());
    EXPECT_EQ(analysis.amounts->gross, typedAmount("19.77"));
    // The 7 % row must come through as printed, 8.22 and 0.58, so the correction may touch only
    // the row that disagrees with itself.
    EXPECT_EQ(analysis.amounts->taxLines,
        (QList<ReceiptTaxLine> { { typedAmount("0.07"), typedAmount("8.22"), typedAmount("0.58") },
            { typedAmount("0.19"), typedAmount("9.22"), typedAmount("1.75") } }));
    // Holds with the corrected tax: 8.22 + 0.58 + 9.22 + 1.75 = 19.77. With 1.76 the sum would be
    // 19.78, a cent over the total.
    EXPECT_TRUE(analysis.amounts->isConsistent);
}

// Runs the whole analysis on the same grid pages as the amounts test, but passes no hint: here the
// tax hint is itself one of the facts to be found.
TEST(ReceiptTextsTest, FactsOfRealisticReceipts)
{
    const QHash<QString, DocumentFacts> facts = documentFacts();
    for (const ReceiptCase &c : receiptCases()) {
        SCOPED_TRACE(c.name);
        // Without this check a misspelt name would quietly compare the page with an empty
        // DocumentFacts.
        ASSERT_TRUE(facts.contains(QString::fromUtf8(c.name)));
        ReceiptPage view(gridLayout({ c.lines }), {}, gridContext(c.country));
        expectFacts(analyzeReceipt(view, ReceiptTextSource::pdfText, 1), facts.value(QString::fromUtf8(c.name)));
    }
}

// Drawn as a text PDF, every case reads as typed: the same amounts and the same facts.
TEST(ReceiptTextsTest, TextPDFsReadWhole)
{
    const QHash<QString, DocumentFacts> facts = documentFacts();
    for (const ReceiptCase &c : receiptCases()) {
        SCOPED_TRACE(c.name);
        // With recognition off, the values must come from the text drawn into the PDF, so this
        // adds the step from placed runs of text back to lines and columns to what the grid tests
        // cover.
        const std::optional<ReceiptReading> reading
            = read(casePDF(c.lines), pdfContext(c.country, false), AnalysisSteps::standard(), TextExtraction::inProcess());
        // Guards the dereferences that follow; read gives an optional, and so does its amounts
        // member.
        ASSERT_TRUE(reading.has_value());
        ASSERT_TRUE(reading->amounts.has_value());
        EXPECT_EQ(reading->amounts->gross, typedAmount(c.gross));
        EXPECT_EQ(reading->amounts->isConsistent, c.consistent);
        ASSERT_TRUE(reading->currencyCode.has_value());
        EXPECT_EQ(reading->currencyCode->value, QString::fromLatin1(c.currency));
        // The same expectations as in the grid test: drawing a page must neither lose a fact nor
        // bring in a new one, such as a seller for the fuel receipt.
        expectFacts(*reading, facts.value(QString::fromUtf8(c.name)));
    }
}

// Rasterised at 200 dpi and read through recognition, where words may differ: the gross total and the invoice
// date must still be read exactly and the seller's name within two letters of the page's.
TEST(ReceiptTextsTest, RasterisedPagesKeepTheirKeyValues)
{
    const QHash<QString, DocumentFacts> facts = documentFacts();
    for (const ReceiptCase &c : receiptCases()) {
        SCOPED_TRACE(c.name);
        // 2339 pixels is the long side of an A4 page at 200 dpi: 297 mm / 25.4 * 200 is about
        // 2338.6.
        const auto page = PDFDocument::open(casePDF(c.lines))->renderPage(0, 2339);
        ASSERT_TRUE(page.has_value());
        QByteArray png;
        // The buffer writes straight into png, so the image is complete in the array after save,
        // with no file on disk.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        page->save(&buffer, "PNG");
        // A PNG holds pixels and no text, so recognition must be switched on in the context for
        // anything to be read.
        const std::optional<ReceiptReading> reading
            = read(png, pdfContext(c.country, true), AnalysisSteps::standard(), TextExtraction::inProcess());
        ASSERT_TRUE(reading.has_value());
        ASSERT_TRUE(reading->amounts.has_value());
        EXPECT_EQ(reading->amounts->gross, typedAmount(c.gross));
        // QHash::value returns a copy, and binding it to a const reference keeps that copy alive
        // to the end of the loop body.
        const DocumentFacts &expected = facts.value(QString::fromUtf8(c.name));
        // An absent date is checked as well: a page without one must not gain a date through
        // misread characters.
        EXPECT_EQ(valueOf(reading->invoiceDate), expected.invoiceDate);
        const QString seller = QString::fromUtf8(expected.seller);
        // There is no name to measure against here, so the case ends with its gross and date
        // checked.
        if (seller.isEmpty())
            continue;
        ASSERT_TRUE(reading->sellerName.has_value());
        // Counting in graphemes makes a letter and its accent one unit, so "ü" weighs the same
        // whether it is stored as one code point or two.
        EXPECT_LE(editDistance(graphemes(reading->sellerName->value), graphemes(seller)), 2)
            << reading->sellerName->value.toStdString();
    }
}
