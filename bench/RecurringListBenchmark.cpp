// Measures the recurring list on a generated company of 2,000 templates (mixed intervals, lead
// days, end dates, some switched off or without client, names with numbers): the order the list
// computes on every redraw (the live templates sorted by upcoming invoice, creation day of the
// next invoice, name, creation and id), repeated 200 times. Prints median, 95th percentile and
// worst in milliseconds;
// the list redraws within a frame when the worst stays under 16 ms.
//   recurring_list_benchmark
#include "recurring/RecurringListModel.h"

#include "company/scope/CompanyScope.h"
#include "model/Client.h"
#include "model/PersistenceController.h"
#include "model/RecurringInvoice.h"
#include "model/RecurringTemplateOrder.h"
#include "store/Date.h"
#include "store/ObjectContext.h"
#include "store/UserDefaults.h"

#include "BenchFigures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int templateCount = 2000;
constexpr int redraws = 200;

void fill(ObjectContext& context)
{
    QList<Client*> clients;
    for (int i = 0; i < 50; ++i) {
        auto* client = context.insert<Client>();
        client->setIsCompany(true);
        client->setCompanyName(QStringLiteral("Kunde %1 GmbH").arg(i + 1));
        clients.append(client);
    }
    const char* const intervals[] = { "weekly", "monthly", "quarterly", "yearly", "monthly" };
    const char* const names[] = { "Wartungsvertrag", "Miete Lager", "Hosting", "Lizenz", "Reinigung" };
    const Date base = Date::fromUnixSeconds(1735732800.0); // 1 January 2025, 12:00 UTC
    for (int i = 0; i < templateCount; ++i) {
        auto* recurring = context.insert<RecurringInvoice>();
        recurring->setName(QStringLiteral("%1 %2").arg(QString::fromUtf8(names[i % 5])).arg(i % 400 + 1));
        recurring->setIntervalRaw(QString::fromUtf8(intervals[i % 5]));
        recurring->setStartDate(base.addingDays(i % 365));
        recurring->setNextGenerationDate(base.addingDays(180 + (i * 7) % 200));
        if (i % 3 == 0) {
            recurring->setServicePeriodModeRaw(QStringLiteral("currentPeriod"));
            recurring->setLeadDays(i % 40);
        }
        if (i % 11 == 0)
            recurring->setEndDate(base.addingDays(200));
        if (i % 13 == 0)
            recurring->setIsActive(false);
        if (i % 17 != 0)
            recurring->setClient(clients.at(i % clients.size()));
        recurring->setCreatedAt(base.addingSeconds(i % 500));
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir scratch;
    UserDefaults defaults(scratch.filePath(QStringLiteral("defaults.ini")));
    PersistenceController controller(false, scratch.filePath(QStringLiteral("Tallwick.sqlite")), &defaults);
    if (controller.loadState()->error()) {
        std::fprintf(stderr, "store did not load\n");
        return 1;
    }
    ObjectContext& context = controller.viewContext();
    fill(context);
    if (!context.saveIfChanged().ok()) {
        std::fprintf(stderr, "save failed\n");
        return 1;
    }
    RecurringListModel model(context, CompanyScope::main());
    if (model.rowCount() != templateCount) {
        std::fprintf(stderr, "the list shows %d templates\n", model.rowCount());
        return 1;
    }
    const QList<RecurringInvoice*> templates = model.visibleItems();
    std::vector<double> times;
    for (int i = 0; i < redraws; ++i) {
        QList<RecurringInvoice*> shuffled = templates;
        std::rotate(shuffled.begin(), shuffled.begin() + (i * 37) % shuffled.size(), shuffled.end());
        QElapsedTimer timer;
        timer.start();
        const QList<RecurringInvoice*> ordered = RecurringListModel::ordered(shuffled);
        times.push_back(timer.nsecsElapsed() / 1e6);
        if (ordered.size() != templateCount)
            return 1;
        if (i == 0) {
            // The keyed sort must give exactly the order of the list rule.
            QList<RecurringInvoice*> byRule = shuffled;
            std::sort(byRule.begin(), byRule.end(),
                [](const RecurringInvoice* a, const RecurringInvoice* b) { return RecurringTemplateOrder::listOrder(*a, *b); });
            if (byRule != ordered) {
                std::fprintf(stderr, "the list order differs from the rule\n");
                return 1;
            }
        }
    }
    std::printf("%d templates, %d redraws\n", templateCount, redraws);
    BenchFigures::print("recurring list order", BenchFigures::of(times));
    return 0;
}
