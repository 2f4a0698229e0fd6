// The object model: entities with their attributes and relationships, read by the store and by
// everything that works on records generically (backup, restore, the expense change recorder).
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <vector>

class ManagedObject;
class ObjectContext;
class EntityDescription;

enum class AttributeType {
    String,
    Date,
    UUID,
    Binary,
    Boolean,
    Integer32,
    Integer64,
    Double,
};

enum class DeleteRule {
    Nullify,
    Cascade,
    Deny,
};

// One property of an entity: an attribute, a to-one or a to-many relationship.
struct PropertyDescription
{
    enum class Kind { Attribute, ToOne, ToMany };

    QString name;
    Kind kind = Kind::Attribute;
    int index = -1;          // position among all properties of the entity
    int slot = -1;           // position in an object's value row (attributes and to-one)
    int toManyIndex = -1;    // position among the to-many relationships

    // Attributes
    AttributeType type = AttributeType::String;
    bool isOptional = false;
    // Large binary data that is loaded only when read and released after a save.
    bool isLazy = false;

    // Relationships
    QString destinationName;
    QString inverseName;
    DeleteRule deleteRule = DeleteRule::Nullify;
    const EntityDescription *destination = nullptr;
    const PropertyDescription *inverse = nullptr;

    bool isAttribute() const { return kind == Kind::Attribute; }
    bool isToOne() const { return kind == Kind::ToOne; }
    bool isToMany() const { return kind == Kind::ToMany; }
    bool isRelationship() const { return kind != Kind::Attribute; }
    // Stored in a column of the entity's table.
    bool hasColumn() const { return (isAttribute() && !isLazy) || isToOne(); }
};

class EntityDescription
{
public:
    // Makes an object of the entity's class in the objectSize() bytes at `place`.
    using Constructor = ManagedObject *(*)(void *place, const EntityDescription &, ObjectContext *);

    class Builder;

    const QString &name() const { return m_name; }
    const EntityDescription *superentity() const { return m_superentity; }
    // The entity or one of its sub-entities.
    bool isKindOf(const EntityDescription &other) const;

    const std::vector<PropertyDescription> &properties() const { return m_properties; }
    const PropertyDescription *property(QStringView name) const;
    const PropertyDescription &property(int index) const { return m_properties[size_t(index)]; }
    QList<const PropertyDescription *> attributes() const;
    QList<const PropertyDescription *> relationships() const;
    QList<const PropertyDescription *> lazyAttributes() const;
    // Attribute and to-one properties in the order of an object's value row.
    const std::vector<const PropertyDescription *> &slots() const { return m_slots; }
    const std::vector<const PropertyDescription *> &toManyRelationships() const { return m_toMany; }
    int slotCount() const { return int(m_slots.size()); }
    // Column sets that the store indexes besides `id` and the to-one columns.
    const QList<QStringList> &indexes() const { return m_indexes; }

    // What the model tells the store about the entity beyond its table. None of it passes to
    // sub-entities: each names its own.
    // The record as a sentence starts with it ("Die Rechnung"), for conflict messages; empty when
    // the model names none.
    const QString &recordName() const { return m_recordName; }
    // Date attributes that hold a calendar day; the save path keeps them at 12:00 of that day.
    const QStringList &dateOnlyAttributes() const { return m_dateOnlyAttributes; }
    // Attributes whose change a save writes only over the value the saving context read: when
    // another context or process stored a different value meanwhile, the save fails as a conflict
    // and writes nothing. For values that guard work done once.
    bool isComparedOnSave(const QString &attribute) const { return m_comparedOnSave.contains(attribute); }

    // The bytes an object of the entity's class takes, and making one there (see ObjectArena).
    size_t objectSize() const { return m_objectSize; }
    ManagedObject *makeObject(void *place, ObjectContext *context) const;

private:
    friend class ObjectModel;
    QString m_name;
    const EntityDescription *m_superentity = nullptr;
    QString m_superentityName;
    std::vector<PropertyDescription> m_properties;
    std::vector<const PropertyDescription *> m_slots;
    std::vector<const PropertyDescription *> m_toMany;
    QHash<QString, int> m_propertyIndex;
    QList<QStringList> m_indexes;
    QString m_recordName;
    QStringList m_dateOnlyAttributes;
    QStringList m_comparedOnSave;
    size_t m_objectSize = 0;
    Constructor m_constructor = nullptr;
};

class EntityDescription::Builder
{
public:
    explicit Builder(QString name);

    Builder &attribute(QString name, AttributeType type, bool optional = false, bool lazy = false);
    Builder &toOne(QString name, QString destination, QString inverse, DeleteRule rule = DeleteRule::Nullify);
    Builder &toMany(QString name, QString destination, QString inverse, DeleteRule rule = DeleteRule::Nullify);
    // A sub-entity takes over all properties of its super-entity and adds none.
    Builder &inherits(const EntityDescription &superentity);
    Builder &index(QStringList columns);
    Builder &recordName(QString name);
    Builder &dateOnly(QStringList attributes);
    Builder &comparedOnSave(QStringList attributes);
    template <typename T>
    Builder &objectClass()
    {
        static_assert(alignof(T) <= alignof(std::max_align_t));
        m_entity.m_objectSize = sizeof(T);
        m_entity.m_constructor = [](void *place, const EntityDescription &entity, ObjectContext *context) -> ManagedObject * {
            return new (place) T(entity, context);
        };
        return *this;
    }

    EntityDescription build();

private:
    Builder &relationship(PropertyDescription::Kind kind, QString name, QString destination, QString inverse, DeleteRule rule);
    EntityDescription m_entity;
};

// All entities of one store, with relationships resolved and a version for the schema.
class ObjectModel
{
public:
    ObjectModel(int version, QList<const EntityDescription *> entities);

    int version() const { return m_version; }
    const QList<const EntityDescription *> &entities() const { return m_entities; }
    const EntityDescription *entity(QStringView name) const;

private:
    int m_version;
    QList<const EntityDescription *> m_entities;
};
