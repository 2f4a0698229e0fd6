// Measures the desktop search on a generated store of 50,000 invoices and 5,000 clients: the full
// rebuild of the index file as the application runs it on its main thread (every step between two
// turns of the event loop, against 50 ms), then the provider's queries over that index (against
// 16 ms), after it has read the file once.
//   search_index_benchmark [invoices] [clients]
#include "company/ActiveCompany.h"
#include "model/Entities.h"
#include "model/PersistenceController.h"
#include "store/ObjectContext.h"
#include "store/UserDefaults.h"
#include "system_search/SearchIndexFile.h"
#include "system_search/DesktopSearchIndexer.h"
#include "system_search/DesktopSearchStoreSource.h"
#include "system_search/provider/SearchProviderService.h"
#include "tax/Money.h"
#include "BenchArguments.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <iterator>
#include <cstdio>
#include <vector>

namespace {

// Upper limit for the longest gap between two heartbeat turns during the rebuild. The verdict
// texts below spell out "OVER 50 ms" and "OVER 16 ms" themselves, so a changed budget needs its
// text changed too.
constexpr double stepBudgetMs = 50;
constexpr double queryBudgetMs = 16;
// Seconds in a day, because Date::addingSeconds() counts in seconds.
constexpr double day = 86400;

// Converts before dividing, so fractions survive: 1,234,567 ns becomes 1.234567 ms.
double ms(qint64 nanoseconds)
{
    return double(nanoseconds) / 1e6;
}

// Inserts everything into the context without saving; main() saves and checks the result. The
// values depend on the loop index alone, apart from dates counted back from now, so runs with the
// same counts search the same names and numbers. Clients must exist before invoices, which take
// their company and name from them.
void fill(ObjectContext& context, int invoiceCount, int clientCount)
{
    auto* main = context.insert<CompanyProfile>();
    main->setCompanyName(QStringLiteral("Sommer Design"));
    main->setCountry(QStringLiteral("DE"));
    auto* second = context.insert<AdditionalCompany>();
    second->setCompanyName(QStringLiteral("Alpenblick AG"));
    second->setCountry(QStringLiteral("CH"));
    const QStringList cities { QStringLiteral("München"), QStringLiteral("Zürich"), QStringLiteral("Köln"), QStringLiteral("Düsseldorf") };
    QList<Client*> clients;
    for (int i = 0; i < clientCount; ++i) {
        auto* client = context.insert<Client>();
        // Indexes 0, 3, 6 and so on become persons with a first and last name, the others
        // companies: client 3 is "Jürgen Müller-3", client 4 "Kunde 4 GmbH".
        client->setIsCompany(i % 3 != 0);
        if (i % 3 == 0) {
            client->setFirstName(QStringLiteral("Jürgen"));
            client->setLastName(QStringLiteral("Müller-%1").arg(i));
        } else {
            client->setCompanyName(QStringLiteral("Kunde %1 GmbH").arg(i));
        }
        client->setCustomerNumber(QStringLiteral("K-%1").arg(10000 + i));
        client->setCity(cities.at(i % cities.size()));
        // Odd clients go to the second company, while even ones keep their company ID unset. The
        // invoices copy it, so with the default counts each half has 2,500 clients and 25,000
        // invoices.
        if (i % 2)
            client->setCompanyID(second->id());
        clients.append(client);
    }
    const double span = 5 * 365 * day;
    const Date start = Date::now().addingSeconds(-span);
    for (int i = 0; i < invoiceCount; ++i) {
        auto* invoice = context.insert<Invoice>();
        Client* client = clients[i % clients.size()];
        invoice->setClient(client);
        invoice->setCompanyID(client->companyID());
        // Spreads the invoices evenly over five years, oldest first. With 50,000 of them the
        // distance is 157,680,000 s / 50,000 = 3153.6 s, so the last one lies about 53 minutes
        // before now.
        const Date date = start.addingSeconds(i * (span / invoiceCount));
        invoice->setInvoiceDate(date);
        invoice->setCreatedAt(date);
        invoice->setDueDate(date.addingSeconds(14 * day));
        // The year part cycles with the index and is independent of the invoice date; the running
        // part is padded to five digits. Index 7 gives RE-2023-00008.
        invoice->setInvoiceNumber(QStringLiteral("RE-%1-%2").arg(2021 + i % 5).arg(i + 1, 5, 10, QLatin1Char('0')));
        invoice->setClientNameSnapshot(client->displayName());
        // Each fiftieth invoice is a deposit, and since 50 is a multiple of 10, these also have
        // the status "sent".
        invoice->setDocumentTypeRaw(i % 50 == 0 ? QStringLiteral("deposit") : QStringLiteral("standard"));
        invoice->setStatusRaw(i % 10 == 0 ? QStringLiteral("sent") : QStringLiteral("paid"));
        // Scatters net totals between 10.00 and 909.99. As 7919 shares no factor with 90000, no
        // amount repeats within 90,000 invoices. Index 1 gives 7919 / 100 + 10 = 89.19.
        const double net = double((i * 7919) % 90000) / 100.0 + 10;
        const double gross = Money::roundedToCents(net * 1.19);
        invoice->setNetTotal(net);
        // Taken from the rounded gross total, so that net and tax add up to it: 89.19 * 1.19 =
        // 106.1361 is rounded to 106.14, which leaves 16.95 tax.
        invoice->setVatTotal(gross - net);
        invoice->setGrossTotal(gross);
    }
}

struct Figures
{
    double median = 0;
    double worst = 0;
};

// Sorts its own copy, so the caller's list keeps its order. Needs at least one value. The median
// is the element at size / 2: the sixth of 11, or the upper of the two middle ones for an even
// count.
Figures figures(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return { times[times.size() / 2], times.back() };
}

} // namespace

