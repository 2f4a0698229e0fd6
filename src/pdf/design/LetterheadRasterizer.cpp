// The rasterised letterhead pages and the detected head bottom, cached by content digest.
#include "pdf/design/LetterheadRasterizer.h"

#include "model/CompanyProfile.h"
#include "receipts/opening/PDFPageDrawing.h"
#include "receipts/opening/PDFPageTree.h"

#include <QCryptographicHash>
#include <QMutexLocker>
#include <QPainter>

#include <poppler-qt6.h>

#include <algorithm>
#include <memory>

namespace {

// A page of a letterhead ready to draw, with the document it belongs to (the page lives no longer
// than its document); none for data beyond a letterhead's size, a locked document or a page it lacks.
struct OpenPage
{
    // Members are destroyed in reverse order, so the page, declared second, goes before the
    // document it points into; swapping the two would break that.
    std::unique_ptr<Poppler::Document> document;
    std::unique_ptr<Poppler::Page> page;
};

std::optional<OpenPage> openPage(const QByteArray& data, int pageIndex)
{
    // The cheap checks on size, index and page tree run on the raw bytes, before Poppler parses
    // anything.
    if (data.size() > PDFLetterhead::maximumBytes || pageIndex < 0 || !PDFPageTree::isWithinLimit(data))
        return std::nullopt;
    OpenPage opened;
    opened.document = Poppler::Document::loadFromData(data);
    // Data that is no PDF gives a null document, while a locked one still opens and has to be
    // turned away by its own check.
    if (!opened.document || opened.document->isLocked() || pageIndex >= opened.document->numPages())
        return std::nullopt;
    opened.document->setRenderHint(Poppler::Document::Antialiasing);
    opened.document->setRenderHint(Poppler::Document::TextAntialiasing);
    opened.page = opened.document->page(pageIndex);
    if (!opened.page)
        return std::nullopt;
    return opened;
}

} // namespace

LetterheadRasterizer::LetterheadRasterizer()
{
    // Entries go in at cost 1, so each cache holds up to eight and then drops the least recently
    // used. A page image takes 1785 × 2525 × 4 bytes, about 18 MB, so a full image cache holds
    // about 144 MB: both pages of four letterheads.
    m_cache.setMaxCost(8);
    m_headerCache.setMaxCost(8);
}

LetterheadRasterizer& LetterheadRasterizer::shared()
{
    static LetterheadRasterizer instance;
    return instance;
}

