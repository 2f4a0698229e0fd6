// The restore sheet on real stores: a backup written by the exporter is read, previewed with its
// changed numbers, restored and reported; a file that is no backup fails; the sheet waits for the
// store's import; "Abbrechen" before the restore commits leaves the store as it was and after it
// shows the result; each phase drawn to a picture.
#include "backup/views/BackupRestoreSheet.h"

#include "LayoutCheck.h"
#include "StoreTestSupport.h"
#include "TestSupport.h"
#include "backup/BackupExporter.h"
#include "backup/BackupRestoreNotice.h"
#include "backup/BackupRestorer.h"
#include "backup/CounterStoreImportState.h"
#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "model/Invoice.h"
#include "store/EnclosingTransaction.h"
#include "store/FetchRequest.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/PersistentContainer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace restoreSheetTest {

using Phase = BackupRestoreSession::Phase;

// Two stores take part: the one of StoreTest, reached by view() and controller(), is where backups
// are made, and m_target receives them. A test calls backup(), then open(), then waits with
// reaches() for the phase it needs. The restore happens outside the test's own calls, so a phase
// must be waited for and not assumed.
class BackupRestoreSheetTest : public StoreTest
{
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        // The import state is shared by the whole process and one test sets it to false, so each
        // test starts from true; otherwise its sheet would wait instead of reading the file.
        CounterStoreImportState::shared().setHasFinishedImport(true);
        // The target gets defaults of its own, handed over as a raw pointer. They must outlive the
        // target, which the order of the members ensures: m_targetDefaults is declared first and
        // so destroyed last.
        m_targetDefaults = std::make_unique<UserDefaults>(m_dir.filePath(QStringLiteral("target.ini")));
        m_target = std::make_unique<PersistenceController>(false, m_dir.filePath(QStringLiteral("Target.sqlite")),
            m_targetDefaults.get(), PersistentStore::Options {});
        // A fatal failure here ends SetUp and the test body is skipped, but TearDown still runs;
        // it copes with a window and a sheet that were never made.
        ASSERT_FALSE(m_target->loadState()->error().has_value());
        QDir().mkpath(temporary());
        m_window = std::make_unique<QWidget>();
        m_window->resize(LayoutCheck::standardWindow);
        m_window->show();
    }

    void TearDown() override
    {
        // A sheet that was closed has usually deleted itself by now; the QPointer is then null and
        // the delete does nothing. One that is still open goes before its window and before the
        // store it works on.
        delete m_sheet;
        m_window.reset();
        m_target.reset();
        StoreTest::TearDown();
    }

    QString temporary() const { return m_dir.filePath(QStringLiteral("tmp")); }
    // Without an argument this is the folder for the pictures; the overload with a name draws the
    // sheet into it.
    QString pictures() const { return QCoreApplication::applicationDirPath(); }

    void addClient(ObjectContext& context, const QString& name, const QString& number)
    {
        auto* client = context.insert<Client>();
        client->setCompanyName(name);
        client->setCustomerNumber(number);
    }

    // The source: a profile, clients K1 … K`clients` and one invoice.
    QString backup(int clients = 3)
    {
        // StoreTest's view() is the context of the source store. The prefix "K" belongs to the
        // profile and matters for the numbers the preview proposes later.
        auto* profile = view().insert<CompanyProfile>();
        profile->setCompanyName(QStringLiteral("Berger Haustechnik"));
        profile->setCustomerNumberPrefix(QStringLiteral("K"));
        // The numbers carry no leading zeros: backup(3) makes K1, K2 and K3. Tests that want a
        // collision give the target clients the same plain numbers.
        for (int i = 1; i <= clients; ++i)
            addClient(view(), QStringLiteral("Kunde %1").arg(i), QStringLiteral("K%1").arg(i));
        auto* invoice = view().insert<Invoice>();
        invoice->setInvoiceNumber(QStringLiteral("RE-2026-001"));
        // The exporter is given the store and not this context, so the records have to be saved
        // before it runs.
        EXPECT_TRUE(view().save().ok());
        const QString path = m_dir.filePath(QStringLiteral("Sicherung.twbackup"));
        // A fixed date and time keeps the export's options the same in every run.
        const BackupExporter::Options options = BackupExporter::Options::make(false, QDateTime(QDate(2026, 3, 5), QTime(14, 7)));
        // EXPECT and not ASSERT, since a function that returns a value cannot use the fatal form.
        // After a failed export the path is still returned, and the test then fails where it waits
        // for its phase.
        EXPECT_TRUE(BackupExporter::run(path, controller().container().store(), m_dir.filePath(QStringLiteral("work")), options).ok());
        return path;
    }

    // The reference is good only while the sheet lives. After a click that closes it, tests go by
    // m_sheet, which turns null, and by m_closed, which counts the calls of the closing callback.
    BackupRestoreSheet& open(const QString& file, PersistenceController& into)
    {
        BackupRestoreSheet::Services services;
        services.store = into.viewContext().store();
        services.temporaryFolder = temporary();
        m_sheet = BackupRestoreSheet::present(file, std::move(services), [this] { ++m_closed; }, m_window.get());
        return *m_sheet;
    }

    // Compares the phase of the moment, so a phase the session has already left is not found. A
    // sheet that is gone counts as not there yet, and the wait runs to its timeout and returns
    // false.
    bool reaches(Phase phase, int timeoutMs = 10000)
    {
        return TestSupport::waitUntil([&] { return m_sheet && m_sheet->session().phase() == phase; }, timeoutMs);
    }

    void pictures(const QString& name)
    {
        // The check returns one text for each problem it finds; joined by line breaks they become
        // the failure message, so one run shows them all.
        const QStringList problems = LayoutCheck::checkAtWindowSizes(m_sheet.data(), pictures(), name);
        EXPECT_TRUE(problems.isEmpty()) << qPrintable(problems.join(QLatin1Char('\n')));
    }

    // Joins the labels below the named widget with bars, so a row of a name and a count reads
    // "name|3". Hidden labels are included. A missing widget gives an empty text, which would let
    // a check that something is absent pass by mistake; such a test must first make sure the
    // widget exists.
    QString texts(const char* name)
    {
        QWidget* widget = m_sheet->findChild<QWidget*>(QString::fromLatin1(name));
        if (!widget)
            return {};
        QStringList all;
        for (const QLabel* label : widget->findChildren<QLabel*>())
            all.append(label->text());
        return all.join(QLatin1Char('|'));
    }

    // A failed count gives -1, which no test expects, so it cannot be taken for an empty store.
    qsizetype clients(PersistenceController& controller)
    {
        FetchRequest request(Client::entityDescription());
        request.storeOnly();
        return controller.viewContext().count(request).valueOr(-1);
    }

    std::unique_ptr<UserDefaults> m_targetDefaults;
    std::unique_ptr<PersistenceController> m_target;
    std::unique_ptr<QWidget> m_window;
    QPointer<BackupRestoreSheet> m_sheet;
    int m_closed = 0;
};

