// The test server's request parsing and answers.
#include "FeedbackTestServer.h"

#include <QFile>
#include <QProcess>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <utility>

namespace {

// A fresh self-signed certificate for 127.0.0.1, made once per program with the openssl tool.
bool makeCertificate(QSslCertificate& certificate, QSslKey& key)
{
    // Static, so the files last until the program ends and later TLS servers use the same pair
    // again.
    static QTemporaryDir folder;
    const QString certPath = folder.filePath(QStringLiteral("cert.pem"));
    const QString keyPath = folder.filePath(QStringLiteral("key.pem"));
    if (!QFile::exists(certPath)) {
        QProcess openssl;
        // The key is written without a passphrase (-nodes), so it can be read below without asking
        // for one. The subjectAltName entry is there because clients match an IP address in the
        // URL against it.
        openssl.start(QStringLiteral("openssl"),
            { QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                QStringLiteral("-keyout"), keyPath, QStringLiteral("-out"), certPath });
        // A tool that cannot be started also ends here, since waitForFinished then returns false.
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
            return false;
    }
    QFile certFile(certPath);
    QFile keyFile(keyPath);
    if (!certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly))
        return false;
    certificate = QSslCertificate(certFile.readAll(), QSsl::Pem);
    key = QSslKey(keyFile.readAll(), QSsl::Rsa, QSsl::Pem);
    return !certificate.isNull() && !key.isNull();
}

} // namespace

FeedbackTestServer::FeedbackTestServer(bool tls, QObject* parent)
    : QObject(parent)
    , m_tls(tls)
{
    if (tls) {
        auto server = std::make_unique<QSslServer>();
        QSslCertificate certificate;
        QSslKey key;
        if (makeCertificate(certificate, key)) {
            QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
            configuration.setLocalCertificate(certificate);
            configuration.setPrivateKey(key);
            // The server does not ask its clients for a certificate.
            configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
            server->setSslConfiguration(configuration);
        }
        m_server = std::move(server);
    } else {
        m_server = std::make_unique<QTcpServer>();
    }
    // With TLS this signal comes once the handshake is done and the socket is queued, whereas
    // newConnection already comes with the TCP connection. One handler therefore serves both
    // server types.
    connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this, [this] {
        // One signal may find several sockets waiting, so the queue is emptied each time.
        while (QTcpSocket* socket = m_server->nextPendingConnection()) {
            // Sockets from nextPendingConnection belong to the listening server; here they pass to
            // this object, which also receives their signals.
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    // Port 0 lets the system pick a free port, so several test programs can run side by side;
    // baseURL() reads the port back.
    m_server->listen(QHostAddress::LocalHost, 0);
}

FeedbackTestServer::~FeedbackTestServer() = default;

bool FeedbackTestServer::isListening() const
{
    return m_server->isListening();
}

QUrl FeedbackTestServer::baseURL() const
{
    return QUrl(QStringLiteral("%1://127.0.0.1:%2/").arg(m_tls ? QStringLiteral("https") : QStringLiteral("http")).arg(m_server->serverPort()));
}

// Runs on each readyRead and collects bytes per socket until a whole request is there, because TCP
// may split it anywhere. Only then is the request recorded and the handler asked for the answer.
void FeedbackTestServer::serve(QTcpSocket* socket)
{
    QByteArray& buffer = m_buffers[socket];
    buffer += socket->readAll();
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    RecordedRequest request;
    // Splitting at the line feed leaves a carriage return on each line, which trimmed() removes.
    // "GET /a?b=1 HTTP/1.1" gives the method "GET" and the target "/a?b=1".
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.target = first.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    const qsizetype length = request.headers.value("content-length", "0").toLongLong();
    // With the head ending at byte 100 and a length of 20, 124 bytes are needed, 4 of them for the
    // blank line. Until then nothing is removed from the buffer, and the next call parses the head
    // again.
    if (buffer.size() < end + 4 + length)
        return;
    request.body = buffer.mid(end + 4, length);
    // Bytes beyond this request stay in the buffer, as a connection may carry more than one.
    buffer.remove(0, end + 4 + length);
    m_requests.append(request);
    const CannedResponse response = m_handler ? m_handler(request) : json(404, {});
    if (response.held) {
        // The QPointer turns null when the client hangs up and the socket is deleted before the
        // release.
        m_held.append({ QPointer<QTcpSocket>(socket), response });
    } else if (response.delayMilliseconds > 0) {
        // Timer and disconnect share this flag, and whichever comes first settles the request. It
        // is thus counted once, either as answered or as given up.
        auto settled = std::make_shared<bool>(false);
        // The socket is the timer's context, so the answer is dropped if the socket is deleted
        // first.
        QTimer::singleShot(response.delayMilliseconds, socket, [this, socket, response, settled] {
            *settled = true;
            answer(socket, response);
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, settled] {
            if (!std::exchange(*settled, true))
                ++m_givenUp;
        });
    } else {
        answer(socket, response);
    }
}

qsizetype FeedbackTestServer::releaseHeld()
{
    // The list is emptied before anything is sent, so a request held from now on waits for the
    // next release.
    const auto held = std::exchange(m_held, {});
    qsizetype answered = 0;
    for (const auto& [socket, response] : held) {
        if (!socket)
            continue;
        answer(socket, response);
        ++answered;
    }
    return answered;
}

void FeedbackTestServer::answer(QTcpSocket* socket, const CannedResponse& response)
{
    ++m_answered;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + " Status\r\n";
    for (const auto& header : response.headers)
        head += header.first + ": " + header.second + "\r\n";
    if (response.stall || response.trickle) {
        // The head promises 100000 bytes. A stalled answer sends none of them, and a trickling one
        // would need over five hours, so the client keeps waiting until it gives up by itself.
        head += "Content-Length: 100000\r\n\r\n";
        socket->write(head);
        if (response.trickle) {
            // A child of the socket, so the trickle ends when the connection's socket is deleted.
            auto* timer = new QTimer(socket);
            connect(timer, &QTimer::timeout, socket, [socket] { socket->write(" "); });
            timer->start(200);
        }
        return;
    }
    head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    head += "Content-Type: application/json\r\n\r\n";
    socket->write(head + response.body);
}
