// The D-Bus service on a private session bus of its own, called by gdbus and gapplication as any
// script or launcher would; logind's session lock comes from python3-dbusmock on a second bus.
#include "BusTestSupport.h"
#include "IntentsTestSupport.h"

#include "system_search/IntentsBusService.h"
#include "system_search/provider/TypedShortcuts.h"
#include "ui/views/SymbolIcon.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QSettings>
#include <QTemporaryFile>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Runs the D-Bus service inside the test process and calls it from separate client processes, so
// that requests, replies and errors cross a real bus. The two buses and the logind mock are shared
// by the whole suite; each test gets a connection and a service of its own, which TearDown takes
// off the bus again. The hooks do no more than record what the service asks of the application,
// and tests compare those records with the exit code and output of the client. State set on the
// mock outlives a test, so a test that changes it has to put it back.
class IntentsBusTest : public IntentsTest
{
protected:
    // The buses come first, because their addresses go into the environment of this process and of
    // the mock.
    static void SetUpTestSuite()
    {
        s_session = new PrivateBus;
        s_system = new PrivateBus;
        // logind of the test: one session, found through XDG_SESSION_ID.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", s_system->address.toUtf8());
        qputenv("XDG_SESSION_ID", "c1");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), s_system->address);
        s_logind = new QProcess;
        s_logind->setProcessEnvironment(environment);
        // With --system the mock connects to the bus named by DBUS_SYSTEM_BUS_ADDRESS, here the
        // second private bus and not the machine's own.
        s_logind->start(QStringLiteral("/usr/bin/python3"),
            { QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system"), QStringLiteral("--template"),
                QStringLiteral("logind") });
        // Waits for the process to launch, not for the mock to appear on its bus. A test that
        // needs logind therefore has to repeat its first call until it gets through.
        s_logind->waitForStarted();
    }

    static void TearDownTestSuite()
    {
        // The mock is ended and waited for before its bus goes, and before the QProcess is
        // deleted, which must not happen while it runs.
        s_logind->kill();
        s_logind->waitForFinished();
        delete s_logind;
        delete s_session;
        delete s_system;
    }

    void SetUp() override
    {
        // The base class goes first, because the service below is built on the environment it
        // prepares.
        IntentsTest::SetUp();
        ASSERT_FALSE(s_session->address.isEmpty());
        // Qt keeps connections by name for the whole process, so a counter gives each test a new
        // one (intents-1, intents-2 and so on) and none picks up the connection of the test
        // before.
        m_connectionName = QStringLiteral("intents-%1").arg(++s_connections);
        m_connection = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(s_session->address, m_connectionName));
        ASSERT_TRUE(m_connection->isConnected());
        // The hooks capture this fixture, so the service must not outlive it; TearDown destroys it
        // explicitly.
        IntentsBusService::Hooks hooks;
        hooks.activate = [this] { ++activations; };
        hooks.openFiles = [this](const QStringList& paths) { opened.append(paths); };
        hooks.notify = [this](const QString& message) { notifications.append(message); };
        m_service = std::make_unique<IntentsBusService>(environment, hooks);
        // From here on the service can be reached by its name. This comes last, when the hooks are
        // in place.
        ASSERT_TRUE(m_service->registerOn(*m_connection));
    }

    void TearDown() override
    {
        // Name and object are taken off the bus while the connection still exists; then the
        // service goes, then the handle, and at last the named connection is closed. The next test
        // can then claim the same name on the shared bus.
        m_connection->unregisterService(QLatin1String(IntentsBusService::serviceName));
        m_connection->unregisterObject(QLatin1String(IntentsBusService::objectPath));
        m_service.reset();
        m_connection.reset();
        QDBusConnection::disconnectFromBus(m_connectionName);
        IntentsTest::TearDown();
    }

    static ClientRun run(const QString& program, const QStringList& arguments, const QString& busAddress)
    {
        return runClient(program, arguments, busAddress);
    }

    // Calls a method of the intents interface with gdbus, which expects it in full: the interface,
    // a dot and the method. Arguments are GVariant text, so a list has to be written as one, such
    // as ['abc'], while a plain word like thisMonth is taken as a string.
    ClientRun call(const QString& method, const QStringList& arguments = {})
    {
        return run(QStringLiteral("gdbus"),
            QStringList { QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"),
                QLatin1String(IntentsBusService::serviceName), QStringLiteral("--object-path"),
                QLatin1String(IntentsBusService::objectPath), QStringLiteral("--method"),
                QLatin1String(IntentsBusService::intentsInterface) + QLatin1Char('.') + method }
                + arguments,
            s_session->address);
    }

    // Triggers an action the way a launcher does. gapplication parses the parameter as a GVariant
    // without knowing the expected type, so a string needs its own single quotes: '42' is a text,
    // 42 a number.
    ClientRun action(const QString& name, const QStringList& parameter = {})
    {
        return run(QStringLiteral("gapplication"),
            QStringList { QStringLiteral("action"), QLatin1String(IntentsBusService::serviceName), name } + parameter,
            s_session->address);
    }

    // Talks to the logind mock. The bus is chosen by --address; the session address handed to
    // run() merely fills the environment of the client and does not decide where the call goes.
    static ClientRun systemCall(const QString& path, const QString& method, const QStringList& arguments)
    {
        return run(QStringLiteral("gdbus"),
            QStringList { QStringLiteral("call"), QStringLiteral("--address"), s_system->address, QStringLiteral("--dest"),
                QStringLiteral("org.freedesktop.login1"), QStringLiteral("--object-path"), path, QStringLiteral("--method"),
                method }
                + arguments,
            s_session->address);
    }

    static inline PrivateBus* s_session = nullptr;
    static inline PrivateBus* s_system = nullptr;
    static inline QProcess* s_logind = nullptr;
    // Counts on through the whole suite and is not reset, which keeps the connection names
    // distinct.
    static inline int s_connections = 0;
    QString m_connectionName;
    std::unique_ptr<QDBusConnection> m_connection;
    std::unique_ptr<IntentsBusService> m_service;
    // What the hooks have recorded in the current test: how often the application was activated,
    // which paths it was given and which messages the user was shown.
    int activations = 0;
    QStringList opened;
    QStringList notifications;
};

