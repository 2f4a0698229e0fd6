// Writes every field of the document model into JSON, by field name.
#include "EInvoiceJSON.h"

#include "einvoice_reading/CIIMapper.h"
#include "einvoice_reading/UBLMapper.h"
#include "einvoice_reading/XMLTree.h"

#include <QJsonArray>

namespace {

using Document = EInvoiceDocument;

class JsonWriter
{
public:
    QJsonObject object;

    JsonWriter& text(const char* key, const Document::Text& value)
    {
        if (value)
            object.insert(QLatin1String(key), *value);
        return *this;
    }
    JsonWriter& amount(const char* key, const Document::Amount& value)
    {
        if (value)
            object.insert(QLatin1String(key), value->toString());
        return *this;
    }
    JsonWriter& day(const char* key, const Document::Day& value)
    {
        if (value)
            object.insert(QLatin1String(key), value->toString(Qt::ISODate));
        return *this;
    }
    JsonWriter& value(const char* key, const QJsonValue& value)
    {
        object.insert(QLatin1String(key), value);
        return *this;
    }
    JsonWriter& nonEmpty(const char* key, const QJsonArray& array)
    {
        if (!array.isEmpty())
            object.insert(QLatin1String(key), array);
        return *this;
    }
};

QJsonObject identifier(const Document::IdentifierValue& value)
{
    return JsonWriter().text("value", value.value).text("schemeID", value.schemeID).object;
}

QJsonValue identifier(const std::optional<Document::IdentifierValue>& value)
{
    return value ? QJsonValue(identifier(*value)) : QJsonValue();
}

QJsonArray identifiers(const QList<Document::IdentifierValue>& values)
{
    QJsonArray array;
    for (const auto& value : values)
        array.append(identifier(value));
    return array;
}

QJsonObject address(const Document::Address& value)
{
    return JsonWriter()
        .text("line1", value.line1)
        .text("line2", value.line2)
        .text("line3", value.line3)
        .text("city", value.city)
        .text("postalCode", value.postalCode)
        .text("subdivision", value.subdivision)
        .text("countryCode", value.countryCode)
        .object;
}

QJsonObject period(const Document::Period& value)
{
    return JsonWriter().day("start", value.start).day("end", value.end).object;
}

QJsonObject party(const Document::Party& value)
{
    JsonWriter writer;
    writer.text("name", value.name)
        .text("tradingName", value.tradingName)
        .nonEmpty("identifiers", identifiers(value.identifiers))
        .text("vatID", value.vatID)
        .text("taxRegistrationID", value.taxRegistrationID)
        .text("additionalLegalInfo", value.additionalLegalInfo);
    if (value.legalRegistrationID)
        writer.value("legalRegistrationID", identifier(value.legalRegistrationID));
    if (value.electronicAddress)
        writer.value("electronicAddress", identifier(value.electronicAddress));
    const QJsonObject postal = address(value.address);
    if (!postal.isEmpty())
        writer.value("address", postal);
    if (value.contact) {
        writer.value("contact",
            JsonWriter()
                .text("name", value.contact->name)
                .text("phone", value.contact->phone)
                .text("email", value.contact->email)
                .object);
    }
    return writer.object;
}

QJsonArray allowanceCharges(const QList<Document::AllowanceCharge>& values)
{
    QJsonArray array;
    for (const auto& value : values) {
        array.append(JsonWriter()
                         .value("isCharge", value.isCharge)
                         .amount("amount", value.amount)
                         .amount("baseAmount", value.baseAmount)
                         .amount("percent", value.percent)
                         .text("vatCategory", value.vatCategory)
                         .amount("vatRate", value.vatRate)
                         .text("reason", value.reason)
                         .text("reasonCode", value.reasonCode)
                         .object);
    }
    return array;
}

QJsonArray breakdown(const QList<Document::VATBreakdownEntry>& rows)
{
    QJsonArray array;
    for (const auto& row : rows) {
        array.append(JsonWriter()
                         .amount("basisAmount", row.basisAmount)
                         .amount("taxAmount", row.taxAmount)
                         .text("categoryCode", row.categoryCode)
                         .amount("rate", row.rate)
                         .text("taxTypeCode", row.taxTypeCode)
                         .text("exemptionReason", row.exemptionReason)
                         .text("exemptionReasonCode", row.exemptionReasonCode)
                         .object);
    }
    return array;
}

QJsonObject line(const Document::Line& value)
{
    JsonWriter writer;
    writer.text("lineID", value.lineID)
        .text("note", value.note)
        .amount("quantity", value.quantity)
        .text("unitCode", value.unitCode)
        .amount("lineTotal", value.lineTotal)
        .text("orderLineReference", value.orderLineReference)
        .text("accountingCost", value.accountingCost)
        .nonEmpty("allowances", allowanceCharges(value.allowances))
        .nonEmpty("charges", allowanceCharges(value.charges));
    if (value.objectID)
        writer.value("objectID", identifier(value.objectID));
    if (value.period)
        writer.value("period", period(*value.period));
    const QJsonObject price = JsonWriter()
                                  .amount("netPrice", value.price.netPrice)
                                  .amount("priceDiscount", value.price.priceDiscount)
                                  .amount("grossPrice", value.price.grossPrice)
                                  .amount("baseQuantity", value.price.baseQuantity)
                                  .text("baseQuantityUnit", value.price.baseQuantityUnit)
                                  .object;
    if (!price.isEmpty())
        writer.value("price", price);
    const QJsonObject vat
        = JsonWriter().text("categoryCode", value.vat.categoryCode).amount("rate", value.vat.rate).object;
    if (!vat.isEmpty())
        writer.value("vat", vat);
    JsonWriter item;
    item.text("name", value.item.name)
        .text("description", value.item.description)
        .text("sellerAssignedID", value.item.sellerAssignedID)
        .text("buyerAssignedID", value.item.buyerAssignedID)
        .nonEmpty("classifications", identifiers(value.item.classifications))
        .text("originCountryCode", value.item.originCountryCode);
    if (value.item.standardID)
        item.value("standardID", identifier(value.item.standardID));
    QJsonArray attributes;
    for (const auto& attribute : value.item.attributes)
        attributes.append(JsonWriter().text("name", attribute.name).text("value", attribute.value).object);
    item.nonEmpty("attributes", attributes);
    if (!item.object.isEmpty())
        writer.value("item", item.object);
    return writer.object;
}

} // namespace

