// Conditions and orders as SQL, and the same conditions evaluated in memory.
#include "store/FetchCompiler.h"

#include "store/AttributeKinds.h"
#include "store/EntityDescription.h"
#include "store/ManagedObject.h"
#include "store/ObjectID.h"
#include "store/PersistentStore.h"
#include "store/StringFolding.h"

#include <cstring>

namespace FetchCompiler {

namespace {

// The one refusal that resolve, condition and orderBy share, for a path that names nothing as well
// as for one whose property is of the wrong kind for its place.
Error invalidKeyPath(const EntityDescription &entity, const QString &keyPath)
{
    return Error::store(StoreErrorCode::FetchFailed,
                        QStringLiteral("Unbekannter Schlüsselpfad %1 für %2").arg(keyPath, entity.name()));
}

// These kinds are compared as doubles in memory, and a double operand for them is used as given.
// Dates are left out, although they are compared as seconds too, because their operands must first
// become a Date.
bool isNumeric(AttributeType type)
{
    return type == AttributeType::Boolean || type == AttributeType::Integer32 || type == AttributeType::Integer64
        || type == AttributeType::Double;
}

// The primary key that a relationship value stands for; -1 for objects without a row yet.
qint64 relationshipKey(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<ManagedObject *>()) {
        ManagedObject *object = value.value<ManagedObject *>();
        return object && !object->objectID().isTemporary() ? object->objectID().primaryKey() : -1;
    }
    if (value.metaType() == QMetaType::fromType<ObjectID>()) {
        const ObjectID id = value.value<ObjectID>();
        return id.isTemporary() ? -1 : id.primaryKey();
    }
    // A value of any other type ends up as -1 too, so the caller cannot tell it from an object
    // that has no row yet.
    return -1;
}

// A value given in a condition, in the form it is bound with.
QVariant bindable(const PropertyDescription &property, const QVariant &value)
{
    if (!value.isValid())
        return {};
    // A to-one column holds the primary key of its target, so objects and IDs are both reduced to
    // that key.
    if (property.isToOne())
        return qlonglong(relationshipKey(value));
    // A fraction survives even for an integer attribute: against 2.5, a stored 2 is less, a stored
    // 3 is greater and neither is equal. evaluate makes the same exception and the two must stay
    // alike.
    if (isNumeric(property.type) && value.typeId() == QMetaType::Double)
        return value;
    return canonicalAttributeValue(property.type, value);
}

// Compares identity instead of primary keys, because unsaved objects would all share the key -1
// and look like the same target. An operand of any other type matches nothing.
bool sameRelationshipTarget(const QVariant &stored, const QVariant &given)
{
    ManagedObject *object = stored.value<ManagedObject *>();
    if (given.metaType() == QMetaType::fromType<ManagedObject *>())
        return object == given.value<ManagedObject *>();
    if (given.metaType() == QMetaType::fromType<ObjectID>())
        return object && object->objectID() == given.value<ObjectID>();
    return false;
}

int compareBytes(const QByteArray &a, const QByteArray &b)
{
    // The common prefix decides first and the length only after it, so "ab" comes before "abc" and
    // "b" after both. SQLite orders blobs in the same way.
    const int common = std::memcmp(a.constData(), b.constData(), size_t(std::min(a.size(), b.size())));
    if (common != 0)
        return common < 0 ? -1 : 1;
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Both values present; the order SQLite gives them.
int compareValues(AttributeType type, const QVariant &a, const QVariant &b, SortDescriptor::Comparison comparison)
{
    // Both sides go through double so that an integer value can meet a fractional operand.
    if (isNumeric(type)) {
        const double x = a.toDouble();
        const double y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    switch (type) {
    case AttributeType::String: return StringFolding::compare(a.toString(), b.toString(), comparison);
    case AttributeType::Date: {
        const double x = a.value<Date>().secondsSinceReference();
        const double y = b.value<Date>().secondsSinceReference();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case AttributeType::UUID:
        // UUIDs are ordered by their upper-case text without braces, not by the operators of
        // QUuid.
        return StringFolding::compareCodePoints(a.toUuid().toString(QUuid::WithoutBraces).toUpper(),
                                                b.toUuid().toString(QUuid::WithoutBraces).toUpper());
    case AttributeType::Binary: return compareBytes(a.toByteArray(), b.toByteArray());
    // A kind without an order counts as a tie, so compare goes on to its next key.
    default: return 0;
    }
}

// condition passes only the four ordering operators, so the default is not reached from there.
QString sqlOperator(Predicate::Operator op)
{
    switch (op) {
    case Predicate::Operator::Less: return QStringLiteral("<");
    case Predicate::Operator::LessOrEqual: return QStringLiteral("<=");
    case Predicate::Operator::Greater: return QStringLiteral(">");
    case Predicate::Operator::GreaterOrEqual: return QStringLiteral(">=");
    default: return QStringLiteral("=");
    }
}

} // namespace

// Splits at the first dot and follows at most one relationship; in "a.b.c" the rest "b.c" is
// looked up as a single name. A to-many property passes when it stands alone, so callers that need
// a single value must reject it themselves.
Result<KeyPath> resolve(const EntityDescription &entity, const QString &keyPath)
{
    const qsizetype dot = keyPath.indexOf(QLatin1Char('.'));
    KeyPath path;
    path.first = entity.property(dot < 0 ? QStringView(keyPath) : QStringView(keyPath).left(dot));
    if (!path.first)
        return invalidKeyPath(entity, keyPath);
    if (dot < 0)
        return path;
    // pathExpression dereferences the destination without a check and relies on this one.
    if (!path.first->isToOne() || !path.first->destination)
        return invalidKeyPath(entity, keyPath);
    path.second = path.first->destination->property(QStringView(keyPath).mid(dot + 1));
    if (!path.second || path.second->isToMany())
        return invalidKeyPath(entity, keyPath);
    return path;
}

namespace {

QString propertyExpression(const PropertyDescription &property, const EntityDescription &entity, const QString &alias)
{
    // The value of a lazy attribute lies in a side table, one row per owner and attribute. The
    // subselect gives NULL when there is no such row, just as an empty column would.
    if (property.isAttribute() && property.isLazy) {
        return QStringLiteral("(SELECT value FROM %1 WHERE owner = %2.Z_PK AND attribute = '%3')")
            .arg(PersistentStore::largeDataTableName(entity), alias, property.name);
    }
    return alias + QLatin1Char('.') + PersistentStore::quoted(property.name);
}

} // namespace

namespace {

QString pathExpression(const KeyPath &path, const EntityDescription &entity, const QString &alias, int &aliasCounter)
{
    if (!path.second)
        return propertyExpression(*path.first, entity, alias);
    const QString inner = QStringLiteral("k%1").arg(aliasCounter++);
    const EntityDescription &destination = *path.first->destination;
    return QStringLiteral("(SELECT %1 FROM %2 AS %3 WHERE %3.Z_PK = %4.%5)")
        .arg(propertyExpression(*path.second, destination, inner), PersistentStore::tableName(destination), inner,
             alias, PersistentStore::quoted(path.first->name));
}

} // namespace

// Recurses over the predicate tree. Bindings are appended in the order in which their question
// marks appear in the text, so a new leaf must keep both in step. The alias counter runs through
// the whole recursion to keep nested subselects apart. After an error, bindings may already hold
// values of earlier operands and must be discarded.
Result<QString> condition(const Predicate &predicate, const EntityDescription &entity, const QString &alias,
                          QVariantList &bindings, int &aliasCounter)
{
    using Op = Predicate::Operator;
    switch (predicate.op()) {
    case Op::True: return QStringLiteral("1");
    case Op::False: return QStringLiteral("0");
    case Op::And:
    case Op::Or: {
        QStringList parts;
        for (const Predicate &operand : predicate.operands()) {
            auto part = condition(operand, entity, alias, bindings, aliasCounter);
            if (!part)
                return part.error();
            // The parentheses keep the tree's grouping, since AND binds tighter than OR in SQL.
            parts.append(QLatin1Char('(') + part.value() + QLatin1Char(')'));
        }
        return parts.join(predicate.op() == Op::And ? QStringLiteral(" AND ") : QStringLiteral(" OR "));
    }
    case Op::Not: {
        auto part = condition(predicate.operands().first(), entity, alias, bindings, aliasCounter);
        if (!part)
            return part.error();
        // In SQL, NOT NULL is NULL and would drop the row. Leaves therefore answer 0 for a missing
        // column: the negation of "equals 5" then gives 1 for it, as evaluate does.
        return QStringLiteral("NOT (") + part.value() + QLatin1Char(')');
    }
    case Op::Any: {
        const PropertyDescription *relationship = entity.property(predicate.keyPath());
        // The link is stored in the destination's row, in the column of the inverse. Without an
        // inverse there is nothing to join on.
        if (!relationship || !relationship->isToMany() || !relationship->destination || !relationship->inverse)
            return invalidKeyPath(entity, predicate.keyPath());
        const QString inner = QStringLiteral("a%1").arg(aliasCounter++);
        auto part = condition(predicate.operands().first(), *relationship->destination, inner, bindings, aliasCounter);
        if (!part)
            return part.error();
        // The operand is compiled against the destination under its own alias, while the join
        // refers back to the outer one. With no related rows EXISTS gives 0, as the empty loop in
        // evaluate gives false.
        return QStringLiteral("EXISTS (SELECT 1 FROM %1 AS %2 WHERE %2.%3 = %4.Z_PK AND (%5))")
            .arg(PersistentStore::tableName(*relationship->destination), inner,
                 PersistentStore::quoted(relationship->inverse->name), alias, part.value());
    }
    default: break;
    }

    auto resolved = resolve(entity, predicate.keyPath());
    if (!resolved)
        return resolved.error();
    const KeyPath path = resolved.value();
    const PropertyDescription &property = *path.last();
    // A to-many relationship has no column of its own to compare; it can only be asked about
    // through Any.
    if (property.isToMany())
        return invalidKeyPath(entity, predicate.keyPath());
    const QString column = pathExpression(path, entity, alias, aliasCounter);
    const bool isText = property.isAttribute() && property.type == AttributeType::String;
    // Folding options have a meaning for texts only and are dropped for other kinds, here as in
    // evaluate.
    const Predicate::Options options = isText ? predicate.options() : Predicate::Options();
    const bool folds = options != Predicate::Options();
    // The column is folded inside SQLite and the operand here, before binding. tw_fold must
    // therefore give the same result as StringFolding::fold for the same options.
    const QString folded = folds ? QStringLiteral("tw_fold(%1, %2)").arg(column).arg(int(options)) : column;
    auto foldedBinding = [&](const QVariant &value) {
        return folds ? QVariant(StringFolding::fold(value.toString(), options)) : bindable(property, value);
    };

    switch (predicate.op()) {
    case Op::Equal:
        // A comparison with NULL is never true in SQL, so a search for a missing value needs IS
        // NULL and binds nothing.
        if (!predicate.value().isValid())
            return column + QStringLiteral(" IS NULL");
        bindings.append(foldedBinding(predicate.value()));
        // Never NULL (a missing value is simply unequal), and a plain comparison SQLite can answer
        // from an index on the column.
        if (!folds)
            return QStringLiteral("(%1 = ? AND %1 IS NOT NULL)").arg(column);
        return QStringLiteral("coalesce(%1 = ?, 0)").arg(folded);
    case Op::NotEqual:
        if (!predicate.value().isValid())
            return column + QStringLiteral(" IS NOT NULL");
        bindings.append(foldedBinding(predicate.value()));
        // A missing value counts as unequal to every given one. A bare <> would give NULL for it
        // and lose the row.
        return QStringLiteral("(%1 IS NULL OR %2 <> ?)").arg(column, folded);
    case Op::Less:
    case Op::LessOrEqual:
    case Op::Greater:
    case Op::GreaterOrEqual:
        // Nothing is less or greater than a missing operand; evaluate answers false here too.
        if (!predicate.value().isValid())
            return QStringLiteral("0");
        // Ordering ignores the folding options: the plain column is compared with an unfolded
        // operand, as evaluate does with the Binary comparison.
        bindings.append(bindable(property, predicate.value()));
        // Never NULL, and a range SQLite can answer from an index on the column.
        return QStringLiteral("(%1 %2 ? AND %1 IS NOT NULL)").arg(column, sqlOperator(predicate.op()));
    case Op::BeginsWith:
    case Op::Contains:
        if (!isText)
            return invalidKeyPath(entity, predicate.keyPath());
        bindings.append(StringFolding::fold(predicate.value().toString(), options));
        // instr counts from 1 and gives 0 when nothing is found. In "abc" the term "b" is at 2, so
        // it is contained but does not begin the text. Unlike with LIKE, % and _ in the term are
        // ordinary characters.
        return predicate.op() == Op::BeginsWith ? QStringLiteral("coalesce(instr(%1, ?) = 1, 0)").arg(folded)
                                                : QStringLiteral("coalesce(instr(%1, ?) > 0, 0)").arg(folded);
    case Op::In: {
        QStringList marks;
        for (const QVariant &value : predicate.value().toList()) {
            // A NULL in the list would turn every miss into NULL instead of 0. Skipping it before
            // both appends keeps marks and bindings equal in number.
            if (!value.isValid())
                continue;
            bindings.append(bindable(property, value));
            marks.append(QStringLiteral("?"));
        }
        // Nothing usable is left in the list, so no row can match.
        if (marks.isEmpty())
            return QStringLiteral("0");
        // Never NULL, and a plain IN that SQLite answers from an index on the column.
        return QStringLiteral("(%1 IN (%2) AND %1 IS NOT NULL)").arg(column, marks.join(QLatin1Char(',')));
    }
    default: break;
    }
    return Error::store(StoreErrorCode::FetchFailed, QStringLiteral("Unbekannte Bedingung"));
}

// Returns the terms without the ORDER BY keywords. The primary key is always appended as the last
// term, so the order is total and the text is not empty even without sort keys.
Result<QString> orderBy(const QList<SortDescriptor> &sorts, const EntityDescription &entity, const QString &alias,
                        int &aliasCounter)
{
    QStringList parts;
    for (const SortDescriptor &sort : sorts) {
        auto resolved = resolve(entity, sort.keyPath);
        if (!resolved)
            return resolved.error();
        if (resolved.value().last()->isToMany())
            return invalidKeyPath(entity, sort.keyPath);
        QString part = pathExpression(resolved.value(), entity, alias, aliasCounter);
        const PropertyDescription &property = *resolved.value().last();
        // Only texts take a collation; Binary adds none and leaves the comparison to the column.
        if (property.isAttribute() && property.type == AttributeType::String) {
            if (sort.comparison == SortDescriptor::Comparison::CaseInsensitive)
                part += QStringLiteral(" COLLATE TW_CASEINSENSITIVE");
            else if (sort.comparison == SortDescriptor::Comparison::Localized)
                part += QStringLiteral(" COLLATE TW_LOCALIZED");
        }
        part += sort.ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
        parts.append(part);
    }
    // Ties follow the direction of the last key, as an index on the keys holds them: otherwise
    // SQLite sorts every row again in a temporary table.
    const bool descending = !sorts.isEmpty() && !sorts.last().ascending;
    // Sorting alias t by a descending d gives, apart from quoting, "t.d DESC, t.Z_PK DESC".
    // Without sort keys it is "t.Z_PK ASC".
    parts.append(alias + (descending ? QStringLiteral(".Z_PK DESC") : QStringLiteral(".Z_PK ASC")));
    return parts.join(QStringLiteral(", "));
}

// The path must come from a successful resolve, as its first property is dereferenced unchecked. A
// null object or an unset relationship gives an invalid QVariant, the counterpart of NULL in the
// SQL.
QVariant value(ManagedObject *object, const KeyPath &path)
{
    if (!object)
        return {};
    const QVariant first = object->value(*path.first);
    if (!path.second)
        return first;
    ManagedObject *target = first.value<ManagedObject *>();
    return target ? target->value(*path.second) : QVariant();
}

// The in-memory counterpart of condition: a change to the meaning of an operator has to be made in
// both, or pending objects and stored rows will be judged differently. The object must not be
// null, because its entity is read to resolve key paths.
bool evaluate(const Predicate &predicate, ManagedObject *object)
{
    using Op = Predicate::Operator;
    switch (predicate.op()) {
    case Op::True: return true;
    case Op::False: return false;
    case Op::And:
        for (const Predicate &operand : predicate.operands()) {
            if (!evaluate(operand, object))
                return false;
        }
        return true;
    case Op::Or:
        for (const Predicate &operand : predicate.operands()) {
            if (evaluate(operand, object))
                return true;
        }
        return false;
    case Op::Not: return !evaluate(predicate.operands().first(), object);
    case Op::Any: {
        const QVariant members = object->value(predicate.keyPath());
        for (ManagedObject *member : members.value<QList<ManagedObject *>>()) {
            if (evaluate(predicate.operands().first(), member))
                return true;
        }
        return false;
    }
    default: break;
    }

    auto resolved = resolve(object->entity(), predicate.keyPath());
    // There is no way to report an error from here, so an unknown path is simply false, where
    // condition returns an error.
    if (!resolved)
        return false;
    const PropertyDescription &property = *resolved.value().last();
    const QVariant stored = value(object, resolved.value());
    const QVariant &given = predicate.value();
    const bool isText = property.isAttribute() && property.type == AttributeType::String;
    const Predicate::Options options = isText ? predicate.options() : Predicate::Options();

    // Two missing values are equal and a missing one is unequal to any present one, which covers
    // the IS NULL forms of the SQL. The lambda serves Equal, NotEqual and In.
    auto equals = [&](const QVariant &candidate) {
        if (!stored.isValid() || !candidate.isValid())
            return !stored.isValid() && !candidate.isValid();
        if (property.isToOne())
            return sameRelationshipTarget(stored, candidate);
        if (isText)
            return StringFolding::fold(stored.toString(), options) == StringFolding::fold(candidate.toString(), options);
        const QVariant canonical = isNumeric(property.type) && candidate.typeId() == QMetaType::Double
            ? candidate
            : canonicalAttributeValue(property.type, candidate);
        // An operand that cannot be brought into the attribute's form equals nothing.
        return canonical.isValid() && compareValues(property.type, stored, canonical, SortDescriptor::Comparison::Binary) == 0;
    };

    switch (predicate.op()) {
    case Op::Equal: return equals(given);
    case Op::NotEqual: return !equals(given);
    case Op::Less:
    case Op::LessOrEqual:
    case Op::Greater:
    case Op::GreaterOrEqual: {
        if (!stored.isValid() || !given.isValid() || property.isToOne())
            return false;
        // A double operand stays as it is, as in bindable: a stored 2 against 2.5 gives an order
        // of -1, so Less holds and Greater does not.
        const QVariant canonical = isNumeric(property.type) && given.typeId() == QMetaType::Double
            ? given
            : canonicalAttributeValue(property.type, given);
        if (!canonical.isValid())
            return false;
        const int order = compareValues(property.type, stored, canonical, SortDescriptor::Comparison::Binary);
        switch (predicate.op()) {
        case Op::Less: return order < 0;
        case Op::LessOrEqual: return order <= 0;
        case Op::Greater: return order > 0;
        default: return order >= 0;
        }
    }
    case Op::BeginsWith:
    case Op::Contains: {
        if (!stored.isValid() || !isText)
            return false;
        // Both sides are folded with the same options, otherwise a case-insensitive search would
        // miss texts that differ only in case.
        const QString haystack = StringFolding::fold(stored.toString(), options);
        const QString needle = StringFolding::fold(given.toString(), options);
        return predicate.op() == Op::BeginsWith ? haystack.startsWith(needle) : haystack.contains(needle);
    }
    case Op::In:
        // A missing value is in no list, not even in one with a missing entry; the SQL excludes it
        // with IS NOT NULL.
        if (!stored.isValid())
            return false;
        for (const QVariant &candidate : given.toList()) {
            if (candidate.isValid() && equals(candidate))
                return true;
        }
        return false;
    default: return false;
    }
}

// Goes through the keys until one separates the two objects. Paths are resolved against the entity
// of the first object only, so both must share the properties named. A key that does not resolve
// is skipped, whereas orderBy fails on it.
int compare(ManagedObject *a, ManagedObject *b, const QList<SortDescriptor> &sorts)
{
    for (const SortDescriptor &sort : sorts) {
        auto resolved = resolve(a->entity(), sort.keyPath);
        if (!resolved)
            continue;
        const PropertyDescription &property = *resolved.value().last();
        QVariant x = value(a, resolved.value());
        QVariant y = value(b, resolved.value());
        // A relationship is ordered by its target's primary key, the number that the SQL finds in
        // the column.
        if (property.isToOne()) {
            auto key = [](const QVariant &v) -> QVariant {
                ManagedObject *object = v.value<ManagedObject *>();
                return object ? QVariant(qlonglong(object->objectID().primaryKey())) : QVariant();
            };
            x = key(x);
            y = key(y);
        }
        int order = 0;
        if (!x.isValid() || !y.isValid())
            order = x.isValid() ? 1 : (y.isValid() ? -1 : 0); // absent values sort first, as in SQLite
        else
            order = compareValues(property.isToOne() ? AttributeType::Integer64 : property.type, x, y, sort.comparison);
        // The sign is turned for descending keys, absent values included: one that gives -1
        // ascending gives 1 descending and so comes last, as NULL does in SQLite with DESC.
        if (order != 0)
            return sort.ascending ? order : -order;
    }
    // Objects that tie on all keys are left to the caller; the primary key that orderBy adds as a
    // last term has no counterpart here.
    return 0;
}

} // namespace FetchCompiler
