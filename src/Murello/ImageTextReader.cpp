// Image files: decoded at most 4096 pixels long, recognised at 4096 and, when the script score asks, 2600.
#include "Murello/ImageTextReader.h"

#include "Murello/ImageLoader.h"
#include "Murello/TextRecognizer.h"

namespace Murello {

namespace {

// Checks the context's permission, decodes the image once, recognises it at the listed sizes and
// packs the words and codes into a single page. The first size also caps the decoding, so it must
// stay the largest.
const QList<int> imageRecognitionSizes { 4096, 2600 };

} // namespace

std::optional<ExtractedText> readImage(const QByteArray &data, const MurelloContext &context, const Deadline &deadline)
{
    if (!context.allowsTextRecognition)
        return std::nullopt;
    const std::optional<QImage> image = ImageLoader::load(data, imageRecognitionSizes.first());
    if (!image)
        return std::nullopt;
    const auto recognition = recognizeAtSizes(
        [&image](int size) { return std::optional<QImage>(ImageLoader::scaledToLongerSide(*image, size)); },
        imageRecognitionSizes, context.recognitionLanguages, context.usesLanguageCorrection, deadline);
    if (!recognition)
        return std::nullopt;
    ExtractedText result;
    result.pageCount = 1;
    // Height over width: a decoded image of 2000 by 3000 pixels gives 1.5, and the lower bound of
    // 1 keeps the division defined. Index 0 names this page, as in the codes below.
    result.pages.append(TextPage { 0, recognition->words, ReceiptTextSource::ocr,
        double(image->height()) / std::max(image->width(), 1), recognition->quarterTurns, recognition->paper });
    for (const FoundCode &code : recognition->codes)
        result.codes.append(DetectedCode { code.payload, 0, code.box });
    return result;
}

} // namespace Murello
