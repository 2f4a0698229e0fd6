// The UBL document of Peppol BIS Billing 3.0: frame, header, references, totals and the order of blocks.
#include "payments/InvoicePaymentRules.h"
#include "einvoice/ubl/PeppolBISGenerator.h"

#include "einvoice/cii/CIIDocument.h"
#include "einvoice/cii/EInvoiceDocumentTexts.h"
#include "einvoice/cii/EInvoiceLegalNotes.h"
#include "einvoice/cii/XMLText.h"
#include "einvoice/parties/EInvoiceSellerValues.h"
#include "model/Invoice.h"
#include "model/InvoiceLineItem.h"
#include "payments/DocumentPaymentState.h"

namespace {

// Builds the whole UBL document as one growing string, from the XML declaration to the closing
// root tag, and turns it into UTF-8 at the end. The overload with a company profile only converts
// it to seller values and calls the other one. That one settles language, document type and sign
// first, then appends block after block, in an order the UBL schema fixes, so blocks must not be
// swapped. One EInvoiceAmounts value feeds payment, allowances, tax total, monetary totals and
// lines, which keeps their figures consistent. leaf writes its content as given, so free text has
// to be escaped by the caller.
QString leaf(const QString& element, const QString& content)
{
    return QStringLiteral("  <") + element + u'>' + content + QStringLiteral("</") + element + QStringLiteral(">\n");
}

} // namespace

QByteArray PeppolBISGenerator::generate(
    const Invoice& invoice, const CompanyProfile& company, const QList<InvoiceAttachment>& attachments) const
{
    return generate(invoice, EInvoiceSellerValues::fromCompany(company), attachments);
}

