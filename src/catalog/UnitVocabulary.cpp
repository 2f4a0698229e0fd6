// What the system knows of unit texts.
#include "catalog/UnitVocabulary.h"

#include "catalog/CustomUnit.h"
#include "catalog/CustomUnitList.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace {

// Normalizes each word on the way in, so a lookup can test a normalized text with a plain
// contains().
QSet<QString> wordSet(std::initializer_list<const char16_t*> words)
{
    QSet<QString> set;
    for (const char16_t* word : words)
        set.insert(UnitVocabulary::normalized(QString::fromUtf16(word)));
    return set;
}

// The units of the fixed list that are written the same in every language.
const QStringList& symbolUnits()
{
    static const QStringList units = { QStringLiteral("km"), QStringLiteral("kg"), QStringLiteral("m"),
        QStringLiteral("m²"), QStringLiteral("m³") };
    return units;
}

QString textOf(const QString& key, DocumentLanguage language)
{
    return DocumentLanguage::localizedString(key, language);
}

} // namespace

QString UnitVocabulary::normalized(const QString& text)
{
    // Composing first makes a "u" followed by a combining diaeresis the same as "ü", so both ways
    // of typing "Stück" compare equal.
    const QString composed = text.trimmed().normalized(QString::NormalizationForm_C);
    icu::UnicodeString unicode(
        reinterpret_cast<const UChar*>(composed.utf16()), int32_t(composed.size()));
    // The root locale keeps the result independent of the user's settings: Turkish rules would
    // turn the "I" of "MIN" into a dotless "ı", and the word would no longer match "min".
    unicode.toLower(icu::Locale::getRoot());
    // The length is taken from the ICU string because lower-casing can change it: "İ" becomes an
    // "i" plus a combining dot. Composing again keeps the result in NFC.
    return QString(reinterpret_cast<const QChar*>(unicode.getBuffer()), unicode.length())
        .normalized(QString::NormalizationForm_C);
}

// The five word sets of a row stand in the order German, English, French, Polish, Dutch.
// isSynonym() picks one by the integer value of DocumentLanguage, so this order and that enum must
// stay in step.
const QList<UnitVocabulary::SynonymRow>& UnitVocabulary::synonyms()
{
    // Function-local statics are built once, also when several threads ask at the same time.
    static const QList<SynonymRow> rows = {
        { QStringLiteral("Stück"),
            { wordSet({ u"stück", u"stk", u"stk." }), wordSet({ u"units", u"unit", u"pieces", u"pcs" }),
                wordSet({ u"pièce", u"pièces" }), wordSet({ u"szt.", u"szt", u"sztuki" }),
                wordSet({ u"stuks", u"stuk" }) } },
        { QStringLiteral("Stunden"),
            { wordSet({ u"stunden", u"stunde", u"std", u"std." }), wordSet({ u"hours", u"hour" }),
                wordSet({ u"heures", u"heure" }), wordSet({ u"godziny", u"godzina" }), wordSet({ u"uren", u"uur" }) } },
        { QStringLiteral("Minuten"),
            { wordSet({ u"minuten", u"minute", u"min", u"min." }), wordSet({ u"minutes", u"minute", u"min", u"mins" }),
                wordSet({ u"minutes", u"minute", u"min" }), wordSet({ u"minuty", u"minut", u"minuta", u"min" }),
                wordSet({ u"minuten", u"minuut", u"min" }) } },
        { QStringLiteral("Tage"),
            { wordSet({ u"tage", u"tag" }), wordSet({ u"days", u"day" }), wordSet({ u"jours", u"jour" }),
                wordSet({ u"dni", u"dzień" }), wordSet({ u"dagen", u"dag" }) } },
        { QStringLiteral("Nächte"),
            { wordSet({ u"nächte", u"nacht" }), wordSet({ u"nights", u"night" }), wordSet({ u"nuits", u"nuit" }),
                wordSet({ u"noce", u"nocy", u"noc" }), wordSet({ u"nachten", u"nacht" }) } },
        { QStringLiteral("Pauschal"),
            { wordSet({ u"pauschal" }), wordSet({ u"flat rate" }), wordSet({ u"forfait" }), wordSet({ u"ryczałt" }),
                wordSet({ u"vast bedrag" }) } },
        { QStringLiteral("Liter"),
            { wordSet({ u"liter" }), wordSet({ u"litre", u"litres", u"liter", u"liters" }),
                wordSet({ u"litre", u"litres" }), wordSet({ u"litr", u"litry" }), wordSet({ u"liter", u"liters" }) } },
    };
    return rows;
}

// Searches the words of every language, so the caller need not know which one was typed: "hours"
// and "uren" both give "Stunden". No word stands in two rows; if one did, the earlier row would
// win.
std::optional<QString> UnitVocabulary::canonicalUnit(const QString& text)
{
    const QString word = normalized(text);
    if (word.isEmpty())
        return std::nullopt;
    for (const SynonymRow& row : synonyms()) {
        for (const QSet<QString>& words : row.words) {
            if (words.contains(word))
                return row.canonical;
        }
    }
    return std::nullopt;
}

bool UnitVocabulary::isSynonym(const QString& text, const QString& canonical, DocumentLanguage language)
{
    for (const SynonymRow& row : synonyms()) {
        // value() yields an empty set for an index beyond the row's sets, so a language without
        // words gives false.
        if (row.canonical == canonical)
            return row.words.value(int(language)).contains(normalized(text));
    }
    return false;
}

