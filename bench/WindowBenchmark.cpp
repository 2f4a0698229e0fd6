// Drives the real application window on the store of ten busy years (as store_benchmark fills it)
// on a virtual screen, the way a user walks through it: the start, the first visit of every sidebar
// section, a search in every list (the invoice search right after an invoice was edited), every
// report period, the export for the tax adviser, an invoice opened and a new one begun, a company
// switch and back, and the settings window. A 10 ms heartbeat on the interface thread measures
// every stall; each step prints its worst gap, when a list first showed rows, the cost of each
// keystroke (from the key until the event loop is free again) and the process's resident memory
// after it. The first start also says when the background numbering of the expenses without an
// internal number was done, counted off the interface thread. A stall also says where the interface
// thread was meanwhile: working, ready but waiting for a processor, or asleep (on a lock, another
// thread or the disk).
//   window_benchmark [--two-cores] [--shares-first] [--start-only] [--load | --load-apart [--all]] [store-file]
// With --two-cores, the benchmark and the window run on two processors only, as on a small machine.
// With --shares-first, the dashboard's shares of every company are computed before the window
// starts, so that the first start numbers the expenses without the one-time computation beside it.
// With --start-only, the first start alone runs, without load of the benchmark's own.
// With --load, only the first start runs, beside as many busy threads of the benchmark's own as the
// process may use processors (pin it with taskset to choose them), in the benchmark's process and so
// in the window's scheduling group; with --load-apart, the same threads run in a process of their
// own in a session of its own, as another program's work does; with --all besides, the whole walk
// runs beside the load.
#include "BenchArguments.h"
#include "BenchFigures.h"
#include "DesktopStore.h"

#include "app/AppWindows.h"
#include "app/ContentView.h"
#include "app/MainWindowRoot.h"
#include "app/SidebarView.h"
#include "app/TallwickApp.h"
#include "app/logic/AppTab.h"
#include "company/ActiveCompany.h"
#include "lists/InvoiceListController.h"
#include "lists/QuoteListController.h"
#include "lists/views/InvoiceListView.h"
#include "lists/views/QuoteListView.h"
#include "model/AdditionalCompany.h"
#include "model/Entities.h"
#include "model/PersistenceController.h"
#include "reports/DashboardShareComputation.h"
#include "reports/DashboardShares.h"
#include "reports/views/ReportView.h"
#include "store/ObjectContext.h"
#include "store/PersistentContainer.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <malloc.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int heartbeatMs = 10;

using BenchFigures::statusMB;

double residentMB()
{
    return statusMB();
}

// Sets the peak resident memory back to the present one, so that each step shows its own peak.
void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// Keeps this process and the ones it starts on the first two processors it may use, as on a small
// machine; the processors taken are printed.
bool pinToTwoProcessors()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) != 0)
        return false;
    cpu_set_t two;
    CPU_ZERO(&two);
    QList<int> taken;
    for (int cpu = 0; cpu < CPU_SETSIZE && taken.size() < 2; ++cpu) {
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &two);
            taken.append(cpu);
        }
    }
    if (taken.size() < 2 || sched_setaffinity(0, sizeof(two), &two) != 0)
        return false;
    std::printf("on two processors: %d and %d\n", taken.at(0), taken.at(1));
    return true;
}

QByteArray loadAverage()
{
    QFile load(QStringLiteral("/proc/loadavg"));
    return load.open(QIODevice::ReadOnly) ? load.readAll().trimmed() : QByteArray();
}

// The window as the user meets it, and the clock every step is measured on.
class Drive
{
public:
    explicit Drive(QElapsedTimer& sinceStart)
        : m_clock(sinceStart)
    {
        m_heartbeat.setTimerType(Qt::PreciseTimer);
        m_heartbeat.setInterval(heartbeatMs);
        QObject::connect(&m_heartbeat, &QTimer::timeout, [this] { beat(); });
    }

