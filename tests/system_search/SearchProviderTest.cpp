// The desktop search provider as GNOME Shell and KRunner ask it, on a private session bus of its
// own with gdbus as the independent client: its interfaces, what typed terms find over an index
// built from a real store, and what a chosen result makes the application do.
#include "BusTestSupport.h"
#include "IntentsTestSupport.h"

#include "model/AdditionalCompany.h"
#include "store/PersistentStore.h"
#include "system_search/IntentAnswers.h"
#include "system_search/IntentsBusService.h"
#include "system_search/SearchIndexFile.h"
#include "system_search/DesktopSearchStoreSource.h"
#include "system_search/provider/SearchProviderService.h"
#include "ui/views/SymbolIcon.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <csignal>

namespace {

// The methods of each interface in an introspection text, one line per method with its arguments'
// directions, types and names; comments and annotations left out.
QMap<QString, QStringList> interfaceMethods(const QString& xml)
{
    // Methods are listed in document order, so comparing two lists also compares the order of the
    // methods, not just their names and arguments.
    QMap<QString, QStringList> methods;
    QXmlStreamReader reader(xml);
    QString interface;
    QString method;
    while (!reader.atEnd()) {
        reader.readNext();
        // A start tag sets the current interface or method, and everything that follows belongs to
        // it until the next such tag. End tags are ignored.
        if (reader.isStartElement() && reader.name() == QLatin1String("interface")) {
            interface = reader.attributes().value(QLatin1String("name")).toString();
        } else if (reader.isStartElement() && reader.name() == QLatin1String("method")) {
            method = reader.attributes().value(QLatin1String("name")).toString();
            methods[interface].append(method);
        } else if (reader.isStartElement() && reader.name() == QLatin1String("arg")) {
            const QXmlStreamAttributes attributes = reader.attributes();
            // An argument is joined to the line of the method before it, for instance "
            // out:a{sv}:config" after "Config". last() needs a method already listed under this
            // interface. A missing attribute leaves its place between the colons empty.
            methods[interface].last() += QStringLiteral(" %1:%2:%3")
                                             .arg(attributes.value(QLatin1String("direction")).toString(),
                                                 attributes.value(QLatin1String("type")).toString(),
                                                 attributes.value(QLatin1String("name")).toString());
        }
    }
    // The loop also ends when the text is malformed, because the reader is then at its end.
    // Without this check a text cut off halfway would pass for a shorter interface. An empty text
    // counts as an error too.
    EXPECT_FALSE(reader.hasError()) << qPrintable(reader.errorString());
    return methods;
}

// A function that returns a value can't use the ASSERT macros, so a file that doesn't open is
// reported with EXPECT and the caller goes on with an empty text.
QString fileText(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
    return QString::fromUtf8(file.readAll());
}

// Puts the application's service and the provider on one bus, each with its own connection, as two
// processes would be. The provider gets the index path and the lock state but not the environment.
// What turns up in posted, activations and notifications therefore shows what the application's
// service did.
class SearchProviderTest : public IntentsTest
{
protected:
    // One bus serves all tests of the suite, so each test has to give back the names and objects
    // it registered before the next one claims them.
    static void SetUpTestSuite() { s_session = new PrivateBus; }

    static void TearDownTestSuite()
    {
        delete s_session;
        s_session = nullptr;
    }

