// Measures the invoice and quote lists on a generated company: 50,000 invoices of five lines each
// for 10,000 clients (some cancelled, with their cancellations) and 50,000 quotes of five lines.
// Prints how long opening a list takes (fetch and first rows), how long after that the search texts
// read in the background arrive, and the median, 95th percentile and worst time of the whole
// pipeline per keystroke, the first of every search included (hidden cancelled cases, period, chip
// counts, status filter, search); then the same keystrokes once more after an edit of one document
// and one of its lines, which the texts follow.
// A store path in DOCUMENT_LIST_BENCHMARK_STORE is generated once and reused by later runs.
//   document_list_benchmark [invoices] [quotes]
#include "lists/InvoiceListController.h"
#include "lists/QuoteListController.h"
#include "model/Client.h"
#include "model/Invoice.h"
#include "model/InvoiceLineItem.h"
#include "model/PersistenceController.h"
#include "model/Quote.h"
#include "model/QuoteLineItem.h"
#include "store/Date.h"
#include "store/ObjectContext.h"
#include "store/UserDefaults.h"
#include "BenchArguments.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Invoice i goes to client i % 10000, so the default 50,000 invoices give each client five.
constexpr int clientCount = 10000;
constexpr int linesPerDocument = 5;

// fill() picks from these four tables by remainders written out as numbers (15, 10, 7 and 5), so
// adding or removing an entry means changing the matching remainder too. The names and work texts
// hold umlauts and are read as UTF-8.
const char* const lastNames[] = {"Müller", "Schmidt", "Schneider", "Fischer", "Weber", "Meyer", "Wagner", "Becker",
    "Schulz", "Hoffmann", "Koch", "Richter", "Klein", "Wolf", "Schröder"};
const char* const work[] = {"Malerarbeiten Wohnzimmer", "Tapezieren Flur", "Fassadenanstrich", "Gerüststellung",
    "Lackierarbeiten Türen", "Spachtelarbeiten", "Anfahrt", "Material Dispersionsfarbe", "Bodenbeschichtung",
    "Trockenbau Decke"};
// Repeated entries weight the mix: of every seven invoices three start as paid, two as sent, one
// as draft and one as overdue.
const char* const statuses[] = {"draft", "sent", "paid", "paid", "overdue", "sent", "paid"};
const char* const quoteStatuses[] = {"draft", "sent", "accepted", "rejected", "expired"};

