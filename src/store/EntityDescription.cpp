// The object model: entities, attributes and relationships.
#include "store/EntityDescription.h"

#include <QtGlobal>

// Walks up the super-entities and compares addresses, not names. The links are set by
// ObjectModel's constructor; before that an entity is only a kind of itself.
bool EntityDescription::isKindOf(const EntityDescription &other) const
{
    for (const EntityDescription *entity = this; entity; entity = entity->m_superentity) {
        if (entity == &other)
            return true;
    }
    return false;
}

// The index holds positions, not pointers. The result points into this entity's own property
// vector and lives no longer than that; an unknown name gives null.
const PropertyDescription *EntityDescription::property(QStringView name) const
{
    // The name is looked up in place, not copied into a string of its own.
    const auto it = m_propertyIndex.constFind(QString::fromRawData(name.data(), name.size()));
    return it == m_propertyIndex.cend() ? nullptr : &m_properties[size_t(*it)];
}

// Collected anew on each call, in the order of the property vector, lazy attributes included.
QList<const PropertyDescription *> EntityDescription::attributes() const
{
    QList<const PropertyDescription *> result;
    for (const PropertyDescription &property : m_properties) {
        if (property.isAttribute())
            result.append(&property);
    }
    return result;
}

QList<const PropertyDescription *> EntityDescription::relationships() const
{
    QList<const PropertyDescription *> result;
    for (const PropertyDescription &property : m_properties) {
        if (property.isRelationship())
            result.append(&property);
    }
    return result;
}

QList<const PropertyDescription *> EntityDescription::lazyAttributes() const
{
    QList<const PropertyDescription *> result;
    for (const PropertyDescription &property : m_properties) {
        if (property.isAttribute() && property.isLazy)
            result.append(&property);
    }
    return result;
}

// Needs objectClass() to have been called on the builder, which sets size and constructor
// together. The object is built by placement new, so the memory stays the caller's and the object
// must not be freed with a plain delete.
ManagedObject *EntityDescription::makeObject(void *place, ObjectContext *context) const
{
    Q_ASSERT(m_constructor);
    return m_constructor(place, *this, context);
}

EntityDescription::Builder::Builder(QString name)
{
    m_entity.m_name = std::move(name);
}

// The position, slot and index entry are not set here; build() gives them out once all properties
// are known.
EntityDescription::Builder &EntityDescription::Builder::attribute(QString name, AttributeType type, bool optional, bool lazy)
{
    PropertyDescription property;
    property.name = std::move(name);
    property.kind = PropertyDescription::Kind::Attribute;
    property.type = type;
    property.isOptional = optional;
    property.isLazy = lazy;
    m_entity.m_properties.push_back(std::move(property));
    return *this;
}

// Both ends are kept as names, because the destination may not be described yet and two entities
// can refer to each other. ObjectModel turns the names into pointers.
EntityDescription::Builder &EntityDescription::Builder::relationship(PropertyDescription::Kind kind, QString name,
                                                                  QString destination, QString inverse, DeleteRule rule)
{
    PropertyDescription property;
    property.name = std::move(name);
    property.kind = kind;
    property.destinationName = std::move(destination);
    property.inverseName = std::move(inverse);
    property.deleteRule = rule;
    property.isOptional = true;
    m_entity.m_properties.push_back(std::move(property));
    return *this;
}

EntityDescription::Builder &EntityDescription::Builder::toOne(QString name, QString destination, QString inverse, DeleteRule rule)
{
    return relationship(PropertyDescription::Kind::ToOne, std::move(name), std::move(destination), std::move(inverse), rule);
}

EntityDescription::Builder &EntityDescription::Builder::toMany(QString name, QString destination, QString inverse, DeleteRule rule)
{
    return relationship(PropertyDescription::Kind::ToMany, std::move(name), std::move(destination), std::move(inverse), rule);
}

