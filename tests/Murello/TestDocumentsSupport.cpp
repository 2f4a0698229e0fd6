// Making the test documents: cairo for text, qpdf for hand-built pages and tools for the rest.
#include "TestDocumentsSupport.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <QBuffer>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstring>
#include <zlib.h>

#include <gtest/gtest.h>

namespace TestDocuments {

namespace {

// Builds test files in memory and hands them out as bytes, or as a path once they are written to
// disk. PDFs drawn with cairo are streamed through a callback into a local byte array, so the PDF
// surface has to be finished before that array is returned. The hand-built page goes through
// qpdf's object model instead, and the PNG is put together chunk by chunk. The file and process
// helpers check with EXPECT, which records a failure but lets the caller go on with whatever was
// returned.
cairo_status_t appendToByteArray(void *closure, const unsigned char *data, unsigned int length)
{
    // The length has to be passed along: PDF data may hold zero bytes, where an append without it
    // would stop.
    static_cast<QByteArray *>(closure)->append(reinterpret_cast<const char *>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

QTemporaryDir &temporaryFolder()
{
    // Created on first use and shared by later calls; the static's destructor removes the folder
    // and its files at normal program exit.
    static QTemporaryDir folder;
    return folder;
}

} // namespace

// Pages count from 0, so an item whose page lies outside 0 to pageCount - 1 is not drawn, and a
// page without items comes out blank. Within a page the texts are drawn first, so an opaque image
// hides text beneath it.
QByteArray textPDF(
    const QList<PlacedText> &texts, int pageCount, double width, double height, const QList<PlacedImage> &images)
{
    QByteArray pdf;
    cairo_surface_t *surface = cairo_pdf_surface_create_for_stream(appendToByteArray, &pdf, width, height);
    cairo_t *cr = cairo_create(surface);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    for (int page = 0; page < pageCount; ++page) {
        for (const PlacedText &placed : texts) {
            if (placed.page != page)
                continue;
            cairo_set_font_size(cr, placed.size);
            cairo_move_to(cr, placed.x, placed.y);
            cairo_show_text(cr, placed.text.toUtf8().constData());
        }
        for (const PlacedImage &placed : images) {
            if (placed.page != page)
                continue;
            // cairo owns the pixels: the PDF surface may embed them only when the page ends.
            const QImage rgb = placed.image.convertToFormat(QImage::Format_RGB32);
            // Both formats keep a pixel in 32 bits with the same channel layout, so rows can be
            // copied unchanged. They are copied one at a time because the two strides may differ.
            cairo_surface_t *picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, rgb.width(), rgb.height());
            cairo_surface_flush(picture);
            for (int y = 0; y < rgb.height(); ++y)
                memcpy(cairo_image_surface_get_data(picture) + y * cairo_image_surface_get_stride(picture),
                    rgb.constScanLine(y), size_t(rgb.width()) * 4);
            // Cairo must be told about pixels changed behind its back, just as the flush is needed
            // before touching them.
            cairo_surface_mark_dirty(picture);
            cairo_save(cr);
            cairo_translate(cr, placed.x, placed.y);
            // Maps pixels to points: a picture 200 pixels wide placed at width 100 is scaled by
            // 0.5. The surrounding save and restore keep this from affecting later items.
            cairo_scale(cr, placed.width / rgb.width(), placed.height / rgb.height());
            cairo_set_source_surface(cr, picture, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
            cairo_surface_destroy(picture);
        }
        cairo_show_page(cr);
    }
    cairo_destroy(cr);
    // Finishing writes the rest of the document through the callback, which needs pdf to be still
    // alive and complete before the return.
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    return pdf;
}

QByteArray handBuiltPDF(const QByteArray &content, long long imageWidth, long long imageHeight, double width,
    double height, const QByteArray &imageKeys)
{
    QPDF pdf;
    pdf.emptyPDF();
    QPDFObjectHandle font
        = QPDFObjectHandle::parse("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    // Streams made this way are indirect objects, so the page and the form can both refer to this
    // one image.
    QPDFObjectHandle image = QPDFObjectHandle::newStream(&pdf);
    // The samples are not needed to count the image; one gray byte keeps the file small.
    image.replaceDict(QPDFObjectHandle::parse(QStringLiteral(
        "<< /Type /XObject /Subtype /Image /Width %1 /Height %2 %3 >>")
                                                  .arg(imageWidth)
                                                  .arg(imageHeight)
                                                  .arg(QString::fromLatin1(imageKeys))
                                                  .toStdString()));
    image.replaceStreamData(std::string(1, '\xff'), QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
    QPDFObjectHandle form = QPDFObjectHandle::newStream(&pdf);
    form.replaceDict(QPDFObjectHandle::parse("<< /Type /XObject /Subtype /Form /BBox [0 0 100 100] >>"));
    form.getDict().replaceKey("/Resources", QPDFObjectHandle::parse("<< >>"));
    form.getDict().getKey("/Resources").replaceKey("/XObject", QPDFObjectHandle::parse("<< >>"));
    form.getDict().getKey("/Resources").getKey("/XObject").replaceKey("/Im1", image);
    // Text rendering mode 3 paints nothing, so the word is present but invisible. The matrix
    // enlarges the image's unit square to 100 by 100, exactly the form's /BBox.
    form.replaceStreamData("BT /F1 12 Tf 3 Tr (hidden) Tj ET q 100 0 0 100 0 0 cm /Im1 Do Q",
        QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
    QPDFObjectHandle resources = QPDFObjectHandle::parse("<< >>");
    resources.replaceKey("/Font", QPDFObjectHandle::parse("<< >>"));
    resources.getKey("/Font").replaceKey("/F1", pdf.makeIndirectObject(font));
    resources.replaceKey("/XObject", QPDFObjectHandle::parse("<< >>"));
    resources.getKey("/XObject").replaceKey("/Im1", image);
    resources.getKey("/XObject").replaceKey("/Fm1", form);
    QPDFObjectHandle contents = QPDFObjectHandle::newStream(&pdf, content.toStdString());
    QPDFObjectHandle page = pdf.makeIndirectObject(QPDFObjectHandle::parse(
        QStringLiteral("<< /Type /Page /MediaBox [0 0 %1 %2] >>").arg(width).arg(height).toStdString()));
    page.replaceKey("/Resources", resources);
    page.replaceKey("/Contents", contents);
    QPDFPageDocumentHelper(pdf).addPage(QPDFPageObjectHelper(page), false);
    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    writer.write();
    std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
    // Copies the bytes, since qpdf's buffer is released when this function returns.
    return QByteArray(reinterpret_cast<const char *>(buffer->getBuffer()), qsizetype(buffer->getSize()));
}

QByteArray imagePDF(const QImage &image, double width, double height)
{
    QByteArray pdf;
    cairo_surface_t *surface = cairo_pdf_surface_create_for_stream(appendToByteArray, &pdf, width, height);
    cairo_t *cr = cairo_create(surface);
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    // This surface borrows the pixels of rgb instead of copying them, so rgb must outlive the
    // finishing of the PDF surface below.
    cairo_surface_t *picture = cairo_image_surface_create_for_data(
        const_cast<uchar *>(rgb.constBits()), CAIRO_FORMAT_RGB24, rgb.width(), rgb.height(), int(rgb.bytesPerLine()));
    // Stretches the image to the page without keeping its proportions: 100 by 100 pixels on a 400
    // by 800 page are scaled by 4 and 8.
    cairo_scale(cr, width / rgb.width(), height / rgb.height());
    cairo_set_source_surface(cr, picture, 0, 0);
    cairo_paint(cr);
    cairo_surface_destroy(picture);
    cairo_show_page(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    return pdf;
}

QByteArray pngBomb(quint32 width, quint32 height)
{
    // The length counts the content alone, while the checksum covers type and content. An empty
    // IEND thus takes 12 bytes: 4 of length 0, 4 of type and 4 of checksum.
    const auto chunk = [](const QByteArray &type, const QByteArray &content) {
        QByteArray length(4, '\0');
        qToBigEndian(quint32(content.size()), length.data());
        const QByteArray body = type + content;
        QByteArray crc(4, '\0');
        qToBigEndian(
            quint32(crc32(0, reinterpret_cast<const Bytef *>(body.constData()), uInt(body.size()))), crc.data());
        return length + body + crc;
    };
    QByteArray numbers(8, '\0');
    qToBigEndian(width, numbers.data());
    qToBigEndian(height, numbers.data() + 4);
    // qCompress puts a 4-byte size before the zlib stream; IDAT must hold the bare stream, so
    // mid(4) cuts it off.
    const QByteArray compressed = qCompress(QByteArray(16 * 1024 * 1024, '\0'), 9).mid(4);
    // The explicit sizes matter: without the 5, the header's tail would end at its first zero byte
    // and IHDR would miss its 13 bytes.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", numbers + QByteArray("\x08\x02\x00\x00\x00", 5))
        + chunk("IDAT", compressed) + chunk("IEND", {});
}

QByteArray run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(120000);
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

QString writeTemporary(const QString &name, const QByteArray &data)
{
    const QString path = temporaryFolder().filePath(name);
    // The file is closed when this object goes out of scope, so the data has left Qt's buffer by
    // the time the caller uses the path. An existing file of the same name is overwritten.
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
    return path;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

QImage finishedImage(cairo_t *cr, cairo_surface_t *surface)
{
    cairo_surface_flush(surface);
    // This QImage merely wraps the surface's memory; copy() must come before the surface is
    // destroyed, or the result would point to freed pixels.
    QImage image = QImage(cairo_image_surface_get_data(surface), cairo_image_surface_get_width(surface),
        cairo_image_surface_get_height(surface), cairo_image_surface_get_stride(surface), QImage::Format_RGB32)
                       .copy();
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return image;
}

QByteArray endlessContentPDF()
{
    QByteArray content;
    // One round adds 14 bytes, 14,000,000 in all, so the reserve spares reallocations.
    content.reserve(15 * 1000 * 1000);
    for (int i = 0; i < 1000000; ++i)
        content += "0 0 m 1 1 l S ";
    // The text comes after the million strokes, so a reader that gives up early does not reach it.
    content += "BT /F1 12 Tf 50 50 Td (Gesamtbetrag 100,00 EUR) Tj ET";
    return handBuiltPDF(content);
}

} // namespace TestDocuments
