// Measures the dashboard's figures over ten busy years of a generated company: 50,000 invoices with
// payments (some paid in two parts, some still open, cancellations with their refunds), 100,000
// expenses, and recurring drafts produced twice. With every object loaded, as on a dashboard that is
// already showing, it prints the median and worst time of one computation: the metrics of month,
// year and six chart months, the open expenses, the recent invoices without hidden cancelled cases
// with the rows of the first ten, and the recurring-duplicate reports. Then it saves a series of
// single changes (payments booked and taken back, amounts and dates edited, invoices and expenses
// added and deleted) and prints how long the ledger takes to follow each one beside the full
// computation of the figures, in one run; after the series both must agree to the cent. Then, what
// the dashboard reads off the interface thread: everything at its first reading, its lists alone
// after a followed change. Last, with unsaved changes in the window: what the interface thread does
// when the reading arrives, beside the whole reading it did there before. Last, the store's shares of
// the figures: computed once for the store written without them, the first reading summed from them
// on a context of its own (the figures alone and with the lists), and what a save costs that keeps them.
//   dashboard_benchmark [invoices] [expenses]
#include "BenchFigures.h"
#include "BenchSupport.h"

#include "reports/DashboardFigures.h"
#include "reports/DashboardLedger.h"
#include "reports/DashboardMetrics.h"
#include "reports/DashboardShares.h"
#include "reports/RecentInvoiceRowContent.h"
#include "reports/RecurringDuplicateReports.h"

#include "lists/CancelledDocuments.h"
#include "model/Entities.h"
#include "store/PersistentHistory.h"
#include "tax/Money.h"
#include "BenchArguments.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <memory>
#include <cstdio>
#include <vector>

