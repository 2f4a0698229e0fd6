// The UBL mapping: header and references, parties, payment, allowances, taxes, totals and lines.
#include "einvoice_reading/UBLMapper.h"

#include "einvoice_reading/MappingValues.h"

namespace {

using Document = EInvoiceDocument;

// An empty path makes callers read the node they already hold, as line() does with a quantity
// whose unitCode it needs too. Absent text and text that is no number give the same result, so a
// caller can't tell them apart.
std::optional<Decimal> ublDecimal(const XMLTreeNode& node, XMLPath path)
{
    const auto text = node.text(path);
    return text ? parseDecimal(*text) : std::nullopt;
}

// Stricter than Qt's own conversion: one leading plus and ASCII digits, nothing else. "07" and
// "+07" give 7, while an empty piece, "+", "-7" and "7 " are absent.
std::optional<qint64> ublInteger(const QString& piece)
{
    QStringView digits(piece);
    if (digits.startsWith(u'+'))
        digits = digits.mid(1);
    // Eighteen digits reach at most 999,999,999,999,999,999, well below the qint64 limit of about
    // 9.22 * 10^18, so the loop below can't overflow. The plus is already gone and doesn't count,
    // but leading zeros do.
    if (digits.isEmpty() || digits.size() > 18)
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : digits) {
        // QChar::isDigit would also accept digits of other scripts, for which subtracting '0'
        // gives a wrong value.
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

} // namespace

bool UBLMapper::isUBLRoot(const XMLTreeNode& root)
{
    // The namespace is compared by its common prefix, so the ending that names the document schema
    // and its version doesn't matter. The element name has to match in case as well.
    return (root.name() == u"Invoice" || root.name() == u"CreditNote")
        && (root.namespaceURI().isEmpty()
            || root.namespaceURI().startsWith(QLatin1String("urn:oasis:names:specification:ubl:schema:xsd:")));
}

Document::Day UBLMapper::parseDate(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    // Trimmed before the cut, since leading white space or a line break would use up some of the
    // ten characters. The cut has to come before the split: "2024-03-15-05:00" would otherwise
    // fall into four pieces and be refused, whereas now it gives 2024, 03 and 15.
    const QString value = text->trimmed().left(10);
    const QStringList pieces = value.split(u'-', Qt::SkipEmptyParts);
    // A date without hyphens, such as "20240315", is a single piece and stays absent.
    if (pieces.size() != 3)
        return std::nullopt;
    const auto year = ublInteger(pieces.at(0));
    const auto month = ublInteger(pieces.at(1));
    const auto day = ublInteger(pieces.at(2));
    if (!year || !month || !day)
        return std::nullopt;
    return Document::calendarDate(year, month, day);
}

// Parties ----------------------------------------------------------------------------------------

Document::Address UBLMapper::address(const XMLTreeNode& element)
{
    // The result is returned even when none of its elements exist. A caller for whom an empty
    // address matters has to ask isEmpty(), as readDelivery does.
    Document::Address result;
    result.line1 = element.normalizedText({ u"StreetName" });
    result.line2 = element.normalizedText({ u"AdditionalStreetName" });
    result.line3 = element.normalizedText({ u"AddressLine", u"Line" });
    result.city = element.normalizedText({ u"CityName" });
    result.postalCode = element.normalizedText({ u"PostalZone" });
    result.subdivision = element.text({ u"CountrySubentity" });
    result.countryCode = element.text({ u"Country", u"IdentificationCode" });
    return result;
}

// Serves all four roles: readParties hands over the inner Party element for seller and buyer, but
// the role's own element for payee and tax representative. The identifiers gathered here are what
// sepaCreditorID searches later.
Document::Party UBLMapper::party(const XMLTreeNode& element)
{
    Document::Party result;
    result.electronicAddress = MappingValues::identifier(element.first({ u"EndpointID" }));
    for (const XMLTreeNode* identification : element.all({ u"PartyIdentification" })) {
        if (auto id = MappingValues::identifier(identification->first({ u"ID" })))
            result.identifiers.append(*id);
    }
    const auto registrationName = element.normalizedText({ u"PartyLegalEntity", u"RegistrationName" });
    const auto partyName = element.normalizedText({ u"PartyName", u"Name" });
    // The registered name wins, and the party name becomes the trading name only beside it. With
    // registration name A and party name B the result is A trading as B; with B alone, B is the
    // name and the trading name stays absent.
    if (registrationName) {
        result.name = registrationName;
        result.tradingName = partyName;
    } else {
        result.name = partyName;
    }
    if (const XMLTreeNode* postal = element.first({ u"PostalAddress" }))
        result.address = address(*postal);
    for (const XMLTreeNode* scheme : element.all({ u"PartyTaxScheme" })) {
        const auto companyID = scheme->text({ u"CompanyID" });
        // A scheme without a CompanyID is passed over, so it can't clear a number read from an
        // earlier one.
        if (!companyID)
            continue;
        // VAT is matched in any case. Every other scheme, and one that names no ID, supplies the
        // tax registration instead. Of several schemes of the same kind the last one counts.
        if (scheme->text({ u"TaxScheme", u"ID" }).value_or(QString()).toUpper() == u"VAT")
            result.vatID = companyID;
        else
            result.taxRegistrationID = companyID;
    }
    result.legalRegistrationID = MappingValues::identifier(element.first({ u"PartyLegalEntity", u"CompanyID" }));
    result.additionalLegalInfo = element.text({ u"PartyLegalEntity", u"CompanyLegalForm" });
    if (const XMLTreeNode* contact = element.first({ u"Contact" })) {
        Document::Contact value { contact->normalizedText({ u"Name" }), contact->text({ u"Telephone" }),
            contact->text({ u"ElectronicMail" }) };
        // An empty Contact element leaves the contact absent, so a contact that is present has at
        // least one of its three values.
        if (value.name || value.phone || value.email)
            result.contact = value;
    }
    return result;
}

// Takes an optional party so that readPayment can ask for the payee without checking whether there
// is one, and go on to the seller when nothing comes back. Identifiers without a scheme never
// match.
Document::Text UBLMapper::sepaCreditorID(const std::optional<Document::Party>& party)
{
    if (!party)
        return std::nullopt;
    for (const auto& identifier : party->identifiers) {
        if (identifier.schemeID && identifier.schemeID->toUpper() == u"SEPA")
            return identifier.value;
    }
    return std::nullopt;
}

// Allowances and charges -------------------------------------------------------------------------

Document::AllowanceCharge UBLMapper::allowanceCharge(const XMLTreeNode& element)
{
    // Used for the document's own allowances and charges by map() and for those of a line by
    // line(). Both then pick the target list by isCharge.
    Document::AllowanceCharge result;
    const auto indicator = element.text({ u"ChargeIndicator" });
    // Without a ChargeIndicator the entry counts as an allowance.
    result.isCharge = indicator && MappingValues::isTrue(*indicator);
    result.reasonCode = element.text({ u"AllowanceChargeReasonCode" });
    result.reason = element.text({ u"AllowanceChargeReason" });
    // Percent, amount and base are taken as written; none is calculated from the others, so any of
    // them can be absent.
    result.percent = ublDecimal(element, { u"MultiplierFactorNumeric" });
    result.amount = ublDecimal(element, { u"Amount" });
    result.baseAmount = ublDecimal(element, { u"BaseAmount" });
    result.vatCategory = element.text({ u"TaxCategory", u"ID" });
    result.vatRate = ublDecimal(element, { u"TaxCategory", u"Percent" });
    return result;
}

// Lines ------------------------------------------------------------------------------------------

Document::Line UBLMapper::line(const XMLTreeNode& element, bool isCreditNote)
{
    Document::Line result;
    result.lineID = element.text({ u"ID" });
    result.note = element.text({ u"Note" });
    // Only the quantity element that belongs to the document kind is looked up: an
    // InvoicedQuantity inside a credit note line leaves quantity and unit absent.
    if (const XMLTreeNode* quantity = element.first({ isCreditNote ? u"CreditedQuantity" : u"InvoicedQuantity" })) {
        result.quantity = ublDecimal(*quantity, {});
        result.unitCode = quantity->attribute(u"unitCode");
    }
    result.lineTotal = ublDecimal(element, { u"LineExtensionAmount" });
    result.accountingCost = element.text({ u"AccountingCost" });
    result.orderLineReference = element.text({ u"OrderLineReference", u"LineID" });
    if (const XMLTreeNode* invoicePeriod = element.first({ u"InvoicePeriod" })) {
        Document::Period value { parseDate(invoicePeriod->text({ u"StartDate" })),
            parseDate(invoicePeriod->text({ u"EndDate" })) };
        // One end is enough, so code using the period has to expect a missing start or a missing
        // end.
        if (value.start || value.end)
            result.period = value;
    }
    if (const XMLTreeNode* reference = element.first({ u"DocumentReference" })) {
        // The text is checked first because it is dereferenced to build the identifier, which
        // needs a value. The scheme may be missing.
        if (const XMLTreeNode* id = reference->first({ u"ID" }); id && id->text())
            result.objectID = Document::IdentifierValue { *id->text(), id->attribute(u"schemeID") };
    }
    for (const XMLTreeNode* entry : element.all({ u"AllowanceCharge" })) {
        auto value = allowanceCharge(*entry);
        (value.isCharge ? result.charges : result.allowances).append(value);
    }
    if (const XMLTreeNode* itemElement = element.first({ u"Item" })) {
        auto& item = result.item;
        item.description = itemElement->text({ u"Description" });
        item.name = itemElement->text({ u"Name" });
        item.buyerAssignedID = itemElement->text({ u"BuyersItemIdentification", u"ID" });
        item.sellerAssignedID = itemElement->text({ u"SellersItemIdentification", u"ID" });
        item.standardID = MappingValues::identifier(itemElement->first({ u"StandardItemIdentification", u"ID" }));
        item.originCountryCode = itemElement->text({ u"OriginCountry", u"IdentificationCode" });
        for (const XMLTreeNode* classification : itemElement->all({ u"CommodityClassification" })) {
            // The scheme of a classification code stands in the attribute listID, so its name is
            // passed along here, unlike for the other identifiers.
            if (auto code = MappingValues::identifier(classification->first({ u"ItemClassificationCode" }), u"listID"))
                item.classifications.append(*code);
        }
        // The VAT category and rate stand inside Item in the XML but belong to the line in the
        // model. A line without an Item therefore has neither.
        result.vat.categoryCode = itemElement->text({ u"ClassifiedTaxCategory", u"ID" });
        result.vat.rate = ublDecimal(*itemElement, { u"ClassifiedTaxCategory", u"Percent" });
        for (const XMLTreeNode* property : itemElement->all({ u"AdditionalItemProperty" })) {
            const auto name = property->text({ u"Name" });
            const auto value = property->text({ u"Value" });
            // An attribute needs both halves; a name without a value, or the reverse, is dropped.
            if (name && value) {
                Document::Line::ItemAttribute attribute;
                attribute.name = *name;
                attribute.value = *value;
                item.attributes.append(attribute);
            }
        }
    }
    if (const XMLTreeNode* price = element.first({ u"Price" })) {
        result.price.netPrice = ublDecimal(*price, { u"PriceAmount" });
        if (const XMLTreeNode* base = price->first({ u"BaseQuantity" })) {
            // The price holds for this quantity, not always for one unit: a PriceAmount of 12.50
            // with a BaseQuantity of 100 means 12.50 per hundred. Nothing is divided here, so a
            // user of netPrice has to take the base quantity into account.
            result.price.baseQuantity = ublDecimal(*base, {});
            result.price.baseQuantityUnit = base->attribute(u"unitCode");
        }
        for (const XMLTreeNode* entry : price->all({ u"AllowanceCharge" })) {
            const auto indicator = entry->text({ u"ChargeIndicator" });
            // Only allowances describe the step from gross to net price; a charge at this place is
            // ignored.
            if (indicator && MappingValues::isTrue(*indicator))
                continue;
            // With a BaseAmount of 100, an Amount of 10 and a PriceAmount of 90, the gross price
            // is 100, the discount 10 and the net price 90, each read and not calculated. Of
            // several allowances the last one counts.
            result.price.priceDiscount = ublDecimal(*entry, { u"Amount" });
            result.price.grossPrice = ublDecimal(*entry, { u"BaseAmount" });
        }
    }
    return result;
}

// The document -----------------------------------------------------------------------------------

namespace {

// Profile, number, dates, currencies, accounting cost and buyer reference. The due date falls back
// to the first payment means that gives one.
void readHeaderValues(Document& document, const XMLTreeNode& root, bool creditNote)
{
    document.customizationID = root.text({ u"CustomizationID" });
    document.businessProcessID = root.text({ u"ProfileID" });
    // Works on the customization ID, so that has to be read first.
    document.profile = EInvoiceProfile::detect(document.customizationID);
    document.number = root.text({ u"ID" });
    document.issueDate = UBLMapper::parseDate(root.text({ u"IssueDate" }));
    document.typeCode = root.text({ creditNote ? u"CreditNoteTypeCode" : u"InvoiceTypeCode" });
    document.taxPointDate = UBLMapper::parseDate(root.text({ u"TaxPointDate" }));
    document.currencyCode = root.text({ u"DocumentCurrencyCode" });
    document.taxCurrencyCode = root.text({ u"TaxCurrencyCode" });
    document.accountingCost = root.text({ u"AccountingCost" });
    document.buyerReference = root.text({ u"BuyerReference" });
    document.dueDate = UBLMapper::parseDate(root.text({ u"DueDate" }));
    // UBL 2.1 gives a CreditNote no DueDate of its own, so its due date comes from the payment
    // means. The fallback also applies when a DueDate is there but doesn't parse.
    if (!document.dueDate) {
        for (const XMLTreeNode* means : root.all({ u"PaymentMeans" })) {
            // The assignment inside the condition is intended: a date that doesn't parse leaves
            // the field absent and the search goes on with the next payment means.
            if ((document.dueDate = UBLMapper::parseDate(means->text({ u"PaymentDueDate" }))))
                break;
        }
    }
}

// A note that begins "#CODE#" carries its subject code there; the German payment-term notes
// "#SKONTO#" and "#VERZUG#" stay whole.
Document::Note subjectNote(const QString& text)
{
    Document::Note value;
    value.text = text;
    // The search starts at index 1 to skip the leading '#'; the result is -1 when there is no
    // second one, which the check for second > 0 refuses.
    const qsizetype second = text.indexOf(u'#', 1);
    if (text.startsWith(u'#') && text.size() >= 2 && second > 0 && !text.startsWith(QLatin1String("#SKONTO#"))
        && !text.startsWith(QLatin1String("#VERZUG#"))) {
        // For "#AAI#Goods returned" the second '#' is at index 4, so the code is the three
        // characters "AAI" and the text "Goods returned". In "##Text" the code is empty and stays
        // absent, though the text still becomes "Text".
        const QString code = text.mid(1, second - 1);
        if (!code.isEmpty())
            value.subjectCode = code;
        const QString rest = text.mid(second + 1).trimmed();
        // A note made up of the code alone, such as "#AAI#", keeps its whole text, so a note isn't
        // left blank.
        if (!rest.isEmpty())
            value.text = rest;
    }
    return value;
}

// An additional document reference: an invoiced object by its type code, else an attachment.
void readAdditionalReference(Document& document, const XMLTreeNode& reference)
{
    const auto typeCode = reference.text({ u"DocumentTypeCode" });
    const auto id = reference.text({ u"ID" });
    // An absent type code doesn't equal "130", so such a reference is treated as an attachment.
    if (typeCode == u"130") {
        document.invoicedObjectID = id;
        return;
    }
    Document::Attachment attachment;
    attachment.documentID = id;
    attachment.description = reference.text({ u"DocumentDescription" });
    if (const XMLTreeNode* attached = reference.first({ u"Attachment" })) {
        if (const XMLTreeNode* binary = attached->first({ u"EmbeddedDocumentBinaryObject" }))
            MappingValues::readEmbeddedBinary(attachment, *binary);
        attachment.externalURL = attached->text({ u"ExternalReference", u"URI" });
    }
    // Reached without an Attachment element too: a reference that has just an ID or a description
    // is still handed on.
    MappingValues::addAttachment(document, attachment);
}

// The invoice period, the order, the preceding invoices and the other documents referred to.
void readPeriodAndReferences(Document& document, const XMLTreeNode& root)
{
    if (const XMLTreeNode* invoicePeriod = root.first({ u"InvoicePeriod" })) {
        Document::Period value { UBLMapper::parseDate(invoicePeriod->text({ u"StartDate" })),
            UBLMapper::parseDate(invoicePeriod->text({ u"EndDate" })) };
        if (value.start || value.end)
            document.billingPeriod = value;
        // Read whether or not the period has dates, so the code can be present while billingPeriod
        // is absent.
        document.taxPointDateCode = invoicePeriod->text({ u"DescriptionCode" });
    }
    if (const XMLTreeNode* order = root.first({ u"OrderReference" })) {
        document.orderReference = order->text({ u"ID" });
        document.salesOrderReference = order->text({ u"SalesOrderID" });
    }
    for (const XMLTreeNode* billing : root.all({ u"BillingReference" })) {
        const XMLTreeNode* reference = billing->first({ u"InvoiceDocumentReference" });
        if (!reference)
            continue;
        Document::PrecedingInvoice preceding;
        preceding.number = reference->text({ u"ID" });
        preceding.issueDate = UBLMapper::parseDate(reference->text({ u"IssueDate" }));
        // A preceding invoice is known by its number; a reference with a date alone is dropped.
        if (preceding.number)
            document.precedingInvoices.append(preceding);
    }
    document.despatchAdviceReference = root.text({ u"DespatchDocumentReference", u"ID" });
    document.receivingAdviceReference = root.text({ u"ReceiptDocumentReference", u"ID" });
    document.tenderReference = root.text({ u"OriginatorDocumentReference", u"ID" });
    document.contractReference = root.text({ u"ContractDocumentReference", u"ID" });
    document.projectReference = root.text({ u"ProjectReference", u"ID" });
    for (const XMLTreeNode* reference : root.all({ u"AdditionalDocumentReference" }))
        readAdditionalReference(document, *reference);
}

// A role that is missing from the XML leaves its party absent. readPayment relies on that when it
// looks for the creditor ID at the payee and then at the seller.
void readParties(Document& document, const XMLTreeNode& root)
{
    if (const XMLTreeNode* seller = root.first({ u"AccountingSupplierParty", u"Party" }))
        document.seller = UBLMapper::party(*seller);
    if (const XMLTreeNode* buyer = root.first({ u"AccountingCustomerParty", u"Party" }))
        document.buyer = UBLMapper::party(*buyer);
    if (const XMLTreeNode* payee = root.first({ u"PayeeParty" }))
        document.payee = UBLMapper::party(*payee);
    if (const XMLTreeNode* representative = root.first({ u"TaxRepresentativeParty" }))
        document.taxRepresentative = UBLMapper::party(*representative);
}

void readDelivery(Document& document, const XMLTreeNode& delivery)
{
    Document::Delivery value;
    value.date = UBLMapper::parseDate(delivery.text({ u"ActualDeliveryDate" }));
    if (const XMLTreeNode* location = delivery.first({ u"DeliveryLocation" })) {
        value.locationID = MappingValues::identifier(location->first({ u"ID" }));
        if (const XMLTreeNode* postal = location->first({ u"Address" }))
            value.address = UBLMapper::address(*postal);
    }
    value.partyName = delivery.text({ u"DeliveryParty", u"PartyName", u"Name" });
    // The address needs the extra isEmpty() check because address() returns an object even for an
    // element without content. Without it, an empty Delivery block with an Address would count as
    // a delivery.
    if (value.date || value.partyName || value.locationID || (value.address && !value.address->isEmpty()))
        document.delivery = value;
}

// One payment means into the instructions: the first means code counts, and so does the first
// remittance information; every account, card and mandate is read.
void readPaymentMeans(Document::PaymentInstructions& payment, const XMLTreeNode& means, bool& meansCodeFound)
{
    // The flag is set only once a code has text. An empty PaymentMeansCode is therefore replaced
    // by the next one, together with its name, so code and name come from the same element.
    if (!meansCodeFound) {
        if (const XMLTreeNode* code = means.first({ u"PaymentMeansCode" })) {
            payment.meansTypeCode = code->text();
            payment.meansText = code->attribute(u"name");
            meansCodeFound = payment.meansTypeCode.has_value();
        }
    }
    if (!payment.remittanceInfo)
        payment.remittanceInfo = means.text({ u"PaymentID" });
    if (const XMLTreeNode* account = means.first({ u"PayeeFinancialAccount" })) {
        Document::PaymentInstructions::CreditTransfer transfer;
        transfer.iban = Document::compactIdentifier(account->text({ u"ID" }));
        transfer.bic = Document::compactIdentifier(account->text({ u"FinancialInstitutionBranch", u"ID" }));
        transfer.accountName = account->text({ u"Name" });
        // A BIC alone names no account and adds no transfer. Accounts add up over all payment
        // means, whereas a later card or mandate replaces the earlier one.
        if (transfer.iban || transfer.accountName)
            payment.creditTransfers.append(transfer);
    }
    if (const XMLTreeNode* card = means.first({ u"CardAccount" })) {
        payment.card = Document::PaymentInstructions::Card { card->text({ u"PrimaryAccountNumberID" }),
            card->text({ u"HolderName" }) };
    }
    if (const XMLTreeNode* mandate = means.first({ u"PaymentMandate" })) {
        // The creditor ID stays absent here because UBL keeps it with the party, not the mandate;
        // readPayment fills it in.
        payment.directDebit = Document::PaymentInstructions::DirectDebit { mandate->text({ u"ID" }), std::nullopt,
            Document::compactIdentifier(mandate->text({ u"PayerFinancialAccount", u"ID" })) };
    }
}

// The payment means, with the SEPA creditor ID of the payee or else the seller as the direct
// debit's creditor; none without means or creditor ID. Needs the parties read.
void readPayment(Document& document, const XMLTreeNode& root)
{
    Document::PaymentInstructions payment;
    const auto meansList = root.all({ u"PaymentMeans" });
    bool meansCodeFound = false;
    for (const XMLTreeNode* means : meansList)
        readPaymentMeans(payment, *means, meansCodeFound);
    // Looked up after the loop for a reason: each mandate builds a new DirectDebit, which would
    // discard a creditor ID set earlier.
    auto creditorID = UBLMapper::sepaCreditorID(document.payee);
    if (!creditorID)
        creditorID = UBLMapper::sepaCreditorID(document.seller);
    if (creditorID) {
        // A creditor ID without a mandate still needs a place, so an otherwise empty direct debit
        // is created for it.
        if (!payment.directDebit)
            payment.directDebit = Document::PaymentInstructions::DirectDebit();
        payment.directDebit->creditorID = creditorID;
    }
    if (!meansList.empty() || creditorID)
        document.payment = payment;

    QStringList terms;
    for (const XMLTreeNode* term : root.all({ u"PaymentTerms" })) {
        if (const auto note = term->text({ u"Note" }))
            terms.append(*note);
    }
    // Each note starts on a new line because SkontoParser recognises its tiers line by line;
    // joined by a space, a "#SKONTO#" token could end up in the middle of other text. The terms
    // are kept even when there are no payment means.
    if (!terms.isEmpty())
        document.paymentTermsText = terms.join(u'\n');
}

// The VAT totals in document and tax currency, and the breakdown by category and rate.
void readTaxTotals(Document& document, const XMLTreeNode& root)
{
    // All amounts are collected with their currencies before any is assigned, since an invoice can
    // carry one TaxTotal in the document currency and another in the tax currency. Which is which
    // can only be told from the whole list.
    QList<std::pair<Document::Amount, Document::Text>> taxAmounts;
    const auto taxTotals = root.all({ u"TaxTotal" });
    for (const XMLTreeNode* total : taxTotals) {
        if (const XMLTreeNode* amount = total->first({ u"TaxAmount" }))
            taxAmounts.append({ ublDecimal(*amount, {}), amount->attribute(u"currencyID") });
    }
    // Needs both currency codes, so readHeaderValues has to run before this.
    document.totals.applyVATTotals(taxAmounts, document.currencyCode, document.taxCurrencyCode);
    for (const XMLTreeNode* total : taxTotals) {
        // Subtotals of every TaxTotal go into one list in document order, and an entry is kept
        // even when some of its values are absent.
        for (const XMLTreeNode* subtotal : total->all({ u"TaxSubtotal" })) {
            Document::VATBreakdownEntry entry;
            entry.basisAmount = ublDecimal(*subtotal, { u"TaxableAmount" });
            entry.taxAmount = ublDecimal(*subtotal, { u"TaxAmount" });
            entry.categoryCode = subtotal->text({ u"TaxCategory", u"ID" });
            entry.rate = ublDecimal(*subtotal, { u"TaxCategory", u"Percent" });
            entry.taxTypeCode = subtotal->text({ u"TaxCategory", u"TaxScheme", u"ID" });
            entry.exemptionReasonCode = subtotal->text({ u"TaxCategory", u"TaxExemptionReasonCode" });
            entry.exemptionReason = subtotal->text({ u"TaxCategory", u"TaxExemptionReason" });
            document.vatBreakdown.append(entry);
        }
    }
}

// The legal monetary totals and the payments of third parties.
void readMonetaryTotals(Document& document, const XMLTreeNode& root)
{
    if (const XMLTreeNode* monetary = root.first({ u"LegalMonetaryTotal" })) {
        // A reference, so these values join the VAT totals that readTaxTotals put into the same
        // object; assigning a new totals object here would lose them.
        auto& totals = document.totals;
        totals.lineTotal = ublDecimal(*monetary, { u"LineExtensionAmount" });
        totals.allowanceTotal = ublDecimal(*monetary, { u"AllowanceTotalAmount" });
        totals.chargeTotal = ublDecimal(*monetary, { u"ChargeTotalAmount" });
        totals.netTotal = ublDecimal(*monetary, { u"TaxExclusiveAmount" });
        totals.grossTotal = ublDecimal(*monetary, { u"TaxInclusiveAmount" });
        totals.prepaid = ublDecimal(*monetary, { u"PrepaidAmount" });
        totals.roundingAmount = ublDecimal(*monetary, { u"PayableRoundingAmount" });
        totals.due = ublDecimal(*monetary, { u"PayableAmount" });
    }
    for (const XMLTreeNode* payment : root.all({ u"PrepaidPayment" })) {
        // The list holds plain decimals, so a payment without a readable amount is left out
        // instead of being stored as absent.
        if (const std::optional<Decimal> amount = ublDecimal(*payment, { u"PaidAmount" }))
            document.totals.thirdPartyPayments.append(*amount);
    }
}

} // namespace

// Doesn't check the root itself: anything not named CreditNote is read as an invoice, so isUBLRoot
// is the test to make beforehand. Two orders matter among the steps: the header before the tax
// totals, which need its currencies, and the parties before the payment, which needs their
// identifiers.
EInvoiceDocument UBLMapper::map(const XMLTreeNode& root)
{
    Document document;
    document.syntax = Document::Syntax::ubl;
    document.isCreditNoteSyntax = root.name() == u"CreditNote";
    const bool creditNote = document.isCreditNoteSyntax;

    readHeaderValues(document, root, creditNote);
    for (const XMLTreeNode* element : root.all({ u"Note" })) {
        // An empty Note element adds nothing. The others pass through subjectNote, which leaves
        // "#SKONTO#" notes whole so that SkontoParser can still find its tiers in them.
        if (const auto text = element->text())
            document.notes.append(subjectNote(*text));
    }
    readPeriodAndReferences(document, root);
    readParties(document, root);
    if (const XMLTreeNode* delivery = root.first({ u"Delivery" }))
        readDelivery(document, *delivery);
    readPayment(document, root);
    for (const XMLTreeNode* entry : root.all({ u"AllowanceCharge" })) {
        auto value = allowanceCharge(*entry);
        (value.isCharge ? document.charges : document.allowances).append(value);
    }
    readTaxTotals(document, root);
    readMonetaryTotals(document, root);
    // The kind decides both the name of the line element here and, passed on to line(), that of
    // the quantity. Lines keep the order of the XML.
    for (const XMLTreeNode* element : root.all({ creditNote ? u"CreditNoteLine" : u"InvoiceLine" }))
        document.lines.append(line(*element, creditNote));
    return document;
}
