// Qt's image readers with scaled decoding and EXIF orientation; libheif for HEIC and AVIF photos.
#include "Murello/ImageLoader.h"

#include <libheif/heif.h>

#include <QBuffer>
#include <QImageReader>

#include <cmath>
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

} // namespace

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
