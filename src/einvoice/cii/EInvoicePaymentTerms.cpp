// Payment-terms text of e-invoices.
#include "payments/InvoicePaymentRules.h"
#include "einvoice/cii/EInvoicePaymentTerms.h"

#include "einvoice/amounts/EInvoiceAmounts.h"
#include "einvoice/cii/EInvoiceLegalNotes.h"
#include "model/Invoice.h"
#include "payments/DocumentPaymentState.h"
#include "payments/SkontoTier.h"
#include "tax/Money.h"
#include "tax/TextTrimming.h"
#include "format/DateFormatting.h"

// Picks one payment text by testing the cases in a fixed order and returning at the first match:
// credit documents, settled invoices, direct debit, payment at once, and last the payment term.
// Whether the invoice is settled and how much was paid come from a payment state worked out afresh
// from the invoice, while the open amount comes from the amounts handed in. The partial-payment
// note is prepared ahead of the branches because the last three cases all append it.
QString EInvoicePaymentTerms::text(const Invoice& invoice, std::optional<DocumentLanguage> language, bool swiss,
    const EInvoiceAmounts& amounts, const QString& currencyCode)
{
    const auto localized = [language](const char* key) {
        return DocumentLanguage::localizedString(QString::fromLatin1(key), language);
    };
    const std::optional<QString> languageCode = language ? std::optional<QString>(language->rawValue()) : std::nullopt;
    const DocumentPaymentState state = DocumentPaymentState::forInvoice(invoice, EInvoiceAmounts::forInvoice(invoice));
    const double prepaid = amounts.prepaidAmount();
    // A grand total of 119.00 with 19.00 prepaid leaves 100.00 open.
    const double open = amounts.grandTotal() - prepaid;
    const DocumentType type = invoice.documentType();
    const bool creditDocument = type == DocumentType::cancellation || type == DocumentType::creditNote;

    std::optional<QString> partialNote;
    // At least one whole cent must have been paid, so a rounding remainder yields no note.
    if (!state.isSettled && Money::wholeCents(state.paidTotal()) >= 1 && !creditDocument)
        partialNote = EInvoiceLegalNotes::partialPaymentNote(language, swiss, state.paidTotal(), open, currencyCode);

    if (creditDocument)
        return localized("einvoice.paymentTerms.noPaymentDue");
    if (state.isSettled) {
        const bool cash = InvoicePaymentRules::isPaidInCash(invoice);
        if (!state.settledDate)
            return localized(cash ? "pdf.paidCash" : "pdf.paid");
        return DocumentLanguage::localizedFormat(QString::fromLatin1(cash ? "pdf.paidCashOn" : "pdf.paidOn"), language,
            { DateFormatting::numericDate(*state.settledDate, languageCode) });
    }
    QStringList lines;
    // A snapshot that is missing or holds nothing but blanks falls back to the default text.
    if (InvoicePaymentRules::paymentMeans(invoice) == EInvoicePaymentMeans::directDebit) {
        const QString own = TextTrimming::trimmed(invoice.directDebitTextSnapshot().value_or(QString()));
        lines.append(own.isEmpty() ? localized("directDebit.defaultText") : own);
        if (partialNote)
            lines.append(*partialNote);
        return lines.join(u'\n');
    }
    // A correction skips this case and states its term below, even when it is due immediately.
    if (invoice.isDueImmediately() && type != DocumentType::correction) {
        if (partialNote)
            lines.append(*partialNote);
        lines.append(localized("pdf.paymentImmediate"));
        return lines.join(u'\n');
    }
    const QList<SkontoTier> tiers = SkontoTier::applicableTiers(invoice);
    if (!tiers.isEmpty()) {
        // The tokens come before the readable discount lines. The last argument is true while
        // nothing is prepaid: 0.00 gives true, 50.00 gives false, and the tolerance keeps
        // floating-point residue from counting as a payment.
        lines.append(SkontoTier::paymentTermsTokens(tiers, open, !(std::abs(prepaid) > 0.0001)));
        lines.append(SkontoTier::pdfLines(tiers, invoice.invoiceDate(), language, swiss, u' ' + currencyCode, open));
    }
    if (partialNote)
        lines.append(*partialNote);
    lines.append(DocumentLanguage::countedFormat(QStringLiteral("pdf.paymentTerms"), invoice.paymentTermDays(), language,
        { qlonglong(invoice.paymentTermDays()), DateFormatting::numericDate(invoice.dueDate(), languageCode) }));
    return lines.join(u'\n');
}
