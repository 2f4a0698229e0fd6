// The ten busy years the store, backup and export benchmarks share: one company, 50,000 invoices of
// 5 lines, 50,000 quotes of 2 lines, 5,000 clients and 100,000 expenses without internal numbers.
#pragma once

#include "model/Entities.h"
#include "model/PersistenceController.h"
#include "store/UserDefaults.h"

#include <QElapsedTimer>

#include <cstdio>

namespace TenYearStore {

// Fills a fresh store with reproducible data, where each value follows from the loop index and so
// repeats from run to run. Company and clients are saved first, because invoices and quotes look
// their client up by the object IDs collected from that save. Documents and expenses then follow
// in batches, each saved before the context is reset. One flag links the phases: the first failed
// save ends its loop and skips the later ones.
constexpr int invoiceCount = 50000;
constexpr int linesPerInvoice = 5;
constexpr int clientCount = 5000;
constexpr int expenseCount = 100000;
constexpr int quoteCount = 50000;
constexpr int linesPerQuote = 2;

// Writes the data set into a new store at `path`; 0 on success.
inline int fill(const QString &path, UserDefaults &defaults)
{
    PersistenceController controller(false, path, &defaults);
    // A store that fails to load returns 3 before anything is written; a failed save later returns
    // 4.
    if (controller.loadState()->error())
        return 3;
    QElapsedTimer timer;
    timer.start();
    auto context = controller.container().newBackgroundContext();
    bool ok = true;
    // The call blocks until the block has run, so capturing locals by reference is sound and the
    // flag can be read straight afterwards.
    context->performAndWait([&] {
        auto *company = context->insert<CompanyProfile>();
        company->setCompanyName(QStringLiteral("Muster GmbH"));
        company->setOwnerFirstName(QStringLiteral("Erika"));
        company->setOwnerLastName(QStringLiteral("Muster"));
        company->setStreet(QStringLiteral("Hauptstraße 1"));
        company->setPostalCode(QStringLiteral("50667"));
        company->setCity(QStringLiteral("Köln"));
        QList<ObjectID> clients;
        for (int i = 0; i < clientCount; ++i) {
            auto *client = context->insert<Client>();
            client->setLastName(QStringLiteral("Kunde %1").arg(i));
            client->setCity(i % 2 ? QStringLiteral("Köln") : QStringLiteral("Berlin"));
            client->setCustomerNumber(QStringLiteral("K-%1").arg(i));
        }
        ok = ok && context->saveIfChanged().ok();
        auto all = context->fetch<Client>(Client::fetchRequest());
        // Only the IDs are carried past the reset below; later batches turn them back into objects
        // of the context.
        for (Client *client : all.value())
            clients.append(client->objectID());
        context->reset();

        // Starting at noon keeps a date on its intended day when a clock change shifts the local
        // time by an hour, since days are added as 86,400 seconds.
        const Date start = Date::fromDateTime(QDateTime(QDate(2020, 1, 1), QTime(12, 0)));
        for (int i = 0; i < invoiceCount && ok; ++i) {
            auto *invoice = context->insert<Invoice>();
            invoice->setInvoiceNumber(QStringLiteral("RE-%1").arg(i, 6, 10, QLatin1Char('0')));
            // The dates repeat after 2,000 days, which puts 25 invoices on each day.
            invoice->setInvoiceDate(start.addingSeconds(86400.0 * (i % 2000)));
            invoice->setStatusRaw(QStringLiteral("sent"));
            invoice->setClient(static_cast<Client *>(context->objectWithID(clients.at(i % clientCount))));
            invoice->setClientNameSnapshot(QStringLiteral("Kunde %1").arg(i % clientCount));
            invoice->setClientAddressSnapshot(QStringLiteral("Kunde\nStraße 1\n50667 Köln"));
            double net = 0;
            for (int l = 0; l < linesPerInvoice; ++l) {
                auto *line = context->insert<InvoiceLineItem>();
                line->setPosition(l + 1);
                line->setName(QStringLiteral("Position %1").arg(l + 1));
                line->setQuantity(l + 1);
                line->setUnitPrice(19.99 + l);
                // Repeats the quantity and price set above, so the totals match the lines: 19.99 +
                // 41.98 + 65.97 + 91.96 + 119.95 = 339.85 net for every invoice.
                net += (l + 1) * (19.99 + l);
                line->setInvoice(invoice);
            }
            invoice->setNetTotal(net);
            invoice->setVatTotal(net * 0.19);
            invoice->setGrossTotal(net * 1.19);
            // The first save comes at index 1999, with 2,000 invoices and their 10,000 lines.
            // 50,000 is a multiple of 2,000, so the last batch ends with the loop.
            if ((i + 1) % 2000 == 0) {
                ok = context->saveIfChanged().ok();
                context->reset();
            }
        }
        for (int i = 0; i < quoteCount && ok; ++i) {
            auto *quote = context->insert<Quote>();
            quote->setQuoteNumber(QStringLiteral("AN-%1").arg(i, 6, 10, QLatin1Char('0')));
            quote->setQuoteDate(start.addingSeconds(86400.0 * (i % 2000)));
            quote->setStatusRaw(QStringLiteral("sent"));
            // 7 and 5,000 share no factor, so the step still reaches every client, ten quotes
            // each, but in a different order from the invoices: quote 1 takes index 7, quote 715
            // index 5.
            quote->setClient(static_cast<Client *>(context->objectWithID(clients.at((i * 7) % clientCount))));
            quote->setClientNameSnapshot(QStringLiteral("Kunde %1").arg((i * 7) % clientCount));
            quote->setClientAddressSnapshot(QStringLiteral("Kunde\nWeg 2\n10115 Berlin"));
            double net = 0;
            for (int l = 0; l < linesPerQuote; ++l) {
                auto *line = context->insert<QuoteLineItem>();
                line->setPosition(l + 1);
                line->setName(QStringLiteral("Leistung %1").arg(l + 1));
                line->setQuantity(l + 2);
                line->setUnitPrice(49.5 + l);
                // Two at 49.50 plus three at 50.50 give 250.50 net for every quote.
                net += (l + 2) * (49.5 + l);
                line->setQuote(quote);
            }
            quote->setNetTotal(net);
            quote->setVatTotal(net * 0.19);
            quote->setGrossTotal(net * 1.19);
            if ((i + 1) % 2000 == 0) {
                ok = context->saveIfChanged().ok();
                context->reset();
            }
        }
        for (int i = 0; i < expenseCount && ok; ++i) {
            auto *expense = context->insert<Expense>();
            // Captured long ago and never numbered: what the start catches up with.
            expense->setCreatedAt(start.addingSeconds(86400.0 * (i % 2000)));
            expense->setSupplierInvoiceNumber(QStringLiteral("L-%1").arg(i));
            expense->setInvoiceDate(start.addingSeconds(86400.0 * (i % 2000)));
            expense->setGrossTotal(100 + i % 100);
            // 700 supplier names recur, while the supplier invoice number stays unique.
            expense->setSellerName(QStringLiteral("Lieferant %1").arg(i % 700));
            if ((i + 1) % 5000 == 0) {
                ok = context->saveIfChanged().ok();
                context->reset();
            }
        }
        // Picks up a partial last batch if a count stops being a multiple of its batch size; an
        // earlier failure is kept, as the save is then skipped.
        ok = ok && context->saveIfChanged().ok();
    });
    std::printf("%-58s %10.2f ms\n", "generating the data set", double(timer.elapsed()));
    std::fflush(stdout);
    return ok ? 0 : 4;
}

} // namespace TenYearStore
