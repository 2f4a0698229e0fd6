// What every feedback screen test starts from: a test server on 127.0.0.1, the package configured
// for it, a keyring that knows the user, a blank answer tracker, and pictures into the build folder.
#pragma once

#include "FeedbackTestServer.h"
#include "LayoutCheck.h"
#include "PellaroTestSupport.h"

#include "Pellaro/FeedbackResponseTracker.h"
#include "Pellaro/FeedbackStore.h"
#include "Pellaro/Pellaro.h"
#include "Pellaro/UserIdentifier.h"

#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

class KnownUserKeyring : public IdentifierKeyring
{
public:
    void read(const QString&, ReadDone done) override { QTimer::singleShot(0, [done] { done(ReadState::found, QStringLiteral("USER-1")); }); }
    void write(const QString&, const QString&, WriteDone done) override { done(true); }
};

class PellaroViewFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.isListening());
        FeedbackResponseTracker::shared().resetForTests(
            std::make_unique<QSettings>(folder.filePath(QStringLiteral("s.ini")), QSettings::IniFormat));
        UserIdentifier::shared().reset(std::make_unique<KnownUserKeyring>());
        Pellaro::resetForTests();
        server.setHandler([this](const RecordedRequest& request) {
            if (request.target.endsWith("/vote"))
                return FeedbackTestServer::json(200, R"({"voteCount":6,"voted":true})");
            if (request.method == "POST")
                return createAnswer;
            CannedResponse response = FeedbackTestServer::json(200,
                PellaroTest::listBody(request.target.contains("kind=bug") ? bugs : wishes));
            response.delayMilliseconds = listDelay;
            if (failLists)
                response = FeedbackTestServer::json(503, R"({"error":{"code":"down","message":"Wartungsarbeiten bis 14 Uhr"}})");
            return response;
        });
    }
    void TearDown() override { Pellaro::resetForTests(); }

    PellaroConfiguration configure(bool wishesShown = true, bool bugsShown = true)
    {
        PellaroConfiguration configuration = PellaroTest::configuration(server.baseURL());
        configuration.accentColor = QColor(0x0A, 0x84, 0xFF);
        configuration.showsWishes = wishesShown;
        configuration.showsBugReports = bugsShown;
        Pellaro::configure(configuration);
        return configuration;
    }
    std::unique_ptr<FeedbackStore> makeStore(const PellaroConfiguration& configuration)
    {
        return std::make_unique<FeedbackStore>(configuration, FeedbackResponseTracker::shared(), APIClient(configuration),
            QStringLiteral("USER-1"));
    }
    // A screen or sheet is laid out at the three window sizes and must hold there; a part is taken
    // as it stands once settled.
    static void render(QWidget* widget, const QString& name)
    {
        EXPECT_THAT(LayoutCheck::picture(widget, QStringLiteral(RENDER_DIR), name), ::testing::IsEmpty()) << name.toStdString();
    }
    qsizetype listRequests() const
    {
        return std::count_if(server.requests().cbegin(), server.requests().cend(),
            [](const RecordedRequest& request) { return request.method == "GET"; });
    }

    QTemporaryDir folder;
    FeedbackTestServer server;
    QList<FeedbackItem> wishes;
    QList<FeedbackItem> bugs;
    int listDelay = 0;
    bool failLists = false;
    CannedResponse createAnswer;
};
