// The legal statements that French and Luxembourg invoices carry as document notes, the French
// VAT-on-debits test and the note on a partly paid invoice.
#pragma once

#include "einvoice/cii/CIIDocument.h"

#include "numbering/vocabulary/DocumentLanguage.h"
#include "payments/SkontoTier.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

class Invoice;
struct EInvoiceSellerValues;

namespace EInvoiceLegalNotes {

// A French seller paying VAT on debits for a regular invoice of services or mixed supplies (the
// invoice's nature, else the seller's default).
bool isVATOnDebits(const EInvoiceSellerValues& seller, const Invoice& invoice);
// A Luxembourg seller under cash accounting, in regular taxation or a margin scheme.
bool needsCashAccountingNote(const EInvoiceSellerValues& seller, const Invoice& invoice);
// A Luxembourg seller's unsettled ordinary invoice to a consumer.
bool needsConsumerLateInterestNote(const EInvoiceSellerValues& seller, const Invoice& invoice);
// (cash-accounting notes, consumer late-interest notes), each with at most one text.
std::pair<QStringList, QStringList> luxembourgNotes(
    const EInvoiceSellerValues& seller, std::optional<DocumentLanguage> language, const Invoice& invoice);
// Late-payment penalties (PMD), the recovery indemnity (PMT) and the early-payment discount (AAB).
QList<CIINote> frenchMandatoryNotes(const Invoice& invoice);
// "Escompte pour paiement anticipé : néant." or the tiers joined with " ; ".
QString frenchEarlyPaymentText(const QList<SkontoTier>& tiers);
// The paid and the open amount in the document language's number form, each followed by the currency code.
QString partialPaymentNote(std::optional<DocumentLanguage> language, bool swissFormat, double paid, double open,
    const QString& currencyCode = QStringLiteral("EUR"));
// Two decimals with the locale's separators, then a blank and the currency code.
QString amountText(double amount, const QString& localeIdentifier, const QString& currencyCode);

} // namespace EInvoiceLegalNotes
