// The CII document text: line layout, escaping, number forms, and the rules of the agreement and
// settlement blocks that decide which elements a file carries.
#include "TestSupport.h"

#include "einvoice/cii/CIIDocument.h"
#include "einvoice/cii/XMLText.h"

namespace {

QString body(const CIIDocument& document)
{
    return document.body();
}

// Carries a name and address only. Tests add the VAT number, register number or e-mail they
// examine, so any identifier in the output comes from the test itself.
TradeParty party(const QString& country = QStringLiteral("DE"))
{
    TradeParty p;
    p.name = QStringLiteral("Muster GmbH");
    p.street = QStringLiteral("Hauptstraße 1");
    p.postalCode = QStringLiteral("10115");
    p.city = QStringLiteral("Berlin");
    p.country = country;
    return p;
}

// Sets nothing but the currency; the payment means and the totals stay at their defaults, which
// the tests below build on.
CIIDocument::Settlement settlement()
{
    CIIDocument::Settlement s;
    s.currencyCode = QStringLiteral("EUR");
    return s;
}

} // namespace

TEST(XMLText, EscapesAndSanitizes)
{
    struct Case { QString input; QString escaped; };
    // Escaping does not recognise existing entities: "&lt;" has its ampersand escaped again.
    // Characters XML 1.0 forbids are handled in the same call: a form feed becomes a line break,
    // while U+0001, U+FFFE and U+FFFF disappear. Tab, CR and LF are allowed and pass through
    // unchanged.
    const QList<Case> cases = {
        { QStringLiteral("A & B <C> \"D\" 'E'"), QStringLiteral("A &amp; B &lt;C&gt; &quot;D&quot; &apos;E&apos;") },
        { QStringLiteral("&lt;"), QStringLiteral("&amp;lt;") },
        { QStringLiteral("Name\fZweite"), QStringLiteral("Name\nZweite") },
        { QStringLiteral("A") + QChar(1) + QStringLiteral("B"), QStringLiteral("AB") },
        { QStringLiteral("Tab\tund\r\nZeile"), QStringLiteral("Tab\tund\r\nZeile") },
        { QStringLiteral("x") + QChar(0xFFFE) + QChar(0xFFFF), QStringLiteral("x") },
    };
    for (const Case& c : cases)
        EXPECT_EQ(XMLText::escape(c.input), c.escaped) << qPrintable(c.input);
    // Only forbidden characters count here. An ampersand needs escaping but no sanitizing, whereas
    // the vertical tab is not allowed in XML at all.
    EXPECT_FALSE(XMLText::needsSanitizing(QStringLiteral("Ä & ö\t\n")));
    EXPECT_TRUE(XMLText::needsSanitizing(QStringLiteral("a\vb")));
}

TEST(XMLText, NumbersHaveOneFormWhateverTheLocale)
{
    EXPECT_EQ(XMLText::amount(1234.5), QStringLiteral("1234.50"));
    EXPECT_EQ(XMLText::amount(-0.5), QStringLiteral("-0.50"));
    // Zero never shows a sign, whether it comes in as negative zero or, as with -0.001, arises
    // only through rounding to two decimals.
    EXPECT_EQ(XMLText::amount(-0.0), QStringLiteral("0.00"));
    EXPECT_EQ(XMLText::amount(-0.001), QStringLiteral("0.00"));
    // Large values get neither an exponent nor grouping separators.
    EXPECT_EQ(XMLText::amount(1e9), QStringLiteral("1000000000.00"));
    EXPECT_EQ(XMLText::quantity(2), QStringLiteral("2.0000"));
    // percent() takes a fraction and writes it times one hundred, so 0.077 becomes 7.70.
    EXPECT_EQ(XMLText::percent(0.19), QStringLiteral("19.00"));
    EXPECT_EQ(XMLText::percent(0.077), QStringLiteral("7.70"));
    // Prices have at least two and at most four decimals: 12 is padded to 12.00, 2.125 keeps its
    // third decimal, and 8.40336134 is rounded to 8.4034.
    EXPECT_EQ(XMLText::price(12), QStringLiteral("12.00"));
    EXPECT_EQ(XMLText::price(12.5), QStringLiteral("12.50"));
    EXPECT_EQ(XMLText::price(2.125), QStringLiteral("2.125"));
    EXPECT_EQ(XMLText::price(-1.5), QStringLiteral("-1.50"));
    EXPECT_EQ(XMLText::price(8.40336134), QStringLiteral("8.4034"));
}

