// Measures the expense list on a generated company: 100,000 expenses of 2,000 suppliers with one or
// two VAT lines, categories, notes, foreign currencies, credit notes, open, paid and unreviewed ones.
// Prints how long the list takes to open (fetching and reading every expense, its search texts and its
// input tax per rate) and the memory that costs, then the median and worst time per keystroke of a
// search and per switch of status or period (the match, the status test, the counts per status, the
// summary with its split by rate, the review queue and the rows, all at once), and per refresh after
// one expense was changed elsewhere on the window's context (marked paid or open, a note, a category).
//   expense_list_benchmark [expenses]
#include "BenchFigures.h"
#include "BenchSupport.h"
#include "expenses/ExpenseListController.h"
#include "expenses/ExpenseRowsModel.h"
#include "model/Expense.h"
#include "model/PersistenceController.h"
#include "model/Supplier.h"
#include "store/ObjectContext.h"
#include "BenchArguments.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr int supplierCount = 2000;
constexpr double budgetMs = 16;

const char* const names[] = { "Müller Bürobedarf", "Schmidt Telekom", "Schneider Mietwagen", "Fischer Software",
    "Weber Reisen", "Meyer Tankstelle", "Wagner Druckerei", "Becker Versand", "Schulz Energie", "Hoffmann Büromöbel" };
const char* const categories[] = { "goods", "subcontracting", "rent", "telecom", "software" };
const char* const notes[] = { "Toner für den Drucker", "Monatsmiete Lager", "Fahrt zum Kunden", "Jahreslizenz",
    "Porto Rechnungsversand" };

using BenchSupport::ms;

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
    size_t over = 0;
};

Figures figures(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    const auto over = size_t(std::count_if(times.cbegin(), times.cend(), [](double t) { return t >= budgetMs; }));
    return { times.at(times.size() / 2), times.back(), over };
}

void fill(ObjectContext& context, int expenseCount)
{
    QList<Supplier*> suppliers;
    for (int i = 0; i < supplierCount; ++i) {
        auto* supplier = context.insert<Supplier>();
        supplier->setName(QString::fromUtf8(names[i % 10]) + u' ' + QString::number(i));
        suppliers.append(supplier);
    }
    const Date start(Date::now().secondsSinceReference() - 3 * 365 * 86400.0);
    for (int i = 0; i < expenseCount; ++i) {
        auto* expense = context.insert<Expense>();
        expense->setSupplier(suppliers.at(i % supplierCount));
        expense->setSellerName(QString::fromUtf8(names[(i / 7) % 10]));
        expense->setSupplierInvoiceNumber(QStringLiteral("RE-%1").arg(i, 6, 10, QLatin1Char('0')));
        expense->setInternalNumber(QStringLiteral("A-%1").arg(i + 1));
        if (i % 3)
            expense->setNotes(QString::fromUtf8(notes[i % 5]));
        if (i % 4)
            expense->setCategoryKey(QString::fromLatin1(categories[i % 5]));
        expense->setPaymentReference(QStringLiteral("Kd %1").arg(4000 + i % 977));
        expense->setInvoiceDate(start.addingSeconds(i * (3 * 365 * 86400.0 / expenseCount)));
        expense->setDueDate(expense->invoiceDate().addingSeconds(14 * 86400.0));
        const double net = double((i * 7919) % 50000) / 100.0 + 1;
        QList<ExpenseVATLine> lines = { ExpenseVATLine(0.19, net, net * 0.19) };
        if (i % 5 == 0)
            lines.append(ExpenseVATLine(0.07, net / 2, net / 2 * 0.07));
        if (!expense->applyVATLines(lines).ok())
            qFatal("generated VAT lines were refused");
        if (i % 13 == 0)
            expense->setDocumentKindRaw(QStringLiteral("creditNote"));
        if (i % 17 == 0) {
            expense->setCurrencyCode(QStringLiteral("USD"));
            if (i % 2)
                expense->setGrossInBaseCurrencyValue(expense->grossTotal() * 0.9);
        }
        if (i % 3 != 1)
            expense->markPaid(expense->dueDate().value_or(expense->invoiceDate()), std::nullopt);
        // One in ten waits for its review.
        if (i % 10)
            expense->setReviewedAt(expense->invoiceDate());
    }
}

