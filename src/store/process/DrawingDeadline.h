// When a drawing by poppler is given up: by the processor time of the thread that draws, with the
// wall clock as a backstop. Poppler draws on the caller's thread, and wall-clock time alone would give
// up a genuine page on a busy machine; the wall clock still ends a drawing that waits instead of
// working. Passed to poppler's abort check as its payload.
#pragma once

#include <QVariant>

#include <chrono>

#include <time.h>

struct DrawingDeadline
{
    static constexpr qint64 wallClockFactor = 8;

    qint64 startProcessorMilliseconds = 0;
    qint64 startWallMilliseconds = 0;
    qint64 limitMilliseconds = 0;

    static qint64 threadProcessorMilliseconds()
    {
        timespec now {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
    }

    static qint64 steadyMilliseconds()
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    // A deadline of `limitMilliseconds` of processor time from now, as a payload for poppler.
    static QVariant startingNow(qint64 limitMilliseconds)
    {
        return QVariant::fromValue(DrawingDeadline { threadProcessorMilliseconds(), steadyMilliseconds(), limitMilliseconds });
    }

    // Poppler's abort check.
    static bool passed(const QVariant& payload)
    {
        const auto deadline = payload.value<DrawingDeadline>();
        return threadProcessorMilliseconds() - deadline.startProcessorMilliseconds > deadline.limitMilliseconds
            || steadyMilliseconds() - deadline.startWallMilliseconds > wallClockFactor * deadline.limitMilliseconds;
    }
};
