// The rules of the CII and UBL writers that decide what a file says: type codes, signs of credit
// notes, line categories, delivery, payment means and terms, parties, French and Swiss sellers.
#include "EInvoiceFixtures.h"
#include "WrittenXML.h"

#include "einvoice/cii/ZUGFeRDGenerator.h"
#include "einvoice/parties/EInvoiceSellerValues.h"
#include "einvoice/ubl/PeppolBISGenerator.h"
#include "model/InvoicePayment.h"

namespace {

// Each test starts from one German seller and one invoice to a German client, changes these
// objects in place and generates the file again. The helpers read the current state on every call,
// so a result kept in a variable shows the invoice as it was at that moment.
class WriterRules : public EInvoiceStoreTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, before its factory functions are used to build the seller,
        // the invoice and the line.
        EInvoiceStoreTest::SetUp();
        seller = company(u"DE"_qs);
        document = invoice(germanClient());
        // Two hours at 100 make 200 net, 38 tax and 238 gross, the base for the amounts expected
        // further down.
        item = line(document, u"Beratung"_qs, 2, 100, 0.19, u"Stunden"_qs);
    }

    // Parses the output so that tests can ask for elements by path. The profile matters, since
    // XRechnung differs from comfort in type codes and delivery.
    WrittenXML cii(ZUGFeRDProfile profile = ZUGFeRDProfile::comfort) const
    {
        return WrittenXML(ZUGFeRDGenerator(profile).generate(*document, *seller));
    }
    // Raw text is for checks that something occurs nowhere in the file, whether in an element or
    // an attribute.
    QString ciiText(ZUGFeRDProfile profile = ZUGFeRDProfile::comfort) const
    {
        return QString::fromUtf8(ZUGFeRDGenerator(profile).generate(*document, *seller));
    }
    QString ublText() const { return QString::fromUtf8(PeppolBISGenerator().generate(*document, *seller)); }

    // Plain pointers that this class never deletes. Tests may point seller at another country's
    // profile, and the next generated file uses it.
    CompanyProfile* seller = nullptr;
    Invoice* document = nullptr;
    InvoiceLineItem* item = nullptr;
};

} // namespace

TEST_F(WriterRules, TypeCodesOfTheDocumentTypes)
{
    struct Case { std::optional<QString> type; const char* comfort; const char* xrechnung; };
    const QList<Case> cases = {
        { std::nullopt, "380", "380" }, { u"unknown"_qs, "380", "380" }, { u"standard"_qs, "380", "380" },
        { u"deposit"_qs, "386", "326" }, { u"cancellation"_qs, "384", "384" }, { u"correction"_qs, "384", "384" },
        { u"creditNote"_qs, "381", "381" }, { u"finalInvoice"_qs, "380", "380" },
    };
    for (const Case& c : cases) {
        document->setDocumentTypeRaw(c.type);
        EXPECT_EQ(cii().text(u"rsm:ExchangedDocument/ram:TypeCode"_qs), QString::fromLatin1(c.comfort));
        EXPECT_EQ(cii(ZUGFeRDProfile::xrechnung).text(u"rsm:ExchangedDocument/ram:TypeCode"_qs),
            QString::fromLatin1(c.xrechnung));
    }
}

