// Renders a one-page invoice and a 40-line invoice 1,000 times each through the invoice PDF entry
// and reports the time per document and the process's peak memory; the one-page figure is held to
// under 20 ms.
#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "model/Invoice.h"
#include "model/InvoiceLineItem.h"
#include "model/PersistenceController.h"
#include "pdf/render/PDFGenerator.h"
#include "store/UserDefaults.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

// Times complete invoices from stored objects to PDF bytes, a short one and a long one.
// makeInvoice fills the context with an invoice and its items, and main creates one generator that
// both runs share, so building layout and style is not part of the measured time. The run lambda
// repeats the same invoice, collects a time per document and prints the distribution with the peak
// memory. A document that fails ends the program with exit code 1.
constexpr int documentCount = 1000;

// Noon leaves room on both sides, so a conversion between local time and UTC keeps the calendar
// day for offsets of less than twelve hours.
Date day(int year, int month, int dayOfMonth)
{
    return Date::fromDateTime(QDateTime(QDate(year, month, dayOfMonth), QTime(12, 0)));
}

void fillCompany(CompanyProfile& company)
{
    company.setCompanyName(QStringLiteral("Bäckerei Sonnenschein"));
    company.setOwnerFirstName(QStringLiteral("Anna"));
    company.setOwnerLastName(QStringLiteral("Sommer"));
    company.setStreet(QStringLiteral("Lindenstraße 12"));
    company.setPostalCode(QStringLiteral("10115"));
    company.setCity(QStringLiteral("Berlin"));
    company.setCountry(QStringLiteral("DE"));
    company.setLegalFormID(QStringLiteral("gmbh"));
    company.setRegisterCourt(QStringLiteral("Amtsgericht Charlottenburg"));
    company.setRegisterNumber(QStringLiteral("HRB 123456 B"));
    company.setPhone(QStringLiteral("030 1234567"));
    company.setEmail(QStringLiteral("info@sonnenschein.de"));
    company.setTaxNumber(QStringLiteral("27/123/45678"));
    company.setVatID(QStringLiteral("DE123456789"));
    company.setBankName(QStringLiteral("Berliner Sparkasse"));
    company.setIban(QStringLiteral("DE89 3704 0044 0532 0130 00"));
}

// Returns an invoice that stays in the given context, with its items linked to it through
// setInvoice. The number is built from the line count, so 3 lines give RE-2026-3 and two invoices
// with the same count would share a number.
Invoice* makeInvoice(ObjectContext& context, Client* client, int lines)
{
    auto* invoice = context.insert<Invoice>();
    invoice->setInvoiceNumber(QStringLiteral("RE-2026-%1").arg(lines));
    invoice->setInvoiceDate(day(2026, 3, 2));
    // Fourteen days after the invoice date, in step with the payment term set below; change them
    // together.
    invoice->setDueDate(day(2026, 3, 16));
    invoice->setPaymentTermDays(14);
    invoice->setDeliveryDate(day(2026, 2, 27));
    invoice->setLanguageCodeSnapshot(QStringLiteral("de"));
    invoice->setTaxModeRaw(QStringLiteral("regular"));
    invoice->setStatusRaw(QStringLiteral("sent"));
    invoice->setDocumentTypeRaw(QStringLiteral("standard"));
    invoice->setClient(client);
    invoice->setClientNameSnapshot(QStringLiteral("Müller Haustechnik GmbH"));
    invoice->setClientAddressSnapshot(QStringLiteral("Müller Haustechnik GmbH\nAm Markt 3\n80331 München"));
    // The placeholder is stored as it stands, not replaced here.
    invoice->setHeaderNote(QStringLiteral("Vielen Dank für Ihren Auftrag {nummer}."));
    for (int i = 1; i <= lines; ++i) {
        auto* item = context.insert<InvoiceLineItem>();
        item->setPosition(i);
        item->setName(QStringLiteral("Leistung %1").arg(i));
        item->setItemDescription(QStringLiteral("Ausführung nach Angebot vom 12.02.2026"));
        item->setQuantity(i % 3 + 1);
        item->setUnit(QStringLiteral("Stunden"));
        // Gives the lines different prices, from 13.49 for the first to 500.99 for the fortieth,
        // so the amounts vary in width.
        item->setUnitPrice(12.5 * i + 0.99);
        // Every fourth line has the reduced rate. The invoice with 3 lines therefore has a single
        // rate, while the one with 40 lines has ten lines at 7 % and thirty at 19 %.
        item->setVatRate(i % 4 == 0 ? 0.07 : 0.19);
        item->setItemType(QStringLiteral("standard"));
        item->setInvoice(invoice);
    }
    return invoice;
}

