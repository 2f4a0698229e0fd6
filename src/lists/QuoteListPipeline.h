// From the company's quotes to the rows of the quote list: period, status filter and search, with
// the chip counts and the empty state.
#pragma once

#include "lists/DocumentSearchIndex.h"
#include "model/ExpensePeriod.h"
#include "model/QuoteStatus.h"
#include "store/Date.h"

#include <QList>
#include <QSet>
#include <QMap>
#include <QString>

#include <optional>

class ManagedObject;
class ObjectContext;
class Quote;

struct QuoteListFilter
{
    QString searchText;
    std::optional<QuoteStatus> status;
    ExpensePeriod period = ExpensePeriod::all;
    bool operator==(const QuoteListFilter &) const = default;
};

struct QuoteListResult
{
    QList<Quote *> rows;
    // Per stored status over the period: they ignore the status filter and the search.
    QMap<QuoteStatus::Value, int> chipCounts;
    int allCount = 0;
    QList<QuoteStatus> visibleChips;
    bool hasQuery = false;
    bool anyQuotes = false;
};

// What the pipeline reads of each live quote, read once per list revision.
struct QuoteListSnapshot
{
    struct Row
    {
        Quote *quote;
        double quoteDate;
        double grossTotal;
        QuoteStatus status;
    };
    QList<Row> rows;
    // The same documents and totals as plain lists for the search, and a number naming this list.
    QList<const ManagedObject *> documents;
    QList<double> grossTotals;
    quint64 generation = 0;

    static QuoteListSnapshot of(const QList<Quote *> &quotes);
    // Reads the rows of the changed quotes again in place under a new generation.
    void refresh(const QSet<const ManagedObject *> &changed);
    // Hands a snapshot made from another context's quotes to this context's objects, one for each row
    // in the order of the rows.
    void rebind(const QList<Quote *> &objects);
    // Puts the rows in the order of `order`, the same documents, under a new generation.
    void reorder(const QList<Quote *> &order);
};

namespace QuoteListPipeline {

QuoteListResult compute(const QuoteListSnapshot &snapshot, const QuoteListFilter &filter, DocumentSearchIndex &index,
                        int revision, ObjectContext &context, const Date &now);
inline QuoteListResult compute(const QList<Quote *> &quotes, const QuoteListFilter &filter, DocumentSearchIndex &index,
                               int revision, ObjectContext &context, const Date &now)
{
    return compute(QuoteListSnapshot::of(quotes), filter, index, revision, context, now);
}

} // namespace QuoteListPipeline
