// The store file with other openers: a second opening in this process, other processes writing,
// a newer version left in its write-ahead log, and files that cannot be opened.
#include "StoreTestSupport.h"

#include "store/ObjectContext.h"
#include "store/SqliteConnection.h"

#include "TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <optional>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray fileDigest(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// The store file and its side files, by name, with their contents' digests.
QMap<QString, QByteArray> fileSet(const QString &storePath)
{
    QMap<QString, QByteArray> files;
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        if (QFile::exists(storePath + suffix))
            files.insert(suffix, fileDigest(storePath + suffix));
    }
    return files;
}

QStringList runWriter(const QStringList &arguments, int *exitCode = nullptr)
{
    QProcess writer;
    writer.start(QStringLiteral(STORE_WRITER_PATH), arguments);
    writer.waitForFinished(30000);
    if (exitCode)
        *exitCode = writer.exitStatus() == QProcess::NormalExit ? writer.exitCode() : -1;
    return QString::fromUtf8(writer.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

// A second opening of the file in this process, by SQLite or by anything else, must leave the locks
// of the first in place, or another process checkpoints and removes the write-ahead log under it.
TEST_F(StoreTest, SecondOpeningInTheProcessLosesNoSaveOfAnyProcess)
{
    struct Opener
    {
        const char *name;
        std::function<void(const QString &storePath)> openAndClose;
    };
    // A stray handle: opened, read a little and closed again (a preview, a copy, a checksum).
    const auto strayHandle = [](const QString &suffix) {
        return [suffix](const QString &path) {
            QFile file(path + suffix);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(file.errorString());
            (void)file.read(100);
            file.close();
        };
    };
    const QList<Opener> openers = {
        // Another controller on the same file, made and gone again (a format check, a second window).
        {"another controller",
         [](const QString &path) {
             QTemporaryDir other;
             UserDefaults otherDefaults(other.filePath(QStringLiteral("d.ini")));
             PersistenceController second(false, path, &otherDefaults);
             ASSERT_FALSE(second.loadState()->error().has_value());
         }},
        {"the store file with QFile", strayHandle(QString())},
        {"the write-ahead log with QFile", strayHandle(QStringLiteral("-wal"))},
        {"the log's index with QFile", strayHandle(QStringLiteral("-shm"))},
    };
    auto *first = view().insert<Invoice>();
    first->setInvoiceNumber(QStringLiteral("A-00"));
    ASSERT_SAVED(view());
    const QString firstID = first->id().toString(QUuid::WithoutBraces);

    // The first invoice, renamed by the other process in each round, ends with the last round's name.
    QStringList expected = {QStringLiteral("B-0%1").arg(openers.size() - 1)};
    for (int round = 0; round < openers.size(); ++round) {
        SCOPED_TRACE(openers.at(round).name);
        openers.at(round).openAndClose(storePath());
        for (int i = 1; i <= 5; ++i) {
            const QString number = QStringLiteral("A-%1%2").arg(round).arg(i);
            view().insert<Invoice>()->setInvoiceNumber(number);
            ASSERT_SAVED(view());
            expected.append(number);
        }
        // Another process writes and closes: it may write the log back and remove it only when no
        // connection of this process holds the store open any more.
        int exitCode = 0;
        runWriter({storePath(), QStringLiteral("rename"), firstID, QStringLiteral("B-0%1").arg(round)}, &exitCode);
        ASSERT_EQ(exitCode, 0);
        openers.at(round).openAndClose(storePath());
        for (int i = 6; i <= 9; ++i) {
            const QString number = QStringLiteral("A-%1%2").arg(round).arg(i);
            view().insert<Invoice>()->setInvoiceNumber(number);
            ASSERT_SAVED(view());
            expected.append(number);
        }
        // What another process sees while this one is still open.
        QStringList seen = runWriter({storePath(), QStringLiteral("numbers")});
        QStringList wanted = expected;
        wanted.removeFirst();
        wanted.append(QStringLiteral("B-0%1").arg(round));
        wanted.sort();
        EXPECT_EQ(seen, wanted);
    }
    closeController();
    QStringList wanted = expected;
    wanted.sort();
    EXPECT_EQ(runWriter({storePath(), QStringLiteral("numbers")}), wanted);
    auto integrity = SqliteConnection::open(storePath(), {});
    EXPECT_EQ(integrity.value()->queryValue(QStringLiteral("PRAGMA integrity_check")).value().toString(), QStringLiteral("ok"));
}

// The view context's first read takes over the connection that loaded the store; the store's own
// bookkeeping then opens another and still notices what another process saves.
TEST_F(StoreTest, AnotherProcessSaveIsMergedAfterTheViewTookTheLoadingConnection)
{
    auto *invoice = view().insert<Invoice>();
    invoice->setInvoiceNumber(QStringLiteral("A-1"));
    ASSERT_SAVED(view());
    const QString id = invoice->id().toString(QUuid::WithoutBraces);
    closeController();
    openController();
    auto fetched = view().fetch<Invoice>(Invoice::fetchRequest());
    ASSERT_EQ(fetched.value().size(), 1);
    Invoice *shown = fetched.value().first();
    EXPECT_EQ(shown->invoiceNumber(), QStringLiteral("A-1"));
    // The bookkeeping of the first turns of the event loop: place in the history, pruning.
    QCoreApplication::processEvents();

    int exitCode = 0;
    runWriter({storePath(), QStringLiteral("rename"), id, QStringLiteral("B-1")}, &exitCode);
    ASSERT_EQ(exitCode, 0);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return shown->invoiceNumber() == QStringLiteral("B-1"); }));
    // The view still saves through the connection it took over.
    shown->setInvoiceNumber(QStringLiteral("C-1"));
    ASSERT_SAVED(view());
    EXPECT_EQ(runWriter({storePath(), QStringLiteral("numbers")}), QStringList{QStringLiteral("C-1")});
}

