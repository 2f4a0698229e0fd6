// The amount text of an expense sum.
#include "expenses/ExpenseAmountFormatter.h"

#include "tax/CurrencyStore.h"
#include "tax/TextTrimming.h"

#include <unicode/numfmt.h>
#include <unicode/unistr.h>

#include <memory>

namespace {

// Takes an amount along one of three routes: euro and franc go to CurrencyStore, any other code
// goes to ICU in the locale of the active company, and whatever ICU declines becomes a plain
// decimal followed by the code. An empty text from the ICU helper is the signal for that last
// step, so it must stay reserved for failure.
QString icuCurrencyText(const QString& code, double amount)
{
    const bool swiss = CurrencyStore::current() == Currency::chf;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> formatter(
        icu::NumberFormat::createCurrencyInstance(icu::Locale(swiss ? "de_CH" : "de_DE"), status));
    // setCurrency() reads a three-letter code, so "EURO" leaves here with an empty text.
    if (U_FAILURE(status) || !formatter || code.size() != 3)
        return {};
    const std::u16string iso = code.toStdU16String();
    formatter->setCurrency(iso.c_str(), status);
    if (U_FAILURE(status))
        return {};
    icu::UnicodeString text;
    formatter->format(amount, text);
    // The length is passed along because ICU does not promise a terminated buffer.
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

} // namespace

QString ExpenseAmountFormatter::format(const QString& currencyCode, double amount)
{
    // Blanks and tabs only: a line break is no part of a code and stays visible.
    const QString code = TextTrimming::trimmedBlanks(currencyCode).toUpper();
    if (code == QLatin1String("EUR"))
        return CurrencyStore::format(amount, Currency::eur);
    if (code == QLatin1String("CHF"))
        return CurrencyStore::format(amount, Currency::chf);
    const QString effective = code.isEmpty() ? CurrencyStore::current().rawValue().toUpper() : code;
    const QString text = icuCurrencyText(effective, amount);
    if (!text.isEmpty())
        return text;
    return CurrencyStore::formatDecimal(amount) + u' ' + code;
}
