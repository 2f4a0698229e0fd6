// The backup settings screen on a real store: a backup saved through the save panel, cancelled by
// the user or by closing the panel, and the automatic card in each of its states, each drawn to a
// picture in the build folder.
#include "ui/views/CardContainer.h"
#include "backup/views/BackupSettingsView.h"

#include "LayoutCheck.h"
#include "StoreTestSupport.h"
#include "TestSupport.h"
#include "backup/AutomaticBackup.h"
#include "backup/views/BackupRestoreSheet.h"
#include "store/LocalizedStrings.h"
#include "export/views/ExportService.h"
#include "store/UserDefaults.h"
#include "ui/views/ModernToggle.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>

#include <gmock/gmock.h>

namespace {

// Manual backups run on the real store, while the automatic ones go through a replaced writer, so
// their size and end are known in advance. Save panel, pickers and lock are answered by the
// fixture too. The screen is built by the first call of view(), so a test can prepare records and
// answers before it.
class BackupSettingsViewTest : public StoreTest
{
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        QDir().mkpath(temporary());
        QDir().mkpath(saved());
        QDir().mkpath(automaticFolder());
        m_automatic = std::make_unique<AutomaticBackup>(defaults());
        m_automatic->setStore(&controller().container().store());
        m_automatic->setTemporaryFolder(temporary());
        // Writes 2,400,000 bytes, which the screen shows as "2,4 MB", and calls done before it
        // returns. An automatic backup is thus finished within the call that started it, and tests
        // need not wait for it.
        m_automatic->setWriter([](const QString& path, const QString&, const BackupExporter::Options&, auto done) {
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(2'400'000, 'z'));
            file.close();
            done(BackupExportResult { path, 2'400'000, {} });
        });
    }

    void TearDown() override
    {
        // The override is static and would stay for the next test, with references to locals of
        // the one that just ended.
        ExportService::overrideSavePanel({});
        // The screen holds raw pointers to the store and to m_automatic, so it has to go before
        // either of them.
        m_view.reset();
        StoreTest::TearDown();
    }

    QString temporary() const { return m_dir.filePath(QStringLiteral("tmp")); }
    QString saved() const { return m_dir.filePath(QStringLiteral("Ablage")); }
    QString automaticFolder() const { return m_dir.filePath(QStringLiteral("Automatische Sicherungen")); }

    // Hides StoreTest::view(), the context of the store, which is therefore written with its class
    // name in this fixture. After m_view.reset() the next call builds a new screen on whatever
    // m_automatic is then; this is how tests open the screen again.
    BackupSettingsView& view()
    {
        if (!m_view) {
            BackupSettingsView::Services services;
            services.store = &controller().container().store();
            services.automatic = m_automatic.get();
            services.temporaryFolder = temporary();
            // The pickers answer at once, inside the click, and read the member at that moment. A
            // test changes the answer by setting the member, without a new screen; an empty
            // optional means the user chose nothing.
            services.folderPicker = [this](QWidget*, auto chosen) { chosen(m_pickedFolder); };
            services.backupPicker = [this](QWidget*, auto chosen) { chosen(m_pickedBackup); };
            // Asked anew each time, so a test can lock and unlock while the same screen stays
            // open.
            services.isLocked = [this] { return m_locked; };
            m_view = std::make_unique<BackupSettingsView>(services);
            m_view->resize(LayoutCheck::standardWindow);
            m_view->show();
        }
        return *m_view;
    }

    // Uses m_view itself and does not build it, so view() or child() must have been called before.
    void picture(const QString& name)
    {
        LayoutCheck::settle(m_view.get());
        const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(name + QStringLiteral(".png"));
        EXPECT_TRUE(m_view->grab().save(path)) << qPrintable(path);
    }

    // The picture of a passing state: only pending layouts are done, no other event, so a backup
    // that finishes meanwhile cannot reach its save step before the test acts.
    void pictureNow(const QString& name)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(name + QStringLiteral(".png"));
        EXPECT_TRUE(m_view->grab().save(path)) << qPrintable(path);
    }

    // Goes through view() and so builds the screen if need be. An unknown name or a wrong type
    // gives null, and most callers follow the result without a check.
    template <typename T>
    T* child(const char* name)
    {
        return view().findChild<T*>(QString::fromLatin1(name));
    }

    // Empty for a line that is missing as well as for one that is hidden, so an empty result means
    // that the user sees no message. Visibility counts through all parents, which is why view()
    // shows the screen. Several labels are joined by spaces.
    QString statusText(const char* name)
    {
        QWidget* line = child<QWidget>(name);
        if (!line || !line->isVisible())
            return {};
        QStringList texts;
        for (const QLabel* label : line->findChildren<QLabel*>())
            texts.append(label->text());
        return texts.join(QLatin1Char(' ')).trimmed();
    }

    // The names count from 0: addRecords(30) makes Kunde 0 to Kunde 29. They are saved, because a
    // backup is made from the store and not from this context.
    void addRecords(int count)
    {
        for (int i = 0; i < count; ++i)
            static_cast<Client*>(StoreTest::view().insertNewObject(Client::entityDescription()))
                ->setCompanyName(QStringLiteral("Kunde %1").arg(i));
        ASSERT_SAVED(StoreTest::view());
    }

    std::unique_ptr<AutomaticBackup> m_automatic;
    // Declared after m_automatic and so destroyed before it, which keeps the screen's raw pointer
    // good even without TearDown.
    std::unique_ptr<BackupSettingsView> m_view;
    std::optional<QString> m_pickedFolder;
    std::optional<QString> m_pickedBackup;
    bool m_locked = false;
};

