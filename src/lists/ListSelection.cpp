// The rows a list has selected for a bulk action.
#include "lists/ListSelection.h"

// Keeps the selection as a set, where toggleAll asks containsAll whether to clear or add and
// touches only the visible rows, leaving other selected ones alone.
void ListSelection::toggle(const ObjectID &id)
{
    // remove returns false when the identifier was not selected.
    if (!ids.remove(id))
        ids.insert(id);
}

bool ListSelection::containsAll(const QList<ObjectID> &visible) const
{
    if (visible.isEmpty())
        return false;
    for (const ObjectID &id : visible) {
        if (!ids.contains(id))
            return false;
    }
    return true;
}

void ListSelection::toggleAll(const QList<ObjectID> &visible)
{
    if (containsAll(visible)) {
        for (const ObjectID &id : visible)
            ids.remove(id);
        return;
    }
    for (const ObjectID &id : visible)
        ids.insert(id);
}
