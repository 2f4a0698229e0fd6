// Measures first a generated client file just under the import's size limit (49 MB, over half a
// million clients): how long the interface thread waits at most while the file is read, mapped,
// previewed and committed on workers and the client list takes in the committed records and their
// search texts, and the first search in it, and the peak memory (VmHWM) above what the program held
// before, after each stage.
// Then the CSV import of 10,000 generated clients: reading, mapping and previewing the file; the
// commit against raw SQLite inserting the same rows in one transaction (same run, same disk), each
// into a fresh store per round and the median of the rounds; and the recount after an edit in the
// preview (median and worst of 200 edits). Both writers are also measured in CPU time of the
// process, which a busy machine disturbs far less than the wall clock. The commit's wall time ends
// when its result is published; its CPU time also counts the release of the written records after.
//   csv_import_benchmark [rounds]      (default 5)
//   taskset -c 2 csv_import_benchmark 7
//                                      both writers on one processor: on a busy machine the commit's
//                                      worker thread, new for each commit, is not placed elsewhere
#include "BenchArguments.h"
#include "ClientFile.h"
#include "csv_import/CSVImportViewModel.h"
#include "model/CompanyProfile.h"
#include "model/PersistenceController.h"
#include "partners/ClientListModel.h"
#include "store/ObjectContext.h"
#include "store/UserDefaults.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <malloc.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int clientCount = 10000;
double milliseconds(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// What the whole process has used so far: user and system time, page faults served from memory,
// and the times its threads gave up the processor (waiting) or were made to (preempted). While one
// writer works, the others wait.
struct Usage
{
    double cpu = 0;
    long faults = 0;
    long waits = 0;
    long preemptions = 0;

    static Usage now()
    {
        rusage usage {};
        getrusage(RUSAGE_SELF, &usage);
        auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
        return { ms(usage.ru_utime) + ms(usage.ru_stime), usage.ru_minflt, usage.ru_nvcsw, usage.ru_nivcsw };
    }
    Usage since(const Usage& start) const
    {
        return { cpu - start.cpu, faults - start.faults, waits - start.waits, preemptions - start.preemptions };
    }
};

struct Timing
{
    double wall = 0;
    Usage used;
};

// The tables the app's store file holds for a client, with their indexes and the change history, as
// that file's own schema creates them.
QStringList storeSchema(const QString& storePath)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(storePath.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db,
        "SELECT sql FROM sqlite_master WHERE sql IS NOT NULL AND tbl_name IN "
        "('Client', 'DocumentSequence', 'Z_PRIMARYKEY', 'Z_HISTORY_TX', 'Z_HISTORY_CHANGE') ORDER BY type DESC",
        -1, &statement, nullptr);
    QStringList schema;
    while (sqlite3_step(statement) == SQLITE_ROW)
        schema.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return schema;
}

