// Realistic invoices of companies in the six countries written as CII (EN 16931 and XRechnung)
// and UBL (Peppol BIS): each file is left in the build folder, validated against the CII schema,
// read back, and its totals, business terms and codes compared with the amount engine.
#include "AmountsTestSupport.h"
#include "EInvoiceFixtures.h"
#include "WrittenXML.h"
#include "WrittenCases.h"
#include "HybridPDFSupport.h"

#include "einvoice/amounts/EInvoiceAmounts.h"
#include "einvoice/archive/InvoiceDocuments.h"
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
#include <QRegularExpression>

#include <functional>

namespace {

// The run under another locale writes into a folder of its own: both runs may go at once.
QString writtenPath(const QString& name)
{
    // An unset and an empty LC_ALL both read as empty text here and give the plain folder;
    // LC_ALL=de_DE.UTF-8 gives the same folder name with "-de_DE.UTF-8" appended.
    const QString locale = qEnvironmentVariable("LC_ALL");
    const QString folder = QStringLiteral(EINVOICE_WRITTEN_DIR) + (locale.isEmpty() ? QString() : u"-"_qs + locale);
    QDir().mkpath(folder);
    return folder + u"/"_qs + name;
}

// Returns nothing because the ASSERT macros of GoogleTest need a void function. A failed open ends
// this helper alone: the caller runs on, with the failure already recorded against the test.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(path);
    // The file closes when the local object goes out of scope, so the bytes are on disk before the
    // caller hands the path to xmllint or qpdf.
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
    // A tool that cannot be started yields a text too, so the caller's comparison with an empty
    // text fails with this message instead of passing unchecked. Both waits are in milliseconds.
    if (!lint.waitForStarted(10000))
        return QStringLiteral("xmllint could not be started (package libxml2-utils)");
    lint.waitForFinished(60000);
    if (lint.exitStatus() == QProcess::NormalExit && lint.exitCode() == 0)
        return QString();
    return QString::fromUtf8(lint.readAllStandardError());
}

// A reason a user reads: a German text, never a key of the string tables left untranslated.
bool isGermanReason(const QString& reason)
{
    // Matches dotted names such as "invoice.missing.iban", with or without a trailing " %@". A
    // sentence such as "Die IBAN fehlt." contains spaces and starts with a capital, so it does not
    // match and counts as a reason.
    static const QRegularExpression key(QStringLiteral("^[a-z][A-Za-z0-9]*(\\.[A-Za-z0-9]+)+( %@)?$"));
    return !reason.trimmed().isEmpty() && !key.match(reason).hasMatch();
}

// The VAT category codes accepted in either syntax. Both check functions look codes up here, so a
// writer that starts to emit a further category fails until the code is added.
const QStringList categoryCodes = { u"S"_qs, u"Z"_qs, u"E"_qs, u"AE"_qs, u"K"_qs, u"G"_qs, u"O"_qs, u"L"_qs, u"M"_qs };

