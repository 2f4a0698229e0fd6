// The state behind the quote list of a window.
#include "lists/QuoteListController.h"

#include "lists/DocumentListControllerDefinitions.h"

#include "model/Quote.h"

template class DocumentListController<QuoteListTraits>;

QuoteListController::QuoteListController(ObjectContext &context, const CompanyScope &scope, std::function<Date()> now,
                                         QObject *parent)
    : DocumentListController(context, scope, QuoteListFilter(), std::move(now), parent)
{
}
