// Drives the real application window through the CSV import of a client file at the import's size
// limit while the client list is open, as a user does: the list shown, "Importieren", the file
// chosen, the preview, the commit, and the list taking in every imported client; then the sheet
// closed and the list searched. A 10 ms heartbeat on the interface thread measures every stall of
// each stage (a gap over 100 ms is printed with its time); the resident memory (VmRSS) and its peak
// (VmHWM) are printed above the program's rest with the list shown, before the import, after each
// stage, and at the end; then the next start shows the list of every client. Then, each in a store
// of its own with the client list open from the start: the restore of a backup of the filled store,
// and the import of the same file by a second process, whose saves the window takes in from the
// store's history.
//   import_window_benchmark [--by-name] [csv-file]   (default: a generated 49 MB file of short rows)
// With --by-name the list is ordered by name, as its sort menu leaves it; else newest first.
// With IMPORT_BENCH_TRACE set, the resident memory and what the allocator holds in use are printed
// every 200 ms besides.
#include "BenchArguments.h"
#include "BenchFigures.h"
#include "ClientFile.h"

#include "app/AppWindows.h"
#include "app/ContentView.h"
#include "app/MainWindowRoot.h"
#include "app/SidebarView.h"
#include "app/TallwickApp.h"
#include "app/logic/AppTab.h"
#include "backup/BackupExporter.h"
#include "backup/BackupRestoreSession.h"
#include "csv_import/CSVImportViewModel.h"
#include "csv_import/views/CSVImportView.h"
#include "model/CompanyProfile.h"
#include "model/PersistenceController.h"
#include "partners/ClientListModel.h"
#include "partners/ClientSortOrder.h"
#include "store/UserDefaults.h"
#include "partners/views/ClientListView.h"
#include "store/ObjectContext.h"
#include "store/PersistentContainer.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QDateTime>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

using BenchFigures::statusMB;

constexpr int heartbeatMs = 10;

void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// The interface thread's heartbeat: the longest gap of each stage and every gap over 100 ms.
class Heartbeat
{
public:
    Heartbeat()
    {
        m_clock.start();
        m_beat.setTimerType(Qt::PreciseTimer);
        m_beat.setInterval(heartbeatMs);
        QObject::connect(&m_beat, &QTimer::timeout, [this] { beat(); });
        m_last = now();
        m_beat.start();
    }

    double now() const { return double(m_clock.nsecsElapsed()) / 1e6; }

    // Runs the event loop until `done` holds (looked at every beat) or `maxMs` passed; false then.
    bool until(const std::function<bool()>& done, int maxMs)
    {
        QEventLoop loop;
        bool reached = false;
        m_watch = [&] {
            if (!reached && done()) {
                reached = true;
                loop.quit();
            }
        };
        QTimer::singleShot(maxMs, &loop, &QEventLoop::quit);
        loop.exec();
        m_watch = nullptr;
        return reached;
    }
    void pause(int ms)
    {
        until([] { return false; }, ms);
    }

    void beginStage(const char* name)
    {
        m_stage = name;
        m_stageBegan = now();
        m_stageWorst = 0;
        m_stageStalls = 0;
        resetPeak();
    }
    // The stage's line: its time, its longest gap and the memory above the rest.
    void endStage(double restMB)
    {
        const double peak = statusMB("VmHWM");
        m_allWorst = std::max(m_allWorst, m_stageWorst);
        m_allStalls += m_stageStalls;
        m_peak = std::max(m_peak, peak);
        std::printf("  %-40s %8.0f ms  longest gap %7.1f ms (%d over 100 ms)  VmRSS %5.0f MB (%+5.0f), VmHWM %5.0f MB "
                    "(%+5.0f)\n",
            m_stage, now() - m_stageBegan, m_stageWorst, m_stageStalls, statusMB("VmRSS"), statusMB("VmRSS") - restMB,
            peak, peak - restMB);
        std::fflush(stdout);
    }
    // What the allocator holds: in use by the program, and freed but kept for the process.
    static void allocator()
    {
        const struct mallinfo2 info = mallinfo2();
        std::printf("    allocator: %.0f MB in use, %.0f MB freed and kept, %.0f MB mapped apart\n",
            double(info.uordblks) / 1048576, double(info.fordblks) / 1048576, double(info.hblkhd) / 1048576);
    }
    void summary(double restMB) const
    {
        std::printf("whole import: longest gap %.1f ms, %d gaps over 100 ms; peak %.0f MB, %.0f MB above the rest\n",
            m_allWorst, m_allStalls, m_peak, m_peak - restMB);
    }

private:
    void beat()
    {
        const double t = now();
        const double gap = t - m_last;
        m_last = t;
        m_stageWorst = std::max(m_stageWorst, gap);
        if (gap > 100) {
            ++m_stageStalls;
            std::printf("    gap of %.1f ms ending at %.0f ms\n", gap, t);
        }
        if (m_watch)
            m_watch();
        static const bool trace = qEnvironmentVariableIsSet("IMPORT_BENCH_TRACE");
        if (trace && t - m_lastTrace > 200) {
            m_lastTrace = t;
            const struct mallinfo2 info = mallinfo2();
            std::printf("      %.0f ms: VmRSS %.0f MB, in use %.0f + %.0f MB\n", t, statusMB("VmRSS"),
                double(info.uordblks) / 1048576, double(info.hblkhd) / 1048576);
        }
    }
    double m_lastTrace = 0;

