// A store left by a writer that died at any moment: it opens again with every save it acknowledged,
// whatever its write-ahead log and the log's index were left holding.
#include "StoreTestSupport.h"

#include "store/ObjectContext.h"
#include "store/SqliteConnection.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>

#include <random>

#include <signal.h>

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QString integrity(const QString& storePath)
{
    auto connection = SqliteConnection::open(storePath, {});
    if (!connection)
        return connection.error().fullDescription();
    auto checked = connection.value()->queryValue(QStringLiteral("PRAGMA integrity_check"));
    return checked ? checked.value().toString() : checked.error().fullDescription();
}

QSet<QString> invoiceIDs(ObjectContext& context)
{
    QSet<QString> ids;
    auto invoices = context.fetch<Invoice>(Invoice::fetchRequest());
    EXPECT_TRUE(invoices.ok());
    if (invoices) {
        for (const Invoice* invoice : invoices.value())
            ids.insert(invoice->id().toString(QUuid::WithoutBraces));
    }
    return ids;
}

// What the log and its index hold after a writer died: the state the next open meets.
QString sideFiles(const QString& storePath)
{
    const QFileInfo log(storePath + QStringLiteral("-wal"));
    const QFileInfo index(storePath + QStringLiteral("-shm"));
    return QStringLiteral("log %1, index %2")
        .arg(log.exists() ? QString::number(log.size()) : QStringLiteral("none"),
            index.exists() ? QString::number(index.size()) : QStringLiteral("none"));
}

// The store writer's cycle of open, save and close, killed `afterMs` after it started; the saves it
// reported before it died, and a failure to open the store it met itself.
struct KilledCycle
{
    QStringList saved;
    QString loadFailure;
};

KilledCycle killCycleAfter(const QString& storePath, int afterMs)
{
    KilledCycle result;
    QProcess writer;
    writer.start(QStringLiteral(STORE_WRITER_PATH), { storePath, QStringLiteral("cycle") });
    if (!writer.waitForStarted()) {
        result.loadFailure = QStringLiteral("the writer did not start");
        return result;
    }
    const auto readLines = [&] {
        while (writer.canReadLine()) {
            const QString line = QString::fromUtf8(writer.readLine()).trimmed();
            if (line.startsWith(QLatin1String("saved ")))
                result.saved.append(line.section(QLatin1Char(' '), 2));
            else if (line.startsWith(QLatin1String("load failed")))
                result.loadFailure = line;
        }
    };
    // The writer's output is read while its time runs, so that it never blocks on a full pipe.
    const QDeadlineTimer deadline(afterMs);
    while (!deadline.hasExpired() && writer.state() == QProcess::Running) {
        writer.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
        readLines();
    }
    ::kill(pid_t(writer.processId()), SIGKILL);
    writer.waitForFinished();
    readLines();
    return result;
}

} // namespace

// Killed in its open, its first look at the file, a save, the checkpoint or the close: a seeded
// run of delays lands in each of them over the rounds. Every open after it, the writer's own next
// one and this process's, finds every save that was reported.
TEST_F(StoreTest, AWriterKilledAtAnyMomentLeavesAStoreThatOpensWithEverySave)
{
    closeController();
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delay(0, 150);
    QSet<QString> acknowledged;
    QStringList statesMet;
    for (int round = 0; round < 40; ++round) {
        const int afterMs = delay(random);
        SCOPED_TRACE(QStringLiteral("round %1, killed after %2 ms").arg(round).arg(afterMs).toStdString());
        const KilledCycle killed = killCycleAfter(storePath(), afterMs);
        ASSERT_TRUE(killed.loadFailure.isEmpty()) << qPrintable(killed.loadFailure);
        acknowledged.unite(QSet<QString>(killed.saved.cbegin(), killed.saved.cend()));
        statesMet.append(sideFiles(storePath()));
        SCOPED_TRACE(statesMet.last().toStdString());

        openController();
        ASSERT_FALSE(HasFatalFailure());
        const QSet<QString> found = invoiceIDs(view());
        for (const QString& id : std::as_const(acknowledged))
            EXPECT_TRUE(found.contains(id)) << qPrintable(id);
        closeController();
        EXPECT_EQ(integrity(storePath()), QStringLiteral("ok"));
    }
    // The delays reach past the first saves: the rounds were not all killed before anything happened.
    EXPECT_GT(acknowledged.size(), 10) << qPrintable(statesMet.join(QStringLiteral("; ")));
}

