// The six countries a company can be based in.
#include "tax/CompanyCountry.h"

#include "tax/TaxRegion.h"

#include "numbering/vocabulary/DocumentLanguage.h"
#include "store/LocalizedStrings.h"
#include "store/RawValueTable.h"

namespace {

// The codes and names are those of the countries' tax regions.
constexpr auto companyCountryTable = rawValueTable<CompanyCountry>({
    { CompanyCountry::germany, u"DE", u"Deutschland" },
    { CompanyCountry::austria, u"AT", u"Österreich" },
    { CompanyCountry::switzerland, u"CH", u"Schweiz" },
    { CompanyCountry::france, u"FR", u"Frankreich" },
    { CompanyCountry::luxembourg, u"LU", u"Luxemburg" },
    { CompanyCountry::netherlands, u"NL", u"Niederlande" },
});

} // namespace

// Maps a company's country to its code, captions, standard VAT rate and legal wording. Codes and
// names come from one constant table, while the other texts are chosen by a switch over the enum
// value. Stored text enters through fromStored(), which always ends in one of the six countries,
// so the methods after it need no error path.
const QList<CompanyCountry>& CompanyCountry::allCases()
{
    static const QList<CompanyCountry> cases = companyCountryTable.allCases();
    return cases;
}

std::optional<CompanyCountry> CompanyCountry::fromRawValue(QStringView code)
{
    return companyCountryTable.fromRawValue(code);
}

CompanyCountry CompanyCountry::fromStored(const QString& country)
{
    // The table compares codes exactly, so without the upper-casing a stored "at" would fall back
    // to Germany instead of giving Austria.
    return fromRawValue(country.toUpper()).value_or(CompanyCountry(germany));
}

QString CompanyCountry::rawValue() const
{
    return companyCountryTable.rawValue(*this);
}

QString CompanyCountry::displayName() const
{
    return companyCountryTable.localizedName(*this);
}

QString CompanyCountry::flag() const
{
    // There is no default label, so a compiler with switch warnings on can point out a country
    // added to the enum but not here. Each flag is a pair of regional indicator symbols and takes
    // four QChars, although it shows as one character.
    switch (m_value) {
    case germany:
        return QStringLiteral("🇩🇪");
    case austria:
        return QStringLiteral("🇦🇹");
    case switzerland:
        return QStringLiteral("🇨🇭");
    case france:
        return QStringLiteral("🇫🇷");
    case luxembourg:
        return QStringLiteral("🇱🇺");
    case netherlands:
        return QStringLiteral("🇳🇱");
    }
    return {};
}

// Only the German and Austrian caption follows the interface language; the others stay in the
// wording of their country.
QString CompanyCountry::taxNumberLabel() const
{
    switch (m_value) {
    case germany:
    case austria:
        return LocalizedStrings::text(QStringLiteral("Steuernummer"));
    case switzerland:
        return QStringLiteral("UID");
    case france:
        return QStringLiteral("Numéro fiscal (SPI)");
    case luxembourg:
        return QStringLiteral("Matricule");
    case netherlands:
        return QStringLiteral("Omzetbelastingnummer");
    }
    return {};
}

// "UID" is easily mixed up: it is the Swiss caption of the tax number, while "UID-Nummer" is the
// Austrian caption of the VAT identifier.
QString CompanyCountry::vatIDLabel() const
{
    switch (m_value) {
    case germany:
        return QStringLiteral("USt-IdNr.");
    case austria:
        return QStringLiteral("UID-Nummer");
    case switzerland:
        return QStringLiteral("MWST-Nr.");
    case france:
        return QStringLiteral("N° TVA intracommunautaire");
    case luxembourg:
        return QStringLiteral("N° TVA");
    case netherlands:
        return QStringLiteral("Btw-id");
    }
    return {};
}

// The rate is a fraction and its label is written out by hand, so the two must be changed
// together: 0.081 belongs to "8.1 %".
VATRate CompanyCountry::standardVATRate() const
{
    // Fixed labels, whatever the interface language: they name the rate as the country writes it.
    switch (m_value) {
    case germany: return { 0.19, QStringLiteral("19 % MwSt.") };
    case austria: return { 0.2, QStringLiteral("20 % USt.") };
    // Written as the Swiss documents write it, with a decimal point.
    case switzerland: return { 0.081, QStringLiteral("8.1 % MWST") };
    case france: return { 0.2, QStringLiteral("20 % TVA") };
    case luxembourg: return { 0.17, QStringLiteral("17 % MwSt.") };
    case netherlands: return { 0.21, QStringLiteral("21 % MwSt.") };
    }
    // Reached only by a value outside the enum; it matches Germany, the default of the
    // constructor.
    return { 0.19, QStringLiteral("19 % MwSt.") };
}

QString CompanyCountry::marginSchemeName() const
{
    switch (m_value) {
    case germany:
        return LocalizedStrings::text(QStringLiteral("Differenzbesteuerung (§ 25a UStG)"));
    case austria:
        return LocalizedStrings::text(QStringLiteral("Differenzbesteuerung (§ 24 UStG)"));
    case switzerland:
        return LocalizedStrings::text(QStringLiteral("Margenbesteuerung (Art. 24a MWSTG)"));
    case france:
        return LocalizedStrings::text(QStringLiteral("Régime de la marge (art. 297 A CGI)"));
    case luxembourg:
        return LocalizedStrings::text(QStringLiteral("Differenzbesteuerung (Art. 56ter-1 LTVA)"));
    case netherlands:
        return LocalizedStrings::text(QStringLiteral("Differenzbesteuerung (Art. 28b Wet OB)"));
    }
    return {};
}

QString CompanyCountry::localizedText(const QString& key) const
{
    // has() is asked first so that a country without its own wording gets the general text. An
    // entry added under a key with ".FR" therefore takes effect for France alone, with no change
    // here.
    const QString own = key + QLatin1Char('.') + rawValue();
    return LocalizedStrings::text(LocalizedStrings::has(own) ? own : key);
}
