// Text recognition and QR codes on page images, the language models, the script score, and image files
// turned upright (EXIF, HEIC, AVIF) or refused before decoding.
#include "Murello/ImageLoader.h"
#include "Murello/ImageTextReader.h"
#include "Murello/PDFDocument.h"
#include "Murello/TextRecognizer.h"

#include "MurelloTestSupport.h"
#include "TestDocumentsSupport.h"

#include <cairo.h>
#include <libheif/heif.h>
#include <qrencode.h>

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QTransform>

#include <gtest/gtest.h>

#include <functional>
#include <thread>

using namespace Murello;
using namespace TestDocuments;

namespace {

MurelloContext recognitionContext(bool allowsRecognition = true, QStringList languages = { u"de-DE"_qs })
{
    return MurelloContext({}, {}, {}, {}, QDateTime(QDate(2024, 3, 10), QTime(12, 0)), QCalendar(), u"DE"_qs, languages,
        allowsRecognition, 4, false);
}

// A page of an invoice's words in lines, drawn large enough to be read at a modest resolution.
const QList<PlacedText> &pageTexts()
{
    static const QList<PlacedText> texts = [] {
        const QStringList lines { u"Muster Handel GmbH Hauptstraße 12 10115 Berlin"_qs,
            u"Rechnung Nummer 2024-0815 vom 05.03.2024"_qs, u"Kundennummer 4711 Lieferdatum 04.03.2024"_qs,
            u"Beschreibung Menge Einzelpreis Gesamtpreis"_qs, u"Druckerpapier weiß 5 Pakete 4,20 21,00"_qs,
            u"Toner schwarz 1 Stück 63,03 63,03"_qs, u"Nettobetrag 84,03 EUR"_qs,
            u"Umsatzsteuer 19 Prozent 15,97 EUR"_qs, u"Gesamtbetrag 100,00 EUR"_qs,
            u"Zahlbar innerhalb von 14 Tagen ohne Abzug"_qs };
        QList<PlacedText> placed;
        for (qsizetype i = 0; i < lines.size(); ++i)
            placed.append({ lines[i], 50, 90 + double(i) * 45, 15 });
        return placed;
    }();
    return texts;
}

QImage qrImage(const QByteArray &payload, int moduleSize)
{
    QRcode *code = QRcode_encodeString8bit(payload.constData(), 0, QR_ECLEVEL_M);
    const int size = code->width;
    QImage image((size + 8) * moduleSize, (size + 8) * moduleSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (code->data[y * size + x] & 1)
                painter.fillRect((x + 4) * moduleSize, (y + 4) * moduleSize, moduleSize, moduleSize, Qt::black);
        }
    }
    painter.end();
    QRcode_free(code);
    return image;
}

// The words read on a page, in their order.
QStringList wordsOf(const TextPage &page)
{
    QStringList words;
    for (const TextWord &word : page.words)
        words.append(word.text);
    return words;
}

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format));
    return data;
}

// A JPEG with an EXIF orientation tag placed right after its start marker.
QByteArray jpegWithOrientation(const QImage &image, quint16 orientation)
{
    const QByteArray jpeg = encoded(image, "JPEG");
    QByteArray exif("Exif\0\0", 6);
    exif += QByteArray("MM\0\x2a\0\0\0\x08", 8);
    exif += QByteArray("\0\x01", 2);
    exif += QByteArray("\x01\x12\0\x03\0\0\0\x01", 8);
    exif += char(orientation >> 8);
    exif += char(orientation & 0xff);
    exif += QByteArray("\0\0\0\0\0\0", 6);
    QByteArray segment("\xff\xe1", 2);
    const quint16 length = quint16(exif.size() + 2);
    segment += char(length >> 8);
    segment += char(length & 0xff);
    segment += exif;
    return jpeg.left(2) + segment + jpeg.mid(2);
}

