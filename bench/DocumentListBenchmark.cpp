// Measures the invoice and quote lists on a generated company: 50,000 invoices of five lines each
// for 10,000 clients (some cancelled, with their cancellations) and 50,000 quotes of five lines.
// Prints how long opening a list takes (fetch and first rows), how long the search tables take to
// prepare on the first keystroke of a search, and the median and worst time of the whole pipeline
// per keystroke afterwards (hidden cancelled cases, period, chip counts, status filter, search).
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

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int clientCount = 10000;
constexpr int linesPerDocument = 5;

const char* const lastNames[] = {"Müller", "Schmidt", "Schneider", "Fischer", "Weber", "Meyer", "Wagner", "Becker",
    "Schulz", "Hoffmann", "Koch", "Richter", "Klein", "Wolf", "Schröder"};
const char* const work[] = {"Malerarbeiten Wohnzimmer", "Tapezieren Flur", "Fassadenanstrich", "Gerüststellung",
    "Lackierarbeiten Türen", "Spachtelarbeiten", "Anfahrt", "Material Dispersionsfarbe", "Bodenbeschichtung",
    "Trockenbau Decke"};
const char* const statuses[] = {"draft", "sent", "paid", "paid", "overdue", "sent", "paid"};
const char* const quoteStatuses[] = {"draft", "sent", "accepted", "rejected", "expired"};

