// Which of the selected clients or catalog items a bulk deletion removes, which clients stay and
// why, the texts of its confirmation, and the deletion itself on the save path.
#pragma once

#include "store/ObjectID.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class CatalogItem;
class Client;
class ObjectContext;

struct BulkDeletionPlan
{
    enum class Kind { clients, catalogItems };

    Kind kind = Kind::clients;
    // The records to delete, in the order of the selection.
    QList<ObjectID> deletable;
    // Names of the selected clients that stay because documents or recurring invoices need them.
    QStringList keptNames;

    // Clients without documents (trashed ones count) and without a live recurring invoice are
    // deletable; the others are kept by name. Deleted or detached objects are skipped.
    static BulkDeletionPlan forClients(const QList<Client *> &selected);
    // Catalog items are always deletable; deleted or detached ones are skipped.
    static BulkDeletionPlan forCatalogItems(const QList<CatalogItem *> &selected);

    // The confirmation offers its delete button only when this holds.
    bool canDelete() const { return !deletable.isEmpty(); }
    QString title() const;
    QString message() const;
    // The first five kept names joined by ", ", then how many more there are.
    QString keptNamesText() const;

    // Deletes the planned records that still exist, checking each client again, and saves. The
    // number of deleted records; none when the save failed, after every deletion was taken back,
    // logged and shown in the save-failure alert.
    std::optional<int> execute(ObjectContext &context) const;

    bool operator==(const BulkDeletionPlan &other) const = default;
};
