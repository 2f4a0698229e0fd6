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

// A second opening of the file in this process must leave the locks of the first in place, or
// another process checkpoints and removes the write-ahead log under it.
TEST_F(StoreTest, SecondOpeningInTheProcessLosesNoSaveOfAnyProcess)
{
    auto *first = view().insert<Invoice>();
    first->setInvoiceNumber(QStringLiteral("A-00"));
    ASSERT_SAVED(view());
    const QString firstID = first->id().toString(QUuid::WithoutBraces);

    QStringList expected = {QStringLiteral("B-00")};
    for (int round = 0; round < 2; ++round) {
        {
            // Another controller on the same file, made and gone again (a format check, a second window).
            QTemporaryDir other;
            UserDefaults otherDefaults(other.filePath(QStringLiteral("d.ini")));
            PersistenceController second(false, storePath(), &otherDefaults);
            ASSERT_FALSE(second.loadState()->error().has_value());
        }
        for (int i = 1; i <= 5; ++i) {
            const QString number = QStringLiteral("A-%1%2").arg(round).arg(i);
            view().insert<Invoice>()->setInvoiceNumber(number);
            ASSERT_SAVED(view());
            expected.append(number);
        }
        int exitCode = 0;
        runWriter({storePath(), QStringLiteral("rename"), firstID, QStringLiteral("B-00")}, &exitCode);
        ASSERT_EQ(exitCode, 0);
        for (int i = 6; i <= 9; ++i) {
            const QString number = QStringLiteral("A-%1%2").arg(round).arg(i);
            view().insert<Invoice>()->setInvoiceNumber(number);
            ASSERT_SAVED(view());
            expected.append(number);
        }
        // What another process sees while this one is still open.
        QStringList seen = runWriter({storePath(), QStringLiteral("numbers")});
        QStringList wanted = expected;
        wanted.sort();
        EXPECT_EQ(seen, wanted) << "round " << round;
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
};

} // namespace

TEST(StoreLoadFailures, NameTheFileAndSayInGermanWhatIsWrong)
{
    const QList<LoadFailureCase> cases = {
        {"disk full at open",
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
    };
    for (const LoadFailureCase &failure : cases) {
        SCOPED_TRACE(failure.name);
        QTemporaryDir dir;
        UserDefaults defaults(dir.filePath(QStringLiteral("d.ini")));
        const QString path = dir.filePath(QStringLiteral("Tallwick.sqlite"));
        ASSERT_TRUE(failure.prepare(path));
        PersistenceController controller(false, path, &defaults, failure.options);
        ASSERT_TRUE(controller.loadState()->error().has_value());
        const Error &error = *controller.loadState()->error();
        EXPECT_EQ(error.code(), failure.code) << qPrintable(error.fullDescription());
        EXPECT_TRUE(error.description().contains(path)) << qPrintable(error.description());
        EXPECT_TRUE(error.description().contains(failure.germanText)) << qPrintable(error.description());
        // The engine's own text is only in the details.
        ASSERT_NE(error.underlying(), nullptr);
        EXPECT_EQ(error.underlying()->domain(), QLatin1String(ErrorDomain::SQLite));
        EXPECT_FALSE(error.description().contains(error.underlying()->description()));
    }
}

// A store the user may read but not write (file or folder): checked in a child process that runs
// without the privileges of this one, so that the file system refuses the write.
TEST(StoreLoadFailures, ReadOnlyFileOrFolderIsReportedAsMissingWritePermission)
{
    if (::geteuid() != 0 && ::access("/", W_OK) != 0)
        GTEST_SKIP() << "needs a user whose writes the file system refuses";
    QTemporaryDir dir;
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    const QString existing = dir.filePath(QStringLiteral("existing.sqlite"));
    {
        UserDefaults defaults(dir.filePath(QStringLiteral("d.ini")));
        PersistenceController controller(false, existing, &defaults);
        controller.viewContext().insert<Client>();
        ASSERT_TRUE(controller.viewContext().saveIfChanged().ok());
    }
    ::chmod(QFile::encodeName(existing).constData(), 0644);
    const QString missing = dir.filePath(QStringLiteral("new/Tallwick.sqlite"));
    // The unprivileged child may not enter the build folder when the checkout lies in a home only
    // its owner may enter: it runs a copy of the helper from the open temporary folder.
    QTemporaryDir helperDir;
    ASSERT_TRUE(helperDir.isValid());
    ::chmod(QFile::encodeName(helperDir.path()).constData(), 0755);
    const QString helper = helperDir.filePath(QStringLiteral("store_writer"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(STORE_WRITER_PATH), helper));
    ::chmod(QFile::encodeName(helper).constData(), 0755);
    for (const QString &path : {existing, missing}) {
        SCOPED_TRACE(qPrintable(path));
        QProcess child;
        child.setChildProcessModifier([] {
            if (::getuid() == 0) {
                (void)::setgid(65534);
                (void)::setuid(65534);
            }
        });
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), QDir::tempPath());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir::tempPath());
        child.setProcessEnvironment(environment);
        child.start(helper, {path, QStringLiteral("load-error")});
        ASSERT_TRUE(child.waitForFinished(30000)) << qPrintable(child.errorString());
        // The last line is the one of the command; the controller's own report comes before it.
        const QString output = QString::fromUtf8(child.readAllStandardOutput()).trimmed().section(QLatin1Char('\n'), -1);
        EXPECT_TRUE(output.startsWith(QString::number(StoreErrorCode::FileWriteNoPermission) + QLatin1Char(' ')))
            << qPrintable(output);
        EXPECT_TRUE(output.contains(path)) << qPrintable(output);
        EXPECT_TRUE(output.contains(QStringLiteral("nicht beschreiben"))) << qPrintable(output);
    }
}
