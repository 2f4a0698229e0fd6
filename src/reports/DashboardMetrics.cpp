// The dashboard's key figures.
#include "reports/DashboardMetrics.h"

#include "reports/DashboardShareArithmetic.h"

#include "model/Expense.h"
#include "store/ManagedObject.h"

#include <algorithm>
#include <vector>

namespace {

// The null test stands first because the calls after it need an object; a list fetched earlier can
// hold records that were deleted or left their context since.
bool isLiveRecord(const ManagedObject* object)
{
    return object && !object->isDeleted() && object->managedObjectContext() && object->isValid();
}

} // namespace

const Predicate& DashboardMetrics::paidInvoicesPredicate()
{
    // Built at the first call and kept for the whole run, so the returned reference stays valid.
    // An empty QVariant stands for a missing value. One alternative in the last group is enough: a
    // sent invoice with a single payment row matches without a paid date, while a draft with the
    // same row does not.
    static const Predicate predicate = Predicate::notEqual(QStringLiteral("statusRaw"), QStringLiteral("draft"))
        && Predicate::equal(QStringLiteral("trashedAt"), QVariant())
        && Predicate::either({ Predicate::notEqual(QStringLiteral("paidDate"), QVariant()),
            Predicate::equal(QStringLiteral("statusRaw"), QStringLiteral("paid")),
            Predicate::any(QStringLiteral("payments"), Predicate::alwaysTrue()),
            Predicate::equal(QStringLiteral("documentTypeRaw"), QStringLiteral("cancellation")),
            Predicate::equal(QStringLiteral("documentTypeRaw"), QStringLiteral("creditNote")) });
    return predicate;
}

const Predicate& DashboardMetrics::expensesPredicate()
{
    // A locked expense passes even when it is in the trash, so whoever needs only those outside it
    // has to test again, as `openExpenses` does.
    static const Predicate predicate = Predicate::equal(QStringLiteral("trashedAt"), QVariant())
        || Predicate::notEqual(QStringLiteral("lockedAt"), QVariant());
    return predicate;
}

const Predicate& DashboardMetrics::openQuotesPredicate()
{
    static const Predicate predicate = Predicate::equal(QStringLiteral("statusRaw"), QStringLiteral("sent"))
        && Predicate::equal(QStringLiteral("trashedAt"), QVariant());
    return predicate;
}

const Predicate& DashboardMetrics::outstandingStatusesPredicate()
{
    // One set of texts, which the store looks up in its index of statuses.
    static const Predicate predicate
        = Predicate::in(QStringLiteral("statusRaw"), { QStringLiteral("sent"), QStringLiteral("overdue") });
    return predicate;
}

const Predicate& DashboardMetrics::outstandingInvoicesPredicate()
{
    // Built on the status predicate, so both agree on which statuses count as outstanding.
    static const Predicate predicate = outstandingStatusesPredicate() && Predicate::equal(QStringLiteral("trashedAt"), QVariant());
    return predicate;
}

QList<Expense*> DashboardMetrics::openExpenses(const QList<Expense*>& expenses)
{
    // The sort keys are read once per expense, not again in every comparison.
    struct Entry
    {
        std::optional<Date> due;
        Date invoiceDate;
        QString idText;
        Expense* expense;
    };
    std::vector<Entry> open;
    for (Expense* expense : expenses) {
        if (isLiveRecord(expense) && !expense->isTrashed() && !expense->hasPaidStatus()
            && expense->documentKindRaw() != QLatin1String("creditNote"))
            open.push_back({ expense->dueDate(), expense->invoiceDate(), expense->id().toString(QUuid::WithoutBraces).toUpper(), expense });
    }
    // Each test decides only when its key differs and otherwise hands on to the next, which keeps
    // the ordering consistent, as the sort requires.
    std::stable_sort(open.begin(), open.end(), [](const Entry& a, const Entry& b) {
        // With exactly one due date present, the expense that has it comes first. Past this point
        // both have one or both lack one, so testing `a.due` covers `b.due` as well.
        if (a.due.has_value() != b.due.has_value())
            return a.due.has_value();
        if (a.due && *a.due != *b.due)
            return *a.due < *b.due;
        if (a.invoiceDate != b.invoiceDate)
            return a.invoiceDate < b.invoiceDate;
        // The id settles full ties, so the result does not depend on the order of the list handed
        // in.
        return a.idText < b.idText;
    });
    QList<Expense*> sorted;
    sorted.reserve(qsizetype(open.size()));
    for (const Entry& entry : open)
        sorted.append(entry.expense);
    return sorted;
}
