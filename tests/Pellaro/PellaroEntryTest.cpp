// The package's entry points for the host: configuration, refresh of answers and sending without
// the screens.
#include "FeedbackTestServer.h"
#include "PellaroTestSupport.h"

#include "Pellaro/FeedbackResponseTracker.h"
#include "Pellaro/Pellaro.h"
#include "Pellaro/UserIdentifier.h"

#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace PellaroTest;

namespace {

// Drives the package's static entry points against a local HTTP server. A submission or a refresh
// takes the user identifier from the keyring below and then reaches the server, whose recorded
// requests the tests read back. The entry points, the tracker and the identifier source are shared
// by the whole process, so SetUp gives them fresh state before each test. Each test calls
// configure() itself where it needs it, because one of them checks the state without it.
class FixedKeyring : public IdentifierKeyring
{
public:
    // Answers from the event loop through a zero timer, so callers must wait and cannot count on
    // the identifier when the call returns.
    void read(const QString&, ReadDone done) override { QTimer::singleShot(0, [done] { done(ReadState::found, QStringLiteral("USER-7")); }); }
    void write(const QString&, const QString&, WriteDone done) override { done(true); }
};

class PellaroEntryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.isListening());
        Pellaro::resetForTests();
        // New settings in the temporary folder keep seen marks of other tests out, so an answered
        // item starts as unread.
        FeedbackResponseTracker::shared().resetForTests(
            std::make_unique<QSettings>(folder.filePath(QStringLiteral("s.ini")), QSettings::IniFormat));
        UserIdentifier::shared().reset(std::make_unique<FixedKeyring>());
        // A POST gets 201 with one created item. Any other request counts as a list request and
        // gets one answered item of the kind named in its query.
        server.setHandler([](const RecordedRequest& request) {
            if (request.method == "POST")
                return FeedbackTestServer::json(201, QJsonDocument(QJsonObject { { QStringLiteral("item"), itemJson("n") } }).toJson());
            const bool bug = request.target.contains("kind=bug");
            FeedbackItem answeredItem = answered(item(bug ? "b" : "w", bug ? FeedbackKind::bug : FeedbackKind::wish), 50);
            return FeedbackTestServer::json(200, listBody(QList<FeedbackItem> { answeredItem }));
        });
    }
    void TearDown() override { Pellaro::resetForTests(); }

    // Sends one item, waits for the result and returns the body of the last request the server
    // recorded, so several calls in one test each read their own. Needs configure() first; an
    // empty object means that nothing arrived.
    QJsonObject submit(FeedbackKind kind, const std::optional<QString>& email, const std::optional<FeedbackMetadata>& metadata)
    {
        const auto result = await<PellaroResult<FeedbackItem>>([&](auto done) {
            Pellaro::submit(kind, QStringLiteral("  Titel "), QStringLiteral("Text"), email, metadata, &context, done);
        });
        // A timeout leaves the result empty, so that is tested before ok().
        EXPECT_TRUE(result && result->ok());
        return server.requests().isEmpty() ? QJsonObject() : QJsonDocument::fromJson(server.requests().back().body).object();
    }

    QTemporaryDir folder;
    QObject context;
    FeedbackTestServer server;
};

TEST_F(PellaroEntryTest, NothingIsSentBeforeConfiguration)
{
    const auto result = await<PellaroResult<FeedbackItem>>(
        [&](auto done) { Pellaro::submit(FeedbackKind::bug, QStringLiteral("abc"), QStringLiteral("abc"), {}, {}, &context, done); });
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->error(), PellaroError::notConfigured());
    bool refreshed = false;
    Pellaro::refreshResponses([&refreshed] { refreshed = true; });
    // Checked without running the event loop: unconfigured, the callback has to run before
    // refreshResponses() returns.
    EXPECT_TRUE(refreshed);
    const auto id = await<std::optional<QString>>([&](auto done) { Pellaro::userId(&context, done); });
    ASSERT_TRUE(id.has_value());
    // The outer optional says that an answer came, the inner one that it holds no identifier.
    EXPECT_FALSE(id->has_value());
    TestSupport::deliverQueued();
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(PellaroEntryTest, AWishNeverCarriesMetadataAndABugCarriesTheCurrentOne)
{
    Pellaro::configure(QStringLiteral("key"), server.baseURL());
    FeedbackMetadata given;
    given.appVersion = QStringLiteral("9.9");
    const QJsonObject wish = submit(FeedbackKind::wish, std::nullopt, given);
    EXPECT_FALSE(wish.contains(QStringLiteral("metadata")));
    EXPECT_FALSE(wish.contains(QStringLiteral("email")));
    EXPECT_EQ(wish.value(QStringLiteral("title")).toString(), QStringLiteral("  Titel ")) << "headless texts go untrimmed";
    EXPECT_EQ(wish.value(QStringLiteral("userId")).toString(), QStringLiteral("USER-7"));

    const QJsonObject bug = submit(FeedbackKind::bug, QString(), std::nullopt);
    EXPECT_EQ(bug.value(QStringLiteral("metadata")).toObject().value(QStringLiteral("locale")).toString(), QStringLiteral("de-DE"));
    EXPECT_TRUE(bug.value(QStringLiteral("metadata")).toObject().contains(QStringLiteral("osVersion")));
    // An empty address is not the same as none: QString() is sent as an empty text, while
    // std::nullopt above leaves the field out.
    EXPECT_EQ(bug.value(QStringLiteral("email")), QJsonValue(QString()));

    const QJsonObject bugWithGiven = submit(FeedbackKind::bug, std::nullopt, given);
    // Compares the whole object, so a field mixed in from the current metadata would fail here.
    EXPECT_EQ(bugWithGiven.value(QStringLiteral("metadata")).toObject(), given.toJson());
}

TEST_F(PellaroEntryTest, RefreshFetchesTheShownKindsAndCountsUnreadAnswers)
{
    PellaroConfiguration bugsOnly = configuration(server.baseURL());
    bugsOnly.showsWishes = false;
    Pellaro::configure(bugsOnly);
    EXPECT_EQ(Pellaro::unreadCount(), 0);
    bool refreshed = false;
    Pellaro::refreshResponses([&refreshed] { refreshed = true; });
    ASSERT_TRUE(TestSupport::waitUntil([&refreshed] { return refreshed; }));
    ASSERT_EQ(server.requests().size(), 1);
    // With wishes hidden, the one request asks for bugs and carries the keyring's identifier.
    EXPECT_TRUE(server.requests().front().target.contains("kind=bug&userId=USER-7"));
    EXPECT_EQ(Pellaro::unreadCount(), 1);
    // Within 15 minutes the next window activation sends nothing.
    refreshed = false;
    Pellaro::refreshResponses([&refreshed] { refreshed = true; });
    // The callback runs for a throttled refresh too, so a caller may wait for it either way.
    ASSERT_TRUE(TestSupport::waitUntil([&refreshed] { return refreshed; }));
    EXPECT_EQ(server.requests().size(), 1);
}

} // namespace