// The image as a JPEG whose EXIF data states its resolution (a rational and its unit, in the byte order given),
// as scanner software writes it; without the JFIF header Qt writes, unless kept.
QByteArray jpegWithExifResolution(
    const QImage &image, bool bigEndian, quint32 numerator, std::optional<quint16> unit, bool keepHeader = false)
{
    QByteArray tiff;
    const auto put = [&tiff, bigEndian](quint32 value, int width) {
        for (int i = 0; i < width; ++i)
            tiff += char((value >> (8 * (bigEndian ? width - 1 - i : i))) & 0xff);
    };
    tiff += bigEndian ? "MM" : "II";
    put(42, 2);
    put(8, 4);
    const quint32 entries = unit ? 3 : 2;
    const quint32 values = 8 + 2 + entries * 12 + 4;
    put(entries, 2);
    for (const quint32 tag : { 0x011Au, 0x011Bu }) {
        put(tag, 2);
        put(5, 2);
        put(1, 4);
        put(values + (tag == 0x011A ? 0 : 8), 4);
    }
    if (unit) {
        put(0x0128, 2);
        put(3, 2);
        put(1, 4);
        put(*unit, 2);
        put(0, 2);
    }
    put(0, 4);
    for (int i = 0; i < 2; ++i) {
        put(numerator, 4);
        put(1, 4);
    }
    const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xff\xe1", 2);
    segment += char((body.size() + 2) >> 8);
    segment += char((body.size() + 2) & 0xff);
    segment += body;
    const QByteArray jpeg = encoded(image, "JPEG");
    // Qt's JFIF header follows the start of the image.
    const qsizetype header = 4 + ((qsizetype(uchar(jpeg[4])) << 8) | uchar(jpeg[5]));
    return keepHeader ? jpeg.left(header) + segment + jpeg.mid(header) : jpeg.left(2) + segment + jpeg.mid(header);
}

heif_error writeToByteArray(heif_context *, const void *data, size_t size, void *userdata)
{
    static_cast<QByteArray *>(userdata)->append(static_cast<const char *>(data), qsizetype(size));
    return heif_error { heif_error_Ok, heif_suberror_Unspecified, "ok" };
}

// A HEIC or AVIF file of the image whose stored pixels are to be shown turned by the orientation.
QByteArray heifFile(const QImage &image, heif_compression_format format, heif_orientation orientation)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    heif_context *context = heif_context_alloc();
    heif_encoder *encoder = nullptr;
    heif_context_get_encoder_for_format(context, format, &encoder);
    heif_encoder_set_lossy_quality(encoder, 90);
    heif_image *picture = nullptr;
    heif_image_create(rgb.width(), rgb.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB, &picture);
    heif_image_add_plane(picture, heif_channel_interleaved, rgb.width(), rgb.height(), 8);
    int stride = 0;
    uint8_t *plane = heif_image_get_plane(picture, heif_channel_interleaved, &stride);
    for (int y = 0; y < rgb.height(); ++y)
        memcpy(plane + y * stride, rgb.constScanLine(y), size_t(rgb.width() * 3));
    heif_encoding_options *options = heif_encoding_options_alloc();
    options->image_orientation = orientation;
    heif_context_encode_image(context, picture, encoder, options, nullptr);
    heif_encoding_options_free(options);
    heif_image_release(picture);
    heif_encoder_release(encoder);
    QByteArray data;
    heif_writer writer { 1, writeToByteArray };
    heif_context_write(context, &writer, &data);
    heif_context_free(context);
    return data;
}

// Stored landscape with a red block at its top-left; shown upright (90° clockwise) the block is at the top-right.
QImage orientationProbe()
{
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter(&image).fillRect(0, 0, 100, 60, Qt::red);
    return image;
}

void expectTurnedUpright(const std::optional<QImage> &image)
{
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->size(), QSize(300, 400));
    EXPECT_GT(qRed(image->pixel(270, 30)), 200);
    EXPECT_LT(qGreen(image->pixel(270, 30)), 80);
    EXPECT_GT(qGreen(image->pixel(30, 30)), 200);
}

} // namespace