TEST_F(BackupRestoreSheetTest, PreviewsRestoresAndReportsThenPostsTheNoticeOnceOnClosing)
{
    const QString file = backup();
    // The target already numbers a customer K1 of its own: the restored K1 gets the next number.
    addClient(m_target->viewContext(), QStringLiteral("Schneider"), QStringLiteral("K1"));
    // The target's client has to be in the store before the sheet opens, because the preview works
    // out there which numbers are taken.
    ASSERT_TRUE(m_target->viewContext().save().ok());
    // The notice object is shared, so the spy is made before the sheet opens and counts from zero
    // for this test.
    QSignalSpy notices(&BackupRestoreNotice::shared(), &BackupRestoreNotice::backupDidRestore);

    BackupRestoreSheet& sheet = open(file, *m_target);
    ASSERT_TRUE(reaches(Phase::ready));
    ASSERT_TRUE(sheet.session().stagedURL().has_value());
    // Copied as a value, because the path is looked up again after closing, when the session may
    // no longer be asked.
    const QString staged = *sheet.session().stagedURL();
    EXPECT_TRUE(QFileInfo(staged).dir().dirName().startsWith(QStringLiteral("Backup-")));
    EXPECT_TRUE(QFileInfo(staged).absolutePath().startsWith(temporary()));
    EXPECT_TRUE(sheet.cancelButton()->isVisible());
    EXPECT_EQ(sheet.confirmButton()->text(), LocalizedStrings::text(QStringLiteral("backup.restore.confirm")));
    // All three clients count as missing although the target has a K1 already: sharing a customer
    // number does not make Schneider and Kunde 1 the same record.
    EXPECT_TRUE(texts("restoreMissing").contains(LocalizedStrings::text(QStringLiteral("backup.entity.clients")) + QStringLiteral("|3")));
    // The old number stands left of the arrow and the new one right. K1 is taken by Schneider, so
    // Kunde 1 is to arrive as K001; K2 and K3 meet no client of the target.
    EXPECT_TRUE(texts("restoreRenumbered").contains(QStringLiteral("K1 \u2192 K001"))) << qPrintable(texts("restoreRenumbered"));
    EXPECT_TRUE(texts("restoreHeader").contains(QStringLiteral("Berger Haustechnik")));
    EXPECT_TRUE(texts("restoreNotes").contains(LocalizedStrings::text(QStringLiteral("backup.restore.renumberedHint"))));
    pictures(QStringLiteral("restore-sheet-ready"));

    QTest::mouseClick(sheet.confirmButton(), Qt::LeftButton);
    // The click is handled before mouseClick returns, so the phase has changed already although
    // the restore itself has yet to report.
    EXPECT_EQ(sheet.session().phase(), Phase::restoring);
    EXPECT_FALSE(sheet.confirmButton()->isVisible());
    EXPECT_TRUE(sheet.isInteractiveDismissDisabled());
    ASSERT_TRUE(reaches(Phase::finished));
    ASSERT_NE(sheet.session().result(), nullptr);
    EXPECT_FALSE(sheet.session().result()->failure.has_value());
    EXPECT_DOUBLE_EQ(sheet.session().progress(), 1.0);
    // Progress that arrives after the restore changes nothing.
    sheet.session().updateProgress(0.25);
    EXPECT_DOUBLE_EQ(sheet.session().progress(), 1.0);
    EXPECT_NE(m_sheet->findChild<QWidget*>(QStringLiteral("restoreDone")), nullptr);
    EXPECT_TRUE(texts("restoreRestored").contains(LocalizedStrings::text(QStringLiteral("backup.entity.invoices")) + QStringLiteral("|1")));
    EXPECT_FALSE(sheet.cancelButton()->isVisible());
    EXPECT_EQ(sheet.confirmButton()->text(), LocalizedStrings::text(QStringLiteral("Fertig")));
    pictures(QStringLiteral("restore-sheet-finished"));
    // Schneider and the three restored clients make four; the restore adds and replaces nothing.
    EXPECT_EQ(clients(*m_target), 4);
    // The end of the restore alone sends no notice; it goes out when the sheet is closed, as the
    // count after the next click shows.
    EXPECT_EQ(notices.count(), 0);

    QTest::mouseClick(sheet.confirmButton(), Qt::LeftButton);
    EXPECT_EQ(notices.count(), 1);
    EXPECT_EQ(m_closed, 1);
    // The whole folder of the staged copy is gone as soon as the click returns, not only once the
    // sheet is destroyed.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(staged).absolutePath()));
    // The sheet object outlives its closing for a moment and is deleted while events are handled.
    // From here only m_sheet may be asked, not the reference. The counts are checked again because
    // the destruction must neither repeat the notice nor the callback.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return m_sheet.isNull(); }));
    EXPECT_EQ(notices.count(), 1);
    EXPECT_EQ(m_closed, 1);
}

