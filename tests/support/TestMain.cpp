// The main of every test program: GoogleTest inside a Qt application object (a widget
// application for tests declared with WIDGETS, see WidgetApplication.cpp).
#include "TestSupport.h"

#include "store/LocalizedStrings.h"
#include "store/QtTranslations.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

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
    const int result = RUN_ALL_TESTS();
    // Every key looked up, written whole, put together from pieces or handed on in a variable,
    // stands in the German tables: one that does not would show the key itself on screen.
    const QStringList missed = TestSupport::missedTextKeys();
    if (!missed.isEmpty()) {
        std::fprintf(stderr, "Nicht in den deutschen Texttabellen (%lld): %s\n", qlonglong(missed.size()),
            qPrintable(missed.join(QStringLiteral(" | "))));
        return 1;
    }
    return result;
}