TEST(RecognitionTest, LanguageTagsMapToInstalledModels)
{
    for (const char16_t *model : { u"deu", u"eng", u"fra", u"nld", u"pol" })
        EXPECT_TRUE(supportedRecognitionLanguages().contains(QString::fromUtf16(model)))
            << QString::fromUtf16(model).toStdString();
    const struct
    {
        QStringList tags;
        QStringList models;
    } cases[] = {
        { { u"de-DE"_qs }, { u"deu"_qs } },
        { { u"de-DE"_qs, u"en-US"_qs }, { u"deu"_qs, u"eng"_qs } },
        { { u"it-IT"_qs, u"fr-FR"_qs, u"de-AT"_qs, u"fr-CA"_qs }, { u"fra"_qs, u"deu"_qs } },
        { { u"nl"_qs, u"pl-PL"_qs }, { u"nld"_qs, u"pol"_qs } },
        { { u"it-IT"_qs }, { u"eng"_qs } },
        { {}, { u"eng"_qs } },
    };
    for (const auto &c : cases)
        EXPECT_EQ(recognitionModels(c.tags), c.models) << c.tags.join(u',').toStdString();
}

TEST(RecognitionTest, LanguageCorrectionSwitchesTheWordLists)
{
    EXPECT_TRUE(recognitionUsesWordLists({ u"de-DE"_qs }, true));
    EXPECT_FALSE(recognitionUsesWordLists({ u"de-DE"_qs }, false));
}

TEST(RecognitionTest, RenderedTextPageGivesBackItsWordsNearTheirBoxes)
{
    const QByteArray pdf = textPDF(pageTexts());
    const auto document = PDFDocument::open(pdf);
    const QList<TextWord> layer = document->pageWords(0);
    const auto image = document->renderPage(0, 2000);
    ASSERT_TRUE(image.has_value());
    const Recognition recognition = recognize(*image, { u"de-DE"_qs }, true, false);
    int found = 0;
    for (const TextWord &expected : layer) {
        const bool near = std::any_of(recognition.words.cbegin(), recognition.words.cend(), [&](const TextWord &word) {
            return word.text == expected.text && std::abs(word.box.midX() - expected.box.midX()) < 0.01
                && std::abs(word.box.midY() - expected.box.midY()) < 0.01;
        });
        found += near ? 1 : 0;
    }
    EXPECT_GE(double(found) / double(layer.size()), 0.95) << found << " of " << layer.size();
    // The words of one printed line share their line's index and confidence.
    QHash<int64_t, QList<TextWord>> lines;
    for (const TextWord &word : recognition.words) {
        ASSERT_TRUE(word.group.has_value());
        lines[*word.group].append(word);
        EXPECT_GT(word.confidence, 0.5f);
        EXPECT_LE(word.confidence, 1.0f);
    }
    EXPECT_EQ(lines.size(), pageTexts().size());
    for (const auto &line : lines) {
        for (const TextWord &word : line) {
            EXPECT_EQ(word.confidence, line.first().confidence);
            EXPECT_NEAR(word.box.midY(), line.first().box.midY(), 0.01);
        }
    }
    EXPECT_TRUE(recognition.codes.isEmpty());
}

TEST(RecognitionTest, FindsQRCodesWithTheirBoxes)
{
    QImage page(1200, 1600, QImage::Format_RGB32);
    page.fill(Qt::white);
    const QImage code = qrImage("BCD\n002\n1\nSCT\n\nMuster GmbH\nDE89370400440532013000\nEUR100.00", 6);
    QPainter(&page).drawImage(800, 0, code);
    const Recognition recognition = recognize(page, {}, false, false);
    EXPECT_TRUE(recognition.words.isEmpty());
    ASSERT_EQ(recognition.codes.size(), 1);
    EXPECT_TRUE(recognition.codes[0].payload.startsWith(u"BCD\n002"_qs));
    EXPECT_TRUE(recognition.codes[0].payload.endsWith(u"EUR100.00"_qs));
    const Rect box = recognition.codes[0].box;
    EXPECT_NEAR(box.minY(), 24.0 / 1600, 0.01);
    EXPECT_NEAR(box.minX(), (800 + 24.0) / 1200, 0.01);
    EXPECT_NEAR(box.width, (code.width() - 48.0) / 1200, 0.01);
}

