// Measures the dashboard's figures over ten busy years of a generated company: 50,000 invoices with
// payments (some paid in two parts, some still open, cancellations with their refunds), 100,000
// expenses, and recurring drafts produced twice. The store is written without the shares of the
// figures, as by an earlier version: they are computed once, and then the dashboard's first reading
// on a context of its own is measured, the figures summed from the shares alone and with the lists
// as shown; what a save costs that keeps the shares; and the reading on the interface thread while
// the window holds unsaved changes. Every reading equals a full computation from the records to the
// cent.
//   dashboard_benchmark [invoices] [expenses]
#include "BenchFigures.h"
#include "BenchSupport.h"
#include "DashboardOracle.h"

#include "reports/DashboardFigures.h"
#include "reports/DashboardMetrics.h"
#include "reports/DashboardShareComputation.h"
#include "reports/DashboardShares.h"
#include "reports/DashboardSharesReading.h"

#include "model/Entities.h"
#include "tax/Money.h"
#include "BenchArguments.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using BenchSupport::ms;

// The two budgets are held against the 95th percentile of the rounds at the end of main, and going
// over either gives exit code 2. The freeze limit is only printed beside the last figure and
// decides nothing.
constexpr double figuresBudgetMs = 25;
constexpr double shownBudgetMs = 50;
constexpr double freezeMs = 100;
constexpr int rounds = 15;
constexpr double day = 86400;

// Puts the whole company into the context and leaves saving to the caller. Dates, amounts, rates
// and states are computed from the loop index, so the same counts and the same now give the same
// figures.
void fill(ObjectContext& context, int invoiceCount, int expenseCount, const Date& now)
{
    // 3650 days without leap days, 315,360,000 seconds. With 50,000 invoices one falls every
    // 6307.2 seconds, and the last lies just before now, so due dates and payments of the latest
    // records can fall after it.
    const double span = 10 * 365 * day;
    const Date start = now.addingSeconds(-span);
    auto* recurring = context.insert<RecurringInvoice>();
    recurring->setName(QStringLiteral("Wartungsvertrag"));
    for (int i = 0; i < invoiceCount; ++i) {
        auto* invoice = context.insert<Invoice>();
        const Date date = start.addingSeconds(i * (span / invoiceCount));
        invoice->setInvoiceDate(date);
        invoice->setDueDate(date.addingSeconds(14 * day));
        invoice->setInvoiceNumber(QStringLiteral("RE-%1").arg(i + 1));
        invoice->setClientNameSnapshot(QStringLiteral("Kunde %1").arg(i % 500));
        invoice->setDocumentTypeRaw(QStringLiteral("standard"));
        // Spreads the net amounts over 10.00 to 909.99 without a random generator: i = 1 gives
        // 7919 cents, so 79.19 + 10 = 89.19.
        const double net = double((i * 7919) % 90000) / 100.0 + 10;
        const double rate = i % 4 ? 0.19 : 0.07;
        const double gross = BenchSupport::addSingleLine(context, invoice, net, rate);
        // Every twentieth invoice stays open. The conditions below build on this, as multiples of
        // 20 never reach the branches for paid invoices.
        const bool open = i % 20 == 0;
        invoice->setStatusRaw(open ? QStringLiteral("sent") : QStringLiteral("paid"));
        auto pay = [&](double amount, const Date& on) { BenchSupport::addPayment(context, invoice, amount, on); };
        if (!open && i % 7 == 0) {
            pay(Money::roundedToCents(gross / 2), date.addingSeconds(10 * day));
            // The second part is the rest and not another rounded half, so that both parts add up
            // to the gross even when its cents are odd.
            pay(gross - Money::roundedToCents(gross / 2), date.addingSeconds(40 * day));
        } else if (!open) {
            pay(gross, date.addingSeconds(12 * day));
        } else if (i % 40 == 0) {
            // Only every second open invoice gets this part payment: numbers 0, 40 and 80 are paid
            // to a third, 20 and 60 not at all.
            pay(Money::roundedToCents(gross / 3), date.addingSeconds(5 * day));
        }
        // Even multiples of 250 are divisible by 20 and therefore open, so only 250, 750, 1250 and
        // so on are cancelled: 100 of 50,000 invoices. The payments added above stay on the
        // cancelled invoice.
        if (i % 250 == 0 && !open) {
            auto* cancellation = context.insert<Invoice>();
            cancellation->setInvoiceDate(date.addingSeconds(60 * day));
            cancellation->setInvoiceNumber(QStringLiteral("ST-%1").arg(i + 1));
            cancellation->setDocumentTypeRaw(QStringLiteral("cancellation"));
            cancellation->setStatusRaw(QStringLiteral("sent"));
            // The pair is linked by id from both sides: here from the cancellation to its invoice,
            // below from the invoice to its cancellation.
            cancellation->setOriginalInvoiceID(invoice->id());
            auto* negative = context.insert<InvoiceLineItem>();
            negative->setQuantity(1);
            // The line and the gross total mirror the original with the sign turned, so that the
            // two documents add up to zero at the same VAT rate.
            negative->setUnitPrice(-net);
            negative->setVatRate(rate);
            negative->setInvoice(cancellation);
            cancellation->setGrossTotal(-gross);
            invoice->setStatusRaw(QStringLiteral("cancelled"));
            invoice->setCancelledByInvoiceID(cancellation->id());
        }
        // 1000 is divisible by 40, so these invoices are also open and paid to a third. All of
        // them hang on the one recurring invoice made above.
        if (i % 1000 == 0) {
            invoice->setRecurringInvoice(recurring);
            invoice->setServicePeriodStart(date);
        }
    }
    for (int i = 0; i < expenseCount; ++i) {
        auto* expense = context.insert<Expense>();
        const Date date = start.addingSeconds(i * (span / expenseCount));
        expense->setInvoiceDate(date);
        expense->setDueDate(date.addingSeconds(14 * day));
        expense->setSellerName(QStringLiteral("Lieferant %1").arg(i % 2000));
        // The product is taken in 64 bits because it outgrows an int within the default count:
        // 99,999 * 104,729 is over ten billion. The net amounts range from 1.00 to 500.99.
        const double net = double((qint64(i) * 104729) % 50000) / 100.0 + 1;
        if (!expense->applyVATLines({ ExpenseVATLine(0.19, net, Money::roundedToCents(net * 0.19)) }).ok())
            qFatal("generated VAT lines were refused");
        if (i % 13 == 0)
            expense->setDocumentKindRaw(QStringLiteral("creditNote"));
        if (i % 17 == 0)
            expense->setCurrencyCode(QStringLiteral("USD"));
        // Expenses 1, 51, 101 and so on stay unpaid, 2,000 of 100,000.
        if (i % 50 != 1)
            expense->markPaid(date.addingSeconds(10 * day), std::nullopt);
        expense->setReviewedAt(date);
    }
}

