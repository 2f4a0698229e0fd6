// Several saves of one context as one transaction: each is written and let go, nothing is seen
// elsewhere before the commit, the history arrives afterwards, and a rollback or a failed save undoes
// every save since the start.
#include "StoreTestSupport.h"

#include "store/EnclosingTransaction.h"
#include "store/ObjectContext.h"
#include "store/PersistentContainer.h"
#include "store/PersistentStore.h"
#include "store/SaveFailure.h"

#include "TestSupport.h"

#include <QProcess>
#include <QScopeGuard>

namespace enclosingTransactionTest {

qsizetype clientsInStore(ObjectContext& context)
{
    FetchRequest request(Client::entityDescription());
    request.storeOnly();
    return context.count(request).valueOr(-1);
}

// Two saved batches of two clients each, the context let go after each.
void writeTwoBatches(ObjectContext& context)
{
    for (int batch = 0; batch < 2; ++batch) {
        for (int i = 0; i < 2; ++i)
            context.insert<Client>()->setCompanyName(QStringLiteral("Kunde %1-%2").arg(batch).arg(i));
        ASSERT_TRUE(context.saveIfChanged().ok());
        context.reset();
    }
}

TEST_F(StoreTest, SavesInsideAnEnclosingTransactionAppearElsewhereOnlyOnceItCommits)
{
    auto writer = controller().container().newBackgroundContext();
    writer->performAndWait([&] {
        ASSERT_TRUE(EnclosingTransaction::begin(*writer).ok());
        writeTwoBatches(*writer);
        // The writer sees its own batches; the view context does not.
        EXPECT_EQ(clientsInStore(*writer), 4);
    });
    EXPECT_EQ(clientsInStore(view()), 0);
    writer->performAndWait([&] {
        writer->insert<Client>()->setCompanyName(QStringLiteral("Zuletzt"));
        ASSERT_TRUE(EnclosingTransaction::commit(*writer).ok());
    });
    EXPECT_EQ(clientsInStore(view()), 5);
    // Saves after the commit are ordinary ones again.
    writer->performAndWait([&] {
        writer->insert<Client>()->setCompanyName(QStringLiteral("Danach"));
        ASSERT_TRUE(writer->saveIfChanged().ok());
    });
    EXPECT_EQ(clientsInStore(view()), 6);
}

TEST_F(StoreTest, TheCommitOfAnEnclosingTransactionIsAnnouncedOnceAndEverySaveInItIsMerged)
{
    // Announced on the writer's thread while the test waits for it.
    QList<qint64> announced;
    QObject::connect(&controller().container().store(), &PersistentStore::didCommit,
        [&announced](const HistoryTransaction& transaction) { announced.append(transaction.number); });
    QList<qint64> merged;
    QObject::connect(&controller(), &PersistenceController::transactionMerged, [&merged](qint64 number) { merged.append(number); });
    auto writer = controller().container().newBackgroundContext();
    writer->performAndWait([&] {
        ASSERT_TRUE(EnclosingTransaction::begin(*writer).ok());
        writeTwoBatches(*writer);
        writer->insert<Client>()->setCompanyName(QStringLiteral("Zuletzt"));
        ASSERT_TRUE(EnclosingTransaction::commit(*writer).ok());
    });
    ASSERT_EQ(announced.size(), 1);
    // The view context reads all three saves from the history, the announced one last.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return merged.size() >= 3; }));
    EXPECT_EQ(merged, (QList<qint64> { announced.first() - 2, announced.first() - 1, announced.first() }));
}

TEST_F(StoreTest, ARollbackOfAnEnclosingTransactionUndoesEverySaveSinceItsStart)
{
    view().insert<Client>()->setCompanyName(QStringLiteral("Vorher"));
    ASSERT_SAVED(view());
    auto writer = controller().container().newBackgroundContext();
    writer->performAndWait([&] {
        ASSERT_TRUE(EnclosingTransaction::begin(*writer).ok());
        writeTwoBatches(*writer);
        writer->insert<Client>()->setCompanyName(QStringLiteral("Ungespeichert"));
        EnclosingTransaction::rollback(*writer);
        EXPECT_FALSE(writer->hasChanges());
        EXPECT_EQ(clientsInStore(*writer), 1);
        // Nothing is left open: an ordinary save commits at once.
        writer->insert<Client>()->setCompanyName(QStringLiteral("Neu"));
        ASSERT_TRUE(writer->saveIfChanged().ok());
    });
    EXPECT_EQ(clientsInStore(view()), 2);
}

TEST_F(StoreTest, ALinkToARowTheEnclosingTransactionWroteAndDeletedIsRefused)
{
    auto writer = controller().container().newBackgroundContext();
    writer->performAndWait([&] {
        ASSERT_TRUE(EnclosingTransaction::begin(*writer).ok());
        auto* client = writer->insert<Client>();
        client->setCompanyName(QStringLiteral("Gelöscht"));
        ASSERT_TRUE(writer->saveIfChanged().ok());
        const ObjectID id = client->objectID();
        writer->reset();
        writer->deleteObject(writer->objectWithID(id));
        ASSERT_TRUE(writer->saveIfChanged().ok());
        // Let go, as a batch is: the context no longer knows that the row is gone.
        writer->reset();
        writer->insert<Invoice>()->setClient(static_cast<Client*>(writer->objectWithID(id)));
        EXPECT_FALSE(writer->saveIfChanged().ok());
        EnclosingTransaction::rollback(*writer);
    });
    EXPECT_EQ(orphanRowCount(storePath()), 0);
}

TEST_F(StoreTest, AnEnclosingTransactionNeedsAContextWithoutChanges)
{
    view().insert<Client>()->setCompanyName(QStringLiteral("Offen"));
    EXPECT_FALSE(EnclosingTransaction::begin(view()).ok());
    view().rollback();
    ASSERT_TRUE(EnclosingTransaction::begin(view()).ok());
    EXPECT_FALSE(EnclosingTransaction::begin(view()).ok());
    EnclosingTransaction::rollback(view());
}

// ---- Other writers meanwhile --------------------------------------------------------------------

const QString busyAndKept = QStringLiteral(
    "Der Datenbestand ist gerade mit einem längeren Schreibvorgang beschäftigt, etwa einem Import oder einer "
    "Wiederherstellung in einem anderen Fenster oder Programm. Bitte speichern Sie erneut, sobald er abgeschlossen ist. "
    "Ihre Eingaben bleiben erhalten, damit Sie es erneut versuchen können.");

// A background context with an enclosing transaction open and one batch saved in it; it stays open
// until the test ends it.
std::unique_ptr<ObjectContext> openLongWrite(PersistenceController& controller)
{
    auto writer = controller.container().newBackgroundContext();
    writer->performAndWait([&] {
        ASSERT_TRUE(EnclosingTransaction::begin(*writer).ok());
        writer->insert<Client>()->setCompanyName(QStringLiteral("Importiert"));
        ASSERT_TRUE(writer->saveIfChanged().ok());
    });
    return writer;
}

TEST_F(StoreTest, ASaveOfAnotherContextDuringAnEnclosingTransactionIsRefusedAsBusyAndKeepsItsInput)
{
    // However the long write ends, the store takes the kept input on the next save.
    enum class End { Commit, Rollback, WriterGone };
    for (End end : {End::Commit, End::Rollback, End::WriterGone}) {
        SCOPED_TRACE(int(end));
        view().reset();
        const qsizetype before = clientsInStore(view());
        std::unique_ptr<ObjectContext> writer = openLongWrite(controller());
        auto* typed = view().insert<Client>();
        typed->setCompanyName(QStringLiteral("Eingetippt"));

        const Status refused = view().saveIfChanged();
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(SaveFailure::fromError(refused.error()), SaveFailure(SaveFailure::Cause::StoreBusy));
        EXPECT_EQ(saveFailureMessage(refused.error(), AfterSaveFailure::InputKept), busyAndKept);
        EXPECT_TRUE(view().hasChanges());
        EXPECT_EQ(typed->companyName(), QStringLiteral("Eingetippt"));
        EXPECT_EQ(clientsInStore(view()), before);

        if (end == End::Commit)
            writer->performAndWait([&] { ASSERT_TRUE(EnclosingTransaction::commit(*writer).ok()); });
        else if (end == End::Rollback)
            writer->performAndWait([&] { EnclosingTransaction::rollback(*writer); });
        else
            writer.reset();
        ASSERT_TRUE(view().saveIfChanged().ok());
        EXPECT_FALSE(view().hasChanges());
        EXPECT_EQ(clientsInStore(view()), before + (end == End::Commit ? 2 : 1));
    }
}

TEST_F(StoreTest, ASaveOffTheInterfaceThreadDuringAnEnclosingTransactionWaitsForItsEnd)
{
    std::unique_ptr<ObjectContext> writer = openLongWrite(controller());
    auto other = controller().container().newBackgroundContext();
    std::atomic<bool> saving { false };
    std::atomic<bool> done { false };
    Status saved;
    other->perform([&] {
        other->insert<Client>()->setCompanyName(QStringLiteral("Nebenbei"));
        saving = true;
        saved = other->saveIfChanged();
        done = true;
    });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return saving.load(); }));
    EXPECT_FALSE(done.load()) << "queued behind the long write";
    EXPECT_EQ(clientsInStore(view()), 0);

    writer->performAndWait([&] { ASSERT_TRUE(EnclosingTransaction::commit(*writer).ok()); });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return done.load(); }));
    EXPECT_TRUE(saved.ok()) << qPrintable(saved.error().fullDescription());
    EXPECT_EQ(clientsInStore(view()), 2);
}

