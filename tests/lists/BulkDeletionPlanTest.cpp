// Selection and bulk deletion of clients and catalog items on a real store: which records go, which
// clients stay and how they are named, the confirmation texts, the re-check and the rollback.
#include "lists/BulkDeletionPlan.h"
#include "lists/ListSelection.h"

#include "StoreTestSupport.h"
#include "model/CatalogItem.h"
#include "model/Client.h"
#include "model/Invoice.h"
#include "model/Quote.h"
#include "model/RecurringInvoice.h"
#include "store/LocalizedStrings.h"
#include "store/SaveFailure.h"

#include <QCoreApplication>

namespace {

// Runs on the store of StoreTest with German texts, and collects the alerts of failed saves in
// m_alerts instead of showing them.
class BulkDeletionTest : public StoreTest
{
protected:
    void SetUp() override
    {
        // The base class goes first, as it sets up the store that the helpers below use.
        StoreTest::SetUp();
        // Several expectations are German literals, such as "2 Kunden löschen?", so the language
        // must not depend on the machine.
        LocalizedStrings::setInterfaceLanguage(QStringLiteral("de"));
        // Title and message are joined by "|", so a test can check the title with startsWith() and
        // the end of the message with endsWith().
        setSaveFailureAlertPresenter([this](const QString& title, const QString& message) {
            m_alerts.append(title + QLatin1Char('|') + message);
        });
    }
    void TearDown() override
    {
        // Alerts may still wait in the event loop. They are delivered while the presenter is in
        // place, because its lambda holds this fixture and must not be called after the test.
        QCoreApplication::processEvents();
        setSaveFailureAlertPresenter(nullptr);
        LocalizedStrings::setInterfaceLanguage(QString());
        StoreTest::TearDown();
    }

    // No company flag and no company name are set, so the plan names this client by the last name.
    // The caller saves.
    Client* person(const QString& lastName)
    {
        auto* client = view().insert<Client>();
        client->setLastName(lastName);
        client->setStreet(QStringLiteral("Ring 2"));
        client->setPostalCode(QStringLiteral("50667"));
        client->setCity(QStringLiteral("Köln"));
        return client;
    }
    // One invoice is enough to keep a client from being deleted.
    Client* withInvoice(const QString& lastName)
    {
        Client* client = person(lastName);
        view().insert<Invoice>()->setClient(client);
        return client;
    }
    int clientCount() { return view().count(Client::fetchRequest()).value(); }

    // The placeholders are part of the key, as in "bulkDelete.clients.kept %lld %@"; the arguments
    // fill them in that order.
    static QString text(const char* key, const QVariantList& arguments)
    {
        return LocalizedStrings::format(QString::fromUtf8(key), arguments);
    }

