// The throw-away PostgreSQL server of the tests.
#include "PostgresTestServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QUuid>

#include <gtest/gtest.h>

#include <clocale>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// State shared by the functions below: the one server of this program, the reason it could not
// start, and whether a start was tried. While g_server is null, g_tried tells "not asked yet" from
// "failed or already stopped".
std::unique_ptr<PostgresTestServer> g_server;
QString g_why;
bool g_tried = false;

// Gives the folder that holds initdb and pg_ctl, or an empty string, which start() reports as
// missing binaries. A folder configured in the environment is taken as it is and ends the search.
QString findBinaries()
{
    const QByteArray configured = qgetenv("TALLWICK_PG_BINDIR");
    if (!configured.isEmpty())
        return QString::fromLocal8Bit(configured);
    QDir root(QStringLiteral("/usr/lib/postgresql"));
    // Sorted by name in descending order, so of 15 and 16 the folder 16 is tried first.
    QStringList versions = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed);
    for (const QString& version : versions) {
        const QString bin = root.filePath(version + QStringLiteral("/bin"));
        // Both programs must be there: a version folder without the server's tools is passed over
        // and the next one tried.
        if (QFile::exists(bin + QStringLiteral("/initdb")) && QFile::exists(bin + QStringLiteral("/pg_ctl")))
            return bin;
    }
    return {};
}

QString sessionMessagesLocale()
{
    // A null second argument only asks for the current setting and changes nothing. A program that
    // never set a locale gets "C".
    const char* name = std::setlocale(LC_MESSAGES, nullptr);
    return name ? QString::fromLatin1(name) : QStringLiteral("C");
}

int freePort()
{
    // Port 0 lets the system choose a free port. The probe closes when it goes out of scope, which
    // frees the port for PostgreSQL; 0 comes back when listening failed.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

}

// Starts the server on the first call and hands the same one to later callers. The pointer stays
// owned by g_server, so it is valid only until stopShared().
PostgresTestServer* PostgresTestServer::shared()
{
    if (!g_tried) {
        // Set before the attempt, so a failed start is not repeated for each test: later calls
        // return null at once and why() keeps the first reason.
        g_tried = true;
        auto server = std::unique_ptr<PostgresTestServer>(new PostgresTestServer);
        QString failure;
        // On failure the half-started object is destroyed at the end of this block, which stops a
        // server already running and removes the folder.
        if (server->start(failure))
            g_server = std::move(server);
        else
            g_why = failure;
    }
    return g_server.get();
}

QString PostgresTestServer::why()
{
    return g_why;
}

