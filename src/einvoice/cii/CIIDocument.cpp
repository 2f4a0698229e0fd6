// The CII document text, block by block.
#include "einvoice/cii/CIIDocument.h"

#include "einvoice/cii/XMLText.h"
#include "einvoice/parties/PeppolParticipantID.h"
#include "einvoice/parties/VATSchemeID.h"
#include "tax/TextTrimming.h"
#include "format/DateFormatting.h"

namespace {

// Decides whether an optional element is written at all. Text made only of blanks counts as
// present here; where that must not happen, presentTrimmed is used and the trimmed text is
// written.
bool present(const std::optional<QString>& text)
{
    return text && !text->isEmpty();
}

bool presentTrimmed(const std::optional<QString>& text)
{
    return text && !TextTrimming::trimmed(*text).isEmpty();
}

// Removes spaces within the text as well as at its ends, so an IBAN typed in groups of four is
// written as one run of characters.
QString withoutBlanks(QString text)
{
    return text.remove(u' ');
}

} // namespace

// Puts the line break before a line instead of after it, so the body has neither a leading nor a
// trailing break and data() can add its own around it. The indent is one level deeper than
// m_indent because the root element is only added in data(): at m_indent 0 a line starts with two
// spaces, at 2 with six.
void CIIDocument::startLine()
{
    if (!m_body.isEmpty())
        m_body += u'\n';
    m_body.resize(m_body.size() + 2 * (m_indent + 1), u' ');
}

void CIIDocument::appendLine(const QString& text)
{
    startLine();
    m_body += text;
}

// Raises the indent only after its own line is written, so the children sit one level deeper than
// the tag. Each call needs a matching closeElement with the same name; no stack of open names is
// kept that could notice a mismatch.
void CIIDocument::openElement(const QString& name)
{
    startLine();
    m_body += u'<';
    m_body += name;
    m_body += u'>';
    ++m_indent;
}

// Writes the element on one line. Value and attribute values are escaped here, so callers pass
// plain text and must not escape it themselves; names and attribute keys go in unchanged. An empty
// value still produces the element, which is why callers test optional data first.
void CIIDocument::element(const QString& name, const QString& value, const QList<std::pair<QString, QString>>& attributes)
{
    const QString content = XMLText::escape(value);
    startLine();
    m_body += u'<';
    m_body += name;
    for (const auto& [key, attributeValue] : attributes) {
        m_body += u' ';
        m_body += key;
        m_body += QStringLiteral("=\"");
        m_body += XMLText::escape(attributeValue);
        m_body += u'"';
    }
    m_body += u'>';
    m_body += content;
    m_body += QStringLiteral("</");
    m_body += name;
    m_body += u'>';
}

// Lowers the indent before writing, which lines the end tag up with its start tag. At level zero
// the indent stays where it is, so a surplus call cannot lead to a negative width in startLine.
void CIIDocument::closeElement(const QString& name)
{
    if (m_indent > 0)
        --m_indent;
    startLine();
    m_body += QStringLiteral("</");
    m_body += name;
    m_body += u'>';
}

void CIIDocument::quantityElement(const QString& name, const QString& unitCode, double value)
{
    element(name, XMLText::quantity(value), { { QStringLiteral("unitCode"), unitCode } });
}

// The format attribute describes the text that compactDate produces, so the two belong together.
// The date element is a parameter because most dates sit in udt:DateTimeString, while the
// referenced invoice needs the qdt one.
void CIIDocument::writeDateTime(const QString& container, const QString& dateElement, const Date& date)
{
    openElement(container);
    element(dateElement, DateFormatting::compactDate(date), { { QStringLiteral("format"), QStringLiteral("102") } });
    closeElement(container);
}

// Must run before writeAgreement, because it stores the profile that decides there whether the
// buyer reference may serve as an electronic address.
void CIIDocument::writeContext(ZUGFeRDProfile profile, const std::optional<QString>& businessProcess)
{
    m_profile = profile;
    openElement(QStringLiteral("rsm:ExchangedDocumentContext"));
    // XRechnung has a fixed business process, and the one passed in is ignored for that profile.
    // For the others the element is left out when the caller gives none.
    const std::optional<QString> process = profile == ZUGFeRDProfile::xrechnung
        ? std::optional<QString>(QStringLiteral("urn:fdc:peppol.eu:2017:poacc:billing:01:1.0"))
        : businessProcess;
    if (present(process)) {
        openElement(QStringLiteral("ram:BusinessProcessSpecifiedDocumentContextParameter"));
        element(QStringLiteral("ram:ID"), *process);
        closeElement(QStringLiteral("ram:BusinessProcessSpecifiedDocumentContextParameter"));
    }
    openElement(QStringLiteral("ram:GuidelineSpecifiedDocumentContextParameter"));
    element(QStringLiteral("ram:ID"), profile.guidelineID());
    closeElement(QStringLiteral("ram:GuidelineSpecifiedDocumentContextParameter"));
    closeElement(QStringLiteral("rsm:ExchangedDocumentContext"));
}