namespace {

using BenchSupport::ms;

// The figures computed in full from the fetched records.
DashboardMetrics computeInFull(const DashboardMetrics::Inputs& inputs)
{
    const DashboardLedger ledger(inputs);
    return ledger.isComplete() ? ledger.metrics() : DashboardMetrics();
}

constexpr double budgetMs = 50;
constexpr double freezeMs = 100;
constexpr int changeCount = 60;
constexpr double day = 86400;

void fill(ObjectContext& context, int invoiceCount, int expenseCount, const Date& now)
{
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
        const double net = double((i * 7919) % 90000) / 100.0 + 10;
        const double rate = i % 4 ? 0.19 : 0.07;
        const double gross = BenchSupport::addSingleLine(context, invoice, net, rate);
        const bool open = i % 20 == 0;
        invoice->setStatusRaw(open ? QStringLiteral("sent") : QStringLiteral("paid"));
        auto pay = [&](double amount, const Date& on) { BenchSupport::addPayment(context, invoice, amount, on); };
        if (!open && i % 7 == 0) {
            pay(Money::roundedToCents(gross / 2), date.addingSeconds(10 * day));
            pay(gross - Money::roundedToCents(gross / 2), date.addingSeconds(40 * day));
        } else if (!open) {
            pay(gross, date.addingSeconds(12 * day));
        } else if (i % 40 == 0) {
            pay(Money::roundedToCents(gross / 3), date.addingSeconds(5 * day));
        }
        if (i % 250 == 0 && !open) {
            auto* cancellation = context.insert<Invoice>();
            cancellation->setInvoiceDate(date.addingSeconds(60 * day));
            cancellation->setInvoiceNumber(QStringLiteral("ST-%1").arg(i + 1));
            cancellation->setDocumentTypeRaw(QStringLiteral("cancellation"));
            cancellation->setStatusRaw(QStringLiteral("sent"));
            cancellation->setOriginalInvoiceID(invoice->id());
            auto* negative = context.insert<InvoiceLineItem>();
            negative->setQuantity(1);
            negative->setUnitPrice(-net);
            negative->setVatRate(rate);
            negative->setInvoice(cancellation);
            cancellation->setGrossTotal(-gross);
            invoice->setStatusRaw(QStringLiteral("cancelled"));
            invoice->setCancelledByInvoiceID(cancellation->id());
        }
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
        const double net = double((qint64(i) * 104729) % 50000) / 100.0 + 1;
        if (!expense->applyVATLines({ ExpenseVATLine(0.19, net, Money::roundedToCents(net * 0.19)) }).ok())
            qFatal("generated VAT lines were refused");
        if (i % 13 == 0)
            expense->setDocumentKindRaw(QStringLiteral("creditNote"));
        if (i % 17 == 0)
            expense->setCurrencyCode(QStringLiteral("USD"));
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
    request.sortedBy(QStringLiteral("invoiceDate"), false);
    return BenchSupport::fetchAll<T>(context, request);
}

} // namespace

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

    clock.restart();
    const QList<Invoice*> paid = fetchAll<Invoice>(context, DashboardMetrics::paidInvoicesPredicate());
    const QList<Invoice*> outstanding = fetchAll<Invoice>(context, DashboardMetrics::outstandingInvoicesPredicate());
    const QList<Invoice*> all = fetchAll<Invoice>(context, Predicate::equal(QStringLiteral("trashedAt"), QVariant()));
    const QList<Expense*> expenses = fetchAll<Expense>(context);
    std::printf("fetched %lld paid, %lld outstanding, %lld invoices and %lld expenses in %.0f ms\n", qlonglong(paid.size()),
        qlonglong(outstanding.size()), qlonglong(all.size()), qlonglong(expenses.size()), ms(clock));

    const Date since = now.addingSeconds(-20 * 365 * day);
    auto inputsOf = [&now](const QList<Invoice*>& paidList, const QList<Invoice*>& outstandingList,
                        const QList<Expense*>& expenseList) {
        DashboardMetrics::Inputs inputs;
        inputs.paidInvoices = paidList;
        inputs.outstandingInvoices = outstandingList;
        inputs.openQuoteCount = 3;
        inputs.expenses = expenseList;
        inputs.now = now;
        return inputs;
    };
    auto computeOnce = [&] {
        const DashboardMetrics metrics = computeInFull(inputsOf(paid, outstanding, expenses));
        const QList<Expense*> open = DashboardMetrics::openExpenses(expenses);
        QList<Invoice*> recent = all;
        const QSet<QUuid> hidden = CancelledDocuments::hiddenIDs(recent).ids;
        recent.removeIf([&hidden](const Invoice* invoice) { return hidden.contains(invoice->id()); });
        double shownAmounts = 0;
        for (const Invoice* invoice : recent.mid(0, 10)) {
            if (const std::optional<RecentInvoiceRowContent> row = RecentInvoiceRowContent::of(*invoice, now))
                shownAmounts += row->amount;
        }
        const QList<RecurringDuplicate> duplicates = RecurringDuplicateReports::find(all, since);
        return std::make_tuple(metrics, open.size(), recent.size(), duplicates.size(), shownAmounts);
    };

    // Where the time goes, part by part.
    {
        QElapsedTimer part;
        part.start();
        computeInFull(inputsOf(paid, outstanding, expenses));
        std::printf("  metrics %.1f ms", ms(part));
        part.restart();
        DashboardMetrics::openExpenses(expenses);
        std::printf(", open expenses %.1f ms", ms(part));
        part.restart();
        CancelledDocuments::hiddenIDs(all);
        std::printf(", hidden cancelled cases %.1f ms", ms(part));
        part.restart();
        RecurringDuplicateReports::find(all, since);
        std::printf(", duplicate reports %.1f ms\n", ms(part));
    }
    // The first computation reads the line items and payments of every invoice from the store.
    clock.restart();
    const auto firstFigures = computeOnce();
    std::printf("first computation (line items and payments read on the way): %.1f ms\n", ms(clock));
    std::vector<double> times;
    std::vector<double> metricTimes;
    for (int round = 0; round < 15; ++round) {
        clock.restart();
        const auto result = computeOnce();
        times.push_back(ms(clock));
        if (std::get<0>(result) != std::get<0>(firstFigures))
            qFatal("the figures changed between computations");
        clock.restart();
        const DashboardLedger ledger(inputsOf(paid, outstanding, expenses));
        metricTimes.push_back(ms(clock));
    }
    const DashboardMetrics& metrics = std::get<0>(firstFigures);
    std::printf("revenue this year %.2f, outstanding %.2f, expenses this year %.2f, open payables %.2f, %d unconverted;"
                " %lld open expenses, %lld recent invoices, %lld duplicate reports\n",
        metrics.revenueThisYear, metrics.outstandingReceivables, metrics.expensesThisYear, metrics.openPayables,
        metrics.unconvertedExpenseCount, qlonglong(std::get<1>(firstFigures)), qlonglong(std::get<2>(firstFigures)),
        qlonglong(std::get<3>(firstFigures)));
    const BenchFigures::Figures whole = BenchFigures::of(times);
    const BenchFigures::Figures figuresOnly = BenchFigures::of(metricTimes);
    std::printf("%zu computations with the objects loaded (load %.1f):\n", times.size(), BenchFigures::loadAverage());
    std::printf("  figures and lists, in full   median %7.2f / p95 %7.2f / worst %7.2f ms\n", whole.median, whole.p95,
        whole.worst);
    std::printf("  the figures alone, in full   median %7.2f / p95 %7.2f / worst %7.2f ms\n", figuresOnly.median,
        figuresOnly.p95, figuresOnly.worst);

    // One change after the other, each saved; the ledger follows the save as the dashboard does.
    DashboardLedger ledger(inputsOf(paid, outstanding, expenses));
    std::vector<double> followTimes;
    bool followed = true;
    QObject::connect(&context, &ObjectContext::didSave, &context, [&](const SavedChanges& changes) {
        QElapsedTimer follow;
        follow.start();
        followed = ledger.follow(context, CompanyScope::main(), changes) && followed;
        followTimes.push_back(ms(follow));
    });
    const QList<Invoice*> awaiting = outstanding.mid(0, changeCount);
    for (int i = 0; i < changeCount; ++i) {
        Invoice* invoice = awaiting.value(i % awaiting.size());
        Expense* expense = expenses.value(i * 7);
        switch (i % 6) {
        case 0:
            BenchSupport::addPayment(context, invoice, 10, now.addingSeconds(-day));
            break;
        case 1:
            // The payment booked just before is taken back.
            if (InvoicePayment* booked = awaiting.value((i - 1) % awaiting.size())->payments().value(0))
                context.deleteObject(booked);
            break;
        case 2:
            invoice->setInvoiceDate(now.addingSeconds(-3 * day));
            break;
        case 3:
            if (!expense->applyVATLines({ ExpenseVATLine(0.19, 100 + i, Money::roundedToCents((100 + i) * 0.19)) }).ok())
                qFatal("edited VAT lines were refused");
            break;
        case 4:
            expense->markPaid(now.addingSeconds(-day), std::nullopt);
            break;
        case 5: {
            auto* added = context.insert<Invoice>();
            added->setInvoiceDate(now.addingSeconds(-2 * day));
            added->setInvoiceNumber(QStringLiteral("NEU-%1").arg(i));
            added->setDocumentTypeRaw(QStringLiteral("standard"));
            added->setStatusRaw(QStringLiteral("paid"));
            BenchSupport::addPayment(context, added, BenchSupport::addSingleLine(context, added, 50, 0.19), now);
            context.deleteObject(expenses.value(i * 11 + 1));
            break;
        }
        }
        if (!context.saveIfChanged().ok())
            qFatal("a change was not saved");
    }
    const BenchFigures::Figures follow = BenchFigures::of(followTimes);
    std::printf("  %zu saved changes followed   median %7.2f / p95 %7.2f / worst %7.2f ms (budget %.0f ms)%s\n",
        followTimes.size(), follow.median, follow.p95, follow.worst, budgetMs, followed ? "" : " (some could not be followed)");
    const DashboardMetrics::Inputs again = inputsOf(fetchAll<Invoice>(context, DashboardMetrics::paidInvoicesPredicate()),
        fetchAll<Invoice>(context, DashboardMetrics::outstandingInvoicesPredicate()), fetchAll<Expense>(context));
    if (computeInFull(again) != ledger.metrics())
        qFatal("the followed figures differ from a full computation");
    std::printf("  the followed figures equal a full computation after the changes\n");

    // What the dashboard reads off the interface thread: everything at the first reading, the lists
    // alone after a followed change; the records are in memory already, as on a showing dashboard.
    DashboardFigures::Request request;
    request.now = now;
    std::vector<double> firstReadings;
    std::vector<double> listReadings;
    for (int round = 0; round < 15; ++round) {
        request.figures = true;
        clock.restart();
        if (!DashboardFigures::read(context, request))
            qFatal("the dashboard's reading failed");
        firstReadings.push_back(ms(clock));
        request.figures = false;
        clock.restart();
        if (!DashboardFigures::read(context, request))
            qFatal("the dashboard's reading failed");
        listReadings.push_back(ms(clock));
    }
    const BenchFigures::Figures first = BenchFigures::of(firstReadings);
    const BenchFigures::Figures lists = BenchFigures::of(listReadings);
    std::printf("  first reading, in the store  median %7.2f / p95 %7.2f / worst %7.2f ms\n", first.median, first.p95, first.worst);
    std::printf("  lists read after a change    median %7.2f / p95 %7.2f / worst %7.2f ms\n", lists.median, lists.p95, lists.worst);

    // The lists while the window holds unsaved changes of an invoice and an expense: they are read
    // on the interface thread then, for only its own context sees the changes.
    fetchAll<Invoice>(context, DashboardMetrics::outstandingInvoicesPredicate()).value(0)->setClientNameSnapshot(QStringLiteral("Kunde geändert"));
    fetchAll<Expense>(context).value(0)->setNotes(QStringLiteral("Notiz, nicht gespeichert"));
    std::vector<double> unsavedReadings;
    for (int round = 0; round < 15; ++round) {
        clock.restart();
        if (!DashboardFigures::read(context, request))
            qFatal("the dashboard's reading failed");
        unsavedReadings.push_back(ms(clock));
    }
    context.rollback();
    const BenchFigures::Figures unsaved = BenchFigures::of(unsavedReadings);
    std::printf("  lists with unsaved changes   median %7.2f / p95 %7.2f / worst %7.2f ms\n", unsaved.median, unsaved.p95,
        unsaved.worst);

    // The figures as the dashboard reads them first: on a context of its own that holds no record yet,
    // in one read transaction. Beside them, the same ledger over every paid and outstanding invoice and
    // every expense read in the same way; both must agree to the cent.
    ObjectContext reader(context.store(), ObjectContext::Concurrency::PrivateQueue);
    std::vector<double> readFigures;
    std::vector<double> allRecords;
    // What the window reads first on it: the figures with the lists.
    std::vector<double> wholeReadings;
    DashboardFigures::Request withLists = request;
    withLists.figures = true;
    bool agree = true;
    for (int round = 0; round < 15; ++round) {
        reader.performAndWait([&] {
            DashboardMetrics narrowed;
            if (!reader.beginReadTransaction().ok())
                qFatal("no read transaction");
            QElapsedTimer cold;
            cold.start();
            const Result<std::shared_ptr<DashboardLedger>> ledgerRead = DashboardFigures::readFigures(reader, request);
            if (!ledgerRead || !ledgerRead.value()->isComplete())
                qFatal("the dashboard's figures were not read");
            narrowed = ledgerRead.value()->metrics();
            readFigures.push_back(ms(cold));
            reader.endReadTransaction();
            reader.reset();

            if (!reader.beginReadTransaction().ok())
                qFatal("no read transaction");
            cold.restart();
            DashboardMetrics::Inputs every = inputsOf(fetchAll<Invoice>(reader, DashboardMetrics::paidInvoicesPredicate()),
                fetchAll<Invoice>(reader, DashboardMetrics::outstandingInvoicesPredicate()),
                fetchAll<Expense>(reader, DashboardMetrics::expensesPredicate()));
            every.openQuoteCount = narrowed.openQuoteCount;
            const DashboardMetrics fromAll = computeInFull(every);
            allRecords.push_back(ms(cold));
            reader.endReadTransaction();
            reader.reset();
            agree = agree && fromAll == narrowed;

            if (!reader.beginReadTransaction().ok())
                qFatal("no read transaction");
            cold.restart();
            const Result<DashboardFigures> whole = DashboardFigures::read(reader, withLists);
            wholeReadings.push_back(ms(cold));
            reader.endReadTransaction();
            if (!whole || !whole.value().ledger)
                qFatal("the dashboard's reading failed");
            agree = agree && whole.value().metrics == narrowed;
            reader.reset();

        });
    }
    if (!agree)
        qFatal("the figures read from the records that may count differ from those of all records");

    const BenchFigures::Figures cold = BenchFigures::of(readFigures);
    const BenchFigures::Figures coldAll = BenchFigures::of(allRecords);
    const BenchFigures::Figures coldWhole = BenchFigures::of(wholeReadings);
    std::printf("first reading of the figures on a context of its own (load %.1f), equal to the cent:\n", BenchFigures::loadAverage());
    std::printf("  the records that may count   median %7.2f / p95 %7.2f / worst %7.2f ms (budget %.0f ms)\n", cold.median,
        cold.p95, cold.worst, budgetMs);
    std::printf("  with the lists, as shown     median %7.2f / p95 %7.2f / worst %7.2f ms\n", coldWhole.median,
        coldWhole.p95, coldWhole.worst);
    std::printf("  every record, as before      median %7.2f / p95 %7.2f / worst %7.2f ms\n", coldAll.median, coldAll.p95,
        coldAll.worst);
    // The window holds unsaved changes: the figures are still read on a context of their own, and
    // on the interface thread the ledger follows the changes and the lists are read with them.
    // Beside it, what the interface thread did before: the whole reading in the window's context.
    {
        const QList<Invoice*> openNow = fetchAll<Invoice>(context, DashboardMetrics::outstandingInvoicesPredicate());
        const QList<Invoice*> paidNow = fetchAll<Invoice>(context, DashboardMetrics::paidInvoicesPredicate());
        const QList<Expense*> expensesNow = fetchAll<Expense>(context);
        auto* added = context.insert<Invoice>();
        added->setInvoiceDate(now.addingSeconds(-day));
        added->setInvoiceNumber(QStringLiteral("NEU-UNGESPEICHERT"));
        added->setDocumentTypeRaw(QStringLiteral("standard"));
        added->setStatusRaw(QStringLiteral("paid"));
        BenchSupport::addPayment(context, added, BenchSupport::addSingleLine(context, added, 80, 0.19), now);
        BenchSupport::addPayment(context, openNow.value(1), 25, now.addingSeconds(-day));
        for (Invoice* invoice : { openNow.value(2), paidNow.value(3) }) {
            if (InvoicePayment* payment = invoice->payments().value(0))
                context.deleteObject(payment);
        }
        paidNow.value(4)->setInvoiceDate(now.addingSeconds(-400 * day));
        context.deleteObject(paidNow.value(5));
        if (!expensesNow.value(2)->applyVATLines({ ExpenseVATLine(0.19, 321, 60.99) }).ok())
            qFatal("edited VAT lines were refused");
        expensesNow.value(3)->markPaid(now.addingSeconds(-day), std::nullopt);
        context.deleteObject(expensesNow.value(4));
        auto* cost = context.insert<Expense>();
        cost->setInvoiceDate(now.addingSeconds(-2 * day));
        if (!cost->applyVATLines({ ExpenseVATLine(0.19, 45, 8.55) }).ok())
            qFatal("generated VAT lines were refused");

        std::vector<double> arrivals;
        std::vector<double> before;
        bool same = true;
        for (int round = 0; round < 15; ++round) {
            std::shared_ptr<DashboardLedger> stored;
            reader.performAndWait([&] {
                if (!reader.beginReadTransaction().ok())
                    qFatal("no read transaction");
                const Result<std::shared_ptr<DashboardLedger>> read = DashboardFigures::readFigures(reader, request);
                reader.endReadTransaction();
                reader.reset();
                if (!read || !read.value()->isComplete())
                    qFatal("the dashboard's figures were not read");
                stored = read.value();
            });
            request.figures = false;
            clock.restart();
            if (!stored->followUnsaved(context, CompanyScope::main()))
                qFatal("the unsaved changes could not be followed");
            if (!DashboardFigures::read(context, request))
                qFatal("the dashboard's reading failed");
            arrivals.push_back(ms(clock));
            request.figures = true;
            clock.restart();
            const Result<DashboardFigures> whole = DashboardFigures::read(context, request);
            before.push_back(ms(clock));
            if (!whole)
                qFatal("the dashboard's reading failed");
            same = same && whole.value().metrics == stored->metrics();
        }
        context.rollback();
        if (!same)
            qFatal("the followed unsaved changes differ from a full reading of the window's context");
        const BenchFigures::Figures arrival = BenchFigures::of(arrivals);
        const BenchFigures::Figures inWindow = BenchFigures::of(before);
        std::printf("with unsaved changes on the interface thread (load %.1f), equal to the cent:\n", BenchFigures::loadAverage());
        std::printf("  changes followed, lists read  median %7.2f / p95 %7.2f / worst %7.2f ms (a freeze from %.0f ms)\n",
            arrival.median, arrival.p95, arrival.worst, freezeMs);
        std::printf("  whole reading, as before     median %7.2f / p95 %7.2f / worst %7.2f ms\n", inWindow.median,
            inWindow.p95, inWindow.worst);
    }
    // The figures summed from the stored shares: computed once for the store written without them,
    // then kept by every save; the first reading on a context of its own, the figures alone and with
    // the lists as shown, each equal to the cent to the full reading above.
    DashboardShares::install(*context.store());
    {
        ObjectContext completing(context.store(), ObjectContext::Concurrency::PrivateQueue);
        completing.performAndWait([&] {
            clock.restart();
            if (!DashboardShares::complete(completing, CompanyScope::main()).ok())
                qFatal("the shares were not computed");
            std::printf("shares computed once for the store in %.0f ms\n", ms(clock));
            completing.reset();
        });
    }
    const DashboardMetrics expected = DashboardFigures::readFigures(context, request).value()->metrics();
    std::vector<double> shareFigures;
    std::vector<double> shareWhole;
    bool sharesAgree = true;
    for (int round = 0; round < 15; ++round) {
        reader.performAndWait([&] {
            QElapsedTimer cold;
            cold.start();
            DashboardMetrics::Inputs inputs;
            inputs.now = now;
            inputs.chartMonths = DashboardFigures::chartMonths;
            inputs.openQuoteCount = expected.openQuoteCount;
            const Result<std::optional<DashboardMetrics>> summed = DashboardShares::metrics(reader, CompanyScope::main(), inputs);
            shareFigures.push_back(ms(cold));
            sharesAgree = sharesAgree && summed && summed.value() && *summed.value() == expected;
            reader.reset();
            cold.restart();
            const Result<DashboardFigures> whole = DashboardFigures::read(reader, withLists);
            shareWhole.push_back(ms(cold));
            sharesAgree = sharesAgree && whole && whole.value().fromShares && whole.value().metrics == expected;
            reader.reset();
        });
    }
    if (!sharesAgree)
        qFatal("the figures summed from the shares differ from a full reading");
    // Saves keep the shares: what a single change costs its save now.
    std::vector<double> sharedSaves;
    const QList<Invoice*> stillOpen = fetchAll<Invoice>(context, DashboardMetrics::outstandingInvoicesPredicate());
    for (int i = 0; i < 20; ++i) {
        BenchSupport::addPayment(context, stillOpen.value(i), 5, now.addingSeconds(-day));
        clock.restart();
        if (!context.saveIfChanged().ok())
            qFatal("a change was not saved");
        sharedSaves.push_back(ms(clock));
    }
    reader.performAndWait([&] {
        DashboardMetrics::Inputs inputs;
        inputs.now = now;
        inputs.chartMonths = DashboardFigures::chartMonths;
        const DashboardMetrics full = DashboardFigures::readFigures(context, request).value()->metrics();
        inputs.openQuoteCount = full.openQuoteCount;
        const Result<std::optional<DashboardMetrics>> summed = DashboardShares::metrics(reader, CompanyScope::main(), inputs);
        if (!summed || !summed.value() || *summed.value() != full)
            qFatal("the shares kept by the saves differ from a full reading");
        reader.reset();
    });
    // With unsaved changes in the window, read on the interface thread when the reading arrives: the
    // shares with the changed records taken back and added again as they are now, and the lists.
    std::vector<double> sharedUnsaved;
    std::vector<double> unsavedLists;
    {
        const QList<Invoice*> openNow = fetchAll<Invoice>(context, DashboardMetrics::outstandingInvoicesPredicate());
        const QList<Expense*> expensesNow = fetchAll<Expense>(context);
        BenchSupport::addPayment(context, openNow.value(3), 25, now.addingSeconds(-day));
        openNow.value(4)->setInvoiceDate(now.addingSeconds(-400 * day));
        if (!expensesNow.value(5)->applyVATLines({ ExpenseVATLine(0.19, 321, 60.99) }).ok())
            qFatal("edited VAT lines were refused");
        context.deleteObject(expensesNow.value(6));
        const DashboardMetrics full = DashboardFigures::readFigures(context, request).value()->metrics();
        DashboardFigures::Request listsAlone = withLists;
        listsAlone.figures = false;
        for (int round = 0; round < 15; ++round) {
            clock.restart();
            if (!DashboardFigures::read(context, listsAlone))
                qFatal("the dashboard's reading failed");
            unsavedLists.push_back(ms(clock));
            clock.restart();
            const Result<DashboardFigures> read = DashboardFigures::read(context, withLists);
            sharedUnsaved.push_back(ms(clock));
            if (!read || !read.value().fromShares || read.value().metrics != full)
                qFatal("the shares with the unsaved changes differ from a full reading of the window's context");
        }
        context.rollback();
    }
    const BenchFigures::Figures unsavedShares = BenchFigures::of(sharedUnsaved);
    const BenchFigures::Figures unsavedListsAlone = BenchFigures::of(unsavedLists);
    const BenchFigures::Figures fromShares = BenchFigures::of(shareFigures);
    const BenchFigures::Figures fromSharesWhole = BenchFigures::of(shareWhole);
    const BenchFigures::Figures saves = BenchFigures::of(sharedSaves);
    std::printf("from the stored shares, first reading on a context of its own (load %.1f), equal to the cent:\n",
        BenchFigures::loadAverage());
    std::printf("  the figures                  median %7.2f / p95 %7.2f / worst %7.2f ms\n", fromShares.median,
        fromShares.p95, fromShares.worst);
    std::printf("  with the lists, as shown     median %7.2f / p95 %7.2f / worst %7.2f ms\n", fromSharesWhole.median,
        fromSharesWhole.p95, fromSharesWhole.worst);
    std::printf("  a payment saved with shares  median %7.2f / p95 %7.2f / worst %7.2f ms\n", saves.median, saves.p95,
        saves.worst);
    std::printf("  unsaved changes, in window   median %7.2f / p95 %7.2f / worst %7.2f ms (a freeze from %.0f ms)\n",
        unsavedShares.median, unsavedShares.p95, unsavedShares.worst, freezeMs);
    std::printf("  of which the lists alone     median %7.2f / p95 %7.2f / worst %7.2f ms\n", unsavedListsAlone.median,
        unsavedListsAlone.p95, unsavedListsAlone.worst);
    return follow.worst < budgetMs && followed ? 0 : 2;
}
