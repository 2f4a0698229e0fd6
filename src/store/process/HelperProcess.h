// A helper process that reads outside bytes for the application under limits: the program found
// beside the application or in the build tree, started with a memory limit and a processor-time limit
// set before its first instruction, fed the bytes on its input and stopped at a deadline; and the
// helper's side, which reads its input within a size and ends with a status of its own when an
// allocation fails, so that the parent tells a file's demands from a fault.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace HelperProcess {

// The helper's exit status when an allocation failed under its memory limit.
inline constexpr int exitOutOfMemory = 3;

// The program `name` beside the running application, else `buildPath` (the one a build tree made);
// empty when neither is executable.
QString program(const char* name, const QString& buildPath);

struct Limits
{
    // What the helper may allocate (its data segment and private mappings, not the libraries' code).
    qint64 memoryBytes = 256LL << 20;
    // Processor seconds after which the system stops the helper: a backstop behind the deadline.
    int processorSeconds = 2;
    // From the start to the answer.
    int milliseconds = 1000;
};

struct Run
{
    enum class End {
        // Ended by itself: see `crashed`, `exitCode` and `output`.
        finished,
        // Could not be started.
        notStarted,
        // Still running at the deadline, and killed.
        stoppedAtDeadline,
    };
    End end = End::notStarted;
    bool crashed = false;
    int exitCode = 0;
    QByteArray output;

    bool exitedWith(int status) const { return end == End::finished && !crashed && exitCode == status; }
};

// Starts `program` with the arguments and limits, writes `input` and waits for its end.
Run run(const QString& program, const QStringList& arguments, const QByteArray& input, const Limits& limits);

// ---- The helper's side -------------------------------------------------------------------------
// Makes a failed allocation end the process with `exitOutOfMemory` (poppler and Qt abort on one).
void exitOnFailedAllocation();
// The standard input to its end, read in pieces of a megabyte (a read reserves all it may get); none
// when it holds more than `maximumBytes` or cannot be opened.
std::optional<QByteArray> readStandardInput(qint64 maximumBytes);

} // namespace HelperProcess
