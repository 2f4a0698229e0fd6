/*
 * Answers the desktop's search over D-Bus as both a GNOME Shell search provider and a KRunner
 * runner, out of the same index. registerOn puts one virtual object at two paths; handleMessage
 * picks the interface, checks the call against the table in methods() and passes it to handleGnome
 * or handleKRunner, which share search, describe and activate. While the app lock is on, searches
 * and descriptions come back empty and no result is started. What a result starts runs through the
 * runAction hook, which has to be given or set by registerOn before activate is called.
 */
#include "system_search/provider/SearchProviderService.h"

#include "app/logic/AppLockManager.h"
#include "system_search/BadCallReply.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QSettings>

#include <algorithm>
#include <initializer_list>

namespace {

// One match of org.kde.krunner1: identifier, text, icon name, kind, relevance and properties.
struct KRunnerMatch
{
    QString id;
    QString text;
    QString iconName;
    int type = 0;
    double relevance = 0;
    QVariantMap properties;
};

// One action of org.kde.krunner1: identifier, text and icon name.
struct KRunnerAction
{
    QString id;
    QString text;
    QString iconName;
};

} // namespace

// The macro specialises a Qt template in the global namespace, so the unnamed namespace is closed
// for these lines and opened again after them.
Q_DECLARE_METATYPE(KRunnerMatch)
Q_DECLARE_METATYPE(KRunnerAction)

namespace {

// The order of the fields makes the wire signature (sssida{sv}): three strings, an integer, a
// double and a map. It has to agree with what the table declares for Match.
QDBusArgument& operator<<(QDBusArgument& argument, const KRunnerMatch& match)
{
    argument.beginStructure();
    argument << match.id << match.text << match.iconName << match.type << match.relevance << match.properties;
    argument.endStructure();
    return argument;
}

// The service only sends matches, yet qDBusRegisterMetaType needs the reading operator too; its
// order has to mirror the writing one.
const QDBusArgument& operator>>(const QDBusArgument& argument, KRunnerMatch& match)
{
    argument.beginStructure();
    argument >> match.id >> match.text >> match.iconName >> match.type >> match.relevance >> match.properties;
    argument.endStructure();
    return argument;
}

// Gives (sss). Actions answers with an empty list, but the type is still needed for the signature
// of that list.
QDBusArgument& operator<<(QDBusArgument& argument, const KRunnerAction& action)
{
    argument.beginStructure();
    argument << action.id << action.text << action.iconName;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, KRunnerAction& action)
{
    argument.beginStructure();
    argument >> action.id >> action.text >> action.iconName;
    argument.endStructure();
    return argument;
}

// KRunner's kinds of match: an exact match for a shortcut, a possible one for a record.
constexpr int krunnerExactMatch = 100;
constexpr int krunnerPossibleMatch = 30;

// The freedesktop icon of each symbol a result shows, as the application's icon table maps it.
QString iconName(const QString& symbol)
{
    static const QHash<QString, QString> icons {
        { QStringLiteral("doc.text"), QStringLiteral("text-x-generic-symbolic") },
        { QStringLiteral("person"), QStringLiteral("avatar-default-symbolic") },
        { QStringLiteral("person.2"), QStringLiteral("system-users-symbolic") },
        { QStringLiteral("doc.viewfinder"), QStringLiteral("scanner-symbolic") },
        { QStringLiteral("clock.badge.exclamationmark"), QStringLiteral("alarm-symbolic") },
        { QStringLiteral("chart.bar"), QStringLiteral("x-office-spreadsheet-symbolic") },
        { QStringLiteral("doc.text.magnifyingglass"), QStringLiteral("document-properties-symbolic") },
    };
    return icons.value(symbol);
}

using Bound = BusArgument::Bound;

// Words typed into the desktop's search, and the identifiers of its results.
constexpr qsizetype termLength = 256;
constexpr qsizetype termEntries = 32;
constexpr qsizetype identifierLength = 256;
constexpr qsizetype identifierEntries = 500;
// What KRunner's line holds.
constexpr qsizetype queryLength = 1024;

const BusArgument terms { "terms", "as", Bound::text, termLength, termEntries };

// Both interfaces with their arguments and bounds; each object answers its own.
const QList<BusMethod>& methods()
{
    // Serves introspection and the check of incoming calls alike. A new method needs an entry here
    // and a branch in its handler: without the entry handleMessage refuses the call before the
    // handler sees it, without the branch the handler's last line does.
    static const QList<BusMethod> table {
        { SearchProviderService::gnomeInterface, "GetInitialResultSet", { terms }, { { "results", "as" } } },
        { SearchProviderService::gnomeInterface, "GetSubsearchResultSet",
            { { "previous_results", "as", Bound::text, identifierLength, identifierEntries }, terms },
            { { "results", "as" } } },
        { SearchProviderService::gnomeInterface, "GetResultMetas",
            { { "identifiers", "as", Bound::text, identifierLength, identifierEntries } }, { { "metas", "aa{sv}" } } },
        { SearchProviderService::gnomeInterface, "ActivateResult",
            { { "identifier", "s", Bound::text, identifierLength }, terms, { "timestamp", "u" } }, {} },
        { SearchProviderService::gnomeInterface, "LaunchSearch", { terms, { "timestamp", "u" } }, {} },
        { SearchProviderService::krunnerInterface, "Teardown", {}, {} },
        { SearchProviderService::krunnerInterface, "Config", {}, { { "config", "a{sv}" } } },
        { SearchProviderService::krunnerInterface, "Actions", {}, { { "matches", "a(sss)" } } },
        { SearchProviderService::krunnerInterface, "Run",
            { { "matchId", "s", Bound::text, identifierLength }, { "actionId", "s", Bound::text, identifierLength } },
            {} },
        { SearchProviderService::krunnerInterface, "Match", { { "query", "s", Bound::text, queryLength } },
            { { "matches", "a(sssida{sv})" } } },
    };
    return table;
}

// The methods of one interface.
QList<BusMethod> methodsOf(const char* interface)
{
    QList<BusMethod> of;
    for (const BusMethod& method : methods()) {
        if (QLatin1String(method.interface) == QLatin1String(interface))
            of.append(method);
    }
    return of;
}

QStringList stringList(const QVariant& value)
{
    // Qt hands over a plain string list ready made, but types it does not unpack itself as a
    // QDBusArgument; both forms are read.
    if (value.canConvert<QDBusArgument>()) {
        QStringList list;
        value.value<QDBusArgument>() >> list;
        return list;
    }
    return value.toStringList();
}

// Returns true whatever becomes of the send, so that a handler can end with it: for Qt, true means
// that the message was dealt with.
bool sendReply(const QDBusConnection& connection, const QDBusMessage& reply)
{
    connection.send(reply);
    return true;
}

} // namespace

