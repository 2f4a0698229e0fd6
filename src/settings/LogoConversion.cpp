// The conversion of logo files.
#include "settings/LogoConversion.h"

#include "receipts/opening/PDFPageTree.h"
#include "store/LocalizedStrings.h"
#include "store/process/DrawingDeadline.h"
#include "store/process/HelperProcess.h"

#include <libheif/heif.h>
#include <poppler-qt6.h>

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include <cmath>
#include <cstring>
#include <memory>
#include <variant>
#include <vector>

namespace {

Error refusal(const char* key)
{
    return Error::rule(LocalizedStrings::text(QString::fromUtf8(key)));
}

Error unreadableImage()
{
    return refusal("Die Datei ist kein lesbares Bild. Bitte wählen Sie ein Logo als PNG, JPEG, HEIC, SVG oder PDF.");
}

Error damagedImage()
{
    return refusal("Die Bilddatei ist beschädigt oder unvollständig und kann nicht als Logo verwendet werden.");
}

Error tooLargeImage()
{
    return refusal("Das Bild ist zu groß. Logos dürfen höchstens 40 Megapixel (Fotos im JPEG-Format 250 Megapixel) "
                   "und 30.000 Pixel Kantenlänge haben.");
}

bool withinPixelLimits(qint64 width, qint64 height, qint64 maximum)
{
    return width > 0 && height > 0 && width <= LogoConversion::maximumSide && height <= LogoConversion::maximumSide
        && width * height <= maximum;
}

// The pixel size of a drawing scaled so that its longer side has `target` pixels: truncated, at least 1.
QSize scaledToLongerSide(double width, double height, int target)
{
    const double scale = target / std::max(width, height);
    return { std::max(1, static_cast<int>(width * scale)), std::max(1, static_cast<int>(height * scale)) };
}

std::optional<QByteArray> encoded(const QImage& image, const char* format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (quality >= 0)
        writer.setQuality(quality);
    if (!writer.write(image))
        return std::nullopt;
    return bytes;
}

// ---- PDF -----------------------------------------------------------------------------------------
// A PDF page can make poppler allocate far beyond any logo's need before the drawing can be stopped
// (a glyph cache for text at a giant size takes hundreds of megabytes at once), and a thread cannot
// be held to a memory limit. The page is therefore drawn in the logo reader helper process, under a
// memory limit and a deadline; the parent only reads back the pixels.

enum class PDFRefusal : char { damaged = 'd', locked = 'l', noPage = 'n', badSize = 's', tooSlow = 't', tooMuchMemory = 'm' };

const char helperName[] = "tallwick-logo-reader";
const QByteArray imageMark = QByteArrayLiteral("IMG1");
const QByteArray refusalMark = QByteArrayLiteral("ERR1");

Error pdfRefusal(PDFRefusal kind)
{
    switch (kind) {
    case PDFRefusal::locked:
        return refusal("Die PDF-Datei ist mit einem Passwort geschützt und kann nicht als Logo verwendet werden.");
    case PDFRefusal::noPage: return refusal("Die PDF-Datei enthält keine Seite.");
    case PDFRefusal::badSize: return refusal("Die erste Seite der PDF-Datei hat keine gültige Größe.");
    case PDFRefusal::tooSlow:
        return refusal("Die PDF-Datei lässt sich nicht in angemessener Zeit darstellen und kann nicht als Logo "
                       "verwendet werden.");
    case PDFRefusal::tooMuchMemory:
        return refusal("Die PDF-Datei braucht zum Darstellen mehr Speicher, als ein Logo braucht, und kann nicht als "
                       "Logo verwendet werden.");
    case PDFRefusal::damaged: break;
    }
    return refusal("Die PDF-Datei ist beschädigt und kann nicht als Logo verwendet werden.");
}

void ignorePopplerMessage(const QString&, const QVariant&) { }

// The helper's side: the first page drawn 1024 pixels on its longer side, or why not.
std::variant<QImage, PDFRefusal> drawnFirstPDFPage(const QByteArray& data)
{
    // The parser's complaints about a damaged file are no news: the refusal says it.
    static const bool quiet = [] {
        Poppler::setDebugErrorFunction(ignorePopplerMessage, QVariant());
        return true;
    }();
    Q_UNUSED(quiet);
    // Poppler would spend seconds finding the first page of a page tree nested too deep.
    if (!PDFPageTree::isWithinLimit(data))
        return PDFRefusal::tooSlow;
    std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(data);
    if (!document)
        return PDFRefusal::damaged;
    if (document->isLocked())
        return PDFRefusal::locked;
    if (document->numPages() < 1)
        return PDFRefusal::noPage;
    std::unique_ptr<Poppler::Page> page = document->page(0);
    // The displayed size: the page's rotation is taken into account.
    const QSizeF size = page ? page->pageSizeF() : QSizeF();
    if (!page || !(size.width() > 0) || !(size.height() > 0) || !std::isfinite(size.width())
        || !std::isfinite(size.height()))
        return PDFRefusal::badSize;
    const QSize pixels = scaledToLongerSide(size.width(), size.height(), LogoConversion::vectorPixelSize);
    const double resolution = 72.0 * LogoConversion::vectorPixelSize / std::max(size.width(), size.height());
    // No paper behind the drawing: the logo keeps a transparent ground.
    document->setRenderHint(Poppler::Document::IgnorePaperColor);
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);
    const QVariant deadline = DrawingDeadline::startingNow(LogoConversion::pdfRenderMilliseconds);
    QImage rendered = page->renderToImage(resolution, resolution, 0, 0, pixels.width(), pixels.height(),
        Poppler::Page::Rotate0, nullptr, nullptr, DrawingDeadline::passed, deadline);
    if (DrawingDeadline::passed(deadline))
        return PDFRefusal::tooSlow;
    if (rendered.isNull())
        return PDFRefusal::damaged;
    if (rendered.size() != pixels)
        rendered = rendered.copy(0, 0, pixels.width(), pixels.height());
    // Qt converts large images on a pool of threads, which under the helper's memory limit may never
    // start; the helper unpremultiplies the pixels itself as it sends them.
    if (rendered.format() != QImage::Format_ARGB32 && rendered.format() != QImage::Format_ARGB32_Premultiplied
        && rendered.format() != QImage::Format_RGB32)
        return PDFRefusal::damaged;
    return rendered;
}

