// What became of the original of a correction.
#include "payments/CorrectionOutcome.h"

#include "payments/InvoicePaymentLedger.h"

#include "einvoice/amounts/EInvoiceAmounts.h"
#include "model/Invoice.h"
#include "numbering/vocabulary/DocumentStatus.h"

// Finds the original of a correction and turns its stored status into an outcome. Each missing
// link on the way, such as the type, the context, the ID or the original itself, ends as open.
CorrectionOutcome CorrectionOutcome::forCorrection(const Invoice& correction)
{
    if (correction.storedDocumentType() != DocumentType::correction)
        return open();
    ObjectContext* context = correction.managedObjectContext();
    const std::optional<QUuid> originalID = correction.originalInvoiceID();
    if (!context || !originalID)
        return open();
    const Invoice* original = Invoice::fetch(*originalID, *context);
    if (!original || original->isDeleted())
        return open();

    // A status that cannot be read counts as draft and so falls through to open.
    switch (DocumentStatus::fromRawValue(original->statusRaw()).value_or(DocumentStatus::draft)) {
    case DocumentStatus::paid: {
        const InvoicePaymentLedger ledger(*original, EInvoiceAmounts::forInvoice(*original));
        return paid(original->displayNumber(), ledger.settledDate());
    }
    case DocumentStatus::cancelled: {
        std::optional<QString> cancellationNumber;
        if (const std::optional<QUuid> cancellationID = original->cancelledByInvoiceID()) {
            const Invoice* cancellation = Invoice::fetch(*cancellationID, *context);
            // A cancellation that is missing or in the trash only loses its number; the outcome
            // stays cancelled.
            if (cancellation && !cancellation->isTrashed())
                cancellationNumber = cancellation->displayNumber();
        }
        return cancelled(original->displayNumber(), cancellationNumber);
    }
    default:
        return open();
    }
}