// Newest first, as the dashboard reads them.
template <typename T>
QList<T*> fetchAll(ObjectContext& context, const std::optional<Predicate>& predicate = std::nullopt)
{
    FetchRequest request(T::entityDescription());
    if (predicate)
        request.where(*predicate);
    // Sorts by invoiceDate, so T must be an entity that has this attribute. Invoice and Expense
    // do; the quotes in computeInFull are counted by a request of their own.
    request.sortedBy(QStringLiteral("invoiceDate"), false);
    return BenchSupport::fetchAll<T>(context, request);
}

// The figures computed in full from every record the context holds or reads.
DashboardMetrics computeInFull(ObjectContext& context, const Date& now)
{
    // The yardstick for every reading in main: the oracle gets the records themselves. Called on a
    // context with unsaved changes it stands for the window's state and not for that of the store,
    // which the last comparison relies on.
    DashboardMetrics::Inputs inputs;
    inputs.paidInvoices = fetchAll<Invoice>(context, DashboardMetrics::paidInvoicesPredicate());
    inputs.outstandingInvoices = fetchAll<Invoice>(context, DashboardMetrics::outstandingInvoicesPredicate());
    inputs.expenses = fetchAll<Expense>(context, DashboardMetrics::expensesPredicate());
    FetchRequest quotes(Quote::entityDescription());
    quotes.where(DashboardMetrics::openQuotesPredicate());
    inputs.openQuoteCount = context.count(quotes).valueOr(0);
    inputs.now = now;
    return DashboardOracle::compute(inputs);
}

using BenchFigures::statusMB;

