// The objects a context holds, by identity: the context's identity map.
#pragma once

#include "store/ObjectID.h"

#include <QList>

#include <cstdint>
#include <memory>

class ManagedObject;

// An open-addressing table of object pointers with the hash of each identity beside it. A fetch of
// tens of thousands of rows registers each of them: a look-up reads one or two neighbouring entries
// and the object itself only where the hash matches; growing moves entries without reading objects.
// An object is registered under its own identity (ManagedObject::objectID()) and removed before
// that identity changes.
class ObjectRegistry
{
public:
    ObjectRegistry() = default;
    ObjectRegistry(const ObjectRegistry &) = delete;
    ObjectRegistry &operator=(const ObjectRegistry &) = delete;

    // The object registered under `id`, or null.
    ManagedObject *value(const ObjectID &id) const;
    // Registers `object` under `id`, replacing what was registered under it.
    void insert(const ObjectID &id, ManagedObject *object);
    // The object registered under `id`; when there is none, registers and returns what `make()`
    // returns (an object whose identity is `id`).
    template <typename Make>
    ManagedObject *findOrInsert(const ObjectID &id, Make make)
    {
        const quint64 hash = hashOf(id);
        qsizetype at = find(id, hash);
        if (at >= 0 && m_entries[size_t(at)].object)
            return m_entries[size_t(at)].object;
        ManagedObject *object = make();
        place(hash, object);
        return object;
    }
    void remove(const ObjectID &id);
    void clear();
    qsizetype size() const { return m_size; }
    // Every registered object, in no particular order.
    QList<ManagedObject *> values() const;

private:
    struct Entry
    {
        quint64 hash;
        ManagedObject *object; // null: the entry is free
    };

    static quint64 hashOf(const ObjectID &id)
    {
        // The row key (or the temporary number, apart from every row key) with the entity's
        // address, spread over all bits by one multiplication; the index takes the top bits.
        const quint64 key = id.isTemporary() ? (id.temporaryNumber() | (quint64(1) << 63)) : quint64(id.primaryKey());
        const auto entity = quint64(reinterpret_cast<std::uintptr_t>(id.entity()));
        return (key ^ ((entity << 32) | (entity >> 32))) * 0x9E3779B97F4A7C15ULL;
    }
    size_t indexOf(quint64 hash) const { return size_t(hash >> m_shift); }
    // The entry holding `id`, or the free entry where it would go; -1 while the table is empty.
    qsizetype find(const ObjectID &id, quint64 hash) const;
    // Places a new entry, growing the table first when it is half full.
    void place(quint64 hash, ManagedObject *object);
    void grow();

    std::unique_ptr<Entry[]> m_entries;
    size_t m_capacity = 0; // a power of two, or 0
    int m_shift = 64;
    qsizetype m_size = 0;
};
