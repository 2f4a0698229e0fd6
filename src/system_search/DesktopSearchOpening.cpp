/*
 * Resolves an item identifier to a record of the store, then hands its route and company scope to
 * postRoute or returns it as a client. Both entry points go through existingRecord, which turns
 * each failure into null.
 */
#include "system_search/DesktopSearchOpening.h"

#include "model/Client.h"
#include "model/Invoice.h"
#include "store/ObjectContext.h"
#include "store/PersistentStore.h"
#include "system_search/IntentEnvironment.h"

namespace {

ManagedObject* existingRecord(ObjectContext& context, const QString& identifier)
{
    if (!context.store())
        return nullptr;
    const ObjectID id = context.store()->objectID(identifier);
    if (id.isNull())
        return nullptr;
    const Result<ManagedObject*> found = context.existingObject(id);
    // The order matters: a failed read, then a null record, then a deleted one, as each later test
    // dereferences what the earlier ones have checked.
    if (!found || !*found || (*found)->isDeleted())
        return nullptr;
    return *found;
}

} // namespace

bool openDesktopSearchItem(const IntentEnvironment& environment, const QString& identifier)
{
    if (!environment.context || (environment.storeFailed && environment.storeFailed()) || !environment.postRoute)
        return false;
    ManagedObject* record = existingRecord(*environment.context, identifier);
    // A dynamic_cast of null gives null, so a missing record falls through both casts to the final
    // false.
    if (const auto* invoice = dynamic_cast<const Invoice*>(record)) {
        if (invoice->isTrashed())
            return false;
        environment.postRoute(AppRoute::invoice(invoice->id()), CompanyScope::fromCompanyID(invoice->companyID()));
        return true;
    }
    // A client of an archived company opens all the same.
    if (const auto* client = dynamic_cast<const Client*>(record)) {
        environment.postRoute(AppRoute::client(client->id()), CompanyScope::fromCompanyID(client->companyID()));
        return true;
    }
    return false;
}

Client* desktopSearchItemClient(ObjectContext& context, const QString& identifier)
{
    return dynamic_cast<Client*>(existingRecord(context, identifier));
}