// A computation of this process that writes batch after batch, each an ordinary save (the
// dashboard's first computation of its shares): a save on the interface thread meanwhile meets a
// batch's short transaction at most, and goes between two of them rather than being refused as busy.
TEST_F(StoreTest, ASaveOnTheInterfaceThreadGoesBetweenTheBatchesOfAComputation)
{
    auto writer = controller().container().newBackgroundContext();
    std::atomic<bool> stop { false };
    std::atomic<int> batches { 0 };
    std::atomic<bool> ended { false };
    writer->perform([&] {
        while (!stop) {
            for (int i = 0; i < 300; ++i)
                writer->insert<Client>()->setCompanyName(QStringLiteral("Stapel"));
            const bool saved = writer->saveIfChanged().ok();
            writer->reset();
            if (!saved)
                break;
            ++batches;
        }
        ended = true;
    });
    // However the test ends, the computation ends before its context.
    const auto endComputation = qScopeGuard([&] {
        stop = true;
        TestSupport::waitUntil([&] { return ended.load(); });
    });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return batches >= 2 || ended; }));
    for (int i = 0; i < 10; ++i) {
        view().insert<Client>()->setCompanyName(QStringLiteral("Eingetippt"));
        const Status saved = view().saveIfChanged();
        ASSERT_TRUE(saved.ok()) << "save " << i << ": " << qPrintable(saved.error().fullDescription());
    }
    EXPECT_FALSE(ended.load()) << "the computation stopped on a save of the interface thread";
    FetchRequest typed(Client::entityDescription());
    typed.where(Predicate::equal(QStringLiteral("companyName"), QStringLiteral("Eingetippt")));
    typed.storeOnly();
    EXPECT_EQ(view().count(typed).valueOr(-1), 10);
}

