// The 34 statutory VAT exemptions of the six company countries, with legal texts and VATEX codes.
#pragma once

#include "tax/CompanyCountry.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

class VATExemptionReason
{
public:
    enum Value : quint8 {
        deMedical,
        deCare,
        deEducation,
        deCulture,
        deRental,
        deInsurance,
        deFinancial,
        atMedical,
        atEducation,
        atRental,
        atInsurance,
        atFinancial,
        chMedical,
        chEducation,
        chCulture,
        chRental,
        chInsurance,
        chFinancial,
        frMedical,
        frEducation,
        frRental,
        frInsurance,
        frFinancial,
        luMedical,
        luEducation,
        luRental,
        luInsurance,
        luFinancial,
        nlMedical,
        nlEducation,
        nlRental,
        nlInsurance,
        nlFinancial,
        nlAuthors,
    };

    constexpr VATExemptionReason(Value value = deMedical)
        : m_value(value)
    { }
    constexpr operator Value() const { return m_value; }

    static const QList<VATExemptionReason>& allCases();
    // The stored key ("de.4.14a"), compared exactly.
    static std::optional<VATExemptionReason> fromRawValue(QStringView text);
    QString rawValue() const;

    // The reasons of one country in case order: the options of the exemption picker.
    static QList<VATExemptionReason> reasons(CompanyCountry country);

    CompanyCountry country() const;
    // Fixed texts, the same in every language: the short name for pickers and the legal text printed.
    QString shortName() const;
    QString legalText() const;
    // The VATEX exemption code of the e-invoice; none for the Swiss reasons and for Dutch authors.
    std::optional<QString> vatexCode() const;

private:
    Value m_value;
};
