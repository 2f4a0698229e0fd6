// The feedback client against a server on 127.0.0.1: what goes on the wire and how every answer and
// failure reaches the caller.
#include "FeedbackTestServer.h"
#include "PellaroTestSupport.h"

#include "Pellaro/APIClient.h"
#include "Pellaro/PellaroStrings.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace PellaroTest;

namespace {

using ListResult = PellaroResult<QList<FeedbackItem>>;

// Runs the client's asynchronous calls against a local test server and compares both the recorded
// requests and the results handed to the callback. A test sets a handler that builds the response,
// makes a call through await, and gets an optional that holds the result once the callback has
// run. GoogleTest builds a new fixture for each test, so recorded requests start from none and a
// handler never carries over. The parameterized suites derived from this fixture run one body over
// a table of broken items or refused answers. Date parsing, JSON conversion and error texts are
// tested directly, without a request.
class APIClientTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp keeps the test body from running, so a server that could not open
    // its port shows up here and not as a string of network errors.
    void SetUp() override { ASSERT_TRUE(server.isListening()); }

    // If no answer arrives, the expectation records the failure and a made-up server error with
    // code "none" is returned, so callers can go on to check ok() without dereferencing an empty
    // optional.
    ListResult list(const APIClient& client, FeedbackKind kind = FeedbackKind::wish, const QString& user = QStringLiteral("U-1"))
    {
        auto answer = await<ListResult>([&](auto done) { client.list(kind, user, &context, done); });
        EXPECT_TRUE(answer.has_value());
        return answer ? *answer : ListResult(PellaroError::server(QStringLiteral("none"), {}));
    }
    // The handler captures the response by value, so it does not depend on the lifetime of the
    // argument. The client is a temporary that lives to the end of the return expression, which
    // covers the whole wait inside list().
    ListResult listAnswering(const CannedResponse& response)
    {
        server.setHandler([response](const RecordedRequest&) { return response; });
        return list(APIClient(configuration(server.baseURL())));
    }

    // Context object handed to the client's calls. It is declared before the server, so it is
    // destroyed after it.
    QObject context;
    FeedbackTestServer server;
};

TEST_F(APIClientTest, ListSendsKindThenUserAndBothHeaders)
{
    server.setHandler([](const RecordedRequest&) { return FeedbackTestServer::json(200, listBody(QList<QJsonObject> { itemJson("a") })); });
    const APIClient client(configuration(server.baseURL(), QStringLiteral("secret-key")));
    // The ampersand in the user id has to arrive as %26; left raw, it would end the userId value
    // and start another query parameter.
    const ListResult result = list(client, FeedbackKind::bug, QStringLiteral("6F1C1C1A-0000-4000-8000-00000000A&B"));
    ASSERT_TRUE(result.ok());
    ASSERT_EQ(server.requests().size(), 1);
    const RecordedRequest& request = server.requests().front();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.target, "/api/v1/feedback?kind=bug&userId=6F1C1C1A-0000-4000-8000-00000000A%26B");
    EXPECT_EQ(request.headers.value("authorization"), "Bearer secret-key");
    EXPECT_EQ(request.headers.value("content-type"), "application/json");
}

