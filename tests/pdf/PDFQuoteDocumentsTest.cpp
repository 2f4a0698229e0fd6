// The quote and the order confirmation drawn from one stored quote: which lines and amounts each
// prints, its head rows, the labour-cost note, the delivery address and the texts.
#include "PDFDocumentTestSupport.h"

#include "pdf/render/PDFNumberFormat.h"

#include "model/Quote.h"
#include "model/QuoteLineItem.h"
#include "tax/Money.h"

namespace {

// Builds stored quotes with their lines, so that quote and confirmation are made from the same
// object and differ just in what each takes from it.
class PDFQuoteDocumentsTest : public PDFDocumentTest
{
protected:
    // Sets neither a confirmation number or date nor a discount, notes or delivery details. Tests
    // rely on these gaps, for example when the confirmation has to fall back to the quote's date.
    Quote* quote()
    {
        auto* document = view().insert<Quote>();
        document->setQuoteNumber(QStringLiteral("AN-2026-0012"));
        document->setQuoteDate(day(2026, 3, 2));
        document->setValidUntilDate(day(2026, 4, 1));
        document->setLanguageCodeSnapshot(QStringLiteral("de"));
        document->setClient(client);
        document->setClientNameSnapshot(QStringLiteral("Kunde & Söhne KG"));
        document->setClientAddressSnapshot(QStringLiteral("Kunde & Söhne KG\nHauptstraße 5\n80331 München"));
        return document;
    }

    // The rate is a fraction, 0.19 for 19 %. The item is returned so that a caller can set further
    // fields, such as the labour flag.
    QuoteLineItem* line(Quote* document, const QString& name, double quantity, double unitPrice, double rate,
        bool ordered = true)
    {
        auto* item = view().insert<QuoteLineItem>();
        // Counted before setQuote attaches the item at the end, so the first line gets 0 + 1 = 1.
        // Attaching it earlier could count the item itself.
        item->setPosition(int(document->lineItems().size()) + 1);
        item->setName(name);
        item->setQuantity(quantity);
        item->setUnitPrice(unitPrice);
        item->setVatRate(rate);
        item->setUnit(QStringLiteral("Stück"));
        item->setItemType(QStringLiteral("standard"));
        // The model stores the opposite of the parameter: ordered lines have the flag cleared.
        item->setNotOrdered(!ordered);
        item->setQuote(document);
        return item;
    }

    // Two ordered lines at 19 % and one at 7 % the client did not order.
    Quote* threeLines()
    {
        Quote* document = quote();
        line(document, QStringLiteral("Montage"), 2, 100, 0.19);
        // The line not ordered stands in the middle, so leaving it out opens a gap in the stored
        // positions. The nets are 200, 50 and 30: 280 in all, 230 ordered.
        line(document, QStringLiteral("Wartungsvertrag"), 1, 50, 0.07, false);
        line(document, QStringLiteral("Kleinmaterial"), 3, 10, 0.19);
        return document;
    }

    // Expected amounts come from the formatter the documents use, so a search in the text does not
    // depend on how its separators are spelled here.
    QString amount(double value) const
    {
        return PDFNumberFormat::formatAmount(value, DocumentLanguage::german, CompanyCountry::germany);
    }
};

// Lists the printed names in table order. The body must have a line item table, since it is
// dereferenced without a check.
QStringList names(const PDFDocumentBody& body)
{
    QStringList result;
    for (const PDFLineItemData& row : body.lineItemTable->items)
        result.append(row.name);
    return result;
}

} // namespace

