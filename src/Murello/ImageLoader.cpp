// Qt's image readers with scaled decoding and EXIF orientation; libheif for HEIC and AVIF photos.
#include "Murello/ImageLoader.h"

#include <libheif/heif.h>

#include <QBuffer>
#include <QImageReader>

#include <cmath>
#include <cstring>
#include <memory>

namespace Murello {

namespace {

QSize boundedSize(QSize size, int maximumSide)
{
    const int longer = std::max(size.width(), size.height());
    if (longer <= maximumSide || longer <= 0)
        return size;
    const double scale = double(maximumSide) / longer;
    return QSize(
        std::max(1, int(std::lround(size.width() * scale))), std::max(1, int(std::lround(size.height() * scale))));
}

// The resolution of original, an image whose longer side was originalSide pixels long, in scaled, another size
// of the same picture (QImage::scaled keeps the pixels per metre as they were).
void keepResolution(QImage &scaled, const QImage &original, int originalSide)
{
    if (originalSide <= 0)
        return;
    const double scale = double(std::max(scaled.width(), scaled.height())) / originalSide;
    scaled.setDotsPerMeterX(int(std::lround(original.dotsPerMeterX() * scale)));
    scaled.setDotsPerMeterY(int(std::lround(original.dotsPerMeterY() * scale)));
}

// The picture with its transparent parts white, as a viewer shows it on a page. A receipt saved with its paper
// cut away, only its print opaque, holds black behind the transparency as often as white: read without the
// cover, its print would lie on black.
QImage onWhite(const QImage &image)
{
    QImage flat = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < flat.height(); ++y) {
        auto *pixel = reinterpret_cast<QRgb *>(flat.scanLine(y));
        for (int x = 0; x < flat.width(); ++x) {
            const int clear = 255 - qAlpha(pixel[x]);
            pixel[x] = qRgb(qRed(pixel[x]) + clear, qGreen(pixel[x]) + clear, qBlue(pixel[x]) + clear);
        }
    }
    return flat.convertToFormat(QImage::Format_RGB32);
}

bool withinPixelLimit(int64_t width, int64_t height)
{
    return width > 0 && height > 0 && width <= ImageLoader::maximumPixels / height;
}

struct HeifContextDeleter
{
    void operator()(heif_context *context) const { heif_context_free(context); }
};
struct HeifHandleDeleter
{
    void operator()(heif_image_handle *handle) const { heif_image_handle_release(handle); }
};
struct HeifImageDeleter
{
    void operator()(heif_image *image) const { heif_image_release(image); }
};

std::optional<QImage> loadHEIF(const QByteArray &data, int maximumSide)
{
    std::unique_ptr<heif_context, HeifContextDeleter> context(heif_context_alloc());
    if (!context)
        return std::nullopt;
    if (heif_context_read_from_memory_without_copy(context.get(), data.constData(), size_t(data.size()), nullptr).code
        != heif_error_Ok)
        return std::nullopt;
    heif_image_handle *rawHandle = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &rawHandle).code != heif_error_Ok)
        return std::nullopt;
    std::unique_ptr<heif_image_handle, HeifHandleDeleter> handle(rawHandle);
    // The coded size from the file's header, checked before any decoding.
    if (!withinPixelLimit(
            heif_image_handle_get_ispe_width(handle.get()), heif_image_handle_get_ispe_height(handle.get()))
        || !withinPixelLimit(heif_image_handle_get_width(handle.get()), heif_image_handle_get_height(handle.get())))
        return std::nullopt;
    heif_image *rawImage = nullptr;
    // Decoding applies the file's rotation and mirroring, so the photo comes out upright.
    if (heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB, heif_chroma_interleaved_RGB, nullptr).code
        != heif_error_Ok)
        return std::nullopt;
    std::unique_ptr<heif_image, HeifImageDeleter> image(rawImage);
    int stride = 0;
    const uint8_t *pixels = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
    if (!pixels || width <= 0 || height <= 0)
        return std::nullopt;
    const QImage view(pixels, width, height, stride, QImage::Format_RGB888);
    return ImageLoader::scaledToLongerSide(view.copy(), maximumSide);
}

