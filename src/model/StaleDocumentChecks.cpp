// The store-change check and the totals comparison of draft documents.
#include "model/StaleDocumentChecks.h"

#include "model/Entities.h"

#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "tax/CurrencyStore.h"

#include <QSet>

#include <cmath>

namespace {

// Whole cents, half away from zero, without the six-decimal step of the cent rule.
double centsOf(double amount)
{
    const double scaled = amount * 100;
    // The added value is the largest double below 0.5. Adding 0.5 itself would lift a number just
    // under one half to 1; this way it stays 0, while 2.5 still becomes 3 and -2.5 becomes -3.
    return std::trunc(scaled + std::copysign(0.49999999999999994, scaled));
}

std::optional<Date> dateOf(const QVariant& value)
{
    if (!value.isValid() || value.metaType() != QMetaType::fromType<Date>())
        return std::nullopt;
    return value.value<Date>();
}

} // namespace

// Compares the committed `updatedAt` first and then the set of child ids. A failed fetch or an
// unknown child entity returns false, so false can also mean that the comparison was not possible.
bool documentChangedInStore(const ManagedObject& document, const QList<ManagedObject*>& children,
    const QString& childEntityName, const QString& key)
{
    ObjectContext* context = document.managedObjectContext();
    // A temporary id belongs to a document that has not been saved yet, so there is no stored row
    // to compare with.
    if (!context || document.objectID().isTemporary())
        return false;

    FetchRequest own(document.entity());
    own.where(Predicate::equal(
                  QStringLiteral("id"), document.committedValues({ QStringLiteral("id") }).value(QStringLiteral("id"))))
        .storeOnly();
    own.propertiesToFetch = { FetchExpression::property(QStringLiteral("updatedAt")) };
    const Result<QList<QVariantMap>> rows = context->fetchDictionaries(own);
    if (!rows)
        return false;
    if (rows.value().isEmpty())
        return true;
    const std::optional<Date> stored = dateOf(rows.value().first().value(QStringLiteral("updatedAt")));
    const std::optional<Date> held
        = dateOf(document.committedValues({ QStringLiteral("updatedAt") }).value(QStringLiteral("updatedAt")));
    // Compared as optionals: two absent dates are equal, a date on one side only counts as a
    // change.
    if (stored != held)
        return true;

    const EntityDescription* childEntity = TallwickModel::shared().entity(childEntityName);
    if (!childEntity)
        return false;
    FetchRequest lines(*childEntity);
    lines.where(Predicate::equal(key, QVariant::fromValue(const_cast<ManagedObject*>(&document)))).storeOnly();
    const Result<QList<ObjectID>> storedIDs = context->fetchObjectIDs(lines);
    if (!storedIDs)
        return false;
    QSet<ObjectID> expected(storedIDs.value().cbegin(), storedIDs.value().cend());
    // Deletions in this context are taken out here and its inserted children are skipped below, so
    // its own unsaved work does not count as a change. With A, B, C stored, C deleted and D
    // inserted, both sets are {A, B}; an E stored by someone else would make them differ.
    for (const ManagedObject* deleted : context->deletedObjects())
        expected.remove(deleted->objectID());
    QSet<ObjectID> actual;
    for (const ManagedObject* child : children) {
        if (child && !child->isInserted())
            actual.insert(child->objectID());
    }
    return expected != actual;
}

std::optional<QString> staleTotalsWarning(double stored, double computed)
{
    // Needed because a comparison with NaN is false, so the tolerance test below would let it
    // through as a warning.
    if (!std::isfinite(stored) || !std::isfinite(computed))
        return std::nullopt;
    // One cent of difference is tolerated: 119.00 against 119.01 gives no warning, against 119.02
    // it does.
    if (std::fabs(centsOf(stored) - centsOf(computed)) <= 1)
        return std::nullopt;
    return LocalizedStrings::format(QStringLiteral("document.staleTotals %@ %@"),
        { CurrencyStore::format(stored), CurrencyStore::format(computed) });
}
