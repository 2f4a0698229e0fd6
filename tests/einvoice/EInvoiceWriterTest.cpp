// Realistic invoices of companies in the six countries written as CII (EN 16931 and XRechnung)
// and UBL (Peppol BIS): each file is left in the build folder, validated against the CII schema,
// read back, and its totals, business terms and codes compared with the amount engine.
#include "AmountsTestSupport.h"
#include "EInvoiceFixtures.h"
#include "WrittenXML.h"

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

struct WrittenCase
{
    const char* name;
    // The invoice and its seller, built in the test's store.
    std::function<std::pair<Invoice*, CompanyProfile*>(class WrittenInvoices&)> build;
};

class WrittenInvoices : public EInvoiceStoreTest, public ::testing::WithParamInterface<WrittenCase>
{
public:
    using EInvoiceStoreTest::client;
    using EInvoiceStoreTest::company;
    using EInvoiceStoreTest::germanClient;
    using EInvoiceStoreTest::invoice;
    using EInvoiceStoreTest::line;
    ObjectContext& context() { return view(); }
};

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

struct ExpectedTotals
{
    qint64 lineTotal = 0;
    qint64 allowanceTotal = 0;
    qint64 taxBasis = 0;
    qint64 tax = 0;
    qint64 grand = 0;
    qint64 prepaid = 0;
};

