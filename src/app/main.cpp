// The entry point: one running application per session, then the application type.
#include "app/AppDelegate.h"
#include "app/SingleInstance.h"
#include "app/TallwickApp.h"
#include "model/PersistenceController.h"
#include "system_search/IntentsBusService.h"

#include <QApplication>
#include <QDBusConnection>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    TallwickApp::configureProcess();
    QStringList files = QApplication::arguments().mid(1);
    // Started by the session bus for a request: no window until an action asks for one.
    const bool startedByBus = files.removeAll(QStringLiteral("--gapplication-service")) > 0;
    SingleInstance instance;
    // A running instance takes the files; the store is opened by one process only.
    if (!instance.claim(files)) {
        // Whoever started it from a terminal learns where the start went.
        std::fputs(files.isEmpty() ? "Quorvel läuft bereits; sein Fenster wurde nach vorn geholt.\n"
                                   : "Quorvel läuft bereits; die Dateien wurden ihm übergeben.\n",
            stdout);
        return 0;
    }
    int status = 0;
    {
        TallwickApp app;
        QObject::connect(&instance, &SingleInstance::filesReceived, &app, &TallwickApp::receiveHandOver);
        IntentsBusService::Hooks hooks;
        hooks.activate = [&app] { app.receiveHandOver({}); };
        hooks.openFiles = [&app](const QStringList& paths) { app.receiveHandOver(paths); };
        hooks.openItem = [&app](const QString& identifier) { return app.delegate().continueSearchResult(identifier); };
        IntentEnvironment environment = IntentEnvironment::shared();
        environment.receiveReceipts = [&app](const QStringList& paths) { app.delegate().receiveReceipts(paths); };
        IntentsBusService intents(std::move(environment), std::move(hooks));
        if (!intents.registerOn(QDBusConnection::sessionBus()))
            std::fputs("Quorvel ist über den Sitzungsbus nicht erreichbar.\n", stderr);
        if (!startedByBus)
            app.openMainWindow();
        if (!files.isEmpty())
            app.openFiles(files);
        status = application.exec();
    }
    // Every window is gone: the store file alone is to hold every record from here on.
    PersistenceController::shared().closeStore();
    return status;
}
