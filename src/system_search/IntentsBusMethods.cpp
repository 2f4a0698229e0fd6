// The methods of the application's bus object with their arguments and bounds.
#include "system_search/IntentsBusService.h"

namespace {

using Bound = BusArgument::Bound;

// A value of a closed set ("thisMonth", "overdue", "new-invoice"): far shorter than this.
constexpr qsizetype rawValueLength = 64;
// A record's UUID, or a search result's identifier (a URI of the record).
constexpr qsizetype identifierLength = 256;
// Words typed into a search.
constexpr qsizetype searchTextLength = 256;
// Identifiers asked for at once, as many as a search answers at most.
constexpr qsizetype identifierEntries = 500;
// Files of one call: beyond the receipt intake's hundred a launcher hands no batch over.
constexpr qsizetype fileEntries = 1000;
constexpr qsizetype handedFileEntries = 100;

const BusArgument platformData { "platform_data", "a{sv}" };

QList<BusArgument> invoices(const char* name = "invoices")
{
    return { { name, "aa{sv}" } };
}

} // namespace

const QList<BusMethod>& IntentsBusService::methods()
{
    static const QList<BusMethod> table {
        { applicationInterface, "Activate", { platformData }, {} },
        { applicationInterface, "Open", { { "uris", "as", Bound::fileURI, 0, fileEntries }, platformData }, {} },
        { applicationInterface, "ActivateAction",
            { { "action_name", "s", Bound::text, rawValueLength },
                { "parameter", "av", Bound::text, identifierLength, 4 }, platformData },
            {} },
        { intentsInterface, "Revenue", { { "period", "s", Bound::text, rawValueLength } },
            { { "amount", "s" }, { "currency", "s" }, { "dialog", "s" } } },
        { intentsInterface, "OpenInvoices", { { "filter", "s", Bound::text, rawValueLength } },
            { { "invoices", "aa{sv}" }, { "dialog", "s" } } },
        { intentsInterface, "FindInvoices",
            { { "text", "s", Bound::text, searchTextLength }, { "status", "s", Bound::text, rawValueLength },
                { "client", "s", Bound::text, identifierLength }, { "limit", "i" } },
            invoices() },
        { intentsInterface, "InvoicePDF", { { "invoice", "s", Bound::text, identifierLength } },
            { { "data", "ay" }, { "file_name", "s" }, { "content_type", "s" } } },
        { intentsInterface, "ImportReceiptFiles", { { "files", "a(sh)", Bound::fileName, 0, handedFileEntries } },
            { { "paths", "as" } } },
        { intentsInterface, "InvoiceEntities", { { "ids", "as", Bound::text, identifierLength, identifierEntries } },
            invoices() },
        { intentsInterface, "FindInvoiceEntities", { { "text", "s", Bound::text, searchTextLength } }, invoices() },
        { intentsInterface, "SuggestedInvoiceEntities", {}, invoices() },
        { intentsInterface, "ClientEntities", { { "ids", "as", Bound::text, identifierLength, identifierEntries } },
            invoices("clients") },
        { intentsInterface, "FindClientEntities", { { "text", "s", Bound::text, searchTextLength } },
            invoices("clients") },
        { intentsInterface, "SuggestedClientEntities", {}, invoices("clients") },
    };
    return table;
}
