// The counter store confined to a thread of its own.
#include "numbering/authority/ConfinedCounterStore.h"

#include <QObject>
#include <QThread>

struct ConfinedCounterStore::Private
{
    std::shared_ptr<CounterStore> inner;
    QThread* thread = nullptr;
    // Lives on the thread; queued calls to it run the jobs there in order.
    QObject* receiver = nullptr;
};

ConfinedCounterStore::ConfinedCounterStore(std::shared_ptr<CounterStore> inner)
    : d(std::make_unique<Private>())
{
    d->inner = std::move(inner);
    d->thread = new QThread;
    d->thread->setObjectName(QStringLiteral("Zählerdatenbank"));
    d->receiver = new QObject;
    d->receiver->moveToThread(d->thread);
    d->thread->start();
}

ConfinedCounterStore::~ConfinedCounterStore()
{
    // The connection is closed by the thread that opened it.
    call([this] { d->inner.reset(); });
    d->thread->quit();
    if (isStoreThread()) {
        // The last owner let go inside a job of this very thread: it cannot wait for itself, so the
        // thread object goes once it has finished, on the thread that made it.
        QObject::connect(d->thread, &QThread::finished, d->receiver, &QObject::deleteLater);
        QObject::connect(d->thread, &QThread::finished, d->thread, &QObject::deleteLater);
        return;
    }
    d->thread->wait();
    delete d->receiver;
    delete d->thread;
}

bool ConfinedCounterStore::isStoreThread() const
{
    return QThread::currentThread() == d->thread;
}

void ConfinedCounterStore::post(std::function<void()> job)
{
    QMetaObject::invokeMethod(d->receiver, std::move(job), Qt::QueuedConnection);
}

void ConfinedCounterStore::call(const std::function<void()>& job)
{
    if (isStoreThread())
        return job();
    QMetaObject::invokeMethod(d->receiver, job, Qt::BlockingQueuedConnection);
}

CounterStore::LoadResult ConfinedCounterStore::load(const QString& recordName)
{
    LoadResult result = CounterStoreError::unavailable;
    call([&] { result = d->inner->load(recordName); });
    return result;
}

std::optional<CounterStoreError> ConfinedCounterStore::save(const LoadedCounter& loaded, qint64 value)
{
    std::optional<CounterStoreError> result = CounterStoreError::unavailable;
    call([&] { result = d->inner->save(loaded, value); });
    return result;
}
