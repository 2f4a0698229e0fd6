// The desktop search provider, started by the session bus for GNOME Shell and KRunner: it answers
// from the application's search index file and hands chosen results to the application.
#include "store/LocalizedStrings.h"
#include "system_search/SearchIndexFile.h"
#include "system_search/provider/SearchProviderService.h"

#include <QCoreApplication>
#include <QDBusConnection>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // The application's names, so that its data folder and settings are found.
    QCoreApplication::setOrganizationName(QStringLiteral("vorlix"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("vorlix.com"));
    QCoreApplication::setApplicationName(QStringLiteral("Tallwick"));
    LocalizedStrings::useInterfaceLocale();
    SearchProviderService service(SearchIndexFile::standardPath(), {});
    if (!service.registerOn(QDBusConnection::sessionBus())) {
        std::fputs("Die Suche von Quorvel ist über den Sitzungsbus nicht erreichbar.\n", stderr);
        return 1;
    }
    return application.exec();
}
