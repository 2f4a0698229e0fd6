// The drawn Swiss QR bill: its texts and where they stand, the empty fields, and a QR code that a
// reader decodes from the rendered page back to the payload's bytes.
#include "PDFTestSupport.h"
#include "SwissQRTestSupport.h"

#include "pdf/blocks/SwissQRBillComponent.h"
#include "pdf/design/PDFPageLayout.h"
#include "pdf/render/PDFCanvas.h"
#include "store/LocalizedStrings.h"

#include <ZXing/ReadBarcode.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <poppler-qt6.h>

#include <gtest/gtest.h>

namespace {

// Draws Swiss QR bills onto an A4 page and checks the result as a reader would see it. billPage
// collects the PDF that cairo streams out, rendered turns it into a grey image with Poppler, and
// decodedQRCode hands that image to ZXing; word positions come from PDFReadBack. The first tests
// skip the drawing and compare the component's texts and labels directly. Positions are written in
// millimetres and measured from the page's lower left corner, while the PDF works in points, hence
// this factor: 72 / 25.4 = 2.83465.
constexpr double millimetre = 2.83465;

// cairo calls this repeatedly with pieces of the file. The closure is billPage's byte array, and
// append copies the piece because the buffer belongs to cairo. A status other than success would
// put the surface into an error state.
cairo_status_t appendBillBytes(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<QByteArray*>(closure)->append(reinterpret_cast<const char*>(data), qsizetype(length));
    return CAIRO_STATUS_SUCCESS;
}

// One A4 page with the bill drawn as the document flow draws it.
QByteArray billPage(const SwissQRBillComponent& bill)
{
    // Declared before the surface because cairo writes into it until the surface is finished.
    QByteArray pdf;
    cairo_surface_t* surface
        = cairo_pdf_surface_create_for_stream(&appendBillBytes, &pdf, PDFPageLayout::a4Width, PDFPageLayout::a4Height);
    {
        // The inner block ends the canvas's life before the surface is finished, so nothing draws
        // on a closed surface.
        PDFCanvas canvas = PDFCanvas::adopt(cairo_create(surface), PDFPageLayout::a4Height);
        bill.drawSeparation(canvas, PDFPageLayout::a4Width);
        bill.drawReceipt(canvas);
        bill.drawPaymentPart(canvas);
    }
    // Finishing writes the rest of the file through the callback; the array holds a complete PDF
    // from here on, not earlier.
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    return pdf;
}

// Gives a null image if the data is not a readable PDF or has no first page. The grey format has
// one byte per pixel, which the barcode reader's Lum view and the brightness checks rely on.
QImage rendered(const QByteArray& pdf, double dpi)
{
    // Declared before the page so that it is destroyed after it.
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(pdf);
    if (!document)
        return {};
    document->setRenderHint(Poppler::Document::Antialiasing);
    const std::unique_ptr<Poppler::Page> page = document->page(0);
    return page ? page->renderToImage(dpi, dpi).convertToFormat(QImage::Format_Grayscale8) : QImage();
}

// The QR code read from the whole rendered page, as bytes.
std::optional<QByteArray> decodedQRCode(const QByteArray& pdf)
{
    // At 200 dpi the 46 mm code is about 362 pixels wide. The view below does not copy the pixels,
    // so the image has to stay alive until reading is done.
    const QImage page = rendered(pdf, 200);
    // The row stride is passed explicitly because QImage pads rows to a multiple of four bytes;
    // without it, rows would shift against each other for most widths.
    const ZXing::ImageView view(
        page.constBits(), page.width(), page.height(), ZXing::ImageFormat::Lum, int(page.bytesPerLine()));
    const ZXing::Result result
        = ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode));
    if (!result.isValid())
        return std::nullopt;
    // The raw bytes are taken instead of the decoded text, so the comparison does not depend on
    // the reader's guess of the character set.
    const ZXing::ByteArray& bytes = result.bytes();
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

// The word with this text whose left edge lies in the range: the receipt's or the payment part's.
PDFWord wordIn(const QList<PDFWord>& words, const QString& text, double fromX, double toX)
{
    // The range includes its left bound and excludes its right one. If nothing matches, the caller
    // gets a default word and its position check has to fail.
    for (const PDFWord& word : words) {
        if (word.text == text && word.x >= fromX && word.x < toX)
            return word;
    }
    return {};
}