TEST_F(APIClientTest, CreateAndVoteCarryBothHeadersAndTheirBodies)
{
    // One handler serves both calls and tells them apart by the end of the path. The vote answer
    // carries a key named "extra", which decoding has to ignore.
    server.setHandler([](const RecordedRequest& request) {
        if (request.target.endsWith("/vote"))
            return FeedbackTestServer::json(200, R"({"voteCount":7,"voted":true,"extra":1})");
        return FeedbackTestServer::json(201, QJsonDocument(QJsonObject { { QStringLiteral("item"), itemJson("new") } }).toJson());
    });
    // The base URL gets a path of its own here. The trailing slash matters when URLs are resolved
    // against it, and the targets below must keep the prefix: /base/ plus api/v1/feedback.
    const APIClient client(configuration(server.baseURL().resolved(QUrl(QStringLiteral("base/"))), QStringLiteral("K")));

    CreateFeedbackRequest create;
    create.kind = FeedbackKind::bug;
    create.title = QStringLiteral("Absturz");
    create.description = QStringLiteral("Beim Speichern");
    create.userId = QStringLiteral("U-1");
    const auto created = await<PellaroResult<FeedbackItem>>([&](auto done) { client.create(create, &context, done); });
    ASSERT_TRUE(created && created->ok());
    EXPECT_EQ(created->value().id, QStringLiteral("new"));

    const auto voted = await<PellaroResult<VoteResponse>>([&](auto done) { client.vote(QStringLiteral("a/b?c"), QStringLiteral("U-1"), &context, done); });
    ASSERT_TRUE(voted && voted->ok());
    EXPECT_EQ(voted->value().voteCount, 7);
    EXPECT_TRUE(voted->value().voted);

    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_EQ(server.requests()[0].target, "/base/api/v1/feedback");
    EXPECT_EQ(server.requests()[0].method, "POST");
    // The id is one path segment: its slash and question mark cannot change the route.
    EXPECT_EQ(server.requests()[1].target, "/base/api/v1/feedback/a%2Fb%3Fc/vote");
    // Parsed objects are compared, so key order and spacing do not matter, but an additional key
    // in the body would fail.
    EXPECT_EQ(QJsonDocument::fromJson(server.requests()[1].body).object(), (QJsonObject { { QStringLiteral("userId"), QStringLiteral("U-1") } }));
    for (const RecordedRequest& request : server.requests()) {
        EXPECT_EQ(request.headers.value("authorization"), "Bearer K");
        EXPECT_EQ(request.headers.value("content-type"), "application/json");
    }
}

// As a whole path segment, "." and ".." are dot segments that URL normalization removes:
// feedback/../vote would become /api/v1/vote, another route. The client therefore answers with a
// network error and the server records nothing.
TEST_F(APIClientTest, AnIdOfDotsIsNeverSent)
{
    const APIClient client(configuration(server.baseURL()));
    for (const QString& id : { QStringLiteral(".."), QStringLiteral(".") }) {
        const auto voted = await<PellaroResult<VoteResponse>>([&](auto done) { client.vote(id, QStringLiteral("U"), &context, done); });
        ASSERT_TRUE(voted.has_value());
        EXPECT_EQ(voted->error(), PellaroError::network());
    }
    EXPECT_TRUE(server.requests().isEmpty());
    // Only an id that consists of dots alone is refused; dots inside a longer id stay as they are.
    EXPECT_EQ(client.voteURL(QStringLiteral("a..b")).path(), QStringLiteral("/api/v1/feedback/a..b/vote"));
}

TEST_F(APIClientTest, CreateBodyLeavesOutAbsentOptionalsAndWritesEmptyMetadata)
{
    CreateFeedbackRequest request;
    request.kind = FeedbackKind::wish;
    request.title = QStringLiteral("T");
    request.description = QStringLiteral("D");
    request.userId = QStringLiteral("U");
    const QJsonObject bare = request.toJson();
    EXPECT_FALSE(bare.contains(QStringLiteral("email")));
    EXPECT_FALSE(bare.contains(QStringLiteral("metadata")));
    EXPECT_EQ(bare.value(QStringLiteral("kind")).toString(), QStringLiteral("wish"));

    // Assigning a null QString still sets the optional, so the key is written with an empty
    // string. Likewise, metadata that is set but has no fields becomes an empty object, while
    // unset members above leave no key at all.
    request.email = QString();
    request.metadata = FeedbackMetadata {};
    const QJsonObject full = request.toJson();
    EXPECT_EQ(full.value(QStringLiteral("email")), QJsonValue(QString()));
    EXPECT_EQ(full.value(QStringLiteral("metadata")), QJsonValue(QJsonObject {}));

    FeedbackMetadata partial;
    partial.build = QStringLiteral("42");
    EXPECT_EQ(partial.toJson(), (QJsonObject { { QStringLiteral("build"), QStringLiteral("42") } }));
}

// A row pairs a wire text with the expected seconds since 1970 in UTC; nullopt means the text must
// be refused.
struct DateCase
{
    const char* text;
    std::optional<double> seconds;
};

class WireDateTest : public ::testing::TestWithParam<DateCase>
{
};

TEST_P(WireDateTest, ReadsTheServersForms)
{
    const std::optional<double> parsed = FeedbackWire::parseDate(QString::fromLatin1(GetParam().text));
    // This must stay fatal: once both sides agree on having a value, the dereference of the
    // expected seconds below is valid.
    ASSERT_EQ(parsed.has_value(), GetParam().seconds.has_value()) << GetParam().text;
    if (parsed) {
        EXPECT_DOUBLE_EQ(*parsed, *GetParam().seconds);
    }
}

