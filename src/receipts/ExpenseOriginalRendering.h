// Turns the bytes of an original (a received receipt or an invoice's attachment) into what the
// screens show: a PDF document for the preview, or a picture for a thumbnail. Pictures are decoded
// upright and never at full size; a PDF is opened only once the opener helper has opened it in time.
// Every function may run on any thread; the screens run them off the interface thread, since the
// bytes come from outside.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <memory>
#include <optional>

namespace Poppler {
class Document;
}

namespace ExpenseOriginalRendering {

// The longest side of a thumbnail and of a picture shown as a preview page, in pixels.
inline constexpr int thumbnailPixels = 900;
inline constexpr int previewPixels = 2400;

// A known content type that conforms to PDF; otherwise bytes that begin with "%PDF".
bool isPDF(const QByteArray& data, const std::optional<QString>& contentType);
// The picture turned by its orientation, with its longest side at most `maxPixelSize`; null for data
// no decoder reads and for pictures stating more pixels than can be held.
QImage downsampledImage(const QByteArray& data, int maxPixelSize);
// The PDF itself, or a picture as the single page of a new document (one point per pixel, at most
// `previewPixels` long); none for bytes that are neither, for a PDF without pages and a locked one.
std::shared_ptr<Poppler::Document> pdfDocument(const QByteArray& data, const std::optional<QString>& contentType);
// The first page of a PDF or the picture, at most `maxPixelSize` on its longest side; null when
// nothing can be drawn.
QImage thumbnailImage(const QByteArray& data, const std::optional<QString>& contentType, int maxPixelSize);

} // namespace ExpenseOriginalRendering