// The pixels the helper sent: the mark, width and height, then the ARGB32 rows.
std::optional<QImage> imageFromReply(const QByteArray& reply)
{
    const qsizetype header = imageMark.size() + 8;
    if (reply.size() < header || !reply.startsWith(imageMark))
        return std::nullopt;
    quint32 width = 0;
    quint32 height = 0;
    std::memcpy(&width, reply.constData() + imageMark.size(), 4);
    std::memcpy(&height, reply.constData() + imageMark.size() + 4, 4);
    const int side = LogoConversion::vectorPixelSize;
    if (width < 1 || height < 1 || width > quint32(side) || height > quint32(side)
        || reply.size() != header + qsizetype(width) * height * 4)
        return std::nullopt;
    QImage image(int(width), int(height), QImage::Format_ARGB32);
    if (image.isNull())
        return std::nullopt;
    for (int row = 0; row < int(height); ++row)
        std::memcpy(image.scanLine(row), reply.constData() + header + qsizetype(row) * width * 4, width * 4);
    return image;
}

// ---- SVG -----------------------------------------------------------------------------------------

// A reference to anything outside the file: an href that is not "#…" or a data URL, or a "url(…)"
// that is not "#…". The drawing could otherwise read files of this computer.
bool refersOutside(QStringView value, bool isHref)
{
    const QString trimmed = value.trimmed().toString();
    if (isHref)
        return !trimmed.isEmpty() && !trimmed.startsWith(QLatin1Char('#'))
            && !trimmed.startsWith(QLatin1String("data:"), Qt::CaseInsensitive);
    qsizetype at = 0;
    while ((at = trimmed.indexOf(QLatin1String("url("), at, Qt::CaseInsensitive)) >= 0) {
        at += 4;
        QStringView rest = QStringView(trimmed).mid(at).trimmed();
        while (!rest.isEmpty() && (rest.front() == QLatin1Char('"') || rest.front() == QLatin1Char('\'')))
            rest = rest.mid(1).trimmed();
        if (!rest.startsWith(QLatin1Char('#')))
            return true;
    }
    return trimmed.contains(QLatin1String("@import"), Qt::CaseInsensitive);
}

