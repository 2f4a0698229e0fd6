// One PDF opened with poppler: its pages' displayed sizes, their text-layer words on the displayed page,
// and renderings of them.
#pragma once

#include "Murello/Deadline.h"
#include "Murello/TextPage.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSizeF>

#include <memory>
#include <optional>

namespace Murello {

class PDFDocument
{
public:
    // Nothing for data poppler cannot open and for a document the empty password does not unlock.
    static std::unique_ptr<PDFDocument> open(const QByteArray &pdf);
    ~PDFDocument();

    int pageCount() const;
    // The page's rotation reduced to 0, 90, 180 or 270.
    int rotation(int pageIndex) const;
    // The crop box's size as the page is displayed (width and height swapped at 90 and 270 degrees).
    QSizeF displayedSize(int pageIndex) const;
    // The words of the text layer with boxes normalised to the displayed page, runs of letter-spaced single
    // characters joined; empty for a page without text or one that ends at the deadline.
    QList<TextWord> pageWords(int pageIndex, const Deadline &deadline = Deadline()) const;
    // The displayed page on white, its longer side the given number of pixels; nothing when it fails or
    // the deadline passes.
    std::optional<QImage> renderPage(int pageIndex, int longerSide, const Deadline &deadline = Deadline()) const;

private:
    struct Private;
    explicit PDFDocument(std::unique_ptr<Private> data);
    std::unique_ptr<Private> d;
};

// Joins runs of three or more one-character words on one line whose gaps are within the letter spacing.
QList<TextWord> joinSingleCharacters(const QList<TextWord> &words, double aspectRatio);

} // namespace Murello
