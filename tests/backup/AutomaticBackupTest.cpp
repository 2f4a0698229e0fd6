// The automatic backups on an injected clock: the settings kept in the user defaults, a backup a
// day only when the store changed, the retention over 400 days, whole files in the folder, errors.
#include "backup/AutomaticBackup.h"

#include "StoreTestSupport.h"
#include "store/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

class AutomaticBackupTest : public StoreTest
{
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        QDir().mkpath(folder());
        QDir().mkpath(temporary());
        m_backup = std::make_unique<AutomaticBackup>(defaults());
        m_backup->setStore(&controller().container().store());
        m_backup->setTemporaryFolder(temporary());
        m_backup->setClock([this] { return m_now; });
        // Writes a small file at once; a real export is tested on its own.
        m_backup->setWriter([this](const QString& path, const QString& work, const BackupExporter::Options& options, auto done) {
            ++m_writes;
            EXPECT_TRUE(QFileInfo(work).fileName().startsWith(QStringLiteral("AutoBackup-")));
            EXPECT_TRUE(options.isAutomatic);
            if (m_failNext) {
                m_failNext = false;
                done(Error::rule(QStringLiteral("Platte voll")));
                return;
            }
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(1234, 'z'));
            file.close();
            done(BackupExportResult { path, 1234, {} });
        });
    }

    QString folder() const { return m_dir.filePath(QStringLiteral("Sicherungen")); }
    QString temporary() const { return m_dir.filePath(QStringLiteral("tmp")); }

    void change()
    {
        static_cast<Client*>(view().insertNewObject(Client::entityDescription()))->setCompanyName(QStringLiteral("Neu"));
        ASSERT_SAVED(view());
    }

    QStringList filesInFolder() const
    {
        return QDir(folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    QDateTime m_now = QDateTime(QDate(2025, 1, 10), QTime(9, 30));
    std::unique_ptr<AutomaticBackup> m_backup;
    int m_writes = 0;
    bool m_failNext = false;
};

TEST_F(AutomaticBackupTest, NothingStoredMeansOffWithoutDates)
{
    EXPECT_FALSE(m_backup->isEnabled());
    EXPECT_FALSE(m_backup->folderName());
    EXPECT_FALSE(m_backup->lastBackupAt());
    EXPECT_FALSE(m_backup->lastCheckedAt());
    EXPECT_FALSE(m_backup->latestBackupAt());
    defaults().setValue(QStringLiteral("backup.auto.lastBackupSize"), QStringLiteral("groß"));
    EXPECT_FALSE(AutomaticBackup(defaults()).lastBackupSize());
    defaults().setValue(QStringLiteral("backup.auto.lastBackupSize"), qint64(5'000'000'000));
    EXPECT_EQ(AutomaticBackup(defaults()).lastBackupSize(), 5'000'000'000);
}

TEST_F(AutomaticBackupTest, ChoosingAFolderBacksUpAtOnceAndTurningOffKeepsTheLastBackup)
{
    defaults().setValue(QStringLiteral("backup.auto.lastError"), QStringLiteral("alt"));
    m_backup = std::make_unique<AutomaticBackup>(defaults());
    m_backup->setStore(&controller().container().store());
    m_backup->setTemporaryFolder(temporary());
    m_backup->setClock([this] { return m_now; });
    m_backup->setWriter([](const QString& path, const QString&, const BackupExporter::Options&, auto done) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("zip");
        file.close();
        done(BackupExportResult { path, 3, {} });
    });
    EXPECT_EQ(m_backup->lastError(), QStringLiteral("alt"));
    ASSERT_TRUE(m_backup->chooseFolder(folder()).ok());
    EXPECT_TRUE(m_backup->isEnabled());
    EXPECT_EQ(m_backup->folderName(), QStringLiteral("Sicherungen"));
    EXPECT_FALSE(m_backup->lastError());
    EXPECT_EQ(filesInFolder(), QStringList { QStringLiteral("Quorvel-Sicherung 2025-01-10 09.30.twbackup") });
    EXPECT_EQ(m_backup->lastBackupAt(), m_now);
    EXPECT_EQ(m_backup->lastBackupSize(), 3);
    EXPECT_TRUE(QDir(temporary()).isEmpty()) << "the work folder is removed";

    m_backup->noteManualBackup(m_now.addSecs(60));
    EXPECT_EQ(m_backup->latestBackupAt(), m_now.addSecs(60));
    m_backup->disable();
    EXPECT_FALSE(m_backup->isEnabled());
    EXPECT_FALSE(m_backup->folderName());
    EXPECT_FALSE(m_backup->lastCheckedAt());
    const AutomaticBackup reloaded(defaults());
    EXPECT_FALSE(reloaded.isEnabled());
    EXPECT_EQ(reloaded.lastBackupAt(), m_now);
    EXPECT_EQ(reloaded.lastBackupSize(), 3);
    EXPECT_EQ(reloaded.lastManualBackupAt(), m_now.addSecs(60));
    EXPECT_FALSE(reloaded.lastCheckedAt());
    EXPECT_TRUE(reloaded.folderPath().isEmpty());
}

TEST_F(AutomaticBackupTest, AFolderThatIsNoFolderIsRefusedAndChangesNothing)
{
    EXPECT_FALSE(m_backup->chooseFolder(m_dir.filePath(QStringLiteral("fehlt"))).ok());
    EXPECT_FALSE(m_backup->isEnabled());
    EXPECT_FALSE(defaults().contains(QStringLiteral("backup.auto.folderBookmark")));
}

TEST_F(AutomaticBackupTest, FourHundredDaysKeepTheLastSevenDaysAndOnePerMonthForTwelveMonths)
{
    change();
    ASSERT_TRUE(m_backup->chooseFolder(folder()).ok());
    const QDate first = m_now.date();
    int unchangedDays = 0;
    for (int day = 1; day <= 400; ++day) {
        m_now = QDateTime(first.addDays(day), QTime(9, 30));
        // Every fifth day nothing was saved.
        if (day % 5 == 0) {
            ++unchangedDays;
            const int writes = m_writes;
            const std::optional<QDateTime> last = m_backup->lastBackupAt();
            m_backup->runIfDue();
            EXPECT_EQ(m_writes, writes) << "unchanged store backed up on day " << day;
            EXPECT_EQ(m_backup->lastBackupAt(), last);
            EXPECT_EQ(m_backup->lastCheckedAt(), m_now);
            continue;
        }
        change();
        m_backup->runIfDue();
        m_now = m_now.addSecs(3600);
        m_backup->runIfDue(); // already checked today
    }
    EXPECT_EQ(m_writes, 1 + 400 - unchangedDays);
    const QStringList files = filesInFolder();
    EXPECT_EQ(files, [&] { QStringList names = m_backup->writtenFiles(); names.sort(); return names; }());
    const QDate today = m_now.date();
    QSet<QString> days;
    QSet<QString> months;
    for (const QString& name : files) {
        ASSERT_TRUE(name.startsWith(QStringLiteral("Quorvel-Sicherung "))) << qPrintable(name);
        const QDate day = QDate::fromString(name.mid(18, 10), QStringLiteral("yyyy-MM-dd"));
        ASSERT_TRUE(day.isValid()) << qPrintable(name);
        days.insert(day.toString(Qt::ISODate));
        months.insert(day.toString(QStringLiteral("yyyy-MM")));
        EXPECT_GE(day, QDate(today.year(), today.month(), 1).addMonths(-11)) << qPrintable(name);
    }
    for (int back = 0; back < 7; ++back) {
        const QDate day = today.addDays(-back);
        if ((day.toJulianDay() - first.toJulianDay()) % 5 != 0) {
            EXPECT_TRUE(days.contains(day.toString(Qt::ISODate))) << qPrintable(day.toString(Qt::ISODate));
        }
    }
    EXPECT_EQ(months.size(), 12);
    EXPECT_LE(files.size(), 7 + 12);
}

TEST_F(AutomaticBackupTest, APrunedHistoryTokenMeansBackingUpAgain)
{
    change();
    ASSERT_TRUE(m_backup->chooseFolder(folder()).ok());
    ASSERT_EQ(m_writes, 1);
    change();
    change();
    // Everything older than the minimum age goes, also what came after the remembered token.
    PersistentStore& store = controller().container().store();
    const Result<int> pruned = store.pruneHistory(Date::now().addingSeconds(30 * 86400.0));
    ASSERT_TRUE(pruned.ok());
    ASSERT_GT(*pruned, 0);
    m_now = m_now.addDays(1);
    m_backup->runIfDue();
    EXPECT_EQ(m_writes, 2);
}

TEST_F(AutomaticBackupTest, AFailedRunShowsItsErrorAndLeavesNoFileBehind)
{
    change();
    m_failNext = true;
    QSignalSpy changes(m_backup.get(), &AutomaticBackup::changed);
    ASSERT_TRUE(m_backup->chooseFolder(folder()).ok());
    EXPECT_EQ(m_backup->lastError(), QStringLiteral("Platte voll"));
    EXPECT_FALSE(m_backup->isRunning());
    EXPECT_FALSE(m_backup->lastBackupAt());
    EXPECT_TRUE(filesInFolder().isEmpty());
    EXPECT_TRUE(QDir(temporary()).isEmpty());
    EXPECT_GT(changes.count(), 0);
    // The next activation the same day tries again and clears the error.
    m_backup->runIfDue();
    EXPECT_FALSE(m_backup->lastError());
    EXPECT_EQ(filesInFolder().size(), 1);
    // Setting a value to what it is notifies nobody.
    changes.clear();
    m_backup->disable();
    const int afterDisable = int(changes.count());
    m_backup->disable();
    EXPECT_EQ(changes.count(), afterDisable);
}

} // namespace
