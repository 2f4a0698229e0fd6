// The desktop search provider, started by the session bus for GNOME Shell and KRunner: it answers
// from the application's search index file and hands chosen results to the application.
#include "store/LocalizedStrings.h"
#include "system_search/SearchIndexFile.h"
#include "system_search/provider/SearchProviderService.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QTimer>

#include <cstdio>

namespace {
constexpr int idleMinutes = 5;
}

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // The application's names, so that its data folder and settings are found.
    QCoreApplication::setOrganizationName(QStringLiteral("vorlix"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("vorlix.com"));
    QCoreApplication::setApplicationName(QStringLiteral("Tallwick"));
    LocalizedStrings::useInterfaceLocale();
    // Started again by the bus when asked, the provider ends after a while without calls and when
    // its bus is gone.
    QTimer idle;
    idle.setSingleShot(true);
    idle.setInterval(idleMinutes * 60 * 1000);
    QObject::connect(&idle, &QTimer::timeout, &application, &QCoreApplication::quit);
    QTimer busCheck;
    QObject::connect(&busCheck, &QTimer::timeout, &application, [] {
        if (!QDBusConnection::sessionBus().isConnected())
            QCoreApplication::quit();
    });
    SearchProviderService::Hooks hooks;
    hooks.called = [&idle] { idle.start(); };
    SearchProviderService service(SearchIndexFile::standardPath(), std::move(hooks));
    if (!service.registerOn(QDBusConnection::sessionBus())) {
        std::fputs("Die Suche von Quorvel ist über den Sitzungsbus nicht erreichbar.\n", stderr);
        return 1;
    }
    idle.start();
    busCheck.start(10 * 1000);
    return application.exec();
}
