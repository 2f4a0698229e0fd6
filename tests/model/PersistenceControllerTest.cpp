// The persistence controller: load state and retry, history token, merges of other contexts' and
// other processes' saves into the view context.
#include "StoreTestSupport.h"
#include "TestSupport.h"

#include "store/BackgroundReading.h"
#include "store/EnclosingTransaction.h"
#include "store/ObjectContext.h"
#include "store/SqliteConnection.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QSemaphore>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <unistd.h>

namespace {

// Records the merges and the callbacks that follow them, in order.
struct MergeLog
{
    QStringList events;

    void attach(PersistenceController &controller)
    {
        QObject::connect(&controller, &PersistenceController::transactionMerged,
                         [this](qint64 number) { events.append(QStringLiteral("merge %1").arg(number)); });
        controller.setDuplicateSequenceMerger([this](ObjectContext &) { events.append(QStringLiteral("sequences")); });
        controller.setNumberingReconciler([this](ObjectContext &) { events.append(QStringLiteral("reconcile")); });
    }
};

// The merges that came before a later save of another context had been merged: the history is read
// in order on one queue, so whatever an earlier look at it found is merged before that save is.
QStringList mergedBefore(PersistenceController &controller, const MergeLog &log)
{
    auto background = controller.container().newBackgroundContext();
    background->performAndWait([&] {
        background->insert<Client>();
        EXPECT_TRUE(background->saveIfChanged().ok());
    });
    const qint64 later = controller.container().store().newestTransaction().value();
    const QString marker = QStringLiteral("merge %1").arg(later);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return log.events.contains(marker); })) << "the later save was not merged";
    return log.events.mid(0, log.events.indexOf(marker));
}

