// Marked identifiers in the order they were marked; marking again after unmarking moves one to the end.
#pragma once

#include <QList>

template <typename Id>
class OrderedSelection
{
public:
    const QList<Id>& ids() const { return m_ids; }
    bool isEmpty() const { return m_ids.isEmpty(); }
    // Hand-picked selections stay small, so a linear search is enough.
    bool contains(const Id& id) const { return m_ids.contains(id); }
    // Removes the identifier where it stands, or appends it.
    void toggle(const Id& id)
    {
        const qsizetype at = m_ids.indexOf(id);
        if (at >= 0)
            m_ids.removeAt(at);
        else
            m_ids.append(id);
    }
    bool operator==(const OrderedSelection&) const = default;

private:
    QList<Id> m_ids;
};
