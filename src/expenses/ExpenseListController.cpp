// The state behind the expense list.
#include "expenses/ExpenseListController.h"

#include "company/ExpenseCategory.h"
#include "model/Expense.h"
#include "store/BackgroundRelease.h"
#include "store/FetchCompiler.h"
#include "store/LocalizedStrings.h"
#include "store/BackgroundReading.h"
#include "store/ObjectContext.h"
#include "store/SaveFailure.h"

#include <QTextStream>

namespace {

Predicate listPredicate(const CompanyScope& scope)
{
    // A locked expense stays in the list even with a trash date.
    const Predicate outsideTrash = Predicate::either({ Predicate::equal(QStringLiteral("trashedAt"), QVariant()),
        Predicate::notEqual(QStringLiteral("lockedAt"), QVariant()) });
    return scope.predicate(QStringLiteral("companyID"), outsideTrash);
}

QList<Expense*> expensesIn(const QList<ManagedObject*>& objects)
{
    QList<Expense*> expenses;
    for (ManagedObject* object : objects) {
        if (auto* expense = ManagedObject::as<Expense>(object))
            expenses.append(expense);
    }
    return expenses;
}

} // namespace

ExpenseListController::ExpenseListController(ObjectContext& context, const CompanyScope& scope,
    const ExpenseListFilter& initialFilter, const QString& baseCurrencyCode, bool splitByRate, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_predicate(listPredicate(scope))
    , m_filter(initialFilter)
    , m_baseCurrencyCode(baseCurrencyCode)
    , m_splitByRate(splitByRate)
    , m_now(&Date::now)
{
    connect(&context, &ObjectContext::objectsDidChange, this, &ExpenseListController::contextChanged);
    connect(&context, &ObjectContext::didMergeChanges, this, &ExpenseListController::merged);
    // New expenses listed before they were saved are found by their new IDs after it.
    connect(&context, &ObjectContext::didSave, this, [this] { m_index.reidentify(); });
    reload();
}

ExpenseListController::~ExpenseListController()
{
    // The index of every expense is freed off the interface thread, which goes on to the next screen.
    BackgroundRelease::release(m_index, m_evaluation);
}

void ExpenseListController::setClock(std::function<Date()> now)
{
    m_now = std::move(now);
    reevaluate();
}

FetchRequest ExpenseListController::listRequest() const
{
    FetchRequest request = Expense::fetchRequest();
    request.predicate = m_predicate;
    request.sortDescriptors = { { QStringLiteral("invoiceDate"), false }, { QStringLiteral("createdAt"), false } };
    return request;
}

void ExpenseListController::reload()
{
    m_reloadScheduled = false;
    const bool firstLoad = !m_loadedOnce;
    m_loadedOnce = true;
    // The newest expenses first: when they are all there is, the list is complete at once, as a small
    // company's always is.
    Result<QList<Expense*>> newest = m_context.fetch<Expense>(listRequest().limit(firstPageSize));
    if (!newest)
        QTextStream(stdout) << "[Ausgaben] Abfrage gescheitert: " << newest.error().description() << Qt::endl;
    if (!newest || newest.value().size() < firstPageSize) {
        if (m_loader)
            m_loader->drop();
        m_loading = false;
        m_changedWhileLoading.clear();
        m_deletedWhileLoading.clear();
        m_index.prepare(newest ? newest.value() : QList<Expense*>(), m_baseCurrencyCode, m_splitByRate);
        reevaluate();
        return;
    }
    // A list that already shows every expense keeps them until the new reading is ready; a new list
    // shows the newest meanwhile.
    const bool showsPartial = firstLoad || m_loading;
    loadInBackground();
    if (showsPartial) {
        m_index.prepare(newest.value(), m_baseCurrencyCode, m_splitByRate);
        reevaluate();
    }
}

void ExpenseListController::loadInBackground()
{
    m_loading = true;
    m_changedWhileLoading.clear();
    m_deletedWhileLoading.clear();
    if (!m_loader)
        m_loader = std::make_unique<BackgroundReading>(m_context.store(), QStringLiteral("expenseList"));
    struct Read
    {
        std::shared_ptr<ExpenseListIndex> index;
        QList<ObjectID> ids;
    };
    m_loader->start<Read>(
        [request = listRequest(), base = m_baseCurrencyCode, split = m_splitByRate](ObjectContext& loader) {
            Read read;
            Result<QList<Expense*>> fetched = loader.fetch<Expense>(request);
            if (!fetched) {
                QTextStream(stdout) << "[Ausgaben] Abfrage gescheitert: " << fetched.error().description() << Qt::endl;
                return read;
            }
            read.index = std::make_shared<ExpenseListIndex>();
            read.index->prepare(fetched.value(), base, split);
            read.ids = BackgroundReading::idsOf(fetched.value());
            return read;
        },
        [this](Read read) {
            // A hundred thousand expenses take their place in this context's objects over several turns.
            m_loader->bindInTurns<Expense>(m_context, read.ids,
                [this, index = std::move(read.index)](QList<Expense*> objects) mutable {
                    adopt(std::move(index), objects);
                });
        });
}

void ExpenseListController::adopt(std::shared_ptr<ExpenseListIndex> index, const QList<Expense*>& objects)
{
    m_loading = false;
    const QSet<ObjectID> changedMeanwhile = std::exchange(m_changedWhileLoading, {});
    const QSet<ObjectID> deleted = std::exchange(m_deletedWhileLoading, {});
    if (!index) {
        // The list keeps what it shows; a later change reads it again.
        Q_EMIT changed();
        return;
    }
    index->rebind(objects);
    m_index = std::move(*index);
    // The split was switched while the reading was under way.
    if (m_index.splitsByRate() != m_splitByRate) {
        if (!m_splitByRate || m_index.holdsInputTaxShares())
            m_index.setSplitByRate(m_splitByRate);
        else
            scheduleReload();
    }
    // The reading saw the store: what this context changed since it began, or holds unsaved, is read
    // again from this context's objects.
    for (const ObjectID& id : deleted)
        m_index.remove(ManagedObject::as<Expense>(m_context.registeredObject(id)));
    for (Expense* gone : expensesIn(m_context.deletedObjects()))
        m_index.remove(gone);
    QList<Expense*> touched = expensesIn(m_context.updatedObjects());
    for (const ObjectID& id : changedMeanwhile) {
        if (deleted.contains(id))
            continue;
        if (auto* expense = ManagedObject::as<Expense>(m_context.registeredObject(id)))
            touched.append(expense);
    }
    for (Expense* expense : std::as_const(touched)) {
        if (!belongs(*expense)) {
            m_index.remove(expense);
        } else if (!m_index.contains(expense)) {
            scheduleReload();
        } else {
            const ExpenseListEntry* before = m_index.entryOf(expense);
            if (before->invoiceDate != expense->invoiceDate() || before->createdAt != expense->createdAt())
                scheduleReload();
            m_index.refresh(*expense, m_baseCurrencyCode);
        }
    }
    reevaluate();
}

void ExpenseListController::scheduleReload()
{
    // Several changes of one turn give one new list.
    if (m_reloadScheduled)
        return;
    m_reloadScheduled = true;
    QMetaObject::invokeMethod(this, [this] {
        if (m_reloadScheduled)
            reload();
    }, Qt::QueuedConnection);
}

void ExpenseListController::reevaluate()
{
    m_evaluation = m_index.evaluate(m_filter, m_now());
    m_anyExpense = m_index.count() > 0;
    Q_EMIT changed();
}

bool ExpenseListController::belongs(Expense& expense) const
{
    return !expense.isDeleted() && expense.isValid() && expense.managedObjectContext()
        && FetchCompiler::evaluate(m_predicate, &expense);
}

void ExpenseListController::contextChanged(const ObjectChanges& changes)
{
    if (m_loading) {
        for (Expense* expense : expensesIn(changes.deleted))
            m_deletedWhileLoading.insert(expense->objectID());
        for (const QList<ManagedObject*>* objects : { &changes.updated, &changes.refreshed }) {
            for (Expense* expense : expensesIn(*objects))
                m_changedWhileLoading.insert(expense->objectID());
        }
    }
    bool touched = false;
    for (Expense* gone : expensesIn(changes.deleted))
        touched |= m_index.remove(gone);
    for (Expense* added : expensesIn(changes.inserted)) {
        if (belongs(*added)) {
            scheduleReload();
            touched = true;
        }
    }
    QList<Expense*> changed = expensesIn(changes.updated);
    changed += expensesIn(changes.refreshed);
    for (Expense* expense : std::as_const(changed)) {
        const bool member = belongs(*expense);
        if (!m_index.contains(expense)) {
            // Back from the trash, or newly of this company: its place is found by a new fetch.
            if (member) {
                scheduleReload();
                touched = true;
            }
            continue;
        }
        if (!member) {
            touched |= m_index.remove(expense);
            continue;
        }
        const ExpenseListEntry* before = m_index.entryOf(expense);
        // A new date moves the expense: its place is found by a new fetch.
        if (before && (before->invoiceDate != expense->invoiceDate() || before->createdAt != expense->createdAt()))
            scheduleReload();
        touched |= m_index.refresh(*expense, m_baseCurrencyCode);
    }
    if (touched)
        reevaluate();
}

void ExpenseListController::merged(const SavedChanges& changes)
{
    // Another context's inserts and deletions of expenses: the list is read again. Its updates reach this
    // context as refreshed objects.
    const auto listsExpense = [](const QList<ObjectID>& ids) {
        return std::any_of(ids.cbegin(), ids.cend(),
            [](const ObjectID& id) { return id.entity() == &Expense::entityDescription(); });
    };
    if (listsExpense(changes.inserted) || listsExpense(changes.deleted))
        scheduleReload();
}

void ExpenseListController::setFilter(const ExpenseListFilter& filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    reevaluate();
}

void ExpenseListController::setSearchText(const QString& text)
{
    ExpenseListFilter filter = m_filter;
    filter.searchText = text;
    setFilter(filter);
}

void ExpenseListController::setPeriod(ExpensePeriod period)
{
    ExpenseListFilter filter = m_filter;
    filter.period = period;
    setFilter(filter);
}

void ExpenseListController::setCategoryKey(const std::optional<QString>& key)
{
    ExpenseListFilter filter = m_filter;
    filter.categoryKey = key;
    setFilter(filter);
}

void ExpenseListController::selectStatus(ExpenseStatusFilter status)
{
    ExpenseListFilter filter = m_filter;
    filter.status = filter.status == status ? ExpenseStatusFilter(ExpenseStatusFilter::all) : status;
    setFilter(filter);
}

void ExpenseListController::resetFilter()
{
    setFilter(ExpenseListFilter());
}

void ExpenseListController::setSplitByRate(bool split)
{
    if (split == m_splitByRate)
        return;
    m_splitByRate = split;
    // A list of many reads the shares with its expenses in the background, not from each of them here;
    // it shows the summary as it was until then.
    if (split && !m_index.holdsInputTaxShares() && (m_loading || m_index.count() >= firstPageSize)) {
        reload();
        return;
    }
    // The shares of each expense are read only once the split is asked for.
    m_index.setSplitByRate(split);
    reevaluate();
}

bool ExpenseListController::showsStatusChip(ExpenseStatusFilter status) const
{
    if (status != ExpenseStatusFilter::overdue && status != ExpenseStatusFilter::toReview)
        return true;
    return statusCount(status) > 0 || m_filter.status == status;
}

int ExpenseListController::statusCount(ExpenseStatusFilter status) const
{
    return m_evaluation.statusCounts[size_t(ExpenseStatusFilter::Value(status))];
}

QString ExpenseListController::categoryTitle(const std::optional<QString>& key)
{
    if (!key)
        return LocalizedStrings::text(QStringLiteral("Alle Kategorien"));
    if (*key == QLatin1String(ExpenseListFilter::noCategoryKey))
        return LocalizedStrings::text(QStringLiteral("Ohne Kategorie"));
    if (const std::optional<ExpenseCategory> category = ExpenseCategory::fromRawValue(*key))
        return category->localizedName();
    return *key;
}

bool ExpenseListController::moveToTrash(Expense* expense)
{
    if (!expense || !expense->isValid() || expense->isDeleted() || expense->isLocked())
        return false;
    ObjectContext* context = expense->managedObjectContext();
    if (!context)
        return false;
    return changeAndSave(*context, [expense] {
        const Date now = Date::now();
        expense->setTrashedAt(now);
        expense->setUpdatedAt(now);
    }, QStringLiteral("Aktion"));
}
