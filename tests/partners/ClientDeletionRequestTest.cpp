// Deleting one client: what blocks it, the confirmation texts, the check at confirmation and the
// rollback of a failed save.
#include "ClientFixture.h"

#include "partners/ClientDeletionRequest.h"
#include "store/LocalizedStrings.h"
#include "TestSupport.h"

namespace {

using ClientDeletionRequestTest = ClientFixture;
using Blocker = Client::DeletionBlocker;

// Each client has a different reason to be kept, or none, and the confirmation text has to fit
// that reason.
TEST_F(ClientDeletionRequestTest, NamesTheBlockerOfEachClient)
{
    Client* free = person(QStringLiteral("Anna"), QStringLiteral("Berg"));
    Client* trashedOnly = firm(QStringLiteral("Papierkorb AG"));
    // An invoice in the trash can still be restored and refers to its client, so it blocks like
    // any other.
    invoice(trashedOnly, { .trashed = true });
    Client* quoteOnly = firm(QStringLiteral("Angebot KG"));
    quote(quoteOnly, 10, QStringLiteral("draft"));
    Client* templateOnly = firm(QStringLiteral("Abo GmbH"));
    // A template that is switched off blocks the deletion too.
    recurring(templateOnly, QStringLiteral("Wartung"), false);
    // When documents and templates both stand in the way, the documents are named, so this client
    // gets the same text as one with invoices alone.
    Client* both = firm(QStringLiteral("Beides GmbH"));
    invoice(both, {});
    recurring(both, QStringLiteral("Wartung"));
    ASSERT_SAVED(view());

    const QString documentsText = QStringLiteral(
        "„%@“ kann nicht gelöscht werden, da noch Rechnungen oder Angebote verknüpft sind (ggf. im Papierkorb).");
    const struct
    {
        Client* client;
        std::optional<Blocker> blocker;
        QString message;
    } cases[] = {
        { free, std::nullopt, LocalizedStrings::format(QStringLiteral("„%@“ wird unwiderruflich gelöscht."), { QStringLiteral("Anna Berg") }) },
        { trashedOnly, Blocker::documents, LocalizedStrings::format(documentsText, { QStringLiteral("Papierkorb AG") }) },
        { quoteOnly, Blocker::documents, LocalizedStrings::format(documentsText, { QStringLiteral("Angebot KG") }) },
        { templateOnly, Blocker::recurringInvoices,
            LocalizedStrings::format(QStringLiteral("client.delete.blockedRecurring %@"), { QStringLiteral("Abo GmbH") }) },
        { both, Blocker::documents, LocalizedStrings::format(documentsText, { QStringLiteral("Beides GmbH") }) },
    };
    for (const auto& [client, blocker, message] : cases) {
        const ClientDeletionRequest request = ClientDeletionRequest::of(*client);
        EXPECT_EQ(request.blocker, blocker) << qPrintable(request.displayName);
        EXPECT_EQ(request.canDelete(), !blocker.has_value());
        EXPECT_EQ(request.message(), message);
    }
    EXPECT_TRUE(ClientDeletionRequest::of(*templateOnly).message().contains(QStringLiteral("Abo GmbH")))
        << "the recurring text names the client";
    // A key without an entry in the table would come back as the key itself, so a text that starts
    // with "client." would mean that the entry is missing.
    EXPECT_FALSE(ClientDeletionRequest::of(*templateOnly).message().startsWith(QStringLiteral("client.")))
        << "the recurring text is in the string table";
}

TEST_F(ClientDeletionRequestTest, DeletesForGoodOnlyWhatIsStillFreeAtConfirmation)
{
    Client* client = firm(QStringLiteral("Abo GmbH"));
    RecurringInvoice* wartung = recurring(client, QStringLiteral("Wartung"));
    ASSERT_SAVED(view());
    // The check is made again inside execute, so a caller that did not ask beforehand still cannot
    // delete a client in use. The result is skipped and not failed, because nothing was attempted.
    EXPECT_EQ(ClientDeletionRequest::execute(view(), client->objectID()), ClientDeletionRequest::Outcome::skipped);
    EXPECT_FALSE(client->isDeleted());

    // With the template gone the client may go.
    view().deleteObject(wartung);
    ASSERT_SAVED(view());
    const ClientDeletionRequest request = ClientDeletionRequest::of(*client);
    ASSERT_TRUE(request.canDelete());

    // An invoice made between the request and the confirmation keeps it.
    Invoice* late = invoice(client, {});
    ASSERT_SAVED(view());
    EXPECT_EQ(ClientDeletionRequest::execute(view(), request.objectID), ClientDeletionRequest::Outcome::skipped);
    EXPECT_FALSE(client->isDeleted());

    view().deleteObject(late);
    ASSERT_SAVED(view());
    // Copied before the deletion, because the client must not be read afterwards. The request
    // carries its own object id for the same reason.
    const QUuid id = client->id();
    EXPECT_EQ(ClientDeletionRequest::execute(view(), request.objectID), ClientDeletionRequest::Outcome::deleted);
    EXPECT_FALSE(view().hasChanges());
    // Fetches by id to see that the row has left the store and not just the view.
    EXPECT_TRUE(view().fetch<Client>(Client::fetchRequest().where(Predicate::equal(QStringLiteral("id"), id))).value().isEmpty());
    // A second confirmation of the same request finds nothing and says nothing.
    EXPECT_EQ(ClientDeletionRequest::execute(view(), request.objectID), ClientDeletionRequest::Outcome::skipped);
    // An alert would arrive through the event queue. The queue is emptied first, since otherwise
    // the list would be empty whether or not one had been sent.
    TestSupport::deliverQueued();
    EXPECT_TRUE(m_alerts.isEmpty());
}

TEST_F(ClientDeletionRequestTest, AFailedSaveBringsTheClientBackAndSaysSo)
{
    Client* client = person(QStringLiteral("Anna"), QStringLiteral("Berg"));
    ASSERT_SAVED(view());
    // Only the save inside execute is meant to fail, so this comes after the client has been
    // stored.
    makeNextSaveFail();
    EXPECT_EQ(ClientDeletionRequest::execute(view(), client->objectID()), ClientDeletionRequest::Outcome::failed);
    // The deletion is rolled back: the client is usable again with its values, and a later save
    // will not delete it after all.
    EXPECT_FALSE(client->isDeleted());
    EXPECT_EQ(client->lastName(), QStringLiteral("Berg"));
    // The alert comes later than the return of execute, so the test waits for it instead of
    // looking once.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !m_alerts.isEmpty(); }));
    EXPECT_EQ(m_alerts.first().first, QStringLiteral("Speichern fehlgeschlagen"));
    EXPECT_TRUE(m_alerts.first().second.endsWith(LocalizedStrings::text(QStringLiteral("saveFailure.reverted"))));
}

} // namespace