// Compares one CII file with the invoice it was written from. The expected totals come from the
// model through expectedTotals(), not from the file. An XML error or a file without lines ends the
// function at an ASSERT, since the remaining look-ups would have nothing to work on.
void checkCII(const QByteArray& bytes, const Invoice& invoice, const QString& currency, bool xrechnung)
{
    const WrittenXML xml(bytes);
    ASSERT_TRUE(xml.error().isEmpty()) << qPrintable(xml.error());
    EXPECT_EQ(xml.rootName(), u"rsm:CrossIndustryInvoice"_qs);
    const QString header = u"rsm:ExchangedDocument/"_qs;
    EXPECT_EQ(xml.text(header + u"ram:ID"_qs), invoice.invoiceNumber());                                  // BT-1
    // Membership is all that is tested: which code belongs to which document type is not compared
    // here.
    EXPECT_TRUE(QStringList({ u"380"_qs, u"381"_qs, u"384"_qs, u"386"_qs, u"326"_qs })
                    .contains(xml.text(header + u"ram:TypeCode"_qs)));                                     // BT-3
    // The date is written without separators: 20240315 has eight characters, while 2024-03-15
    // would have ten.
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
    // XRechnung narrows EN 16931 and makes these elements mandatory. A plain CII file may lack
    // them, so they are demanded only when the caller says that the file is an XRechnung.
    if (xrechnung) {
        EXPECT_TRUE(xml.has(u"ram:SellerTradeParty/ram:DefinedTradeContact/ram:PersonName"_qs));         // BR-DE-2
        EXPECT_TRUE(xml.has(u"ram:BuyerReference"_qs));                                                    // BR-DE-15
        EXPECT_TRUE(xml.has(u"ram:SpecifiedTradeSettlementPaymentMeans/ram:TypeCode"_qs));                // BR-DE-1
        EXPECT_TRUE(xml.has(u"ram:SellerTradeParty/ram:URIUniversalCommunication/ram:URIID"_qs));         // BT-34
        EXPECT_TRUE(xml.has(u"ram:BuyerTradeParty/ram:URIUniversalCommunication/ram:URIID"_qs));          // BT-49
    }

    // BR-IC-11, BR-IC-12: an intra-community supply states its delivery date or invoicing period
    // and the country delivered to.
    if (xml.texts(u"ram:ApplicableHeaderTradeSettlement/ram:ApplicableTradeTax/ram:CategoryCode"_qs).contains(u"K"_qs)) {
        // Either statement is enough: a single delivery date, or the start of a period for
        // supplies invoiced together.
        EXPECT_TRUE(xml.has(u"ram:ActualDeliverySupplyChainEvent/ram:OccurrenceDateTime/udt:DateTimeString"_qs)
            || xml.has(u"ram:BillingSpecifiedPeriod/ram:StartDateTime/udt:DateTimeString"_qs));
        EXPECT_FALSE(xml.text(u"ram:ShipToTradeParty/ram:PostalTradeAddress/ram:CountryID"_qs).isEmpty());
    }

    const QList<WrittenElement> lineIDs = xml.all(u"ram:AssociatedDocumentLineDocument/ram:LineID"_qs);
    // Needed before the loop: with no lines at all the loop would run zero times and pass.
    ASSERT_FALSE(lineIDs.isEmpty());                                                                        // BG-25
    // Line numbers run from 1 without gaps in document order, so the element at index 0 must read
    // "1".
    for (qsizetype i = 0; i < lineIDs.size(); ++i)
        EXPECT_EQ(lineIDs.at(i).text, QString::number(i + 1));
    for (const WrittenElement& quantity : xml.all(u"ram:BilledQuantity"_qs))
        EXPECT_FALSE(quantity.attributes.value(u"unitCode"_qs).isEmpty());
    for (const QString& code : xml.texts(u"ram:CategoryCode"_qs))
        EXPECT_TRUE(categoryCodes.contains(code)) << qPrintable(code);

    // For CII the document type alone decides whether negated totals are expected, and a
    // cancellation is not negated. checkUBL() goes by its creditNote flag instead, which the test
    // also sets for some cancellations.
    const bool negate = invoice.documentType() == DocumentType::creditNote;
    const ExpectedTotals expected = expectedTotals(invoice, negate);
    const QString sum = u"ram:SpecifiedTradeSettlementHeaderMonetarySummation/"_qs;
    // Amounts are compared as whole cents in integers, so no tolerance is needed and a difference
    // of one cent fails.
    EXPECT_EQ(xml.cents(sum + u"ram:LineTotalAmount"_qs), expected.lineTotal);                             // BT-106
    // The element may be left out when nothing is deducted, so its absence counts as 0 and must
    // agree with an expected total of 0. The prepaid amount below is treated alike.
    EXPECT_EQ(xml.has(sum + u"ram:AllowanceTotalAmount"_qs) ? xml.cents(sum + u"ram:AllowanceTotalAmount"_qs) : 0,
        expected.allowanceTotal);                                                                          // BT-107
    EXPECT_EQ(xml.cents(sum + u"ram:TaxBasisTotalAmount"_qs), expected.taxBasis);                          // BT-109
    EXPECT_EQ(xml.cents(sum + u"ram:TaxTotalAmount"_qs), expected.tax);                                    // BT-110
    EXPECT_EQ(xml.all(sum + u"ram:TaxTotalAmount"_qs).first().attributes.value(u"currencyID"_qs), currency);
    EXPECT_EQ(xml.cents(sum + u"ram:GrandTotalAmount"_qs), expected.grand);                                // BT-112
    const qint64 prepaid = xml.has(sum + u"ram:TotalPrepaidAmount"_qs) ? xml.cents(sum + u"ram:TotalPrepaidAmount"_qs) : 0;
    EXPECT_EQ(prepaid, expected.prepaid);                                                                  // BT-113
    // The amount due is derived, not stored in the expected totals: a grand total of 238.00 with
    // 100.00 prepaid gives 23800 - 10000 = 13800 cents.
    EXPECT_EQ(xml.cents(sum + u"ram:DuePayableAmount"_qs), expected.grand - expected.prepaid);             // BT-115
    // BR-CO-10, BR-CO-13, BR-CO-14: the totals add up inside the file.
    EXPECT_EQ(xml.sumCents(u"ram:SpecifiedTradeSettlementLineMonetarySummation/ram:LineTotalAmount"_qs),
        xml.cents(sum + u"ram:LineTotalAmount"_qs));
    // One basis per tax row: 100.00 at 19 % and 50.00 at 7 % must give a header basis of 15000
    // cents.
    EXPECT_EQ(xml.sumCents(u"ram:ApplicableHeaderTradeSettlement/ram:ApplicableTradeTax/ram:BasisAmount"_qs),
        xml.cents(sum + u"ram:TaxBasisTotalAmount"_qs));
    // The tax total has to be the sum of the row taxes as written, each already rounded to cents:
    // 19.00 and 3.50 give 22.50. A total calculated on its own could differ by a cent and would
    // fail here.
    EXPECT_EQ(xml.sumCents(u"ram:ApplicableHeaderTradeSettlement/ram:ApplicableTradeTax/ram:CalculatedAmount"_qs),
        xml.cents(sum + u"ram:TaxTotalAmount"_qs));
    // An exempt category states why (BR-E-10, BR-AE-10, BR-IC-10, BR-G-10, BR-O-10).
    for (const WrittenElement& code : xml.all(u"ram:ApplicableHeaderTradeSettlement/ram:ApplicableTradeTax/ram:CategoryCode"_qs)) {
        // S and Z state a rate, zero included, and need no reason. For the other categories either
        // the reason text or its code satisfies the check.
        if (code.text != QLatin1String("S") && code.text != QLatin1String("Z")) {
            EXPECT_TRUE(xml.has(u"ram:ApplicableTradeTax/ram:ExemptionReason"_qs)
                || xml.has(u"ram:ApplicableTradeTax/ram:ExemptionReasonCode"_qs));
        }
    }
}