int main(int argc, char** argv)
{
    // Declared first and so destroyed last: the directory is removed only after the controller,
    // index file and provider that use paths in it are gone.
    QTemporaryDir scratch;
    // Set before the application object and the defaults exist, so that a configuration path
    // looked up later already points into the scratch directory.
    qputenv("XDG_CONFIG_HOME", scratch.filePath(QStringLiteral("config")).toUtf8());
    QCoreApplication app(argc, argv);
    if (BenchArguments::refusesUnknownOption(app.arguments().mid(1), "search_index_benchmark [invoices] [clients]"))
        return 2;
    const int invoiceCount = argc > 1 ? std::atoi(argv[1]) : 50000;
    const int clientCount = argc > 2 ? std::atoi(argv[2]) : 5000;
    UserDefaults defaults(scratch.filePath(QStringLiteral("defaults.ini")));
    const QString storePath = scratch.filePath(QStringLiteral("Tallwick.sqlite"));
    {
        // Lives in a block of its own and closes the store before the measured controller opens
        // the same file, which therefore starts without the generated objects in its context.
        PersistenceController filling(false, storePath, &defaults);
        QElapsedTimer clock;
        clock.start();
        fill(filling.viewContext(), invoiceCount, clientCount);
        if (!filling.viewContext().saveIfChanged().ok()) {
            std::fprintf(stderr, "saving the generated records failed\n");
            return 1;
        }
        std::printf("generated %d invoices and %d clients of two companies in %.0f ms\n", invoiceCount, clientCount,
            ms(clock.nsecsElapsed()));
        filling.closeStore();
    }
    PersistenceController controller(false, storePath, &defaults);
    ActiveCompany::shared().refresh(controller.viewContext());
    const QString indexPath = scratch.filePath(QStringLiteral("search-index.json"));
    // The rebuild as the application runs it; a timer of no delay turns with the event loop, so the
    // gap between two of its turns is the time the loop was held.
    SearchIndexFile file(indexPath);
    DesktopSearchStoreSource source(controller.viewContext());
    DesktopSearchIndexer indexer({ &defaults, [] { return false; }, {}, DesktopSearchIndexer::updateDelayMs });
    std::vector<double> steps;
    QElapsedTimer clock;
    QElapsedTimer beat;
    QTimer heartbeat;
    heartbeat.setInterval(0);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        steps.push_back(ms(beat.nsecsElapsed()));
        beat.restart();
    });
    QEventLoop loop;
    bool completed = false;
    // Must be set before start(). The quit only takes effect while loop.exec() is running, as an
    // event loop ignores one that comes earlier.
    indexer.onRebuildEnded = [&](qint64, bool done) {
        completed = done;
        loop.quit();
    };
    clock.start();
    // Started before indexer.start(), so the work done inside that call counts towards the first
    // gap.
    beat.start();
    heartbeat.start();
    indexer.start(&file, &source);
    loop.exec();
    heartbeat.stop();
    const double rebuildMs = ms(clock.nsecsElapsed());
    const Figures held = figures(steps);
    // The turns that did work: a rebuild step waits for records read on another thread by turning
    // the loop idly meanwhile.
    std::vector<double> working;
    std::copy_if(steps.begin(), steps.end(), std::back_inserter(working), [](double step) { return step >= 1; });
    // A rebuild without any turn of 1 ms or more still needs one value for figures(), hence the
    // single zero.
    const Figures work = figures(working.empty() ? std::vector<double> { 0 } : working);
    const qsizetype longestAt = std::max_element(steps.begin(), steps.end()) - steps.begin();
    const qsizetype over = std::count_if(steps.begin(), steps.end(), [](double step) { return step > stepBudgetMs; });
    // The index is read back for its item count only after rebuildMs was taken, so this costs the
    // rebuild figure nothing.
    std::printf("rebuild %s: %.0f ms in all, %lld loop turns, %lld items, file %.1f MB\n", completed ? "completed" : "FAILED",
        rebuildMs, qlonglong(steps.size()), qlonglong(SearchIndexFile::read(indexPath).value_or(QList<SearchIndexItem>()).size()), double(QFileInfo(indexPath).size()) / 1e6);
    std::printf("longest hold of the main thread %.1f ms (turn %lld of %lld); %lld turns of 1 ms or more, median %.1f ms; %lld over %.0f ms  %s\n",
        held.worst, qlonglong(longestAt + 1), qlonglong(steps.size()), qlonglong(working.size()), work.median, qlonglong(over), stepBudgetMs,
        held.worst < stepBudgetMs ? "ok" : "OVER 50 ms");

    // Opening the index file, as the application does when a window first appears.
    std::vector<double> openings;
    bool reopened = true;
    for (int run = 0; run < 5; ++run) {
        clock.restart();
        // The temporary object is destroyed at the end of this statement, so the time covers
        // closing as well as opening.
        reopened = reopened && SearchIndexFile(indexPath).isOpen();
        openings.push_back(ms(clock.nsecsElapsed()));
    }
    const Figures opening = figures(openings);
    std::printf("opening the index file: median %.2f ms, worst %.2f ms (%s)\n", opening.median, opening.worst,
        reopened ? "open" : "NOT OPEN");

    // The provider over the written index.
    SearchProviderService::Hooks hooks;
    hooks.appLockEnabled = [] { return false; };
    hooks.runAction = [](const QString&, const QString&) {};
    SearchProviderService provider(indexPath, hooks);
    clock.restart();
    // The generated records don't contain this word, so the time is mostly that of the first read.
    // The same word returns among the queries below, once the index is loaded.
    const qsizetype loaded = provider.search({ QStringLiteral("nirgendwo") }).size();
    std::printf("provider's first read of the index %.0f ms (%lld results)\n", ms(clock.nsecsElapsed()), qlonglong(loaded));
    // Some terms aim at certain records: "Kunde 4711" is client 4711 and K-12345 is client 2345.
    // With fewer clients on the command line these records don't exist.
    const QList<QStringList> queries {
        { QStringLiteral("RE-2023-01234") },
        { QStringLiteral("müller") },
        { QStringLiteral("Kunde"), QStringLiteral("4711") },
        { QStringLiteral("K-12345") },
        { QStringLiteral("zürich"), QStringLiteral("kunde"), QStringLiteral("12") },
        { QStringLiteral("nirgendwo") },
        { QStringLiteral("Umsatz"), QStringLiteral("Vormonat") },
        { QStringLiteral("neue"), QStringLiteral("Rechnung"), QStringLiteral("für"), QStringLiteral("Kunde"), QStringLiteral("12") },
        { QStringLiteral("Rechnung"), QStringLiteral("öffnen"), QStringLiteral("RE-2022") },
    };
    bool allWithin = true;
    for (const QStringList& terms : queries) {
        std::vector<double> times;
        qsizetype results = 0;
        for (int run = 0; run < 11; ++run) {
            clock.restart();
            results = provider.search(terms).size();
            times.push_back(ms(clock.nsecsElapsed()));
        }
        const Figures query = figures(times);
        // Judged by the worst of the 11 runs, so a single slow run exceeds the budget even when
        // the median is fine.
        allWithin = allWithin && query.worst < queryBudgetMs;
        std::printf("query %-40s %4lld results  median %6.2f ms  worst %6.2f ms  %s\n",
            qPrintable(QLatin1Char('"') + terms.join(QLatin1Char(' ')) + QLatin1Char('"')), qlonglong(results), query.median,
            query.worst, query.worst < queryBudgetMs ? "ok" : "OVER 16 ms");
    }

    // An update of 200 records appended while the provider runs, then the next query.
    QList<SearchIndexItem> changed;
    for (const SearchIndexItem& item : SearchIndexFile::read(indexPath).value_or(QList<SearchIndexItem>()).mid(0, DesktopSearchIndexer::batchSize)) {
        SearchIndexItem renamed = item;
        // Adds a word that the generated records lack, so the query after the update looks for the
        // changed items.
        renamed.description += QStringLiteral(" · geändert");
        changed.append(renamed);
    }
    clock.restart();
    // A true result means an error here, not success.
    if (file.indexItems(changed))
        std::fprintf(stderr, "appending the update failed\n");
    const double appendMs = ms(clock.nsecsElapsed());
    clock.restart();
    // Asks the provider that was created before the append, so the time includes whatever it does
    // to notice the new entries.
    const qsizetype afterUpdate = provider.search({ QStringLiteral("geändert") }).size();
    std::printf("update of %lld items appended in %.1f ms; the next query took %.2f ms (%lld results)\n",
        qlonglong(changed.size()), appendMs, ms(clock.nsecsElapsed()), qlonglong(afterUpdate));
    // Only the query times and the longest hold decide the exit code; opening, first read and
    // update are printed without a budget. A failed save of the generated records returns 1
    // instead.
    return allWithin && held.worst < stepBudgetMs ? 0 : 2;
}