SearchProviderService::SearchProviderService(QString indexPath, Hooks hooks, QObject* parent)
    : QDBusVirtualObject(parent)
    , m_index(std::move(indexPath))
    , m_hooks(std::move(hooks))
{
    // Has to happen before the first reply with these types. The lists are registered beside their
    // elements, since the replies carry lists.
    qDBusRegisterMetaType<KRunnerMatch>();
    qDBusRegisterMetaType<QList<KRunnerMatch>>();
    qDBusRegisterMetaType<KRunnerAction>();
    qDBusRegisterMetaType<QList<KRunnerAction>>();
    if (!m_hooks.appLockEnabled)
        m_hooks.appLockEnabled = &SearchProviderService::storedAppLockEnabled;
}

SearchProviderService::~SearchProviderService() = default;

bool SearchProviderService::storedAppLockEnabled()
{
    // The application's user defaults; read anew each time, since the application may switch the
    // lock at any moment.
    const QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("vorlix"), QStringLiteral("Tallwick"));
    // A setting not yet written counts as lock off.
    return settings.value(QLatin1String(AppLockManager::enabledKey), false).toBool();
}

bool SearchProviderService::registerOn(QDBusConnection connection)
{
    if (!connection.registerVirtualObject(QLatin1String(gnomePath), this, QDBusConnection::SingleNode))
        return false;
    // The name comes last, so that a call reaching the process by it finds both objects in place.
    // If either step fails, both paths are given back.
    if (!connection.registerVirtualObject(QLatin1String(krunnerPath), this, QDBusConnection::SingleNode)
        || !connection.registerService(QLatin1String(serviceName))) {
        connection.unregisterObject(QLatin1String(gnomePath));
        connection.unregisterObject(QLatin1String(krunnerPath));
        return false;
    }
    if (!m_hooks.runAction) {
        m_hooks.runAction = [connection](const QString& action, const QString& parameter) {
            // The bus starts the application for this call when it is not running.
            QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("com.vorlix.Tallwick"),
                QStringLiteral("/com/vorlix/Tallwick"), QStringLiteral("org.freedesktop.Application"),
                action.isEmpty() ? QStringLiteral("Activate") : QStringLiteral("ActivateAction"));
            // Activate takes the platform data alone; ActivateAction takes the name, a list of
            // variants and the platform data. An empty parameter sends an empty list rather than
            // one empty string, so an action without parameter gets none.
            if (action.isEmpty()) {
                call << QVariantMap();
            } else {
                QVariantList parameters;
                if (!parameter.isEmpty())
                    parameters.append(QVariant::fromValue(QDBusVariant(parameter)));
                call << action << QVariant::fromValue(parameters) << QVariantMap();
            }
            QDBusConnection(connection).send(call);
        };
    }
    return true;
}

