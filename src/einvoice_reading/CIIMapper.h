// Reads a UN/CEFACT Cross Industry Invoice, or a first-version ZUGFeRD document, into the model.
#pragma once

#include "einvoice_reading/EInvoiceDocument.h"
#include "einvoice_reading/XMLTreeNode.h"

// Both syntaxes share one structure and differ in some element names, which the vocabulary holds.
// Every function reads the tree through the node queries and never fails: what is missing or does
// not parse leaves its field absent.
class CIIMapper
{
public:
    struct Vocabulary
    {
        QString transaction;
        QString agreement;
        QString delivery;
        QString settlement;
        QString headerSummation;
        QString lineAgreement;
        QString lineDelivery;
        QString lineSettlement;
        QString lineSummation;
        QString rate;
        QString referenceID;
        static Vocabulary cii();
        static Vocabulary zugferd1();
    };

    // The root "CrossIndustryInvoice" or "CrossIndustryDocument".
    static EInvoiceDocument map(const XMLTreeNode& root);

    // Dates: a "DateTimeString" or "DateString" child with its format, or the element's own text.
    static EInvoiceDocument::Day date(const XMLTreeNode* element);
    // Format 102 (CCYYMMDD), 610 (CCYYMM) or 616 (CCYYWW, the Monday of that ISO week).
    static EInvoiceDocument::Day parseDate(const QString& value, const QString& format);

    static EInvoiceDocument::Party party(const XMLTreeNode& element);
    static EInvoiceDocument::Address address(const XMLTreeNode& element);
    static std::optional<EInvoiceDocument::PaymentInstructions> payment(const XMLTreeNode& settlement, bool isZUGFeRD1);
    static EInvoiceDocument::AllowanceCharge allowanceCharge(const XMLTreeNode& element, const Vocabulary& vocabulary);
    static EInvoiceDocument::Line line(const XMLTreeNode& element, const Vocabulary& vocabulary);
};
