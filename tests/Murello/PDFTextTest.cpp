// Text-layer words from PDFs (against pdftotext and under page rotation), passwords, letter-spaced
// titles, and the inspection that tells scanned pages from text pages.
#include "Murello/PDFDocument.h"
#include "Murello/PDFPageInspector.h"

#include "TestDocumentsSupport.h"

#include <QImage>

#include <QXmlStreamReader>
#include <limits>

#include <gtest/gtest.h>

using namespace Murello;
using namespace TestDocuments;

namespace {

const QList<PlacedText> &invoiceTexts()
{
    static const QList<PlacedText> texts { { u"Rechnung"_qs, 60, 80, 20 }, { u"Nr."_qs, 60, 120, 11 },
        { u"2024-0815"_qs, 90, 120, 11 }, { u"Datum:"_qs, 360, 120, 11 }, { u"05.03.2024"_qs, 410, 120, 11 },
        { u"Netto"_qs, 60, 700, 10 }, { u"84,03"_qs, 480, 700, 10 }, { u"Gesamt"_qs, 60, 760, 12 },
        { u"100,00"_qs, 470, 760, 12 }, { u"Straße"_qs, 60, 200, 10 } };
    return texts;
}

struct ToolWord
{
    QString text;
    Rect box;
};

// The words pdftotext finds, normalised to the page.
QList<ToolWord> pdftotextWords(const QByteArray &pdf)
{
    const QString path = writeTemporary(u"bbox.pdf"_qs, pdf);
    QXmlStreamReader xml(run(u"pdftotext"_qs, { u"-bbox-layout"_qs, path, u"-"_qs }));
    QList<ToolWord> words;
    double width = 1, height = 1;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto attributes = xml.attributes();
        if (xml.name() == u"page") {
            width = attributes.value(u"width"_qs).toDouble();
            height = attributes.value(u"height"_qs).toDouble();
        } else if (xml.name() == u"word") {
            const Rect box = Rect::fromCorners(attributes.value(u"xMin"_qs).toDouble() / width,
                attributes.value(u"yMin"_qs).toDouble() / height, attributes.value(u"xMax"_qs).toDouble() / width,
                attributes.value(u"yMax"_qs).toDouble() / height);
            words.append(ToolWord { xml.readElementText(), box });
        }
    }
    return words;
}

// The rotation table: a normalised corner of the unrotated page (PDF space, y upwards) on the displayed page.
std::pair<double, double> turned(double nx, double ny, int rotation)
{
    switch (rotation) {
    case 90:
        return { ny, nx };
    case 180:
        return { 1 - nx, ny };
    case 270:
        return { 1 - ny, 1 - nx };
    default:
        return { nx, 1 - ny };
    }
}

Rect turnedBox(const Rect &upright, int rotation)
{
    // Back to PDF space (y upwards), then both corners through the table.
    const auto [x1, y1] = turned(upright.minX(), 1 - upright.maxY(), rotation);
    const auto [x2, y2] = turned(upright.maxX(), 1 - upright.minY(), rotation);
    return Rect::fromCorners(x1, y1, x2, y2);
}

void expectNear(const Rect &actual, const Rect &expected, double tolerance, const QString &what)
{
    EXPECT_NEAR(actual.minX(), expected.minX(), tolerance) << what.toStdString();
    EXPECT_NEAR(actual.minY(), expected.minY(), tolerance) << what.toStdString();
    EXPECT_NEAR(actual.maxX(), expected.maxX(), tolerance) << what.toStdString();
    EXPECT_NEAR(actual.maxY(), expected.maxY(), tolerance) << what.toStdString();
}

QStringList texts(const QList<TextWord> &words)
{
    QStringList result;
    for (const TextWord &word : words)
        result.append(word.text);
    return result;
}

} // namespace

TEST(PDFTextTest, WordsAgreeWithPdftotext)
{
    const QByteArray pdf = textPDF(invoiceTexts());
    const auto document = PDFDocument::open(pdf);
    ASSERT_TRUE(document);
    ASSERT_EQ(document->pageCount(), 1);
    const QList<TextWord> words = document->pageWords(0);
    const QList<ToolWord> expected = pdftotextWords(pdf);
    ASSERT_EQ(words.size(), expected.size());
    ASSERT_EQ(words.size(), invoiceTexts().size());
    for (qsizetype i = 0; i < words.size(); ++i) {
        EXPECT_EQ(words[i].text, expected[i].text);
        expectNear(words[i].box, expected[i].box, 0.002, words[i].text);
        EXPECT_EQ(words[i].confidence, 1.0f);
        EXPECT_FALSE(words[i].group.has_value());
    }
    // The word lies where it was drawn: 60 pt from the left, its baseline 80 pt from the top.
    EXPECT_NEAR(words[0].box.minX(), 60 / 595.28, 0.003);
    EXPECT_GT(words[0].box.maxY(), 75 / 841.89);
    EXPECT_LT(words[0].box.minY(), 80 / 841.89);
    EXPECT_DOUBLE_EQ(document->displayedSize(0).width(), 595.28);
}

TEST(PDFTextTest, RotatedPagesTurnTheBoxesByTheTable)
{
    const QByteArray pdf = textPDF(invoiceTexts());
    const QList<TextWord> upright = PDFDocument::open(pdf)->pageWords(0);
    const QString path = writeTemporary(u"upright.pdf"_qs, pdf);
    for (int rotation : { 90, 180, 270 }) {
        const QString turnedPath = writeTemporary(u"turned%1.pdf"_qs.arg(rotation), {});
        run(u"qpdf"_qs, { u"--rotate=+%1"_qs.arg(rotation), path, turnedPath });
        const auto document = PDFDocument::open(readFile(turnedPath));
        ASSERT_TRUE(document);
        EXPECT_EQ(document->rotation(0), rotation);
        const QSizeF size = document->displayedSize(0);
        EXPECT_EQ(size.width() > size.height(), rotation != 180);
        const QList<TextWord> words = document->pageWords(0);
        ASSERT_EQ(texts(words).size(), upright.size()) << rotation;
        for (const TextWord &uprightWord : upright) {
            const auto match = std::find_if(
                words.cbegin(), words.cend(), [&](const TextWord &w) { return w.text == uprightWord.text; });
            ASSERT_NE(match, words.cend()) << uprightWord.text.toStdString();
            expectNear(match->box, turnedBox(uprightWord.box, rotation), 0.002,
                u"%1 at %2"_qs.arg(uprightWord.text).arg(rotation));
        }
    }
    // At 90 degrees a word at the top-left of the unrotated page lands at the top-right.
    const Rect topLeft = turnedBox(upright[0].box, 90);
    EXPECT_GT(topLeft.minX(), 0.8);
    EXPECT_LT(topLeft.minY(), 0.15);
}

TEST(PDFTextTest, LetterSpacedTitleJoins)
{
    // A title set in capitals with a space after each: the text layer gives one word per letter.
    QList<PlacedText> placed { { u"R E C H N U N G"_qs, 60, 100, 20 }, { u"A"_qs, 60, 300, 12 },
        { u"B"_qs, 200, 300, 12 } };
    const auto words = PDFDocument::open(textPDF(placed))->pageWords(0);
    EXPECT_EQ(texts(words), (QStringList { u"RECHNUNG"_qs, u"A"_qs, u"B"_qs }));
}

TEST(PDFTextTest, JoinsRunsOfThreeOrMoreSingleCharacters)
{
    const auto letters = [](const QString &text, double gapFactor, double aspect) {
        QList<TextWord> words;
        const double h = 0.02;
        double x = 0.1;
        for (QChar c : text) {
            words.append(TextWord { QString(c), Rect { x, 0.5, 0.012, h }, 1.0f, std::nullopt });
            x += 0.012 + gapFactor * h * aspect;
        }
        return words;
    };
    EXPECT_EQ(texts(joinSingleCharacters(letters(u"Total"_qs, 0.1, 1.414), 1.414)), (QStringList { u"Total"_qs }));
    EXPECT_EQ(texts(joinSingleCharacters(letters(u"To"_qs, 0.1, 1.414), 1.414)), (QStringList { u"T"_qs, u"o"_qs }));
    EXPECT_EQ(texts(joinSingleCharacters(letters(u"abc"_qs, 0.5, 1.414), 1.414)),
        (QStringList { u"a"_qs, u"b"_qs, u"c"_qs }));
    // A longer word in between ends the run.
    QList<TextWord> mixed = letters(u"abc"_qs, 0.1, 1.0);
    mixed.insert(1, TextWord { u"Wort"_qs, Rect { 0.5, 0.5, 0.1, 0.02 }, 1.0f, std::nullopt });
    EXPECT_EQ(texts(joinSingleCharacters(mixed, 1.0)), (QStringList { u"a"_qs, u"Wort"_qs, u"b"_qs, u"c"_qs }));
}

TEST(PDFTextTest, EmptyPasswordOpensUserPasswordDoesNot)
{
    const QString path = writeTemporary(u"plain.pdf"_qs, textPDF(invoiceTexts()));
    const QString ownerOnly = writeTemporary(u"owner.pdf"_qs, {});
    const QString userPassword = writeTemporary(u"user.pdf"_qs, {});
    run(u"qpdf"_qs, { u"--encrypt"_qs, QString(), u"owner"_qs, u"256"_qs, u"--"_qs, path, ownerOnly });
    run(u"qpdf"_qs, { u"--encrypt"_qs, u"geheim"_qs, u"owner"_qs, u"256"_qs, u"--"_qs, path, userPassword });
    const auto opened = PDFDocument::open(readFile(ownerOnly));
    ASSERT_TRUE(opened);
    EXPECT_TRUE(texts(opened->pageWords(0)).contains(u"Rechnung"_qs));
    EXPECT_EQ(PDFDocument::open(readFile(userPassword)), nullptr);
    EXPECT_EQ(PDFDocument::open(QByteArray("%PDF-1.4 nothing else")), nullptr);
}

TEST(PDFTextTest, RendersTheDisplayedPageAtTheAskedSize)
{
    const auto document = PDFDocument::open(textPDF(invoiceTexts()));
    const auto image = document->renderPage(0, 1200);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->height(), 1200);
    EXPECT_EQ(image->width(), 848);
    EXPECT_EQ(image->pixel(5, 5), qRgb(255, 255, 255));
    // The title "Rechnung" at 60 pt left and its baseline 80 pt down leaves dark pixels in its band.
    int dark = 0;
    for (int y = 1200 * 62 / 842; y < 1200 * 80 / 842; ++y) {
        for (int x = 848 * 60 / 595; x < 848 * 150 / 595; ++x)
            dark += qGray(image->pixel(x, y)) < 128 ? 1 : 0;
    }
    EXPECT_GT(dark, 100);
}