    double now() const { return double(m_clock.nsecsElapsed()) / 1e6; }
    void startHeartbeat()
    {
        m_last = now();
        m_lastThread = ThreadTimes::now();
        m_heartbeat.start();
    }

    // Lets the event loop run for the given time; the heartbeat goes on meanwhile.
    static void pause(int ms)
    {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }

    // Runs until `done` holds (checked at every heartbeat) or the time is up; the time it took, or -1.
    double until(const std::function<bool()>& done, int maxMs)
    {
        const double began = now();
        QEventLoop loop;
        double reached = -1;
        m_watch = [&] {
            if (reached < 0 && done()) {
                reached = now() - began;
                loop.quit();
            }
        };
        QTimer::singleShot(maxMs, &loop, &QEventLoop::quit);
        loop.exec();
        m_watch = nullptr;
        return reached;
    }

    double walkPeak() const { return m_walkPeak; }
    void beginStep(const char* name)
    {
        resetPeak();
        m_stepName = name;
        m_stepWorst = 0;
        m_stepStalls = 0;
        m_keys.clear();
    }
    void note(const char* what, double ms) { std::printf("    %-44s %9.1f ms\n", what, ms); }
    void endStep()
    {
        const double peak = statusMB("VmHWM");
        m_walkPeak = std::max(m_walkPeak, peak);
        std::printf("  %-46s worst stall %7.1f ms (%d over 100 ms), %6.0f MB resident, peak %6.0f MB\n",
            m_stepName.c_str(), m_stepWorst, m_stepStalls, residentMB(), peak);
        if (!m_keys.empty()) {
            const BenchFigures::Figures keys = BenchFigures::of(m_keys);
            std::printf("    keystrokes (%zu): median %.2f / p95 %.2f / worst %.2f ms; in order:", m_keys.size(), keys.median,
                keys.p95, keys.worst);
            for (const double key : m_keys)
                std::printf(" %.1f", key);
            std::printf("\n");
        }
        std::fflush(stdout);
        m_allWorst = std::max(m_allWorst, m_stepWorst);
        m_allKeys.insert(m_allKeys.end(), m_keys.begin(), m_keys.end());
    }

    // Types the text into the field key by key, as a user would, and takes each key's cost.
    void type(QWidget* field, const QString& text)
    {
        for (const QChar c : text) {
            const double began = now();
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(field, &press);
            QApplication::sendEvent(field, &release);
            // Work the key queued counts too: the key is done once the loop comes back to us.
            double done = -1;
            QEventLoop loop;
            QTimer::singleShot(0, &loop, [&] {
                done = now();
                loop.quit();
            });
            loop.exec();
            m_keys.push_back(done - began);
            pause(60);
        }
    }
    void clear(QLineEdit* field)
    {
        const double began = now();
        field->clear();
        Q_EMIT field->textEdited(QString());
        pause(0);
        m_keys.push_back(now() - began);
        pause(200);
    }

    void summary()
    {
        const BenchFigures::Figures keys = BenchFigures::of(m_allKeys);
        const BenchFigures::Figures gaps = BenchFigures::of(m_gaps);
        std::printf("all steps: worst stall %.1f ms; all keystrokes (%zu): median %.2f / p95 %.2f / worst %.2f ms\n",
            m_allWorst, m_allKeys.size(), keys.median, keys.p95, keys.worst);
        std::printf("heartbeat gaps over the whole run (floor: the 10 ms beat): median %.1f / p95 %.1f / worst %.1f ms\n",
            gaps.median, gaps.p95, gaps.worst);
    }

private:
    void beat()
    {
        const double t = now();
        const double gap = t - m_last;
        m_last = t;
        const ThreadTimes thread = ThreadTimes::now();
        const ThreadTimes spent = thread - m_lastThread;
        m_lastThread = thread;
        m_gaps.push_back(gap);
        m_stepWorst = std::max(m_stepWorst, gap);
        if (gap > 100) {
            ++m_stepStalls;
            // The rest of the gap the thread slept: on a lock, a wait for another thread, or the disk.
            std::printf("    stall %.1f ms, ending at %.1f ms: the interface thread worked %.1f ms, waited %.1f ms "
                        "for a processor, slept %.1f ms (%ld times; %ld major page faults)\n",
                gap, t, spent.workingMs, spent.runQueueMs, std::max(0.0, gap - spent.workingMs - spent.runQueueMs),
                spent.sleeps, spent.majorFaults);
        }
        if (m_watch)
            m_watch();
    }

