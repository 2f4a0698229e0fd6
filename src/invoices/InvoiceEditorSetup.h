// The one set-up of an invoice form before it is first shown: the document type, the company the
// document belongs to, one prefill by the source the form was opened with, the optional fields to
// show and the change snapshot.
#pragma once

#include "invoices/InvoiceEditorViewModel.h"

#include "numbering/vocabulary/DocumentType.h"

#include <optional>

class Client;
class CompanyProfile;
class Invoice;
class ObjectContext;

class InvoiceEditorSetup
{
public:
    // What the form was opened with; when several are set the first in this order wins.
    Invoice* existingInvoice = nullptr;
    Invoice* creditNoteSource = nullptr;
    // With `creditNoteSource`: credit only what is still open.
    bool creditsRemainder = false;
    Invoice* correctionSource = nullptr;
    Invoice* duplicateSource = nullptr;
    std::optional<DocumentType> newDocumentType;
    Client* prefilledClient = nullptr;

    // ---- Set by `run` ----------------------------------------------------------------------------
    // Present once the set-up ran; the unsaved-changes check compares with it.
    std::optional<InvoiceEditorViewModel::Snapshot> loadedSnapshot;
    // The profile the document is edited and saved with.
    CompanyProfile* documentCompany = nullptr;
    bool showPurchaseOrderField = false;
    bool showContractField = false;
    bool showQuoteReferenceField = false;
    bool showOrderReferenceField = false;
    bool showDiscountField = false;

    // Runs once per form; a second call (the form shown again) changes nothing. The active
    // company's profile serves a new document without source; a draft and a document written from
    // a source invoice take the profile of that invoice's own company.
    void run(InvoiceEditorViewModel& model, ObjectContext* context, CompanyProfile* activeCompany);

    // The profile of the company an invoice belongs to; the fallback when it cannot be found.
    static CompanyProfile* companyOf(const Invoice& invoice, ObjectContext* context, CompanyProfile* fallback);
};
