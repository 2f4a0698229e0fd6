// How the invoice and quote lists take the routes of their window.
#include "app/DocumentListRoutes.h"

#include "app/logic/AppRoute.h"
#include "lists/views/InvoiceListView.h"
#include "lists/views/QuoteListView.h"

namespace DocumentListRoutes {

// Maps a route of the window to a call on the list and reports whether the list took it; false
// means the route was not meant for this list.
bool handle(InvoiceListView& list, const AppRoute& route)
{
    switch (route.kind()) {
    case AppRoute::Kind::invoice:
        // A route without a record opens nothing, yet still counts as handled.
        if (route.recordID())
            list.openInvoice(*route.recordID());
        return true;
    case AppRoute::Kind::newInvoice: list.startNewInvoice(route.recordID()); return true;
    case AppRoute::Kind::newQuote:
    case AppRoute::Kind::client:
    case AppRoute::Kind::captureReceipt: return false;
    }
    return false;
}

bool handle(QuoteListView& list, const AppRoute& route)
{
    if (route.kind() != AppRoute::Kind::newQuote)
        return false;
    list.startNewQuote(route.recordID());
    return true;
}

} // namespace DocumentListRoutes