// The lines the process writes on standard output while the catch lives.
class CaughtOutput
{
public:
    CaughtOutput()
    {
        m_file.open();
        std::fflush(stdout);
        m_saved = dup(STDOUT_FILENO);
        dup2(m_file.handle(), STDOUT_FILENO);
    }
    ~CaughtOutput()
    {
        std::fflush(stdout);
        dup2(m_saved, STDOUT_FILENO);
        close(m_saved);
    }
    QStringList lines()
    {
        std::fflush(stdout);
        QFile written(m_file.fileName());
        if (!written.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(written.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QTemporaryFile m_file;
    int m_saved = -1;
};

} // namespace

TEST(PersistenceControllerKinds, InMemoryControllerKeepsTokenOutOfTheDefaults)
{
    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath(QStringLiteral("d.ini")));
    PersistenceController controller(true, {}, &defaults);
    EXPECT_FALSE(controller.loadState()->error().has_value());
    EXPECT_FALSE(controller.persistsHistoryToken());
    EXPECT_FALSE(controller.isUsingCounterStore());
    controller.setLastHistoryToken(HistoryToken(QUuid::createUuid(), 7));
    EXPECT_EQ(controller.lastHistoryToken()->transaction(), 7);
    controller.setLastHistoryToken(std::nullopt);
    EXPECT_FALSE(controller.lastHistoryToken().has_value());
    EXPECT_FALSE(defaults.contains(QString::fromLatin1(PersistenceController::historyTokenKey)));
    EXPECT_TRUE(controller.container().store().path().startsWith(QDir::tempPath()));

    PersistenceController explicitFile(false, dir.filePath(QStringLiteral("own.sqlite")), &defaults);
    EXPECT_FALSE(explicitFile.persistsHistoryToken());
}

TEST(PersistenceControllerKinds, DefaultControllerPersistsTokenAcrossRestarts)
{
    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath(QStringLiteral("d.ini")));
    const QString path = PersistenceController::defaultStorePath();
    ASSERT_TRUE(path.startsWith(QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")))) << qPrintable(path); // never the user's own data
    QFile::remove(path);
    {
        PersistenceController controller(false, {}, &defaults);
        ASSERT_TRUE(controller.persistsHistoryToken());
        auto background = controller.container().newBackgroundContext();
        background->performAndWait([&] {
            background->insert<Client>();
            ASSERT_TRUE(background->saveIfChanged().ok());
        });
        ASSERT_TRUE(TestSupport::waitUntil([&] {
            return controller.lastHistoryToken().has_value() && controller.lastHistoryToken()->transaction() > 0;
        }));
        const HistoryToken token = *controller.lastHistoryToken();
        // An empty token leaves the stored one.
        controller.setLastHistoryToken(std::nullopt);
        EXPECT_EQ(controller.lastHistoryToken(), token);
    }
    {
        PersistenceController restarted(false, {}, &defaults);
        ASSERT_TRUE(restarted.lastHistoryToken().has_value());
        EXPECT_EQ(restarted.lastHistoryToken()->store(), restarted.container().store().identifier());
        // Nothing new after the stored token.
        MergeLog log;
        log.attach(restarted);
        restarted.processRemoteChanges();
        const QStringList before = mergedBefore(restarted, log);
        EXPECT_TRUE(before.isEmpty()) << qPrintable(before.join(QLatin1Char(',')));
    }
    // An unreadable stored token counts as none: reading starts at the newest transaction, whose
    // changes the freshly loaded store shows already.
    defaults.setValue(QString::fromLatin1(PersistenceController::historyTokenKey), QByteArray("garbage"));
    {
        PersistenceController restarted(false, {}, &defaults);
        ASSERT_TRUE(restarted.lastHistoryToken().has_value());
        EXPECT_EQ(restarted.lastHistoryToken()->transaction(), restarted.container().store().newestTransaction().value());
        EXPECT_GT(restarted.lastHistoryToken()->transaction(), 0);
        MergeLog log;
        log.attach(restarted);
        restarted.processRemoteChanges();
        const QStringList before = mergedBefore(restarted, log);
        EXPECT_TRUE(before.isEmpty()) << qPrintable(before.join(QLatin1Char(',')));
    }
    QFile::remove(path);
}

TEST(PersistenceControllerKinds, ManyTokenUpdatesWriteTheSettingsFileSeldomAndTheLastOneAtClose)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("d.ini"));
    UserDefaults defaults(file);
    const QString key = QString::fromLatin1(PersistenceController::historyTokenKey);
    int tokenWrites = 0;
    QObject::connect(&defaults, &UserDefaults::valueChanged, [&](const QString &changed) { tokenWrites += changed == key; });
    // What another process would read: a copy of the file, since QSettings of one process share unsynced values.
    const auto onDisk = [&]() -> std::optional<HistoryToken> {
        const QString copy = dir.filePath(QStringLiteral("copy.ini"));
        QFile::remove(copy);
        if (!QFile::copy(file, copy))
            return std::nullopt;
        return HistoryToken::unarchive(QSettings(copy, QSettings::IniFormat).value(key).toByteArray());
    };
    const QString path = PersistenceController::defaultStorePath();
    QFile::remove(path);
    {
        PersistenceController controller(false, {}, &defaults);
        ASSERT_TRUE(controller.persistsHistoryToken());
        controller.setHistoryTokenSaveInterval(std::chrono::hours(1));
        const QUuid store = controller.container().store().identifier();
        // As during a catch-up: the history is read on a background queue, the event loop turns in between.
        auto reader = controller.container().newBackgroundContext();
        for (qint64 number = 1; number <= 200; ++number) {
            if (number % 2)
                controller.setLastHistoryToken(HistoryToken(store, number));
            else
                reader->performAndWait([&] { controller.setLastHistoryToken(HistoryToken(store, number)); });
            TestSupport::deliverQueued();
        }
        TestSupport::deliverQueued();
        EXPECT_EQ(controller.lastHistoryToken(), HistoryToken(store, 200));
        EXPECT_EQ(tokenWrites, 0);
        EXPECT_NE(onDisk(), HistoryToken(store, 200));

        // Without a quit, the newest token lands once the interval is over.
        controller.setHistoryTokenSaveInterval(std::chrono::milliseconds(20));
        EXPECT_TRUE(TestSupport::waitUntil([&] { return onDisk() == HistoryToken(store, 200); }));
        EXPECT_EQ(tokenWrites, 1);

        // Closing writes the last one at once, with no turn of the event loop.
        controller.setHistoryTokenSaveInterval(std::chrono::hours(1));
        for (qint64 number = 201; number <= 250; ++number)
            controller.setLastHistoryToken(HistoryToken(store, number));
        controller.closeStore();
        EXPECT_EQ(onDisk(), HistoryToken(store, 250));
        EXPECT_EQ(tokenWrites, 2);
    }
    {
        PersistenceController restarted(false, {}, &defaults);
        restarted.setHistoryTokenSaveInterval(std::chrono::hours(1));
        restarted.setLastHistoryToken(HistoryToken(restarted.container().store().identifier(), 251));
        restarted.setLastHistoryToken(HistoryToken(restarted.container().store().identifier(), 252));
    }
    // A controller that goes away writes its last token too.
    EXPECT_EQ(onDisk().value_or(HistoryToken()).transaction(), 252);
    EXPECT_EQ(tokenWrites, 3);
    QFile::remove(path);
}

