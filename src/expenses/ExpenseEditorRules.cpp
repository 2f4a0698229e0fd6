// The expense editor's rules without widgets.
#include "expenses/ExpenseEditorRules.h"

#include "format/DateFormatting.h"
#include "model/CompanyProfile.h"
#include "receipts/SupplierMatcher.h"
#include "store/LocalizedStrings.h"
#include "tax/CompanyCountry.h"

#include <unicode/ucurr.h>
#include <unicode/uloc.h>

namespace ExpenseEditorRules {

// Turns plain expense values into the labels, choices, notes and proposals that the editor shows.
// The functions keep no state between calls and do not call each other, so they can run in any
// order. Texts come from the localized strings, currency names from ICU and matching keys from
// SupplierMatcher. Only ownIdentity() reads a record, the company profile, and it accepts null.
QString numberLabel(ExpenseDocumentKind kind)
{
    const bool invoiceLike = kind == ExpenseDocumentKind::invoice || kind == ExpenseDocumentKind::creditNote;
    return LocalizedStrings::text(invoiceLike ? QStringLiteral("Rechnungsnummer") : QStringLiteral("Belegnummer"));
}

QStringList currencyChoices(const QString& baseCurrencyCode, const QString& currentCode)
{
    // The base code goes in as given, so it should arrive trimmed and in capitals; only the
    // current code is put into that form. With base "CHF" and current " usd " the list is CHF,
    // EUR, USD, GBP and so on, with neither code repeated.
    QStringList candidates { baseCurrencyCode };
    for (const char* code : { "EUR", "CHF", "USD", "GBP", "PLN", "CZK", "HUF", "SEK", "DKK", "NOK", "JPY", "CNY", "CAD",
             "AUD" })
        candidates.append(QString::fromLatin1(code));
    candidates.append(currentCode.trimmed().toUpper());
    QStringList choices;
    for (const QString& code : std::as_const(candidates)) {
        if (!code.isEmpty() && !choices.contains(code))
            choices.append(code);
    }
    return choices;
}

QString currencyChoiceTitle(const QString& code, const QString& language)
{
    const QByteArray iso = code.toLatin1();
    const QByteArray locale = (language.isEmpty() ? QStringLiteral("de") : language).toLatin1();
    UChar isoCode[4] = {};
    // Copies three characters at most, so the fourth element stays zero and ends the string that
    // ICU reads.
    u_charsToUChars(iso.constData(), isoCode, int(std::min<qsizetype>(iso.size(), 3)));
    UErrorCode status = U_ZERO_ERROR;
    UBool isChoiceFormat = false;
    int32_t length = 0;
    const UChar* name
        = ucurr_getName(isoCode, locale.constData(), UCURR_LONG_NAME, &isChoiceFormat, &length, &status);
    // The code is the fallback title. The length test that follows matters because the copy above
    // is cut: "EURO" would otherwise be given the name of "EUR".
    QString title = code;
    // ICU answers with the code itself when it knows no name for it in the locale.
    if (iso.size() == 3 && U_SUCCESS(status) && status != U_USING_DEFAULT_WARNING && name && length > 0)
        title = QString::fromUtf16(reinterpret_cast<const char16_t*>(name), length);
    if (title == code)
        return code;
    return code + QStringLiteral(" · ") + title;
}

std::optional<QString> paymentNote(
    bool isPaid, const Date& paidDate, const std::optional<ExpensePaymentMethod>& method, const Date& now)
{
    // Compares calendar days, not moments: a payment dated later today gets no note, one dated
    // tomorrow does.
    if (!isPaid || paidDate.localDay() <= now.localDay())
        return std::nullopt;
    const QString day = DateFormatting::germanDate(paidDate);
    // An expense without a payment method compares unequal here and so gets the wording for a
    // scheduled payment.
    const bool debit = method == ExpensePaymentMethod::directDebit;
    return LocalizedStrings::format(
        debit ? QStringLiteral("expense.state.debitOn %@") : QStringLiteral("expense.state.scheduledOn %@"), { day });
}

ServiceProposal serviceProposal(const Date& invoiceDate)
{
    // The values fill date, periodStart and periodEnd by position, so reordering the fields of
    // ServiceProposal would silently change the meaning.
    return { invoiceDate, DateFormatting::normalizedDay(invoiceDate), invoiceDate };
}

ReceiptRecognition::OwnIdentity ownIdentity(const CompanyProfile* company)
{
    ReceiptRecognition::OwnIdentity identity;
    // Set before the null check, so the country is there without a profile and also when the
    // profile's country is blank.
    identity.countryCode = QStringLiteral("DE");
    if (!company)
        return identity;
    // Duplicates are found by exact comparison after trimming, so two spellings that differ in
    // case both stay in the list.
    const auto addName = [&identity](const QString& name) {
        const QString trimmed = name.trimmed();
        if (!trimmed.isEmpty() && !identity.names.contains(trimmed))
            identity.names.append(trimmed);
    };
    addName(company->companyName());
    addName(company->ownerName(true));
    addName(company->ownerName(false));
    addName(company->displayName());
    if (const std::optional<QString> holder = company->accountHolder())
        addName(*holder);
    // A number that yields no key is skipped, and two accounts with the same key give one entry.
    const auto addKey = [](QStringList& keys, const std::optional<QString>& key) {
        if (key && !keys.contains(*key))
            keys.append(*key);
    };
    addKey(identity.vatIDs, SupplierMatcher::normalizedVATID(company->vatID()));
    addKey(identity.taxNumbers, SupplierMatcher::normalizedTaxNumber(company->taxNumber()));
    for (const std::optional<QString>& iban : { company->iban(), company->secondIBAN(), company->qrIban() })
        addKey(identity.ibans, SupplierMatcher::normalizedIBAN(iban));
    const QString country = company->country().trimmed().toUpper();
    if (!country.isEmpty())
        identity.countryCode = country;
    // The currency follows companyCountry(), not the country text read above; everything but
    // Switzerland gets euros.
    identity.baseCurrencyCode
        = company->companyCountry() == CompanyCountry::switzerland ? QStringLiteral("CHF") : QStringLiteral("EUR");
    for (const VATRate& rate : company->vatRateOptions())
        identity.rates.append(rate.rate);
    return identity;
}

} // namespace ExpenseEditorRules