TEST(RecognitionTest, ForeignScriptScore)
{
    const auto words = [](QStringList texts) {
        QList<TextWord> result;
        for (const QString &text : texts)
            result.append(TextWord { text, {}, 1, {} });
        return result;
    };
    const QList<TextWord> mixed
        = words({ u"Rechnung"_qs, u"Сумма"_qs, u"Gеsamt"_qs, u"12,00"_qs, u"Øre"_qs, u"ﬁnal"_qs });
    EXPECT_EQ(foreignScriptScore(mixed, { u"de-DE"_qs, u"en-US"_qs }), 2);
    EXPECT_EQ(foreignScriptScore(mixed, { u"zh-Hans"_qs, u"en-US"_qs }), 0);
    EXPECT_EQ(foreignScriptScore(mixed, {}), 2);
    EXPECT_TRUE(expectsLatinScript(u"uk-UA-x"_qs) == false);
    EXPECT_TRUE(expectsLatinScript(u"de"_qs));
    EXPECT_FALSE(hasNonLatinLetter(u"€ 12,00 → ½"_qs));
    EXPECT_TRUE(hasNonLatinLetter(u"ε"_qs));
    EXPECT_FALSE(hasNonLatinLetter(u"Ⱡꜳẞ"_qs));
}

TEST(RecognitionTest, SizesAreTriedInTurnWhenAnImageCannotBeMade)
{
    QList<int> asked;
    const auto none = recognizeAtSizes(
        [&asked](int size) -> std::optional<QImage> {
            asked.append(size);
            return std::nullopt;
        },
        { 4096, 2600 }, { u"de-DE"_qs }, false);
    EXPECT_FALSE(none.has_value());
    EXPECT_EQ(asked, (QList<int> { 4096, 2600 }));
    asked.clear();
    const auto second = recognizeAtSizes(
        [&asked](int size) -> std::optional<QImage> {
            asked.append(size);
            if (size == 4096)
                return std::nullopt;
            QImage blank(200, 100, QImage::Format_RGB32);
            blank.fill(Qt::white);
            return blank;
        },
        { 4096, 2600 }, { u"de-DE"_qs }, false);
    ASSERT_TRUE(second.has_value());
    EXPECT_TRUE(second->words.isEmpty());
    EXPECT_EQ(asked, (QList<int> { 4096, 2600 }));
}

TEST(RecognitionTest, FourThreadsReadAsOneAfterAnother)
{
    const auto image = PDFDocument::open(textPDF(pageTexts()))->renderPage(0, 1400);
    ASSERT_TRUE(image.has_value());
    const auto texts = [](const Recognition &recognition) {
        QStringList result;
        for (const TextWord &word : recognition.words)
            result.append(
                word.text + u'@' + QString::number(word.box.x, 'f', 4) + u',' + QString::number(word.box.y, 'f', 4));
        return result;
    };
    const QStringList sequential = texts(recognize(*image, { u"de-DE"_qs }, true, false));
    ASSERT_FALSE(sequential.isEmpty());
    QList<QStringList> parallel(4);
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&, i] { parallel[i] = texts(recognize(*image, { u"de-DE"_qs }, true, false)); });
    for (std::thread &thread : threads)
        thread.join();
    for (const QStringList &result : parallel)
        EXPECT_EQ(result, sequential);
}

TEST(RecognitionTest, AnEngineLoadedAheadReadsAsOneLoadedWhenAsked)
{
    const auto image = PDFDocument::open(textPDF(pageTexts()))->renderPage(0, 1400);
    ASSERT_TRUE(image.has_value());
    const QStringList languages { u"de-DE"_qs, u"en-GB"_qs };
    const auto onFreshThread = [](const std::function<void()> &work) {
        std::thread thread(work);
        thread.join();
    };
    QStringList asked;
    onFreshThread([&] {
        for (const TextWord &word : recognize(*image, languages, true, true).words)
            asked.append(word.text);
    });
    ASSERT_FALSE(asked.isEmpty());
    // Each thread reads with engines of its own, so a fresh one takes over what was loaded ahead, with the
    // word-list setting it was loaded with.
    for (const bool correction : { true, false }) {
        preloadRecognition(languages, correction);
        bool usesWordLists = !correction;
        onFreshThread([&] { usesWordLists = recognitionUsesWordLists(languages, correction); });
        EXPECT_EQ(usesWordLists, correction);
    }
    preloadRecognition(languages, true);
    QStringList ahead;
    onFreshThread([&] {
        for (const TextWord &word : recognize(*image, languages, true, true).words)
            ahead.append(word.text);
    });
    EXPECT_EQ(ahead, asked);
}

