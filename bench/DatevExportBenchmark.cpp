// Measures the DATEV export the screen recomputes on every relevant change: a store of 50,000 issued
// invoices over ten years, 5,000 of them in the fiscal year 2025 (with payments, deposits paid by
// payment, final invoices deducting them and cancellations). Prints the time of the first
// preparation (objects loaded from the store) and the median and worst of ten more preparations
// with rendering and encoding, the objects loaded.
//   datev_export_benchmark [invoices] [invoicesInYear]
#include "datev/DatevBookingBuilder.h"
#include "datev/DatevExportService.h"

#include "model/AdditionalCompany.h"
#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "model/Invoice.h"
#include "model/InvoiceLineItem.h"
#include "model/InvoicePayment.h"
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

constexpr int clientCount = 2000;

double ms(const QElapsedTimer& clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

Date noonOf(QDate day)
{
    return Date::fromDateTime(QDateTime(day, QTime(12, 0), Qt::LocalTime));
}

Invoice* insertInvoice(ObjectContext& context, const QString& number, QDate day, Client* client, const QString& type,
    double net, double rate)
{
    auto* invoice = context.insert<Invoice>();
    invoice->setInvoiceNumber(number);
    invoice->setStatusRaw(QStringLiteral("sent"));
    invoice->setInvoiceDate(noonOf(day));
    invoice->setDocumentTypeRaw(type);
    invoice->setClient(client);
    invoice->setClientNameSnapshot(client->displayName());
    for (int line = 0; line < 3; ++line) {
        auto* item = context.insert<InvoiceLineItem>();
        item->setPosition(line);
        item->setName(QStringLiteral("Leistung %1").arg(line + 1));
        item->setQuantity(line + 1);
        item->setUnitPrice(net / 6);
        item->setVatRate(line == 2 ? 0.07 : rate);
        item->setInvoice(invoice);
    }
    return invoice;
}

void pay(ObjectContext& context, Invoice* invoice, double amount, QDate day)
{
    auto* payment = context.insert<InvoicePayment>();
    payment->setKindRaw(QStringLiteral("payment"));
    payment->setMethodRaw(QStringLiteral("bankTransfer"));
    payment->setAmount(amount);
    payment->setDate(noonOf(day));
    payment->setCreatedAt(noonOf(day));
    payment->setInvoice(invoice);
}

void fill(ObjectContext& context, int invoiceCount, int inYear)
{
    auto* profile = context.insert<CompanyProfile>();
    profile->setCompanyName(QStringLiteral("Malerbetrieb Benchmark"));
    profile->setDatevEnabled(true);
    profile->setDatevBeraterNumber(QStringLiteral("29098"));
    profile->setDatevMandantNumber(QStringLiteral("55003"));
    QList<Client*> clients;
    for (int i = 0; i < clientCount; ++i) {
        auto* client = context.insert<Client>();
        client->setIsCompany(true);
        client->setCompanyName(QStringLiteral("Kunde Müller %1 GmbH").arg(i));
        client->setDatevDebitorNumber(QString::number(10001 + i));
        clients.append(client);
    }
    // The other years first, then the year that is exported.
    const int others = invoiceCount - inYear;
    for (int i = 0; i < others; ++i) {
        const QDate day = QDate(2015, 1, 1).addDays(i % 3650);
        Invoice* invoice = insertInvoice(context, QStringLiteral("RE-A-%1").arg(i), day, clients[i % clientCount],
            QStringLiteral("standard"), 600 + i % 400, 0.19);
        if (i % 2 == 0)
            pay(context, invoice, 100, day.addDays(10));
    }
    for (int i = 0; i < inYear; ++i) {
        const QDate day = QDate(2025, 1, 1).addDays(i % 365);
        Client* client = clients[i % clientCount];
        const QString number = QStringLiteral("RE-2025-%1").arg(i, 5, 10, QLatin1Char('0'));
        if (i % 20 == 0) {
            Invoice* deposit = insertInvoice(context, number, day, client, QStringLiteral("deposit"), 1200, 0.19);
            pay(context, deposit, 300, day.addDays(3));
            pay(context, deposit, 400, day.addDays(20));
            continue;
        }
        if (i % 20 == 1) {
            Invoice* final = insertInvoice(context, number, day, client, QStringLiteral("finalInvoice"), 5000, 0.19);
            DepositDeduction deduction;
            deduction.id = QUuid::createUuid();
            deduction.number = QStringLiteral("RE-2025-D%1").arg(i);
            deduction.date = noonOf(day);
            deduction.netTotal = 1000;
            deduction.vatBreakdown = { { 0.19, 1000, 190 } };
            deduction.grossTotal = 1190;
            final->setDepositDeductions({ deduction });
            continue;
        }
        Invoice* invoice = insertInvoice(context, number, day, client, QStringLiteral("standard"), 400 + i % 900, 0.19);
        if (i % 3 == 0)
            pay(context, invoice, 200, day.addDays(14));
        if (i % 25 == 2) {
            invoice->setStatusRaw(QStringLiteral("cancelled"));
            Invoice* storno = insertInvoice(context, number + QStringLiteral("-S"), day.addDays(2), client,
                QStringLiteral("cancellation"), -(400 + i % 900), 0.19);
            storno->setOriginalInvoiceID(invoice->id());
            storno->setOriginalInvoiceNumberSnapshot(number);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int invoiceCount = argc > 1 ? std::atoi(argv[1]) : 50000;
    const int inYear = argc > 2 ? std::atoi(argv[2]) : 5000;
    QTemporaryDir scratch;
    UserDefaults defaults(scratch.filePath(QStringLiteral("defaults.ini")));
    {
        PersistenceController writer(false, scratch.filePath(QStringLiteral("Tallwick.sqlite")), &defaults);
        fill(writer.viewContext(), invoiceCount, inYear);
        if (!writer.viewContext().saveIfChanged().ok()) {
            std::printf("saving the generated store failed\n");
            return 1;
        }
    }
    // A fresh context, as after a start of the application.
    PersistenceController controller(false, scratch.filePath(QStringLiteral("Tallwick.sqlite")), &defaults);
    ObjectContext& context = controller.viewContext();
    const Date from = Date::fromDateTime(QDate(2025, 1, 1).startOfDay());
    const Date to = Date::fromDateTime(QDate(2025, 12, 31).startOfDay());

    QElapsedTimer clock;
    clock.start();
    DatevExportService::Preparation first = DatevExportService::prepare(from, to, true, CompanyScope::main(), context);
    std::printf(
        "first preparation (objects read from the store): %.1f ms, %lld bookings, %d documents, %lld findings\n",
        ms(clock), qint64(first.bookings.size()), first.invoiceCount, qint64(first.issues.size()));

    // Where the time of one preparation goes.
    {
        const Date end = Date::fromDateTime(QDate(2026, 1, 1).startOfDay());
        const DatevExportConfig config = *first.config;
        const DatevBookingBuilder::Period period { from, end };
        clock.restart();
        const QList<Invoice*> documents
            = DatevExportService::fetchDocuments(from, end, true, CompanyScope::main(), context);
        const double fetching = ms(clock);
        clock.restart();
        DatevExportService::unpaidDepositNumbers(from, end, CompanyScope::main(), context);
        const double unpaid = ms(clock);
        QStringList numbers;
        for (const Invoice* document : documents)
            numbers.append(document->invoiceNumber());
        clock.restart();
        DatevExportService::duplicateNumbers(numbers, CompanyScope::main(), context);
        const double duplicates = ms(clock);
        clock.restart();
        QList<EInvoiceAmounts> amounts;
        for (const Invoice* document : documents)
            amounts.append(EInvoiceAmounts::forInvoice(*document));
        const double amounting = ms(clock);
        clock.restart();
        for (qsizetype i = 0; i < documents.size(); ++i)
            (void)DatevBookingBuilder::bookings(*documents[i], amounts[i].categories, period, config.mapping);
        const double booking = ms(clock);
        clock.restart();
        for (qsizetype i = 0; i < documents.size(); ++i)
            DatevBookingBuilder::expectedTotalCents(*documents[i], amounts[i].categories, period);
        const double control = ms(clock);
        clock.restart();
        for (const Invoice* document : documents)
            DatevCSVWriter::bookingTextField(DatevBookingBuilder::bookingText(*document));
        const double texts = ms(clock);
        std::printf("breakdown: fetch %.1f ms, unpaid deposits %.1f ms, duplicate numbers %.1f ms, amounts %.1f ms, "
                    "bookings %.1f ms, control sums %.1f ms, texts %.1f ms\n",
            fetching, unpaid, duplicates, amounting, booking, control, texts);
    }

    std::vector<double> prepares;
    std::vector<double> totals;
    qint64 bytes = 0;
    for (int run = 0; run < 10; ++run) {
        clock.restart();
        const DatevExportService::Preparation preparation
            = DatevExportService::prepare(from, to, true, CompanyScope::main(), context);
        prepares.push_back(ms(clock));
        const auto exported = DatevExportService::exportBatch(preparation, Date::now());
        totals.push_back(ms(clock));
        bytes = exported.ok() ? exported.value().data.size() : -1;
    }
    std::sort(prepares.begin(), prepares.end());
    std::sort(totals.begin(), totals.end());
    std::printf(
        "preparation, objects loaded: median %.1f ms, worst %.1f ms\n", prepares[prepares.size() / 2], prepares.back());
    std::printf("preparation + rendering + encoding: median %.1f ms, worst %.1f ms (%lld bytes)\n",
        totals[totals.size() / 2], totals.back(), bytes);
    return 0;
}
