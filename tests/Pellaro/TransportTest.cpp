// How the feedback client treats its connection: only https leaves the machine, certificates are
// checked, the key never follows a redirect elsewhere, and slow servers end in a network failure.
#include "FeedbackTestServer.h"
#include "PellaroTestSupport.h"

#include "Pellaro/APIClient.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace PellaroTest;

namespace {

using ListResult = PellaroResult<QList<FeedbackItem>>;

ListResult listWith(const APIClient& client, QObject& context)
{
    auto answer = await<ListResult>([&](auto done) { client.list(FeedbackKind::wish, QStringLiteral("U"), &context, done); }, 20000);
    EXPECT_TRUE(answer.has_value());
    return answer ? *answer : ListResult(PellaroError::decoding());
}

struct BaseCase
{
    const char* url;
    bool allowed;
};

class BaseURLTest : public ::testing::TestWithParam<BaseCase>
{
};

TEST_P(BaseURLTest, OnlyHttpsOrLoopbackHttp)
{
    EXPECT_EQ(APIClient::isAllowedBase(QUrl(QString::fromLatin1(GetParam().url))), GetParam().allowed) << GetParam().url;
}

INSTANTIATE_TEST_SUITE_P(Bases, BaseURLTest,
    ::testing::Values(BaseCase { "https://feedback.example/", true }, BaseCase { "http://127.0.0.1:8080/", true },
        BaseCase { "http://[::1]:8080/", true }, BaseCase { "http://localhost/", true },
        BaseCase { "http://feedback.example/", false }, BaseCase { "ftp://feedback.example/", false },
        BaseCase { "https://user:pw@feedback.example/", false }, BaseCase { "feedback.example", false }));

TEST(Transport, PlainHttpToAnotherHostSendsNothingAndFailsWithNetwork)
{
    QObject context;
    FeedbackTestServer server;
    const APIClient client(configuration(QUrl(QStringLiteral("http://feedback.invalid/"))));
    EXPECT_EQ(listWith(client, context).error(), PellaroError::network());
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST(Transport, AKeyWithALineBreakIsNeverSent)
{
    QObject context;
    FeedbackTestServer server;
    server.setHandler([](const RecordedRequest&) { return FeedbackTestServer::json(200, R"({"items":[]})"); });
    const APIClient client(configuration(server.baseURL(), QStringLiteral("abc\r\nX-Injected: 1")));
    EXPECT_EQ(listWith(client, context).error(), PellaroError::network());
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST(Transport, AnUntrustedCertificateFailsWithNetwork)
{
    QObject context;
    FeedbackTestServer server(true);
    ASSERT_TRUE(server.isListening());
    server.setHandler([](const RecordedRequest&) { return FeedbackTestServer::json(200, R"({"items":[]})"); });
    const APIClient client(configuration(server.baseURL()));
    EXPECT_EQ(listWith(client, context).error(), PellaroError::network());
    // The handshake failed before any request was read.
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST(Transport, ARedirectToAnotherOriginIsNotFollowed)
{
    QObject context;
    FeedbackTestServer elsewhere;
    elsewhere.setHandler([](const RecordedRequest&) { return FeedbackTestServer::json(200, R"({"items":[]})"); });
    FeedbackTestServer server;
    const QByteArray target = elsewhere.baseURL().toString().toLatin1() + "api/v1/feedback";
    server.setHandler([target](const RecordedRequest&) {
        CannedResponse moved = FeedbackTestServer::json(307, {});
        moved.headers.append({ "Location", target });
        return moved;
    });
    const APIClient client(configuration(server.baseURL()));
    EXPECT_EQ(listWith(client, context).error(), PellaroError::network());
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_TRUE(elsewhere.requests().isEmpty()) << "the key travelled to another origin";
}

TEST(Transport, ARedirectWithinTheServerKeepsTheKey)
{
    QObject context;
    FeedbackTestServer server;
    server.setHandler([](const RecordedRequest& request) {
        if (request.target.startsWith("/new/"))
            return FeedbackTestServer::json(200, R"({"items":[]})");
        CannedResponse moved = FeedbackTestServer::json(308, {});
        moved.headers.append({ "Location", "/new" + request.target });
        return moved;
    });
    const APIClient client(configuration(server.baseURL(), QStringLiteral("K")));
    EXPECT_TRUE(listWith(client, context).ok());
    // Qt's HTTP layer may write a GET a second time on the connection the redirect came over (a
    // read is safe to repeat, and it never does so with a POST): the first target may come twice,
    // the redirected one comes once.
    QByteArrayList targets;
    for (const RecordedRequest& request : server.requests())
        targets.append(request.target);
    const QByteArray first = "/api/v1/feedback?kind=wish&userId=U";
    ASSERT_EQ(targets.count("/new" + first), 1) << targets.join(", ").toStdString();
    EXPECT_EQ(targets.count(first) + 1, targets.size()) << targets.join(", ").toStdString();
    for (const RecordedRequest& request : server.requests())
        EXPECT_EQ(request.headers.value("authorization"), "Bearer K") << request.target.constData();
}

TEST(Transport, AStalledServerFailsWithNetworkAfterTheStallLimit)
{
    QObject context;
    FeedbackTestServer server;
    server.setHandler([](const RecordedRequest&) {
        CannedResponse response;
        response.stall = true;
        return response;
    });
    APIClient client(configuration(server.baseURL()));
    EXPECT_EQ(client.limits().stallMilliseconds, 20000);
    // An overall deadline far past the test's own time limit: only the stall limit can end the call.
    client.setLimits({ 400, 3600 * 1000, 1 << 20 });
    EXPECT_EQ(listWith(client, context).error(), PellaroError::network());
}

TEST(Transport, ATricklingServerIsStoppedByTheOverallDeadline)
{
    QObject context;
    FeedbackTestServer server;
    server.setHandler([](const RecordedRequest&) {
        CannedResponse response;
        response.trickle = true;
        return response;
    });
    APIClient client(configuration(server.baseURL()));
    // Bytes keep coming within the stall limit, so only the deadline ends it.
    client.setLimits({ 1000, 1500, 1 << 20 });
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(listWith(client, context).error(), PellaroError::network());
    // Not before the deadline; a trickle past it would run into the test's own time limit.
    EXPECT_GE(clock.elapsed(), 1400);
}

TEST(Transport, AnOversizedAnswerIsCutOff)
{
    QObject context;
    FeedbackTestServer server;
    server.setHandler([](const RecordedRequest&) { return FeedbackTestServer::json(200, QByteArray(4096, ' ') + R"({"items":[]})"); });
    APIClient client(configuration(server.baseURL()));
    client.setLimits({ 20000, 60000, 1024 });
    EXPECT_EQ(listWith(client, context).error(), PellaroError::network());
}

} // namespace
