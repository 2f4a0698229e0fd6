// From the company's quotes to the rows of the quote list: period, status filter and search, with
// the chip counts and the empty state.
#pragma once

#include "lists/DocumentSearchIndex.h"
#include "model/ExpensePeriod.h"
#include "model/QuoteStatus.h"
#include "store/Date.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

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

namespace QuoteListPipeline {

QuoteListResult compute(const QList<Quote *> &quotes, const QuoteListFilter &filter, DocumentSearchIndex &index,
                        int revision, ObjectContext &context, const Date &now);

} // namespace QuoteListPipeline