    // Where the interface thread was: working, ready but without a processor (the scheduler's run
    // queue), or asleep. A stall spent on the run queue is the machine's (or our own threads') taking
    // the processors; one spent asleep is a wait in the program.
    struct ThreadTimes
    {
        double workingMs = 0;
        double runQueueMs = 0;
        long sleeps = 0;
        long majorFaults = 0;

        static ThreadTimes now()
        {
            ThreadTimes times;
            if (std::FILE* stat = std::fopen("/proc/thread-self/schedstat", "r")) {
                unsigned long long running = 0;
                unsigned long long waiting = 0;
                if (std::fscanf(stat, "%llu %llu", &running, &waiting) == 2) {
                    times.workingMs = double(running) / 1e6;
                    times.runQueueMs = double(waiting) / 1e6;
                }
                std::fclose(stat);
            }
            rusage usage {};
            if (getrusage(RUSAGE_THREAD, &usage) == 0) {
                times.sleeps = usage.ru_nvcsw;
                times.majorFaults = usage.ru_majflt;
            }
            return times;
        }
        ThreadTimes operator-(const ThreadTimes& earlier) const
        {
            return { workingMs - earlier.workingMs, runQueueMs - earlier.runQueueMs, sleeps - earlier.sleeps,
                majorFaults - earlier.majorFaults };
        }
    };

    QElapsedTimer& m_clock;
    QTimer m_heartbeat;
    double m_last = 0;
    ThreadTimes m_lastThread;
    std::vector<double> m_gaps;
    std::function<void()> m_watch;
    std::string m_stepName;
    double m_stepWorst = 0;
    int m_stepStalls = 0;
    double m_walkPeak = 0;
    double m_allWorst = 0;
    std::vector<double> m_keys;
    std::vector<double> m_allKeys;
};

QList<QAbstractItemView*> visibleLists(QWidget* screen)
{
    QList<QAbstractItemView*> lists;
    if (!screen)
        return lists;
    for (QAbstractItemView* view : screen->findChildren<QAbstractItemView*>()) {
        if (view->isVisible() && view->model())
            lists.append(view);
    }
    return lists;
}

// The list of a screen that has rows, the largest one; null while none shows rows.
QAbstractItemView* listWithRows(QWidget* screen)
{
    QAbstractItemView* best = nullptr;
    for (QAbstractItemView* view : visibleLists(screen)) {
        if (view->model()->rowCount() > 0 && (!best || view->model()->rowCount() > best->model()->rowCount()))
            best = view;
    }
    return best;
}

// The section's screen as a T: the screen itself or a widget inside it.
template <typename T> T* screenAs(QWidget* screen)
{
    if (T* own = qobject_cast<T*>(screen))
        return own;
    return screen ? screen->findChild<T*>() : nullptr;
}

QLineEdit* searchField(QWidget* screen)
{
    if (!screen)
        return nullptr;
    for (QLineEdit* field : screen->findChildren<QLineEdit*>()) {
        if (field->isVisible() && field->isEnabled() && !field->isReadOnly())
            return field;
    }
    return nullptr;
}