// Converts from nanoseconds, so times well below a millisecond keep their fraction. The clock runs
// on; callers restart it themselves.
double ms(const QElapsedTimer& clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

struct Figures
{
    double median = 0;
    double p95 = 0;
    double worst = 0;
};

// Takes the times by value because it sorts them. Needs at least one time: on an empty vector at()
// throws. With 180 times the median is the one at index 90 and the 95th percentile the one at
// index 171; no values are averaged.
Figures figures(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return {times.at(times.size() / 2), times.at(std::min(times.size() - 1, times.size() * 95 / 100)), times.back()};
}

// Turns the event loop until the list's search texts have arrived; the time it took.
template <typename Controller>
double awaitSearchTexts(Controller& controller)
{
    QElapsedTimer clock;
    clock.start();
    // Gives up after 60 seconds, so a result near 60,000 ms means the texts may not have arrived.
    // The 5 ms limit on each turn keeps the check for arrival frequent.
    while (!controller.searchIndex().hasReadTexts() && clock.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return ms(clock);
}

// Derives every document from its index, without random numbers, so two stores of the same counts
// differ in little but their dates. Nothing is saved here; the caller does that once for the whole
// set.
void fill(ObjectContext& context, int invoiceCount, int quoteCount)
{
    QList<Client*> clients;
    for (int i = 0; i < clientCount; ++i) {
        auto* client = context.insert<Client>();
        // The index makes each name unique: client 0 is Müller0 and client 15 is Müller15.
        // Customer numbers run from K-1000 to K-10999, so K-1234 belongs to client 234,
        // Hoffmann234.
        client->setLastName(QString::fromUtf8(lastNames[i % 15]) + QString::number(i));
        client->setCustomerNumber(QStringLiteral("K-%1").arg(1000 + i));
        clients.append(client);
    }
    // Three years of 365 days before now, in seconds. Both loops below spread their documents
    // evenly from here up to the present, so the period filters find old and recent ones.
    const double start = Date::now().secondsSinceReference() - 3 * 365 * 86400.0;
    for (int i = 0; i < invoiceCount; ++i) {
        auto* invoice = context.insert<Invoice>();
        // The year part grows every 20,000 invoices, whatever the invoice date: index 0 gives
        // RE-2023-00001, index 20000 gives RE-2024-00001, and the last of 50,000 is RE-2025-10000.
        invoice->setInvoiceNumber(QStringLiteral("RE-%1-%2").arg(2023 + i / 20000).arg(i % 20000 + 1, 5, 10, QLatin1Char('0')));
        invoice->setStatusRaw(QString::fromLatin1(statuses[i % 7]));
        invoice->setDocumentTypeRaw(QStringLiteral("standard"));
        // With 50,000 invoices the step is 1892.16 seconds, about half an hour. The double factor
        // keeps the fraction, without which the dates would drift from the three-year span.
        invoice->setInvoiceDate(Date(start + i * (3 * 365 * 86400.0 / invoiceCount)));
        invoice->setDueDate(Date(start + i * (3 * 365 * 86400.0 / invoiceCount) + 14 * 86400.0));
        Client* client = clients.at(i % clientCount);
        invoice->setClient(client);
        invoice->setClientNameSnapshot(client->lastName().value_or(QString()));
        // Scatters the totals between 10.00 and 5009.99: index 1 gives 7919 cents plus 10, so
        // 89.19. 7919 shares no factor with 500000, so the default 50,000 totals all differ. The
        // lines get no prices, so the total is not their sum.
        invoice->setGrossTotal(double((i * 7919) % 500000) / 100.0 + 10);
        for (int line = 0; line < linesPerDocument; ++line) {
            auto* item = context.insert<InvoiceLineItem>();
            item->setPosition(line);
            item->setName(QString::fromUtf8(work[(i + line) % 10]));
            // Only the first line gets a description, so one line in five adds this text. Index 97
            // yields "Objekt 97, Etage 1", and the numbers start over after 976.
            if (line == 0)
                item->setItemDescription(QStringLiteral("Objekt %1, Etage %2").arg(i % 977).arg(line + 1));
            item->setInvoice(invoice);
        }
        // Every 50th issued invoice is cancelled by a cancellation of its own.
        if (i % 50 == 1) {
            // The cancellation comes on top of invoiceCount: 50,000 invoices bring 1,000 more. It
            // takes the dates and the name snapshot of its invoice but gets neither a client nor
            // lines here.
            auto* cancellation = context.insert<Invoice>();
            cancellation->setInvoiceNumber(QStringLiteral("ST-%1").arg(i));
            cancellation->setStatusRaw(QStringLiteral("sent"));
            cancellation->setDocumentTypeRaw(QStringLiteral("cancellation"));
            cancellation->setInvoiceDate(invoice->invoiceDate());
            cancellation->setDueDate(invoice->dueDate());
            cancellation->setOriginalInvoiceID(invoice->id());
            cancellation->setGrossTotal(-invoice->grossTotal());
            cancellation->setClientNameSnapshot(invoice->clientNameSnapshot());
            // Replaces the status set from the table above. The pair refers to each other by id,
            // so both sides have to be set for the case to be complete.
            invoice->setStatusRaw(QStringLiteral("cancelled"));
            invoice->setCancelledByInvoiceID(cancellation->id());
        }
    }
    for (int i = 0; i < quoteCount; ++i) {
        auto* quote = context.insert<Quote>();
        quote->setQuoteNumber(QStringLiteral("AN-%1").arg(i + 1, 6, 10, QLatin1Char('0')));
        quote->setStatusRaw(QString::fromLatin1(quoteStatuses[i % 5]));
        quote->setQuoteDate(Date(start + i * (3 * 365 * 86400.0 / quoteCount)));
        quote->setValidUntilDate(Date(start + i * (3 * 365 * 86400.0 / quoteCount) + 30 * 86400.0));
        // Steps through the clients by three. As 3 and 10000 share no factor, 10,000 quotes in a
        // row still reach every client once; index 3334 lands on client 2.
        Client* client = clients.at((i * 3) % clientCount);
        quote->setClient(client);
        quote->setClientNameSnapshot(client->lastName().value_or(QString()));
        // The product is taken in 64 bits because it passes the int range from index 20506 on,
        // well within the default count. Totals lie between 50.00 and 9049.99; index 1 gives
        // 1097.29.
        quote->setGrossTotal(double((qint64(i) * 104729) % 900000) / 100.0 + 50);
        for (int line = 0; line < linesPerDocument; ++line) {
            auto* item = context.insert<QuoteLineItem>();
            item->setPosition(line);
            // Steps of three keep the five names of a quote different: quote 0 takes entries 0, 3,
            // 6, 9 and 2.
            item->setName(QString::fromUtf8(work[(i + 3 * line) % 10]));
            item->setQuote(quote);
        }
    }
}

// Types each text letter by letter and clears it, three times over; every keystroke counts.
template <typename Controller>
void typeSearches(Controller& controller, const char* name, const QStringList& texts)
{
    // Clearing after each text makes the next one start from an empty search, so the times for
    // length 1 are true first keystrokes. The clearing counts among the keystrokes but not among
    // the first ones: a text of six letters gives 21 times over three rounds, three of them first.
    QElapsedTimer clock;
    std::vector<double> keystrokes;
    std::vector<double> first;
    qsizetype rows = 0;
    for (int round = 0; round < 3; ++round) {
        for (const QString& text : texts) {
            for (qsizetype length = 1; length <= text.size(); ++length) {
                clock.restart();
                controller.setSearchText(text.left(length));
                keystrokes.push_back(ms(clock));
                if (length == 1)
                    first.push_back(keystrokes.back());
                // Read after the time is taken, so the counting does not weigh on the keystroke.
                rows += controller.result().rows.size();
            }
            clock.restart();
            controller.setSearchText(QString());
            keystrokes.push_back(ms(clock));
        }
    }
    const Figures f = figures(keystrokes);
    const Figures firsts = figures(first);
    std::printf("%s: %zu keystrokes: median %.2f ms, 95th percentile %.2f ms, worst %.2f ms; first keystroke of a"
                " search worst %.2f ms (%lld rows listed in all)\n",
        name, keystrokes.size(), f.median, f.p95, f.worst, firsts.worst, qlonglong(rows));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (BenchArguments::refusesUnknownOption(app.arguments().mid(1), "document_list_benchmark [invoices] [quotes]"))
        return 2;
    // The counts matter only when a store is generated. A reused store keeps the size it was made
    // with, whatever is passed here.
    const int invoiceCount = argc > 1 ? std::atoi(argv[1]) : 50000;
    const int quoteCount = argc > 2 ? std::atoi(argv[2]) : 50000;
    // Declared before the settings and the store, so it is destroyed after them and its folder is
    // removed only once they are closed.
    QTemporaryDir scratch;
    UserDefaults defaults(scratch.filePath(QStringLiteral("defaults.ini")));
    const QString storePath = qEnvironmentVariableIsEmpty("DOCUMENT_LIST_BENCHMARK_STORE")
        ? scratch.filePath(QStringLiteral("Tallwick.sqlite"))
        : qEnvironmentVariable("DOCUMENT_LIST_BENCHMARK_STORE");
    // Has to be asked before the store is opened below, since opening can create the file and an
    // empty store would then pass for a filled one.
    const bool generate = !QFile::exists(storePath);
    PersistenceController controller(false, storePath, &defaults);
    ObjectContext& context = controller.viewContext();
    QElapsedTimer clock;
    clock.start();
    if (generate) {
        fill(context, invoiceCount, quoteCount);
        // The save belongs to the generating time printed below. If it fails the run ends with 1,
        // before any list is measured.
        if (!context.saveIfChanged().ok()) {
            std::fprintf(stderr, "saving the generated documents failed\n");
            return 1;
        }
        std::printf("generated %d invoices and %d quotes with %d lines each, %d clients, in %.0f ms\n", invoiceCount,
            quoteCount, linesPerDocument, clientCount, ms(clock));
    }
    // The lists open on a fresh context, as after a start of the application.
    context.reset();

    clock.restart();
    InvoiceListController invoices(context, CompanyScope::main(), defaults);
    std::printf("invoice list opened (fetch, first rows) in %.1f ms: %lld rows, %d cancelled cases hidden\n", ms(clock),
        qlonglong(invoices.result().rows.size()), invoices.result().hiddenCaseCount);
    std::printf("invoice search texts read in the background, arrived %.1f ms later\n", awaitSearchTexts(invoices));
    // These imitate the generated names, customer numbers, work texts, invoice numbers, amounts
    // and descriptions. Their 54 letters and six clearings make 180 times over three rounds.
    const QStringList typed = {QStringLiteral("Müller 1"), QStringLiteral("k-1234"), QStringLiteral("Fassaden"),
        QStringLiteral("RE-2024-00"), QStringLiteral("1.234,5"), QStringLiteral("Objekt 97 Etage")};
    typeSearches(invoices, "invoice search", typed);
    {
        // An edit of one invoice and one of its lines: only their texts are made again.
        auto* edited = invoices.result().rows.first();
        edited->setClientNameSnapshot(QStringLiteral("Müller Fassaden"));
        edited->lineItems().first()->setName(QStringLiteral("Gerüststellung Hof"));
        context.processPendingChanges();
        typeSearches(invoices, "invoice search after an edit", typed);
        // Drops the edit, which was never saved, so a reused store stays as generated and the
        // filters below run on the original data.
        context.rollback();
    }

    std::vector<double> filters;
    // A change is not undone before the next one, so the filters are measured in combination, and
    // a later round toggles the same chips again. The search text is empty here, as typeSearches()
    // clears it at the end.
    for (int round = 0; round < 5; ++round) {
        for (DocumentStatus status : DocumentStatus::allCases()) {
            clock.restart();
            invoices.toggleStatus(status);
            filters.push_back(ms(clock));
        }
        for (ExpensePeriod period : ExpensePeriod::allCases()) {
            clock.restart();
            invoices.setPeriod(period);
            filters.push_back(ms(clock));
        }
        clock.restart();
        invoices.toggleShowCancelled();
        filters.push_back(ms(clock));
    }
    // Runs after the last time is taken, so the reset itself is not measured.
    invoices.resetFilters();
    Figures f = figures(filters);
    std::printf("invoice chips, periods and the cancelled switch: %zu changes, median %.2f ms, 95th percentile %.2f ms,"
                " worst %.2f ms\n",
        filters.size(), f.median, f.p95, f.worst);

    clock.restart();
    QuoteListController quotes(context, CompanyScope::main());
    std::printf("quote list opened in %.1f ms: %lld rows\n", ms(clock), qlonglong(quotes.result().rows.size()));
    std::printf("quote search texts read in the background, arrived %.1f ms later\n", awaitSearchTexts(quotes));
    // The 30 letters and five clearings give 105 times over three rounds. K-1005 is client 5,
    // whose first quote has index 3335.
    typeSearches(quotes, "quote search", {QStringLiteral("Schulz"), QStringLiteral("AN-0012"), QStringLiteral("Gerüst"),
                                           QStringLiteral("k-1005"), QStringLiteral("2.345")});
    return 0;
}
