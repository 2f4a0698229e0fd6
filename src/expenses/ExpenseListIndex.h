// The expenses of one list prepared once per refresh, and what each keystroke or filter switch makes of
// them: the shown expenses, the counts per status, their summary and the review queue.
#pragma once

#include "expenses/ExpenseListEntry.h"
#include "expenses/ExpenseListFilter.h"
#include "expenses/ExpenseListSummary.h"
#include "expenses/ExpenseSearch.h"
#include "store/ObjectID.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <optional>
#include <vector>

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

    // Reads every expense once; the split by rate decodes the VAT lines of each. Any thread may prepare
    // an index over the expenses of its own context.
    void prepare(const QList<Expense*>& expenses, const QString& baseCurrencyCode, bool splitByRate);
    // Hands an index prepared over another context's expenses to the objects of this one: `objects`
    // holds this context's object for each entry, in the order of the entries.
    void rebind(const QList<Expense*>& objects);
    bool splitsByRate() const { return m_splitByRate; }
    // Whether the entries hold their input tax shares.
    bool holdsInputTaxShares() const { return m_sharesRead; }
    // Splits the summary's input tax by rate or not; the shares of every prepared expense are read in
    // place the first time.
    void setSplitByRate(bool split);
    const QList<ExpenseListEntry>& entries() const { return m_entries; }

    Evaluation evaluate(const ExpenseListFilter& filter, const Date& now);

    // The prepared expenses less the removed ones.
    qsizetype count() const { return m_entries.size() - m_removedCount; }
    // Whether the expense is one of the prepared ones (and not removed since).
    bool contains(const Expense* expense) const;
    // The prepared values of the expense; null when it is not prepared or removed.
    const ExpenseListEntry* entryOf(const Expense* expense) const;
    // Reads the expense again in place, after a change that keeps it in the list at its place (a payment
    // state, a review, a category, a text); false when it is not prepared.
    bool refresh(Expense& expense, const QString& baseCurrencyCode);
    // Drops the expense from what the evaluation sees, in place; false when it is not prepared.
    bool remove(const Expense* expense);
    // Finds the entries again by the IDs their expenses have now: after a save gave new ones their
    // permanent IDs.
    void reidentify();

private:
    // The texts of all entries joined once, with where each entry's text starts: a search looks
    // through one long text instead of 100,000 short ones.
    struct JoinedTexts
    {
        // UTF-8: a folded text contains a folded needle exactly when their UTF-8 bytes do, and the C
        // library looks through bytes fastest.
        QByteArray text;
        std::vector<qsizetype> starts;
        // How often each byte occurs: a search waits for the needle's rarest byte.
        std::array<qsizetype, 256> byteCounts{};

        void build(const QList<ExpenseListEntry>& entries, QString ExpenseListEntry::*member);
        // Marks the entries whose own text contains the needle; a hit in a skipped entry does not count.
        void mark(const QString& needle, std::vector<bool>& matched, const std::vector<bool>& skipped) const;
    };

    // Which entries the search text matches. Typing on narrows: a text that contains the last one is
    // looked for only among the last one's matches, when they are few.
    void matchSearch(const ExpenseSearch& search);
    // The evaluation over every entry; a searched one keeps only the entries the last search matched.
    Evaluation evaluateMatches(const ExpenseListFilter& filter, const Date& now, bool searched);

    void orderQueue();
    void listQueueExpenses();
    // Joins the texts of all entries anew; none is outdated after it.
    void joinTexts();

    static constexpr qsizetype maxOutdatedEntries = 2048;

    QList<ExpenseListEntry> m_entries;
    // Where each prepared expense stands in the entries, by its record: made with the entries, on
    // whichever thread prepares them, it holds for the objects of any context they are bound to.
    QHash<ObjectID, qsizetype> m_positions;
    // Some of them are expenses not saved yet, whose IDs a save replaces.
    bool m_holdsTemporaryIDs = false;
    // The entry of this very object; -1 when it is not prepared.
    qsizetype positionOf(const Expense* expense) const;
    // Entries read again since the texts were joined: their joined text may be out of date, so a search
    // looks at their own text.
    std::vector<bool> m_outdated;
    QList<qsizetype> m_outdatedEntries;
    // What the filters, the counts and the sums read of each entry, packed closely: a keystroke walks
    // these instead of the whole entries.
    struct Compact
    {
        Expense* expense = nullptr;
        double invoiceDate = 0;
        qint64 grossCents = 0;
        qint64 inputTaxCents = 0;
        qint64 netCostCents = 0;
        // The Julian day after which the expense is overdue; the largest number when it never is.
        qint64 dueDay = 0;
        // The category key's code; -1 without a key.
        int category = -1;
        bool markedPaid = false;
        bool needsReview = false;
        bool converted = false;
        // Dropped since the preparation.
        bool removed = false;
    };
    Compact compactOf(const ExpenseListEntry& entry);

    std::vector<Compact> m_compact;
    // A code per category key seen, so that a category test compares numbers.
    QHash<QString, int> m_categoryCodes;
    qsizetype m_removedCount = 0;
    bool m_splitByRate = false;
    // The entries hold their input tax shares.
    bool m_sharesRead = false;
    // The entries that wait for review, ordered once, and their expenses as every evaluation hands
    // them out: made again only when the queue changes, not at each keystroke.
    QList<const ExpenseListEntry*> m_queue;
    QList<Expense*> m_queueExpenses;
    JoinedTexts m_fields;
    JoinedTexts m_grossTexts;
    std::vector<bool> m_matches;
    std::optional<ExpenseSearch> m_lastSearch;
    qsizetype m_lastMatchCount = 0;
    // The evaluation without a search, kept until an entry changes: clearing a search shows it again
    // at once instead of going over every entry.
    struct Unsearched
    {
        ExpenseListFilter filter;
        QDate day;
        Evaluation evaluation;
    };
    std::optional<Unsearched> m_unsearched;
};
