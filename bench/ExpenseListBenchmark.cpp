// Measures the expense list on a generated company: 100,000 expenses of 2,000 suppliers with one or
// two VAT lines, categories, notes, foreign currencies, credit notes, open, paid and unreviewed ones.
// Prints how long the list takes to prepare once (reading every expense, its search texts and its
// input tax per rate), then the median and worst time per keystroke of a search and per switch of
// status or period: the match, the counts per status, the summary with its split by rate and the
// review queue, all at once.
//   expense_list_benchmark [expenses]
#include "expenses/ExpenseListIndex.h"
#include "model/Expense.h"
#include "model/PersistenceController.h"
#include "model/Supplier.h"
#include "store/ObjectContext.h"
#include "store/UserDefaults.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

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

double ms(const QElapsedTimer& clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int expenseCount = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir scratch;
    UserDefaults defaults(scratch.filePath(QStringLiteral("defaults.ini")));
    PersistenceController controller(false, scratch.filePath(QStringLiteral("Tallwick.sqlite")), &defaults);
    ObjectContext& context = controller.viewContext();
    QElapsedTimer clock;
    clock.start();
    fill(context, expenseCount);
    if (!context.saveIfChanged().ok()) {
        std::fprintf(stderr, "saving the generated expenses failed\n");
        return 1;
    }
    std::printf("generated %d expenses of %d suppliers in %.0f ms\n", expenseCount, supplierCount, ms(clock));
    // The list opens on a fresh context, as after a start of the application.
    context.reset();

    clock.restart();
    const Result<QList<Expense*>> fetched = context.fetch<Expense>(Expense::fetchRequest());
    if (!fetched) {
        std::fprintf(stderr, "fetching the expenses failed\n");
        return 1;
    }
    const double fetchTime = ms(clock);
    ExpenseListIndex index;
    clock.restart();
    index.prepare(fetched.value(), QStringLiteral("EUR"), true);
    std::printf("fetched %lld expenses in %.1f ms; prepared (search texts, amounts, input tax per rate) in %.1f ms\n",
        qlonglong(fetched.value().size()), fetchTime, ms(clock));

    const Date now = Date::now();
    const QStringList typed = { QStringLiteral("Müller 12"), QStringLiteral("re-0012"), QStringLiteral("Toner"),
        QStringLiteral("12,5"), QStringLiteral("Kd 4711"), QStringLiteral("Miete") };
    std::vector<double> keystrokes;
    std::vector<double> keystrokeCpu;
    qlonglong shown = 0;
    qsizetype queued = 0;
    ExpenseListFilter filter;
    for (int round = 0; round < 3; ++round) {
        for (const QString& text : typed) {
            for (qsizetype length = 0; length <= text.size(); ++length) {
                filter.searchText = text.left(length);
                const double cpuStart = cpuMs();
                clock.restart();
                const ExpenseListIndex::Evaluation evaluation = index.evaluate(filter, now);
                keystrokes.push_back(ms(clock));
                keystrokeCpu.push_back(cpuMs() - cpuStart);
                shown += evaluation.shown.size();
                queued = evaluation.reviewQueue.size();
            }
        }
    }
    const Figures keys = figures(keystrokes);
    std::printf("%zu keystrokes (match, status counts, summary split by rate, review queue of %lld): median %.2f ms,"
                " worst %.2f ms, %zu at or over %.0f ms (%lld rows listed in all)\n",
        keystrokes.size(), qlonglong(queued), keys.median, keys.worst, keys.over, budgetMs, shown);
    const Figures keysCpu = figures(keystrokeCpu);
    std::printf("  processor time of this thread per keystroke: median %.2f ms, worst %.2f ms, %zu at or over %.0f ms\n",
        keysCpu.median, keysCpu.worst, keysCpu.over, budgetMs);

    std::vector<double> switches;
    std::vector<double> switchCpu;
    filter.searchText.clear();
    for (int round = 0; round < 3; ++round) {
        for (ExpenseStatusFilter status : ExpenseStatusFilter::allCases()) {
            for (ExpensePeriod period : ExpensePeriod::allCases()) {
                filter.status = status;
                filter.period = period;
                const double cpuStart = cpuMs();
                clock.restart();
                const ExpenseListIndex::Evaluation evaluation = index.evaluate(filter, now);
                switches.push_back(ms(clock));
                switchCpu.push_back(cpuMs() - cpuStart);
                shown += evaluation.shown.size();
            }
        }
    }
    const Figures sw = figures(switches);
    std::printf("%zu switches of status and period: median %.2f ms, worst %.2f ms, %zu at or over %.0f ms\n",
        switches.size(), sw.median, sw.worst, sw.over, budgetMs);
    const Figures swCpu = figures(switchCpu);
    std::printf("  processor time of this thread per switch: median %.2f ms, worst %.2f ms, %zu at or over %.0f ms\n",
        swCpu.median, swCpu.worst, swCpu.over, budgetMs);
    return keys.over == 0 && sw.over == 0 ? 0 : 2;
}
