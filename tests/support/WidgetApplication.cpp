// Makes the test program's application object a widget application.
#include "TestSupport.h"

#include <QApplication>

namespace {
const bool widgetApplication = [] {
    TestSupport::setApplicationFactory([](int& argc, char** argv) {
        return std::unique_ptr<QCoreApplication>(std::make_unique<QApplication>(argc, argv));
    });
    return true;
}();
} // namespace