TEST(ImageLoadingTest, ExifOrientedJpegComesOutUpright)
{
    expectTurnedUpright(ImageLoader::load(jpegWithOrientation(orientationProbe(), 6), 4096));
    const auto plain = ImageLoader::load(encoded(orientationProbe(), "JPEG"), 4096);
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(plain->size(), QSize(400, 300));
    // Decoding is bounded: the longer side comes out at the asked size.
    const auto small = ImageLoader::load(jpegWithOrientation(orientationProbe(), 6), 200);
    ASSERT_TRUE(small.has_value());
    EXPECT_EQ(small->size(), QSize(150, 200));
}

TEST(ImageLoadingTest, AReducedImageStatesTheResolutionOfItsPixels)
{
    // The recogniser takes a receipt's width in millimetres from the resolution: a scan reduced to half its
    // length covers the same paper with half the pixels per inch.
    QImage scan = orientationProbe();
    const int dotsPerMeter = int(std::lround(300 / 0.0254));
    scan.setDotsPerMeterX(dotsPerMeter);
    scan.setDotsPerMeterY(dotsPerMeter);
    for (const char *format : { "JPEG", "PNG" }) {
        const auto whole = ImageLoader::load(encoded(scan, format), 4096);
        ASSERT_TRUE(whole.has_value()) << format;
        EXPECT_NEAR(whole->dotsPerMeterX(), dotsPerMeter, 40) << format;
        const auto half = ImageLoader::load(encoded(scan, format), 200);
        ASSERT_TRUE(half.has_value()) << format;
        EXPECT_NEAR(half->dotsPerMeterX(), dotsPerMeter / 2, 40) << format;
        EXPECT_NEAR(half->dotsPerMeterY(), dotsPerMeter / 2, 40) << format;
        const QImage quarter = ImageLoader::scaledToLongerSide(*half, 100);
        EXPECT_NEAR(quarter.dotsPerMeterX(), dotsPerMeter / 4, 40) << format;
    }
}

TEST(ImageLoadingTest, HeicAndAvifPhotosComeOutUpright)
{
    for (const heif_compression_format format : { heif_compression_HEVC, heif_compression_AV1 }) {
        ASSERT_TRUE(heif_have_encoder_for_format(format));
        const QByteArray file = heifFile(orientationProbe(), format, heif_orientation_rotate_90_cw);
        ASSERT_GT(file.size(), 100);
        EXPECT_TRUE(ImageLoader::isHEIF(file));
        expectTurnedUpright(ImageLoader::load(file, 4096));
        // A cut-off file gives nothing and does not crash.
        EXPECT_FALSE(ImageLoader::load(file.left(file.size() / 2), 4096).has_value());
        EXPECT_FALSE(ImageLoader::load(file.left(40), 4096).has_value());
    }
}

TEST(ImageLoadingTest, OversizedHeadersAreRefusedBeforeDecoding)
{
    const QByteArray huge = pngBomb(60000, 60000);
    EXPECT_LT(huge.size(), 100000);
    EXPECT_EQ(ImageLoader::statedSize(huge), QSize(60000, 60000));
    EXPECT_FALSE(ImageLoader::load(huge, 4096).has_value());
    EXPECT_FALSE(ImageLoader::load(QByteArray(), 4096).has_value());
    EXPECT_FALSE(ImageLoader::load(QByteArray("not an image at all"), 4096).has_value());
    // A small image passes the same check.
    EXPECT_TRUE(ImageLoader::load(encoded(orientationProbe(), "PNG"), 4096).has_value());
}

