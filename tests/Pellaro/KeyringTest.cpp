// The user identifier in a real desktop keyring: a Secret Service (gnome-keyring) on a private
// session bus, so the user's own keyring is never touched.
#include "PellaroTestSupport.h"

#include "Pellaro/UserIdentifier.h"

#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The desktop keyring, telling the test when a write it was given has finished.
class WatchedKeyring : public KeychainIdentifierKeyring
{
public:
    // Keeps a reference to the caller's counter, which must therefore outlive the keyring and any
    // write still running.
    explicit WatchedKeyring(int& writesDone)
        : m_writesDone(writesDone)
    {
    }
    void write(const QString& account, const QString& value, WriteDone done) override
    {
        KeychainIdentifierKeyring::write(account, value, [this, done = std::move(done)](bool saved) {
            // Counted for failed writes too, and before the caller's own callback, which may be
            // empty.
            ++m_writesDone;
            if (done)
                done(saved);
        });
    }

private:
    int& m_writesDone;
};

// One private bus and one keyring daemon serve all tests here. They are started before the first
// test and stopped after the last, so entries written by one test are still there in the next, and
// each test uses account names or keys of its own.
class KeyringTest : public ::testing::Test
{
protected:
    // The order matters: the folders come first, then the bus, whose address goes into the
    // environment, then the keyring daemon, which needs that address to find the bus.
    static void SetUpTestSuite()
    {
        home = new QTemporaryDir();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home->path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home->filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home->filePath(QStringLiteral("run")));
        QDir(home->path()).mkpath(QStringLiteral("run"));
        // The runtime folder may be open to its owner only, as the XDG rules for this variable
        // demand.
        QFile::setPermissions(home->filePath(QStringLiteral("run")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

        bus = new QProcess();
        bus->setProcessEnvironment(environment);
        // Without forking, the daemon stays the process that QProcess started and can be stopped
        // in the teardown. It prints its address to standard output, where the line below reads
        // it.
        bus->start(QStringLiteral("dbus-daemon"), { QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1") });
        ASSERT_TRUE(bus->waitForStarted(5000)) << "dbus-daemon missing";
        ASSERT_TRUE(TestSupport::waitUntil([] { return bus->canReadLine(); }, 5000));
        const QByteArray address = bus->readLine().trimmed();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromLatin1(address));
        busEnvironment = environment;
        // The library reads the bus address when it first connects, which is after this.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        // These two variables describe the running desktop. Unset, they cannot steer the choice of
        // keyring towards the developer's own session, such as a KDE one.
        qunsetenv("XDG_CURRENT_DESKTOP");
        qunsetenv("KDE_FULL_SESSION");

        keyring = new QProcess();
        keyring->setProcessEnvironment(environment);
        keyring->start(QStringLiteral("gnome-keyring-daemon"),
            { QStringLiteral("--foreground"), QStringLiteral("--unlock"), QStringLiteral("--components=secrets") });
        ASSERT_TRUE(keyring->waitForStarted(5000)) << "gnome-keyring-daemon missing";
        // With --unlock the daemon reads the password from standard input up to its end, so the
        // channel has to be closed after writing.
        keyring->write("test-password");
        keyring->closeWriteChannel();
        // Ready once it has taken the Secret Service name on the bus.
        QProcess ask;
        ASSERT_TRUE(TestSupport::waitUntil(
            [&] {
                // The same process object is started anew on each poll; waiting for it to finish
                // makes the next start possible.
                ask.setProcessEnvironment(environment);
                ask.start(QStringLiteral("dbus-send"), { QStringLiteral("--session"), QStringLiteral("--print-reply"),
                    QStringLiteral("--dest=org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                    QStringLiteral("org.freedesktop.DBus.NameHasOwner"), QStringLiteral("string:org.freedesktop.secrets") });
                ask.waitForFinished(2000);
                return ask.readAll().contains("boolean true");
            },
            10000));
    }
    // The keyring goes before the bus it is connected to, and the folder last, since both
    // processes use it. A pointer is null when the setup stopped early, and deleting a QProcess
    // kills a child that has not ended within the 3 seconds.
    static void TearDownTestSuite()
    {
        for (QProcess* process : { keyring, bus }) {
            if (process) {
                process->terminate();
                process->waitForFinished(3000);
                delete process;
            }
        }
        keyring = bus = nullptr;
        delete home;
        home = nullptr;
    }

    // If no answer comes, the result is an empty string, which the callers' comparisons then
    // catch. The context object lives until the wait is over.
    static QString fetch(UserIdentifier& identifiers, const QString& key)
    {
        QObject context;
        return PellaroTest::await<QString>([&](auto done) { identifiers.identifier(key, &context, done); }).value_or(QString());
    }

    static inline QTemporaryDir* home = nullptr;
    static inline QProcessEnvironment busEnvironment;
    static inline QProcess* bus = nullptr;
    static inline QProcess* keyring = nullptr;
};

TEST_F(KeyringTest, AnAbsentEntryIsNotFoundAndAWrittenOneReadsBack)
{
    KeychainIdentifierKeyring keyring;
    using Read = std::pair<IdentifierKeyring::ReadState, QString>;
    const auto read = [&keyring](const QString& account) {
        return PellaroTest::await<Read>([&](auto done) {
            // The callback delivers two values and await hands on one, so they are packed into a
            // pair.
            keyring.read(account, [done](IdentifierKeyring::ReadState state, QString value) { done(Read { state, value }); });
        });
    };
    const std::optional<Read> missing = read(QStringLiteral("user-id.nobody"));
    ASSERT_TRUE(missing.has_value());
    // An entry that does not exist has a state of its own, so callers can tell it from one that
    // was found.
    EXPECT_EQ(missing->first, IdentifierKeyring::ReadState::notFound);

    const auto saved = PellaroTest::await<bool>([&](auto done) { keyring.write(QStringLiteral("user-id.someone"), QStringLiteral("VALUE-1"), done); });
    // A value here means only that the callback came; whether the write succeeded is the bool
    // inside.
    ASSERT_TRUE(saved.has_value());
    EXPECT_TRUE(*saved);
    const std::optional<Read> found = read(QStringLiteral("user-id.someone"));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->first, IdentifierKeyring::ReadState::found);
    EXPECT_EQ(found->second, QStringLiteral("VALUE-1"));
}

TEST_F(KeyringTest, AKeyStoredAsTheReadmeSaysIsReadBack)
{
    QProcess store;
    store.setProcessEnvironment(busEnvironment);
    // The entry is made by another program, so reading it back proves that these attributes are
    // the ones KeychainIdentifierKeyring looks for. A change in its service name or its way of
    // storing would show up here.
    store.start(QStringLiteral("secret-tool"), { QStringLiteral("store"), QStringLiteral("--label=Quorvel Feedback"), QStringLiteral("server"),
        KeychainIdentifierKeyring::service, QStringLiteral("user"), QStringLiteral("feedback.apiKey"), QStringLiteral("type"), QStringLiteral("plaintext") });
    ASSERT_TRUE(store.waitForStarted(5000)) << "secret-tool missing";
    // secret-tool takes the secret from standard input rather than from its arguments, and the
    // closed channel marks its end.
    store.write("provisioned-key-123");
    store.closeWriteChannel();
    ASSERT_TRUE(store.waitForFinished(10000));
    ASSERT_EQ(store.exitCode(), 0) << store.readAllStandardError().toStdString();

    KeychainIdentifierKeyring keyring;
    using Read = std::pair<IdentifierKeyring::ReadState, QString>;
    const auto read = PellaroTest::await<Read>([&](auto done) {
        keyring.read(QStringLiteral("feedback.apiKey"), [done](IdentifierKeyring::ReadState state, QString value) { done(Read { state, value }); });
    });
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->first, IdentifierKeyring::ReadState::found);
    EXPECT_EQ(read->second, QStringLiteral("provisioned-key-123"));
}

TEST_F(KeyringTest, TheIdentifierOutlivesTheProcessCacheAndLeavesNoClearFile)
{
    const QString key = QStringLiteral("k3y-keyring-test");
    // Declared before the identifier object that holds a reference to it, so it is destroyed
    // later.
    int writesDone = 0;
    UserIdentifier first(std::make_unique<WatchedKeyring>(writesDone));
    const QString id = fetch(first, key);
    // 36 characters are the length of a UUID without braces: 32 hex digits and 4 hyphens. An empty
    // string from a failed fetch stops the test here.
    ASSERT_EQ(id.size(), 36);
    EXPECT_EQ(id, id.toUpper());
    // The save runs after the answer.
    ASSERT_TRUE(TestSupport::waitUntil([&writesDone] { return writesDone == 1; }));

    // A second object with a keyring of its own stands for the next program start. It can return
    // the same identifier only if the first one's save has reached the keyring, hence the wait
    // above.
    UserIdentifier nextStart(std::make_unique<KeychainIdentifierKeyring>());
    EXPECT_EQ(fetch(nextStart, key), id);

    // Neither the identifier nor the key lies in clear in any file of the keyring's home.
    QDirIterator files(home->path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        // Entries that cannot be opened for reading are passed over and do not fail the test.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray contents = file.readAll();
        EXPECT_FALSE(contents.contains(id.toUtf8())) << file.fileName().toStdString();
        EXPECT_FALSE(contents.contains(key.toUtf8())) << file.fileName().toStdString();
    }
}

} // namespace