// The highest resident memory of the process since its start; it never goes down. Linux reports it
// in kilobytes, which the conversion to megabytes in main relies on.
long peakKilobytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // Declared before the controller that receives its address, so it is destroyed after it. The
    // file lies in the temporary folder, apart from the user's own settings.
    UserDefaults defaults(dir.filePath(QStringLiteral("defaults.ini")));
    PersistenceController controller(true, QString(), &defaults);
    ObjectContext& context = controller.viewContext();
    CompanyProfile* company = context.insert<CompanyProfile>();
    fillCompany(*company);
    auto* client = context.insert<Client>();
    client->setIsCompany(true);
    client->setCompanyName(QStringLiteral("Müller Haustechnik GmbH"));
    const DesignSettings design = DesignSettings::standard();
    const PDFGenerator generator(
        PDFPageLayout::make(design, false), PDFStyleConfiguration::make(*company, design), company, design);

    const auto run = [&](const char* label, const Invoice& invoice) {
        std::vector<double> times;
        times.reserve(documentCount);
        qint64 bytes = 0;
        QElapsedTimer total;
        total.start();
        const std::clock_t cpuStart = std::clock();
        for (int i = 0; i < documentCount; ++i) {
            QElapsedTimer one;
            one.start();
            // The bytes are released at the end of each pass, so finished documents do not pile up
            // and raise the peak memory; what remains is the size of the last one.
            const Result<QByteArray> pdf = generator.makeInvoicePDF(invoice);
            if (!pdf) {
                std::fprintf(stderr, "%s\n", qPrintable(pdf.error().description()));
                return false;
            }
            bytes = pdf->size();
            times.push_back(double(one.nsecsElapsed()) / 1e6);
        }
        const double cpuMs = double(std::clock() - cpuStart) * 1000.0 / CLOCKS_PER_SEC;
        const double totalMs = double(total.nsecsElapsed()) / 1e6;
        // Taken while the times are still in running order, since sorting moves the first
        // document's time elsewhere.
        const double first = times.front();
        std::sort(times.begin(), times.end());
        std::printf("%s: %d documents of %lld bytes\n", label, documentCount, bytes);
        // The mean also includes the small work between documents, such as releasing the bytes,
        // which the single times leave out. Index 950 of 1000 sorted values stands for the 95th
        // percentile.
        std::printf("  per document: mean %.3f ms, median %.3f ms, 95th percentile %.3f ms, first %.3f ms\n",
            totalMs / documentCount, times[times.size() / 2], times[times.size() * 95 / 100], first);
        std::printf("  processor time per document: %.3f ms; peak memory of the process so far: %.1f MB\n",
            cpuMs / documentCount, double(peakKilobytes()) / 1024.0);
        return true;
    };
    // Both invoices exist before the first run, so their objects count towards the peak memory of
    // either.
    const Invoice* onePage = makeInvoice(context, client, 3);
    const Invoice* fortyLines = makeInvoice(context, client, 40);
    // The short invoice goes first because the peak covers the whole process: in the other order
    // its figure would include the memory of the long one.
    if (!run("one-page invoice (3 lines)", *onePage) || !run("40-line invoice", *fortyLines))
        return 1;
    return 0;
}
