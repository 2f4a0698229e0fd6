// Measures the store on a generated data set of ten busy years: one company, 50,000 invoices of
// 5 lines, 50,000 quotes of 2 lines, 5,000 clients and 100,000 expenses without internal numbers.
// Prints opening the store with the first fetch beside SQLite doing the same, the full load of all
// invoices with their values (the first one in the process, then again) beside SQLite reading the
// same columns itself, the fetch of one company's invoices as faults beside SQLite reading their
// keys, one save with its dashboard share beside SQLite writing the same rows (the share hook
// installed as the program installs it), one merge of a background save, and the peak memory of
// the measuring process.
// Repeated figures give median, 95th percentile and worst.
//   store_benchmark [--open-only] [--faults-only] [--saves-only] [store-file]     (the file is generated first when it does not exist)
#include "model/Entities.h"
#include "model/PersistenceController.h"
#include "reports/DashboardShares.h"
#include "store/SqliteConnection.h"
#include "BenchArguments.h"
#include "RawShareSave.h"
#include "TenYearStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <malloc.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

using TenYearStore::clientCount;
using TenYearStore::expenseCount;
using TenYearStore::invoiceCount;
using TenYearStore::linesPerInvoice;
using TenYearStore::linesPerQuote;
using TenYearStore::quoteCount;

double residentMegabytesExact()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? double(fields.at(1).toLong()) * 4096 / (1024 * 1024) : -1;
}

long residentMegabytes()
{
    return long(residentMegabytesExact());
}

double processCpuMilliseconds()
{
    timespec time{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return double(time.tv_sec) * 1e3 + double(time.tv_nsec) / 1e6;
}

// SQLite alone reading every column of the invoice table that an invoice object holds, each as
// the value its type gives (texts decoded), on a connection of its own. `bytes` counts what the
// values take as SQLite hands them over: a text or a blob its bytes, a number 8, an empty value none.
double rawSqliteRead(const QString &path, qlonglong &rows, qint64 &bytes)
{
    SqliteConnection::Options options;
    options.readOnly = true;
    options.create = false;
    auto connection = SqliteConnection::open(path, options);
    if (!connection)
        return -1;
    QStringList columns = {QStringLiteral("Z_PK")};
    QList<AttributeType> types;
    for (const PropertyDescription *slot : Invoice::entityDescription().slots()) {
        if (!slot->hasColumn())
            continue;
        columns.append(PersistentStore::quoted(slot->name));
        types.append(slot->isToOne() ? AttributeType::Integer64 : slot->type);
    }
    auto statement = connection.value()->prepareUncached(
        QStringLiteral("SELECT %1 FROM \"Invoice\" ORDER BY invoiceDate DESC").arg(columns.join(QStringLiteral(", "))));
    if (!statement)
        return -1;
    sqlite3_stmt *handle = statement.value()->handle();
    const double cpu = processCpuMilliseconds();
    rows = 0;
    bytes = 0;
    qulonglong checksum = 0;
    while (sqlite3_step(handle) == SQLITE_ROW) {
        ++rows;
        checksum += qulonglong(sqlite3_column_int64(handle, 0));
        bytes += 8;
        for (int i = 0; i < types.size(); ++i) {
            const int column = i + 1;
            const int stored = sqlite3_column_type(handle, column);
            bytes += stored == SQLITE_NULL ? 0
                : stored == SQLITE_TEXT || stored == SQLITE_BLOB ? sqlite3_column_bytes(handle, column)
                                                                 : 8;
            switch (types.at(i)) {
            case AttributeType::String:
            case AttributeType::UUID:
                checksum += qulonglong(sqlite3_column_bytes(handle, column));
                checksum += sqlite3_column_text(handle, column) ? 1 : 0;
                break;
            case AttributeType::Binary:
                checksum += qulonglong(sqlite3_column_bytes(handle, column));
                break;
            case AttributeType::Date:
            case AttributeType::Double: checksum += qulonglong(sqlite3_column_double(handle, column)); break;
            default: checksum += qulonglong(sqlite3_column_int64(handle, column)); break;
            }
        }
    }
    const double elapsed = processCpuMilliseconds() - cpu;
    std::printf("%-58s %10llu\n", "  checksum", checksum);
    return elapsed;
}

long peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

double threadCpuMilliseconds()
{
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return double(time.tv_sec) * 1e3 + double(time.tv_nsec) / 1e6;
}

void print(const char *what, double milliseconds)
{
    std::printf("%-58s %10.2f ms\n", what, milliseconds);
    std::fflush(stdout);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double percentile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(double(values.size()) * share))];
}

