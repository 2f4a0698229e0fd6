// The identity of a stored object.
#include "store/ObjectID.h"

// Each factory sets one number and leaves the other 0; a permanent identity with primaryKey 0
// would read as temporary.
ObjectID ObjectID::permanent(const EntityDescription &entity, qint64 primaryKey)
{
    ObjectID id;
    id.m_entity = &entity;
    id.m_primaryKey = primaryKey;
    return id;
}

ObjectID ObjectID::temporary(const EntityDescription &entity, quint64 number)
{
    ObjectID id;
    id.m_entity = &entity;
    id.m_temporary = number;
    return id;
}