std::optional<TypedShortcutResult> SearchProviderService::describe(const QString& identifier) const
{
    // Records are looked up first, then shortcuts. The index is taken as it stands, so the caller
    // has to refresh it beforehand.
    if (const SearchIndexItem* item = m_index.item(identifier))
        return TypedShortcutResult { item->identifier, item->title, item->description, TypedShortcuts::itemSymbol(*item) };
    return TypedShortcuts::describe(identifier, m_index);
}

QStringList SearchProviderService::search(const QStringList& terms)
{
    // The lock is asked first, so that the index is not even refreshed while it is on.
    if (m_hooks.appLockEnabled() || !m_index.refresh())
        return {};
    const QString typed = terms.join(QLatin1Char(' '));
    QStringList found;
    // The order of the list is the order of the results: shortcuts first, then records, and an
    // identifier found twice keeps its first place.
    for (const TypedShortcutResult& result : TypedShortcuts::results(typed, m_index)) {
        if (!found.contains(result.identifier))
            found.append(result.identifier);
    }
    // Text without a letter or digit gives no query and so no records, though shortcuts may still
    // be found. The limit bounds the records alone: shortcuts come on top of it.
    if (const std::optional<SearchQuery> query = normalizedSearchQuery(typed)) {
        for (const SearchIndexItem* item : m_index.matching(*query, {}, resultLimit)) {
            if (!found.contains(item->identifier))
                found.append(item->identifier);
        }
    }
    return found;
}

bool SearchProviderService::activate(const QString& identifier)
{
    // Asked again here, since the lock may have been switched on after the results were shown.
    if (m_hooks.appLockEnabled())
        return false;
    // Such an identifier goes whole to the application as the parameter of open-item; for others
    // TypedShortcuts gives the action and its parameter.
    if (identifier.startsWith(QLatin1String("tallwick://"))) {
        m_hooks.runAction(QStringLiteral("open-item"), identifier);
        return true;
    }
    const auto action = TypedShortcuts::action(identifier);
    if (!action)
        return false;
    m_hooks.runAction(action->first, action->second);
    return true;
}

QString SearchProviderService::introspect(const QString& path) const
{
    if (path == QLatin1String(gnomePath))
        return BusArguments::introspection(methodsOf(gnomeInterface));
    if (path == QLatin1String(krunnerPath))
        return BusArguments::introspection(methodsOf(krunnerInterface));
    return {};
}

bool SearchProviderService::handleMessage(const QDBusMessage& message, const QDBusConnection& connection)
{
    if (message.type() != QDBusMessage::MethodCallMessage)
        return false;
    // Runs for each method call, even one refused below.
    if (m_hooks.called)
        m_hooks.called();
    // Path and interface have to belong together: the KRunner interface on the GNOME path gives
    // false, which leaves the message to Qt.
    const bool gnome
        = message.path() == QLatin1String(gnomePath) && message.interface() == QLatin1String(gnomeInterface);
    const bool krunner
        = message.path() == QLatin1String(krunnerPath) && message.interface() == QLatin1String(krunnerInterface);
    if (!gnome && !krunner)
        return false;
    // Every argument is held against the method's table before anything reads it; the method's name
    // is not sent back.
    const BusMethod* method = BusArguments::find(methods(), message.interface(), message.member());
    if (!method)
        return sendReply(connection, badCallReply(message, BadCall::unknownMethod));
    if (const std::optional<BusArgumentProblem> problem = BusArguments::check(*method, message))
        return sendReply(connection, badArgumentsReply(message, *problem));
    // The handlers index the arguments without counting them, so they may be called only after the
    // check above.
    return gnome ? handleGnome(message, connection) : handleKRunner(message, connection);
}

