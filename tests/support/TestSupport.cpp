// Helpers shared by the tests.
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>

namespace TestSupport {

namespace {
ApplicationFactory &factory()
{
    static ApplicationFactory instance;
    return instance;
}
} // namespace

void setApplicationFactory(ApplicationFactory applicationFactory)
{
    factory() = std::move(applicationFactory);
}

std::unique_ptr<QCoreApplication> makeApplication(int &argc, char **argv)
{
    if (factory())
        return factory()(argc, argv);
    return std::make_unique<QCoreApplication>(argc, argv);
}

bool waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

void spin(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    } while (timer.elapsed() < milliseconds);
}

} // namespace TestSupport
