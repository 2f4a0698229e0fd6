// The currency of a company: euro, or Swiss francs for a Swiss company.
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

class Currency
{
public:
    enum Value : quint8 { eur, chf };

    constexpr Currency(Value value = eur)
        : m_value(value)
    { }
    constexpr operator Value() const { return m_value; }

    static const QList<Currency>& allCases();
    // "EUR" or "CHF", exactly; any other text is no currency.
    static std::optional<Currency> fromRawValue(QStringView text);
    // The currency a company of that stored country writes its documents in: Swiss francs for "CH"
    // (in any case), euro for every other text.
    static Currency ofCompanyCountry(QStringView country);
    QString rawValue() const;

    // The locale whose currency format the amounts of this currency use: "de_DE" or "de_CH".
    QString localeIdentifier() const;
    // What an amount reads as when the formatter gives nothing.
    QString fallbackText() const;

private:
    Value m_value;
};
