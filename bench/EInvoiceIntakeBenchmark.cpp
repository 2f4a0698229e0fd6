// What the receipt intake runs on a received e-invoice: the reading from bytes, the checks and the
// discount tiers, for generated invoices of 5 and 500 lines in CII, in UBL and as hybrid PDFs.
// Prints the time per file of each step and per line; per line should stay flat as files grow.
#include "einvoice/pdf/FacturXPDFEmbedder.h"
#include "einvoice_reading/CalculationChecker.h"
#include "einvoice_reading/EInvoiceParser.h"
#include "einvoice_reading/SkontoParser.h"
#include "einvoice_reading/XMLTree.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <functional>

namespace {

// Spliced unescaped into both XML formats, so it must stay free of characters such as & and <. The
// line breaks put each of the two discount tiers, 2 % within 14 days and 3 % within 7, on a line
// of its own after the plain sentence.
const QByteArray paymentTerms
    = "Zahlbar innerhalb von 30 Tagen.\n#SKONTO#TAGE=14#PROZENT=2.00#\n#SKONTO#TAGE=7#PROZENT=3.00#";

// Writes cents as a decimal with two places, without passing through floating point. The padding
// keeps small remainders right: 2375 becomes 23.75 and 1205 becomes 12.05, not 12.5. Expects zero
// or more, which is what both generators pass.
QByteArray amount(qint64 cents)
{
    return QByteArray::number(cents / 100) + '.' + QByteArray::number(cents % 100).rightJustified(2, '0');
}

// Every line 2 × 12.50 at 19 %, with all totals, the VAT breakdown, both parties and payment terms.
QByteArray ciiInvoice(int lines)
{
    // The XML declaration follows the opening of the raw string directly, because nothing, not
    // even a line break, may come before it in a document.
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
        // Only the line number and the article name vary. Quantity 2, price 12.50 and line total
        // 25.00 belong together, and the 2500 cents per line used for the totals below rest on
        // them; change one and the others have to follow.
        xml += "<ram:IncludedSupplyChainTradeLineItem><ram:AssociatedDocumentLineDocument><ram:LineID>"
            + QByteArray::number(i)
            + "</ram:LineID></ram:AssociatedDocumentLineDocument><ram:SpecifiedTradeProduct><ram:Name>Artikel "
            + QByteArray::number(i)
            + "</ram:Name></ram:SpecifiedTradeProduct><ram:SpecifiedLineTradeAgreement><ram:NetPriceProductTradePrice>"
              "<ram:ChargeAmount>12.50</ram:ChargeAmount></ram:NetPriceProductTradePrice></"
              "ram:SpecifiedLineTradeAgreement>"
              "<ram:SpecifiedLineTradeDelivery><ram:BilledQuantity unitCode=\"C62\">2</ram:BilledQuantity>"
              "</ram:SpecifiedLineTradeDelivery><ram:SpecifiedLineTradeSettlement><ram:ApplicableTradeTax>"
              "<ram:TypeCode>VAT</ram:TypeCode><ram:CategoryCode>S</ram:CategoryCode>"
              "<ram:RateApplicablePercent>19</ram:RateApplicablePercent></ram:ApplicableTradeTax>"
              "<ram:SpecifiedTradeSettlementLineMonetarySummation><ram:LineTotalAmount>25.00</ram:LineTotalAmount>"
              "</ram:SpecifiedTradeSettlementLineMonetarySummation></ram:SpecifiedLineTradeSettlement>"
              "</ram:IncludedSupplyChainTradeLineItem>\n";
    }
    // Everything is counted in whole cents. Five lines give a net of 12500, VAT of (237500 + 50) /
    // 100 = 2375 and so 148.75 gross; 500 lines give 14875.00. Adding 50 rounds half a cent up,
    // though at 2500 cents per line the VAT comes out even anyway.
    const qint64 net = 2500LL * lines;
    const qint64 vat = (net * 19 + 50) / 100;
    // The net appears as tax basis, line total and tax basis total, and the VAT both in the
    // breakdown and in the totals. All are written from the same two numbers, so they cannot
    // disagree.
    xml += "<ram:ApplicableHeaderTradeAgreement><ram:SellerTradeParty><ram:Name>Muster GmbH</ram:Name>"
           "<ram:SpecifiedTaxRegistration><ram:ID schemeID=\"VA\">DE123456789</ram:ID></ram:SpecifiedTaxRegistration>"
           "</ram:SellerTradeParty><ram:BuyerTradeParty><ram:Name>Kunde AG</ram:Name></ram:BuyerTradeParty>"
           "</ram:ApplicableHeaderTradeAgreement><ram:ApplicableHeaderTradeSettlement>"
           "<ram:InvoiceCurrencyCode>EUR</ram:InvoiceCurrencyCode><ram:ApplicableTradeTax><ram:CalculatedAmount>"
        + amount(vat) + "</ram:CalculatedAmount><ram:TypeCode>VAT</ram:TypeCode><ram:BasisAmount>" + amount(net)
        + "</ram:BasisAmount><ram:CategoryCode>S</ram:CategoryCode><ram:RateApplicablePercent>19</"
          "ram:RateApplicablePercent>"
          "</ram:ApplicableTradeTax><ram:SpecifiedTradePaymentTerms><ram:Description>"
        + paymentTerms
        + "</ram:Description></ram:SpecifiedTradePaymentTerms><ram:SpecifiedTradeSettlementHeaderMonetarySummation>"
          "<ram:LineTotalAmount>"
        + amount(net) + "</ram:LineTotalAmount><ram:TaxBasisTotalAmount>" + amount(net)
        + "</ram:TaxBasisTotalAmount><ram:TaxTotalAmount currencyID=\"EUR\">" + amount(vat)
        + "</ram:TaxTotalAmount><ram:GrandTotalAmount>" + amount(net + vat)
        + "</ram:GrandTotalAmount><ram:DuePayableAmount>" + amount(net + vat)
        + "</ram:DuePayableAmount></ram:SpecifiedTradeSettlementHeaderMonetarySummation>"
          "</ram:ApplicableHeaderTradeSettlement></rsm:SupplyChainTradeTransaction></rsm:CrossIndustryInvoice>\n";
    return xml;
}

