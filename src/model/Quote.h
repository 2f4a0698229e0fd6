// The entity Quote: a quote, with the data of its order confirmation and delivery notes.
#pragma once

#include "model/DocumentAttributes.h"
#include "model/QuoteStatus.h"

#include "numbering/vocabulary/DocumentLanguage.h"
#include "store/ManagedObject.h"
#include "tax/CompanyCountry.h"
#include "tax/DocumentTotals.h"
#include "tax/TaxMode.h"

#include <QList>
#include <QStringList>

#include <optional>

class Client;
class CompanyScope;
class Invoice;
class ObjectContext;
class QuoteLineItem;

#define TALLWICK_QUOTE_PROPERTIES(ATTR, TO_ONE, TO_MANY) \
    ATTR(Uuid, id, Id) \
    ATTR(OptUuid, companyID, CompanyID) \
    ATTR(Text, quoteNumber, QuoteNumber) \
    ATTR(Bool, numberNeedsConfirmation, NumberNeedsConfirmation) \
    ATTR(OptInt32, numberPeriod, NumberPeriod) \
    ATTR(Text, statusRaw, StatusRaw) \
    ATTR(DateTime, quoteDate, QuoteDate) \
    ATTR(DateTime, validUntilDate, ValidUntilDate) \
    TO_ONE(client, Client, Client, quotes, Nullify) \
    ATTR(Text, clientNameSnapshot, ClientNameSnapshot) \
    ATTR(Text, clientAddressSnapshot, ClientAddressSnapshot) \
    ATTR(OptText, clientVATIDSnapshot, ClientVATIDSnapshot) \
    ATTR(OptText, languageCodeSnapshot, LanguageCodeSnapshot) \
    TALLWICK_DOCUMENT_TAX_MODE_ATTRIBUTES(ATTR) \
    TALLWICK_DOCUMENT_DISCOUNT_ATTRIBUTES(ATTR) \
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
    // The document discount as the order confirmation applies it.
    struct Discount
    {
        bool isPercentage = false;
        double value = 0;
        bool operator==(const Discount&) const = default;
    };

    // ---- Lines and raw values -------------------------------------------------------------------
    // The lines by ascending `position`; equal positions keep the relationship's order.
    QList<QuoteLineItem*> sortedLineItems() const;
    // `statusRaw` as a status; none when missing or unreadable.
    std::optional<QuoteStatus> status() const;
    void setTaxMode(TaxMode mode);

    // ---- State ----------------------------------------------------------------------------------
    bool isTrashed() const { return trashedAt().has_value(); }
    bool isConverted() const { return convertedToInvoiceID().has_value(); }
    // The number as stored (not trimmed), else "Nr. folgt".
    QString displayNumber() const;
    // Only a stored "sent" quote expires, from the local calendar day after its last valid day.
    bool isExpired(const Date& on) const;
    // An order-confirmation number is set or order confirmations are archived.
    bool hasOrderConfirmation() const;

    // ---- Texts and references -------------------------------------------------------------------
    // A standard line with category "E" on a quote in the regular (or an unreadable) tax mode.
    bool hasTaxExemptLines() const;
    // The exemption the exempt lines need: a free text as stored, a reason's legal text in the language.
    std::optional<QString> exemptionNoteText(std::optional<DocumentLanguage> language) const;
    // The stored references trimmed; none when missing or blank.
    std::optional<QString> purchaseOrderReferenceText() const;
    std::optional<QString> contractReferenceText() const;
    // The contract reference a new invoice made from the quote takes over: the quote's own, else
    // that of the newest live invoice made from it that has one.
    std::optional<QString> inheritedContractReference(ObjectContext& context) const;
    // Takes the contract reference of an ordinary, deposit or final invoice made from this quote
    // when the quote has none. Does not save.
    bool adoptContractReference(const Invoice& invoice);

    // ---- Line selections ------------------------------------------------------------------------
    // The lines the client ordered, of any item type.
    QList<QuoteLineItem*> orderedLineItems() const;
    // The ordered standard lines.
    QList<QuoteLineItem*> billableLineItems() const;
    QList<QuoteLineItem*> openBillableLineItems() const;
    QList<QuoteLineItem*> invoicedBillableLineItems() const;
    bool hasUnorderedLines() const;
    bool hasLaborCostLines() const;
    bool hasOrderedLaborCostLines() const;

    // ---- Totals ---------------------------------------------------------------------------------
    // Per exact rate, the unrounded net of the lines after their own discounts; every line makes
    // its rate appear, a line without amount adds 0.
    static QList<DocumentTotals::RateAmount> rateNets(const QList<QuoteLineItem*>& lines);
    DocumentTotals computedTotals() const;
    // A fixed discount is dropped once a standard line is not ordered; a percentage stays.
    Discount orderConfirmationDiscount() const;
    DocumentTotals orderConfirmationDocumentTotals() const;
    QList<DocumentTotals::RateAmount> laborCostNetByRate() const;
    // The labour cost of the ordered lines after their share of the discount, rounded to cents.
    double orderConfirmationLaborCost() const;

    // ---- Lookups and links (never save; a failed fetch counts as nothing found) ------------------
    static Quote* fetch(const QUuid& id, ObjectContext& context);
    // Every status counts, drafts and trashed quotes included; exact comparison.
    static bool numberExists(const QString& number, const CompanyScope& company, ObjectContext& context);
    // The numbers more than one issued quote of the company carries (trashed ones count), sorted.
    static QStringList duplicateNumbers(const CompanyScope& company, ObjectContext& context);
    // The invoices that billed lines of the quote, oldest first.
    QList<Invoice*> partialInvoices(ObjectContext& context) const;
    bool hasLinkedInvoices(ObjectContext& context) const;
    // The live deposit invoices of the quote that are not cancelled.
    QList<Invoice*> depositInvoices(ObjectContext& context) const;
    double depositGrossTotal(ObjectContext& context) const;
    // Accepted, with an order confirmation or with linked invoices: the editor refuses to save.
    bool isLocked(ObjectContext& context) const;
    // Sets the status when the manual change is allowed. Does not save.
    bool setStatus(QuoteStatus target, ObjectContext& context);

    // Whether the quote is written under the agricultural flat-rate scheme, from its stored tax mode
    // and scheme.
    bool appliesAgriculturalFlatRate(CompanyCountry companyCountry) const;
    // The flat-rate note of the quote's line rates; nothing unless the quote is written under the
    // scheme. Without a language, the interface language.
    std::optional<QString> flatRateNotes(CompanyCountry companyCountry, std::optional<DocumentLanguage> language) const;

protected:
    void awakeFromInsert() override;
};
