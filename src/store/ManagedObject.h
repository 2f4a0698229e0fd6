// The base of every stored object, and the macros that declare an entity once: its table,
// its typed accessors and its access by attribute name.
#pragma once

#include "store/AttributeKinds.h"
#include "store/EntityDescription.h"
#include "store/Error.h"
#include "store/FetchRequest.h"
#include "store/ObjectID.h"
#include "store/SlotValues.h"

#include <QHash>
#include <QList>
#include <QVariant>
#include <QVariantMap>

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

class ObjectContext;
struct FaultBatch;

class ManagedObject
{
public:
    virtual ~ManagedObject();
    ManagedObject(const ManagedObject &) = delete;
    ManagedObject &operator=(const ManagedObject &) = delete;

    const EntityDescription &entity() const { return *m_entity; }
    // The context that owns the object; objects never move between contexts.
    ObjectContext *managedObjectContext() const { return m_context; }
    ObjectID objectID() const;

    bool isInserted() const { return m_flags & Inserted; }
    bool isUpdated() const;
    bool isDeleted() const { return m_flags & Deleted; }
    bool isFault() const { return !(m_flags & Loaded); }
    bool hasChanges() const { return isInserted() || isDeleted() || isUpdated(); }
    // False once the object's row is gone: deleted and saved here, or deleted elsewhere and merged.
    bool isValid() const { return !(m_flags & Gone); }

    // Access by name. A to-one relationship reads as ManagedObject*, a to-many one as
    // QList<ManagedObject*>; absent values are invalid QVariants.
    QVariant value(QStringView key) const;
    void setValue(QStringView key, const QVariant &value);
    QVariant value(const PropertyDescription &property) const;
    void setValue(const PropertyDescription &property, const QVariant &value);
    QVariantMap dictionaryWithValues(const QStringList &keys) const;
    // Properties changed since the last save or fetch, with their present values.
    QVariantMap changedValues() const;
    QStringList changedKeys() const;
    // The values last read from or written to the store, for the given keys (all attributes and
    // to-one relationships when empty).
    QVariantMap committedValues(const QStringList &keys = {}) const;
    QVariant committedValue(const PropertyDescription &property) const;
    // Whether an attribute's value is in memory: large data is read on first use and let go after a save.
    bool hasLoadedValue(QStringView key) const;

    template <typename T>
    static const T *as(const ManagedObject *object)
    {
        return object && object->entity().isKindOf(T::entityDescription()) ? static_cast<const T *>(object) : nullptr;
    }
    template <typename T>
    static T *as(ManagedObject *object)
    {
        return object && object->entity().isKindOf(T::entityDescription()) ? static_cast<T *>(object) : nullptr;
    }

protected:
    ManagedObject(const EntityDescription &entity, ObjectContext *context);

    // Sets the insert defaults of a new object. Runs only for objects inserted without an `id`.
    virtual void awakeFromInsert() {}
    // Refuses the deletion of the object with a rule error; checked when the deletion is saved.
    virtual std::optional<Error> validateForDelete() const { return std::nullopt; }
    // Refuses the saved changes of an existing object with a rule error; checked when they are saved.
    virtual std::optional<Error> validateForUpdate() const { return std::nullopt; }
    // Refuses a new object with a rule error; checked when it is saved.
    virtual std::optional<Error> validateForInsert() const { return std::nullopt; }

    QVariant primitiveValue(int propertyIndex) const;
    // An attribute's value as its C++ type, read without a QVariant; none when absent.
    template <typename T>
    std::optional<T> typedPrimitiveValue(int propertyIndex) const
    {
        const int slot = m_entity->property(propertyIndex).slot;
        loadSlot(slot);
        return m_values.typed<T>(slot);
    }
    // Whether a text attribute holds exactly this text; cheaper than reading it for a comparison.
    bool primitiveTextEquals(int propertyIndex, QStringView text) const
    {
        const int slot = m_entity->property(propertyIndex).slot;
        loadSlot(slot);
        return m_values.textEquals(slot, text);
    }
    void setPrimitiveValue(int propertyIndex, const QVariant &value);
    ManagedObject *toOneValue(int propertyIndex) const;
    void setToOneValue(int propertyIndex, ManagedObject *value);
    QList<ManagedObject *> toManyValue(int propertyIndex) const;
    void addToManyValue(int propertyIndex, ManagedObject *member);
    void removeToManyValue(int propertyIndex, ManagedObject *member);
    void setToManyValue(int propertyIndex, const QList<ManagedObject *> &members);

private:
    friend class ObjectContext;

    enum Flag : quint8 {
        Loaded = 0x01,
        Inserted = 0x02,
        Deleted = 0x04,
        Gone = 0x08,
        Awake = 0x10,
        // Gone because another context or process deleted the row: a write to it is lost.
        DeletedElsewhere = 0x20,
    };
    // Which slots hold their value in memory; only large data can lack it. One bit per slot, in the
    // object itself up to 128 slots: a list of its own would cost every object a block of the heap.
    class LoadedSlots
    {
    public:
        void assign(size_t count, bool loaded)
        {
            m_count = quint32(count);
            m_more.reset(count > inlineSlots ? new quint64[(count - inlineSlots + 63) / 64] : nullptr);
            const quint64 fill = loaded ? ~quint64(0) : 0;
            std::fill(std::begin(m_inline), std::end(m_inline), fill);
            if (m_more)
                std::fill(m_more.get(), m_more.get() + (count - inlineSlots + 63) / 64, fill);
        }
        // No slots: also frees what a large entity took.
        void clear() { assign(0, false); }
        size_t size() const { return m_count; }
        bool test(size_t slot) const { return (word(slot) >> (slot % 64)) & 1; }
        void set(size_t slot, bool loaded)
        {
            quint64 &bits = const_cast<quint64 &>(word(slot));
            const quint64 bit = quint64(1) << (slot % 64);
            bits = loaded ? bits | bit : bits & ~bit;
        }

    private:
        static constexpr size_t inlineSlots = 128;
        const quint64 &word(size_t slot) const
        {
            return slot < inlineSlots ? m_inline[slot / 64] : m_more[(slot - inlineSlots) / 64];
        }
        quint64 m_inline[inlineSlots / 64] = {};
        std::unique_ptr<quint64[]> m_more;
        quint32 m_count = 0;
    };

    struct ToManyState
    {
        std::vector<std::optional<QList<ManagedObject *>>> members;
        std::vector<bool> changed;
    };

    QVariant slotValue(int slot) const;
    // Fires the fault and loads large data first, as a read of the slot needs.
    void loadSlot(int slot) const;
    void setSlotValue(int slot, const QVariant &value);
    ToManyState &toManyState() const;

    const EntityDescription *m_entity;
    ObjectContext *m_context;
    qint64 m_primaryKey = 0;
    quint64 m_temporaryNumber = 0;
    quint8 m_flags = 0;
    // Beside the flags, where it takes no room of its own.
    int m_faultBatchIndex = -1;
    // Stored values packed, changed ones beside them: an object costs what its values cost.
    SlotValues m_values;
    LoadedSlots m_loadedSlots;
    // Committed values of the slots changed since the last save, by slot.
    std::unique_ptr<QHash<int, QVariant>> m_original;
    mutable std::unique_ptr<ToManyState> m_toMany;
    std::shared_ptr<FaultBatch> m_faultBatch;
};

Q_DECLARE_METATYPE(ManagedObject *)
Q_DECLARE_METATYPE(QList<ManagedObject *>)

// ---- Entity declaration ----------------------------------------------------------------------
//
// An entity is declared once as a list macro whose items are
//   ATTR(Kind, name, Name)                            an attribute of kind attr::Kind
//   TO_ONE(name, Name, Target, inverse, DeleteRule)    a to-one relationship
//   TO_MANY(name, Name, Target, inverse, DeleteRule)   a to-many relationship
// The class body takes TALLWICK_ENTITY(Class, LIST); the .cpp defines it with
// TALLWICK_DEFINE_ENTITY(Class, LIST, builder-calls), with TW_CLASS defined as the class name.

#define TW_ENTITY_ENUM_ATTR(Kind, name, Name) name,
#define TW_ENTITY_ENUM_REL(name, Name, Target, inverse, rule) name,

#define TW_ENTITY_DECL_ATTR(Kind, name, Name)                                                        \
    ::attr::Kind::Value name() const { return ::attr::Kind::get(typedPrimitiveValue<::attr::Kind::Stored>(int(Prop::name))); } \
    void set##Name(const ::attr::Kind::Value &value) { setPrimitiveValue(int(Prop::name), ::attr::Kind::put(value)); }
#define TW_ENTITY_DECL_ONE(name, Name, Target, inverse, rule) \
    Target *name() const;                                     \
    void set##Name(Target *value);