TEST_F(StoreTest, NewerStoreWithDataInItsLogIsCheckedReadOnlyAndLeftByteIdentical)
{
    closeController();
    QFile::remove(storePath());
    int exitCode = 0;
    runWriter({storePath(), QStringLiteral("newer"), QString::number(TallwickModel::version + 1)}, &exitCode);
    ASSERT_EQ(exitCode, -1); // killed with its connections open
    ASSERT_GT(QFileInfo(storePath() + QStringLiteral("-wal")).size(), 0);
    const QMap<QString, QByteArray> before = fileSet(storePath());
    ASSERT_TRUE(before.contains(QStringLiteral("-wal")));

    m_controller = std::make_unique<PersistenceController>(false, storePath(), m_defaults.get());
    ASSERT_TRUE(controller().loadState()->error().has_value());
    EXPECT_EQ(controller().loadState()->error()->code(), StoreErrorCode::IncompatibleVersion);
    EXPECT_TRUE(controller().loadState()->error()->description().contains(storePath()));
    EXPECT_FALSE(controller().retryLoadingStores());
    closeController();
    EXPECT_EQ(fileSet(storePath()), before);
}

namespace {

struct LoadFailureCase
{
    const char *name;
    // Prepares the store path; returns false when the case cannot be set up here.
    std::function<bool(const QString &path)> prepare;
    PersistentStore::Options options;
    int code;
    QString germanText;
    // The engine's own report stays in the details.
    bool hasEngineDetails = true;
};

// The names in a folder, side files and sub-folders included.
QStringList folderEntries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// What the store writer reports of a load: the failure's code and text, and the names in the
// store's folder afterwards.
struct LoadReport
{
    QString failure;
    QStringList files;
};

LoadReport readLoadReport(const QByteArray &output)
{
    LoadReport report;
    for (const QString &line : QString::fromUtf8(output).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1String("files:")))
            report.files = line.mid(6).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        else if (!line.isEmpty() && line.at(0).isDigit())
            report.failure = line;
    }
    return report;
}

// The store writer as a process of its own, started from a copy in an open temporary folder (a
// child without this process's privileges may not enter the build folder).
class Helper
{
public:
    Helper()
    {
        ::chmod(QFile::encodeName(m_dir.path()).constData(), 0755);
        m_path = m_dir.filePath(QStringLiteral("store_writer"));
        m_ready = QFile::copy(QStringLiteral(STORE_WRITER_PATH), m_path);
        ::chmod(QFile::encodeName(m_path).constData(), 0755);
    }
    bool isReady() const { return m_ready; }
    // Runs "load-error" on the path; the modifier prepares the child before it starts. A child that
    // ends with 77 could not be prepared here.
    std::optional<LoadReport> loadError(const QString &storePath, const std::function<void()> &modifier, int *exitCode)
    {
        QProcess child;
        child.setChildProcessModifier(modifier);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), QDir::tempPath());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir::tempPath());
        child.setProcessEnvironment(environment);
        child.start(m_path, {storePath, QStringLiteral("load-error")});
        if (!child.waitForFinished(30000))
            return std::nullopt;
        *exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
        return readLoadReport(child.readAllStandardOutput());
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
    bool m_ready = false;
};

