// Running the analyzers of one reading in their order.
#include "Murello/ReceiptAnalysis.h"

#include "Murello/AmountAnalyzer.h"
#include "Murello/AmountRules.h"
#include "Murello/DateAnalyzer.h"
#include "Murello/DocumentKindAnalyzer.h"
#include "Murello/DocumentNumberAnalyzer.h"
#include "Murello/PaymentAnalyzer.h"
#include "Murello/SellerAnalyzer.h"

namespace Murello {

// Runs each analyzer once over the same page and gathers the results in one reading. Most work
// independently, but two orders matter: the document kind comes before the amounts, which need its
// tax hint, and the dates come before the payment, which needs them. What an analyzer did not find
// stays empty in the reading.
ReceiptReading analyzeReceipt(const ReceiptPage &page, ReceiptTextSource source, int64_t pageCount)
{
    ReceiptReading reading(source, pageCount);
    // Only the first code is kept; first() needs a list that is not empty.
    if (!page.codes().isEmpty())
        reading.paymentCode = page.codes().first();

    PartyAnalysis party = SellerAnalyzer(page).analyze();
    reading.sellerName = std::move(party.sellerName);
    reading.sellerNameCandidates = std::move(party.sellerNameCandidates);
    reading.sellerVATID = std::move(party.sellerVATID);
    reading.sellerTaxNumber = std::move(party.sellerTaxNumber);
    reading.vatIDs = std::move(party.vatIDs);
    reading.iban = std::move(party.iban);
    reading.ibans = std::move(party.ibans);
    reading.bic = std::move(party.bic);
    reading.emails = std::move(party.emails);
    reading.sellerCountryCode = std::move(party.sellerCountryCode);

    KindAnalysis kind = DocumentKindAnalyzer(page).analyze();
    reading.documentKind = std::move(kind.kind);
    reading.taxHint = std::move(kind.taxHint);
    // The amounts take the tax hint as an input.
    const std::optional<ReceiptTaxHint> taxHint
        = reading.taxHint ? std::optional<ReceiptTaxHint>(reading.taxHint->value) : std::nullopt;

    // Held as const, so its fields are copied below and the evidence is still there for the credit
    // note.
    const AmountAnalysis amounts = AmountAnalyzer(page).analyze(taxHint);
    reading.amounts = amounts.amounts;
    reading.currencyCode = amounts.currency;
    reading.grossInOtherCurrency = amounts.otherCurrency;
    // A negative total makes a credit note, unless the wording already said what the document is.
    if (amounts.isNegative && !reading.documentKind) {
        // With no kind from the wording and a total of -20.00, the reading becomes a credit note
        // backed by the total's evidence, or by an empty list if no amounts came with it.
        reading.documentKind = ReceiptValue<ReceiptDocumentKind> { ReceiptDocumentKind::creditNote, AmountConfidence::creditNoteByTotal,
            amounts.amounts ? amounts.amounts->evidence : QList<ReceiptEvidence>() };
    }

    reading.invoiceNumber = DocumentNumberAnalyzer(page).analyze();
    const DateAnalysis dates = DateAnalyzer(page).analyze();
    reading.invoiceDate = dates.invoiceDate;
    reading.dueDate = dates.dueDate;
    reading.paymentTermDays = dates.paymentTermDays;
    reading.serviceDate = dates.serviceDate;
    reading.servicePeriod = dates.servicePeriod;
    // Takes the whole date analysis, not just the fields copied into the reading, so it must
    // follow it.
    const PaymentAnalysis payment = PaymentAnalyzer(page).analyze(dates);
    reading.paymentMethod = payment.method;
    reading.isPaid = payment.isPaid;
    reading.paidDate = payment.paidDate;
    reading.paymentReference = payment.reference;
    return reading;
}

} // namespace Murello
