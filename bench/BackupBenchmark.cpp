// Measures the backup and the restore of the ten-year store, each side by side with its floor in
// the same run: the backup export against `sqlite3 .backup` plus `zip -6` of the same store, the
// restore into an empty store (the restore sheet's own session: reading, planning, writing)
// against `unzip` of the same archive. Each restore runs in a process of its own, which prints its
// peak memory above its resting memory (the store opened, nothing read yet), at the end of the
// restore and once the view context has merged what it wrote, and the processor time of its writing,
// the interface thread's apart (its thread is the one the window would share). `--pdfs` backs up a
// store of 50,000 invoices with an archived PDF of about 8 KB each instead.
// `--backup-only` leaves the restore out, for a profiler; `--keep-archive PATH` keeps the backup there,
// for a profiler of the restore alone (`backup_benchmark --restore-child PATH empty-folder`).
//   backup_benchmark [--pdfs] [--backup-only] [--keep-archive PATH] [--rounds N] [store-file]     (the file is generated first when missing)
#include "backup/BackupExporter.h"
#include "backup/BackupRestoreSession.h"
#include "backup/CounterStoreImportState.h"
#include "einvoice/archive/InvoiceArchive.h"
#include "model/Entities.h"
#include "model/PersistenceController.h"
#include "store/PersistentStore.h"
#include "store/UserDefaults.h"

#include "BenchArguments.h"
#include "BenchFigures.h"
#include "TenYearStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int pdfInvoiceCount = 50000;
constexpr int pdfBytes = 8000;

QByteArray pdfFor(int number, QRandomGenerator& random)
{
    // A PDF's streams are compressed already: mostly incompressible bytes behind a short header.
    QByteArray pdf = "%PDF-1.7\n% Rechnung " + QByteArray::number(number) + "\n";
    const qsizetype head = pdf.size();
    pdf.resize(pdfBytes);
    for (qsizetype i = head; i < pdf.size(); ++i)
        pdf[i] = char(random.bounded(256));
    return pdf;
}

int generateWithPdfs(const QString& path, UserDefaults& defaults)
{
    PersistenceController controller(false, path, &defaults, {});
    ObjectContext& context = controller.viewContext();
    QRandomGenerator random(17);
    QList<Client*> clients;
    for (int i = 0; i < 500; ++i) {
        auto* client = static_cast<Client*>(context.insertNewObject(Client::entityDescription()));
        client->setCompanyName(QStringLiteral("Kunde %1 GmbH").arg(i));
        clients.append(client);
    }
    for (int i = 0; i < pdfInvoiceCount; ++i) {
        auto* invoice = static_cast<Invoice*>(context.insertNewObject(Invoice::entityDescription()));
        invoice->setInvoiceNumber(QStringLiteral("RE-%1").arg(i + 1));
        invoice->setInvoiceDate(Date::fromDateTime(QDateTime(QDate(2016 + i % 10, 1 + i % 12, 1 + i % 28), QTime(12, 0))));
        invoice->setClient(clients.at(i % clients.size()));
        InvoiceArchive archive;
        archive.pdf = pdfFor(i, random);
        InvoiceArchive::store(archive, *invoice);
        if (i % 1000 == 999) {
            if (Status saved = context.save(); !saved) {
                std::fprintf(stderr, "save failed: %s\n", qPrintable(saved.error().fullDescription()));
                return 1;
            }
            context.reset();
            clients.clear();
            for (ManagedObject* object : context.fetch(Client::fetchRequest()).valueOr({}))
                clients.append(static_cast<Client*>(object));
        }
    }
    return context.save().ok() ? 0 : 1;
}

double seconds(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

using BenchFigures::loadAverage;
using BenchFigures::residentKilobytes;

struct Run
{
    double seconds = -1;
    long peakMegabytes = -1;
};

// Runs a program to its end; its time and its peak memory (from the kernel's accounting of it).
Run runProgram(const QString& program, const QStringList& arguments, const QString& folder = {}, QByteArray* output = nullptr)
{
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    process.waitForFinished(-1);
    Run run;
    run.seconds = seconds(timer);
    if (output)
        *output = process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed\n", qPrintable(program));
        run.seconds = -1;
    }
    return run;
}

