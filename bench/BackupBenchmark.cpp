// Measures the backup export of a store of 50,000 invoices, each with an archived PDF of about
// 8 KB, against `zip -r` at the same compression level (6, zlib's default) over the same files:
// the archive's entries unpacked into a folder. Also prints zip with PDFs stored (`-n .pdf`), which
// is what the backup does with invoice copies, and the peak memory of the exporting process.
//   backup_benchmark [store-file]     (the file is generated first when it does not exist)
#include "backup/BackupExporter.h"
#include "einvoice/archive/InvoiceArchive.h"
#include "model/Entities.h"
#include "model/PersistenceController.h"
#include "store/UserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>

namespace {

constexpr int invoiceCount = 50000;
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

void generate(const QString& path)
{
    UserDefaults defaults(QFileInfo(path).absoluteDir().filePath(QStringLiteral("bench-defaults.ini")));
    PersistenceController controller(false, path, &defaults, {});
    ObjectContext& context = controller.viewContext();
    QRandomGenerator random(17);
    QList<Client*> clients;
    for (int i = 0; i < 500; ++i) {
        auto* client = static_cast<Client*>(context.insertNewObject(Client::entityDescription()));
        client->setCompanyName(QStringLiteral("Kunde %1 GmbH").arg(i));
        clients.append(client);
    }
    for (int i = 0; i < invoiceCount; ++i) {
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
                std::exit(1);
            }
            context.reset();
            clients.clear();
            for (ManagedObject* object : context.fetch(Client::fetchRequest()).valueOr({}))
                clients.append(static_cast<Client*>(object));
        }
    }
    (void)context.save();
}

double seconds(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

double runZip(const QStringList& arguments, const QString& folder)
{
    QElapsedTimer timer;
    timer.start();
    QProcess zip;
    zip.setWorkingDirectory(folder);
    zip.start(QStringLiteral("zip"), arguments);
    zip.waitForFinished(-1);
    if (zip.exitCode() != 0)
        std::fprintf(stderr, "zip failed: %s\n", zip.readAllStandardError().constData());
    return seconds(timer);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir scratch;
    const QString storePath = argc > 1 ? QString::fromLocal8Bit(argv[1]) : scratch.filePath(QStringLiteral("Tallwick.sqlite"));
    if (!QFileInfo::exists(storePath)) {
        QElapsedTimer timer;
        timer.start();
        generate(storePath);
        std::printf("generated %d invoices in %.1f s\n", invoiceCount, seconds(timer));
    }
    UserDefaults defaults(scratch.filePath(QStringLiteral("defaults.ini")));
    PersistenceController controller(false, storePath, &defaults, {});
    const PersistentStore& store = controller.container().store();

    const QString archive = scratch.filePath(QStringLiteral("backup.twbackup"));
    QElapsedTimer timer;
    timer.start();
    const Result<BackupExportResult> result = BackupExporter::run(archive, store, scratch.filePath(QStringLiteral("work")),
        BackupExporter::Options::make(false, QDateTime::currentDateTime()));
    const double backupSeconds = seconds(timer);
    if (!result) {
        std::fprintf(stderr, "backup failed: %s\n", qPrintable(result.error().fullDescription()));
        return 1;
    }
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("backup export: %.2f s, %.1f MB archive, peak memory %ld MB\n", backupSeconds,
        double(result->byteCount) / 1e6, usage.ru_maxrss / 1024);

    // The same files on disk, for zip.
    const QString files = scratch.filePath(QStringLiteral("files"));
    QDir().mkpath(files);
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), { QStringLiteral("-q"), archive, QStringLiteral("-d"), files });
    unzip.waitForFinished(-1);
    const double zipSeconds = runZip({ QStringLiteral("-r"), QStringLiteral("-q"), QStringLiteral("-6"),
                                         scratch.filePath(QStringLiteral("zip.zip")), QStringLiteral(".") }, files);
    const double zipStoredSeconds = runZip({ QStringLiteral("-r"), QStringLiteral("-q"), QStringLiteral("-6"),
                                               QStringLiteral("-n"), QStringLiteral(".pdf"),
                                               scratch.filePath(QStringLiteral("zip-n.zip")), QStringLiteral(".") }, files);
    std::printf("zip -r -6 over the same files: %.2f s (%.1f MB)\n", zipSeconds,
        double(QFileInfo(scratch.filePath(QStringLiteral("zip.zip"))).size()) / 1e6);
    std::printf("zip -r -6 -n .pdf over the same files: %.2f s (%.1f MB)\n", zipStoredSeconds,
        double(QFileInfo(scratch.filePath(QStringLiteral("zip-n.zip"))).size()) / 1e6);
    std::printf("backup / zip: %.2f, backup / zip -n .pdf: %.2f\n", backupSeconds / zipSeconds, backupSeconds / zipStoredSeconds);
    return 0;
}
