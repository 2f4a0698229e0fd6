// Fuzzes the image path: format detection, the resolution a JPEG states in its EXIF data, the pixel-count
// check, decoding upright and bounded, the QR scan of what was decoded, the search for bar codes' bars and the
// look at the letters' shapes that stands print upright.
#include "Murello/ImageLoader.h"
#include "Murello/PagePreparation.h"
#include "Murello/TextRecognizer.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    Murello::ImageLoader::statedSize(bytes);
    Murello::ImageLoader::exifResolution(bytes);
    if (const auto image = Murello::ImageLoader::load(bytes, 1024)) {
        Murello::recognize(*image, {}, false, false, Murello::Deadline::in(std::chrono::seconds(2)));
        // At the coarsest and the finest resolution a page is read at.
        const QImage gray = image->convertToFormat(QImage::Format_Grayscale8);
        for (const double dotsPerInch : { 100.0, 400.0 })
            Murello::withoutBars(gray, dotsPerInch);
        Murello::uprightTurnsByLetters(gray);
    }
    return 0;
}
