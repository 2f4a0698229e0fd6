// From the company's quotes to the rows of the quote list.
#include "lists/QuoteListPipeline.h"
#include "lists/SnapshotOrder.h"

#include "lists/DocumentPeriodFilter.h"
#include "model/Quote.h"

#include <atomic>

namespace {

// Counts up from 1 over the whole process, so no two snapshots share a number and the default 0
// stays free for one that was never filled. The counter is atomic, so calls from several threads
// still get different numbers.
quint64 nextQuoteGeneration()
{
    static std::atomic<quint64> generations{0};
    return ++generations;
}

QuoteListSnapshot::Row quoteRowOf(Quote &quote)
{
    return {&quote, quote.quoteDate().secondsSinceReference(), quote.grossTotal(), quote.status().value_or(QuoteStatus::draft)};
}

} // namespace

// Quotes that are null, deleted, without a context or invalid get no row. The three lists grow
// together, so index i means the same quote in each of them; compute relies on this.
QuoteListSnapshot QuoteListSnapshot::of(const QList<Quote *> &quotes)
{
    QuoteListSnapshot snapshot;
    snapshot.rows.reserve(quotes.size());
    for (Quote *quote : quotes) {
        if (!quote || quote->isDeleted() || !quote->managedObjectContext() || !quote->isValid())
            continue;
        snapshot.rows.append(quoteRowOf(*quote));
        snapshot.documents.append(quote);
        snapshot.grossTotals.append(quote->grossTotal());
    }
    snapshot.generation = nextQuoteGeneration();
    return snapshot;
}

void QuoteListSnapshot::refresh(const QSet<const ManagedObject *> &changed)
{
    for (qsizetype i = 0; i < rows.size(); ++i) {
        Row &row = rows[i];
        // A changed quote that has since been deleted keeps its old row here, because rows are
        // only rewritten and never removed.
        if (!changed.contains(row.quote) || row.quote->isDeleted() || !row.quote->isValid())
            continue;
        row = quoteRowOf(*row.quote);
        grossTotals[i] = row.grossTotal;
    }
    generation = nextQuoteGeneration();
}

void QuoteListSnapshot::rebind(const QList<Quote *> &objects)
{
    // The generation stays as it was, since only the pointers change and the values read from the
    // quotes remain.
    Q_ASSERT(objects.size() == rows.size());
    for (qsizetype i = 0; i < rows.size() && i < objects.size(); ++i) {
        rows[i].quote = objects[i];
        documents[i] = objects[i];
    }
}

namespace QuoteListPipeline {

QuoteListResult compute(const QuoteListSnapshot &snapshot, const QuoteListFilter &filter, DocumentSearchIndex &index,
                        int /*revision*/, ObjectContext & /*context*/,
                        const Date &now)
{
    QuoteListResult result;
    result.anyQuotes = !snapshot.rows.isEmpty();
    const DocumentPeriodFilter period = DocumentPeriodFilter::around(filter.period, now);
    const std::optional<DocumentSearchQuery> query = DocumentSearchIndex::query(filter.searchText);
    result.hasQuery = query.has_value();
    QList<bool> matches;
    if (query)
        matches = index.matchAll(snapshot.documents, snapshot.grossTotals, *query, snapshot.generation);
    for (qsizetype i = 0; i < snapshot.rows.size(); ++i) {
        const QuoteListSnapshot::Row &row = snapshot.rows.at(i);
        // The order of the three tests sets what the chips count. With 10 quotes in the period, 4
        // of them sent and 1 of those matching the search, the sent filter gives allCount 10, a
        // sent count of 4 and one row.
        if (period.interval && !period.contains(Date(row.quoteDate)))
            continue;
        ++result.chipCounts[row.status];
        ++result.allCount;
        if (filter.status && row.status != *filter.status)
            continue;
        // matches runs parallel to the rows and stays empty without a query, so the query has to
        // be tested first.
        if (query && !matches.at(i))
            continue;
        result.rows.append(row.quote);
    }
    for (QuoteStatus status : QuoteStatus::allCases()) {
        // The selected status keeps its chip even at a count of 0, so the user can still see the
        // active filter.
        if (result.chipCounts.value(status, 0) > 0 || filter.status == status)
            result.visibleChips.append(status);
    }
    return result;
}

} // namespace QuoteListPipeline

void QuoteListSnapshot::reorder(const QList<Quote *> &order)
{
    SnapshotOrder::reorder(*this, order);
    generation = nextQuoteGeneration();
}
