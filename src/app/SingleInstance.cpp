// Keeps one running application per user.
#include "app/SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QStandardPaths>

#include <memory>

#include <sys/socket.h>
#include <unistd.h>

namespace {

Q_LOGGING_CATEGORY(lcInstance, "com.vorlix.Tallwick.Start")

// Longer messages come from no start of this application.
constexpr qint64 maximumMessageSize = 1 << 20;
constexpr int timeoutMs = 3000;

// Only a process of the same user may hand files over.
bool peerIsSameUser(QLocalSocket* socket)
{
    ucred credentials {};
    socklen_t length = sizeof(credentials);
    if (::getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == ::getuid();
}

} // namespace

SingleInstance::SingleInstance(const QString& name, QObject* parent)
    : QObject(parent)
    , m_name(name.isEmpty() ? defaultServerName() : name)
{ }

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultServerName()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QStringLiteral("/com.vorlix.Tallwick-%1.socket").arg(::getuid());
}

QByteArray SingleInstance::encode(const QStringList& files)
{
    QJsonArray list;
    for (const QString& file : files)
        list.append(QFileInfo(file).absoluteFilePath());
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

std::optional<QStringList> SingleInstance::decode(const QByteArray& message)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(message, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QStringList files;
    for (const QJsonValue& value : document.array()) {
        // Only absolute paths of local files; anything else is no file argument.
        if (!value.isString() || !QDir::isAbsolutePath(value.toString()))
            return std::nullopt;
        files.append(QDir::cleanPath(value.toString()));
    }
    return files;
}

bool SingleInstance::claim(const QStringList& files)
{
    {
        QLocalSocket socket;
        socket.connectToServer(m_name);
        if (socket.waitForConnected(timeoutMs)) {
            socket.write(encode(files));
            socket.flush();
            socket.disconnectFromServer();
            if (socket.state() != QLocalSocket::UnconnectedState)
                socket.waitForDisconnected(timeoutMs);
            return false;
        }
    }
    // Nobody answers: a socket file left by a process that ended is stale.
    QLocalServer::removeServer(m_name);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_name)) {
        qCWarning(lcInstance, "Kein Empfang für weitere Starts: %s", qPrintable(m_server->errorString()));
        return true;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    return true;
}

void SingleInstance::acceptConnections()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (!peerIsSameUser(socket)) {
            qCWarning(lcInstance, "Verbindung eines anderen Benutzers abgewiesen");
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Shared by the two handlers; it goes when the socket and its connections go.
        const auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::readyRead, socket, [socket, buffer] {
            buffer->append(socket->readAll());
            if (buffer->size() > maximumMessageSize) {
                buffer->clear();
                socket->abort();
            }
        });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const std::optional<QStringList> files = decode(*buffer);
            buffer->clear();
            socket->deleteLater();
            if (!files) {
                qCWarning(lcInstance, "Unlesbare Nachricht eines weiteren Starts verworfen");
                return;
            }
            Q_EMIT filesReceived(*files);
        });
    }
}