// Fixing the language keeps the expected texts independent of the interface language, which the
// component follows when none is given.
SwissQRBillComponent german(const SwissQRPayload& payload)
{
    return SwissQRBillComponent(payload, DocumentLanguage::german);
}

} // namespace

// The account is grouped in fours. The 27 digits of a QR reference are grouped from the right in
// fives, 2 + 5 × 5, and a creditor reference in fours. Amounts have blanks between thousands and
// two decimals.
TEST(SwissQRBillTexts, GroupsAndLines)
{
    const SwissQRBillComponent bill = german(SwissQRSamples::qrReferenceBill());
    EXPECT_EQ(bill.creditorLines(),
        QStringList(
            { u"CH44 3199 9123 0008 8901 2"_qs, u"Robert Schneider AG"_qs, u"Rue du Lac 1268"_qs, u"2501 Biel"_qs }));
    EXPECT_EQ(bill.formattedReference(), u"21 00000 00003 13947 14300 09017"_qs);
    EXPECT_EQ(bill.debtorLines(),
        QStringList({ u"Pia-Maria Rutschmann-Schnyder"_qs, u"Grosse Marktgasse 28"_qs, u"9400 Rorschach"_qs }));
    EXPECT_EQ(bill.amountText(), u"1 949.75"_qs);

    SwissQRPayload scor = SwissQRSamples::plainBill();
    scor.referenceType = SwissQRPayload::ReferenceType::scor;
    scor.reference = u"RF18 5390 0754 7034"_qs;
    scor.amount = 1234.5;
    // An empty street drops its line altogether, leaving the account, the name and the town.
    scor.creditorStreet.clear();
    const SwissQRBillComponent creditorReference = german(scor);
    EXPECT_EQ(creditorReference.formattedReference(), u"RF18 5390 0754 7034"_qs);
    EXPECT_EQ(creditorReference.amountText(), u"1 234.50"_qs);
    EXPECT_EQ(creditorReference.creditorLines(),
        QStringList({ u"CH93 0076 2011 6238 5295 7"_qs, u"Berg AG"_qs, u"8001 Zürich"_qs }));

    SwissQRPayload none = SwissQRSamples::plainBill();
    // The reference type is left as the plain bill has it, and the reference text alone does not
    // make a reference appear. An amount of zero likewise counts as no amount.
    none.reference = u"123"_qs;
    EXPECT_FALSE(german(none).formattedReference());
    none.amount = 0;
    EXPECT_FALSE(german(none).amountText());
    none.amount = 12345678.9;
    EXPECT_EQ(german(none).amountText(), u"12 345 678.90"_qs);
}

// A foreign payer puts a prefix on both towns, so CH and DE give "CH-8001" and "DE-3011". A
// creditor in LI gets its own prefix while the payer in CH stays without one. A missing payer
// country adds no prefix, and the country of a payer without a name is ignored.
TEST(SwissQRBillTexts, CountryPrefixesOnlyWithAForeignParty)
{
    struct Case
    {
        const char* creditor;
        std::optional<QString> debtorName;
        std::optional<QString> debtorCountry;
        const char* creditorTown;
        const char* debtorTown;
    };
    const Case cases[] = {
        { "CH", u"Kunde"_qs, u"CH"_qs, "8001 Zürich", "3011 Bern" },
        { "CH", u"Kunde"_qs, std::nullopt, "8001 Zürich", "3011 Bern" },
        { "CH", u"Kunde"_qs, u"DE"_qs, "CH-8001 Zürich", "DE-3011 Bern" },
        { "LI", u"Kunde"_qs, u"CH"_qs, "LI-8001 Zürich", "3011 Bern" },
        { "CH", std::nullopt, u"DE"_qs, "8001 Zürich", nullptr },
        { "CH", u""_qs, u"DE"_qs, "8001 Zürich", nullptr },
    };
    for (const Case& c : cases) {
        SwissQRPayload payload = SwissQRSamples::plainBill();
        payload.creditorCountry = QString::fromLatin1(c.creditor);
        payload.debtorName = c.debtorName;
        payload.debtorPostalCode = u"3011"_qs;
        payload.debtorCity = u"Bern"_qs;
        payload.debtorCountry = c.debtorCountry;
        const SwissQRBillComponent bill = german(payload);
        EXPECT_EQ(bill.creditorLines().last(), QString::fromUtf8(c.creditorTown)) << c.creditor;
        // The rows without a payer name have no expected town, and the payer lines are then not
        // looked at, since last() needs a non-empty list.
        if (c.debtorTown) {
            EXPECT_EQ(bill.debtorLines().last(), QString::fromLatin1(c.debtorTown));
        }
    }
}

