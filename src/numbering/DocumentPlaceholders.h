// The placeholder values, greetings and e-mail texts of the records: a document's context built from
// its stored values in its document language, and the mail that sends it.
#pragma once

#include "numbering/vocabulary/DocumentLanguage.h"
#include "numbering/vocabulary/DocumentPlaceholderContext.h"
#include "store/Date.h"

#include <QString>

#include <optional>

class Client;
class CompanyProfile;
class Invoice;
class Quote;

class DocumentPlaceholders
{
public:
    DocumentPlaceholders() = delete;

    using Recipient = DocumentPlaceholderContext::Recipient;
    using EmailDraft = DocumentPlaceholderContext::EmailDraft;

    // The client's fields as the recipient of a text; none without a client.
    static std::optional<Recipient> recipient(const Client* client);
    // The stored document language code as a language; none for a missing or unknown code.
    static std::optional<DocumentLanguage> language(const std::optional<QString>& code);
    // Whether the seller is in Switzerland; false without a profile.
    static bool isSwiss(const CompanyProfile* company);

    // The amount in CHF (Swiss seller) or EUR in the locale of the language; without a language,
    // or when that fails, the application's currency text.
    static QString amountText(double amount, std::optional<DocumentLanguage> language, bool swiss);
    // The date with an ICU pattern ("LLLL": the stand-alone month name, "yyyy": the year) in the
    // locale of the language; the current locale without one.
    static QString dateText(const Date& date, const QString& pattern, std::optional<DocumentLanguage> language);
    // Two-digit day and month and the full year, in the locale of the language.
    static QString numericDate(const Date& date, std::optional<DocumentLanguage> language);

    // The contexts of the document kinds. The values that the amounts and the PDF texts compute
    // are handed in: the invoice's gross after its deposit deductions and its service-period text,
    // and the gross of the ordered lines of a quote that has lines not ordered.
    static DocumentPlaceholderContext invoiceContext(
        const Invoice& invoice, bool swiss, double grossAfterDeductions, const QString& servicePeriodText);
    static DocumentPlaceholderContext quoteContext(const Quote& quote, bool swiss);
    // The same contexts with their amounts from the amount engine and the service-period text of the
    // invoice: what every document, note and mail prints.
    static DocumentPlaceholderContext invoiceContext(const Invoice& invoice, bool swiss);
    static DocumentPlaceholderContext orderConfirmationContext(const Quote& quote, bool swiss);
    // The invoice's gross from its amounts, less the deducted deposits of a cancellation, final
    // invoice or correction that carries them.
    static double grossAfterDeductions(const Invoice& invoice);
    // The gross of the ordered lines when the quote has lines not ordered, else the quote's gross,
    // both from the amount engine.
    static double orderConfirmationGross(const Quote& quote);
    // The service days, else the service period (the month and year of a whole calendar month,
    // else two dates with an en dash), else the delivery date; empty without any.
    static QString servicePeriodText(const Invoice& invoice, std::optional<DocumentLanguage> language);
    static DocumentPlaceholderContext orderConfirmationContext(
        const Quote& quote, bool swiss, std::optional<double> orderedLinesGross);
    static DocumentPlaceholderContext deliveryNoteContext(
        const QString& number, const Date& date, std::optional<DocumentLanguage> language);

    // Subject and body from the client's templates, else the company's, else the defaults.
    static EmailDraft emailDraft(const Client* client, const CompanyProfile* company,
        std::optional<DocumentLanguage> language, const DocumentPlaceholderContext& context,
        const EmailDraft& defaults);
    static EmailDraft invoiceEmail(const Invoice& invoice, const CompanyProfile* company, double grossAfterDeductions,
        const QString& servicePeriodText);
    static EmailDraft invoiceEmail(const Invoice& invoice, const CompanyProfile* company);
    static EmailDraft quoteEmail(const Quote& quote, const CompanyProfile* company);
    static EmailDraft orderConfirmationEmail(const Quote& quote, const CompanyProfile* company);
    static EmailDraft orderConfirmationEmail(
        const Quote& quote, const CompanyProfile* company, std::optional<double> orderedLinesGross);
    // The mail of a delivery note of a document written for `client` in the language of
    // `languageCode`: "Lieferschein <number>" unless the client's or company's templates say otherwise.
    static EmailDraft deliveryNoteEmail(const Client* client, const std::optional<QString>& languageCode,
        const CompanyProfile* company, const QString& number, const Date& date);
    // The mail with the receipt of a payment of the amount on the date.
    static EmailDraft receiptEmail(
        const Invoice& invoice, const Date& date, const CompanyProfile* company, double amount);
};
