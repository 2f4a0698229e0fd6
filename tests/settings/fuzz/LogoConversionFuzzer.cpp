// libFuzzer entry for the logo conversion: any bytes as a chosen logo file and as a stored logo.
// Whatever comes out must be a PNG or JPEG that decodes within the kept sizes.
#include "settings/LogoConversion.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>

#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // SVG text and poppler's drawing want a GUI application; there is no screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const Result<QByteArray> converted = LogoConversion::convertLogo(bytes);
    if (converted.ok()) {
        QByteArray kept = converted.value();
        QBuffer buffer(&kept);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        const QByteArray format = reader.format();
        require(format == "png" || format == "jpeg");
        const QSize side = reader.size();
        require(side.isValid() && side.width() <= LogoConversion::rasterPixelLimit && side.height() <= LogoConversion::rasterPixelLimit);
    }
    if (const std::optional<QImage> image = LogoConversion::logoImage(bytes))
        require(!image->isNull() && qint64(image->width()) * image->height() <= LogoConversion::maximumJPEGPixels);
    return 0;
}