constexpr int cannotPrepare = 77;

} // namespace

TEST(StoreLoadFailures, NameTheFileAndSayInGermanWhatIsWrongLeavingNothingBehind)
{
    const QList<LoadFailureCase> cases = {
        {"disk full at open of a new store",
         [](const QString &) { return true; },
         [] {
             PersistentStore::Options options;
             options.maxPageCount = 2;
             return options;
         }(),
         StoreErrorCode::FileWriteOutOfSpace, QStringLiteral("kein Platz")},
        {"damaged file",
         [](const QString &path) {
             {
                 QTemporaryDir settings;
                 UserDefaults defaults(settings.filePath(QStringLiteral("d.ini")));
                 PersistenceController controller(false, path, &defaults);
                 for (int i = 0; i < 50; ++i)
                     controller.viewContext().insert<Client>()->setLastName(QString(200, QLatin1Char('x')));
                 if (!controller.viewContext().saveIfChanged().ok())
                     return false;
             }
             // Everything after the file header (the schema's table included) overwritten with garbage.
             QFile file(path);
             if (!file.open(QIODevice::ReadWrite) || file.size() < 8192)
                 return false;
             file.seek(100);
             file.write(QByteArray(int(file.size()) - 100, '\x5a'));
             return true;
         },
         {}, StoreErrorCode::FileReadCorrupt, QStringLiteral("beschädigt")},
        {"a folder given as the store",
         [](const QString &path) { return QDir().mkpath(path + QStringLiteral("/Inhalt")); },
         {}, StoreErrorCode::StoreOpen, QStringLiteral("ein Ordner"), false},
    };
    for (const LoadFailureCase &failure : cases) {
        SCOPED_TRACE(failure.name);
        QTemporaryDir dir;
        QTemporaryDir settings;
        UserDefaults defaults(settings.filePath(QStringLiteral("d.ini")));
        const QString path = dir.filePath(QStringLiteral("Tallwick.sqlite"));
        ASSERT_TRUE(failure.prepare(path));
        const QStringList before = folderEntries(dir.path());
        {
            PersistenceController controller(false, path, &defaults, failure.options);
            ASSERT_TRUE(controller.loadState()->error().has_value());
            const Error &error = *controller.loadState()->error();
            EXPECT_EQ(error.code(), failure.code) << qPrintable(error.fullDescription());
            EXPECT_TRUE(error.description().contains(path)) << qPrintable(error.description());
            EXPECT_TRUE(error.description().contains(failure.germanText)) << qPrintable(error.description());
            if (failure.hasEngineDetails) {
                // The engine's own text is only in the details.
                ASSERT_NE(error.underlying(), nullptr);
                EXPECT_EQ(error.underlying()->domain(), QLatin1String(ErrorDomain::SQLite));
                EXPECT_FALSE(error.description().contains(error.underlying()->description()));
            }
            EXPECT_FALSE(controller.retryLoadingStores());
        }
        EXPECT_EQ(folderEntries(dir.path()), before);
    }
}

// A store the user may read but not write (file or folder): checked in a child process that runs
// without the privileges of this one, so that the file system refuses the write. A file that may
// not be written in a folder that may is refused too, without the side files SQLite would make.
TEST(StoreLoadFailures, ReadOnlyFileOrFolderIsReportedAsMissingWritePermission)
{
    if (::geteuid() != 0 && ::access("/", W_OK) != 0)
        GTEST_SKIP() << "needs a user whose writes the file system refuses";
    QTemporaryDir dir;
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    const auto makeStore = [](const QString &path) {
        QTemporaryDir settings;
        UserDefaults defaults(settings.filePath(QStringLiteral("d.ini")));
        PersistenceController controller(false, path, &defaults);
        controller.viewContext().insert<Client>();
        return controller.viewContext().saveIfChanged().ok() && controller.closeStore();
    };
    const QString existing = dir.filePath(QStringLiteral("existing.sqlite"));
    ASSERT_TRUE(makeStore(existing));
    ::chmod(QFile::encodeName(existing).constData(), 0644);
    const QString missing = dir.filePath(QStringLiteral("new/Tallwick.sqlite"));
    // A folder everyone may write, holding a store file no one may.
    const QString openFolder = dir.filePath(QStringLiteral("open"));
    ASSERT_TRUE(QDir().mkpath(openFolder));
    ::chmod(QFile::encodeName(openFolder).constData(), 0777);
    const QString readOnlyFile = openFolder + QStringLiteral("/Tallwick.sqlite");
    ASSERT_TRUE(makeStore(readOnlyFile));
    ::chmod(QFile::encodeName(readOnlyFile).constData(), 0444);
    Helper helper;
    ASSERT_TRUE(helper.isReady());
    for (const QString &path : {existing, missing, readOnlyFile}) {
        SCOPED_TRACE(qPrintable(path));
        const QStringList before = folderEntries(QFileInfo(path).absolutePath());
        int exitCode = -1;
        const std::optional<LoadReport> report = helper.loadError(path, [] {
            if (::getuid() == 0) {
                (void)::setgid(65534);
                (void)::setuid(65534);
            }
        }, &exitCode);
        ASSERT_TRUE(report.has_value());
        ASSERT_EQ(exitCode, 0);
        EXPECT_TRUE(report->failure.startsWith(QString::number(StoreErrorCode::FileWriteNoPermission) + QLatin1Char(' ')))
            << qPrintable(report->failure);
        EXPECT_TRUE(report->failure.contains(path)) << qPrintable(report->failure);
        EXPECT_TRUE(report->failure.contains(QStringLiteral("nicht beschreiben"))) << qPrintable(report->failure);
        EXPECT_EQ(folderEntries(QFileInfo(path).absolutePath()), before);
    }
}

