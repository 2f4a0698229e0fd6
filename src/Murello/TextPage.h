// Positioned words as a producer (text layer or recognition) delivers them, one page at a time.
#pragma once

#include "Murello/ReceiptValue.h"
#include "Murello/Rect.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace Murello {

struct TextWord
{
    // As read; it may carry spaces at either end.
    QString text;
    // Normalised coordinates of the displayed page.
    Rect box;
    float confidence = 1.0f;
    // Equal for the words a producer took from one source line; the layout compares neighbours' tags only.
    std::optional<int64_t> group;

    friend bool operator==(const TextWord &, const TextWord &) = default;
};

struct TextPage
{
    int64_t index = 0;
    QList<TextWord> words;
    ReceiptTextSource source = ReceiptTextSource::pdfText;
    // Displayed height divided by displayed width.
    double aspectRatio = 1;
    // The print stands upright on the page as displayed turned by this many quarter turns clockwise (a
    // receipt laid sideways or upside down on the scanner); the words' boxes stand on the page as displayed.
    int quarterTurns = 0;
    // The document's paper on the page as displayed, in the words' coordinates: the whole page, or the part
    // of a photo or scan that a receipt lying on its background takes.
    Rect paper { 0, 0, 1, 1 };

    friend bool operator==(const TextPage &, const TextPage &) = default;
};

} // namespace Murello
