// A context of its own that reads for a screen off the interface thread: each reading runs on the
// context's thread and hands its result back to the interface thread; a newer reading replaces the
// one under way, whose result is dropped. Dropping the reading never waits for a reading under way.
#pragma once

#include "store/ManagedObject.h"
#include "store/ObjectContext.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>

#include <algorithm>
#include <functional>
#include <memory>

class BackgroundReading
{
public:
    BackgroundReading(PersistentStore* store, const QString& name)
        : m_store(store)
        , m_name(name)
    {
    }
    BackgroundReading(const BackgroundReading&) = delete;
    BackgroundReading& operator=(const BackgroundReading&) = delete;
    ~BackgroundReading()
    {
        m_link.reset();
        if (m_context)
            retire(m_context.release());
    }

    // `read` runs on the reading's thread with its context, which forgets its objects afterwards: what
    // the result keeps of them must be values or object IDs. `deliver` gets the result later on the
    // interface thread, unless a newer reading began or this one was dropped meanwhile.
    template <typename T>
    void start(std::function<T(ObjectContext&)> read, std::function<void(T)> deliver)
    {
        if (!m_context) {
            m_context = std::make_unique<ObjectContext>(m_store, ObjectContext::Concurrency::PrivateQueue);
            m_context->setName(m_name);
        }
        m_reading = true;
        const quint64 number = ++m_started;
        ObjectContext* context = m_context.get();
        // Only the interface thread looks through the link, so the owner's end cannot race the answer.
        std::weak_ptr<BackgroundReading*> link = m_link;
        context->perform([context, link, number, read = std::move(read), deliver = std::move(deliver)] {
            auto result = std::make_shared<T>(read(*context));
            forget(*context);
            QMetaObject::invokeMethod(QCoreApplication::instance(), [link, number, result, deliver] {
                const std::shared_ptr<BackgroundReading*> owner = link.lock();
                if (!owner)
                    return;
                if ((*owner)->m_started != number)
                    return;
                (*owner)->m_reading = false;
                deliver(std::move(*result));
            }, Qt::QueuedConnection);
        });
    }
    // What a reading hands back of its objects: their IDs (a null object as an empty ID), and on the
    // interface thread the objects of the view context for them.
    template <typename T>
    static QList<ObjectID> idsOf(const QList<T*>& objects)
    {
        QList<ObjectID> ids;
        ids.reserve(objects.size());
        for (const T* object : objects)
            ids.append(object ? object->objectID() : ObjectID());
        return ids;
    }
    template <typename T>
    static T* objectOf(ObjectContext& context, const ObjectID& id)
    {
        return id.entity() ? static_cast<T*>(context.objectWithID(id)) : nullptr;
    }
    template <typename T>
    static QList<T*> objectsOf(ObjectContext& context, const QList<ObjectID>& ids)
    {
        QList<T*> objects;
        objects.reserve(ids.size());
        for (const ObjectID& id : ids)
            objects.append(objectOf<T>(context, id));
        return objects;
    }
    // The objects of `context` for `ids`, made on the interface thread a few milliseconds at a time, one
    // slice per turn of its event loop, so that the window answers keys and paints while a reading of
    // many thousand records takes its place; `bound` gets them all, in the order of the IDs. Nothing is
    // delivered when a newer reading began, this one was dropped or the reading went meanwhile; till
    // then the reading counts as under way.
    template <typename T>
    void bindInTurns(ObjectContext& context, const QList<ObjectID>& ids, std::function<void(QList<T*>)> bound)
    {
        struct Binding
        {
            QList<ObjectID> ids;
            QList<T*> objects;
        };
        auto binding = std::make_shared<Binding>();
        binding->ids = ids;
        binding->objects.reserve(ids.size());
        m_reading = true;
        const auto bindSome = [&context, binding](qsizetype budgetNs) {
            QElapsedTimer clock;
            clock.start();
            const qsizetype total = binding->ids.size();
            qsizetype next = binding->objects.size();
            while (next < total) {
                // The clock is read only every few objects: reading it costs more than making one.
                const qsizetype end = std::min(total, next + 64);
                for (; next < end; ++next)
                    binding->objects.append(objectOf<T>(context, binding->ids.at(next)));
                if (next < total && clock.nsecsElapsed() >= budgetNs)
                    return false;
            }
            return true;
        };
        bindSlices(m_link, m_started, bindSome, [binding, bound = std::move(bound)] { bound(std::move(binding->objects)); });
    }
    // The same without the records gone meanwhile (deleted, or no longer of the type or in the store).
    template <typename T> static QList<T*> liveObjectsOf(ObjectContext& context, const QList<ObjectID>& ids)
    {
        QList<T*> objects;
        objects.reserve(ids.size());
        for (const ObjectID& id : ids) {
            T* object = id.entity() ? ManagedObject::as<T>(context.objectWithID(id)) : nullptr;
            if (object && object->isValid() && !object->isDeleted())
                objects.append(object);
        }
        return objects;
    }

    // Resets the context on its own thread. After a large reading the memory its objects took is
    // handed back to the system (`trimSoon`): left to the allocator it stays with the reading's
    // thread, which reads again only much later, if ever.
    static void forget(ObjectContext& context)
    {
        const bool large = context.registeredObjectCount() >= largeReading;
        context.reset();
        if (large)
            trimSoon();
    }

    // Hands the allocator's free memory back to the system once large readings have paused for a
    // moment, on a thread of the global pool; callable from any thread. The trim holds each heap's
    // lock while it walks it (tens of milliseconds after a large reading), and the interface thread
    // freeing a result of the reading waits on that lock: so no trim lies between a reading and
    // its delivery, and several readings in a row are trimmed once.
    static void trimSoon();
    // Tests shorten the pause and count the trims.
    static void setTrimPauseMs(int milliseconds);
    static int trimsDone();

    // Waits for the readings whose owners went while they were under way (each asked to stop at its
    // next batch when it was left), and drops their contexts:
    // those of `store` before it goes (all of them with none given), before the store closes, and
    // when the application ends. A reading left running reads its store to the end, however late
    // a busy machine gives its thread a processor.
    static void waitForLeftReadings(const PersistentStore* store = nullptr);

    // A reading was started and its result has not been delivered yet.
    bool isReading() const { return m_reading; }
    // The reading under way delivers nothing.
    void drop()
    {
        ++m_started;
        m_reading = false;
    }

    // The work of the interface thread in one slice of `bindInTurns`: 4 ms, which a busy machine
    // stretches to a few times that. Tests shorten it to see a binding spread over many turns.
    static void setBindingSliceNs(qsizetype nanoseconds);

private:
    static constexpr qsizetype largeReading = 10000;

    // Runs `slice` once per turn of the interface thread's event loop until it says it is done, then
    // `finish`, as long as the reading of `number` is the owner's latest one.
    static void bindSlices(std::weak_ptr<BackgroundReading*> link, quint64 number,
        std::function<bool(qsizetype budgetNs)> slice, std::function<void()> finish);

    // The context goes once its reading is done (asked to stop at its next batch): its thread frees
    // what it read, closes its connection and ends, and then the interface thread deletes it, with
    // nothing left to wait for.
    // Ending a thread on the interface thread would wait for it to be given a processor, which a
    // busy machine makes tens of milliseconds. At the latest the context goes when the application
    // ends, which waits for the readings still under way rather than pull the store from under them.
    static void retire(ObjectContext* context);

    PersistentStore* m_store;
    QString m_name;
    std::unique_ptr<ObjectContext> m_context;
    std::shared_ptr<BackgroundReading*> m_link = std::make_shared<BackgroundReading*>(this);
    quint64 m_started = 0;
    bool m_reading = false;
};
