// Turns conditions and orders into SQL with bound values, and evaluates them on objects in memory
// the same way, so that stored rows and pending changes give one consistent result.
#pragma once

#include "store/FetchRequest.h"
#include "store/Predicate.h"
#include "store/Result.h"

#include <QList>
#include <QString>
#include <QVariant>

class EntityDescription;
class ManagedObject;
struct PropertyDescription;

namespace FetchCompiler {

// A key path of one property, or of a to-one relationship and a property of its destination.
struct KeyPath
{
    const PropertyDescription *first = nullptr;
    const PropertyDescription *second = nullptr;

    const PropertyDescription *last() const { return second ? second : first; }
};

Result<KeyPath> resolve(const EntityDescription &entity, const QString &keyPath);

// The condition as an SQL expression over the table alias `alias` of `entity`; every leaf gives 0 or 1.
Result<QString> condition(const Predicate &predicate, const EntityDescription &entity, const QString &alias,
                          QVariantList &bindings, int &aliasCounter);
Result<QString> orderBy(const QList<SortDescriptor> &sorts, const EntityDescription &entity, const QString &alias,
                        int &aliasCounter);

// The value of a key path on an object, in the canonical form of its attribute type
// (a to-one relationship reads as ManagedObject*).
QVariant value(ManagedObject *object, const KeyPath &path);
bool evaluate(const Predicate &predicate, ManagedObject *object);
// Negative when `a` sorts before `b`.
int compare(ManagedObject *a, ManagedObject *b, const QList<SortDescriptor> &sorts);

} // namespace FetchCompiler