// A net amount of 100 with 19 % tax is 119 gross, paid in full in June 2025. The reply gives the
// amount twice: as decimal text with a point for scripts, and in a German sentence with a comma
// and a no-break space before the euro sign.
TEST_F(IntentsBusTest, AnswersRevenueWithDecimalTextAndRejectsUnknownRawValues)
{
    Invoice* paid = invoice(100, 0.19, QStringLiteral("paid"), at(2025, 6, 1));
    pay(paid, 119, at(2025, 6, 2));
    ASSERT_SAVED(view());
    const ClientRun revenue = call(QStringLiteral("Revenue"), { QStringLiteral("thisMonth") });
    EXPECT_EQ(revenue.exitCode, 0) << qPrintable(revenue.err);
    EXPECT_EQ(revenue.out.trimmed(), QStringLiteral("('119.00', 'EUR', 'Umsatz im Juni 2025: 119,00\u00A0€ (brutto)')"));
    // Raw values are compared with their case: ThisMonth is not thisMonth and is refused, not
    // answered with some default period.
    const ClientRun wrongCase = call(QStringLiteral("Revenue"), { QStringLiteral("ThisMonth") });
    EXPECT_NE(wrongCase.exitCode, 0);
    EXPECT_TRUE(wrongCase.err.contains(QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"))) << qPrintable(wrongCase.err);
    // Answering a question must not bring the application to the front.
    EXPECT_EQ(activations, 0);
}

// The caller tells refusals apart by the error's name, while the text is meant for people; so both
// are checked.
TEST_F(IntentsBusTest, EachRefusalIsAnErrorOfItsOwnNameWithTheGermanMessage)
{
    Invoice* draft = invoice(100, 0.19, QStringLiteral("draft"));
    ASSERT_SAVED(view());
    const QString id = draft->id().toString(QUuid::WithoutBraces);
    const ClientRun pdf = call(QStringLiteral("InvoicePDF"), { id });
    EXPECT_NE(pdf.exitCode, 0);
    EXPECT_TRUE(pdf.err.contains(QStringLiteral("com.vorlix.Tallwick.Error.DraftHasNoPDF"))) << qPrintable(pdf.err);
    EXPECT_TRUE(pdf.err.contains(QStringLiteral("Ein Entwurf hat noch kein PDF."))) << qPrintable(pdf.err);

    // Turned on after the first call, so the draft's refusal above is not covered by that of the
    // lock.
    appLockEnabled = true;
    const ClientRun locked = call(QStringLiteral("OpenInvoices"), { QStringLiteral("open") });
    EXPECT_TRUE(locked.err.contains(QStringLiteral("com.vorlix.Tallwick.Error.AppLocked"))) << qPrintable(locked.err);
    // Suggestions behave differently from queries under the lock: the call succeeds with an empty
    // list. The expected text is how gdbus prints an empty list together with its element type.
    const ClientRun suggestions = call(QStringLiteral("SuggestedInvoiceEntities"));
    EXPECT_EQ(suggestions.exitCode, 0) << qPrintable(suggestions.err);
    EXPECT_EQ(suggestions.out.trimmed(), QStringLiteral("(@aa{sv} [],)"));
    // An identifier the caller already holds still resolves under the lock. The title found here
    // names the kind and state of the document and neither client nor amount.
    const ClientRun resolved = call(QStringLiteral("InvoiceEntities"), { QStringLiteral("['%1']").arg(id) });
    EXPECT_TRUE(resolved.out.contains(QStringLiteral("'title': <'Rechnung (Entwurf)'>"))) << qPrintable(resolved.out);
}

TEST_F(IntentsBusTest, ActionsFromALauncherPostTheirRouteOrNotifyTheRefusal)
{
    Client* firm = client(QStringLiteral("Bäckerei Sommer"));
    ASSERT_SAVED(view());
    const ClientRun plain = action(QStringLiteral("new-invoice"));
    EXPECT_EQ(plain.exitCode, 0) << qPrintable(plain.err);
    // The inner quotes make the identifier a GVariant string; without them gapplication could not
    // parse it as one.
    const ClientRun forClient = action(QStringLiteral("new-quote"), { QStringLiteral("'%1'").arg(firm->id().toString(QUuid::WithoutBraces)) });
    EXPECT_EQ(forClient.exitCode, 0) << qPrintable(forClient.err);
    // Stops here if a route is missing, since the next lines index the list.
    ASSERT_EQ(posted.size(), 2);
    EXPECT_EQ(posted[0].route, AppRoute::newInvoice());
    EXPECT_EQ(posted[1].route, AppRoute::newQuote(firm->id()));
    EXPECT_EQ(posted[1].scope, CompanyScope::main());
    // Each of the two accepted actions activated the application once.
    EXPECT_EQ(activations, 2);

    // An open change makes the service refuse. The caller gets an exit code other than 0 and the
    // user a message, because a launcher shows no error of its own; the list of routes stays at
    // two.
    unsaved = true;
    const ClientRun refused = action(QStringLiteral("capture-receipt"));
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_EQ(notifications, QStringList { QStringLiteral("In Quorvel ist noch eine Änderung offen. Sichern oder verwerfen Sie sie zuerst.") });
    EXPECT_EQ(posted.size(), 2);
    // A number where an identifier belongs is rejected, not guessed at.
    EXPECT_NE(action(QStringLiteral("open-invoice"), { QStringLiteral("42") }).exitCode, 0);
}

TEST_F(IntentsBusTest, OpenHandsOverLocalFiles)
{
    // Written out with literal names, because call() would put the intents interface before the
    // method and Open belongs to org.freedesktop.Application. The closing {} is the platform data,
    // which the method expects even when empty.
    const ClientRun open = run(QStringLiteral("gdbus"),
        { QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"), QStringLiteral("com.vorlix.Tallwick"),
            QStringLiteral("--object-path"), QStringLiteral("/com/vorlix/Tallwick"), QStringLiteral("--method"),
            QStringLiteral("org.freedesktop.Application.Open"), QStringLiteral("['file:///tmp/Beleg%20Juni.pdf']"), QStringLiteral("{}") },
        s_session->address);
    EXPECT_EQ(open.exitCode, 0) << qPrintable(open.err);
    // The URI arrives as a local path: the scheme is gone and %20 has become a space.
    EXPECT_EQ(opened, QStringList { QStringLiteral("/tmp/Beleg Juni.pdf") });
}

TEST_F(IntentsBusTest, AnswersRefuseWhileTheSessionIsLocked)
{
    // Repeated for up to 15 seconds, because the mock may not have reached its bus yet. The loop
    // ends with the first success, so the session is added once, under the identifier that
    // XDG_SESSION_ID names.
    ASSERT_TRUE(TestSupport::waitUntil([] {
        return systemCall(QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.DBus.Mock.AddSession"),
                   { QStringLiteral("c1"), QStringLiteral("seat0"), QString::number(::getuid()), QStringLiteral("tester"),
                       QStringLiteral("true") })
                   .exitCode
            == 0;
    }, 15000));
    // Replaces the service of SetUp, which was built before the session existed. The check that
    // follows shows that the new session starts out unlocked, so the later answer is due to the
    // hint.
    m_service = std::make_unique<IntentsBusService>(environment, IntentsBusService::Hooks {});
    EXPECT_FALSE(IntentsBusService::logindSessionLocked());
    ASSERT_EQ(systemCall(QStringLiteral("/org/freedesktop/login1/session/c1"),
                  QStringLiteral("org.freedesktop.login1.Session.SetLockedHint"), { QStringLiteral("true") })
                  .exitCode,
        0);
    EXPECT_TRUE(IntentsBusService::logindSessionLocked());
    // Object path and name are given up first, because the next service registers under the same
    // ones on the same connection.
    m_connection->unregisterObject(QLatin1String(IntentsBusService::objectPath));
    m_connection->unregisterService(QLatin1String(IntentsBusService::serviceName));
    IntentsBusService::Hooks hooks;
    hooks.notify = [this](const QString& message) { notifications.append(message); };
    m_service = std::make_unique<IntentsBusService>(environment, hooks);
    ASSERT_TRUE(m_service->registerOn(*m_connection));
    const ClientRun locked = call(QStringLiteral("Revenue"), { QStringLiteral("thisMonth") });
    EXPECT_TRUE(locked.err.contains(QStringLiteral("com.vorlix.Tallwick.Error.AppLocked"))) << qPrintable(locked.err);
    // Opening a window needs no unlocked session.
    EXPECT_EQ(action(QStringLiteral("new-invoice")).exitCode, 0);
    // The mock is shared by the suite, so the hint has to be cleared; otherwise later tests would
    // find the session locked and get AppLocked in place of their answers.
    systemCall(QStringLiteral("/org/freedesktop/login1/session/c1"), QStringLiteral("org.freedesktop.login1.Session.SetLockedHint"),
        { QStringLiteral("false") });
}

TEST_F(IntentsBusTest, ReceiptFilesArriveByDescriptorAndAnEndlessOneIsSkipped)
{
    // A file may have at most 8192 bytes and take at most 500 ms to read. The full pipe breaks the
    // first limit, and as its writer stays open it has no end either.
    m_service->setReceiptLimits(8192, 500);
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    file.write("%PDF-1.4 Beleg");
    // The client opens the file by its name in another process and would not see bytes still held
    // in this one's buffer.
    file.flush();
    // python3-dbus passes descriptors; the third one is a pipe whose writer keeps it open and full.
    const QString client = QStringLiteral(R"py(
import dbus, os, sys
bus = dbus.SessionBus()
target = bus.get_object('com.vorlix.Tallwick', '/com/vorlix/Tallwick')
r, w = os.pipe()
os.set_blocking(w, False)
try:
    while True:
        os.write(w, b'x' * 65536)
except BlockingIOError:
    pass
files = [('', dbus.types.UnixFd(open(sys.argv[1], 'rb'))), ('Tank/beleg.pdf', dbus.types.UnixFd(open(sys.argv[1], 'rb'))),
         ('endlos.pdf', dbus.types.UnixFd(r)), ('', dbus.types.UnixFd(open(sys.argv[1], 'rb')))]
paths = target.ImportReceiptFiles(files, dbus_interface='com.vorlix.Tallwick.Intents1', signature='a(sh)')
print('|'.join(os.path.basename(p) for p in paths))
)py");
    // With -c the first argument after the script is sys.argv[1], here the path of the sample
    // file. The script opens it separately for each entry, so reading one leaves the position of
    // the others alone.
    const ClientRun imported = run(QStringLiteral("/usr/bin/python3"), { QStringLiteral("-c"), client, file.fileName() }, s_session->address);
    EXPECT_EQ(imported.exitCode, 0) << qPrintable(imported.err);
    // A file without a name is numbered by its place in the call: the first becomes Beleg-1 and
    // the fourth Beleg-4, although the third was skipped. The slash in Tank/beleg.pdf turns into a
    // dash, so a name from the caller cannot lead into another folder.
    EXPECT_EQ(imported.out.trimmed(), QStringLiteral("Beleg-1|Tank-beleg.pdf|Beleg-4"));
    ASSERT_EQ(received.size(), 3);
    QFile first(received.first());
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), QByteArrayLiteral("%PDF-1.4 Beleg"));
}

