// The six countries a company can be based in, with the texts and rate that follow from each.
#pragma once

#include "tax/VATRate.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

class CompanyCountry
{
public:
    enum Value : quint8 { germany, austria, switzerland, france, luxembourg, netherlands };

    constexpr CompanyCountry(Value value = germany)
        : m_value(value)
    { }
    constexpr operator Value() const { return m_value; }

    static const QList<CompanyCountry>& allCases();
    // "DE", "AT", "CH", "FR", "LU", "NL", compared exactly: "de" is no country.
    static std::optional<CompanyCountry> fromRawValue(QStringView code);
    // A stored country text, upper-cased first; any other text counts as Germany.
    static CompanyCountry fromStored(const QString& country);
    QString rawValue() const;

    // The localised name of the country (its German name is the key).
    QString displayName() const;
    QString flag() const;
    // The caption of the national tax number field.
    QString taxNumberLabel() const;
    // The caption of the VAT identifier field.
    QString vatIDLabel() const;
    // The first rate of the country's preset list, labelled in the interface language.
    VATRate standardVATRate() const;
    // Whether a formal correction of this company's invoice cites the German rule on corrected
    // invoices (§ 31 Abs. 5 UStDV): a document cites the law of its issuer's country, and the
    // other countries' corrections cite none.
    bool citesGermanCorrectionRule() const { return m_value == germany; }
    // The text of a string-table key in this country's own words: the key followed by the
    // country's code ("report.note.gross.CH") where the table has it, else the key's own text.
    QString localizedText(const QString& key) const;
    // The name of the country's margin scheme (the first half of a margin mode's name).
    QString marginSchemeName() const;

private:
    Value m_value;
};