// Big- or little-endian integers of a TIFF structure, each read only within its bytes.
struct TiffBytes
{
    const uchar *bytes = nullptr;
    qsizetype size = 0;
    bool bigEndian = false;

    std::optional<quint32> read(qsizetype at, int width) const
    {
        if (at < 0 || width > size || at > size - width)
            return std::nullopt;
        quint32 value = 0;
        for (int i = 0; i < width; ++i)
            value |= quint32(bytes[at + (bigEndian ? i : width - 1 - i)]) << (8 * (width - 1 - i));
        return value;
    }
};

// The first entry of the image's own directory with the tag: its type and where its value lies (within the
// entry when it fits in four bytes).
std::optional<std::pair<quint32, qsizetype>> tiffEntry(const TiffBytes &tiff, qsizetype directory, quint16 tag)
{
    const std::optional<quint32> count = tiff.read(directory, 2);
    if (!count)
        return std::nullopt;
    for (quint32 i = 0; i < std::min<quint32>(*count, 512); ++i) {
        const qsizetype entry = directory + 2 + qsizetype(i) * 12;
        const std::optional<quint32> entryTag = tiff.read(entry, 2);
        const std::optional<quint32> type = tiff.read(entry + 2, 2);
        if (!entryTag || !type)
            return std::nullopt;
        if (*entryTag != tag)
            continue;
        // A rational takes eight bytes and stands where the entry points; a short stands in the entry.
        if (*type == 5) {
            const std::optional<quint32> offset = tiff.read(entry + 8, 4);
            return offset ? std::optional(std::pair(*type, qsizetype(*offset))) : std::nullopt;
        }
        return std::pair(*type, entry + 8);
    }
    return std::nullopt;
}

std::optional<double> tiffRational(const TiffBytes &tiff, qsizetype directory, quint16 tag)
{
    const auto entry = tiffEntry(tiff, directory, tag);
    if (!entry || entry->first != 5)
        return std::nullopt;
    const std::optional<quint32> numerator = tiff.read(entry->second, 4);
    const std::optional<quint32> denominator = tiff.read(entry->second + 4, 4);
    if (!numerator || !denominator || *denominator == 0)
        return std::nullopt;
    return double(*numerator) / double(*denominator);
}

} // namespace

std::optional<std::pair<double, double>> ImageLoader::exifResolution(const QByteArray &data)
{
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    if (data.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8)
        return std::nullopt;
    // The EXIF data stands in an application segment ahead of the picture; a few segments are looked at.
    qsizetype at = 2;
    for (int segment = 0; segment < 16 && at + 4 <= data.size(); ++segment) {
        if (bytes[at] != 0xFF)
            return std::nullopt;
        const uchar marker = bytes[at + 1];
        if (marker == 0xDA || marker == 0xD9)
            return std::nullopt;
        const qsizetype length = (qsizetype(bytes[at + 2]) << 8) | bytes[at + 3];
        if (length < 2 || at + 2 + length > data.size())
            return std::nullopt;
        const qsizetype body = at + 4;
        const qsizetype bodySize = length - 2;
        if (marker == 0xE1 && bodySize > 14 && std::memcmp(bytes + body, "Exif\0\0", 6) == 0) {
            TiffBytes tiff { bytes + body + 6, bodySize - 6, bytes[body + 6] == 'M' };
            const std::optional<quint32> magic = tiff.read(2, 2);
            const std::optional<quint32> directory = tiff.read(4, 4);
            if (!magic || *magic != 42 || !directory)
                return std::nullopt;
            const std::optional<double> across = tiffRational(tiff, qsizetype(*directory), 0x011A);
            const std::optional<double> down = tiffRational(tiff, qsizetype(*directory), 0x011B);
            if (!across || !down)
                return std::nullopt;
            // Inches unless the unit says centimetres; a unit of none states the pixels' aspect alone.
            quint32 unit = 2;
            if (const auto entry = tiffEntry(tiff, qsizetype(*directory), 0x0128); entry && entry->first == 3)
                unit = tiff.read(entry->second, 2).value_or(0);
            const double perMetre = unit == 2 ? 1 / 0.0254 : unit == 3 ? 100 : 0;
            if (perMetre == 0)
                return std::nullopt;
            return std::pair(*across * perMetre, *down * perMetre);
        }
        at += 2 + length;
    }
    return std::nullopt;
}

