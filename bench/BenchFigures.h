// Median, 95th percentile and worst of a benchmark's repeated times, and their line in the output.
#pragma once

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace BenchFigures {

struct Figures
{
    double median = 0;
    double p95 = 0;
    double worst = 0;
};

// The figures of the times; all zero for none.
inline Figures of(std::vector<double> times)
{
    if (times.empty())
        return {};
    std::sort(times.begin(), times.end());
    const std::size_t last = times.size() - 1;
    return { times.at(times.size() / 2), times.at(std::min(last, times.size() * 95 / 100)), times.back() };
}

inline void print(const char* what, const Figures& figures, const char* unit = "ms")
{
    std::printf("%-44s median %8.2f %s   95th percentile %8.2f %s   worst %8.2f %s\n", what, figures.median, unit,
        figures.p95, unit, figures.worst, unit);
}

// The processor time of the calling thread in milliseconds: a step's own work, without the time a
// busy machine kept the thread waiting.
inline double threadMilliseconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

} // namespace BenchFigures
