// How the invoice and quote lists take the routes of their window (through an AppRouteHandler):
// a route a list handles is cleared, any other stays pending for another screen.
#pragma once

class AppRoute;
class InvoiceListView;
class QuoteListView;

namespace DocumentListRoutes {

// An invoice opens its detail (or the not-found placeholder); a new invoice starts, for the
// client when it belongs to the list's company.
bool handle(InvoiceListView& list, const AppRoute& route);
// A new quote starts, for the client when it belongs to the list's company.
bool handle(QuoteListView& list, const AppRoute& route);

} // namespace DocumentListRoutes
