// The objects a context holds, by identity.
#include "store/ObjectRegistry.h"

#include "store/ManagedObject.h"

#include <bit>
#include <utility>

ManagedObject *ObjectRegistry::value(const ObjectID &id) const
{
    const qsizetype at = find(id, hashOf(id));
    return at >= 0 ? m_entries[size_t(at)].object : nullptr;
}

void ObjectRegistry::insert(const ObjectID &id, ManagedObject *object)
{
    Q_ASSERT(object);
    const quint64 hash = hashOf(id);
    const qsizetype at = find(id, hash);
    if (at >= 0 && m_entries[size_t(at)].object)
        m_entries[size_t(at)].object = object;
    else
        place(hash, object);
}

qsizetype ObjectRegistry::find(const ObjectID &id, quint64 hash) const
{
    if (!m_capacity)
        return -1;
    const size_t mask = m_capacity - 1;
    for (size_t at = indexOf(hash);; at = (at + 1) & mask) {
        const Entry &entry = m_entries[at];
        // The object is read only where the hash matches: it confirms the identity.
        if (!entry.object || (entry.hash == hash && entry.object->objectID() == id))
            return qsizetype(at);
    }
}

void ObjectRegistry::place(quint64 hash, ManagedObject *object)
{
    if (size_t(m_size + 1) * 2 > m_capacity)
        grow();
    const size_t mask = m_capacity - 1;
    size_t at = indexOf(hash);
    while (m_entries[at].object)
        at = (at + 1) & mask;
    m_entries[at] = Entry{hash, object};
    ++m_size;
}

void ObjectRegistry::grow()
{
    const size_t capacity = m_capacity ? m_capacity * 2 : 64;
    std::unique_ptr<Entry[]> old = std::exchange(m_entries, std::make_unique<Entry[]>(capacity));
    const size_t oldCapacity = std::exchange(m_capacity, capacity);
    m_shift = 64 - std::countr_zero(capacity);
    const size_t mask = capacity - 1;
    for (size_t i = 0; i < oldCapacity; ++i) {
        if (!old[i].object)
            continue;
        size_t at = indexOf(old[i].hash);
        while (m_entries[at].object)
            at = (at + 1) & mask;
        m_entries[at] = old[i];
    }
}

void ObjectRegistry::remove(const ObjectID &id)
{
    qsizetype found = find(id, hashOf(id));
    if (found < 0 || !m_entries[size_t(found)].object)
        return;
    // Entries after the freed one move back into it when it lies on their way from their own
    // place, so that every entry stays reachable without markers of removed ones.
    const size_t mask = m_capacity - 1;
    size_t hole = size_t(found);
    for (size_t at = (hole + 1) & mask; m_entries[at].object; at = (at + 1) & mask) {
        const size_t home = indexOf(m_entries[at].hash);
        // The distance from its own place to where it is, against that to the hole.
        if (((at - home) & mask) >= ((at - hole) & mask)) {
            m_entries[hole] = m_entries[at];
            hole = at;
        }
    }
    m_entries[hole] = Entry{0, nullptr};
    --m_size;
}

void ObjectRegistry::clear()
{
    m_entries.reset();
    m_capacity = 0;
    m_shift = 64;
    m_size = 0;
}

QList<ManagedObject *> ObjectRegistry::values() const
{
    QList<ManagedObject *> objects;
    objects.reserve(m_size);
    for (size_t i = 0; i < m_capacity; ++i) {
        if (m_entries[i].object)
            objects.append(m_entries[i].object);
    }
    return objects;
}