// A percentage discount applies to whatever lines a document prints, so both documents keep the 10
// % and reach different sums.
TEST_F(PDFQuoteDocumentsTest, TheQuoteListsEveryLineTheConfirmationOnlyTheOrderedOnes)
{
    Quote* document = threeLines();
    document->setDiscountIsPercentage(true);
    document->setDiscountValue(10);
    const PDFGenerator pdf = generator();

    const PDFDocumentBody quoteBody = pdf.quoteBody(*document);
    EXPECT_EQ(names(quoteBody),
        QStringList({ QStringLiteral("Montage"), QStringLiteral("Wartungsvertrag"), QStringLiteral("Kleinmaterial") }));
    // 280 net less 10 %: 207 at 19 % and 45 at 7 %.
    EXPECT_NEAR(quoteBody.totals->netTotal, 252, 1e-9);
    // 207 * 1.19 = 246.33 and 45 * 1.07 = 48.15 add up to 294.48. The discount is spread over the
    // rates before VAT is added.
    EXPECT_NEAR(quoteBody.totals->grossTotal, 294.48, 1e-9);
    EXPECT_NEAR(quoteBody.totals->discountNet, 28, 1e-9);

    const PDFDocumentBody confirmation = pdf.orderConfirmationBody(*document);
    EXPECT_EQ(names(confirmation), QStringList({ QStringLiteral("Montage"), QStringLiteral("Kleinmaterial") }));
    // The ordered lines are numbered among themselves.
    EXPECT_EQ(confirmation.lineItemTable->items.at(1).position, 2);
    // 230 net less 10 %: 207 net, 39.33 VAT.
    EXPECT_NEAR(confirmation.totals->netTotal, 207, 1e-9);
    EXPECT_NEAR(confirmation.totals->grossTotal, 246.33, 1e-9);
    EXPECT_TRUE(confirmation.totals->discountIsPercentage);
    EXPECT_EQ(confirmation.totals->discountValue, 10);
    // With the 7 % line gone, 19 % is the one rate left to list.
    ASSERT_EQ(confirmation.totals->vatBreakdown.size(), 1);
}

// The 20 was granted on the whole quote of 280. Once a line is missing the confirmation drops it
// completely instead of taking a share.
TEST_F(PDFQuoteDocumentsTest, AFixedDiscountDisappearsWhenALineIsNotOrdered)
{
    Quote* document = threeLines();
    document->setDiscountIsPercentage(false);
    document->setDiscountValue(20);
    const PDFGenerator pdf = generator();
    const PDFDocumentBody quoteBody = pdf.quoteBody(*document);
    EXPECT_FALSE(quoteBody.totals->discountIsPercentage);
    EXPECT_EQ(quoteBody.totals->discountValue, 20);
    EXPECT_NEAR(quoteBody.totals->discountNet, 20, 1e-6);

    const PDFDocumentBody confirmation = pdf.orderConfirmationBody(*document);
    EXPECT_EQ(confirmation.totals->discountValue, 0);
    EXPECT_EQ(confirmation.totals->discountNet, 0);
    // 230 * 1.19 = 273.70, with nothing deducted.
    EXPECT_NEAR(confirmation.totals->grossTotal, 273.7, 1e-9);
}

// Both heads come from one quote. The first part checks which rows belong to which document, the
// second how the confirmation's own number and date replace the fallbacks.
TEST_F(PDFQuoteDocumentsTest, HeadRowsOfQuoteAndConfirmation)
{
    Quote* document = threeLines();
    // The blanks and the line break must be gone in the confirmation's head.
    document->setPurchaseOrderReference(QStringLiteral("  PO-7781 \n"));
    document->setDeliveryDate(day(2026, 3, 20));
    const PDFGenerator pdf = generator();

    const PDFMetadataBlock quoteHead = pdf.quoteBody(*document).metadata;
    EXPECT_EQ(quoteHead.title, QStringLiteral("ANGEBOT"));
    EXPECT_EQ(quoteHead.documentNumber, QStringLiteral("AN-2026-0012"));
    EXPECT_EQ(quoteHead.validUntil, day(2026, 4, 1));
    EXPECT_EQ(quoteHead.customerNumber, QStringLiteral("K-1007"));
    // The quote has a delivery date and an order reference stored by now, yet its head carries
    // neither; they belong to the confirmation.
    EXPECT_FALSE(quoteHead.source);
    EXPECT_FALSE(quoteHead.goodsDelivery);
    EXPECT_FALSE(quoteHead.purchaseOrderReference);

    // Without its own number and date the confirmation has an empty number and the quote's date.
    PDFMetadataBlock head = pdf.orderConfirmationBody(*document).metadata;
    EXPECT_EQ(head.title, QStringLiteral("AUFTRAGSBESTÄTIGUNG"));
    EXPECT_EQ(head.documentNumber, QString());
    EXPECT_EQ(head.documentDate, day(2026, 3, 2));
    EXPECT_EQ(head.purchaseOrderReference, QStringLiteral("PO-7781"));
    ASSERT_TRUE(head.source);
    // The source names the quote by number and date together, joined in the document's language.
    EXPECT_EQ(head.source->reference, QStringLiteral("AN-2026-0012 vom 02.03.2026"));
    ASSERT_TRUE(head.goodsDelivery);
    // The date stored with a quote is an expected delivery, so it must not be marked as delivered.
    EXPECT_FALSE(head.goodsDelivery->delivered);
    EXPECT_EQ(head.goodsDelivery->date, day(2026, 3, 20));
    EXPECT_FALSE(head.validUntil);

    document->setOrderConfirmationNumber(QStringLiteral("AB-2026-0003"));
    document->setOrderConfirmationDate(day(2026, 3, 5));
    // Without a quote number there is nothing to refer to, so the source disappears although the
    // quote's date is still set.
    document->setQuoteNumber(QString());
    head = pdf.orderConfirmationBody(*document).metadata;
    EXPECT_EQ(head.documentNumber, QStringLiteral("AB-2026-0003"));
    EXPECT_EQ(head.documentDate, day(2026, 3, 5));
    EXPECT_FALSE(head.source);
}

