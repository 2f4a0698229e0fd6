// Keeps one running application per user: a later start hands its file arguments to the running one
// over a local socket that only this user can reach, and ends.
#pragma once

#include <QObject>
#include <QStringList>

#include <optional>

class QLocalServer;
class QLocalSocket;

class SingleInstance : public QObject
{
    Q_OBJECT

public:
    // name: the socket's file path; empty for the user's runtime folder.
    explicit SingleInstance(const QString& name = {}, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Hands the files to a running instance and returns false, or starts listening and returns true
    // when this process is the first.
    bool claim(const QStringList& files);
    const QString& serverName() const { return m_name; }

    // The socket of the user: in the runtime folder, which only the user can enter.
    static QString defaultServerName();
    // The message a later start sends: UTF-8 JSON list of absolute file paths.
    static QByteArray encode(const QStringList& files);
    static std::optional<QStringList> decode(const QByteArray& message);

Q_SIGNALS:
    // Files another start of the application was asked to open.
    void filesReceived(const QStringList& files);

private:
    void acceptConnections();

    QString m_name;
    QLocalServer* m_server = nullptr;
};
