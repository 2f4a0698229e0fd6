// Two processes running the schedule against one store at the same moment generate every due date
// once between them.
#include "RecurringTestSupport.h"

#include "recurring/RecurringSchedule.h"

#include "store/ObjectContext.h"

#include <QProcess>
#include <QSet>

#include <memory>
#include <vector>

class TwoProcessesTest : public RecurringTest
{ };

TEST_F(TwoProcessesTest, EveryDueDateIsGeneratedOnceAcrossProcesses)
{
    constexpr int templates = 24;
    constexpr int missedDates = 6;
    QList<QUuid> ids;
    for (int i = 0; i < templates; ++i) {
        // Every fourth template issues its invoices, which saves in the middle of a run.
        RecurringInvoice* recurring = addTemplate({ .start = at(2025, 1, 1 + i), .autoSend = i % 4 == 0,
            .name = QStringLiteral("Vertrag %1").arg(i + 1) });
        ids.append(recurring->id());
    }
    const Date now = at(2025, 6, 28, 9);

    // A run that keeps meeting the other process's saves leaves the rest to a later run.
    int printed = 0;
    for (int round = 0; round < 3; ++round) {
        std::vector<std::unique_ptr<QProcess>> runners;
        for (int i = 0; i < 2; ++i) {
            auto& runner = runners.emplace_back(std::make_unique<QProcess>());
            runner->start(QStringLiteral(RECURRING_RUNNER_PATH),
                { storePath(), QString::number(now.secondsSinceReference(), 'f', 3) });
        }
        // Each has read its templates; both are let go at the same moment.
        for (const auto& runner : runners) {
            while (!runner->canReadLine())
                ASSERT_TRUE(runner->waitForReadyRead(120000)) << runner->readAllStandardError().constData();
            ASSERT_EQ(runner->readLine().trimmed(), QByteArrayLiteral("ready"));
        }
        for (const auto& runner : runners)
            runner->write("go\n");
        for (const auto& runner : runners) {
            ASSERT_TRUE(runner->waitForFinished(120000));
            EXPECT_EQ(runner->exitCode(), 0) << runner->readAllStandardError().constData();
            const QString out = QString::fromUtf8(runner->readAllStandardOutput()).trimmed();
            ASSERT_TRUE(out.startsWith(QStringLiteral("generated "))) << qPrintable(out);
            printed += out.section(QLatin1Char(' '), 1).toInt();
        }
    }
    EXPECT_EQ(printed, templates * missedDates) << "the runs reported invoices that were not kept";

    view().refreshAllObjects();
    int total = 0;
    for (const QUuid& id : std::as_const(ids)) {
        FetchRequest request = RecurringInvoice::fetchRequest();
        request.where(Predicate::equal(QStringLiteral("id"), id));
        RecurringInvoice* recurring = view().fetchFirst<RecurringInvoice>(request);
        ASSERT_NE(recurring, nullptr);
        const QList<QDate> days = generatedDays(*recurring);
        EXPECT_EQ(days.size(), missedDates) << qPrintable(recurring->name());
        EXPECT_EQ(QSet<QDate>(days.cbegin(), days.cend()).size(), days.size())
            << qPrintable(recurring->name()) << " has a due date twice";
        total += int(days.size());
    }
    EXPECT_EQ(total, templates * missedDates);
}