TEST(CIIDocument, ContextOfTheComfortProfile)
{
    CIIDocument document;
    // Without a business process the context holds the guideline alone; no empty element is
    // written in its place.
    document.writeContext(ZUGFeRDProfile::comfort, std::nullopt);
    EXPECT_EQ(body(document),
        QStringLiteral("  <rsm:ExchangedDocumentContext>\n"
                       "    <ram:GuidelineSpecifiedDocumentContextParameter>\n"
                       "      <ram:ID>urn:cen.eu:en16931:2017</ram:ID>\n"
                       "    </ram:GuidelineSpecifiedDocumentContextParameter>\n"
                       "  </rsm:ExchangedDocumentContext>"));
    // Each opened element must have been closed again, otherwise the indentation would carry over
    // into the next block.
    EXPECT_EQ(document.indent(), 0);
}

TEST(CIIDocument, XRechnungFixesThePeppolBusinessProcess)
{
    CIIDocument document;
    // The caller's "S1" is passed on purpose to be overruled: under this profile the fixed Peppol
    // process is written and the argument appears nowhere.
    document.writeContext(ZUGFeRDProfile::xrechnung, QStringLiteral("S1"));
    EXPECT_TRUE(body(document).contains(
        QStringLiteral("<ram:ID>urn:fdc:peppol.eu:2017:poacc:billing:01:1.0</ram:ID>")));
    EXPECT_FALSE(body(document).contains(QStringLiteral("S1")));
    EXPECT_TRUE(body(document).contains(
        QStringLiteral("urn:cen.eu:en16931:2017#compliant#urn:xeinkauf.de:kosit:xrechnung_3.0")));
}

TEST(CIIDocument, EmptyDocumentSerialisesWithAnEmptyLine)
{
    // data() wraps the body in the XML declaration and the root element with its four namespaces.
    // The body sits on lines of its own, so an empty one leaves a blank line. The closing tag is
    // not followed by a line break.
    EXPECT_EQ(CIIDocument().data(),
        QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<rsm:CrossIndustryInvoice xmlns:rsm=\"urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100\" "
                   "xmlns:ram=\"urn:un:unece:uncefact:data:standard:ReusableAggregateBusinessInformationEntity:100\" "
                   "xmlns:qdt=\"urn:un:unece:uncefact:data:standard:QualifiedDataType:100\" "
                   "xmlns:udt=\"urn:un:unece:uncefact:data:standard:UnqualifiedDataType:100\">\n"
                   "\n"
                   "</rsm:CrossIndustryInvoice>"));
}

TEST(CIIDocument, SellerIdentifierAndVATRegistration)
{
    TradeParty registered = party();
    // A registered VAT number belongs in the tax registration with scheme "VA" and must not be
    // repeated as a plain seller identifier.
    registered.vatID = QStringLiteral("DE123456789");
    CIIDocument withVAT;
    withVAT.writeAgreement(registered, party(), std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, {});
    const QString vatText = body(withVAT);
    EXPECT_FALSE(vatText.contains(QStringLiteral("<ram:ID>DE123456789</ram:ID>")));
    EXPECT_TRUE(vatText.contains(QStringLiteral("<ram:ID schemeID=\"VA\">DE123456789</ram:ID>")));

    TradeParty notTaxable = registered;
    // The same number with the registration switched off: it moves to the plain identifier, so the
    // seller still has one, and the "VA" entry disappears.
    notTaxable.registersVATID = false;
    CIIDocument withoutRegistration;
    withoutRegistration.writeAgreement(
        notTaxable, party(), std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, {});
    const QString plainText = body(withoutRegistration);
    EXPECT_TRUE(plainText.contains(QStringLiteral("      <ram:ID>DE123456789</ram:ID>")));
    EXPECT_FALSE(plainText.contains(QStringLiteral("schemeID=\"VA\"")));
}

TEST(CIIDocument, SirenWinsOverKvKAndEMailOverVATNumber)
{
    // The seller has every competing identifier at once, so the output shows the order of
    // preference: the SIREN under scheme 0002 suppresses the KvK number under 0106, and the e-mail
    // address is taken as electronic address although a VAT number is present.
    TradeParty seller = party(QStringLiteral("FR"));
    seller.sirenID = QStringLiteral("303265045");
    seller.kvkNumber = QStringLiteral("12345678");
    seller.vatID = QStringLiteral("FR40303265045");
    seller.email = QStringLiteral("facture@atelier.example");
    TradeParty swiss = party(QStringLiteral("CH"));
    swiss.vatID = QStringLiteral("CHE123456789");
    CIIDocument document;
    document.writeAgreement(seller, swiss, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, {});
    const QString text = body(document);
    EXPECT_TRUE(text.contains(QStringLiteral("<ram:ID schemeID=\"0002\">303265045</ram:ID>")));
    EXPECT_FALSE(text.contains(QStringLiteral("0106")));
    EXPECT_TRUE(text.contains(QStringLiteral("<ram:URIID schemeID=\"EM\">facture@atelier.example</ram:URIID>")));
    // The Swiss buyer has neither e-mail nor a VAT scheme: no electronic address.
    EXPECT_EQ(text.count(QStringLiteral("<ram:URIUniversalCommunication>")), 1);
}

