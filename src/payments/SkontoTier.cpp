// Early-payment discount tiers.
#include "payments/SkontoTier.h"

#include "payments/DocumentPaymentState.h"

#include "einvoice/amounts/EInvoiceAmounts.h"
#include "format/DateFormatting.h"
#include "model/Invoice.h"
#include "store/LocalizedStrings.h"
#include "tax/Money.h"

#include <unicode/locid.h>
#include <unicode/numfmt.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// A decimal number in a locale with the given fraction digits; empty when ICU cannot format it.
QString decimalText(double value, const icu::Locale& locale, int minimumFractionDigits, int maximumFractionDigits)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> formatter(icu::NumberFormat::createInstance(locale, status));
    if (U_FAILURE(status) || !formatter)
        return {};
    formatter->setMinimumFractionDigits(minimumFractionDigits);
    formatter->setMaximumFractionDigits(maximumFractionDigits);
    icu::UnicodeString text;
    formatter->format(value, text);
    // The length is passed along because the ICU buffer need not end with a null character.
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

icu::Locale localeNamed(const QString& identifier)
{
    // The Latin-1 bytes live only until the end of this expression, which is enough because
    // icu::Locale copies the name.
    return icu::Locale(identifier.toLatin1().constData());
}

} // namespace

QList<SkontoTier> SkontoTier::tiers(double firstPercent, int firstDays, double secondPercent, int secondDays)
{
    QList<SkontoTier> result;
    // The pairs (2, 30) and (3, 10) come out as 3 % within 10 days, then 2 % within 30 days. An
    // unused pair such as (0, 14) drops out without affecting the other.
    for (const SkontoTier& candidate :
        { SkontoTier { firstPercent, firstDays }, SkontoTier { secondPercent, secondDays } }) {
        // A percent that is not a number fails both comparisons.
        if (candidate.percent > 0 && candidate.percent < 100 && candidate.days > 0)
            result.append(candidate);
    }
    // The sort has to be stable, or two tiers with equal days could swap places.
    std::stable_sort(
        result.begin(), result.end(), [](const SkontoTier& a, const SkontoTier& b) { return a.days < b.days; });
    return result;
}

QList<SkontoTier> SkontoTier::tiers(const Invoice& invoice)
{
    return tiers(invoice.skontoPercent(), invoice.skontoDays(), invoice.skonto2Percent(), invoice.skonto2Days());
}

// Puts the document's own exclusions in front of tiers(invoice), which returns the configured
// tiers whatever the type, payment state or payment method. Output that must respect the
// exclusions has to start here.
QList<SkontoTier> SkontoTier::applicableTiers(const Invoice& invoice)
{
    if (!invoice.documentType().isOrdinaryInvoice())
        return {};
    if (DocumentPaymentState::forInvoice(invoice, EInvoiceAmounts::forInvoice(invoice)).isSettled)
        return {};
    if (invoice.usesDirectDebit())
        return {};
    return tiers(invoice);
}

QString SkontoTier::percentText(std::optional<DocumentLanguage> language, double percent)
{
    const double whole = std::round(percent);
    // The bound keeps the conversion to qint64 in range. Infinity equals its own rounding but
    // fails the bound, and a value that is not a number fails the equality, so neither reaches the
    // cast.
    if (percent == whole && std::fabs(whole) < 1e15)
        return QString::number(qint64(whole));
    const icu::Locale locale = language ? localeNamed(language->localeIdentifier()) : icu::Locale::getDefault();
    // No minimum of fraction digits means no trailing zeros: 2.50 shows one decimal, 2.25 shows
    // two.
    const QString text = decimalText(percent, locale, 0, 2);
    return text.isEmpty() ? QString::number(percent, 'f', 2) : text;
}

