// The VAT region of a company with its preset rates.
#include "tax/TaxRegion.h"

#include "tax/CompanyCountry.h"

#include "numbering/vocabulary/DocumentLanguage.h"
#include "store/LocalizedStrings.h"

const QList<TaxRegion>& TaxRegion::allCases()
{
    static const QList<TaxRegion> cases = { germany, austria, switzerland, france, luxembourg, netherlands, custom };
    return cases;
}

std::optional<TaxRegion> TaxRegion::fromRawValue(QStringView text)
{
    for (TaxRegion region : allCases()) {
        if (text == region.rawValue())
            return region;
    }
    return std::nullopt;
}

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
    return germany;
}

QString TaxRegion::rawValue() const
{
    switch (m_value) {
    case germany:
        return QStringLiteral("DE");
    case austria:
        return QStringLiteral("AT");
    case switzerland:
        return QStringLiteral("CH");
    case france:
        return QStringLiteral("FR");
    case luxembourg:
        return QStringLiteral("LU");
    case netherlands:
        return QStringLiteral("NL");
    case custom:
        return QStringLiteral("custom");
    }
    return QStringLiteral("DE");
}

QString TaxRegion::countryName() const
{
    switch (m_value) {
    case germany:
        return LocalizedStrings::text(QStringLiteral("Deutschland"));
    case austria:
        return LocalizedStrings::text(QStringLiteral("Österreich"));
    case switzerland:
        return LocalizedStrings::text(QStringLiteral("Schweiz"));
    case france:
        return LocalizedStrings::text(QStringLiteral("Frankreich"));
    case luxembourg:
        return LocalizedStrings::text(QStringLiteral("Luxemburg"));
    case netherlands:
        return LocalizedStrings::text(QStringLiteral("Niederlande"));
    case custom:
        return LocalizedStrings::text(QStringLiteral("Individuell"));
    }
    return {};
}

namespace {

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
    if (m_value == custom)
        return DocumentLanguage::localizedString(QStringLiteral("Steuer"), language);
    if (language != DocumentLanguage::german)
        return DocumentLanguage::localizedString(QStringLiteral("MwSt."), language);
    return germanWord(*this);
}

QList<VATRate> TaxRegion::presetRates(DocumentLanguage language) const
{
    QList<VATRate> result;
    for (double rate : rates(*this)) {
        QString label;
        if (rate > 0) {
            label = VATRate::percentLabel(rate, language);
            if (m_value != custom) {
                const QString word = language == DocumentLanguage::german
                    ? germanWord(*this)
                    : DocumentLanguage::localizedString(QStringLiteral("MwSt."), language);
                label += QLatin1Char(' ') + word;
            }
        } else if (m_value == france && language == DocumentLanguage::german) {
            label = QStringLiteral("0 % (exonéré)");
        } else {
            label = DocumentLanguage::localizedString(QStringLiteral("0 % (steuerfrei)"), language);
        }
        result.append({ rate, label });
    }
    return result;
}
