// The readings left running by their owners, until they are done or the application ends.
#include "store/BackgroundReading.h"

#include <QMutex>
#include <QPointer>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <malloc.h>

#include <atomic>

namespace {

struct Retired
{
    QMutex mutex;
    QList<ObjectContext*> contexts;
    bool waitsAtTheEnd = false;
};

std::atomic<qsizetype> bindingSlice = 4'000'000;
std::atomic<int> trimPauseMs = 1500;
std::atomic<int> trims = 0;

void trim()
{
    malloc_trim(0);
    ++trims;
}

Retired& retired()
{
    static Retired contexts;
    return contexts;
}

// Whether the context was still waiting to go; it is no longer afterwards.
bool take(ObjectContext* context)
{
    Retired& all = retired();
    QMutexLocker locker(&all.mutex);
    return all.contexts.removeOne(context);
}

} // namespace

void BackgroundReading::retire(ObjectContext* context)
{
    // Nobody waits for what the reading under way brings: long work stops at its next batch.
    context->requestStop();
    Retired& all = retired();
    {
        QMutexLocker locker(&all.mutex);
        all.contexts.append(context);
        if (!std::exchange(all.waitsAtTheEnd, true))
            qAddPostRoutine([] { waitForLeftReadings(); });
    }
    QThread* thread = context->contextThread();
    QObject::connect(thread, &QThread::finished, QCoreApplication::instance(), [context] {
        if (take(context))
            delete context;
    }, Qt::QueuedConnection);
    // After the reading under way, if any: the last block the thread runs. Closing the connection
    // frees its page cache, which after a large reading takes the interface thread 20 ms.
    context->perform([context] {
        forget(*context);
        context->closeConnection();
        QThread::currentThread()->quit();
    });
}

void BackgroundReading::waitForLeftReadings(const PersistentStore* store)
{
    // A context retired while the others are waited for is waited for in the next round.
    for (;;) {
        QList<ObjectContext*> left;
        {
            Retired& all = retired();
            QMutexLocker locker(&all.mutex);
            all.contexts.removeIf([&](ObjectContext* context) {
                if (store && context->store() != store)
                    return false;
                left.append(context);
                return true;
            });
        }
        if (left.isEmpty())
            return;
        // Each thread ends after its reading and the forgetting that follows it.
        for (ObjectContext* context : std::as_const(left)) {
            context->contextThread()->wait();
            delete context;
        }
    }
}

void BackgroundReading::bindSlices(std::weak_ptr<BackgroundReading*> link, quint64 number,
    std::function<bool(qsizetype budgetNs)> slice, std::function<void()> finish)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(),
        [link = std::move(link), number, slice = std::move(slice), finish = std::move(finish)] {
            const std::shared_ptr<BackgroundReading*> owner = link.lock();
            if (!owner || (*owner)->m_started != number)
                return;
            if (!slice(bindingSlice.load(std::memory_order_relaxed))) {
                bindSlices(link, number, slice, finish);
                return;
            }
            // Before the owner hears of it: the delivery may start another reading or end the owner.
            (*owner)->m_reading = false;
            finish();
        },
        Qt::QueuedConnection);
}

void BackgroundReading::trimSoon()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) {
        trim();
        return;
    }
    // One timer on the interface thread, started again by each large reading: the trim comes once
    // they pause.
    QMetaObject::invokeMethod(application, [application] {
        static QPointer<QTimer> pause;
        if (!pause) {
            pause = new QTimer(application);
            pause->setSingleShot(true);
            QObject::connect(pause, &QTimer::timeout, [] { QThreadPool::globalInstance()->start(&trim); });
        }
        pause->start(trimPauseMs.load());
    }, Qt::QueuedConnection);
}

void BackgroundReading::setTrimPauseMs(int milliseconds)
{
    trimPauseMs = milliseconds;
}

int BackgroundReading::trimsDone()
{
    return trims;
}

void BackgroundReading::setBindingSliceNs(qsizetype nanoseconds)
{
    bindingSlice = nanoseconds;
}