TEST(ImageReadingTest, ReadsAnImageFileIntoOnePage)
{
    const auto image = PDFDocument::open(textPDF(pageTexts()))->renderPage(0, 1600);
    const QByteArray png = encoded(*image, "PNG");
    EXPECT_FALSE(readImage(png, recognitionContext(false)).has_value());
    const auto read = readImage(png, recognitionContext());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->pageCount, 1);
    ASSERT_EQ(read->pages.size(), 1);
    EXPECT_EQ(read->pages[0].source, ReceiptTextSource::ocr);
    EXPECT_NEAR(read->pages[0].aspectRatio, 841.89 / 595.28, 0.01);
    const QStringList words = wordsOf(read->pages[0]);
    EXPECT_TRUE(words.contains(u"Gesamtbetrag"_qs)) << words.join(u' ').toStdString();
}

TEST(ImageReadingTest, AShortReceiptWiderThanTallKeepsItsColumnOfPrices)
{
    // A receipt shorter than its roll is wide, cropped, with its prices far right of their names: read with the
    // page analysis, the whole column of prices was dropped. The print the page analysis left out is read on
    // its own, whether the file states its resolution, the 203 dpi of a till's printer, or none, as a phone's
    // software may write it. Laid sideways, a receipt a little longer than its roll is wide is still read by
    // the page analysis, which alone finds its lines running down the page.
    const QList<std::pair<QString, QString>> lines { { u"OBI Markt Paderborn"_qs, {} },
        { u"Frankfurter Weg 20"_qs, {} }, { u"33106 Paderborn"_qs, {} }, { {}, {} },
        { u"Schrauben 4x40 100St"_qs, u"3,99"_qs }, { u"Dübel 6mm 50St"_qs, u"2,49"_qs },
        { u"Abdeckfolie 4x5m"_qs, u"4,95"_qs }, { {}, {} }, { u"Summe EUR"_qs, u"11,43"_qs },
        { u"EC-Cash"_qs, u"11,43"_qs }, { {}, {} }, { u"Netto 1 19%"_qs, u"9,61"_qs },
        { u"MwSt 1 19%"_qs, u"1,82"_qs }, { {}, {} }, { u"12.05.20 10:17 K003 B0456"_qs, {} } };
    // 72 mm wide, as the roll's print is, and 62 mm long; the longer one 85 mm.
    const double width = 204, height = 176, longer = 241;
    QList<PlacedText> texts;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const double baseline = 18 + 10.3 * double(i);
        texts.append({ lines[i].first, 7, baseline, 7.4 });
        texts.append({ lines[i].second, 160, baseline, 7.4 });
        // The items' rate code.
        if (i >= 4 && i <= 6)
            texts.append({ u"1"_qs, 186, baseline, 7.4 });
    }
    const QImage rendered = PDFDocument::open(textPDF(texts, 1, width, height))->renderPage(0, 576).value();
    ASSERT_LT(rendered.height(), rendered.width());
    const QImage sideways = PDFDocument::open(textPDF(texts, 1, width, longer))
                                ->renderPage(0, 683)
                                .value()
                                .transformed(QTransform().rotate(90));
    ASSERT_LT(sideways.height(), sideways.width());
    const struct
    {
        QImage image;
        bool stated;
    } cases[] = { { rendered, true }, { rendered, false }, { sideways, true } };
    for (const auto &[image, stated] : cases) {
        QImage receipt = image;
        receipt.setDotsPerMeterX(stated ? 7992 : QImage().dotsPerMeterX());
        receipt.setDotsPerMeterY(stated ? 7992 : QImage().dotsPerMeterY());
        const auto read = readImage(encoded(receipt, "PNG"), recognitionContext());
        ASSERT_TRUE(read.has_value());
        ASSERT_EQ(read->pages.size(), 1);
        const QStringList words = wordsOf(read->pages[0]);
        // One or two of them may come out with a digit or its comma misread.
        qsizetype prices = 0;
        for (const QString &price : { u"3,99"_qs, u"2,49"_qs, u"4,95"_qs, u"11,43"_qs, u"9,61"_qs, u"1,82"_qs })
            prices += words.count(price);
        EXPECT_GE(prices, 5) << stated << ": " << words.join(u' ').toStdString();
        // Each word once: what the page analysis read is not read again.
        EXPECT_EQ(words.count(u"Paderborn"_qs), 2) << stated << ": " << words.join(u' ').toStdString();
    }
}

