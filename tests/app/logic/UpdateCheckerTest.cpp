// The update-feed check against a feed server on this computer: the same or an older version is
// current, a feed that cannot be trusted or read is a failure said in German, only an https feed or
// one on this computer is asked, and versions compare by their numbers.
#include "UpdateCheckFixture.h"

#include "store/LocalizedStrings.h"

namespace {

using LocalizedStrings::text;

using UpdateChecking = UpdateCheckFixture;

TEST_F(UpdateChecking, TheSameOrAnOlderVersionIsCurrent)
{
    useFeed(m_server.url());
    for (const char* offered : { "1.9.2", "1.9", "1.8.10" }) {
        m_server.answer(QByteArray(R"({"version": ")") + offered + R"(", "url": "https://downloads.example.org/q.deb"})");
        UpdateChecker checker(*m_defaults, QStringLiteral("1.9.2"));
        EXPECT_EQ(run(checker).kind, UpdateChecker::Outcome::Kind::upToDate) << offered;
    }
}

TEST_F(UpdateChecking, AFeedThatCannotBeTrustedOrReadIsAFailure)
{
    useFeed(m_server.url());
    struct Case
    {
        QByteArray body;
        QByteArray status;
        QString reason;
    };
    const QList<Case> cases {
        { "<html>Wartung</html>", "200 OK", text(QStringLiteral("update.failed.feed")) },
        // A download over plain http would let anyone on the way swap the package.
        { R"({"version": "2.0", "url": "http://downloads.example.org/q.deb"})", "200 OK", text(QStringLiteral("update.failed.feed")) },
        { R"({"version": "2.0 beta", "url": "https://downloads.example.org/q.deb"})", "200 OK",
            text(QStringLiteral("update.failed.feed")) },
        { QByteArray(UpdateChecker::maximumFeedSize + 10, ' '), "200 OK", text(QStringLiteral("update.failed.tooLarge")) },
    };
    for (const Case& item : cases) {
        m_server.answer(item.body, item.status);
        UpdateChecker checker(*m_defaults, QStringLiteral("1.0"));
        const UpdateChecker::Outcome outcome = run(checker);
        EXPECT_EQ(outcome.kind, UpdateChecker::Outcome::Kind::failed) << item.body.left(60).toStdString();
        EXPECT_EQ(outcome.reason, item.reason) << item.body.left(60).toStdString();
    }
    m_server.answer("nicht gefunden", "404 Not Found");
    UpdateChecker checker(*m_defaults, QStringLiteral("1.0"));
    const UpdateChecker::Outcome outcome = run(checker);
    EXPECT_EQ(outcome.kind, UpdateChecker::Outcome::Kind::failed);
    EXPECT_TRUE(outcome.reason.startsWith(QStringLiteral("Die Update-Quelle war nicht erreichbar"))) << qPrintable(outcome.reason);
}

TEST_F(UpdateChecking, OnlyAnHttpsFeedOrOneOnThisComputerIsAsked)
{
    UpdateChecker checker(*m_defaults, QStringLiteral("1.0"));
    EXPECT_EQ(checker.feedURL(), std::nullopt);
    EXPECT_EQ(run(checker).kind, UpdateChecker::Outcome::Kind::noFeed);
    for (const char* refused : { "http://updates.example.org/feed.json", "ftp://updates.example.org/feed.json",
             "https://user:secret@updates.example.org/feed.json", "feed.json" }) {
        useFeed(QString::fromLatin1(refused));
        EXPECT_EQ(checker.feedURL(), std::nullopt) << refused;
    }
    useFeed(QStringLiteral("https://updates.example.org/feed.json"));
    EXPECT_EQ(checker.feedURL(), QUrl(QStringLiteral("https://updates.example.org/feed.json")));
    EXPECT_EQ(m_server.requests(), 0);
}

TEST_F(UpdateChecking, VersionsCompareByTheirNumbers)
{
    EXPECT_GT(UpdateChecker::compareVersions(QStringLiteral("1.10"), QStringLiteral("1.9")), 0);
    EXPECT_EQ(UpdateChecker::compareVersions(QStringLiteral("1.0"), QStringLiteral("1")), 0);
    EXPECT_GT(UpdateChecker::compareVersions(QStringLiteral("2.0.1"), QStringLiteral("2.0")), 0);
    EXPECT_LT(UpdateChecker::compareVersions(QStringLiteral("0.9.9"), QStringLiteral("1.0")), 0);
}

} // namespace