// The UBL counterpart of checkCII(). The creditNote flag selects the expected root element, the
// name of the line elements and the negation of the totals, so it must match the writer's own
// choice. The ready flag adds the demand for electronic addresses; the test passes true because it
// gets here only after the validator returned no issues.
void checkUBL(const QByteArray& bytes, const Invoice& invoice, const QString& currency, bool creditNote, bool ready)
{
    const WrittenXML xml(bytes);
    ASSERT_TRUE(xml.error().isEmpty()) << qPrintable(xml.error());
    EXPECT_EQ(xml.rootName(), creditNote ? u"CreditNote"_qs : u"Invoice"_qs);
    EXPECT_EQ(xml.text(u"cbc:CustomizationID"_qs),
        u"urn:cen.eu:en16931:2017#compliant#urn:fdc:peppol.eu:2017:poacc:billing:3.0"_qs);
    EXPECT_EQ(xml.text(u"cbc:DocumentCurrencyCode"_qs), currency);
    // Walks the whole file instead of a list of known amounts, so an amount in another currency is
    // found wherever it stands, and its path is printed.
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
    // BR-IC-11, BR-IC-12 in UBL.
    if (xml.texts(u"cac:TaxTotal/cac:TaxSubtotal/cac:TaxCategory/cbc:ID"_qs).contains(u"K"_qs)) {
        // As in CII, a delivery date or the start of a period will do; the country delivered to is
        // demanded in both cases.
        EXPECT_TRUE(xml.has(u"cac:Delivery/cbc:ActualDeliveryDate"_qs) || xml.has(u"cac:InvoicePeriod/cbc:StartDate"_qs));
        EXPECT_FALSE(xml.text(u"cac:Delivery/cac:DeliveryLocation/cac:Address/cac:Country/cbc:IdentificationCode"_qs).isEmpty());
    }

    const ExpectedTotals expected = expectedTotals(invoice, creditNote);
    const QString total = u"cac:LegalMonetaryTotal/"_qs;
    EXPECT_EQ(xml.cents(total + u"cbc:LineExtensionAmount"_qs), expected.lineTotal);
    EXPECT_EQ(xml.cents(total + u"cbc:TaxExclusiveAmount"_qs), expected.taxBasis);
    EXPECT_EQ(xml.cents(total + u"cbc:TaxInclusiveAmount"_qs), expected.grand);
    // An allowance total or a prepaid amount that is left out counts as 0, as in checkCII().
    EXPECT_EQ(xml.has(total + u"cbc:AllowanceTotalAmount"_qs) ? xml.cents(total + u"cbc:AllowanceTotalAmount"_qs) : 0,
        expected.allowanceTotal);
    EXPECT_EQ(xml.has(total + u"cbc:PrepaidAmount"_qs) ? xml.cents(total + u"cbc:PrepaidAmount"_qs) : 0, expected.prepaid);
    EXPECT_EQ(xml.cents(total + u"cbc:PayableAmount"_qs), expected.grand - expected.prepaid);
    EXPECT_EQ(xml.cents(u"cac:TaxTotal/cbc:TaxAmount"_qs), expected.tax);
    // UBL names its lines after the document: a CreditNote holds CreditNoteLine elements, an
    // Invoice holds InvoiceLine elements. With the wrong name the sum would find no lines to add.
    const QString lineElement = creditNote ? u"cac:CreditNoteLine/cbc:LineExtensionAmount"_qs
                                           : u"cac:InvoiceLine/cbc:LineExtensionAmount"_qs;
    EXPECT_EQ(xml.sumCents(lineElement), expected.lineTotal);
    EXPECT_EQ(xml.sumCents(u"cac:TaxSubtotal/cbc:TaxAmount"_qs), expected.tax);
}

} // namespace

