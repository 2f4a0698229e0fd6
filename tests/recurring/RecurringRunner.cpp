// A second process for the recurring tests: runs the schedule of the main company against a store
// file that another process runs it against at the same time.
//   recurring_runner <store> <now: seconds since 2001> <start: unix milliseconds>
// waits until the start moment, runs once and prints "generated <count>".
#include "recurring/RecurringInvoiceScheduler.h"

#include "company/CompanyDirectory.h"
#include "model/Entities.h"
#include "model/PersistenceController.h"
#include "store/UserDefaults.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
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
    // Both processes read their templates before either saves.
    (void)context.fetch(RecurringInvoice::fetchRequest());
    const qint64 start = args.at(3).toLongLong();
    while (QDateTime::currentMSecsSinceEpoch() < start)
        QThread::msleep(2);
    const RecurringInvoiceScheduler::RunResult result = scheduler.run(*company, Date(args.at(2).toDouble()));
    if (result.failure)
        return 5;
    std::printf("generated %lld\n", qlonglong(result.generated.size()));
    std::fflush(stdout);
    return 0;
}
