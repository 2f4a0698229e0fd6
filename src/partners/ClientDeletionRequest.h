// One pending deletion of a client: what the confirmation names and why it may refuse, the
// confirmation's texts, and the deletion itself, checked again when it is confirmed.
#pragma once

#include "model/Client.h"
#include "store/ObjectID.h"

#include <QString>

#include <optional>

class ObjectContext;

struct ClientDeletionRequest
{
    // What the confirmation's "Löschen" led to.
    enum class Outcome {
        deleted,
        // The client is gone, is no client, or has got a document or template since the request:
        // nothing happened and nothing is said.
        skipped,
        // The save failed: rolled back, logged and shown in the save-failure alert.
        failed,
    };

    ObjectID objectID;
    // The display name when the request was made.
    QString displayName;
    std::optional<Client::DeletionBlocker> blocker;

    // The request for a live client as it is now.
    static ClientDeletionRequest of(const Client& client);

    // "Kunde löschen?"
    static QString title();
    // The text for the blocker, naming the client.
    QString message() const;
    // Clients have no trash: the deletion is final and is offered only without a blocker.
    bool canDelete() const { return !blocker.has_value(); }

    // Deletes the client with one save. A failed save takes the deletion back.
    static Outcome execute(ObjectContext& context, const ObjectID& objectID);

    bool operator==(const ClientDeletionRequest&) const = default;
};