QByteArray PeppolBISGenerator::generate(
    const Invoice& invoice, const EInvoiceSellerValues& seller, const QList<InvoiceAttachment>& attachments) const
{
    using XMLText::escape;
    // This method is const, so the seller's currency and country go into a copy. The block methods
    // must be called on writer: called on this object they would use its own m_currency, which
    // starts out as EUR.
    PeppolBISGenerator writer = *this;
    writer.m_currency = seller.currencyCode();
    writer.m_companyCountry = seller.companyCountry;

    const std::optional<DocumentLanguage> language = invoice.documentLanguage();
    const std::optional<DocumentType> type = invoice.storedDocumentType();
    const bool swiss = seller.isSwiss();
    const bool domesticGerman = isDomesticGerman(invoice, seller);
    // A cancellation is written as a CreditNote, except between two German parties, where it stays
    // an Invoice. A document without a stored type matches neither comparison and becomes an
    // Invoice too.
    const bool creditNote
        = type == DocumentType::creditNote || (type == DocumentType::cancellation && !domesticGerman);
    // A credit note states its figures with the opposite sign: a stored -100.00 goes out as
    // 100.00. Subtracting from 0 instead of negating keeps a zero amount from becoming negative
    // zero.
    const auto sign = [creditNote](double value) { return creditNote ? 0 - value : value; };
    const EInvoiceAmounts amounts = DocumentPaymentState::amountsWithPayments(invoice);

    const QString root = creditNote ? QStringLiteral("CreditNote") : QStringLiteral("Invoice");
    // The width of the opening bracket, the root name and one space, so that the namespace
    // declarations line up: 9 blanks for Invoice, 12 for CreditNote.
    const QString blanks(root.size() + 2, u' ');
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<") + root
        + QStringLiteral(" xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:") + root + QStringLiteral("-2\"\n") + blanks
        + QStringLiteral("xmlns:cac=\"urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2\"\n") + blanks
        + QStringLiteral("xmlns:cbc=\"urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2\">\n");

    xml += leaf(QStringLiteral("cbc:CustomizationID"),
        QStringLiteral("urn:cen.eu:en16931:2017#compliant#urn:fdc:peppol.eu:2017:poacc:billing:3.0"));
    xml += leaf(QStringLiteral("cbc:ProfileID"), QStringLiteral("urn:fdc:peppol.eu:2017:poacc:billing:01:1.0"));
    xml += leaf(QStringLiteral("cbc:ID"), escape(invoice.invoiceNumber()));
    xml += leaf(QStringLiteral("cbc:IssueDate"), dateText(invoice.invoiceDate()));
    // The UBL 2.1 CreditNote has no due date at this level; paymentMeansXML writes it as
    // PaymentDueDate for credit notes instead.
    if (!creditNote)
        xml += leaf(QStringLiteral("cbc:DueDate"), dateText(invoice.dueDate()));
    xml += leaf(creditNote ? QStringLiteral("cbc:CreditNoteTypeCode") : QStringLiteral("cbc:InvoiceTypeCode"),
        typeCode(invoice, creditNote, domesticGerman));

    // All notes share a single Note element, separated by blank lines. Each is escaped before the
    // join, and without notes the element is left out.
    QStringList notes;
    for (const CIINote& note : EInvoiceDocumentTexts::notes(invoice, seller, false))
        notes.append(escape(note.content));
    if (!notes.isEmpty())
        xml += leaf(QStringLiteral("cbc:Note"), notes.join(QStringLiteral("\n\n")));
    xml += leaf(QStringLiteral("cbc:DocumentCurrencyCode"), writer.m_currency);
    // Peppol asks for a buyer reference or an order reference, so the invoice number steps in when
    // no Leitweg-ID was stored.
    xml += leaf(QStringLiteral("cbc:BuyerReference"),
        escape(invoice.clientLeitwegIDSnapshot().value_or(invoice.invoiceNumber())));

    // An empty string here also means that no code is wanted: the branch below that writes a
    // period without dates tests for it.
    const QString vatPoint = EInvoiceLegalNotes::isVATOnDebits(seller, invoice)
        ? QStringLiteral("    <cbc:DescriptionCode>3</cbc:DescriptionCode>\n")
        : QString();
    // Without a service period the delivery date serves as a period of one day: a delivery on
    // 2024-03-05 gives that date as both start and end.
    std::optional<std::pair<Date, Date>> period = invoice.servicePeriod();
    if (!period && invoice.deliveryDate())
        period = std::pair { *invoice.deliveryDate(), *invoice.deliveryDate() };
    if (period)
        xml += QStringLiteral("  <cac:InvoicePeriod>\n    <cbc:StartDate>") + dateText(period->first)
            + QStringLiteral("</cbc:StartDate>\n    <cbc:EndDate>") + dateText(period->second)
            + QStringLiteral("</cbc:EndDate>\n") + vatPoint + QStringLiteral("  </cac:InvoicePeriod>\n");
    else if (!vatPoint.isEmpty())
        xml += QStringLiteral("  <cac:InvoicePeriod>\n") + vatPoint + QStringLiteral("  </cac:InvoicePeriod>\n");

    const std::optional<QString> purchaseOrder = invoice.purchaseOrderReferenceText();
    const std::optional<QString> salesOrder = invoice.salesOrderReference();
    if (purchaseOrder || salesOrder) {
        // An OrderReference must have an ID, so a document that knows only its sales order carries
        // NA in place of the purchase order.
        xml += QStringLiteral("  <cac:OrderReference>\n    <cbc:ID>") + escape(purchaseOrder.value_or(QStringLiteral("NA")))
            + QStringLiteral("</cbc:ID>\n");
        if (salesOrder)
            xml += QStringLiteral("    <cbc:SalesOrderID>") + escape(*salesOrder) + QStringLiteral("</cbc:SalesOrderID>\n");
        xml += QStringLiteral("  </cac:OrderReference>\n");
    }

    // The original invoice comes first, then the deposit invoices deducted here; each gets a
    // BillingReference of its own.
    QList<std::pair<QString, std::optional<Date>>> references;
    if (const std::optional<QString> original = invoice.originalInvoiceNumberSnapshot(); original && !original->isEmpty())
        references.append({ *original, invoice.originalInvoiceDateSnapshot() });
    for (const DepositDeduction& deduction : invoice.depositDeductions())
        references.append({ deduction.number, deduction.date });
    for (const auto& [number, date] : references) {
        xml += QStringLiteral("  <cac:BillingReference>\n    <cac:InvoiceDocumentReference>\n      <cbc:ID>") + escape(number)
            + QStringLiteral("</cbc:ID>\n");
        // The number alone is enough for a reference; without a date the IssueDate element is left
        // out rather than written empty.
        if (date)
            xml += QStringLiteral("      <cbc:IssueDate>") + dateText(*date) + QStringLiteral("</cbc:IssueDate>\n");
        xml += QStringLiteral("    </cac:InvoiceDocumentReference>\n  </cac:BillingReference>\n");
    }
    if (const std::optional<QString> contract = invoice.contractReferenceText())
        xml += QStringLiteral("  <cac:ContractDocumentReference>\n    <cbc:ID>") + escape(*contract)
            + QStringLiteral("</cbc:ID>\n  </cac:ContractDocumentReference>\n");
    // Files travel inside the document as base64. The attachment's name serves as both ID and
    // description, while fileName goes into the attribute.
    for (const InvoiceAttachment& attachment : attachments)
        xml += QStringLiteral("  <cac:AdditionalDocumentReference>\n    <cbc:ID>") + escape(attachment.name)
            + QStringLiteral("</cbc:ID>\n    <cbc:DocumentDescription>") + escape(attachment.name)
            + QStringLiteral("</cbc:DocumentDescription>\n    <cac:Attachment>\n      <cbc:EmbeddedDocumentBinaryObject mimeCode=\"")
            + escape(attachment.mimeCode) + QStringLiteral("\" filename=\"") + escape(attachment.fileName) + QStringLiteral("\">")
            + XMLText::base64(attachment.data)
            + QStringLiteral("</cbc:EmbeddedDocumentBinaryObject>\n    </cac:Attachment>\n  </cac:AdditionalDocumentReference>\n");

    // The creditor ID reaches the seller's party block only for direct debit, even if the invoice
    // has one stored.
    const std::optional<QString> creditorID = InvoicePaymentRules::paymentMeans(invoice) == EInvoicePaymentMeans::directDebit
        ? invoice.creditorIDSnapshot()
        : std::nullopt;
    xml += writer.partyXML(sellerPartyData(seller, creditorID, invoice), QStringLiteral("cac:AccountingSupplierParty"), true);
    xml += writer.partyXML(buyerPartyData(invoice), QStringLiteral("cac:AccountingCustomerParty"), false);
    xml += writer.deliveryXML(invoice);
    xml += writer.paymentMeansXML(invoice, seller, language, creditNote, amounts);
    xml += writer.paymentTermsXML(invoice, language, swiss, amounts);

    // The same label explains the document allowances here and is handed to every invoice line
    // further down.
    const QString reason = DocumentTotals::discountLabel(invoice.discountLabel(), language);
    for (const EInvoiceAmounts::DocumentAllowance& allowance : amounts.documentAllowances()) {
        xml += QStringLiteral("  <cac:AllowanceCharge>\n    <cbc:ChargeIndicator>false</cbc:ChargeIndicator>\n")
            + QStringLiteral("    <cbc:AllowanceChargeReason>") + escape(reason) + QStringLiteral("</cbc:AllowanceChargeReason>\n")
            + writer.amount(QStringLiteral("    "), QStringLiteral("cbc:Amount"), sign(allowance.amount))
            + QStringLiteral("    <cac:TaxCategory>\n      <cbc:ID>") + allowance.categoryCode + QStringLiteral("</cbc:ID>\n");
        // Category O stands for supplies outside the scope of VAT, for which EN 16931 allows no
        // rate, so Percent is omitted instead of written as 0.
        if (allowance.categoryCode != QLatin1String("O"))
            xml += QStringLiteral("      <cbc:Percent>") + XMLText::percent(allowance.rate) + QStringLiteral("</cbc:Percent>\n");
        xml += QStringLiteral("      <cac:TaxScheme>\n        <cbc:ID>VAT</cbc:ID>\n      </cac:TaxScheme>\n    </cac:TaxCategory>\n")
            + QStringLiteral("  </cac:AllowanceCharge>\n");
    }

    xml += writer.taxTotalXML(amounts.categories, invoice, seller, language, creditNote);

    // Line nets, allowances and tax are summed over the same categories that taxTotalXML has just
    // received, so the totals match the breakdown.
    double lineTotal = 0;
    double allowanceTotal = 0;
    double tax = 0;
    for (const EInvoiceAmounts::Category& category : amounts.categories) {
        lineTotal += category.lineNet;
        allowanceTotal += category.allowance;
        tax += category.tax;
    }
    const double taxBasis = amounts.taxBasisTotal();
    const double prepaid = amounts.prepaidAmount();
    const QString l2 = QStringLiteral("    ");
    xml += QStringLiteral("  <cac:LegalMonetaryTotal>\n");
    // For a tax basis of 180.00, tax of 34.20 and a prepaid 50.00 the block states 180.00
    // exclusive, 214.20 inclusive and 164.20 payable.
    xml += writer.amount(l2, QStringLiteral("cbc:LineExtensionAmount"), sign(lineTotal));
    xml += writer.amount(l2, QStringLiteral("cbc:TaxExclusiveAmount"), sign(taxBasis));
    xml += writer.amount(l2, QStringLiteral("cbc:TaxInclusiveAmount"), sign(taxBasis + tax));
    // The optional totals are left out when they are zero. The small tolerance absorbs remainders
    // of floating-point sums, and the absolute value keeps negative totals in.
    if (std::abs(allowanceTotal) > 0.0001)
        xml += writer.amount(l2, QStringLiteral("cbc:AllowanceTotalAmount"), sign(allowanceTotal));
    if (std::abs(prepaid) > 0.0001)
        xml += writer.amount(l2, QStringLiteral("cbc:PrepaidAmount"), sign(prepaid));
    // The sign applies to the finished difference, so the payable amount of a credit note turns
    // together with the totals it is made from.
    xml += writer.amount(l2, QStringLiteral("cbc:PayableAmount"), sign(taxBasis + tax - prepaid));
    xml += QStringLiteral("  </cac:LegalMonetaryTotal>\n");

    const TaxMode mode = TaxMode::fromStored(invoice.taxModeRaw());
    // Numbers and items come in pairs, and the number given there becomes the line's position; it
    // is not counted again here.
    for (const auto& [number, item] : EInvoiceDocumentTexts::numberedStandardLines(invoice))
        xml += writer.invoiceLineXML(*item, number, amounts, mode, reason, seller.customUnits, creditNote);
    xml += QStringLiteral("</") + root + QStringLiteral(">\n");
    return xml.toUtf8();
}
