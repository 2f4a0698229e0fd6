// What the system knows of unit texts: the built-in units in the five document languages, the word
// printed for a quantity, the UN/ECE Recommendation 20 code of e-invoices and the fixed units of menus.
#pragma once

#include "numbering/vocabulary/DocumentLanguage.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

struct CustomUnit;

class UnitVocabulary
{
public:
    // One built-in unit: its German plural (also its text key) and its words per document language.
    struct SynonymRow
    {
        QString canonical;
        // Indexed by DocumentLanguage; normalised words.
        QList<QSet<QString>> words;
    };

    // ---- Texts ------------------------------------------------------------------------------
    // The form every lookup compares: trimmed of white space and line breaks, composed (NFC) and
    // lower-cased fully without regard to a locale. Accents stay: "stuck" is not "stück".
    static QString normalized(const QString& text);

    // ---- Built-in units ---------------------------------------------------------------------
    // The seven rows in their fixed order ("Stück", "Stunden", "Minuten", "Tage", "Nächte",
    // "Pauschal", "Liter"); built once.
    static const QList<SynonymRow>& synonyms();
    // The canonical unit whose words hold the text in any language; none for other texts.
    static std::optional<QString> canonicalUnit(const QString& text);
    // Whether the text is a word of the canonical unit in that language.
    static bool isSynonym(const QString& text, const QString& canonical, DocumentLanguage language);

    // The word to show or print beside a quantity. Unknown units come back exactly as given. A
    // quantity of exactly 1 takes the singular of hours, minutes, days and nights. Without a document
    // language (screens), a typed word of the interface language stays as typed ("std." for 2 hours);
    // with one (documents), the unit's word of that language is printed.
    static QString inflectedName(const QString& text, double quantity, std::optional<DocumentLanguage> documentLanguage,
        DocumentLanguage interfaceLanguage = DocumentLanguage::interfaceLanguage());

    // The e-invoice code of a built-in unit ("HUR" for hours, "KMT" for "km", …); none otherwise.
    static std::optional<QString> unECECode(const QString& text);
    // The code e-invoices carry for a line's unit: the built-in code, else the code of the company's
    // own unit of that name (removed records included, so renamed units keep their code), else "C62".
    static QString eInvoiceUnitCode(const QString& text, const std::optional<QList<CustomUnit>>& customUnits);
    // The interface text of a built-in unit ("kg" for "KG"); none for a text that is none.
    static std::optional<QString> displayName(const QString& text);

    // The twelve units menus offer, in the interface language, built anew on each call.
    static QStringList fixedUnits();
    // The same list in the given language.
    static QStringList fixedUnits(DocumentLanguage language);

    // The singular key of a canonical unit with a singular of its own ("Stunden" → "Stunde").
    static std::optional<QString> singularKey(const QString& canonical);
};
