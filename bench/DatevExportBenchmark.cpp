// Measures the DATEV export the screen recomputes on every relevant change: a store of 50,000 issued
// invoices over ten years, 5,000 of them in the fiscal year 2025 (with payments, deposits paid by
// payment, final invoices deducting them and cancellations), or with `--store` a copy of the
// ten-year store of the store benchmark (its year 2021, DATEV switched on). Prints the preparation
// with rendering and encoding of the year read afresh from the store, round by round beside its
// floor, sqlite3 writing the invoices of the year with their lines, payments and clients as CSV,
// and the peak memory of the export above the process's resting memory; then where the time of
// one preparation goes and the preparations with the objects loaded.
// With `--output file` it also writes the file of the first preparation, stamped with a fixed
// time, and its findings beside it (file.findings), so that two builds can be compared byte by byte.
//   datev_export_benchmark [--rounds N] [--store ten-year-store] [--output file] [invoices] [invoicesInYear]
#include "datev/DatevBookingBuilder.h"
#include "datev/DatevExportService.h"

#include "model/AdditionalCompany.h"
#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "model/Invoice.h"
#include "model/InvoiceLineItem.h"
#include "model/InvoicePayment.h"
#include "model/PersistenceController.h"
#include "store/Date.h"
#include "store/ObjectContext.h"
#include "store/UserDefaults.h"

#include "BenchArguments.h"
#include "BenchFigures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <vector>