    QElapsedTimer m_clock;
    QTimer m_beat;
    double m_last = 0;
    std::function<void()> m_watch;
    const char* m_stage = "";
    double m_stageBegan = 0;
    double m_stageWorst = 0;
    int m_stageStalls = 0;
    double m_allWorst = 0;
    int m_allStalls = 0;
    double m_peak = 0;
};

template <typename T> T* findWidget()
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<T*>(top))
            return found;
        if (auto* found = top->findChild<T*>())
            return found;
    }
    return nullptr;
}

// The real window with its heartbeat, which `walk` drives.
int withWindow(int argc, char** argv, const std::function<int(Heartbeat&, ContentView&)>& walk)
{
    QApplication application(argc, argv);
    TallwickApp::configureProcess();
    TallwickApp app;
    Heartbeat heart;
    app.openMainWindow();
    AppWindow* window = app.windows().contentWindows().value(0);
    ContentView* content = window ? static_cast<MainWindowRoot&>(window->root()).contentView() : nullptr;
    return content ? walk(heart, *content) : 3;
}

// A search typed into the list, its result once it is no longer being prepared, and the list again.
void searched(Heartbeat& heart, ClientListView& list)
{
    auto* field = list.findChild<QLineEdit*>();
    if (!field)
        return;
    const double typed = heart.now();
    field->setText(QStringLiteral("Müller-4711"));
    const auto ready = [&] {
        return list.model().emptyState() != ClientListModel::EmptyState::preparingSearch
            && !list.model().isReadingSearchTexts() && !list.model().isReadingOrder();
    };
    const bool found = heart.until(ready, 120000);
    std::printf("    search \"Müller-4711\": %d rows after %.0f ms%s\n", list.model().rowCount(), heart.now() - typed,
        found ? "" : " (still prepared after two minutes)");
    field->clear();
    heart.pause(5000);
}

// The client list shown on an empty store, as the window opens on it; the rest of the program then.
ClientListView* shownList(Heartbeat& heart, ContentView& content, double& rest)
{
    content.sidebar().requestSection(AppTab::clients);
    ClientListView* list = nullptr;
    if (!heart.until([&] { return (list = findWidget<ClientListView>()) && list->isVisible(); }, 20000))
        return nullptr;
    heart.pause(3000);
    rest = statusMB("VmRSS");
    std::printf("client list shown: %d clients; the program's rest %.0f MB\n", list->model().rowCount(), rest);
    return list;
}

// The list taking in `wanted` clients, the list searched, and half a minute later.
bool takenIn(Heartbeat& heart, ClientListView& list, int wanted, double rest)
{
    heart.beginStage("list takes in the clients");
    const bool shown = heart.until([&] { return list.model().rowCount() >= wanted; }, 600000);
    heart.pause(5000);
    heart.endStage(rest);
    std::printf("    the list shows %d of %d%s\n", list.model().rowCount(), wanted, shown ? "" : " (not all after 10 minutes)");
    heart.beginStage("list searched");
    searched(heart, list);
    heart.endStage(rest);
    heart.beginStage("half a minute later");
    heart.pause(30000);
    heart.endStage(rest);
    Heartbeat::allocator();
    heart.summary(rest);
    return shown;
}