void printSpread(const char *what, const std::vector<double> &values)
{
    std::printf("%-58s %10.2f ms  (95th percentile %.2f, worst %.2f, %zu rounds)\n", what, median(values),
                percentile(values, 0.95), percentile(values, 1.0), values.size());
    std::fflush(stdout);
}

// The values of an invoice that its row in the invoice list shows: the row card reads these
// columns of each invoice (its lines, payments and reminders are read apart, on both sides alike).
struct ListRow
{
    QString number;
    QString status;
    QString client;
    QString taxMode;
    std::optional<QString> documentType;
    double invoiceDate = 0;
    double dueDate = 0;
    double discountValue = 0;
    std::optional<double> deliveryDate;
    std::optional<double> servicePeriodStart;
    std::optional<double> servicePeriodEnd;
    std::optional<double> directDebitReturnDate;
    std::optional<double> paidDate;
    std::optional<double> originalInvoiceDate;
    bool usesDirectDebit = false;
    bool pricesIncludeVat = false;
    bool discountIsPercentage = false;

    qulonglong checksum() const
    {
        return qulonglong(number.size() + status.size() + client.size() + taxMode.size())
            + qulonglong(documentType.value_or(QString()).size()) + qulonglong(invoiceDate + dueDate + discountValue)
            + (paidDate ? 1 : 0) + (usesDirectDebit ? 1 : 0) + (pricesIncludeVat ? 1 : 0);
    }
};

std::optional<double> optionalDate(const std::optional<Date> &date)
{
    return date ? std::optional<double>(date->secondsSinceReference()) : std::nullopt;
}

// The first list page of the main company's invoices by date, as a list reads it.
constexpr int firstPage = 100;

// SQLite alone opening the file and reading the first page of the main company's invoices by
// date into their list rows, on a connection opened as the store opens its own. The timing ends
// with the rows read: the application keeps its connection open, and so the closing is not counted.
Q_NEVER_INLINE double rawOpenAndFirstFetch(const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(qPrintable(path), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
        return -1;
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT invoiceNumber, statusRaw, clientNameSnapshot, taxModeRaw, documentTypeRaw, invoiceDate, "
                       "dueDate, discountValue, deliveryDate, servicePeriodStart, servicePeriodEnd, "
                       "directDebitReturnDate, paidDate, originalInvoiceDateSnapshot, usesDirectDebit, "
                       "pricesIncludeVat, discountIsPercentage FROM Invoice WHERE companyID IS NULL "
                       "ORDER BY invoiceDate DESC, Z_PK DESC LIMIT 100",
                       -1, &statement, nullptr);
    const auto text = [statement](int column) {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)),
                                 sqlite3_column_bytes(statement, column));
    };
    const auto optionalText = [&](int column) {
        return sqlite3_column_type(statement, column) == SQLITE_NULL ? std::nullopt : std::optional<QString>(text(column));
    };
    const auto optionalDouble = [statement](int column) {
        return sqlite3_column_type(statement, column) == SQLITE_NULL
            ? std::nullopt
            : std::optional<double>(sqlite3_column_double(statement, column));
    };
    std::vector<ListRow> rows;
    rows.reserve(firstPage);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        ListRow &row = rows.emplace_back();
        row.number = text(0);
        row.status = text(1);
        row.client = text(2);
        row.taxMode = text(3);
        row.documentType = optionalText(4);
        row.invoiceDate = sqlite3_column_double(statement, 5);
        row.dueDate = sqlite3_column_double(statement, 6);
        row.discountValue = sqlite3_column_double(statement, 7);
        row.deliveryDate = optionalDouble(8);
        row.servicePeriodStart = optionalDouble(9);
        row.servicePeriodEnd = optionalDouble(10);
        row.directDebitReturnDate = optionalDouble(11);
        row.paidDate = optionalDouble(12);
        row.originalInvoiceDate = optionalDouble(13);
        row.usesDirectDebit = sqlite3_column_int(statement, 14) != 0;
        row.pricesIncludeVat = sqlite3_column_int(statement, 15) != 0;
        row.discountIsPercentage = sqlite3_column_int(statement, 16) != 0;
    }
    const double elapsed = double(timer.nsecsElapsed()) / 1e6;
    sqlite3_finalize(statement);
    sqlite3_close(db);
    qulonglong checksum = 0;
    for (const ListRow &row : rows)
        checksum += row.checksum();
    return rows.size() == size_t(firstPage) && checksum > 0 ? elapsed : -1;
}