// The writer dies after the log's header reached the disk and before its first frame: the store
// file, a bare 32-byte log and the index it was writing into.
TEST_F(StoreTest, AWriterKilledBetweenTheLogsHeaderAndItsFirstFrameLeavesAStoreThatOpens)
{
    auto* kept = view().insert<Invoice>();
    kept->setInvoiceNumber(QStringLiteral("R-1"));
    ASSERT_SAVED(view());
    const QString keptID = kept->id().toString(QUuid::WithoutBraces);
    closeController();

    QProcess writer;
    writer.start(QStringLiteral(STORE_WRITER_PATH), { storePath(), QStringLiteral("die-after-log-header") });
    ASSERT_TRUE(writer.waitForFinished(30000));
    ASSERT_EQ(writer.exitStatus(), QProcess::CrashExit) << writer.exitCode();
    ASSERT_EQ(QFileInfo(storePath() + QStringLiteral("-wal")).size(), 32);
    ASSERT_TRUE(QFileInfo::exists(storePath() + QStringLiteral("-shm")));

    openController();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(invoiceIDs(view()), QSet<QString> { keptID });
    // The store writes again, and the next open finds that too.
    view().insert<Invoice>()->setInvoiceNumber(QStringLiteral("R-2"));
    ASSERT_SAVED(view());
    closeController();
    openController();
    EXPECT_EQ(invoiceIDs(view()).size(), 2);
    closeController();
    EXPECT_EQ(integrity(storePath()), QStringLiteral("ok"));
}

namespace {

// A store of several saves and, taken while it was open, its log (header and frames) and the log's
// index: the pieces a dead writer leaves in the side files, put together by each case.
struct LeftPieces
{
    QByteArray log;
    QByteArray staleIndex;
    QSet<QString> ids;
};

struct LeftFilesCase
{
    const char* name;
    // The log and the index as the writer left them; an empty optional: no such file.
    std::function<std::optional<QByteArray>(const LeftPieces&)> log;
    std::function<std::optional<QByteArray>(const LeftPieces&)> index;
};

QByteArray garbage(qsizetype size)
{
    std::mt19937 random(7);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = char(random());
    return bytes;
}

} // namespace

