// Reads a PDF into pages of positioned words: the text layer where it can be trusted, recognition of
// scanned pages, QR codes of the first pages and the last; and the completion of text pages with
// recognised words that the text layer lacks.
#pragma once

#include "Murello/Deadline.h"
#include "Murello/ExtractedText.h"
#include "Murello/MurelloContext.h"
#include "Murello/PDFPageInspector.h"

#include <QByteArray>
#include <QList>

#include <optional>

namespace Murello {

// Nothing for data that does not open as a PDF, for a document the empty password does not unlock and
// for one without pages. Pages not reached by the deadline are left out.
std::optional<ExtractedText> readPDF(
    const QByteArray &pdf, const MurelloContext &context, const Deadline &deadline = Deadline());
// All pages of a document of up to 12 pages; of a longer one the first 8 and the last 4.
QList<int> pagesToRead(int pageCount);
// A page whose words are not usable text, or that is a scan under an invisible text layer, is recognised.
bool needsRecognition(const QList<TextWord> &words, const PDFPageInspector::Findings &findings);
// The lengths in pixels of the longer side a page is rendered at for its recognition, the first attempt
// first: 2600 and 2300, or, for a page showing a scan drawn finer than 2600 pixels over the page's longer
// side (of longerSide points), the scan's own resolution (at most 4096 pixels) and then 2600.
QList<int> recognitionLengths(double longerSide, const PDFPageInspector::Findings &findings);
// Recognises the first and the last text page and appends the recognised words that no text-layer word
// (grown by 0.002 on every side) covers; the pages keep their source.
void addRecognizedText(QList<TextPage> &pages, const QByteArray &pdf, const MurelloContext &context,
    const Deadline &deadline = Deadline());

} // namespace Murello