// The same rows written by hand in one transaction into the tables, indexes and change history the
// app's store has: the client rows with the values the file gives, the record counter, the number
// counter, and one history entry for the transaction with one per written row. The texts are
// encoded once and bound in place, as a careful hand-written writer would.
[[gnu::noinline]] Timing rawSQLiteInsert(const QString& path, const QStringList& schema, const QList<ImportRow>& rows)
{
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    for (const QString& sql : schema)
        sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    const QString keys[] = { QStringLiteral("companyName"), QStringLiteral("firstName"), QStringLiteral("lastName"),
        QStringLiteral("street"), QStringLiteral("postalCode"), QStringLiteral("city"), QStringLiteral("country"),
        QStringLiteral("email"), QStringLiteral("phone"), QStringLiteral("vatID") };
    const QString typeKey = QStringLiteral("type");
    const QString termKey = QStringLiteral("paymentTermDays");
    QElapsedTimer timer;
    timer.start();
    const Usage start = Usage::now();
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt* client = nullptr;
    sqlite3_prepare_v2(db,
        "INSERT INTO Client (Z_PK, id, isCompany, companyName, firstName, lastName, street, postalCode, city, country, "
        "email, phone, vatID, usesDirectDebit, customerNumber, defaultPaymentTermDaysValue, createdAt, updatedAt) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, 0, ?14, ?15, ?16, ?16)",
        -1, &client, nullptr);
    std::array<QByteArray, 10> texts;
    qint64 key = 0;
    for (const ImportRow& row : rows) {
        sqlite3_bind_int64(client, 1, ++key);
        const QByteArray id = QUuid::createUuid().toByteArray(QUuid::WithoutBraces).toUpper();
        sqlite3_bind_text(client, 2, id.constData(), int(id.size()), SQLITE_STATIC);
        sqlite3_bind_int(client, 3, row.values.value(typeKey) == u"Unternehmen");
        for (int k = 0; k < 10; ++k) {
            texts[size_t(k)] = row.values.value(keys[k]).toUtf8();
            const QByteArray& text = texts[size_t(k)];
            if (text.isEmpty())
                sqlite3_bind_null(client, 4 + k);
            else
                sqlite3_bind_text(client, 4 + k, text.constData(), int(text.size()), SQLITE_STATIC);
        }
        const QByteArray customer = QStringLiteral("K-%1").arg(key, 3, 10, QLatin1Char('0')).toUtf8();
        sqlite3_bind_text(client, 14, customer.constData(), int(customer.size()), SQLITE_STATIC);
        sqlite3_bind_int(client, 15, row.values.value(termKey).toInt());
        sqlite3_bind_double(client, 16, 8e8);
        sqlite3_step(client);
        sqlite3_reset(client);
    }
    sqlite3_finalize(client);
    sqlite3_stmt* counter = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Z_PRIMARYKEY (entity, maxKey) VALUES ('Client', ?1)", -1, &counter, nullptr);
    sqlite3_bind_int64(counter, 1, key);
    sqlite3_step(counter);
    sqlite3_finalize(counter);
    sqlite3_stmt* sequence = nullptr;
    sqlite3_prepare_v2(db,
        "INSERT INTO DocumentSequence (Z_PK, id, type, year, lastNumber, updatedAt) VALUES (1, ?1, 'customer', 0, ?2, "
        "8e8)",
        -1, &sequence, nullptr);
    const QByteArray sequenceID = QUuid::createUuid().toByteArray(QUuid::WithoutBraces).toUpper();
    sqlite3_bind_text(sequence, 1, sequenceID.constData(), int(sequenceID.size()), SQLITE_STATIC);
    sqlite3_bind_int64(sequence, 2, key);
    sqlite3_step(sequence);
    sqlite3_finalize(sequence);
    sqlite3_exec(db,
        "INSERT INTO Z_HISTORY_TX (timestamp, contextName, processToken, contextToken) "
        "VALUES (8e8, 'csvImport', 'process', 'context')",
        nullptr, nullptr, nullptr);
    const qint64 transaction = sqlite3_last_insert_rowid(db);
    sqlite3_stmt* change = nullptr;
    sqlite3_prepare_v2(db,
        "INSERT INTO Z_HISTORY_CHANGE (tx, entity, objectKey, changeType) VALUES (?1, 'Client', ?2, 1)", -1, &change,
        nullptr);
    for (qint64 written = 1; written <= key; ++written) {
        sqlite3_bind_int64(change, 1, transaction);
        sqlite3_bind_int64(change, 2, written);
        sqlite3_step(change);
        sqlite3_reset(change);
    }
    sqlite3_finalize(change);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const Timing elapsed { milliseconds(timer), Usage::now().since(start) };
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(
        db, "SELECT (SELECT count(*) FROM Client), (SELECT count(*) FROM Z_HISTORY_CHANGE)", -1, &count, nullptr);
    if (sqlite3_step(count) != SQLITE_ROW || sqlite3_column_int64(count, 0) != rows.size()
        || sqlite3_column_int64(count, 1) != rows.size())
        std::fprintf(stderr, "raw SQLite did not write every row\n");
    sqlite3_finalize(count);
    sqlite3_close(db);
    return elapsed;
}

// A store of its own with a company profile, and the import of the file previewed into it.
struct ImportRound
{
    ImportRound(const QString& path, UserDefaults* defaults)
        : controller(false, path, defaults)
    {
        ObjectContext& context = controller.viewContext();
        profile = context.insert<CompanyProfile>();
        profile->setCompanyName(QStringLiteral("Malerbetrieb Berg"));
        profile->setCustomerNumberPrefix(QStringLiteral("K-"));
        saved = context.saveIfChanged().ok();
        model = std::make_unique<CSVImportViewModel>(ImportKind::clients, profile, controller.container());
    }

    PersistenceController controller;
    CompanyProfile* profile = nullptr;
    bool saved = false;
    std::unique_ptr<CSVImportViewModel> model;
};

// A figure of the process's status in MB: VmRSS now, VmHWM its peak.
double statusMB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').first().toDouble() / 1024;
    }
    return 0;
}

