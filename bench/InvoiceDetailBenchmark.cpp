// Measures the duplicate-number question the invoice detail screen asks on every redraw, in a store
// of 50,000 invoices over two companies (one pair of them sharing a number): the count for an
// invoice with a duplicate and for one without, 1,000 redraws each. Prints the median and the worst
// answer in milliseconds.
//   invoice_detail_benchmark
#include "invoices/InvoiceDetailRules.h"

#include "model/AdditionalCompany.h"
#include "model/CompanyProfile.h"
#include "model/Invoice.h"
#include "model/PersistenceController.h"
#include "store/Date.h"
#include "store/ObjectContext.h"
#include "store/UserDefaults.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int invoiceCount = 50000;
constexpr int redraws = 1000;

void measure(const char* label, Invoice& invoice, ObjectContext& context, bool expected)
{
    std::vector<double> times;
    times.reserve(redraws);
    for (int i = 0; i < redraws; ++i) {
        QElapsedTimer timer;
        timer.start();
        const bool duplicate = InvoiceDetailRules::hasDuplicateNumber(invoice, context);
        times.push_back(timer.nsecsElapsed() / 1e6);
        if (duplicate != expected) {
            std::printf("%s: wrong answer\n", label);
            return;
        }
    }
    std::sort(times.begin(), times.end());
    std::printf("%-32s median %.3f ms, worst %.3f ms over %d redraws\n", label, times[times.size() / 2], times.back(),
        redraws);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir scratch;
    UserDefaults defaults(scratch.filePath(QStringLiteral("defaults.ini")));
    PersistenceController controller(false, scratch.filePath(QStringLiteral("Tallwick.sqlite")), &defaults);
    ObjectContext& context = controller.viewContext();

    auto* company = context.insert<CompanyProfile>();
    company->setCompanyName(QStringLiteral("Muster GmbH"));
    auto* second = context.insert<AdditionalCompany>();
    QList<Invoice*> invoices;
    for (int i = 0; i < invoiceCount; ++i) {
        auto* invoice = context.insert<Invoice>();
        const bool secondCompany = i % 4 == 0;
        if (secondCompany)
            invoice->setCompanyID(second->id());
        invoice->setInvoiceNumber(QStringLiteral("RE-%1-%2").arg(2020 + i % 6).arg(i + 1, 5, 10, QLatin1Char('0')));
        invoice->setStatusRaw(i % 10 == 0 ? QStringLiteral("draft") : (i % 3 == 0 ? QStringLiteral("paid") : QStringLiteral("sent")));
        invoice->setInvoiceDate(Date::fromUnixSeconds(1600000000.0 + i * 3600.0));
        invoices.append(invoice);
    }
    // Two machines issued offline at once: one number twice in the main company.
    Invoice* twin = context.insert<Invoice>();
    twin->setInvoiceNumber(invoices[1]->invoiceNumber());
    twin->setStatusRaw(QStringLiteral("sent"));
    if (!context.save()) {
        std::printf("could not save the data set\n");
        return 1;
    }
    std::printf("%d invoices\n", invoiceCount + 1);
    measure("with a duplicate", *invoices[1], context, true);
    measure("without a duplicate", *invoices[2], context, false);
    measure("draft (no question)", *invoices[10], context, false);
    return 0;
}