TEST_F(IntentsBusTest, ASourceThatNeverEndsHoldsUpNoOtherCall)
{
    // Without a time limit worth the name, only the source's end can finish the import.
    m_service->setReceiptLimits(8192, 600000);
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    // The client inherits the read end and hands it over; the write end stays with this test alone.
    ASSERT_EQ(::fcntl(pipeEnds[1], F_SETFD, FD_CLOEXEC), 0);
    const QString client = QStringLiteral(R"py(
import dbus, os, sys
bus = dbus.SessionBus()
target = bus.get_object('com.vorlix.Tallwick', '/com/vorlix/Tallwick')
paths = target.ImportReceiptFiles([('langsam.pdf', dbus.types.UnixFd(int(sys.argv[1])))],
                                  dbus_interface='com.vorlix.Tallwick.Intents1', signature='a(sh)', timeout=600)
print('|'.join(os.path.basename(p) for p in paths))
)py");
    QProcess importer;
    // This local hides the fixture's member of the same name; here it is the process environment
    // of the client, which points it to the private session bus.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), s_session->address);
    importer.setProcessEnvironment(environment);
    // The number of the read end is passed as text and is valid in the client too, because a child
    // process inherits descriptors not marked close-on-exec.
    importer.start(QStringLiteral("/usr/bin/python3"), { QStringLiteral("-c"), client, QString::number(pipeEnds[0]) });
    // The read end may be closed here only once the client runs with its own copy of it.
    ASSERT_TRUE(importer.waitForStarted());
    ::close(pipeEnds[0]);
    // The import is under way (its source has sent half a file) ...
    ASSERT_EQ(::write(pipeEnds[1], "%PDF-1.4 ", 9), 9);
    // ... and another call is answered meanwhile: the interface thread is not reading it.
    const ClientRun meanwhile = call(QStringLiteral("SuggestedClientEntities"));
    EXPECT_EQ(meanwhile.exitCode, 0) << qPrintable(meanwhile.err);
    // Nothing has been handed over and the importer is still waiting, so the call above was
    // answered in the middle of the import and not after it.
    EXPECT_TRUE(received.isEmpty());
    EXPECT_EQ(importer.state(), QProcess::Running);
    // Completes the content to 14 bytes. Closing the write end next gives the reader its end of
    // file, and with it the import can finish.
    ASSERT_EQ(::write(pipeEnds[1], "Beleg", 5), 5);
    ::close(pipeEnds[1]);
    // Polled, because waitForFinished() would block the thread on which the service lives, and the
    // importer would then wait for a reply that cannot be sent.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return importer.state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(QString::fromUtf8(importer.readAllStandardOutput()).trimmed(), QStringLiteral("langsam.pdf"))
        << importer.readAllStandardError().toStdString();
    ASSERT_EQ(received.size(), 1);
    QFile file(received.first());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArrayLiteral("%PDF-1.4 Beleg"));
}