    QStringList m_alerts;
};

TEST(ListSelectionTest, SelectAllStateOverVisibleRows)
{
    // Temporary IDs need no store and no records. The numbers 1 and 2 just make them differ.
    const ObjectID a = ObjectID::temporary(Client::entityDescription(), 1);
    const ObjectID b = ObjectID::temporary(Client::entityDescription(), 2);
    ListSelection selection;
    // Containment of an empty list would be true by plain logic, so the selection has to treat it
    // as a case of its own.
    EXPECT_FALSE(selection.containsAll({})) << "no visible row never shows as all selected";
    selection.toggle(a);
    EXPECT_TRUE(selection.containsAll({a}));
    EXPECT_FALSE(selection.containsAll({a, b}));
    // With a selected and b not, toggling both selects the missing one instead of flipping each.
    // The second call finds both selected and clears them.
    selection.toggleAll({a, b});
    EXPECT_TRUE(selection.containsAll({a, b}));
    selection.toggleAll({a, b});
    EXPECT_TRUE(selection.isEmpty());
    selection.toggle(b);
    selection.toggle(b);
    // Toggling twice has to leave the selection equal to a new one, with no trace of b.
    EXPECT_EQ(selection, ListSelection());
}

TEST_F(BulkDeletionTest, ClientsWithDocumentsOrLiveTemplatesAreKeptByName)
{
    Client* free1 = person(QStringLiteral("Adler"));
    Client* invoiced = withInvoice(QStringLiteral("Berger"));
    Client* quoted = person(QStringLiteral("Conrad"));
    view().insert<Quote>()->setClient(quoted);
    Client* recurring = person(QStringLiteral("Dorn"));
    view().insert<RecurringInvoice>()->setClient(recurring);
    Client* formerTemplate = person(QStringLiteral("Eck"));
    // This template is deleted after the save below, so Eck has had one but has none now and
    // becomes deletable again.
    auto* gone = view().insert<RecurringInvoice>();
    gone->setClient(formerTemplate);
    // A firm without its name is named by its person.
    Client* firmWithoutName = withInvoice(QStringLiteral("Fink"));
    firmWithoutName->setIsCompany(true);
    firmWithoutName->setCompanyName(QString());
    Client* firm = withInvoice(QStringLiteral("Gast"));
    firm->setIsCompany(true);
    firm->setCompanyName(QStringLiteral("Gast & Söhne GmbH"));
    ASSERT_SAVED(view());
    // The deletion stays unsaved: the plan has to go by the state of the context, not by what the
    // store last wrote.
    view().deleteObject(gone);

    const BulkDeletionPlan plan
        = BulkDeletionPlan::forClients({ free1, invoiced, quoted, recurring, formerTemplate, firmWithoutName, firm });
    EXPECT_EQ(plan.kind, BulkDeletionPlan::Kind::clients);
    // Both lists follow the order of the selection. The seven clients split into two that go and
    // five that stay.
    EXPECT_EQ(plan.deletable, QList<ObjectID>({ free1->objectID(), formerTemplate->objectID() }));
    EXPECT_EQ(plan.keptNames,
        QStringList({ QStringLiteral("Berger"), QStringLiteral("Conrad"), QStringLiteral("Dorn"), QStringLiteral("Fink"),
            QStringLiteral("Gast & Söhne GmbH") }));
    EXPECT_TRUE(plan.canDelete());
    // The title counts the two clients that will go, not the seven selected.
    EXPECT_EQ(plan.title(), text("bulkDelete.clients.title %lld", { 2 }));
    // Two paragraphs parted by an empty line: what is deleted, then how many stay and their names.
    EXPECT_EQ(plan.message(),
        text("bulkDelete.clients.message %lld", { 2 }) + QStringLiteral("\n\n")
            + text("bulkDelete.clients.kept %lld %@",
                { 5, QStringLiteral("Berger, Conrad, Dorn, Fink, Gast & Söhne GmbH") }));
    // The literal pins the wording; the comparisons above would also pass if the key had no
    // translation.
    EXPECT_EQ(plan.title(), QStringLiteral("2 Kunden löschen?"));

    // One of each reads in the singular: never "1 Kunden löschen?".
    const BulkDeletionPlan single = BulkDeletionPlan::forClients({ free1, firm });
    EXPECT_EQ(single.title(), QStringLiteral("Einen Kunden löschen?"));
    EXPECT_EQ(single.message(),
        QStringLiteral("Der Kunde wird endgültig gelöscht. Dies kann nicht rückgängig gemacht werden.\n\n"
                       "Nicht gelöscht wird ein Kunde mit Belegen oder wiederkehrenden Rechnungen: Gast & Söhne GmbH"));
}

TEST_F(BulkDeletionTest, OnlyBlockedClientsGiveNoDeleteButtonAndTheKeptParagraphAlone)
{
    Client* a = withInvoice(QStringLiteral("Adler"));
    Client* b = withInvoice(QStringLiteral("Berger"));
    ASSERT_SAVED(view());
    const BulkDeletionPlan plan = BulkDeletionPlan::forClients({ a, b });
    EXPECT_FALSE(plan.canDelete());
    // With nothing to delete the title has its own key, and its count is that of the kept clients.
    EXPECT_EQ(plan.title(), text("bulkDelete.clients.noneTitle %lld", { 2 }));
    EXPECT_EQ(plan.message(), text("bulkDelete.clients.kept %lld %@", { 2, QStringLiteral("Adler, Berger") }));
    // 0 means that there was nothing to delete. It differs from std::nullopt, which reports a
    // failed save.
    EXPECT_EQ(plan.execute(view()), 0);
    EXPECT_EQ(clientCount(), 2);
}

TEST_F(BulkDeletionTest, KeptNamesShowFiveThenHowManyMore)
{
    struct Case {
        int kept;
        QString expected;
    };
    // Five names fit without a rest. Six leave one over, in the singular "weiterer", and seven
    // leave two, in the plural "weitere".
    const QList<Case> cases = {
        { 5, QStringLiteral("K1, K2, K3, K4, K5") },
        { 6, QStringLiteral("K1, K2, K3, K4, K5 und 1 weiterer") },
        { 7, QStringLiteral("K1, K2, K3, K4, K5 und 2 weitere") },
    };
    for (const Case& c : cases) {
        // keptNamesText() needs just the names, so the plan is filled by hand without any client.
        BulkDeletionPlan plan;
        for (int i = 1; i <= c.kept; ++i)
            plan.keptNames.append(QStringLiteral("K%1").arg(i));
        EXPECT_EQ(plan.keptNamesText(), c.expected) << c.kept;
    }
    EXPECT_EQ(text("bulkDelete.moreNames %lld", { 2 }), QStringLiteral("und 2 weitere"));
}

TEST_F(BulkDeletionTest, ExecutionChecksAgainAndDeletesOnlyWhatIsStillFree)
{
    Client* a = person(QStringLiteral("Adler"));
    Client* b = person(QStringLiteral("Berger"));
    Client* c = person(QStringLiteral("Conrad"));
    ASSERT_SAVED(view());
    // The plan keeps object IDs, not pointers, so it stays usable when one of its clients is
    // deleted before execution.
    const BulkDeletionPlan plan = BulkDeletionPlan::forClients({ a, b, c });
    ASSERT_EQ(plan.deletable.size(), 3);

    // Between the confirmation and the deletion, Berger gets an invoice and Conrad is gone already.
    view().insert<Invoice>()->setClient(b);
    view().deleteObject(c);
    ASSERT_SAVED(view());

    // Of three planned clients, Berger is blocked by now and Conrad is gone, so the result counts
    // Adler alone.
    EXPECT_EQ(plan.execute(view()), 1);
    const QList<Client*> left = view().fetch<Client>(Client::fetchRequest()).value();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left.first()->lastName(), QStringLiteral("Berger"));
    // Skipping records that are no longer free is not a failure and raises no alert.
    EXPECT_TRUE(m_alerts.isEmpty());
}

