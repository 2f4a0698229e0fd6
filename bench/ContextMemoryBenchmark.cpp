// Measures the memory of objects that one context makes and drops while it lives: 50,000 invoices
// with one line each, made and dropped in rounds of 1,000, once saved and deleted again and once
// deleted before they were saved, in a context that lives on (as the interface's view context does)
// beside one that is reset after every round. Prints the resident memory of the process before and
// after each run, after handing freed memory back to the system, and the difference.
//   context_memory_benchmark
#include "BenchSupport.h"

#include <QCoreApplication>
#include <QFile>

#include <malloc.h>

#include <cstdio>

namespace {

constexpr int objectCount = 50000;
constexpr int roundSize = 1000;

double residentMegabytes()
{
    malloc_trim(0);
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? double(fields.at(1).toLong()) * 4096 / (1024 * 1024) : -1;
}

// Makes and drops the invoices round by round; false when a save fails.
bool makeAndDrop(ObjectContext& context, bool saveFirst, bool resetEachRound)
{
    for (int made = 0; made < objectCount; made += roundSize) {
        QList<Invoice*> invoices;
        for (int i = 0; i < roundSize; ++i) {
            auto* invoice = context.insert<Invoice>();
            invoice->setInvoiceNumber(QStringLiteral("RE-%1").arg(made + i));
            BenchSupport::addSingleLine(context, invoice, 100, 0.19);
            invoices.append(invoice);
        }
        if (saveFirst && !BenchSupport::saveGenerated(context))
            return false;
        for (Invoice* invoice : std::as_const(invoices))
            context.deleteObject(invoice);
        if (!BenchSupport::saveGenerated(context))
            return false;
        if (resetEachRound)
            context.reset();
        // The event loop turns between rounds, as in the application: the notices of the saves go out.
        QCoreApplication::processEvents();
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::printf(
        "%d invoices with one line each, made and dropped in rounds of %d (resident memory)\n", objectCount, roundSize);
    std::printf("%-46s %10s %10s %10s\n", "", "before", "after", "growth");
    for (const bool saveFirst : { true, false }) {
        for (const bool reset : { false, true }) {
            BenchSupport::ScratchStore scratch;
            PersistenceController controller(false, scratch.storePath(), &scratch.defaults);
            if (controller.loadState()->error())
                return 2;
            ObjectContext& context = controller.viewContext();
            const double before = residentMegabytes();
            if (!makeAndDrop(context, saveFirst, reset))
                return 3;
            const double after = residentMegabytes();
            const QString label = QStringLiteral("%1, %2").arg(
                saveFirst ? QStringLiteral("saved, then deleted") : QStringLiteral("deleted unsaved"),
                reset ? QStringLiteral("context reset") : QStringLiteral("context lives on"));
            std::printf("%-46s %7.1f MB %7.1f MB %7.1f MB\n", qPrintable(label), before, after, after - before);
        }
    }
    return 0;
}