TEST_F(StoreTest, ASaveOfAnotherProcessDuringAnEnclosingTransactionFailsAsBusyAndKeepsItsInput)
{
    auto* invoice = view().insert<Invoice>();
    invoice->setInvoiceNumber(QStringLiteral("RE-1"));
    ASSERT_SAVED(view());
    const QString id = invoice->id().toString(QUuid::WithoutBraces);
    std::unique_ptr<ObjectContext> writer = openLongWrite(controller());

    QProcess other;
    other.start(QStringLiteral(STORE_WRITER_PATH), {storePath(), QStringLiteral("rename"), id, QStringLiteral("RE-2")});
    ASSERT_TRUE(other.waitForFinished(60000));
    EXPECT_EQ(other.exitCode(), 5);
    EXPECT_EQ(QString::fromUtf8(other.readAllStandardOutput()),
              QStringLiteral("failed: %1\nkept: RE-2\n").arg(busyAndKept));

    writer->performAndWait([&] { ASSERT_TRUE(EnclosingTransaction::commit(*writer).ok()); });
    other.start(QStringLiteral(STORE_WRITER_PATH), {storePath(), QStringLiteral("rename"), id, QStringLiteral("RE-2")});
    ASSERT_TRUE(other.waitForFinished(60000));
    EXPECT_EQ(other.exitCode(), 0);
}

} // namespace enclosingTransactionTest