TEST_F(BulkDeletionTest, CatalogItemsAreAlwaysDeletableAndOnlyLiveOnesCount)
{
    QList<CatalogItem*> items;
    for (const char* name : { "Beratung", "Montage", "Anfahrt" }) {
        auto* item = view().insert<CatalogItem>();
        item->setName(QString::fromUtf8(name));
        items.append(item);
    }
    ASSERT_SAVED(view());
    // Deleted but not saved, and its pointer stays in the list handed over: the plan has to leave
    // it out itself.
    view().deleteObject(items[1]);
    const BulkDeletionPlan plan = BulkDeletionPlan::forCatalogItems(items);
    EXPECT_EQ(plan.kind, BulkDeletionPlan::Kind::catalogItems);
    EXPECT_EQ(plan.deletable, QList<ObjectID>({ items[0]->objectID(), items[2]->objectID() }));
    EXPECT_TRUE(plan.keptNames.isEmpty());
    EXPECT_EQ(plan.title(), text("bulkDelete.catalog.title %lld", { 2 }));
    EXPECT_EQ(plan.message(), text("bulkDelete.catalog.message %lld", { 2 }));
    EXPECT_EQ(plan.execute(view()), 2);
    // Montage went before the plan and the other two with it, so no item is left.
    EXPECT_EQ(view().count(CatalogItem::fetchRequest()).value(), 0);
}

TEST_F(BulkDeletionTest, FailedSaveRestoresEveryRecordAndShowsTheAlert)
{
    QList<Client*> selected;
    for (const char* name : { "Adler", "Berger", "Conrad" })
        selected.append(person(QString::fromUtf8(name)));
    // An issued invoice whose attachments every later save tries to change: the save is refused.
    auto* issued = view().insert<Invoice>();
    issued->setStatusRaw(QStringLiteral("sent"));
    ASSERT_SAVED(view());
    // Added after the first save, which has to succeed. The hook runs within every save from here
    // on, so it also hits the one made by execute().
    view().addWillSaveHook([issued](ObjectContext&) { issued->setAttachmentsData(QByteArray("x")); });

    const BulkDeletionPlan plan = BulkDeletionPlan::forClients(selected);
    // std::nullopt tells a refused save from a run that deleted nothing, which gives 0.
    EXPECT_EQ(plan.execute(view()), std::nullopt);
    for (Client* client : selected)
        EXPECT_FALSE(client->isDeleted()) << qPrintable(client->lastName().value_or(QString()));
    // The count has to agree with the objects: the clients are back in the context, not merely
    // unmarked.
    EXPECT_EQ(clientCount(), 3);
    // The alert comes through the event loop, so it is not there directly after execute().
    QCoreApplication::processEvents();
    ASSERT_EQ(m_alerts.size(), 1);
    EXPECT_TRUE(m_alerts.first().startsWith(QStringLiteral("Speichern fehlgeschlagen|")));
    EXPECT_TRUE(m_alerts.first().endsWith(LocalizedStrings::text(QStringLiteral("saveFailure.reverted"))));
}

} // namespace
