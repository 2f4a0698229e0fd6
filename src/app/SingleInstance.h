// Keeps one running application per user session and display: a later start hands its file
// arguments to the running one over a local socket that only this user can reach, and ends once
// the running one has confirmed them.
#pragma once

#include <QObject>
#include <QProcessEnvironment>
#include <QStringList>

#include <optional>

class QLocalServer;
class QLocalSocket;

class SingleInstance : public QObject
{
    Q_OBJECT

public:
    // name: the socket's file path; empty for the channel of this session and display.
    explicit SingleInstance(const QString& name = {}, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Hands the files to a running instance and returns false once it confirmed them. Returns true
    // when this process is the first: nobody listens, or nobody answered within answerTimeoutMs (the
    // channel is then taken over).
    bool claim(const QStringList& files);
    const QString& serverName() const { return m_name; }
    bool isListening() const;

    // The socket in the user's runtime folder, which only the user can enter, named after what
    // tells sessions and displays apart.
    static QString defaultServerName();
    // The socket's file name for a session: the user, the login session, the X11 and Wayland
    // displays and the window-system platform, hashed.
    static QString serverFileName(const QProcessEnvironment& environment, const QString& platform);

    // The message a later start sends: UTF-8 JSON list of absolute file paths, ended by a newline.
    static QByteArray encode(const QStringList& files);
    static std::optional<QStringList> decode(const QByteArray& message);
    // The running instance's confirmation.
    static constexpr char answer[] = "ok\n";
    // A running instance answers once its files are taken, which waits for its event loop: on a busy
    // machine that can take more than a second, and a start that took the channel over then would run
    // beside it.
    static constexpr int answerTimeoutMs = 5000;

Q_SIGNALS:
    // Files another start of the application was asked to open (perhaps none); the confirmation is
    // sent once the connected slots have run.
    void filesReceived(const QStringList& files);

private:
    bool handOver(const QStringList& files);
    void acceptConnections();

    QString m_name;
    QLocalServer* m_server = nullptr;
};