// Number, type code, issue date and notes stand in the order of the CII schema, which defines
// sequences: a correct element in the wrong place makes the file invalid. The same holds for the
// other blocks in this class.
void CIIDocument::writeHeader(
    const QString& number, const QString& typeCode, const Date& issueDate, const QList<CIINote>& notes)
{
    openElement(QStringLiteral("rsm:ExchangedDocument"));
    element(QStringLiteral("ram:ID"), number);
    element(QStringLiteral("ram:TypeCode"), typeCode);
    writeDateTime(QStringLiteral("ram:IssueDateTime"), QStringLiteral("udt:DateTimeString"), issueDate);
    for (const CIINote& note : notes) {
        openElement(QStringLiteral("ram:IncludedNote"));
        element(QStringLiteral("ram:Content"), note.content);
        // The subject code follows the content within a note and is left out when empty, since an
        // empty code would match no entry of the code list.
        if (present(note.subjectCode))
            element(QStringLiteral("ram:SubjectCode"), *note.subjectCode);
        closeElement(QStringLiteral("ram:IncludedNote"));
    }
    closeElement(QStringLiteral("rsm:ExchangedDocument"));
}

// Only collects; the reference is written by write(). All calls must therefore come before it, and
// the most important reference must come first, because only that one ends up in the file. An
// empty number is dropped, so it cannot take the first place.
void CIIDocument::addBillingReference(const QString& invoiceID, const std::optional<Date>& issueDate)
{
    if (!invoiceID.isEmpty())
        m_billingReferences.append({ invoiceID, issueDate });
}

void CIIDocument::writeLegalOrganization(const QString& id, const QString& scheme)
{
    openElement(QStringLiteral("ram:SpecifiedLegalOrganization"));
    element(QStringLiteral("ram:ID"), id, { { QStringLiteral("schemeID"), scheme } });
    closeElement(QStringLiteral("ram:SpecifiedLegalOrganization"));
}

void CIIDocument::writeTaxRegistration(const QString& id, const QString& scheme)
{
    openElement(QStringLiteral("ram:SpecifiedTaxRegistration"));
    element(QStringLiteral("ram:ID"), id, { { QStringLiteral("schemeID"), scheme } });
    closeElement(QStringLiteral("ram:SpecifiedTaxRegistration"));
}

// Missing parts are left out one by one, whereas the country is written in any case, so the caller
// has to supply it. The postal code stands before the street because the schema wants it there.
void CIIDocument::writePostalAddress(const TradeParty& party)
{
    openElement(QStringLiteral("ram:PostalTradeAddress"));
    if (!party.postalCode.isEmpty())
        element(QStringLiteral("ram:PostcodeCode"), party.postalCode);
    if (!party.street.isEmpty())
        element(QStringLiteral("ram:LineOne"), party.street);
    if (!party.additionalLine.isEmpty())
        element(QStringLiteral("ram:LineTwo"), party.additionalLine);
    if (!party.city.isEmpty())
        element(QStringLiteral("ram:CityName"), party.city);
    element(QStringLiteral("ram:CountryID"), party.country);
    closeElement(QStringLiteral("ram:PostalTradeAddress"));
}

// Writes one address at most, from the first source that has one: e-mail, then VAT number, then
// the fallback. With none of them the element is missing altogether.
// EInvoiceValidator::buyerElectronicAddress follows the same order, so a change here needs one
// there.
void CIIDocument::writeElectronicAddress(
    const TradeParty& party, const std::optional<QString>& fallbackID, const QString& fallbackScheme)
{
    QString identifier;
    QString scheme;
    if (present(party.email)) {
        identifier = *party.email;
        scheme = QStringLiteral("EM");
    } else if (present(party.vatID) && VATSchemeID::forCountry(party.country)) {
        identifier = *party.vatID;
        scheme = *VATSchemeID::forCountry(party.country);
    } else if (present(fallbackID)) {
        identifier = *fallbackID;
        scheme = fallbackScheme;
    } else {
        return;
    }
    openElement(QStringLiteral("ram:URIUniversalCommunication"));
    element(QStringLiteral("ram:URIID"), identifier, { { QStringLiteral("schemeID"), scheme } });
    closeElement(QStringLiteral("ram:URIUniversalCommunication"));
}

