// The addresses of the legal pages on the product's web site, in the interface language.
#pragma once

#include <QString>
#include <QUrl>

class UserDefaults;

struct LegalPages
{
    // The installation's setting of the web site's base address, and its value without the setting.
    static constexpr char baseAddressKey[] = "legalPages.baseAddress";
    static constexpr char defaultBaseAddress[] = "https://www.vorlix.com/quorvel/";

    QUrl privacy;
    QUrl imprint;

    // German pages for "de…", French for "fr…", English otherwise; invalid addresses when the base
    // address is not a web address.
    static LegalPages forLanguage(const QString& language, const QString& baseAddress);
    // For the interface language and the installation's base address.
    static LegalPages current(const UserDefaults& defaults);

    bool operator==(const LegalPages& other) const = default;
};
