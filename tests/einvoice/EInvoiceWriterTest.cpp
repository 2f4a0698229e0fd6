// Realistic invoices of companies in the six countries written as CII (EN 16931 and XRechnung)
// and UBL (Peppol BIS): each file is left in the build folder, validated against the CII schema,
// read back, and its totals, business terms and codes compared with the amount engine.
#include "AmountsTestSupport.h"
#include "EInvoiceFixtures.h"
#include "WrittenXML.h"
#include "WrittenCases.h"

#include "einvoice/amounts/EInvoiceAmounts.h"
#include "einvoice/checks/EInvoiceValidator.h"
#include "einvoice/cii/ZUGFeRDGenerator.h"
#include "einvoice/parties/EInvoiceSellerValues.h"
#include "einvoice/ubl/PeppolBISGenerator.h"
#include "model/DepositDeduction.h"
#include "payments/DocumentPaymentState.h"
#include "tax/CountryNameNormalizer.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <functional>

namespace {

// The run under another locale writes into a folder of its own: both runs may go at once.
QString writtenPath(const QString& name)
{
    const QString locale = qEnvironmentVariable("LC_ALL");
    const QString folder = QStringLiteral(EINVOICE_WRITTEN_DIR) + (locale.isEmpty() ? QString() : u"-"_qs + locale);
    QDir().mkpath(folder);
    return folder + u"/"_qs + name;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(path);
    file.write(bytes);
}

// xmllint against the UN/CEFACT CII D16B schema; the empty text when the file is valid.
QString schemaErrors(const QString& path)
{
    QProcess lint;
    lint.start(QStringLiteral("xmllint"),
        { QStringLiteral("--noout"), QStringLiteral("--schema"),
            QStringLiteral(EN16931_EXAMPLES_DIR "/schema/cii/CII/uncefact/data/standard/CrossIndustryInvoice_100pD16B.xsd"),
            path });
    if (!lint.waitForStarted(10000))
        return QStringLiteral("xmllint could not be started (package libxml2-utils)");
    lint.waitForFinished(60000);
    if (lint.exitStatus() == QProcess::NormalExit && lint.exitCode() == 0)
        return QString();
    return QString::fromUtf8(lint.readAllStandardError());
}

const QStringList categoryCodes = { u"S"_qs, u"Z"_qs, u"E"_qs, u"AE"_qs, u"K"_qs, u"G"_qs, u"O"_qs, u"L"_qs, u"M"_qs };

void checkCII(const QByteArray& bytes, const Invoice& invoice, const QString& currency, bool xrechnung)
{
    const WrittenXML xml(bytes);
    ASSERT_TRUE(xml.error().isEmpty()) << qPrintable(xml.error());
    EXPECT_EQ(xml.rootName(), u"rsm:CrossIndustryInvoice"_qs);
    const QString header = u"rsm:ExchangedDocument/"_qs;
    EXPECT_EQ(xml.text(header + u"ram:ID"_qs), invoice.invoiceNumber());                                  // BT-1
    EXPECT_TRUE(QStringList({ u"380"_qs, u"381"_qs, u"384"_qs, u"386"_qs, u"326"_qs })
                    .contains(xml.text(header + u"ram:TypeCode"_qs)));                                     // BT-3
    EXPECT_EQ(xml.text(u"ram:IssueDateTime/udt:DateTimeString"_qs).size(), 8);                           // BT-2
    EXPECT_EQ(xml.text(u"ram:InvoiceCurrencyCode"_qs), currency);                                         // BT-5
    EXPECT_FALSE(xml.text(u"ram:SellerTradeParty/ram:Name"_qs).isEmpty());                                 // BT-27
    EXPECT_FALSE(xml.text(u"ram:BuyerTradeParty/ram:Name"_qs).isEmpty());                                  // BT-44
    for (const QString& country : { xml.text(u"ram:SellerTradeParty/ram:PostalTradeAddress/ram:CountryID"_qs),
             xml.text(u"ram:BuyerTradeParty/ram:PostalTradeAddress/ram:CountryID"_qs) })
        EXPECT_TRUE(CountryNameNormalizer::isKnownCode(country)) << qPrintable(country);                  // BT-40, BT-55
    // BR-CO-26: the seller is identified by a registration, an identifier or a legal organisation.
    EXPECT_TRUE(xml.has(u"ram:SellerTradeParty/ram:SpecifiedTaxRegistration/ram:ID"_qs)
        || xml.has(u"ram:SellerTradeParty/ram:ID"_qs) || xml.has(u"ram:SpecifiedLegalOrganization/ram:ID"_qs));
    if (xrechnung) {
        EXPECT_TRUE(xml.has(u"ram:SellerTradeParty/ram:DefinedTradeContact/ram:PersonName"_qs));         // BR-DE-2
        EXPECT_TRUE(xml.has(u"ram:BuyerReference"_qs));                                                    // BR-DE-15
        EXPECT_TRUE(xml.has(u"ram:SpecifiedTradeSettlementPaymentMeans/ram:TypeCode"_qs));                // BR-DE-1
        EXPECT_TRUE(xml.has(u"ram:SellerTradeParty/ram:URIUniversalCommunication/ram:URIID"_qs));         // BT-34
        EXPECT_TRUE(xml.has(u"ram:BuyerTradeParty/ram:URIUniversalCommunication/ram:URIID"_qs));          // BT-49
    }

    const QList<WrittenElement> lineIDs = xml.all(u"ram:AssociatedDocumentLineDocument/ram:LineID"_qs);
    ASSERT_FALSE(lineIDs.isEmpty());                                                                        // BG-25
    for (qsizetype i = 0; i < lineIDs.size(); ++i)
        EXPECT_EQ(lineIDs.at(i).text, QString::number(i + 1));
    for (const WrittenElement& quantity : xml.all(u"ram:BilledQuantity"_qs))
        EXPECT_FALSE(quantity.attributes.value(u"unitCode"_qs).isEmpty());
    for (const QString& code : xml.texts(u"ram:CategoryCode"_qs))
        EXPECT_TRUE(categoryCodes.contains(code)) << qPrintable(code);

    const bool negate = invoice.documentType() == DocumentType::creditNote;
    const ExpectedTotals expected = expectedTotals(invoice, negate);
    const QString sum = u"ram:SpecifiedTradeSettlementHeaderMonetarySummation/"_qs;
    EXPECT_EQ(xml.cents(sum + u"ram:LineTotalAmount"_qs), expected.lineTotal);                             // BT-106
    EXPECT_EQ(xml.has(sum + u"ram:AllowanceTotalAmount"_qs) ? xml.cents(sum + u"ram:AllowanceTotalAmount"_qs) : 0,
        expected.allowanceTotal);                                                                          // BT-107
    EXPECT_EQ(xml.cents(sum + u"ram:TaxBasisTotalAmount"_qs), expected.taxBasis);                          // BT-109
    EXPECT_EQ(xml.cents(sum + u"ram:TaxTotalAmount"_qs), expected.tax);                                    // BT-110
    EXPECT_EQ(xml.all(sum + u"ram:TaxTotalAmount"_qs).first().attributes.value(u"currencyID"_qs), currency);
    EXPECT_EQ(xml.cents(sum + u"ram:GrandTotalAmount"_qs), expected.grand);                                // BT-112
    const qint64 prepaid = xml.has(sum + u"ram:TotalPrepaidAmount"_qs) ? xml.cents(sum + u"ram:TotalPrepaidAmount"_qs) : 0;
    EXPECT_EQ(prepaid, expected.prepaid);                                                                  // BT-113
    EXPECT_EQ(xml.cents(sum + u"ram:DuePayableAmount"_qs), expected.grand - expected.prepaid);             // BT-115
    // BR-CO-10, BR-CO-13, BR-CO-14: the totals add up inside the file.
    EXPECT_EQ(xml.sumCents(u"ram:SpecifiedTradeSettlementLineMonetarySummation/ram:LineTotalAmount"_qs),
        xml.cents(sum + u"ram:LineTotalAmount"_qs));
    EXPECT_EQ(xml.sumCents(u"ram:ApplicableHeaderTradeSettlement/ram:ApplicableTradeTax/ram:BasisAmount"_qs),
        xml.cents(sum + u"ram:TaxBasisTotalAmount"_qs));
    EXPECT_EQ(xml.sumCents(u"ram:ApplicableHeaderTradeSettlement/ram:ApplicableTradeTax/ram:CalculatedAmount"_qs),
        xml.cents(sum + u"ram:TaxTotalAmount"_qs));
    // An exempt category states why (BR-E-10, BR-AE-10, BR-IC-10, BR-G-10, BR-O-10).
    for (const WrittenElement& code : xml.all(u"ram:ApplicableHeaderTradeSettlement/ram:ApplicableTradeTax/ram:CategoryCode"_qs)) {
        if (code.text != QLatin1String("S") && code.text != QLatin1String("Z")) {
            EXPECT_TRUE(xml.has(u"ram:ApplicableTradeTax/ram:ExemptionReason"_qs)
                || xml.has(u"ram:ApplicableTradeTax/ram:ExemptionReasonCode"_qs));
        }
    }
}

void checkUBL(const QByteArray& bytes, const Invoice& invoice, const QString& currency, bool creditNote, bool ready)
{
    const WrittenXML xml(bytes);
    ASSERT_TRUE(xml.error().isEmpty()) << qPrintable(xml.error());
    EXPECT_EQ(xml.rootName(), creditNote ? u"CreditNote"_qs : u"Invoice"_qs);
    EXPECT_EQ(xml.text(u"cbc:CustomizationID"_qs),
        u"urn:cen.eu:en16931:2017#compliant#urn:fdc:peppol.eu:2017:poacc:billing:3.0"_qs);
    EXPECT_EQ(xml.text(u"cbc:DocumentCurrencyCode"_qs), currency);
    for (const WrittenElement& element : xml.elements()) {
        if (element.attributes.hasAttribute(u"currencyID"_qs)) {
            EXPECT_EQ(element.attributes.value(u"currencyID"_qs), currency) << qPrintable(element.path);
        }
    }
    // PEPPOL-EN16931-R010 and R020: both parties have an electronic address when the checks
    // found nothing missing.
    if (ready) {
        EXPECT_TRUE(xml.has(u"cac:AccountingSupplierParty/cac:Party/cbc:EndpointID"_qs));
        EXPECT_TRUE(xml.has(u"cac:AccountingCustomerParty/cac:Party/cbc:EndpointID"_qs));
    }
    for (const QString& country : xml.texts(u"cac:PostalAddress/cac:Country/cbc:IdentificationCode"_qs))
        EXPECT_TRUE(CountryNameNormalizer::isKnownCode(country)) << qPrintable(country);
    for (const QString& code : xml.texts(u"cac:TaxCategory/cbc:ID"_qs))
        EXPECT_TRUE(categoryCodes.contains(code)) << qPrintable(code);

    const ExpectedTotals expected = expectedTotals(invoice, creditNote);
    const QString total = u"cac:LegalMonetaryTotal/"_qs;
    EXPECT_EQ(xml.cents(total + u"cbc:LineExtensionAmount"_qs), expected.lineTotal);
    EXPECT_EQ(xml.cents(total + u"cbc:TaxExclusiveAmount"_qs), expected.taxBasis);
    EXPECT_EQ(xml.cents(total + u"cbc:TaxInclusiveAmount"_qs), expected.grand);
    EXPECT_EQ(xml.has(total + u"cbc:AllowanceTotalAmount"_qs) ? xml.cents(total + u"cbc:AllowanceTotalAmount"_qs) : 0,
        expected.allowanceTotal);
    EXPECT_EQ(xml.has(total + u"cbc:PrepaidAmount"_qs) ? xml.cents(total + u"cbc:PrepaidAmount"_qs) : 0, expected.prepaid);
    EXPECT_EQ(xml.cents(total + u"cbc:PayableAmount"_qs), expected.grand - expected.prepaid);
    EXPECT_EQ(xml.cents(u"cac:TaxTotal/cbc:TaxAmount"_qs), expected.tax);
    const QString lineElement = creditNote ? u"cac:CreditNoteLine/cbc:LineExtensionAmount"_qs
                                           : u"cac:InvoiceLine/cbc:LineExtensionAmount"_qs;
    EXPECT_EQ(xml.sumCents(lineElement), expected.lineTotal);
    EXPECT_EQ(xml.sumCents(u"cac:TaxSubtotal/cbc:TaxAmount"_qs), expected.tax);
}

} // namespace