// Counts the expenses without an internal number on a context of its own, off the interface thread.
class NumberingWatch
{
public:
    explicit NumberingWatch(PersistenceController& persistence)
        : m_context(persistence.container().newBackgroundContext())
    {
    }
    ~NumberingWatch() { m_context->performAndWait([] {}); }
    void ask()
    {
        if (m_asking.exchange(true))
            return;
        ObjectContext* context = m_context.get();
        m_context->perform([this, context] {
            FetchRequest request = Expense::fetchRequest();
            request.where(Predicate::either({ Predicate::equal(QStringLiteral("internalNumber"), QVariant()),
                Predicate::equal(QStringLiteral("internalNumber"), QString()) }));
            const Result<int> left = context->count(request);
            m_left = left ? left.value() : -1;
            m_asking = false;
        });
    }
    int left() const { return m_left; }

private:
    std::unique_ptr<ObjectContext> m_context;
    std::atomic<bool> m_asking = false;
    std::atomic<int> m_left = -2;
};

int runDrive(QElapsedTimer& sinceStart, int argc, char** argv, bool startOnly)
{
    QApplication application(argc, argv);
    TallwickApp::configureProcess();
    Drive drive(sinceStart);
    {
        TallwickApp app;
        drive.startHeartbeat();
        drive.beginStep("start");
        app.openMainWindow();
        drive.note("window opened (constructed and shown)", drive.now());
        AppWindow* window = app.windows().contentWindows().value(0);
        ContentView* content = window ? static_cast<MainWindowRoot&>(window->root()).contentView() : nullptr;
        if (!content) {
            std::printf("  no main window content\n");
            return 3;
        }
        SidebarView& sidebar = content->sidebar();
        drive.until([] { return true; }, 10000);
        drive.note("window answered first", drive.now());

        NumberingWatch numbering(PersistenceController::shared());
        const double numberingBegan = drive.now();
        const int initialLeft = [&] {
            numbering.ask();
            drive.until([&] { return numbering.left() != -2; }, 10000);
            return numbering.left();
        }();
        std::printf("    expenses without an internal number at first look: %d\n", initialLeft);
        const double numbered = drive.until([&] {
            numbering.ask();
            return numbering.left() == 0;
        }, 60000);
        if (numbered >= 0)
            drive.note("numbering done, counted from the first look", drive.now() - numberingBegan);
        else
            std::printf("    numbering not done after 60 s: %d left\n", numbering.left());
        drive.pause(startOnly ? 2000 : 500);
        drive.endStep();
        if (startOnly) {
            drive.summary();
            return 0;
        }

        // A document edited and saved right before the search: the list's first keystroke pays for it.
        // The one edited is the list's first, as a user would take it; a fetch of the newest by
        // creation would sort every document on the interface thread, which the program never does.
        auto editFirst = [&drive]<typename ListView>(ListView* list) {
            ObjectContext& view = PersistenceController::shared().viewContext();
            auto* document = list ? list->controller().documents().value(0) : nullptr;
            if (!document) {
                drive.note("no document in the list to edit", 0);
                return;
            }
            const double began = drive.now();
            document->setHeaderNote(QStringLiteral("Geändert %1").arg(QDateTime::currentMSecsSinceEpoch()));
            document->setUpdatedAt(Date::now());
            (void)view.saveIfChanged();
            drive.note("first document edited and saved", drive.now() - began);
        };

        const QString query = QStringLiteral("muster");
        for (const AppTab& tab : AppTab::allCases()) {
            const QByteArray name = tab.rawValue().toUtf8();
            drive.beginStep(name.constData());
            const double began = drive.now();
            sidebar.requestSection(tab);
            const double selected = drive.now() - began;
            drive.note("section selected (call returned)", selected);
            const double rows = drive.until([&] { return listWithRows(sidebar.screen()) != nullptr; }, 8000);
            if (rows >= 0)
                drive.note("first rows shown", selected + rows);
            drive.pause(1500);
            if (QLineEdit* field = rows >= 0 ? searchField(sidebar.screen()) : nullptr) {
                if (tab == AppTab::invoices || tab == AppTab::quotes) {
                    if (tab == AppTab::invoices)
                        editFirst(screenAs<InvoiceListView>(sidebar.screen()));
                    else
                        editFirst(screenAs<QuoteListView>(sidebar.screen()));
                    drive.pause(100);
                }
                field->setFocus();
                drive.type(field, query);
                drive.pause(300);
                drive.clear(field);
                drive.type(field, QStringLiteral("2024"));
                drive.pause(300);
                drive.clear(field);
            }
            if (tab == AppTab::report) {
                if (auto* report = screenAs<ReportView>(sidebar.screen())) {
                    for (const ReportGranularity granularity : { ReportGranularity::month, ReportGranularity::quarter,
                             ReportGranularity::year }) {
                        const double switched = drive.now();
                        report->chooseGranularity(granularity);
                        drive.pause(0);
                        drive.note("granularity chosen (until the loop is free)", drive.now() - switched);
                        drive.pause(700);
                        const double stepped = drive.now();
                        report->stepPeriod(-1);
                        drive.pause(0);
                        drive.note("previous period (until the loop is free)", drive.now() - stepped);
                        drive.pause(700);
                    }
                    // The export for the tax adviser, opened from the report as a user does, with its
                    // preview of the year shown, and closed again.
                    if (auto* open = report->findChild<QPushButton*>(QStringLiteral("exportButton"))) {
                        const double opened = drive.now();
                        open->click();
                        drive.pause(0);
                        drive.note("export sheet opened (until the loop is free)", drive.now() - opened);
                        drive.pause(1500);
                        if (auto* sheet = report->window()->findChild<QDialog*>(QStringLiteral("accountingExportSheet")))
                            sheet->reject();
                        drive.pause(300);
                    }
                }
            }
            drive.endStep();
        }

        {
            // The newest invoice's detail, as a click on the list's first row opens it, and a new
            // invoice begun from the list: the detail left by the way back, the editor cancelled.
            drive.beginStep("an invoice opened, and a new one begun");
            sidebar.requestSection(AppTab::invoices);
            (void)drive.until([&] { return listWithRows(sidebar.screen()) != nullptr; }, 8000);
            drive.pause(1500);
            auto* list = screenAs<InvoiceListView>(sidebar.screen());
            if (Invoice* first = list ? list->controller().documents().value(0) : nullptr) {
                const double opened = drive.now();
                list->openInvoice(first->id());
                drive.pause(0);
                drive.note("invoice detail opened (until the loop is free)", drive.now() - opened);
                drive.pause(1500);
                list->popToList();
                drive.pause(500);
                const double begun = drive.now();
                list->startNewDocument(DocumentType::standard);
                drive.pause(0);
                drive.note("new invoice begun (until the loop is free)", drive.now() - begun);
                drive.pause(1500);
                // The editor is a sheet over the window: cancelled with nothing typed, it goes at once.
                for (QDialog* sheet : list->window()->findChildren<QDialog*>()) {
                    if (sheet->isVisible())
                        sheet->reject();
                }
                drive.pause(500);
                for (QDialog* sheet : list->window()->findChildren<QDialog*>()) {
                    if (sheet->isVisible())
                        drive.note("a sheet still open after the editor was cancelled", 0);
                }
            } else {
                drive.note("no invoice in the list to open", 0);
            }
            drive.endStep();
        }
        {
            drive.beginStep("company switch and back, on the invoices");
            sidebar.requestSection(AppTab::invoices);
            drive.pause(1000);
            ActiveCompany& company = ActiveCompany::shared();
            ObjectContext& view = PersistenceController::shared().viewContext();
            const CompanyEntry other = [&] {
                for (const CompanyEntry& entry : company.companies()) {
                    if (!(entry.scope == CompanyScope::main()))
                        return entry;
                }
                return CompanyEntry();
            }();
            const double began = drive.now();
            company.select(other.scope, view);
            drive.pause(0);
            drive.note("switched to the other company", drive.now() - began);
            drive.pause(1500);
            const double back = drive.now();
            company.select(CompanyScope::main(), view);
            drive.pause(0);
            const double switched = drive.now() - back;
            drive.note("switched back to the main company", switched);
            const double rows = drive.until([&] { return listWithRows(sidebar.screen()) != nullptr; }, 8000);
            if (rows >= 0)
                drive.note("first rows shown after the switch back", switched + rows);
            drive.pause(2000);
            drive.endStep();
        }
        {
            drive.beginStep("settings window");
            const double began = drive.now();
            AppWindow* settings = app.windows().showSettingsWindow();
            drive.pause(0);
            drive.note("settings window shown", drive.now() - began);
            drive.pause(1500);
            if (settings)
                settings->close();
            drive.pause(300);
            drive.endStep();
        }
        std::printf("resident after every section once: %.0f MB, the walk's peak %.0f MB\n", residentMB(),
            drive.walkPeak());
        // What of it the allocator holds for objects, and the free room of its heaps, resident or handed back.
        const struct mallinfo2 heap = mallinfo2();
        std::printf(
            "  the allocator: %.0f MB in use (%.0f MB of it in mappings of their own), %.0f MB free in its heaps\n",
            double(heap.uordblks + heap.hblkhd) / 1048576.0, double(heap.hblkhd) / 1048576.0,
            double(heap.fordblks) / 1048576.0);
        drive.summary();
        std::fflush(stdout);
    }
    PersistenceController::shared().closeStore();
    return 0;
}