int drive(Heartbeat& heart, ContentView& content, const QString& csv)
{
    double rest = 0;
    ClientListView* list = shownList(heart, content, rest);
    if (!list)
        return 4;

    heart.beginStage("file chosen and read");
    list->importButton()->click();
    CSVImportView* wizard = nullptr;
    if (!heart.until([&] { return (wizard = findWidget<CSVImportView>()) != nullptr; }, 5000))
        return 5;
    CSVImportViewModel& model = wizard->model();
    wizard->openFile(csv);
    if (!heart.until(
            [&] { return !model.isWorking() && model.step() == CSVImportViewModel::Step::mapColumns; }, 120000)) {
        std::printf("the file did not load: %s\n", qPrintable(model.errorMessage().value_or(QString())));
        return 6;
    }
    heart.endStage(rest);

    heart.beginStage("preview");
    model.buildPreview();
    if (!heart.until([&] { return !model.isWorking() && model.step() == CSVImportViewModel::Step::preview; }, 120000))
        return 7;
    const int rows = model.rowCount();
    heart.endStage(rest);

    heart.beginStage("commit until \"Import abgeschlossen\"");
    model.commit();
    if (!heart.until([&] { return model.step() == CSVImportViewModel::Step::done; }, 600000))
        return 8;
    const int inserted = model.summary() ? model.summary()->inserted : -1;
    heart.endStage(rest);
    // For the restore and the other process's import, which take in as many.
    QFile count(QDir(qEnvironmentVariable("XDG_RUNTIME_DIR")).filePath(QStringLiteral("imported-clients")));
    if (count.open(QIODevice::WriteOnly))
        count.write(QByteArray::number(inserted));

    heart.beginStage("list takes in the imported clients");
    PersistenceController& persistence = PersistenceController::shared();
    const qint64 newest = persistence.container().store().newestTransaction().valueOr(0);
    qint64 merged = 0;
    QObject::connect(&persistence, &PersistenceController::transactionMerged,
        [&merged](qint64 transaction) { merged = std::max(merged, transaction); });
    const int wanted = inserted;
    const bool shown = heart.until([&] { return list->model().rowCount() >= wanted; }, 600000);
    heart.pause(5000);
    heart.endStage(rest);
    std::printf("    %d rows previewed, %d inserted; the list shows %d%s; history merged up to %lld of %lld\n", rows,
        inserted, list->model().rowCount(), shown ? "" : " (not all after 10 minutes)", merged, newest);

    heart.beginStage("sheet closed, list searched");
    wizard->cancelButton()->click();
    heart.pause(2000);
    searched(heart, *list);
    heart.endStage(rest);
    // The desktop search index is rebuilt meanwhile on threads of its own, a batch per turn.
    heart.beginStage("half a minute later");
    heart.pause(30000);
    heart.endStage(rest);
    Heartbeat::allocator();
    heart.summary(rest);
    // What a trim of the allocator would still give back: the part of the rest that is only kept.
    malloc_trim(0);
    std::printf(
        "    after a trim of the allocator here: VmRSS %.0f MB (%+.0f)\n", statusMB("VmRSS"), statusMB("VmRSS") - rest);
    // Under heaptrack the process ends here, so that what it holds now is told as never freed.
    if (qEnvironmentVariableIsSet("IMPORT_BENCH_HEAPTRACK")) {
        std::fflush(stdout);
        _exit(shown ? 0 : 9);
    }
    return shown ? 0 : 9;
}

// A backup of the store the import filled, made without a window.
int backup(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    TallwickApp::nameProcess();
    const QString archive = QString::fromLocal8Bit(argv[2]);
    PersistenceController& persistence = PersistenceController::shared();
    const Result<BackupExportResult> made = BackupExporter::run(archive, persistence.container().store(),
        QFileInfo(archive).dir().filePath(QStringLiteral("backup-work")),
        BackupExporter::Options::make(false, QDateTime::currentDateTime()));
    persistence.closeStore();
    if (!made) {
        std::printf("the backup failed: %s\n", qPrintable(made.error().fullDescription()));
        return 1;
    }
    std::printf("backup of the filled store: %lld bytes\n", qint64(made->byteCount));
    return 0;
}

// The restore of the backup, as the restore sheet runs it, into the store of the window whose
// client list is open.
int restore(Heartbeat& heart, ContentView& content, const QString& archive, int wanted)
{
    double rest = 0;
    ClientListView* list = shownList(heart, content, rest);
    if (!list)
        return 4;
    heart.beginStage("restore read and planned");
    BackupRestoreSession::Options options;
    options.store = &PersistenceController::shared().container().store();
    options.temporaryFolder = QFileInfo(archive).dir().filePath(QStringLiteral("restore-work"));
    QDir().mkpath(options.temporaryFolder);
    // The sheet's session, which goes when the sheet closes on its result.
    auto owned = std::make_unique<BackupRestoreSession>(archive, options);
    BackupRestoreSession& session = *owned;
    session.load();
    using Phase = BackupRestoreSession::Phase;
    if (!heart.until([&] { return session.phase() == Phase::ready || session.phase() == Phase::failed; }, 600000)
        || session.phase() != Phase::ready) {
        std::printf("the restore was not planned: %s\n", qPrintable(session.failureMessage()));
        return 5;
    }
    heart.endStage(rest);
    heart.beginStage("restore written");
    session.startRestore();
    if (!heart.until([&] { return session.phase() == Phase::finished || session.phase() == Phase::failed; }, 600000)
        || !session.result() || session.result()->failure) {
        std::printf("the restore failed: %s\n", qPrintable(session.failureMessage()));
        return 6;
    }
    const int inserted = session.result()->totalInserted();
    session.cleanUp();
    const double closing = heart.now();
    owned.reset();
    std::printf("    the session went in %.0f ms\n", heart.now() - closing);
    heart.endStage(rest);
    std::printf("    %d records restored\n", inserted);
    return takenIn(heart, *list, wanted, rest) ? 0 : 9;
}

