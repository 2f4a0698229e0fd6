// The entity Quote: a quote, with the data of its order confirmation and delivery notes.
#pragma once

#include "model/ManagedObject.h"

#include "numbering/vocabulary/DocumentLanguage.h"
#include "tax/CompanyCountry.h"

#include <optional>

class Client;
class QuoteLineItem;

#define TALLWICK_QUOTE_PROPERTIES(ATTR, TO_ONE, TO_MANY) \
    ATTR(Uuid, id, Id) \
    ATTR(OptUuid, companyID, CompanyID) \
    ATTR(Text, quoteNumber, QuoteNumber) \
    ATTR(Bool, numberNeedsConfirmation, NumberNeedsConfirmation) \
    ATTR(Text, statusRaw, StatusRaw) \
    ATTR(DateTime, quoteDate, QuoteDate) \
    ATTR(DateTime, validUntilDate, ValidUntilDate) \
    TO_ONE(client, Client, Client, quotes, Nullify) \
    ATTR(Text, clientNameSnapshot, ClientNameSnapshot) \
    ATTR(Text, clientAddressSnapshot, ClientAddressSnapshot) \
    ATTR(OptText, clientVATIDSnapshot, ClientVATIDSnapshot) \
    ATTR(OptText, languageCodeSnapshot, LanguageCodeSnapshot) \
    ATTR(Text, taxModeRaw, TaxModeRaw) \
    ATTR(OptText, flatRateSchemeRaw, FlatRateSchemeRaw) \
    ATTR(OptText, vatExemptionRaw, VatExemptionRaw) \
    ATTR(Bool, pricesIncludeVat, PricesIncludeVat) \
    ATTR(Double, discountValue, DiscountValue) \
    ATTR(Bool, discountIsPercentage, DiscountIsPercentage) \
    ATTR(OptText, discountLabel, DiscountLabel) \
    TO_MANY(lineItems, LineItems, QuoteLineItem, quote, Cascade) \
    ATTR(Double, netTotal, NetTotal) \
    ATTR(Double, vatTotal, VatTotal) \
    ATTR(Double, grossTotal, GrossTotal) \
    ATTR(OptText, headerNote, HeaderNote) \
    ATTR(OptText, footerNote, FooterNote) \
    ATTR(LargeData, pdfData, PdfData) \
    ATTR(OptUuid, convertedToInvoiceID, ConvertedToInvoiceID) \
    ATTR(DateTime, createdAt, CreatedAt) \
    ATTR(DateTime, updatedAt, UpdatedAt) \
    ATTR(OptDate, trashedAt, TrashedAt) \
    ATTR(OptText, orderConfirmationNumber, OrderConfirmationNumber) \
    ATTR(OptDate, orderConfirmationDate, OrderConfirmationDate) \
    ATTR(Bool, orderConfirmationNeedsConfirmation, OrderConfirmationNeedsConfirmation) \
    ATTR(OptText, orderConfirmationHeaderNote, OrderConfirmationHeaderNote) \
    ATTR(OptText, orderConfirmationFooterNote, OrderConfirmationFooterNote) \
    ATTR(LargeData, orderConfirmationArchiveData, OrderConfirmationArchiveData) \
    ATTR(OptText, purchaseOrderReference, PurchaseOrderReference) \
    ATTR(OptText, contractReference, ContractReference) \
    ATTR(OptDate, deliveryDate, DeliveryDate) \
    ATTR(OptText, deliveryAddressJSON, DeliveryAddressJSON) \
    ATTR(LargeData, deliveryNotesArchiveData, DeliveryNotesArchiveData) \
    ATTR(Bool, deliveryNotesNeedConfirmation, DeliveryNotesNeedConfirmation)

class Quote : public ManagedObject
{
    TALLWICK_ENTITY(Quote, TALLWICK_QUOTE_PROPERTIES)

public:
    // Whether the quote is written under the agricultural flat-rate scheme, from its stored tax mode
    // and scheme.
    bool appliesAgriculturalFlatRate(CompanyCountry companyCountry) const;
    // The flat-rate note of the quote's line rates; nothing unless the quote is written under the
    // scheme. Without a language, the interface language.
    std::optional<QString> flatRateNotes(CompanyCountry companyCountry, std::optional<DocumentLanguage> language) const;

protected:
    void awakeFromInsert() override;
};