// A short receipt as a till prints it, cropped: its lines in the printer's type at the font size, one every step
// pixels from left on, on paper width pixels wide; the first three (the head) centred, a line opening with
// "Summe" in large bold type a third wider.
QImage tillPrint(const QStringList &lines, int width, double left, double fontSize, double step)
{
    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, int(60 + step * double(lines.size())));
    cairo_t *cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_font_size(cr, fontSize);
    cairo_set_source_rgb(cr, 40 / 255.0, 40 / 255.0, 40 / 255.0);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const bool total = lines[i].startsWith(u"Summe"_qs);
        const QByteArray text = (total ? lines[i].simplified() : lines[i]).toUtf8();
        cairo_save(cr);
        cairo_select_font_face(cr, "DejaVu Sans Mono", CAIRO_FONT_SLANT_NORMAL,
            total ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        cairo_text_extents_t extents;
        cairo_text_extents(cr, text.constData(), &extents);
        cairo_move_to(cr, i < 3 ? (width - extents.x_advance) / 2 : left, 30 + fontSize + step * double(i));
        if (total) {
            cairo_scale(cr, 1.3, 1);
            cairo_set_font_size(cr, fontSize * 9 / 7);
        }
        cairo_show_text(cr, text.constData());
        cairo_restore(cr);
    }
    return finishedImage(cr, surface);
}

// The words read on the receipt, saved as a PNG that states the 203 dpi of a till's printer.
QStringList wordsReadOn(QImage receipt)
{
    receipt.setDotsPerMeterX(7992);
    receipt.setDotsPerMeterY(7992);
    const auto read = readImage(encoded(receipt, "PNG"), recognitionContext());
    EXPECT_TRUE(read.has_value() && read->pages.size() == 1);
    return read && !read->pages.isEmpty() ? wordsOf(read->pages[0]) : QStringList();
}

TEST(ImageReadingTest, AShortBlockOfTaxAmountsSetApartIsNotReadStandingOnEnd)
{
    // A cinema's short receipt, shorter than wide: the tax of each rate stands after its base, two short lines
    // apart from the column of prices. On a page wider than the roll, read with the page analysis, the two
    // amounts were taken for a column of text running down and read as letters ("nu", "CH", "aa"); the print
    // read on end is read again. Cropped to the roll's 72 mm, the page is read as the strip it is.
    const QStringList lines { u"CINEPLEX Paderborn"_qs, u"Westernstr. 34"_qs, u"33098 Paderborn"_qs, {},
        u"2x Erwachsene Parkett  9,50   19,00"_qs, u"1x Popcorn mittel              5,40"_qs,
        u"1x Cola 0,5l                   3,90"_qs, u"----------------------------------------"_qs,
        u"Summe                         28,30"_qs, u"Kartenzahlung                 28,30"_qs,
        u"MwSt  7% auf 24,40 =  1,60"_qs, u"MwSt 19% auf  3,90 =  0,62"_qs, {}, u"29.02.2020 19:45"_qs };
    for (const int width : { 800, 576 }) {
        const QImage receipt = tillPrint(lines, width, 20, 21, 29);
        ASSERT_LT(receipt.height(), receipt.width());
        const QStringList words = wordsReadOn(receipt);
        EXPECT_TRUE(words.contains(u"1,60"_qs) && words.contains(u"0,62"_qs)) << width << ": " << words.join(u' ').toStdString();
        EXPECT_EQ(words.count(u"28,30"_qs), 2) << width << ": " << words.join(u' ').toStdString();
    }
}