// Writes both parties, the order references and the attachments. It relies on writeContext having
// set the profile.
void CIIDocument::writeAgreement(const TradeParty& seller, const TradeParty& buyer,
    const std::optional<QString>& buyerReference, const std::optional<SellerContact>& sellerContact,
    const std::optional<QString>& purchaseOrderReference, const std::optional<QString>& contractReference,
    const std::optional<QString>& salesOrderReference, const QList<InvoiceAttachment>& attachments)
{
    openElement(QStringLiteral("ram:ApplicableHeaderTradeAgreement"));
    if (present(buyerReference))
        element(QStringLiteral("ram:BuyerReference"), *buyerReference);

    openElement(QStringLiteral("ram:SellerTradeParty"));
    // Kept as a flag because it is needed twice: here to decide whether the seller needs another
    // identifier, and further down to write the tax registration itself.
    const bool showsVATRegistration = seller.registersVATID && seller.vatID;
    // EN 16931 wants the seller to be recognisable by an identifier, a legal registration or a VAT
    // number. Only when neither a SIREN, a KvK number nor a VAT registration will be written does
    // the plain ID step in. Example: a seller with just a tax number gets that number as ram:ID
    // and again below as the FC registration.
    if (!present(seller.sirenID) && !present(seller.kvkNumber) && !showsVATRegistration) {
        std::optional<QString> identifier;
        if (presentTrimmed(seller.taxNumber))
            identifier = TextTrimming::trimmed(*seller.taxNumber);
        else if (!seller.registersVATID && presentTrimmed(seller.vatID))
            identifier = TextTrimming::trimmed(*seller.vatID);
        if (identifier)
            element(QStringLiteral("ram:ID"), *identifier);
    }
    element(QStringLiteral("ram:Name"), seller.name);
    if (presentTrimmed(seller.legalInformation))
        element(QStringLiteral("ram:Description"), TextTrimming::trimmed(*seller.legalInformation));
    // One legal registration is written, and the SIREN takes precedence over the KvK number when
    // both are filled in. Each brings its own scheme.
    if (present(seller.sirenID))
        writeLegalOrganization(*seller.sirenID, QStringLiteral("0002"));
    else if (present(seller.kvkNumber))
        writeLegalOrganization(*seller.kvkNumber, QStringLiteral("0106"));
    if (sellerContact) {
        openElement(QStringLiteral("ram:DefinedTradeContact"));
        element(QStringLiteral("ram:PersonName"), sellerContact->personName);
        // Phone and e-mail each get a wrapper element, so the test stands around the whole group;
        // otherwise an empty wrapper would remain in the file.
        if (!sellerContact->phone.isEmpty()) {
            openElement(QStringLiteral("ram:TelephoneUniversalCommunication"));
            element(QStringLiteral("ram:CompleteNumber"), sellerContact->phone);
            closeElement(QStringLiteral("ram:TelephoneUniversalCommunication"));
        }
        if (!sellerContact->email.isEmpty()) {
            openElement(QStringLiteral("ram:EmailURIUniversalCommunication"));
            element(QStringLiteral("ram:URIID"), sellerContact->email);
            closeElement(QStringLiteral("ram:EmailURIUniversalCommunication"));
        }
        closeElement(QStringLiteral("ram:DefinedTradeContact"));
    }
    writePostalAddress(seller);
    // The seller has no third source: without an e-mail address and a usable VAT number no
    // electronic address is written.
    writeElectronicAddress(seller, std::nullopt, QString());
    // VA marks the VAT number and FC the tax number. Both registrations are written when the
    // seller has both.
    if (showsVATRegistration)
        writeTaxRegistration(*seller.vatID, QStringLiteral("VA"));
    if (seller.taxNumber)
        writeTaxRegistration(*seller.taxNumber, QStringLiteral("FC"));
    closeElement(QStringLiteral("ram:SellerTradeParty"));

    openElement(QStringLiteral("ram:BuyerTradeParty"));
    element(QStringLiteral("ram:Name"), buyer.name);
    if (present(buyer.sirenID))
        writeLegalOrganization(*buyer.sirenID, QStringLiteral("0002"));
    writePostalAddress(buyer);
    // Only XRechnung lets the buyer reference stand in as an address, and only if it passes as a
    // Leitweg-ID. In the other profiles a reference can be free text, which would be wrong under
    // scheme 0204.
    const std::optional<QString> fallback
        = m_profile == ZUGFeRDProfile::xrechnung ? validatedLeitwegID(buyerReference) : std::nullopt;
    writeElectronicAddress(buyer, fallback, QStringLiteral("0204"));
    if (buyer.registersVATID && buyer.vatID)
        writeTaxRegistration(*buyer.vatID, QStringLiteral("VA"));
    closeElement(QStringLiteral("ram:BuyerTradeParty"));

    // Skips an absent or empty reference together with its container, so that the three calls
    // below only have to fix the order: sales order, purchase order, contract.
    const auto writeReference = [this](const QString& container, const std::optional<QString>& reference) {
        if (!present(reference))
            return;
        openElement(container);
        element(QStringLiteral("ram:IssuerAssignedID"), *reference);
        closeElement(container);
    };
    writeReference(QStringLiteral("ram:SellerOrderReferencedDocument"), salesOrderReference);
    writeReference(QStringLiteral("ram:BuyerOrderReferencedDocument"), purchaseOrderReference);
    writeReference(QStringLiteral("ram:ContractReferencedDocument"), contractReference);

    for (const InvoiceAttachment& attachment : attachments) {
        openElement(QStringLiteral("ram:AdditionalReferencedDocument"));
        element(QStringLiteral("ram:IssuerAssignedID"), attachment.name);
        element(QStringLiteral("ram:TypeCode"), QStringLiteral("916"));
        element(QStringLiteral("ram:Name"), attachment.name);
        // The object line is written by hand: it carries two attributes in a fixed order.
        const QString name = QStringLiteral("ram:AttachmentBinaryObject");
        // The file content is embedded as base64, whose alphabet has no character that XML
        // reserves, so it needs no escaping; the two attribute values do. This is also the part
        // that can make the body very large.
        appendLine(u'<' + name + QStringLiteral(" mimeCode=\"") + XMLText::escape(attachment.mimeCode)
            + QStringLiteral("\" filename=\"") + XMLText::escape(attachment.fileName) + QStringLiteral("\">")
            + XMLText::base64(attachment.data) + QStringLiteral("</") + name + u'>');
        closeElement(QStringLiteral("ram:AdditionalReferencedDocument"));
    }
    closeElement(QStringLiteral("ram:ApplicableHeaderTradeAgreement"));
}

