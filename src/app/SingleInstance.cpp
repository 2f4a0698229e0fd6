// Keeps one running application per user session and display.
#include "app/SingleInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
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
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QString platform = QGuiApplication::platformName();
    if (platform.isEmpty())
        platform = environment.value(QStringLiteral("QT_QPA_PLATFORM"));
    return folder + QLatin1Char('/') + serverFileName(environment, platform);
}

QString SingleInstance::serverFileName(const QProcessEnvironment& environment, const QString& platform)
{
    // An instance on another display, in another login session or without a screen at all (Xvfb,
    // offscreen) must never take the starts of this one.
    QStringList parts { QString::number(::getuid()), platform };
    for (const char* name : { "XDG_SESSION_ID", "DISPLAY", "WAYLAND_DISPLAY" })
        parts.append(environment.value(QString::fromLatin1(name)));
    const QByteArray hash
        = QCryptographicHash::hash(parts.join(QLatin1Char('\n')).toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return QStringLiteral("com.vorlix.Tallwick-%1.socket").arg(QString::fromLatin1(hash));
}

QByteArray SingleInstance::encode(const QStringList& files)
{
    QJsonArray list;
    for (const QString& file : files)
        list.append(QFileInfo(file).absoluteFilePath());
    return QJsonDocument(list).toJson(QJsonDocument::Compact) + '\n';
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

bool SingleInstance::isListening() const
{
    return m_server && m_server->isListening();
}

bool SingleInstance::handOver(const QStringList& files)
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    QDeadlineTimer deadline(answerTimeoutMs);
    if (!socket.waitForConnected(int(deadline.remainingTime())))
        return false;
    socket.write(encode(files));
    socket.flush();
    QByteArray reply;
    while (!reply.contains('\n')) {
        // Written out while waiting for the answer; a peer that went away ends the wait at once.
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(deadline.remainingTime())))
            break;
        reply += socket.readAll();
    }
    socket.abort();
    return reply == answer;
}

bool SingleInstance::claim(const QStringList& files)
{
    if (handOver(files))
        return false;
    // Nobody answered: the socket is left by a process that ended, or its process hangs. Either
    // way this start goes on as the first and takes the channel over.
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
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // Lives as long as the socket's connection; one message per connection.
        const auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const qsizetype end = buffer->indexOf('\n');
            if (end < 0) {
                if (buffer->size() > maximumMessageSize) {
                    buffer->clear();
                    socket->abort();
                }
                return;
            }
            const std::optional<QStringList> files = decode(buffer->left(end));
            buffer->clear();
            socket->disconnect(this);
            if (!files) {
                qCWarning(lcInstance, "Unlesbare Nachricht eines weiteren Starts verworfen");
                socket->abort();
                return;
            }
            Q_EMIT filesReceived(*files);
            // Confirmed only now: the later start ends once its files are here and a window came forward.
            socket->write(answer);
            socket->flush();
            socket->disconnectFromServer();
        });
    }
}
