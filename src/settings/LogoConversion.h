// The conversion of a chosen logo file into the raster image the documents print: vector logos
// (PDF, SVG) become a PNG of 1024 pixels on the longer side, raster logos are kept when they are an
// upright PNG or JPEG of at most 1500 pixels and re-encoded smaller and upright otherwise.
// Every file is outside input: sizes are checked before anything is decoded, SVG files that refer
// to other files or declare entities are refused, and a PDF page is drawn in a helper process held
// to a memory limit and a deadline.
#pragma once

#include "store/Result.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

namespace LogoConversion {

// A logo file is read only up to this size.
inline constexpr qint64 maximumFileBytes = 20 * 1024 * 1024;
// Images are decoded only up to this many pixels (JPEG photos, decoded at a reduced scale, up to
// `maximumJPEGPixels`) and up to this length of a side.
inline constexpr qint64 maximumPixels = 40'000'000;
inline constexpr qint64 maximumJPEGPixels = 250'000'000;
inline constexpr int maximumSide = 30'000;
// The longer side of a rasterised vector logo and the longest side of a kept raster logo.
inline constexpr int vectorPixelSize = 1024;
inline constexpr int rasterPixelLimit = 1500;
// How much processor time the drawing of a PDF page may take; the helper that draws it may take
// `pdfHelperMilliseconds` of processor time (eight times that of wall time, started, drawing and
// answering) and allocate `pdfHelperMemoryBytes`: a page of a logo needs far less.
inline constexpr int pdfRenderMilliseconds = 750;
inline constexpr int pdfHelperMilliseconds = 1000;
inline constexpr qint64 pdfHelperMemoryBytes = 256LL << 20;

// ---- Kinds ---------------------------------------------------------------------------------------
// "%PDF" lies wholly within the first 1024 bytes.
bool logoDataIsPDF(const QByteArray& data);
// "<svg" in any case within the first 4096 bytes read as UTF-8.
bool logoDataIsSVG(const QByteArray& data);

// ---- Conversions: the reason as a German rule error when nothing can be made of the data ----------
// A PDF's first page or an SVG drawing as PNG, 1024 pixels on the longer side, transparent ground.
Result<QByteArray> rasterizeVectorLogo(const QByteArray& data);
// The bytes unchanged, or an upright image at most 1500 pixels long as JPEG (JPEG and HEIC sources
// without transparency) or PNG.
Result<QByteArray> normalizeRasterLogo(const QByteArray& data);
// What the logo picker stores for a file's bytes: vector logos rasterised, raster logos normalised.
Result<QByteArray> convertLogo(const QByteArray& data);
// Reads the file (refusing one that is too large) and converts it.
Result<QByteArray> importLogoFile(const QString& path);

// The image a stored logo is drawn with, under the same limits as the import: a PDF's first page
// or an SVG drawing rasterised as on import, a HEIC decoded, any other raster image read upright at
// its own size (a JPEG photo beyond the plain pixel limit at the kept size); none when nothing can
// be made of the data.
std::optional<QImage> logoImage(const QByteArray& data);

// The same conversions without the reason.
std::optional<QImage> rasterizedFirstPDFPage(const QByteArray& data);
std::optional<QByteArray> rasterizedLogoPNG(const QByteArray& data);
std::optional<QByteArray> normalizedLogoData(const QByteArray& data);

// The first page of a PDF as drawn by the logo reader helper under these limits, or the reason in
// German: damaged, locked, without a page, too slow or needing too much memory.
struct PDFHelperLimits
{
    qint64 memoryBytes = pdfHelperMemoryBytes;
    int milliseconds = pdfHelperMilliseconds;
};
Result<QImage> firstPDFPage(const QByteArray& data, const PDFHelperLimits& limits = PDFHelperLimits());

// The logo reader helper's side: a PDF on the input, its first page's pixels or the reason it
// cannot be drawn on the output. Returns the exit status.
int runPDFHelper();

} // namespace LogoConversion