TEST_F(StoreTest, BackgroundSavesReachTheViewContextInOrder)
{
    MergeLog log;
    log.attach(controller());
    auto *visible = view().insert<Client>();
    visible->setLastName(QStringLiteral("Sichtbar"));
    ASSERT_SAVED(view());
    const ObjectID id = visible->objectID();

    constexpr int saves = 5;
    auto background = controller().container().newBackgroundContext();
    background->performAndWait([&] {
        auto *mine = static_cast<Client *>(background->objectWithID(id));
        for (int i = 1; i <= saves; ++i) {
            mine->setCity(QStringLiteral("Stadt %1").arg(i));
            background->insert<Client>()->setLastName(QStringLiteral("Neu %1").arg(i));
            ASSERT_TRUE(background->saveIfChanged().ok());
        }
    });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return log.events.contains(QStringLiteral("reconcile")); }));
    TestSupport::deliverQueued();
    ASSERT_EQ(log.events.size(), saves + 2) << qPrintable(log.events.join(QLatin1Char(',')));
    qint64 previous = 0;
    for (int i = 0; i < saves; ++i) {
        ASSERT_TRUE(log.events.at(i).startsWith(QStringLiteral("merge "))) << qPrintable(log.events.at(i));
        const qint64 number = log.events.at(i).mid(6).toLongLong();
        EXPECT_GT(number, previous);
        previous = number;
    }
    EXPECT_EQ(log.events.at(saves), QStringLiteral("sequences"));
    EXPECT_EQ(log.events.at(saves + 1), QStringLiteral("reconcile"));
    EXPECT_EQ(visible->city(), QStringLiteral("Stadt 5"));
    EXPECT_EQ(view().count(Client::fetchRequest()).value(), saves + 1);
    ASSERT_TRUE(controller().lastHistoryToken().has_value());
    EXPECT_EQ(controller().lastHistoryToken()->transaction(), previous);
}

TEST_F(StoreTest, MergeKeepsUnsavedLocalValuesPerProperty)
{
    auto *local = view().insert<Client>();
    local->setCity(QStringLiteral("Bonn"));
    local->setStreet(QStringLiteral("Alte Straße 1"));
    ASSERT_SAVED(view());
    local->setCity(QStringLiteral("Unsaved City"));

    QList<ObjectChanges> notices;
    QObject::connect(&view(), &ObjectContext::objectsDidChange, [&](const ObjectChanges &c) { notices.append(c); });
    auto background = controller().container().newBackgroundContext();
    const ObjectID id = local->objectID();
    background->performAndWait([&] {
        auto *other = static_cast<Client *>(background->objectWithID(id));
        other->setCity(QStringLiteral("Köln"));
        other->setStreet(QStringLiteral("Neue Straße 2"));
        ASSERT_TRUE(background->saveIfChanged().ok());
    });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return local->street() == QStringLiteral("Neue Straße 2"); }));
    EXPECT_EQ(local->city(), QStringLiteral("Unsaved City"));
    EXPECT_EQ(local->committedValues({QStringLiteral("city")}).value(QStringLiteral("city")).toString(), QStringLiteral("Köln"));
    bool refreshed = false;
    for (const ObjectChanges &c : notices)
        refreshed = refreshed || c.refreshed.contains(local);
    EXPECT_TRUE(refreshed);
    ASSERT_SAVED(view());
    closeController();
    openController();
    auto clients = view().fetch<Client>(Client::fetchRequest());
    ASSERT_EQ(clients.value().size(), 1);
    EXPECT_EQ(clients.value().first()->city(), QStringLiteral("Unsaved City"));
    EXPECT_EQ(clients.value().first()->street(), QStringLiteral("Neue Straße 2"));
}