std::variant<EInvoiceDocument, QString> EInvoiceJSON::read(const QByteArray& xml)
{
    auto tree = XMLTree::parse(xml);
    if (auto* error = std::get_if<XMLTreeError>(&tree))
        return error->errorDescription();
    const XMLTreeNode& root = *std::get<std::unique_ptr<XMLTreeNode>>(tree);
    if (root.name() == u"CrossIndustryInvoice" || root.name() == u"CrossIndustryDocument")
        return CIIMapper::map(root);
    if (UBLMapper::isUBLRoot(root))
        return UBLMapper::map(root);
    return QStringLiteral("unknown root element ") + root.name();
}

QJsonObject EInvoiceJSON::toJson(const EInvoiceDocument& document)
{
    JsonWriter writer;
    writer.value("syntax", Document::syntaxLabel(document.syntax))
        .value("isCreditNoteSyntax", document.isCreditNoteSyntax)
        .text("customizationID", document.customizationID)
        .text("businessProcessID", document.businessProcessID)
        .value("profile", document.profile.displayName())
        .value("formatSummary", document.formatSummary())
        .text("number", document.number)
        .day("issueDate", document.issueDate)
        .text("typeCode", document.typeCode)
        .text("currencyCode", document.currencyCode)
        .text("taxCurrencyCode", document.taxCurrencyCode)
        .day("taxPointDate", document.taxPointDate)
        .text("taxPointDateCode", document.taxPointDateCode)
        .day("dueDate", document.dueDate)
        .text("buyerReference", document.buyerReference)
        .text("projectReference", document.projectReference)
        .text("contractReference", document.contractReference)
        .text("orderReference", document.orderReference)
        .text("salesOrderReference", document.salesOrderReference)
        .text("receivingAdviceReference", document.receivingAdviceReference)
        .text("despatchAdviceReference", document.despatchAdviceReference)
        .text("tenderReference", document.tenderReference)
        .text("invoicedObjectID", document.invoicedObjectID)
        .text("accountingCost", document.accountingCost)
        .text("paymentTermsText", document.paymentTermsText);
    QJsonArray notes;
    for (const auto& note : document.notes)
        notes.append(JsonWriter().text("text", note.text).text("subjectCode", note.subjectCode).object);
    writer.nonEmpty("notes", notes);
    if (document.billingPeriod)
        writer.value("billingPeriod", period(*document.billingPeriod));
    QJsonArray preceding;
    for (const auto& entry : document.precedingInvoices)
        preceding.append(JsonWriter().text("number", entry.number).day("issueDate", entry.issueDate).object);
    writer.nonEmpty("precedingInvoices", preceding);
    writer.value("seller", party(document.seller)).value("buyer", party(document.buyer));
    if (document.payee)
        writer.value("payee", party(*document.payee));
    if (document.taxRepresentative)
        writer.value("taxRepresentative", party(*document.taxRepresentative));
    if (document.delivery) {
        JsonWriter delivery;
        delivery.text("partyName", document.delivery->partyName).day("date", document.delivery->date);
        if (document.delivery->locationID)
            delivery.value("locationID", identifier(document.delivery->locationID));
        if (document.delivery->address)
            delivery.value("address", address(*document.delivery->address));
        writer.value("delivery", delivery.object);
    }
    if (document.payment) {
        const auto& payment = *document.payment;
        JsonWriter value;
        value.text("meansTypeCode", payment.meansTypeCode)
            .text("meansText", payment.meansText)
            .text("remittanceInfo", payment.remittanceInfo);
        QJsonArray transfers;
        for (const auto& transfer : payment.creditTransfers)
            transfers.append(JsonWriter()
                                 .text("iban", transfer.iban)
                                 .text("accountName", transfer.accountName)
                                 .text("bic", transfer.bic)
                                 .object);
        value.nonEmpty("creditTransfers", transfers);
        if (payment.card)
            value.value("card",
                JsonWriter()
                    .text("maskedNumber", payment.card->maskedNumber)
                    .text("holderName", payment.card->holderName)
                    .object);
        if (payment.directDebit) {
            value.value("directDebit",
                JsonWriter()
                    .text("mandateReference", payment.directDebit->mandateReference)
                    .text("creditorID", payment.directDebit->creditorID)
                    .text("debitedIBAN", payment.directDebit->debitedIBAN)
                    .object);
        }
        writer.value("payment", value.object);
    }
    writer.nonEmpty("allowances", allowanceCharges(document.allowances))
        .nonEmpty("charges", allowanceCharges(document.charges));
    const auto& totals = document.totals;
    writer.value("totals",
        JsonWriter()
            .amount("lineTotal", totals.lineTotal)
            .amount("allowanceTotal", totals.allowanceTotal)
            .amount("chargeTotal", totals.chargeTotal)
            .amount("netTotal", totals.netTotal)
            .amount("vatTotal", totals.vatTotal)
            .text("vatTotalCurrency", totals.vatTotalCurrency)
            .amount("vatTotalInTaxCurrency", totals.vatTotalInTaxCurrency)
            .amount("grossTotal", totals.grossTotal)
            .amount("prepaid", totals.prepaid)
            .amount("roundingAmount", totals.roundingAmount)
            .amount("due", totals.due)
            .object);
    writer.nonEmpty("vatBreakdown", breakdown(document.vatBreakdown));
    if (document.hasDerivedVATBreakdown())
        writer.value("derivedVATBreakdown", breakdown(document.derivedVATBreakdown()));
    QJsonArray attachments;
    for (const auto& attachment : document.attachments) {
        JsonWriter value;
        value.text("documentID", attachment.documentID)
            .text("description", attachment.description)
            .text("externalURL", attachment.externalURL)
            .text("mimeCode", attachment.mimeCode)
            .text("fileName", attachment.fileName);
        if (attachment.data)
            value.value("dataSize", static_cast<qint64>(attachment.data->size()));
        attachments.append(value.object);
    }
    writer.nonEmpty("attachments", attachments);
    QJsonArray lines;
    for (const auto& entry : document.lines)
        lines.append(line(entry));
    writer.nonEmpty("lines", lines);
    return writer.object;
}
