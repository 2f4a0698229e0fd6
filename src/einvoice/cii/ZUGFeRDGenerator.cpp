// The CII invoice writer.
#include "payments/InvoicePaymentRules.h"
#include "einvoice/cii/ZUGFeRDGenerator.h"

#include "catalog/UnitVocabulary.h"

#include "einvoice/amounts/EInvoiceAmounts.h"
#include "einvoice/amounts/VATExemptionCode.h"
#include "einvoice/cii/CIIDocument.h"
#include "einvoice/cii/EInvoiceDocumentTexts.h"
#include "einvoice/cii/EInvoiceLegalNotes.h"
#include "einvoice/cii/EInvoicePaymentTerms.h"
#include "einvoice/cii/XMLText.h"
#include "einvoice/parties/EInvoiceClientValues.h"
#include "einvoice/parties/EInvoiceSellerValues.h"
#include "model/Invoice.h"
#include "model/InvoiceLineItem.h"
#include "payments/DocumentPaymentState.h"
#include "tax/CountryNameNormalizer.h"
#include "tax/Siren.h"
#include "tax/TrimmedUppercased.h"
#include "format/DateFormatting.h"

namespace {

// Writes one invoice as CII XML in a single forward pass over a CIIDocument: context, header and
// references first, then the trade transaction with lines, agreement, delivery and settlement. The
// business process and the type code are settled early because later steps branch on them, such as
// the deposit references and the French due date. Amounts are worked out once with their payments;
// the lines take a credit note's sign from a flag, and the totals are negated after the lines are
// written. Both public entry points end in the same path, which works on seller values.
std::optional<QString> frenchBusinessProcess(const Invoice& invoice, const EInvoiceSellerValues& seller)
{
    if (seller.companyCountry != CompanyCountry::france)
        return std::nullopt;
    // The nature stated on the invoice wins over the seller's default; whatever is neither goods
    // nor services gets the mixed letter.
    const OperationNature nature = invoice.operationNature().value_or(seller.defaultOperationNature);
    const QString letter = nature == OperationNature::goods ? QStringLiteral("B")
        : nature == OperationNature::services                ? QStringLiteral("S")
                                                             : QStringLiteral("M");
    const DocumentType type = invoice.documentType();
    QString digit = QStringLiteral("1");
    // Deposit deductions are tested before settlement, so a settled final invoice with deductions
    // still gets 4. A settled ordinary invoice for goods reads "B2", an unsettled one "B1". The
    // due-date step in generate() tests for the trailing 2, so the digit has to stay last.
    if (type == DocumentType::finalInvoice && !invoice.depositDeductions().isEmpty())
        digit = QStringLiteral("4");
    else if (type.isOrdinaryInvoice()
        && DocumentPaymentState::forInvoice(invoice, EInvoiceAmounts::forInvoice(invoice)).isSettled)
        digit = QStringLiteral("2");
    return letter + digit;
}

// The shared code wins whenever there is one; the codes below cover the types it leaves open.
QString typeCode(const Invoice& invoice, ZUGFeRDProfile profile)
{
    if (const std::optional<QString> shared = EInvoiceDocumentTexts::sharedTypeCode(invoice))
        return *shared;
    // Deposits are the one type here whose code depends on the profile, because the XRechnung code
    // list has no 386.
    if (invoice.storedDocumentType() == DocumentType::deposit)
        return profile == ZUGFeRDProfile::xrechnung ? QStringLiteral("326") : QStringLiteral("386");
    // A cancellation or a correction.
    return QStringLiteral("384");
}

// Writes one line item element per numbered standard line. The calls follow the element order of
// the CII schema, and every opened element is closed under the same name in reverse order, so a
// new element has to go at its schema position and not simply at the end.
void writeLines(CIIDocument& document, const Invoice& invoice, const EInvoiceAmounts& amounts,
    const EInvoiceSellerValues& seller, TaxMode mode, bool negate, std::optional<DocumentLanguage> language)
{
    const QString discountReason = DocumentLanguage::localizedString(QStringLiteral("Rabatt"), language);
    for (const auto& [number, item] : EInvoiceDocumentTexts::numberedStandardLines(invoice)) {
        // The amounts arrive here before generate() negates them; the flag alone carries a credit
        // note's sign to the line values.
        const EInvoiceAmounts::LineValues values = EInvoiceAmounts::lineValues(*item, &amounts, negate);
        const auto [category, rate] = EInvoiceDocumentTexts::lineCategory(*item, mode);
        document.openElement(QStringLiteral("ram:IncludedSupplyChainTradeLineItem"));
        document.openElement(QStringLiteral("ram:AssociatedDocumentLineDocument"));
        document.element(QStringLiteral("ram:LineID"), QString::number(number));
        document.closeElement(QStringLiteral("ram:AssociatedDocumentLineDocument"));
        document.openElement(QStringLiteral("ram:SpecifiedTradeProduct"));
        document.element(QStringLiteral("ram:Name"), item->name());
        if (item->itemDescription() && !item->itemDescription()->isEmpty())
            document.element(QStringLiteral("ram:Description"), *item->itemDescription());
        document.closeElement(QStringLiteral("ram:SpecifiedTradeProduct"));
        document.openElement(QStringLiteral("ram:SpecifiedLineTradeAgreement"));
        document.openElement(QStringLiteral("ram:NetPriceProductTradePrice"));
        // The price keeps up to four decimals but at least two: 12.5 is written as "12.50", 2.125
        // as "2.125".
        document.element(QStringLiteral("ram:ChargeAmount"), XMLText::price(values.netUnitPrice));
        document.closeElement(QStringLiteral("ram:NetPriceProductTradePrice"));
        document.closeElement(QStringLiteral("ram:SpecifiedLineTradeAgreement"));
        document.openElement(QStringLiteral("ram:SpecifiedLineTradeDelivery"));
        document.quantityElement(QStringLiteral("ram:BilledQuantity"),
            UnitVocabulary::eInvoiceUnitCode(item->unit(), seller.customUnits), values.quantity);
        document.closeElement(QStringLiteral("ram:SpecifiedLineTradeDelivery"));
        document.openElement(QStringLiteral("ram:SpecifiedLineTradeSettlement"));
        document.openElement(QStringLiteral("ram:ApplicableTradeTax"));
        document.element(QStringLiteral("ram:TypeCode"), QStringLiteral("VAT"));
        document.element(QStringLiteral("ram:CategoryCode"), category);
        // Category O means not subject to VAT, and EN 16931 allows no rate there, so the element
        // is left out instead of stating "0.00". Otherwise the rate is a fraction: 0.07 becomes
        // "7.00".
        if (category != QLatin1String("O"))
            document.element(QStringLiteral("ram:RateApplicablePercent"), XMLText::percent(rate));
        document.closeElement(QStringLiteral("ram:ApplicableTradeTax"));
        // The absolute value matters because a credit note's allowance can be negative: -5.00 must
        // still be written. Amounts within 0.0001 of zero would add an empty allowance and are
        // skipped.
        if (item->discountValue() > 0 && std::abs(values.allowance) > 0.0001) {
            document.openElement(QStringLiteral("ram:SpecifiedTradeAllowanceCharge"));
            // The indicator tells the two uses of this element apart: false is an allowance, true
            // would be a charge.
            document.openElement(QStringLiteral("ram:ChargeIndicator"));
            document.element(QStringLiteral("udt:Indicator"), QStringLiteral("false"));
            document.closeElement(QStringLiteral("ram:ChargeIndicator"));
            document.element(QStringLiteral("ram:ActualAmount"), XMLText::amount(values.allowance));
            if (!discountReason.isEmpty())
                document.element(QStringLiteral("ram:Reason"), discountReason);
            document.closeElement(QStringLiteral("ram:SpecifiedTradeAllowanceCharge"));
        }
        document.openElement(QStringLiteral("ram:SpecifiedTradeSettlementLineMonetarySummation"));
        document.element(QStringLiteral("ram:LineTotalAmount"), XMLText::amount(values.lineNet));
        document.closeElement(QStringLiteral("ram:SpecifiedTradeSettlementLineMonetarySummation"));
        document.closeElement(QStringLiteral("ram:SpecifiedLineTradeSettlement"));
        document.closeElement(QStringLiteral("ram:IncludedSupplyChainTradeLineItem"));
    }
}

// The flag depends on the tax mode of the document, not on the seller, so it is set on the party
// after the shared mapping has filled it.
TradeParty sellerParty(const EInvoiceSellerValues& seller, bool registersVATID)
{
    TradeParty party = EInvoiceDocumentTexts::sellerParty(seller);
    party.registersVATID = registersVATID;
    return party;
}

// Sets the flag the same way as for the seller, so that both parties of a document agree on
// whether their VAT numbers count as registrations.
TradeParty buyerParty(const Invoice& invoice, bool registersVATID)
{
    TradeParty party = EInvoiceDocumentTexts::buyerParty(invoice);
    party.registersVATID = registersVATID;
    return party;
}

} // namespace