TEST_F(StoreTest, DeletionByAnotherContextRemovesTheObject)
{
    auto *invoice = view().insert<Invoice>();
    auto *client = view().insert<Client>();
    invoice->setClient(client);
    ASSERT_SAVED(view());
    ASSERT_EQ(client->invoices().size(), 1);
    QList<ManagedObject *> deleted;
    QObject::connect(&view(), &ObjectContext::objectsDidChange, [&](const ObjectChanges &c) { deleted += c.deleted; });
    auto background = controller().container().newBackgroundContext();
    const ObjectID id = invoice->objectID();
    background->performAndWait([&] {
        background->deleteObject(background->objectWithID(id));
        ASSERT_TRUE(background->saveIfChanged().ok());
    });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !invoice->isValid(); }));
    EXPECT_TRUE(deleted.contains(invoice));
    EXPECT_TRUE(client->invoices().isEmpty());
    EXPECT_EQ(view().count(Invoice::fetchRequest()).value(), 0);
}

TEST_F(StoreTest, SaveOfAnotherProcessIsMergedWithLocalValuesWinning)
{
    auto *invoice = view().insert<Invoice>();
    invoice->setInvoiceNumber(QStringLiteral("RE-1"));
    invoice->setHeaderNote(QStringLiteral("gespeichert"));
    ASSERT_SAVED(view());
    invoice->setHeaderNote(QStringLiteral("ungespeichert"));
    MergeLog log;
    log.attach(controller());

    QProcess writer;
    writer.start(QStringLiteral(STORE_WRITER_PATH),
                 {storePath(), QStringLiteral("rename"), invoice->id().toString(QUuid::WithoutBraces), QStringLiteral("RE-2")});
    ASSERT_TRUE(writer.waitForFinished(20000));
    ASSERT_EQ(writer.exitCode(), 0) << writer.readAllStandardError().toStdString();

    ASSERT_TRUE(TestSupport::waitUntil([&] { return invoice->invoiceNumber() == QStringLiteral("RE-2"); }, 10000));
    EXPECT_EQ(invoice->headerNote(), QStringLiteral("ungespeichert"));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return log.events.contains(QStringLiteral("reconcile")); }));
}

// The watch of the store's log notices another program's save with no poll to fall back on: alone,
// and while this program writes many pages of its own, whose changes of the log are taken together.
TEST_F(StoreTest, AnotherProcessSaveIsNoticedByTheWatchAloneAlsoDuringALargeWriteOfItsOwn)
{
    closeController();
    PersistentStore::Options options;
    options.externalChangePollMs = 3'600'000;
    openController(options);
    auto *invoice = view().insert<Invoice>();
    invoice->setInvoiceNumber(QStringLiteral("RE-1"));
    ASSERT_SAVED(view());
    int notices = 0;
    QObject::connect(&controller().container().store(), &PersistentStore::externalChange, [&notices] { ++notices; });
    const auto rename = [&](const QString &number) {
        QProcess writer;
        writer.start(QStringLiteral(STORE_WRITER_PATH),
                     {storePath(), QStringLiteral("rename"), invoice->id().toString(QUuid::WithoutBraces), number});
        ASSERT_TRUE(writer.waitForFinished(20000));
        ASSERT_EQ(writer.exitCode(), 0) << writer.readAllStandardError().toStdString();
    };

    rename(QStringLiteral("RE-2"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return notices == 1; }, 10000));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return invoice->invoiceNumber() == QStringLiteral("RE-2"); }, 10000));

    // This program writes on another thread meanwhile, save after save, until the other's save is in.
    auto writer = controller().container().newBackgroundContext();
    std::atomic<int> saved = 0;
    std::atomic<bool> failed = false;
    std::atomic<bool> otherSaved = false;
    std::atomic<bool> writing = true;
    writer->perform([&] {
        for (int i = 0; i < 100000 && !otherSaved && !failed; ++i) {
            auto *client = writer->insert<Client>();
            client->setLastName(QStringLiteral("Neu %1").arg(i));
            client->setStreet(QString(2000, QLatin1Char('x')));
            failed = !writer->saveIfChanged().ok();
            ++saved;
        }
        writing = false;
    });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return saved > 0; }, 10000));
    rename(QStringLiteral("RE-3"));
    otherSaved = true;
    EXPECT_TRUE(TestSupport::waitUntil([&] { return invoice->invoiceNumber() == QStringLiteral("RE-3"); }, 10000));
    // The history read for one of this program's own saves may bring the other's save in first; the
    // watch's notice of it follows once the log has settled.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return notices == 2; }, 10000)) << notices << " notices";
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !writing; }, 60000));
    EXPECT_FALSE(failed);
}

