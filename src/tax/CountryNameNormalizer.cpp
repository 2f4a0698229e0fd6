// ISO 3166 country codes from the codes and names users type.
#include "tax/CountryNameNormalizer.h"

#include "tax/TextTrimming.h"

#include "store/StringFolding.h"

#include <QLocale>

#include <unicode/locid.h>
#include <unicode/uregion.h>

#include <algorithm>
#include <optional>

namespace {

// Resolves typed country codes and names to two-letter codes and builds the ordered code lists for
// choosing a country. isoCode() tries the text as a code first, then folds it and looks it up in
// nameTable(), which joins the fixed aliases with the region names ICU gives in several languages.
// Both sides of that lookup go through the same folding, so a change to it affects keys and input
// alike, but the alias keys are written in folded form by hand. The tables are function-local
// statics, built on first use and then shared.
QString lettersOnly(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (QChar c : text) {
        if (c.isLetter())
            result.append(c);
    }
    return result;
}

// Leaves letters only, so spaces, hyphens, dots and apostrophes make no difference: "U.S.A." and
// "usa" meet at the same key.
QString folded(const QString& text)
{
    return lettersOnly(StringFolding::fold(text, Predicate::CaseInsensitive | Predicate::DiacriticInsensitive));
}

// isLetter() alone would accept letters of other scripts, hence the ASCII limit. The test also
// keeps out the numeric region codes of ICU, such as "001" for the world.
bool isTwoAsciiLetters(QStringView code)
{
    return code.size() == 2
        && std::all_of(code.begin(), code.end(), [](QChar c) { return c.unicode() < 128 && c.isLetter(); });
}

} // namespace

QString CountryNameNormalizer::currentLocaleName()
{
    return QLocale().name();
}

const QStringList& CountryNameNormalizer::allCodes()
{
    static const QStringList codes = [] {
        // These have two letters and would pass the shape test below, so they have to be dropped
        // by name; EU, EZ and UN, for example, stand for groups of countries.
        static const QSet<QString> excluded = {
            QStringLiteral("EU"),
            QStringLiteral("EZ"),
            QStringLiteral("UN"),
            QStringLiteral("QO"),
            QStringLiteral("AC"),
            QStringLiteral("CP"),
            QStringLiteral("DG"),
            QStringLiteral("EA"),
            QStringLiteral("IC"),
            QStringLiteral("TA"),
        };
        QSet<QString> found;
        // Territories, the groupings and the continents of the locale data; deprecated and unknown
        // regions stay out.
        for (URegionType type : { URGN_TERRITORY, URGN_WORLD, URGN_CONTINENT, URGN_SUBCONTINENT, URGN_GROUPING }) {
            UErrorCode status = U_ZERO_ERROR;
            UEnumeration* regions = uregion_getAvailable(type, &status);
            // A region type that cannot be read is skipped, and the other types still fill the
            // list.
            if (U_FAILURE(status))
                continue;
            int32_t length = 0;
            while (const char* code = uenum_next(regions, &length, &status)) {
                // The characters belong to the enumeration, so they are copied before the next
                // step or the close.
                const QString text = QString::fromLatin1(code, length);
                if (isTwoAsciiLetters(text) && !excluded.contains(text))
                    found.insert(text);
            }
            // The caller owns the enumeration and has to close it.
            uenum_close(regions);
        }
        QStringList result(found.cbegin(), found.cend());
        // The order of a QSet can differ from run to run. Sorting fixes it, and nameTable()
        // depends on that: where two codes share a name, the first one keeps it.
        std::sort(result.begin(), result.end());
        return result;
    }();
    return codes;
}

const QSet<QString>& CountryNameNormalizer::knownCodes()
{
    static const QSet<QString> codes(allCodes().cbegin(), allCodes().cend());
    return codes;
}

// The comparison is exact and the codes are upper case, so callers convert their text first.
bool CountryNameNormalizer::isKnownCode(const QString& code)
{
    return knownCodes().contains(code);
}

// Gives two spellings because umlauts are typed both ways: "Österreich" yields "osterreich" and
// "oesterreich", so either input finds the country. Lower-casing comes first so that the
// replacements catch capital umlauts as well.
QStringList CountryNameNormalizer::foldedVariants(const QString& text)
{
    QString spelledOut = text.toLower();
    spelledOut.replace(QStringLiteral("ä"), QStringLiteral("ae"));
    spelledOut.replace(QStringLiteral("ö"), QStringLiteral("oe"));
    spelledOut.replace(QStringLiteral("ü"), QStringLiteral("ue"));
    spelledOut.replace(QStringLiteral("ß"), QStringLiteral("ss"));
    return { folded(text), folded(spelledOut) };
}