// Sources that stay silent hold up the answer no longer than its window: the call is answered with
// the files in by then, and a file that arrives later goes to the windows as it comes.
TEST_F(IntentsBusTest, AReceiptImportIsAnsweredInTimeWhateverItsSourcesDo)
{
    // The third value is the window for the answer, 300 ms. Reading a file may take 600 seconds,
    // so the answer cannot come from sources running into their own limit.
    m_service->setReceiptLimits(8192, 600000, 300);
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    file.write("%PDF-1.4 Beleg");
    file.flush();
    // Three pipes whose write ends stay with this test, silent until it writes.
    int silent[3][2];
    for (auto& ends : silent) {
        // Index 0 is the read end for the client and index 1 the write end. The latter is marked
        // close-on-exec: if the client inherited a copy, closing it here would not end the stream.
        ASSERT_EQ(::pipe(ends), 0);
        ASSERT_EQ(::fcntl(ends[1], F_SETFD, FD_CLOEXEC), 0);
    }
    // The good file is put in second place, behind a silent source. If the files were read one
    // after the other, the first would use up the whole window and gut.pdf would be missing from
    // the answer.
    const QString client = QStringLiteral(R"py(
import dbus, os, sys
bus = dbus.SessionBus()
target = bus.get_object('com.vorlix.Tallwick', '/com/vorlix/Tallwick')
files = [('still-%d.pdf' % i, dbus.types.UnixFd(int(fd))) for i, fd in enumerate(sys.argv[2:])]
files.insert(1, ('gut.pdf', dbus.types.UnixFd(open(sys.argv[1], 'rb'))))
paths = target.ImportReceiptFiles(files, dbus_interface='com.vorlix.Tallwick.Intents1', signature='a(sh)', timeout=600)
print('|'.join(os.path.basename(p) for p in paths))
)py");
    QProcess importer;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), s_session->address);
    importer.setProcessEnvironment(environment);
    // The sample file comes first, then the three descriptors, which the script names still-0.pdf
    // to still-2.pdf in this order.
    importer.start(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral("-c"), client, file.fileName(), QString::number(silent[0][0]), QString::number(silent[1][0]),
            QString::number(silent[2][0]) });
    ASSERT_TRUE(importer.waitForStarted());
    for (auto& ends : silent)
        ::close(ends[0]);
    // Answered while all three sources are still open and silent: the good file alone is named.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return importer.state() == QProcess::NotRunning; }, 20000));
    // One name and no error: sources that have not delivered are left out of the answer and do not
    // make the call fail.
    EXPECT_EQ(QString::fromUtf8(importer.readAllStandardOutput()).trimmed(), QStringLiteral("gut.pdf"))
        << importer.readAllStandardError().toStdString();
    ASSERT_EQ(received.size(), 1);

    // A source that speaks after the answer still delivers its file to the windows.
    ASSERT_EQ(::write(silent[1][1], "%PDF-1.4 spaet", 14), 14);
    ::close(silent[1][1]);
    // The client has long exited; the service holds its own copy of the descriptor, received over
    // the bus, and goes on reading from it.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return received.size() == 2; }, 20000));
    QFile late(received.last());
    ASSERT_TRUE(late.open(QIODevice::ReadOnly));
    EXPECT_EQ(late.readAll(), QByteArrayLiteral("%PDF-1.4 spaet"));
    // The late file keeps the name it had in the call: the pipe at index 1 is still-1.pdf,
    // although it was third in the list.
    EXPECT_TRUE(late.fileName().endsWith(u"still-1.pdf"_qs)) << qPrintable(late.fileName());
    ::close(silent[0][1]);
    ::close(silent[2][1]);
}