// The files are what the application hands out: the invoice is issued with its archive built as at
// issue, and each format is taken as the export takes it, where the one readiness check lets it go.
// Refused formats leave no file behind and name their reasons in German.
TEST_P(WrittenInvoices, ReadyFilesPassAndRefusedOnesNameTheirReason)
{
    // The case builds its own invoice and company through the fixture passed in, so both live in
    // the store of this test.
    auto [document, seller] = GetParam().build(*this);
    // Set before the save, so that the stored invoice already has the status of an issued one when
    // its archive is built.
    document->setStatusRaw(u"sent"_qs);
    ASSERT_SAVED(view());
    const QString name = QString::fromLatin1(GetParam().name);
    // A fixed day is passed in, so the documents do not take it from the clock.
    const InvoiceDocuments documents { *document, *seller, day(2024, 3, 15) };
    // The archive has to exist before the load further down, which dereferences its result without
    // asking whether there is one.
    ASSERT_TRUE(InvoiceArchive::build(documents).ok());
    const EInvoiceSellerValues values = documents.sellerValues();
    const QString currency = values.currencyCode();
    // The case lists the keys of its ready formats separated by spaces. Skipping empty parts turns
    // an empty list into no entries; a plain split would leave one empty entry.
    const QStringList expectedReady = QString::fromLatin1(GetParam().readyIn).split(u' ', Qt::SkipEmptyParts);
    // May be empty. Comparing an empty optional with a document type is false, so such a document
    // is expected as a UBL Invoice.
    const std::optional<DocumentType> type = document->storedDocumentType();
    // A credit note is expected as a UBL CreditNote in every case. A cancellation becomes one
    // unless isDomesticGerman() holds for it, and then it stays an Invoice.
    const bool ublCreditNote = type == DocumentType::creditNote
        || (type == DocumentType::cancellation && !PeppolBISGenerator::isDomesticGerman(*document, values));

    // Kept outside the loop because it decides two further things: whether the archive should hold
    // a CII file, and whether a hybrid PDF is made at the end.
    const bool ciiReady = EInvoiceValidator::allIssues(*document, values, EInvoiceFormat::cii).isEmpty();
    // The archive froze the CII file exactly when it was ready (a Swiss company's never).
    EXPECT_EQ(InvoiceArchive::load(*document)->eInvoice(EInvoiceFormat::cii).has_value(),
        ciiReady && seller->country() != QLatin1String("CH"));

    for (const EInvoiceFormat format : { EInvoiceFormat::cii, EInvoiceFormat::xrechnung, EInvoiceFormat::peppol }) {
        const QString key = archiveKey(format);
        SCOPED_TRACE(qPrintable(key));
        // The Peppol file is named after its syntax, not its key: a case called "abc" leaves
        // abc.ubl.xml.
        const QString path = writtenPath(name + u"."_qs + (format == EInvoiceFormat::peppol ? u"ubl"_qs : key) + u".xml"_qs);
        // Removed before the check, because a file from an earlier run would otherwise stay in the
        // folder although the format is now refused.
        QFile::remove(path);
        const QStringList issues = EInvoiceValidator::allIssues(*document, values, format);
        // Works in both directions: a listed format that is refused fails, and so does a ready
        // format that the case does not list. The reasons are printed with the failure.
        EXPECT_EQ(issues.isEmpty(), expectedReady.contains(key)) << qPrintable(issues.join(u"; "_qs));
        if (!issues.isEmpty()) {
            for (const QString& issue : issues)
                EXPECT_TRUE(isGermanReason(issue)) << qPrintable(issue);
            continue;
        }
        const Result<QByteArray, InvoiceDocuments::Failure> bytes = documents.eInvoiceXML(format);
        // Ends the whole test, not just this format, because value() may be read only from a
        // successful result.
        ASSERT_TRUE(bytes.ok());
        writeFile(path, bytes.value());
        if (format == EInvoiceFormat::peppol) {
            checkUBL(bytes.value(), *document, currency, ublCreditNote, true);
        } else {
            // The schema describes CII, so xmllint runs for the two CII formats and not for the
            // UBL file.
            EXPECT_EQ(schemaErrors(path), QString());
            checkCII(bytes.value(), *document, currency, format == EInvoiceFormat::xrechnung);
        }
    }

    const QString hybridPath = QDir(HybridPDF::hybridDirectory()).filePath(name + u".pdf"_qs);
    // Done before the return below, so that a case without a ready CII file does not keep the PDF
    // of an earlier run.
    QFile::remove(hybridPath);
    if (!ciiReady)
        return;
    // The hybrid PDF as the export makes it: the invoice drawn by the PDF generator, the CII inside.
    const Result<QByteArray, InvoiceDocuments::Failure> hybrid = documents.hybridPDF();
    ASSERT_TRUE(hybrid.ok()) << qPrintable(hybrid.error().description());
    writeFile(hybridPath, hybrid.value());
    // qpdf reports warnings through its exit code as well, so 0 means that it found neither errors
    // nor warnings in the PDF structure.
    const HybridPDF::ToolRun check = HybridPDF::run(u"qpdf"_qs, { u"--check"_qs, hybridPath });
    EXPECT_EQ(check.exitCode, 0) << qPrintable(check.output);
    const QString detached = HybridPDF::writeTemporary({}, name + u".xml"_qs);
    // Extracts attachment number 1, so the invoice XML has to be the first file embedded in the
    // PDF.
    ASSERT_EQ(HybridPDF::run(u"pdfdetach"_qs, { u"-save"_qs, u"1"_qs, u"-o"_qs, detached, hybridPath }).exitCode, 0);
    QFile inside(detached);
    ASSERT_TRUE(inside.open(QIODevice::ReadOnly));
    // Compared byte for byte: the embedded XML must be the very file that the CII export hands
    // out, not merely one of equal meaning.
    EXPECT_EQ(inside.readAll(), documents.eInvoiceXML(EInvoiceFormat::cii).value());
    // The "-" sends the text to standard output. Finding the invoice number there shows that the
    // page holds real text and not just a picture of it.
    const HybridPDF::ToolRun text = HybridPDF::run(u"pdftotext"_qs, { hybridPath, u"-"_qs });
    EXPECT_TRUE(text.output.contains(document->invoiceNumber())) << qPrintable(text.output);
}

INSTANTIATE_TEST_SUITE_P(Cases, WrittenInvoices, ::testing::ValuesIn(writtenCases()),
    [](const ::testing::TestParamInfo<WrittenCase>& info) {
        // GoogleTest allows only letters, digits and underscores in these names, so "at-export"
        // becomes "at_export". Case names must stay unique after the replacement. The files
        // written keep the hyphens.
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });
