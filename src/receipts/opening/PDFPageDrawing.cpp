// The drawing of a page given up once it has cost more than it may.
#include "receipts/opening/PDFPageDrawing.h"

#include <poppler-qt6.h>

#include <QVariant>

#include <chrono>

#include <time.h>

namespace {

// The drawing's cost is the processor time of the thread that draws: poppler draws on the caller's
// thread, and wall-clock time would give up a genuine page on a busy machine. The wall clock still
// ends a drawing that waits instead of working.
struct DrawingStart
{
    qint64 processorMilliseconds;
    qint64 wallMilliseconds;
};

qint64 threadProcessorMilliseconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

qint64 steadyMilliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

constexpr qint64 wallClockFactor = 8;

bool pastDeadline(const QVariant& payload)
{
    const auto started = payload.value<DrawingStart>();
    return threadProcessorMilliseconds() - started.processorMilliseconds > PDFPageDrawing::processorMilliseconds
        || steadyMilliseconds() - started.wallMilliseconds > wallClockFactor * PDFPageDrawing::processorMilliseconds;
}

} // namespace

namespace PDFPageDrawing {

std::optional<QImage> drawWithinLimit(const Poppler::Page& page, double resolution)
{
    const QVariant payload = QVariant::fromValue(DrawingStart { threadProcessorMilliseconds(), steadyMilliseconds() });
    QImage image = page.renderToImage(
        resolution, resolution, -1, -1, -1, -1, Poppler::Page::Rotate0, nullptr, nullptr, pastDeadline, payload);
    if (pastDeadline(payload) || image.isNull())
        return std::nullopt;
    return image;
}

} // namespace PDFPageDrawing