// A call none of whose files is in by the answer's time is told that they are on their way; the
// files go on being read, one that comes goes to the windows, and one that cannot be taken is
// reported to the user, not to the caller, who has its answer long since.
TEST_F(IntentsBusTest, ACallWithNothingInByItsAnswerIsToldTheFilesAreOnTheirWay)
{
    // The same limits as in the test before, but this time no source has anything to say within
    // the 300 ms.
    m_service->setReceiptLimits(8192, 600000, 300);
    int silent[2][2];
    for (auto& ends : silent) {
        ASSERT_EQ(::pipe(ends), 0);
        ASSERT_EQ(::fcntl(ends[1], F_SETFD, FD_CLOEXEC), 0);
    }
    // The script catches the D-Bus error and prints its name and text on standard output, so the
    // test can compare both in one line.
    const QString client = QStringLiteral(R"py(
import dbus, os, sys
bus = dbus.SessionBus()
target = bus.get_object('com.vorlix.Tallwick', '/com/vorlix/Tallwick')
files = [('still-%d.pdf' % i, dbus.types.UnixFd(int(fd))) for i, fd in enumerate(sys.argv[1:])]
try:
    paths = target.ImportReceiptFiles(files, dbus_interface='com.vorlix.Tallwick.Intents1', signature='a(sh)', timeout=600)
    print('|'.join(os.path.basename(p) for p in paths))
except dbus.exceptions.DBusException as error:
    print(error.get_dbus_name() + '|' + error.get_dbus_message())
)py");
    QProcess importer;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), s_session->address);
    importer.setProcessEnvironment(environment);
    importer.start(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral("-c"), client, QString::number(silent[0][0]), QString::number(silent[1][0]) });
    ASSERT_TRUE(importer.waitForStarted());
    for (auto& ends : silent)
        ::close(ends[0]);
    // Answered while both sources are open and silent.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return importer.state() == QProcess::NotRunning; }, 20000));
    // An empty list would read as if nothing had been taken, so the caller gets an error whose
    // name says that the files are still arriving.
    EXPECT_EQ(QString::fromUtf8(importer.readAllStandardOutput()).trimmed(),
        QLatin1String(IntentsBusService::receiptsStillArriving)
            + u"|Die Belege werden noch gelesen; Quorvel übernimmt sie, sobald sie angekommen sind."_qs)
        << importer.readAllStandardError().toStdString();
    // At this point neither a file nor a complaint has reached the user; both can still come, as
    // the next steps show.
    EXPECT_TRUE(received.isEmpty());
    EXPECT_TRUE(notifications.isEmpty());

    ASSERT_EQ(::write(silent[0][1], "%PDF-1.4 spaet", 14), 14);
    ::close(silent[0][1]);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return received.size() == 1; }, 20000));
    EXPECT_TRUE(received.first().endsWith(u"still-0.pdf"_qs)) << qPrintable(received.first());
    // Past the bound of a received file: not taken, and the user hears of it.
    const QByteArray tooLarge(9000, 'x');
    // 9000 bytes exceed the limit of 8192 but fit into the buffer of a pipe, 64 KiB by default on
    // Linux, so this write returns whole without waiting for the reader.
    ASSERT_EQ(::write(silent[1][1], tooLarge.constData(), tooLarge.size()), tooLarge.size());
    ::close(silent[1][1]);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !notifications.isEmpty(); }, 20000));
    // The message names the file as the call did, which tells the user which of several receipts
    // is missing.
    EXPECT_EQ(notifications, QStringList { u"Der Beleg \u201Estill-1.pdf\u201C konnte nicht gelesen werden."_qs });
    // The file that was too large is not handed over in part either; the list still holds just the
    // first one.
    EXPECT_EQ(received.size(), 1);
}

