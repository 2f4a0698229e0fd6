/*
 * Loads Qt's German base catalogue and installs it on the application, remembering success in a
 * static pointer.
 */
#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace QtTranslations {

bool installGerman()
{
    static QTranslator* translator = nullptr;
    if (translator)
        return true;
    // The application object owns the translator, since installTranslator() does not take
    // ownership.
    auto* loaded = new QTranslator(QCoreApplication::instance());
    if (!loaded->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // The static pointer is still null here, so a later call tries again.
        delete loaded;
        return false;
    }
    QCoreApplication::installTranslator(loaded);
    translator = loaded;
    return true;
}

} // namespace QtTranslations
