// Bounded reading of descriptors and paths.
#include "store/BoundedRead.h"

#include <QDeadlineTimer>
#include <QFile>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

BoundedRead::Result BoundedRead::readDescriptor(int fd, qint64 bound, int timeoutMs, const std::atomic<bool>* stop)
{
    QByteArray data;
    char buffer[65536];
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        if (stop && stop->load())
            return Failure::stopped;
        // Short waits, so that a stop is seen soon.
        const int wait = int(std::min<qint64>(deadline.remainingTime(), 100));
        pollfd waiting { fd, POLLIN, 0 };
        const int ready = ::poll(&waiting, 1, wait);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return Failure::unreadable;
        if (ready == 0) {
            if (deadline.hasExpired())
                return Failure::tooSlow;
            continue;
        }
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return Failure::unreadable;
        }
        if (count == 0)
            return data;
        if (data.size() + count > bound)
            return Failure::tooLarge;
        data.append(buffer, count);
        if (deadline.hasExpired())
            return Failure::tooSlow;
    }
}

BoundedRead::Result BoundedRead::readPath(const QString& path, qint64 bound, int timeoutMs, const std::atomic<bool>* stop)
{
    // Without O_NONBLOCK, opening a FIFO waits for a writer, with no end.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Failure::unreadable;
    // A FIFO that no writer has opened yet never becomes ready: a first read, which does not wait,
    // tells its end (nothing to read) from a writer that is there but slow (nothing yet).
    char buffer[65536];
    ssize_t first = -1;
    do
        first = ::read(fd, buffer, sizeof buffer);
    while (first < 0 && errno == EINTR);
    if (first < 0 && errno != EAGAIN) {
        ::close(fd);
        return Failure::unreadable;
    }
    QByteArray data(buffer, std::max<qsizetype>(first, 0));
    Result rest = first == 0 ? Result(QByteArray()) : readDescriptor(fd, bound - data.size(), timeoutMs, stop);
    ::close(fd);
    if (data.size() > bound)
        return Failure::tooLarge;
    if (const QByteArray* more = std::get_if<QByteArray>(&rest))
        return data + *more;
    return rest;
}
