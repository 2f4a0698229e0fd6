// A second process for the store tests: writes to a store file while the test process watches.
//   store_writer <store> rename <invoice-id> <number>   changes one invoice's number and exits
//   store_writer <store> loop                            inserts invoices one save at a time, printing
//                                                        "saved <n> <id>" after each completed save
#include "model/Entities.h"
#include "model/PersistenceController.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    QTemporaryDir settings;
    UserDefaults defaults(settings.filePath(QStringLiteral("defaults.ini")));
    PersistenceController controller(false, args.at(1), &defaults);
    if (controller.loadState()->error())
        return 3;
    ObjectContext &context = controller.viewContext();
    if (args.at(2) == QLatin1String("rename") && args.size() == 5) {
        auto found = context.fetch<Invoice>(
            Invoice::fetchRequest().where(Predicate::equal(QStringLiteral("id"), QUuid::fromString(args.at(3)))));
        if (!found || found.value().size() != 1)
            return 4;
        found.value().first()->setInvoiceNumber(args.at(4));
        return context.saveIfChanged().ok() ? 0 : 5;
    }
    if (args.at(2) == QLatin1String("loop")) {
        for (int n = 1;; ++n) {
            auto *invoice = context.insert<Invoice>();
            invoice->setInvoiceNumber(QStringLiteral("L-%1").arg(n));
            // Enough bytes per save that a kill often lands inside a write.
            invoice->setFooterNote(QString(4000, QLatin1Char('x')));
            if (!context.saveIfChanged().ok())
                return 6;
            std::printf("saved %d %s\n", n, qPrintable(invoice->id().toString(QUuid::WithoutBraces)));
            std::fflush(stdout);
        }
    }
    return 2;
}