// Adds a second company to the copied store, so that the drive can switch to it and back.
int addSecondCompany()
{
    ObjectContext& view = PersistenceController::shared().viewContext();
    auto* company = view.insert<AdditionalCompany>();
    company->setCompanyName(QStringLiteral("Zweite Firma GmbH"));
    const Status saved = view.saveIfChanged();
    PersistenceController::shared().closeStore();
    return saved.ok() ? 0 : 4;
}

// The one-time computation of the dashboard's shares of every company, done before the window starts.
int completeShares()
{
    PersistenceController& persistence = PersistenceController::shared();
    // As the program's start installs it, so that the computation's batches write their rows.
    DashboardShares::install(persistence.container().store());
    QList<CompanyScope> companies { CompanyScope::main() };
    const Result<QList<AdditionalCompany*>> others
        = persistence.viewContext().fetch<AdditionalCompany>(AdditionalCompany::fetchRequest());
    for (const AdditionalCompany* other : others.valueOr({}))
        companies.append(CompanyScope::additional(other->id()));
    int code = 0;
    for (const CompanyScope& scope : companies) {
        if (!DashboardShareComputation::completeOnOwnContext(*persistence.viewContext().store(), scope).ok())
            code = 6;
    }
    persistence.closeStore();
    return code;
}

