// Turns a stored letterhead PDF into the page images documents are drawn over, and finds where the
// printed head of the continuation page ends. Results are kept per content digest, so a letterhead
// is rasterised once and not once per document.
#pragma once

#include "pdf/design/PDFLetterhead.h"
#include "pdf/design/PDFPageLayout.h"
#include "receipts/opening/PDFPageDrawing.h"

#include <QByteArray>
#include <QCache>
#include <QImage>
#include <QMutex>
#include <QString>

#include <optional>

class CompanyProfile;

namespace Poppler {
class Page;
}

class LetterheadRasterizer
{
public:
    // The raster: A4 at three times 72 dpi.
    static constexpr int rasterWidth = 1785;
    static constexpr int rasterHeight = 2525;
    static constexpr double rasterScale = 3.0;
    // How long drawing one page may take: a letterhead of a few million drawing operators would
    // otherwise hold every document build for minutes. A page that takes longer is not drawn; with
    // opening the file, a hostile one is given up within a second.
    static constexpr qint64 renderMilliseconds = PDFPageDrawing::processorMilliseconds;
    // The tallest thumbnail relative to its width: a page a thousand times taller than wide would
    // otherwise ask for gigapixels.
    static constexpr double maximumThumbnailAspect = 4.0;

    // The one instance every document builder and preview shares; safe from any thread.
    static LetterheadRasterizer& shared();

    // The letterhead a company's documents lie on: none unless its design enables the letterhead
    // and its profile holds a letterhead PDF that can be drawn.
    std::optional<PDFLetterhead> letterhead(const CompanyProfile& company);
    // Page 1 as first page, page 2 (when there is one) as continuation page with its head bottom;
    // none when page 1 cannot be rasterised (no PDF, locked, larger than 20 MiB).
    std::optional<PDFLetterhead> letterhead(const QByteArray& data);
    // The rasterised page (0-based) from the cache, or made and cached; none when the data is no
    // readable PDF, is locked, is too large or has no such page. The digest key is computed when
    // none is passed.
    std::optional<QImage> pageImage(
        const QByteArray& data, int pageIndex, const std::optional<QString>& key = std::nullopt);
    // The head bottom of a rasterised continuation page, from the cache or detected and cached
    // (also when nothing was detected).
    std::optional<double> continuationHeaderBottomMM(const QImage& image, const QString& key);

    // How often a page was actually rasterised, for tests of the cache.
    int rasterisationCount() const;

    // One page drawn on white at 1785 × 2525 pixels, fitted into A4 without rotation, keeping its
    // aspect ratio, shrunk when larger and centred; none when the bitmap cannot be made.
    static std::optional<QImage> rasterizeLetterheadPage(const Poppler::Page& page);
    // Millimetres from the top edge to below the last printed row before the first gap of 30 mm,
    // looking at the top 150 mm within the layout's side margins: 0 for a blank top, none when the
    // print runs on without such a gap.
    static std::optional<double> detectHeaderBottomMM(const QImage& image, const PDFPageLayout& layout);
    // A picture of one page (0-based) for the settings: the page's media box at its own
    // proportions, `widthPoints` wide at the given pixel ratio; none when the data does not open as
    // a PDF or lacks the page. Not cached: callers key their pictures by the digest.
    static std::optional<QImage> pageThumbnail(
        const QByteArray& data, int pageIndex, double widthPoints, double pixelRatio = 1);
    // The lower-case hexadecimal SHA-256 digest of the data.
    static QString digestKey(const QByteArray& data);

private:
    LetterheadRasterizer();

    struct ImageBox
    {
        QImage image;
    };
    struct HeaderBox
    {
        std::optional<double> bottomMM;
    };

    mutable QMutex m_mutex;
    QCache<QString, ImageBox> m_cache;
    QCache<QString, HeaderBox> m_headerCache;
    int m_rasterisations = 0;
};