// Sets VmHWM back to VmRSS, so that the peak of what follows is read.
void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// Runs the event loop until `done`, with a timer every 5 ms: its longest gap is the longest the
// interface thread was kept from its events.
double longestWait(const std::function<bool()>& done)
{
    QElapsedTimer since;
    since.start();
    double longest = 0;
    QTimer beat;
    beat.setInterval(5);
    QEventLoop loop;
    QObject::connect(&beat, &QTimer::timeout, &loop, [&] {
        longest = std::max(longest, milliseconds(since));
        since.restart();
        if (done())
            loop.quit();
    });
    beat.start();
    loop.exec();
    return std::max(longest, milliseconds(since));
}

bool measureLargeFile(const QString& storePath, UserDefaults* defaults)
{
    ImportRound import(storePath, defaults);
    if (!import.saved) {
        std::fprintf(stderr, "profile not saved\n");
        return false;
    }
    CSVImportViewModel& model = *import.model;
    // Written to disk and chosen as in the wizard, so that reading it counts in the import.
    const QString path = storePath + QStringLiteral(".csv");
    {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly)
            || out.write(ClientFile::generate(0, ClientFile::largeFileBytes, true)) <= 0)
            return false;
    }
    malloc_trim(0);
    const double rest = statusMB("VmRSS:");
    resetPeak();
    std::printf("large file: %lld bytes; program before %.0f MB\n", QFileInfo(path).size(), rest);
    QElapsedTimer stage;
    stage.start();
    const auto report = [&](const char* name, double wait) {
        std::printf(
            "  %-8s %7.0f ms, interface thread waited at most %5.1f ms, peak %6.0f MB above the program before\n", name,
            milliseconds(stage), wait, statusMB("VmHWM:") - rest);
        stage.restart();
    };
    // The call itself counts among the waits: it runs on the interface thread.
    QElapsedTimer call;
    call.start();
    model.loadFile(path);
    double called = milliseconds(call);
    report("load", std::max(called, longestWait([&] { return !model.isWorking(); })));
    if (model.step() != CSVImportViewModel::Step::mapColumns) {
        std::fprintf(stderr, "the large file did not load: %s\n", qPrintable(model.errorMessage().value_or(QString())));
        return false;
    }
    call.restart();
    model.buildPreview();
    called = milliseconds(call);
    report("preview", std::max(called, longestWait([&] { return !model.isWorking(); })));
    const int rows = model.rowCount();
    // The window takes in the import's saves from the history as they are committed, with the client
    // list open on them.
    ClientListModel list(import.controller.viewContext(), CompanyScope::main(), *defaults);
    qint64 merged = 0;
    QObject::connect(&import.controller, &PersistenceController::transactionMerged,
        [&merged](qint64 transaction) { merged = std::max(merged, transaction); });
    call.restart();
    model.commit();
    called = milliseconds(call);
    report("commit", std::max(called, longestWait([&] { return !model.isCommitting(); })));
    const qint64 newest = import.controller.container().store().newestTransaction().valueOr(0);
    report("merge",
        longestWait([&] { return merged >= newest && list.rowCount() >= rows && !list.isReadingSearchTexts(); }));
    // The first search asks for the texts of every client, read off the interface thread.
    call.restart();
    list.setSearchText(QStringLiteral("müller-4711"));
    called = milliseconds(call);
    report("search", std::max(called, longestWait([&] { return !list.isReadingSearchTexts(); })));
    std::printf(
        "  the list shows %d of %d clients for \"müller-4711\"\n", list.rowCount(), int(list.liveClients().size()));
    model.waitForCommitWorker();
    const std::optional<ImportSummary> summary = model.summary();
    std::printf("  %d rows, %d inserted; after the commit's worker let go: %.0f MB above the program before\n", rows,
        summary ? summary->inserted : -1, statusMB("VmRSS:") - rest);
    // Freed memory that the allocator keeps for the process is given back, so that what is left is
    // what something still holds.
    malloc_trim(0);
    std::printf("  after giving freed memory back: %.0f MB above the program before\n", statusMB("VmRSS:") - rest);
    return summary && summary->inserted == rows;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (BenchArguments::refusesUnknownOption(app.arguments().mid(1), "csv_import_benchmark [rounds]"))
        return 2;
    // Both writers run once per round, in turn first: the one that runs first in a process pays for
    // growing the heap, which the other then reuses.
    const int rounds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 5;
    QTemporaryDir scratch;
    UserDefaults defaults(scratch.filePath(QStringLiteral("defaults.ini")));
    if (!measureLargeFile(scratch.filePath(QStringLiteral("Tallwick-large.sqlite")), &defaults))
        return 1;
    const QByteArray file = ClientFile::generate(clientCount);

    double readMapPreview = 0;
    int rows = 0;
    std::vector<double> recounts;
    std::vector<double> appWall, appCPU, rawWall, rawCPU;
    for (int round = 0; round < rounds; ++round) {
        const QString storePath = scratch.filePath(QStringLiteral("Tallwick-%1.sqlite").arg(round));
        ImportRound import(storePath, &defaults);
        if (!import.saved) {
            std::fprintf(stderr, "profile not saved\n");
            return 1;
        }
        CSVImportViewModel& model = *import.model;
        QElapsedTimer timer;
        timer.start();
        model.setFileData(file);
        model.loadTable();
        model.waitForWork();
        model.buildPreview();
        model.waitForWork();
        if (round == 0) {
            readMapPreview = milliseconds(timer);
            rows = model.rowCount();
            for (int i = 0; i < 200; ++i) {
                QElapsedTimer edit;
                edit.start();
                model.setValue(
                    i * 37 % rows, QStringLiteral("lastName"), i % 2 ? QString() : QStringLiteral("Neu %1").arg(i));
                volatile int counted
                    = model.importableCount() + model.duplicateCount() + model.errorCount() + model.commitCount();
                (void)counted;
                recounts.push_back(milliseconds(edit));
            }
            std::sort(recounts.begin(), recounts.end());
            // The preview's edits are put back, so that both writers store the same rows.
            model.buildPreview();
            model.waitForWork();
        }
        QList<ImportRow> written;
        for (int i = 0; i < model.rowCount(); ++i)
            written.append(model.row(i));
        const QStringList schema = storeSchema(storePath);
        const QString rawPath = scratch.filePath(QStringLiteral("raw-%1.sqlite").arg(round));

        Usage appUsed, rawUsed;
        auto commit = [&] {
            QElapsedTimer clock;
            clock.start();
            const Usage start = Usage::now();
            model.commit();
            model.waitForCommit();
            // The user waits until the result is published. The worker then releases the records it
            // wrote: that counts in the CPU time, and is over before the other writer starts.
            appWall.push_back(milliseconds(clock));
            model.waitForCommitWorker();
            appUsed = Usage::now().since(start);
            appCPU.push_back(appUsed.cpu);
        };
        auto raw = [&] {
            const Timing timing = rawSQLiteInsert(rawPath, schema, written);
            rawWall.push_back(timing.wall);
            rawUsed = timing.used;
            rawCPU.push_back(rawUsed.cpu);
        };
        if (round % 2 == 0) {
            commit();
            raw();
        } else {
            raw();
            commit();
        }
        const std::optional<ImportSummary> summary = model.summary();
        if (!summary || summary->inserted != rows) {
            std::fprintf(stderr, "the import did not insert every row\n");
            return 1;
        }
        std::printf("round %d (%s first): commit %.1f ms wall, %.1f ms CPU; raw SQLite %.1f ms wall, %.1f ms CPU\n",
            round + 1, round % 2 == 0 ? "commit" : "raw SQLite", appWall.back(), appCPU.back(), rawWall.back(),
            rawCPU.back());
        std::printf("  page faults, waits, preemptions: commit %ld, %ld, %ld; raw SQLite %ld, %ld, %ld\n",
            appUsed.faults, appUsed.waits, appUsed.preemptions, rawUsed.faults, rawUsed.waits, rawUsed.preemptions);
    }

    std::printf("clients: %d rows, %lld bytes\n", rows, qint64(file.size()));
    std::printf("read, map and preview: %.1f ms\n", readMapPreview);
    std::printf("commit, median of %d: %.1f ms wall, %.1f ms CPU\n", rounds, median(appWall), median(appCPU));
    std::printf(
        "raw SQLite insert of the same rows, median of %d: %.1f ms wall, %.1f ms CPU; ratio %.2f wall, %.2f CPU\n",
        rounds, median(rawWall), median(rawCPU), median(appWall) / median(rawWall), median(appCPU) / median(rawCPU));
    // The best round of each writer: what each needs when the shared machine disturbs it least.
    auto best = [](const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); };
    std::printf("best of %d: commit %.1f ms wall, %.1f ms CPU; raw SQLite %.1f ms wall, %.1f ms CPU; ratio %.2f wall, "
                "%.2f CPU\n",
        rounds, best(appWall), best(appCPU), best(rawWall), best(rawCPU), best(appWall) / best(rawWall),
        best(appCPU) / best(rawCPU));
    std::printf(
        "recount after an edit: median %.3f ms, worst %.3f ms\n", recounts[recounts.size() / 2], recounts.back());
    return 0;
}
