// Measures the questions asked about stored originals on a generated store: 100,000 expenses of 2,000
// suppliers, each with its original (a few hundred bytes of file data), some trashed and some locked.
// Prints the median and worst time of the storage figures (two aggregates), of the lookup of 100
// digests (half of them stored) and of the supplier invoice-number lookup, the latter once on a fresh
// context (every expense of the company read from the store) and then on the warm one. Budgets: 50 ms
// for the figures and the digest lookup, 100 ms for the invoice-number lookup.
//   expense_storage_benchmark [expenses]
#include "BenchSupport.h"
#include "receipts/ExpenseDuplicateLookup.h"
#include "receipts/ExpenseStorageUsage.h"

#include "model/Expense.h"
#include "model/ExpenseDocument.h"
#include "model/PersistenceController.h"
#include "model/Supplier.h"
#include "store/ObjectContext.h"
#include "BenchArguments.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int supplierCount = 2000;
constexpr int runs = 21;

using BenchSupport::ms;

QByteArray fileOf(int index)
{
    QByteArray bytes = "%PDF-1.4 Beleg " + QByteArray::number(index) + ' ';
    bytes.append(QByteArray(200 + index % 300, char('a' + index % 26)));
    return bytes;
}

void fill(ObjectContext& context, int expenseCount)
{
    QList<Supplier*> suppliers;
    for (int i = 0; i < supplierCount; ++i) {
        auto* supplier = context.insert<Supplier>();
        supplier->setName(QStringLiteral("Lieferant %1 GmbH").arg(i));
        supplier->setVatID(QStringLiteral("DE%1").arg(100000000 + i));
        suppliers.append(supplier);
    }
    for (int i = 0; i < expenseCount; ++i) {
        Expense* expense = Expense::create(QStringLiteral("pdf"), nullptr, context);
        expense->setSupplier(suppliers.at(i % supplierCount));
        expense->setSellerName(QStringLiteral("Lieferant %1").arg(i % supplierCount));
        expense->setSupplierInvoiceNumber(QStringLiteral("RE-%1/%2").arg(2020 + i % 5).arg(i, 6, 10, QLatin1Char('0')));
        if (i % 20 == 0)
            expense->setTrashedAt(Date::now());
        if (i % 40 == 0)
            expense->setLockedAt(Date::now());
        const QByteArray bytes = fileOf(i);
        auto* document = context.insert<ExpenseDocument>();
        document->setFileData(bytes);
        document->setByteSize(bytes.size());
        document->setSha256(ExpenseDocument::sha256Hex(bytes));
        document->setFileName(QStringLiteral("Beleg %1.pdf").arg(i));
        document->setExpense(expense);
    }
}

// The processor time of this thread: on a busy machine the wall-clock time also counts the waits for
// a processor.
double cpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

struct Figures
{
    double median = 0;
    double worst = 0;
    double medianCPU = 0;
};

Figures timed(const std::function<void()>& work)
{
    std::vector<double> times;
    std::vector<double> cpuTimes;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        const double cpuStart = cpuMs();
        work();
        cpuTimes.push_back(cpuMs() - cpuStart);
        times.push_back(ms(clock));
    }
    std::sort(times.begin(), times.end());
    std::sort(cpuTimes.begin(), cpuTimes.end());
    return { times.at(times.size() / 2), times.back(), cpuTimes.at(cpuTimes.size() / 2) };
}

// Within the budget by the median processor time.
bool report(const char* what, const Figures& figures, double budget)
{
    const bool within = figures.medianCPU < budget;
    std::printf("%-34s median %7.2f ms (processor %7.2f ms), worst %7.2f ms, budget %3.0f ms: %s\n", what,
        figures.median, figures.medianCPU, figures.worst, budget, within ? "ok" : "OVER");
    return within;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (BenchArguments::refusesUnknownOption(app.arguments().mid(1), "expense_storage_benchmark [expenses]"))
        return 2;
    const int expenseCount = argc > 1 ? std::atoi(argv[1]) : 100000;
    BenchSupport::ScratchStore scratch;
    PersistenceController controller(false, scratch.storePath(), &scratch.defaults);
    ObjectContext& context = controller.viewContext();
    QElapsedTimer clock;
    clock.start();
    fill(context, expenseCount);
    if (!BenchSupport::saveGenerated(context))
        return 1;
    std::printf("generated %d expenses with their originals in %.0f ms\n", expenseCount, ms(clock));
    context.reset();
    QCoreApplication::processEvents();

    bool within = true;
    ExpenseStorageUsage usage;
    within &= report("storage figures", timed([&] { usage = ExpenseStorageUsage::measure(context); }), 50);
    std::printf("  %lld originals, %lld bytes, %lld bytes in the trash\n", qlonglong(usage.documentCount),
        qlonglong(usage.totalBytes), qlonglong(usage.trashedBytes));

    QSet<QString> digests;
    for (int i = 0; i < 50; ++i) {
        digests.insert(ExpenseDocument::sha256Hex(fileOf(i * (expenseCount / 50))));
        digests.insert(ExpenseDocument::sha256Hex(fileOf(-1 - i)));
    }
    qsizetype stored = 0;
    within &= report("100 digests looked up",
        timed([&] { stored = ExpenseDuplicateLookup::storedDigests(digests, context).size(); }), 50);
    std::printf("  %lld of them stored\n", qlonglong(stored));

    qsizetype found = 0;
    const int probe = expenseCount / 2;
    auto lookUp = [&] {
        ObjectContext& c = context;
        const Supplier* supplier = nullptr;
        return ExpenseDuplicateLookup::expenses(QStringLiteral("re %1 %2").arg(2020 + probe % 5).arg(probe, 6, 10, QLatin1Char('0')),
            supplier, QStringLiteral("Lieferant %1 GmbH").arg(probe % supplierCount),
            QStringLiteral("DE%1").arg(100000000 + probe % supplierCount), CompanyScope::main(), nullptr, c);
    };
    within &= report("invoice number, fresh context", timed([&] {
        context.reset();
        found = lookUp().size();
    }),
        100);
    within &= report("invoice number, warm context", timed([&] { found = lookUp().size(); }), 100);
    std::printf("  %lld expense found\n", qlonglong(found));
    return within ? 0 : 2;
}
