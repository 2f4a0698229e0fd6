// The entry point: one running application per session, then the application type.
#include "app/SingleInstance.h"
#include "app/TallwickApp.h"
#include "model/PersistenceController.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    TallwickApp::configureProcess();
    const QStringList files = QApplication::arguments().mid(1);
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
        app.openMainWindow();
        if (!files.isEmpty())
            app.openFiles(files);
        status = application.exec();
    }
    // Every window is gone: the store file alone is to hold every record from here on.
    PersistenceController::shared().closeStore();
    return status;
}
