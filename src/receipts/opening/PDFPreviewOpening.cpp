// The opening of a PDF for the preview within its limit.
#include "receipts/opening/PDFPreviewOpening.h"

#include "receipts/opening/PDFOpeningCheck.h"

#include "store/process/DrawingDeadline.h"

#include <poppler-qt6.h>

namespace PDFPreviewOpening {

namespace {

int rotationOf(Poppler::Page::Orientation orientation)
{
    switch (orientation) {
    case Poppler::Page::Landscape:
        return 90;
    case Poppler::Page::UpsideDown:
        return 180;
    case Poppler::Page::Seascape:
        return 270;
    case Poppler::Page::Portrait:
        break;
    }
    return 0;
}

Failure failureOf(PDFOpeningCheck::Verdict verdict)
{
    using Verdict = PDFOpeningCheck::Verdict;
    switch (verdict) {
    case Verdict::locked:
        return Failure::locked;
    case Verdict::tooSlow:
        return Failure::tooSlow;
    case Verdict::tooMuchMemory:
        return Failure::tooLarge;
    case Verdict::notChecked:
        return Failure::notChecked;
    case Verdict::opens:
    case Verdict::damaged:
    case Verdict::noPages:
        break;
    }
    return Failure::unreadable;
}

} // namespace

Result open(const QByteArray& pdf)
{
    const QVariant deadline = DrawingDeadline::startingNow(processorMilliseconds);
    // The page tree first, then poppler in the helper: an opening that cannot be stopped from inside
    // is tried where the helper's own limits end it.
    if (const PDFOpeningCheck::Verdict verdict = PDFOpeningCheck::check(pdf);
        verdict != PDFOpeningCheck::Verdict::opens)
        return failureOf(verdict);
    std::shared_ptr<Poppler::Document> document(Poppler::Document::loadFromData(pdf));
    if (!document || document->numPages() < 1)
        return Failure::unreadable;
    if (document->isLocked())
        return Failure::locked;
    std::optional<QList<Page>> laidOut = pages(*document, deadline);
    if (!laidOut)
        return Failure::tooSlow;
    return Opened { std::move(document), std::move(*laidOut) };
}

std::optional<QList<Page>> pages(const Poppler::Document& document, const QVariant& deadline)
{
    QList<Page> pages;
    const int count = document.numPages();
    for (int i = 0; i < count; ++i) {
        if (DrawingDeadline::passed(deadline))
            return std::nullopt;
        const std::unique_ptr<Poppler::Page> page = document.page(i);
        // A page poppler cannot find keeps the place of an A4 page; drawing it shows it blank.
        pages.append(
            page ? Page { page->pageSizeF(), rotationOf(page->orientation()) } : Page { QSizeF(595.28, 841.89), 0 });
    }
    if (DrawingDeadline::passed(deadline))
        return std::nullopt;
    return pages;
}

} // namespace PDFPreviewOpening