// Sets the peak resident memory back to the present one.
void resetPeak()
{
    // Writing 5 to this file makes Linux set VmHWM back to the current resident size. If the file
    // can't be opened, the old peak stays and the next printed peak may belong to an earlier step.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// The budget text is appended as it is, so it has to bring its own leading space.
void printTimes(const char* what, const BenchFigures::Figures& figures, const char* budget = "")
{
    std::printf("  %-30s median %7.2f / p95 %7.2f / worst %7.2f ms%s\n", what, figures.median, figures.p95, figures.worst,
        budget);
}

} // namespace

// The steps build on each other: the reading from the records has to come before the shares are
// completed, and the sums from the shares after that. A reading that differs ends the program
// through qFatal, a failed first save gives 1, and a refused option or a missed budget gives 2.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (BenchArguments::refusesUnknownOption(app.arguments().mid(1), "dashboard_benchmark [invoices] [expenses]"))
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
    std::printf("generated %d invoices and %d expenses in %.0f ms\n", invoiceCount, expenseCount, ms(clock));
    context.reset();

    // The shares, computed once for the store written without them, then kept by every save. Until
    // then a reading computes the figures from the records.
    DashboardShares::install(*context.store());
    // A second context on the same store, used only inside performAndWait. It shares no loaded
    // objects with the view context that generated the records.
    ObjectContext reader(context.store(), ObjectContext::Concurrency::PrivateQueue);
    DashboardFigures::Request request;
    request.now = now;
    std::optional<DashboardFigures> fromRecords;
    resetPeak();
    // Taken right after the peak was set back, so that the difference printed below belongs to
    // this step alone.
    double before = statusMB("VmRSS");
    reader.performAndWait([&] {
        clock.restart();
        if (!reader.beginReadTransaction().ok())
            qFatal("no read transaction");
        Result<DashboardFigures> read = DashboardFigures::readFromRecords(reader, request);
        reader.endReadTransaction();
        // Makes sure that the slow path was measured: a result from the shares would be correct
        // too, but would make the time and the peak meaningless.
        if (!read || !read.value().fromRecords)
            qFatal("the figures were not computed from the records");
        fromRecords = std::move(read).value();
        reader.reset();
    });
    // The clock is read only here, so the time includes opening the transaction and emptying the
    // reader.
    std::printf("before the shares, the figures with the lists computed from the records in %.0f ms, peak %.0f MB "
                "resident over %.0f MB before\n",
        ms(clock), statusMB("VmHWM") - before, before);
    resetPeak();
    before = statusMB("VmRSS");
    reader.performAndWait([&] {
        clock.restart();
        if (!DashboardShareComputation::complete(reader, CompanyScope::main()).ok())
            qFatal("the shares were not computed");
        reader.reset();
    });
    std::printf("shares computed once for the store in %.0f ms, peak %.0f MB resident over %.0f MB before\n", ms(clock),
        statusMB("VmHWM") - before, before);
    clock.restart();
    DashboardMetrics expected = computeInFull(context, now);
    std::printf("the figures computed in full from every record in %.0f ms\n", ms(clock));
    context.reset();
    if (fromRecords->metrics != expected)
        qFatal("the figures computed from the records differ from a full computation");

    // The first reading as a window just opened makes it: on a context that holds no record yet.
    DashboardMetrics::Inputs settings;
    settings.now = now;
    settings.chartMonths = DashboardFigures::chartMonths;
    // The number of open quotes is handed over ready made, so counting them is not part of the
    // first timing below.
    settings.openQuoteCount = expected.openQuoteCount;
    std::vector<double> figuresTimes;
    std::vector<double> shownTimes;
    bool agree = true;
    // Each round takes both readings, and the reader is emptied after each, so that neither finds
    // objects of the one before. The store itself stays open across the rounds.
    for (int round = 0; round < rounds; ++round) {
        reader.performAndWait([&] {
            QElapsedTimer cold;
            cold.start();
            const Result<std::optional<DashboardMetrics>> summed = DashboardSharesReading::metrics(reader, CompanyScope::main(), settings);
            figuresTimes.push_back(ms(cold));
            // Tests in turn for an error, for an empty answer and for equality, since the value
            // may be read only after the first two. The time was taken before, so comparing costs
            // the measurement nothing.
            agree = agree && summed && summed.value() && *summed.value() == expected;
            reader.reset();
            if (!reader.beginReadTransaction().ok())
                qFatal("no read transaction");
            // Restarted after the transaction was opened, so that only the reading is timed.
            cold.restart();
            const Result<std::optional<DashboardFigures>> whole = DashboardFigures::read(reader, request);
            shownTimes.push_back(ms(cold));
            reader.endReadTransaction();
            agree = agree && whole && whole.value() && whole.value()->metrics == expected;
            reader.reset();
        });
    }
    if (!agree)
        qFatal("the figures summed from the shares differ from a full computation");
    std::printf("first reading on a context of its own (load %.1f), equal to the cent to a full computation:\n",
        BenchFigures::loadAverage());
    char budget[64];
    std::snprintf(budget, sizeof budget, " (budget %.0f ms)", figuresBudgetMs);
    const BenchFigures::Figures figures = BenchFigures::of(figuresTimes);
    printTimes("the figures", figures, budget);
    std::snprintf(budget, sizeof budget, " (budget %.0f ms)", shownBudgetMs);
    const BenchFigures::Figures shown = BenchFigures::of(shownTimes);
    printTimes("with the lists, as shown", shown, budget);

    // Saves keep the shares: what a single change costs its save.
    std::vector<double> saves;
    // Both lists are loaded before the clock runs, so that the saves below are not charged for
    // fetching. They are ordered newest first, and the indexes used from here on count from the
    // newest record.
    const QList<Invoice*> open = fetchAll<Invoice>(context, DashboardMetrics::outstandingInvoicesPredicate());
    const QList<Expense*> expenses = fetchAll<Expense>(context);
    // Ten payments on open invoices 0 to 18 alternate with ten expenses marked as paid, 7 to 133.
    // The unsaved changes further down use other positions, 30 and 31 and 5 and 6.
    for (int i = 0; i < 20; ++i) {
        if (i % 2)
            expenses.value(i * 7)->markPaid(now.addingSeconds(-day), std::nullopt);
        else
            BenchSupport::addPayment(context, open.value(i), 5, now.addingSeconds(-day));
        // Started after the change was made, so only the save with the upkeep of the shares is
        // timed.
        clock.restart();
        if (!context.saveIfChanged().ok())
            qFatal("a change was not saved");
        saves.push_back(ms(clock));
    }
    printTimes("a change saved with its shares", BenchFigures::of(saves));

    // With unsaved changes in the window the reading is made on the interface thread: the shares
    // with the changed records taken back and added again as they are now, and the lists.
    BenchSupport::addPayment(context, open.value(30), 25, now.addingSeconds(-day));
    // The edits cover different ways a share can change: a new payment, a date moved by more than
    // a year, other amounts (321 * 0.19 = 60.99), a deleted expense and an added invoice.
    open.value(31)->setInvoiceDate(now.addingSeconds(-400 * day));
    if (!expenses.value(5)->applyVATLines({ ExpenseVATLine(0.19, 321, 60.99) }).ok())
        qFatal("edited VAT lines were refused");
    context.deleteObject(expenses.value(6));
    auto* added = context.insert<Invoice>();
    added->setInvoiceDate(now.addingSeconds(-day));
    added->setInvoiceNumber(QStringLiteral("NEU-UNGESPEICHERT"));
    added->setDocumentTypeRaw(QStringLiteral("standard"));
    added->setStatusRaw(QStringLiteral("paid"));
    // The inner call runs first and returns the gross of the new line, 80 net plus 19 percent, so
    // the payment settles the invoice in full.
    BenchSupport::addPayment(context, added, BenchSupport::addSingleLine(context, added, 80, 0.19), now);
    // The earlier expectation no longer holds after the twenty saves and the unsaved edits, so it
    // is computed again on the edited context.
    expected = computeInFull(context, now);
    std::vector<double> unsaved;
    // The context is not reset between these rounds, because that would drop the unsaved changes
    // being measured. The rounds therefore run on loaded objects.
    for (int round = 0; round < rounds; ++round) {
        clock.restart();
        const Result<std::optional<DashboardFigures>> read = DashboardFigures::read(context, request);
        unsaved.push_back(ms(clock));
        if (!read || !read.value() || read.value()->metrics != expected)
            qFatal("the shares with the unsaved changes differ from a full computation of the window's context");
    }
    context.rollback();
    std::snprintf(budget, sizeof budget, " (a freeze from %.0f ms)", freezeMs);
    printTimes("unsaved changes, in the window", BenchFigures::of(unsaved), budget);
    // Only the two readings on the context of its own decide the exit code. The times for saves
    // and for unsaved changes are printed for information.
    return figures.p95 <= figuresBudgetMs && shown.p95 <= shownBudgetMs ? 0 : 2;
}
