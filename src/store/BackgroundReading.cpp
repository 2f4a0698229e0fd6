// The readings left running by their owners, until they are done or the application ends.
#include "store/BackgroundReading.h"

#include <QMutex>

namespace {

struct Retired
{
    QMutex mutex;
    QList<ObjectContext*> contexts;
    bool waitsAtTheEnd = false;
};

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
    Retired& all = retired();
    {
        QMutexLocker locker(&all.mutex);
        all.contexts.append(context);
        if (!std::exchange(all.waitsAtTheEnd, true))
            qAddPostRoutine(&BackgroundReading::waitForLeftReadings);
    }
    context->perform([context] {
        forget(*context);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [context] {
                if (take(context))
                    delete context;
            },
            Qt::QueuedConnection);
    });
}

void BackgroundReading::waitForLeftReadings()
{
    QList<ObjectContext*> left;
    {
        Retired& all = retired();
        QMutexLocker locker(&all.mutex);
        left.swap(all.contexts);
    }
    for (ObjectContext* context : std::as_const(left)) {
        context->performAndWait([] {});
        delete context;
    }
}
