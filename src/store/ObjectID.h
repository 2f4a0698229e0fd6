// The identity of a stored object: its entity and its row, or a temporary number before its first save.
#pragma once

#include <QHashFunctions>
#include <QMetaType>

class EntityDescription;

class ObjectID
{
public:
    ObjectID() = default;
    static ObjectID permanent(const EntityDescription &entity, qint64 primaryKey);
    static ObjectID temporary(const EntityDescription &entity, quint64 number);

    const EntityDescription *entity() const { return m_entity; }
    qint64 primaryKey() const { return m_primaryKey; }
    quint64 temporaryNumber() const { return m_temporary; }
    bool isNull() const { return !m_entity; }
    bool isTemporary() const { return m_entity && m_primaryKey == 0; }

    bool operator==(const ObjectID &other) const = default;

private:
    const EntityDescription *m_entity = nullptr;
    qint64 m_primaryKey = 0;
    quint64 m_temporary = 0;
};

inline size_t qHash(const ObjectID &id, size_t seed = 0)
{
    return qHashMulti(seed, id.entity(), id.primaryKey(), id.temporaryNumber());
}

Q_DECLARE_METATYPE(ObjectID)