// Opens the store anew and reads the same list rows through the invoices' properties. Both sides
// stay out of line, so that a profiler can collect each alone
// (valgrind --toggle-collect='*OpenAndFirstFetch*').
Q_NEVER_INLINE double storeOpenAndFirstFetch(const QString &path, UserDefaults &defaults,
                                             std::unique_ptr<PersistenceController> &controller)
{
    QElapsedTimer timer;
    timer.start();
    controller = std::make_unique<PersistenceController>(false, path, &defaults);
    auto first = controller->viewContext().fetch<Invoice>(Invoice::fetchRequest()
                                                              .where(Predicate::equal(QStringLiteral("companyID"), QVariant()))
                                                              .sortedBy(QStringLiteral("invoiceDate"), false)
                                                              .limit(firstPage));
    if (!first)
        return -1;
    std::vector<ListRow> rows;
    rows.reserve(firstPage);
    for (const Invoice *invoice : first.value()) {
        ListRow &row = rows.emplace_back();
        row.number = invoice->invoiceNumber();
        row.status = invoice->statusRaw();
        row.client = invoice->clientNameSnapshot();
        row.taxMode = invoice->taxModeRaw();
        row.documentType = invoice->documentTypeRaw();
        row.invoiceDate = invoice->invoiceDate().secondsSinceReference();
        row.dueDate = invoice->dueDate().secondsSinceReference();
        row.discountValue = invoice->discountValue();
        row.deliveryDate = optionalDate(invoice->deliveryDate());
        row.servicePeriodStart = optionalDate(invoice->servicePeriodStart());
        row.servicePeriodEnd = optionalDate(invoice->servicePeriodEnd());
        row.directDebitReturnDate = optionalDate(invoice->directDebitReturnDate());
        row.paidDate = optionalDate(invoice->paidDate());
        row.originalInvoiceDate = optionalDate(invoice->originalInvoiceDateSnapshot());
        row.usesDirectDebit = invoice->usesDirectDebit();
        row.pricesIncludeVat = invoice->pricesIncludeVat();
        row.discountIsPercentage = invoice->discountIsPercentage();
    }
    const double elapsed = double(timer.nsecsElapsed()) / 1e6;
    qulonglong checksum = 0;
    for (const ListRow &row : rows)
        checksum += row.checksum();
    return rows.size() == size_t(firstPage) && checksum > 0 ? elapsed : -1;
}

// The fetch of faults, timed without releasing the result.
Q_NEVER_INLINE double storeFaultFetch(ObjectContext &context, const FetchRequest &request, qsizetype &fetched)
{
    QElapsedTimer timer;
    timer.start();
    auto all = context.fetch<Invoice>(request);
    const double elapsed = double(timer.nsecsElapsed()) / 1e6;
    fetched = all.value().size();
    return elapsed;
}

