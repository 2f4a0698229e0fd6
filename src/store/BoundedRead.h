// Reading a file that comes from outside within a size and a time: a pipe that never ends, a source
// that stalls or a FIFO without a writer costs at most the time given, never a thread for good, and
// a pipe is read to its end rather than to its first piece.
#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <variant>

namespace BoundedRead {

enum class Failure {
    // More than the bound.
    tooLarge,
    // Not at its end within the time.
    tooSlow,
    // Cannot be opened or read.
    unreadable,
    // The stop flag was set.
    stopped,
};
using Result = std::variant<QByteArray, Failure>;

// Every byte up to the end of the descriptor's data. It waits at most 100 ms at a time, so that a
// set stop flag is seen soon.
Result readDescriptor(int fd, qint64 bound, int timeoutMs, const std::atomic<bool>* stop = nullptr);
// The same of the file at the path, opened without waiting for a writer.
Result readPath(const QString& path, qint64 bound, int timeoutMs, const std::atomic<bool>* stop = nullptr);

} // namespace BoundedRead