TEST_F(WriterRules, CreditNotesAreNegatedCancellationsAreNot)
{
    // Two times -100 is -200, and the 10 percent discount brings it to -180. The credit note
    // writes that as 180.00, and with 19 percent tax as 214.20.
    item->setUnitPrice(-100);
    item->setDiscountValue(10);
    item->setDiscountIsPercentage(true);
    document->setDocumentTypeRaw(u"creditNote"_qs);
    WrittenXML credit = cii();
    EXPECT_EQ(credit.text(u"ram:LineTotalAmount"_qs), u"180.00"_qs);
    // Negated, then turned so that the price is positive: the quantity is positive again.
    EXPECT_EQ(credit.text(u"ram:BilledQuantity"_qs), u"2.0000"_qs);
    EXPECT_EQ(credit.text(u"ram:NetPriceProductTradePrice/ram:ChargeAmount"_qs), u"100.00"_qs);
    // The discount is written as an amount, 10 percent of 200, and is positive like the rest of
    // the credit note.
    EXPECT_EQ(credit.text(u"ram:SpecifiedLineTradeSettlement/ram:SpecifiedTradeAllowanceCharge/ram:ActualAmount"_qs), u"20.00"_qs);
    EXPECT_EQ(credit.text(u"ram:GrandTotalAmount"_qs), u"214.20"_qs);
    // Same line, other type: a cancellation keeps the stored signs, so the total is -214.20.
    document->setDocumentTypeRaw(u"cancellation"_qs);
    EXPECT_EQ(cii().text(u"ram:GrandTotalAmount"_qs), u"-214.20"_qs);
}

TEST_F(WriterRules, LineCategoriesAndUnits)
{
    // The line still has its 19 percent rate, but category E forces the written rate to 0.00.
    item->setVatCategoryRaw(u"E"_qs);
    // No category is set, so the zero rate leads to Z. The unknown unit falls back to C62, the
    // code for a piece.
    line(document, u"Porto"_qs, 1, 5, 0, u"unbekannt"_qs);
    InvoiceLineItem* markedZ = line(document, u"Buch"_qs, 1, 20, 0.07, u"Std."_qs);
    // A Z mark that contradicts a positive rate loses: the line is written as S with 7.00.
    markedZ->setVatCategoryRaw(u"Z"_qs);
    InvoiceLineItem* text = line(document, u"Hinweis"_qs, 0, 0, 0);
    // Text lines are left out of the file. The written line IDs still run 1, 2, 3 without a gap,
    // although this one was given a position of its own.
    text->setItemType(u"text"_qs);
    text->setPosition(2);
    const WrittenXML xml = cii();
    EXPECT_EQ(xml.texts(u"ram:SpecifiedLineTradeSettlement/ram:ApplicableTradeTax/ram:CategoryCode"_qs),
        (QStringList { u"E"_qs, u"Z"_qs, u"S"_qs }));
    EXPECT_EQ(xml.texts(u"ram:SpecifiedLineTradeSettlement/ram:ApplicableTradeTax/ram:RateApplicablePercent"_qs),
        (QStringList { u"0.00"_qs, u"0.00"_qs, u"7.00"_qs }));
    EXPECT_EQ(xml.texts(u"ram:AssociatedDocumentLineDocument/ram:LineID"_qs), (QStringList { u"1"_qs, u"2"_qs, u"3"_qs }));
    QStringList units;
    for (const WrittenElement& quantity : xml.all(u"ram:BilledQuantity"_qs))
        units.append(quantity.attributes.value(u"unitCode"_qs).toString());
    EXPECT_EQ(units, (QStringList { u"HUR"_qs, u"C62"_qs, u"HUR"_qs }));

    // The tax mode overrides the category of every line with O, drops the rate and removes the VAT
    // numbers from the whole file.
    document->setTaxModeRaw(u"notTaxable"_qs);
    const QString notTaxable = ciiText();
    EXPECT_FALSE(notTaxable.contains(u"schemeID=\"VA\""_qs));
    EXPECT_EQ(WrittenXML(notTaxable.toUtf8()).texts(u"ram:SpecifiedLineTradeSettlement/ram:ApplicableTradeTax/ram:CategoryCode"_qs),
        (QStringList { u"O"_qs, u"O"_qs, u"O"_qs }));
    EXPECT_FALSE(WrittenXML(notTaxable.toUtf8()).has(u"ram:SpecifiedLineTradeSettlement/ram:ApplicableTradeTax/ram:RateApplicablePercent"_qs));
}

