// The base of every stored object: values by slot, change tracking and relationships.
#include "store/ManagedObject.h"

#include "store/LogCategories.h"
#include "store/ObjectContext.h"



// Keeps one object's values by slot together with what has changed since the last save, and leaves
// reading the store and linking objects to its context. Reads pass through loadSlot(), which has
// the context fetch what is not yet in memory. Attribute writes end in setSlotValue(), which
// remembers the committed value and tells the context; relationship writes end in the context's
// setToOne(), a to-many one by way of each member's inverse. The flags steer all of this: an
// object starts with none set and so is a fault, an inserted one has no committed values, and one
// that is gone takes no more writes.
ManagedObject::ManagedObject(const EntityDescription &entity, ObjectContext *context)
    : m_entity(&entity), m_context(context)
{
}

ManagedObject::~ManagedObject() = default;

ObjectID ManagedObject::objectID() const
{
    // A primary key of 0 means that none has been given yet, so the ID changes from temporary to
    // permanent once one is set.
    return m_primaryKey ? ObjectID::permanent(*m_entity, m_primaryKey) : ObjectID::temporary(*m_entity, m_temporaryNumber);
}

bool ManagedObject::isUpdated() const
{
    if (m_flags & (Inserted | Deleted))
        return false;
    // The hash can exist and be empty, after a value was set back to its committed one; that is no
    // change.
    if (m_original && !m_original->isEmpty())
        return true;
    if (m_toMany) {
        for (bool changed : m_toMany->changed) {
            if (changed)
                return true;
        }
    }
    return false;
}

void ManagedObject::loadSlot(int slot) const
{
    // A row that is gone has nothing more to read: the object answers with what it kept.
    if (m_flags & Gone)
        return;
    // Reading is const to callers, yet the first read fills the object.
    auto *self = const_cast<ManagedObject *>(this);
    if (!(m_flags & Loaded))
        m_context->fireFault(self);
    // Firing the fault does not promise large data, so a lazy slot is checked on its own and read
    // only when asked for.
    if (m_entity->slots()[size_t(slot)]->isLazy && !m_loadedSlots.test(size_t(slot)))
        m_context->loadLazyValue(self, slot);
}

QVariant ManagedObject::slotValue(int slot) const
{
    loadSlot(slot);
    return m_values.get(slot);
}

void ManagedObject::setSlotValue(int slot, const QVariant &value)
{
    // The value could not be saved any more, so the write is logged, reported to the context and
    // dropped.
    if (m_flags & Gone) {
        qCWarning(lcStore) << "Wert eines gelöschten Objekts nicht gesetzt:" << m_entity->name()
                           << m_entity->slots()[size_t(slot)]->name;
        m_context->noteLostWrite(this);
        return;
    }
    // Must come before the comparison below, as both that and the remembered committed value need
    // the stored row.
    if (!(m_flags & Loaded))
        m_context->fireFault(this);
    const PropertyDescription &property = *m_entity->slots()[size_t(slot)];
    // A new object keeps no committed values and saves every value it holds: it takes the value
    // without comparing it with the one it replaces, as an equal one changes nothing either.
    if ((m_flags & Inserted) && !property.isLazy) {
        m_values.set(slot, value);
        m_loadedSlots.set(size_t(slot), true);
        m_context->noteChanged(this);
        return;
    }
    // False only for large data not yet read. Its old value is unknown, so any write to it counts
    // as a change, even one with equal content.
    const bool lazyLoaded = !property.isLazy || m_loadedSlots.test(size_t(slot));
    if (lazyLoaded && m_values.get(slot) == value)
        return;
    if (!(m_flags & Inserted)) {
        // Only the first change records the committed value: after 3, 5, 7 the hash still holds 3.
        if (!m_original)
            m_original = std::make_unique<QHash<int, QVariant>>();
        // Large data is not read just to remember it: its committed value stays in the store.
        if (!m_original->contains(slot))
            m_original->insert(slot, lazyLoaded ? m_values.get(slot) : QVariant());
    }
    m_values.set(slot, value);
    m_loadedSlots.set(size_t(slot), true);
    if (m_original && !property.isLazy) {
        const auto it = m_original->constFind(slot);
        if (it != m_original->cend() && *it == value)
            m_original->erase(it);
    }
    m_context->noteChanged(this);
}

QVariant ManagedObject::primitiveValue(int propertyIndex) const
{
    const PropertyDescription &property = m_entity->property(propertyIndex);
    // To-one relationships are allowed, since toOneValue() reads through here; a to-many one has
    // no single slot value.
    Q_ASSERT(!property.isToMany());
    return slotValue(property.slot);
}

namespace {

// Whether a value already has the form its attribute keeps, so that it is taken without a copy.
bool isCanonicalAttributeValue(AttributeType type, const QVariant &value)
{
    // An absent value is right for every type.
    if (!value.isValid())
        return true;
    // The type must match exactly: an Int meant for an Integer64 attribute is converted first,
    // although the number would fit. UUID values are always sent through the conversion.
    switch (type) {
    case AttributeType::String: return value.typeId() == QMetaType::QString;
    case AttributeType::Date: return value.metaType() == QMetaType::fromType<Date>();
    case AttributeType::Binary: return value.typeId() == QMetaType::QByteArray;
    case AttributeType::Boolean: return value.typeId() == QMetaType::Bool;
    case AttributeType::Integer32: return value.typeId() == QMetaType::Int;
    case AttributeType::Integer64: return value.typeId() == QMetaType::LongLong;
    case AttributeType::Double: return value.typeId() == QMetaType::Double;
    case AttributeType::UUID: break;
    }
    return false;
}

} // namespace

void ManagedObject::setPrimitiveValue(int propertyIndex, const QVariant &value)
{
    const PropertyDescription &property = m_entity->property(propertyIndex);
    // Stricter than reading: a relationship must be set through the context, not written straight
    // into its slot.
    Q_ASSERT(property.isAttribute());
    if (isCanonicalAttributeValue(property.type, value))
        setSlotValue(property.slot, value);
    else
        setSlotValue(property.slot, canonicalAttributeValue(property.type, value));
}

ManagedObject *ManagedObject::toOneValue(int propertyIndex) const
{
    return primitiveValue(propertyIndex).value<ManagedObject *>();
}

void ManagedObject::setToOneValue(int propertyIndex, ManagedObject *value)
{
    m_context->setToOne(this, m_entity->property(propertyIndex), value);
}

QList<ManagedObject *> ManagedObject::toManyValue(int propertyIndex) const
{
    return m_context->toManyMembers(const_cast<ManagedObject *>(this), m_entity->property(propertyIndex));
}

void ManagedObject::addToManyValue(int propertyIndex, ManagedObject *member)
{
    const PropertyDescription &property = m_entity->property(propertyIndex);
    // The link is written on the member's side. Its inverse holds one object, so adding a member
    // here takes it away from the one it pointed to before.
    if (member && property.inverse)
        m_context->setToOne(member, *property.inverse, this);
}

void ManagedObject::removeToManyValue(int propertyIndex, ManagedObject *member)
{
    const PropertyDescription &property = m_entity->property(propertyIndex);
    // A member that points elsewhere is left alone; otherwise removing it here would cut its link
    // to another object.
    if (member && property.inverse && member->toOneValue(property.inverse->index) == this)
        m_context->setToOne(member, *property.inverse, nullptr);
}

void ManagedObject::setToManyValue(int propertyIndex, const QList<ManagedObject *> &members)
{
    // Taken before any change, so both loops compare with the members held at the start. Going
    // from {a, b} to {b, c} removes a, adds c and does not touch b. The order of the new list is
    // not passed on.
    const QList<ManagedObject *> current = toManyValue(propertyIndex);
    for (ManagedObject *member : current) {
        if (!members.contains(member))
            removeToManyValue(propertyIndex, member);
    }
    for (ManagedObject *member : members) {
        if (!current.contains(member))
            addToManyValue(propertyIndex, member);
    }
}

ManagedObject::ToManyState &ManagedObject::toManyState() const
{
    // Made on first use, so that objects whose to-many relationships are never touched do not pay
    // for it. Both lists follow the order of toManyRelationships(), on which changedKeys() relies
    // to find the names.
    if (!m_toMany) {
        m_toMany = std::make_unique<ToManyState>();
        m_toMany->members.resize(m_entity->toManyRelationships().size());
        m_toMany->changed.resize(m_entity->toManyRelationships().size(), false);
    }
    return *m_toMany;
}

QVariant ManagedObject::value(const PropertyDescription &property) const
{
    if (property.isToMany())
        return QVariant::fromValue(toManyValue(property.index));
    return slotValue(property.slot);
}

