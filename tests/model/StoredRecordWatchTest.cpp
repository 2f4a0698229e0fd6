// The watch on an edited record: which saves of the shared context and which merges count as a
// change or deletion elsewhere, and where they came from.
#include "StoreTestSupport.h"

#include "store/ObjectContext.h"
#include "store/StoredRecordWatch.h"

#include "TestSupport.h"


namespace {

using State = StoredRecordWatch::State;
using Origin = StoredRecordWatch::Origin;

class StoredRecordWatchTest : public StoreTest
{
protected:
    Invoice* savedInvoice()
    {
        auto* invoice = view().insert<Invoice>();
        invoice->setInvoiceNumber(QStringLiteral("RE-1"));
        EXPECT_TRUE(view().saveIfChanged().ok());
        return invoice;
    }
};

} // namespace

// The windows share the view context: its saves come from another window unless the editor made them,
// and a save that only adds a related record leaves the record as it was.
TEST_F(StoredRecordWatchTest, SavesOfTheSharedContextCountUnlessTheyAreTheEditorsOwnOrOnlyRelate)
{
    auto* client = view().insert<Client>();
    client->setLastName(QStringLiteral("Abel"));
    ASSERT_SAVED(view());
    StoredRecordWatch watch;
    watch.watch(client);
    int states = 0;
    QObject::connect(&watch, &StoredRecordWatch::stateChanged, [&states] { ++states; });

    {
        const StoredRecordWatch::OwnSave own(watch);
        client->setCity(QStringLiteral("Bonn"));
        ASSERT_SAVED(view());
    }
    EXPECT_EQ(watch.state(), State::unchanged) << "the editor's own save";

    auto* invoice = view().insert<Invoice>();
    invoice->setClient(client);
    ASSERT_SAVED(view());
    EXPECT_EQ(watch.state(), State::unchanged) << "a new invoice of the client leaves the client as it was";

    client->setCity(QStringLiteral("Köln"));
    ASSERT_SAVED(view());
    EXPECT_EQ(watch.state(), State::changedElsewhere);
    EXPECT_EQ(watch.origin(), Origin::thisProgram);
    EXPECT_FALSE(watch.isDeletedElsewhere());

    view().deleteObject(client);
    ASSERT_SAVED(view());
    EXPECT_EQ(watch.state(), State::deletedElsewhere);
    EXPECT_TRUE(watch.isDeletedElsewhere());
    EXPECT_EQ(states, 2);
}

// What else makes a record gone for its editor: here the trash.
TEST_F(StoredRecordWatchTest, ARecordTheGoneTestCallsGoneCountsAsDeleted)
{
    Invoice* invoice = savedInvoice();
    StoredRecordWatch watch;
    watch.setGoneTest([](const ManagedObject& record) { return static_cast<const Invoice&>(record).isTrashed(); });
    watch.watch(invoice);
    saveInAnotherContextAndMerge(controller(), *invoice, [](ObjectContext&, ManagedObject& record) {
        static_cast<Invoice&>(record).setTrashedAt(Date::now());
    });
    EXPECT_EQ(watch.state(), State::deletedElsewhere);
    EXPECT_EQ(watch.origin(), Origin::thisProgram) << "another context of this program";
    EXPECT_TRUE(watch.isDeletedElsewhere());
}

// Another process's save reaches the watch through the history and is named as such.
TEST_F(StoredRecordWatchTest, AnotherProcessesChangeAndDeletionAreNamedAsItsOwn)
{
    Invoice* invoice = savedInvoice();
    StoredRecordWatch watch;
    watch.watch(invoice);
    const QString id = invoice->id().toString(QUuid::WithoutBraces);
    const auto run = [&](const QStringList& arguments) {
        return runInAnotherProcess(QStringLiteral(STORE_WRITER_PATH), storePath(), arguments);
    };

    ASSERT_TRUE(run({ QStringLiteral("rename"), id, QStringLiteral("RE-2") }));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return watch.state() == State::changedElsewhere; }, 10000));
    EXPECT_EQ(watch.origin(), Origin::otherProgram);

    ASSERT_TRUE(run({ QStringLiteral("delete"), id }));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return watch.state() == State::deletedElsewhere; }, 10000));
    EXPECT_EQ(watch.origin(), Origin::otherProgram);
    EXPECT_FALSE(invoice->isValid());
}

// A repair the program makes itself (stored totals rewritten from the lines, on a context of its own)
// changes nothing the user typed: the watch stays unchanged, where any other context's save counts.
TEST_F(StoredRecordWatchTest, TheProgramsOwnRepairIsNoChangeElsewhere)
{
    Invoice* invoice = savedInvoice();
    StoredRecordWatch watch;
    watch.watch(invoice);
    const auto writeGross = [&](double gross, const QString& author) {
        auto background = controller().container().newBackgroundContext();
        background->setTransactionAuthor(author);
        background->performAndWait([&] {
            Invoice* same = background->fetchFirst<Invoice>(
                Invoice::fetchRequest().where(Predicate::equal(QStringLiteral("id"), invoice->id())));
            ASSERT_NE(same, nullptr);
            same->setGrossTotal(gross);
            ASSERT_TRUE(background->saveIfChanged().ok());
        });
        ASSERT_TRUE(TestSupport::waitUntil([&] { return invoice->grossTotal() == gross; })) << "the merge arrived";
        TestSupport::deliverQueued();
    };

    writeGross(119, QLatin1String(StoredRecordWatch::repairAuthorPrefix) + QStringLiteral("gespeicherte Summen"));
    EXPECT_EQ(watch.state(), State::unchanged) << "the repair raised the banner";

    writeGross(238, QStringLiteral("Andere Aufgabe"));
    EXPECT_EQ(watch.state(), State::changedElsewhere);
    EXPECT_EQ(watch.origin(), Origin::thisProgram);
}
