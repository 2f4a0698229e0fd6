// What every feedback screen test starts from: a test server on 127.0.0.1, the package configured
// for it, a keyring that knows the user, a blank answer tracker, and pictures into the build folder.
#pragma once

#include "FeedbackTestServer.h"
#include "LayoutCheck.h"
#include "PellaroTestSupport.h"

#include "Pellaro/FeedbackResponseTracker.h"
#include "Pellaro/FeedbackStore.h"
#include "Pellaro/Pellaro.h"
#include "Pellaro/PellaroStrings.h"
#include "Pellaro/UserIdentifier.h"
#include "Pellaro/views/PellaroControls.h"

#include <QAbstractButton>
#include <QJsonDocument>
#include <QLabel>
#include <QMessageBox>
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
            response.held = holdLists;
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
    // An alert of the feedback screens keeps its kind and shows it with the drawn symbol in place of
    // the platform's, its lone "OK" filled with the accent.
    static void expectFeedbackAlertLook(QMessageBox* box, QMessageBox::Icon kind)
    {
        const QColor accent(0x0A, 0x84, 0xFF);
        EXPECT_EQ(box->icon(), kind);
        const auto* symbol = box->findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"));
        ASSERT_NE(symbol, nullptr);
        EXPECT_EQ(symbol->pixmap().toImage(), PellaroLook::alertSymbol(kind, accent, box->devicePixelRatioF()).toImage());
        ASSERT_EQ(box->buttons().size(), 1);
        EXPECT_EQ(box->buttons().front()->text(), PellaroStrings::text("fw.ok"));
        EXPECT_THAT(box->buttons().front()->styleSheet().toStdString(),
            ::testing::HasSubstr(accent.name(QColor::HexArgb).toStdString()));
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
    // The lists' answers wait until server.releaseHeld(): a loading state stays as long as a test needs.
    bool holdLists = false;
    bool failLists = false;
    CannedResponse createAnswer;
};