TEST_F(BackupSettingsViewTest, ASavedBackupShowsItsSizeAndBecomesTheLastBackup)
{
    addRecords(30);
    QString offered;
    // Plays a user who accepts the offered name in the folder saved(). The name is kept, as it
    // holds the time of the backup and cannot be known beforehand.
    ExportService::overrideSavePanel([&](const ExportFile& file, QWidget*) -> std::optional<QString> {
        offered = file.fileName;
        return QDir(saved()).filePath(file.fileName);
    });
    EXPECT_TRUE(view().lastBackupText().contains(QStringLiteral("Noch keine")));
    picture(QStringLiteral("backup-settings"));
    EXPECT_EQ(LayoutCheck::checkAtWindowSizes(&view(), QCoreApplication::applicationDirPath(), QStringLiteral("backup-settings-sizes")),
        QStringList());

    // The line that says a backup was saved keeps its room from the start: the card below does not move.
    LayoutCheck::settle(&view());
    // Climbs from the status line to the card around it. Without such a card the loop ends at null
    // and the next check reports it.
    QWidget* autoCard = child<QWidget>("backupAutoStatus");
    while (autoCard && !qobject_cast<CardContainer*>(autoCard))
        autoCard = autoCard->parentWidget();
    ASSERT_NE(autoCard, nullptr);
    LayoutCheck::Places before;
    // Only the automatic card and what lies in it are noted, and before the click. After the
    // backup the same places are compared, so a message that pushes the card down is found.
    for (const LayoutCheck::Place& place : LayoutCheck::places(&view())) {
        if (place.widget == autoCard || autoCard->isAncestorOf(place.widget))
            before.append(place);
    }
    ASSERT_FALSE(before.isEmpty());
    child<QPushButton>("backupCreateRow")->click();
    EXPECT_EQ(view().exportPhase(), BackupSettingsView::ExportPhase::working);
    // The export runs outside the click, and its end and the save panel come with the events
    // handled in this wait. On a timeout the phase and message are printed to show where it
    // stopped.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return view().exportPhase() == BackupSettingsView::ExportPhase::finished; }, 20000))
        << int(view().exportPhase()) << " " << qPrintable(view().phaseMessage());
    EXPECT_TRUE(offered.startsWith(QStringLiteral("Quorvel-Sicherung "))) << qPrintable(offered);
    EXPECT_TRUE(offered.endsWith(QStringLiteral(".twbackup")));
    const QFileInfo file(QDir(saved()).filePath(offered));
    ASSERT_TRUE(file.exists());
    EXPECT_GT(file.size(), 1000);
    // Either unit will do, since the size depends on what the exporter writes.
    EXPECT_TRUE(view().phaseMessage().contains(QStringLiteral(" kB")) || view().phaseMessage().contains(QStringLiteral(" MB")))
        << qPrintable(view().phaseMessage());
    EXPECT_EQ(statusText("backupCreateStatus"), view().phaseMessage());
    EXPECT_THAT(LayoutCheck::moved(before, &view()), testing::IsEmpty()) << "the card below the saved line";
    EXPECT_TRUE(QDir(temporary()).isEmpty()) << "the Backup- folder is gone";
    // Checked before the text below, which is built from this time; the key in the defaults shows
    // that it would outlast the object.
    ASSERT_TRUE(m_automatic->lastManualBackupAt());
    EXPECT_TRUE(defaults().contains(QStringLiteral("backup.lastManualBackupAt")));
    EXPECT_TRUE(view().lastBackupText().startsWith(QStringLiteral("Letzte Sicherung: Heute, "))) << qPrintable(view().lastBackupText());
    picture(QStringLiteral("backup-settings-finished"));
}