TEST_P(WrittenInvoices, FilesValidateAndStateTheEngineTotals)
{
    auto [document, seller] = GetParam().build(*this);
    ASSERT_SAVED(view());
    const QString name = QString::fromLatin1(GetParam().name);
    const EInvoiceSellerValues values = EInvoiceSellerValues::fromCompany(*seller);
    const QString currency = values.currencyCode();

    const QByteArray cii = ZUGFeRDGenerator(ZUGFeRDProfile::comfort).generate(*document, *seller);
    const QByteArray xrechnung = ZUGFeRDGenerator(ZUGFeRDProfile::xrechnung).generate(*document, *seller);
    const QByteArray ubl = PeppolBISGenerator().generate(*document, *seller);
    const QString ciiPath = writtenPath(name + u".cii.xml"_qs);
    const QString xrechnungPath = writtenPath(name + u".xrechnung.xml"_qs);
    writeFile(ciiPath, cii);
    writeFile(xrechnungPath, xrechnung);
    writeFile(writtenPath(name + u".ubl.xml"_qs), ubl);

    EXPECT_EQ(schemaErrors(ciiPath), QString());
    EXPECT_EQ(schemaErrors(xrechnungPath), QString());
    // "Ready" means the file passes: where the checks find nothing, the format's duties are
    // checked in the file too.
    const bool xrechnungReady = EInvoiceValidator::allIssues(*document, values, EInvoiceFormat::xrechnung).isEmpty();
    const bool peppolReady = EInvoiceValidator::allIssues(*document, values, EInvoiceFormat::peppol).isEmpty();
    EXPECT_TRUE(EInvoiceValidator::allIssues(*document, values, EInvoiceFormat::cii).isEmpty())
        << qPrintable(EInvoiceValidator::allIssues(*document, values, EInvoiceFormat::cii).join(u"; "_qs));
    // The public buyer with its Leitweg-ID is ready for XRechnung; every buyer with a VAT number for Peppol.
    if (name == QLatin1String("de-leitweg-id")) {
        EXPECT_TRUE(xrechnungReady);
    }
    if (document->clientVATIDSnapshot()) {
        EXPECT_TRUE(peppolReady) << qPrintable(EInvoiceValidator::allIssues(*document, values, EInvoiceFormat::peppol).join(u"; "_qs));
    }
    checkCII(cii, *document, currency, false);
    checkCII(xrechnung, *document, currency, xrechnungReady);
    const std::optional<DocumentType> type = document->storedDocumentType();
    const bool creditNote = type == DocumentType::creditNote
        || (type == DocumentType::cancellation && !PeppolBISGenerator::isDomesticGerman(*document, values));
    checkUBL(ubl, *document, currency, creditNote, peppolReady);

    // The same values give the same bytes, also through the seller values.
    EXPECT_EQ(ZUGFeRDGenerator(ZUGFeRDProfile::comfort).generate(*document, values), cii);
    EXPECT_EQ(PeppolBISGenerator().generate(*document, values), ubl);
}

INSTANTIATE_TEST_SUITE_P(Cases, WrittenInvoices, ::testing::ValuesIn(writtenCases()),
    [](const ::testing::TestParamInfo<WrittenCase>& info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });
