// What a caller keeps between taking a change snapshot of a context and rolling back to it.
#pragma once

#include <QHash>
#include <QSet>
#include <QVariantMap>

#include <atomic>
#include <memory>

class ManagedObject;

struct ChangeSnapshot
{
    // Ends once the context's queue has finished the piece of work that took the snapshot.
    struct Turn
    {
        std::atomic<bool> hasEnded{false};
    };

    // Every object that was inserted, updated or deleted (pending) when the snapshot was taken.
    QSet<ManagedObject *> objects;
    // Pending changed values of each updated object, by property name.
    QHash<ManagedObject *, QVariantMap> updatedValues;
    // All persistent values of each inserted object, by property name.
    QHash<ManagedObject *, QVariantMap> insertedValues;
    std::shared_ptr<Turn> turn = std::make_shared<Turn>();
};