TEST_F(WriterRules, DeliveryShipTo)
{
    // Without a delivery date the comfort profile writes a ship-to party with the buyer's country,
    // and XRechnung writes none. Once a date is set, the date takes its place.
    EXPECT_EQ(cii().text(u"ram:ShipToTradeParty/ram:PostalTradeAddress/ram:CountryID"_qs), u"DE"_qs);
    EXPECT_FALSE(cii(ZUGFeRDProfile::xrechnung).has(u"ram:ShipToTradeParty"_qs));
    document->setDeliveryDate(day(2024, 3, 10));
    EXPECT_FALSE(cii().has(u"ram:ShipToTradeParty"_qs));
    EXPECT_EQ(cii().text(u"ram:ActualDeliverySupplyChainEvent/ram:OccurrenceDateTime/udt:DateTimeString"_qs), u"20240310"_qs);

    // An intra-community supply has to name the country of delivery, so the ship-to party is
    // written even though a date is set. It takes the client's address, without a name.
    document->setTaxModeRaw(u"intraCommunitySupply"_qs);
    document->setClientVATIDSnapshot(u"FR83404833048"_qs);
    document->client()->setCountry(u"FR"_qs);
    WrittenXML intra = cii();
    EXPECT_EQ(intra.text(u"ram:ShipToTradeParty/ram:PostalTradeAddress/ram:CountryID"_qs), u"FR"_qs);
    EXPECT_EQ(intra.text(u"ram:ShipToTradeParty/ram:PostalTradeAddress/ram:LineOne"_qs), u"Hauptstraße 5"_qs);
    EXPECT_FALSE(intra.has(u"ram:ShipToTradeParty/ram:Name"_qs));
    EXPECT_TRUE(ublText().contains(u"<cac:Delivery>"_qs));

    // An explicit delivery address wins over the client's: the country turns from FR to DE, and
    // the name is now written. The country is stored as a German name and has to be mapped to its
    // code.
    document->setDeliveryAddressJSON(
        u"{\"name\":\"Lager Nord\",\"street\":\"Hafenweg 3\",\"additionalLine\":\"\",\"postalCode\":\"20457\",\"city\":\"Hamburg\",\"country\":\"Deutschland\"}"_qs);
    WrittenXML delivered = cii();
    EXPECT_EQ(delivered.text(u"ram:ShipToTradeParty/ram:Name"_qs), u"Lager Nord"_qs);
    EXPECT_EQ(delivered.text(u"ram:ShipToTradeParty/ram:PostalTradeAddress/ram:CountryID"_qs), u"DE"_qs);
}

TEST_F(WriterRules, PaymentTerms)
{
    const QString terms = cii().text(u"ram:SpecifiedTradePaymentTerms/ram:Description"_qs);
    // Fourteen days up to 29 March put the fixture's invoice date at 15 March 2024.
    EXPECT_EQ(terms, u"Zahlbar innerhalb von 14 Tagen bis zum 29.03.2024 ohne Abzug."_qs);
    EXPECT_EQ(cii().text(u"ram:DueDateDateTime/udt:DateTimeString"_qs), u"20240329"_qs);

    document->setSkontoPercent(2);
    document->setSkontoDays(10);
    const QStringList skonto = cii().text(u"ram:SpecifiedTradePaymentTerms/ram:Description"_qs).split(u'\n');
    ASSERT_EQ(skonto.size(), 3);
    // The machine-readable discount line comes first, with the percentage always in two decimals;
    // the readable text follows it.
    EXPECT_EQ(skonto.at(0), u"#SKONTO#TAGE=10#PROZENT=2.00#"_qs);

    // Due on the invoice date means payable at once. A percentage of 0 switches the discount off
    // even though its 10 days are still stored.
    document->setDueDate(document->invoiceDate());
    document->setSkontoPercent(0);
    EXPECT_EQ(cii().text(u"ram:SpecifiedTradePaymentTerms/ram:Description"_qs), u"Zahlbar sofort ohne Abzug."_qs);
    // The due date is unchanged, but a correction does not use the wording for immediate payment.
    document->setDocumentTypeRaw(u"correction"_qs);
    EXPECT_TRUE(cii().text(u"ram:SpecifiedTradePaymentTerms/ram:Description"_qs).startsWith(u"Zahlbar innerhalb"_qs));

    document->setDocumentTypeRaw(u"standard"_qs);
    document->setUsesDirectDebit(true);
    // Direct debit replaces the due date wording, and a blank snapshot falls back to the standard
    // sentence.
    document->setDirectDebitTextSnapshot(u"  "_qs);
    EXPECT_EQ(cii().text(u"ram:SpecifiedTradePaymentTerms/ram:Description"_qs),
        u"Der Rechnungsbetrag wird per SEPA-Lastschrift von Ihrem Konto eingezogen."_qs);

    // Direct debit is still on, so this also shows that the credit note rule takes precedence.
    document->setDocumentTypeRaw(u"creditNote"_qs);
    EXPECT_EQ(cii().text(u"ram:SpecifiedTradePaymentTerms/ram:Description"_qs), u"Es ist keine Zahlung fällig."_qs);
}

