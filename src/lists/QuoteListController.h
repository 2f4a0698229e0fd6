// The state behind the quote list of a window: the company's quotes outside the trash, the filter,
// the search index and the revision that keys it. It recomputes the rows whenever something they
// depend on changes.
#pragma once

#include "lists/DocumentListController.h"
#include "lists/QuoteListPipeline.h"

class Quote;

struct QuoteListTraits
{
    using Document = Quote;
    using Status = QuoteStatus;
    using Filter = QuoteListFilter;
    using Result = QuoteListResult;
    using Snapshot = QuoteListSnapshot;
    static constexpr DocumentSearchIndex::Kind searchKind = DocumentSearchIndex::Kind::quotes;
    static constexpr char dateAttribute[] = "quoteDate";
    static Result compute(const Snapshot &snapshot, const Filter &filter, DocumentSearchIndex &index, int revision,
                          ObjectContext &context, const Date &now)
    {
        return QuoteListPipeline::compute(snapshot, filter, index, revision, context, now);
    }
};

extern template class DocumentListController<QuoteListTraits>;

class QuoteListController : public DocumentListController<QuoteListTraits>
{
    Q_OBJECT

public:
    QuoteListController(ObjectContext &context, const CompanyScope &scope, std::function<Date()> now = &Date::now,
                        QObject *parent = nullptr);
};
