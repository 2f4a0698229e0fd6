// The currency of the active company and the currency texts of amounts.
#include "tax/CurrencyStore.h"

#include <unicode/decimfmt.h>
#include <unicode/locid.h>
#include <unicode/numfmt.h>

#include <cmath>
#include <memory>

namespace {

// Keeps the currency and country of the active company in two variables and turns amounts into
// currency texts with ICU. Both variables are written together from one stored country, and the
// overloads without a currency read them anew at each call. An amount is first set to zero if it
// would show as zero, then goes through a formatter cached per thread and currency; a fixed text
// stands in when there is no formatter or it writes nothing. The unit-price formatter is a clone
// of the plain one and so inherits its currency and Swiss minus.
Currency currentCurrency = Currency::eur;
CompanyCountry currentCountry = CompanyCountry::germany;

QString toQString(const icu::UnicodeString& text)
{
    // ICU and Qt both hold UTF-16, so the units are copied as they are. The length is passed along
    // because the buffer need not end in a null character.
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// Formatters are costly to make and not safe to share between threads: each thread keeps its own.
icu::NumberFormat* currencyFormatter(Currency currency)
{
    thread_local std::unique_ptr<icu::NumberFormat> formatters[2];
    std::unique_ptr<icu::NumberFormat>& slot = formatters[currency == Currency::chf ? 1 : 0];
    // The slot is filled only after every step has succeeded. A failure leaves it empty, so the
    // next call on this thread tries again instead of using a half-configured formatter.
    if (!slot) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::NumberFormat> formatter(icu::NumberFormat::createCurrencyInstance(
            icu::Locale(currency.localeIdentifier().toLatin1().constData()), status));
        if (U_FAILURE(status) || !formatter)
            return nullptr;
        const std::u16string code = currency.rawValue().toStdU16String();
        formatter->setCurrency(code.c_str(), status);
        if (U_FAILURE(status))
            return nullptr;
        // Swiss usage puts the minus beside the number, "CHF -1’850.50"; de_CH's own pattern glues
        // it to the code ("CHF-1’850.50").
        if (currency == Currency::chf) {
            if (auto* decimal = dynamic_cast<icu::DecimalFormat*>(formatter.get())) {
                icu::UnicodeString pattern;
                decimal->toPattern(pattern);
                // An ICU pattern can hold a positive and a negative half, divided by a semicolon.
                // Only the positive half is kept, as the negative one is rebuilt from it.
                const int32_t split = pattern.indexOf(u';');
                const icu::UnicodeString positive = split < 0 ? pattern : icu::UnicodeString(pattern, 0, split);
                const int32_t number = positive.indexOf(u'#');
                // In a positive half such as "¤ #,##0.00" the number starts at index 2, which
                // gives "¤ -#,##0.00" for negative amounts. A pattern without "#", or one that
                // starts with it, has no code in front to separate and stays as it is.
                if (number > 0) {
                    icu::UnicodeString negative(positive, 0, number);
                    negative += u'-';
                    negative += icu::UnicodeString(positive, number);
                    decimal->applyPattern(positive + u';' + negative, status);
                    if (U_FAILURE(status))
                        return nullptr;
                }
            }
        }
        slot = std::move(formatter);
    }
    return slot.get();
}

// The unit-price form of the currency texts: two to four fraction digits, as documents print them.
icu::NumberFormat* unitPriceFormatter(Currency currency)
{
    thread_local std::unique_ptr<icu::NumberFormat> formatters[2];
    std::unique_ptr<icu::NumberFormat>& slot = formatters[currency == Currency::chf ? 1 : 0];
    if (!slot) {
        icu::NumberFormat* plain = currencyFormatter(currency);
        if (!plain)
            return nullptr;
        // The digits are changed on a clone, because the plain formatter stays in its own cache
        // and must go on printing two decimals.
        std::unique_ptr<icu::NumberFormat> formatter(plain->clone());
        if (!formatter)
            return nullptr;
        formatter->setMinimumFractionDigits(2);
        formatter->setMaximumFractionDigits(4);
        slot = std::move(formatter);
    }
    return slot.get();
}

} // namespace

Currency CurrencyStore::current()
{
    return currentCurrency;
}

CompanyCountry CurrencyStore::companyCountry()
{
    return currentCountry;
}

void CurrencyStore::setActiveCompanyCountry(const std::optional<QString>& country)
{
    const QString upper = country.value_or(QString()).toUpper();
    currentCurrency = Currency::ofCompanyCountry(upper);
    currentCountry = CompanyCountry::fromStored(upper);
}

AmountInput::Notation CurrencyStore::notation()
{
    return notation(currentCurrency);
}

AmountInput::Notation CurrencyStore::notation(Currency currency)
{
    return currency == Currency::chf ? AmountInput::Notation::swiss : AmountInput::Notation::german;
}

QString CurrencyStore::format(double amount)
{
    return format(amount, currentCurrency);
}

namespace {

// An amount that rounds to zero in the shown digits is zero: a credit of -5 × 0,00 € is "0,00 €",
// never "-0,00 €".
double unsignedIfZero(double amount, double smallestShown)
{
    // With 0.01 as the smallest shown step the limit is 0.005: -0.004 becomes plain 0, while
    // -0.006 is kept and shows as -0.01.
    return std::fabs(amount) < smallestShown / 2 ? 0.0 : amount;
}

} // namespace

QString CurrencyStore::format(double amount, Currency currency)
{
    amount = unsignedIfZero(amount, 0.01);
    icu::NumberFormat* formatter = currencyFormatter(currency);
    if (!formatter)
        return currency.fallbackText();
    icu::UnicodeString text;
    formatter->format(amount, text);
    return text.isEmpty() ? currency.fallbackText() : toQString(text);
}

QString CurrencyStore::formatUnitPrice(double amount)
{
    // Four possible decimals lower the limit to 0.00005, so -0.0004 keeps its sign here although
    // format would show it as zero.
    amount = unsignedIfZero(amount, 0.0001);
    icu::NumberFormat* formatter = unitPriceFormatter(currentCurrency);
    if (!formatter)
        return currentCurrency.fallbackText();
    icu::UnicodeString text;
    formatter->format(amount, text);
    return text.isEmpty() ? currentCurrency.fallbackText() : toQString(text);
}

QString CurrencyStore::formatDecimal(double amount)
{
    return AmountInput::amountText(amount, notation());
}