void ManagedObject::setValue(const PropertyDescription &property, const QVariant &value)
{
    switch (property.kind) {
    case PropertyDescription::Kind::Attribute:
        setSlotValue(property.slot, canonicalAttributeValue(property.type, value));
        return;
    case PropertyDescription::Kind::ToOne:
        // An absent value reads as null here and so clears the relationship.
        m_context->setToOne(this, property, value.value<ManagedObject *>());
        return;
    case PropertyDescription::Kind::ToMany:
        // An absent value reads as an empty list, which removes all members.
        setToManyValue(property.index, value.value<QList<ManagedObject *>>());
        return;
    }
}

QVariant ManagedObject::value(QStringView key) const
{
    const PropertyDescription *property = m_entity->property(key);
    if (!property) {
        qCWarning(lcStore) << "Unbekannte Eigenschaft" << key << "von" << m_entity->name();
        // The caller gets the same invalid value as for an absent one; only the log tells them
        // apart.
        return {};
    }
    return value(*property);
}

void ManagedObject::setValue(QStringView key, const QVariant &newValue)
{
    const PropertyDescription *property = m_entity->property(key);
    if (!property) {
        qCWarning(lcStore) << "Unbekannte Eigenschaft" << key << "von" << m_entity->name();
        return;
    }
    setValue(*property, newValue);
}

QVariantMap ManagedObject::dictionaryWithValues(const QStringList &keys) const
{
    QVariantMap result;
    // An unknown key still gets an entry, with an invalid value, whereas committedValues() leaves
    // it out.
    for (const QString &key : keys)
        result.insert(key, value(key));
    return result;
}

QStringList ManagedObject::changedKeys() const
{
    QStringList keys;
    // For a new object every property counts as changed, whether it was set or not.
    if (m_flags & Inserted) {
        for (const PropertyDescription &property : m_entity->properties())
            keys.append(property.name);
        return keys;
    }
    if (m_original) {
        // The keys come in hash order, not in the order of declaration.
        for (auto it = m_original->cbegin(); it != m_original->cend(); ++it)
            keys.append(m_entity->slots()[size_t(it.key())]->name);
    }
    if (m_toMany) {
        for (size_t i = 0; i < m_toMany->changed.size(); ++i) {
            if (m_toMany->changed[i])
                keys.append(m_entity->toManyRelationships()[i]->name);
        }
    }
    return keys;
}

QVariantMap ManagedObject::changedValues() const
{
    QVariantMap result;
    // Empty for a new object, although changedKeys() names all its properties.
    if (m_flags & Inserted)
        return result;
    for (const QString &key : changedKeys())
        result.insert(key, value(key));
    return result;
}

QVariant ManagedObject::committedValue(const PropertyDescription &property) const
{
    if (m_flags & Inserted)
        return {};
    if (property.isToMany())
        return value(property);
    if (m_original) {
        const auto it = m_original->constFind(property.slot);
        // The remembered value of large data may be the invalid one put there unread, so the store
        // is asked instead.
        if (it != m_original->cend())
            return property.isLazy ? m_context->committedValueFromStore(const_cast<ManagedObject *>(this), property) : *it;
    }
    // Without a remembered value the slot is unchanged, so its present value is the committed one.
    return slotValue(property.slot);
}

QVariantMap ManagedObject::committedValues(const QStringList &keys) const
{
    QVariantMap result;
    if (keys.isEmpty()) {
        // Slots cover attributes and to-one relationships, so to-many ones appear only when named.
        for (const PropertyDescription *slot : m_entity->slots())
            result.insert(slot->name, committedValue(*slot));
        return result;
    }
    for (const QString &key : keys) {
        if (const PropertyDescription *property = m_entity->property(key))
            result.insert(key, committedValue(*property));
    }
    return result;
}

bool ManagedObject::hasLoadedValue(QStringView key) const
{
    const PropertyDescription *property = m_entity->property(key);
    // Only looks at what is in memory and never fires the fault, so asking costs no read.
    if (!property || property->isToMany() || !(m_flags & Loaded))
        return false;
    // test() does not check its range, so the slot is compared with the size first.
    if (size_t(property->slot) >= m_loadedSlots.size())
        return false;
    return !property->isLazy || m_loadedSlots.test(size_t(property->slot));
}