TEST_F(StoreTest, ALongHistoryIsReadPageByPageAndReconciledOnceAtItsEnd)
{
    MergeLog log;
    log.attach(controller());
    constexpr qsizetype page = PersistenceController::historyPageTransactions;
    const int saves = int(2 * page + 7);
    CaughtOutput output;
    // A restore's shape: many saves, committed and announced at once.
    auto writer = controller().container().newBackgroundContext();
    writer->performAndWait([&] {
        ASSERT_TRUE(EnclosingTransaction::begin(*writer).ok());
        for (int i = 0; i < saves; ++i) {
            writer->insert<Client>()->setLastName(QStringLiteral("Neu %1").arg(i));
            ASSERT_TRUE(writer->saveIfChanged().ok());
        }
        ASSERT_TRUE(EnclosingTransaction::commit(*writer).ok());
    });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return log.events.contains(QStringLiteral("reconcile")); }));
    ASSERT_EQ(log.events.size(), saves + 2) << qPrintable(log.events.join(QLatin1Char(',')));
    for (int i = 0; i < saves; ++i)
        EXPECT_TRUE(log.events.at(i).startsWith(QStringLiteral("merge "))) << qPrintable(log.events.at(i));
    EXPECT_EQ(log.events.at(saves), QStringLiteral("sequences"));
    EXPECT_EQ(log.events.at(saves + 1), QStringLiteral("reconcile"));
    EXPECT_EQ(output.lines().filter(QStringLiteral("Processing")),
              (QStringList{QStringLiteral("[RemoteChanges] Processing %1 transaction(s)").arg(page),
                           QStringLiteral("[RemoteChanges] Processing %1 transaction(s)").arg(page),
                           QStringLiteral("[RemoteChanges] Processing 7 transaction(s)")}));
    EXPECT_EQ(view().count(Client::fetchRequest()).value(), saves);
}

