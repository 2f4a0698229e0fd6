// Starts the real application on the store of ten busy years (as store_benchmark fills it), twice:
// a first start that finds 100,000 expenses without internal numbers, then a later one. Each start
// runs in a process of its own on a virtual screen and prints when the main window answered first,
// when it became usable (the end of the last stall of the interface thread over 100 ms), the gaps
// of a 10 ms heartbeat over the observed seconds (median, 95th percentile, worst) and how many
// expenses are still without a number at the end.
//   start_benchmark [store-file] [seconds to observe, default 15]
#include "BenchArguments.h"
#include "DesktopStore.h"
#include "app/TallwickApp.h"
#include "model/Entities.h"
#include "model/PersistenceController.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr double heartbeatMs = 10;
constexpr double stallMs = 100;

double percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(double(values.size()) * share))];
}

int runStart(QElapsedTimer& sinceStart, int argc, char** argv, int seconds)
{
    QApplication application(argc, argv);
    TallwickApp::configureProcess();
    std::vector<double> gaps;
    double windowAnswered = -1;
    double usableAt = -1;
    qsizetype leftWithoutNumber = -1;
    {
        TallwickApp app;
        app.openMainWindow();
        std::printf("  window opened (constructed and shown)      %10.1f ms\n", double(sinceStart.nsecsElapsed()) / 1e6);
        std::fflush(stdout);
        double last = -1;
        QTimer heartbeat;
        heartbeat.setTimerType(Qt::PreciseTimer);
        heartbeat.setInterval(int(heartbeatMs));
        QObject::connect(&heartbeat, &QTimer::timeout, [&] {
            const double now = double(sinceStart.nsecsElapsed()) / 1e6;
            if (windowAnswered < 0) {
                windowAnswered = now;
                usableAt = now;
            } else {
                const double gap = now - last;
                gaps.push_back(gap);
                if (gap > stallMs) {
                    usableAt = now;
                    std::printf("  stall of the interface thread %8.1f ms, ending at %10.1f ms\n", gap, now);
                    std::fflush(stdout);
                }
            }
            last = now;
            if (now > seconds * 1000.0)
                QCoreApplication::quit();
        });
        heartbeat.start();
        application.exec();
        FetchRequest request = Expense::fetchRequest();
        request.where(Predicate::either({ Predicate::equal(QStringLiteral("internalNumber"), QVariant()),
            Predicate::equal(QStringLiteral("internalNumber"), QString()) }));
        const Result<int> left = PersistenceController::shared().viewContext().count(request);
        leftWithoutNumber = left ? left.value() : -1;
    }
    PersistenceController::shared().closeStore();
    std::printf("  main window answered first                 %10.1f ms\n", windowAnswered);
    std::printf("  usable (after the last stall over 100 ms)  %10.1f ms\n", usableAt);
    std::printf("  heartbeat gaps over %d s: median %.1f ms, 95th percentile %.1f ms, worst %.1f ms\n", seconds,
        percentile(gaps, 0.5), percentile(gaps, 0.95), percentile(gaps, 1.0));
    std::printf("  expenses still without an internal number  %10lld\n", qlonglong(leftWithoutNumber));
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    if (argc >= 3 && QByteArray(argv[1]) == "--start")
        return runStart(sinceStart, argc, argv, QByteArray(argv[2]).toInt());

    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (BenchArguments::refusesUnknownOption(args.mid(1), "start_benchmark [store-file] [seconds to observe, default 15]"))
        return 2;
    const int seconds = args.size() > 2 ? args.at(2).toInt() : 15;
    QTemporaryDir scratch;
    QString source = args.size() > 1 ? args.at(1) : scratch.filePath(QStringLiteral("generated.sqlite"));
    QProcessEnvironment environment;
    if (const int failure = DesktopStore::prepare(source, scratch, environment))
        return failure;
    std::printf("store: %s (%lld MB), load average %s\n", qPrintable(source), QFile(source).size() / (1024 * 1024),
        [] {
            QFile load(QStringLiteral("/proc/loadavg"));
            return load.open(QIODevice::ReadOnly) ? load.readAll().trimmed().toStdString() : std::string();
        }()
            .c_str());
    for (const char* which : { "first start", "later start" }) {
        std::printf("%s\n", which);
        std::fflush(stdout);
        QProcess start;
        start.setProcessEnvironment(environment);
        start.setProcessChannelMode(QProcess::ForwardedChannels);
        start.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--start"), QString::number(seconds) });
        // A start that never gets usable is ended once it had four times the observed seconds.
        if (!start.waitForFinished(seconds * 4000)) {
            start.kill();
            start.waitForFinished(-1);
            std::printf("  not done after %d s: ended\n", seconds * 4);
        }
    }
    return 0;
}
