// The prepared expenses of one list.
#include "expenses/ExpenseListIndex.h"

#include "expenses/ExpenseReviewQueue.h"
#include "expenses/ExpenseSearch.h"
#include "model/Expense.h"

void ExpenseListIndex::prepare(const QList<Expense*>& expenses, const QString& baseCurrencyCode, bool splitByRate)
{
    m_splitByRate = splitByRate;
    m_entries.clear();
    m_entries.reserve(expenses.size());
    for (Expense* expense : expenses)
        m_entries.append(ExpenseListEntry::of(*expense, baseCurrencyCode, splitByRate));
}

ExpenseListIndex::Evaluation ExpenseListIndex::evaluate(const ExpenseListFilter& filter, const Date& now) const
{
    Evaluation evaluation;
    const std::optional<std::pair<Date, Date>> interval = filter.period.dateInterval(now);
    const std::optional<ExpenseSearch> search = ExpenseSearch::parse(filter.searchText);
    const QList<ExpenseStatusFilter> statuses = ExpenseStatusFilter::allCases();
    QList<const ExpenseListEntry*> shown;
    QList<ExpenseReviewQueue::Candidate> waiting;
    for (const ExpenseListEntry& entry : m_entries) {
        if (entry.waitsForReview && ExpenseReviewQueue::waits(*entry.expense))
            waiting.append({ entry.createdAt, entry.idText, entry.expense });
        if (!filter.matches(entry, interval, search))
            continue;
        for (qsizetype i = 0; i < statuses.size(); ++i) {
            if (statuses[i].keeps(entry, now))
                ++evaluation.statusCounts[size_t(i)];
        }
        if (filter.status.keeps(entry, now)) {
            shown.append(&entry);
            evaluation.shown.append(entry.expense);
        }
    }
    evaluation.summary = ExpenseListSummary::of(shown, m_splitByRate);
    evaluation.reviewQueue = ExpenseReviewQueue::ordered(std::move(waiting));
    return evaluation;
}
