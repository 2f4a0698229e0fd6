// Which selected records a bulk deletion removes, its confirmation texts and the deletion.
#include "lists/BulkDeletionPlan.h"

#include "model/CatalogItem.h"
#include "model/Client.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/SaveFailure.h"

namespace {

// Splits a selection into records to delete and clients to keep, words the confirmation from that
// split and later carries out the deletion. The plan holds ids and names instead of pointers, so
// it does not depend on the records staying alive while the user decides. For the same reason
// execute looks up each id again and repeats the client check. All deletions share one save, and
// if it fails they are rolled back together.
bool isLive(const ManagedObject *object)
{
    return object && !object->isDeleted() && object->managedObjectContext() && object->isValid();
}

constexpr qsizetype shownKeptNames = 5;

} // namespace

BulkDeletionPlan BulkDeletionPlan::forClients(const QList<Client *> &selected)
{
    BulkDeletionPlan plan;
    plan.kind = Kind::clients;
    for (Client *client : selected) {
        if (!isLive(client))
            continue;
        if (client->deletionBlocker())
            plan.keptNames.append(client->displayName());
        else
            plan.deletable.append(client->objectID());
    }
    return plan;
}

BulkDeletionPlan BulkDeletionPlan::forCatalogItems(const QList<CatalogItem *> &selected)
{
    BulkDeletionPlan plan;
    plan.kind = Kind::catalogItems;
    for (CatalogItem *item : selected) {
        if (isLive(item))
            plan.deletable.append(item->objectID());
    }
    return plan;
}

// For clients the deletable ones set the title: 3 deletable and 2 kept give a title for 3. The
// kept ones are counted only when nothing can be deleted.
QString BulkDeletionPlan::title() const
{
    if (kind == Kind::catalogItems)
        return LocalizedStrings::plural(QStringLiteral("bulkDelete.catalog.title %lld"), deletable.size());
    if (!deletable.isEmpty())
        return LocalizedStrings::plural(QStringLiteral("bulkDelete.clients.title %lld"), deletable.size());
    return LocalizedStrings::plural(QStringLiteral("bulkDelete.clients.noneTitle %lld"), keptNames.size());
}

// With 7 kept names the first 5 are listed and the suffix counts the other 2; with exactly 5 there
// is no suffix.
QString BulkDeletionPlan::keptNamesText() const
{
    QString text = keptNames.mid(0, shownKeptNames).join(QStringLiteral(", "));
    if (keptNames.size() > shownKeptNames) {
        text += QLatin1Char(' ')
            + LocalizedStrings::plural(QStringLiteral("bulkDelete.moreNames %lld"), keptNames.size() - shownKeptNames);
    }
    return text;
}

QString BulkDeletionPlan::message() const
{
    if (kind == Kind::catalogItems)
        return LocalizedStrings::plural(QStringLiteral("bulkDelete.catalog.message %lld"), deletable.size());
    QStringList paragraphs;
    if (!deletable.isEmpty())
        paragraphs.append(LocalizedStrings::plural(QStringLiteral("bulkDelete.clients.message %lld"), deletable.size()));
    if (!keptNames.isEmpty()) {
        // The number covers all kept clients, while the names beside it stop after five.
        paragraphs.append(
            LocalizedStrings::plural(QStringLiteral("bulkDelete.clients.kept %lld %@"), keptNames.size(), {keptNames.size(), keptNamesText()}));
    }
    return paragraphs.join(QStringLiteral("\n\n"));
}

std::optional<int> BulkDeletionPlan::execute(ObjectContext &context) const
{
    // Taken before the first deletion, so that a rollback reaches behind all of them.
    const ChangeSnapshot snapshot = context.changeSnapshot();
    int deleted = 0;
    for (const ObjectID &id : deletable) {
        const Result<ManagedObject *> found = context.existingObject(id);
        // A record that cannot be found or is already deleted is skipped without being counted, so
        // the result can be smaller than the number the confirmation named.
        if (!found || !found.value() || found.value()->isDeleted())
            continue;
        ManagedObject *object = found.value();
        // Between the confirmation and now a client may have got a document or a template.
        if (auto *client = ManagedObject::as<Client>(object); client && client->deletionBlocker())
            continue;
        context.deleteObject(object);
        ++deleted;
    }
    const Status saved = context.saveIfChanged();
    if (!saved) {
        context.rollBack(snapshot);
        reportSaveFailure(saved.error(), QStringLiteral("Aktion"), AfterSaveFailure::Reverted);
        return std::nullopt;
    }
    // Zero means that nothing was left to delete and is not a failure; a failed save returns no
    // value at all.
    return deleted;
}