// Whether a look at the history merges duplicate sequences: the first look merges whatever the
// store held; later ones only when a save they read inserted a sequence row, however many pages
// came after it.
TEST_F(StoreTest, DuplicateSequencesAreMergedOnlyAfterASequenceRowWasInserted)
{
    // Each case waits for its own reconciliation, not for the interval after the last one.
    controller().setReconcileInterval(std::chrono::milliseconds(0));
    auto *existing = view().insert<DocumentSequence>();
    existing->setType(QStringLiteral("expense"));
    existing->setYear(2026);
    ASSERT_SAVED(view());
    const ObjectID existingID = existing->objectID();
    constexpr int longHistory = int(2 * PersistenceController::historyPageTransactions + 3);
    struct Case
    {
        const char *name;
        // The saves of the background context, one per call; true once it has saved all.
        std::function<bool(ObjectContext &, int)> save;
        bool merges;
    };
    const Case cases[] = {
        {"the first look, after a client", [](ObjectContext &c, int) { c.insert<Client>(); return true; }, true},
        {"a client", [](ObjectContext &c, int) { c.insert<Client>(); return true; }, false},
        {"a sequence's next number",
         [&](ObjectContext &c, int) {
             auto *row = static_cast<DocumentSequence *>(c.objectWithID(existingID));
             row->setLastNumber(row->lastNumber() + 1);
             return true;
         },
         false},
        {"a new sequence row",
         [](ObjectContext &c, int) {
             auto *row = c.insert<DocumentSequence>();
             row->setType(QStringLiteral("expense"));
             row->setYear(2026);
             return true;
         },
         true},
        {"a client after the merge", [](ObjectContext &c, int) { c.insert<Client>(); return true; }, false},
        {"a new sequence row, then pages of other saves",
         [](ObjectContext &c, int i) {
             if (i == 0)
                 c.insert<DocumentSequence>()->setType(QStringLiteral("invoice"));
             else
                 c.insert<Client>();
             return i + 1 == longHistory;
         },
         true},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        MergeLog log;
        log.attach(controller());
        auto background = controller().container().newBackgroundContext();
        background->performAndWait([&] {
            // One transaction for all saves, so that the history is read as one look of many pages.
            ASSERT_TRUE(EnclosingTransaction::begin(*background).ok());
            for (int i = 0;; ++i) {
                const bool last = test.save(*background, i);
                ASSERT_TRUE(background->saveIfChanged().ok());
                if (last)
                    break;
            }
            ASSERT_TRUE(EnclosingTransaction::commit(*background).ok());
        });
        ASSERT_TRUE(TestSupport::waitUntil([&] { return log.events.contains(QStringLiteral("reconcile")); }));
        TestSupport::deliverQueued();
        EXPECT_EQ(log.events.count(QStringLiteral("sequences")), test.merges ? 1 : 0)
            << qPrintable(log.events.join(QLatin1Char(',')));
        if (test.merges) {
            EXPECT_EQ(log.events.indexOf(QStringLiteral("sequences")) + 1, log.events.indexOf(QStringLiteral("reconcile")));
        }
        QObject::disconnect(&controller(), &PersistenceController::transactionMerged, nullptr, nullptr);
    }
}

// A background run's saves, each read by a look of its own: the reconciliation follows the first
// at once, never comes twice within the interval, and follows the last look too.
TEST_F(StoreTest, ARunOfLooksIsReconciledAtMostOncePerIntervalAndAfterItsLast)
{
    MergeLog log;
    log.attach(controller());
    constexpr int intervalMs = 300;
    controller().setReconcileInterval(std::chrono::milliseconds(intervalMs));
    QElapsedTimer clock;
    clock.start();
    QList<qint64> reconciled;
    controller().setNumberingReconciler([&](ObjectContext &) {
        reconciled.append(clock.elapsed());
        log.events.append(QStringLiteral("reconcile"));
    });
    auto background = controller().container().newBackgroundContext();
    constexpr int saves = 8;
    for (int i = 0; i < saves; ++i) {
        background->performAndWait([&] {
            background->insert<Client>()->setLastName(QStringLiteral("Neu %1").arg(i));
            ASSERT_TRUE(background->saveIfChanged().ok());
        });
        const qint64 newest = controller().container().store().newestTransaction().value();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return log.events.contains(QStringLiteral("merge %1").arg(newest)); }));
        if (i == 0) {
            ASSERT_TRUE(TestSupport::waitUntil([&] { return !reconciled.isEmpty(); }));
        }
    }
    const qsizetype lastMerge = log.events.size();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return log.events.size() > lastMerge && log.events.last() == QStringLiteral("reconcile"); }))
        << "no reconciliation after the last look: " << qPrintable(log.events.join(QLatin1Char(',')));
    for (qsizetype i = 1; i < reconciled.size(); ++i)
        EXPECT_GE(reconciled.at(i) - reconciled.at(i - 1), intervalMs * 9 / 10) << qPrintable(log.events.join(QLatin1Char(',')));
    EXPECT_EQ(view().count(Client::fetchRequest()).value(), saves);
}