// The outer element is written even when there is nothing to put in it, because the schema
// requires the delivery block in each invoice.
void CIIDocument::writeDelivery(
    const std::optional<Date>& date, const std::optional<QString>& shipToCountry, const std::optional<ShipToAddress>& shipTo)
{
    openElement(QStringLiteral("ram:ApplicableHeaderTradeDelivery"));
    // The country decides whether a ship-to party is written. A ship-to address passed without a
    // country is left out completely, while a country without an address gives a party that holds
    // nothing but the country.
    if (present(shipToCountry)) {
        openElement(QStringLiteral("ram:ShipToTradeParty"));
        if (shipTo && !shipTo->name.isEmpty())
            element(QStringLiteral("ram:Name"), shipTo->name);
        openElement(QStringLiteral("ram:PostalTradeAddress"));
        if (shipTo) {
            if (!shipTo->postalCode.isEmpty())
                element(QStringLiteral("ram:PostcodeCode"), shipTo->postalCode);
            if (!shipTo->street.isEmpty())
                element(QStringLiteral("ram:LineOne"), shipTo->street);
            if (!shipTo->additionalLine.isEmpty())
                element(QStringLiteral("ram:LineTwo"), shipTo->additionalLine);
            if (!shipTo->city.isEmpty())
                element(QStringLiteral("ram:CityName"), shipTo->city);
        }
        element(QStringLiteral("ram:CountryID"), *shipToCountry);
        closeElement(QStringLiteral("ram:PostalTradeAddress"));
        closeElement(QStringLiteral("ram:ShipToTradeParty"));
    }
    if (date) {
        openElement(QStringLiteral("ram:ActualDeliverySupplyChainEvent"));
        writeDateTime(QStringLiteral("ram:OccurrenceDateTime"), QStringLiteral("udt:DateTimeString"), *date);
        closeElement(QStringLiteral("ram:ActualDeliverySupplyChainEvent"));
    }
    closeElement(QStringLiteral("ram:ApplicableHeaderTradeDelivery"));
}

