// Decodes image files (JPEG, PNG, GIF, HEIC, AVIF, …) upright and no larger than asked, refusing images
// whose stated pixel count is out of reach before any pixel is decoded.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <cstdint>
#include <optional>
#include <utility>

namespace Murello {

class ImageLoader
{
public:
    // Images stating more pixels than this are not decoded at all.
    static constexpr int64_t maximumPixels = 100'000'000;

    // The image turned upright by its orientation (EXIF, or HEIF's rotation and mirroring) with its longer
    // side at most maximumSide, transparent parts white; nothing for data no decoder reads and for too many
    // pixels.
    static std::optional<QImage> load(const QByteArray &data, int maximumSide);
    // The size the file states for its image, before any decoding; nothing when no decoder knows the data.
    static std::optional<QSize> statedSize(const QByteArray &data);
    static bool isHEIF(const QByteArray &data);
    // What Qt gives an image whose file states no resolution: the screen's, or 100 dpi in a process without one,
    // as the reader helper is. That is no resolution of the scan's; a file that states exactly this is taken
    // for one that states none.
    static int unstatedDotsPerMeter();
    // The resolution in dots per metre (across, down) that a JPEG states in its EXIF data, as scanner
    // software that writes no JFIF header does; nothing when it states none there. Reads at most the first
    // segments of the file.
    static std::optional<std::pair<double, double>> exifResolution(const QByteArray &data);

    // The image scaled so that its longer side is the given length (halves rounded away from zero, at least
    // 1 pixel); unchanged when it is no longer than that.
    static QImage scaledToLongerSide(const QImage &image, int longerSide);
};

} // namespace Murello
