// The addresses of the legal pages.
#include "app/logic/LegalPages.h"

#include "store/LocalizedStrings.h"
#include "store/UserDefaults.h"

#include <QLocale>

// Builds the privacy and imprint addresses for one language on a configurable base address.
// current() reads the base from the user defaults, takes the interface language and passes both to
// forLanguage(), which picks the page paths and checks the finished addresses.
LegalPages LegalPages::forLanguage(const QString& language, const QString& baseAddress)
{
    const QString code = language.left(2).toLower();
    QString privacy = QStringLiteral("en/privacy");
    QString imprint = QStringLiteral("en/imprint");
    if (code == QLatin1String("de")) {
        privacy = QStringLiteral("de/datenschutz");
        imprint = QStringLiteral("de/impressum");
    } else if (code == QLatin1String("fr")) {
        privacy = QStringLiteral("fr/confidentialite");
        imprint = QStringLiteral("fr/mentions-legales");
    }
    QString base = baseAddress.trimmed();
    // Without the slash, a base ending in "app" would run into the path as "appen/privacy/".
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    const auto make = [&base](const QString& path) {
        const QUrl url(base + path + QLatin1Char('/'), QUrl::StrictMode);
        // An empty base has become "/" by now, which has no scheme, so both addresses come out
        // empty.
        const bool web = url.isValid() && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"))
            && !url.host().isEmpty();
        return web ? url : QUrl();
    };
    return { make(privacy), make(imprint) };
}

LegalPages LegalPages::current(const UserDefaults& defaults)
{
    // The pages are in the language of the screen that links them.
    const QString base = defaults.value(QString::fromLatin1(baseAddressKey), QString::fromLatin1(defaultBaseAddress)).toString();
    return forLanguage(LocalizedStrings::interfaceLanguage(), base);
}
