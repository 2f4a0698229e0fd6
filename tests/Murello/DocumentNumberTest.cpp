// The document number from labels, titles and payment codes, and the document kind and tax hint, over small
// typed pages.
#include "GridPageSupport.h"

#include "Murello/DocumentKindAnalyzer.h"
#include "Murello/DocumentNumberAnalyzer.h"
#include "Murello/ReceiptAnalysis.h"

#include <gtest/gtest.h>

using namespace Murello;
using namespace MurelloTest;

namespace {

// Lays each list of lines as one page, numbered by its position so that evidence points at the
// right page, and builds the layout under the fixed context of gridContext. The aspect ratio is
// set after gridPage, which leaves it alone, and applies to every page of the view.
ReceiptPage viewFor(const QList<QStringList> &pages, QList<ReceiptPaymentCode> codes = {},
    double aspectRatio = 1.41)
{
    QList<TextPage> laid;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        laid.append(gridPage(pages[i], i));
        laid.last().aspectRatio = aspectRatio;
    }
    ReceiptPage view(TextLayout::build(laid), std::move(codes), gridContext());
    return view;
}

// The evidence box is the same whatever the number is, so a test can rebuild it with another
// number and compare.
ReceiptPaymentCode codeWithNumber(const QString &number)
{
    ReceiptPaymentCode code(ReceiptPaymentCodeKind::swissQRBill);
    code.invoiceNumber = number;
    code.evidence = { ReceiptEvidence { 0, Rect { 0.6, 0.7, 0.2, 0.2 } } };
    return code;
}

} // namespace

TEST(DocumentNumberTest, NumbersByLabelTitleAndPlace)
{
    struct Case
    {
        const char *what;
        QList<QStringList> pages;
        std::optional<QString> number;
        // Expected score divided by 90 and capped at 0.95: 83 gives 0.922 and 85 gives 0.944,
        // while 88 would give 0.978 and comes out as 0.95. Left at 0 where no number is expected,
        // since it is not compared then.
        double confidence = 0;
    };
    // Scores add a place to a bonus of 3 on the first page, so the bare label's 61 here is the 58
    // that the next test sees on a second page. Four spaces in a line put label and number into
    // separate segments, which is what makes a case "right of label" instead of "after label". Of
    // the two values with a decimal point, 249.90 reads as an amount, but 1234.56 has four digits
    // in front of the point without grouping and stays a number.
    const Case cases[] = {
        // 90 after the label, on the first page at its top: 95 and the highest confidence.
        { "after label", { { u"Rechnungsnummer: RE-2024-0815"_qs } }, u"RE-2024-0815"_qs, 0.95 },
        // Lower on the page: 90 + 3 after the label, 85 + 3 right of it, 80 + 3 under it.
        { "after label, lower", { lowOnPage({ u"Rechnungsnummer: RE-2024-0815"_qs }) }, u"RE-2024-0815"_qs, 0.95 },
        { "right of label", { lowOnPage({ u"Rechnung Nr.    2024-0815"_qs }) }, u"2024-0815"_qs, 0.95 },
        { "under label", { lowOnPage({ u"Rechnung Nr."_qs, u"2024-0815"_qs }) }, u"2024-0815"_qs, 83.0 / 90 },
        // A page further back has no first-page bonus.
        { "second page", { { u"Seite 1"_qs }, lowOnPage({ u"Rechnung Nr.    2024-0815"_qs }) }, u"2024-0815"_qs,
            85.0 / 90 },
        { "capitals and digits", { lowOnPage({ u"Rechnung RE 815"_qs }) }, u"RE 815"_qs, 75.0 / 90 },
        { "title alone, number right", { lowOnPage({ u"Rechnung    A-17"_qs }) }, u"A-17"_qs, 65.0 / 90 },
        { "bare label", { lowOnPage({ u"Nr.    4711-A"_qs }) }, u"4711-A"_qs, 61.0 / 90 },
        // What follows a label and is a date, an amount or a year is no number.
        { "date", { lowOnPage({ u"Rechnungsnummer: 12.03.2024"_qs }) }, std::nullopt },
        { "grouped amount", { lowOnPage({ u"Rechnungsnummer: 249.90"_qs }) }, std::nullopt },
        { "plain decimal", { lowOnPage({ u"Rechnungsnummer: 1234.56"_qs }) }, u"1234.56"_qs, 0.95 },
        { "year", { lowOnPage({ u"Rechnungsnummer: 2024"_qs }) }, std::nullopt },
        { "not a year", { lowOnPage({ u"Rechnungsnummer: 2101"_qs }) }, u"2101"_qs, 0.95 },
        // A refused value after the label sends the search to the neighbours.
        { "date, then under", { lowOnPage({ u"Rechnungsnummer: 2024"_qs, u"R-5512"_qs }) }, u"R-5512"_qs, 83.0 / 90 },
        // Under a label only a short text counts.
        { "sentence under", { lowOnPage({ u"Rechnung Nr."_qs, u"bitte R-5512 angeben und zahlen"_qs }) }, std::nullopt },
        { "trailing marks", { lowOnPage({ u"Rechnungsnummer: 2024-17/."_qs }) }, u"2024-17"_qs, 0.95 },
        // An order number alone stays below the threshold.
        { "order number", { { u"Bestellnummer: 889123"_qs } }, std::nullopt },
        { "other number context", { lowOnPage({ u"Kunden Nr.    55123"_qs }) }, std::nullopt },
    };
    for (const Case &c : cases) {
        const auto number = DocumentNumberAnalyzer(viewFor(c.pages)).analyze();
        // ASSERT leaves the whole test at the first mismatch, so later cases do not run. It also
        // guards the dereference of c.number below: past this line both sides hold a value or
        // neither does.
        ASSERT_EQ(number.has_value(), c.number.has_value()) << c.what;
        if (!number)
            continue;
        EXPECT_EQ(number->value, *c.number) << c.what;
        EXPECT_NEAR(number->confidence, c.confidence, 1e-9) << c.what;
        // A number must point at the place it was read from, whichever rule found it.
        EXPECT_FALSE(number->evidence.isEmpty()) << c.what;
    }
}

