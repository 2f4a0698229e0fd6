// The tax treatment of a document or company, with its names and legal notes.
#include "tax/TaxMode.h"

#include "tax/EuMemberStates.h"

#include "numbering/vocabulary/DocumentLanguage.h"
#include "store/LocalizedStrings.h"
#include "store/RawValueTable.h"

namespace {

// Maps each tax treatment to its stored text, its e-invoice category, the countries that may use
// it, and the wording shown or printed for it. The table below ties modes to raw texts, and the
// conversions in both directions go through it. The wording takes two steps: file-local functions
// pick a lookup key from mode and country, then the public methods translate it. Names go through
// LocalizedStrings in the interface language, while notes and exemption texts go through
// DocumentLanguage and take an optional document language. The margin modes take their own path
// for names and notes, so callers test isMarginScheme before choosing a key function.
constexpr auto taxModeTable = rawValueTable<TaxMode>({
    { TaxMode::regular, u"regular" },
    { TaxMode::kleinunternehmer, u"kleinunternehmer" },
    { TaxMode::reverseCharge, u"reverseCharge" },
    { TaxMode::intraCommunitySupply, u"intraCommunitySupply" },
    { TaxMode::exportSupply, u"exportSupply" },
    { TaxMode::notTaxable, u"notTaxable" },
    { TaxMode::marginSecondHand, u"marginSecondHand" },
    { TaxMode::marginArt, u"marginArt" },
    { TaxMode::marginCollectors, u"marginCollectors" },
});

} // namespace

const QList<TaxMode>& TaxMode::allCases()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid for callers that hold on to it.
    static const QList<TaxMode> cases = taxModeTable.allCases();
    return cases;
}

std::optional<TaxMode> TaxMode::fromRawValue(QStringView text)
{
    return taxModeTable.fromRawValue(text);
}

// Falls back to regular both when there is no text and when the text matches no mode. Changing a
// raw text in the table would therefore make older stored values load silently as regular; code
// that has to notice an unreadable value needs fromRawValue, which answers nullopt.
TaxMode TaxMode::fromStored(const std::optional<QString>& text)
{
    return text ? fromRawValue(*text).value_or(TaxMode(regular)) : TaxMode(regular);
}

QString TaxMode::rawValue() const
{
    return taxModeTable.rawValue(*this);
}

// Groups the three kinds of margin goods. A further margin mode has to be added here as well, or
// its name and note would be looked up through the ordinary key functions, which have no entry for
// margin modes.
bool TaxMode::isMarginScheme() const
{
    return m_value == marginSecondHand || m_value == marginArt || m_value == marginCollectors;
}

// Only two modes depend on the country; the rest are available everywhere. The answer steers what
// is offered and does not stop a document from holding an unavailable mode, which is why the text
// functions below still answer for such pairs.
bool TaxMode::isAvailable(CompanyCountry country) const
{
    switch (m_value) {
    case marginSecondHand:
        return country != CompanyCountry::switzerland;
    case intraCommunitySupply:
        // Compares the country's raw value with the EU code list, so the raw values of
        // CompanyCountry have to stay in the same form as those codes.
        return euMemberStateCodes().contains(country.rawValue());
    default:
        return true;
    }
}

// Filters the three margin modes through isAvailable, in a fixed order: Germany gets second-hand,
// art, collectors; Switzerland gets art, collectors. The order matters because
// TaxModeChoice::taxMode takes the first entry as the default margin mode.
QList<TaxMode> TaxMode::marginModes(CompanyCountry country)
{
    QList<TaxMode> result;
    for (TaxMode mode : { TaxMode(marginSecondHand), TaxMode(marginArt), TaxMode(marginCollectors) }) {
        if (mode.isAvailable(country))
            result.append(mode);
    }
    return result;
}

// Several modes share a code: the small-business exemption and all three margin modes give "E", so
// the mode cannot be recovered from the code alone.
std::optional<QString> TaxMode::vatCategoryCode() const
{
    switch (m_value) {
    case regular:
        return std::nullopt;
    case kleinunternehmer:
        return QStringLiteral("E");
    case reverseCharge:
        return QStringLiteral("AE");
    case intraCommunitySupply:
        return QStringLiteral("K");
    case exportSupply:
        return QStringLiteral("G");
    case notTaxable:
        return QStringLiteral("O");
    case marginSecondHand:
    case marginArt:
    case marginCollectors:
        return QStringLiteral("E");
    }
    // Reached only if m_value holds none of the listed values. With no default in the switch, a
    // compiler can warn when a new mode is left without a category.
    return std::nullopt;
}

