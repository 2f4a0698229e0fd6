// The set-up an invoice form runs once before it is first shown.
#include "invoices/InvoiceEditorSetup.h"

#include "company/CompanyDirectory.h"
#include "model/Invoice.h"
#include "numbering/issuing/InvoiceCorrectionService.h"
#include "store/ObjectContext.h"

CompanyProfile* InvoiceEditorSetup::companyOf(const Invoice& invoice, ObjectContext* context, CompanyProfile* fallback)
{
    if (context == nullptr)
        return fallback;
    CompanyProfile* profile = CompanyDirectory::profile(invoice, fallback, *context);
    return profile != nullptr ? profile : fallback;
}

void InvoiceEditorSetup::run(InvoiceEditorViewModel& model, ObjectContext* context, CompanyProfile* activeCompany)
{
    if (loadedSnapshot)
        return;

    if (existingInvoice == nullptr) {
        if (creditNoteSource != nullptr)
            model.setDocumentType(DocumentType::creditNote);
        else if (correctionSource != nullptr)
            model.setDocumentType(DocumentType::correction);
        else if (duplicateSource != nullptr)
            model.setDocumentType(duplicateSource->documentType());
        else if (newDocumentType)
            model.setDocumentType(*newDocumentType);
    }

    // A draft and every document written from another invoice belong to that invoice's company,
    // whichever company the window shows; saving them under the window's profile could move them.
    Invoice* owner = existingInvoice != nullptr ? existingInvoice
        : creditNoteSource != nullptr           ? creditNoteSource
        : correctionSource != nullptr           ? correctionSource
                                                : duplicateSource;
    documentCompany = owner != nullptr ? companyOf(*owner, context, activeCompany) : activeCompany;
    model.configure(context, documentCompany);

    if (existingInvoice != nullptr) {
        model.loadInvoice(*existingInvoice);
    } else if (creditNoteSource != nullptr) {
        if (creditsRemainder)
            model.prefillRemainderCreditNote(*creditNoteSource);
        else
            model.prefillCreditNote(*creditNoteSource);
    } else if (correctionSource != nullptr) {
        Invoice* basis = context != nullptr ? InvoiceCorrectionService::latestIssuedCorrection(*correctionSource, *context)
                                            : nullptr;
        model.prefillCorrection(*correctionSource, basis != nullptr ? *basis : *correctionSource);
    } else if (duplicateSource != nullptr) {
        model.prefillDuplicate(*duplicateSource);
    } else if (prefilledClient != nullptr) {
        model.setSelectedClient(prefilledClient);
    }

    showPurchaseOrderField = !model.purchaseOrderReference().isEmpty();
    showContractField = !model.contractReference().isEmpty();
    showQuoteReferenceField = !model.quoteReference().isEmpty();
    showOrderReferenceField = !model.orderConfirmationReference().isEmpty();
    showDiscountField = model.discountValue() > 0;
    loadedSnapshot = model.changeSnapshot();
}