// SQLite alone reading the keys of all of the main company's invoices by date, ties by key as the
// store orders them: what a fetch of faults reads. The connection stays open from round to round,
// as the view context's does, so that neither side reads pages its own cache holds.
Q_NEVER_INLINE double rawKeysByDate(sqlite3 *db)
{
    QElapsedTimer timer;
    timer.start();
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT Z_PK FROM Invoice WHERE companyID IS NULL ORDER BY invoiceDate DESC, Z_PK DESC",
                       -1, &statement, nullptr);
    std::vector<qint64> keys;
    while (sqlite3_step(statement) == SQLITE_ROW)
        keys.push_back(sqlite3_column_int64(statement, 0));
    sqlite3_finalize(statement);
    const double elapsed = double(timer.nsecsElapsed()) / 1e6;
    return keys.size() == size_t(invoiceCount) ? elapsed : -1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir scratch;
    UserDefaults defaults(scratch.filePath(QStringLiteral("defaults.ini")));
    QStringList args = app.arguments();
    // --open-only: only the opening rounds, for profiling them; --faults-only: only the rounds of
    // fetching faults, each side once; --saves-only: one opening, then the saves and the merges.
    const bool openOnly = args.removeAll(QStringLiteral("--open-only")) > 0;
    const bool faultsOnly = args.removeAll(QStringLiteral("--faults-only")) > 0;
    const bool savesOnly = args.removeAll(QStringLiteral("--saves-only")) > 0;
    if (args.size() == 3 && args.at(1) == QLatin1String("--fill"))
        return TenYearStore::fill(args.at(2), defaults);
    if (BenchArguments::refusesUnknownOption(args.mid(1), "store_benchmark [--open-only] [--faults-only] [--saves-only] [store-file]"))
        return 2;

    const QString path = args.size() > 1 ? args.at(1) : scratch.filePath(QStringLiteral("Tallwick.sqlite"));
    if (!QFile::exists(path)) {
        // Generated by a child process, so that the peak memory below is that of the measurements alone.
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--fill"), path});
        if (!child.waitForFinished(-1) || child.exitCode() != 0)
            return 1;
    }
    std::printf("store: %s (%lld MB)\n", qPrintable(path), QFile(path).size() / (1024 * 1024));

    const auto mainCompanyByDate = [] {
        return Invoice::fetchRequest()
            .where(Predicate::equal(QStringLiteral("companyID"), QVariant()))
            .sortedBy(QStringLiteral("invoiceDate"), false);
    };

    QElapsedTimer timer;
    std::unique_ptr<PersistenceController> controller;
    {
        // Each round opens the store anew and reads what a list shows first, beside SQLite alone
        // doing the same on the same file; the first round of each pays for the cold file. Each side
        // opens with no other connection of the process open, as at a start. A round takes a few
        // milliseconds: enough of them that the medians hold on a busy machine.
        std::vector<double> store;
        std::vector<double> raw;
        for (int round = 0; round < (faultsOnly || savesOnly ? 1 : 51); ++round) {
            controller.reset();
            raw.push_back(rawOpenAndFirstFetch(path));
            store.push_back(storeOpenAndFirstFetch(path, defaults, controller));
            if (store.back() < 0 || raw.back() < 0)
                return 2;
        }
        printSpread("open store + first fetch of a company's invoices by date", store);
        printSpread("  SQLite alone opening and reading the same", raw);
        std::printf("%-58s %10.2f x\n", "  store against SQLite alone, medians (aim: within 2 x)", median(store) / median(raw));
    }
    if (openOnly)
        return 0;

    if (!faultsOnly && !savesOnly) {
        // The full load of all invoices with their values: first SQLite alone, then the first load
        // into objects in this process (fresh memory), then the same again after a reset.
        qlonglong rows = 0;
        qint64 columnBytes = 0;
        const double raw = rawSqliteRead(path, rows, columnBytes);
        print("SQLite alone reading all invoice columns (processor time)", raw);
        std::printf("%-58s %10lld\n", "  rows", rows);
        std::printf("%-58s %10.1f MB\n", "  bytes of their values as SQLite hands them over", double(columnBytes) / 1e6);
        ObjectContext &context = controller->viewContext();
        FetchRequest everything = Invoice::fetchRequest().sortedBy(QStringLiteral("invoiceDate"), false);
        everything.returnsObjectsAsFaults = false;
        context.reset();
        malloc_trim(0);
        const double residentBefore = residentMegabytesExact();
        const size_t heapBefore = mallinfo2().uordblks;
        double cpu = processCpuMilliseconds();
        timer.restart();
        auto all = context.fetch<Invoice>(everything);
        const double coldWall = double(timer.nsecsElapsed()) / 1e6;
        const double coldCpu = processCpuMilliseconds() - cpu;
        const double residentAfter = residentMegabytesExact();
        // What the loaded objects hold on the heap once the fetch is done, its passing buffers freed.
        const double heapHeld = double(qint64(mallinfo2().uordblks) - qint64(heapBefore));
        print("cold full load of all invoices with values", coldWall);
        print("  of which processor time", coldCpu);
        std::printf("%-58s %10.2f x\n", "  processor time against SQLite alone (aim: within 1.5 x)", coldCpu / raw);
        std::printf("%-58s %10lld\n", "  invoices loaded", qlonglong(all.value().size()));
        std::printf("%-58s %10.1f MB\n", "  resident memory for them (aim: under 60 MB)", residentAfter - residentBefore);
        std::printf("%-58s %10.1f MB\n", "  heap the loaded objects hold", heapHeld / 1e6);
        std::printf("%-58s %10.2f x\n", "  heap held against the values' bytes (aim: within 2 x)", heapHeld / double(columnBytes));
        double sum = 0;
        for (Invoice *invoice : all.value())
            sum += invoice->grossTotal() + double(invoice->invoiceNumber().size());
        std::printf("%-58s %10.2f\n", "  check sum of values", sum);
        std::vector<double> warm;
        std::vector<double> warmCpu;
        for (int round = 0; round < 3; ++round) {
            context.reset();
            cpu = processCpuMilliseconds();
            timer.restart();
            auto again = context.fetch<Invoice>(everything);
            warm.push_back(double(timer.nsecsElapsed()) / 1e6);
            warmCpu.push_back(processCpuMilliseconds() - cpu);
        }
        printSpread("warm full load of all invoices with values", warm);
        print("  of which processor time", median(warmCpu));
        context.reset();
        malloc_trim(0);
    }

    // The rounds of the fetches and loads, which the saves leave out.
    if (!savesOnly) {
        std::vector<double> fetches;
        std::vector<double> rawFetches;
        qsizetype fetched = 0;
        sqlite3 *rawDb = nullptr;
        if (sqlite3_open_v2(qPrintable(path), &rawDb, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            return 2;
        for (int round = 0; round < 11; ++round) {
            rawFetches.push_back(rawKeysByDate(rawDb));
            if (rawFetches.back() < 0)
                return 2;
            ObjectContext &context = controller->viewContext();
            context.reset();
            fetches.push_back(storeFaultFetch(context, mainCompanyByDate(), fetched));
        }
        sqlite3_close(rawDb);
        printSpread("fetch of one company's invoices as faults", fetches);
        printSpread("  SQLite alone reading their keys by date", rawFetches);
        std::printf("%-58s %10.2f x\n", "  store against SQLite alone, medians (aim: within 2 x)",
                    median(fetches) / median(rawFetches));
        std::printf("%-58s %10lld\n", "  invoices fetched", qlonglong(fetched));
        std::printf("%-58s %10ld MB\n", "  resident memory after the fetch", residentMegabytes());
        if (faultsOnly)
            return 0;

        {
            ObjectContext &context = controller->viewContext();
            auto all = context.fetch<Invoice>(mainCompanyByDate());
            timer.restart();
            const double cpu = threadCpuMilliseconds();
            double sum = 0;
            for (Invoice *invoice : all.value())
                sum += invoice->grossTotal();
            print("reading the gross total of all of them (all values loaded)", double(timer.nsecsElapsed()) / 1e6);
            print("  of which processor time", threadCpuMilliseconds() - cpu);
            std::printf("%-58s %10.2f\n", "  sum", sum);
            std::printf("%-58s %10ld MB\n", "  resident memory with all 50,000 invoices loaded", residentMegabytes());
        }

        {
            ObjectContext &context = controller->viewContext();
            context.reset();
            FetchRequest prefetching = mainCompanyByDate();
            prefetching.returnsObjectsAsFaults = false;
            timer.restart();
            const double cpu = threadCpuMilliseconds();
            auto all = context.fetch<Invoice>(prefetching);
            print("fetch of all invoices with their values", double(timer.nsecsElapsed()) / 1e6);
            print("  of which processor time", threadCpuMilliseconds() - cpu);
            context.reset();
        }
    }

    std::vector<double> saves;
    std::vector<double> rawSaves;
    {
        // The share hook as the program installs it: every save keeps the invoice's dashboard share.
        DashboardShares::install(controller->container().store());
        ObjectContext &context = controller->viewContext();
        auto some = context.fetch<Invoice>(mainCompanyByDate().limit(400));
        if (!some || some.value().size() < 400)
            return 3;
        // Saved once first, so that each invoice has its share rows to replace, as in a store whose
        // shares are complete.
        for (Invoice *invoice : some.value()) {
            invoice->setHeaderNote(QStringLiteral("Vorbereitet"));
            if (!context.saveIfChanged().ok())
                return 3;
        }
        RawShareSave raw(path);
        if (!raw.isOpen())
            return 3;
        // In turns, one save of each side after the other, so that a busy moment of the machine
        // falls on both.
        for (int i = 0; i < 200; ++i) {
            Invoice *invoice = some.value().at(i);
            invoice->setHeaderNote(QStringLiteral("Geändert %1").arg(i));
            invoice->setUpdatedAt(Date::now());
            timer.restart();
            if (!context.saveIfChanged().ok())
                return 3;
            saves.push_back(double(timer.nsecsElapsed()) / 1e6);
            const double written = raw.save(some.value().at(200 + i)->objectID().primaryKey(), QStringLiteral("Geändert %1").arg(i));
            if (written < 0)
                return 3;
            rawSaves.push_back(written);
        }
    }
    printSpread("save of one changed invoice with its dashboard share", saves);
    printSpread("  SQLite alone writing the same rows", rawSaves);
    std::printf("%-58s %10.2f x\n", "  store against SQLite alone, medians (aim: within 2 x)", median(saves) / median(rawSaves));

    std::vector<double> merges;
    {
        ObjectContext &view = controller->viewContext();
        auto some = view.fetch<Invoice>(mainCompanyByDate().limit(50));
        auto background = controller->container().newBackgroundContext();
        for (int i = 0; i < 50; ++i) {
            Invoice *shown = some.value().at(i);
            (void)shown->headerNote();
            const ObjectID id = shown->objectID();
            const QString note = QStringLiteral("Hintergrund %1").arg(i);
            background->performAndWait([&] {
                static_cast<Invoice *>(background->objectWithID(id))->setHeaderNote(note);
                (void)background->saveIfChanged();
            });
            timer.restart();
            // From the background save until the view context shows the new value.
            while (shown->headerNote() != note)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            merges.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
    }
    printSpread("merge of one background save into the view context", merges);
    std::printf("%-58s %10ld MB\n", "peak memory of the measuring process", peakMegabytes());
    controller.reset();
    return 0;
}
