// Where the document lists lead: the screens of other subsystems the lists push, handed in by the
// application. A missing entry pushes nothing.
#pragma once

#include "lists/DocumentMenuAction.h"
#include "numbering/vocabulary/DocumentType.h"

#include <functional>
#include <optional>

class Client;
class Invoice;
class Quote;
class QWidget;

struct InvoiceListNavigation
{
    // The invoice's detail screen, opened with the action chosen in a row menu.
    std::function<QWidget *(Invoice &, std::optional<DocumentMenuAction>)> invoiceDetail;
    // The capture flow: a new document of the type, one for a client, or a duplicate.
    std::function<QWidget *(std::optional<DocumentType>, Client *, Invoice *duplicateSource)> captureFlow;
    // The DATEV export, as a sheet over the given window.
    std::function<void(QWidget *)> datevExport;
};

struct QuoteListNavigation
{
    std::function<QWidget *(Quote &, std::optional<DocumentMenuAction>)> quoteDetail;
    // The editor for a new quote, for a client, or for a duplicate; it reports the saved quote's id
    // through the given callback, after which the list shows that quote.
    std::function<QWidget *(Client *, Quote *duplicateSource, std::function<void(const QUuid &)> saved)> quoteEditor;
};
