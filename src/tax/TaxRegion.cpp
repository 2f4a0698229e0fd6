// The VAT region of a company with its preset rates.
#include "tax/TaxRegion.h"

#include "tax/CompanyCountry.h"

#include "numbering/vocabulary/DocumentLanguage.h"
#include "store/LocalizedStrings.h"
#include "store/RawValueTable.h"

namespace {

// Ties each VAT region to its raw text, its German name, its word for VAT and its preset rates.
// The table serves the lookups by raw text and by name, while the switches further down pick the
// VAT word and the rate list. presetRates brings them together: it walks the region's rates and
// builds one label for each. A region added to the enum needs a row here and a list in rates,
// which otherwise returns an empty one.
constexpr auto taxRegionTable = rawValueTable<TaxRegion>({
    { TaxRegion::germany, u"DE", u"Deutschland" },
    { TaxRegion::austria, u"AT", u"Österreich" },
    { TaxRegion::switzerland, u"CH", u"Schweiz" },
    { TaxRegion::france, u"FR", u"Frankreich" },
    { TaxRegion::luxembourg, u"LU", u"Luxemburg" },
    { TaxRegion::netherlands, u"NL", u"Niederlande" },
    { TaxRegion::custom, u"custom", u"Individuell" },
});

} // namespace

const QList<TaxRegion>& TaxRegion::allCases()
{
    // Built once, on the first call; later calls hand out the same list by reference.
    static const QList<TaxRegion> cases = taxRegionTable.allCases();
    return cases;
}

std::optional<TaxRegion> TaxRegion::fromRawValue(QStringView text)
{
    return taxRegionTable.fromRawValue(text);
}

// Never yields custom, since no country maps to it.
TaxRegion TaxRegion::fromCompanyCountry(CompanyCountry country)
{
    switch (country) {
    case CompanyCountry::germany:
        return germany;
    case CompanyCountry::austria:
        return austria;
    case CompanyCountry::switzerland:
        return switzerland;
    case CompanyCountry::france:
        return france;
    case CompanyCountry::luxembourg:
        return luxembourg;
    case CompanyCountry::netherlands:
        return netherlands;
    }
    // Reached only by a value outside the six cases, which then counts as Germany.
    return germany;
}

QString TaxRegion::rawValue() const
{
    return taxRegionTable.rawValue(*this);
}

QString TaxRegion::countryName() const
{
    return taxRegionTable.localizedName(*this);
}

namespace {

// Germany, Luxembourg, the Netherlands and custom share the default word.
QString germanWord(TaxRegion region)
{
    switch (region) {
    case TaxRegion::austria:
        return QStringLiteral("USt.");
    case TaxRegion::switzerland:
        return QStringLiteral("MWST");
    case TaxRegion::france:
        return QStringLiteral("TVA");
    default:
        return QStringLiteral("MwSt.");
    }
}

// Rates are fractions: 0.19 is 19 %. Each list runs from the highest rate down to 0, and
// presetRates keeps that order.
QList<double> rates(TaxRegion region)
{
    switch (region) {
    case TaxRegion::germany:
        return { 0.19, 0.07, 0 };
    case TaxRegion::austria:
        return { 0.2, 0.13, 0.1, 0.049, 0 };
    case TaxRegion::switzerland:
        return { 0.081, 0.038, 0.026, 0 };
    case TaxRegion::france:
        return { 0.2, 0.1, 0.055, 0.021, 0 };
    case TaxRegion::luxembourg:
        return { 0.17, 0.14, 0.08, 0.03, 0 };
    case TaxRegion::netherlands:
        return { 0.21, 0.09, 0 };
    case TaxRegion::custom:
        return { 0.19, 0 };
    }
    return {};
}

} // namespace

QString TaxRegion::taxWord(DocumentLanguage language) const
{
    // Tested before the language, so a custom region gets "Steuer" even in German and never
    // reaches germanWord.
    if (m_value == custom)
        return DocumentLanguage::localizedString(QStringLiteral("Steuer"), language);
    // Outside German the regional words are dropped: an Austrian region gets the translation of
    // "MwSt.", not of "USt.".
    if (language != DocumentLanguage::german)
        return DocumentLanguage::localizedString(QStringLiteral("MwSt."), language);
    return germanWord(*this);
}

QString TaxRegion::percentLabel(double rate, DocumentLanguage language) const
{
    // A Swiss company writes its rates in German as its documents do, with a decimal point ("8.1 %")
    // like its amounts ("CHF 1’850.50"); every other region in the language's own style.
    if (m_value == switzerland && language == DocumentLanguage::german)
        return VATRate::percentNumber(rate, QStringLiteral(".")) + language.percentSuffix();
    return VATRate::percentLabel(rate, language);
}

QList<VATRate> TaxRegion::presetRates(DocumentLanguage language) const
{
    QList<VATRate> result;
    for (double rate : rates(*this)) {
        QString label;
        // A rate above 0 is labelled with its percentage, so 0.081 for Switzerland in German gives
        // "8.1 % MWST"; 0 takes one of the fixed texts below.
        if (rate > 0) {
            label = percentLabel(rate, language);
            // A custom region's label stops at the percentage.
            if (m_value != custom) {
                const QString word = language == DocumentLanguage::german
                    ? germanWord(*this)
                    : DocumentLanguage::localizedString(QStringLiteral("MwSt."), language);
                label += QLatin1Char(' ') + word;
            }
        } else if (m_value == france && language == DocumentLanguage::german) {
            // The French wording is used in German only; in any other language France gets the
            // translated general text like the rest.
            label = QStringLiteral("0 % (exonéré)");
        } else {
            label = DocumentLanguage::localizedString(QStringLiteral("0 % (steuerfrei)"), language);
        }
        result.append({ rate, label });
    }
    return result;
}