// The import of the file by a process without a window, into the store the other process shows.
int importElsewhere(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    TallwickApp::nameProcess();
    PersistenceController& persistence = PersistenceController::shared();
    CSVImportViewModel model(ImportKind::clients, nullptr, persistence.container());
    const auto wait = [](const std::function<bool()>& done) {
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (done())
                loop.quit();
        });
        poll.start(20);
        loop.exec();
    };
    model.loadFile(QString::fromLocal8Bit(argv[2]));
    wait([&] { return !model.isWorking() && (model.step() == CSVImportViewModel::Step::mapColumns || model.errorMessage()); });
    model.buildPreview();
    wait([&] { return !model.isWorking() && (model.step() == CSVImportViewModel::Step::preview || model.errorMessage()); });
    model.commit();
    wait([&] { return model.step() == CSVImportViewModel::Step::done || model.errorMessage(); });
    const int inserted = model.summary() ? model.summary()->inserted : -1;
    std::printf("    the other process inserted %d clients\n", inserted);
    std::fflush(stdout);
    persistence.closeStore();
    return inserted > 0 ? 0 : 1;
}

// The window with its client list open while a second process imports the file into its store.
int watch(Heartbeat& heart, ContentView& content, const QString& csv, int wanted)
{
    double rest = 0;
    ClientListView* list = shownList(heart, content, rest);
    if (!list)
        return 4;
    heart.beginStage("the other process imports");
    QProcess other;
    other.setProcessChannelMode(QProcess::ForwardedChannels);
    other.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--import-elsewhere"), csv });
    if (!heart.until([&] { return other.state() == QProcess::NotRunning; }, 1200000) || other.exitCode() != 0)
        return 5;
    heart.endStage(rest);
    return takenIn(heart, *list, wanted, rest) ? 0 : 9;
}

// The next start on the store the import filled: the list of every client shown, and what it holds.
int reopen(Heartbeat& heart, ContentView& content)
{
    heart.pause(3000);
    const double started = statusMB("VmRSS");
    heart.beginStage("next start, client list shown");
    content.sidebar().requestSection(AppTab::clients);
    ClientListView* list = nullptr;
    if (!heart.until([&] { return (list = findWidget<ClientListView>()) && list->model().rowCount() > 0; }, 120000))
        return 4;
    heart.pause(5000);
    heart.endStage(started);
    std::printf(
        "    the list shows %d clients; the window before the list held %.0f MB\n", list->model().rowCount(), started);
    // What the list holds once it has read all it reads, to set beside what it holds after the import.
    heart.beginStage("next start, list searched");
    searched(heart, *list);
    heart.endStage(started);
    heart.beginStage("next start, half a minute later");
    heart.pause(30000);
    heart.endStage(started);
    Heartbeat::allocator();
    return 0;
}