TEST(SwissQRBillTexts, LabelsByLanguage)
{
    const SwissQRPayload payload = SwissQRSamples::plainBill();
    EXPECT_EQ(SwissQRBillComponent(payload, DocumentLanguage::german).labels().payableByNameAddress,
        u"Zahlbar durch (Name/Adresse)"_qs);
    EXPECT_EQ(SwissQRBillComponent(payload, DocumentLanguage::french).labels().receipt, u"Récépissé"_qs);
    // Languages without their own Swiss labels use the English ones.
    for (DocumentLanguage other : { DocumentLanguage::english, DocumentLanguage::polish, DocumentLanguage::dutch })
        EXPECT_EQ(SwissQRBillComponent(payload, other).labels().paymentPart, u"Payment part"_qs);

    // The interface language is shared by the whole process. It is restored at the end, and the
    // check in between is an EXPECT, which does not leave the test early and skip the restoring.
    const QString before = LocalizedStrings::interfaceLanguage();
    LocalizedStrings::setInterfaceLanguage(u"fr"_qs);
    EXPECT_EQ(SwissQRBillComponent(payload).labels().acceptancePoint, u"Point de dépôt"_qs);
    LocalizedStrings::setInterfaceLanguage(before);
}

TEST(SwissQRBillDrawing, QRCodeReadsBackToThePayloadBytes)
{
    struct Case
    {
        const char* name;
        SwissQRPayload payload;
    };
    // Umlauts, accents, an en dash and guillemets take more than one byte in UTF-8, so this case
    // fails if the code is built from another encoding.
    SwissQRPayload accented = SwissQRSamples::plainBill();
    accented.creditorName = u"Bäckerei Müller & Söhne Sàrl"_qs;
    accented.message = u"Facture n° 12 – « Été »"_qs;
    accented.amount = 87.05;
    accented.currency = u"EUR"_qs;
    const Case cases[] = {
        { "bill-qrr-with-payer", SwissQRSamples::qrReferenceBill() },
        { "bill-non-without-amount-and-payer", SwissQRSamples::plainBill() },
        { "bill-accented-euro", accented },
    };
    for (const Case& c : cases) {
        const SwissQRBillComponent bill = german(c.payload);
        ASSERT_TRUE(bill.modules()) << c.name;
        const QByteArray pdf = billPage(bill);
        // Bill and payload are handed over before decoding, because a failed decode ends the test.
        SwissQRSamples::keepPDF(QString::fromLatin1(c.name), pdf);
        SwissQRSamples::keepPayload(QString::fromLatin1(c.name), c.payload);
        const std::optional<QByteArray> decoded = decodedQRCode(pdf);
        ASSERT_TRUE(decoded) << c.name;
        EXPECT_EQ(*decoded, c.payload.payloadText().toUtf8()) << c.name;
    }
}