TEST(ImageReadingTest, AShortReceiptNoWiderThanATillRollKeepsTheLinesUnderItsRowOfDashes)
{
    // A receipt of a 58 mm roll, 48 mm of print, shorter than wide: the page analysis lost the total and the
    // card's line under the row of dashes, two lines too few for the second look at the print it left out.
    const QImage receipt = tillPrint({ u"PRIMARK"_qs, u"Westernstr. 20"_qs, u"33098 Paderborn"_qs, {},
                                         u"T-SHIRT                      4,00"_qs, u"JEANS                       15,00"_qs,
                                         u"SOCKEN 3ER                   3,50"_qs, u"----------------------------------------"_qs,
                                         u"TOTAL                EUR    22,50"_qs, u"KARTE                EUR    22,50"_qs,
                                         u"incl. VAT 19%        EUR     3,59"_qs, {}, u"03.03.2020  16:40  TILL 07"_qs },
        384, 8, 15, 21);
    ASSERT_LT(receipt.height(), receipt.width());
    const QStringList words = wordsReadOn(receipt);
    EXPECT_TRUE(words.contains(u"TOTAL"_qs) && words.contains(u"KARTE"_qs)) << words.join(u' ').toStdString();
    EXPECT_EQ(words.count(u"22,50"_qs), 2) << words.join(u' ').toStdString();
}

TEST(ImageLoadingTest, AJpegStatingItsResolutionInItsExifDataAloneKeepsIt)
{
    // Scanner software may write the resolution into the EXIF data and no JFIF header, as the receipts scanned
    // at 300 dpi come; Qt reads the JFIF header alone. Without the resolution, a short receipt was taken for a
    // page of unknown size and read with the page analysis, which lost the gross column of its tax table.
    QImage scan = orientationProbe();
    const double inch = 1 / 0.0254;
    const struct
    {
        bool bigEndian;
        quint32 numerator;
        std::optional<quint16> unit;
        double dotsPerMeter;
    } cases[] = { { true, 300, 2, 300 * inch }, { false, 300, 2, 300 * inch }, { false, 118, 3, 11800 },
        { true, 200, std::nullopt, 200 * inch }, { false, 300, 1, 0 } };
    const int unstated = QImage(1, 1, QImage::Format_RGB32).dotsPerMeterX();
    for (const auto &c : cases) {
        const QByteArray jpeg = jpegWithExifResolution(scan, c.bigEndian, c.numerator, c.unit);
        const auto image = ImageLoader::load(jpeg, 4096);
        ASSERT_TRUE(image.has_value());
        EXPECT_NEAR(image->dotsPerMeterX(), c.dotsPerMeter ? c.dotsPerMeter : unstated, 1) << c.numerator;
        EXPECT_NEAR(image->dotsPerMeterY(), c.dotsPerMeter ? c.dotsPerMeter : unstated, 1) << c.numerator;
        // Decoded reduced, the image states the resolution of its pixels.
        if (c.dotsPerMeter) {
            EXPECT_NEAR(ImageLoader::load(jpeg, 200)->dotsPerMeterX(), c.dotsPerMeter / 2, 40) << c.numerator;
        }
        // Cut short anywhere in its EXIF data, the file states nothing there.
        const qsizetype exifEnd = 4 + ((qsizetype(uchar(jpeg[4])) << 8) | uchar(jpeg[5]));
        for (qsizetype cut = 4; cut < exifEnd; cut += 3)
            EXPECT_FALSE(ImageLoader::exifResolution(jpeg.left(cut)).has_value()) << cut;
    }
    // A resolution the JFIF header states stands.
    scan.setDotsPerMeterX(7874);
    scan.setDotsPerMeterY(7874);
    const auto stated = ImageLoader::load(jpegWithExifResolution(scan, true, 300, 2, true), 4096);
    ASSERT_TRUE(stated.has_value());
    EXPECT_NEAR(stated->dotsPerMeterX(), 7874, 1);

    QFile receipt(QStringLiteral(MURELLO_FIXTURES_DIR "/receipts/lidl_02032020_02_00716.jpg"));
    ASSERT_TRUE(receipt.open(QIODevice::ReadOnly));
    const auto real = ImageLoader::load(receipt.readAll(), 4096);
    ASSERT_TRUE(real.has_value());
    EXPECT_NEAR(real->dotsPerMeterX(), 300 * inch, 1);
}
