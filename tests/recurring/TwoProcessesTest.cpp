// Two processes running the schedule against one store at the same moment generate every due date
// once between them.
#include "RecurringTestSupport.h"

#include "recurring/RecurringSchedule.h"

#include "store/ObjectContext.h"

#include <QProcess>
#include <QSet>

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
        const qint64 start = QDateTime::currentMSecsSinceEpoch() + 1500;
        QList<QProcess*> runners;
        for (int i = 0; i < 2; ++i) {
            auto* runner = new QProcess();
            runner->start(QStringLiteral(RECURRING_RUNNER_PATH),
                { storePath(), QString::number(now.secondsSinceReference(), 'f', 3), QString::number(start) });
            runners.append(runner);
        }
        for (QProcess* runner : runners) {
            ASSERT_TRUE(runner->waitForFinished(120000));
            EXPECT_EQ(runner->exitCode(), 0) << runner->readAllStandardError().constData();
            const QString out = QString::fromUtf8(runner->readAllStandardOutput()).trimmed();
            printed += out.section(QLatin1Char(' '), 1).toInt();
            delete runner;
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
