// Measures what each small hostile input costs its reader before the refusal: the time and the peak
// memory above the resting memory of the process, against 1 s and 200 MB, and the processor time of
// the whole process, against 1 s (a busy machine stretches the first, not the last): a reader that
// decodes on helper threads spends there too. The reading thread's own share is printed beside it.
// The inputs are those of the hostile-input table test (backup entity files, ZIP, CSV, D-Bus
// arguments).
//   hostile_inputs_benchmark
#include "BenchFigures.h"
#include "HostileInputs.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// A line of /proc/self/status in kB ("VmRSS", "VmHWM").
qint64 statusKB(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').front().toLongLong();
    return -1;
}

// Starts the peak over again from the memory in use now.
void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    std::printf("generating the hostile inputs ...\n");
    const QList<HostileInputs::Case> cases = HostileInputs::cases(folder.path());
    std::printf("%-20s %-36s %10s %9s %9s %9s %14s  %s\n", "reader", "input", "size", "time", "CPU", "thread", "peak above rest",
        "refusal");
    bool within = true;
    for (const HostileInputs::Case& c : cases) {
        c.prepare();
        resetPeak();
        const qint64 resting = statusKB("VmRSS");
        QElapsedTimer clock;
        clock.start();
        const double processBefore = BenchFigures::processMilliseconds();
        const double threadBefore = BenchFigures::threadMilliseconds();
        const QString refusal = c.refuse();
        const double milliseconds = double(clock.nsecsElapsed()) / 1e6;
        const double thread = BenchFigures::threadMilliseconds() - threadBefore;
        const double cpu = BenchFigures::processMilliseconds() - processBefore;
        const double peakMB = double(statusKB("VmHWM") - resting) * 1024.0 / 1e6;
        const bool ok = cpu < 1000 && peakMB < 200 && refusal.contains(c.says);
        within = within && ok;
        std::printf("%-20s %-36s %7.2f MB %6.0f ms %6.0f ms %6.0f ms %11.1f MB  %s%s\n", qPrintable(c.reader),
            qPrintable(c.what), double(c.bytes) / 1e6, milliseconds, cpu, thread, peakMB, ok ? "" : "OVER: ",
            qPrintable(refusal.left(70)));
    }
    std::printf("%s\n", within ? "every refusal within 1 s of processor time and 200 MB" : "some refusal over 1 s or 200 MB");
    return within ? 0 : 1;
}