Result<QImage> svgDrawing(const QByteArray& data)
{
    {
        QXmlStreamReader xml(data);
        bool inStyle = false;
        while (!xml.atEnd()) {
            switch (xml.readNext()) {
            case QXmlStreamReader::StartElement:
                inStyle = xml.name() == QLatin1String("style");
                for (const QXmlStreamAttribute& attribute : xml.attributes()) {
                    if (refersOutside(attribute.value(), attribute.name() == QLatin1String("href")))
                        return refusal("Das SVG-Logo verweist auf andere Dateien oder Internetadressen. Bitte "
                                       "wählen Sie eine SVG-Datei, die alle Bestandteile selbst enthält.");
                }
                break;
            case QXmlStreamReader::Characters:
                if (inStyle && refersOutside(xml.text(), false))
                    return refusal("Das SVG-Logo verweist auf andere Dateien oder Internetadressen. Bitte "
                                   "wählen Sie eine SVG-Datei, die alle Bestandteile selbst enthält.");
                break;
            case QXmlStreamReader::EndElement:
                inStyle = false;
                break;
            case QXmlStreamReader::DTD:
                // Entities are expanded at every reference before any limit here could count the
                // text: a small file would cost gigabytes. Drawings need none.
                if (!xml.entityDeclarations().isEmpty() || xml.text().contains(QLatin1String("<!ENTITY")))
                    return refusal("Die SVG-Datei vereinbart eigene Entitäten und kann deshalb nicht als Logo "
                                   "verwendet werden.");
                break;
            case QXmlStreamReader::EntityReference:
                return refusal("Das SVG-Logo verweist auf andere Dateien oder Internetadressen. Bitte "
                               "wählen Sie eine SVG-Datei, die alle Bestandteile selbst enthält.");
            default:
                break;
            }
        }
        if (xml.hasError())
            return refusal("Die SVG-Datei ist beschädigt und kann nicht als Logo verwendet werden.");
    }
    // Read from the checked text itself, never as compressed data.
    QXmlStreamReader xml(data);
    QSvgRenderer renderer(&xml);
    if (!renderer.isValid())
        return refusal("Die SVG-Datei ist beschädigt und kann nicht als Logo verwendet werden.");
    const QSizeF nominal = renderer.viewBoxF().isValid() && renderer.defaultSize().isEmpty()
        ? renderer.viewBoxF().size()
        : QSizeF(renderer.defaultSize());
    if (!(nominal.width() > 0) || !(nominal.height() > 0))
        return refusal("Die SVG-Datei hat keine gültige Größe und kann nicht als Logo verwendet werden.");
    const QSize pixels = scaledToLongerSide(nominal.width(), nominal.height(), LogoConversion::vectorPixelSize);
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    painter.end();
    return image;
}

// ---- HEIC ----------------------------------------------------------------------------------------

// An ISO media file ("ftyp") of one of the HEIF brands.
bool isHEIF(const QByteArray& data)
{
    if (data.size() < 12 || data.mid(4, 4) != "ftyp")
        return false;
    static const QByteArrayList brands { "heic", "heix", "hevc", "hevx", "heim", "heis", "mif1", "msf1" };
    return brands.contains(data.mid(8, 4));
}

struct HeifImage
{
    QImage image;
    bool hasAlpha = false;
};