TEST_F(BackupRestoreSheetTest, TwentyOneRenumberedClientsShowTwentyRowsAndTheMoreLine)
{
    // One client more than the list shows, the smallest number that brings up the line for the
    // rest.
    const QString file = backup(21);
    for (int i = 1; i <= 21; ++i)
        addClient(m_target->viewContext(), QStringLiteral("Bestandskunde mit einem recht langen Namen %1").arg(i), QStringLiteral("K%1").arg(i));
    ASSERT_TRUE(m_target->viewContext().save().ok());
    BackupRestoreSheet& sheet = open(file, *m_target);
    ASSERT_TRUE(reaches(Phase::ready));
    QWidget* block = sheet.findChild<QWidget*>(QStringLiteral("restoreRenumbered"));
    // Needed before the check that Kunde 21 is absent: without the block texts() would be empty
    // and that check would pass for nothing.
    ASSERT_NE(block, nullptr);
    const QString rows = texts("restoreRenumbered");
    // The bar after the name marks the end of the label, so the text is matched up to its last
    // digit and not as the start of a longer one.
    EXPECT_TRUE(rows.contains(QStringLiteral("Kunde 20|")));
    EXPECT_FALSE(rows.contains(QStringLiteral("Kunde 21|")));
    auto* more = block->findChild<QLabel*>(QStringLiteral("renumberedMore"));
    ASSERT_NE(more, nullptr);
    // 21 renumbered clients less 20 rows leave 1, so the singular form of the plural text is
    // tested too.
    EXPECT_EQ(more->text(), LocalizedStrings::plural(QStringLiteral("backup.restore.renumberedMore %lld"), 1));
    pictures(QStringLiteral("restore-sheet-renumbered"));
}

