// Several processes claim numbers from one counter database at the same time.
#include "PostgresTestServer.h"

#include "numbering/authority/CasNumberAuthority.h"
#include "numbering/authority/PostgresCounterStore.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>

#include <gtest/gtest.h>

// Starts several runner processes that each claim numbers for the same record and print them, then
// merges their output. Separate processes share no memory, so the database alone can keep the
// numbers apart.
TEST(ManyProcessClaims, NoTwoProcessesEverGetTheSameNumber)
{
    PostgresTestServer* server = nullptr;
    TALLWICK_REQUIRE_POSTGRES(server);
    const CounterDatabase database = server->database();
    // An empty database: the processes also race to create the table.
    ASSERT_TRUE(server->execute(QStringLiteral("DROP TABLE IF EXISTS document_number_counter")));
    constexpr int processes = 5;
    constexpr int claimsEach = 2000;

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The runner reads the password from this variable and takes the rest as arguments. The system
    // environment is kept as its base.
    environment.insert(QStringLiteral("TALLWICK_COUNTER_PASSWORD"), server->password());
    std::vector<std::unique_ptr<QProcess>> runners;
    for (int i = 0; i < processes; ++i) {
        auto runner = std::make_unique<QProcess>();
        runner->setProcessEnvironment(environment);
        // start does not wait for the process to finish, so all runners are under way before the
        // first one is waited for below.
        runner->start(QStringLiteral(COUNTER_CLAIM_RUNNER_PATH),
            { database.host, QString::number(database.port), database.database, database.user,
                QString::number(claimsEach) });
        runners.push_back(std::move(runner));
    }
    QSet<qint64> seen;
    int total = 0;
    for (auto& runner : runners) {
        ASSERT_TRUE(runner->waitForFinished(240000));
        ASSERT_EQ(runner->exitCode(), 0) << runner->readAllStandardError().toStdString();
        const QList<QByteArray> lines = runner->readAllStandardOutput().split('\n');
        for (const QByteArray& line : lines) {
            // Each number ends with a newline, so splitting leaves an empty last piece.
            if (line.isEmpty())
                continue;
            ++total;
            EXPECT_FALSE(seen.contains(line.toLongLong())) << "number " << line.toStdString() << " handed out twice";
            seen.insert(line.toLongLong());
        }
    }
    EXPECT_EQ(total, processes * claimsEach);
    // total counts printed lines and seen counts distinct numbers. With 5 × 2000 claims both must
    // be 10000; a number given out twice would leave seen smaller.
    EXPECT_EQ(seen.size(), processes * claimsEach);
    // Every claim landed once: the numbers are exactly 1 … n and the counter stands at n.
    EXPECT_EQ(*std::min_element(seen.begin(), seen.end()), 1);
    // 10000 distinct whole numbers between 1 and 10000 leave no room for a gap.
    EXPECT_EQ(*std::max_element(seen.begin(), seen.end()), processes * claimsEach);
    auto store = std::make_shared<PostgresCounterStore>(database, server->password());
    // The name and year must match those the runner passes to claimNext, or a different record
    // would be loaded.
    const auto loaded = store->load(CasNumberAuthority::recordName(QStringLiteral("invoice"), 2025));
    ASSERT_TRUE(std::holds_alternative<LoadedCounter>(loaded));
    EXPECT_EQ(std::get<LoadedCounter>(loaded).value, processes * claimsEach);
}