Result<HeifImage> decodeHEIF(const QByteArray& data)
{
    struct Context
    {
        heif_context* context = heif_context_alloc();
        heif_image_handle* handle = nullptr;
        heif_image* image = nullptr;
        heif_decoding_options* options = nullptr;
        ~Context()
        {
            if (options)
                heif_decoding_options_free(options);
            if (image)
                heif_image_release(image);
            if (handle)
                heif_image_handle_release(handle);
            heif_context_free(context);
        }
    } heif;
    // The library refuses images of more pixels than the square of this side.
    heif_context_set_maximum_image_size_limit(
        heif.context, static_cast<int>(std::sqrt(static_cast<double>(LogoConversion::maximumPixels))));
    if (heif_context_read_from_memory_without_copy(heif.context, data.constData(), data.size(), nullptr).code
        != heif_error_Ok)
        return damagedImage();
    if (heif_context_get_primary_image_handle(heif.context, &heif.handle).code != heif_error_Ok)
        return damagedImage();
    const int width = heif_image_handle_get_width(heif.handle);
    const int height = heif_image_handle_get_height(heif.handle);
    if (!withinPixelLimits(width, height, LogoConversion::maximumPixels))
        return width > 0 && height > 0 ? tooLargeImage() : damagedImage();
    const bool hasAlpha = heif_image_handle_has_alpha_channel(heif.handle);
    heif.options = heif_decoding_options_alloc();
    // The image is turned upright as the file says.
    heif.options->ignore_transformations = 0;
    if (heif_decode_image(heif.handle, &heif.image, heif_colorspace_RGB,
            hasAlpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, heif.options)
            .code
        != heif_error_Ok)
        return damagedImage();
    int stride = 0;
    const uint8_t* pixels = heif_image_get_plane_readonly(heif.image, heif_channel_interleaved, &stride);
    const int decodedWidth = heif_image_get_width(heif.image, heif_channel_interleaved);
    const int decodedHeight = heif_image_get_height(heif.image, heif_channel_interleaved);
    if (!pixels || decodedWidth <= 0 || decodedHeight <= 0)
        return damagedImage();
    const QImage view(pixels, decodedWidth, decodedHeight, stride,
        hasAlpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    // A deep copy: the pixels belong to the decoded image released below.
    return HeifImage { view.copy(), hasAlpha };
}

// ---- Raster --------------------------------------------------------------------------------------

// A JPEG whose last scan is not closed by an end marker was cut short; the decoder would fill the
// rest with grey and report success.
bool jpegIsComplete(const QByteArray& data)
{
    const qsizetype lastScan = data.lastIndexOf(QByteArray("\xFF\xDA", 2));
    if (lastScan < 0)
        return false;
    return data.indexOf(QByteArray("\xFF\xD9", 2), lastScan + 2) >= 0;
}

QImage scaledDown(const QImage& image)
{
    const int longer = std::max(image.width(), image.height());
    if (longer <= LogoConversion::rasterPixelLimit)
        return image;
    return image.scaled(LogoConversion::rasterPixelLimit, LogoConversion::rasterPixelLimit, Qt::KeepAspectRatio,
        Qt::SmoothTransformation);
}

// A raster logo as read within the limits: the image turned upright, and what the stored file was.
struct RasterRead
{
    QImage image;
    QByteArray format;
    bool upright = true;
    int longer = 0;
};

// Reads a raster logo within the import's limits, upright, scaled to `scaledLonger` pixels on the
// longer side when it is longer; a JPEG photo beyond the plain pixel limit is always decoded at the
// kept size.
Result<RasterRead> readRaster(const QByteArray& data, int scaledLonger)
{
    QByteArray copy = data;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    // Only plain raster formats; a compressed SVG or any other vector or container format is no logo.
    static const QByteArrayList rasterFormats { "png", "jpeg", "jpg", "gif", "bmp", "tiff", "tif", "webp" };
    if (!rasterFormats.contains(format))
        return unreadableImage();
    const QSize stored = reader.size();
    if (!stored.isValid() || stored.isEmpty())
        return damagedImage();
    const bool isJPEG = format == "jpeg" || format == "jpg";
    if (!withinPixelLimits(stored.width(), stored.height(), isJPEG ? LogoConversion::maximumJPEGPixels
                                                                   : LogoConversion::maximumPixels))
        return tooLargeImage();
    if (isJPEG && !jpegIsComplete(data))
        return damagedImage();
    const bool upright = reader.transformation() == QImageIOHandler::TransformationNone;
    const int longer = std::max(stored.width(), stored.height());
    if (qint64(stored.width()) * stored.height() > LogoConversion::maximumPixels)
        scaledLonger = std::min(scaledLonger, LogoConversion::rasterPixelLimit);
    reader.setAutoTransform(true);
    if (longer > scaledLonger)
        reader.setScaledSize(scaledToLongerSide(stored.width(), stored.height(), scaledLonger));
    QImage image = reader.read();
    if (image.isNull())
        return damagedImage();
    return RasterRead { std::move(image), format, upright, longer };
}

Result<QByteArray> encodeLogo(const QImage& image, bool preferJPEG)
{
    const bool asPNG = !preferJPEG || image.hasAlphaChannel();
    const std::optional<QByteArray> bytes = asPNG
        ? encoded(image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32), "png")
        : encoded(image.convertToFormat(QImage::Format_RGB32), "jpeg", 90);
    if (!bytes)
        return refusal("Das Logo konnte nicht umgewandelt werden.");
    return *bytes;
}

} // namespace

