// The placeholder values and e-mail texts of the records.
#include "numbering/DocumentPlaceholders.h"

#include "einvoice/amounts/EInvoiceAmounts.h"
#include "einvoice/amounts/QuoteAmountRules.h"
#include "format/DateFormatting.h"
#include "format/DocumentDateFormatting.h"
#include "model/Entities.h"
#include "numbering/vocabulary/DocumentKind.h"
#include "numbering/vocabulary/DocumentType.h"
#include "payments/InvoicePaymentLedger.h"
#include "tax/CompanyCountry.h"
#include "tax/CurrencyStore.h"
#include "tax/Money.h"

#include <unicode/numfmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <memory>

namespace {

// ICU's buffer need not end in a zero, so the length is passed along. The QString constructor
// copies the characters, so the result may outlive the ICU string. No conversion happens, since
// both sides hold UTF-16.
QString toQString(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

icu::UnicodeString toUnicode(const QString& text)
{
    return icu::UnicodeString(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
}

// The locale of dates in a language: never a Swiss variant.
QByteArray dateLocale(std::optional<DocumentLanguage> language)
{
    // Unlike amountText, this passes no Swiss flag, so the date texts of a Swiss company follow
    // the plain language locale. Without a language the current locale of DateFormatting applies.
    return language ? language->localeIdentifier().toLatin1() : DateFormatting::currentLocaleIdentifier().toLatin1();
}

// No client means no template set at all, which differs from a client whose templates are blank:
// that one still yields a set, and telling the two apart is left to
// DocumentPlaceholderContext::emailDraft.
std::optional<DocumentPlaceholderContext::EmailTemplates> templatesOf(const Client* client)
{
    if (!client)
        return std::nullopt;
    return DocumentPlaceholderContext::EmailTemplates { client->emailSubjectTemplate(), client->emailBodyTemplate() };
}

std::optional<DocumentPlaceholderContext::EmailTemplates> templatesOf(const CompanyProfile* company)
{
    if (!company)
        return std::nullopt;
    return DocumentPlaceholderContext::EmailTemplates { company->emailSubjectTemplate(), company->emailBodyTemplate() };
}

// The values that come from a document's date.
void fillDate(DocumentPlaceholderContext& context, const Date& date, std::optional<DocumentLanguage> language)
{
    context.date = DocumentPlaceholders::numericDate(date, language);
    // LLLL is the standalone month name. It matters in languages that inflect months inside a
    // date: Polish gives "marzec" here, where MMMM would give "marca".
    context.month = DocumentPlaceholders::dateText(date, QStringLiteral("LLLL"), language);
    // Lower-case yyyy is the calendar year. Upper-case YYYY would be the year of the week, which
    // turns 30 December 2024 into 2025.
    context.year = DocumentPlaceholders::dateText(date, QStringLiteral("yyyy"), language);
}

} // namespace

std::optional<DocumentPlaceholders::Recipient> DocumentPlaceholders::recipient(const Client* client)
{
    if (!client)
        return std::nullopt;
    // The values are matched to the Recipient by position, so a change to the order of its members
    // has to be repeated here.
    return Recipient { client->clientSalutation(), client->academicTitle(), client->firstName(), client->lastName(),
        client->companyName(), client->displayName() };
}

// A missing code yields no language rather than a default one. The formatting functions below take
// that as the sign to use the application's own formatting.
std::optional<DocumentLanguage> DocumentPlaceholders::language(const std::optional<QString>& code)
{
    return code ? DocumentLanguage::fromRawValue(*code) : std::nullopt;
}

bool DocumentPlaceholders::isSwiss(const CompanyProfile* company)
{
    // The country is upper-cased before the lookup, so "ch" and "CH" are treated alike. A null
    // company counts as not Swiss, and its amounts are therefore shown in euros.
    return company && CompanyCountry::fromRawValue(company->country().toUpper()) == CompanyCountry::switzerland;
}

// The flag alone picks the currency, and the language only shapes the text: an English document of
// a Swiss company still shows CHF. The amount is formatted as given, never converted. Every way in
// which ICU can fail ends in CurrencyStore::format, so a placeholder does not stay blank for that
// reason.
QString DocumentPlaceholders::amountText(double amount, std::optional<DocumentLanguage> language, bool swiss)
{
    const Currency currency = swiss ? Currency::chf : Currency::eur;
    if (!language)
        return CurrencyStore::format(amount, currency);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> formatter(icu::NumberFormat::createCurrencyInstance(
        icu::Locale(language->localeIdentifier(swiss).toLatin1().constData()), status));
    if (U_SUCCESS(status) && formatter) {
        const std::u16string code = swiss ? u"CHF" : u"EUR";
        // A currency instance starts with the currency of its locale's region, so the document's
        // currency has to be set explicitly. The call reports into the same status, which is why
        // the check for failure comes after it and covers both steps.
        formatter->setCurrency(code.c_str(), status);
    }
    if (U_FAILURE(status) || !formatter)
        return CurrencyStore::format(amount, currency);
    icu::UnicodeString text;
    formatter->format(amount, text);
    return text.isEmpty() ? CurrencyStore::format(amount, currency) : toQString(text);
}

// Works in two steps, which must use matching zones: the local calendar day is fixed first, then
// noon UTC of that day is formatted by a formatter set to UTC. In Berlin, 1 March 00:30 is still
// 28 February 23:30 in UTC; taking the local day first makes the month March, while formatting the
// instant itself in UTC would give February.
QString DocumentPlaceholders::dateText(
    const Date& date, const QString& pattern, std::optional<DocumentLanguage> language)
{
    // The calendar day is taken in the current time zone; the formatter then only names it.
    const QDate day = date.toLocalDateTime().date();
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat formatter(toUnicode(pattern), icu::Locale(dateLocale(language).constData()), status);
    // A formatter that cannot be built gives an empty text, so month or year is then blank in the
    // context instead of wrong.
    if (U_FAILURE(status))
        return QString();
    // The formatter takes ownership of the zone object, so it must not be deleted here.
    formatter.adoptTimeZone(icu::TimeZone::createTimeZone("Etc/UTC"));
    const UDate noonUtc = UDate(QDateTime(day, QTime(12, 0), QTimeZone::utc()).toMSecsSinceEpoch());
    icu::UnicodeString text;
    formatter.format(noonUtc, text);
    return toQString(text);
}

QString DocumentPlaceholders::numericDate(const Date& date, std::optional<DocumentLanguage> language)
{
    // DateFormatting takes the raw language code, not the locale identifier that the ICU calls
    // above use.
    return DateFormatting::numericDate(date, language ? std::optional<QString>(language->rawValue()) : std::nullopt);
}

DocumentPlaceholderContext DocumentPlaceholders::invoiceContext(
    const Invoice& invoice, bool swiss, double grossAfterDeductions, const QString& servicePeriodText)
{
    const std::optional<DocumentLanguage> documentLanguage = language(invoice.languageCodeSnapshot());
    DocumentPlaceholderContext context;
    // The kind is derived from the raw type in the same way as in invoiceEmail. Both have to
    // change together, or the type name and the default text of one e-mail would speak of
    // different documents.
    context.typeName = DocumentPlaceholderContext::typeNameFor(
        DocumentKind::of(DocumentType::fromRawValue(invoice.documentTypeRaw().value_or(QString()))), documentLanguage);
    context.number = invoice.invoiceNumber();
    context.amount = amountText(grossAfterDeductions, documentLanguage, swiss);
    fillDate(context, invoice.invoiceDate(), documentLanguage);
    context.dueDate = numericDate(invoice.dueDate(), documentLanguage);
    context.paymentDays = QString::number(invoice.paymentTermDays());
    context.servicePeriod = servicePeriodText;
    return context;
}

// Due date, payment days and service period keep their initial values, as a quote supplies none of
// them here.
DocumentPlaceholderContext DocumentPlaceholders::quoteContext(const Quote& quote, bool swiss)
{
    const std::optional<DocumentLanguage> documentLanguage = language(quote.languageCodeSnapshot());
    DocumentPlaceholderContext context;
    context.typeName = DocumentPlaceholderContext::typeNameFor(DocumentKind::quote, documentLanguage);
    context.number = quote.quoteNumber();
    context.amount = amountText(quote.grossTotal(), documentLanguage, swiss);
    fillDate(context, quote.quoteDate(), documentLanguage);
    return context;
}

// A confirmation that has no number yet gets an empty one, and without its own date it takes the
// quote's. Without a given gross amount the total of the whole quote is used, including lines that
// were not ordered.
DocumentPlaceholderContext DocumentPlaceholders::orderConfirmationContext(
    const Quote& quote, bool swiss, std::optional<double> orderedLinesGross)
{
    const std::optional<DocumentLanguage> documentLanguage = language(quote.languageCodeSnapshot());
    DocumentPlaceholderContext context;
    context.typeName = DocumentPlaceholderContext::typeNameFor(DocumentKind::orderConfirmation, documentLanguage);
    context.number = quote.orderConfirmationNumber().value_or(QString());
    context.amount = amountText(orderedLinesGross.value_or(quote.grossTotal()), documentLanguage, swiss);
    fillDate(context, quote.orderConfirmationDate().value_or(quote.quoteDate()), documentLanguage);
    return context;
}

// The parameter hides the static function language() inside this body, so a code must be resolved
// by the caller, as deliveryNoteEmail does. No amount is set.
DocumentPlaceholderContext DocumentPlaceholders::deliveryNoteContext(
    const QString& number, const Date& date, std::optional<DocumentLanguage> language)
{
    DocumentPlaceholderContext context;
    context.typeName = DocumentPlaceholderContext::typeNameFor(DocumentKind::deliveryNote, language);
    context.number = number;
    fillDate(context, date, language);
    return context;
}

// The e-mail builders below all end here, so the client's and the company's templates, the
// recipient and the defaults are combined in one place. The client's set comes before the
// company's in the call, and swapping them would still compile because both have the same type.
DocumentPlaceholders::EmailDraft DocumentPlaceholders::emailDraft(const Client* client, const CompanyProfile* company,
    std::optional<DocumentLanguage> language, const DocumentPlaceholderContext& context, const EmailDraft& defaults)
{
    return DocumentPlaceholderContext::emailDraft(
        templatesOf(client), templatesOf(company), recipient(client), language, context, defaults);
}

DocumentPlaceholders::EmailDraft DocumentPlaceholders::invoiceEmail(const Invoice& invoice,
    const CompanyProfile* company, double grossAfterDeductions, const QString& servicePeriodText)
{
    const std::optional<DocumentLanguage> documentLanguage = language(invoice.languageCodeSnapshot());
    const DocumentKind kind
        = DocumentKind::of(DocumentType::fromRawValue(invoice.documentTypeRaw().value_or(QString())));
    const EmailDraft defaults = DocumentPlaceholderContext::defaultEmail(
        kind, invoice.invoiceNumber(), recipient(invoice.client()), documentLanguage);
    return emailDraft(invoice.client(), company, documentLanguage,
        invoiceContext(invoice, isSwiss(company), grossAfterDeductions, servicePeriodText), defaults);
}

DocumentPlaceholders::EmailDraft DocumentPlaceholders::quoteEmail(const Quote& quote, const CompanyProfile* company)
{
    const std::optional<DocumentLanguage> documentLanguage = language(quote.languageCodeSnapshot());
    const EmailDraft defaults = DocumentPlaceholderContext::defaultEmail(
        DocumentKind::quote, quote.quoteNumber(), recipient(quote.client()), documentLanguage);
    return emailDraft(quote.client(), company, documentLanguage, quoteContext(quote, isSwiss(company)), defaults);
}

DocumentPlaceholders::EmailDraft DocumentPlaceholders::orderConfirmationEmail(
    const Quote& quote, const CompanyProfile* company, std::optional<double> orderedLinesGross)
{
    const std::optional<DocumentLanguage> documentLanguage = language(quote.languageCodeSnapshot());
    const EmailDraft defaults = DocumentPlaceholderContext::defaultEmail(DocumentKind::orderConfirmation,
        quote.orderConfirmationNumber().value_or(QString()), recipient(quote.client()), documentLanguage);
    return emailDraft(quote.client(), company, documentLanguage,
        orderConfirmationContext(quote, isSwiss(company), orderedLinesGross), defaults);
}

// Does not go through invoiceContext: amount and date are the ones passed in, not the invoice's
// total and invoice date. Only the number, language and client come from the invoice.
DocumentPlaceholders::EmailDraft DocumentPlaceholders::receiptEmail(
    const Invoice& invoice, const Date& date, const CompanyProfile* company, double amount)
{
    const std::optional<DocumentLanguage> documentLanguage = language(invoice.languageCodeSnapshot());
    DocumentPlaceholderContext context;
    context.typeName = DocumentPlaceholderContext::typeNameFor(DocumentKind::paymentReceipt, documentLanguage);
    context.number = invoice.invoiceNumber();
    context.amount = amountText(amount, documentLanguage, isSwiss(company));
    fillDate(context, date, documentLanguage);
    const EmailDraft defaults = DocumentPlaceholderContext::defaultEmail(
        DocumentKind::paymentReceipt, invoice.invoiceNumber(), recipient(invoice.client()), documentLanguage);
    return emailDraft(invoice.client(), company, documentLanguage, context, defaults);
}

double DocumentPlaceholders::grossAfterDeductions(const Invoice& invoice)
{
    return InvoicePaymentLedger::amountDueOf(invoice, EInvoiceAmounts::forInvoice(invoice));
}

// The order-specific totals are computed only if some line was left unordered; otherwise the
// totals of the full quote apply. Either way the result is rounded to cents.
double DocumentPlaceholders::orderConfirmationGross(const Quote& quote)
{
    const EInvoiceAmounts amounts = quote.hasUnorderedLines() ? QuoteAmountRules::orderConfirmationTotals(quote)
                                                              : EInvoiceAmounts::forQuote(quote);
    return Money::roundedToCents(amounts.grandTotal());
}

// The most specific source wins: single service days, then a period, then the delivery date, else
// an empty text. An invoice with both days and a period shows only the days, while an empty list
// of days counts as none and falls through to the period.
QString DocumentPlaceholders::servicePeriodText(const Invoice& invoice, std::optional<DocumentLanguage> language)
{
    if (const auto days = invoice.serviceDays(); days && !days->isEmpty())
        return ServiceDays::text(*days, language);
    const std::optional<QString> code = language ? std::optional(language->rawValue()) : std::nullopt;
    if (const auto period = invoice.servicePeriod())
        return DocumentDateFormatting::monthYear(period->first, period->second, code);
    if (const std::optional<Date> delivery = invoice.deliveryDate())
        return DateFormatting::numericDate(*delivery, code);
    return {};
}

// Derives the amount and the service period from the invoice itself and hands them to the longer
// overload. The period is worded in the language of the invoice's snapshot, the same one that the
// overload reads for the other values.
DocumentPlaceholderContext DocumentPlaceholders::invoiceContext(const Invoice& invoice, bool swiss)
{
    return invoiceContext(invoice, swiss, grossAfterDeductions(invoice),
        servicePeriodText(invoice, language(invoice.languageCodeSnapshot())));
}

DocumentPlaceholderContext DocumentPlaceholders::orderConfirmationContext(const Quote& quote, bool swiss)
{
    // A value is always passed here, so the fallback to the quote's gross total in the longer
    // overload is not reached this way.
    return orderConfirmationContext(quote, swiss, orderConfirmationGross(quote));
}

DocumentPlaceholders::EmailDraft DocumentPlaceholders::invoiceEmail(
    const Invoice& invoice, const CompanyProfile* company)
{
    return invoiceEmail(invoice, company, grossAfterDeductions(invoice),
        servicePeriodText(invoice, language(invoice.languageCodeSnapshot())));
}

DocumentPlaceholders::EmailDraft DocumentPlaceholders::orderConfirmationEmail(
    const Quote& quote, const CompanyProfile* company)
{
    return orderConfirmationEmail(quote, company, orderConfirmationGross(quote));
}

DocumentPlaceholders::EmailDraft DocumentPlaceholders::deliveryNoteEmail(const Client* client,
    const std::optional<QString>& languageCode, const CompanyProfile* company, const QString& number, const Date& date)
{
    const std::optional<DocumentLanguage> documentLanguage = language(languageCode);
    const DocumentPlaceholderContext context = deliveryNoteContext(number, date, documentLanguage);
    EmailDraft defaults;
    // The subject and body are built here instead of by defaultEmail. The German text is itself
    // the lookup key, and %@ stands for the number.
    defaults.subject = DocumentLanguage::localizedFormat(QStringLiteral("Lieferschein %@"), documentLanguage, { number });
    // The greeting is the first argument and the number the second, and translations of the body
    // depend on that order.
    defaults.body = DocumentLanguage::localizedFormat(QStringLiteral("email_deliverynote_body"), documentLanguage,
        { DocumentPlaceholderContext::greeting(recipient(client), documentLanguage), number });
    return emailDraft(client, company, documentLanguage, context, defaults);
}