TEST_F(IntentsBusTest, BadArgumentsGetTypedErrorsWithShortGermanTextsAndNoEcho)
{
    // Each call prints its error's name and text; the long arguments must not come back.
    const QString client = QStringLiteral(R"py(
import dbus
bus = dbus.SessionBus()
target = bus.get_object('com.vorlix.Tallwick', '/com/vorlix/Tallwick')
intents = 'com.vorlix.Tallwick.Intents1'
app = 'org.freedesktop.Application'
long = 'x' * 1000000
calls = [
    ('Revenue', intents, 's', (long,)),
    ('Revenue', intents, 'i', (42,)),
    ('FindInvoices', intents, 'sssi', ('', long, '', 5)),
    ('InvoicePDF', intents, 's', ('',)),
    ('ClientEntities', intents, 's', (long,)),
    ('NoSuchMethod' + 'x' * 200, intents, '', ()),
    ('ActivateAction', app, 'sava{sv}', ('', [], {})),
    ('ActivateAction', app, 'sava{sv}', (long, [], {})),
    ('ActivateAction', app, 'sava{sv}', ('open-item', [dbus.String('tallwick://gone/' + long, variant_level=1)], {})),
    ('ActivateAction', app, 'sava{sv}', ('open-invoice', [], {})),
    ('ActivateAction', app, 'sava{sv}', ('open-client', [], {})),
    ('Open', app, 's', (long,)),
    ('Revenue', intents, '', ()),
    ('FindInvoices', intents, 's', ('Müller',)),
    ('Revenue', intents, 'ss', ('thisMonth', long)),
    ('SuggestedClientEntities', intents, 's', (long,)),
    ('Open', app, 'as', (['file:///tmp/beleg.pdf'],)),
    ('InvoiceEntities', intents, 'as', (['x'] * 501,)),
    ('Open', app, 'asa{sv}', (['file:///tmp/' + long + '.pdf'], {})),
    ('Open', app, 'asa{sv}', (['/tmp/' + 'y' * 300 + '.pdf'], {})),
    ('Open', app, 'asa{sv}', (['file:///tmp/' + '%41' * 4100], {})),
]
for member, interface, signature, arguments in calls:
    try:
        target.get_dbus_method(member, interface)(*arguments, signature=signature)
        print('OK')
    except dbus.exceptions.DBusException as error:
        print(error.get_dbus_name() + '|' + (error.get_dbus_message() or ''))
)py");
    // The 21 calls run in one client and each failure is caught by itself, so a refusal does not
    // keep the later calls from being made. An exit code of 0 here means that the script got to
    // its end.
    const ClientRun ran = run(QStringLiteral("/usr/bin/python3"), { QStringLiteral("-c"), client }, s_session->address);
    ASSERT_EQ(ran.exitCode, 0) << qPrintable(ran.err);
    // One line per call: the texts contain no line breaks, so position in this list is position in
    // the script's list of calls.
    const QStringList lines = ran.out.trimmed().split(QLatin1Char('\n'));
    const QString invalid = QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs|");
    // The order matches the calls of the script one to one; a call added there needs its line at
    // the same place here. A call that went through would print OK and show up as a difference.
    const QStringList expected {
        // A text past its bound is refused before it is looked up; one of another type says which it must be.
        invalid + u"Das Argument \u201Eperiod\u201C ist zu lang: Ein Text darf h\u00F6chstens 64 Zeichen haben."_qs,
        invalid + u"Das Argument \u201Eperiod\u201C muss ein Text sein (D-Bus-Typ \u201Es\u201C)."_qs,
        invalid + u"Das Argument \u201Estatus\u201C ist zu lang: Ein Text darf h\u00F6chstens 64 Zeichen haben."_qs,
        invalid + QStringLiteral("Erwartet wird die Kennung eines Eintrags als Text."),
        invalid + u"Das Argument \u201Eids\u201C muss eine Liste von Texten sein (D-Bus-Typ \u201Eas\u201C)."_qs,
        QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod|Diese Methode bietet Quorvel nicht an."),
        invalid + QStringLiteral("Diese Aktion bietet Quorvel nicht an."),
        invalid
            + u"Das Argument \u201Eaction_name\u201C ist zu lang: Ein Text darf h\u00F6chstens 64 Zeichen haben."_qs,
        invalid + u"Das Argument \u201Eparameter\u201C ist zu lang: Ein Text darf h\u00F6chstens 256 Zeichen haben."_qs,
        invalid
            + u"Der Parameter fehlt: Die Aktion \u201Eopen-invoice\u201C erwartet die Kennung der Rechnung als Text."_qs,
        invalid
            + u"Der Parameter fehlt: Die Aktion \u201Eopen-client\u201C erwartet die Kennung des Kunden als Text."_qs,
        invalid + u"Das Argument \u201Euris\u201C muss eine Liste von Texten sein (D-Bus-Typ \u201Eas\u201C)."_qs,
        // Arguments left out are named, all of them.
        invalid + u"Es fehlt das Argument \u201Eperiod\u201C."_qs,
        invalid + u"Es fehlen 3 Argumente: \u201Estatus\u201C, \u201Eclient\u201C und \u201Elimit\u201C."_qs,
        invalid + QStringLiteral("Diese Methode nimmt nur 1 Argument."),
        invalid + QStringLiteral("Diese Methode nimmt keine Argumente."),
        invalid + u"Es fehlt das Argument \u201Eplatform_data\u201C."_qs,
        invalid + u"Das Argument \u201Eids\u201C hat zu viele Eintr\u00E4ge: h\u00F6chstens 500."_qs,
        // Paths the system could not open, by their length or by one name's, however they are written.
        invalid
            + u"Ein Pfad in \u201Euris\u201C ist l\u00E4nger, als das System zul\u00E4sst: h\u00F6chstens 4.095 Byte."_qs,
        invalid
            + u"Ein Dateiname in \u201Euris\u201C ist l\u00E4nger, als das System zul\u00E4sst: h\u00F6chstens 255 Byte."_qs,
        invalid
            + u"Ein Pfad in \u201Euris\u201C ist l\u00E4nger, als das System zul\u00E4sst: h\u00F6chstens 4.095 Byte."_qs,
    };
    EXPECT_EQ(lines, expected);
    // The overlong arguments and the unknown method's name are runs of the letter x, so four of
    // them in a row would mean that the reply carries part of the input back.
    EXPECT_FALSE(ran.out.contains(QStringLiteral("xxxx")));
    // None of the refused calls may have had an effect: no activation and no file opened.
    EXPECT_EQ(activations, 0);
    EXPECT_TRUE(opened.isEmpty());
    // A file manager reads no reply: the user is told which file did not open, by a name of a line.
    const QString shortName = QString(39, u'x') + QChar(0x2026) + QString(16, u'x') + u".pdf"_qs;
    // The three come from the Open calls whose paths are too long. The two Open calls with a wrong
    // signature, and the refused actions, leave no message.
    ASSERT_EQ(notifications.size(), 3);
    // The name of a million letters is cut to 60 characters: 39 from its start, an ellipsis, and
    // the last 20 with the extension.
    EXPECT_EQ(notifications.at(0),
        u"Quorvel hat \u201E"_qs + shortName
            + u"\u201C nicht ge\u00F6ffnet: Der Pfad der Datei ist l\u00E4nger, als das System zul\u00E4sst (h\u00F6chstens 4.095 Byte)."_qs);
    // Here the path has 309 bytes and is well within 4095; it is the one name of 304 bytes that
    // exceeds 255.
    EXPECT_TRUE(notifications.at(1).contains(u"Ein Name in ihrem Pfad"_qs)) << qPrintable(notifications.at(1));
    // The name is shown decoded: %41 stands for the letter A. The path comes to 4105 bytes after
    // decoding, so it is refused for its length as a whole and not for its name.
    EXPECT_TRUE(notifications.at(2).startsWith(u"Quorvel hat \u201EAAAA"_qs)) << qPrintable(notifications.at(2));
    for (const QString& notification : std::as_const(notifications))
        EXPECT_LT(notification.size(), 200);
}

