// Measures the answers given over the session bus on a generated store of two companies with 50,000
// invoices between them (payments, part payments, open and overdue ones, 1,000 clients): the revenue
// of this year, the open invoices, an invoice search by text, status and client, the PDF of an
// invoice, and the entity searches and suggestions. Each runs once cold (right after the store was
// reopened) and then five times; it prints the cold, median and worst time against 300 ms.
//   intents_benchmark [invoices]
#include "BenchSupport.h"

#include "company/ActiveCompany.h"
#include "einvoice/archive/InvoiceArchive.h"
#include "model/Entities.h"
#include "system_search/EntityQueries.h"
#include "system_search/IntentAnswers.h"
#include "system_search/IntentEnvironment.h"
#include "tax/Money.h"
#include "BenchArguments.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using BenchSupport::ms;

// Compared with the slower of the cold run and the repeats, and a time of exactly 300 counts as
// over. The "OVER 300 ms" text in measure is fixed, so it has to change together with this value.
constexpr double budgetMs = 300;
constexpr double day = 86400;

// Inserts everything into the context and leaves saving to the caller. Returns the id of the one
// invoice that gets an archived PDF, or a null id when the count is zero and the loop never runs.
QUuid fill(ObjectContext& context, int invoiceCount, const Date& now)
{
    auto* main = context.insert<CompanyProfile>();
    main->setCompanyName(QStringLiteral("Sommer Design"));
    main->setCountry(QStringLiteral("DE"));
    auto* second = context.insert<AdditionalCompany>();
    second->setCompanyName(QStringLiteral("Alpenblick AG"));
    second->setCountry(QStringLiteral("CH"));
    QList<Client*> clients;
    for (int i = 0; i < 1000; ++i) {
        auto* client = context.insert<Client>();
        client->setIsCompany(true);
        client->setCompanyName(QStringLiteral("Kunde %1 GmbH").arg(i));
        client->setCustomerNumber(QStringLiteral("K-%1").arg(i));
        client->setCity(i % 2 ? QStringLiteral("München") : QStringLiteral("Zürich"));
        // Odd clients go to the second company, even ones keep an unset company id. Invoices copy
        // the id from their client, so they split evenly between the two.
        if (i % 2)
            client->setCompanyID(second->id());
        clients.append(client);
    }
    const double span = 5 * 365 * day;
    // Invoices are spread evenly over the five years before now, oldest first. With 50,000 of them
    // the step is 157,680,000 / 50,000 = 3153.6 seconds, and the last one is dated one step before
    // now.
    const Date start = now.addingSeconds(-span);
    QUuid archivedID;
    for (int i = 0; i < invoiceCount; ++i) {
        auto* invoice = context.insert<Invoice>();
        Client* client = clients[i % clients.size()];
        invoice->setClient(client);
        invoice->setCompanyID(client->companyID());
        const Date date = start.addingSeconds(i * (span / invoiceCount));
        invoice->setInvoiceDate(date);
        invoice->setCreatedAt(date);
        // Invoices from the last 14 days fall due after now, so the open ones among them separate
        // the open question from the overdue one.
        invoice->setDueDate(date.addingSeconds(14 * day));
        // The year in the number cycles with i and is unrelated to the invoice date; the running
        // part keeps the number unique. For i = 7 the result is RE-2022-0008.
        invoice->setInvoiceNumber(QStringLiteral("RE-%1-%2").arg(2020 + i % 5).arg(i + 1, 4, 10, QLatin1Char('0')));
        invoice->setClientNameSnapshot(client->displayName());
        invoice->setDocumentTypeRaw(QStringLiteral("standard"));
        // Spreads net amounts from 10.00 to 909.99 in a repeatable way. For i = 12: 95028 % 90000
        // = 5028, so 50.28 + 10 = 60.28.
        const double net = double((i * 7919) % 90000) / 100.0 + 10;
        auto* line = context.insert<InvoiceLineItem>();
        line->setQuantity(1);
        line->setUnitPrice(net);
        line->setVatRate(0.19);
        line->setInvoice(invoice);
        const double gross = Money::roundedToCents(net * 1.19);
        invoice->setNetTotal(net);
        // VAT is the remainder after rounding the gross amount, so net and VAT add up to it: 60.28
        // net gives 71.73 gross and 11.45 VAT.
        invoice->setVatTotal(gross - net);
        invoice->setGrossTotal(gross);
        // Of every 20 invoices 18 are paid in full, two days before they are due; number 0 has a
        // third paid and number 10 nothing. Open invoices have an even i, so they all belong to
        // the main company.
        const bool open = i % 10 == 0;
        invoice->setStatusRaw(open ? QStringLiteral("sent") : QStringLiteral("paid"));
        auto pay = [&](double amount, const Date& on) { BenchSupport::addPayment(context, invoice, amount, on); };
        if (!open)
            pay(gross, date.addingSeconds(12 * day));
        else if (i % 20 == 0)
            pay(Money::roundedToCents(gross / 3), date.addingSeconds(5 * day));
        if (i == invoiceCount / 2) {
            InvoiceArchive archive;
            // Filler bytes, not a readable PDF: only the size of 204,800 bytes matters here.
            archive.pdf = QByteArray(200 * 1024, 'p');
            InvoiceArchive::store(archive, *invoice);
            archivedID = invoice->id();
        }
    }
    return archivedID;
}