    void SetUp() override
    {
        IntentsTest::SetUp();
        ASSERT_FALSE(s_session->address.isEmpty());
        // Qt keeps connections by name for the whole process, and connectToBus with a name already
        // in use returns the old connection. Counting up gives each test new ones: application-1
        // and provider-1, then application-2 and provider-2.
        ++s_connections;
        m_appConnectionName = QStringLiteral("application-%1").arg(s_connections);
        m_providerConnectionName = QStringLiteral("provider-%1").arg(s_connections);
        m_appConnection = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(s_session->address, m_appConnectionName));
        m_providerConnection
            = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(s_session->address, m_providerConnectionName));
        ASSERT_TRUE(m_appConnection->isConnected());
        ASSERT_TRUE(m_providerConnection->isConnected());
        // The hooks record calls instead of showing anything. The session counts as unlocked
        // throughout, so a refusal in these tests comes from the app lock and not from a locked
        // screen.
        IntentsBusService::Hooks hooks;
        hooks.activate = [this] { ++activations; };
        hooks.notify = [this](const QString& message) { notifications.append(message); };
        hooks.sessionLocked = [] { return false; };
        m_application = std::make_unique<IntentsBusService>(environment, hooks);
        ASSERT_TRUE(m_application->registerOn(*m_appConnection));
        // The provider is created before the index is written. Tests call writeIndex afterwards
        // and still expect results, so the provider has to look at the file after its
        // construction.
        indexPath = m_folder.filePath(QStringLiteral("search-index.json"));
        SearchProviderService::Hooks providerHooks;
        // The lambda reads the fixture's flag when it is called, not when it is made. This lets a
        // test switch the lock on halfway through, without building a new provider.
        providerHooks.appLockEnabled = [this] { return appLockEnabled; };
        m_provider = std::make_unique<SearchProviderService>(indexPath, providerHooks);
        ASSERT_TRUE(m_provider->registerOn(*m_providerConnection));
    }

    // Names and objects are released first, while connections and services still exist. The
    // services go before the connections they were registered on. disconnectFromBus comes after
    // the QDBusConnection objects are gone, because a connection stays open as long as a copy
    // refers to it. The base class is torn down last, as it was set up first.
    void TearDown() override
    {
        m_appConnection->unregisterService(QLatin1String(IntentsBusService::serviceName));
        m_appConnection->unregisterObject(QLatin1String(IntentsBusService::objectPath));
        m_providerConnection->unregisterService(QLatin1String(SearchProviderService::serviceName));
        m_providerConnection->unregisterObject(QLatin1String(SearchProviderService::gnomePath));
        m_providerConnection->unregisterObject(QLatin1String(SearchProviderService::krunnerPath));
        m_application.reset();
        m_provider.reset();
        m_appConnection.reset();
        m_providerConnection.reset();
        QDBusConnection::disconnectFromBus(m_appConnectionName);
        QDBusConnection::disconnectFromBus(m_providerConnectionName);
        IntentsTest::TearDown();
    }

    // The index as the application's indexer writes it: every item of the store, in one run.
    void writeIndex()
    {
        ASSERT_SAVED(view());
        ActiveCompany::shared().refresh(view());
        SearchIndexFile index(indexPath);
        ASSERT_TRUE(index.isOpen());
        // A true value from deleteAllItems or indexItems means failure, hence ASSERT_FALSE.
        // Clearing first keeps items of an earlier run out of the new one. A failed ASSERT leaves
        // only this helper, and the calling test carries on.
        ASSERT_FALSE(index.deleteAllItems());
        DesktopSearchStoreSource source(view());
        ASSERT_FALSE(index.indexItems(source.allItems()));
    }

    // Arguments are written as GVariant text, which gdbus fits to the types the method declares:
    // "['müller']" becomes an array of texts and "0" the number for a timestamp. A plain text such
    // as an identifier may be given without quotes.
    ClientRun call(const QString& path, const QString& interfaceMethod, const QStringList& arguments)
    {
        return runClient(QStringLiteral("gdbus"),
            QStringList { QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"),
                QLatin1String(SearchProviderService::serviceName), QStringLiteral("--object-path"), path,
                QStringLiteral("--method"), interfaceMethod }
                + arguments,
            s_session->address);
    }

    // GetInitialResultSet of the words, as gdbus prints the identifiers.
    QStringList initialResults(const QStringList& words)
    {
        // Builds the array as text, so the words "neue" and "Rechnung" become ['neue','Rechnung'].
        // A word must not contain an apostrophe, which would end its quotes early.
        QStringList quoted;
        for (const QString& word : words)
            quoted << QLatin1Char('\'') + word + QLatin1Char('\'');
        const ClientRun found = call(QLatin1String(SearchProviderService::gnomePath),
            QStringLiteral("org.gnome.Shell.SearchProvider2.GetInitialResultSet"),
            { QLatin1Char('[') + quoted.join(QLatin1Char(',')) + QLatin1Char(']') });
        // A failed call prints no identifiers and would look like a search without results. The
        // exit code tells the two apart, which matters for the cases that expect an empty list.
        EXPECT_EQ(found.exitCode, 0) << qPrintable(found.err);
        QStringList identifiers;
        // Takes each quoted text from a reply such as (['a', 'b'],) and keeps the order. An empty
        // result is printed as (@as [],), which has no quotes and so gives an empty list.
        static const QRegularExpression quotedText(QStringLiteral("'([^']*)'"));
        for (const QRegularExpressionMatch& match : quotedText.globalMatch(found.out))
            identifiers << match.captured(1);
        return identifiers;
    }

    ClientRun activate(const QString& identifier)
    {
        // The method also wants the typed terms and a timestamp. Here they are an empty list and
        // zero, since the tests choose a result by its identifier alone.
        return call(QLatin1String(SearchProviderService::gnomePath), QStringLiteral("org.gnome.Shell.SearchProvider2.ActivateResult"),
            { identifier, QStringLiteral("[]"), QStringLiteral("0") });
    }

    // Static because the bus outlives the fixture: GoogleTest creates a new fixture object for
    // each test.
    static inline PrivateBus* s_session = nullptr;
    static inline int s_connections = 0;
    // A new folder for each test, removed with the fixture, so no test sees the index of another.
    QTemporaryDir m_folder;
    QString indexPath;
    QString m_appConnectionName;
    QString m_providerConnectionName;
    // Held by pointer because QDBusConnection has no default constructor and because TearDown has
    // to let go of it before disconnecting by name.
    std::unique_ptr<QDBusConnection> m_appConnection;
    std::unique_ptr<QDBusConnection> m_providerConnection;
    std::unique_ptr<IntentsBusService> m_application;
    std::unique_ptr<SearchProviderService> m_provider;
    int activations = 0;
    QStringList notifications;
};