// The store where the application looks for it below the scratch folder, with a company profile.
int prepare(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    TallwickApp::nameProcess();
    PersistenceController& persistence = PersistenceController::shared();
    auto* profile = persistence.viewContext().insert<CompanyProfile>();
    profile->setCompanyName(QStringLiteral("Malerbetrieb Berg"));
    profile->setCustomerNumberPrefix(QStringLiteral("K-"));
    const bool saved = persistence.viewContext().saveIfChanged().ok();
    persistence.closeStore();
    // The list's order as the user left it.
    if (argc >= 3)
        ClientSortOrder::fromRawValue(QString::fromLatin1(argv[2])).store(UserDefaults::standard());
    UserDefaults::standard().sync();
    return saved ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    const QString second = argc >= 3 ? QString::fromLocal8Bit(argv[2]) : QString();
    const int wanted = argc >= 4 ? QByteArray(argv[3]).toInt() : 0;
    if (argc >= 3 && QByteArray(argv[1]) == "--drive")
        return withWindow(argc, argv, [&](Heartbeat& heart, ContentView& content) { return drive(heart, content, second); });
    if (argc >= 4 && QByteArray(argv[1]) == "--restore")
        return withWindow(
            argc, argv, [&](Heartbeat& heart, ContentView& content) { return restore(heart, content, second, wanted); });
    if (argc >= 4 && QByteArray(argv[1]) == "--watch")
        return withWindow(
            argc, argv, [&](Heartbeat& heart, ContentView& content) { return watch(heart, content, second, wanted); });
    if (argc >= 3 && QByteArray(argv[1]) == "--backup")
        return backup(argc, argv);
    if (argc >= 3 && QByteArray(argv[1]) == "--import-elsewhere")
        return importElsewhere(argc, argv);
    if (argc >= 2 && QByteArray(argv[1]) == "--prepare")
        return prepare(argc, argv);
    if (argc >= 2 && QByteArray(argv[1]) == "--reopen")
        return withWindow(argc, argv, reopen);

    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool byName = args.removeAll(QStringLiteral("--by-name")) > 0;
    const bool importOnly = args.removeAll(QStringLiteral("--import-only")) > 0;
    if (BenchArguments::refusesUnknownOption(args, "import_window_benchmark [--by-name] [--import-only] [csv-file]"))
        return 2;
    QTemporaryDir scratch;
    QString csv = args.value(0);
    if (csv.isEmpty()) {
        csv = scratch.filePath(QStringLiteral("Kunden.csv"));
        QFile out(csv);
        if (!out.open(QIODevice::WriteOnly)
            || out.write(ClientFile::generate(0, ClientFile::largeFileBytes, true)) <= 0)
            return 1;
    }
    // Each store below a folder of its own; the first one's is the scratch folder itself.
    QProcessEnvironment environment;
    const auto useStore = [&](const QString& name) {
        const QString folder = name.isEmpty() ? scratch.path() : scratch.filePath(name);
        QDir().mkpath(folder);
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), QDir(folder).filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(folder).filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    };
    const auto run = [&](const QStringList& arguments) {
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        // With IMPORT_BENCH_HEAPTRACK=file the window's process runs under heaptrack, which writes there.
        const QString heaptrack = qEnvironmentVariable("IMPORT_BENCH_HEAPTRACK");
        if (!heaptrack.isEmpty() && arguments.value(0) == QLatin1String("--drive"))
            child.start(QStringLiteral("heaptrack"),
                QStringList { QStringLiteral("-o"), heaptrack, QCoreApplication::applicationFilePath() } + arguments);
        else
            child.start(QCoreApplication::applicationFilePath(), arguments);
        if (!child.waitForFinished(1800000)) {
            child.kill();
            child.waitForFinished(-1);
            return -1;
        }
        return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    };
    const QString order = byName ? QStringLiteral("name") : QStringLiteral("newest");
    useStore(QString());
    if (run({ QStringLiteral("--prepare"), order }) != 0)
        return 1;
    std::printf("client file %s: %lld bytes, load average %.2f\n", qPrintable(csv), QFile(csv).size(),
        BenchFigures::loadAverage());
    std::fflush(stdout);
    if (const int driven = run({ QStringLiteral("--drive"), csv }); driven != 0)
        return driven;
    if (const int reopened = run({ QStringLiteral("--reopen") }); reopened != 0 || importOnly)
        return reopened;
    QFile count(scratch.filePath(QStringLiteral("imported-clients")));
    const QString imported = count.open(QIODevice::ReadOnly) ? QString::fromLatin1(count.readAll()) : QString();
    const QString archive = scratch.filePath(QStringLiteral("Sicherung.tallwickbackup"));
    if (run({ QStringLiteral("--backup"), archive }) != 0)
        return 10;

    std::printf("\nrestore of the backup with the client list open, load average %.2f\n", BenchFigures::loadAverage());
    std::fflush(stdout);
    useStore(QStringLiteral("restore"));
    if (run({ QStringLiteral("--prepare"), order }) != 0)
        return 1;
    if (const int restored = run({ QStringLiteral("--restore"), archive, imported }); restored != 0)
        return restored;

    std::printf("\nimport by a second process with the client list open, load average %.2f\n",
        BenchFigures::loadAverage());
    std::fflush(stdout);
    useStore(QStringLiteral("elsewhere"));
    if (run({ QStringLiteral("--prepare"), order }) != 0)
        return 1;
    return run({ QStringLiteral("--watch"), csv, imported });
}