// The same invoice as ciiInvoice() builds, with equal amounts, parties and payment terms, so the
// times of the two formats can be compared. UBL puts the totals before the lines, so they are
// worked out from the line count up front.
QByteArray ublInvoice(int lines)
{
    const qint64 net = 2500LL * lines;
    const qint64 vat = (net * 19 + 50) / 100;
    QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<Invoice xmlns="urn:oasis:names:specification:ubl:schema:xsd:Invoice-2"
 xmlns:cac="urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2"
 xmlns:cbc="urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2">
<cbc:CustomizationID>urn:cen.eu:en16931:2017</cbc:CustomizationID><cbc:ID>RE-1</cbc:ID><cbc:IssueDate>2024-01-15</cbc:IssueDate>
<cbc:InvoiceTypeCode>380</cbc:InvoiceTypeCode><cbc:DocumentCurrencyCode>EUR</cbc:DocumentCurrencyCode>
<cac:AccountingSupplierParty><cac:Party><cac:PartyTaxScheme><cbc:CompanyID>DE123456789</cbc:CompanyID><cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme></cac:PartyTaxScheme>
<cac:PartyLegalEntity><cbc:RegistrationName>Muster GmbH</cbc:RegistrationName></cac:PartyLegalEntity></cac:Party></cac:AccountingSupplierParty>
<cac:AccountingCustomerParty><cac:Party><cac:PartyLegalEntity><cbc:RegistrationName>Kunde AG</cbc:RegistrationName></cac:PartyLegalEntity></cac:Party></cac:AccountingCustomerParty>
<cac:PaymentTerms><cbc:Note>)"
        + paymentTerms + R"(</cbc:Note></cac:PaymentTerms>
<cac:TaxTotal><cbc:TaxAmount currencyID="EUR">)"
        + amount(vat) + R"(</cbc:TaxAmount><cac:TaxSubtotal><cbc:TaxableAmount currencyID="EUR">)" + amount(net)
        + R"(</cbc:TaxableAmount><cbc:TaxAmount currencyID="EUR">)" + amount(vat)
        + R"(</cbc:TaxAmount><cac:TaxCategory><cbc:ID>S</cbc:ID><cbc:Percent>19</cbc:Percent><cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme></cac:TaxCategory></cac:TaxSubtotal></cac:TaxTotal>
<cac:LegalMonetaryTotal><cbc:LineExtensionAmount currencyID="EUR">)"
        + amount(net) + R"(</cbc:LineExtensionAmount><cbc:TaxExclusiveAmount currencyID="EUR">)" + amount(net)
        + R"(</cbc:TaxExclusiveAmount><cbc:TaxInclusiveAmount currencyID="EUR">)" + amount(net + vat)
        + R"(</cbc:TaxInclusiveAmount><cbc:PayableAmount currencyID="EUR">)" + amount(net + vat)
        + "</cbc:PayableAmount></cac:LegalMonetaryTotal>\n";
    // As in the CII form, each line has to amount to the 2500 cents the totals above assume.
    for (int i = 1; i <= lines; ++i) {
        xml += "<cac:InvoiceLine><cbc:ID>" + QByteArray::number(i)
            + "</cbc:ID><cbc:InvoicedQuantity unitCode=\"C62\">2</cbc:InvoicedQuantity>"
              "<cbc:LineExtensionAmount currencyID=\"EUR\">25.00</cbc:LineExtensionAmount><cac:Item><cbc:Name>Artikel "
            + QByteArray::number(i)
            + "</cbc:Name><cac:ClassifiedTaxCategory><cbc:ID>S</cbc:ID><cbc:Percent>19</cbc:Percent><cac:TaxScheme>"
              "<cbc:ID>VAT</cbc:ID></cac:TaxScheme></cac:ClassifiedTaxCategory></cac:Item><cac:Price>"
              "<cbc:PriceAmount currencyID=\"EUR\">12.50</cbc:PriceAmount></cac:Price></cac:InvoiceLine>\n";
    }
    return xml + "</Invoice>\n";
}

