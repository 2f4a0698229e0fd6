// The small pieces the cards of the document defaults screen share: tinted note boxes and the
// "Vorschau" chip.
#pragma once

#include <QColor>
#include <QString>

class QLabel;
class RoundedBox;
class StyledLabel;

namespace InvoiceDefaultsParts {

// The text of a key of the string tables.
QString text(const char* key);

// A symbol beside a caption-size text, padded 12 on a rounded rectangle of radius 8 tinted with
// the colour at the opacity (orange warnings, red responsibility, blue information).
struct NoteBox
{
    RoundedBox* box;
    StyledLabel* text;
};
NoteBox noteBox(const QString& symbol, const QColor& color, double opacity, const QString& text);

// "Vorschau:" and the sample number in monospaced type on a faint accent ground.
struct PreviewChip
{
    RoundedBox* box;
    StyledLabel* value;
};
PreviewChip previewChip();

} // namespace InvoiceDefaultsParts