Result<QImage> LogoConversion::firstPDFPage(const QByteArray& data, const PDFHelperLimits& limits)
{
#ifdef TALLWICK_LOGO_READER_BUILD_PATH
    const QString built = QString::fromUtf8(TALLWICK_LOGO_READER_BUILD_PATH);
#else
    const QString built;
#endif
    const QString program = HelperProcess::program(helperName, built);
    if (program.isEmpty())
        return refusal("PDF-Logos können nicht gelesen werden: Das Hilfsprogramm zum Darstellen fehlt in dieser Installation.");
    HelperProcess::Limits bounds;
    bounds.memoryBytes = limits.memoryBytes;
    // The helper's drawing ends by its own processor time; the processor limit backs that up, and
    // the wall clock ends a helper that waits or is starved of processor time on a busy machine,
    // long after the processor time would have ended one that works.
    bounds.processorSeconds = limits.milliseconds / 1000 + 2;
    bounds.milliseconds = int(DrawingDeadline::wallClockFactor) * limits.milliseconds;
    const HelperProcess::Run run = HelperProcess::run(program, {}, data, bounds);
    switch (run.end) {
    case HelperProcess::Run::End::notStarted:
        return refusal("PDF-Logos können nicht gelesen werden: Das Hilfsprogramm zum Darstellen lässt sich nicht starten.");
    case HelperProcess::Run::End::stoppedAtDeadline:
        return pdfRefusal(PDFRefusal::tooSlow);
    case HelperProcess::Run::End::finished:
        break;
    }
    if (run.exitedWith(HelperProcess::exitOutOfMemory))
        return pdfRefusal(PDFRefusal::tooMuchMemory);
    if (!run.exitedWith(0))
        return pdfRefusal(PDFRefusal::damaged);
    const QByteArray& reply = run.output;
    if (reply.size() == refusalMark.size() + 1 && reply.startsWith(refusalMark))
        return pdfRefusal(PDFRefusal(reply.back()));
    if (std::optional<QImage> image = imageFromReply(reply))
        return *image;
    return pdfRefusal(PDFRefusal::damaged);
}

bool LogoConversion::logoDataIsPDF(const QByteArray& data)
{
    return data.left(1024).contains("%PDF");
}

bool LogoConversion::logoDataIsSVG(const QByteArray& data)
{
    return QString::fromUtf8(data.left(4096)).toLower().contains(QLatin1String("<svg"));
}

Result<QByteArray> LogoConversion::rasterizeVectorLogo(const QByteArray& data)
{
    Result<QImage> image = logoDataIsPDF(data) ? firstPDFPage(data)
        : logoDataIsSVG(data)                  ? svgDrawing(data)
                                               : Result<QImage>(unreadableImage());
    if (!image.ok())
        return image.error();
    const std::optional<QByteArray> png = encoded(*image, "png");
    if (!png)
        return refusal("Das Logo konnte nicht umgewandelt werden.");
    return *png;
}

Result<QByteArray> LogoConversion::normalizeRasterLogo(const QByteArray& data)
{
    if (isHEIF(data)) {
        // HEIC is never kept: the documents need PNG or JPEG.
        Result<HeifImage> decoded = decodeHEIF(data);
        if (!decoded.ok())
            return decoded.error();
        return encodeLogo(scaledDown(decoded->image), !decoded->hasAlpha);
    }
    Result<RasterRead> read = readRaster(data, rasterPixelLimit);
    if (!read.ok())
        return read.error();
    const bool isJPEG = read->format == "jpeg" || read->format == "jpg";
    if (read->upright && read->longer <= rasterPixelLimit && (read->format == "png" || isJPEG))
        return data;
    return encodeLogo(scaledDown(read->image), isJPEG);
}