QStringList SkontoTier::paymentTermsTokens(const QList<SkontoTier>& tiers, double baseAmount, bool omitBase)
{
    QStringList lines;
    // The base is the same for each tier, so it is rounded and formatted once, ahead of the loop.
    const QString base = QString::number(Money::roundedToCents(baseAmount), 'f', 2);
    for (const SkontoTier& tier : tiers) {
        QString line = QStringLiteral("#SKONTO#TAGE=") + QString::number(tier.days) + QStringLiteral("#PROZENT=")
            + QString::number(tier.percent, 'f', 2);
        if (!omitBase)
            line += QStringLiteral("#BASISBETRAG=") + base;
        // The closing # is added after the optional base, so both forms end the same way.
        lines.append(line + QLatin1Char('#'));
    }
    return lines;
}

QString SkontoTier::paymentTermsText(const QList<SkontoTier>& tiers, double baseAmount, bool omitBase)
{
    QString text;
    // The last line gets its break too: two tiers give two breaks, and no tiers give an empty
    // text.
    for (const QString& line : paymentTermsTokens(tiers, baseAmount, omitBase))
        text += line + QLatin1Char('\n');
    return text;
}

QStringList SkontoTier::pdfLines(const QList<SkontoTier>& tiers, const Date& invoiceDate,
    std::optional<DocumentLanguage> language, bool swiss, const QString& amountSuffix, double baseAmount)
{
    QStringList lines;
    if (tiers.isEmpty())
        return lines;
    // The Swiss flag counts with and without a language: it is handed to the language's own
    // identifier, or picks between the two German locales.
    const QString localeIdentifier
        = language ? language->localeIdentifier(swiss) : (swiss ? QStringLiteral("de_CH") : QStringLiteral("de_DE"));
    const icu::Locale locale = localeNamed(localeIdentifier);
    const auto amountText = [&](double amount) {
        const QString text = decimalText(amount, locale, 2, 2);
        // If ICU cannot format the amount, plain digits with a decimal point stand in, so the
        // sentence never lacks a number.
        return (text.isEmpty() ? QString::number(amount, 'f', 2) : text) + amountSuffix;
    };
    const double base = Money::roundedToCents(baseAmount);
    const std::optional<QString> languageCode = language ? std::optional<QString>(language->rawValue()) : std::nullopt;
    for (const SkontoTier& tier : tiers) {
        // The invoice day itself is not counted: 10 days from 1 January end on 11 January.
        const Date due = invoiceDate.addingDays(tier.days);
        // The discount is rounded before it is subtracted, so the two printed amounts add up to
        // the base. With 3 % on 99.99 the discount is 2.9997, rounded to 3.00, and 96.99 remains.
        const double discount = Money::roundedToCents(tier.percent * base / 100);
        const double remaining = Money::roundedToCents(base - discount);
        // The values go in by position, so their order must match the placeholders of the text in
        // each language. The days are passed twice, as the count for countedFormat and as text to
        // print.
        lines.append(DocumentLanguage::countedFormat(QStringLiteral("pdf.skontoLine"), tier.days, language,
            { DateFormatting::numericDate(due, languageCode), QString::number(tier.days),
                percentText(language, tier.percent), amountText(discount), amountText(remaining) }));
    }
    return lines;
}

std::optional<QString> SkontoTier::summary(const QList<SkontoTier>& tiers, const Date& invoiceDate)
{
    // Returning none instead of an empty string lets a caller leave the line out without checking
    // the text.
    if (tiers.isEmpty())
        return std::nullopt;
    // The date style depends only on the current locale, so one lookup serves all tiers.
    const NumericDateStyle style = DateFormatting::numericDateStyle(DateFormatting::currentLocaleIdentifier());
    QStringList parts;
    for (const SkontoTier& tier : tiers) {
        const Date due = invoiceDate.addingDays(tier.days);
        parts.append(LocalizedStrings::format(
            QStringLiteral("skonto.summaryTier"), { percentText(std::nullopt, tier.percent), style.format(due) }));
    }
    return parts.join(QStringLiteral(", "));
}