TEST_F(WriterRules, FrenchSeller)
{
    seller = company(u"FR"_qs);
    document->setOperationNatureRaw(u"services"_qs);
    document->setVatOnDebits(true);
    // Two weeks before the fixture's invoice date of 15 March.
    document->setDueDate(day(2024, 3, 1));
    const WrittenXML xml = cii();
    EXPECT_EQ(xml.text(u"ram:BusinessProcessSpecifiedDocumentContextParameter/ram:ID"_qs), u"S1"_qs);
    EXPECT_EQ(xml.texts(u"ram:IncludedNote/ram:SubjectCode"_qs), (QStringList { u"PMD"_qs, u"PMT"_qs, u"AAB"_qs }));
    // VAT on debits is coded 5 in CII but 3 in UBL, as seen below, because the two syntaxes use
    // different code lists for the same meaning.
    EXPECT_EQ(xml.text(u"ram:ApplicableTradeTax/ram:DueDateTypeCode"_qs), u"5"_qs);
    EXPECT_EQ(xml.text(u"ram:SellerTradeParty/ram:SpecifiedLegalOrganization/ram:ID"_qs), u"303265045"_qs);
    // A due date before the invoice date is dropped.
    EXPECT_FALSE(xml.has(u"ram:DueDateDateTime"_qs));
    const QString ubl = ublText();
    // The nine-digit SIREN serves as the legal ID in CII and as the Peppol address under scheme
    // 0225.
    EXPECT_TRUE(ubl.contains(u"<cbc:EndpointID schemeID=\"0225\">303265045</cbc:EndpointID>"_qs));
    EXPECT_TRUE(ubl.contains(u"    <cbc:DescriptionCode>3</cbc:DescriptionCode>\n"_qs));
}

TEST_F(WriterRules, SwissSellerNeverLabelsFrancsAsEuro)
{
    // Only the seller is exchanged; the invoice keeps its German client and its line. The currency
    // therefore follows the seller, in the header as well as in the currency attributes of the
    // amounts.
    seller = company(u"CH"_qs);
    const QString xml = ciiText();
    EXPECT_TRUE(xml.contains(u"<ram:InvoiceCurrencyCode>CHF</ram:InvoiceCurrencyCode>"_qs));
    EXPECT_FALSE(xml.contains(u"EUR"_qs));
    const QString ubl = ublText();
    EXPECT_TRUE(ubl.contains(u"<cbc:DocumentCurrencyCode>CHF</cbc:DocumentCurrencyCode>"_qs));
    EXPECT_FALSE(ubl.contains(u"EUR"_qs));
    EXPECT_TRUE(ubl.contains(u"<cbc:EndpointID schemeID=\"9927\">CHE123456789</cbc:EndpointID>"_qs));
}