// Copies the properties as they are at this call, after those already added here; build() numbers
// them anew for this entity.
EntityDescription::Builder &EntityDescription::Builder::inherits(const EntityDescription &superentity)
{
    m_entity.m_superentityName = superentity.name();
    for (const PropertyDescription &property : superentity.m_properties) {
        PropertyDescription copy = property;
        // The super-entity may already belong to a model, so its resolved ends are dropped and
        // looked up again by name for the copy.
        copy.destination = nullptr;
        copy.inverse = nullptr;
        m_entity.m_properties.push_back(std::move(copy));
    }
    // Replaces the whole list, so index() calls for the sub-entity's own columns come after
    // inherits().
    m_entity.m_indexes = superentity.m_indexes;
    return *this;
}

EntityDescription::Builder &EntityDescription::Builder::index(QStringList columns)
{
    m_entity.m_indexes.append(std::move(columns));
    return *this;
}

EntityDescription::Builder &EntityDescription::Builder::recordName(QString name)
{
    m_entity.m_recordName = std::move(name);
    return *this;
}

EntityDescription::Builder &EntityDescription::Builder::dateOnly(QStringList attributes)
{
    m_entity.m_dateOnlyAttributes = std::move(attributes);
    return *this;
}

EntityDescription::Builder &EntityDescription::Builder::comparedOnSave(QStringList attributes)
{
    m_entity.m_comparedOnSave = std::move(attributes);
    return *this;
}

// Moves the entity out, so a builder serves for one build. To-many relationships are numbered
// apart from the rest: attribute a, to-many b, to-one c get indexes 0, 1, 2, with slots 0 for a
// and 1 for c, and toManyIndex 0 for b. A lazy attribute takes a slot too, though it has no
// column.
EntityDescription EntityDescription::Builder::build()
{
    EntityDescription entity = std::move(m_entity);
    int slot = 0;
    int toMany = 0;
    for (size_t i = 0; i < entity.m_properties.size(); ++i) {
        PropertyDescription &property = entity.m_properties[i];
        property.index = int(i);
        if (property.isToMany())
            property.toManyIndex = toMany++;
        else
            property.slot = slot++;
        entity.m_propertyIndex.insert(property.name, int(i));
    }
    // Pointers into the property vector are taken only once it no longer grows.
    for (const PropertyDescription &property : entity.m_properties) {
        if (property.isToMany())
            entity.m_toMany.push_back(&property);
        else
            entity.m_slots.push_back(&property);
    }
    // Returned by elision or move, both of which keep the vector's buffer, so the pointers in
    // m_slots and m_toMany stay valid. A copy of an entity would still point into the properties
    // of its source.
    return entity;
}

ObjectModel::ObjectModel(int version, QList<const EntityDescription *> entities)
    : m_version(version), m_entities(std::move(entities))
{
    // Relationship ends and super-entities are resolved by name once all entities are known.
    for (const EntityDescription *constEntity : std::as_const(m_entities)) {
        // The results are written into the entities themselves, which the model does not own: they
        // must outlive it, and an entity given to two models carries the links of the one
        // constructed last.
        auto *entity = const_cast<EntityDescription *>(constEntity);
        if (!entity->m_superentityName.isEmpty())
            entity->m_superentity = this->entity(entity->m_superentityName);
        for (PropertyDescription &property : entity->m_properties) {
            if (!property.isRelationship())
                continue;
            property.destination = this->entity(property.destinationName);
            Q_ASSERT_X(property.destination, "ObjectModel", qPrintable(property.destinationName));
            // The inverse of an inherited relationship need not point back to it: if A2 inherits
            // "items" from A, A2's "items" has B's "owner" as its inverse, while the inverse of
            // "owner" is A's "items".
            if (property.destination)
                property.inverse = property.destination->property(property.inverseName);
            Q_ASSERT_X(property.inverse, "ObjectModel", qPrintable(property.inverseName));
        }
    }
}

// Compares names one by one in list order and gives null for an unknown name. The constructor
// relies on it while resolving, which works because m_entities is filled before its body runs.
const EntityDescription *ObjectModel::entity(QStringView name) const
{
    for (const EntityDescription *entity : m_entities) {
        if (entity->name() == name)
            return entity;
    }
    return nullptr;
}

