// The expenses of one list prepared once per refresh, and what each keystroke or filter switch makes of
// them: the shown expenses, the counts per status, their summary and the review queue.
#pragma once

#include "expenses/ExpenseListEntry.h"
#include "expenses/ExpenseListFilter.h"
#include "expenses/ExpenseListSummary.h"

#include <QList>
#include <QString>

#include <array>

class Expense;

class ExpenseListIndex
{
public:
    struct Evaluation
    {
        // In the given order: the filter's match and its status.
        QList<Expense*> shown;
        // Of the matching expenses, per status filter in its order, whatever status is chosen.
        std::array<int, 5> statusCounts{};
        // Of the shown expenses.
        ExpenseListSummary summary;
        // Of all prepared expenses, independent of the filter.
        QList<Expense*> reviewQueue;
    };

    // Reads every expense once; the split by rate decodes the VAT lines of each.
    void prepare(const QList<Expense*>& expenses, const QString& baseCurrencyCode, bool splitByRate);
    bool splitsByRate() const { return m_splitByRate; }
    const QList<ExpenseListEntry>& entries() const { return m_entries; }

    Evaluation evaluate(const ExpenseListFilter& filter, const Date& now) const;

private:
    QList<ExpenseListEntry> m_entries;
    bool m_splitByRate = false;
};