namespace {

// Picks the key for a mode's name; displayName translates it. Margin modes are not handled here,
// since displayName builds their names from two parts before this function is called.
QString nameKey(TaxMode mode, CompanyCountry country)
{
    switch (mode) {
    case TaxMode::regular:
        switch (country) {
        case CompanyCountry::switzerland:
            return QStringLiteral("MWST-pflichtig");
        case CompanyCountry::france:
            return QStringLiteral("Assujetti à la TVA");
        // Countries without their own term share this key, Germany, Austria, Luxembourg and the
        // Netherlands among them.
        default:
            return QStringLiteral("Regelbesteuerung");
        }
    case TaxMode::kleinunternehmer:
        // The name cites the national provision, so there is no common fallback: a country without
        // a case here leaves the switch and ends with an empty key.
        switch (country) {
        case CompanyCountry::germany:
            return QStringLiteral("Kleinunternehmer (§ 19 UStG)");
        case CompanyCountry::austria:
            return QStringLiteral("Kleinunternehmer (§ 6 Abs. 1 Z 27 UStG)");
        case CompanyCountry::switzerland:
            return QStringLiteral("Nicht MWST-pflichtig");
        case CompanyCountry::france:
            return QStringLiteral("Franchise en base de TVA (Art. 293 B CGI)");
        case CompanyCountry::luxembourg:
            return QStringLiteral("Kleinunternehmer (Art. 57bis LTVA)");
        case CompanyCountry::netherlands:
            return QStringLiteral("Kleinunternehmer (KOR, Art. 25a Wet OB)");
        }
        break;
    case TaxMode::reverseCharge:
        return QStringLiteral("Reverse Charge");
    case TaxMode::intraCommunitySupply:
        return QStringLiteral("Innergemeinschaftliche Lieferung");
    case TaxMode::exportSupply:
        // Switzerland is outside the EU, so an export from there is any supply abroad; for the
        // other countries it means leaving the EU.
        return country == CompanyCountry::switzerland ? QStringLiteral("Ausfuhr ins Ausland")
                                                      : QStringLiteral("Ausfuhr außerhalb der EU");
    case TaxMode::notTaxable:
        return QStringLiteral("Nicht im Inland steuerbar");
    default:
        break;
    }
    // An empty key: margin modes and a small-business country without a case end here.
    return {};
}

// Serves exemptionText for regular and kleinunternehmer only. Any mode other than regular gets the
// small-business text of the country, so calling it with, say, exportSupply would give the wrong
// legal ground.
QString exemptionKey(TaxMode mode, CompanyCountry country)
{
    // Regular taxation has no exemption to cite, so its text says that the tax is shown. This
    // branch returns for every country and never runs on into the small-business texts.
    if (mode == TaxMode::regular) {
        switch (country) {
        case CompanyCountry::switzerland:
        case CompanyCountry::luxembourg:
            return QStringLiteral("Mehrwertsteuer wird ausgewiesen");
        case CompanyCountry::france:
            return QStringLiteral("TVA applicable");
        default:
            return QStringLiteral("Umsatzsteuer wird ausgewiesen");
        }
    }
    // From here on the mode is taken to be kleinunternehmer. The wording differs from that in
    // noteKey, for example the Swiss text names the turnover limit here while the printed note
    // does not, so a change in the law may need edits in both places.
    switch (country) {
    case CompanyCountry::germany:
        return QStringLiteral("Steuerfrei nach § 19 Abs. 1 UStG (Kleinunternehmerregelung)");
    case CompanyCountry::austria:
        return QStringLiteral("Umsatzsteuerbefreit gemäß §6 Abs. 1 Z 27 UStG");
    case CompanyCountry::switzerland:
        return QStringLiteral("Umsatz unter CHF 100’000");
    case CompanyCountry::france:
        return QStringLiteral("TVA non applicable, article 293 B du CGI");
    case CompanyCountry::luxembourg:
        return QStringLiteral("Steuerfrei nach Art. 57bis LTVA (Kleinunternehmerregelung, Umsatz bis 50.000 €)");
    case CompanyCountry::netherlands:
        return QStringLiteral("Steuerfrei nach Art. 25a Wet OB (Kleinunternehmerregelung KOR, Umsatz bis 20.000 €)");
    }
    return {};
}

// Picks the key of the legal note for the modes outside the margin scheme. The literals are lookup
// keys as well as wording: rewording one here also changes what DocumentLanguage::localizedString
// is asked for, so the translations have to follow.
QString noteKey(TaxMode mode, CompanyCountry country)
{
    using C = CompanyCountry;
    switch (mode) {
    case TaxMode::kleinunternehmer:
        switch (country) {
        case C::germany:
            return QStringLiteral("Steuerfreie Leistung nach § 19 Abs. 1 UStG (Kleinunternehmerregelung).");
        case C::austria:
            return QStringLiteral("Umsatzsteuerbefreit gemäß §6 Abs. 1 Z 27 UStG.");
        case C::switzerland:
            return QStringLiteral("Nicht MWST-pflichtig.");
        case C::france:
            return QStringLiteral("TVA non applicable, article 293 B du code général des impôts.");
        case C::luxembourg:
            return QStringLiteral("TVA non applicable – Article 57bis de la loi modifiée du 12 février 1979");
        case C::netherlands:
            return QStringLiteral("Steuerfrei nach der Kleinunternehmerregelung (KOR, Art. 25a Wet OB).");
        }
        break;
    case TaxMode::reverseCharge:
        // Only the Netherlands has its own phrase; the other countries share one key that cites no
        // national provision.
        return country == C::netherlands
            ? QStringLiteral("btw verlegd")
            : QStringLiteral("Steuerschuldnerschaft des Leistungsempfängers (Reverse Charge).");
    case TaxMode::intraCommunitySupply:
        switch (country) {
        case C::germany:
            return QStringLiteral(
                "Steuerfreie innergemeinschaftliche Lieferung nach § 4 Nr. 1 Buchst. b i. V. m. § 6a UStG.");
        case C::austria:
            return QStringLiteral(
                "Steuerfreie innergemeinschaftliche Lieferung gemäß Art. 6 Abs. 1 i. V. m. Art. 7 UStG 1994.");
        case C::switzerland:
            // isAvailable does not offer this mode to a Swiss company, but a document may still
            // carry it. The note is then the same as for a Swiss export, as Switzerland makes no
            // intra-Community supplies.
            return QStringLiteral("Von der Steuer befreite Ausfuhr (Art. 23 Abs. 2 Ziff. 1 MWSTG).");
        case C::france:
            return QStringLiteral("Exonération de TVA, article 262 ter, I du CGI.");
        case C::luxembourg:
            return QStringLiteral("Steuerfreie innergemeinschaftliche Lieferung gemäß Art. 43 Abs. 1 Buchst. d LTVA.");
        case C::netherlands:
            return QStringLiteral("Innergemeinschaftliche Lieferung, 0 % (Art. 9 Abs. 2 Buchst. b und Tabelle II "
                                  "Buchst. a Nr. 6 Wet OB).");
        }
        break;
    case TaxMode::exportSupply:
        switch (country) {
        case C::germany:
            return QStringLiteral("Steuerfreie Ausfuhrlieferung nach § 4 Nr. 1 Buchst. a i. V. m. § 6 UStG.");
        case C::austria:
            return QStringLiteral("Steuerfreie Ausfuhrlieferung gemäß § 6 Abs. 1 Z 1 i. V. m. § 7 UStG 1994.");
        case C::switzerland:
            return QStringLiteral("Von der Steuer befreite Ausfuhr (Art. 23 Abs. 2 Ziff. 1 MWSTG).");
        case C::france:
            return QStringLiteral("Exonération de TVA, article 262, I du CGI.");
        case C::luxembourg:
            return QStringLiteral("Steuerfreie Ausfuhrlieferung gemäß Art. 43 Abs. 1 Buchst. a und b LTVA.");
        case C::netherlands:
            return QStringLiteral("Ausfuhr, 0 % (Art. 9 Abs. 2 Buchst. b und Tabelle II Buchst. a Nr. 2 Wet OB).");
        }
        break;
    case TaxMode::notTaxable:
        switch (country) {
        case C::germany:
        case C::austria:
            return QStringLiteral("Nicht im Inland steuerbare Leistung.");
        case C::switzerland:
            return QStringLiteral("Ort der Leistung im Ausland, in der Schweiz nicht steuerbar.");
        case C::france:
            return QStringLiteral("TVA non applicable, article 259-1 du CGI.");
        case C::luxembourg:
            return QStringLiteral("In Luxemburg nicht steuerbare Leistung.");
        case C::netherlands:
            return QStringLiteral("In den Niederlanden nicht steuerbare Leistung.");
        }
        break;
    default:
        break;
    }
    // Regular and the margin modes reach this point through the default, and invoiceNote handles
    // both before it asks for a key.
    return {};
}

// Picks the note by country first and by kind of goods second, the reverse of noteKey, because
// some countries share wording across goods and others share it across countries. marginNote makes
// sure that only margin modes get here.
QString marginNoteKey(TaxMode mode, CompanyCountry country)
{
    using C = CompanyCountry;
    switch (country) {
    case C::germany:
        switch (mode) {
        case TaxMode::marginSecondHand:
            return QStringLiteral("Gebrauchtgegenstände/Sonderregelung (Differenzbesteuerung nach § 25a UStG).");
        case TaxMode::marginArt:
            return QStringLiteral("Kunstgegenstände/Sonderregelung (Differenzbesteuerung nach § 25a UStG).");
        // Stands for marginCollectors in each of these inner switches. Any other mode would get
        // the collectors' text too, so the check in marginNote must stay.
        default:
            return QStringLiteral(
                "Sammlungsstücke und Antiquitäten/Sonderregelung (Differenzbesteuerung nach § 25a UStG).");
        }
    case C::austria:
        switch (mode) {
        case TaxMode::marginSecondHand:
            return QStringLiteral("Gebrauchtgegenstände/Sonderregelung (Differenzbesteuerung gemäß § 24 UStG 1994).");
        case TaxMode::marginArt:
            return QStringLiteral("Kunstgegenstände/Sonderregelung (Differenzbesteuerung gemäß § 24 UStG 1994).");
        default:
            return QStringLiteral(
                "Sammlungsstücke und Antiquitäten/Sonderregelung (Differenzbesteuerung gemäß § 24 UStG 1994).");
        }
    case C::switzerland:
        // One note covers all kinds of goods, so the mode makes no difference for a Swiss company.
        return QStringLiteral("Margenbesteuerung (Art. 24a MWSTG), die Mehrwertsteuer wird nicht ausgewiesen.");
    case C::france:
    // Luxembourg shares the French wording, which cites no national article. An edit to these
    // texts affects both countries.
    case C::luxembourg:
        switch (mode) {
        case TaxMode::marginSecondHand:
            return QStringLiteral("Régime particulier – Biens d'occasion.");
        case TaxMode::marginArt:
            return QStringLiteral("Régime particulier – Objets d'art.");
        default:
            return QStringLiteral("Régime particulier – Objets de collection et d'antiquité.");
        }
    case C::netherlands:
        switch (mode) {
        case TaxMode::marginSecondHand:
            return QStringLiteral("bijzondere regeling – gebruikte goederen");
        case TaxMode::marginArt:
            return QStringLiteral("bijzondere regeling – kunstvoorwerpen");
        default:
            return QStringLiteral("bijzondere regeling – voorwerpen voor verzamelingen of antiquiteiten");
        }
    }
    return {};
}

} // namespace

