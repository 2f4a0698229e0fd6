// ISO 3166 country codes from the codes and names users type, and the lists of the country picker.
#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

class CountryNameNormalizer
{
public:
    // The two-letter code of a country code or name in any document language or the current
    // locale ("de", "Deutschland", "Niemcy", "A", "Oesterreich"); nothing when empty or unknown.
    static std::optional<QString> isoCode(const std::optional<QString>& text);

    // The region codes of the locale data: two ASCII letters, without the groupings and the
    // non-ISO territories (EU, EZ, UN, QO, AC, CP, DG, EA, IC, TA).
    static bool isKnownCode(const QString& code);
    static const QSet<QString>& knownCodes();
    // Ascending by code.
    static const QStringList& allCodes();

    // The text folded without case, diacritics and width, letters only ("osterreich"); then the
    // same after writing umlauts and ß out ("oesterreich").
    static QStringList foldedVariants(const QString& text);

    // The name of a region in a locale ("de_DE"), or the code itself when the locale has none.
    static QString regionName(const QString& code, const QString& localeName);

    // All known codes by their names in the current locale.
    static const QStringList& codesSortedByName();
    // The first section of the country picker: the home country, then its neighbours and the six
    // company countries by name.
    static QStringList favoriteCodes(const QString& home);
    // The second section: every other known code by name.
    static QStringList remainingCodes(const QStringList& excluding);

    // Folded texts that name a country in no locale: one-letter car codes, three-letter codes,
    // colloquial names.
    static const QHash<QString, QString>& aliases();
    static const QHash<QString, QStringList>& neighbours();

private:
    static const QHash<QString, QString>& nameTable();
    static QString currentLocaleName();
};