TEST_F(StoreTest, EmptyHistoryMergesNothing)
{
    MergeLog log;
    log.attach(controller());
    const std::optional<HistoryToken> before = controller().lastHistoryToken();
    controller().processRemoteChanges();
    const QStringList merged = mergedBefore(controller(), log);
    EXPECT_TRUE(merged.isEmpty()) << qPrintable(merged.join(QLatin1Char(',')));
    // The empty look left the token where it was: the later save's is the next one after it. The history
    // thread moves the token on after it handed the merge to the view, so the merge may be seen first.
    ASSERT_TRUE(before.has_value());
    const auto token = [&] { return controller().lastHistoryToken(); };
    EXPECT_TRUE(TestSupport::waitUntil([&] { return token() && token()->transaction() >= before->transaction() + 1; }));
    ASSERT_TRUE(token().has_value());
    EXPECT_EQ(token()->transaction(), before->transaction() + 1);
}

TEST_F(StoreTest, ControllerWithoutTokenStartsAtTheNewestTransaction)
{
    for (int i = 0; i < 40; ++i) {
        view().insert<Client>()->setLastName(QStringLiteral("Kunde %1").arg(i));
        ASSERT_SAVED(view());
    }
    const qint64 newest = controller().container().store().newestTransaction().value();
    ASSERT_GE(newest, 40);
    closeController();
    // A controller on an explicit file keeps no token across restarts.
    openController();
    ASSERT_TRUE(controller().lastHistoryToken().has_value());
    EXPECT_EQ(controller().lastHistoryToken()->transaction(), newest);
    MergeLog log;
    log.attach(controller());
    controller().processRemoteChanges();
    const QStringList merged = mergedBefore(controller(), log);
    EXPECT_TRUE(merged.isEmpty()) << qPrintable(merged.join(QLatin1Char(',')));
    EXPECT_EQ(view().count(Client::fetchRequest()).value(), 41) << "the 40 and the later one";
}

namespace {

qint64 historyRows(const QString &path, const QString &table)
{
    auto connection = SqliteConnection::open(path, {});
    return connection.value()->queryValue(QStringLiteral("SELECT count(*) FROM %1").arg(table)).value().toLongLong();
}

} // namespace

TEST_F(StoreTest, HistoryIsPrunedOnlyWhereEveryReaderHasMergedItAndItIsAWeekOld)
{
    for (int i = 0; i < 10; ++i) {
        view().insert<Client>()->setLastName(QStringLiteral("Kunde %1").arg(i));
        ASSERT_SAVED(view());
    }
    const qint64 first = controller().container().store().newestTransaction().value() - 9;
    // The controller's own saves need no merge: its place in the history follows them.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return controller().lastHistoryToken()->transaction() == first + 9; }));
    // A controller that keeps no place across restarts is no reader once it is gone.
    closeController();

    // Transactions first … first+5 are eight days old, the rest from today.
    {
        auto connection = SqliteConnection::open(storePath(), {});
        ASSERT_TRUE(connection.value()
                        ->exec(QStringLiteral("UPDATE Z_HISTORY_TX SET timestamp = timestamp - 8 * 86400 WHERE Z_PK <= %1")
                                   .arg(first + 5))
                        .ok());
    }
    PersistentStore store(TallwickModel::shared(), storePath());
    ASSERT_TRUE(store.load().ok());
    auto connection = store.openConnection();
    ASSERT_TRUE(connection.ok());
    // A reader that keeps its place across restarts has merged up to first+2 only.
    ASSERT_TRUE(store.noteHistoryReader(QStringLiteral("other"), first + 2, true).ok());
    EXPECT_EQ(store.pruneHistory().value(), 3);
    auto rest = store.fetchHistory(*connection.value(), first + 2);
    ASSERT_TRUE(rest.ok()) << qPrintable(rest.error().fullDescription());
    EXPECT_EQ(rest.value().size(), 7);
    // A place before what was pruned has missed transactions.
    auto missed = store.fetchHistory(*connection.value(), first);
    ASSERT_FALSE(missed.ok());
    EXPECT_EQ(missed.error().code(), StoreErrorCode::HistoryTokenExpired);

    // Once the reader has merged everything, the old part goes; what is newer than a week stays.
    ASSERT_TRUE(store.noteHistoryReader(QStringLiteral("other"), first + 9, true).ok());
    EXPECT_EQ(store.pruneHistory().value(), 3);
    EXPECT_EQ(historyRows(storePath(), QStringLiteral("Z_HISTORY_TX")), 4);
    EXPECT_EQ(historyRows(storePath(), QStringLiteral("Z_HISTORY_CHANGE")), 4);
    // The numbering of transactions goes on after the pruned ones.
    EXPECT_EQ(store.newestTransaction().value(), first + 9);
}

