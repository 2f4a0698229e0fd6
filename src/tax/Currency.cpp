// The currency of a company.
#include "tax/Currency.h"

#include "store/RawValueTable.h"

namespace {

// One table pairs each currency with its stored text, and the case list, the parsing and the
// printing all read from it, so the three cannot disagree. The other functions ask only whether
// the currency or country is Swiss and treat the rest as euro.
constexpr auto currencyTable = rawValueTable<Currency>({
    { Currency::eur, u"EUR" },
    { Currency::chf, u"CHF" },
});

} // namespace

const QList<Currency>& Currency::allCases()
{
    static const QList<Currency> cases = currencyTable.allCases();
    return cases;
}

std::optional<Currency> Currency::fromRawValue(QStringView text)
{
    return currencyTable.fromRawValue(text);
}

// Surrounding blanks do not count, so " ch " gives francs, while "CHE" or an empty text gives
// euro.
Currency Currency::ofCompanyCountry(QStringView country)
{
    return country.trimmed().compare(u"CH", Qt::CaseInsensitive) == 0 ? chf : eur;
}

QString Currency::rawValue() const
{
    return currencyTable.rawValue(*this);
}

QString Currency::localeIdentifier() const
{
    return m_value == chf ? QStringLiteral("de_CH") : QStringLiteral("de_DE");
}

QString Currency::fallbackText() const
{
    return m_value == chf ? QStringLiteral("CHF\u00a00.00") : QStringLiteral("0,00 €");
}
