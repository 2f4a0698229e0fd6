// Legal notes of French and Luxembourg e-invoices.
#include "einvoice/cii/EInvoiceLegalNotes.h"

#include "einvoice/amounts/EInvoiceAmounts.h"
#include "einvoice/parties/EInvoiceSellerValues.h"
#include "format/NoteAmounts.h"
#include "model/Invoice.h"
#include "payments/DocumentPaymentState.h"

namespace {

// Reads the mode from the invoice's raw stored value, so the checks below all judge the same mode.
TaxMode taxModeOf(const Invoice& invoice)
{
    return TaxMode::fromStored(invoice.taxModeRaw());
}

} // namespace

bool EInvoiceLegalNotes::isVATOnDebits(const EInvoiceSellerValues& seller, const Invoice& invoice)
{
    // All three must hold: a French seller, the option set on the invoice, and regular taxation.
    // Any special tax mode rules the statement out even when the option is set.
    if (seller.companyCountry != CompanyCountry::france || !invoice.vatOnDebits()
        || taxModeOf(invoice) != TaxMode::regular)
        return false;
    // The invoice's own nature wins; the seller's default fills in only when the invoice has none.
    // Every nature except plain goods then qualifies.
    const OperationNature nature = invoice.operationNature().value_or(seller.defaultOperationNature);
    return nature != OperationNature::goods;
}

bool EInvoiceLegalNotes::needsCashAccountingNote(const EInvoiceSellerValues& seller, const Invoice& invoice)
{
    const TaxMode mode = taxModeOf(invoice);
    // Cash accounting counts only where the mode is regular or a margin scheme; under other modes
    // the seller's setting has no effect here.
    return seller.companyCountry == CompanyCountry::luxembourg && seller.cashAccounting
        && (mode == TaxMode::regular || mode.isMarginScheme());
}

bool EInvoiceLegalNotes::needsConsumerLateInterestNote(const EInvoiceSellerValues& seller, const Invoice& invoice)
{
    // These cheap tests run first, so amounts and payment state are worked out only for an
    // ordinary invoice from a Luxembourg seller to a consumer.
    if (seller.companyCountry != CompanyCountry::luxembourg || !invoice.documentType().isOrdinaryInvoice()
        || invoice.clientIsBusiness())
        return false;
    // A settled invoice gets no late interest note, so the result for the same invoice can change
    // once it is paid.
    return !DocumentPaymentState::forInvoice(invoice, EInvoiceAmounts::forInvoice(invoice)).isSettled;
}

std::pair<QStringList, QStringList> EInvoiceLegalNotes::luxembourgNotes(
    const EInvoiceSellerValues& seller, std::optional<DocumentLanguage> language, const Invoice& invoice)
{
    // First holds the cash accounting text, second the late interest text; keeping them apart lets
    // a caller place each on its own.
    std::pair<QStringList, QStringList> notes;
    if (needsCashAccountingNote(seller, invoice))
        notes.first.append(DocumentLanguage::localizedString(QStringLiteral("pdf.lu.cashAccounting"), language));
    if (needsConsumerLateInterestNote(seller, invoice))
        notes.second.append(DocumentLanguage::localizedString(QStringLiteral("pdf.lu.consumerLateInterest"), language));
    return notes;
}

QList<CIINote> EInvoiceLegalNotes::frenchMandatoryNotes(const Invoice& invoice)
{
    // Gives three notes whatever the invoice holds, in French regardless of the document language.
    // Only the third varies, with the invoice's discount tiers.
    return {
        { QStringLiteral("En cas de retard de paiement, des pénalités de retard sont exigibles le jour suivant la "
                         "date de règlement figurant sur la facture, au taux de trois fois le taux d'intérêt légal."),
            QStringLiteral("PMD") },
        { QStringLiteral("Tout retard de paiement entraîne, de plein droit, une indemnité forfaitaire pour frais de "
                         "recouvrement de 40 euros (art. L441-10 du Code de commerce)."),
            QStringLiteral("PMT") },
        { frenchEarlyPaymentText(SkontoTier::applicableTiers(invoice)), QStringLiteral("AAB") },
    };
}

QString EInvoiceLegalNotes::frenchEarlyPaymentText(const QList<SkontoTier>& tiers)
{
    // No discount is stated outright, so the "AAB" note never has an empty text.
    if (tiers.isEmpty())
        return QStringLiteral("Escompte pour paiement anticipé : néant.");
    QStringList parts;
    // Tiers keep the order they arrive in. With 2 percent for 10 days and 1 percent for 20, the
    // parts read "… sous 10 jours" and "… sous 20 jours", joined by a semicolon and closed by one
    // full stop.
    for (const SkontoTier& tier : tiers)
        parts.append(SkontoTier::percentText(DocumentLanguage::french, tier.percent)
            + QStringLiteral(" % en cas de paiement sous ") + QString::number(tier.days) + QStringLiteral(" jours"));
    return QStringLiteral("Escompte pour paiement anticipé : ") + parts.join(QStringLiteral(" ; ")) + u'.';
}

QString EInvoiceLegalNotes::amountText(double amount, const QString& localeIdentifier, const QString& currencyCode)
{
    return NoteAmounts(localeIdentifier, currencyCode).text(amount);
}

QString EInvoiceLegalNotes::partialPaymentNote(
    std::optional<DocumentLanguage> language, bool swissFormat, double paid, double open, const QString& currencyCode)
{
    // Without a document language the amounts are formatted the German way, and swissFormat still
    // picks the Swiss variant.
    const QString locale = language ? language->localeIdentifier(swissFormat)
                                    : (swissFormat ? QStringLiteral("de_CH") : QStringLiteral("de_DE"));
    // The arguments are positional: paid first, open second. Every translation of this key has to
    // expect that order.
    return DocumentLanguage::localizedFormat(QStringLiteral("einvoice.partialPayment"), language,
        { amountText(paid, locale, currencyCode), amountText(open, locale, currencyCode) });
}
