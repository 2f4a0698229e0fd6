// A feed server on this computer that answers every request with one fixed response, and the
// fixture of the update check's tests around it.
#pragma once

#include "TestSupport.h"

#include "app/logic/UpdateChecker.h"
#include "store/UserDefaults.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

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

// The update check's settings in a folder of their own, a feed server on this computer, and the
// check run to its outcome.
class UpdateCheckFixture : public ::testing::Test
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

    QTemporaryDir m_dir;
    std::unique_ptr<UserDefaults> m_defaults = std::make_unique<UserDefaults>(m_dir.filePath(QStringLiteral("defaults.ini")));
    FeedServer m_server;
};