Result<QByteArray> LogoConversion::convertLogo(const QByteArray& data)
{
    if (data.isEmpty())
        return refusal("Die Datei ist leer.");
    if (data.size() > maximumFileBytes)
        return refusal("Die Datei ist zu groß. Logos dürfen höchstens 20 MiB groß sein.");
    if (logoDataIsPDF(data) || logoDataIsSVG(data))
        return rasterizeVectorLogo(data);
    return normalizeRasterLogo(data);
}

Result<QByteArray> LogoConversion::importLogoFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refusal("Die Datei kann nicht gelesen werden.");
    // Read one byte beyond the limit to tell a file that is too large, without reading all of it.
    const QByteArray data = file.read(maximumFileBytes + 1);
    if (data.size() > maximumFileBytes)
        return refusal("Die Datei ist zu groß. Logos dürfen höchstens 20 MiB groß sein.");
    return convertLogo(data);
}

std::optional<QImage> LogoConversion::rasterizedFirstPDFPage(const QByteArray& data)
{
    Result<QImage> image = firstPDFPage(data);
    return image.ok() ? std::optional<QImage>(*image) : std::nullopt;
}

std::optional<QByteArray> LogoConversion::rasterizedLogoPNG(const QByteArray& data)
{
    Result<QByteArray> png = rasterizeVectorLogo(data);
    return png.ok() ? std::optional<QByteArray>(*png) : std::nullopt;
}

std::optional<QByteArray> LogoConversion::normalizedLogoData(const QByteArray& data)
{
    Result<QByteArray> normalized = normalizeRasterLogo(data);
    return normalized.ok() ? std::optional<QByteArray>(*normalized) : std::nullopt;
}

std::optional<QImage> LogoConversion::logoImage(const QByteArray& data)
{
    if (data.isEmpty() || data.size() > maximumFileBytes)
        return std::nullopt;
    if (logoDataIsPDF(data))
        return rasterizedFirstPDFPage(data);
    if (logoDataIsSVG(data)) {
        Result<QImage> drawing = svgDrawing(data);
        return drawing.ok() ? std::optional<QImage>(*drawing) : std::nullopt;
    }
    if (isHEIF(data)) {
        Result<HeifImage> decoded = decodeHEIF(data);
        return decoded.ok() ? std::optional<QImage>(decoded->image) : std::nullopt;
    }
    // Drawn at the stored size: only a photo beyond the plain pixel limit is decoded smaller.
    Result<RasterRead> read = readRaster(data, maximumSide);
    return read.ok() ? std::optional<QImage>(read->image) : std::nullopt;
}

int LogoConversion::runPDFHelper()
{
    // Under its memory limit a failed allocation ends the helper; the exit status tells the parent
    // that the file, not a fault, was the cause.
    HelperProcess::exitOnFailedAllocation();
    QFile output;
    const std::optional<QByteArray> data = HelperProcess::readStandardInput(maximumFileBytes);
    if (!data || !output.open(stdout, QIODevice::WriteOnly))
        return 2;
    const std::variant<QImage, PDFRefusal> drawn = drawnFirstPDFPage(*data);
    if (const PDFRefusal* refused = std::get_if<PDFRefusal>(&drawn)) {
        output.write(refusalMark + char(*refused));
        return output.flush() ? 0 : 2;
    }
    const QImage& image = std::get<QImage>(drawn);
    const quint32 size[2] = { quint32(image.width()), quint32(image.height()) };
    output.write(imageMark);
    output.write(reinterpret_cast<const char*>(size), sizeof size);
    std::vector<QRgb> line(size_t(image.width()));
    for (int row = 0; row < image.height(); ++row) {
        const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(row));
        for (int x = 0; x < image.width(); ++x)
            line[size_t(x)] = image.format() == QImage::Format_ARGB32_Premultiplied ? qUnpremultiply(pixels[x]) : pixels[x];
        output.write(reinterpret_cast<const char*>(line.data()), qint64(line.size() * sizeof(QRgb)));
    }
    return output.flush() ? 0 : 2;
}