// Offsets are subtracted to reach UTC: 10:30 at +01:00 is 09:30Z, and 08:30:00.5 at -0100 is
// 09:30:00.5Z. Refused are a date without a time, a time without a zone, a day the calendar lacks,
// and a blank in place of the T.
INSTANTIATE_TEST_SUITE_P(Dates, WireDateTest,
    ::testing::Values(DateCase { "2025-03-01T09:30:00Z", 1740821400.0 }, DateCase { "2025-03-01T09:30:00.250Z", 1740821400.25 },
        DateCase { "2025-03-01T10:30:00+0100", 1740821400.0 }, DateCase { "2025-03-01T10:30:00+01:00", 1740821400.0 },
        DateCase { "2025-03-01T08:30:00.5-0100", 1740821400.5 }, DateCase { "2025-03-01", std::nullopt },
        DateCase { "2025-03-01T09:30:00", std::nullopt }, DateCase { "2025-02-30T09:30:00Z", std::nullopt },
        DateCase { "2025-03-01 09:30:00Z", std::nullopt }));

// Only the start of the message is compared, so text may follow the quoted date.
TEST(WireItem, ABareDateNamesItselfInTheFailure)
{
    QJsonObject object = itemJson(QStringLiteral("a"));
    object.insert(QStringLiteral("createdAt"), QStringLiteral("2025-03-01"));
    QString failure;
    EXPECT_FALSE(FeedbackItem::fromJson(object, &failure));
    EXPECT_TRUE(failure.startsWith(QStringLiteral("Unlesbares Datum: 2025-03-01"))) << failure.toStdString();
}

// An unfamiliar status string must not cost the user the list, so it reads as unknown and the item
// stays. A null adminResponse counts as absent, and the extra serverOnly key is ignored.
TEST_F(APIClientTest, StatusesOutsideTheTableReadAsUnknownAndAnswersWithNullAreNone)
{
    QJsonObject archived = itemJson(QStringLiteral("a"), QStringLiteral("wish"), QStringLiteral("archived"));
    archived.insert(QStringLiteral("adminResponse"), QJsonValue::Null);
    QJsonObject answered = itemJson(QStringLiteral("b"), QStringLiteral("bug"), QStringLiteral("in_progress"));
    answered.insert(QStringLiteral("adminResponse"), QStringLiteral("Behoben in 2.1"));
    answered.insert(QStringLiteral("adminResponseAt"), QStringLiteral("2025-03-02T08:00:00.125Z"));
    answered.insert(QStringLiteral("serverOnly"), true);
    const ListResult result = listAnswering(FeedbackTestServer::json(200, listBody(QList<QJsonObject> { archived, answered })));
    ASSERT_TRUE(result.ok());
    ASSERT_EQ(result.value().size(), 2);
    EXPECT_EQ(result.value()[0].status, FeedbackStatus::unknown);
    EXPECT_FALSE(result.value()[0].adminResponse.has_value());
    EXPECT_EQ(result.value()[1].status, FeedbackStatus::inProgress);
    EXPECT_EQ(result.value()[1].adminResponse, QStringLiteral("Behoben in 2.1"));
    EXPECT_DOUBLE_EQ(*result.value()[1].adminResponseAt, 1740902400.125);
}

// Items that fail the whole list with decoding.
class BrokenItemTest : public APIClientTest, public ::testing::WithParamInterface<std::function<void(QJsonObject&)>>
{
};

// The first item is valid, so this shows that one bad item fails the whole answer instead of being
// dropped from it.
TEST_P(BrokenItemTest, FailsTheWholeList)
{
    QJsonObject broken = itemJson(QStringLiteral("b"));
    // The parameter edits an otherwise valid item, so each case fails for a single reason.
    GetParam()(broken);
    const ListResult result = listAnswering(FeedbackTestServer::json(200, listBody(QList<QJsonObject> { itemJson("a"), broken })));
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), PellaroError::decoding());
}

