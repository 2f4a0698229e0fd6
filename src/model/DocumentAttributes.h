// The attributes that several document entities store alike, declared once for their property lists.
#pragma once

// How a document is taxed and whether its prices are entered gross: invoices, quotes and recurring
// templates.
#define TALLWICK_DOCUMENT_TAX_MODE_ATTRIBUTES(ATTR) \
    ATTR(Text, taxModeRaw, TaxModeRaw) \
    ATTR(OptText, flatRateSchemeRaw, FlatRateSchemeRaw) \
    ATTR(OptText, vatExemptionRaw, VatExemptionRaw) \
    ATTR(Bool, pricesIncludeVat, PricesIncludeVat)

// The discount on a document's whole amount: invoices, quotes and recurring templates.
#define TALLWICK_DOCUMENT_DISCOUNT_ATTRIBUTES(ATTR) \
    ATTR(Double, discountValue, DiscountValue) \
    ATTR(Bool, discountIsPercentage, DiscountIsPercentage) \
    ATTR(OptText, discountLabel, DiscountLabel)

// The priced position that invoices and quotes store alike; each line entity adds its own
// attributes and its document after these.
#define TALLWICK_PRICED_LINE_ATTRIBUTES(ATTR) \
    ATTR(Uuid, id, Id) \
    ATTR(Int32, position, Position) \
    ATTR(Text, name, Name) \
    ATTR(OptText, itemDescription, ItemDescription) \
    ATTR(Text, unit, Unit) \
    ATTR(Double, quantity, Quantity) \
    ATTR(Double, unitPrice, UnitPrice) \
    ATTR(Double, vatRate, VatRate) \
    ATTR(OptText, vatCategoryRaw, VatCategoryRaw) \
    ATTR(Double, discountValue, DiscountValue) \
    ATTR(Bool, discountIsPercentage, DiscountIsPercentage) \
    ATTR(Bool, isLaborCost, IsLaborCost)
