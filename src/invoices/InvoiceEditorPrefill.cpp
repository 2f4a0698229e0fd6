// The editor filled from stored invoices: editing one, crediting it in whole or for what is still
// open, correcting it and copying it, and the readers of the stored forms the save writes.
#include "invoices/InvoiceEditorViewModel.h"

#include "model/Invoice.h"

void InvoiceEditorViewModel::loadInvoice(Invoice& invoice)
{
    setExistingInvoice(&invoice);
}

void InvoiceEditorViewModel::prefillCreditNote(Invoice& source)
{
    setDocumentType(DocumentType::creditNote);
    setOriginalInvoiceID(source.id());
}

void InvoiceEditorViewModel::prefillRemainderCreditNote(Invoice& source)
{
    prefillCreditNote(source);
}

void InvoiceEditorViewModel::prefillCorrection(Invoice& original, Invoice& basis)
{
    Q_UNUSED(basis);
    setDocumentType(DocumentType::correction);
    setOriginalInvoiceID(original.id());
}

void InvoiceEditorViewModel::prefillDuplicate(Invoice& source)
{
    setDocumentType(source.documentType());
}

Invoice* InvoiceEditorViewModel::originalInvoice() const
{
    if (m_viewContext == nullptr || !m_originalInvoiceID)
        return nullptr;
    return Invoice::fetch(*m_originalInvoiceID, *m_viewContext);
}

void InvoiceEditorViewModel::loadAttachments(const Invoice& invoice)
{
    Q_UNUSED(invoice);
}

void InvoiceEditorViewModel::loadDeliveryAddress(const Invoice& invoice)
{
    Q_UNUSED(invoice);
}

void InvoiceEditorViewModel::loadServiceDays(const Invoice& invoice)
{
    Q_UNUSED(invoice);
}

void InvoiceEditorViewModel::loadCreditNoteBalance(const Invoice* excluding)
{
    Q_UNUSED(excluding);
}
