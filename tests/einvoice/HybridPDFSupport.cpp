// Test inputs and read-back for the hybrid PDF tests.
#include "HybridPDFSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cairo-pdf.h>
#include <cairo.h>
#include <zlib.h>

namespace HybridPDF {

QByteArray assemble(const QList<QByteArray>& objects, const QByteArray& trailerEntries, std::optional<int> size)
{
    // The four bytes above 127 in the second line mark the file as binary for tools that would
    // otherwise treat it as text.
    QByteArray file = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        // Taken before the object is appended, because an xref entry must point at the first byte
        // of "n 0 obj". The header is 15 bytes long, so object 1 is listed as 0000000015.
        offsets.append(file.size());
        file += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = file.size();
    // Entry 0 is the head of the free list, hence one entry more than there are objects. Each
    // entry must be exactly 20 bytes, which is why a space precedes the line feed.
    file += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype offset : offsets)
        file += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    file += "trailer\n<< /Size " + QByteArray::number(size.value_or(int(objects.size()) + 1)) + ' ' + trailerEntries
        + " >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return file;
}

QByteArray minimalDocument(const QByteArray& extraCatalogEntries, const QList<QByteArray>& extraObjects)
{
    // These take numbers 1 to 3, so the first extra object is number 4 and a catalog entry can
    // refer to it as "4 0 R".
    QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R" + (extraCatalogEntries.isEmpty() ? QByteArray() : ' ' + extraCatalogEntries)
            + " >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595.28 841.89] >>",
    };
    objects += extraObjects;
    return assemble(objects);
}

namespace {

// Cairo calls this for each chunk of output; the closure is the QByteArray that collects them.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<QByteArray*>(closure)->append(reinterpret_cast<const char*>(data), qsizetype(length));
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

QByteArray cairoInvoicePage(const QString& heading)
{
    // Has to outlive the surface, which writes into it until it is finished.
    QByteArray bytes;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(&appendBytes, &bytes, 595.28, 841.89);
    cairo_t* cr = cairo_create(surface);
    cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 18);
    cairo_move_to(cr, 56, 90);
    cairo_show_text(cr, heading.toUtf8().constData());
    cairo_set_font_size(cr, 10);
    cairo_move_to(cr, 56, 120);
    cairo_show_text(cr, "Beratung 3 Std. x 95,00 EUR = 285,00 EUR");
    // A small logo drawn with cairo's default (smoothing) filter: the PDF asks for interpolation.
    cairo_surface_t* logo = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 8, 8);
    cairo_t* paint = cairo_create(logo);
    cairo_set_source_rgb(paint, 0.1, 0.4, 0.8);
    cairo_paint(paint);
    cairo_destroy(paint);
    // Confines the shift and the scaling to the logo.
    cairo_save(cr);
    cairo_translate(cr, 480, 50);
    cairo_scale(cr, 6, 6);
    cairo_set_source_surface(cr, logo, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(logo);
    cairo_show_page(cr);
    cairo_destroy(cr);
    // Cairo writes the end of the PDF here, so the bytes are complete only after this call.
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    return bytes;
}

QByteArray deflated(const QByteArray& data)
{
    // Starts as the upper bound for the compressed size, which the buffer needs; compress() then
    // replaces it with the length really written, and the buffer is cut to that.
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.constData()), uLong(data.size()));
    out.resize(qsizetype(size));
    return out;
}

ToolRun run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // Also false when the program could not be started. That case, a run of more than 30 seconds
    // and a crash give -1, so an exit code of 0 means the tool ran to its end.
    if (!process.waitForFinished(30000))
        return { -1, QStringLiteral("did not finish") };
    return { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
        QString::fromUtf8(process.readAll()) };
}

namespace {

QString localeFolder(const QString& base)
{
    // With LC_ALL set to de_DE.UTF-8 the folder gets the suffix "-de_DE.UTF-8"; unset or empty,
    // the base is used as it is.
    const QString locale = qEnvironmentVariable("LC_ALL");
    const QString path = base + (locale.isEmpty() ? QString() : QStringLiteral("-") + locale);
    QDir().mkpath(path);
    return path;
}

} // namespace

QString hybridDirectory()
{
    return localeFolder(QStringLiteral(EINVOICE_HYBRID_DIR));
}

QString embedderDirectory()
{
    return localeFolder(QStringLiteral(EINVOICE_EMBEDDER_DIR));
}

QString writeTemporary(const QByteArray& bytes, const QString& name)
{
    // Static, so the folder is shared by the calls and removed when the program ends. A second
    // call with the same name overwrites the first file.
    static QTemporaryDir directory;
    const QString path = QDir(directory.path()).filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

} // namespace HybridPDF
