// A feedback server for the tests on 127.0.0.1: records every request and answers from a handler,
// optionally late, stalled or trickling, over plain HTTP or TLS with a certificate of its own.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QTcpServer;
class QTcpSocket;

struct RecordedRequest
{
    QByteArray method;
    QByteArray target; // path and query as sent
    QHash<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
};

struct CannedResponse
{
    int status = 200;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    int delayMilliseconds = 0;
    bool stall = false; // headers only, then nothing
    bool trickle = false; // one byte every 200 ms, never ending
    bool held = false; // kept back until the test calls releaseHeld()
};

class FeedbackTestServer : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<CannedResponse(const RecordedRequest&)>;

    // tls: answers over TLS with a self-signed certificate made for 127.0.0.1.
    explicit FeedbackTestServer(bool tls = false, QObject* parent = nullptr);
    ~FeedbackTestServer() override;

    bool isListening() const;
    QUrl baseURL() const;
    void setHandler(Handler handler) { m_handler = std::move(handler); }
    const QList<RecordedRequest>& requests() const { return m_requests; }
    // How many requests have had their answer written, late ones included, or were given up by the
    // client before their late answer was due.
    qsizetype settledCount() const { return m_answered + m_givenUp; }
    // Answers every held request now, in the order they came; the number answered.
    qsizetype releaseHeld();

    static CannedResponse json(int status, const QByteArray& body) { return { status, body, {}, 0, false, false, false }; }

private:
    void serve(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const CannedResponse& response);

    std::unique_ptr<QTcpServer> m_server;
    bool m_tls;
    Handler m_handler;
    QList<RecordedRequest> m_requests;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QList<QPair<QPointer<QTcpSocket>, CannedResponse>> m_held;
    qsizetype m_answered = 0;
    qsizetype m_givenUp = 0;
};
