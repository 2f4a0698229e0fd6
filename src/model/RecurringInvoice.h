// The entity RecurringInvoice: a template from which invoices are generated at intervals.
#pragma once

#include "model/DocumentAttributes.h"
#include "model/RecurringLineItemTemplate.h"

#include "store/ManagedObject.h"
#include "tax/CompanyCountry.h"
#include "tax/OperationNature.h"

#include <optional>

class Client;
class Invoice;

#define TALLWICK_RECURRING_INVOICE_PROPERTIES(ATTR, TO_ONE, TO_MANY) \
    ATTR(Uuid, id, Id) \
    ATTR(OptUuid, companyID, CompanyID) \
    ATTR(Text, name, Name) \
    ATTR(Bool, isActive, IsActive) \
    ATTR(Bool, activeInCompany, ActiveInCompany) \
    TO_ONE(client, Client, Client, recurringInvoices, Nullify) \
    ATTR(Text, intervalRaw, IntervalRaw) \
    ATTR(DateTime, startDate, StartDate) \
    ATTR(OptDate, endDate, EndDate) \
    ATTR(DateTime, nextGenerationDate, NextGenerationDate) \
    TALLWICK_DOCUMENT_TAX_MODE_ATTRIBUTES(ATTR) \
    TALLWICK_DOCUMENT_DISCOUNT_ATTRIBUTES(ATTR) \
    ATTR(Int32, paymentTermDays, PaymentTermDays) \
    ATTR(Double, skontoPercent, SkontoPercent) \
    ATTR(Int32, skontoDays, SkontoDays) \
    ATTR(Double, skonto2Percent, Skonto2Percent) \
    ATTR(Int32, skonto2Days, Skonto2Days) \
    ATTR(Data, lineItemsJSON, LineItemsJSON) \
    ATTR(OptText, headerNote, HeaderNote) \
    ATTR(OptText, footerNote, FooterNote) \
    ATTR(Bool, autoSend, AutoSend) \
    ATTR(Bool, useDirectDebit, UseDirectDebit) \
    ATTR(Text, servicePeriodModeRaw, ServicePeriodModeRaw) \
    ATTR(Int32, leadDays, LeadDays) \
    ATTR(OptText, purchaseOrderReference, PurchaseOrderReference) \
    ATTR(OptText, contractReference, ContractReference) \
    ATTR(OptText, deliveryAddressJSON, DeliveryAddressJSON) \
    ATTR(OptText, operationNatureRaw, OperationNatureRaw) \
    TO_MANY(generatedInvoices, GeneratedInvoices, Invoice, recurringInvoice, Nullify) \
    ATTR(DateTime, createdAt, CreatedAt) \
    ATTR(DateTime, updatedAt, UpdatedAt)

class RecurringInvoice : public ManagedObject
{
    TALLWICK_ENTITY(RecurringInvoice, TALLWICK_RECURRING_INVOICE_PROPERTIES)

public:
    // The stored template lines; empty or unreadable data reads as no lines.
    QList<RecurringLineItemTemplate> lineItemTemplates() const;
    // Stores the lines as JSON; empty data when they cannot be encoded.
    void setLineItemTemplates(const QList<RecurringLineItemTemplate>& lines);
    // Writes the active flag where the template's company reads it: `isActive` for the main company;
    // for a further company `activeInCompany`, with `isActive` switched off.
    void setEffectiveIsActive(bool active);

    // Whether the template is written under the agricultural flat-rate scheme, from its stored tax
    // mode and scheme.
    bool appliesAgriculturalFlatRate(CompanyCountry companyCountry) const;
    // From `operationNatureRaw`; absent or unknown reads as nothing. Writing nothing clears it.
    std::optional<OperationNature> operationNature() const;
    void setOperationNature(std::optional<OperationNature> nature);

protected:
    void awakeFromInsert() override;
};