// Keeps every processor the process may use busy until `stop` holds.
class BusyThreads
{
public:
    BusyThreads()
    {
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        m_count = sched_getaffinity(0, sizeof(allowed), &allowed) == 0 ? CPU_COUNT(&allowed) : 2;
        for (int i = 0; i < m_count; ++i) {
            m_threads.emplace_back([this] {
                volatile unsigned long spin = 0;
                while (!m_stop.load(std::memory_order_relaxed))
                    spin = spin * 6364136223846793005UL + 1;
            });
        }
    }
    ~BusyThreads()
    {
        m_stop = true;
        for (std::thread& thread : m_threads)
            thread.join();
    }
    int count() const { return m_count; }

private:
    int m_count = 0;
    std::atomic<bool> m_stop = false;
    std::vector<std::thread> m_threads;
};

// The load as another program's: a process in a session of its own, which the kernel schedules in a
// group of its own (as it does a build started in another terminal); it ends when its input does.
int runApartLoad()
{
    setsid();
    BusyThreads load;
    std::printf("%d\n", load.count());
    std::fflush(stdout);
    char ignored[64];
    while (std::fread(ignored, 1, sizeof(ignored), stdin) > 0) {
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    if (argc >= 2 && QByteArray(argv[1]) == "--drive")
        return runDrive(sinceStart, argc, argv, false);
    if (argc >= 2 && QByteArray(argv[1]) == "--drive-start")
        return runDrive(sinceStart, argc, argv, true);
    if (argc >= 2 && QByteArray(argv[1]) == "--add-company") {
        QCoreApplication application(argc, argv);
        // Named as the application is, so that the store is the one the drive opens.
        TallwickApp::nameProcess();
        return addSecondCompany();
    }
    if (argc >= 2 && QByteArray(argv[1]) == "--complete-shares") {
        QCoreApplication application(argc, argv);
        TallwickApp::nameProcess();
        return completeShares();
    }
    if (argc >= 2 && QByteArray(argv[1]) == "--busy")
        return runApartLoad();

    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool loadApart = args.removeAll(QStringLiteral("--load-apart")) > 0;
    const bool withLoad = args.removeAll(QStringLiteral("--load")) > 0 || loadApart;
    const bool wholeWalk = args.removeAll(QStringLiteral("--all")) > 0;
    const bool twoProcessors = args.removeAll(QStringLiteral("--two-cores")) > 0;
    const bool sharesFirst = args.removeAll(QStringLiteral("--shares-first")) > 0;
    const bool startOnly = args.removeAll(QStringLiteral("--start-only")) > 0;
    if (BenchArguments::refusesUnknownOption(args,
            "window_benchmark [--two-cores] [--shares-first] [--start-only] [--load | --load-apart [--all]] "
            "[store-file]"))
        return 2;
    if (twoProcessors && !pinToTwoProcessors()) {
        std::printf("two processors could not be chosen\n");
        return 2;
    }
    QTemporaryDir scratch;
    const QString source = !args.isEmpty() ? args.first() : scratch.filePath(QStringLiteral("generated.sqlite"));
    QProcessEnvironment environment;
    if (const int failure = DesktopStore::prepare(source, scratch, environment))
        return failure;
    auto run = [&](const QString& mode) {
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), { mode });
        if (!child.waitForFinished(600000)) {
            child.kill();
            child.waitForFinished(-1);
            std::printf("  not done after 10 minutes: ended\n");
            return -1;
        }
        return child.exitCode();
    };
    std::printf("store: %s (%lld MB), load average %s\n", qPrintable(source), QFile(source).size() / (1024 * 1024),
        loadAverage().constData());
    std::fflush(stdout);

    if (!withLoad || wholeWalk) {
        if (run(QStringLiteral("--add-company")) != 0)
            return 4;
    }
    if (sharesFirst) {
        if (run(QStringLiteral("--complete-shares")) != 0)
            return 6;
        std::printf("the dashboard's shares computed before the start\n");
    }
    const bool walksAll = (wholeWalk || !withLoad) && !startOnly;
    const char* walk
        = walksAll ? "first start, then every section, search, report, company switch and settings" : "first start";
    const QString mode = walksAll ? QStringLiteral("--drive") : QStringLiteral("--drive-start");
    int code = 0;
    if (!withLoad) {
        std::printf("%s\n", walk);
        std::fflush(stdout);
        code = run(mode);
    } else if (!loadApart) {
        BusyThreads load;
        std::printf("%s, beside %d busy threads in the benchmark's own process, in the window's scheduling group, on "
                    "the %d processors it may use\n",
            walk, load.count(), load.count());
        std::fflush(stdout);
        code = run(mode);
    } else {
        QProcess load;
        load.setProcessChannelMode(QProcess::SeparateChannels);
        load.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--busy") });
        if (!load.waitForReadyRead(10000))
            return 5;
        const int busy = load.readLine().trimmed().toInt();
        std::printf("%s, beside %d busy threads of another process in a session and scheduling group of its own, on "
                    "the %d processors it may use\n",
            walk, busy, busy);
        std::fflush(stdout);
        code = run(mode);
        load.closeWriteChannel();
        load.waitForFinished(-1);
    }
    std::printf("load average after: %s\n", loadAverage().constData());
    return code;
}
