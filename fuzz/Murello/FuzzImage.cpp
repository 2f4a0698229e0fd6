// Fuzzes the image path: format detection, the resolution a JPEG states in its EXIF data, the pixel-count
// check, decoding upright and bounded, and the QR scan of what was decoded.
#include "Murello/ImageLoader.h"
#include "Murello/TextRecognizer.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    Murello::ImageLoader::statedSize(bytes);
    Murello::ImageLoader::exifResolution(bytes);
    if (const auto image = Murello::ImageLoader::load(bytes, 1024))
        Murello::recognize(*image, {}, false, false, Murello::Deadline::in(std::chrono::seconds(2)));
    return 0;
}
