// The content type of a received file told from its first bytes: signature sniffing over the start of
// the file, the test whether bytes look like XML, and the test whether bytes decode as an image. The
// receipt loader and the invoice attachment loader combine these with the type the file declares.
// All functions are pure and may run on any thread.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace FileContentSniffer {

// Sniffing never looks beyond this many leading bytes.
inline constexpr qsizetype windowSize = 1024;
// The image test decodes no further than a thumbnail of this many pixels on the longer side.
inline constexpr int imageTestPixels = 64;

// The type of the bytes by their signature, first hit in this order: "%PDF-" anywhere in the window,
// JPEG, PNG, ISO media by its brand (HEIC, HEIF, AVIF; any other brand gives no type at all), TIFF,
// GIF, WebP, BMP, XML. None when nothing matches. Returns identifiers of the file-type table.
std::optional<QString> sniffContentType(const QByteArray& data);
// A UTF-16 byte-order mark, or (after an optional UTF-8 mark and white space) "<" followed by "!",
// "?" or an ASCII letter.
bool looksLikeXML(QByteArrayView window);
// Whether a decoder reads the first image of the bytes into a small thumbnail; images that state
// more pixels than can be decoded safely count as not decodable.
bool isDecodableImage(const QByteArray& data);
// Whether the bytes of a picture end before the picture does, by its format's own end mark or the
// length it states: a JPEG without the end of its image data, a PNG without its end chunk, a WebP or
// BMP shorter than it says. Other formats, and bytes a format does not describe, count as whole (the
// decoder judges those).
bool isTruncatedImage(QByteArrayView data);

} // namespace FileContentSniffer