// A margin mode's name has two parts, the country's name for the scheme and the kind of goods,
// joined by a comma. Other modes have a single translated name. There is no language parameter, so
// this is not meant for text printed in a document's language.
QString TaxMode::displayName(CompanyCountry country) const
{
    if (isMarginScheme())
        return country.marginSchemeName() + QStringLiteral(", ") + marginGoodsName();
    return LocalizedStrings::text(nameKey(*this, country));
}

// Depends on the mode alone, not on the country. The empty answer for other modes is not used by
// displayName, which asks only for margin modes.
QString TaxMode::marginGoodsName() const
{
    switch (m_value) {
    case marginSecondHand:
        return LocalizedStrings::text(QStringLiteral("Gebrauchtgegenstände"));
    case marginArt:
        return LocalizedStrings::text(QStringLiteral("Kunstgegenstände"));
    case marginCollectors:
        return LocalizedStrings::text(QStringLiteral("Sammlungsstücke und Antiquitäten"));
    default:
        return {};
    }
}

// Regular and kleinunternehmer have their own short texts, reverse charge has a fixed one, and the
// rest reuse the printed note. Regular must be caught here, since invoiceNote has nothing for it
// and the result would be empty.
QString TaxMode::exemptionText(CompanyCountry country, std::optional<DocumentLanguage> language) const
{
    switch (m_value) {
    case regular:
    case kleinunternehmer:
        return DocumentLanguage::localizedString(exemptionKey(*this, country), language);
    case reverseCharge:
        // The same text for every country, without the addition in brackets that the printed note
        // has and without the Dutch variant.
        return DocumentLanguage::localizedString(
            QStringLiteral("Steuerschuldnerschaft des Leistungsempfängers"), language);
    default:
        return invoiceNote(country, language).value_or(QString());
    }
}

// Sends each mode to its source: nothing for regular, marginNote for the margin modes, noteKey for
// the rest. For Germany, regular gives nullopt, marginArt the art note under § 25a UStG, and
// exportSupply the export note under § 4 Nr. 1 Buchst. a.
std::optional<QString> TaxMode::invoiceNote(CompanyCountry country, std::optional<DocumentLanguage> language) const
{
    if (m_value == regular)
        return std::nullopt;
    if (isMarginScheme())
        return marginNote(country, language);
    return DocumentLanguage::localizedString(noteKey(*this, country), language);
}

std::optional<QString> TaxMode::marginNote(CompanyCountry country, std::optional<DocumentLanguage> language) const
{
    // Guards marginNoteKey, whose defaults would otherwise turn a mode such as exportSupply into a
    // note on collectors' items.
    if (!isMarginScheme())
        return std::nullopt;
    return DocumentLanguage::localizedString(marginNoteKey(*this, country), language);
}
