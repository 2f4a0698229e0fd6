// Writing the CII and the UBL file of a 5-line and a 500-line invoice, 1,000 times each; prints
// the median, 95th percentile and worst time per file. The invoices live in a private in-memory store.
#include "einvoice/cii/ZUGFeRDGenerator.h"
#include "einvoice/parties/EInvoiceSellerValues.h"
#include "einvoice/ubl/PeppolBISGenerator.h"
#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "model/Invoice.h"
#include "model/InvoiceLineItem.h"
#include "store/ObjectContext.h"
#include "model/PersistenceController.h"
#include "store/UserDefaults.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Inserts a new client and a new invoice with its items into the context on each call and returns
// the invoice. It does not save, and with a line count of zero the invoice simply has no items.
Invoice* makeInvoice(ObjectContext& context, int lines)
{
    auto* client = context.insert<Client>();
    client->setIsCompany(true);
    // The ampersand here and the angle brackets in the item descriptions must be escaped in XML,
    // and the umlauts take several bytes in UTF-8, so the writers' text handling is part of the
    // measurement.
    client->setCompanyName(QStringLiteral("Kunde & Söhne KG"));
    client->setStreet(QStringLiteral("Hauptstraße 5"));
    client->setPostalCode(QStringLiteral("80331"));
    client->setCity(QStringLiteral("München"));
    client->setCountry(QStringLiteral("DE"));
    client->setVatID(QStringLiteral("DE987654321"));
    auto* invoice = context.insert<Invoice>();
    invoice->setInvoiceNumber(QStringLiteral("RE-2024-0042"));
    invoice->setLanguageCodeSnapshot(QStringLiteral("de"));
    invoice->setTaxModeRaw(QStringLiteral("regular"));
    invoice->setClient(client);
    // The name is read back from the client, so this has to come after the company flag and name
    // are set.
    invoice->setClientNameSnapshot(client->displayName());
    invoice->setClientAddressSnapshot(QStringLiteral("Kunde & Söhne KG\nHauptstraße 5\n80331 München"));
    invoice->setClientVATIDSnapshot(client->vatID());
    invoice->setPaymentTermDays(14);
    invoice->setDiscountValue(5);
    invoice->setDiscountIsPercentage(true);
    for (int i = 0; i < lines; ++i) {
        auto* item = context.insert<InvoiceLineItem>();
        item->setPosition(i + 1);
        item->setName(QStringLiteral("Position %1").arg(i + 1));
        item->setItemDescription(QStringLiteral("Beschreibung der Leistung <%1>").arg(i + 1));
        item->setQuantity(1 + i % 7);
        item->setUnitPrice(19.99 + i);
        // Every third item has the reduced rate, so invoices of two or more lines mix two rates.
        // With 5 lines, items 1 and 4 have 7 % and items 2, 3 and 5 have 19 %.
        item->setVatRate(i % 3 == 0 ? 0.07 : 0.19);
        item->setUnit(i % 2 ? QStringLiteral("Stunden") : QStringLiteral("Stück"));
        item->setItemType(QStringLiteral("standard"));
        item->setInvoice(invoice);
    }
    return invoice;
}

// The order of the fields matters: microsecondsPerFile fills them by position in a braced list.
struct Figures
{
    double median = 0;
    double p95 = 0;
    double worst = 0;
};

// Times each file on its own: median, 95th percentile and worst in microseconds.
template<typename Write>
Figures microsecondsPerFile(int runs, Write write)
{
    // Needs at least one run, since the figures at the end are read from a non-empty list.
    std::vector<double> times;
    times.reserve(size_t(runs));
    qsizetype bytes = 0;
    QElapsedTimer timer;
    for (int i = 0; i < runs; ++i) {
        timer.start();
        // The returned file is a temporary that is destroyed at the end of this statement, so
        // freeing it counts towards the time.
        bytes += write().size();
        times.push_back(double(timer.nsecsElapsed()) / 1000.0);
    }
    if (bytes == 0)
        std::fprintf(stderr, "nothing written\n");
    std::sort(times.begin(), times.end());
    // With 1000 sorted times the median is index 500 and the 95th percentile index 950. The bound
    // keeps the index inside the list.
    return { times[times.size() / 2], times[std::min(times.size() - 1, times.size() * 95 / 100)], times.back() };
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // Declared before the defaults and the controller so that it is destroyed after them; the
    // folder is removed only once neither is in use.
    QTemporaryDir folder;
    UserDefaults defaults(folder.filePath(QStringLiteral("defaults.ini")));
    PersistenceController controller(true, QString(), &defaults);
    ObjectContext& context = controller.viewContext();
    auto* company = context.insert<CompanyProfile>();
    company->setCompanyName(QStringLiteral("Muster GmbH"));
    company->setStreet(QStringLiteral("Friedrichstraße 12"));
    company->setPostalCode(QStringLiteral("10117"));
    company->setCity(QStringLiteral("Berlin"));
    company->setCountry(QStringLiteral("DE"));
    company->setVatID(QStringLiteral("DE123456789"));
    company->setIban(QStringLiteral("DE89370400440532013000"));
    // The seller values are worked out once, outside the timed calls, so they add nothing to the
    // time per file.
    const EInvoiceSellerValues seller = EInvoiceSellerValues::fromCompany(*company);
    const int runs = 1000;
    // The line counts to measure may be given as arguments; 5 and 500 by default.
    QList<int> lineCounts;
    // The first argument is the program name and is skipped. Text that is not a number becomes 0,
    // which measures an invoice without items.
    for (const QString& argument : application.arguments().mid(1))
        lineCounts.append(argument.toInt());
    if (lineCounts.isEmpty())
        lineCounts = { 5, 500 };
    for (int lines : lineCounts) {
        const Invoice* invoice = makeInvoice(context, lines);
        // The generator is created inside the timed call, so its construction counts for each
        // file. Both syntaxes write the same invoice.
        const Figures cii = microsecondsPerFile(runs, [&] { return ZUGFeRDGenerator().generate(*invoice, seller); });
        const Figures ubl = microsecondsPerFile(runs, [&] { return PeppolBISGenerator().generate(*invoice, seller); });
        std::printf("%3d lines, µs per file (%d runs each; median / 95th percentile / worst):\n", lines, runs);
        std::printf("  CII %.1f / %.1f / %.1f\n", cii.median, cii.p95, cii.worst);
        std::printf("  UBL %.1f / %.1f / %.1f\n", ubl.median, ubl.p95, ubl.worst);
    }
    return 0;
}