bool PostgresTestServer::mustRun()
{
    // "true" and "TRUE" count; an unset variable reads as an empty string and gives false, and so
    // does "1".
    return qEnvironmentVariable("CI").compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// Needs m_folder and m_runAs to be set, and must be done before pg_ctl starts the server, whose
// options name server.crt and server.key.
bool PostgresTestServer::makeCertificates(QString& failure) const
{
    const auto openssl = [&](const QStringList& arguments) {
        QProcess process;
        // The relative file names in the arguments below all land in the cluster's temporary
        // folder.
        process.setWorkingDirectory(m_folder->path());
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral("openssl"), arguments);
        // waitForFinished is also false when openssl could not be started, so a missing program
        // takes the same path as a failing one.
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            failure = QStringLiteral("openssl failed (package openssl): ") + QString::fromLocal8Bit(process.readAll()).trimmed();
            return false;
        }
        return true;
    };
    // Makes a self-signed certificate with an unencrypted key: "ca" gives ca.key and ca.crt, valid
    // for two days.
    const auto authority = [&](const QString& name, const QString& commonName) {
        return openssl({ QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
            QStringLiteral("-nodes"), QStringLiteral("-keyout"), name + QStringLiteral(".key"), QStringLiteral("-out"),
            name + QStringLiteral(".crt"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
            QStringLiteral("/CN=") + commonName });
    };
    QFile extensions(m_folder->filePath(QStringLiteral("server.ext")));
    if (!extensions.open(QIODevice::WriteOnly) || extensions.write("subjectAltName=DNS:localhost,IP:127.0.0.1\n") < 0) {
        failure = QStringLiteral("cannot write the certificate extensions");
        return false;
    }
    // Closing writes out the buffered line; openssl reads the file by name further down.
    extensions.close();
    // The order matters: the last step signs server.csr with ca.key, so both must exist by then.
    // The chain stops at the first step that fails, and failure holds that step's output.
    if (!authority(QStringLiteral("ca"), QStringLiteral("Quorvel Test CA"))
        || !authority(QStringLiteral("other-ca"), QStringLiteral("Unrelated Test CA"))
        || !openssl({ QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"), QStringLiteral("-nodes"),
            QStringLiteral("-keyout"), QStringLiteral("server.key"), QStringLiteral("-out"), QStringLiteral("server.csr"),
            QStringLiteral("-subj"), QStringLiteral("/CN=localhost") })
        || !openssl({ QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), QStringLiteral("server.csr"),
            QStringLiteral("-CA"), QStringLiteral("ca.crt"), QStringLiteral("-CAkey"), QStringLiteral("ca.key"),
            QStringLiteral("-CAcreateserial"), QStringLiteral("-out"), QStringLiteral("server.crt"), QStringLiteral("-days"),
            QStringLiteral("2"), QStringLiteral("-extfile"), QStringLiteral("server.ext") }))
        return false;
    // The server reads its key only when no one else may.
    for (const char* name : { "server.key", "server.crt" }) {
        const QByteArray path = QFile::encodeName(m_folder->filePath(QString::fromLatin1(name)));
        ::chmod(path.constData(), 0600);
        // As root, openssl has just made these files root's own. With mode 0600 the postgres user
        // could not read them, so they change owner.
        if (!m_runAs.isEmpty()) {
            const passwd* user = getpwnam(m_runAs.toLocal8Bit().constData());
            if (!user || chown(path.constData(), user->pw_uid, user->pw_gid) != 0) {
                failure = QStringLiteral("cannot hand the server key to the postgres user");
                return false;
            }
        }
    }
    return true;
}

// Called once the server runs. It reports only whether the guard could be launched, since nobody
// waits for the detached process.
bool PostgresTestServer::startGuard(QString& failure) const
{
    // A shell in a session of its own waits for this program to end, however it ends, then stops
    // the server at once and removes the cluster's folder. After a normal end both are gone already.
    const QString data = m_folder->filePath(QStringLiteral("data"));
    // An immediate stop skips the orderly shutdown, which is fine for a cluster that is deleted
    // right after.
    QStringList stop { m_binaries + QStringLiteral("/pg_ctl"), QStringLiteral("-D"), data, QStringLiteral("-m"),
        QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop") };
    if (!m_runAs.isEmpty())
        stop = QStringList { QStringLiteral("runuser"), QStringLiteral("-u"), m_runAs, QStringLiteral("--") } + stop;
    // With sh -c the first argument after the script becomes $0, here this program's process id,
    // and the rest become "$@", the stop command. For process 4711 the loop sleeps while
    // /proc/4711 exists. The semicolon makes the folder go even if the stop fails.
    const QString script = QStringLiteral("while [ -d \"/proc/$0\" ]; do sleep 1; done; \"$@\" >/dev/null 2>&1; "
                                          "rm -rf \"$GUARDED_FOLDER\"");
    QProcess guard;
    // Setting an environment replaces the whole of it, so the guard's is the current one plus the
    // folder. Read from a quoted variable, a path with spaces stays one argument of rm.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("GUARDED_FOLDER"), m_folder->path());
    guard.setProcessEnvironment(environment);
    guard.setProgram(QStringLiteral("setsid"));
    guard.setArguments(QStringList { QStringLiteral("sh"), QStringLiteral("-c"), script,
                           QString::number(QCoreApplication::applicationPid()) }
        + stop);
    // The guard outlives this program and must not keep its streams open: a reader of this
    // program's output through a pipe would see no end until the guard is gone too.
    guard.setStandardInputFile(QProcess::nullDevice());
    guard.setStandardOutputFile(QProcess::nullDevice());
    guard.setStandardErrorFile(QProcess::nullDevice());
    if (!guard.startDetached()) {
        failure = QStringLiteral("cannot start the guard process (setsid, sh)");
        return false;
    }
    return true;
}

// Destroys the server, whose destructor stops it. Because g_tried stays set, shared() returns null
// from then on and starts no second server.
void PostgresTestServer::stopShared()
{
    g_server.reset();
}

// Runs one of the PostgreSQL programs from m_binaries and waits for it. Only a normal exit with
// code 0 within the timeout counts as success; otherwise failure gets the program's name and its
// merged output.
bool PostgresTestServer::run(const QString& program, const QStringList& arguments, QString& failure,
    int timeoutMs) const
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    QStringList full = arguments;
    QString executable = m_binaries + QLatin1Char('/') + program;
    if (!m_runAs.isEmpty()) {
        // The server refuses to run as root; the tests then run it as the cluster user.
        full.prepend(executable);
        // For initdb this gives: runuser -u postgres -- <binaries>/initdb followed by the
        // arguments. The double dash keeps runuser from reading the program's options as its own.
        full = QStringList { QStringLiteral("-u"), m_runAs, QStringLiteral("--") } + full;
        executable = QStringLiteral("runuser");
    }
    process.start(executable, full);
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        failure = program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(process.readAll()).trimmed();
        return false;
    }
    return true;
}