TEST_F(BackupRestoreSheetTest, ABackupWhoseRecordsAreAllThereOffersOnlyFertigAndPostsNothing)
{
    const QString file = backup();
    QSignalSpy notices(&BackupRestoreNotice::shared(), &BackupRestoreNotice::backupDidRestore);
    // The backup is opened on the very store it was written from, so each of its records is found
    // there and nothing is left to restore.
    BackupRestoreSheet& sheet = open(file, controller());
    ASSERT_TRUE(reaches(Phase::ready));
    EXPECT_NE(sheet.findChild<QWidget*>(QStringLiteral("restoreNothingMissing")), nullptr);
    EXPECT_EQ(sheet.findChild<QWidget*>(QStringLiteral("restoreMissing")), nullptr);
    EXPECT_TRUE(texts("restorePresent").contains(LocalizedStrings::text(QStringLiteral("backup.entity.clients")) + QStringLiteral("|3")));
    EXPECT_FALSE(sheet.cancelButton()->isVisible());
    EXPECT_EQ(sheet.confirmButton()->text(), LocalizedStrings::text(QStringLiteral("Fertig")));
    pictures(QStringLiteral("restore-sheet-nothing-missing"));
    QTest::mouseClick(sheet.confirmButton(), Qt::LeftButton);
    EXPECT_EQ(m_closed, 1);
    // The sheet was closed with the same button as after a restore, but no record was added, so no
    // notice may go out.
    EXPECT_EQ(notices.count(), 0);
}

TEST_F(BackupRestoreSheetTest, AFileThatIsNoBackupFailsSayingSo)
{
    const QString file = m_dir.filePath(QStringLiteral("Rechnung.twbackup"));
    QFile junk(file);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // The name ends like a real backup, so only the content can give the file away.
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    BackupRestoreSheet& sheet = open(file, *m_target);
    // While it reads: the indeterminate bar and "Abbrechen" alone.
    EXPECT_EQ(sheet.session().phase(), Phase::loading);
    EXPECT_TRUE(texts("restoreProgressBlock").contains(LocalizedStrings::text(QStringLiteral("backup.restore.reading"))));
    EXPECT_FALSE(sheet.confirmButton()->isVisible());
    // Delivers the layout requests alone. A general round of events could bring the result of the
    // reading and change the phase before the picture is taken.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_TRUE(sheet.grab().save(QDir(pictures()).filePath(QStringLiteral("restore-sheet-loading.png"))));
    ASSERT_TRUE(reaches(Phase::failed));
    EXPECT_EQ(sheet.session().failureMessage(), LocalizedStrings::text(QStringLiteral("backup.error.notABackup")));
    EXPECT_TRUE(texts("restoreFailed").contains(QStringLiteral("keine Quorvel-Sicherung")));
    EXPECT_EQ(sheet.confirmButton()->text(), LocalizedStrings::text(QStringLiteral("Fertig")));
    pictures(QStringLiteral("restore-sheet-failed"));
    // The copy it made goes with the sheet; the original stays.
    const std::optional<QString> staged = sheet.session().stagedURL();
    // Fatal, because the path is dereferenced below and an empty optional must not be.
    ASSERT_TRUE(staged.has_value());
    QTest::mouseClick(sheet.confirmButton(), Qt::LeftButton);
    EXPECT_FALSE(QFileInfo::exists(*staged));
    EXPECT_TRUE(QFileInfo::exists(file));
}

TEST_F(BackupRestoreSheetTest, WaitsForTheStoresImportThenGoesStraightToThePreview)
{
    const QString file = backup();
    // Set after the backup is written and before the sheet opens, so the sheet meets an import
    // that is not finished from its beginning.
    CounterStoreImportState::shared().setHasFinishedImport(false);
    BackupRestoreSheet& sheet = open(file, *m_target);
    ASSERT_TRUE(reaches(Phase::waitingForCounterStore));
    EXPECT_TRUE(texts("restoreProgressBlock").contains(LocalizedStrings::text(QStringLiteral("backup.error.counterStoreLoading"))));
    EXPECT_TRUE(sheet.cancelButton()->isVisible());
    EXPECT_FALSE(sheet.confirmButton()->isVisible());
    pictures(QStringLiteral("restore-sheet-waiting"));
    // No click follows: the change of the shared state alone must take the sheet out of waiting
    // and on to the preview.
    CounterStoreImportState::shared().setHasFinishedImport(true);
    EXPECT_TRUE(reaches(Phase::ready, 3000));
}