// Reduces the company to its e-invoice values and hands over to the other overload, so both give
// the same XML for the same seller values.
QByteArray ZUGFeRDGenerator::generate(
    const Invoice& invoice, const CompanyProfile& company, const QList<InvoiceAttachment>& attachments) const
{
    return generate(invoice, EInvoiceSellerValues::fromCompany(company), attachments);
}

// The order of the steps is the order of the XML, and some values change on the way: the amounts
// switch sign for a credit note between the lines and the totals, and the payment terms need the
// currency code set just before them.
QByteArray ZUGFeRDGenerator::generate(
    const Invoice& invoice, const EInvoiceSellerValues& seller, const QList<InvoiceAttachment>& attachments) const
{
    CIIDocument document;
    const std::optional<DocumentLanguage> language = invoice.documentLanguage();
    const CompanyCountry companyCountry = seller.companyCountry;
    const bool swiss = seller.isSwiss();
    const DocumentType documentType = invoice.documentType();
    const TaxMode taxMode = TaxMode::fromStored(invoice.taxModeRaw());
    const std::optional<QString> modeCategory = taxMode.vatCategoryCode();
    // Without a category for the whole document, the numbers count as registrations; only a mode
    // of category O switches them off for both parties.
    const bool registersVATID = !modeCategory || *modeCategory != QLatin1String("O");
    const std::optional<EInvoiceClientValues> client = EInvoiceClientValues::of(invoice);

    const std::optional<QString> businessProcess = frenchBusinessProcess(invoice, seller);
    document.writeContext(m_profile, businessProcess);

    const QString type = typeCode(invoice, m_profile);
    document.writeHeader(invoice.invoiceNumber(), type, invoice.invoiceDate(),
        EInvoiceDocumentTexts::notes(invoice, seller, true));

    // An original number that is present but empty would make a reference to nothing, so it is
    // skipped.
    if (const std::optional<QString> original = invoice.originalInvoiceNumberSnapshot(); original && !original->isEmpty())
        document.addBillingReference(*original, invoice.originalInvoiceDateSnapshot());
    // A French document of type 384 leaves out its deposits and so refers to no more than the
    // original invoice. In the other cases each deduction with a number adds its own reference.
    if (!(companyCountry == CompanyCountry::france && type == QLatin1String("384")))
        for (const DepositDeduction& deduction : invoice.depositDeductions())
            if (!deduction.number.isEmpty())
                document.addBillingReference(deduction.number, deduction.date);

    EInvoiceAmounts amounts = DocumentPaymentState::amountsWithPayments(invoice);
    const bool creditNote = documentType == DocumentType::creditNote;

    document.openElement(QStringLiteral("rsm:SupplyChainTradeTransaction"));
    writeLines(document, invoice, amounts, seller, taxMode, creditNote, language);

    // XRechnung demands a seller contact, so it is built for that profile alone. The owner's name
    // is preferred, then the display name, and a missing phone number becomes the empty text.
    std::optional<CIIDocument::SellerContact> contact;
    if (m_profile == ZUGFeRDProfile::xrechnung)
        contact = CIIDocument::SellerContact {
            seller.ownerFullName.isEmpty() ? seller.displayName : seller.ownerFullName,
            seller.phone.value_or(QString()), seller.email };
    document.writeAgreement(sellerParty(seller, registersVATID), buyerParty(invoice, registersVATID),
        invoice.clientLeitwegIDSnapshot(), contact, invoice.purchaseOrderReferenceText(),
        invoice.contractReferenceText(), invoice.salesOrderReference(), attachments);

    // Built again because the intra-community case below falls back to the buyer's address.
    const TradeParty buyer = buyerParty(invoice, registersVATID);
    std::optional<QString> shipToCountry;
    std::optional<CIIDocument::ShipToAddress> shipTo;
    const std::optional<DeliveryAddress> delivery = invoice.deliveryAddress();
    const std::optional<DeliveryAddress> normalized = delivery ? std::optional(delivery->normalized()) : std::nullopt;
    // A delivery address counts only if it is usable after normalizing and its country resolves to
    // an ISO code. Otherwise the steps below go on as if none had been entered.
    const std::optional<QString> deliveryCountry
        = normalized && normalized->isUsable() ? CountryNameNormalizer::isoCode(normalized->country) : std::nullopt;
    if (deliveryCountry) {
        shipToCountry = deliveryCountry;
        shipTo = CIIDocument::ShipToAddress { normalized->name, normalized->street, normalized->additionalLine,
            normalized->postalCode, normalized->city };
    } else if (taxMode == TaxMode::intraCommunitySupply) {
        // EN 16931 requires a deliver-to country for intra-community supplies, so the goods are
        // taken to go to the buyer's address in the country of taxation.
        shipToCountry = invoice.taxCountry(companyCountry);
        shipTo = CIIDocument::ShipToAddress { QString(), buyer.street, QString(), buyer.postalCode, buyer.city };
    } else if (m_profile != ZUGFeRDProfile::xrechnung && !invoice.deliveryDate()) {
        // With neither a delivery date nor an address, the country stands alone: the client's, or
        // "DE" when the invoice has no client values.
        shipToCountry = client ? client->outputCountry : QStringLiteral("DE");
    }
    document.writeDelivery(invoice.deliveryDate(), shipToCountry, shipTo);

    // This has to come after the lines, which apply the sign themselves, and before the sums
    // below, which take it from the amounts.
    if (creditNote)
        amounts = amounts.negated();
    CIIDocument::Settlement settlement;
    settlement.currencyCode = seller.currencyCode();
    // The totals are summed over the tax categories: taxes of 17.10 and 3.50 give a tax total of
    // 20.60.
    for (const EInvoiceAmounts::Category& category : amounts.categories) {
        settlement.lineTotal += category.lineNet;
        settlement.allowanceTotal += category.allowance;
        settlement.taxTotal += category.tax;
    }
    settlement.taxBasisTotal = amounts.taxBasisTotal();
    // Grand total and due amount are derived from the figures just stored, so the written sums
    // agree with each other. A basis of 140.00 and a tax of 20.60 make 160.60; with 60.60 prepaid,
    // 100.00 remains due.
    settlement.grandTotal = settlement.taxBasisTotal + settlement.taxTotal;
    settlement.prepaidTotal = amounts.prepaidAmount();
    settlement.duePayable = settlement.grandTotal - settlement.prepaidTotal;
    for (const EInvoiceAmounts::VatBreakdownEntry& entry : amounts.vatBreakdown())
        settlement.taxCategories.append({ entry.rate, entry.categoryCode, entry.basis, entry.tax });
    for (const EInvoiceAmounts::DocumentAllowance& entry : amounts.documentAllowances())
        settlement.allowances.append({ entry.rate, entry.categoryCode, entry.amount });
    settlement.allowanceReason = DocumentTotals::discountLabel(invoice.discountLabel(), language);
    settlement.paymentMeans = InvoicePaymentRules::paymentMeans(invoice);
    settlement.paymentMeansInformation = CIIDocument::paymentMeansText(language, settlement.paymentMeans);
    // The amounts may be negated by now, but that happens for credit notes alone, and their text
    // is the sentence that no payment is due, which states no amount.
    settlement.paymentTermsDescription
        = EInvoicePaymentTerms::text(invoice, language, swiss, amounts, settlement.currencyCode);

    std::optional<Date> dueDate = invoice.dueDate();
    if (companyCountry == CompanyCountry::france) {
        const DocumentPaymentState state
            = DocumentPaymentState::forInvoice(invoice, EInvoiceAmounts::forInvoice(invoice));
        // A process ending in 2 stands for an already settled invoice, whose due date becomes the
        // day of settlement. If that day is unknown, the next test applies.
        if (businessProcess && businessProcess->endsWith(u'2') && state.settledDate)
            dueDate = state.settledDate;
        else if (type != QLatin1String("386")
            && DateFormatting::compactDate(invoice.dueDate()) < DateFormatting::compactDate(invoice.invoiceDate()))
            dueDate.reset();
    }
    settlement.dueDate = dueDate;
    settlement.billingPeriod = invoice.servicePeriod();
    settlement.creditorIBAN = seller.iban;
    settlement.bic = seller.bic;
    settlement.accountName = seller.accountHolder;
    settlement.paymentReference = invoice.remittanceText(language);
    settlement.mandateID = invoice.mandateReferenceSnapshot();
    settlement.creditorReferenceID = invoice.creditorIDSnapshot();
    settlement.debtorIBAN = invoice.debtorIBANSnapshot();
    // A tax mode with its own category explains the whole document, so reason and code both come
    // from the mode. Otherwise the reason is the invoice's own exemption note.
    if (modeCategory) {
        settlement.exemptionReason = taxMode.invoiceNote(companyCountry, language);
        settlement.exemptionReasonCode = vatExemptionCode(taxMode);
    } else {
        settlement.exemptionReason = invoice.exemptionNoteText(language);
        // The code is added only when a line really is exempt and the exemption is known, so a
        // note may appear without a code.
        if (invoice.hasTaxExemptLines())
            if (const std::optional<VATExemption> exemption = invoice.vatExemption())
                settlement.exemptionReasonCode = exemption->vatexCode();
    }
    // With VAT on debits the tax falls due with the invoice and not with the payment, which this
    // code states.
    if (EInvoiceLegalNotes::isVATOnDebits(seller, invoice))
        settlement.dueDateTypeCode = QStringLiteral("5");
    document.write(settlement);

    // Closes the transaction opened before the lines; it must happen before the bytes are taken,
    // or the XML would not be well formed.
    document.closeElement(QStringLiteral("rsm:SupplyChainTradeTransaction"));
    return document.data();
}