double ms(const QElapsedTimer& clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

struct Figures
{
    double median = 0;
    double worst = 0;
};

Figures figures(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return {times.at(times.size() / 2), times.back()};
}

void fill(ObjectContext& context, int invoiceCount, int quoteCount)
{
    QList<Client*> clients;
    for (int i = 0; i < clientCount; ++i) {
        auto* client = context.insert<Client>();
        client->setLastName(QString::fromUtf8(lastNames[i % 15]) + QString::number(i));
        client->setCustomerNumber(QStringLiteral("K-%1").arg(1000 + i));
        clients.append(client);
    }
    const double start = Date::now().secondsSinceReference() - 3 * 365 * 86400.0;
    for (int i = 0; i < invoiceCount; ++i) {
        auto* invoice = context.insert<Invoice>();
        invoice->setInvoiceNumber(QStringLiteral("RE-%1-%2").arg(2023 + i / 20000).arg(i % 20000 + 1, 5, 10, QLatin1Char('0')));
        invoice->setStatusRaw(QString::fromLatin1(statuses[i % 7]));
        invoice->setDocumentTypeRaw(QStringLiteral("standard"));
        invoice->setInvoiceDate(Date(start + i * (3 * 365 * 86400.0 / invoiceCount)));
        invoice->setDueDate(Date(start + i * (3 * 365 * 86400.0 / invoiceCount) + 14 * 86400.0));
        Client* client = clients.at(i % clientCount);
        invoice->setClient(client);
        invoice->setClientNameSnapshot(client->lastName().value_or(QString()));
        invoice->setGrossTotal(double((i * 7919) % 500000) / 100.0 + 10);
        for (int line = 0; line < linesPerDocument; ++line) {
            auto* item = context.insert<InvoiceLineItem>();
            item->setPosition(line);
            item->setName(QString::fromUtf8(work[(i + line) % 10]));
            if (line == 0)
                item->setItemDescription(QStringLiteral("Objekt %1, Etage %2").arg(i % 977).arg(line + 1));
            item->setInvoice(invoice);
        }
        // Every 50th issued invoice is cancelled by a cancellation of its own.
        if (i % 50 == 1) {
            auto* cancellation = context.insert<Invoice>();
            cancellation->setInvoiceNumber(QStringLiteral("ST-%1").arg(i));
            cancellation->setStatusRaw(QStringLiteral("sent"));
            cancellation->setDocumentTypeRaw(QStringLiteral("cancellation"));
            cancellation->setInvoiceDate(invoice->invoiceDate());
            cancellation->setDueDate(invoice->dueDate());
            cancellation->setOriginalInvoiceID(invoice->id());
            cancellation->setGrossTotal(-invoice->grossTotal());
            cancellation->setClientNameSnapshot(invoice->clientNameSnapshot());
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
        Client* client = clients.at((i * 3) % clientCount);
        quote->setClient(client);
        quote->setClientNameSnapshot(client->lastName().value_or(QString()));
        quote->setGrossTotal(double((i * 104729) % 900000) / 100.0 + 50);
        for (int line = 0; line < linesPerDocument; ++line) {
            auto* item = context.insert<QuoteLineItem>();
            item->setPosition(line);
            item->setName(QString::fromUtf8(work[(i + 3 * line) % 10]));
            item->setQuote(quote);
        }
    }
}

// Types each text letter by letter, clears it, and reports the times of all keystrokes but the
// first (which prepares the tables) and the time of that first one.
template <typename Controller>
void typeSearches(Controller& controller, const char* name, const QStringList& texts)
{
    QElapsedTimer clock;
    std::vector<double> keystrokes;
    double preparation = 0;
    qsizetype rows = 0;
    for (int round = 0; round < 3; ++round) {
        for (const QString& text : texts) {
            for (qsizetype length = 1; length <= text.size(); ++length) {
                const bool prepares = !controller.searchIndex().preparedRevision().has_value();
                clock.restart();
                controller.setSearchText(text.left(length));
                const double time = ms(clock);
                if (prepares)
                    preparation = std::max(preparation, time);
                else
                    keystrokes.push_back(time);
                rows += controller.result().rows.size();
            }
            // Clearing drops the tables; the next search prepares them again (counted apart).
            clock.restart();
            controller.setSearchText(QString());
            keystrokes.push_back(ms(clock));
        }
    }
    const Figures f = figures(keystrokes);
    std::printf("%s: first keystroke of a search (tables prepared) up to %.1f ms; %zu further keystrokes: median %.2f ms,"
                " worst %.2f ms (%lld rows listed in all)\n",
        name, preparation, keystrokes.size(), f.median, f.worst, qlonglong(rows));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int invoiceCount = argc > 1 ? std::atoi(argv[1]) : 50000;
    const int quoteCount = argc > 2 ? std::atoi(argv[2]) : 50000;
    QTemporaryDir scratch;
    UserDefaults defaults(scratch.filePath(QStringLiteral("defaults.ini")));
    PersistenceController controller(false, scratch.filePath(QStringLiteral("Tallwick.sqlite")), &defaults);
    ObjectContext& context = controller.viewContext();
    QElapsedTimer clock;
    clock.start();
    fill(context, invoiceCount, quoteCount);
    if (!context.saveIfChanged().ok()) {
        std::fprintf(stderr, "saving the generated documents failed\n");
        return 1;
    }
    std::printf("generated %d invoices and %d quotes with %d lines each, %d clients, in %.0f ms\n", invoiceCount,
        quoteCount, linesPerDocument, clientCount, ms(clock));
    // The lists open on a fresh context, as after a start of the application.
    context.reset();

    clock.restart();
    InvoiceListController invoices(context, CompanyScope::main(), defaults);
    std::printf("invoice list opened (fetch, first rows) in %.1f ms: %lld rows, %d cancelled cases hidden\n", ms(clock),
        qlonglong(invoices.result().rows.size()), invoices.result().hiddenCaseCount);
    const QStringList typed = {QStringLiteral("Müller 1"), QStringLiteral("k-1234"), QStringLiteral("Fassaden"),
        QStringLiteral("RE-2024-00"), QStringLiteral("1.234,5"), QStringLiteral("Objekt 97 Etage")};
    typeSearches(invoices, "invoice search", typed);

    std::vector<double> filters;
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
    invoices.resetFilters();
    Figures f = figures(filters);
    std::printf("invoice chips, periods and the cancelled switch: %zu changes, median %.2f ms, worst %.2f ms\n",
        filters.size(), f.median, f.worst);

    clock.restart();
    QuoteListController quotes(context, CompanyScope::main());
    std::printf("quote list opened in %.1f ms: %lld rows\n", ms(clock), qlonglong(quotes.result().rows.size()));
    typeSearches(quotes, "quote search", {QStringLiteral("Schulz"), QStringLiteral("AN-0012"), QStringLiteral("Gerüst"),
                                           QStringLiteral("k-1005"), QStringLiteral("2.345")});
    return 0;
}
