// The tax texts printed on documents in the five document languages.
#include "tax/TaxDocumentTexts.h"

#include "model/LocalizedStrings.h"

#include <QHash>

namespace TaxDocumentTexts {

namespace {

// One text in every document language; an empty column has no text of its own. The German column
// is empty wherever the key is the German text. Legal mentions that the law of France, Luxembourg
// or the Netherlands asks for in its own wording ("btw verlegd", "TVA non applicable, …") have no
// translation: every language prints them as they stand.
struct Entry
{
    // The lookup text, matched character by character, including case, spaces and the final full
    // stop. "Umsatzsteuerbefreit gemäß §6 Abs. 1 Z 27 UStG" and the same words with a full stop
    // are therefore two rows. Changing a key here without changing the text that callers pass
    // makes the lookup miss, and the caller's text is then printed untranslated.
    const char16_t* key;
    // Empty means that the key itself is printed in German. A row whose key is an identifier, such
    // as "flatRate.de24.note.one %@", must fill this column, or the identifier would end up on the
    // document.
    const char16_t* de;
    // Serves two languages: it is the English text, and it also stands in for Dutch where the
    // Dutch column is empty. Emptying it can therefore change the output of both.
    const char16_t* en;
    const char16_t* fr;
    const char16_t* pl;
    // An empty Dutch column is replaced by the English one before the key is considered, so a new
    // row without a Dutch text prints English on Dutch documents.
    const char16_t* nl;
};

// Each key may appear only once, because the index built from this array keeps a single row per
// key and a later duplicate would replace the earlier one. Rows with the same translations but
// different keys, such as the "Umsatzsteuer" and "Mehrwertsteuer wird ausgewiesen" pair, are
// separate, so a change of wording has to be made in both. Where a long text is split over two
// literals, the compiler joins them without adding anything: the blank at the cut, as in "§ 25a "
// before "UStG", belongs to the text and must stay.
const Entry entries[] = {
    // Tax words and labels of the rate lists.
    { u"MwSt.", u"", u"VAT", u"TVA", u"VAT", u"btw" },
    { u"Steuer", u"", u"Tax", u"Taxe", u"Podatek", u"Belasting" },
    { u"0 % (steuerfrei)", u"", u"0% (tax-exempt)", u"0 % (exonéré)", u"0% (zwolnione)", u"0% (vrijgesteld)" },
    { u"Rabatt", u"", u"Discount", u"Remise", u"Rabat", u"Korting" },

    // Exemption texts of the tax modes.
    { u"Steuerschuldnerschaft des Leistungsempfängers", u"", u"Reverse charge", u"Autoliquidation",
        u"Odwrotne obciążenie", u"Btw verlegd" },
    { u"Umsatzsteuer wird ausgewiesen", u"", u"VAT is shown", u"TVA applicable", u"Podatek VAT wykazany",
        u"Btw wordt vermeld" },
    { u"Mehrwertsteuer wird ausgewiesen", u"", u"VAT is shown", u"TVA applicable", u"Podatek VAT wykazany",
        u"Btw wordt vermeld" },
    { u"Steuerfrei nach § 19 Abs. 1 UStG (Kleinunternehmerregelung)", u"",
        u"Exempt from VAT under Section 19(1) UStG (small business scheme)",
        u"Exonéré de TVA selon le § 19, al. 1 UStG (régime des petites entreprises)",
        u"Zwolnione z VAT na podstawie § 19 ust. 1 UStG (zwolnienie dla małych przedsiębiorców)",
        u"Vrijgesteld van btw op grond van § 19 lid 1 UStG (kleineondernemersregeling)" },
    { u"Umsatzsteuerbefreit gemäß §6 Abs. 1 Z 27 UStG", u"", u"Exempt from VAT under §6(1) no. 27 UStG",
        u"Exonéré de TVA selon le §6, al. 1, n° 27 UStG", u"Zwolnione z VAT na podstawie §6 ust. 1 pkt 27 UStG",
        u"Vrijgesteld van btw op grond van §6 lid 1 nr. 27 UStG" },
    { u"Umsatz unter CHF 100.000", u"", u"Turnover below CHF 100,000", u"Chiffre d'affaires inférieur à CHF 100 000",
        u"Obrót poniżej 100 000 CHF", u"Omzet onder CHF 100.000" },
    { u"Steuerfrei nach Art. 57bis LTVA (Kleinunternehmerregelung, Umsatz bis 50.000 €)", u"",
        u"Exempt from VAT under Art. 57bis LTVA (small business scheme, turnover up to €50,000)",
        u"Exonéré de TVA selon l'art. 57bis LTVA (régime des petites entreprises, chiffre d'affaires jusqu'à 50 000 €)",
        u"Zwolnione z VAT na podstawie art. 57bis LTVA (zwolnienie dla małych przedsiębiorców, obrót do 50 000 €)",
        u"Vrijgesteld van btw op grond van art. 57bis LTVA (kleineondernemersregeling, omzet tot € 50.000)" },
    { u"Steuerfrei nach Art. 25a Wet OB (Kleinunternehmerregelung KOR, Umsatz bis 20.000 €)", u"",
        u"Exempt from VAT under Art. 25a Wet OB (small business scheme KOR, turnover up to €20,000)",
        u"Exonéré de TVA selon l'art. 25a Wet OB (régime des petites entreprises KOR, chiffre d'affaires jusqu'à 20 "
        u"000 €)",
        u"Zwolnione z VAT na podstawie art. 25a Wet OB (zwolnienie KOR dla małych przedsiębiorców, obrót do 20 000 €)",
        u"Vrijgesteld van btw op grond van art. 25a Wet OB (kleineondernemersregeling KOR, omzet tot € 20.000)" },

    // Legal notes of the small-business exemption.
    { u"Steuerfreie Leistung nach § 19 Abs. 1 UStG (Kleinunternehmerregelung).", u"",
        u"VAT-exempt supply under Section 19(1) UStG (small business scheme).",
        u"Prestation exonérée de TVA selon le § 19, al. 1 UStG (régime des petites entreprises).",
        u"Świadczenie zwolnione z VAT na podstawie § 19 ust. 1 UStG (zwolnienie dla małych przedsiębiorców).",
        u"Van btw vrijgestelde prestatie op grond van § 19 lid 1 UStG (kleineondernemersregeling)." },
    { u"Umsatzsteuerbefreit gemäß §6 Abs. 1 Z 27 UStG.", u"", u"Exempt from VAT under §6(1) no. 27 UStG.",
        u"Exonéré de TVA selon le §6, al. 1, n° 27 UStG.", u"Zwolnione z VAT na podstawie §6 ust. 1 pkt 27 UStG.",
        u"Vrijgesteld van btw op grond van §6 lid 1 nr. 27 UStG." },
    { u"Nicht MWST-pflichtig.", u"", u"Not liable for VAT.", u"Non assujetti à la TVA.", u"Niebędący podatnikiem VAT.",
        u"Niet btw-plichtig." },
    { u"Steuerfrei nach der Kleinunternehmerregelung (KOR, Art. 25a Wet OB).", u"",
        u"Exempt from VAT under the small business scheme (KOR, Art. 25a Wet OB).",
        u"Exonéré de TVA selon le régime des petites entreprises (KOR, art. 25a Wet OB).",
        u"Zwolnione z VAT w ramach zwolnienia dla małych przedsiębiorców (KOR, art. 25a Wet OB).",
        u"Vrijgesteld van btw op grond van de kleineondernemersregeling (KOR, art. 25a Wet OB)." },

    // Reverse charge.
    { u"Steuerschuldnerschaft des Leistungsempfängers (Reverse Charge).", u"",
        u"Reverse charge: the recipient of the supply is liable for the VAT.",
        u"Autoliquidation : la TVA est due par le preneur.", u"Odwrotne obciążenie: podatek VAT rozlicza nabywca.",
        u"Btw verlegd: de afnemer is de btw verschuldigd." },

    // Intra-Community supplies.
    { u"Steuerfreie innergemeinschaftliche Lieferung nach § 4 Nr. 1 Buchst. b i. V. m. § 6a UStG.", u"",
        u"Tax-exempt intra-Community supply under Section 4 No. 1(b) in conjunction with Section 6a UStG.",
        u"Livraison intracommunautaire exonérée selon le § 4 n° 1 b) en liaison avec le § 6a UStG.",
        u"Wewnątrzwspólnotowa dostawa zwolniona z podatku na podstawie § 4 pkt 1 lit. b w zw. z § 6a UStG.",
        u"Vrijgestelde intracommunautaire levering op grond van § 4 nr. 1 letter b jo. § 6a UStG." },
    { u"Steuerfreie innergemeinschaftliche Lieferung gemäß Art. 6 Abs. 1 i. V. m. Art. 7 UStG 1994.", u"",
        u"Tax-exempt intra-Community supply under Art. 6(1) in conjunction with Art. 7 UStG 1994.",
        u"Livraison intracommunautaire exonérée selon l'art. 6, al. 1 en liaison avec l'art. 7 UStG 1994.",
        u"Wewnątrzwspólnotowa dostawa zwolniona z podatku na podstawie art. 6 ust. 1 w zw. z art. 7 UStG 1994.",
        u"Vrijgestelde intracommunautaire levering op grond van art. 6 lid 1 jo. art. 7 UStG 1994." },
    { u"Von der Steuer befreite Ausfuhr (Art. 23 Abs. 2 Ziff. 1 MWSTG).", u"",
        u"Export exempt from VAT (Art. 23(2) no. 1 MWSTG).",
        u"Exportation exonérée de la TVA (art. 23, al. 2, ch. 1 LTVA).",
        u"Eksport zwolniony z podatku (art. 23 ust. 2 pkt 1 MWSTG).",
        u"Van btw vrijgestelde uitvoer (art. 23 lid 2 punt 1 MWSTG)." },
    { u"Steuerfreie innergemeinschaftliche Lieferung gemäß Art. 43 Abs. 1 Buchst. d LTVA.", u"",
        u"Tax-exempt intra-Community supply under Art. 43(1)(d) LTVA.",
        u"Livraison intracommunautaire exonérée selon l'art. 43, paragraphe 1, lettre d LTVA.",
        u"Wewnątrzwspólnotowa dostawa zwolniona z podatku na podstawie art. 43 ust. 1 lit. d LTVA.",
        u"Vrijgestelde intracommunautaire levering op grond van art. 43 lid 1 letter d LTVA." },
    { u"Innergemeinschaftliche Lieferung, 0 % (Art. 9 Abs. 2 Buchst. b und Tabelle II Buchst. a Nr. 6 Wet OB).", u"",
        u"Intra-Community supply, 0% (Art. 9(2)(b) and Table II(a) no. 6 Wet OB).",
        u"Livraison intracommunautaire, 0 % (art. 9, al. 2, b et tableau II, a, n° 6 Wet OB).",
        u"Wewnątrzwspólnotowa dostawa, 0% (art. 9 ust. 2 lit. b i tabela II lit. a pkt 6 Wet OB).",
        u"Intracommunautaire levering, 0% (art. 9 lid 2 letter b en tabel II letter a post 6 Wet OB)." },

    // Exports.
    { u"Steuerfreie Ausfuhrlieferung nach § 4 Nr. 1 Buchst. a i. V. m. § 6 UStG.", u"",
        u"Tax-exempt export supply under Section 4 No. 1(a) in conjunction with Section 6 UStG.",
        u"Livraison à l'exportation exonérée selon le § 4 n° 1 a) en liaison avec le § 6 UStG.",
        u"Dostawa eksportowa zwolniona z podatku na podstawie § 4 pkt 1 lit. a w zw. z § 6 UStG.",
        u"Vrijgestelde uitvoerlevering op grond van § 4 nr. 1 letter a jo. § 6 UStG." },
    { u"Steuerfreie Ausfuhrlieferung gemäß § 6 Abs. 1 Z 1 i. V. m. § 7 UStG 1994.", u"",
        u"Tax-exempt export supply under Section 6(1) no. 1 in conjunction with Section 7 UStG 1994.",
        u"Livraison à l'exportation exonérée selon le § 6, al. 1, n° 1 en liaison avec le § 7 UStG 1994.",
        u"Dostawa eksportowa zwolniona z podatku na podstawie § 6 ust. 1 pkt 1 w zw. z § 7 UStG 1994.",
        u"Vrijgestelde uitvoerlevering op grond van § 6 lid 1 nr. 1 jo. § 7 UStG 1994." },
    { u"Steuerfreie Ausfuhrlieferung gemäß Art. 43 Abs. 1 Buchst. a und b LTVA.", u"",
        u"Tax-exempt export supply under Art. 43(1)(a) and (b) LTVA.",
        u"Livraison à l'exportation exonérée selon l'art. 43, paragraphe 1, lettres a et b LTVA.",
        u"Dostawa eksportowa zwolniona z podatku na podstawie art. 43 ust. 1 lit. a i b LTVA.",
        u"Vrijgestelde uitvoerlevering op grond van art. 43 lid 1 letters a en b LTVA." },
    { u"Ausfuhr, 0 % (Art. 9 Abs. 2 Buchst. b und Tabelle II Buchst. a Nr. 2 Wet OB).", u"",
        u"Export, 0% (Art. 9(2)(b) and Table II(a) no. 2 Wet OB).",
        u"Exportation, 0 % (art. 9, al. 2, b et tableau II, a, n° 2 Wet OB).",
        u"Eksport, 0% (art. 9 ust. 2 lit. b i tabela II lit. a pkt 2 Wet OB).",
        u"Uitvoer, 0% (art. 9 lid 2 letter b en tabel II letter a post 2 Wet OB)." },

    // Supplies not taxable in the company's country.
    { u"Nicht im Inland steuerbare Leistung.", u"", u"Supply not taxable domestically.",
        u"Prestation non imposable sur le territoire national.", u"Świadczenie niepodlegające opodatkowaniu w kraju.",
        u"Niet in het binnenland belastbare prestatie." },
    { u"Ort der Leistung im Ausland, in der Schweiz nicht steuerbar.", u"",
        u"Place of supply abroad, not taxable in Switzerland.",
        u"Lieu de la prestation à l'étranger, non imposable en Suisse.",
        u"Miejsce świadczenia za granicą, niepodlegające opodatkowaniu w Szwajcarii.",
        u"Plaats van de prestatie in het buitenland, in Zwitserland niet belastbaar." },
    { u"In Luxemburg nicht steuerbare Leistung.", u"", u"Supply not taxable in Luxembourg.",
        u"Prestation non imposable au Luxembourg.", u"Świadczenie niepodlegające opodatkowaniu w Luksemburgu.",
        u"In Luxemburg niet belastbare prestatie." },
    { u"In den Niederlanden nicht steuerbare Leistung.", u"", u"Supply not taxable in the Netherlands.",
        u"Prestation non imposable aux Pays-Bas.", u"Świadczenie niepodlegające opodatkowaniu w Holandii.",
        u"In Nederland niet belastbare prestatie." },

    // Margin schemes.
    { u"Gebrauchtgegenstände/Sonderregelung (Differenzbesteuerung nach § 25a UStG).", u"",
        u"Second-hand goods/special arrangement (margin scheme under Section 25a UStG).",
        u"Biens d'occasion/régime particulier (régime de la marge selon le § 25a UStG).",
        u"Towary używane/procedura szczególna (procedura marży na podstawie § 25a UStG).",
        u"Gebruikte goederen/bijzondere regeling (margeregeling op grond van § 25a UStG)." },
    { u"Kunstgegenstände/Sonderregelung (Differenzbesteuerung nach § 25a UStG).", u"",
        u"Works of art/special arrangement (margin scheme under Section 25a UStG).",
        u"Objets d'art/régime particulier (régime de la marge selon le § 25a UStG).",
        u"Dzieła sztuki/procedura szczególna (procedura marży na podstawie § 25a UStG).",
        u"Kunstvoorwerpen/bijzondere regeling (margeregeling op grond van § 25a UStG)." },
    { u"Sammlungsstücke und Antiquitäten/Sonderregelung (Differenzbesteuerung nach § 25a UStG).", u"",
        u"Collectors' items and antiques/special arrangement (margin scheme under Section 25a UStG).",
        u"Objets de collection et d'antiquité/régime particulier (régime de la marge selon le § 25a UStG).",
        u"Przedmioty kolekcjonerskie i antyki/procedura szczególna (procedura marży na podstawie § 25a UStG).",
        u"Voorwerpen voor verzamelingen en antiquiteiten/bijzondere regeling (margeregeling op grond van § 25a "
        u"UStG)." },
    { u"Gebrauchtgegenstände/Sonderregelung (Differenzbesteuerung gemäß § 24 UStG 1994).", u"",
        u"Second-hand goods/special arrangement (margin scheme under Section 24 UStG 1994).",
        u"Biens d'occasion/régime particulier (régime de la marge selon le § 24 UStG 1994).",
        u"Towary używane/procedura szczególna (procedura marży na podstawie § 24 UStG 1994).",
        u"Gebruikte goederen/bijzondere regeling (margeregeling op grond van § 24 UStG 1994)." },
    { u"Kunstgegenstände/Sonderregelung (Differenzbesteuerung gemäß § 24 UStG 1994).", u"",
        u"Works of art/special arrangement (margin scheme under Section 24 UStG 1994).",
        u"Objets d'art/régime particulier (régime de la marge selon le § 24 UStG 1994).",
        u"Dzieła sztuki/procedura szczególna (procedura marży na podstawie § 24 UStG 1994).",
        u"Kunstvoorwerpen/bijzondere regeling (margeregeling op grond van § 24 UStG 1994)." },
    { u"Sammlungsstücke und Antiquitäten/Sonderregelung (Differenzbesteuerung gemäß § 24 UStG 1994).", u"",
        u"Collectors' items and antiques/special arrangement (margin scheme under Section 24 UStG 1994).",
        u"Objets de collection et d'antiquité/régime particulier (régime de la marge selon le § 24 UStG 1994).",
        u"Przedmioty kolekcjonerskie i antyki/procedura szczególna (procedura marży na podstawie § 24 UStG 1994).",
        u"Voorwerpen voor verzamelingen en antiquiteiten/bijzondere regeling (margeregeling op grond van § 24 UStG "
        u"1994)." },
    { u"Margenbesteuerung (Art. 24a MWSTG), die Mehrwertsteuer wird nicht ausgewiesen.", u"",
        u"Margin taxation (Art. 24a MWSTG); VAT is not shown.",
        u"Imposition de la marge (art. 24a LTVA), la TVA n'est pas mentionnée.",
        u"Opodatkowanie marży (art. 24a MWSTG), podatek VAT nie jest wykazywany.",
        u"Margeheffing (art. 24a MWSTG), de btw wordt niet vermeld." },

    // Notes of the agricultural flat-rate scheme; the number is that of § 24 Abs. 1 Satz 1 UStG
    // (1 forestry products, 2 beverages, 3 all other supplies).
    { u"flatRate.de24.note.rate %@ %lld", u"%@ nach § 24 Abs. 1 Satz 1 Nr. %lld UStG",
        u"%@ under Section 24(1) sentence 1 no. %lld UStG", u"%@ selon le § 24, al. 1, phrase 1, n° %lld UStG",
        u"%@ na podstawie § 24 ust. 1 zdanie 1 pkt %lld UStG", u"%@ op grond van § 24 lid 1 zin 1 nr. %lld UStG" },
    { u"flatRate.de24.note.one %@", u"Umsatzsteuer nach Durchschnittssatz (§ 24 UStG): %@.",
        u"VAT at the average rate for agriculture and forestry (Section 24 UStG): %@.",
        u"TVA au taux forfaitaire agricole et forestier (§ 24 UStG) : %@.",
        u"VAT według stawki zryczałtowanej dla rolnictwa i leśnictwa (§ 24 UStG): %@.",
        u"Btw volgens het forfaitaire tarief voor land- en bosbouw (§ 24 UStG): %@." },
    { u"flatRate.de24.note.many %@", u"Umsatzsteuer nach Durchschnittssätzen (§ 24 UStG): %@.",
        u"VAT at the average rates for agriculture and forestry (Section 24 UStG): %@.",
        u"TVA aux taux forfaitaires agricoles et forestiers (§ 24 UStG) : %@.",
        u"VAT według stawek zryczałtowanych dla rolnictwa i leśnictwa (§ 24 UStG): %@.",
        u"Btw volgens de forfaitaire tarieven voor land- en bosbouw (§ 24 UStG): %@." },
};

// Maps each key to its row in `entries`. The map holds pointers and not copies, which is sound
// because the array has static storage and lives as long as the program. The row order in the
// array has no effect on lookups.
const QHash<QString, const Entry*>& table()
{
    // The lambda runs once, on the first call, and the language guarantees that concurrent first
    // calls wait for it to finish. After that the map is constant, so it can be read from several
    // threads without a lock.
    static const QHash<QString, const Entry*> index = [] {
        QHash<QString, const Entry*> result;
        // The loop variable has to be a reference. The address taken below must be that of the
        // array element; with a copy, every stored pointer would refer to a loop variable that no
        // longer exists.
        for (const Entry& entry : entries)
            result.insert(QString::fromUtf16(entry.key), &entry);
        return result;
    }();
    return index;
}

// Picks the column of one language and nothing more. The result may point to an empty string;
// which text replaces it is decided in localizedString, so that the fallback rules stand in one
// place.
const char16_t* column(const Entry& entry, DocumentLanguage language)
{
    // There is no default label, so a compiler that warns about unhandled enumerators points here
    // when a language is added. A new language also needs a column in Entry and a text in each
    // row, placed in the same position as the new member, since the rows are initialised by
    // position.
    switch (language) {
    case DocumentLanguage::german:
        return entry.de;
    case DocumentLanguage::english:
        return entry.en;
    case DocumentLanguage::french:
        return entry.fr;
    case DocumentLanguage::polish:
        return entry.pl;
    case DocumentLanguage::dutch:
        return entry.nl;
    }
    // Reached only with a value outside the cases above. It then behaves like German: the German
    // column if it is filled, otherwise the key.
    return entry.de;
}

// Turns a null pointer and an empty literal into the same empty QString, so callers need a single
// isEmpty() test. A null arises when a row lists fewer texts than Entry has members, because the
// remaining pointers are then initialised to null.
QString text(const char16_t* value)
{
    // The pointer has to be tested before it is read; the other order would dereference null. The
    // conversion reads up to the terminating zero, so the length need not be known.
    return value && *value ? QString::fromUtf16(value) : QString();
}

} // namespace

// Finds the row of the key, takes the column of the language and falls back when that is empty.
// "Rabatt" gives "Discount" in English and "Korting" in Dutch; in German its column is empty, so
// the key "Rabatt" itself comes back. The result is empty only if the key is empty, so a caller
// does not have to handle a missing translation.
QString localizedString(const QString& key, std::optional<DocumentLanguage> language)
{
    // Without a language the text follows the interface language. The argument of value_or is
    // evaluated in either case, so interfaceLanguage() is called even when a language is given,
    // though its result is then dropped.
    const DocumentLanguage effective = language.value_or(DocumentLanguage::interfaceLanguage());
    const auto it = table().constFind(key);
    // An unknown key is a normal case and not an error. Legal mentions with a prescribed wording,
    // such as "btw verlegd", have no row and pass through here unchanged in every language. The
    // same happens to a mistyped key, which therefore shows up only as untranslated text on the
    // document.
    if (it == table().cend())
        return key;
    // The map's values are themselves pointers, so the first star gives the pointer to the row and
    // the second the row.
    QString result = text(column(**it, effective));
    // Has to run before the key is used as the last resort; otherwise a Dutch document would show
    // the German key although an English text exists. The test is on the effective language, so it
    // also applies when Dutch comes from the interface and not from the caller.
    if (result.isEmpty() && effective == DocumentLanguage::dutch)
        result = text((*it)->en);
    // The last step for every language, and the ordinary path for German, where most rows leave
    // their column empty.
    return result.isEmpty() ? key : result;
}

// The key has to be passed with its placeholders unfilled, as in "flatRate.de24.note.one %@",
// because they are part of the text that is looked up; a text already filled in would find no row.
// Only the pattern is translated. An argument that is itself wording must already be in the
// document's language, since the language is not handed on to the filling step. A key without a
// row serves as its own pattern and is still filled.
QString localizedFormat(const QString& key, std::optional<DocumentLanguage> language, const QVariantList& arguments)
{
    // Lookup comes first and filling second. In the row "flatRate.de24.note.rate %@ %lld" every
    // language names the text before the number, so one order of arguments suits all five. A
    // translation that swapped the two placeholders would break this agreement.
    return LocalizedStrings::fill(localizedString(key, language), arguments);
}

} // namespace TaxDocumentTexts