// Compares method names, argument directions, types and names, and their order, with the XML files
// found in the interfaces folder.
TEST_F(SearchProviderTest, IntrospectionEqualsTheInterfacesDebianShips)
{
    const auto introspected = [](const char* path) {
        const ClientRun run = runClient(QStringLiteral("gdbus"),
            { QStringLiteral("introspect"), QStringLiteral("--session"), QStringLiteral("--xml"), QStringLiteral("--dest"),
                QLatin1String(SearchProviderService::serviceName), QStringLiteral("--object-path"), QLatin1String(path) },
            s_session->address);
        EXPECT_EQ(run.exitCode, 0) << qPrintable(run.err);
        return interfaceMethods(run.out);
    };
    const QMap<QString, QStringList> gnome = introspected(SearchProviderService::gnomePath);
    const QMap<QString, QStringList> shippedGnome
        = interfaceMethods(fileText(QStringLiteral(TALLWICK_INTERFACES_DIR "/org.gnome.ShellSearchProvider2.xml")));
    // value() returns an empty list for an unknown interface, and two empty lists are equal.
    // Without this line the comparison would pass even if the file did not describe the interface.
    ASSERT_TRUE(shippedGnome.contains(QStringLiteral("org.gnome.Shell.SearchProvider2")));
    EXPECT_EQ(gnome.value(QStringLiteral("org.gnome.Shell.SearchProvider2")),
        shippedGnome.value(QStringLiteral("org.gnome.Shell.SearchProvider2")));

    const QMap<QString, QStringList> krunner = introspected(SearchProviderService::krunnerPath);
    QStringList shippedKRunner = interfaceMethods(fileText(QStringLiteral(TALLWICK_INTERFACES_DIR "/kf5_org.kde.krunner1.xml")))
                                     .value(QStringLiteral("org.kde.krunner1"));
    // Guards against comparing empty lists, as above. The five methods are Actions, Run, Match,
    // Config and Teardown.
    ASSERT_EQ(shippedKRunner.size(), 5);
    // The shipped description gives Config's reply as "{sv}", which is no complete D-Bus type;
    // KRunner itself reads a map, "a{sv}".
    shippedKRunner.replaceInStrings(QStringLiteral("Config out:{sv}:config"), QStringLiteral("Config out:a{sv}:config"));
    EXPECT_EQ(krunner.value(QStringLiteral("org.kde.krunner1")), shippedKRunner);
    // Each object answers only its own interface.
    EXPECT_FALSE(gnome.contains(QStringLiteral("org.kde.krunner1")));
    EXPECT_FALSE(krunner.contains(QStringLiteral("org.gnome.Shell.SearchProvider2")));
}

