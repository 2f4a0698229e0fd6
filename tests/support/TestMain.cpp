// The main of every test program: GoogleTest inside a Qt application object (a widget
// application for tests declared with WIDGETS, see WidgetApplication.cpp).
#include "TestSupport.h"

#include "store/LocalizedStrings.h"
#include "store/QtTranslations.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // Tests never touch the user's own settings and data, nor those of another test program
    // running at the same time.
    QTemporaryDir home;
    for (const char *variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        qputenv(variable, (home.path() + QLatin1Char('/') + QString::fromLatin1(variable)).toUtf8());
    // The interface is German whatever the session's language is, as in the application.
    LocalizedStrings::useInterfaceLocale();
    ::testing::InitGoogleTest(&argc, argv);
    std::unique_ptr<QCoreApplication> app = TestSupport::makeApplication(argc, argv);
    // Qt's own texts (shortcut key names, standard buttons) in German, as the application loads them.
    QtTranslations::installGerman();
    return RUN_ALL_TESTS();
}
