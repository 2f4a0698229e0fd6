// The deletion of one client.
#include "partners/ClientDeletionRequest.h"

#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/SaveFailure.h"

// Takes a snapshot of the client for the confirmation and later deletes by object ID. The message
// is built from the name and blocker of the snapshot, while execute looks the client up again and
// asks for the blocker anew, so a snapshot that has gone stale cannot decide the deletion.
ClientDeletionRequest ClientDeletionRequest::of(const Client& client)
{
    return { client.objectID(), client.displayName(), client.deletionBlocker() };
}

QString ClientDeletionRequest::title()
{
    return LocalizedStrings::text(QStringLiteral("Kunde löschen?"));
}

QString ClientDeletionRequest::message() const
{
    if (!blocker)
        return LocalizedStrings::format(QStringLiteral("„%@“ wird unwiderruflich gelöscht."), { displayName });
    switch (*blocker) {
    case Client::DeletionBlocker::documents:
        return LocalizedStrings::format(
            QStringLiteral("„%@“ kann nicht gelöscht werden, da noch Rechnungen oder Angebote verknüpft sind (ggf. im Papierkorb)."),
            { displayName });
    case Client::DeletionBlocker::recurringInvoices:
        return LocalizedStrings::format(QStringLiteral("client.delete.blockedRecurring %@"), { displayName });
    }
    return {};
}

ClientDeletionRequest::Outcome ClientDeletionRequest::execute(ObjectContext& context, const ObjectID& objectID)
{
    const Result<ManagedObject*> found = context.existingObject(objectID);
    // The lookup can fail with an error or succeed with a null object; both mean there is nothing
    // left to delete.
    if (!found || !found.value())
        return Outcome::skipped;
    // The ID may belong to another kind of object, in which case the cast gives null and the next
    // check skips it.
    auto* client = ManagedObject::as<Client>(found.value());
    // Between the request and the confirmation the client may have got a document or a template.
    if (!client || client->isDeleted() || client->deletionBlocker())
        return Outcome::skipped;
    if (!changeAndSave(context, [&context, client] { context.deleteObject(client); }, QStringLiteral("Aktion")))
        return Outcome::failed;
    return Outcome::deleted;
}