QString CountryNameNormalizer::regionName(const QString& code, const QString& localeName)
{
    // The locale the names are given in is made once while it stays the same: a form names some
    // 250 countries in it.
    thread_local QString shownIn;
    // Each thread keeps its own locale object, so the cache needs no lock. Switching between two
    // locales in turn rebuilds it on every call.
    thread_local std::optional<icu::Locale> display;
    if (!display || shownIn != localeName) {
        display.emplace(localeName.toLatin1().constData());
        shownIn = localeName;
    }
    icu::UnicodeString name;
    icu::Locale(nullptr, code.toLatin1().constData()).getDisplayCountry(*display, name);
    // The ICU buffer need not end in a null character, so the length is passed along. QString
    // copies the characters, which lets the result outlive the local name.
    const QString result(reinterpret_cast<const QChar*>(name.getBuffer()), name.length());
    // Returning the code itself stands for "no name"; nameTable() recognises that by comparing the
    // two.
    return result.isEmpty() ? code : result;
}

const QHash<QString, QString>& CountryNameNormalizer::aliases()
{
    static const QHash<QString, QString> table = {
        { QStringLiteral("d"), QStringLiteral("DE") },
        { QStringLiteral("a"), QStringLiteral("AT") },
        { QStringLiteral("f"), QStringLiteral("FR") },
        { QStringLiteral("b"), QStringLiteral("BE") },
        { QStringLiteral("l"), QStringLiteral("LU") },
        { QStringLiteral("i"), QStringLiteral("IT") },
        { QStringLiteral("fl"), QStringLiteral("LI") },
        { QStringLiteral("uk"), QStringLiteral("GB") },
        { QStringLiteral("usa"), QStringLiteral("US") },
        { QStringLiteral("el"), QStringLiteral("GR") },
        { QStringLiteral("brd"), QStringLiteral("DE") },
        { QStringLiteral("bundesrepublikdeutschland"), QStringLiteral("DE") },
        { QStringLiteral("holland"), QStringLiteral("NL") },
        { QStringLiteral("england"), QStringLiteral("GB") },
        { QStringLiteral("grossbritannien"), QStringLiteral("GB") },
        { QStringLiteral("tschechischerepublik"), QStringLiteral("CZ") },
        { QStringLiteral("deu"), QStringLiteral("DE") },
        { QStringLiteral("aut"), QStringLiteral("AT") },
        { QStringLiteral("che"), QStringLiteral("CH") },
        { QStringLiteral("fra"), QStringLiteral("FR") },
        { QStringLiteral("ita"), QStringLiteral("IT") },
        { QStringLiteral("nld"), QStringLiteral("NL") },
        { QStringLiteral("bel"), QStringLiteral("BE") },
        { QStringLiteral("lux"), QStringLiteral("LU") },
        { QStringLiteral("esp"), QStringLiteral("ES") },
        { QStringLiteral("pol"), QStringLiteral("PL") },
        { QStringLiteral("gbr"), QStringLiteral("GB") },
        { QStringLiteral("dnk"), QStringLiteral("DK") },
        { QStringLiteral("cze"), QStringLiteral("CZ") },
        { QStringLiteral("lie"), QStringLiteral("LI") },
    };
    return table;
}

const QHash<QString, QString>& CountryNameNormalizer::nameTable()
{
    // Built once; the current locale's names are those of the locale at that moment.
    static const QHash<QString, QString> table = [] {
        // Starting from the aliases gives them precedence, since names are added only under keys
        // that are still free.
        QHash<QString, QString> result = aliases();
        // The order matters: if a spelling means different countries in two languages, it goes to
        // the country handled first, and codes are the outer loop.
        const QStringList locales = { QStringLiteral("de_DE"), QStringLiteral("en_GB"), QStringLiteral("fr_FR"),
            QStringLiteral("pl_PL"), QStringLiteral("nl_NL"), currentLocaleName() };
        for (const QString& code : allCodes()) {
            for (const QString& locale : locales) {
                const QString name = regionName(code, locale);
                if (name == code)
                    continue;
                for (const QString& variant : foldedVariants(name)) {
                    // An empty key would make every input without letters, such as "123", match a
                    // country.
                    if (!variant.isEmpty() && !result.contains(variant))
                        result.insert(variant, code);
                }
            }
        }
        return result;
    }();
    return table;
}