TEST(CIIDocument, LeitwegIDIsTheBuyerAddressOnlyUnderXRechnung)
{
    const QString leitweg = QStringLiteral("04011000-1234512345-06");
    for (ZUGFeRDProfile profile : { ZUGFeRDProfile::xrechnung, ZUGFeRDProfile::comfort }) {
        CIIDocument document;
        // The context has to be written first: writeAgreement() receives no profile and relies on
        // the one the document kept from this call.
        document.writeContext(profile, std::nullopt);
        document.writeAgreement(party(), party(), leitweg, std::nullopt, std::nullopt, std::nullopt, std::nullopt, {});
        const QString text = body(document);
        // The buyer reference appears under both profiles. Only the additional electronic address
        // with scheme 0204 depends on the profile, so the next check compares its presence with
        // the loop value.
        EXPECT_TRUE(text.contains(QStringLiteral("<ram:BuyerReference>") + leitweg));
        EXPECT_EQ(text.contains(QStringLiteral("<ram:URIID schemeID=\"0204\">") + leitweg),
            profile == ZUGFeRDProfile::xrechnung);
    }
}

TEST(CIIDocument, OnePrecedingInvoiceAsTheSchemaAdmits)
{
    for (ZUGFeRDProfile profile : { ZUGFeRDProfile::xrechnung, ZUGFeRDProfile::comfort }) {
        CIIDocument document;
        document.writeContext(profile, std::nullopt);
        // A reference without a number is skipped and does not use up the single place. The first
        // one with a number, RE-1, is therefore written and the later AR-2 is dropped, under both
        // profiles.
        document.addBillingReference(QString(), std::nullopt);
        // Date(0) is a real date, not a missing one: the reference carries a date element in
        // format 102, which is year, month and day without separators.
        document.addBillingReference(QStringLiteral("RE-1"), Date(0));
        document.addBillingReference(QStringLiteral("AR-2"), std::nullopt);
        document.write(settlement());
        const QString text = body(document);
        EXPECT_EQ(text.count(QStringLiteral("<ram:InvoiceReferencedDocument>")), 1);
        EXPECT_TRUE(text.contains(QStringLiteral("<ram:IssuerAssignedID>RE-1</ram:IssuerAssignedID>")));
        EXPECT_TRUE(text.contains(QStringLiteral("<qdt:DateTimeString format=\"102\">")));
        EXPECT_FALSE(text.contains(QStringLiteral("AR-2")));
    }
}

