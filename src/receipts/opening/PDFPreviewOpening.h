// A PDF opened for a preview within one limit of processor time, spent before any page is drawn:
// the check of its page tree and poppler's opening in the opener helper (each within its own limits),
// then poppler's opening here and the lookup of every page for its size and turn. Poppler finds a
// page only by walking the tree, in time growing with the square of its depth, and no drawing limit
// can stop that walk: it is counted here, and in each page's drawing (PDFPageDrawing) again.
#pragma once

#include "receipts/opening/PDFPageDrawing.h"

#include <QByteArray>
#include <QList>
#include <QSizeF>
#include <QVariant>

#include <memory>
#include <optional>
#include <variant>

namespace Poppler {
class Document;
}

namespace PDFPreviewOpening {

// A page as the preview lays it out: its size as displayed, in points, and its turn in degrees.
struct Page
{
    QSizeF size;
    int rotation = 0;
    bool operator==(const Page&) const = default;
};

struct Opened
{
    std::shared_ptr<Poppler::Document> document;
    QList<Page> pages;
};

// Why the bytes give no preview: not a PDF poppler opens (or one without pages), one that needs a
// password, one whose opening took longer than it may, or more memory, and one that could not be
// checked because the helper is missing.
enum class Failure : quint8 { unreadable, locked, tooSlow, tooLarge, notChecked };

using Result = std::variant<Opened, Failure>;

// The processor time of the opening: as long as the drawing of one page may take.
inline constexpr qint64 processorMilliseconds = PDFPageDrawing::processorMilliseconds;

// Outside bytes opened and laid out on the calling thread (never the interface's).
Result open(const QByteArray& pdf);
// The pages of a document already open, looked up within `deadline` (a DrawingDeadline); none once
// it passed: a document of more pages, or of a deeper tree, than can be looked up in its time.
std::optional<QList<Page>> pages(const Poppler::Document& document, const QVariant& deadline);

} // namespace PDFPreviewOpening
