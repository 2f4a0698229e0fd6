// Bands found by the rows' ink, cut to their columns; the vote compares letters and digits only, since a
// logo's dots and signs come and go with the image's size while its letters stay.
#include "Murello/HeadLines.h"


#include <QHash>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Murello::HeadLines {

namespace {

// Darker than this is ink on the prepared page, whose paper is white and print stretched to black.
constexpr int inkBelow = 128;
// Gaps of at most this many line heights inside a band belong to it: an i's dot, a logo's parts.
constexpr double bandGap = 0.25;
constexpr double shortestBand = 1.4;
constexpr double tallestBand = 8;
constexpr int maximumBands = 3;
constexpr int whiteMargin = 40;

int inkInRow(const QImage &gray, int y, int left, int right)
{
    const uchar *line = gray.constScanLine(y);
    int count = 0;
    for (int x = left; x < right; ++x)
        count += line[x] < inkBelow;
    return count;
}

QString lettersOf(const QString &text)
{
    QString key;
    for (const QChar c : text) {
        if (c.isLetterOrNumber())
            key += c.toLower();
    }
    return key;
}

} // namespace

QList<QRect> tallBands(const QImage &gray, int headBottom, double lineHeight)
{
    QList<QRect> bands;
    if (gray.isNull() || gray.format() != QImage::Format_Grayscale8 || lineHeight < 1)
        return bands;
    const int bottom = std::min(headBottom, gray.height());
    // A speck or two of dust is no ink.
    const int leastInk = std::max(2, gray.width() / 400);
    const int gap = std::max(1, int(std::lround(bandGap * lineHeight)));
    int start = -1;
    int lastInk = -1;
    const auto close = [&] {
        if (start < 0)
            return;
        const int height = lastInk - start + 1;
        if (height >= shortestBand * lineHeight && height <= tallestBand * lineHeight) {
            // The columns where ink runs down several rows: a speck of dust beside the logo is no part of it.
            std::vector<int> inkRows(size_t(gray.width()), 0);
            for (int y = start; y <= lastInk; ++y) {
                const uchar *line = gray.constScanLine(y);
                for (int x = 0; x < gray.width(); ++x)
                    inkRows[size_t(x)] += line[x] < inkBelow;
            }
            const int leastRows = std::max(3, int(0.05 * height));
            int left = gray.width();
            int right = -1;
            for (int x = 0; x < gray.width(); ++x) {
                if (inkRows[size_t(x)] >= leastRows) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
            // A band narrower than a few letters is a mark, not a name.
            if (right - left + 1 >= 3 * lineHeight)
                bands.append(QRect(left, start, right - left + 1, height));
        }
        start = -1;
    };
    for (int y = 0; y < bottom; ++y) {
        if (inkInRow(gray, y, 0, gray.width()) < leastInk)
            continue;
        if (start >= 0 && y - lastInk - 1 > gap)
            close();
        if (start < 0)
            start = y;
        lastInk = y;
    }
    close();
    if (bands.size() > maximumBands) {
        std::stable_sort(
            bands.begin(), bands.end(), [](const QRect &a, const QRect &b) { return a.height() > b.height(); });
        bands.resize(maximumBands);
        std::sort(bands.begin(), bands.end(), [](const QRect &a, const QRect &b) { return a.top() < b.top(); });
    }
    return bands;
}

// Smoothed with a Gaussian of the deviation (edges repeated): the grain of thermal print in a heavy stroke
// closes, so that the threshold sees the stroke whole.
QImage smoothed(const QImage &gray, double deviation)
{
    if (deviation <= 0)
        return gray;
    const int radius = int(std::ceil(3 * deviation));
    std::vector<double> kernel;
    double sum = 0;
    for (int i = -radius; i <= radius; ++i) {
        kernel.push_back(std::exp(-0.5 * i * i / (deviation * deviation)));
        sum += kernel.back();
    }
    for (double &weight : kernel)
        weight /= sum;
    const int width = gray.width();
    const int height = gray.height();
    std::vector<double> across(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        const uchar *source = gray.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            double value = 0;
            for (int i = -radius; i <= radius; ++i)
                value += kernel[size_t(i + radius)] * source[std::clamp(x + i, 0, width - 1)];
            across[size_t(y) * size_t(width) + size_t(x)] = value;
        }
    }
    QImage result(width, height, QImage::Format_Grayscale8);
    for (int y = 0; y < height; ++y) {
        uchar *target = result.scanLine(y);
        for (int x = 0; x < width; ++x) {
            double value = 0;
            for (int i = -radius; i <= radius; ++i)
                value += kernel[size_t(i + radius)] * across[size_t(std::clamp(y + i, 0, height - 1)) * size_t(width) + size_t(x)];
            target[x] = uchar(std::clamp(std::lround(value), 0L, 255L));
        }
    }
    return result;
}

QImage bandImage(const QImage &gray, const QRect &band, double scale, double deviation)
{
    const QImage cut = smoothed(gray.copy(band), deviation);
    const QSize size(std::max(1, int(std::lround(cut.width() * scale))), std::max(1, int(std::lround(cut.height() * scale))));
    const QImage scaled = scale == 1 ? cut : cut.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage image(scaled.width() + 2 * whiteMargin, scaled.height() + 2 * whiteMargin, QImage::Format_Grayscale8);
    image.fill(255);
    for (int y = 0; y < scaled.height(); ++y) {
        const uchar *source = scaled.constScanLine(y);
        uchar *target = image.scanLine(y + whiteMargin) + whiteMargin;
        for (int x = 0; x < scaled.width(); ++x)
            target[x] = source[x] < inkBelow ? 0 : 255;
    }
    return image;
}

int bandMargin()
{
    return whiteMargin;
}

namespace {

struct Votes
{
    QHash<QString, int> counts;
    // The key that first reached the highest count, at least two; empty when none did.
    QString best;
    int bestVotes = 1;
};

Votes votesOf(const QStringList &readings)
{
    Votes votes;
    for (const QString &reading : readings) {
        const QString key = lettersOf(reading);
        const auto letters = std::count_if(key.cbegin(), key.cend(), [](QChar c) { return c.isLetter(); });
        if (letters < 3)
            continue;
        const int count = ++votes.counts[key];
        if (count > votes.bestVotes) {
            votes.bestVotes = count;
            votes.best = key;
        }
    }
    return votes;
}

} // namespace

std::optional<QString> agreedReading(const QStringList &readings)
{
    const QString best = votesOf(readings).best;
    if (best.isEmpty())
        return std::nullopt;
    for (const QString &reading : readings) {
        if (lettersOf(reading) == best)
            return reading;
    }
    return std::nullopt;
}

bool readingIsSettled(const QStringList &readings, qsizetype views)
{
    const Votes votes = votesOf(readings);
    const int remaining = int(std::max<qsizetype>(0, views - readings.size()));
    int mostOther = 0;
    for (auto it = votes.counts.cbegin(); it != votes.counts.cend(); ++it) {
        if (it.key() != votes.best)
            mostOther = std::max(mostOther, it.value());
    }
    // Another reading takes the lead only with more votes than the leader's, and none is taken below two.
    if (!votes.best.isEmpty())
        return mostOther + remaining <= votes.bestVotes;
    return mostOther + remaining < 2;
}

} // namespace Murello::HeadLines
