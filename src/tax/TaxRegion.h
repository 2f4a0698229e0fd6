// The VAT region of a company: one of the six countries or a list of its own, with its preset rates.
#pragma once

#include "numbering/vocabulary/DocumentLanguage.h"
#include "tax/VATRate.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

class CompanyCountry;

class TaxRegion
{
public:
    enum Value : quint8 { germany, austria, switzerland, france, luxembourg, netherlands, custom };

    constexpr TaxRegion(Value value = germany)
        : m_value(value)
    { }
    constexpr operator Value() const { return m_value; }

    static const QList<TaxRegion>& allCases();
    // "DE", "AT", "CH", "FR", "LU", "NL", "custom", compared exactly.
    static std::optional<TaxRegion> fromRawValue(QStringView text);
    static TaxRegion fromCompanyCountry(CompanyCountry country);
    QString rawValue() const;

    // The localised name of the region (its German name is the key).
    QString countryName() const;
    // The short word for VAT: "MwSt.", "USt.", "MWST", "TVA" in German; "MwSt." translated otherwise.
    QString taxWord(DocumentLanguage language) const;
    // A rate's percentage in the language's style, the same for every region ("8,1 %" in German).
    QString percentLabel(double rate, DocumentLanguage language) const;
    // The rates offered to a company of this region, labelled in the language, ending with 0.
    QList<VATRate> presetRates(DocumentLanguage language) const;

private:
    Value m_value;
};
