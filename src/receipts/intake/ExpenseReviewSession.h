// Stepping through several expenses one by one: which expense is shown next, what the user did with
// each (saved, skipped, moved to the trash) and the count line at the end. It moves only forward;
// expenses that are gone, in the trash or already reviewed are passed over without being counted,
// but keep their place in the positions shown.
//
// Everything runs on the interface thread against the window's view context.
#pragma once

#include "store/ObjectID.h"

#include <QList>
#include <QString>

#include <optional>

class Expense;
class ObjectContext;

class ExpenseReviewSession
{
public:
    enum class DiscardOutcome { discarded, refused, failed };

    ExpenseReviewSession(ObjectContext& context, QList<ObjectID> expenseIDs);

    int total() const { return int(m_expenseIDs.size()); }
    // The expense at the index when it exists, is not deleted or in the trash and still needs review.
    Expense* expense(int index) const;
    // The first index from the current one on whose expense is still to review; none at the end.
    std::optional<int> currentIndex() const;

    // The editor saved the expense at i (which stamped its review).
    void markReviewed(int i);
    void skip(int i);
    // Moves the expense to the trash and saves: a locked expense, or one without context, is left
    // alone; a failed save is rolled back and reported ("Speichern fehlgeschlagen"). Neither counts.
    DiscardOutcome discard(Expense& expense, int i);

    int reviewedCount() const { return m_reviewed; }
    int skippedCount() const { return m_skipped; }
    int discardedCount() const { return m_discarded; }
    // The counts above 0, joined by " · "; empty when all are 0.
    QString summaryText() const;

private:
    ObjectContext& m_context;
    QList<ObjectID> m_expenseIDs;
    int m_index = 0;
    int m_reviewed = 0;
    int m_skipped = 0;
    int m_discarded = 0;
};