TEST_F(WriterRules, SellerCountryIsAlwaysTheISOCode)
{
    // The profile may hold a country name, but the country elements of both formats take the
    // two-letter code, so each writer has to convert it.
    seller->setCountry(u"Deutschland"_qs);
    EXPECT_EQ(cii().text(u"ram:SellerTradeParty/ram:PostalTradeAddress/ram:CountryID"_qs), u"DE"_qs);
    EXPECT_TRUE(ublText().contains(u"<cbc:IdentificationCode>DE</cbc:IdentificationCode>"_qs));
}

TEST_F(WriterRules, UBLCreditNoteFrame)
{
    item->setUnitPrice(-100);
    document->setDocumentTypeRaw(u"creditNote"_qs);
    const QString ubl = ublText();
    // Compares the frame character for character, including line breaks and the indentation of the
    // namespaces.
    EXPECT_TRUE(ubl.startsWith(
        u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CreditNote xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:CreditNote-2\"\n"
        "            xmlns:cac=\"urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2\"\n"
        "            xmlns:cbc=\"urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2\">\n"_qs));
    // A UBL credit note has no due date at its top level, so the date moves into the payment means
    // as PaymentDueDate.
    EXPECT_FALSE(ubl.contains(u"<cbc:DueDate>"_qs));
    EXPECT_TRUE(ubl.contains(u"    <cbc:PaymentDueDate>2024-03-29</cbc:PaymentDueDate>\n"_qs));
    // Quantity 2 at -100 is turned to positive values as in CII, so the payable amount is 238.00.
    EXPECT_TRUE(ubl.contains(u"<cbc:CreditedQuantity unitCode=\"HUR\">2.0000</cbc:CreditedQuantity>"_qs));
    EXPECT_TRUE(ubl.contains(u"<cbc:PayableAmount currencyID=\"EUR\">238.00</cbc:PayableAmount>"_qs));
    EXPECT_TRUE(ubl.endsWith(u"</CreditNote>\n"_qs));

    // A cancellation between two German parties stays an invoice with its own signs.
    document->setDocumentTypeRaw(u"cancellation"_qs);
    const QString cancellation = ublText();
    EXPECT_TRUE(cancellation.contains(u"<cbc:InvoiceTypeCode>384</cbc:InvoiceTypeCode>"_qs));
    EXPECT_TRUE(cancellation.contains(u"<cbc:PayableAmount currencyID=\"EUR\">-238.00</cbc:PayableAmount>"_qs));
    // Peppol allows code 384 only when both parties are German. With an Austrian buyer the
    // cancellation therefore becomes a credit note with code 381.
    document->client()->setCountry(u"AT"_qs);
    EXPECT_TRUE(ublText().contains(u"<cbc:CreditNoteTypeCode>381</cbc:CreditNoteTypeCode>"_qs));
}

TEST_F(WriterRules, UBLPartiesAndPaymentMeans)
{
    const QString ubl = ublText();
    EXPECT_TRUE(ubl.contains(u"<cbc:EndpointID schemeID=\"9930\">DE123456789</cbc:EndpointID>"_qs));
    // The buyer is addressed by VAT number although the client also has an e-mail address, which
    // the validator's general address check would prefer.
    EXPECT_TRUE(ubl.contains(u"<cbc:EndpointID schemeID=\"9930\">DE987654321</cbc:EndpointID>"_qs));
    // VAT first, then the tax number; no plain identification.
    EXPECT_LT(ubl.indexOf(u"<cbc:ID>VAT</cbc:ID>"_qs), ubl.indexOf(u"<cbc:ID>TAX</cbc:ID>"_qs));
    EXPECT_FALSE(ubl.contains(u"<cac:PartyIdentification>"_qs));
    EXPECT_TRUE(ubl.contains(u"<cbc:PaymentMeansCode>58</cbc:PaymentMeansCode>"_qs));
    EXPECT_TRUE(ubl.contains(u"      <cbc:ID>DE89370400440532013000</cbc:ID>\n"_qs));
    EXPECT_TRUE(ubl.contains(u"<cbc:CompanyLegalForm>Amtsgericht Charlottenburg, HRB 123456</cbc:CompanyLegalForm>"_qs));

    // Code 58 is a SEPA credit transfer and needs an account. Without an IBAN the writer falls
    // back to code 1, instrument not defined, and leaves out the payment reference.
    seller->setIban(std::nullopt);
    const QString withoutIBAN = ublText();
    EXPECT_TRUE(withoutIBAN.contains(u"<cbc:PaymentMeansCode>1</cbc:PaymentMeansCode>"_qs));
    EXPECT_FALSE(withoutIBAN.contains(u"PaymentID"_qs));
}

