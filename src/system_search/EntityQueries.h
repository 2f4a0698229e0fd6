// Finding invoices and clients for the desktop and scripts: by identifier, by typed text over all
// companies not archived, and as suggestions from the active company; and the fetches that the
// actions and answers share. A failed fetch gives an empty list.
#pragma once

#include "company/scope/CompanyScope.h"
#include "system_search/AppIntentFailure.h"
#include "system_search/IntentEntities.h"
#include "system_search/SearchQuery.h"
#include "store/FetchRequest.h"
#include "store/Result.h"

#include <QList>
#include <QUuid>

#include <functional>
#include <optional>


class Client;
class Invoice;
class ObjectContext;
struct IntentEnvironment;

// Not trashed, newest invoice date first, then newest created; limit 0 fetches all.
QList<Invoice*> fetchInvoices(const QList<CompanyScope>& scopes, int limit, ObjectContext& context);
QList<Client*> fetchClients(const QList<CompanyScope>& scopes, ObjectContext& context);
// The requests of these two fetches, for reading their object IDs alone.
FetchRequest invoicesRequest(const QList<CompanyScope>& scopes, int limit);
FetchRequest clientsRequest(const QList<CompanyScope>& scopes);
// Not trashed; no company condition.
QList<Invoice*> fetchInvoices(const QList<QUuid>& ids, ObjectContext& context);
QList<Client*> fetchClients(const QList<QUuid>& ids, ObjectContext& context);

// The invoices of the companies, in the order of the fetch above, that belong to the client (when
// given), that `keeps` accepts (when set) and whose search terms match the query (when given); at
// most `limit` of them, all for 0. The terms are read as columns from the store and only the
// invoices let through are loaded; while invoices or clients have unsaved changes in the context,
// every invoice is loaded and matched as it stands there.
QList<Invoice*> searchInvoices(const QList<CompanyScope>& scopes, Client* client,
    const std::optional<SearchQuery>& query, const std::function<bool(const Invoice&)>& keeps, int limit,
    ObjectContext& context);

// Fails with storeUnavailable when the store did not load; otherwise brings the active company up
// to date.
IntentResult<void> ensureStoreReady(const IntentEnvironment& environment);

namespace InvoiceEntityQuery {
inline constexpr int matchLimit = 25;
inline constexpr int suggestionLimit = 25;
IntentResult<QList<InvoiceEntity>> entities(const IntentEnvironment& environment, const QList<QUuid>& ids);
IntentResult<QList<InvoiceEntity>> entitiesMatching(const IntentEnvironment& environment, const QString& text);
IntentResult<QList<InvoiceEntity>> suggestedEntities(const IntentEnvironment& environment);
} // namespace InvoiceEntityQuery

namespace ClientEntityQuery {
inline constexpr int matchLimit = 25;
inline constexpr int suggestionLimit = 200;
IntentResult<QList<ClientEntity>> entities(const IntentEnvironment& environment, const QList<QUuid>& ids);
IntentResult<QList<ClientEntity>> entitiesMatching(const IntentEnvironment& environment, const QString& text);
IntentResult<QList<ClientEntity>> suggestedEntities(const IntentEnvironment& environment);
// By display name in the locale's order, case ignored, digit runs by value; stable.
QList<Client*> sortedByName(const QList<Client*>& clients);
} // namespace ClientEntityQuery