// The switch has no default, so that a compiler can warn when a new means is added without a code.
// The return after it serves values outside the enumeration and gives the same code as other.
QString CIIDocument::paymentMeansCode(EInvoicePaymentMeans means)
{
    switch (means) {
    case EInvoicePaymentMeans::creditTransfer: return QStringLiteral("58");
    case EInvoicePaymentMeans::directDebit: return QStringLiteral("59");
    case EInvoicePaymentMeans::cash: return QStringLiteral("10");
    case EInvoicePaymentMeans::paypal: return QStringLiteral("68");
    case EInvoicePaymentMeans::card: return QStringLiteral("ZZZ");
    case EInvoicePaymentMeans::other: return QStringLiteral("1");
    }
    return QStringLiteral("1");
}

// Only PayPal and card get a text, since for the rest there is nothing to add to the code. The
// card's name follows the document language; PayPal is a name and stays as it is.
std::optional<QString> CIIDocument::paymentMeansText(std::optional<DocumentLanguage> language, EInvoicePaymentMeans means)
{
    if (means == EInvoicePaymentMeans::paypal)
        return QStringLiteral("PayPal");
    if (means == EInvoicePaymentMeans::card)
        return DocumentLanguage::localizedString(QStringLiteral("Kreditkarte"), language);
    return std::nullopt;
}

