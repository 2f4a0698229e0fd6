// The rows a list has selected for a bulk action: a set of object identifiers.
#pragma once

#include "store/ManagedObject.h"
#include "store/ObjectID.h"

#include <QList>
#include <QSet>

struct ListSelection
{
    QSet<ObjectID> ids;

    bool contains(const ObjectID &id) const { return ids.contains(id); }
    bool isEmpty() const { return ids.isEmpty(); }
    qsizetype count() const { return ids.size(); }
    void toggle(const ObjectID &id);
    void clear() { ids.clear(); }

    // True when the list is not empty and every identifier is selected: the state of a
    // select-all control over the visible rows, which never shows "all" for an empty list.
    bool containsAll(const QList<ObjectID> &visible) const;
    // Select all shows every visible row selected; pressed again it clears them.
    void toggleAll(const QList<ObjectID> &visible);

    // The visible objects that are selected, in the order of the list.
    template <typename T>
    QList<T *> selectedObjects(const QList<T *> &visible) const
    {
        QList<T *> selected;
        for (T *object : visible) {
            if (object && ids.contains(object->objectID()))
                selected.append(object);
        }
        return selected;
    }

    bool operator==(const ListSelection &other) const = default;
};
