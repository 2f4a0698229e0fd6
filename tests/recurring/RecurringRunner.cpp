// A second process for the recurring tests: runs the schedule of the main company against a store
// file that another process runs it against at the same time.
//   recurring_runner <store> <now: seconds since 2001>
// reads its templates, prints "ready", waits for a line on its input, runs once and prints
// "generated <count>".
#include "recurring/RecurringInvoiceScheduler.h"

#include "company/CompanyDirectory.h"
#include "model/Entities.h"
#include "model/PersistenceController.h"
#include "store/UserDefaults.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return 2;
    QTemporaryDir settings;
    UserDefaults defaults(settings.filePath(QStringLiteral("defaults.ini")));
    PersistenceController controller(false, args.at(1), &defaults);
    if (controller.loadState()->error())
        return 3;
    ObjectContext& context = controller.viewContext();
    CompanyProfile* company = CompanyDirectory::profile(CompanyScope::main(), context);
    if (!company)
        return 4;
    RecurringInvoiceScheduler scheduler(context, defaults);
    scheduler.setCalendar(RecurrenceCalendar(QTimeZone("Europe/Berlin")));
    InvoiceArchiving archiving;
    archiving.build = [](Invoice& invoice, const CompanyProfile&, const Date&) -> Status {
        invoice.setDocumentArchiveData(QByteArrayLiteral("archive"));
        return {};
    };
    scheduler.setArchiving(archiving);
    // Both processes read their templates before either saves: the test lets both go at once when
    // both have said so.
    (void)context.fetch(RecurringInvoice::fetchRequest());
    std::printf("ready\n");
    std::fflush(stdout);
    char go[16];
    if (!std::fgets(go, sizeof go, stdin))
        return 6;
    const RecurringInvoiceScheduler::RunResult result = scheduler.run(*company, Date(args.at(2).toDouble()));
    if (result.failure)
        return 5;
    std::printf("generated %lld\n", qlonglong(result.generated.size()));
    std::fflush(stdout);
    return 0;
}
