// Reads an OASIS UBL 2.1 Invoice or CreditNote into the model.
#pragma once

#include "einvoice_reading/EInvoiceDocument.h"
#include "einvoice_reading/XMLTreeNode.h"

// Every function reads the tree through the node queries and never fails: what is missing or does
// not parse leaves its field absent. A credit note differs only in three element names.
class UBLMapper
{
public:
    // "Invoice" or "CreditNote" in a UBL namespace or in none.
    static bool isUBLRoot(const XMLTreeNode& root);
    static EInvoiceDocument map(const XMLTreeNode& root);

    // The first ten characters as year-month-day; a time and zone after them are cut off.
    static EInvoiceDocument::Day parseDate(const std::optional<QString>& text);

    static EInvoiceDocument::Party party(const XMLTreeNode& element);
    static EInvoiceDocument::Address address(const XMLTreeNode& element);
    static EInvoiceDocument::AllowanceCharge allowanceCharge(const XMLTreeNode& element);
    // The value of the party's first identifier with scheme SEPA (any case).
    static EInvoiceDocument::Text sepaCreditorID(const std::optional<EInvoiceDocument::Party>& party);
    static EInvoiceDocument::Line line(const XMLTreeNode& element, bool isCreditNote);
};
