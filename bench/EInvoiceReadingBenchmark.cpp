// Reading generated CII and UBL invoices of 10 to 50,000 lines (tree and mapping); prints the time
// per file and per line, which should stay flat as the files grow.
#include "einvoice_reading/CIIMapper.h"
#include "einvoice_reading/UBLMapper.h"
#include "einvoice_reading/XMLTree.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

// Builds the text from a fixed head, one item per pass and a fixed tail. Items differ only in
// their number, so the size grows nearly in step with the count and times per line can be compared
// between sizes.
QByteArray ciiInvoice(int lines)
{
    // An XML declaration must be the very first characters of a document, so the raw string begins
    // right at it, without a line break. The head leaves the root and the transaction element
    // open; the tail after the loop closes both.
    QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<rsm:CrossIndustryInvoice xmlns:rsm="urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100"
 xmlns:ram="urn:un:unece:uncefact:data:standard:ReusableAggregateBusinessInformationEntity:100"
 xmlns:udt="urn:un:unece:uncefact:data:standard:UnqualifiedDataType:100">
<rsm:ExchangedDocumentContext><ram:GuidelineSpecifiedDocumentContextParameter><ram:ID>urn:cen.eu:en16931:2017</ram:ID>
</ram:GuidelineSpecifiedDocumentContextParameter></rsm:ExchangedDocumentContext>
<rsm:ExchangedDocument><ram:ID>RE-1</ram:ID><ram:TypeCode>380</ram:TypeCode><ram:IssueDateTime>
<udt:DateTimeString format="102">20240115</udt:DateTimeString></ram:IssueDateTime></rsm:ExchangedDocument>
<rsm:SupplyChainTradeTransaction>
)";
    for (int i = 1; i <= lines; ++i) {
        // The amounts in an item agree with each other: a quantity of 2 at 12.50 gives the line
        // total of 25.00.
        xml += "<ram:IncludedSupplyChainTradeLineItem><ram:AssociatedDocumentLineDocument><ram:LineID>"
            + QByteArray::number(i)
            + "</ram:LineID></ram:AssociatedDocumentLineDocument><ram:SpecifiedTradeProduct><ram:Name>Artikel "
            + QByteArray::number(i)
            + "</ram:Name></ram:SpecifiedTradeProduct><ram:SpecifiedLineTradeAgreement><ram:NetPriceProductTradePrice>"
              "<ram:ChargeAmount>12.50</ram:ChargeAmount></ram:NetPriceProductTradePrice></"
              "ram:SpecifiedLineTradeAgreement>"
              "<ram:SpecifiedLineTradeDelivery><ram:BilledQuantity "
              "unitCode=\"C62\">2</ram:BilledQuantity></ram:SpecifiedLineTradeDelivery>"
              "<ram:SpecifiedLineTradeSettlement><ram:ApplicableTradeTax><ram:TypeCode>VAT</"
              "ram:TypeCode><ram:CategoryCode>S</ram:CategoryCode>"
              "<ram:RateApplicablePercent>19</ram:RateApplicablePercent></ram:ApplicableTradeTax>"
              "<ram:SpecifiedTradeSettlementLineMonetarySummation><ram:LineTotalAmount>25.00</ram:LineTotalAmount>"
              "</ram:SpecifiedTradeSettlementLineMonetarySummation></ram:SpecifiedLineTradeSettlement></"
              "ram:IncludedSupplyChainTradeLineItem>\n";
    }
    // The amount due stays 1.00 for every line count, so it is not the sum of the line totals.
    xml += "<ram:ApplicableHeaderTradeAgreement><ram:SellerTradeParty><ram:Name>Muster "
           "GmbH</ram:Name></ram:SellerTradeParty>"
           "</ram:ApplicableHeaderTradeAgreement><ram:ApplicableHeaderTradeSettlement><ram:InvoiceCurrencyCode>EUR</"
           "ram:InvoiceCurrencyCode>"
           "<ram:SpecifiedTradeSettlementHeaderMonetarySummation><ram:DuePayableAmount>1.00</ram:DuePayableAmount>"
           "</ram:SpecifiedTradeSettlementHeaderMonetarySummation></ram:ApplicableHeaderTradeSettlement>"
           "</rsm:SupplyChainTradeTransaction></rsm:CrossIndustryInvoice>\n";
    return xml;
}