#define TW_ENTITY_DECL_MANY(name, Name, Target, inverse, rule) \
    QList<Target *> name() const;                              \
    void addTo##Name(Target *value);                           \
    void removeFrom##Name(Target *value);                      \
    void set##Name(const QList<Target *> &values);

#define TALLWICK_ENTITY(Class, LIST)                                                              \
public:                                                                                           \
    enum class Prop : int { LIST(TW_ENTITY_ENUM_ATTR, TW_ENTITY_ENUM_REL, TW_ENTITY_ENUM_REL) }; \
    static const EntityDescription &entityDescription();                                          \
    static FetchRequest fetchRequest() { return FetchRequest(entityDescription()); }              \
    LIST(TW_ENTITY_DECL_ATTR, TW_ENTITY_DECL_ONE, TW_ENTITY_DECL_MANY)                             \
    Class(const EntityDescription &entity, ObjectContext *context) : ManagedObject(entity, context) {}

// A sub-entity with exactly the properties and behaviour of its super-entity.
#define TALLWICK_SUBENTITY(Class, Super)                                             \
public:                                                                              \
    static const EntityDescription &entityDescription();                             \
    static FetchRequest fetchRequest() { return FetchRequest(entityDescription()); } \
    Class(const EntityDescription &entity, ObjectContext *context) : Super(entity, context) {}

#define TW_ENTITY_BUILD_ATTR(Kind, name, Name) \
    .attribute(QStringLiteral(#name), ::attr::Kind::type, ::attr::Kind::optional, ::attr::Kind::lazy)
#define TW_ENTITY_BUILD_ONE(name, Name, Target, inverse, rule) \
    .toOne(QStringLiteral(#name), QStringLiteral(#Target), QStringLiteral(#inverse), DeleteRule::rule)
#define TW_ENTITY_BUILD_MANY(name, Name, Target, inverse, rule) \
    .toMany(QStringLiteral(#name), QStringLiteral(#Target), QStringLiteral(#inverse), DeleteRule::rule)

#define TW_ENTITY_DEF_ATTR(Kind, name, Name)
#define TW_ENTITY_DEF_ONE(name, Name, Target, inverse, rule)                                                 \
    Target *TW_CLASS::name() const { return static_cast<Target *>(toOneValue(int(Prop::name))); }            \
    void TW_CLASS::set##Name(Target *value) { setToOneValue(int(Prop::name), value); }
#define TW_ENTITY_DEF_MANY(name, Name, Target, inverse, rule)                                                \
    QList<Target *> TW_CLASS::name() const                                                                   \
    {                                                                                                        \
        QList<Target *> result;                                                                              \
        const QList<ManagedObject *> members = toManyValue(int(Prop::name));                                 \
        result.reserve(members.size());                                                                      \
        for (ManagedObject *member : members)                                                                \
            result.append(static_cast<Target *>(member));                                                    \
        return result;                                                                                       \
    }                                                                                                        \
    void TW_CLASS::addTo##Name(Target *value) { addToManyValue(int(Prop::name), value); }                    \
    void TW_CLASS::removeFrom##Name(Target *value) { removeToManyValue(int(Prop::name), value); }           \
    void TW_CLASS::set##Name(const QList<Target *> &values)                                                  \
    {                                                                                                        \
        setToManyValue(int(Prop::name), QList<ManagedObject *>(values.begin(), values.end()));               \
    }

#define TALLWICK_DEFINE_ENTITY(Class, LIST, ...)                                                      \
    const EntityDescription &Class::entityDescription()                                               \
    {                                                                                                 \
        static EntityDescription description = EntityDescription::Builder(QStringLiteral(#Class))     \
            LIST(TW_ENTITY_BUILD_ATTR, TW_ENTITY_BUILD_ONE, TW_ENTITY_BUILD_MANY) __VA_ARGS__          \
            .objectClass<Class>()                                                                     \
            .build();                                                                                 \
        return description;                                                                           \
    }                                                                                                 \
    LIST(TW_ENTITY_DEF_ATTR, TW_ENTITY_DEF_ONE, TW_ENTITY_DEF_MANY)

#define TALLWICK_DEFINE_SUBENTITY(Class, Super, ...)                                                  \
    const EntityDescription &Class::entityDescription()                                               \
    {                                                                                                 \
        static EntityDescription description = EntityDescription::Builder(QStringLiteral(#Class))     \
            .inherits(Super::entityDescription()) __VA_ARGS__                                         \
            .objectClass<Class>()                                                                     \
            .build();                                                                                 \
        return description;                                                                           \
    }