TEST_F(BackupSettingsViewTest, CancellingOrClosingThePanelLeavesNoFileNoFolderAndNoMessage)
{
    // Many records keep the export busy long enough for the click on the cancel button to meet it
    // while it works.
    addRecords(5000);
    ExportService::overrideSavePanel([&](const ExportFile&, QWidget*) -> std::optional<QString> {
        // ADD_FAILURE and not a fatal check, because the lambda has to return a value. Reaching
        // the panel at all fails the test, whatever it would answer.
        ADD_FAILURE() << "a cancelled backup reached the save panel";
        return std::nullopt;
    });
    child<QPushButton>("backupCreateRow")->click();
    ASSERT_EQ(view().exportPhase(), BackupSettingsView::ExportPhase::working);
    pictureNow(QStringLiteral("backup-settings-working"));
    child<QPushButton>("backupCancel")->click();
    // The screen is idle at once, though the export may still be stopping in the background; its
    // folder goes later and is waited for.
    EXPECT_EQ(view().exportPhase(), BackupSettingsView::ExportPhase::idle);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return QDir(temporary()).isEmpty(); }, 20000)) << "the Backup- folder stays";
    // Progress or an end that was queued before the cancel is delivered now, so the checks below
    // see what it does to an idle screen.
    TestSupport::deliverQueued();
    EXPECT_EQ(view().exportPhase(), BackupSettingsView::ExportPhase::idle);
    EXPECT_EQ(child<QStackedWidget>("backupCreateStack")->currentIndex(), 0) << "late progress brought the bar back";
    EXPECT_TRUE(statusText("backupCreateStatus").isEmpty());
    EXPECT_TRUE(QDir(saved()).isEmpty());

    // Closing the panel without saving.
    ExportService::overrideSavePanel([](const ExportFile&, QWidget*) { return std::optional<QString>(); });
    child<QPushButton>("backupCreateRow")->click();
    // A click puts the screen into working right away, so idle can only be reached here after the
    // export ended and the panel gave no path.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return view().exportPhase() == BackupSettingsView::ExportPhase::idle; }, 20000));
    EXPECT_TRUE(QDir(temporary()).isEmpty());
    EXPECT_TRUE(QDir(saved()).isEmpty());
    EXPECT_TRUE(statusText("backupCreateStatus").isEmpty());
    // Neither the cancelled backup nor the one whose panel was closed may count as the last manual
    // backup.
    EXPECT_FALSE(m_automatic->lastManualBackupAt());
}