TEST_F(WriterRules, DutchPaymentMeansRestriction)
{
    seller = company(u"NL"_qs);
    document->client()->setCountry(u"NL"_qs);
    // Between two Dutch parties Peppol accepts only certain payment means codes. An invoice paid
    // by PayPal fits none of them, so the whole block is left out.
    document->setPaidMethod(PaymentMethod::paypal);
    document->setStatusRaw(u"paid"_qs);
    document->setPaidDate(day(2024, 3, 20));
    EXPECT_FALSE(ublText().contains(u"<cac:PaymentMeans>"_qs));
    const QString ubl = ublText();
    // The eight-digit trade register number under scheme 0106 is both the electronic address and
    // the company ID.
    EXPECT_TRUE(ubl.contains(u"<cbc:EndpointID schemeID=\"0106\">12345678</cbc:EndpointID>"_qs));
    EXPECT_TRUE(ubl.contains(u"<cbc:CompanyID schemeID=\"0106\">12345678</cbc:CompanyID>"_qs));
}

TEST_F(WriterRules, UBLDirectDebitAndEmptyTaxTotal)
{
    document->setUsesDirectDebit(true);
    // The mandate reference is trimmed before it is written, so the outer blanks do not reach the
    // file.
    document->setMandateReferenceSnapshot(u"  M-0815  "_qs);
    document->setCreditorIDSnapshot(u"DE98ZZZ09999999999"_qs);
    const QString debit = ublText();
    EXPECT_TRUE(debit.contains(u"<cbc:PaymentMeansCode>59</cbc:PaymentMeansCode>"_qs));
    EXPECT_TRUE(debit.contains(u"    <cac:PaymentMandate>\n      <cbc:ID>M-0815</cbc:ID>\n    </cac:PaymentMandate>\n"_qs));
    EXPECT_TRUE(debit.contains(u"<cbc:ID schemeID=\"SEPA\">DE98ZZZ09999999999</cbc:ID>"_qs));
    // A reference of blanks counts as none, and the debtor IBAN set next does not bring the
    // mandate block back by itself.
    document->setMandateReferenceSnapshot(u"   "_qs);
    document->setDebtorIBANSnapshot(u"DE02120300000000202051"_qs);
    EXPECT_FALSE(ublText().contains(u"PaymentMandate"_qs));

    // Without any standard line the tax total holds the fixed exempt subtotal.
    document->setUsesDirectDebit(false);
    // The only line becomes a text, which is not written as an invoice line. The stored net total
    // is set to zero to match.
    item->setItemType(u"text"_qs);
    document->setNetTotal(0);
    const QString empty = ublText();
    EXPECT_TRUE(empty.contains(u"      <cac:TaxCategory>\n        <cbc:ID>E</cbc:ID>\n        <cbc:Percent>0.00</cbc:Percent>\n"
                               "        <cbc:TaxExemptionReason>"_qs));
    EXPECT_FALSE(empty.contains(u"<cac:InvoiceLine>"_qs));
}