// Returns nothing for unset, blank or unknown text. A known two-letter code wins over an alias:
// "de" gives DE at once, while "fl" is no known code and reaches LI through the aliases.
std::optional<QString> CountryNameNormalizer::isoCode(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    const QString trimmed = TextTrimming::trimmed(*text);
    if (trimmed.isEmpty())
        return std::nullopt;
    const QString upper = trimmed.toUpper();
    if (upper.size() == 2 && isKnownCode(upper))
        return upper;
    for (const QString& variant : foldedVariants(trimmed)) {
        const auto it = nameTable().constFind(variant);
        if (it != nameTable().cend())
            return *it;
    }
    return std::nullopt;
}

namespace {

void sortByName(QStringList& codes, const QString& localeName)
{
    // The names are fetched once per code up front, so the comparison does not ask ICU again each
    // time. Codes with equal names keep their incoming order, so callers pass a list in a fixed
    // order.
    QHash<QString, QString> names;
    for (const QString& code : codes)
        names.insert(code, CountryNameNormalizer::regionName(code, localeName));
    std::stable_sort(codes.begin(), codes.end(), [&](const QString& a, const QString& b) {
        return StringFolding::compare(names.value(a), names.value(b), SortDescriptor::Comparison::Localized) < 0;
    });
}

} // namespace

// Sorted once, in the locale of the first call; favoriteCodes() sorts anew on each call.
const QStringList& CountryNameNormalizer::codesSortedByName()
{
    static const QStringList sorted = [] {
        QStringList codes = allCodes();
        sortByName(codes, currentLocaleName());
        return codes;
    }();
    return sorted;
}

// Nearby countries for the six homes listed, not strictly those with a common border: LU and NL
// name each other. Another home finds no entry and gets an empty list.
const QHash<QString, QStringList>& CountryNameNormalizer::neighbours()
{
    static const QHash<QString, QStringList> table = {
        { QStringLiteral("DE"),
            { QStringLiteral("AT"), QStringLiteral("CH"), QStringLiteral("FR"), QStringLiteral("NL"),
                QStringLiteral("BE"), QStringLiteral("LU"), QStringLiteral("DK"), QStringLiteral("PL"),
                QStringLiteral("CZ") } },
        { QStringLiteral("AT"),
            { QStringLiteral("DE"), QStringLiteral("CH"), QStringLiteral("IT"), QStringLiteral("LI"),
                QStringLiteral("SI"), QStringLiteral("HU"), QStringLiteral("SK"), QStringLiteral("CZ") } },
        { QStringLiteral("CH"),
            { QStringLiteral("DE"), QStringLiteral("AT"), QStringLiteral("FR"), QStringLiteral("IT"),
                QStringLiteral("LI") } },
        { QStringLiteral("FR"),
            { QStringLiteral("DE"), QStringLiteral("BE"), QStringLiteral("LU"), QStringLiteral("CH"),
                QStringLiteral("IT"), QStringLiteral("ES"), QStringLiteral("MC"), QStringLiteral("AD") } },
        { QStringLiteral("LU"),
            { QStringLiteral("BE"), QStringLiteral("DE"), QStringLiteral("FR"), QStringLiteral("NL") } },
        { QStringLiteral("NL"), { QStringLiteral("BE"), QStringLiteral("DE"), QStringLiteral("LU") } },
    };
    return table;
}

// Puts the home country first, then its neighbours and the six fixed countries by name. For "nl",
// BE, DE and LU join the fixed ones, which gives NL followed by AT, BE, CH, DE, FR and LU in name
// order. An unknown home adds no first entry.
QStringList CountryNameNormalizer::favoriteCodes(const QString& home)
{
    const QString homeCode = home.toUpper();
    QSet<QString> nearby(neighbours().value(homeCode).cbegin(), neighbours().value(homeCode).cend());
    for (const char* code : { "DE", "AT", "CH", "FR", "LU", "NL" })
        nearby.insert(QString::fromLatin1(code));
    // The home code may be among the fixed six; without this it would appear twice.
    nearby.remove(homeCode);
    QStringList others;
    for (const QString& code : nearby) {
        if (isKnownCode(code))
            others.append(code);
    }
    // A fixed start order, so that codes of equal name keep one order.
    std::sort(others.begin(), others.end());
    sortByName(others, currentLocaleName());
    QStringList result;
    if (isKnownCode(homeCode))
        result.append(homeCode);
    result.append(others);
    return result;
}

// Complements favoriteCodes(): given that list, it returns the other codes in name order without
// repeats. The match is exact, so excluded codes must be upper case, and unknown ones have no
// effect.
QStringList CountryNameNormalizer::remainingCodes(const QStringList& excluding)
{
    const QSet<QString> skipped(excluding.cbegin(), excluding.cend());
    QStringList result;
    for (const QString& code : codesSortedByName()) {
        if (!skipped.contains(code))
            result.append(code);
    }
    return result;
}
