// A second process for the dashboard's share tests: computes or keeps the shares of a store file
// while the test process saves to it.
//   dashboard_shares_writer <store> complete   prints "begun", computes the main company's shares
//                                              once and prints "done"
#include "reports/DashboardShareComputation.h"
#include "reports/DashboardShares.h"

#include "model/PersistenceController.h"
#include "store/ObjectContext.h"
#include "store/UserDefaults.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3 || args.at(2) != QLatin1String("complete"))
        return 2;
    QTemporaryDir settings;
    UserDefaults defaults(settings.filePath(QStringLiteral("defaults.ini")));
    PersistenceController controller(false, args.at(1), &defaults);
    if (controller.loadState()->error())
        return 3;
    PersistentStore& store = controller.container().store();
    DashboardShares::install(store);
    std::printf("begun\n");
    std::fflush(stdout);
    if (const Status completed = DashboardShareComputation::completeOnOwnContext(store, CompanyScope::main()); !completed) {
        std::fprintf(stderr, "%s\n", qPrintable(completed.error().fullDescription()));
        return 4;
    }
    std::printf("done\n");
    std::fflush(stdout);
    return 0;
}
