// The system's lock, sleep, seat and screen-saver signals reach the application lock: a mocked
// login manager (python-dbusmock) on a private bus emits them.
#include "app/logic/AppLockManager.h"
#include "app/AppLockWindowCoordinator.h"
#include "store/UserDefaults.h"
#include "ScriptedAuthenticator.h"
#include "TestSupport.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QMainWindow>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Runs the window coordinator against a private D-Bus daemon and checks which system signals make
// it lock the application and cover its windows. SetUp brings up the daemon, the mocked login
// manager, an unlocked lock, the coordinator and one visible window, in an order where later steps
// build on earlier ones. The tests then emit a signal, through the mock or over the test's own
// connection, and look at coordinator, lock and window. An expected cover is polled for, while its
// absence is checked only after a marker signal has come round.
class AppLockSystemSignalsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The probe uses the same interpreter that starts the mock below, so a module installed
        // for another Python does not count. TearDown runs after a skip too, then with nothing
        // started.
        if (system("/usr/bin/python3 -c 'import dbusmock' 2>/dev/null") != 0 || access("/usr/bin/dbus-daemon", X_OK) != 0)
            GTEST_SKIP() << "python3-dbusmock or dbus-daemon missing";
        // --nofork keeps the daemon the child process that TearDown terminates, and
        // --print-address=1 writes its address to standard output, where the first line is read.
        bus.start(QStringLiteral("/usr/bin/dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        ASSERT_TRUE(bus.waitForReadyRead(5000));
        address = QString::fromUtf8(bus.readLine().trimmed());
        ASSERT_FALSE(address.isEmpty());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Both variables name the private daemon, so the mock registers there whichever bus its
        // template asks for and stays off the machine's real one.
        environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), address);
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
        mock.setProcessEnvironment(environment);
        mock.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--template"), QStringLiteral("logind")});
        connection = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, QStringLiteral("appLockMock")));
        ASSERT_TRUE(connection->isConnected());
        // The mock needs a moment to start, and AddSession would come back as an error before the
        // name is on the bus.
        ASSERT_TRUE(TestSupport::waitUntil([&] {
            return connection->interface()->isServiceRegistered(QStringLiteral("org.freedesktop.login1")).value();
        }, 10000));
        QDBusInterface manager(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                               QStringLiteral("org.freedesktop.DBus.Mock"), *connection);
        const QDBusReply<QString> session = manager.call(QStringLiteral("AddSession"), QStringLiteral("c7"),
            QStringLiteral("seat0"), static_cast<quint32>(getuid()), QStringLiteral("inhaber"), true);
        ASSERT_TRUE(session.isValid()) << session.error().message().toStdString();
        sessionPath = session.value();
        // The same id that AddSession was given, set before the coordinator starts, so that a
        // lookup by this variable leads to the mocked session.
        qputenv("XDG_SESSION_ID", "c7");

        // Written before the lock is made, which then starts out locked. unlock() opens a question
        // and the scripted answer accepts it, so a lock seen later comes from a signal.
        defaults.setValue(QStringLiteral("appLock.enabled"), true);
        lock = std::make_unique<AppLockManager>(
            defaults, [this] { return std::make_unique<ScriptedAuthenticator>(script); }, [] { return QDateTime(); });
        lock->unlock();
        script.answer(true);
        coordinator = std::make_unique<AppLockWindowCoordinator>(*lock);
        // The private bus stands in for both connections, as login manager and screen-saver
        // signals travel over it alike.
        coordinator->start(*connection, *connection);
        window = std::make_unique<QMainWindow>();
        window->show();
    }
    void TearDown() override
    {
        coordinator.reset();
        window.reset();
        // Still null when SetUp skipped or failed before connecting.
        if (connection)
            QDBusConnection::disconnectFromBus(QStringLiteral("appLockMock"));
        // The mock is a client of the daemon and is stopped first.
        for (QProcess* process : {&mock, &bus}) {
            process->terminate();
            process->waitForFinished(3000);
        }
    }
    void emitSignal(const QString& path, const QString& interface, const QString& name, const QVariantList& args)
    {
        QDBusMessage message = QDBusMessage::createSignal(path, interface, name);
        message.setArguments(args);
        ASSERT_TRUE(connection->send(message));
    }
    // Has the mock send the signal, so that it carries the login manager as its sender. The call
    // waits for the reply, so a marker sent afterwards arrives behind this signal. The signature
    // tells the mock which D-Bus types the arguments have, and is empty for a signal without any.
    void emitFromMock(const QString& path, const QString& interface, const QString& name, const QString& signature,
                      const QVariantList& args)
    {
        QDBusInterface mocked(QStringLiteral("org.freedesktop.login1"), path, QStringLiteral("org.freedesktop.DBus.Mock"),
                              *connection);
        const QDBusMessage reply = mocked.call(QStringLiteral("EmitSignal"), interface, name, signature, args);
        ASSERT_NE(reply.type(), QDBusMessage::ErrorMessage) << reply.errorMessage().toStdString();
    }
    // Sends a signal of the test's own and waits for it: the connection hands on signals in the order
    // the bus brought them, so the ones sent before it have been handled by then.
    void waitForTheSignalsBefore()
    {
        // The marker goes once the signal reaches it.
        QPointer<QObject> marker = new QObject;
        const QString path = QStringLiteral("/com/vorlix/Tallwick/Test");
        const QString interface = QStringLiteral("com.vorlix.Tallwick.Test");
        // The empty service name accepts any sender, here the test's own connection.
        ASSERT_TRUE(connection->connect(QString(), path, interface, QStringLiteral("Marker"), marker, SLOT(deleteLater())));
        emitSignal(path, interface, QStringLiteral("Marker"), {});
        ASSERT_TRUE(TestSupport::waitUntil([&marker] { return marker.isNull(); }));
        TestSupport::deliverQueued();
    }
    bool coveredSoon() { return TestSupport::waitUntil([&] { return coordinator->isCovering() && lock->isLocked(); }, 5000); }

    QProcess bus;
    QProcess mock;
    QString address;
    QString sessionPath;
    std::unique_ptr<QDBusConnection> connection;
    QTemporaryDir dir;
    // Takes its path from dir, which therefore has to be declared first.
    UserDefaults defaults { dir.filePath(QStringLiteral("defaults.ini")) };
    Script script;
    std::unique_ptr<AppLockManager> lock;
    std::unique_ptr<AppLockWindowCoordinator> coordinator;
    std::unique_ptr<QMainWindow> window;
};