TEST(DocumentNumberTest, PaymentCodesRepeatsAndTies)
{
    // The page holds only a title without a number, so the value can come from the payment code
    // alone.
    const auto fromCode = DocumentNumberAnalyzer(viewFor({ { u"Rechnung"_qs } }, { codeWithNumber(u"10201409"_qs) })).analyze();
    ASSERT_TRUE(fromCode.has_value());
    EXPECT_EQ(fromCode->value, u"10201409"_qs);
    EXPECT_NEAR(fromCode->confidence, 0.95, 1e-9);
    EXPECT_EQ(fromCode->evidence, codeWithNumber(u"x"_qs).evidence);

    // A bare label low on a later page gives 58; the same number under an order label as well gains 3 over
    // the better score and keeps the place it was first seen.
    const QStringList bare { u"Nr.    4711-A"_qs };
    // The first page is there only to push the label to the second, where the first-page bonus
    // does not apply.
    const auto once = DocumentNumberAnalyzer(viewFor({ { u"Seite 1"_qs }, lowOnPage(bare) })).analyze();
    ASSERT_TRUE(once.has_value());
    EXPECT_NEAR(once->confidence, 58.0 / 90, 1e-9);
    // In the table above an order label alone yields nothing, yet its number still counts as a
    // repeat here: 58 + 3 = 61. The order line goes after the bare one, so the first sighting
    // keeps its row and its evidence can be compared with that of the single reading.
    const auto repeated
        = DocumentNumberAnalyzer(viewFor({ { u"Seite 1"_qs }, lowOnPage(bare + QStringList { u"Bestellnummer: 4711-A"_qs }) })).analyze();
    ASSERT_TRUE(repeated.has_value());
    EXPECT_NEAR(repeated->confidence, 61.0 / 90, 1e-9);
    EXPECT_EQ(repeated->evidence, once->evidence);

    // Equal scores: the number that sorts first.
    const auto tie = DocumentNumberAnalyzer(viewFor({ { u"Rechnung"_qs } }, { codeWithNumber(u"B-100"_qs), codeWithNumber(u"A-100"_qs) })).analyze();
    ASSERT_TRUE(tie.has_value());
    EXPECT_EQ(tie->value, u"A-100"_qs);
}

