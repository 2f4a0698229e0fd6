// The payment a receipt confirms.
#include "quotes/ReceiptPayment.h"

#include "format/DateFormatting.h"

#include <QStringList>

namespace {

// Turns the days and the method of a payment into printed text. Both methods take the document
// language as an optional value; dates fall back to the current locale without one.
std::optional<QString> languageCode(std::optional<DocumentLanguage> language)
{
    return language ? std::optional(language->rawValue()) : std::nullopt;
}

} // namespace

QString ReceiptPayment::datesText(std::optional<DocumentLanguage> language) const
{
    // A list with a single entry is not used: the payment's own date is printed instead.
    if (dates.size() < 2)
        return DateFormatting::numericDate(date, languageCode(language));
    // The style is looked up once, so all days in the list share one format.
    const NumericDateStyle style = DateFormatting::numericDateStyle(
        language ? language->localeIdentifier() : DateFormatting::currentLocaleIdentifier());
    QStringList texts;
    for (const Date& day : dates)
        texts.append(style.format(day));
    return texts.join(QStringLiteral(", "));
}

QString ReceiptPayment::methodText(std::optional<Method> method, std::optional<DocumentLanguage> language)
{
    if (!method)
        return QString();
    const auto text = [language](const char* key) {
        return DocumentLanguage::localizedString(QString::fromUtf8(key), language);
    };
    switch (*method) {
    case Method::bankTransfer:
        return text("Überweisung");
    case Method::cash:
        return text("Bar");
    case Method::paypal:
        return QStringLiteral("PayPal");
    case Method::creditCard:
        return text("Kreditkarte");
    case Method::other:
        return text("Sonstige");
    case Method::directDebit:
        return text("Lastschrift");
    }
    // Reached only by a value outside the enum, as each case above returns.
    return QString();
}