// The side files a crash can leave beside a store whose saves all reached the file: none of them is
// a reason to refuse it. The first is the state users met: a stale 32 KB index and a bare header.
TEST_F(StoreTest, StaleIndexesAndLogsWithoutAFrameAreRecoveredNotReported)
{
    using Bytes = std::optional<QByteArray>;
    const auto stale = [](const LeftPieces& left) -> Bytes { return left.staleIndex; };
    const QList<LeftFilesCase> cases = {
        { "a stale index and a bare log header", [](const LeftPieces& left) -> Bytes { return left.log.left(32); },
            stale },
        { "a bare log header without an index", [](const LeftPieces& left) -> Bytes { return left.log.left(32); },
            [](const LeftPieces&) -> Bytes { return std::nullopt; } },
        { "a stale index and an empty log", [](const LeftPieces&) -> Bytes { return QByteArray(); }, stale },
        { "a stale index and a torn log header", [](const LeftPieces& left) -> Bytes { return left.log.left(20); },
            stale },
        { "a stale index and a log whose header is garbage",
            [](const LeftPieces& left) -> Bytes { return garbage(32) + left.log.mid(32); }, stale },
        { "a stale index and a log torn in its first frame",
            [](const LeftPieces& left) -> Bytes { return left.log.left(32 + 24 + 1000); }, stale },
        { "a stale index and a log already written back", [](const LeftPieces& left) -> Bytes { return left.log; },
            stale },
        { "an index of garbage and a log already written back",
            [](const LeftPieces& left) -> Bytes { return left.log; },
            [](const LeftPieces&) -> Bytes { return garbage(32768); } },
        { "an empty index and a bare log header", [](const LeftPieces& left) -> Bytes { return left.log.left(32); },
            [](const LeftPieces&) -> Bytes { return QByteArray(); } },
    };

    LeftPieces left;
    // A few saves stay in the log until the store closes and writes them back.
    for (int i = 1; i <= 6; ++i) {
        auto* invoice = view().insert<Invoice>();
        invoice->setInvoiceNumber(QStringLiteral("S-%1").arg(i));
        ASSERT_SAVED(view());
        left.ids.insert(invoice->id().toString(QUuid::WithoutBraces));
    }
    left.log = readAll(storePath() + QStringLiteral("-wal"));
    left.staleIndex = readAll(storePath() + QStringLiteral("-shm"));
    closeController();
    ASSERT_GT(left.log.size(), 32 + 24 + 4096);
    ASSERT_EQ(left.staleIndex.size(), 32768);
    ASSERT_FALSE(QFileInfo::exists(storePath() + QStringLiteral("-wal")));
    const QByteArray storeFile = readAll(storePath());

    for (const LeftFilesCase& leftFiles : cases) {
        SCOPED_TRACE(leftFiles.name);
        writeAll(storePath(), storeFile);
        for (const auto& [suffix, bytes] : { std::pair { QStringLiteral("-wal"), leftFiles.log(left) },
                 std::pair { QStringLiteral("-shm"), leftFiles.index(left) } }) {
            QFile::remove(storePath() + suffix);
            if (bytes)
                writeAll(storePath() + suffix, *bytes);
        }
        openController();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(invoiceIDs(view()), left.ids);
        closeController();
        EXPECT_EQ(integrity(storePath()), QStringLiteral("ok"));
    }
}

// The first look still reads what the file says of itself through a bare log: a store of a newer
// version is refused and left exactly as it is, its side files included.
TEST_F(StoreTest, ANewerStoreBehindABareLogHeaderIsRefusedAndLeftAsItIs)
{
    view().insert<Client>()->setLastName(QStringLiteral("Neuer"));
    ASSERT_SAVED(view());
    const QByteArray logHeader = readAll(storePath() + QStringLiteral("-wal")).left(32);
    closeController();
    {
        auto connection = SqliteConnection::open(storePath(), {});
        ASSERT_TRUE(connection.ok());
        ASSERT_TRUE(
            connection.value()->exec(QStringLiteral("PRAGMA user_version=%1").arg(TallwickModel::version + 1)).ok());
        ASSERT_TRUE(connection.value()->exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")).ok());
    }
    ASSERT_EQ(logHeader.size(), 32);
    writeAll(storePath() + QStringLiteral("-wal"), logHeader);
    writeAll(storePath() + QStringLiteral("-shm"), garbage(32768));
    const auto digests = [this] {
        QStringList all;
        for (const QString& suffix : { QString(), QStringLiteral("-wal"), QStringLiteral("-shm") })
            all.append(QString::fromLatin1(
                QCryptographicHash::hash(readAll(storePath() + suffix), QCryptographicHash::Sha256).toHex()));
        return all;
    };
    const QStringList before = digests();

    m_controller = std::make_unique<PersistenceController>(false, storePath(), m_defaults.get());
    ASSERT_TRUE(controller().loadState()->error().has_value());
    EXPECT_EQ(controller().loadState()->error()->code(), StoreErrorCode::IncompatibleVersion)
        << qPrintable(controller().loadState()->error()->fullDescription());
    closeController();
    EXPECT_EQ(digests(), before);
}