// One empty A4 page with a classic cross-reference table, as the embedder expects its input.
QByteArray onePagePDF()
{
    // The order is fixed: the entry at index i becomes object i + 1, and the references 2 0 R and
    // 3 0 R inside the texts count on that.
    const QList<QByteArray> objects = { "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>", "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595.28 841.89] >>" };
    QByteArray file = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        // Taken before the object is appended, so it points at the first digit of its number. The
        // header line is 9 bytes long, so the first offset is 9.
        offsets.append(file.size());
        file += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    // The trailer's startxref must name the byte where the word xref begins, so the size is noted
    // before that word is appended.
    const qsizetype xref = file.size();
    // The 4 counts the free entry 0 and the three objects, as does /Size in the trailer; a further
    // object means raising both.
    file += "xref\n0 4\n0000000000 65535 f \n";
    // Each entry must be exactly 20 bytes, as readers find entries by position: ten digits, then
    // ten more characters including the blank before the line break.
    for (qsizetype offset : offsets)
        file += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    return file + "trailer\n<< /Size 4 /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
}

// Times the whole run of calls and divides, so that steps far shorter than a clock reading can be
// trusted for still give a usable figure. The result is a mean, in which a single slow call does
// not show. Repetitions must be above zero.
double millisecondsPer(int repetitions, const std::function<void()>& step)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < repetitions; ++i)
        step();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6 / repetitions;
}

void measure(const char* kind, const QByteArray& bytes, int lines)
{
    const int repetitions = std::max(20, 20000 / lines);
    // This first reading is not timed. It shows that the file can be read at all, so the timed
    // loop below can take the document out of each result without asking; otherwise the error is
    // printed and this file is skipped.
    EInvoiceParser::Result result = EInvoiceParser::parse(bytes, QStringLiteral("rechnung"));
    if (!std::holds_alternative<EInvoiceDocument>(result)) {
        std::printf(
            "%s %d lines: %s\n", kind, lines, qPrintable(std::get<EInvoiceParseError>(result).errorDescription()));
        return;
    }
    const EInvoiceDocument document = std::get<EInvoiceDocument>(result);
    // The counters below add up over all repetitions and are divided by them when printed. Using
    // the results this way also keeps the timed calls from being dropped as unused.
    qsizetype seen = 0;
    const double reading = millisecondsPer(repetitions, [&] {
        const EInvoiceParser::Result again = EInvoiceParser::parse(bytes, QStringLiteral("rechnung"));
        seen += std::get<EInvoiceDocument>(again).lines.size();
    });
    // The XML tree alone, the largest part of the reading.
    const double tree = millisecondsPer(
        repetitions, [&] { seen += std::holds_alternative<XMLTreeError>(XMLTree::parse(document.sourceXML)); });
    // The comparison counts as 1 or 0, so only results of severity warning are added up.
    qsizetype warnings = 0;
    const double checking = millisecondsPer(repetitions, [&] {
        for (const CheckResult& check : CalculationChecker::check(document))
            warnings += check.severity == CheckResult::Severity::warning;
    });
    qsizetype tiers = 0;
    const double discounts = millisecondsPer(repetitions, [&] { tiers += SkontoParser::parse(document).size(); });
    // The tree time is left out, because the reading already contains that work and it would count
    // twice.
    const double total = reading + checking + discounts;
    // Milliseconds times 1000 over the lines gives microseconds per line: 2 ms for a file of 500
    // lines print as 4.00. Dividing seen by the repetitions gives back the lines of one file, as
    // sound trees add nothing to it.
    std::printf("%-4s %4d lines %8lld bytes: read %8.3f ms (tree %8.3f ms), check %7.3f ms, tiers %6.3f ms, together "
                "%8.3f ms per file, "
                "%6.2f µs per line (%lld lines, %lld warnings, %lld tiers)\n",
        kind, lines, static_cast<long long>(bytes.size()), reading, tree, checking, discounts, total,
        total * 1000.0 / lines, static_cast<long long>(seen / repetitions),
        static_cast<long long>(warnings / repetitions), static_cast<long long>(tiers / repetitions));
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QByteArray page = onePagePDF();
    // The sizes lie a hundredfold apart, so a cost that grows faster than the file shows up as a
    // higher time per line in the second group.
    for (const int lines : { 5, 500 }) {
        const QByteArray cii = ciiInvoice(lines);
        measure("CII", cii, lines);
        measure("UBL", ublInvoice(lines), lines);
        // Embeds the very XML measured as CII, so the difference between the two reading times
        // comes from the PDF around it. The embedding happens once and is not timed.
        const auto hybrid = FacturXPDFEmbedder().embed(page, cii, FacturXPDFEmbedder::Options {});
        if (!hybrid.ok()) {
            std::printf("PDF: %s\n", qPrintable(hybrid.error().errorDescription()));
            // A failed embedding costs only the PDF row of this size; the next size still runs and
            // the exit code stays 0.
            continue;
        }
        measure("PDF", hybrid.value(), lines);
    }
    return 0;
}
