// Median, 95th percentile and worst of a benchmark's repeated times, and their line in the output.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/resource.h>
#include <vector>

namespace BenchFigures {

// The one-minute load average, -1 where the system does not tell it.
inline double loadAverage()
{
    double load[1] = { -1 };
    getloadavg(load, 1);
    return load[0];
}

// The process's resident memory in kB (resident pages of /proc/self/statm, 4 kB each), -1 where
// it cannot be read.
inline long residentKilobytes()
{
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return -1;
    long size = 0;
    long resident = -1;
    const bool read = std::fscanf(statm, "%ld %ld", &size, &resident) == 2;
    std::fclose(statm);
    return read ? resident * 4 : -1;
}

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

// The processor time of the whole process in milliseconds, user and system, of every thread it ran,
// helper threads and those that ended included.
inline double processMilliseconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// A figure of /proc/self/status in MB: "VmRSS" the resident memory now, "VmHWM" its peak; -1 where it
// cannot be read.
inline double statusMB(const char* field = "VmRSS")
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    const std::size_t length = std::strlen(field);
    char line[256];
    double megabytes = -1;
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, field, length) == 0 && line[length] == ':') {
            megabytes = std::strtod(line + length + 1, nullptr) / 1024.0;
            break;
        }
    }
    std::fclose(status);
    return megabytes;
}

} // namespace BenchFigures