// Calls the reader directly, without a bus, with a limit in bytes and one in milliseconds. The
// three pipes stand for the three ways a read can end: the source ends, it exceeds the size, or it
// falls silent.
TEST(ReadDescriptorTest, ReadsToTheEndAndSkipsWhatIsTooLargeOrStalls)
{
    int pipe1[2];
    ASSERT_EQ(::pipe(pipe1), 0);
    // Written and closed before the read, so that the data and its end are both there and the time
    // limit plays no part.
    ASSERT_EQ(::write(pipe1[1], "Beleg", 5), 5);
    ::close(pipe1[1]);
    EXPECT_EQ(IntentsBusService::readDescriptor(pipe1[0], 100, 1000), QByteArrayLiteral("Beleg"));
    ::close(pipe1[0]);

    int endless[2];
    ASSERT_EQ(::pipe(endless), 0);
    ::fcntl(endless[1], F_SETFL, O_NONBLOCK);
    // The write end has just been made non-blocking, so the loop below stops with an error once
    // the pipe is full; a blocking write would hang there, as nobody is reading yet.
    const QByteArray chunk(4096, 'x');
    while (::write(endless[1], chunk.constData(), chunk.size()) > 0) { }
    // The write end is still open, so the reader sees no end of file and has to give up because
    // more than 8192 bytes are there.
    EXPECT_FALSE(IntentsBusService::readDescriptor(endless[0], 8192, 1000));
    ::close(endless[0]);

    // Nothing is ever written and the write end stays open until after the check. If it were
    // closed earlier, the reader would see a proper end and not a stall, and the 200 ms would not
    // be tested.
    int stalled[2];
    ASSERT_EQ(::pipe(stalled), 0);
    EXPECT_FALSE(IntentsBusService::readDescriptor(stalled[0], 8192, 200));
    ::close(endless[1]);
    ::close(stalled[0]);
    ::close(stalled[1]);
}