void report(const char* what, const std::vector<double>& wall, const std::vector<double>& cpu)
{
    const Figures w = figures(wall);
    const Figures c = figures(cpu);
    std::printf("%zu %s: median %.2f ms, worst %.2f ms, %zu at or over %.0f ms\n", wall.size(), what, w.median, w.worst,
        w.over, budgetMs);
    std::printf("  processor time of this thread: median %.2f ms, worst %.2f ms, %zu at or over %.0f ms\n", c.median,
        c.worst, c.over, budgetMs);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (BenchArguments::refusesUnknownOption(app.arguments().mid(1), "expense_list_benchmark [expenses]"))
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
    std::printf("generated %d expenses of %d suppliers in %.0f ms\n", expenseCount, supplierCount, ms(clock));
    // The list opens on a fresh context, as after a start of the application.
    context.reset();
    QCoreApplication::processEvents();

    // What the generation freed goes back to the system first, so the figure is the list's own.
    malloc_trim(0);
    const long memoryBefore = BenchFigures::residentKilobytes();
    clock.restart();
    ExpenseListController list(context, CompanyScope::main(), ExpenseListFilter(), QStringLiteral("EUR"), true);
    ExpenseRowsModel rows;
    rows.setRows(list.evaluation().shown);
    const double firstPageTime = ms(clock);
    const qlonglong firstPage = list.evaluation().shown.size();
    // The newest expenses come at once, the rest from the background reading: every figure below is
    // taken over the whole list, once it is in.
    while (!list.isComplete())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    rows.setRows(list.evaluation().shown);
    const double openTime = ms(clock);
    const long memoryAfter = BenchFigures::residentKilobytes();
    std::printf("opened the list: the newest %lld expenses in %.1f ms, all %lld (fetch, search texts, amounts, input tax"
                " per rate, evaluation) in %.1f ms; resident memory %ld MB before, %ld MB after (+%ld MB)\n",
        firstPage, firstPageTime, qlonglong(list.evaluation().shown.size()), openTime, memoryBefore / 1024,
        memoryAfter / 1024, (memoryAfter - memoryBefore) / 1024);

    QObject::connect(&list, &ExpenseListController::changed, &rows, [&] { rows.setRows(list.evaluation().shown); });

    const QStringList typed = { QStringLiteral("Müller 12"), QStringLiteral("re-0012"), QStringLiteral("Toner"),
        QStringLiteral("12,5"), QStringLiteral("Kd 4711"), QStringLiteral("Miete") };
    std::vector<double> keystrokes;
    std::vector<double> keystrokeCpu;
    qlonglong shown = 0;
    for (int round = 0; round < 3; ++round) {
        for (const QString& text : typed) {
            for (qsizetype length = 0; length <= text.size(); ++length) {
                const double cpuStart = cpuMs();
                clock.restart();
                list.setSearchText(text.left(length));
                keystrokes.push_back(ms(clock));
                keystrokeCpu.push_back(cpuMs() - cpuStart);
                shown += rows.rowCount();
            }
        }
    }
    report("keystrokes (match, status test, chip counts, summary split by rate, review queue, rows)", keystrokes,
        keystrokeCpu);
    std::printf("  review queue of %lld, %lld rows listed in all\n", qlonglong(list.evaluation().reviewQueue.size()), shown);

    std::vector<double> switches;
    std::vector<double> switchCpu;
    list.setSearchText(QString());
    for (int round = 0; round < 3; ++round) {
        for (ExpenseStatusFilter status : ExpenseStatusFilter::allCases()) {
            for (ExpensePeriod period : ExpensePeriod::allCases()) {
                ExpenseListFilter filter;
                filter.status = status;
                filter.period = period;
                const double cpuStart = cpuMs();
                clock.restart();
                list.setFilter(filter);
                switches.push_back(ms(clock));
                switchCpu.push_back(cpuMs() - cpuStart);
            }
        }
    }
    report("switches of status and period", switches, switchCpu);

    // Another window (or the detail) changes one expense on the same context: the list takes the change
    // in when the context tells of it, with a search typed and the open filter chosen.
    ExpenseListFilter open;
    open.status = ExpenseStatusFilter::open;
    open.searchText = QStringLiteral("Müller");
    list.setFilter(open);
    const Result<QList<Expense*>> some = context.fetch<Expense>(Expense::fetchRequest().limit(200));
    if (!some || some.value().isEmpty()) {
        std::fprintf(stderr, "fetching expenses to change failed\n");
        return 1;
    }
    std::vector<double> refreshes;
    std::vector<double> refreshCpu;
    int signalled = 0;
    QObject::connect(&list, &ExpenseListController::changed, [&signalled] { ++signalled; });
    for (int round = 0; round < 60; ++round) {
        Expense* expense = some.value().at(round % some.value().size());
        switch (round % 3) {
        case 0:
            if (expense->paymentStatusRaw() == QLatin1String("paid")) {
                expense->setPaymentStatusRaw(QStringLiteral("open"));
                expense->setPaidDate(std::nullopt);
            } else {
                expense->markPaid(Date::now(), std::nullopt);
            }
            break;
        case 1:
            expense->setNotes(QStringLiteral("Geändert %1").arg(round));
            break;
        default: {
            // Another category than the one it has.
            const QString next = QString::fromLatin1(categories[round % 5]);
            expense->setCategoryKey(expense->categoryKey() == next ? QString::fromLatin1(categories[(round + 1) % 5]) : next);
            break;
        }
        }
        const int before = signalled;
        const double cpuStart = cpuMs();
        clock.restart();
        // The context tells of the change on its next turn.
        QCoreApplication::processEvents();
        refreshes.push_back(ms(clock));
        refreshCpu.push_back(cpuMs() - cpuStart);
        if (signalled != before + 1) {
            std::fprintf(stderr, "the list did not take the change in once (round %d: %d signals)\n", round, signalled - before);
            return 1;
        }
        if (!context.saveIfChanged().ok()) {
            std::fprintf(stderr, "saving a change failed\n");
            return 1;
        }
        QCoreApplication::processEvents();
    }
    report("refreshes after one expense changed elsewhere", refreshes, refreshCpu);
    const bool fast = figures(keystrokes).over == 0 && figures(switches).over == 0 && figures(refreshes).over == 0;
    return fast ? 0 : 2;
}
