// The update-feed check against a local HTTP server: a newer version is offered with its download,
// the same or an older one is current, a broken or missing feed is said in German, and the menu
// item works without a feed.
#include "ShellFixture.h"

#include "app/AppMenus.h"
#include "app/logic/UpdateChecker.h"
#include "app/UpdateNotice.h"
#include "store/LocalizedStrings.h"

#include <QAction>
#include <QMessageBox>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

using LocalizedStrings::text;

// Answers every request with one fixed response.
class FeedServer
{
public:
    FeedServer()
    {
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost));
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // One read holds the whole small request; the answer goes once its head ended.
                    m_request += socket->readAll();
                    if (!m_request.contains("\r\n\r\n"))
                        return;
                    ++m_requests;
                    socket->write(QByteArray("HTTP/1.1 ") + m_status + "\r\nContent-Type: application/json\r\nContent-Length: "
                        + QByteArray::number(m_body.size()) + "\r\nConnection: close\r\n\r\n" + m_body);
                    socket->disconnectFromHost();
                    m_request.clear();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    QString url() const { return QStringLiteral("http://127.0.0.1:%1/feed.json").arg(m_server.serverPort()); }
    void answer(QByteArray body, QByteArray status = "200 OK")
    {
        m_body = std::move(body);
        m_status = std::move(status);
    }
    int requests() const { return m_requests; }

private:
    QTcpServer m_server;
    QByteArray m_body;
    QByteArray m_status = "200 OK";
    QByteArray m_request;
    int m_requests = 0;
};

class UpdateCheckTest : public ShellTest
{
protected:
    UpdateChecker::Outcome run(UpdateChecker& checker)
    {
        std::optional<UpdateChecker::Outcome> outcome;
        QObject::connect(&checker, &UpdateChecker::finished, [&](const UpdateChecker::Outcome& result) { outcome = result; });
        checker.check();
        EXPECT_TRUE(TestSupport::waitUntil([&] { return outcome.has_value(); }, 20000));
        return outcome.value_or(UpdateChecker::Outcome());
    }
    void useFeed(const QString& url) { m_defaults->setValue(QString::fromLatin1(UpdateChecker::feedKey), url); }

    FeedServer m_server;
};

TEST_F(UpdateCheckTest, ANewerVersionIsOfferedWithItsDownload)
{
    m_server.answer(R"({"version": "1.10.0", "url": "https://downloads.example.org/quorvel_1.10.0_amd64.deb",
        "notes": "Mahnungen mit Zinsen"})");
    useFeed(m_server.url());
    UpdateChecker checker(*m_defaults, QStringLiteral("1.9.2"));
    const UpdateChecker::Outcome outcome = run(checker);
    ASSERT_EQ(outcome.kind, UpdateChecker::Outcome::Kind::available) << qPrintable(outcome.reason);
    ASSERT_TRUE(outcome.offer.has_value());
    EXPECT_EQ(outcome.offer->version, QStringLiteral("1.10.0"));
    EXPECT_EQ(outcome.offer->downloadURL, QUrl(QStringLiteral("https://downloads.example.org/quorvel_1.10.0_amd64.deb")));
    EXPECT_EQ(m_server.requests(), 1);

    // The notice names both versions and hands the download to the opener.
    QList<QUrl> opened;
    QMessageBox* notice = UpdateNotice::present(nullptr, outcome, checker.currentVersion(), [&](const QUrl& url) { opened.append(url); });
    EXPECT_EQ(notice->text(), QStringLiteral("Quorvel 1.10.0 ist verfügbar."));
    EXPECT_TRUE(notice->informativeText().contains(QStringLiteral("1.9.2")));
    EXPECT_TRUE(notice->informativeText().contains(QStringLiteral("Mahnungen mit Zinsen")));
    auto* download = notice->findChild<QPushButton*>(QStringLiteral("download"));
    ASSERT_NE(download, nullptr);
    download->click();
    EXPECT_EQ(opened, QList<QUrl>({ outcome.offer->downloadURL }));
}

TEST_F(UpdateCheckTest, TheSameOrAnOlderVersionIsCurrent)
{
    useFeed(m_server.url());
    for (const char* offered : { "1.9.2", "1.9", "1.8.10" }) {
        m_server.answer(QByteArray(R"({"version": ")") + offered + R"(", "url": "https://downloads.example.org/q.deb"})");
        UpdateChecker checker(*m_defaults, QStringLiteral("1.9.2"));
        EXPECT_EQ(run(checker).kind, UpdateChecker::Outcome::Kind::upToDate) << offered;
    }
}

TEST_F(UpdateCheckTest, AFeedThatCannotBeTrustedOrReadIsAFailure)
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

TEST_F(UpdateCheckTest, OnlyAnHttpsFeedOrOneOnThisComputerIsAsked)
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

TEST_F(UpdateCheckTest, VersionsCompareByTheirNumbers)
{
    EXPECT_GT(UpdateChecker::compareVersions(QStringLiteral("1.10"), QStringLiteral("1.9")), 0);
    EXPECT_EQ(UpdateChecker::compareVersions(QStringLiteral("1.0"), QStringLiteral("1")), 0);
    EXPECT_GT(UpdateChecker::compareVersions(QStringLiteral("2.0.1"), QStringLiteral("2.0")), 0);
    EXPECT_LT(UpdateChecker::compareVersions(QStringLiteral("0.9.9"), QStringLiteral("1.0")), 0);
}

class UpdateMenuTest : public AppShellTest
{
};

TEST_F(UpdateMenuTest, TheMenuItemWorksAndSaysWhenNoFeedIsSetUp)
{
    QAction* item = m_app->menus().checkForUpdates();
    ASSERT_TRUE(item->isEnabled());
    EXPECT_EQ(item->statusTip(), text(QStringLiteral("update.noFeed.tip")));
    item->trigger();
    QMessageBox* notice = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->objectName() == QStringLiteral("updateNotice"))
                notice = box;
        }
        return notice != nullptr;
    }));
    EXPECT_EQ(notice->text(), text(QStringLiteral("update.noFeed")));
    notice->close();
}

} // namespace