TEST(DesktopEntryTest, ValidatesAndIsActivatableOverTheBus)
{
    QProcess validate;
    // Checks the entry with the standard tool of the desktop-file-utils, which has to be installed
    // where the tests run. Its findings are printed when the exit code is not 0.
    validate.start(QStringLiteral("desktop-file-validate"), { QStringLiteral(TALLWICK_DESKTOP_FILE) });
    ASSERT_TRUE(validate.waitForFinished(10000));
    EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().constData();
    QFile entry(QStringLiteral(TALLWICK_DESKTOP_FILE));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    // The line breaks on both sides make this match a whole line, so a commented-out key or one
    // with a longer name does not count.
    EXPECT_TRUE(entry.readAll().contains("\nDBusActivatable=true\n"));
}

TEST(DesktopEntryTest, TheShortcutsWithoutARecordAreDesktopActionsWithTheirTitlesAndIcons)
{
    QSettings entry(QStringLiteral(TALLWICK_DESKTOP_FILE), QSettings::IniFormat);
    // Read by hand: QSettings takes the list's separator ";" for a comment.
    QFile file(QStringLiteral(TALLWICK_DESKTOP_FILE));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The leading line break ties the match to the start of a line, so a key that merely ends in
    // Actions is not taken for it.
    static const QRegularExpression actionsLine(QStringLiteral("\\nActions=([^\\n]*)\\n"));
    QStringList listed = actionsLine.match(QString::fromUtf8(file.readAll())).captured(1).split(QLatin1Char(';'));
    // The list may end in a semicolon, which leaves an empty last part after the split: "a;b;"
    // gives a, b and an empty text.
    listed.removeAll(QString());
    QStringList expected;
    // The table in the code is the measure: for each action, the group in the file must carry the
    // same title, icon and command. A missing group shows up as empty values.
    for (const TypedShortcuts::DesktopAction& action : TypedShortcuts::desktopActions()) {
        expected << action.action;
        const QString group = QStringLiteral("Desktop Action ") + action.action;
        EXPECT_EQ(entry.value(group + QStringLiteral("/Name")).toString(), action.title);
        EXPECT_EQ(entry.value(group + QStringLiteral("/Icon")).toString(), SymbolIcon::themeName(action.symbol));
        // A launcher that does not speak D-Bus runs the same action.
        EXPECT_EQ(entry.value(group + QStringLiteral("/Exec")).toString(),
            QStringLiteral("gapplication action com.vorlix.Tallwick ") + action.action);
    }
    // Compares the order too, as launchers show the actions in the order of this list.
    EXPECT_EQ(listed, expected);
    // If the table were empty, the loop would check nothing and two empty lists would be equal;
    // the fixed count rules that out. It has to be changed along with the table.
    EXPECT_EQ(expected.size(), 5);
}

} // namespace
