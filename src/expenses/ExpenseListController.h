// The state behind a window's expense list: the company's expenses outside the trash (a locked one also
// with a trash date), newest first, prepared once; the filter; and what the list shows of them. The
// newest expenses are prepared at once, so that the list shows its first rows right away; the others
// are read and prepared on a context of the list's own, off the interface thread, and take their
// place when they are ready. Any
// change of an expense in the window's context is taken in at once, in place where it keeps the
// expense at its place, so marking one paid elsewhere updates the open filter, the chip counts and the
// summary without reading all expenses again.
#pragma once

#include "company/scope/CompanyScope.h"
#include "expenses/ExpenseListFilter.h"
#include "expenses/ExpenseListIndex.h"
#include "store/Date.h"
#include "store/FetchRequest.h"
#include "store/ObjectID.h"
#include "store/Predicate.h"

#include <QObject>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>

class BackgroundReading;
class Expense;
class ObjectContext;
struct ObjectChanges;
struct SavedChanges;

class ExpenseListController : public QObject
{
    Q_OBJECT

public:
    // `baseCurrencyCode` is the company's ("CHF" for a Swiss one, else "EUR"); `splitByRate` prepares
    // the input tax per rate of the summary.
    ExpenseListController(ObjectContext& context, const CompanyScope& scope, const ExpenseListFilter& initialFilter,
        const QString& baseCurrencyCode, bool splitByRate, QObject* parent = nullptr);
    ~ExpenseListController() override;

    // The moment the overdue test and the periods are measured on (now, unless a test fixes it).
    void setClock(std::function<Date()> now);

    const ExpenseListFilter& filter() const { return m_filter; }
    void setFilter(const ExpenseListFilter& filter);
    void setSearchText(const QString& text);
    void setPeriod(ExpensePeriod period);
    void setCategoryKey(const std::optional<QString>& key);
    // The tapped status; the selected one again returns to all.
    void selectStatus(ExpenseStatusFilter status);
    // Period all, status all, no category, no search text.
    void resetFilter();

    bool splitsByRate() const { return m_splitByRate; }
    // Reads the expenses again with (or without) their input tax per rate.
    void setSplitByRate(bool split);

    // The shown expenses, the chip counts, the summary and the review queue, as of the last change.
    const ExpenseListIndex::Evaluation& evaluation() const { return m_evaluation; }
    // Whether the company has any expense in the list at all, whatever the filter.
    bool hasAnyExpense() const { return m_anyExpense; }
    const QString& baseCurrencyCode() const { return m_baseCurrencyCode; }
    ObjectContext& context() const { return m_context; }

    // Whether the status chip shows: all, open and paid always, overdue and to review above 0 or while
    // selected.
    bool showsStatusChip(ExpenseStatusFilter status) const;
    int statusCount(ExpenseStatusFilter status) const;
    // The category chip's title for a key: all, without category, the category's name, or the key itself.
    static QString categoryTitle(const std::optional<QString>& key);

    // Moves the expense to the trash and saves; a locked or detached expense is left alone. A failed
    // save is rolled back and reported. True when it saved.
    bool moveToTrash(Expense* expense);

    // Fetches and prepares all expenses again; a list that shows all of them keeps showing them until
    // the new preparation is ready.
    void reload();
    // Whether every expense of the list is prepared (not only the newest ones, or an older preparation).
    bool isComplete() const { return !m_loading; }
    // How many of the newest expenses are prepared at once while the rest are read in the background.
    static constexpr int firstPageSize = 200;

Q_SIGNALS:
    // The evaluation changed: a filter, an expense, the expenses.
    void changed();

private:
    void contextChanged(const ObjectChanges& changes);
    void merged(const SavedChanges& changes);
    // Whether the expense belongs in the list: this company's, outside the trash or locked.
    bool belongs(Expense& expense) const;
    void scheduleReload();
    void reevaluate();
    FetchRequest listRequest() const;
    // Reads and prepares every expense on the loading context; the index comes back to `adopt`.
    void loadInBackground();
    // `objects` are this context's expenses for the entries of the index, in their order.
    void adopt(std::shared_ptr<ExpenseListIndex> index, const QList<Expense*>& objects);

    ObjectContext& m_context;
    Predicate m_predicate;
    ExpenseListFilter m_filter;
    QString m_baseCurrencyCode;
    bool m_splitByRate;
    std::function<Date()> m_now;
    ExpenseListIndex m_index;
    ExpenseListIndex::Evaluation m_evaluation;
    bool m_anyExpense = false;
    bool m_reloadScheduled = false;
    // Reads the expenses for the list on a thread of its own; made on the first load that needs it.
    std::unique_ptr<BackgroundReading> m_loader;
    bool m_loadedOnce = false;
    bool m_loading = false;
    // The expenses changed or deleted in this context while a preparation was under way: the
    // preparation may have read them before the change.
    QSet<ObjectID> m_changedWhileLoading;
    QSet<ObjectID> m_deletedWhileLoading;
};