// Carries the same item number, name, quantity, price and tax rate per line as ciiInvoice, which
// keeps the two syntaxes comparable. Its head is shorter, with no seller and no amount due.
QByteArray ublInvoice(int lines)
{
    QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<Invoice xmlns="urn:oasis:names:specification:ubl:schema:xsd:Invoice-2"
 xmlns:cac="urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2"
 xmlns:cbc="urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2">
<cbc:CustomizationID>urn:cen.eu:en16931:2017</cbc:CustomizationID><cbc:ID>RE-1</cbc:ID><cbc:IssueDate>2024-01-15</cbc:IssueDate>
<cbc:DocumentCurrencyCode>EUR</cbc:DocumentCurrencyCode>
)";
    for (int i = 1; i <= lines; ++i) {
        xml += "<cac:InvoiceLine><cbc:ID>" + QByteArray::number(i)
            + "</cbc:ID><cbc:InvoicedQuantity unitCode=\"C62\">2</cbc:InvoicedQuantity>"
              "<cbc:LineExtensionAmount currencyID=\"EUR\">25.00</cbc:LineExtensionAmount><cac:Item><cbc:Name>Artikel "
            + QByteArray::number(i)
            + "</cbc:Name><cac:ClassifiedTaxCategory><cbc:ID>S</cbc:ID><cbc:Percent>19</"
              "cbc:Percent><cac:TaxScheme><cbc:ID>VAT</cbc:ID>"
              "</cac:TaxScheme></cac:ClassifiedTaxCategory></cac:Item><cac:Price><cbc:PriceAmount "
              "currencyID=\"EUR\">12.50</cbc:PriceAmount>"
              "</cac:Price></cac:InvoiceLine>\n";
    }
    return xml + "</Invoice>\n";
}

// Both lines and repetitions must be above zero, because the results are divided by them. The text
// arrives finished, so generating it is not timed; parsing, mapping, the VAT breakdown and freeing
// the tree and document of each pass are.
template <typename Map> void measure(const char* syntax, const QByteArray& xml, int lines, int repetitions, Map map)
{
    QElapsedTimer timer;
    timer.start();
    qsizetype read = 0;
    for (int i = 0; i < repetitions; ++i) {
        auto tree = XMLTree::parse(xml);
        // The node belongs to the variant in tree, so tree has to outlive root and the mapping. If
        // parsing yielded another alternative, std::get throws and the benchmark ends instead of
        // timing a failed read.
        const auto& root = *std::get<std::unique_ptr<XMLTreeNode>>(tree);
        const EInvoiceDocument document = map(root);
        // Adding up the sizes makes use of each result, and the printed sum shows that lines were
        // really read.
        read += document.lines.size() + document.derivedVATBreakdown().size();
    }
    const double milliseconds = static_cast<double>(timer.nsecsElapsed()) / 1e6 / repetitions;
    std::printf("%-4s %6d lines %9lld bytes: %9.3f ms per file, %7.2f µs per line (%lld read)\n", syntax, lines,
        static_cast<long long>(xml.size()), milliseconds, milliseconds * 1000.0 / lines, static_cast<long long>(read));
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    for (const int lines : { 10, 100, 1000, 10000, 50000 }) {
        // Small files repeat more often to even out timer noise: 10 lines give 2000 passes, 1000
        // lines give 20. For 50000 lines the division yields 0, so the lower bound of 2 applies.
        const int repetitions = std::max(2, 20000 / lines);
        measure(
            "CII", ciiInvoice(lines), lines, repetitions, [](const XMLTreeNode& root) { return CIIMapper::map(root); });
        measure(
            "UBL", ublInvoice(lines), lines, repetitions, [](const XMLTreeNode& root) { return UBLMapper::map(root); });
    }
    return 0;
}