// A real volume, mounted for the child process alone: a full one, and one mounted read-only with a
// store on it and without. Needs the right to make a private mount namespace (root); skipped where
// the system refuses it.
TEST(StoreLoadFailures, FullOrReadOnlyVolumeIsRefusedWithItsReasonAndKeepsNoFile)
{
    QTemporaryDir dir;
    const QByteArray mountPoint = QFile::encodeName(dir.path());
    const QString storeOnVolume = dir.filePath(QStringLiteral("Tallwick.sqlite"));
    const QString newStore = dir.filePath(QStringLiteral("Neu.sqlite"));
    {
        QTemporaryDir settings;
        UserDefaults defaults(settings.filePath(QStringLiteral("d.ini")));
        PersistenceController controller(false, storeOnVolume, &defaults);
        controller.viewContext().insert<Client>();
        ASSERT_TRUE(controller.viewContext().saveIfChanged().ok());
        ASSERT_TRUE(controller.closeStore());
    }
    // Only async-signal-safe calls between fork and exec.
    const auto privateMount = [mountPoint](bool full) {
        return [mountPoint, full] {
            if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                ::_exit(cannotPrepare);
            const int mounted = full
                ? ::mount("tallwick-full", mountPoint.constData(), "tmpfs", 0, "size=16k")
                : ::mount(mountPoint.constData(), mountPoint.constData(), nullptr, MS_BIND, nullptr);
            if (mounted != 0)
                ::_exit(cannotPrepare);
            if (!full && ::mount(nullptr, mountPoint.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
                ::_exit(cannotPrepare);
        };
    };
    struct Case
    {
        const char *name;
        bool full;
        QString path;
        int code;
        QString germanText;
        QStringList filesAfter;
    };
    const QList<Case> cases = {
        {"full volume, new store", true, storeOnVolume, StoreErrorCode::FileWriteOutOfSpace, QStringLiteral("kein Platz"), {}},
        {"read-only volume, existing store", false, storeOnVolume, StoreErrorCode::FileWriteNoPermission,
         QStringLiteral("schreibgeschützt"), {QStringLiteral("Tallwick.sqlite")}},
        {"read-only volume, new store", false, newStore, StoreErrorCode::FileWriteNoPermission,
         QStringLiteral("schreibgeschützt"), {QStringLiteral("Tallwick.sqlite")}},
    };
    Helper helper;
    ASSERT_TRUE(helper.isReady());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int exitCode = -1;
        const std::optional<LoadReport> report = helper.loadError(c.path, privateMount(c.full), &exitCode);
        ASSERT_TRUE(report.has_value());
        if (exitCode == cannotPrepare)
            GTEST_SKIP() << "no private mount namespace here";
        ASSERT_EQ(exitCode, 0);
        EXPECT_TRUE(report->failure.startsWith(QString::number(c.code) + QLatin1Char(' '))) << qPrintable(report->failure);
        EXPECT_TRUE(report->failure.contains(c.path)) << qPrintable(report->failure);
        EXPECT_TRUE(report->failure.contains(c.germanText)) << qPrintable(report->failure);
        EXPECT_EQ(report->files, c.filesAfter);
    }
}
