// The currency of a company.
#include "tax/Currency.h"

const QList<Currency>& Currency::allCases()
{
    static const QList<Currency> cases = { eur, chf };
    return cases;
}

std::optional<Currency> Currency::fromRawValue(QStringView text)
{
    for (Currency currency : allCases()) {
        if (text == currency.rawValue())
            return currency;
    }
    return std::nullopt;
}

QString Currency::rawValue() const
{
    return m_value == chf ? QStringLiteral("CHF") : QStringLiteral("EUR");
}

QString Currency::localeIdentifier() const
{
    return m_value == chf ? QStringLiteral("de_CH") : QStringLiteral("de_DE");
}

QString Currency::fallbackText() const
{
    return m_value == chf ? QStringLiteral("0,00 CHF") : QStringLiteral("0,00 €");
}
