// Starting a helper under limits, and the helper's reading of its input.
#include "store/process/HelperProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <csignal>
#include <new>

#include <sys/resource.h>
#include <unistd.h>

namespace HelperProcess {

QString program(const char* name, const QString& buildPath)
{
    // The application's folder is known only once an application object exists; without one, only
    // the build path is tried.
    if (QCoreApplication::instance()) {
        const QString beside = QCoreApplication::applicationDirPath() + u'/' + QLatin1String(name);
        if (QFileInfo(beside).isExecutable())
            return beside;
    }
    if (!buildPath.isEmpty() && QFileInfo(buildPath).isExecutable())
        return buildPath;
    return QString();
}

Run run(const QString& program, const QStringList& arguments, const QByteArray& input, const Limits& limits)
{
    Run result;
    if (program.isEmpty())
        return result;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    const rlim_t memory = rlim_t(limits.memoryBytes);
    // At least one second: a limit of -1 would turn into the largest unsigned value, which means
    // no limit.
    const rlim_t cpuSeconds = rlim_t(std::max(1, limits.processorSeconds));
    // Set in the child between fork and exec, so the limits hold from the helper's first instruction.
    process.setChildProcessModifier([memory, cpuSeconds] {
        const rlimit data { memory, memory };
        setrlimit(RLIMIT_DATA, &data);
        // The soft limit sends SIGXCPU, the hard one kills a second later: with 2 seconds, at 2
        // and at 3.
        const rlimit cpu { cpuSeconds, cpuSeconds + 1 };
        setrlimit(RLIMIT_CPU, &cpu);
        const rlimit noCore { 0, 0 };
        setrlimit(RLIMIT_CORE, &noCore);
    });
    QElapsedTimer clock;
    clock.start();
    process.start(QIODevice::ReadWrite);
    // Starting may take a full second even under a shorter limit, but the time it takes is charged
    // to the deadline below.
    if (!process.waitForStarted(std::max(limits.milliseconds, 1000)))
        return result;
    process.write(input);
    // The helper reads to the end of its input, so without this close it would wait until the
    // deadline.
    process.closeWriteChannel();
    // With a limit of 1000 and 30 milliseconds spent on starting, 970 are left. The floor of 1
    // matters because a negative timeout would wait without end.
    const int left = int(std::max<qint64>(1, limits.milliseconds - clock.elapsed()));
    if (!process.waitForFinished(left)) {
        process.kill();
        process.waitForFinished(1000);
        result.end = Run::End::stoppedAtDeadline;
        return result;
    }
    result.end = Run::End::finished;
    result.crashed = process.exitStatus() != QProcess::NormalExit;
    result.exitCode = process.exitCode();
    result.output = process.readAllStandardOutput();
    return result;
}

void exitOnFailedAllocation()
{
    std::set_new_handler([] { _exit(exitOutOfMemory); });
    // An abort does not pass through the new handler, so it is caught apart. `_exit` may be called
    // in a signal handler and runs no destructors of statics.
    std::signal(SIGABRT, [](int) { _exit(exitOutOfMemory); });
}

std::optional<QByteArray> readStandardInput(qint64 maximumBytes)
{
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return std::nullopt;
    // A pipe hands over its bytes in pieces: read to its end, never beyond the limit.
    QByteArray data;
    // One byte beyond the limit is asked for, to tell a full input from one too long: with a limit
    // of 10, the eleventh byte ends the loop and gives none, while exactly 10 bytes are returned.
    while (data.size() <= maximumBytes) {
        const QByteArray piece = input.read(std::min<qint64>(1 << 20, maximumBytes + 1 - data.size()));
        if (piece.isEmpty())
            break;
        data += piece;
    }
    if (data.size() > maximumBytes)
        return std::nullopt;
    return data;
}

} // namespace HelperProcess