TEST_F(StoreTest, RetryOnALoadedStoreClearsALeftoverError)
{
    controller().loadState()->setError(Error::store(1, QStringLiteral("alt")));
    int notices = 0;
    QObject::connect(controller().loadState(), &StoreLoadState::errorChanged, [&] { ++notices; });
    EXPECT_TRUE(controller().retryLoadingStores());
    EXPECT_FALSE(controller().loadState()->error().has_value());
    EXPECT_EQ(notices, 1);
    controller().loadState()->setError(std::nullopt);
    EXPECT_EQ(notices, 1); // the same value again notifies nobody
}

// A screen that goes leaves its reading under way; on a busy machine that reading's thread may
// get a processor only after the controller went (the end of a test, a window closed with the
// store). It reads its store to the end first, and its context goes with the store, not after it.
TEST_F(StoreTest, AReadingLeftRunningEndsBeforeItsStoreGoes)
{
    view().insert<Client>()->setId(QUuid::createUuid());
    ASSERT_SAVED(view());
    QSemaphore begun;
    QSemaphore go;
    std::atomic<int> counted = -1;
    QPointer<QThread> readingThread;
    {
        BackgroundReading reading(&controller().container().store(), QStringLiteral("test"));
        reading.start<int>(
            [&](ObjectContext &reader) {
                readingThread = QThread::currentThread();
                begun.release();
                go.acquire();
                counted = static_cast<int>(reader.count(FetchRequest(Client::entityDescription())).valueOr(-2));
                return counted.load();
            },
            [](int) { ADD_FAILURE() << "a reading whose owner went delivers nothing"; });
        begun.acquire();
    }
    go.release();
    closeController();
    EXPECT_EQ(counted.load(), 1) << "the reading did not read its store to the end before it went";
    EXPECT_TRUE(readingThread.isNull()) << "the reading's context outlived its store";
    TestSupport::deliverQueued();
}

// A store that cannot be opened, or whose folder is taken away while it is open (a clean-up of a
// temporary folder, a removed disk), ends in the failure path: every reading and saving answers
// with an error, the watch for other writers keeps quiet, and closing the controller is safe.
TEST(PersistenceControllerFailedStore, FailsWithoutCrashingWhenTheStoreCannotBeOpenedOrVanishes)
{
    for (const bool vanishes : {false, true}) {
        SCOPED_TRACE(vanishes ? "folder removed while open" : "a file where the folder should be");
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        UserDefaults defaults(dir.filePath(QStringLiteral("defaults.ini")));
        const QString folder = dir.filePath(QStringLiteral("store"));
        if (vanishes) {
            ASSERT_TRUE(QDir().mkpath(folder));
        } else {
            QFile blocker(folder);
            ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        }
        PersistentStore::Options options;
        options.externalChangePollMs = 10;
        auto controller = std::make_unique<PersistenceController>(
            false, folder + QStringLiteral("/Tallwick.sqlite"), &defaults, options);
        EXPECT_EQ(controller->loadState()->error().has_value(), !vanishes);
        if (vanishes) {
            ASSERT_TRUE(QDir(folder).removeRecursively());
            // The watch for other processes' saves looks at the removed store a few times.
            TestSupport::deliverQueued(20);
        }
        ObjectContext &view = controller->viewContext();
        auto *client = view.insert<Client>();
        client->setId(QUuid::createUuid());
        client->setCountry(QStringLiteral("Deutschland"));
        const Status saved = view.saveIfChanged();
        if (!vanishes)
            EXPECT_FALSE(saved.ok());
        const auto fetched = view.fetch(FetchRequest(Client::entityDescription()));
        if (!vanishes)
            EXPECT_FALSE(fetched.ok());
        auto background = controller->container().newBackgroundContext();
        background->performAndWait([&] { (void)background->count(FetchRequest(Client::entityDescription())); });
        background.reset();
        TestSupport::deliverQueued(20);
        controller.reset();
    }
}