QString LetterheadRasterizer::digestKey(const QByteArray& data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

std::optional<PDFLetterhead> LetterheadRasterizer::letterhead(const CompanyProfile& company)
{
    const std::optional<QByteArray> data = company.letterheadPDFData();
    if (!data || data->isEmpty() || !company.designSettings().letterhead.enabled)
        return std::nullopt;
    return letterhead(*data);
}

std::optional<PDFLetterhead> LetterheadRasterizer::letterhead(const QByteArray& data)
{
    const QString key = digestKey(data);
    std::optional<QImage> first = pageImage(data, 0, key);
    if (!first)
        return std::nullopt;
    PDFLetterhead result { *first, std::nullopt, std::nullopt };
    if (std::optional<QImage> continuation = pageImage(data, 1, key)) {
        // The head is measured before the image is moved into the result; after the move the
        // optional would hold only a moved-from image.
        result.continuationHeaderBottomMM = continuationHeaderBottomMM(*continuation, key);
        result.continuationPage = std::move(continuation);
    }
    return result;
}

std::optional<QImage> LetterheadRasterizer::pageImage(
    const QByteArray& data, int pageIndex, const std::optional<QString>& key)
{
    const QString pageKey
        = key.value_or(digestKey(data)) + QLatin1Char('#') + QString::number(pageIndex) + QStringLiteral("#3.0");
    {
        // The box belongs to the cache and may be evicted by another thread's insert, so its image
        // is copied out while the lock is held. The lock is then dropped for the slow drawing: two
        // threads missing the same page may both draw it, and the later insert replaces the
        // earlier one.
        QMutexLocker locker(&m_mutex);
        if (const ImageBox* box = m_cache.object(pageKey))
            return box->image;
    }
    const std::optional<OpenPage> opened = openPage(data, pageIndex);
    if (!opened)
        return std::nullopt;
    std::optional<QImage> image = rasterizeLetterheadPage(*opened->page);
    if (!image)
        return std::nullopt;
    // Only a finished image gets here. Failures are not cached, so a page that cannot be drawn is
    // tried again on the next call. The cache takes ownership of the box.
    QMutexLocker locker(&m_mutex);
    ++m_rasterisations;
    m_cache.insert(pageKey, new ImageBox { *image }, 1);
    return image;
}

std::optional<double> LetterheadRasterizer::continuationHeaderBottomMM(const QImage& image, const QString& key)
{
    const QString headerKey = key + QStringLiteral("#header");
    {
        QMutexLocker locker(&m_mutex);
        // A null pointer means not yet examined; a box with an empty value means examined without
        // finding an end, and that answer is returned as it is.
        if (const HeaderBox* box = m_headerCache.object(headerKey))
            return box->bottomMM;
    }
    // The head is looked for within the margins of the form documents had before designs existed.
    const std::optional<double> bottom = detectHeaderBottomMM(image, PDFPageLayout());
    QMutexLocker locker(&m_mutex);
    m_headerCache.insert(headerKey, new HeaderBox { bottom }, 1);
    return bottom;
}

int LetterheadRasterizer::rasterisationCount() const
{
    QMutexLocker locker(&m_mutex);
    return m_rasterisations;
}

std::optional<QImage> LetterheadRasterizer::rasterizeLetterheadPage(const Poppler::Page& page)
{
    QImage bitmap(rasterWidth, rasterHeight, QImage::Format_RGB32);
    if (bitmap.isNull())
        return std::nullopt;
    bitmap.fill(Qt::white);
    const QSizeF size = page.pageSizeF();
    if (size.width() <= 0 || size.height() <= 0)
        return bitmap;
    // A larger page is shrunk to fit A4, a smaller one is centred at its own size.
    const double fit
        = std::min({ 1.0, PDFPageLayout::a4Width / size.width(), PDFPageLayout::a4Height / size.height() });
    // At fit 1 the page is drawn at 216 dpi. A page twice as wide and high as A4 gets fit 0.5 and
    // is drawn at 108 dpi, which fills the same bitmap.
    const double resolution = 72 * rasterScale * fit;
    const std::optional<QImage> rendered = PDFPageDrawing::drawWithinLimit(page, resolution);
    if (!rendered)
        return std::nullopt;
    QPainter painter(&bitmap);
    // The free space is halved in points and then scaled to pixels: a page 200 points narrower
    // than A4 starts 300 pixels from the left.
    const double left = (PDFPageLayout::a4Width - size.width() * fit) / 2 * rasterScale;
    const double top = (PDFPageLayout::a4Height - size.height() * fit) / 2 * rasterScale;
    painter.drawImage(QPointF(left, top), *rendered);
    // Ends painting before the return value is built from the bitmap; the painter's destructor
    // would run only afterwards.
    painter.end();
    return bitmap;
}

std::optional<QImage> LetterheadRasterizer::pageThumbnail(
    const QByteArray& data, int pageIndex, double widthPoints, double pixelRatio)
{
    if (widthPoints <= 0 || pixelRatio <= 0)
        return std::nullopt;
    const std::optional<OpenPage> opened = openPage(data, pageIndex);
    if (!opened)
        return std::nullopt;
    const Poppler::Page* page = opened->page.get();
    const QSizeF size = page->pageSizeF();
    if (size.width() <= 0 || size.height() <= 0)
        return std::nullopt;
    if (size.height() > size.width() * maximumThumbnailAspect)
        return std::nullopt;
    // A page 600 points wide, wanted at 150 points and ratio 2, is drawn at 36 dpi and comes out
    // 300 pixels wide. The device pixel ratio set below makes it lay out as 150 again.
    const double resolution = 72 * widthPoints * pixelRatio / size.width();
    std::optional<QImage> image = PDFPageDrawing::drawWithinLimit(*page, resolution);
    if (image)
        image->setDevicePixelRatio(pixelRatio);
    return image;
}

std::optional<double> LetterheadRasterizer::detectHeaderBottomMM(const QImage& image, const PDFPageLayout& layout)
{
    const int width = image.width();
    const int height = image.height();
    if (width <= 0 || height <= 0)
        return std::nullopt;
    QImage grey(width, height, QImage::Format_Grayscale8);
    if (grey.isNull())
        return std::nullopt;
    // White underneath makes transparent parts of the image count as blank paper.
    grey.fill(Qt::white);
    {
        QPainter painter(&grey);
        painter.drawImage(0, 0, image);
    }

    const int x0 = int(layout.marginLeft / layout.pageWidth * width);
    const int x1 = width - int(layout.marginRight / layout.pageWidth * width);
    // For the 2525-row raster of an A4 layout this is about 8.5 pixels per millimetre, so about
    // 1275 rows are scanned and a gap is about 255 rows.
    const double pixelsPerMM = height / (layout.pageHeight / PDFPageLayout::pointsPerMM);
    const int rows = std::min(height, int(150 * pixelsPerMM));
    const int gap = int(30 * pixelsPerMM);
    if (rows == 0)
        return 0.0;

    // A row is printed once three pixels, adjacent or not, have a grey value of 234 or less; one
    // or two specks and very faint tints pass as paper.
    auto isInk = [&](int row) {
        const uchar* pixels = grey.constScanLine(row);
        int dark = 0;
        for (int x = std::max(0, x0); x < std::min(width, x1); ++x) {
            if (pixels[x] <= 234 && ++dark >= 3)
                return true;
        }
        return false;
    };

    std::optional<int> lastInk;
    int blankRows = 0;
    bool lastWasInk = false;
    // Blank rows count only after the first ink, so white space above the head never ends the
    // search. At 8.5 pixels per millimetre, with the last ink in row 254, the scan stops 255 rows
    // later and returns 255 / 8.5 = 30 mm.
    for (int row = 0; row < rows; ++row) {
        lastWasInk = isInk(row);
        if (lastWasInk) {
            lastInk = row;
            blankRows = 0;
        } else if (lastInk && ++blankRows >= gap) {
            return (*lastInk + 1) / pixelsPerMM;
        }
    }
    if (!lastInk)
        return 0.0;
    // Applies only to images so small that 30 mm is less than one row: print reaching the last
    // scanned row then counts as ending there.
    if (gap == 0 && lastWasInk)
        return rows / pixelsPerMM;
    // Also reached when print stops too late for a full gap to fit: ink ending at 130 mm leaves
    // only 20 mm of scanned rows.
    return std::nullopt;
}