// Builds everything in order of need: binaries, folder, user, password, cluster, certificates,
// server, guard. Each step returns early with a reason, and the destructor clears up what was done
// until then.
bool PostgresTestServer::start(QString& failure)
{
    m_binaries = findBinaries();
    if (m_binaries.isEmpty()) {
        failure = QStringLiteral("no PostgreSQL server binaries (initdb, pg_ctl) under /usr/lib/postgresql; "
                                 "install the package postgresql");
        return false;
    }
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL"))) {
        failure = QStringLiteral("the Qt PostgreSQL driver is missing; install libqt6sql6-psql");
        return false;
    }
    // Removed with everything in it when this object is destroyed.
    m_folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tallwick-pg-XXXXXX"));
    if (!m_folder->isValid()) {
        failure = QStringLiteral("no temporary folder");
        return false;
    }
    // A temporary folder is open to its owner only, so when root made it, it must go to the
    // postgres user before initdb can create the cluster inside.
    if (geteuid() == 0) {
        const passwd* user = getpwnam("postgres");
        if (!user) {
            failure = QStringLiteral("running as root without a postgres user to run the server as");
            return false;
        }
        m_runAs = QStringLiteral("postgres");
        if (chown(QFile::encodeName(m_folder->path()).constData(), user->pw_uid, user->pw_gid) != 0) {
            failure = QStringLiteral("cannot hand the temporary folder to the postgres user");
            return false;
        }
    }
    // New for each run; initdb gets it through a file and the tests through password().
    m_password = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString passwordFile = m_folder->filePath(QStringLiteral("password"));
    {
        // The inner block closes the file, so the password is on disk before initdb reads it.
        QFile file(passwordFile);
        if (!file.open(QIODevice::WriteOnly) || file.write(m_password.toUtf8()) < 0) {
            failure = QStringLiteral("cannot write the password file");
            return false;
        }
    }
    if (!m_runAs.isEmpty()) {
        // The user was found above, as m_runAs is only set then. The file was made by root after
        // the folder changed hands, so it needs its own change of owner.
        const passwd* user = getpwnam("postgres");
        if (chown(QFile::encodeName(passwordFile).constData(), user->pw_uid, user->pw_gid) != 0) {
            failure = QStringLiteral("cannot hand the password file to the postgres user");
            return false;
        }
    }
    const QString data = m_folder->filePath(QStringLiteral("data"));
    if (!run(QStringLiteral("initdb"),
            { QStringLiteral("-D"), data, QStringLiteral("-U"), QStringLiteral("tallwick"), QStringLiteral("--pwfile"),
                passwordFile, QStringLiteral("--auth-local=scram-sha-256"), QStringLiteral("--auth-host=scram-sha-256"),
                // The server speaks the session's language where the machine has it, as a server
                // set up on that machine would; a session locale that is not installed leaves it English.
                QStringLiteral("--locale=C.UTF-8"), QStringLiteral("--lc-messages=") + sessionMessagesLocale(),
                QStringLiteral("--no-sync"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                // Write-ahead segments of 1 MB instead of 16: the four language runs of these tests
                // keep a server each at once, in the shared temporary folder.
                QStringLiteral("--wal-segsize=1") },
            failure))
        return false;
    if (!makeCertificates(failure))
        return false;
    // Asked for only now, just before the start, to keep the time short in which another program
    // could take the port.
    m_port = freePort();
    // %1 is the port and %2, used three times, the folder. The socket goes there too, away from
    // the system's own cluster. The smallest allowed min_wal_size is two segments, so 2MB goes
    // with the 1 MB segments chosen above. Losing data in a crash does not matter here, hence
    // fsync=off.
    const QString options = QStringLiteral("-c listen_addresses=127.0.0.1 -p %1 -k %2 -c fsync=off -c max_connections=40 -c min_wal_size=2MB -c max_wal_size=16MB "
                                           "-c ssl=on -c ssl_cert_file=%2/server.crt -c ssl_key_file=%2/server.key")
                                .arg(m_port)
                                .arg(m_folder->path());
    // -w makes pg_ctl return only when the server accepts connections or 60 seconds are over. -l
    // sends the server's output to a file, so it does not hold on to the pipe of pg_ctl.
    if (!run(QStringLiteral("pg_ctl"),
            { QStringLiteral("-D"), data, QStringLiteral("-l"), m_folder->filePath(QStringLiteral("server.log")),
                QStringLiteral("-o"), options, QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60"),
                QStringLiteral("start") },
            failure))
        return false;
    // Set before the guard is started: if that fails, the destructor still stops the server.
    m_running = true;
    if (!startGuard(failure))
        return false;
    // A real login with the password and one query are the last condition for a usable server.
    return execute(QStringLiteral("SELECT 1"));
}