TEST(SwissQRBillDrawing, CodeSquareAndCrossSitWhereTheGuidelinesPutThem)
{
    const SwissQRBillComponent bill = german(SwissQRSamples::qrReferenceBill());
    // 72 × 4 dpi gives four pixels per point; the factor in the next line has to change together
    // with it.
    const QImage page = rendered(billPage(bill), 72 * 4);
    const double scale = 4;
    // Takes millimetres from the lower left corner, while image rows count from the top, so y is
    // subtracted from the page height. For x = 90 mm: 90 × 2.83465 × 4 = 1020.5, pixel column
    // 1020.
    auto pixel = [&](double xMM, double yMMFromBottom) {
        const int x = int(xMM * millimetre * scale);
        const int y = int((PDFPageLayout::a4Height - yMMFromBottom * millimetre) * scale);
        return qGray(page.pixel(x, y));
    };
    // The finder patterns fill the code's corners: 67 millimetre to 113 millimetre across, 42 millimetre to 88 millimetre up.
    EXPECT_LT(pixel(67.3, 87.7), 80);
    EXPECT_LT(pixel(112.7, 87.7), 80);
    // Samples lie 0.3 mm inside the corners. The lower right corner is left out because a QR code
    // has finder patterns in three corners, and what stands in the fourth depends on the data.
    EXPECT_LT(pixel(67.3, 42.3), 80);
    // Half a millimetre or so outside each of the four edges the paper has to be white, which
    // bounds the code's size and place from outside.
    EXPECT_GT(pixel(66.5, 65), 200);
    EXPECT_GT(pixel(113.5, 65), 200);
    EXPECT_GT(pixel(90, 88.5), 200);
    EXPECT_GT(pixel(90, 41.5), 200);
    // The cross: white bars on a black square of 6 millimetre inside a white border at the centre (90, 65).
    EXPECT_GT(pixel(90, 65), 200);
    // The square reaches from 90 − 3 = 87 mm to 93 mm across and from 62 mm to 68 mm up. This
    // sample is 0.3 mm inside its lower left corner, the next one 0.3 mm outside in the white
    // border.
    EXPECT_LT(pixel(87.3, 62.3), 80);
    EXPECT_GT(pixel(86.7, 61.7), 200);
    // The dashed separation lines: along y = 105 millimetre and x = 62 millimetre.
    int dark = 0;
    // 190 mm in steps of 0.25 mm make 760 samples. A solid line would darken nearly all of them
    // and a missing one none, so a count between 400 and 700 shows dashes.
    for (double x = 10; x < 200; x += 0.25)
        dark += pixel(x, 105) < 128 ? 1 : 0;
    EXPECT_GT(dark, 400);
    EXPECT_LT(dark, 700);
}

TEST(SwissQRBillDrawing, TextsStandInTheirColumns)
{
    const QByteArray pdf = billPage(german(SwissQRSamples::qrReferenceBill()));
    const QList<PDFWord> words = PDFReadBack::words(pdf);
    const PDFWord receipt = PDFReadBack::find(words, u"Empfangsschein"_qs);
    EXPECT_NEAR(receipt.x, 5 * millimetre, 0.6);
    const PDFWord paymentPart = PDFReadBack::find(words, u"Zahlteil"_qs);
    EXPECT_NEAR(paymentPart.x, 67 * millimetre, 0.6);
    // The heading stands in both parts, so the search range selects one: right of 100 mm for the
    // payment part, left of 62 mm for the receipt.
    EXPECT_NEAR(wordIn(words, u"Referenz"_qs, 100 * millimetre, 210 * millimetre).x, 118 * millimetre, 0.6);
    EXPECT_NEAR(wordIn(words, u"Referenz"_qs, 0, 62 * millimetre).x, 5 * millimetre, 0.6);
    // The titles' capitals reach up to 5 mm below the bill's top edge.
    const QImage page = rendered(pdf, 72 * 4);
    // Walks down row by row from 104 mm, just below the separation line at 105 mm, so that line is
    // not taken for text. It returns the height of the first dark row in millimetres, or 0 when
    // there is no ink, which fails the check. A row is a quarter point, about 0.09 mm, so the
    // tolerance of 0.2 mm covers roughly two rows.
    auto firstInkFromTop = [&](double fromXMM, double toXMM) {
        for (int y = int((PDFPageLayout::a4Height - 104 * millimetre) * 4); y < int((PDFPageLayout::a4Height - 95 * millimetre) * 4);
             ++y) {
            for (int x = int(fromXMM * millimetre * 4); x < int(toXMM * millimetre * 4); ++x) {
                if (qGray(page.pixel(x, y)) < 128)
                    return (PDFPageLayout::a4Height - y / 4.0) / millimetre;
            }
        }
        return 0.0;
    };
    EXPECT_NEAR(firstInkFromTop(5, 9), 100, 0.2);
    EXPECT_NEAR(firstInkFromTop(67, 71), 100, 0.2);
    // Right-aligned: the receipt is 62 mm wide, less a 5 mm margin.
    const PDFWord acceptance = PDFReadBack::find(words, u"Annahmestelle"_qs);
    EXPECT_NEAR(acceptance.right, 57 * millimetre, 0.6);
    // The blank between the thousands splits the amount into two words, so the search is for the
    // second. The amount occurs in both parts; the check on x confirms that the last hit is the
    // payment part's.
    const PDFWord amount = PDFReadBack::findLast(words, u"949.75"_qs);
    EXPECT_GT(amount.x, 89 * millimetre);
    EXPECT_LT(amount.top, 37 * millimetre);
    const QString text = PDFReadBack::text(pdf);
    for (const char* expected :
        { "CH44 3199 9123 0008 8901 2", "21 00000 00003 13947 14300 09017", "Zahlbar durch", "Grosse Marktgasse 28",
            "9400 Rorschach", "Zusätzliche Informationen", "Auftrag vom 15.06.2020", "1 949.75" })
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
}

