// The desktop search's provider of invoices and clients, a process of its own started by the
// session bus: it answers org.gnome.Shell.SearchProvider2 (GNOME Shell) and org.kde.krunner1
// (KRunner) from the index file alone, never from the store. A chosen result runs an action of the
// application ("open-item" for a record, a shortcut's own action otherwise), which the bus starts
// when it is not running.
#pragma once

#include "system_search/SearchIndexReader.h"
#include "system_search/provider/TypedShortcuts.h"

#include <QDBusVirtualObject>

#include <functional>

class QDBusConnection;
class QDBusMessage;

class SearchProviderService : public QDBusVirtualObject
{
    Q_OBJECT

public:
    static constexpr char serviceName[] = "com.vorlix.Tallwick.SearchProvider";
    static constexpr char gnomePath[] = "/com/vorlix/Tallwick/SearchProvider";
    static constexpr char krunnerPath[] = "/com/vorlix/Tallwick/KRunner";
    static constexpr char gnomeInterface[] = "org.gnome.Shell.SearchProvider2";
    static constexpr char krunnerInterface[] = "org.kde.krunner1";
    // At most this many records answer one search.
    static constexpr qsizetype resultLimit = 25;

    struct Hooks
    {
        // Whether the app lock is switched on; the application's setting by default.
        std::function<bool()> appLockEnabled;
        // Runs an action of the application with its parameter (none when empty), or only brings it
        // forward for an empty action; by default over the session bus the provider answers on.
        std::function<void(const QString& action, const QString& parameter)> runAction;
        // Told of every call the provider answers.
        std::function<void()> called;
    };

    SearchProviderService(QString indexPath, Hooks hooks, QObject* parent = nullptr);
    ~SearchProviderService() override;

    // Registers both objects and the bus name; false when any is taken.
    bool registerOn(QDBusConnection connection);

    // The identifiers of what the typed terms find: shortcuts first, then records in index order.
    QStringList search(const QStringList& terms);
    // Runs what a result stands for; false for an identifier that is neither a record nor a shortcut.
    bool activate(const QString& identifier);

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

    // The application's setting "appLock.enabled", read from its settings file.
    static bool storedAppLockEnabled();

private:
    bool handleGnome(const QDBusMessage& message, const QDBusConnection& connection);
    bool handleKRunner(const QDBusMessage& message, const QDBusConnection& connection);
    std::optional<TypedShortcutResult> describe(const QString& identifier) const;

    SearchIndexReader m_index;
    Hooks m_hooks;
    QString m_busName;
};