// Compares exactly, without normalizing, so it needs a result of canonicalUnit() and not typed
// text: "stunden" would get none.
std::optional<QString> UnitVocabulary::singularKey(const QString& canonical)
{
    if (canonical == QStringLiteral("Stunden"))
        return QStringLiteral("Stunde");
    if (canonical == QStringLiteral("Minuten"))
        return QStringLiteral("Minute");
    if (canonical == QStringLiteral("Tage"))
        return QStringLiteral("Tag");
    if (canonical == QStringLiteral("Nächte"))
        return QStringLiteral("Nacht");
    return std::nullopt;
}

QString UnitVocabulary::inflectedName(const QString& text, double quantity,
    std::optional<DocumentLanguage> documentLanguage, DocumentLanguage interfaceLanguage)
{
    const std::optional<QString> canonical = canonicalUnit(text);
    if (!canonical)
        return text;
    const DocumentLanguage language = documentLanguage.value_or(interfaceLanguage);
    // Comes before the rule that keeps typed words, so on a German screen "std." becomes the
    // singular text for 1 but stays "std." for 2. Quantities such as 0.5 or 1.5 take the plural,
    // and units without a singular key carry on below.
    if (quantity == 1.0) {
        if (const std::optional<QString> singular = singularKey(*canonical))
            return textOf(*singular, language);
    }
    // Keeps the user's own spelling on screens only. "hours" on a German screen is no German word,
    // so it falls through and is shown as the German text.
    if (!documentLanguage && isSynonym(text, *canonical, interfaceLanguage))
        return text;
    return textOf(*canonical, language);
}

// Tries the words of the synonym rows first and the symbols second, as the symbols belong to no
// row.
std::optional<QString> UnitVocabulary::unECECode(const QString& text)
{
    if (const std::optional<QString> canonical = canonicalUnit(text)) {
        static const QHash<QString, QString> codes = {
            { QStringLiteral("Stück"), QStringLiteral("C62") },
            { QStringLiteral("Stunden"), QStringLiteral("HUR") },
            { QStringLiteral("Minuten"), QStringLiteral("MIN") },
            { QStringLiteral("Tage"), QStringLiteral("DAY") },
            // Nights are billed as days: Recommendation 20 has no code of its own for a night.
            { QStringLiteral("Nächte"), QStringLiteral("DAY") },
            { QStringLiteral("Pauschal"), QStringLiteral("LS") },
            { QStringLiteral("Liter"), QStringLiteral("LTR") },
        };
        // Each row of synonyms() needs an entry in this table: value() returns an empty string for
        // a missing key, which callers would take for a code.
        return codes.value(*canonical);
    }
    // The keys are in normalized form, so "KG" and " kg " both find "kg". NFC leaves the
    // superscript in "m²" alone, so "m2" is a different text and finds nothing.
    static const QHash<QString, QString> symbols = {
        { QStringLiteral("km"), QStringLiteral("KMT") },
        { QStringLiteral("kg"), QStringLiteral("KGM") },
        { QStringLiteral("m"), QStringLiteral("MTR") },
        { QStringLiteral("m²"), QStringLiteral("MTK") },
        { QStringLiteral("m³"), QStringLiteral("MTQ") },
        { QStringLiteral("l"), QStringLiteral("LTR") },
    };
    const auto found = symbols.constFind(normalized(text));
    if (found == symbols.constEnd())
        return std::nullopt;
    return *found;
}

QString UnitVocabulary::eInvoiceUnitCode(const QString& text, const std::optional<QList<CustomUnit>>& customUnits)
{
    // Built-in units go first, so an own unit with the same name cannot change their code.
    if (const std::optional<QString> code = unECECode(text))
        return *code;
    if (customUnits) {
        if (const std::optional<CustomUnit> unit = CustomUnitList { *customUnits }.unit(text))
            return unit->unitCode;
    }
    // Also the result for an empty text, and for an unknown one when no own units are passed.
    return QStringLiteral("C62");
}

std::optional<QString> UnitVocabulary::displayName(const QString& text)
{
    if (const std::optional<QString> canonical = canonicalUnit(text))
        return textOf(*canonical, DocumentLanguage::interfaceLanguage());
    // canonicalUnit() has already failed here, so only a text from the symbol table gets past this
    // test.
    if (!unECECode(text))
        return std::nullopt;
    const QString word = normalized(text);
    for (const QString& unit : fixedUnits()) {
        // Returns the menu's spelling instead of the typed one, so "KM" comes back as "km".
        if (normalized(unit) == word)
            return unit;
    }
    // Serves a symbol that has a code but matches no menu entry, as can happen with "l", which is
    // neither a synonym nor in symbolUnits(). Its capitals are kept.
    return text.trimmed();
}

QStringList UnitVocabulary::fixedUnits()
{
    return fixedUnits(DocumentLanguage::interfaceLanguage());
}

QStringList UnitVocabulary::fixedUnits(DocumentLanguage language)
{
    QStringList units;
    // Menu order depends on row positions: the six rows from "Stück" to "Pauschal", then five
    // symbols, then the last row, "Liter", which makes 6 + 5 + 1 = 12. A row appended after
    // "Liter" would push it out of the menu.
    for (const SynonymRow& row : synonyms().first(6))
        units.append(textOf(row.canonical, language));
    units.append(symbolUnits());
    units.append(textOf(synonyms().last().canonical, language));
    return units;
}