// Two clients share the word "Müller" and a third, with an invoice of its own, does not. The third
// client and its invoice appear in no expected list, so a search that returns too much fails.
TEST_F(SearchProviderTest, TypedTermsFindRecordsAndShortcutsAsTheShellAsks)
{
    mainProfile();
    Client* mueller = client(QStringLiteral("Müller GmbH"));
    mueller->setCustomerNumber(QStringLiteral("K-1001"));
    Client* sons = client(QStringLiteral("Müller & Söhne"));
    Client* other = client(QStringLiteral("Bäckerei Sommer"));
    Invoice* forMueller = invoice(100);
    forMueller->setClient(mueller);
    forMueller->setClientNameSnapshot(QStringLiteral("Müller GmbH"));
    Invoice* forOther = invoice(50);
    forOther->setClient(other);
    writeIndex();
    // Identifiers are read after writeIndex, so they are those of the objects as they were
    // indexed.
    const QString muellerID = uri(view(), mueller);
    const QString sonsID = uri(view(), sons);
    const QString invoiceID = uri(view(), forMueller);

    struct Case
    {
        QStringList typed;
        QStringList expected;
    };
    // Lists are compared with their order. Folding covers upper and lower case but does not turn
    // "ü" into "ue": "MÜLLER" finds the records and "mueller" does not. The customer number, typed
    // in lower case, finds the client and also its invoice. A phrase for opening a record leads to
    // the plain record identifier, while "neue Rechnung für Müller" gives one action identifier
    // for each of the two clients.
    const QList<Case> cases {
        // Records by title, description and keywords, folded; invoices first, as the index holds them.
        { { QStringLiteral("mueller") }, {} },
        { { QStringLiteral("MÜLLER") }, { invoiceID, muellerID, sonsID } },
        { { QStringLiteral("k-1001") }, { invoiceID, muellerID } },
        { { forMueller->invoiceNumber() }, { invoiceID } },
        // Shortcuts by their phrases without the application's name, parameters by title or synonym.
        { { QStringLiteral("Umsatz"), QStringLiteral("Vormonat") }, { QStringLiteral("action:revenue:lastMonth") } },
        { { QStringLiteral("umsatz"), QStringLiteral("im"), QStringLiteral("letzten"), QStringLiteral("monat") },
            { QStringLiteral("action:revenue:lastMonth") } },
        { { QStringLiteral("überfällige"), QStringLiteral("Rechnungen") }, { QStringLiteral("action:open-invoices:overdue") } },
        { { QStringLiteral("Beleg"), QStringLiteral("scan") }, { QStringLiteral("action:capture-receipt") } },
        // One result per matching client.
        { { QStringLiteral("neue"), QStringLiteral("Rechnung"), QStringLiteral("für"), QStringLiteral("Müller") },
            { QStringLiteral("action:new-invoice:") + muellerID, QStringLiteral("action:new-invoice:") + sonsID } },
        { { QStringLiteral("Rechnung"), QStringLiteral("öffnen"), forMueller->invoiceNumber() }, { invoiceID } },
        { { QStringLiteral("Kunde"), QStringLiteral("öffnen"), QStringLiteral("söhne") }, { sonsID } },
        // Two letters offer no shortcut; blanks find nothing.
        { { QStringLiteral("um") }, {} },
        { { QStringLiteral("  ") }, {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(initialResults(c.typed), c.expected) << qPrintable(c.typed.join(QLatin1Char(' ')));

    // A narrower search asked as a subsearch finds the same as asked anew.
    const ClientRun narrower = call(QLatin1String(SearchProviderService::gnomePath),
        QStringLiteral("org.gnome.Shell.SearchProvider2.GetSubsearchResultSet"),
        { QStringLiteral("['%1','%2','%3']").arg(invoiceID, muellerID, sonsID), QStringLiteral("['müller','söhne']") });
    // The three earlier results are handed in, and only the client matching both words is left.
    EXPECT_EQ(narrower.out.trimmed(), QStringLiteral("(['%1'],)").arg(sonsID));

    // Both places marked %1 get the client's identifier, once as the parameter of a shortcut and
    // once as a record. Four identifiers are asked for, and the unknown one is left out of the
    // reply instead of failing the call, hence three entries in the count below.
    const ClientRun metas = call(QLatin1String(SearchProviderService::gnomePath),
        QStringLiteral("org.gnome.Shell.SearchProvider2.GetResultMetas"),
        { QStringLiteral("['action:revenue:lastMonth','action:new-invoice:%1','%1','unknown']").arg(muellerID) });
    EXPECT_EQ(metas.exitCode, 0) << qPrintable(metas.err);
    EXPECT_TRUE(metas.out.contains(QStringLiteral("'name': <'Umsatz letzten Monat'>"))) << qPrintable(metas.out);
    EXPECT_TRUE(metas.out.contains(QStringLiteral("'name': <'Neue Rechnung für Müller GmbH'>"))) << qPrintable(metas.out);
    EXPECT_TRUE(metas.out.contains(QStringLiteral("'name': <'Müller GmbH'>"))) << qPrintable(metas.out);
    EXPECT_TRUE(metas.out.contains(QStringLiteral("'gicon': <'%1'>").arg(SymbolIcon::themeName(QStringLiteral("chart.bar")))));
    EXPECT_TRUE(metas.out.contains(QStringLiteral("'gicon': <'%1'>").arg(SymbolIcon::themeName(QStringLiteral("person")))));
    EXPECT_EQ(metas.out.count(QStringLiteral("'id':")), 3) << qPrintable(metas.out);

    const ClientRun matches = call(QLatin1String(SearchProviderService::krunnerPath), QStringLiteral("org.kde.krunner1.Match"),
        { QStringLiteral("Umsatz dieses Jahr") });
    // The whole reply is compared as text, so the order of the properties counts as well. gdbus
    // writes a variant in angle brackets and puts the type before an empty array, as in @as [].
    EXPECT_EQ(matches.out.trimmed(),
        QStringLiteral("([('action:revenue:thisYear', 'Umsatz dieses Jahr', '%1', 100, 1.0, {'actions': <@as []>, "
                       "'category': <'Quorvel'>, 'subtext': <'Kurzbefehl von Quorvel'>})],)")
            .arg(SymbolIcon::themeName(QStringLiteral("chart.bar"))));

    // With the app lock on, nothing is found, whatever the index still holds.
    appLockEnabled = true;
    // The index is not written again here, so the provider has to ask for the lock state at the
    // search itself. The helper also checks the exit code: a locked provider answers with an empty
    // list, not with an error.
    EXPECT_EQ(initialResults({ QStringLiteral("Müller") }), QStringList());
    EXPECT_EQ(call(QLatin1String(SearchProviderService::krunnerPath), QStringLiteral("org.kde.krunner1.Match"), { QStringLiteral("Müller") })
                  .out.trimmed(),
        QStringLiteral("(@a(sssida{sv}) [],)"));
}

// The index is written first and the store changed afterwards without indexing again. The provider
// therefore still knows records that the application can no longer open.
TEST_F(SearchProviderTest, AChosenRecordOpensInAWindowOfItsCompanyAndAStaleOneOpensNothing)
{
    mainProfile();
    AdditionalCompany* second = additional(QStringLiteral("Sommer Zwei GmbH"));
    Client* ofSecond = client(QStringLiteral("Kunde Zwei"), second->id());
    Invoice* open = invoice(100);
    Invoice* laterTrashed = invoice(20);
    Invoice* laterDeleted = invoice(30);
    writeIndex();
    // The identifier has to be taken before the object is deleted, as it is derived from the
    // object.
    const QString deletedID = uri(view(), laterDeleted);
    laterTrashed->setTrashedAt(at(2025, 6, 1));
    view().deleteObject(laterDeleted);
    second->setArchivedAt(at(2025, 6, 2));
    ASSERT_SAVED(view());

    EXPECT_EQ(activate(uri(view(), open)).exitCode, 0);
    // A successful call says only that the provider took the request; stale identifiers below
    // succeed too. What the application does may follow later, so the test waits for it.
    ASSERT_TRUE(TestSupport::waitUntil([this] { return posted.size() == 1; }));
    EXPECT_EQ(posted[0].route, AppRoute::invoice(open->id()));
    EXPECT_EQ(posted[0].scope, CompanyScope::main());
    EXPECT_EQ(activations, 1);

    // KRunner's choice takes the same way; a client of an archived company still opens.
    const ClientRun run = call(QLatin1String(SearchProviderService::krunnerPath), QStringLiteral("org.kde.krunner1.Run"),
        { uri(view(), ofSecond), QString() });
    EXPECT_EQ(run.exitCode, 0) << qPrintable(run.err);
    ASSERT_TRUE(TestSupport::waitUntil([this] { return posted.size() == 2; }));
    EXPECT_EQ(posted[1].route, AppRoute::client(ofSecond->id()));
    EXPECT_EQ(posted[1].scope, CompanyScope::fromCompanyID(second->id()));

    // Trashed or deleted since indexing, of another store, or no record at all: nothing opens and
    // nothing is shown.
    const QString foreign = uri(view(), open).replace(QRegularExpression(QStringLiteral("^tallwick://[^/]+")),
        QStringLiteral("tallwick://00000000-0000-0000-0000-000000000001"));
    // Each identifier is tried in two ways. Through the provider the call succeeds and nothing
    // happens; sent directly to the application, the action fails. The last one names a company,
    // which is in the store but is not a record that opens.
    for (const QString& stale : { uri(view(), laterTrashed), deletedID, foreign, uri(view(), second) }) {
        EXPECT_EQ(activate(stale).exitCode, 0);
        // Unlike gdbus, gapplication takes its parameter strictly as GVariant text, so the
        // identifier needs its own quotes.
        const ClientRun direct = runClient(QStringLiteral("gapplication"),
            { QStringLiteral("action"), QLatin1String(IntentsBusService::serviceName), QStringLiteral("open-item"),
                QLatin1Char('\'') + stale + QLatin1Char('\'') },
            s_session->address);
        EXPECT_NE(direct.exitCode, 0) << qPrintable(stale);
    }
    // Both counts still stand at two, from the two valid choices above.
    EXPECT_EQ(posted.size(), 2);
    EXPECT_EQ(activations, 2);
    EXPECT_EQ(notifications, QStringList());
}

// Covers both outcomes of a shortcut: a question is answered by a notification, and a command
// posts a route.
TEST_F(SearchProviderTest, AChosenShortcutRunsItsIntentAndAnAnswerBecomesANotification)
{
    mainProfile();
    Client* mueller = client(QStringLiteral("Müller GmbH"));
    // 100 net with 19 percent tax makes 119, paid in full on 12 May 2025. For this to be last
    // month's revenue, the environment's current date has to lie in June 2025.
    Invoice* paid = invoice(100, 0.19, QStringLiteral("paid"), at(2025, 5, 10));
    pay(paid, 119, at(2025, 5, 12));
    writeIndex();

    EXPECT_EQ(activate(QStringLiteral("action:revenue:lastMonth")).exitCode, 0);
    ASSERT_TRUE(TestSupport::waitUntil([this] { return notifications.size() == 1; }));
    // The expected text comes from the same function that answers the intent, which proves only
    // that both agree. The check for "119,00" ties the amount to the payment made above.
    const IntentResult<RevenueAnswer> revenue = answerRevenue(environment, RevenuePeriod::lastMonth);
    ASSERT_TRUE(revenue);
    EXPECT_EQ(notifications[0], revenue->dialog);
    EXPECT_TRUE(notifications[0].contains(QStringLiteral("119,00"))) << qPrintable(notifications[0]);

    EXPECT_EQ(activate(QStringLiteral("action:open-invoices:overdue")).exitCode, 0);
    ASSERT_TRUE(TestSupport::waitUntil([this] { return notifications.size() == 2; }));
    EXPECT_EQ(notifications[1], answerOpenInvoices(environment, OpenInvoiceFilter::overdue)->dialog);

    // The part after the second colon is the client's whole identifier, which itself contains
    // colons and slashes. The application turns it back into the client's id for the route.
    EXPECT_EQ(activate(QStringLiteral("action:new-invoice:") + uri(view(), mueller)).exitCode, 0);
    ASSERT_TRUE(TestSupport::waitUntil([this] { return posted.size() == 1; }));
    EXPECT_EQ(posted[0].route, AppRoute::newInvoice(mueller->id()));
    EXPECT_EQ(posted[0].scope, CompanyScope::main());

    // The answers refuse under the app lock as the intents do; the provider runs nothing then.
    appLockEnabled = true;
    // The provider accepts the call and runs nothing. The application, asked directly for the
    // revenue, fails the call and also shows the reason, which is the third notification expected
    // below.
    EXPECT_EQ(activate(QStringLiteral("action:capture-receipt")).exitCode, 0);
    EXPECT_NE(runClient(QStringLiteral("gapplication"),
                  { QStringLiteral("action"), QLatin1String(IntentsBusService::serviceName), QStringLiteral("revenue") },
                  s_session->address)
                  .exitCode,
        0);
    ASSERT_TRUE(TestSupport::waitUntil([this] { return notifications.size() == 3; }));
    EXPECT_EQ(notifications[2], AppIntentFailure(AppIntentFailure::appLocked).message());
    // Still the one route of the new invoice: the receipt shortcut posted nothing while locked.
    EXPECT_EQ(posted.size(), 1);
}

TEST_F(SearchProviderTest, TheRestOfBothInterfacesAnswersAsTheShellsExpect)
{
    const QString krunner = QLatin1String(SearchProviderService::krunnerPath);
    // An empty array carries no hint of its element type, so gdbus prints the type in front of it.
    // These two lines therefore check the declared reply types as well as the empty contents.
    EXPECT_EQ(call(krunner, QStringLiteral("org.kde.krunner1.Actions"), {}).out.trimmed(), QStringLiteral("(@a(sss) [],)"));
    EXPECT_EQ(call(krunner, QStringLiteral("org.kde.krunner1.Config"), {}).out.trimmed(), QStringLiteral("(@a{sv} {},)"));
    EXPECT_EQ(call(krunner, QStringLiteral("org.kde.krunner1.Teardown"), {}).exitCode, 0);
    // A search continued in the application brings it forward; it has no search of its own to take the terms.
    EXPECT_EQ(call(QLatin1String(SearchProviderService::gnomePath), QStringLiteral("org.gnome.Shell.SearchProvider2.LaunchSearch"),
                  { QStringLiteral("['müller']"), QStringLiteral("0") })
                  .exitCode,
        0);
    ASSERT_TRUE(TestSupport::waitUntil([this] { return activations == 1; }));
    EXPECT_TRUE(posted.isEmpty());
    // An identifier that is neither a record nor a shortcut runs nothing.
    EXPECT_EQ(activate(QStringLiteral("action:format-disk")).exitCode, 0);
    EXPECT_NE(call(QLatin1String(SearchProviderService::gnomePath), QStringLiteral("org.gnome.Shell.SearchProvider2.Unknown"), {}).exitCode,
        0);
    EXPECT_EQ(activations, 1);
    EXPECT_TRUE(notifications.isEmpty());
}

// A bad call gets a typed error with a short German text; the method's name, which the caller
// chose and may make 255 characters long, is never sent back.
TEST_F(SearchProviderTest, BadCallsGetTypedErrorsThatNeverEchoTheMethod)
{
    const QString gnome = QLatin1String(SearchProviderService::gnomePath);
    const QString krunner = QLatin1String(SearchProviderService::krunnerPath);
    // 1 and 254 characters make 255, the longest member name D-Bus allows. The message is still
    // valid, so it reaches the provider and is not rejected on the way.
    const QString longName = QStringLiteral("M") + QString(254, QLatin1Char('x'));
    struct Case
    {
        QString path;
        QString interface;
        QString member;
        QVariantList arguments;
        const char* error;
        const char* text;
    };
    // The number 7 stands where a text is wanted, and a single text where a list is wanted.
    // ActivateResult takes three arguments and gets one, so two are named as left out. The long
    // texts have 1 << 20, or 1,048,576, characters, far above the bounds of 256 and 1,024.
    const QList<Case> cases {
        { gnome, QStringLiteral("org.gnome.Shell.SearchProvider2"), longName, {},
            "org.freedesktop.DBus.Error.UnknownMethod", "Diese Methode bietet Quorvel nicht an." },
        { krunner, QStringLiteral("org.kde.krunner1"), longName, { longName },
            "org.freedesktop.DBus.Error.UnknownMethod", "Diese Methode bietet Quorvel nicht an." },
        { krunner, QStringLiteral("org.kde.krunner1"), QStringLiteral("Match"), { 7 },
            "org.freedesktop.DBus.Error.InvalidArgs",
            "Das Argument \u201Equery\u201C muss ein Text sein (D-Bus-Typ \u201Es\u201C)." },
        { gnome, QStringLiteral("org.gnome.Shell.SearchProvider2"), QStringLiteral("GetInitialResultSet"), { longName },
            "org.freedesktop.DBus.Error.InvalidArgs",
            "Das Argument \u201Eterms\u201C muss eine Liste von Texten sein (D-Bus-Typ \u201Eas\u201C)." },
        // Arguments left out are named; a text past its bound is refused before any search.
        { gnome, QStringLiteral("org.gnome.Shell.SearchProvider2"), QStringLiteral("ActivateResult"),
            { QStringLiteral("x") }, "org.freedesktop.DBus.Error.InvalidArgs",
            "Es fehlen 2 Argumente: \u201Eterms\u201C und \u201Etimestamp\u201C." },
        { gnome, QStringLiteral("org.gnome.Shell.SearchProvider2"), QStringLiteral("GetInitialResultSet"),
            { QStringList { QString(1 << 20, QLatin1Char('x')) } }, "org.freedesktop.DBus.Error.InvalidArgs",
            "Das Argument \u201Eterms\u201C ist zu lang: Ein Text darf höchstens 256 Zeichen haben." },
        { krunner, QStringLiteral("org.kde.krunner1"), QStringLiteral("Match"), { QString(1 << 20, QLatin1Char('x')) },
            "org.freedesktop.DBus.Error.InvalidArgs",
            "Das Argument \u201Equery\u201C ist zu lang: Ein Text darf höchstens 1.024 Zeichen haben." },
    };
    for (const Case& bad : cases) {
        // The message is built by hand because gdbus fits arguments to the declared types: it
        // would send the 7 as a text, and the wrong type would never arrive.
        QDBusMessage call = QDBusMessage::createMethodCall(
            QLatin1String(SearchProviderService::serviceName), bad.path, bad.interface, bad.member);
        call.setArguments(bad.arguments);
        // Caller and provider live in the same thread on two connections. BlockWithGui keeps the
        // event loop running so that the provider can answer; a plain Block would wait in vain
        // until the five seconds are over.
        const QDBusMessage reply = m_appConnection->call(call, QDBus::BlockWithGui, 5000);
        // The name and text below exist only on an error reply, so any other reply ends the test
        // here. The failure message shows at most 40 characters of the method's name.
        ASSERT_EQ(reply.type(), QDBusMessage::ErrorMessage) << qPrintable(bad.member.left(40));
        EXPECT_EQ(reply.errorName(), QLatin1String(bad.error)) << qPrintable(bad.member.left(40));
        EXPECT_EQ(reply.errorMessage(), QString::fromUtf8(bad.text)) << qPrintable(bad.member.left(40));
    }
}

// Runs the real provider program, started by a bus of its own, with no application on that bus and
// no store on disk.
TEST(SearchProviderProcessTest, TheBusStartsTheProviderWhichAnswersFromTheIndexAloneAndHonoursTheLock)
{
    QTemporaryDir home;
    const QString data = home.filePath(QStringLiteral("data"));
    const QString config = home.filePath(QStringLiteral("config"));
    const QString services = home.filePath(QStringLiteral("services"));
    // The folders have to exist before the index is written and before the bus reads its services.
    ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("/vorlix/Tallwick")) && QDir().mkpath(config) && QDir().mkpath(services));
    {
        // The block closes the index before the provider can start. The item's identifier points
        // to a store that does not exist, so it can be found only through the index.
        SearchIndexFile index(data + QStringLiteral("/vorlix/Tallwick/search-index.json"));
        ASSERT_FALSE(index.indexItems({ { QStringLiteral("tallwick://S/Client/p2"), QStringLiteral("client"), QStringLiteral("Müller GmbH"),
            QStringLiteral("Berlin"), { QStringLiteral("Müller GmbH") }, {}, {} } }));
    }
    QFile service(services + QStringLiteral("/com.vorlix.Tallwick.SearchProvider.service"));
    ASSERT_TRUE(service.open(QIODevice::WriteOnly));
    // The name in the file has to be the one the call is sent to. The program is started through
    // env so that it reads its data and settings from the test's folders and not from the user's.
    // The paths are not quoted, so they must not contain blanks.
    service.write(QStringLiteral("[D-BUS Service]\nName=com.vorlix.Tallwick.SearchProvider\nExec=/usr/bin/env XDG_DATA_HOME=%1 "
                                 "XDG_CONFIG_HOME=%2 %3\n")
                      .arg(data, config, QStringLiteral(TALLWICK_SEARCH_PROVIDER))
                      .toUtf8());
    // Closing writes the buffered text to disk. The bus reads this file and its configuration,
    // closed the same way below, from there.
    service.close();
    QFile busConfig(home.filePath(QStringLiteral("bus.conf")));
    ASSERT_TRUE(busConfig.open(QIODevice::WriteOnly));
    // The only service folder is the test's own, so a provider installed on the machine can't be
    // started in place of the one under test. The policy lets any client own names and send
    // messages.
    busConfig.write(QStringLiteral("<busconfig><type>session</type><listen>unix:tmpdir=%1</listen><servicedir>%2</servicedir>"
                                   "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                                   "<allow own=\"*\"/></policy></busconfig>")
                        .arg(home.path(), services)
                        .toUtf8());
    busConfig.close();
    // Declared after the temporary folder and so destroyed before it: the bus ends while its files
    // still exist.
    PrivateBus bus(busConfig.fileName());
    ASSERT_FALSE(bus.address.isEmpty());
    // The first call starts the provider, because the bus launches the service when a message goes
    // to a name without an owner. The second call reaches the process already running.
    const auto search = [&bus] {
        return runClient(QStringLiteral("gdbus"),
            { QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"), QStringLiteral("com.vorlix.Tallwick.SearchProvider"),
                QStringLiteral("--object-path"), QStringLiteral("/com/vorlix/Tallwick/SearchProvider"), QStringLiteral("--method"),
                QStringLiteral("org.gnome.Shell.SearchProvider2.GetInitialResultSet"), QStringLiteral("['müller']") },
            bus.address);
    };
    const ClientRun found = search();
    EXPECT_EQ(found.exitCode, 0) << qPrintable(found.err);
    EXPECT_EQ(found.out.trimmed(), QStringLiteral("(['tallwick://S/Client/p2'],)"));
    // Nothing but the index lies in the data folder: the provider opened no store.
    EXPECT_EQ(QDir(data + QStringLiteral("/vorlix/Tallwick")).entryList(QDir::Files), QStringList { QStringLiteral("search-index.json") });

    // The application's setting, switched on while the provider runs.
    {
        // The block matters: QSettings may hold a change in memory, and its destructor writes it
        // to the file. The provider, another process, sees the lock only there.
        QSettings settings(config + QStringLiteral("/vorlix/Tallwick.ini"), QSettings::IniFormat);
        settings.setValue(QStringLiteral("appLock.enabled"), true);
    }
    EXPECT_EQ(search().out.trimmed(), QStringLiteral("(@as [],)"));
    // The provider started by the bus ends with the test.
    const ClientRun owner = runClient(QStringLiteral("gdbus"),
        { QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"), QStringLiteral("org.freedesktop.DBus"),
            QStringLiteral("--object-path"), QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("--method"),
            QStringLiteral("org.freedesktop.DBus.GetConnectionUnixProcessID"), QStringLiteral("com.vorlix.Tallwick.SearchProvider") },
        bus.address);
    const QRegularExpressionMatch pid = QRegularExpression(QStringLiteral("uint32 (\\d+)")).match(owner.out);
    // The reply looks like (uint32 1234,). Without a match the number would become 0, and kill
    // with 0 signals the test's own process group, so the test has to stop here.
    ASSERT_TRUE(pid.hasMatch()) << qPrintable(owner.out);
    ::kill(pid.captured(1).toInt(), SIGTERM);
}

} // namespace