TEST(SwissQRBillDrawing, EmptyFieldsAndLongMessages)
{
    SwissQRPayload payload = SwissQRSamples::plainBill();
    // 300 letters without a blank offer no place to break, so the message has to be cut off with
    // an ellipsis.
    payload.message = QString(300, u'x');
    const QByteArray pdf = billPage(german(payload));
    SwissQRSamples::keepPDF(u"bill-empty-fields-long-message"_qs, pdf);
    const QString text = PDFReadBack::text(pdf);
    EXPECT_TRUE(text.contains(u"Zahlbar durch (Name/Adresse)"_qs));
    EXPECT_FALSE(text.contains(u"Referenz"_qs));
    const QList<PDFWord> words = PDFReadBack::words(pdf);
    PDFWord message;
    for (const PDFWord& word : words) {
        if (word.text.startsWith(u"xxx"_qs))
            message = word;
    }
    // Also stops the test when no such word was found, since the default word does not end with an
    // ellipsis.
    ASSERT_TRUE(message.text.endsWith(QChar(0x2026))) << qPrintable(message.text);
    // The upper bound is the page width of 210 mm less a 5 mm margin. The lower bound makes sure
    // the text is not cut much earlier than necessary.
    EXPECT_LE(message.right, 205 * millimetre + 0.5);
    EXPECT_GT(message.right, 195 * millimetre);
    // Without an amount the amount headings close up: 12 millimetre and 15 millimetre from the part's left edge.
    EXPECT_NEAR(wordIn(words, u"Betrag"_qs, 0, 62 * millimetre).x, 17 * millimetre, 0.6);
    // The payment part starts at 62 mm and its content at 67 mm, so 67 + 15 = 82.
    EXPECT_NEAR(wordIn(words, u"Betrag"_qs, 62 * millimetre, 118 * millimetre).x, 82 * millimetre, 0.6);

    // The corner marks of the payer field in the payment part: dark at its corners, light inside.
    const QImage page = rendered(pdf, 72 * 4);
    // Unlike the sampler in the test of the code square, this one takes points, because word
    // positions are given in points.
    auto gray = [&](double xPt, double yPt) {
        return qGray(page.pixel(int(xPt * 4), int((PDFPageLayout::a4Height - yPt) * 4)));
    };
    const PDFWord heading = PDFReadBack::findLast(words, u"(Name/Adresse)"_qs);
    // The exact height of the mark is left open: one dark sample within 10 points below the
    // heading is enough. Steps of a quarter point match one pixel row, so a thin line cannot slip
    // between two samples.
    bool markBelowHeading = false;
    for (double y = heading.bottom - 1; y > heading.bottom - 10; y -= 0.25)
        markBelowHeading = markBelowHeading || gray(118 * millimetre + 0.375, y) < 128;
    EXPECT_TRUE(markBelowHeading);
    // Light further down the same edge and light to the right of the corner: the field has corner
    // marks, not a closed frame.
    EXPECT_GT(gray(118 * millimetre + 0.375, heading.bottom - 12 * millimetre), 200);
    EXPECT_GT(gray(150 * millimetre, heading.bottom - 3.375), 200);
}