// The body runs before the members are destroyed, so the server is down before m_folder deletes
// the cluster's files. The result of the stop is not looked at, as a destructor has nobody to
// tell.
PostgresTestServer::~PostgresTestServer()
{
    if (m_running) {
        QString ignored;
        run(QStringLiteral("pg_ctl"),
            { QStringLiteral("-D"), m_folder->filePath(QStringLiteral("data")), QStringLiteral("-m"),
                QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop") },
            ignored);
    }
}

// The connection data without the password, which callers take from password() and pass
// separately. No CA file is set here either.
CounterDatabase PostgresTestServer::database() const
{
    CounterDatabase database;
    database.host = QStringLiteral("127.0.0.1");
    database.port = m_port;
    database.database = QStringLiteral("postgres");
    database.user = QStringLiteral("tallwick");
    database.connectTimeoutSeconds = 3;
    return database;
}

bool PostgresTestServer::execute(const QString& sql) const
{
    const QString name = QStringLiteral("pg-admin");
    bool ok = false;
    {
        // The named connection is made once and reused by later calls; the false keeps Qt from
        // opening it before the settings below are in place. The inner block drops the handle and
        // the query before the function returns.
        QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                        : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        const CounterDatabase target = database();
        db.setHostName(target.host);
        db.setPort(target.port);
        db.setDatabaseName(target.database);
        db.setUserName(target.user);
        db.setPassword(m_password);
        if (db.isOpen() || db.open()) {
            QSqlQuery query(db);
            // The first statement keeps notices out of the test output. If it fails, the given SQL
            // is not run, and the warning shows the error of whichever failed.
            ok = query.exec(QStringLiteral("SET client_min_messages = warning")) && query.exec(sql);
            if (!ok)
                qWarning() << "admin SQL failed:" << query.lastError().text();
        } else {
            qWarning() << "admin connection failed:" << db.lastError().text();
        }
    }
    return ok;
}

namespace {

// Stops the shared server when the test program ends.
class StopServerAtEnd : public ::testing::Environment
{
public:
    // Runs within RUN_ALL_TESTS, so the server is stopped while main is still active and not left
    // to the destruction of globals. Without a server it does nothing.
    void TearDown() override { PostgresTestServer::stopShared(); }
};

// Initialised before main, so each test program that links this code gets the clean-up without
// asking. GoogleTest owns the object and deletes it.
const ::testing::Environment* const g_stopAtEnd = ::testing::AddGlobalTestEnvironment(new StopServerAtEnd);

}
