// The CII mapping: header, parties, payment, allowances, VAT breakdown, totals and lines.
#include "einvoice_reading/CIIMapper.h"

#include "einvoice_reading/MappingValues.h"

namespace {

using Document = EInvoiceDocument;

// Turns the parsed tree of a Cross Industry Invoice, or of the first ZUGFeRD version, into an
// EInvoiceDocument. map tells the two apart by the root element and picks a Vocabulary, which
// holds the element names that differ between them. The read functions then fill parts of one
// shared document, while the static methods of CIIMapper return single values such as a date, a
// party or a line. Missing elements leave their fields unset instead of stopping the mapping.
// Within the settlement the order counts: the currency codes have to be read before the totals.
std::optional<Decimal> decimalAt(const XMLTreeNode& node, XMLPath path)
{
    // An empty path means the text of the node itself; quantities and tax totals are read that
    // way.
    const auto text = node.text(path);
    return text ? parseDecimal(*text) : std::nullopt;
}

// Accepts only the digits 0 to 9 and gives nothing as soon as another character appears. This
// matters because parseDate collects with isNumber, which also lets through digits of other
// scripts. "2024" builds up as 2, 20, 202, 2024. There is no overflow check; the callers pass at
// most four digits.
std::optional<qint64> asciiNumber(QStringView digits)
{
    qint64 value = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

std::optional<Document::Period> period(const XMLTreeNode* element)
{
    if (!element)
        return std::nullopt;
    // One of the two dates is enough for a period. If neither can be read, the element counts as
    // absent, so callers never get a period without dates.
    Document::Period result { CIIMapper::date(element->first({ u"StartDateTime" })),
        CIIMapper::date(element->first({ u"EndDateTime" })) };
    if (!result.start && !result.end)
        return std::nullopt;
    return result;
}

} // namespace

// The names are assigned by position: transaction, then agreement, delivery, settlement and
// summation of the header, the same four for a line, the rate and the ID of a reference. Both
// vocabularies must keep this order, since a swap would still compile and silently read the wrong
// elements.
CIIMapper::Vocabulary CIIMapper::Vocabulary::cii()
{
    return { QStringLiteral("SupplyChainTradeTransaction"), QStringLiteral("ApplicableHeaderTradeAgreement"),
        QStringLiteral("ApplicableHeaderTradeDelivery"), QStringLiteral("ApplicableHeaderTradeSettlement"),
        QStringLiteral("SpecifiedTradeSettlementHeaderMonetarySummation"),
        QStringLiteral("SpecifiedLineTradeAgreement"), QStringLiteral("SpecifiedLineTradeDelivery"),
        QStringLiteral("SpecifiedLineTradeSettlement"), QStringLiteral("SpecifiedTradeSettlementLineMonetarySummation"),
        QStringLiteral("RateApplicablePercent"), QStringLiteral("IssuerAssignedID") };
}

// In this version header and line use the same summation name, and they are told apart only by the
// settlement element they are looked up in. Names equal in both versions stay as literals in the
// reading code.
CIIMapper::Vocabulary CIIMapper::Vocabulary::zugferd1()
{
    return { QStringLiteral("SpecifiedSupplyChainTradeTransaction"),
        QStringLiteral("ApplicableSupplyChainTradeAgreement"), QStringLiteral("ApplicableSupplyChainTradeDelivery"),
        QStringLiteral("ApplicableSupplyChainTradeSettlement"),
        QStringLiteral("SpecifiedTradeSettlementMonetarySummation"),
        QStringLiteral("SpecifiedSupplyChainTradeAgreement"), QStringLiteral("SpecifiedSupplyChainTradeDelivery"),
        QStringLiteral("SpecifiedSupplyChainTradeSettlement"),
        QStringLiteral("SpecifiedTradeSettlementMonetarySummation"), QStringLiteral("ApplicablePercent"),
        QStringLiteral("ID") };
}

// Dates ------------------------------------------------------------------------------------------

Document::Day CIIMapper::date(const XMLTreeNode* element)
{
    // Accepting null lets callers pass the result of first directly, without testing whether the
    // element exists.
    if (!element)
        return std::nullopt;
    // The first child with one of these names decides; if its text is no date, later children are
    // not tried. A missing format attribute is taken as 102, that is year, month and day.
    for (const auto& child : element->children()) {
        if (child->name() == u"DateTimeString" || child->name() == u"DateString") {
            const auto format = child->attribute(u"format");
            return parseDate(child->text().value_or(QString()), format.value_or(QStringLiteral("102")));
        }
    }
    // Without such a child the element's own text is read, which covers dates written directly
    // into the element.
    return parseDate(element->text().value_or(QString()), QStringLiteral("102"));
}

Document::Day CIIMapper::parseDate(const QString& value, const QString& format)
{
    // Separators are dropped before anything is cut out, so "2024-03-05" and "20240305" both
    // become the eight digits 20240305.
    QString digits;
    for (const QChar c : value) {
        if (c.isNumber())
            digits.append(c);
    }
    const QStringView kept(digits);
    // Format 610 names only a year and a month, and the first of the month stands for it: "202403"
    // becomes 2024-03-01.
    if (format == u"610" && kept.size() >= 6)
        return Document::calendarDate(asciiNumber(kept.mid(0, 4)), asciiNumber(kept.mid(4, 2)), 1);
    // Format 616 names a year and a calendar week, and the result is the Monday of that week.
    if (format == u"616" && kept.size() >= 6) {
        const auto year = asciiNumber(kept.mid(0, 4));
        const auto week = asciiNumber(kept.mid(4, 2));
        if (!year || !week || *week < 1 || *week > 53)
            return std::nullopt;
        // Week 1 holds 4 January; a week 53 the year lacks counts on into the next year.
        const QDate fourth(static_cast<int>(*year), 1, 4);
        // QDate knows no year 0, so "000010" passes the week check and is turned away here.
        if (!fourth.isValid())
            return std::nullopt;
        // Going back to the Monday of week 1 and then forward by whole weeks: for "202410", 4
        // January 2024 is a Thursday (4), so 1 - 4 leads to 1 January, and 9 * 7 = 63 days later
        // is 4 March 2024.
        return fourth.addDays(1 - fourth.dayOfWeek() + (*week - 1) * 7);
    }
    // Any other format is read as year, month and day from the first eight digits, so a time
    // behind them is ignored: "202403051430" gives 2024-03-05. A month or week value with fewer
    // than six digits also ends here and yields no date.
    if (kept.size() < 8)
        return std::nullopt;
    return Document::calendarDate(
        asciiNumber(kept.mid(0, 4)), asciiNumber(kept.mid(4, 2)), asciiNumber(kept.mid(6, 2)));
}

// Parties ----------------------------------------------------------------------------------------

Document::Address CIIMapper::address(const XMLTreeNode& element)
{
    // Each part is read on its own, so the result may be partly or entirely empty; readDelivery
    // therefore checks isEmpty before it lets an address count.
    Document::Address result;
    result.line1 = element.normalizedText({ u"LineOne" });
    result.line2 = element.normalizedText({ u"LineTwo" });
    result.line3 = element.normalizedText({ u"LineThree" });
    result.city = element.normalizedText({ u"CityName" });
    result.postalCode = element.normalizedText({ u"PostcodeCode" });
    result.subdivision = element.text({ u"CountrySubDivisionName" });
    result.countryCode = element.text({ u"CountryID" });
    return result;
}

Document::Party CIIMapper::party(const XMLTreeNode& element)
{
    Document::Party result;
    result.name = element.normalizedText({ u"Name" });
    result.additionalLegalInfo = element.text({ u"Description" });
    // IDs come first in the list and GlobalIDs after them, whatever their order in the XML, and
    // none replaces another.
    for (const QStringView name : { QStringView(u"ID"), QStringView(u"GlobalID") }) {
        for (const XMLTreeNode* id : element.all({ name })) {
            if (auto identifier = MappingValues::identifier(id))
                result.identifiers.append(*identifier);
        }
    }
    result.legalRegistrationID = MappingValues::identifier(element.first({ u"SpecifiedLegalOrganization", u"ID" }));
    result.tradingName = element.normalizedText({ u"SpecifiedLegalOrganization", u"TradingBusinessName" });
    if (const XMLTreeNode* contact = element.first({ u"DefinedTradeContact" })) {
        Document::Contact value;
        value.name = contact->normalizedText({ u"PersonName" });
        // A contact without a person's name is shown under its department.
        if (!value.name)
            value.name = contact->normalizedText({ u"DepartmentName" });
        value.phone = contact->text({ u"TelephoneUniversalCommunication", u"CompleteNumber" });
        value.email = contact->text({ u"EmailURIUniversalCommunication", u"URIID" });
        // A contact element without name, phone or email leaves the party without a contact,
        // rather than with an empty one.
        if (value.name || value.phone || value.email)
            result.contact = value;
    }
    if (const XMLTreeNode* postal = element.first({ u"PostalTradeAddress" }))
        result.address = address(*postal);
    result.electronicAddress = MappingValues::identifier(element.first({ u"URIUniversalCommunication", u"URIID" }));
    // A party may be registered more than once, so all entries are visited; those without an ID
    // text are passed over.
    for (const XMLTreeNode* registration : element.all({ u"SpecifiedTaxRegistration" })) {
        const XMLTreeNode* id = registration->first({ u"ID" });
        const auto value = id ? id->text() : std::nullopt;
        if (!value)
            continue;
        const auto scheme = id->attribute(u"schemeID");
        // The scheme decides the field: VA is the VAT ID and FC the tax number. An entry with
        // another scheme, or none, fills the VAT ID only while that is empty, and a VA entry after
        // it still replaces it.
        if (scheme == u"VA")
            result.vatID = value;
        else if (scheme == u"FC")
            result.taxRegistrationID = value;
        else if (!result.vatID)
            result.vatID = value;
    }
    return result;
}

// Payment ----------------------------------------------------------------------------------------

std::optional<Document::PaymentInstructions> CIIMapper::payment(const XMLTreeNode& settlement, bool isZUGFeRD1)
{
    Document::PaymentInstructions result;
    // Creditor ID and mandate stay in local variables until the end, because the payment means may
    // still supply them and the direct debit is built only if something was found.
    Document::Text creditorID = settlement.text({ u"CreditorReferenceID" });
    Document::Text mandateReference;
    for (const XMLTreeNode* terms : settlement.all({ u"SpecifiedTradePaymentTerms" })) {
        // The assignment inside the condition is intended: the loop stops at the first payment
        // terms that carry a mandate.
        if ((mandateReference = terms->text({ u"DirectDebitMandateID" })))
            break;
    }
    Document::Text debitedIBAN;
    const auto means = settlement.all({ u"SpecifiedTradeSettlementPaymentMeans" });
    bool typeCodeFound = false;
    for (const XMLTreeNode* element : means) {
        // Code and text are taken from the same element. As long as no code has turned up, each
        // further element overwrites both; after the first code they stay fixed.
        if (!typeCodeFound) {
            result.meansTypeCode = element->text({ u"TypeCode" });
            result.meansText = element->text({ u"Information" });
            typeCodeFound = result.meansTypeCode.has_value();
        }
        if (!result.remittanceInfo)
            result.remittanceInfo = element->text({ u"PaymentReference" });
        // In the first ZUGFeRD version the ID of the payment means serves as mandate reference and
        // its agency attribute as creditor ID. Both only fill gaps, so values found earlier keep
        // precedence.
        if (isZUGFeRD1) {
            if (const XMLTreeNode* id = element->first({ u"ID" })) {
                if (!mandateReference)
                    mandateReference = id->text();
                const auto agency = id->attribute(u"schemeAgencyID");
                if (!creditorID && agency && !agency->isEmpty())
                    creditorID = agency;
            }
        }
        // Each payment means with a payee account adds one transfer, so an invoice with two bank
        // accounts yields two entries.
        if (const XMLTreeNode* account = element->first({ u"PayeePartyCreditorFinancialAccount" })) {
            Document::PaymentInstructions::CreditTransfer transfer;
            transfer.iban = Document::compactIdentifier(account->text({ u"IBANID" }));
            // An account without an IBAN is identified by its proprietary number, which then goes
            // into the same field.
            if (!transfer.iban)
                transfer.iban = Document::compactIdentifier(account->text({ u"ProprietaryID" }));
            transfer.accountName = account->text({ u"AccountName" });
            // The bank is a sibling of the account element, so the BIC is looked up from the
            // payment means and not from the account.
            transfer.bic = Document::compactIdentifier(
                element->text({ u"PayeeSpecifiedCreditorFinancialInstitution", u"BICID" }));
            // A BIC alone names no account, so such an entry is dropped.
            if (transfer.iban || transfer.accountName)
                result.creditTransfers.append(transfer);
        }
        // With several payment means the last debtor account found is the one kept, unlike the
        // remittance text, where the first one stays.
        if (const auto debited
            = Document::compactIdentifier(element->text({ u"PayerPartyDebtorFinancialAccount", u"IBANID" })))
            debitedIBAN = debited;
        if (const XMLTreeNode* card = element->first({ u"ApplicableTradeSettlementFinancialCard" }))
            result.card
                = Document::PaymentInstructions::Card { card->text({ u"ID" }), card->text({ u"CardholderName" }) };
    }
    // The reference of the settlement is only a fallback for payment means that carry none
    // themselves.
    if (!result.remittanceInfo)
        result.remittanceInfo = settlement.text({ u"PaymentReference" });
    // Mandate, creditor ID or debtor account each suffice to record a direct debit; the parts not
    // found stay unset.
    if (creditorID || mandateReference)
        result.directDebit = Document::PaymentInstructions::DirectDebit { mandateReference, creditorID, debitedIBAN };
    else if (debitedIBAN)
        result.directDebit = Document::PaymentInstructions::DirectDebit { std::nullopt, std::nullopt, debitedIBAN };
    // Nothing is returned only if there is no payment means element and no reference, creditor ID
    // or mandate either. A payment means element always gives a result, even one with empty
    // fields.
    if (means.empty() && !result.remittanceInfo && !creditorID && !mandateReference)
        return std::nullopt;
    return result;
}

// Allowances and charges -------------------------------------------------------------------------

Document::AllowanceCharge CIIMapper::allowanceCharge(const XMLTreeNode& element, const Vocabulary& vocabulary)
{
    Document::AllowanceCharge result;
    const auto indicator = element.text({ u"ChargeIndicator", u"Indicator" });
    // Without an indicator the entry counts as an allowance. The flag matters beyond this value,
    // as the callers sort entries into charges and allowances by it.
    result.isCharge = indicator && MappingValues::isTrue(*indicator);
    result.percent = decimalAt(element, { u"CalculationPercent" });
    result.baseAmount = decimalAt(element, { u"BasisAmount" });
    result.amount = decimalAt(element, { u"ActualAmount" });
    result.reason = element.text({ u"Reason" });
    result.reasonCode = element.text({ u"ReasonCode" });
    result.vatCategory = element.text({ u"CategoryTradeTax", u"CategoryCode" });
    // The rate is one of the names that differ between versions, so it comes from the vocabulary.
    result.vatRate = decimalAt(element, { u"CategoryTradeTax", vocabulary.rate });
    return result;
}

// Lines ------------------------------------------------------------------------------------------

Document::Line CIIMapper::line(const XMLTreeNode& element, const Vocabulary& vocabulary)
{
    // Serves both versions: agreement, delivery, settlement and summation are found through the
    // vocabulary, and a block that is absent just leaves its fields unset.
    Document::Line result;
    result.lineID = element.text({ u"AssociatedDocumentLineDocument", u"LineID" });
    result.note = element.text({ u"AssociatedDocumentLineDocument", u"IncludedNote", u"Content" });
    if (const XMLTreeNode* product = element.first({ u"SpecifiedTradeProduct" })) {
        auto& item = result.item;
        item.name = product->text({ u"Name" });
        item.description = product->text({ u"Description" });
        item.sellerAssignedID = product->text({ u"SellerAssignedID" });
        item.buyerAssignedID = product->text({ u"BuyerAssignedID" });
        item.standardID = MappingValues::identifier(product->first({ u"GlobalID" }));
        item.originCountryCode = product->text({ u"OriginTradeCountry", u"ID" });
        for (const XMLTreeNode* classification : product->all({ u"DesignatedProductClassification" })) {
            // The scheme of a classification stands in listID, so that attribute is named
            // explicitly here.
            if (auto code = MappingValues::identifier(classification->first({ u"ClassCode" }), u"listID"))
                item.classifications.append(*code);
        }
        for (const XMLTreeNode* characteristic : product->all({ u"ApplicableProductCharacteristic" })) {
            const auto name = characteristic->text({ u"Description" });
            const auto value = characteristic->text({ u"Value" });
            // An attribute needs both halves; a characteristic with only a name or only a value is
            // skipped.
            if (name && value) {
                Document::Line::ItemAttribute attribute;
                attribute.name = *name;
                attribute.value = *value;
                item.attributes.append(attribute);
            }
        }
    }
    if (const XMLTreeNode* agreement = element.first({ vocabulary.lineAgreement })) {
        result.orderLineReference = agreement->text({ u"BuyerOrderReferencedDocument", u"LineID" });
        if (const XMLTreeNode* gross = agreement->first({ u"GrossPriceProductTradePrice" })) {
            result.price.grossPrice = decimalAt(*gross, { u"ChargeAmount" });
            // The discount belongs to the gross price: it is looked up inside that element and is
            // not read when only a net price is given.
            result.price.priceDiscount = decimalAt(*gross, { u"AppliedTradeAllowanceCharge", u"ActualAmount" });
        }
        if (const XMLTreeNode* net = agreement->first({ u"NetPriceProductTradePrice" })) {
            result.price.netPrice = decimalAt(*net, { u"ChargeAmount" });
            // The net price may apply to more than one unit: 12.00 with a base quantity of 100 is
            // the price of a hundred. Nothing is divided here; price and base are stored as given.
            if (const XMLTreeNode* basis = net->first({ u"BasisQuantity" })) {
                result.price.baseQuantity = decimalAt(*basis, {});
                result.price.baseQuantityUnit = basis->attribute(u"unitCode");
            }
        }
    }
    if (const XMLTreeNode* quantity = element.first({ vocabulary.lineDelivery, u"BilledQuantity" })) {
        result.quantity = decimalAt(*quantity, {});
        result.unitCode = quantity->attribute(u"unitCode");
    }
    if (const XMLTreeNode* settlement = element.first({ vocabulary.lineSettlement })) {
        result.vat.categoryCode = settlement->text({ u"ApplicableTradeTax", u"CategoryCode" });
        result.vat.rate = decimalAt(*settlement, { u"ApplicableTradeTax", vocabulary.rate });
        result.period = period(settlement->first({ u"BillingSpecifiedPeriod" }));
        for (const XMLTreeNode* entry : settlement->all({ u"SpecifiedTradeAllowanceCharge" })) {
            // The entry is read in full before it is sorted, because its own indicator decides
            // which of the two lists it joins.
            auto value = allowanceCharge(*entry, vocabulary);
            (value.isCharge ? result.charges : result.allowances).append(value);
        }
        result.lineTotal = decimalAt(*settlement, { vocabulary.lineSummation, u"LineTotalAmount" });
        result.accountingCost = settlement->text({ u"ReceivableSpecifiedTradeAccountingAccount", u"ID" });
        if (const XMLTreeNode* reference = settlement->first({ u"AdditionalReferencedDocument" })) {
            // The scheme means nothing without an ID, so an object reference is recorded only if
            // the ID has a text.
            if (const auto id = reference->text({ u"IssuerAssignedID" }))
                result.objectID = Document::IdentifierValue { *id, reference->attribute(u"schemeID") };
        }
    }
    return result;
}

// The document -----------------------------------------------------------------------------------

namespace {

using Vocabulary = CIIMapper::Vocabulary;

// The guideline and business process, and the profile they name.
void readContext(Document& document, const XMLTreeNode& root, bool zugferd1)
{
    const QString contextName
        = zugferd1 ? QStringLiteral("SpecifiedExchangedDocumentContext") : QStringLiteral("ExchangedDocumentContext");
    if (const XMLTreeNode* context = root.first({ contextName })) {
        document.customizationID = context->text({ u"GuidelineSpecifiedDocumentContextParameter", u"ID" });
        document.businessProcessID = context->text({ u"BusinessProcessSpecifiedDocumentContextParameter", u"ID" });
    }
    // Detection also runs when the context is missing, with no identifier to go by, so the profile
    // is set in any case.
    document.profile = EInvoiceProfile::detect(document.customizationID);
    // The root element already proves the version, so it settles a guideline that detection does
    // not know. A profile that was recognised is kept.
    if (zugferd1 && document.profile.kind() == EInvoiceProfile::Kind::unknown)
        document.profile = EInvoiceProfile::zugferd1();
}

// Number, type, issue date and notes.
void readHeader(Document& document, const XMLTreeNode& root, bool zugferd1)
{
    const QString documentName
        = zugferd1 ? QStringLiteral("HeaderExchangedDocument") : QStringLiteral("ExchangedDocument");
    if (const XMLTreeNode* header = root.first({ documentName })) {
        document.number = header->text({ u"ID" });
        document.typeCode = header->text({ u"TypeCode" });
        document.issueDate = CIIMapper::date(header->first({ u"IssueDateTime" }));
        for (const XMLTreeNode* note : header->all({ u"IncludedNote" })) {
            const auto content = note->text({ u"Content" });
            // A note without content is dropped, even if it has a subject code.
            if (!content)
                continue;
            Document::Note value;
            value.text = *content;
            value.subjectCode = note->text({ u"SubjectCode" });
            document.notes.append(value);
        }
    }
    // CII has one root element for invoices and credit notes, so only the type code can tell them
    // apart. Without a header the code is unset and the flag is false.
    document.isCreditNoteSyntax = document.typeCode == u"381" || document.typeCode == u"261";
}

// An additional referenced document: a tender or an invoiced object by its type code, a preceding
// invoice in the first ZUGFeRD version, else an attachment.
void readAdditionalReference(
    Document& document, const XMLTreeNode& reference, const Vocabulary& vocabulary, bool zugferd1)
{
    const auto typeCode = reference.text({ u"TypeCode" });
    const auto id = reference.text({ vocabulary.referenceID });
    // Codes 50 and 130 are special only in the newer syntax. The early return keeps these
    // references out of the attachments.
    if (!zugferd1 && typeCode == u"50") {
        document.tenderReference = id;
        return;
    }
    if (!zugferd1 && typeCode == u"130") {
        document.invoicedObjectID = id;
        return;
    }
    // In the first ZUGFeRD version preceding invoices are listed among the additional references.
    // One without an ID is dropped and does not become an attachment either.
    if (zugferd1 && typeCode == u"OI") {
        if (id) {
            Document::PrecedingInvoice preceding;
            preceding.number = id;
            preceding.issueDate = CIIMapper::date(reference.first({ u"IssueDateTime" }));
            document.precedingInvoices.append(preceding);
        }
        return;
    }
    // Any reference with another type code, or none, is treated as an attachment, which may be a
    // mere link or carry embedded data.
    Document::Attachment attachment;
    attachment.documentID = id;
    attachment.description = reference.text({ u"Name" });
    attachment.externalURL = reference.text({ u"URIID" });
    if (const XMLTreeNode* binary = reference.first({ u"AttachmentBinaryObject" }))
        MappingValues::readEmbeddedBinary(attachment, *binary);
    MappingValues::addAttachment(document, attachment);
}

// The trade agreement: buyer reference, parties and references.
void readAgreement(Document& document, const XMLTreeNode& agreement, const Vocabulary& vocabulary, bool zugferd1)
{
    document.buyerReference = agreement.text({ u"BuyerReference" });
    if (const XMLTreeNode* seller = agreement.first({ u"SellerTradeParty" }))
        document.seller = CIIMapper::party(*seller);
    if (const XMLTreeNode* buyer = agreement.first({ u"BuyerTradeParty" }))
        document.buyer = CIIMapper::party(*buyer);
    if (const XMLTreeNode* representative = agreement.first({ u"SellerTaxRepresentativeTradeParty" }))
        document.taxRepresentative = CIIMapper::party(*representative);
    document.salesOrderReference = agreement.text({ u"SellerOrderReferencedDocument", vocabulary.referenceID });
    document.orderReference = agreement.text({ u"BuyerOrderReferencedDocument", vocabulary.referenceID });
    document.contractReference = agreement.text({ u"ContractReferencedDocument", vocabulary.referenceID });
    document.projectReference = agreement.text({ u"SpecifiedProcuringProject", u"ID" });
    // A project without an ID is referred to by its name.
    if (!document.projectReference)
        document.projectReference = agreement.text({ u"SpecifiedProcuringProject", u"Name" });
    for (const XMLTreeNode* reference : agreement.all({ u"AdditionalReferencedDocument" }))
        readAdditionalReference(document, *reference, vocabulary, zugferd1);
}

// The delivery: ship-to party, date and the despatch and receiving advice references.
void readDelivery(Document& document, const XMLTreeNode& delivery, const Vocabulary& vocabulary)
{
    Document::Delivery value;
    if (const XMLTreeNode* shipTo = delivery.first({ u"ShipToTradeParty" })) {
        value.partyName = shipTo->normalizedText({ u"Name" });
        // The binding allows the location as a seller's own ID or as a GlobalID with its scheme.
        value.locationID = MappingValues::identifier(shipTo->first({ u"ID" }));
        // The GlobalID is read only when no usable ID was found, so a location with both keeps its
        // own ID.
        if (!value.locationID)
            value.locationID = MappingValues::identifier(shipTo->first({ u"GlobalID" }));
        if (const XMLTreeNode* postal = shipTo->first({ u"PostalTradeAddress" }))
            value.address = CIIMapper::address(*postal);
    }
    value.date = CIIMapper::date(delivery.first({ u"ActualDeliverySupplyChainEvent", u"OccurrenceDateTime" }));
    // A delivery is recorded only if something in it has a value. An address element with nothing
    // in it does not count, which is why isEmpty is asked as well.
    if (value.partyName || value.date || value.locationID || (value.address && !value.address->isEmpty()))
        document.delivery = value;
    // The advice references belong to the document and are read even if no delivery was recorded
    // above; a delivery note stands in for a missing despatch advice.
    document.despatchAdviceReference = delivery.text({ u"DespatchAdviceReferencedDocument", vocabulary.referenceID });
    if (!document.despatchAdviceReference)
        document.despatchAdviceReference = delivery.text({ u"DeliveryNoteReferencedDocument", vocabulary.referenceID });
    document.receivingAdviceReference = delivery.text({ u"ReceivingAdviceReferencedDocument", vocabulary.referenceID });
}

// The descriptions of all payment terms, one a line, and the first due date among them.
void readPaymentTerms(Document& document, const XMLTreeNode& settlement)
{
    const auto terms = settlement.all({ u"SpecifiedTradePaymentTerms" });
    QStringList descriptions;
    for (const XMLTreeNode* term : terms) {
        if (const auto description = term->text({ u"Description" }))
            descriptions.append(*description);
    }
    if (!descriptions.isEmpty())
        document.paymentTermsText = descriptions.join(u'\n');
    // The second pass stops at the first term whose date can be read. The assignment in the
    // condition also resets the field at each step, so it ends up unset if no term has a date.
    for (const XMLTreeNode* term : terms) {
        if ((document.dueDate = CIIMapper::date(term->first({ u"DueDateDateTime" }))))
            break;
    }
}

// The VAT breakdown, with the tax point date and its code wherever an entry gives them.
void readVATBreakdown(Document& document, const XMLTreeNode& settlement, const Vocabulary& vocabulary)
{
    for (const XMLTreeNode* tax : settlement.all({ u"ApplicableTradeTax" })) {
        Document::VATBreakdownEntry entry;
        entry.taxAmount = decimalAt(*tax, { u"CalculatedAmount" });
        entry.basisAmount = decimalAt(*tax, { u"BasisAmount" });
        entry.categoryCode = tax->text({ u"CategoryCode" });
        entry.rate = decimalAt(*tax, { vocabulary.rate });
        entry.taxTypeCode = tax->text({ u"TypeCode" });
        entry.exemptionReason = tax->text({ u"ExemptionReason" });
        entry.exemptionReasonCode = tax->text({ u"ExemptionReasonCode" });
        // The code is overwritten by each entry that has one, so the last wins, while the tax
        // point date below stays with the first entry that gives it.
        if (const auto code = tax->text({ u"DueDateTypeCode" }))
            document.taxPointDateCode = code;
        if (!document.taxPointDate)
            document.taxPointDate = CIIMapper::date(tax->first({ u"TaxPointDate" }));
        document.vatBreakdown.append(entry);
    }
}

// Document-level allowances and charges; the first ZUGFeRD version adds logistics service charges.
void readAllowancesAndCharges(
    Document& document, const XMLTreeNode& settlement, const Vocabulary& vocabulary, bool zugferd1)
{
    for (const XMLTreeNode* entry : settlement.all({ u"SpecifiedTradeAllowanceCharge" })) {
        auto value = CIIMapper::allowanceCharge(*entry, vocabulary);
        (value.isCharge ? document.charges : document.allowances).append(value);
    }
    // Logistics charges exist as a separate element only in the first ZUGFeRD version, so the
    // newer syntax is finished here.
    if (!zugferd1)
        return;
    for (const XMLTreeNode* service : settlement.all({ u"SpecifiedLogisticsServiceCharge" })) {
        Document::AllowanceCharge charge;
        // These elements have no indicator; they are charges by nature, so the flag is set by hand
        // before they join the other charges.
        charge.isCharge = true;
        charge.amount = decimalAt(*service, { u"AppliedAmount" });
        charge.reason = service->text({ u"Description" });
        if (const XMLTreeNode* tax = service->first({ u"AppliedTradeTax" })) {
            charge.vatCategory = tax->text({ u"CategoryCode" });
            charge.vatRate = decimalAt(*tax, { vocabulary.rate });
        }
        document.charges.append(charge);
    }
}

// Copies the sums as the invoice states them, without recalculating or comparing, so a stated
// total may differ from the sum of the lines. Needs the document's currency codes to be set
// already.
void readTotals(Document& document, const XMLTreeNode& summation)
{
    auto& totals = document.totals;
    totals.lineTotal = decimalAt(summation, { u"LineTotalAmount" });
    totals.allowanceTotal = decimalAt(summation, { u"AllowanceTotalAmount" });
    totals.chargeTotal = decimalAt(summation, { u"ChargeTotalAmount" });
    totals.netTotal = decimalAt(summation, { u"TaxBasisTotalAmount" });
    totals.grossTotal = decimalAt(summation, { u"GrandTotalAmount" });
    totals.prepaid = decimalAt(summation, { u"TotalPrepaidAmount" });
    totals.roundingAmount = decimalAt(summation, { u"RoundingAmount" });
    totals.due = decimalAt(summation, { u"DuePayableAmount" });
    // The VAT total may appear twice, once in the invoice currency and once in the tax currency.
    // All amounts are collected with their currencies first, so that applyVATTotals can assign
    // them by comparing with the two codes.
    QList<std::pair<Document::Amount, Document::Text>> amounts;
    for (const XMLTreeNode* amount : summation.all({ u"TaxTotalAmount" }))
        amounts.append({ decimalAt(*amount, {}), amount->attribute(u"currencyID") });
    totals.applyVATTotals(amounts, document.currencyCode, document.taxCurrencyCode);
}

// The settlement: currencies, accounting cost, payment, payee, VAT, allowances and charges,
// totals and the invoices it refers to.
void readSettlement(Document& document, const XMLTreeNode& settlement, const Vocabulary& vocabulary, bool zugferd1)
{
    // Both codes must be stored before readTotals runs further down; otherwise the VAT totals
    // would be matched against unset currencies.
    document.currencyCode = settlement.text({ u"InvoiceCurrencyCode" });
    document.taxCurrencyCode = settlement.text({ u"TaxCurrencyCode" });
    document.accountingCost = settlement.text({ u"ReceivableSpecifiedTradeAccountingAccount", u"ID" });
    readPaymentTerms(document, settlement);
    document.payment = CIIMapper::payment(settlement, zugferd1);
    if (const XMLTreeNode* payee = settlement.first({ u"PayeeTradeParty" }))
        document.payee = CIIMapper::party(*payee);
    readVATBreakdown(document, settlement, vocabulary);
    document.billingPeriod = period(settlement.first({ u"BillingSpecifiedPeriod" }));
    readAllowancesAndCharges(document, settlement, vocabulary, zugferd1);
    if (const XMLTreeNode* summation = settlement.first({ vocabulary.headerSummation }))
        readTotals(document, *summation);
    for (const XMLTreeNode* reference : settlement.all({ u"InvoiceReferencedDocument" })) {
        Document::PrecedingInvoice preceding;
        preceding.number = reference->text({ u"IssuerAssignedID" });
        preceding.issueDate = CIIMapper::date(reference->first({ u"FormattedIssueDateTime" }));
        // A preceding invoice is identified by its number, so an entry with only a date is
        // ignored.
        if (preceding.number)
            document.precedingInvoices.append(preceding);
    }
}

} // namespace

EInvoiceDocument CIIMapper::map(const XMLTreeNode& root)
{
    // The root's name is the only thing that selects the version; any other name is read with the
    // newer vocabulary.
    const bool zugferd1 = root.name() == u"CrossIndustryDocument";
    const Vocabulary vocabulary = zugferd1 ? Vocabulary::zugferd1() : Vocabulary::cii();
    Document document;
    document.syntax = Document::Syntax::cii;
    // Context and header hang directly below the root, outside the transaction, so they are read
    // before it is looked up.
    readContext(document, root, zugferd1);
    readHeader(document, root, zugferd1);

    const XMLTreeNode* transaction = root.first({ vocabulary.transaction });
    // Without a transaction the document is returned with what context and header gave; the caller
    // gets no error.
    if (!transaction)
        return document;
    if (const XMLTreeNode* agreement = transaction->first({ vocabulary.agreement }))
        readAgreement(document, *agreement, vocabulary, zugferd1);
    if (const XMLTreeNode* delivery = transaction->first({ vocabulary.delivery }))
        readDelivery(document, *delivery, vocabulary);
    if (const XMLTreeNode* settlement = transaction->first({ vocabulary.settlement }))
        readSettlement(document, *settlement, vocabulary, zugferd1);
    // The lines are children of the transaction itself and are appended in the order all returns
    // them.
    for (const XMLTreeNode* item : transaction->all({ u"IncludedSupplyChainTradeLineItem" }))
        document.lines.append(line(*item, vocabulary));
    return document;
}
