// Two processes issuing against one store file at the same time never hand out one number twice.
#include "IssuingTestSupport.h"

#include "model/Entities.h"
#include "store/ObjectContext.h"

#include <QDate>
#include <QProcess>
#include <QSet>

// Starts the runner program twice on the same store file, waits for both and then reads the issued
// invoices back to compare their numbers. Both must be running before the first is waited for, or
// they would issue one after the other and never compete. The path of the runner is a string fixed
// when the test is built.
TEST_F(IssuingTest, TwoProcessesIssuingAtOnceNeverShareANumber)
{
    constexpr int perProcess = 25;
    QList<QProcess*> runners;
    for (int i = 0; i < 2; ++i) {
        auto* runner = new QProcess();
        runner->start(QStringLiteral(ISSUING_RUNNER_PATH), { storePath(), QString::number(perProcess) });
        runners.append(runner);
    }
    QStringList printed;
    for (QProcess* runner : runners) {
        ASSERT_TRUE(runner->waitForFinished(120000));
        EXPECT_EQ(runner->exitCode(), 0) << runner->readAllStandardError().constData();
        printed += QString::fromUtf8(runner->readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        delete runner;
    }
    ASSERT_EQ(printed.size(), 2 * perProcess);

    // The other processes wrote behind this view's back, so objects it already holds are refreshed
    // before the fetch.
    view().refreshAllObjects();
    FetchRequest request = Invoice::fetchRequest();
    request.where(Predicate::equal(QStringLiteral("statusRaw"), QStringLiteral("sent")));
    const Result<QList<Invoice*>> issued = view().fetch<Invoice>(request);
    ASSERT_TRUE(issued.ok());
    QSet<QString> numbers;
    for (const Invoice* invoice : issued.value())
        numbers.insert(invoice->invoiceNumber());
    EXPECT_EQ(issued.value().size(), 2 * perProcess);
    // The set drops repeats: 50 invoices with one shared number would leave 49 entries.
    EXPECT_EQ(numbers.size(), 2 * perProcess) << "a number was handed out twice";
    // The runners number with the real clock: one gapless run of the current year.
    const int year = QDate::currentDate().year();
    for (int n = 1; n <= 2 * perProcess; ++n)
        EXPECT_TRUE(numbers.contains(QStringLiteral("RE-%1-%2").arg(year).arg(n, 3, 10, QLatin1Char('0')))) << n;
    EXPECT_EQ(counter(QStringLiteral("invoice"), year), 2 * perProcess);
}