// The time of the command under /usr/bin/time, with the peak memory the kernel counted for it.
Run timedProgram(const QString& program, const QStringList& arguments, const QString& folder = {})
{
    QByteArray ignored;
    QTemporaryDir scratch;
    const QString report = scratch.filePath(QStringLiteral("time"));
    Run run = runProgram(QStringLiteral("/usr/bin/time"),
        QStringList { QStringLiteral("-f"), QStringLiteral("%M"), QStringLiteral("-o"), report, program } + arguments, folder,
        &ignored);
    QFile file(report);
    if (file.open(QIODevice::ReadOnly))
        run.peakMegabytes = file.readAll().trimmed().toLong() / 1024;
    return run;
}

// The restore of one archive into a new empty store, in this process: the restore sheet's session
// from the copy of the file to the end of the writing. Prints seconds, peak and resting memory.
int restoreChild(const QString& archive, const QString& folder)
{
    UserDefaults defaults(QDir(folder).filePath(QStringLiteral("defaults.ini")));
    PersistenceController controller(false, QDir(folder).filePath(QStringLiteral("Restored.sqlite")), &defaults, {});
    PersistentStore& store = controller.container().store();
    // The start marks the import finished, as the application's does.
    CounterStoreImportState::shared().setHasFinishedImport(true);
    const long resting = residentKilobytes();
    QElapsedTimer timer;
    timer.start();
    BackupRestoreSession::Options options;
    options.store = &store;
    options.temporaryFolder = folder;
    BackupRestoreSession session(archive, options);
    QEventLoop loop;
    double planned = -1;
    long plannedResident = -1;
    // The processor time of the writing: this thread's, which the window would share, and the process's.
    double interfaceWriting = BenchFigures::threadMilliseconds();
    double processWriting = BenchFigures::processMilliseconds();
    QObject::connect(&session, &BackupRestoreSession::phaseChanged, &loop, [&](BackupRestoreSession::Phase phase) {
        if (phase == BackupRestoreSession::Phase::ready) {
            planned = seconds(timer);
            plannedResident = residentKilobytes();
            interfaceWriting = BenchFigures::threadMilliseconds();
            processWriting = BenchFigures::processMilliseconds();
            session.startRestore();
        } else if (phase == BackupRestoreSession::Phase::finished || phase == BackupRestoreSession::Phase::failed) {
            interfaceWriting = BenchFigures::threadMilliseconds() - interfaceWriting;
            processWriting = BenchFigures::processMilliseconds() - processWriting;
            loop.quit();
        }
    });
    session.load();
    loop.exec();
    const double elapsed = seconds(timer);
    if (session.phase() != BackupRestoreSession::Phase::finished || !session.result() || session.result()->failure) {
        std::fprintf(stderr, "restore failed: %s\n",
            qPrintable(session.result() && session.result()->failure ? session.result()->failure->fullDescription()
                                                                      : session.failureMessage()));
        return 1;
    }
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const long restoredPeak = usage.ru_maxrss;
    // The application goes on: its view context merges what the restore wrote, read from the history.
    const qint64 newest = store.newestTransaction().valueOr(0);
    QEventLoop merging;
    QObject::connect(&controller, &PersistenceController::transactionMerged, &merging, [&](qint64 number) {
        if (number >= newest)
            merging.quit();
    });
    if (!controller.lastHistoryToken() || controller.lastHistoryToken()->transaction() < newest)
        merging.exec();
    const double merged = seconds(timer);
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%.4f %.4f %ld %ld %d %ld %ld %.4f %.1f %.1f\n", elapsed, planned, restoredPeak, resting,
        session.result()->totalInserted(), plannedResident, usage.ru_maxrss, merged, interfaceWriting, processWriting);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    if (args.size() == 4 && args.at(1) == QLatin1String("--restore-child"))
        return restoreChild(args.at(2), args.at(3));
    if (args.size() == 3 && args.at(1).startsWith(QLatin1String("--fill"))) {
        UserDefaults defaults(QFileInfo(args.at(2)).absoluteDir().filePath(QStringLiteral("bench-defaults.ini")));
        return args.at(1) == QLatin1String("--fill-pdfs") ? generateWithPdfs(args.at(2), defaults)
                                                           : TenYearStore::fill(args.at(2), defaults);
    }
    const bool withPdfs = args.removeAll(QStringLiteral("--pdfs")) > 0;
    const bool backupOnly = args.removeAll(QStringLiteral("--backup-only")) > 0;
    int rounds = 3;
    QString keptArchive;
    if (const qsizetype at = args.indexOf(QStringLiteral("--keep-archive")); at > 0 && at + 1 < args.size()) {
        keptArchive = args.at(at + 1);
        args.remove(at, 2);
    }
    if (const qsizetype at = args.indexOf(QStringLiteral("--rounds")); at > 0 && at + 1 < args.size()) {
        rounds = std::max(1, args.at(at + 1).toInt());
        args.remove(at, 2);
    }
    if (BenchArguments::refusesUnknownOption(args.mid(1),
            "backup_benchmark [--pdfs] [--backup-only] [--keep-archive PATH] [--rounds N] [store-file]"))
        return 2;
    QTemporaryDir scratch;
    const QString storePath = args.size() > 1 ? args.at(1) : scratch.filePath(QStringLiteral("Tallwick.sqlite"));
    if (!QFileInfo::exists(storePath)) {
        // Generated by a child process, so that the peak memory below is the backup's alone.
        QElapsedTimer timer;
        timer.start();
        if (runProgram(QCoreApplication::applicationFilePath(),
                { withPdfs ? QStringLiteral("--fill-pdfs") : QStringLiteral("--fill-ten-years"), storePath })
                .seconds < 0)
            return 1;
        std::printf("generated %s in %.1f s\n", withPdfs ? "50,000 invoices with PDFs" : "the ten-year store", seconds(timer));
    }
    std::printf("store: %s (%.1f MB), load average %.1f at the start\n", qPrintable(storePath),
        double(QFileInfo(storePath).size()) / 1e6, loadAverage());
    std::fflush(stdout);

    // The backup against its floor, round by round side by side.
    const QString archive = scratch.filePath(QStringLiteral("backup.twbackup"));
    std::vector<double> backups;
    std::vector<double> floors;
    qint64 archiveBytes = 0;
    qint64 zipBytes = 0;
    {
        UserDefaults defaults(scratch.filePath(QStringLiteral("defaults.ini")));
        PersistenceController controller(false, storePath, &defaults, {});
        const PersistentStore& store = controller.container().store();
        for (int round = 0; round < rounds; ++round) {
            QFile::remove(archive);
            QElapsedTimer timer;
            timer.start();
            const Result<BackupExportResult> result = BackupExporter::run(archive, store,
                scratch.filePath(QStringLiteral("work")), BackupExporter::Options::make(false, QDateTime::currentDateTime()));
            backups.push_back(seconds(timer) * 1e3);
            if (!result) {
                std::fprintf(stderr, "backup failed: %s\n", qPrintable(result.error().fullDescription()));
                return 1;
            }
            archiveBytes = result->byteCount;

            const QString copy = scratch.filePath(QStringLiteral("copy.sqlite"));
            const QString zipped = scratch.filePath(QStringLiteral("copy.zip"));
            QFile::remove(copy);
            QFile::remove(zipped);
            const Run dump = runProgram(QStringLiteral("sqlite3"), { storePath, QStringLiteral(".backup '%1'").arg(copy) });
            const Run zip = runProgram(QStringLiteral("zip"), { QStringLiteral("-q"), QStringLiteral("-6"), zipped,
                                                                  QFileInfo(copy).fileName() }, scratch.path());
            if (dump.seconds < 0 || zip.seconds < 0)
                return 1;
            floors.push_back((dump.seconds + zip.seconds) * 1e3);
            zipBytes = QFileInfo(zipped).size();
        }
    }
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const BenchFigures::Figures backup = BenchFigures::of(backups);
    const BenchFigures::Figures backupFloor = BenchFigures::of(floors);
    BenchFigures::print("backup export", backup);
    BenchFigures::print("  floor: sqlite3 .backup + zip -6", backupFloor);
    std::printf("  archive %.1f MB, zip of the store %.1f MB, peak memory of the backup %ld MB, load average %.1f\n",
        double(archiveBytes) / 1e6, double(zipBytes) / 1e6, usage.ru_maxrss / 1024, loadAverage());
    std::printf("  backup / floor, medians: %.2f x (aim: at most 2 x)\n", backup.median / backupFloor.median);
    std::fflush(stdout);
    if (!keptArchive.isEmpty()) {
        QFile::remove(keptArchive);
        QFile::copy(archive, keptArchive);
    }
    if (backupOnly)
        return 0;

    // The restore into an empty store against unzip of the same archive, each in a process of its own.
    std::vector<double> restores;
    std::vector<double> plans;
    std::vector<double> unzips;
    std::vector<double> aboveResting;
    std::vector<double> planHeld;
    std::vector<double> merges;
    std::vector<double> mergedAboveResting;
    std::vector<double> interfaceWriting;
    std::vector<double> processWriting;
    long unzipPeak = 0;
    int inserted = 0;
    for (int round = 0; round < rounds; ++round) {
        QTemporaryDir unpacked;
        const Run unzip = timedProgram(QStringLiteral("unzip"), { QStringLiteral("-q"), archive, QStringLiteral("-d"), unpacked.path() });
        if (unzip.seconds < 0)
            return 1;
        unzips.push_back(unzip.seconds * 1e3);
        unzipPeak = std::max(unzipPeak, unzip.peakMegabytes);

        QTemporaryDir target;
        QByteArray output;
        if (runProgram(QCoreApplication::applicationFilePath(), { QStringLiteral("--restore-child"), archive, target.path() }, {},
                &output).seconds
            < 0)
            return 1;
        double elapsed = 0;
        double planned = 0;
        double merged = 0;
        long peak = 0;
        long resting = 0;
        long plannedResident = 0;
        long mergedPeak = 0;
        double interfaceMs = 0;
        double processMs = 0;
        // The figures are the one line of ten numbers among the child's lines.
        bool read = false;
        for (const QByteArray& line : output.split('\n'))
            read = read
                || std::sscanf(line.constData(), "%lf %lf %ld %ld %d %ld %ld %lf %lf %lf", &elapsed, &planned, &peak, &resting,
                       &inserted, &plannedResident, &mergedPeak, &merged, &interfaceMs, &processMs)
                    == 10;
        if (!read) {
            std::fprintf(stderr, "the restore printed no figures: %s\n", output.constData());
            return 1;
        }
        restores.push_back(elapsed * 1e3);
        plans.push_back(planned * 1e3);
        aboveResting.push_back(double(peak - resting) / 1024);
        planHeld.push_back(double(plannedResident - resting) / 1024);
        merges.push_back(merged * 1e3);
        mergedAboveResting.push_back(double(mergedPeak - resting) / 1024);
        interfaceWriting.push_back(interfaceMs);
        processWriting.push_back(processMs);
    }
    const BenchFigures::Figures restore = BenchFigures::of(restores);
    const BenchFigures::Figures unzipFigures = BenchFigures::of(unzips);
    BenchFigures::print("restore into an empty store", restore);
    BenchFigures::print("  of which reading and planning", BenchFigures::of(plans));
    BenchFigures::print("  floor: unzip of the same archive", unzipFigures);
    BenchFigures::print("  restore's peak memory above its resting one", BenchFigures::of(aboveResting), "MB");
    BenchFigures::print("  of which resident with the plan made", BenchFigures::of(planHeld), "MB");
    BenchFigures::print("  processor time of the writing, whole process", BenchFigures::of(processWriting));
    BenchFigures::print("  of which the interface thread's", BenchFigures::of(interfaceWriting));
    BenchFigures::print("restored and merged into the view context", BenchFigures::of(merges));
    BenchFigures::print("  peak memory above resting until merged", BenchFigures::of(mergedAboveResting), "MB");
    std::printf("  %d records restored, unzip's peak memory %ld MB, load average %.1f\n", inserted, unzipPeak, loadAverage());
    std::printf("  restore / unzip, medians: %.2f x (aim: at most 10 x; memory at most 300 MB above resting)\n",
        restore.median / unzipFigures.median);
    return 0;
}
