// The application type.
#include "app/TallwickApp.h"

#include "model/PersistenceController.h"
#include "model/SaveFailure.h"

#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int terminationSocket[2] = {-1, -1};

void onTerminationSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(terminationSocket[0], &byte, 1);
}

} // namespace

TallwickApp::TallwickApp(int &argc, char **argv) : QApplication(argc, argv)
{
    setOrganizationName(QStringLiteral("vorlix"));
    setOrganizationDomain(QStringLiteral("vorlix.com"));
    setApplicationName(QStringLiteral("Tallwick"));
    setApplicationDisplayName(QStringLiteral("Quorvel"));
    setDesktopFileName(QStringLiteral("com.vorlix.Tallwick"));
    installTerminationHandler();

    setSaveFailureAlertPresenter([](const QString &title, const QString &message) {
        QWidget *window = QApplication::activeWindow();
        if (!window || !window->isVisible())
            return;
        auto *alert = new QMessageBox(QMessageBox::Warning, title, message, QMessageBox::Ok, window);
        alert->setWindowModality(Qt::WindowModal);
        alert->setAttribute(Qt::WA_DeleteOnClose);
        alert->open();
    });

    // The store opens before any window exists.
    PersistenceController::shared();
}

TallwickApp::~TallwickApp() = default;

void TallwickApp::installTerminationHandler()
{
    // A session that ends sends SIGTERM: quit through the event loop so that everything closes in order.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, terminationSocket) != 0)
        return;
    auto *notifier = new QSocketNotifier(terminationSocket[1], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [notifier] {
        notifier->setEnabled(false);
        char byte = 0;
        [[maybe_unused]] const ssize_t read = ::read(terminationSocket[1], &byte, 1);
        QApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

int TallwickApp::run()
{
    m_mainWindow = std::make_unique<QMainWindow>();
    m_mainWindow->setWindowTitle(QStringLiteral("Quorvel"));
    auto *label = new QLabel(QStringLiteral("Quorvel"), m_mainWindow.get());
    label->setAlignment(Qt::AlignCenter);
    m_mainWindow->setCentralWidget(label);
    m_mainWindow->resize(1100, 700);
    m_mainWindow->show();
    return exec();
}
