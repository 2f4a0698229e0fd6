// Amounts as the notes of documents write them: two fraction digits in a locale's decimal style,
// then the currency code.
#pragma once

#include <QString>

#include <unicode/locid.h>

class NoteAmounts
{
public:
    // `localeIdentifier` as ICU names it ("de_DE", "fr_CH"); `currencyCode` as written after the number.
    NoteAmounts(const QString& localeIdentifier, QString currencyCode);

    // "1.234,50 EUR": the amount with two fraction digits, then the currency code.
    QString text(double amount) const;
    // The locale's decimal separator; "," when it has none.
    QString decimalSeparator() const;

private:
    icu::Locale m_locale;
    QString m_currencyCode;
};