// Status must be a string, though its text may be unfamiliar; an unfamiliar kind fails. A vote
// count with a fraction and a missing isMine fail too, and adminResponseAt, which may be absent,
// has to be a readable date when present.
INSTANTIATE_TEST_SUITE_P(Items, BrokenItemTest,
    ::testing::Values([](QJsonObject& o) { o.insert(QStringLiteral("kind"), QStringLiteral("idea")); },
        [](QJsonObject& o) { o.insert(QStringLiteral("status"), QJsonValue::Null); },
        [](QJsonObject& o) { o.insert(QStringLiteral("status"), 3); },
        [](QJsonObject& o) { o.insert(QStringLiteral("createdAt"), QStringLiteral("2025-03-01")); },
        [](QJsonObject& o) { o.insert(QStringLiteral("voteCount"), 2.5); },
        [](QJsonObject& o) { o.remove(QStringLiteral("isMine")); },
        [](QJsonObject& o) { o.insert(QStringLiteral("adminResponseAt"), QStringLiteral("gestern")); }));

// The name appears in failure messages and also becomes the test's name, so it must be unique
// within the table.
struct RefusalCase
{
    const char* name;
    CannedResponse response;
    PellaroError expected;
};

class RefusalTest : public APIClientTest, public ::testing::WithParamInterface<RefusalCase>
{
};

TEST_P(RefusalTest, BecomesTheTablesError)
{
    const ListResult result = listAnswering(GetParam().response);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), GetParam().expected) << GetParam().name;
    // No retry: one request per call.
    EXPECT_EQ(server.requests().size(), 1);
}

const QByteArray errorBody = R"({"error":{"code":"quota","message":"Tageslimit erreicht"}})";
// Filled during static initialization, so the text lookup has to work before main has created an
// application object.
const QString unexpected = PellaroStrings::text("fw.error.unexpected");

// A null byte array leaves the Retry-After header out altogether; an empty one that is not null
// would still send it.
CannedResponse limited(const QByteArray& retryAfter)
{
    CannedResponse response = FeedbackTestServer::json(429, errorBody);
    if (!retryAfter.isNull())
        response.headers.append({ "Retry-After", retryAfter });
    return response;
}

// For 429 the status decides: the quota body is ignored and only a whole number in Retry-After,
// sign included, gives seconds. Other error statuses use the body only if it has both code and
// message; the 404 row lacks the message, so its "nope" gives way to http_404 and the general
// text. A success status without a readable body is a decoding error.
INSTANTIATE_TEST_SUITE_P(Answers, RefusalTest,
    ::testing::Values(RefusalCase { "429 seconds", limited("120"), PellaroError::rateLimited(120) },
        RefusalCase { "429 plus", limited("+5"), PellaroError::rateLimited(5) },
        RefusalCase { "429 minus", limited("-3"), PellaroError::rateLimited(-3) },
        RefusalCase { "429 date", limited("Wed, 21 Oct 2026 07:28:00 GMT"), PellaroError::rateLimited(std::nullopt) },
        RefusalCase { "429 none", limited(QByteArray()), PellaroError::rateLimited(std::nullopt) },
        RefusalCase { "500 object", FeedbackTestServer::json(500, errorBody),
            PellaroError::server(QStringLiteral("quota"), QStringLiteral("Tageslimit erreicht")) },
        RefusalCase { "502 html", FeedbackTestServer::json(502, "<html>Bad Gateway</html>"),
            PellaroError::server(QStringLiteral("http_502"), unexpected) },
        RefusalCase { "404 without message", FeedbackTestServer::json(404, R"({"error":{"code":"nope"}})"),
            PellaroError::server(QStringLiteral("http_404"), unexpected) },
        RefusalCase { "204 empty", FeedbackTestServer::json(204, {}), PellaroError::decoding() },
        RefusalCase { "200 not json", FeedbackTestServer::json(200, "items"), PellaroError::decoding() }),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "429 plus"
        // becomes "429_plus".
        std::string name = info.param.name;
        for (char& c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// The rate limit text does not include the seconds. The last check makes sure the key resolves to
// a text and is not returned as it is.
TEST(PellaroErrorText, ServerMessageIsShownAsItStands)
{
    EXPECT_EQ(PellaroError::server(QStringLiteral("x"), QStringLiteral("Bitte später")).description(), QStringLiteral("Bitte später"));
    EXPECT_EQ(PellaroError::rateLimited(3).description(), PellaroStrings::text("fw.error.rate_limited"));
    EXPECT_NE(PellaroError::network().description(), QStringLiteral("fw.error.network"));
}

} // namespace
