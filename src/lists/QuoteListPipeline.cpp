// From the company's quotes to the rows of the quote list.
#include "lists/QuoteListPipeline.h"

#include "lists/DocumentPeriodFilter.h"
#include "model/Quote.h"

namespace QuoteListPipeline {

QuoteListResult compute(const QList<Quote *> &quotes, const QuoteListFilter &filter, DocumentSearchIndex &index,
                        int revision, ObjectContext &context, const Date &now)
{
    QuoteListResult result;
    QList<Quote *> periodQuotes;
    const DocumentPeriodFilter period = DocumentPeriodFilter::around(filter.period, now);
    for (Quote *quote : quotes) {
        if (!quote || quote->isDeleted() || !quote->managedObjectContext() || !quote->isValid())
            continue;
        result.anyQuotes = true;
        if (period.contains(quote->quoteDate()))
            periodQuotes.append(quote);
    }
    for (Quote *quote : std::as_const(periodQuotes))
        ++result.chipCounts[quote->status().value_or(QuoteStatus::draft)];
    result.allCount = int(periodQuotes.size());
    for (QuoteStatus status : QuoteStatus::allCases()) {
        if (result.chipCounts.value(status, 0) > 0 || filter.status == status)
            result.visibleChips.append(status);
    }
    const std::optional<DocumentSearchQuery> query = DocumentSearchIndex::query(filter.searchText);
    result.hasQuery = query.has_value();
    if (query)
        index.rebuild(DocumentSearchIndex::Kind::quotes, revision, context);
    for (Quote *quote : std::as_const(periodQuotes)) {
        if (filter.status && quote->status().value_or(QuoteStatus::draft) != *filter.status)
            continue;
        if (query && !DocumentSearchIndex::matches(index.quoteSearchFields(*quote), *query, quote->grossTotal()))
            continue;
        result.rows.append(quote);
    }
    return result;
}

} // namespace QuoteListPipeline