// "Abbrechen" during a restore meets the restore in one of two orders; a write transaction of the
// test's own on the target holds the restore at its start, so each order is made, not waited for.
class HeldStore
{
public:
    // If the transaction cannot begin, m_held stays false and release() has nothing to undo. Tests
    // therefore assert isHeld() first, since without the hold the order they rely on would be left
    // to chance.
    explicit HeldStore(PersistentStore* store)
        : m_context(store, ObjectContext::Concurrency::MainQueue)
    {
        m_held = EnclosingTransaction::begin(m_context).ok();
    }
    // Covers a test that ends early at a failed ASSERT: the store is freed before TearDown takes
    // the target down, and the restore is not left waiting.
    ~HeldStore() { release(); }
    bool isHeld() const { return m_held; }
    void release()
    {
        // The exchange clears the flag before the rollback, so the explicit call in a test and the
        // later one from the destructor roll back only once. A rollback, because the transaction
        // was for holding only and wrote nothing.
        if (std::exchange(m_held, false))
            EnclosingTransaction::rollback(m_context);
    }

private:
    ObjectContext m_context;
    bool m_held = false;
};

TEST_F(BackupRestoreSheetTest, AbbrechenBeforeTheRestoreCommitsRollsBackAndCloses)
{
    // With 1500 clients reading and restoring take longer, hence the waits of 30 seconds in place
    // of the usual 10.
    const QString file = backup(1500);
    QSignalSpy notices(&BackupRestoreNotice::shared(), &BackupRestoreNotice::backupDidRestore);
    BackupRestoreSheet& sheet = open(file, *m_target);
    ASSERT_TRUE(reaches(Phase::ready, 30000));
    // Taken only after the preview is ready and before the click, so the restore finds the store
    // held from its first write on.
    HeldStore held(m_target->viewContext().store());
    ASSERT_TRUE(held.isHeld());
    QTest::mouseClick(sheet.confirmButton(), Qt::LeftButton);
    ASSERT_EQ(sheet.session().phase(), Phase::restoring);
    // The picture of a running restore: only pending layouts are done, no other event.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_TRUE(sheet.grab().save(QDir(pictures()).filePath(QStringLiteral("restore-sheet-restoring.png"))));
    EXPECT_TRUE(sheet.cancelButton()->isEnabled());
    QTest::mouseClick(sheet.cancelButton(), Qt::LeftButton);
    // The button is spent after one click, but the sheet stays open: it closes only when the
    // restore has answered.
    EXPECT_FALSE(sheet.cancelButton()->isEnabled());
    // The wish to stop is already placed when the store becomes free, so the restore cannot commit
    // ahead of it.
    held.release();
    // Waits for the callback and not for a phase, since the sheet closes by itself here and may be
    // gone at the next look.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return m_closed == 1; }, 30000));
    // The target began empty; a zero shows that no part of the 1500 clients was kept.
    EXPECT_EQ(clients(*m_target), 0);
    EXPECT_EQ(notices.count(), 0);
}