namespace {

// Invoices are dealt out to the clients in turn by index modulo this count.
constexpr int clientCount = 2000;

double ms(const QElapsedTimer& clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

// Noon in local time keeps a record on its day when the moment is read in a nearby zone: 12:00 at
// UTC+2 is 10:00 UTC on the same date, while midnight would slip to the day before.
Date noonOf(QDate day)
{
    return Date::fromDateTime(QDateTime(day, QTime(12, 0), Qt::LocalTime));
}

// Adds an issued invoice with three lines that add up to net. The client must not be null and
// needs its name already, as the snapshot is taken here. A negative net gives the negative lines
// of a cancellation.
Invoice* insertInvoice(ObjectContext& context, const QString& number, QDate day, Client* client, const QString& type,
    double net, double rate)
{
    auto* invoice = context.insert<Invoice>();
    invoice->setInvoiceNumber(number);
    invoice->setStatusRaw(QStringLiteral("sent"));
    invoice->setInvoiceDate(noonOf(day));
    invoice->setDocumentTypeRaw(type);
    invoice->setClient(client);
    invoice->setClientNameSnapshot(client->displayName());
    for (int line = 0; line < 3; ++line) {
        auto* item = context.insert<InvoiceLineItem>();
        item->setPosition(line);
        item->setName(QStringLiteral("Leistung %1").arg(line + 1));
        item->setQuantity(line + 1);
        // The quantities 1, 2 and 3 make six units, so a sixth of the net is the unit price: 1200
        // gives 200 and lines of 200, 400 and 600. The third line, half the net, is at 7 percent,
        // so each document has two VAT rates when rate is 0.19.
        item->setUnitPrice(net / 6);
        item->setVatRate(line == 2 ? 0.07 : rate);
        item->setInvoice(invoice);
    }
    return invoice;
}

// Adds one incoming bank transfer. The amount is not checked against the invoice, so callers can
// leave it partly paid.
void pay(ObjectContext& context, Invoice* invoice, double amount, QDate day)
{
    auto* payment = context.insert<InvoicePayment>();
    payment->setKindRaw(QStringLiteral("payment"));
    payment->setMethodRaw(QStringLiteral("bankTransfer"));
    payment->setAmount(amount);
    payment->setDate(noonOf(day));
    payment->setCreatedAt(noonOf(day));
    payment->setInvoice(invoice);
}

// Fills the context and leaves saving to the caller. The cancellations come on top of inYear: with
// 5,000 invoices the year holds 5,200 documents.
void fill(ObjectContext& context, int invoiceCount, int inYear)
{
    auto* profile = context.insert<CompanyProfile>();
    profile->setCompanyName(QStringLiteral("Malerbetrieb Benchmark"));
    profile->setDatevEnabled(true);
    profile->setDatevBeraterNumber(QStringLiteral("29098"));
    profile->setDatevMandantNumber(QStringLiteral("55003"));
    QList<Client*> clients;
    for (int i = 0; i < clientCount; ++i) {
        auto* client = context.insert<Client>();
        client->setIsCompany(true);
        client->setCompanyName(QStringLiteral("Kunde Müller %1 GmbH").arg(i));
        // Gives each client an account number of its own, 10001 to 12000.
        client->setDatevDebitorNumber(QString::number(10001 + i));
        clients.append(client);
    }
    // The other years first, then the year that is exported.
    const int others = invoiceCount - inYear;
    for (int i = 0; i < others; ++i) {
        // The days run from 1 January 2015 to 28 December 2024 and then start over, so none of
        // these invoices is dated in 2025. Some payments are: an invoice of 27 December 2024 is
        // paid on 6 January 2025.
        const QDate day = QDate(2015, 1, 1).addDays(i % 3650);
        Invoice* invoice = insertInvoice(context, QStringLiteral("RE-A-%1").arg(i), day, clients[i % clientCount],
            QStringLiteral("standard"), 600 + i % 400, 0.19);
        if (i % 2 == 0)
            pay(context, invoice, 100, day.addDays(10));
    }
    for (int i = 0; i < inYear; ++i) {
        // 2025 has 365 days, so every index stays within the year, and 5,000 invoices put 13 or 14
        // on each day.
        const QDate day = QDate(2025, 1, 1).addDays(i % 365);
        Client* client = clients[i % clientCount];
        const QString number = QStringLiteral("RE-2025-%1").arg(i, 5, 10, QLatin1Char('0'));
        // Deposits take 700 in two payments, less than their net of 1200, so they stay partly
        // paid. Late in the year the payments straddle its end: number 360 is dated 27 December,
        // with payments on 30 December and 16 January.
        if (i % 20 == 0) {
            Invoice* deposit = insertInvoice(context, number, day, client, QStringLiteral("deposit"), 1200, 0.19);
            pay(context, deposit, 300, day.addDays(3));
            pay(context, deposit, 400, day.addDays(20));
            continue;
        }
        if (i % 20 == 1) {
            Invoice* final = insertInvoice(context, number, day, client, QStringLiteral("finalInvoice"), 5000, 0.19);
            // The deduction carries its own number, date and amounts, 1000 net plus 190 VAT making
            // 1190. No invoice with that number is generated.
            DepositDeduction deduction;
            deduction.id = QUuid::createUuid();
            deduction.number = QStringLiteral("RE-2025-D%1").arg(i);
            deduction.date = noonOf(day);
            deduction.netTotal = 1000;
            deduction.vatBreakdown = { { 0.19, 1000, 190 } };
            deduction.grossTotal = 1190;
            final->setDepositDeductions({ deduction });
            continue;
        }
        Invoice* invoice = insertInvoice(context, number, day, client, QStringLiteral("standard"), 400 + i % 900, 0.19);
        if (i % 3 == 0)
            pay(context, invoice, 200, day.addDays(14));
        // Numbers 2, 27, 52 and so on. They never meet the two branches above, since such a number
        // leaves 2, 7, 12 or 17 when divided by 20. Every third of them also has the payment of
        // 200.
        if (i % 25 == 2) {
            invoice->setStatusRaw(QStringLiteral("cancelled"));
            // Dated two days later and still within the year: the latest cancelled day is 29
            // December, as for number 727, whose cancellation falls on the 31st. The net is the
            // negated net of the invoice.
            Invoice* storno = insertInvoice(context, number + QStringLiteral("-S"), day.addDays(2), client,
                QStringLiteral("cancellation"), -(400 + i % 900), 0.19);
            storno->setOriginalInvoiceID(invoice->id());
            storno->setOriginalInvoiceNumberSnapshot(number);
        }
    }
}

using BenchFigures::loadAverage;
using BenchFigures::residentKilobytes;

// The ten-year store has no DATEV settings: its copy gets those of the generated one.
bool switchDatevOn(const QString& path, UserDefaults& defaults)
{
    // The controller lives only inside this function, so it is gone before main opens the same
    // copy for the measurement.
    PersistenceController controller(false, path, &defaults);
    ObjectContext& context = controller.viewContext();
    for (CompanyProfile* profile : context.fetch<CompanyProfile>(CompanyProfile::fetchRequest()).valueOr({})) {
        profile->setDatevEnabled(true);
        profile->setDatevBeraterNumber(QStringLiteral("29098"));
        profile->setDatevMandantNumber(QStringLiteral("55003"));
    }
    return context.saveIfChanged().ok();
}

// sqlite3 writing what the export reads of the days [from, end) as CSV: the invoices with their
// lines, payments and clients.
double sqliteCsv(const QString& path, const Date& from, const Date& end, const QString& output)
{
    // The day range is half open, so a document at the first moment of the next year is left out.
    // The left joins keep invoices without client or payment. Lines and payments multiply: three
    // lines and two payments give six rows.
    const QString query = QStringLiteral(
        "SELECT i.invoiceNumber, i.invoiceDate, i.documentTypeRaw, i.taxModeRaw, i.statusRaw, i.clientNameSnapshot, "
        "i.clientVATIDSnapshot, i.netTotal, i.vatTotal, i.grossTotal, c.datevDebitorNumber, c.companyName, c.lastName, "
        "l.position, l.name, l.quantity, l.unitPrice, l.vatRate, l.discountValue, p.amount, p.date, p.kindRaw "
        "FROM Invoice i LEFT JOIN Client c ON c.Z_PK = i.client LEFT JOIN InvoiceLineItem l ON l.invoice = i.Z_PK "
        "LEFT JOIN InvoicePayment p ON p.invoice = i.Z_PK "
        "WHERE i.invoiceDate >= %1 AND i.invoiceDate < %2 AND i.statusRaw <> 'draft' AND i.trashedAt IS NULL "
        "ORDER BY i.invoiceDate, i.invoiceNumber, l.position;")
                              .arg(from.secondsSinceReference(), 0, 'f', 3)
                              .arg(end.secondsSinceReference(), 0, 'f', 3);
    // The time includes starting the sqlite3 process, which must be found on the path. Waiting has
    // no time limit.
    QElapsedTimer clock;
    clock.start();
    QProcess sqlite;
    sqlite.setStandardOutputFile(output);
    sqlite.start(QStringLiteral("sqlite3"), { QStringLiteral("-csv"), QStringLiteral("-readonly"), path, query });
    sqlite.waitForFinished(-1);
    // A negative time marks the failure, and main stops on it.
    if (sqlite.exitStatus() != QProcess::NormalExit || sqlite.exitCode() != 0)
        return -1;
    return ms(clock);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    int rounds = 11;
    // Each option is taken out together with its value, so that only the positional counts remain
    // in args. An option at the very end without a value is not taken out and goes on to the check
    // for unknown options.
    if (const qsizetype at = args.indexOf(QStringLiteral("--rounds")); at > 0 && at + 1 < args.size()) {
        // Text that is no number gives 0 and is raised to 1, so at least one round runs and the
        // figures and the preparation used afterwards exist.
        rounds = std::max(1, args.at(at + 1).toInt());
        args.remove(at, 2);
    }
    QString tenYearStore;
    if (const qsizetype at = args.indexOf(QStringLiteral("--store")); at > 0 && at + 1 < args.size()) {
        tenYearStore = args.at(at + 1);
        args.remove(at, 2);
    }
    QString output;
    if (const qsizetype at = args.indexOf(QStringLiteral("--output")); at > 0 && at + 1 < args.size()) {
        output = args.at(at + 1);
        args.remove(at, 2);
    }
    // Holds the store, the settings and the CSV, and is deleted with its contents when main
    // returns.
    QTemporaryDir scratch;
    const QString storePath = scratch.filePath(QStringLiteral("Tallwick.sqlite"));
    // The mode in which the program calls itself: path, number of invoices, number in the year. It
    // must be handled before the check for unknown options, and its settings go to a file apart
    // from the one the parent uses.
    if (args.size() > 1 && args.at(1) == QLatin1String("--fill")) {
        UserDefaults defaults(QFileInfo(args.at(2)).absoluteDir().filePath(QStringLiteral("fill-defaults.ini")));
        PersistenceController writer(false, args.at(2), &defaults);
        fill(writer.viewContext(), args.at(3).toInt(), args.at(4).toInt());
        return writer.viewContext().saveIfChanged().ok() ? 0 : 1;
    }
    if (BenchArguments::refusesUnknownOption(args.mid(1),
            "datev_export_benchmark [--rounds N] [--store ten-year-store] [--output file] [invoices] "
            "[invoicesInYear]"))
        return 2;
    const int invoiceCount = args.size() > 1 ? args.at(1).toInt() : 50000;
    const int inYear = args.size() > 2 ? args.at(2).toInt() : 5000;
    UserDefaults defaults(scratch.filePath(QStringLiteral("defaults.ini")));
    // The generated store and the ten-year store have different years to export. With a given
    // store the two counts have no effect.
    const int year = tenYearStore.isEmpty() ? 2025 : 2021;
    if (!tenYearStore.isEmpty()) {
        if (!QFile::copy(tenYearStore, storePath) || !switchDatevOn(storePath, defaults)) {
            std::printf("preparing the copy of %s failed\n", qPrintable(tenYearStore));
            return 1;
        }
    } else {
        // Generated by a child process, so that the peak memory below is the export's alone.
        QProcess child;
        // Lets messages of the child appear in the output of this run.
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(),
            { QStringLiteral("--fill"), storePath, QString::number(invoiceCount), QString::number(inYear) });
        if (!child.waitForFinished(-1) || child.exitCode() != 0) {
            std::printf("saving the generated store failed\n");
            return 1;
        }
    }
    // A fresh context, as after a start of the application.
    PersistenceController controller(false, storePath, &defaults);
    ObjectContext& context = controller.viewContext();
    const Date from = Date::fromDateTime(QDate(year, 1, 1).startOfDay());
    // The start of the last day, which is what prepare is given. The direct calls and the sqlite3
    // query take the exclusive end below instead: noon on 31 December lies after this value but
    // before that end.
    const Date to = Date::fromDateTime(QDate(year, 12, 31).startOfDay());
    const Date end = Date::fromDateTime(QDate(year + 1, 1, 1).startOfDay());
    std::printf("store: %s, year %d, load average %.1f at the start\n",
        tenYearStore.isEmpty() ? "generated" : qPrintable(tenYearStore), year, loadAverage());

    // Each round reads the year afresh from the store, as the first export after a start does, and
    // sqlite3 writes the same rows beside it.
    QElapsedTimer clock;
    std::vector<double> cold;
    std::vector<double> floors;
    // Taken with the store open but before any export, so that the memory of the open store counts
    // as resting and not as the export's.
    const long resting = residentKilobytes();
    DatevExportService::Preparation first;
    qint64 bytes = 0;
    long firstPeak = 0;
    // Export and floor alternate, so that a change in the machine's load during the run touches
    // both series and the ratio of their medians stays meaningful.
    for (int run = 0; run < rounds; ++run) {
        // Drops the loaded objects before the clock starts, so that each round has to read the
        // year from the store again.
        context.reset();
        clock.restart();
        // Assigned anew in each round, so the code after the loop works with the preparation of
        // the last one. The rounds read the same unchanged store.
        first = DatevExportService::prepare(from, to, true, CompanyScope::main(), context);
        const auto exported = DatevExportService::exportBatch(first, Date::now());
        cold.push_back(ms(clock));
        // A failed export shows as -1 bytes in the printed line and does not stop the run.
        bytes = exported.ok() ? exported.value().data.size() : -1;
        // The maximum resident size never falls during a process, so the peak of the first export
        // has to be noted before further rounds can raise it. Linux gives it in kilobytes, and
        // RUSAGE_SELF leaves out the sqlite3 children.
        if (run == 0) {
            rusage usage {};
            getrusage(RUSAGE_SELF, &usage);
            firstPeak = usage.ru_maxrss;
        }
        floors.push_back(sqliteCsv(storePath, from, end, scratch.filePath(QStringLiteral("rows.csv"))));
        if (floors.back() < 0) {
            std::printf("sqlite3 failed\n");
            return 1;
        }
    }
    if (!output.isEmpty()) {
        // The export is made once more with a fixed time, noon on 15 January of the following
        // year, because the ones in the loop carry the current time and would differ from run to
        // run.
        const auto exported = DatevExportService::exportBatch(first, noonOf(QDate(year + 1, 1, 15)));
        QFile file(output);
        QFile findings(output + QStringLiteral(".findings"));
        // The conditions run from left to right, so the export is known to have succeeded before
        // its data is read, and the file is open before it is written.
        if (!exported.ok() || !file.open(QIODevice::WriteOnly) || file.write(exported.value().data) < 0
            || !findings.open(QIODevice::WriteOnly)) {
            std::printf("writing %s failed\n", qPrintable(output));
            return 1;
        }
        for (const DatevValidationIssue& issue : first.issues)
            findings.write((issue.severity == DatevValidationIssue::Severity::block ? "block: " : "warning: ")
                + issue.message.toUtf8() + '\n');
    }
    // Read again after all rounds; compared with the peak of the first export it shows whether
    // repeating the export takes more memory.
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const BenchFigures::Figures exporting = BenchFigures::of(cold);
    const BenchFigures::Figures floor = BenchFigures::of(floors);
    BenchFigures::print("export of the year, read from the store", exporting);
    BenchFigures::print("  floor: sqlite3 -csv of the same rows", floor);
    std::printf("  %lld bookings of %d documents, %lld findings, %lld bytes; CSV of sqlite3 %lld bytes\n",
        qint64(first.bookings.size()), first.invoiceCount, qint64(first.issues.size()), bytes,
        QFileInfo(scratch.filePath(QStringLiteral("rows.csv"))).size());
    std::printf("  export / floor, medians: %.2f x (aim: at most 2 x); load average %.1f\n", exporting.median / floor.median,
        loadAverage());
    std::printf("  peak memory of the first export %.1f MB above the resting %.1f MB (aim: at most 50 MB), of all rounds "
                "%.1f MB\n",
        double(firstPeak - resting) / 1024, double(resting) / 1024, double(usage.ru_maxrss - resting) / 1024);
    // Output to a pipe or file is buffered, so the main figures are pushed out before the longer
    // breakdown begins.
    std::fflush(stdout);

    // Where the time of one preparation goes.
    {
        const DatevExportConfig config = *first.config;
        const DatevBookingBuilder::Period period { from, end };
        // Only the fetch reads the documents afresh. The steps after it work on what it loaded, so
        // their times depend on this order.
        context.reset();
        clock.restart();
        const QList<Invoice*> documents
            = DatevExportService::fetchDocuments(from, end, true, CompanyScope::main(), context);
        const double fetching = ms(clock);
        clock.restart();
        // The result is dropped here and in the other timed steps that keep nothing; only the time
        // they take is wanted.
        DatevExportService::unpaidDepositNumbers(from, end, CompanyScope::main(), context);
        const double unpaid = ms(clock);
        // The numbers are collected while no clock is being read, so the search for duplicates is
        // timed alone.
        QStringList numbers;
        for (const Invoice* document : documents)
            numbers.append(document->invoiceNumber());
        clock.restart();
        DatevExportService::duplicateNumbers(numbers, CompanyScope::main(), context);
        const double duplicates = ms(clock);
        clock.restart();
        // Runs parallel to documents, one entry for each at the same index. The bookings and the
        // control sums below both take their categories from it, so computing the amounts is
        // charged only once.
        QList<EInvoiceAmounts> amounts;
        for (const Invoice* document : documents)
            amounts.append(EInvoiceAmounts::forInvoice(*document));
        const double amounting = ms(clock);
        clock.restart();
        for (qsizetype i = 0; i < documents.size(); ++i)
            (void)DatevBookingBuilder::bookings(*documents[i], amounts[i].categories, period, config.mapping);
        const double booking = ms(clock);
        clock.restart();
        for (qsizetype i = 0; i < documents.size(); ++i)
            DatevBookingBuilder::expectedTotalCents(*documents[i], amounts[i].categories, period);
        const double control = ms(clock);
        clock.restart();
        for (const Invoice* document : documents)
            DatevCSVWriter::bookingTextField(DatevBookingBuilder::bookingText(*document));
        const double texts = ms(clock);
        std::printf("breakdown, read afresh: fetch %.1f ms, unpaid deposits %.1f ms, duplicate numbers %.1f ms, "
                    "amounts %.1f ms, bookings %.1f ms, control sums %.1f ms, texts %.1f ms\n",
            fetching, unpaid, duplicates, amounting, booking, control, texts);
    }

    std::vector<double> prepares;
    std::vector<double> totals;
    // Without a reset the documents loaded by the breakdown are still in the context, which makes
    // this the case of a repeated export on the open screen.
    for (int run = 0; run < rounds; ++run) {
        clock.restart();
        const DatevExportService::Preparation preparation
            = DatevExportService::prepare(from, to, true, CompanyScope::main(), context);
        prepares.push_back(ms(clock));
        const auto exported = DatevExportService::exportBatch(preparation, Date::now());
        // The clock was not restarted after the preparation, so this time contains it; the
        // difference between the two series is the rendering and encoding.
        totals.push_back(ms(clock));
    }
    BenchFigures::print("preparation, objects loaded", BenchFigures::of(prepares));
    BenchFigures::print("preparation + rendering + encoding, objects loaded", BenchFigures::of(totals));
    return 0;
}