TEST(PageInspectorTest, CountsTextOperationsAndImages)
{
    const struct
    {
        const char *content;
        long long width, height;
        PDFPageInspector::Findings findings;
        bool scanned;
    } cases[] = {
        // Invisible text over a full-page scan, drawn at 300 dpi.
        { "q 595 0 0 842 0 0 cm /Im1 Do Q BT /F1 12 Tf 3 Tr 10 10 Td (Rechnung) Tj (Summe) ' ET", 2480, 3508,
            { 0, 2, 8699840, 3508.0 / 842 * 72 }, true },
        // More visible than invisible text; an image drawn without a matrix fills one point.
        { "/Im1 Do BT /F1 12 Tf 3 Tr (a) Tj 0 Tr (b) Tj (c) Tj ET", 2480, 3508, { 2, 1, 8699840, 2480.0 * 72 }, false },
        // The mode saved by q comes back with Q.
        { "/Im1 Do BT /F1 12 Tf q 3 Tr (a) Tj Q (b) Tj ET", 2480, 3508, { 1, 1, 8699840, 2480.0 * 72 }, true },
        { "/Im1 Do BT 3 Tr (a) Tj ET", 1000, 599, { 0, 1, 599000, 599.0 * 72 }, false },
        { "/Im1 Do BT 3 Tr (a) Tj ET", 1000, 600, { 0, 1, 600000, 600.0 * 72 }, true },
        // Matrices multiply inside one another, Q takes its q's matrix back, and a landscape scan turned
        // onto the page is measured along its own sides.
        { "q 2 0 0 2 0 0 cm q 297.5 0 0 421 0 0 cm /Im1 Do Q Q", 2480, 3508, { 0, 0, 8699840, 3508.0 / 842 * 72 }, false },
        { "q 595 0 0 842 0 0 cm Q /Im1 Do", 2480, 3508, { 0, 0, 8699840, 2480.0 * 72 }, false },
        { "q 0 842 -595 0 595 0 cm /Im1 Do Q", 3508, 2480, { 0, 0, 8699840, 3508.0 / 842 * 72 }, false },
        // A matrix of too few numbers, or of names, changes nothing.
        { "595 0 cm q /a /b /c /d /e /f cm /Im1 Do Q", 2480, 3508, { 0, 0, 8699840, 2480.0 * 72 }, false },
        // An image drawn only through a form XObject does not count, nor does the form's own text.
        { "/Fm1 Do BT 3 Tr (a) Tj ET", 2480, 3508, { 0, 1, 0 }, false },
        // Tr without an integer operand and an unmatched Q change nothing.
        { "Q BT /x Tr [(a) 5 (b)] TJ 1 2 (c) \" ET /Missing Do", 10, 10, { 2, 0, 0 }, false },
        // Width × Height beyond 64 bits saturates.
        { "/Im1 Do", 1LL << 40, 1LL << 40, { 0, 0, std::numeric_limits<int64_t>::max(), double(1LL << 40) * 72 }, false },
    };
    for (const auto &c : cases) {
        const PDFPageInspector inspector(handBuiltPDF(c.content, c.width, c.height));
        ASSERT_TRUE(inspector.isOpen()) << c.content;
        const auto findings = inspector.inspect(0);
        EXPECT_EQ(findings, c.findings) << c.content << " → " << findings.visibleTextOperations << "/"
                                        << findings.invisibleTextOperations << "/" << findings.largestImagePixels
                                        << " at " << findings.largestImageDotsPerInch;
        EXPECT_EQ(findings.isScannedPage(), c.scanned) << c.content;
    }
    EXPECT_EQ(
        PDFPageInspector(handBuiltPDF("/Im1 Do", 2147483647, 2147483647)).inspect(3), PDFPageInspector::Findings {});
}

TEST(PageInspectorTest, TellsABlackAndWhiteScanByItsImage)
{
    const struct
    {
        const char *keys;
        bool lineArt;
    } cases[] = {
        { "/ColorSpace /DeviceGray /BitsPerComponent 1", true },
        { "/ImageMask true /BitsPerComponent 1", true },
        { "/ImageMask true", true },
        { "/ColorSpace /DeviceGray /BitsPerComponent 8", false },
        { "/ColorSpace /DeviceRGB /BitsPerComponent 8", false },
        { "/ImageMask false /BitsPerComponent 8", false },
        // Keys of the wrong kind say nothing.
        { "/ImageMask /true /BitsPerComponent (1)", false },
    };
    for (const auto &c : cases) {
        const QByteArray pdf = handBuiltPDF("q 595 0 0 842 0 0 cm /Im1 Do Q", 2480, 3508, 595.28, 841.89, c.keys);
        EXPECT_EQ(PDFPageInspector(pdf).inspect(0).largestImageIsLineArt, c.lineArt) << c.keys;
    }
}

TEST(PageInspectorTest, UsableTextNeedsTwelveCharactersMostlyGood)
{
    const auto words = [](const QString &text) { return QList<TextWord> { TextWord { text, {}, 1, {} } }; };
    EXPECT_FALSE(isUsableText(words(u"Rechnung123"_qs)));
    EXPECT_TRUE(isUsableText(words(u"Rechnungsnr\uFFFD"_qs)));
    EXPECT_TRUE(isUsableText(words(u"abcdefghij\uFFFD\uFFFD"_qs)));
    EXPECT_FALSE(isUsableText(words(u"abcdefghi\uFFFD\uFFFD\uFFFD"_qs)));
    EXPECT_FALSE(isUsableText(words(u"abcdefghi\uE001\uE002\uE003"_qs)));
    EXPECT_TRUE(isUsableText({ TextWord { u"Summe:"_qs, {}, 1, {} }, TextWord { u"12,00 €"_qs, {}, 1, {} } }));
}