// The note sums the labour lines that the document prints, less the discount and plus VAT, and
// leaves material out.
TEST_F(PDFQuoteDocumentsTest, LaborCostNoteOnlyForGermanCompanies)
{
    Quote* document = quote();
    document->setDiscountIsPercentage(true);
    document->setDiscountValue(10);
    // Labour of 500, material of 500 and labour of 100 that was not ordered. The quote counts 600
    // * 0.9 * 1.19 = 642.60, the confirmation 500 * 0.9 * 1.19 = 535.50.
    line(document, QStringLiteral("Fliesenarbeiten"), 10, 50, 0.19)->setIsLaborCost(true);
    line(document, QStringLiteral("Fliesen"), 20, 25, 0.19);
    line(document, QStringLiteral("Fugenarbeiten"), 2, 50, 0.19, false)->setIsLaborCost(true);

    // 600 labour net less 10 % plus VAT: 642.60 on the quote; the ordered 500 give 535.50.
    std::optional<QString> note = generator().quoteBody(*document).laborCostNote;
    // Must hold before the text is dereferenced in the next check.
    ASSERT_TRUE(note);
    EXPECT_TRUE(note->endsWith(amount(642.6))) << qPrintable(*note);
    note = generator().orderConfirmationBody(*document).laborCostNote;
    ASSERT_TRUE(note);
    EXPECT_TRUE(note->endsWith(amount(535.5))) << qPrintable(*note);

    // The quote stays the same and just the company's country changes, so the missing note is due
    // to the country.
    for (const char* country : { "AT", "CH", "FR", "LU", "NL" }) {
        company->setCountry(QString::fromLatin1(country));
        EXPECT_FALSE(generator().quoteBody(*document).laborCostNote) << country;
        EXPECT_FALSE(generator().orderConfirmationBody(*document).laborCostNote) << country;
    }
    // An unknown country counts as Germany.
    company->setCountry(QStringLiteral("XX"));
    EXPECT_TRUE(generator().quoteBody(*document).laborCostNote);
}

// The tax mode outranks what is stored: the lines keep their rates and the quote its gross price
// flag, yet both bodies show no VAT column and treat prices as net.
TEST_F(PDFQuoteDocumentsTest, SmallBusinessQuotesShowNoVATAndNetPrices)
{
    Quote* document = threeLines();
    document->setTaxModeRaw(QStringLiteral("kleinunternehmer"));
    document->setPricesIncludeVat(true);
    for (const PDFDocumentBody& body : { generator().quoteBody(*document), generator().orderConfirmationBody(*document) }) {
        EXPECT_FALSE(body.lineItemTable->showVATColumn);
        EXPECT_FALSE(body.lineItemTable->pricesIncludeVat);
        EXPECT_FALSE(body.totals->pricesIncludeVat);
        EXPECT_EQ(body.totals->taxMode, TaxMode::kleinunternehmer);
    }
}