ExpectedTotals expectedTotals(const Invoice& invoice, bool negate)
{
    EInvoiceAmounts amounts = DocumentPaymentState::amountsWithPayments(invoice);
    if (negate)
        amounts = amounts.negated();
    ExpectedTotals totals;
    double lineTotal = 0, allowance = 0, tax = 0;
    for (const EInvoiceAmounts::Category& category : amounts.categories) {
        lineTotal += category.lineNet;
        allowance += category.allowance;
        tax += category.tax;
    }
    totals.lineTotal = cents(lineTotal);
    totals.allowanceTotal = cents(allowance);
    totals.taxBasis = cents(amounts.taxBasisTotal());
    totals.tax = cents(tax);
    totals.grand = cents(amounts.taxBasisTotal() + tax);
    totals.prepaid = cents(amounts.prepaidAmount());
    return totals;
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

std::pair<Invoice*, CompanyProfile*> standardGerman(WrittenInvoices& t)
{
    CompanyProfile* seller = t.company(u"DE"_qs);
    Invoice* document = t.invoice(t.germanClient());
    InvoiceLineItem* design = t.line(document, u"Webdesign"_qs, 12.5, 95, 0.19, u"Std."_qs);
    design->setItemDescription(u"Gestaltung der Startseite & Unterseiten"_qs);
    InvoiceLineItem* hosting = t.line(document, u"Hosting <Jahrespaket>"_qs, 1, 240, 0.19, u"Pauschal"_qs);
    hosting->setDiscountValue(10);
    hosting->setDiscountIsPercentage(true);
    t.line(document, u"Domain"_qs, 2, 12.9, 0.19, u"Stück"_qs);
    return { document, seller };
}

Client* clientIn(WrittenInvoices& t, const QString& country, const std::optional<QString>& vatID)
{
    if (country == QLatin1String("AT"))
        return t.client(country, u"Wiener Werkstätten GmbH"_qs, u"Ringstraße 3"_qs, u"1010"_qs, u"Wien"_qs, vatID);
    if (country == QLatin1String("FR"))
        return t.client(country, u"Boulangerie Dupont SAS"_qs, u"5 rue Lepic"_qs, u"75018"_qs, u"Paris"_qs, vatID);
    if (country == QLatin1String("CH"))
        return t.client(country, u"Uhrenmanufaktur Jura AG"_qs, u"Rue du Marché 2"_qs, u"2300"_qs, u"La Chaux-de-Fonds"_qs, vatID);
    if (country == QLatin1String("NL"))
        return t.client(country, u"Fietsen Jansen B.V."_qs, u"Prinsengracht 7"_qs, u"1015 DK"_qs, u"Amsterdam"_qs, vatID);
    if (country == QLatin1String("LU"))
        return t.client(country, u"Bäckerei Schmit"_qs, u"2 rue du Fort"_qs, u"1234"_qs, u"Luxembourg"_qs, vatID);
    return t.germanClient();
}

std::pair<Invoice*, CompanyProfile*> germanWithMode(WrittenInvoices& t, const QString& mode, const QString& clientCountry,
    const std::optional<QString>& clientVATID)
{
    CompanyProfile* seller = t.company(u"DE"_qs);
    Invoice* document = t.invoice(clientIn(t, clientCountry, clientVATID));
    document->setTaxModeRaw(mode);
    t.line(document, u"Maschinenteil A-17"_qs, 4, 310.25, 0.19, u"Stück"_qs);
    t.line(document, u"Montage"_qs, 6, 85, 0.19, u"Stunden"_qs);
    return { document, seller };
}

std::optional<QString> domesticVATID(const QString& country)
{
    if (country == QLatin1String("AT"))
        return u"ATU13585627"_qs;
    if (country == QLatin1String("FR"))
        return u"FR83404833048"_qs;
    if (country == QLatin1String("NL"))
        return u"NL004495445B01"_qs;
    if (country == QLatin1String("CH"))
        return u"CHE-116.281.710 MWST"_qs;
    return std::nullopt;
}

std::pair<Invoice*, CompanyProfile*> inCountry(WrittenInvoices& t, const QString& country, double rate)
{
    CompanyProfile* seller = t.company(country);
    Invoice* document = t.invoice(clientIn(t, country, domesticVATID(country)));
    document->setLanguageCodeSnapshot(country == QLatin1String("FR") || country == QLatin1String("LU") ? u"fr"_qs
            : country == QLatin1String("NL")                                                            ? u"nl"_qs
                                                                                                        : u"de"_qs);
    t.line(document, u"Beratung"_qs, 8, 120, rate, u"Stunden"_qs);
    t.line(document, u"Material"_qs, 3, 19.99, rate, u"kg"_qs);
    return { document, seller };
}

DepositDeduction deduction(const QString& number, const Date& date, double net)
{
    DepositDeduction entry;
    entry.id = QUuid::createUuid();
    entry.number = number;
    entry.date = date;
    entry.netTotal = net;
    entry.vatBreakdown = { { 0.19, net, Money::roundedToCents(net * 0.19) } };
    entry.grossTotal = net + Money::roundedToCents(net * 0.19);
    return entry;
}

const WrittenCase writtenCases[] = {
    { "de-standard", standardGerman },
    { "de-mixed-rates",
        [](WrittenInvoices& t) {
            CompanyProfile* seller = t.company(u"DE"_qs);
            Invoice* document = t.invoice(t.germanClient());
            t.line(document, u"Fachbuch"_qs, 3, 24.9, 0.07);
            t.line(document, u"Schulung"_qs, 1, 890, 0.19, u"Tag"_qs);
            t.line(document, u"Versand ins Ausland"_qs, 1, 15, 0);
            InvoiceLineItem* exempt = t.line(document, u"Prüfungsgebühr"_qs, 1, 150, 0.19);
            exempt->setVatCategoryRaw(u"E"_qs);
            document->setVatExemptionRaw(u"de.4.21"_qs);
            return std::pair { document, seller };
        } },
    { "de-gross-entry",
        [](WrittenInvoices& t) {
            CompanyProfile* seller = t.company(u"DE"_qs);
            Invoice* document = t.invoice(t.germanClient());
            document->setPricesIncludeVat(true);
            document->setAmountsVersion(1);
            document->setDiscountValue(10);
            document->setDiscountIsPercentage(true);
            t.line(document, u"Kaffeemaschine"_qs, 2, 499.99, 0.19);
            t.line(document, u"Kaffeebohnen"_qs, 5, 14.99, 0.07, u"kg"_qs);
            return std::pair { document, seller };
        } },
    { "de-allowances",
        [](WrittenInvoices& t) {
            CompanyProfile* seller = t.company(u"DE"_qs);
            Invoice* document = t.invoice(t.germanClient());
            document->setDiscountValue(50);
            document->setDiscountLabel(u"Treuerabatt"_qs);
            InvoiceLineItem* first = t.line(document, u"Bürostuhl"_qs, 4, 289, 0.19);
            first->setDiscountValue(20);
            t.line(document, u"Fachzeitschrift (Abo)"_qs, 1, 119, 0.07);
            return std::pair { document, seller };
        } },
    { "de-reverse-charge", [](WrittenInvoices& t) { return germanWithMode(t, u"reverseCharge"_qs, u"AT"_qs, u"ATU87654321"_qs); } },
    { "de-intra-community",
        [](WrittenInvoices& t) { return germanWithMode(t, u"intraCommunitySupply"_qs, u"FR"_qs, u"FR83404833048"_qs); } },
    { "de-export", [](WrittenInvoices& t) { return germanWithMode(t, u"exportSupply"_qs, u"CH"_qs, u"CHE-987.654.321 MWST"_qs); } },
    { "de-small-business", [](WrittenInvoices& t) { return germanWithMode(t, u"kleinunternehmer"_qs, u"DE"_qs, std::nullopt); } },
    { "de-margin-scheme", [](WrittenInvoices& t) { return germanWithMode(t, u"marginSecondHand"_qs, u"DE"_qs, std::nullopt); } },
    { "de-not-taxable", [](WrittenInvoices& t) { return germanWithMode(t, u"notTaxable"_qs, u"DE"_qs, std::nullopt); } },
    { "de-flat-rate",
        [](WrittenInvoices& t) {
            CompanyProfile* seller = t.company(u"DE"_qs);
            seller->setFlatRateSchemeRaw(u"de.24"_qs);
            Invoice* document = t.invoice(t.germanClient());
            document->setFlatRateSchemeRaw(u"de.24"_qs);
            t.line(document, u"Kartoffeln"_qs, 500, 0.8, 0.09, u"kg"_qs);
            return std::pair { document, seller };
        } },
    { "de-skonto",
        [](WrittenInvoices& t) {
            auto [document, seller] = standardGerman(t);
            document->setSkontoPercent(2);
            document->setSkontoDays(10);
            document->setSkonto2Percent(1);
            document->setSkonto2Days(20);
            return std::pair { document, seller };
        } },
    { "de-final-invoice",
        [](WrittenInvoices& t) {
            CompanyProfile* seller = t.company(u"DE"_qs);
            Invoice* document = t.invoice(t.germanClient(), u"SR-2024-0003"_qs);
            document->setDocumentTypeRaw(u"finalInvoice"_qs);
            t.line(document, u"Dachsanierung gesamt"_qs, 1, 24000, 0.19, u"Pauschal"_qs);
            document->setDepositDeductions({ deduction(u"AR-2024-0001"_qs, day(2024, 1, 10), 8000),
                deduction(u"AR-2024-0002"_qs, day(2024, 2, 12), 6000) });
            return std::pair { document, seller };
        } },
    { "de-deposit",
        [](WrittenInvoices& t) {
            CompanyProfile* seller = t.company(u"DE"_qs);
            Invoice* document = t.invoice(t.germanClient(), u"AR-2024-0001"_qs);
            document->setDocumentTypeRaw(u"deposit"_qs);
            t.line(document, u"Abschlag 1 Dachsanierung"_qs, 1, 8000, 0.19, u"Pauschal"_qs);
            return std::pair { document, seller };
        } },
    { "de-credit-note",
        [](WrittenInvoices& t) {
            CompanyProfile* seller = t.company(u"DE"_qs);
            Invoice* document = t.invoice(t.germanClient(), u"GS-2024-0001"_qs);
            document->setDocumentTypeRaw(u"creditNote"_qs);
            document->setOriginalInvoiceNumberSnapshot(u"RE-2024-0042"_qs);
            document->setOriginalInvoiceDateSnapshot(day(2024, 3, 1));
            t.line(document, u"Gutschrift Reklamation"_qs, 1, -150, 0.19);
            t.line(document, u"Gutschrift Versand"_qs, 1, -9.9, 0.19);
            return std::pair { document, seller };
        } },
    { "de-cancellation",
        [](WrittenInvoices& t) {
            CompanyProfile* seller = t.company(u"DE"_qs);
            Invoice* document = t.invoice(t.germanClient(), u"ST-2024-0001"_qs);
            document->setDocumentTypeRaw(u"cancellation"_qs);
            document->setOriginalInvoiceNumberSnapshot(u"RE-2024-0042"_qs);
            t.line(document, u"Webdesign"_qs, -12.5, 95, 0.19, u"Std."_qs);
            return std::pair { document, seller };
        } },
    { "at-cancellation",
        [](WrittenInvoices& t) {
            CompanyProfile* seller = t.company(u"DE"_qs);
            Invoice* document = t.invoice(clientIn(t, u"AT"_qs, u"ATU87654321"_qs), u"ST-2024-0002"_qs);
            document->setDocumentTypeRaw(u"cancellation"_qs);
            document->setOriginalInvoiceNumberSnapshot(u"RE-2024-0043"_qs);
            t.line(document, u"Maschinenteil A-17"_qs, -4, 310.25, 0.19);
            return std::pair { document, seller };
        } },
    { "de-correction",
        [](WrittenInvoices& t) {
            CompanyProfile* seller = t.company(u"DE"_qs);
            Invoice* document = t.invoice(t.germanClient(), u"RB-2024-0001"_qs);
            document->setDocumentTypeRaw(u"correction"_qs);
            document->setOriginalInvoiceNumberSnapshot(u"RE-2024-0042"_qs);
            document->setOriginalInvoiceDateSnapshot(day(2024, 3, 1));
            t.line(document, u"Nachberechnung Mehraufwand"_qs, 3, 95, 0.19, u"Std."_qs);
            return std::pair { document, seller };
        } },
    { "de-leitweg-id",
        [](WrittenInvoices& t) {
            CompanyProfile* seller = t.company(u"DE"_qs);
            Client* authority = t.client(u"DE"_qs, u"Bezirksamt Mitte von Berlin"_qs, u"Karl-Marx-Allee 31"_qs,
                u"10178"_qs, u"Berlin"_qs);
            authority->setEmail(std::nullopt);
            Invoice* document = t.invoice(authority);
            document->setClientLeitwegIDSnapshot(u"04011000-1234512345-06"_qs);
            document->setPurchaseOrderReference(u"BEST-4711"_qs);
            document->setContractReference(u"RV-2024-17"_qs);
            t.line(document, u"Wartung Klimaanlage"_qs, 1, 1450, 0.19, u"Pauschal"_qs);
            return std::pair { document, seller };
        } },
    { "de-direct-debit",
        [](WrittenInvoices& t) {
            auto [document, seller] = standardGerman(t);
            document->setUsesDirectDebit(true);
            document->setMandateReferenceSnapshot(u"MANDAT-0815"_qs);
            document->setCreditorIDSnapshot(u"DE98ZZZ09999999999"_qs);
            document->setDebtorIBANSnapshot(u"DE02 1203 0000 0000 2020 51"_qs);
            return std::pair { document, seller };
        } },
    { "at-standard", [](WrittenInvoices& t) { return inCountry(t, u"AT"_qs, 0.2); } },
    { "fr-services",
        [](WrittenInvoices& t) {
            auto [document, seller] = inCountry(t, u"FR"_qs, 0.2);
            document->setClientSiretSnapshot(u"404 833 048 00022"_qs);
            document->setOperationNatureRaw(u"services"_qs);
            document->setVatOnDebits(true);
            document->setSkontoPercent(1.5);
            document->setSkontoDays(8);
            return std::pair { document, seller };
        } },
    { "lu-consumer",
        [](WrittenInvoices& t) {
            auto [document, seller] = inCountry(t, u"LU"_qs, 0.17);
            document->client()->setIsCompany(false);
            document->client()->setFirstName(u"Marie"_qs);
            document->client()->setLastName(u"Schmit"_qs);
            return std::pair { document, seller };
        } },
    { "nl-standard", [](WrittenInvoices& t) { return inCountry(t, u"NL"_qs, 0.21); } },
    { "ch-standard", [](WrittenInvoices& t) { return inCountry(t, u"CH"_qs, 0.081); } },
};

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

INSTANTIATE_TEST_SUITE_P(Cases, WrittenInvoices, ::testing::ValuesIn(writtenCases),
    [](const ::testing::TestParamInfo<WrittenCase>& info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });
