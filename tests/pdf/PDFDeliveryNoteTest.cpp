// The delivery note: quantities and units without any price whatever the design says, the delivery
// row only for another day, the source reference, the delivery address and the signature block.
#include "PDFDocumentTestSupport.h"

#include "pdf/settings/DesignSettings.h"
#include "quotes/DeliveryNoteDocument.h"

namespace {

// Builds one delivery note and checks the document body made from it as well as the text and word
// positions of the finished PDF. content() returns a fresh note on each call, so a test can change
// its copy without touching the next one. generatorWith() stores a design in the fixture's company
// and then asks for a generator, while the plain generator() leaves the company as it is. The body
// shows what was decided about columns, head and signature; the PDF shows that the drawing follows
// it.
class PDFDeliveryNoteTest : public PDFDocumentTest
{
protected:
    DeliveryNoteContent content() const
    {
        DeliveryNoteContent note;
        note.number = QStringLiteral("LS-2026-0007");
        note.date = day(2026, 3, 9, 8);
        note.deliveryDate = day(2026, 3, 9, 23);
        note.clientName = QStringLiteral("Kunde & Söhne KG");
        note.clientAddress = QStringLiteral("Kunde & Söhne KG\nHauptstraße 5\n80331 München");
        // The text row between the two articles has position 0, so the numbering passes over it
        // and the next article is 2. The flag at the end of each row marks such a text row.
        note.rows = {
            { 1, QStringLiteral("Palette Fliesen 30 × 60"), QStringLiteral("Feinsteinzeug, anthrazit"), 12.5,
                QStringLiteral("m²"), false },
            { 0, QStringLiteral("Bitte trocken lagern."), std::nullopt, 0, QString(), true },
            { 2, QStringLiteral("Fugenmörtel"), std::nullopt, 3, QStringLiteral("Sack"), false },
        };
        note.client = client;
        note.customerNumber = QStringLiteral("K-1007");
        note.language = DocumentLanguage::german;
        note.source = PDFMetadataBlock::Source { PDFMetadataBlock::SourceKind::quote, QStringLiteral("AN-2026-0012") };
        note.headerNote = QStringLiteral("Wir liefern Ihnen heute mit {belegart} {nummer}:");
        return note;
    }

    PDFGenerator generatorWith(const DesignSettings& design) const
    {
        // The design has to be in the company before generator() is called, so that the generator
        // is made with it in place.
        company->setDesignSettings(design);
        return generator();
    }
};

} // namespace

TEST_F(PDFDeliveryNoteTest, PricesNeverShowWhateverTheDesignAsks)
{
    // The design hides quantity, unit and position and asks for the quantity first. Quantity and
    // unit are shown regardless, because they are what a delivery note states; hiding the position
    // and the column order are respected.
    DesignSettings design;
    design.tableColumns.showQuantity = false;
    design.tableColumns.showUnit = false;
    design.tableColumns.showPosition = false;
    design.tableColumns.order = DesignSettings::TableColumns::Order::quantityFirst;
    const PDFDocumentBody body = DeliveryNoteDocument::body(generatorWith(design), content());
    const PDFLineItemTable& table = *body.lineItemTable;
    EXPECT_TRUE(table.visibleColumns.showQuantity);
    EXPECT_TRUE(table.visibleColumns.showUnit);
    EXPECT_FALSE(table.visibleColumns.showPosition);
    EXPECT_EQ(table.visibleColumns.order, DesignSettings::TableColumns::Order::quantityFirst);
    EXPECT_FALSE(table.showsPrices);
    EXPECT_FALSE(table.showVATColumn);
    EXPECT_FALSE(body.totals);
    EXPECT_FALSE(body.paymentInfo);
    ASSERT_EQ(table.items.size(), 3);
    EXPECT_EQ(table.items.at(0).itemType, QStringLiteral("standard"));
    EXPECT_EQ(table.items.at(1).itemType, QStringLiteral("text"));
    // The amounts must be zero in the row data itself, not merely hidden by the table's flags.
    for (const PDFLineItemData& row : table.items)
        EXPECT_EQ(row.unitPrice + row.lineTotal + row.vatRate, 0);

    const QByteArray pdf = bytes(DeliveryNoteDocument::pdf(generatorWith(design), content()));
    const QString text = allText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("LIEFERSCHEIN"))) << qPrintable(text);
    // The quantity 12.5 is written with a decimal comma because the note's language is German.
    EXPECT_TRUE(text.contains(QStringLiteral("12,5")));
    EXPECT_TRUE(text.contains(QStringLiteral("Sack")));
    EXPECT_FALSE(text.contains(QStringLiteral("€")));
    EXPECT_FALSE(text.contains(QStringLiteral("Einzelpreis")));
}

TEST_F(PDFDeliveryNoteTest, DeliveryRowOnlyForAnotherDay)
{
    DeliveryNoteContent note = content();
    // 08:00 and 23:00 of one day: no delivery row.
    EXPECT_FALSE(DeliveryNoteDocument::body(generator(), note).metadata.goodsDelivery);
    // Midnight on the 10th is only one hour after the 23:00 set in content(), yet it brings the
    // row, while the 15 hours from 08:00 to 23:00 did not. The calendar day decides, not the time
    // between the two values.
    note.deliveryDate = day(2026, 3, 10, 0);
    const PDFMetadataBlock head = DeliveryNoteDocument::body(generator(), note).metadata;
    ASSERT_TRUE(head.goodsDelivery);
    EXPECT_TRUE(head.goodsDelivery->delivered);
    EXPECT_EQ(head.goodsDelivery->date, note.deliveryDate);
    EXPECT_EQ(head.numberKind, PDFMetadataBlock::NumberKind::deliveryNote);
    ASSERT_TRUE(head.source);
    EXPECT_EQ(head.source->kind, PDFMetadataBlock::SourceKind::quote);
}

TEST_F(PDFDeliveryNoteTest, SignatureAddressAndTexts)
{
    DeliveryNoteContent note = content();
    note.deliveryAddress = DeliveryAddress::fromJson(QStringLiteral(
        R"({"name":"Baustelle Nord","street":"Am Hafen 3","additionalLine":"","postalCode":"20457","city":"Hamburg","country":"DE"})"));
    DesignSettings design;
    PDFDocumentBody body = DeliveryNoteDocument::body(generatorWith(design), note);
    // The design is still at its defaults here, so the signature block has to be asked for; the
    // switch is set further down and the body built again.
    EXPECT_FALSE(body.signature);
    ASSERT_TRUE(body.extras.deliveryAddressLine);
    EXPECT_EQ(body.extras.deliveryAddressLine->first, QStringLiteral("Lieferanschrift:"));
    // The placeholders {belegart} and {nummer} from content() are replaced by the document's name
    // and its number.
    EXPECT_EQ(body.headerText, QStringLiteral("Wir liefern Ihnen heute mit Lieferschein LS-2026-0007:"));

    design.deliveryNoteSignature = true;
    note.footerNote = QStringLiteral("Vielen Dank für Ihren Auftrag.");
    body = DeliveryNoteDocument::body(generatorWith(design), note);
    ASSERT_TRUE(body.signature);
    EXPECT_TRUE(body.signature->showsSignatureFields);
    // The block offers fields to fill in by hand, without a preset text for place and date.
    EXPECT_FALSE(body.signature->placeDateText);

    const QByteArray pdf = bytes(DeliveryNoteDocument::pdf(generatorWith(design), note));
    keep(pdf, QStringLiteral("delivery-note-signature-DE"));
    const QList<PDFWord> words = PDFReadBack::words(pdf);
    // Words are looked up one at a time, so the closing text's last word, with its full stop,
    // marks where that text ends.
    const PDFWord closing = PDFReadBack::find(words, QStringLiteral("Auftrag."));
    const PDFWord signature = PDFReadBack::find(words, QStringLiteral("Unterschrift"));
    ASSERT_FALSE(closing.text.isEmpty());
    ASSERT_FALSE(signature.text.isEmpty());
    // The signature block follows the closing text.
    EXPECT_LT(signature.top, closing.bottom);
    EXPECT_TRUE(allText(pdf).contains(QStringLiteral("Am Hafen 3")));
}