TEST_F(BackupSettingsViewTest, TheAutomaticCardShowsEachState)
{
    // Off: the toggle and the caption with 7 and 12.
    EXPECT_FALSE(child<QWidget>("backupChangeFolder")->isVisible());
    // Nothing has run yet, so the line must be empty instead of speaking of a last backup.
    EXPECT_TRUE(statusText("backupAutoStatus").isEmpty());
    EXPECT_TRUE(statusText("backupAutoCaption").contains(QStringLiteral("7 Tage")));
    EXPECT_TRUE(statusText("backupAutoCaption").contains(QStringLiteral("12 Monate")));
    picture(QStringLiteral("backup-settings-auto-off"));

    // A folder that cannot be used.
    m_pickedFolder = m_dir.filePath(QStringLiteral("gibt es nicht"));
    // Switching on asks for a folder, and the picker answers within the call. The folder does not
    // exist, so the backup stays off and the error is there without any wait.
    child<ModernToggle>("backupAutoToggle")->setOn(true);
    EXPECT_FALSE(m_automatic->isEnabled());
    EXPECT_FALSE(statusText("backupFolderError").isEmpty());
    picture(QStringLiteral("backup-settings-auto-folder-error"));

    // On: the folder, the last backup with its size.
    addRecords(1);
    m_pickedFolder = automaticFolder();
    // Switching on again after the refused folder has to ask once more. Folder choice, first
    // backup and its end all happen inside this call, so the state can be checked directly after
    // it.
    child<ModernToggle>("backupAutoToggle")->setOn(true);
    ASSERT_TRUE(m_automatic->isEnabled());
    EXPECT_TRUE(statusText("backupFolderError").isEmpty());
    EXPECT_TRUE(child<QWidget>("backupChangeFolder")->isVisible());
    EXPECT_TRUE(statusText("backupAutoStatus").startsWith(QStringLiteral("Zuletzt gesichert: Heute")))
        << qPrintable(statusText("backupAutoStatus"));
    // 2,400,000 bytes from the writer, in millions and with the German decimal comma.
    EXPECT_TRUE(statusText("backupAutoStatus").contains(QStringLiteral("(2,4 MB)"))) << qPrintable(statusText("backupAutoStatus"));
    // The backup and its check fall together here; the words about no changes belong to a check
    // that came later than the backup.
    EXPECT_FALSE(statusText("backupAutoStatus").contains(QStringLiteral("unverändert")));
    picture(QStringLiteral("backup-settings-auto-on"));

    // Checked on a later day without changes.
    defaults().setValue(QStringLiteral("backup.auto.lastBackupAt"), QDateTime::currentDateTime().addDays(-3));
    // Backup three days ago, check one day ago: the line is then to say that nothing changed since
    // and that the check was yesterday.
    defaults().setValue(QStringLiteral("backup.auto.lastCheckedAt"), QDateTime::currentDateTime().addDays(-1));
    // All three values are set together, so the first look proves that an error takes the place of
    // the dates.
    defaults().setValue(QStringLiteral("backup.auto.lastError"), QStringLiteral("Der Sicherungsordner ist nicht erreichbar."));
    // The screen goes first, as it points to the object replaced next. The new AutomaticBackup
    // gets no store and no writer: what the screen shows now comes from the defaults alone, as
    // after a restart.
    m_view.reset();
    m_automatic = std::make_unique<AutomaticBackup>(defaults());
    EXPECT_EQ(statusText("backupAutoStatus"), QStringLiteral("Der Sicherungsordner ist nicht erreichbar."));
    picture(QStringLiteral("backup-settings-auto-error"));
    // With the error gone and the dates untouched, the same defaults must now give the line about
    // the unchanged data.
    defaults().remove(QStringLiteral("backup.auto.lastError"));
    m_view.reset();
    m_automatic = std::make_unique<AutomaticBackup>(defaults());
    EXPECT_TRUE(statusText("backupAutoStatus").contains(QStringLiteral("seitdem unverändert, geprüft gestern")))
        << qPrintable(statusText("backupAutoStatus"));
    picture(QStringLiteral("backup-settings-auto-unchanged"));

    // Off again: the last backup stays in the create card.
    child<ModernToggle>("backupAutoToggle")->setOn(false);
    EXPECT_FALSE(m_automatic->isEnabled());
    EXPECT_FALSE(child<QWidget>("backupChangeFolder")->isVisible());
    // No manual backup was made in this test, so the text can only come from the automatic one,
    // which still counts after switching off.
    EXPECT_FALSE(view().lastBackupText().contains(QStringLiteral("Noch keine")));
}