bool SearchProviderService::handleGnome(const QDBusMessage& message, const QDBusConnection& connection)
{
    const QString member = message.member();
    const QVariantList arguments = message.arguments();
    if (member == QLatin1String("GetInitialResultSet"))
        return sendReply(connection, message.createReply(QVariant(search(stringList(arguments.at(0))))));
    if (member == QLatin1String("GetSubsearchResultSet")) {
        // A narrower search finds a subset anyway; searching anew keeps shortcuts and records in order.
        return sendReply(connection, message.createReply(QVariant(search(stringList(arguments.at(1))))));
    }
    if (member == QLatin1String("GetResultMetas")) {
        // Built by hand with a declared element type, so that an empty answer still has the
        // signature aa{sv}.
        QDBusArgument metas;
        metas.beginArray(QMetaType::fromType<QVariantMap>());
        if (!m_hooks.appLockEnabled() && m_index.refresh()) {
            for (const QString& identifier : stringList(arguments.at(0))) {
                const std::optional<TypedShortcutResult> result = describe(identifier);
                // An identifier gone from the index since the search is left out, so the answer
                // can be shorter than the request.
                if (!result)
                    continue;
                metas << QVariantMap { { QStringLiteral("id"), result->identifier }, { QStringLiteral("name"), result->title },
                    { QStringLiteral("description"), result->description },
                    { QStringLiteral("gicon"), iconName(result->symbol) } };
            }
        }
        metas.endArray();
        return sendReply(connection, message.createReply(QVariant::fromValue(metas)));
    }
    if (member == QLatin1String("ActivateResult")) {
        m_index.refresh();
        activate(arguments.at(0).toString());
        return sendReply(connection, message.createReply());
    }
    // An empty action name makes the hook set in registerOn send Activate instead of
    // ActivateAction.
    if (member == QLatin1String("LaunchSearch")) {
        // The application has no search of its own to continue in: it comes forward.
        if (!m_hooks.appLockEnabled())
            m_hooks.runAction(QString(), QString());
        return sendReply(connection, message.createReply());
    }
    return sendReply(connection, badCallReply(message, BadCall::unknownMethod));
}

bool SearchProviderService::handleKRunner(const QDBusMessage& message, const QDBusConnection& connection)
{
    const QString member = message.member();
    const QVariantList arguments = message.arguments();
    if (member == QLatin1String("Match")) {
        QList<KRunnerMatch> matches;
        // search joins the words again with single spaces, so runs of spaces do not matter. It
        // also refreshes the index that describe then reads.
        for (const QString& identifier : search(arguments.at(0).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts))) {
            const std::optional<TypedShortcutResult> result = describe(identifier);
            if (!result)
                continue;
            // The prefix tells shortcuts from records: a shortcut is sent with kind 100 and
            // relevance 1.0, a record with 30 and 0.8, which puts shortcuts ahead.
            const bool isShortcut = identifier.startsWith(QLatin1String(TypedShortcuts::actionPrefix));
            matches.append({ result->identifier, result->title, iconName(result->symbol),
                isShortcut ? krunnerExactMatch : krunnerPossibleMatch, isShortcut ? 1.0 : 0.8,
                { { QStringLiteral("subtext"), result->description }, { QStringLiteral("category"), QStringLiteral("Quorvel") },
                    { QStringLiteral("actions"), QStringList() } } });
        }
        return sendReply(connection, message.createReply(QVariant::fromValue(matches)));
    }
    if (member == QLatin1String("Run")) {
        m_index.refresh();
        // The action identifier is not read, as Actions offers none.
        activate(arguments.at(0).toString());
        return sendReply(connection, message.createReply());
    }
    if (member == QLatin1String("Actions"))
        return sendReply(connection, message.createReply(QVariant::fromValue(QList<KRunnerAction>())));
    if (member == QLatin1String("Config"))
        return sendReply(connection, message.createReply(QVariant::fromValue(QVariantMap())));
    // Nothing is kept for a single search, so there is nothing to release; the index stays for the
    // next one.
    if (member == QLatin1String("Teardown"))
        return sendReply(connection, message.createReply());
    return sendReply(connection, badCallReply(message, BadCall::unknownMethod));
}