TEST_F(BackupRestoreSheetTest, AbbrechenAfterTheRestoreCommittedShowsTheResult)
{
    const QString file = backup(3);
    QSignalSpy notices(&BackupRestoreNotice::shared(), &BackupRestoreNotice::backupDidRestore);
    BackupRestoreSheet& sheet = open(file, *m_target);
    ASSERT_TRUE(reaches(Phase::ready, 30000));
    HeldStore held(m_target->viewContext().store());
    ASSERT_TRUE(held.isHeld());
    QTest::mouseClick(sheet.confirmButton(), Qt::LeftButton);
    // No event is handled from here until "Abbrechen": the sheet cannot hear of the restore's end.
    ASSERT_TRUE(TestSupport::pollUntil([] { return BackupRestorer::isRestoring(); }, 10000));
    // Released only once the restore is known to have begun. Otherwise the next wait, for no
    // restore running, could be met before there was any.
    held.release();
    ASSERT_TRUE(TestSupport::pollUntil([] { return !BackupRestorer::isRestoring(); }, 30000));
    // The restore has ended, but its message still lies in the event queue, so the session
    // believes it is running. This is the gap in which the click on "Abbrechen" must land.
    ASSERT_EQ(sheet.session().phase(), Phase::restoring);
    QTest::mouseClick(sheet.cancelButton(), Qt::LeftButton);
    // The click comes too late to undo anything; the sheet has to show what was restored instead
    // of closing as if nothing had happened.
    ASSERT_TRUE(reaches(Phase::finished));
    ASSERT_NE(sheet.session().result(), nullptr);
    EXPECT_FALSE(sheet.session().result()->failure.has_value());
    EXPECT_NE(sheet.findChild<QWidget*>(QStringLiteral("restoreDone")), nullptr);
    EXPECT_FALSE(sheet.cancelButton()->isVisible());
    EXPECT_TRUE(sheet.confirmButton()->isVisible());
    EXPECT_TRUE(sheet.confirmButton()->isEnabled());
    EXPECT_EQ(sheet.confirmButton()->text(), LocalizedStrings::text(QStringLiteral("Fertig")));
    // Gives a close that might still be queued the chance to happen before m_closed is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(m_closed, 0);
    EXPECT_EQ(clients(*m_target), 3);
    QTest::mouseClick(sheet.confirmButton(), Qt::LeftButton);
    EXPECT_EQ(m_closed, 1);
    EXPECT_EQ(notices.count(), 1);
}

// A second restore while one runs is refused as stopped; nobody asked for that, so its sheet stays
// and says so, and the first one goes on.
TEST_F(BackupRestoreSheetTest, ARestoreRefusedWhileAnotherRunsShowsItAndStays)
{
    const QString file = backup(3);
    // The first sheet is the one in m_sheet, so reaches() speaks of it alone; the second has its
    // own pointer, its own counter and its own waits.
    BackupRestoreSheet& first = open(file, *m_target);
    ASSERT_TRUE(reaches(Phase::ready, 30000));
    int secondClosed = 0;
    BackupRestoreSheet::Services services;
    services.store = m_target->viewContext().store();
    services.temporaryFolder = temporary();
    QPointer<BackupRestoreSheet> second
        = BackupRestoreSheet::present(file, std::move(services), [&secondClosed] { ++secondClosed; }, m_window.get());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return second->session().phase() == Phase::ready; }, 30000));

    // Keeps the first restore running for as long as the second sheet is tested; without the hold
    // three clients might be done before the second click.
    HeldStore held(m_target->viewContext().store());
    ASSERT_TRUE(held.isHeld());
    QTest::mouseClick(first.confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitUntil([] { return BackupRestorer::isRestoring(); }, 10000));
    QTest::mouseClick(second->confirmButton(), Qt::LeftButton);
    // A sheet that closed by itself ends the wait as well, so the null pointer is not followed and
    // the next line can report it.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !second || second->session().phase() == Phase::finished; }, 10000));
    ASSERT_FALSE(second.isNull()) << "the sheet closed by itself";
    ASSERT_NE(second->session().result(), nullptr);
    // A refusal ends in the phase finished with a failure in the result; the phase failed is not
    // used for it.
    ASSERT_TRUE(second->session().result()->failure.has_value());
    EXPECT_NE(second->findChild<QWidget*>(QStringLiteral("restorePartial")), nullptr);
    EXPECT_EQ(second->confirmButton()->text(), LocalizedStrings::text(QStringLiteral("Fertig")));
    // A close that was merely queued would happen here and show in the checks that follow.
    TestSupport::deliverQueued();
    EXPECT_EQ(secondClosed, 0);
    EXPECT_FALSE(second.isNull());

    held.release();
    ASSERT_TRUE(reaches(Phase::finished, 30000));
    EXPECT_FALSE(first.session().result()->failure.has_value());
    // Three and not six: the refused restore added nothing to what the first one wrote.
    EXPECT_EQ(clients(*m_target), 3);
    QTest::mouseClick(second->confirmButton(), Qt::LeftButton);
    EXPECT_EQ(secondClosed, 1);
    // TearDown deletes only m_sheet, and the callback of this sheet refers to a local counter, so
    // it has to be gone before the test returns.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return second.isNull(); }));
}

} // namespace restoreSheetTest