TEST(CIIDocument, PaymentMeansByKind)
{
    // A transfer without an IBAN has no account to name, so the whole payment means block is left
    // out. The payment reference is written independently of that block and stays.
    CIIDocument::Settlement noIBAN = settlement();
    noIBAN.paymentReference = QStringLiteral("RE-1");
    CIIDocument transferWithoutIBAN;
    transferWithoutIBAN.write(noIBAN);
    EXPECT_FALSE(body(transferWithoutIBAN).contains(QStringLiteral("SpecifiedTradeSettlementPaymentMeans")));
    EXPECT_TRUE(body(transferWithoutIBAN).contains(QStringLiteral("<ram:PaymentReference>RE-1</ram:PaymentReference>")));

    CIIDocument::Settlement transfer = settlement();
    // The IBAN is entered in groups of four and written without the spaces.
    transfer.creditorIBAN = QStringLiteral("DE89 3704 0044 0532 0130 00");
    transfer.bic = QStringLiteral("COBADEFFXXX");
    // Text consisting only of whitespace counts as missing; otherwise the file would contain
    // elements without content.
    transfer.accountName = QStringLiteral(" \n ");
    transfer.paymentMeansInformation = QStringLiteral("  ");
    CIIDocument withIBAN;
    withIBAN.write(transfer);
    const QString text = body(withIBAN);
    EXPECT_TRUE(text.contains(QStringLiteral("<ram:IBANID>DE89370400440532013000</ram:IBANID>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<ram:BICID>COBADEFFXXX</ram:BICID>")));
    EXPECT_FALSE(text.contains(QStringLiteral("AccountName")));
    EXPECT_FALSE(text.contains(QStringLiteral("ram:Information")));

    // Cash keeps just its type code 10. Reference, mandate and creditor identifier are all set
    // here, so their absence from the output comes from the payment kind and not from empty input.
    CIIDocument::Settlement cash = settlement();
    cash.paymentMeans = EInvoicePaymentMeans::cash;
    cash.paymentReference = QStringLiteral("RE-1");
    cash.mandateID = QStringLiteral("M-1");
    cash.creditorReferenceID = QStringLiteral("DE98ZZZ09999999999");
    CIIDocument cashDocument;
    cashDocument.write(cash);
    const QString cashText = body(cashDocument);
    EXPECT_TRUE(cashText.contains(QStringLiteral("<ram:SpecifiedTradeSettlementPaymentMeans>\n      <ram:TypeCode>10</ram:TypeCode>\n    </ram:SpecifiedTradeSettlementPaymentMeans>")));
    EXPECT_FALSE(cashText.contains(QStringLiteral("PaymentReference")));
    EXPECT_FALSE(cashText.contains(QStringLiteral("CreditorReferenceID")));
    EXPECT_FALSE(cashText.contains(QStringLiteral("DirectDebitMandateID")));

    // Starts from the cash settlement, so mandate and creditor identifier are the very values
    // suppressed above. Changing the kind to direct debit is what brings them into the file, and
    // the account written is now the debtor's.
    CIIDocument::Settlement debit = cash;
    debit.paymentMeans = EInvoicePaymentMeans::directDebit;
    debit.debtorIBAN = QStringLiteral("DE02 1203 0000 0000 2020 51");
    CIIDocument debitDocument;
    debitDocument.write(debit);
    const QString debitText = body(debitDocument);
    EXPECT_TRUE(debitText.contains(QStringLiteral("<ram:CreditorReferenceID>DE98ZZZ09999999999</ram:CreditorReferenceID>")));
    EXPECT_TRUE(debitText.contains(QStringLiteral("<ram:DirectDebitMandateID>M-1</ram:DirectDebitMandateID>")));
    EXPECT_TRUE(debitText.contains(QStringLiteral("<ram:IBANID>DE02120300000000202051</ram:IBANID>")));
}

TEST(CIIDocument, AllowancesTotalsAndCategoryO)
{
    CIIDocument::Settlement s = settlement();
    // Of the three allowances, 0.004 rounds to zero cents and is dropped, while -0.01 is a full
    // cent and stays despite its sign. Two remain: the 7 % one, which carries a rate, and the one
    // of category "O", which does not. Together with the breakdown of "O" that makes two rate
    // elements.
    s.allowances = { { 0.19, QStringLiteral("S"), 0.004 }, { 0.07, QStringLiteral("S"), -0.01 }, { 0, QStringLiteral("O"), 5 } };
    s.taxCategories = { { 0, QStringLiteral("O"), 100, 0 } };
    // Half a cent in either direction is still treated as nothing, so both optional totals are
    // left out of the summation.
    s.allowanceTotal = 0.005;
    s.prepaidTotal = -0.005;
    s.dueDate = Date(0);
    CIIDocument document;
    document.write(s);
    const QString text = body(document);
    EXPECT_EQ(text.count(QStringLiteral("<ram:SpecifiedTradeAllowanceCharge>")), 2);
    EXPECT_TRUE(text.contains(QStringLiteral("<ram:ActualAmount>-0.01</ram:ActualAmount>")));
    EXPECT_FALSE(text.contains(QStringLiteral("0.004")));
    // The breakdown of "O" carries its rate, its allowance does not.
    EXPECT_EQ(text.count(QStringLiteral("<ram:RateApplicablePercent>")), 2);
    EXPECT_FALSE(text.contains(QStringLiteral("AllowanceTotalAmount")));
    EXPECT_FALSE(text.contains(QStringLiteral("TotalPrepaidAmount")));
    // Mandatory totals are written even when zero. They come from the settlement as given: the
    // category base of 100 above does not turn into an amount due.
    EXPECT_TRUE(text.contains(QStringLiteral("<ram:DuePayableAmount>0.00</ram:DuePayableAmount>")));
    // Without terms and mandate the due date is not written.
    EXPECT_FALSE(text.contains(QStringLiteral("DueDateDateTime")));
    // The currency attribute repeats the currency code of the settlement.
    EXPECT_TRUE(text.contains(QStringLiteral("<ram:TaxTotalAmount currencyID=\"EUR\">0.00</ram:TaxTotalAmount>")));
}
