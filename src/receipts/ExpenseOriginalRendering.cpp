// Rendering of originals with poppler and the receipt package's picture decoder.
#include "receipts/ExpenseOriginalRendering.h"

#include "receipts/FileTypes.h"
#include "receipts/opening/PDFOpeningCheck.h"

#include "Murello/ImageLoader.h"

#include <poppler-qt6.h>

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

namespace ExpenseOriginalRendering {

bool isPDF(const QByteArray& data, const std::optional<QString>& contentType)
{
    // A content type that names something else does not settle the matter; the first bytes are
    // still looked at.
    if (contentType && FileTypes::conforms(*contentType, FileTypes::pdf))
        return true;
    return data.startsWith("%PDF");
}

QImage downsampledImage(const QByteArray& data, int maxPixelSize)
{
    const std::optional<QImage> image = Murello::ImageLoader::load(data, maxPixelSize);
    return image ? *image : QImage();
}

std::shared_ptr<Poppler::Document> pdfDocument(const QByteArray& data, const std::optional<QString>& contentType)
{
    if (isPDF(data, contentType))
        return std::shared_ptr<Poppler::Document>(PDFOpeningCheck::open(data));
    const QImage image = downsampledImage(data, previewPixels);
    if (image.isNull())
        return nullptr;
    // The picture as the only page of a new PDF, one point per pixel.
    QByteArray pdf;
    QBuffer out(&pdf);
    out.open(QIODevice::WriteOnly);
    {
        // Painter and writer are destroyed, in that order, at the end of this block, which
        // completes the PDF. Read any earlier, the buffer would hold an unfinished document.
        QPdfWriter writer(&out);
        // At 72 dots per inch one device unit equals one point, so a picture of 1200 by 800 pixels
        // exactly fills its page of 1200 by 800 points.
        writer.setResolution(72);
        writer.setPageSize(QPageSize(QSizeF(image.width(), image.height()), QPageSize::Point));
        // A margin would shift the painter's origin inwards and push the picture's far edges off
        // the page.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        painter.drawImage(QRect(QPoint(0, 0), image.size()), image);
    }
    // Written here, not received: opened without the check.
    return std::shared_ptr<Poppler::Document>(Poppler::Document::loadFromData(pdf));
}

QImage thumbnailImage(const QByteArray& data, const std::optional<QString>& contentType, int maxPixelSize)
{
    if (maxPixelSize < 1)
        return {};
    if (!isPDF(data, contentType))
        return downsampledImage(data, maxPixelSize);
    const std::unique_ptr<Poppler::Document> document = PDFOpeningCheck::open(data);
    if (!document)
        return {};
    const std::unique_ptr<Poppler::Page> page = document->page(0);
    if (!page)
        return {};
    const QSizeF points = page->pageSizeF();
    const double longer = std::max(points.width(), points.height());
    // A page without extent would make the division below meaningless.
    if (longer <= 0)
        return {};
    // A page 842 points long at 900 pixels gives 72 * 900 / 842, about 77 dpi. Using one value for
    // both axes keeps the proportions.
    const double dpi = 72.0 * maxPixelSize / longer;
    return page->renderToImage(dpi, dpi);
}

} // namespace ExpenseOriginalRendering
