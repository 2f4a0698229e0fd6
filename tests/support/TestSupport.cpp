// Helpers shared by the tests.
#include "TestSupport.h"

#include "store/LocalizedStrings.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <thread>

namespace TestSupport {

namespace {
ApplicationFactory &factory()
{
    static ApplicationFactory instance;
    return instance;
}
} // namespace

void setApplicationFactory(ApplicationFactory applicationFactory)
{
    factory() = std::move(applicationFactory);
}

std::unique_ptr<QCoreApplication> makeApplication(int &argc, char **argv)
{
    if (factory())
        return factory()(argc, argv);
    return std::make_unique<QCoreApplication>(argc, argv);
}

namespace {
// The time only tells a hang from a busy machine: `timeoutMs` is what the work takes at most on an
// idle one, and a machine loaded by parallel builds and test runs can take many times that for work
// done on other threads, so no wait gives up sooner than this.
constexpr int hangLimitMs = 30000;
} // namespace

bool waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    const int limit = std::max(timeoutMs, hangLimitMs);
    QElapsedTimer timer;
    timer.start();
    // A condition may hang on another thread's work that posts no event here: the loop, asleep
    // between events, is woken to look again every few milliseconds.
    QTimer look;
    look.setTimerType(Qt::PreciseTimer);
    look.start(2);
    while (!condition()) {
        if (timer.elapsed() > limit) {
            // Named in the output, so that a test going on after a wait it does not check is found.
            qWarning("TestSupport::waitUntil: the condition still did not hold after %d ms", limit);
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

void deliverQueued(int turns)
{
    for (int turn = 0; turn < turns; ++turn) {
        // Posted after everything queued so far, so delivered after it.
        bool reached = false;
        QMetaObject::invokeMethod(QCoreApplication::instance(), [&reached] { reached = true; }, Qt::QueuedConnection);
        waitUntil([&reached] { return reached; });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

QStringList missedTextKeys()
{
    QSet<QString> families;
    for (const QString &key : LocalizedStrings::keys(QStringLiteral("de"))) {
        const qsizetype dot = key.indexOf(QLatin1Char('.'));
        if (dot > 0 && !key.left(dot).contains(QLatin1Char(' ')))
            families.insert(key.left(dot));
    }
    static const QRegularExpression dotted(QStringLiteral("^([a-z][A-Za-z0-9]*)(\\.[A-Za-z0-9]+)+( %(@|lld|ld|d|[0-9]))*$"));
    QStringList keys;
    for (const QString &key : LocalizedStrings::missedKeys()) {
        const QRegularExpressionMatch match = dotted.match(key);
        if (match.hasMatch() && families.contains(match.captured(1)))
            keys.append(key);
    }
    return keys;
}

void waitPastTimersOf(int milliseconds)
{
    bool fired = false;
    // The timer kind QTimer::singleShot takes for this length, as the code's single shots do.
    QTimer::singleShot(milliseconds, QCoreApplication::instance(), [&fired] { fired = true; });
    waitUntil([&fired] { return fired; }, milliseconds);
}

void waitPastTimersOf(int milliseconds, Qt::TimerType type)
{
    bool fired = false;
    QTimer::singleShot(milliseconds, type, QCoreApplication::instance(), [&fired] { fired = true; });
    waitUntil([&fired] { return fired; }, milliseconds);
}

bool pollUntil(const std::function<bool()> &condition, int timeoutMs, int intervalMs)
{
    const int limit = std::max(timeoutMs, hangLimitMs);
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > limit) {
            qWarning("TestSupport::pollUntil: the condition still did not hold after %d ms", limit);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(intervalMs));
    }
    return true;
}

} // namespace TestSupport
