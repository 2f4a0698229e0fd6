// The application type: sets up the process, opens the store and shows the main window.
#pragma once

#include <QApplication>

#include <memory>

class QMainWindow;

class TallwickApp : public QApplication
{
    Q_OBJECT

public:
    TallwickApp(int &argc, char **argv);
    ~TallwickApp() override;

    int run();

private:
    void installTerminationHandler();
    std::unique_ptr<QMainWindow> m_mainWindow;
};
