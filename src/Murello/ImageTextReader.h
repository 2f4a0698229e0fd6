// Reads an image file (a photo or a scan) by text recognition into one page of words and its QR codes.
#pragma once

#include "Murello/Deadline.h"
#include "Murello/ExtractedText.h"
#include "Murello/MurelloContext.h"

#include <QByteArray>

#include <optional>

namespace Murello {

// Nothing when recognition is not allowed or the image cannot be decoded.
std::optional<ExtractedText> readImage(
    const QByteArray &data, const MurelloContext &context, const Deadline &deadline = Deadline());

} // namespace Murello