TEST_F(BackupSettingsViewTest, AFailedBackupShowsItsErrorAndARunningAutomaticBackupItsProgress)
{
    // The work folder cannot be made: a file stands where the temporary folder should be.
    QDir(temporary()).removeRecursively();
    // A file with the folder's name makes it impossible to create anything below that path.
    QFile blocker(temporary());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    child<QPushButton>("backupCreateRow")->click();
    // The failure is known within the click, before any export starts, so there is nothing to wait
    // for.
    EXPECT_EQ(view().exportPhase(), BackupSettingsView::ExportPhase::failed);
    EXPECT_EQ(statusText("backupCreateStatus"), QStringLiteral("Die Sicherungsdatei konnte nicht angelegt werden."));
    EXPECT_EQ(child<QStackedWidget>("backupCreateStack")->currentIndex(), 0) << "a new backup can be started";
    picture(QStringLiteral("backup-settings-failed"));
    // Puts the folder back, so that the automatic runs below do not meet the same obstacle.
    QFile::remove(temporary());
    QDir().mkpath(temporary());

    // An automatic run that is still writing, then one that wrote nothing yet; on a newly opened screen
    // the failed manual backup above leaves no error behind.
    m_view.reset();
    EXPECT_TRUE(statusText("backupCreateStatus").isEmpty());
    std::function<void(const Result<BackupExportResult>&)> finish;
    // Keeps the callback and does not call it, so the run stays open until the test ends it
    // through finish. The reference to the local is good because this AutomaticBackup is replaced
    // before the test returns.
    m_automatic->setWriter([&finish](const QString&, const QString&, const BackupExporter::Options&, auto done) { finish = done; });
    addRecords(1);
    m_pickedFolder = automaticFolder();
    child<ModernToggle>("backupAutoToggle")->setOn(true);
    // With the first writer the run would be over at this point; here it must still be going when
    // setOn returns.
    ASSERT_TRUE(m_automatic->isRunning());
    EXPECT_TRUE(child<QWidget>("backupChangeFolder")->isVisible());
    EXPECT_TRUE(statusText("backupAutoStatus").isEmpty());
    picture(QStringLiteral("backup-settings-auto-running"));
    ASSERT_TRUE(finish);
    // Ends the held run with an error. Its text becomes the status line and is stored in the
    // defaults, from where it is removed below.
    finish(Error::rule(QStringLiteral("Platte voll")));
    EXPECT_FALSE(m_automatic->isRunning());
    EXPECT_EQ(statusText("backupAutoStatus"), QStringLiteral("Platte voll"));
    defaults().remove(QStringLiteral("backup.auto.lastError"));
    m_view.reset();
    // Switched on is remembered in the defaults, the failed run left no date of a backup, and the
    // error is removed: what remains is the state of waiting for the first one.
    m_automatic = std::make_unique<AutomaticBackup>(defaults());
    EXPECT_EQ(statusText("backupAutoStatus"), QStringLiteral("Die erste automatische Sicherung folgt in Kürze."));
    picture(QStringLiteral("backup-settings-auto-pending"));
}

TEST_F(BackupSettingsViewTest, APickedBackupOpensTheRestoreSheetUnlessTheApplicationIsLocked)
{
    // No file chosen: the screen must neither remember a file nor open a sheet.
    m_pickedBackup = std::nullopt;
    child<QPushButton>("backupRestoreRow")->click();
    EXPECT_FALSE(view().restoreFile());
    EXPECT_EQ(view().restoreSheet(), nullptr);

    // While locked nothing opens; the screen says why.
    m_locked = true;
    // A file is chosen this time, so only the lock can be the reason that no sheet opens.
    m_pickedBackup = m_dir.filePath(QStringLiteral("Quorvel-Sicherung.twbackup"));
    child<QPushButton>("backupRestoreRow")->click();
    EXPECT_EQ(view().restoreSheet(), nullptr);
    EXPECT_EQ(statusText("backupRestoreHint"), LocalizedStrings::text(QStringLiteral("backup.restore.locked")));

    m_locked = false;
    // The same click on the same screen now succeeds, which shows that the lock is asked on each
    // try; the hint must vanish with it.
    child<QPushButton>("backupRestoreRow")->click();
    EXPECT_EQ(view().restoreFile(), m_pickedBackup);
    BackupRestoreSheet* sheet = view().restoreSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->session().fileURL(), *m_pickedBackup);
    EXPECT_TRUE(statusText("backupRestoreHint").isEmpty());
    // The file does not exist: the sheet says so, and closing it clears the screen's restore.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return sheet->session().phase() == BackupRestoreSession::Phase::failed; }));
    // The screen forgets the file during this call, but the sheet is deleted only later. The plain
    // pointer must not be used from here on, so the end is watched through view().restoreSheet().
    sheet->close();
    EXPECT_FALSE(view().restoreFile());
    EXPECT_TRUE(TestSupport::waitUntil([&] { return view().restoreSheet() == nullptr; }));
}

} // namespace