// Calls work six times. The printed result count comes from the cold call; the counts of the five
// repeats are ignored.
void measure(const char* name, const std::function<qsizetype()>& work)
{
    QElapsedTimer clock;
    clock.start();
    const qsizetype size = work();
    const double cold = ms(clock);
    std::vector<double> times;
    for (int run = 0; run < 5; ++run) {
        clock.restart();
        work();
        times.push_back(ms(clock));
    }
    std::sort(times.begin(), times.end());
    // The verdict includes the cold run, while the worst column shows the repeats alone. A cold
    // run of 340 ms with repeats under 40 ms therefore prints a small worst time and still "OVER
    // 300 ms".
    const double worst = std::max(cold, times.back());
    std::printf("%-28s %6lld results  cold %7.1f ms  median %7.1f ms  worst %7.1f ms  %s\n", name, qlonglong(size), cold,
        times[times.size() / 2], times.back(), worst < budgetMs ? "ok" : "OVER 300 ms");
}

} // namespace

// Returns 2 for a refused option, 1 when the generated data can't be saved, and 0 otherwise, even
// if a question went over the budget.
int main(int argc, char** argv)
{
    // Declared first so that it is destroyed last: both controllers use its store path and
    // defaults.
    BenchSupport::ScratchStore scratch;
    // The active company's choice is kept in the standard defaults: here, the scratch folder's.
    qputenv("XDG_CONFIG_HOME", scratch.folder.filePath(QStringLiteral("config")).toUtf8());
    QCoreApplication app(argc, argv);
    if (BenchArguments::refusesUnknownOption(app.arguments().mid(1), "intents_benchmark [invoices]"))
        return 2;
    const int invoiceCount = argc > 1 ? std::atoi(argv[1]) : 50000;
    UserDefaults& defaults = scratch.defaults;
    const QString storePath = scratch.storePath();
    QUuid archivedID;
    // Taken once and used for both the generated dates and the environment's clock, so due dates
    // and "this year" don't shift while the store is being filled.
    const Date now = Date::now();
    {
        // The inner block ends this controller before the next one opens the same path, so the
        // questions start from a context that doesn't hold the generated objects.
        PersistenceController filling(false, storePath, &defaults);
        QElapsedTimer clock;
        clock.start();
        archivedID = fill(filling.viewContext(), invoiceCount, now);
        if (!BenchSupport::saveGenerated(filling.viewContext()))
            return 1;
        std::printf("generated %d invoices of two companies in %.0f ms\n", invoiceCount, ms(clock));
        filling.closeStore();
    }
    PersistenceController controller(false, storePath, &defaults);
    // The callbacks give fixed answers in place of app state: no failed store, no app lock, gross
    // amounts and a stopped clock.
    IntentEnvironment environment;
    environment.context = &controller.viewContext();
    environment.storeFailed = [] { return false; };
    environment.appLockEnabled = [] { return false; };
    environment.showsNetAmounts = [] { return false; };
    environment.now = [now] { return now; };
    ActiveCompany::shared().refresh(controller.viewContext());
    // The client is dereferenced without a check because fill inserts K-10 whatever the invoice
    // count. All its invoices have i % 20 == 10, so they are open and without a payment.
    const QUuid clientID = controller.viewContext()
                               .fetchFirst<Client>(Client::fetchRequest().where(
                                   Predicate::equal(QStringLiteral("customerNumber"), QStringLiteral("K-10"))))
                               ->id();

    // Revenue has no list to count, so the result column shows 1 for success and 0 for failure.
    // The questions share one context, so their order can influence the cold times of later ones.
    measure("revenue (this year)", [&] { return qsizetype(answerRevenue(environment, RevenuePeriod::thisYear).ok()); });
    measure("open invoices", [&] { return answerOpenInvoices(environment, OpenInvoiceFilter::open)->invoices.size(); });
    measure("overdue invoices", [&] { return answerOpenInvoices(environment, OpenInvoiceFilter::overdue)->invoices.size(); });
    // The closing "GmbH" keeps clients 780 to 789 out. Client 78 has 50 of the 50,000 invoices,
    // well under the limit of 500.
    measure("find: text", [&] {
        FindInvoicesRequest request;
        request.text = QStringLiteral("Kunde 78 GmbH");
        request.limit = 500;
        return answerFindInvoices(environment, request)->size();
    });
    measure("find: status and client", [&] {
        FindInvoicesRequest request;
        request.status = InvoiceStatusFilter::open;
        request.clientID = clientID;
        request.limit = 500;
        return answerFindInvoices(environment, request)->size();
    });
    // No generated text contains this word, so the search can't stop early on reaching a limit.
    measure("find: no match", [&] {
        FindInvoicesRequest request;
        request.text = QStringLiteral("nirgendwo");
        return answerFindInvoices(environment, request)->size();
    });
    // The result column shows bytes here, not a number of invoices.
    measure("invoice PDF", [&] { return answerInvoicePDF(environment, archivedID)->data.size(); });
    measure("invoice entity search", [&] {
        return InvoiceEntityQuery::entitiesMatching(environment, QStringLiteral("nirgendwo"))->size();
    });
    measure("invoice suggestions", [&] { return InvoiceEntityQuery::suggestedEntities(environment)->size(); });
    // The text occurs in 111 generated names: 9, 90 to 99 and 900 to 999.
    measure("client entity search", [&] {
        return ClientEntityQuery::entitiesMatching(environment, QStringLiteral("Kunde 9"))->size();
    });
    measure("client suggestions", [&] { return ClientEntityQuery::suggestedEntities(environment)->size(); });
    return 0;
}