int ImageLoader::unstatedDotsPerMeter()
{
    static const int unstated = QImage(1, 1, QImage::Format_Grayscale8).dotsPerMeterX();
    return unstated;
}

bool ImageLoader::isHEIF(const QByteArray &data)
{
    if (data.size() < 12)
        return false;
    const heif_filetype_result type = heif_check_filetype(
        reinterpret_cast<const uint8_t *>(data.constData()), int(std::min<qsizetype>(data.size(), 64)));
    return type == heif_filetype_yes_supported || type == heif_filetype_maybe;
}

std::optional<QSize> ImageLoader::statedSize(const QByteArray &data)
{
    if (isHEIF(data)) {
        std::unique_ptr<heif_context, HeifContextDeleter> context(heif_context_alloc());
        heif_image_handle *rawHandle = nullptr;
        if (heif_context_read_from_memory_without_copy(context.get(), data.constData(), size_t(data.size()), nullptr)
                    .code
                != heif_error_Ok
            || heif_context_get_primary_image_handle(context.get(), &rawHandle).code != heif_error_Ok)
            return std::nullopt;
        std::unique_ptr<heif_image_handle, HeifHandleDeleter> handle(rawHandle);
        return QSize(heif_image_handle_get_ispe_width(handle.get()), heif_image_handle_get_ispe_height(handle.get()));
    }
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    return size.isValid() ? std::optional<QSize>(size) : std::nullopt;
}

std::optional<QImage> ImageLoader::load(const QByteArray &data, int maximumSide)
{
    if (data.isEmpty() || maximumSide < 1)
        return std::nullopt;
    if (isHEIF(data))
        return loadHEIF(data, maximumSide);
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize stated = reader.size();
    if (!stated.isValid() || !withinPixelLimit(stated.width(), stated.height()))
        return std::nullopt;
    const QByteArray format = reader.format();
    // JPEG decodes straight at the reduced size; the other formats are scaled as they are read.
    reader.setScaledSize(boundedSize(stated, maximumSide));
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    if (image.hasAlphaChannel())
        image = onWhite(image);
    // Qt reads a JPEG's resolution from its JFIF header alone; scanner software may state it in the EXIF data
    // only. Sizes beyond reason state nothing.
    if (format == "jpeg" && image.dotsPerMeterX() == unstatedDotsPerMeter()) {
        if (const auto stated = exifResolution(data);
            stated && stated->first >= 1 && stated->first <= 1e6 && stated->second >= 1 && stated->second <= 1e6) {
            image.setDotsPerMeterX(int(std::lround(stated->first)));
            image.setDotsPerMeterY(int(std::lround(stated->second)));
        }
    }
    // The recogniser judges a receipt's width in millimetres by the image's resolution. Qt's JPEG reader,
    // decoding straight at the reduced size, leaves the resolution the file states for the whole image (the
    // other readers scale it with the image).
    if (image.size() != stated && format == "jpeg")
        keepResolution(image, image, std::max(stated.width(), stated.height()));
    return scaledToLongerSide(image, maximumSide);
}

QImage ImageLoader::scaledToLongerSide(const QImage &image, int longerSide)
{
    const QSize target = boundedSize(image.size(), longerSide);
    if (target == image.size())
        return image;
    QImage scaled = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    keepResolution(scaled, image, std::max(image.width(), image.height()));
    return scaled;
}

} // namespace Murello
