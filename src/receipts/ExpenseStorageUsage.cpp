/*
 * Measures the stored originals through aggregate fetches. One helper runs the aggregate for an
 * optional condition and reads its single row; the measurement calls it once for everything and
 * once per slice of trashed expenses, adding up the slices.
 */
#include "receipts/ExpenseStorageUsage.h"

#include "model/Expense.h"
#include "model/ExpenseDocument.h"
#include "store/ObjectContext.h"

std::optional<ExpenseStorageUsage::Totals> ExpenseStorageUsage::totals(
    const std::optional<Predicate>& matching, ObjectContext& context)
{
    FetchRequest request(ExpenseDocument::entityDescription());
    if (matching)
        request.predicate = *matching;
    // The names given here are the keys by which the row is read below.
    request.propertiesToFetch = { FetchExpression::sum(QStringLiteral("bytes"), QStringLiteral("byteSize")),
        FetchExpression::count(QStringLiteral("count"), QStringLiteral("byteSize")) };
    const Result<QList<QVariantMap>> rows = context.fetchDictionaries(request);
    if (!rows || rows.value().isEmpty())
        return std::nullopt;
    const QVariantMap& row = rows.value().first();
    auto number = [&row](const char* key) -> qint64 {
        // A missing value or one that is no number counts as 0.
        bool ok = false;
        const qint64 value = row.value(QString::fromLatin1(key)).toLongLong(&ok);
        return ok ? value : 0;
    };
    return Totals { number("count"), number("bytes") };
}

ExpenseStorageUsage ExpenseStorageUsage::measure(ObjectContext& context)
{
    const Totals all = totals(std::nullopt, context).value_or(Totals());
    // The expenses in the trash are found by their own index first; the originals are then summed over
    // them in slices, which the store does far faster than following every original to its expense.
    FetchRequest trashedExpenses(Expense::entityDescription());
    trashedExpenses.predicate = Predicate::notEqual(QStringLiteral("trashedAt"), QVariant())
        && Predicate::equal(QStringLiteral("lockedAt"), QVariant());
    trashedExpenses.includesPendingChanges = false;
    const Result<QList<ObjectID>> trashed = context.fetchObjectIDs(trashedExpenses);
    qint64 trashedBytes = 0;
    // If this fetch fails, the trash counts as 0 bytes while the overall totals stand.
    if (trashed) {
        constexpr qsizetype slice = 5000;
        const QList<ObjectID>& ids = trashed.value();
        // 12000 IDs are summed in slices of 5000, 5000 and 2000, as mid() shortens the last one;
        // an empty trash asks for no sum.
        for (qsizetype start = 0; start < ids.size(); start += slice) {
            QVariantList values;
            for (const ObjectID& id : ids.mid(start, slice))
                values.append(QVariant::fromValue(id));
            // A slice whose fetch fails adds nothing, so the sum may then be too low.
            trashedBytes += totals(Predicate::in(QStringLiteral("expense"), values), context).value_or(Totals()).bytes;
        }
    }
    return { all.count, all.bytes, trashedBytes };
}
