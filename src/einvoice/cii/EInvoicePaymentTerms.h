// The payment-terms text of an e-invoice: nothing due, already paid, collected by direct debit,
// due at once, or due within the term, with early-payment discount tokens and partial payments.
#pragma once

#include "numbering/vocabulary/DocumentLanguage.h"

#include <QString>

#include <optional>

class Invoice;
struct EInvoiceAmounts;

namespace EInvoicePaymentTerms {

// `amounts` are the document's amounts with its payments, as the writer states them; the open
// amount is their grand total less the prepaid amount. Amounts in the text carry the currency code.
QString text(const Invoice& invoice, std::optional<DocumentLanguage> language, bool swiss,
    const EInvoiceAmounts& amounts, const QString& currencyCode);

} // namespace EInvoicePaymentTerms