TEST_F(AppLockSystemSignalsTest, SleepCoversTheApplication)
{
    // The argument false announces waking up, which must not cover anything. Only true, sent next,
    // means that sleep is coming.
    emitFromMock(QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"),
                 QStringLiteral("PrepareForSleep"), QStringLiteral("b"), {false});
    waitForTheSignalsBefore();
    EXPECT_FALSE(coordinator->isCovering());
    emitFromMock(QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"),
                 QStringLiteral("PrepareForSleep"), QStringLiteral("b"), {true});
    EXPECT_TRUE(coveredSoon());
    EXPECT_FALSE(window->isVisible());
}

TEST_F(AppLockSystemSignalsTest, SessionLockCoversTheApplication)
{
    emitFromMock(sessionPath, QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("Lock"), QString(), {});
    EXPECT_TRUE(coveredSoon());
}

TEST_F(AppLockSystemSignalsTest, SeatGoingToAnotherSessionCoversTheApplication)
{
    // The arguments are the interface whose properties changed, the new values and the names of
    // invalidated ones. Active turning false means the session is no longer the one in front on
    // its seat.
    emitFromMock(sessionPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"),
                 QStringLiteral("sa{sv}as"),
                 {QStringLiteral("org.freedesktop.login1.Session"),
                  QVariant::fromValue(QVariantMap{{QStringLiteral("Active"), false}}), QStringList()});
    EXPECT_TRUE(coveredSoon());
}

TEST_F(AppLockSystemSignalsTest, ScreenSaverCoversTheApplication)
{
    // Sent by the test itself, as it starts no screen-saver service on the private bus.
    emitSignal(QStringLiteral("/org/freedesktop/ScreenSaver"), QStringLiteral("org.freedesktop.ScreenSaver"),
               QStringLiteral("ActiveChanged"), {true});
    EXPECT_TRUE(coveredSoon());
}

TEST_F(AppLockSystemSignalsTest, SwitchedOffLockIgnoresTheSignals)
{
    // Switching off asks for the login as well, so the lock stays enabled until the scripted
    // answer arrives.
    lock->disable();
    script.answer(true);
    ASSERT_FALSE(lock->isEnabled());
    emitFromMock(sessionPath, QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("Lock"), QString(), {});
    emitSignal(QStringLiteral("/org/gnome/ScreenSaver"), QStringLiteral("org.gnome.ScreenSaver"),
               QStringLiteral("ActiveChanged"), {true});
    waitForTheSignalsBefore();
    EXPECT_FALSE(coordinator->isCovering());
    EXPECT_FALSE(lock->isLocked());
    EXPECT_TRUE(window->isVisible());
}

} // namespace
