// Measures the reports screen and the accountant export's preview for one year out of ten busy years
// of a generated company (50,000 invoices, each paid once or in two parts, 100,000 expenses, a few
// hundred recurring templates). With every object loaded, as on a screen that is already showing,
// it prints the median, 95th percentile and worst time of the report on both bases, the recurring
// forecast and the export preview, with the processor time beside the wall time; each should stay
// under 100 ms at its worst. Last, the export preview as a large company's screen reads it: from the
// store, on a context of its own, off the interface thread.
//   report_benchmark [invoices] [expenses]
#include "BenchFigures.h"
#include "BenchSupport.h"

#include "export/accountant/AccountingExportTask.h"
#include "export/accountant/AccountingExporter.h"
#include "reports/FinancialReport.h"
#include "reports/PlannedRecurringInvoice.h"
#include "reports/ReportCalendar.h"

#include "model/Entities.h"
#include "tax/Money.h"
#include "BenchArguments.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using BenchSupport::fetchAll;
using BenchSupport::ms;

constexpr double day = 86400;
constexpr int runs = 15;

void fill(ObjectContext& context, int invoiceCount, int expenseCount, const Date& now)
{
    const double span = 10 * 365 * day;
    const Date start = now.addingSeconds(-span);
    auto* client = context.insert<Client>();
    for (int t = 0; t < 300; ++t) {
        auto* recurring = context.insert<RecurringInvoice>();
        recurring->setClient(client);
        recurring->setIntervalRaw(t % 3 ? QStringLiteral("monthly") : QStringLiteral("weekly"));
        recurring->setStartDate(start.addingSeconds(t * day));
        recurring->setNextGenerationDate(now.addingSeconds(-(t % 30) * day));
        RecurringLineItemTemplate line;
        line.id = QUuid::createUuid();
        line.position = 1;
        line.name = QStringLiteral("Wartung");
        line.quantity = 1;
        line.unitPrice = 100 + t;
        line.vatRate = 0.19;
        recurring->setLineItemTemplates({ line });
    }
    for (int i = 0; i < invoiceCount; ++i) {
        auto* invoice = context.insert<Invoice>();
        const Date date = start.addingSeconds(i * (span / invoiceCount));
        invoice->setInvoiceDate(date);
        invoice->setDueDate(date.addingSeconds(14 * day));
        invoice->setInvoiceNumber(QStringLiteral("RE-%1").arg(i + 1));
        invoice->setClientNameSnapshot(QStringLiteral("Kunde %1").arg(i % 500));
        invoice->setDocumentTypeRaw(QStringLiteral("standard"));
        invoice->setStatusRaw(QStringLiteral("paid"));
        const double net = double((i * 7919) % 90000) / 100.0 + 10;
        const double gross = BenchSupport::addSingleLine(context, invoice, net, i % 4 ? 0.19 : 0.07);
        const double first = i % 7 == 0 ? Money::roundedToCents(gross / 2) : gross;
        for (const auto& [amount, after] : { std::pair { first, 10.0 }, std::pair { gross - first, 40.0 } }) {
            if (amount == 0)
                continue;
            BenchSupport::addPayment(context, invoice, amount, date.addingSeconds(after * day));
        }
    }
    for (int i = 0; i < expenseCount; ++i) {
        auto* expense = context.insert<Expense>();
        const Date date = start.addingSeconds(i * (span / expenseCount));
        expense->setInvoiceDate(date);
        expense->setSellerName(QStringLiteral("Lieferant %1").arg(i % 2000));
        const double net = double((qint64(i) * 104729) % 50000) / 100.0 + 1;
        if (!expense->applyVATLines({ ExpenseVATLine(0.19, net, Money::roundedToCents(net * 0.19)) }).ok())
            qFatal("generated VAT lines were refused");
        if (i % 11 == 0)
            expense->setCategoryKey(QStringLiteral("Projekt %1").arg(i % 40));
        if (i % 50 != 1)
            expense->markPaid(date.addingSeconds(10 * day), std::nullopt);
        if (i % 9)
            expense->setReviewedAt(date);
    }
}

double cpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Wall time and the process's CPU time: on a loaded machine the first grows with the load, the
// second stays what the work costs.
void measure(const char* name, const std::function<void()>& work)
{
    std::vector<double> times;
    std::vector<double> cpu;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer clock;
        const double cpuStart = cpuMs();
        clock.start();
        work();
        times.push_back(ms(clock));
        cpu.push_back(cpuMs() - cpuStart);
    }
    const BenchFigures::Figures wall = BenchFigures::of(times);
    const BenchFigures::Figures processor = BenchFigures::of(cpu);
    std::printf("%-28s median %7.1f / p95 %7.1f / worst %7.1f ms; CPU median %7.1f / worst %7.1f ms%s\n", name, wall.median,
        wall.p95, wall.worst, processor.median, processor.worst, wall.worst < 100 ? "" : "  (worst over 100 ms)");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (BenchArguments::refusesUnknownOption(app.arguments().mid(1), "report_benchmark [invoices] [expenses]"))
        return 2;
    const int invoiceCount = argc > 1 ? std::atoi(argv[1]) : 50000;
    const int expenseCount = argc > 2 ? std::atoi(argv[2]) : 100000;
    BenchSupport::ScratchStore scratch;
    PersistenceController controller(false, scratch.storePath(), &scratch.defaults);
    ObjectContext& context = controller.viewContext();
    const Date now = Date::now();
    QElapsedTimer clock;
    clock.start();
    fill(context, invoiceCount, expenseCount, now);
    if (!BenchSupport::saveGenerated(context))
        return 1;
    std::printf("generated %d invoices and %d expenses in %.0f ms; load %.1f\n", invoiceCount, expenseCount, ms(clock),
        BenchFigures::loadAverage());
    context.reset();
    const QList<Invoice*> invoices = fetchAll<Invoice>(context);
    const QList<Expense*> expenses = fetchAll<Expense>(context);
    const QList<RecurringInvoice*> templates = fetchAll<RecurringInvoice>(context);

    const Date yearStart = ReportCalendar::startOfYear(now.addingSeconds(-365 * day)).value_or(now);
    const Date yearEnd = ReportCalendar::addingYears(yearStart, 1).value_or(now);
    // Load every object once, as the showing screen has.
    FinancialReport::build(invoices, expenses, AccountingScope::make(yearStart, yearEnd, ReportDateBasis::payment, now),
        QStringLiteral("EUR"), CompanyCountry::germany);
    for (ReportDateBasis basis : ReportDateBasis::allCases()) {
        measure(basis == ReportDateBasis::payment ? "report (payment basis)" : "report (document basis)", [&] {
            // A new scope per drawing, as the screen makes one, with an empty payment cache.
            const AccountingScope scope = AccountingScope::make(yearStart, yearEnd, basis, now);
            FinancialReport::build(invoices, expenses, scope, QStringLiteral("EUR"), CompanyCountry::germany);
        });
    }
    const Date nextYearEnd = ReportCalendar::addingYears(yearEnd, 1).value_or(now);
    measure("forecast (coming year)", [&] {
        const AccountingScope scope = AccountingScope::make(yearEnd, nextYearEnd, ReportDateBasis::document, now);
        PlannedRecurringInvoice::forecast(templates, {}, scope, CompanyCountry::germany);
    });
    measure("export preview", [&] {
        const AccountingScope scope = AccountingScope::make(yearStart, yearEnd, ReportDateBasis::payment, now);
        AccountingExporter::preview(invoices, expenses, scope, true, true, QStringLiteral("EUR"));
    });
    // A large company's export screen reads its preview from the store, on a context of its own each
    // time: the wait until its figures show (off the interface thread).
    measure("export preview from the store", [&] {
        ObjectContext reader(context.store(), ObjectContext::Concurrency::PrivateQueue);
        reader.performAndWait([&] {
            const AccountingScope scope = AccountingScope::make(yearStart, yearEnd, ReportDateBasis::payment, now);
            (void)AccountingExportTask::preview(reader, CompanyScope::main(), scope, true, true, QStringLiteral("EUR"));
            reader.reset();
        });
    });
    return 0;
}