// The same stored quote holds the address and the texts of both documents; each body picks its
// own.
TEST_F(PDFQuoteDocumentsTest, DeliveryAddressOnlyOnTheConfirmationAndTextsWithPlaceholders)
{
    Quote* document = threeLines();
    document->setDeliveryAddressJSON(QStringLiteral(
        R"({"name":"Baustelle Nord","street":"Am Hafen 3","additionalLine":"","postalCode":"20457","city":"Hamburg","country":"DE"})"));
    document->setHeaderNote(QStringLiteral("Gern bieten wir Ihnen an ({nummer}):"));
    document->setFooterNote(QStringLiteral("Ohne Platzhalter."));
    // The confirmation has no date of its own here, and the quote's is 2 March, so the placeholder
    // becomes 02.03.2026.
    document->setOrderConfirmationHeaderNote(QStringLiteral("Wir bestätigen Ihren Auftrag vom {datum}."));
    const PDFGenerator pdf = generator();

    const PDFDocumentBody quoteBody = pdf.quoteBody(*document);
    EXPECT_FALSE(quoteBody.extras.deliveryAddressLine);
    EXPECT_EQ(quoteBody.headerText, QStringLiteral("Gern bieten wir Ihnen an (AN-2026-0012):"));
    EXPECT_EQ(quoteBody.closingText, QStringLiteral("Ohne Platzhalter."));

    const PDFDocumentBody confirmation = pdf.orderConfirmationBody(*document);
    ASSERT_TRUE(confirmation.extras.deliveryAddressLine);
    EXPECT_TRUE(confirmation.extras.deliveryAddressLine->second.contains(QStringLiteral("Am Hafen 3")));
    EXPECT_EQ(confirmation.headerText, QStringLiteral("Wir bestätigen Ihren Auftrag vom 02.03.2026."));
    // The confirmation's own closing text is missing: nothing is printed in its place.
    EXPECT_TRUE(confirmation.closingText.isEmpty());

    // The stored text is not empty, but each field in it is. That counts as no address, so no line
    // with a bare label appears.
    document->setDeliveryAddressJSON(QStringLiteral(
        R"({"name":"","street":"","additionalLine":"","postalCode":"","city":"","country":""})"));
    EXPECT_FALSE(pdf.orderConfirmationBody(*document).extras.deliveryAddressLine);
}

// Goes the whole way from the stored quote to the finished PDF and back to its text, while the
// tests above stop at the body.
TEST_F(PDFQuoteDocumentsTest, DrawnQuoteAndConfirmationReadBack)
{
    Quote* document = threeLines();
    document->setDiscountIsPercentage(true);
    document->setDiscountValue(10);
    document->setOrderConfirmationNumber(QStringLiteral("AB-2026-0003"));
    document->setDeliveryDate(day(2026, 3, 20));
    document->setHeaderNote(QStringLiteral("Vielen Dank für Ihre Anfrage. Gern bieten wir Ihnen an:"));
    document->setFooterNote(QStringLiteral("Wir freuen uns auf Ihren Auftrag."));
    document->setOrderConfirmationHeaderNote(QStringLiteral("Vielen Dank für Ihren Auftrag, den wir hiermit bestätigen."));

    const QByteArray quotePDF = bytes(generator().makeQuotePDF(*document));
    keep(quotePDF, QStringLiteral("quote-DE"));
    QString text = allText(quotePDF);
    EXPECT_TRUE(text.contains(QStringLiteral("ANGEBOT"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("Wartungsvertrag")));
    EXPECT_TRUE(text.contains(QStringLiteral("01.04.2026")));
    // The same totals as computed for the bodies, 294.48 here and 246.33 below, must reach the
    // printed page.
    EXPECT_TRUE(text.contains(amount(294.48)));

    const QByteArray confirmationPDF = bytes(generator().makeOrderConfirmationPDF(*document));
    keep(confirmationPDF, QStringLiteral("order-confirmation-DE"));
    text = allText(confirmationPDF);
    EXPECT_TRUE(text.contains(QStringLiteral("AUFTRAGSBESTÄTIGUNG"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("AB-2026-0003")));
    EXPECT_TRUE(text.contains(QStringLiteral("AN-2026-0012 vom 02.03.2026")));
    EXPECT_TRUE(text.contains(QStringLiteral("20.03.2026")));
    // The line not ordered must be missing from the drawn page as well, not just from the table
    // data.
    EXPECT_FALSE(text.contains(QStringLiteral("Wartungsvertrag")));
    EXPECT_TRUE(text.contains(amount(246.33)));

    // Another language: titles and amounts follow it.
    document->setLanguageCodeSnapshot(QStringLiteral("en"));
    text = allText(bytes(generator().makeOrderConfirmationPDF(*document)));
    EXPECT_TRUE(text.contains(QStringLiteral("ORDER CONFIRMATION"))) << qPrintable(text);
    // English writes a decimal point, while the euro sign still comes from the company's country.
    EXPECT_TRUE(text.contains(QStringLiteral("246.33 €")));
}