TEST(DocumentNumberTest, KindAndTaxHint)
{
    struct Case
    {
        const char *what;
        QStringList lines;
        double aspectRatio;
        std::optional<ReceiptDocumentKind> kind;
        double confidence;
    };
    // A title counts near the top and standing alone; the same word halfway down the page or
    // opening a sentence gives no kind. Till words need support: one is enough on a long roll
    // (3.0), but at A4 proportions (1.41) it takes two. "Summe" is not one of them, or the A4 case
    // with "Kassenbon" and "Summe" would be a receipt.
    const Case cases[] = {
        { "credit note title", { u"Gutschrift"_qs, u"Nr. 4711"_qs }, 1.41, ReceiptDocumentKind::creditNote, 0.85 },
        { "title low on the page", lowOnPage({ u"Gutschrift"_qs }), 1.41, std::nullopt, 0 },
        { "title in a sentence", { u"Gutschrift fuer die Lieferung vom Maerz an Sie"_qs }, 1.41, std::nullopt, 0 },
        { "one till word on a roll", { u"Kassenbon"_qs, u"Summe 3,50"_qs }, 3.0, ReceiptDocumentKind::receipt, 0.75 },
        { "one till word on A4", { u"Kassenbon"_qs, u"Summe 3,50"_qs }, 1.41, std::nullopt, 0 },
        { "two till words on A4", { u"Kassenbon"_qs, u"Rückgeld 1,50"_qs }, 1.41, ReceiptDocumentKind::receipt, 0.75 },
    };
    for (const Case &c : cases) {
        // One analysis returns both results, and each may be empty independently of the other.
        const auto [kind, hint] = DocumentKindAnalyzer(viewFor({ c.lines }, {}, c.aspectRatio)).analyze();
        ASSERT_EQ(kind.has_value(), c.kind.has_value()) << c.what;
        if (kind) {
            EXPECT_EQ(kind->value, *c.kind) << c.what;
            EXPECT_DOUBLE_EQ(kind->confidence, c.confidence) << c.what;
            EXPECT_FALSE(kind->evidence.isEmpty()) << c.what;
        }
        // No page in the table mentions a tax rule, so a kind must not bring a hint along with it.
        EXPECT_FALSE(hint.has_value()) << c.what;
    }

    // The page carries two tax notes, the exemption of § 19 and the reverse charge, and the
    // reverse charge is the one reported although it stands lower. A plain "Rechnung" title sets
    // no kind, so an ordinary invoice leaves it empty.
    const auto [noKind, hint] = DocumentKindAnalyzer(viewFor({ { u"Rechnung"_qs, u"Gemäß § 19 UStG wird keine Umsatzsteuer berechnet."_qs,
                                                 u"Steuerschuldnerschaft des Leistungsempfängers"_qs } })).analyze();
    EXPECT_FALSE(noKind.has_value());
    ASSERT_TRUE(hint.has_value());
    EXPECT_EQ(hint->value, ReceiptTaxHint::reverseCharge);
    EXPECT_FALSE(hint->evidence.isEmpty());
}

// Both pages end up as credit notes, so the confidence tells which rule decided: 0.7 for the sign
// of the total, 0.85 for the title. The sign must not overwrite or lower what the title already
// settled.
TEST(DocumentNumberTest, NegativeTotalMakesACreditNoteUnlessTheTitleSaidSo)
{
    const QStringList body { u"Gesamtbetrag -119,00 EUR"_qs };
    // Goes through the whole analysis instead of DocumentKindAnalyzer, because this rule needs the
    // total that was read.
    const ReceiptReading plain = analyzeReceipt(viewFor({ body }), ReceiptTextSource::pdfText, 1);
    ASSERT_TRUE(plain.documentKind.has_value());
    EXPECT_EQ(plain.documentKind->value, ReceiptDocumentKind::creditNote);
    EXPECT_DOUBLE_EQ(plain.documentKind->confidence, 0.7);

    const ReceiptReading titled = analyzeReceipt(viewFor({ QStringList { u"Gutschrift"_qs } + body }), ReceiptTextSource::pdfText, 1);
    ASSERT_TRUE(titled.documentKind.has_value());
    EXPECT_DOUBLE_EQ(titled.documentKind->confidence, 0.85);
}
