// The entry point: one running application per user, then the application type.
#include "app/SingleInstance.h"
#include "app/TallwickApp.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    TallwickApp::configureProcess();
    const QStringList files = QApplication::arguments().mid(1);
    SingleInstance instance;
    // A running instance takes the files; the store is opened by one process only.
    if (!instance.claim(files))
        return 0;
    TallwickApp app;
    QObject::connect(&instance, &SingleInstance::filesReceived, &app, &TallwickApp::openFiles);
    app.openMainWindow();
    if (!files.isEmpty())
        app.openFiles(files);
    return application.exec();
}
