// The main of every test program: GoogleTest inside a Qt application object (a widget
// application when the test links Qt Widgets and asks for one through TALLWICK_WIDGET_TESTS).
#include "TestSupport.h"

#include <QCoreApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // Tests never touch the user's own settings and data.
    QStandardPaths::setTestModeEnabled(true);
    ::testing::InitGoogleTest(&argc, argv);
    std::unique_ptr<QCoreApplication> app = TestSupport::makeApplication(argc, argv);
    return RUN_ALL_TESTS();
}
