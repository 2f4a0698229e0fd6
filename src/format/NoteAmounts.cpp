// Amounts in the notes of documents.
#include "format/NoteAmounts.h"

#include <unicode/dcfmtsym.h>
#include <unicode/numberformatter.h>

// Both methods read the one ICU locale built here, and each starts with its own status and ends in
// a plain fallback, so a failure in ICU still gives a usable text.
NoteAmounts::NoteAmounts(const QString& localeIdentifier, QString currencyCode)
    : m_locale(localeIdentifier.toUtf8().constData())
    , m_currencyCode(std::move(currencyCode))
{ }

QString NoteAmounts::text(double amount) const
{
    UErrorCode status = U_ZERO_ERROR;
    // ICU rounds half to even unless told otherwise, so 0.125 becomes 0.12 here, not 0.13.
    const icu::UnicodeString formatted = icu::number::NumberFormatter::withLocale(m_locale)
                                             .precision(icu::number::Precision::fixedFraction(2))
                                             .formatDouble(amount, status)
                                             .toString(status);
    // The fallback has no grouping and a decimal point in every locale: 1234.5 reads "1234.50".
    // The currency code follows in either case.
    const QString number = U_FAILURE(status) || formatted.isEmpty()
        ? QString::number(amount, 'f', 2)
        : QString(reinterpret_cast<const QChar*>(formatted.getBuffer()), formatted.length());
    return number + QLatin1Char(' ') + m_currencyCode;
}

QString NoteAmounts::decimalSeparator() const
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::DecimalFormatSymbols symbols(m_locale, status);
    if (U_FAILURE(status))
        return QStringLiteral(",");
    const icu::UnicodeString& symbol = symbols.getConstSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol);
    const QString separator(reinterpret_cast<const QChar*>(symbol.getBuffer()), symbol.length());
    return separator.isEmpty() ? QStringLiteral(",") : separator;
}