// Writes the payment data, taxes, allowances, terms and totals in the order of the schema. Amounts
// are taken as the caller computed them: nothing here adds up or checks that the totals agree with
// the tax categories and allowances. References must have been added with addBillingReference
// before this call.
void CIIDocument::write(const Settlement& s)
{
    const bool debit = s.paymentMeans == EInvoicePaymentMeans::directDebit;
    const bool transfer = s.paymentMeans == EInvoicePaymentMeans::creditTransfer;
    openElement(QStringLiteral("ram:ApplicableHeaderTradeSettlement"));
    if (debit && present(s.creditorReferenceID))
        element(QStringLiteral("ram:CreditorReferenceID"), *s.creditorReferenceID);
    // The reference is what the buyer or the bank quotes with a payment, so it is written for
    // transfer and direct debit only.
    if ((transfer || debit) && presentTrimmed(s.paymentReference))
        element(QStringLiteral("ram:PaymentReference"), TextTrimming::trimmed(*s.paymentReference));
    element(QStringLiteral("ram:InvoiceCurrencyCode"), s.currencyCode);

    // Shared by the three branches below, since the code and its text open each payment means
    // block before any account data.
    const auto writeCode = [&] {
        element(QStringLiteral("ram:TypeCode"), paymentMeansCode(s.paymentMeans));
        if (presentTrimmed(s.paymentMeansInformation))
            element(QStringLiteral("ram:Information"), TextTrimming::trimmed(*s.paymentMeansInformation));
    };
    const QString means = QStringLiteral("ram:SpecifiedTradeSettlementPaymentMeans");
    if (transfer) {
        // Without an IBAN a transfer gets no payment means block at all, as EN 16931 requires an
        // account identifier with a credit transfer. The XRechnung duties in EInvoiceValidator
        // report the missing IBAN before that.
        if (present(s.creditorIBAN)) {
            openElement(means);
            writeCode();
            openElement(QStringLiteral("ram:PayeePartyCreditorFinancialAccount"));
            element(QStringLiteral("ram:IBANID"), withoutBlanks(*s.creditorIBAN));
            if (presentTrimmed(s.accountName))
                element(QStringLiteral("ram:AccountName"), TextTrimming::trimmed(*s.accountName));
            closeElement(QStringLiteral("ram:PayeePartyCreditorFinancialAccount"));
            // The bank identifier has its own element after the account and is optional, so an
            // account with just an IBAN is complete.
            if (present(s.bic)) {
                openElement(QStringLiteral("ram:PayeeSpecifiedCreditorFinancialInstitution"));
                element(QStringLiteral("ram:BICID"), *s.bic);
                closeElement(QStringLiteral("ram:PayeeSpecifiedCreditorFinancialInstitution"));
            }
            closeElement(means);
        }
    } else if (debit) {
        openElement(means);
        writeCode();
        // In contrast to a transfer, the block stays without the debtor's IBAN; only the account
        // element is dropped.
        if (present(s.debtorIBAN)) {
            openElement(QStringLiteral("ram:PayerPartyDebtorFinancialAccount"));
            element(QStringLiteral("ram:IBANID"), withoutBlanks(*s.debtorIBAN));
            closeElement(QStringLiteral("ram:PayerPartyDebtorFinancialAccount"));
        }
        closeElement(means);
    } else {
        openElement(means);
        writeCode();
        closeElement(means);
    }

    for (const TaxCategory& category : s.taxCategories) {
        // Only S, the standard rate, and Z, the zero rate, go without an exemption reason. Every
        // other category, such as AE for reverse charge or G for export, carries the reason and
        // its code if the caller gives them. One pair serves all categories of the invoice.
        const bool exempt = category.categoryCode != QLatin1String("S") && category.categoryCode != QLatin1String("Z");
        openElement(QStringLiteral("ram:ApplicableTradeTax"));
        element(QStringLiteral("ram:CalculatedAmount"), XMLText::amount(category.tax));
        element(QStringLiteral("ram:TypeCode"), QStringLiteral("VAT"));
        // The reason stands before the basis amount and its code only after the category code.
        // They are separated because the schema fixes these places, so they cannot be written
        // together.
        if (exempt && present(s.exemptionReason))
            element(QStringLiteral("ram:ExemptionReason"), *s.exemptionReason);
        element(QStringLiteral("ram:BasisAmount"), XMLText::amount(category.basis));
        element(QStringLiteral("ram:CategoryCode"), category.categoryCode);
        if (exempt && present(s.exemptionReasonCode))
            element(QStringLiteral("ram:ExemptionReasonCode"), *s.exemptionReasonCode);
        if (present(s.dueDateTypeCode))
            element(QStringLiteral("ram:DueDateTypeCode"), *s.dueDateTypeCode);
        element(QStringLiteral("ram:RateApplicablePercent"), XMLText::percent(category.rate));
        closeElement(QStringLiteral("ram:ApplicableTradeTax"));
    }

    if (s.billingPeriod) {
        openElement(QStringLiteral("ram:BillingSpecifiedPeriod"));
        writeDateTime(QStringLiteral("ram:StartDateTime"), QStringLiteral("udt:DateTimeString"), s.billingPeriod->first);
        writeDateTime(QStringLiteral("ram:EndDateTime"), QStringLiteral("udt:DateTimeString"), s.billingPeriod->second);
        closeElement(QStringLiteral("ram:BillingSpecifiedPeriod"));
    }

    for (const Allowance& allowance : s.allowances) {
        // Leaves out allowances of half a cent or less, which would show as zero at two decimals:
        // 0.004 is skipped, 0.01 is written. The absolute value applies the same limit to negative
        // amounts.
        if (std::abs(allowance.amount) <= 0.005)
            continue;
        openElement(QStringLiteral("ram:SpecifiedTradeAllowanceCharge"));
        openElement(QStringLiteral("ram:ChargeIndicator"));
        // The indicator tells an allowance from a charge; false means the amount is deducted. This
        // method writes allowances only.
        element(QStringLiteral("udt:Indicator"), QStringLiteral("false"));
        closeElement(QStringLiteral("ram:ChargeIndicator"));
        element(QStringLiteral("ram:ActualAmount"), XMLText::amount(allowance.amount));
        element(QStringLiteral("ram:Reason"), s.allowanceReason);
        openElement(QStringLiteral("ram:CategoryTradeTax"));
        element(QStringLiteral("ram:TypeCode"), QStringLiteral("VAT"));
        element(QStringLiteral("ram:CategoryCode"), allowance.categoryCode);
        // Category O means not subject to VAT, and EN 16931 allows no rate for such an allowance,
        // not even zero.
        if (allowance.categoryCode != QLatin1String("O"))
            element(QStringLiteral("ram:RateApplicablePercent"), XMLText::percent(allowance.rate));
        closeElement(QStringLiteral("ram:CategoryTradeTax"));
        closeElement(QStringLiteral("ram:SpecifiedTradeAllowanceCharge"));
    }

    const bool mandate = debit && present(s.mandateID);
    // The terms text or a mandate opens this block. A due date is written inside it but does not
    // open it by itself, so a caller who wants the date in the file has to pass one of the other
    // two with it.
    if (s.paymentTermsDescription || mandate) {
        openElement(QStringLiteral("ram:SpecifiedTradePaymentTerms"));
        if (s.paymentTermsDescription)
            element(QStringLiteral("ram:Description"), *s.paymentTermsDescription);
        if (s.dueDate)
            writeDateTime(QStringLiteral("ram:DueDateDateTime"), QStringLiteral("udt:DateTimeString"), *s.dueDate);
        if (mandate)
            element(QStringLiteral("ram:DirectDebitMandateID"), *s.mandateID);
        closeElement(QStringLiteral("ram:SpecifiedTradePaymentTerms"));
    }

    openElement(QStringLiteral("ram:SpecifiedTradeSettlementHeaderMonetarySummation"));
    element(QStringLiteral("ram:LineTotalAmount"), XMLText::amount(s.lineTotal));
    // Uses the same half-cent limit as the single allowances, so an invoice without any carries no
    // total of zero. The prepaid amount below is treated alike.
    if (std::abs(s.allowanceTotal) > 0.005)
        element(QStringLiteral("ram:AllowanceTotalAmount"), XMLText::amount(s.allowanceTotal));
    element(QStringLiteral("ram:TaxBasisTotalAmount"), XMLText::amount(s.taxBasisTotal));
    // The tax total carries the currency as an attribute, in contrast to the other totals; the
    // standard asks for it there because a second tax total in another currency is possible.
    element(QStringLiteral("ram:TaxTotalAmount"), XMLText::amount(s.taxTotal),
        { { QStringLiteral("currencyID"), s.currencyCode } });
    element(QStringLiteral("ram:GrandTotalAmount"), XMLText::amount(s.grandTotal));
    if (std::abs(s.prepaidTotal) > 0.005)
        element(QStringLiteral("ram:TotalPrepaidAmount"), XMLText::amount(s.prepaidTotal));
    element(QStringLiteral("ram:DuePayableAmount"), XMLText::amount(s.duePayable));
    closeElement(QStringLiteral("ram:SpecifiedTradeSettlementHeaderMonetarySummation"));

    // The CII D16B schema admits one preceding invoice in the settlement, whatever the profile:
    // the first one added (the corrected invoice before any deducted deposit) is written.
    if (!m_billingReferences.isEmpty()) {
        const auto& [invoiceID, issueDate] = m_billingReferences.first();
        openElement(QStringLiteral("ram:InvoiceReferencedDocument"));
        element(QStringLiteral("ram:IssuerAssignedID"), invoiceID);
        // The number alone is a complete reference, so the date is added only when it is known.
        if (issueDate)
            writeDateTime(QStringLiteral("ram:FormattedIssueDateTime"), QStringLiteral("qdt:DateTimeString"), *issueDate);
        closeElement(QStringLiteral("ram:InvoiceReferencedDocument"));
    }
    closeElement(QStringLiteral("ram:ApplicableHeaderTradeSettlement"));
}

// Wraps the body in the XML declaration and the root element. It changes nothing in the document
// and can be called again, but it does not close elements that are still open, so every block must
// be finished first.
QByteArray CIIDocument::data() const
{
    // One buffer of the final size: the body of a long invoice runs to megabytes.
    QString text;
    // The extra room is for the declaration, the root tags and the namespace attributes, so that
    // appending the body does not force the buffer to be copied to a larger one.
    text.reserve(m_body.size() + 1024);
    text += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rsm:CrossIndustryInvoice");
    // Binds the four prefixes that the element names in this class carry as plain text. A new
    // prefix used in a name must be declared here too, or the file is not namespace-well-formed.
    for (const auto& [prefix, uri] : { std::pair { u"rsm", rsm }, std::pair { u"ram", ram }, std::pair { u"qdt", qdt },
             std::pair { u"udt", udt } }) {
        text += QStringLiteral(" xmlns:");
        text += QStringView(prefix);
        text += QStringLiteral("=\"");
        text += uri;
        text += u'"';
    }
    text += QStringLiteral(">\n");
    text += m_body;
    text += QStringLiteral("\n</rsm:CrossIndustryInvoice>");
    // The conversion has to match the encoding named in the declaration above.
    return text.toUtf8();
}
