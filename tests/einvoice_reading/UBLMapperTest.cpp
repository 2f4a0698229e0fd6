// The UBL mapping on small documents: recognition, header, notes, references, attachments,
// delivery, parties, payment, allowances, taxes, totals and lines.
#include "ReadingTestSupport.h"

#include "einvoice_reading/EInvoiceParser.h"
#include "einvoice_reading/MappingValues.h"

namespace {

using Document = EInvoiceDocument;

// Local name and namespace decide together. The prefix is irrelevant, and a missing namespace is
// accepted, while a foreign one is refused. Names are case-sensitive, and an Order is refused
// although its namespace is built like the accepted ones.
TEST(UBLMapperTest, RecognisesUBLRootsByNameAndNamespace)
{
    const auto root = [](const char* xml) { return UBLMapper::isUBLRoot(*parsedTree(QString::fromLatin1(xml))); };
    EXPECT_TRUE(root("<Invoice xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2\"/>"));
    EXPECT_TRUE(root("<x:CreditNote xmlns:x=\"urn:oasis:names:specification:ubl:schema:xsd:CreditNote-2\"/>"));
    EXPECT_TRUE(root("<Invoice/>"));
    EXPECT_FALSE(root("<Invoice xmlns=\"urn:example:invoice\"/>"));
    EXPECT_FALSE(root("<invoice/>"));
    EXPECT_FALSE(root("<Order xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:Order-2\"/>"));
}

// The same body is mapped under both roots, with elements of both kinds in it. Only the root
// decides which are read: 381 and the two CreditNoteLine elements for a credit note, 380 and the
// single InvoiceLine for an invoice.
TEST(UBLMapperTest, CreditNotesUseTheirOwnElementNames)
{
    const QString lines = QStringLiteral(
        "<CreditNoteTypeCode>381</CreditNoteTypeCode><InvoiceTypeCode>380</InvoiceTypeCode>"
        "<CreditNoteLine><ID>1</ID><CreditedQuantity "
        "unitCode=\"C62\">2</CreditedQuantity><LineExtensionAmount>20.00</LineExtensionAmount></CreditNoteLine>"
        "<CreditNoteLine><ID>2</ID><InvoicedQuantity>3</InvoicedQuantity></CreditNoteLine>"
        "<InvoiceLine><ID>3</ID></InvoiceLine>");
    const Document credit = ublDocument(lines, u"CreditNote"_qs);
    EXPECT_TRUE(credit.isCreditNoteSyntax);
    EXPECT_EQ(credit.typeCode, u"381");
    ASSERT_EQ(credit.lines.size(), 2);
    EXPECT_EQ(text(credit.lines[0].quantity), u"2");
    EXPECT_EQ(text(credit.lines[0].lineTotal), u"20.00");
    // The second credit line carries an InvoicedQuantity, which must not stand in for the missing
    // CreditedQuantity.
    EXPECT_FALSE(credit.lines[1].quantity);
    // Without a second argument the helper wraps the body in an Invoice root.
    const Document invoice = ublDocument(lines);
    EXPECT_FALSE(invoice.isCreditNoteSyntax);
    EXPECT_EQ(invoice.typeCode, u"380");
    ASSERT_EQ(invoice.lines.size(), 1);
    EXPECT_EQ(invoice.lines[0].lineID, u"3");
}

// One document sets every header element to a distinct value, so a field filled from the wrong
// element fails its own line below.
TEST(UBLMapperTest, HeaderFields)
{
    const Document document = ublDocument(QStringLiteral(
        "<CustomizationID>urn:cen.eu:en16931:2017#compliant#urn:xeinkauf.de:kosit:xrechnung_3.0</CustomizationID>"
        "<ProfileID>urn:fdc:peppol.eu:2017:poacc:billing:01:1.0</ProfileID><ID>R-1</ID><IssueDate>2024-03-15</"
        "IssueDate>"
        "<TaxPointDate>2024-03-01</TaxPointDate><DocumentCurrencyCode>EUR</DocumentCurrencyCode><TaxCurrencyCode>SEK</"
        "TaxCurrencyCode>"
        "<AccountingCost>4711</AccountingCost><BuyerReference>04011000-1</BuyerReference>"
        "<OrderReference><ID>PO-1</ID><SalesOrderID>SO-1</SalesOrderID></OrderReference>"
        "<BillingReference><InvoiceDocumentReference><ID>R-0</ID><IssueDate>2024-01-02</IssueDate></"
        "InvoiceDocumentReference></BillingReference>"
        "<BillingReference><InvoiceDocumentReference><IssueDate>2024-01-03</IssueDate></InvoiceDocumentReference></"
        "BillingReference>"
        "<BillingReference><CreditNoteDocumentReference><ID>G-1</ID></CreditNoteDocumentReference></BillingReference>"
        "<DespatchDocumentReference><ID>DA-1</ID></DespatchDocumentReference><ReceiptDocumentReference><ID>WE-1</ID></"
        "ReceiptDocumentReference>"
        "<OriginatorDocumentReference><ID>T-1</ID></OriginatorDocumentReference><ContractDocumentReference><ID>C-1</"
        "ID></ContractDocumentReference>"
        "<ProjectReference><ID>P-1</ID></ProjectReference>"));
    EXPECT_EQ(document.syntax, Document::Syntax::ubl);
    // Profile and version come from the end of the CustomizationID, "xrechnung_3.0", although the
    // same identifier also names the standard it builds on.
    EXPECT_EQ(document.profile, EInvoiceProfile::xrechnung(u"3.0"_qs));
    EXPECT_EQ(document.formatSummary(), u"XRechnung 3.0 · UBL");
    EXPECT_EQ(document.businessProcessID, u"urn:fdc:peppol.eu:2017:poacc:billing:01:1.0");
    EXPECT_EQ(document.number, u"R-1");
    EXPECT_EQ(document.issueDate, QDate(2024, 3, 15));
    EXPECT_EQ(document.taxPointDate, QDate(2024, 3, 1));
    EXPECT_EQ(document.currencyCode, u"EUR");
    EXPECT_EQ(document.taxCurrencyCode, u"SEK");
    EXPECT_EQ(document.accountingCost, u"4711");
    EXPECT_EQ(document.buyerReference, u"04011000-1");
    // One OrderReference feeds two fields, its ID the order reference and its SalesOrderID the
    // sales order reference.
    EXPECT_EQ(document.orderReference, u"PO-1");
    EXPECT_EQ(document.salesOrderReference, u"SO-1");
    // Three BillingReference elements leave one entry. The second has a date but no number, and
    // the third refers to a credit note through another element, so neither is listed.
    ASSERT_EQ(document.precedingInvoices.size(), 1);
    EXPECT_EQ(document.precedingInvoices[0].number, u"R-0");
    EXPECT_EQ(document.precedingInvoices[0].issueDate, QDate(2024, 1, 2));
    EXPECT_EQ(document.despatchAdviceReference, u"DA-1");
    EXPECT_EQ(document.receivingAdviceReference, u"WE-1");
    // OriginatorDocumentReference is the element behind the tender reference. The names differ, so
    // the pairing can't be read off them.
    EXPECT_EQ(document.tenderReference, u"T-1");
    EXPECT_EQ(document.contractReference, u"C-1");
    EXPECT_EQ(document.projectReference, u"P-1");
}

// An explicit DueDate wins only when it is a real calendar day. 2024-02-30 counts as absent, and
// the date of the payment means steps in, while 2024-04-15 takes precedence over it.
TEST(UBLMapperTest, DueDateFromThePaymentMeansOnlyWithoutAValidDueDate)
{
    // The first payment means has no date, so the search must go on to the second one.
    const QString means = QStringLiteral("<PaymentMeans><PaymentMeansCode>58</PaymentMeansCode></PaymentMeans>"
                                         "<PaymentMeans><PaymentDueDate>2024-04-30</PaymentDueDate></PaymentMeans>");
    EXPECT_EQ(ublDocument(means).dueDate, QDate(2024, 4, 30));
    EXPECT_EQ(ublDocument(u"<DueDate>2024-02-30</DueDate>"_qs + means).dueDate, QDate(2024, 4, 30));
    EXPECT_EQ(ublDocument(u"<DueDate>2024-04-15</DueDate>"_qs + means).dueDate, QDate(2024, 4, 15));
}

// One note as written in the document and what must become of it. A null subject means that no
// code is read, which is not the same as an empty code.
struct NoteCase
{
    const char* note;
    const char* text; // nullptr: dropped
    const char* subject;
};

class UBLNotes : public ::testing::TestWithParam<NoteCase>
{
};

// Each note is mapped alone in its own document, so the number of notes tells whether it was kept.
TEST_P(UBLNotes, SubjectCodesBetweenHashes)
{
    // Escaping keeps characters such as "&" or "<" in a note from being read as markup, so further
    // rows can be written as plain text.
    const Document document
        = ublDocument(QStringLiteral("<Note>%1</Note>").arg(QString::fromUtf8(GetParam().note).toHtmlEscaped()));
    if (!GetParam().text) {
        EXPECT_TRUE(document.notes.isEmpty());
        return;
    }
    ASSERT_EQ(document.notes.size(), 1);
    EXPECT_EQ(document.notes[0].text, QString::fromUtf8(GetParam().text));
    // "<absent>" is what the text() helper gives for a missing value. An empty subject code would
    // therefore fail the rows that expect none.
    EXPECT_EQ(
        text(document.notes[0].subjectCode), QString::fromLatin1(GetParam().subject ? GetParam().subject : "<absent>"));
}

// ADU is split off and the remaining text kept. "#AAI#" yields its code too, but keeps its full
// text, since nothing else would be left. SKONTO and VERZUG are not taken as codes, so such notes
// keep their hashes, which the discount tiers need to be found in them. An empty code as in
// "##Text" disappears without setting a subject. Blanks around a note are trimmed, and a note of
// blanks alone is dropped.
INSTANTIATE_TEST_SUITE_P(Table, UBLNotes,
    ::testing::Values(NoteCase { "#ADU#Bitte pünktlich zahlen.", "Bitte pünktlich zahlen.", "ADU" },
        NoteCase { "#AAI#", "#AAI#", "AAI" },
        NoteCase { "#SKONTO#TAGE=14#PROZENT=2.00#", "#SKONTO#TAGE=14#PROZENT=2.00#", nullptr },
        NoteCase { "#VERZUG#x#", "#VERZUG#x#", nullptr }, NoteCase { "#", "#", nullptr },
        NoteCase { "#ohne zweites", "#ohne zweites", nullptr }, NoteCase { "##Text", "Text", nullptr },
        NoteCase { "  \n ", nullptr, nullptr }, NoteCase { " Einfach \n", "Einfach", nullptr }));

// A period with only one of its two dates still counts, and the other stays absent. One with
// nothing but a DescriptionCode is no period at all: the code moves to the tax point date code of
// the document.
TEST(UBLMapperTest, InvoicePeriodAndItsCode)
{
    auto document = ublDocument(u"<InvoicePeriod><EndDate>2024-01-31</EndDate></InvoicePeriod>"_qs);
    ASSERT_TRUE(document.billingPeriod);
    EXPECT_FALSE(document.billingPeriod->start);
    document = ublDocument(u"<InvoicePeriod><DescriptionCode>35</DescriptionCode></InvoicePeriod>"_qs);
    EXPECT_FALSE(document.billingPeriod);
    EXPECT_EQ(document.taxPointDateCode, u"35");
}

// Five references leave two attachments. Those with type code 130 name the invoiced object and are
// not listed, even though the first embeds a file. The third has only a description, with neither
// ID nor content, and is left out. The fourth has no ID but data, the fifth an ID and a URL, so
// both stay.
TEST(UBLMapperTest, AdditionalDocumentReferences)
{
    // QString::arg fills both places marked %1 with the same Base64 text. The second place has
    // line breaks and blanks around it, which decoding must put up with.
    const QByteArray bytes("Stundenzettel");
    const Document document = ublDocument(QStringLiteral(
        "<AdditionalDocumentReference><ID>O-1</ID><DocumentTypeCode>130</DocumentTypeCode>"
        "<Attachment><EmbeddedDocumentBinaryObject mimeCode=\"text/plain\" "
        "filename=\"x\">%1</EmbeddedDocumentBinaryObject></Attachment></AdditionalDocumentReference>"
        "<AdditionalDocumentReference><ID>O-2</ID><DocumentTypeCode>130</DocumentTypeCode></"
        "AdditionalDocumentReference>"
        "<AdditionalDocumentReference><DocumentDescription>nur Text</DocumentDescription></AdditionalDocumentReference>"
        "<AdditionalDocumentReference><Attachment><EmbeddedDocumentBinaryObject mimeCode=\"text/plain\" "
        "filename=\"z.txt\">\n  %1\n"
        "</EmbeddedDocumentBinaryObject></Attachment></AdditionalDocumentReference>"
        "<AdditionalDocumentReference><ID>A-2</ID><Attachment><EmbeddedDocumentBinaryObject>Zm9v=YmFy</"
        "EmbeddedDocumentBinaryObject>"
        "<ExternalReference><URI>https://example.com/z</URI></ExternalReference></Attachment></"
        "AdditionalDocumentReference>")
                                              .arg(QString::fromLatin1(bytes.toBase64())));
    // Both references of type 130 have an ID. The one without an embedded file, O-2, is the result
    // here.
    EXPECT_EQ(document.invoicedObjectID, u"O-2");
    ASSERT_EQ(document.attachments.size(), 2);
    // The list holds attachments only, so index 0 is the fourth reference of the document.
    EXPECT_EQ(document.attachments[0].data, bytes);
    EXPECT_EQ(document.attachments[0].fileName, u"z.txt");
    EXPECT_EQ(document.attachments[0].mimeCode, u"text/plain");
    EXPECT_FALSE(document.attachments[0].documentID);
    EXPECT_EQ(document.attachments[1].documentID, u"A-2");
    // "Zm9v=YmFy" has a padding sign in its middle and is not valid Base64. The data is then
    // absent as a whole, not cut off at the bad place, while ID and URL survive.
    EXPECT_FALSE(document.attachments[1].data);
    EXPECT_EQ(document.attachments[1].externalURL, u"https://example.com/z");
}

// Checks the limit from both sides: exactly the limit is kept, one byte more is not.
TEST(UBLMapperTest, AttachmentsBeyondTheLimitKeepNoData)
{
    // The limit of the file the document would be on its own. A received XML of that limit holds a
    // smaller one in Base64; the tree is given room here for one past it.
    const qint64 limit = MappingValues::maxAttachmentBytes;
    // The two constants are defined separately, and this fails as soon as one is changed without
    // the other.
    EXPECT_EQ(limit, EInvoiceParser::maxFileBytes);
    XMLTree::Limits roomy;
    // Base64 turns three bytes into four characters, so content of the limit's size takes about
    // 1.33 times as much text. Twice the limit leaves room for that and the markup, and the tree
    // does not refuse the input before the mapper sees it.
    roomy.maxInputBytes = roomy.maxTextCharacters = 2 * limit;
    // Maps a document with one embedded file of the given size. The tree is local to the call, and
    // the attachments are returned by value.
    const auto attachment = [&roomy](qint64 size) {
        const QByteArray xml
            = "<Invoice xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2\"><AdditionalDocumentReference>"
              "<ID>A</ID><Attachment><EmbeddedDocumentBinaryObject>"
            + QByteArray(size, 'a').toBase64()
            + "</EmbeddedDocumentBinaryObject></Attachment></AdditionalDocumentReference></Invoice>";
        auto tree = XMLTree::parse(xml, roomy);
        auto* root = std::get_if<std::unique_ptr<XMLTreeNode>>(&tree);
        // ASSERT can't be used in a lambda that returns a value. After a failed parse an empty
        // list is returned instead, which the size checks below catch.
        EXPECT_TRUE(root);
        return root ? UBLMapper::map(**root).attachments : QList<EInvoiceDocument::Attachment>();
    };
    auto fits = attachment(limit);
    ASSERT_EQ(fits.size(), 1);
    ASSERT_TRUE(fits[0].data);
    EXPECT_EQ(fits[0].data->size(), limit);
    // Gives up the first list before the second, equally large document is built, which keeps the
    // peak memory down.
    fits.clear();
    auto beyond = attachment(limit + 1);
    ASSERT_EQ(beyond.size(), 1);
    // The attachment itself stays in the list. Only its content is missing, so a file that is too
    // large remains visible to the user of the document.
    EXPECT_FALSE(beyond[0].data);
}

// A region and an additional street line alone don't make a delivery, so the whole group is
// absent. The second document has a date, a location ID, a city and a party name, and each must
// arrive in its own field.
TEST(UBLMapperTest, DeliveryNeedsMoreThanAnEmptyAddress)
{
    EXPECT_FALSE(
        ublDocument(u"<Delivery><DeliveryLocation><Address><CountrySubentity>BY</CountrySubentity>"
                    "<AdditionalStreetName>Hof</AdditionalStreetName></Address></DeliveryLocation></Delivery>"_qs)
            .delivery);
    // The member is copied out of the temporary document, which is gone after this statement.
    const auto delivery
        = ublDocument(u"<Delivery><ActualDeliveryDate>2024-01-10</ActualDeliveryDate><DeliveryLocation>"
                      "<ID schemeID=\"0088\">L-1</ID><Address><CityName>Köln</CityName></Address></DeliveryLocation>"
                      "<DeliveryParty><PartyName><Name>Lager</Name></PartyName></DeliveryParty></Delivery>"_qs)
              .delivery;
    ASSERT_TRUE(delivery);
    EXPECT_EQ(delivery->date, QDate(2024, 1, 10));
    EXPECT_EQ(delivery->locationID->schemeID, u"0088");
    EXPECT_EQ(delivery->address->city, u"Köln");
    EXPECT_EQ(delivery->partyName, u"Lager");
}

// Wraps the party content in the elements of the seller and returns the mapped seller by value,
// since the document lives only within the call.
Document::Party supplier(const QString& party)
{
    return ublDocument(
        QStringLiteral("<AccountingSupplierParty><Party>%1</Party></AccountingSupplierParty>").arg(party))
        .seller;
}

// The first party fills nearly everything, with blank and repeated elements mixed in. The second
// has little and shows the fallbacks.
TEST(UBLMapperTest, PartyNamesTaxSchemesAndIdentifiers)
{
    auto party = supplier(QStringLiteral(
        "<EndpointID schemeID=\"EM\">a@b.example</EndpointID><PartyIdentification><ID "
        "schemeID=\"sepa\">DE98ZZZ09999999999</ID></PartyIdentification>"
        "<PartyIdentification><ID> </ID></PartyIdentification><PartyName><Name>Muster\n  Markt</Name></PartyName>"
        "<PostalAddress><StreetName>Haupt-\n   straße 1</StreetName><AdditionalStreetName>Hof</AdditionalStreetName>"
        "<CityName>Berlin</CityName><PostalZone>10117</PostalZone><CountrySubentity>BE</CountrySubentity>"
        "<AddressLine><Line>3. "
        "OG</Line></AddressLine><AddressLine><Line>x</Line></AddressLine><Country><IdentificationCode>DE</"
        "IdentificationCode></Country></PostalAddress>"
        "<PartyTaxScheme><CompanyID>DE123</CompanyID><TaxScheme><ID>vat</ID></TaxScheme></PartyTaxScheme>"
        "<PartyTaxScheme><CompanyID>201/113/40209</CompanyID><TaxScheme><ID>FC</ID></TaxScheme></PartyTaxScheme>"
        "<PartyTaxScheme><CompanyID> </CompanyID><TaxScheme><ID>VAT</ID></TaxScheme></PartyTaxScheme>"
        "<PartyLegalEntity><RegistrationName>Muster GmbH</RegistrationName><CompanyID schemeID=\"0002\">HRB "
        "1</CompanyID>"
        "<CompanyLegalForm>GmbH, Berlin</CompanyLegalForm></PartyLegalEntity>"
        "<Contact><Name>Erika\n Mustermann</Name><Telephone>030 "
        "1</Telephone><ElectronicMail>e@m.example</ElectronicMail></Contact>"));
    // The registered name comes first, and PartyName becomes the trading name. Its line break and
    // indent shrink to one blank.
    EXPECT_EQ(party.name, u"Muster GmbH");
    EXPECT_EQ(party.tradingName, u"Muster Markt");
    EXPECT_EQ(party.electronicAddress->value, u"a@b.example");
    // The second identification holds only a blank and is dropped instead of becoming an empty
    // identifier.
    ASSERT_EQ(party.identifiers.size(), 1);
    EXPECT_EQ(party.identifiers[0].schemeID, u"sepa");
    // The scheme is compared without regard to case, as "vat" shows. The last PartyTaxScheme also
    // says VAT, but its company ID is blank and must not replace DE123.
    EXPECT_EQ(party.vatID, u"DE123");
    EXPECT_EQ(party.taxRegistrationID, u"201/113/40209");
    EXPECT_EQ(party.legalRegistrationID->value, u"HRB 1");
    EXPECT_EQ(party.additionalLegalInfo, u"GmbH, Berlin");
    // White space within the street collapses to a single blank, but the hyphen before the break
    // stays, so the halves are not joined.
    EXPECT_EQ(party.address.line1, u"Haupt- straße 1");
    EXPECT_EQ(party.address.line2, u"Hof");
    // Only the first AddressLine is used. The "x" of the second one goes nowhere.
    EXPECT_EQ(party.address.line3, u"3. OG");
    EXPECT_EQ(party.address.subdivision, u"BE");
    EXPECT_EQ(party.address.countryCode, u"DE");
    EXPECT_EQ(party.contact->name, u"Erika Mustermann");
    EXPECT_EQ(party.contact->phone, u"030 1");
    EXPECT_EQ(party.contact->email, u"e@m.example");

    party = supplier(
        u"<PartyName><Name>Nur Name</Name></PartyName><PartyTaxScheme><CompanyID>X1</CompanyID></PartyTaxScheme><Contact/>"_qs);
    // Without a registered name PartyName becomes the name itself. The trading name then stays
    // absent, so the same name isn't given twice.
    EXPECT_EQ(party.name, u"Nur Name");
    EXPECT_FALSE(party.tradingName);
    // A company ID without any tax scheme counts as a tax registration, not as a VAT ID.
    EXPECT_EQ(party.taxRegistrationID, u"X1");
    // An empty Contact is treated as none, whereas an empty PayeeParty below still yields a payee.
    EXPECT_FALSE(party.contact);
    EXPECT_TRUE(ublDocument(u"<PayeeParty/>"_qs).payee.has_value());
    EXPECT_FALSE(ublDocument(QString()).payee.has_value());
}

// Three payment means are merged into one payment, and the values are spread over them so that
// each check tells which one was used.
TEST(UBLMapperTest, PaymentMeansAccountsCardAndMandate)
{
    const Document document = ublDocument(QStringLiteral(
        "<PaymentMeans><PaymentMeansCode> </PaymentMeansCode><PaymentID> </PaymentID>"
        "<PayeeFinancialAccount><FinancialInstitutionBranch><ID>COBADEFFXXX</ID></FinancialInstitutionBranch></"
        "PayeeFinancialAccount></PaymentMeans>"
        "<PaymentMeans><PaymentMeansCode name=\"SEPA credit transfer\">58</PaymentMeansCode><PaymentID>RE-1</PaymentID>"
        "<PayeeFinancialAccount><ID>DE89 3704 0044 0532 0130 "
        "00</ID><Name>Muster</Name><FinancialInstitutionBranch><ID>COBA DEFF</ID>"
        "</FinancialInstitutionBranch></PayeeFinancialAccount><CardAccount><PrimaryAccountNumberID>****1</"
        "PrimaryAccountNumberID>"
        "<HolderName>A</HolderName></CardAccount></PaymentMeans>"
        "<PaymentMeans><PaymentMeansCode>59</PaymentMeansCode><PaymentID>RE-2</"
        "PaymentID><CardAccount><PrimaryAccountNumberID>****2"
        "</PrimaryAccountNumberID></CardAccount><PaymentMandate><ID>M-1</ID><PayerFinancialAccount><ID>DE02 "
        "1203</ID></PayerFinancialAccount>"
        "</PaymentMandate></PaymentMeans>"
        "<PayeeParty><PartyIdentification><ID schemeID=\"SePa\">DE98ZZZ0</ID></PartyIdentification></PayeeParty>"
        "<AccountingSupplierParty><Party><PartyIdentification><ID "
        "schemeID=\"SEPA\">DE11ZZZ1</ID></PartyIdentification></Party></AccountingSupplierParty>"
        "<PaymentTerms><Note>Zahlbar in 14 Tagen</Note></PaymentTerms><PaymentTerms><Note> </Note></PaymentTerms>"
        "<PaymentTerms><Note>2 % Skonto</Note><Note>ignoriert</Note></PaymentTerms>"));
    ASSERT_TRUE(document.payment);
    const auto& payment = *document.payment;
    // Code, text and remittance information of the first payment means are blank or missing, so
    // those of the second are taken. RE-2 of the third comes too late.
    EXPECT_EQ(payment.meansTypeCode, u"58");
    EXPECT_EQ(payment.meansText, u"SEPA credit transfer");
    EXPECT_EQ(payment.remittanceInfo, u"RE-1");
    // The first account has a bank but no account ID and therefore makes no credit transfer.
    ASSERT_EQ(payment.creditTransfers.size(), 1);
    // Blanks are removed from the printed form of the IBAN, and likewise from the BIC, so "COBA
    // DEFF" becomes COBADEFF.
    EXPECT_EQ(payment.creditTransfers[0].iban, u"DE89370400440532013000");
    EXPECT_EQ(payment.creditTransfers[0].bic, u"COBADEFF");
    EXPECT_EQ(payment.creditTransfers[0].accountName, u"Muster");
    EXPECT_EQ(payment.card->maskedNumber, u"****2");
    // The card comes from the third payment means as a unit. The holder "A" belongs to the card of
    // the second one and must not be mixed into it.
    EXPECT_FALSE(payment.card->holderName);
    EXPECT_EQ(payment.directDebit->mandateReference, u"M-1");
    EXPECT_EQ(payment.directDebit->debitedIBAN, u"DE021203");
    // The creditor ID is a party identifier whose scheme is SEPA in any case, here "SePa". The
    // payee's is preferred to the seller's DE11ZZZ1.
    EXPECT_EQ(payment.directDebit->creditorID, u"DE98ZZZ0");
    // The first note of each PaymentTerms is taken, blank ones are left out, and the rest is
    // joined with line feeds. Each term thus starts a line of its own, as the discount tiers
    // require.
    EXPECT_EQ(document.paymentTermsText, u"Zahlbar in 14 Tagen\n2 % Skonto");

    // This payee has no SEPA identifier, so the seller's is used. It is enough to create a payment
    // with a direct debit, although the document has no PaymentMeans at all.
    const Document sellerOnly = ublDocument(
        QStringLiteral("<AccountingSupplierParty><Party><PartyIdentification><ID "
                       "schemeID=\"SEPA\">DE11ZZZ1</ID></PartyIdentification></Party>"
                       "</AccountingSupplierParty><PayeeParty><PartyName><Name>P</Name></PartyName></PayeeParty>"));
    ASSERT_TRUE(sellerOnly.payment);
    EXPECT_FALSE(sellerOnly.payment->meansTypeCode);
    EXPECT_EQ(sellerOnly.payment->directDebit->creditorID, u"DE11ZZZ1");
    EXPECT_FALSE(sellerOnly.payment->directDebit->mandateReference);
    // Nothing about payment gives no payment, but an empty PaymentMeans element already does.
    EXPECT_FALSE(ublDocument(QString()).payment);
    EXPECT_TRUE(ublDocument(u"<PaymentMeans/>"_qs).payment);
}

// Amounts in two currencies, a breakdown with two rates, and surcharges and deductions at document
// level.
TEST(UBLMapperTest, AllowancesTaxTotalsAndMonetaryTotals)
{
    const QString taxes
        = QStringLiteral("<TaxTotal><TaxAmount currencyID=\"EUR\">19.00</TaxAmount><TaxSubtotal><TaxableAmount "
                         "currencyID=\"EUR\">100.00</TaxableAmount>"
                         "<TaxAmount "
                         "currencyID=\"EUR\">19.00</TaxAmount><TaxCategory><ID>S</ID><Percent>19</"
                         "Percent><TaxScheme><ID>VAT</ID></TaxScheme>"
                         "</TaxCategory></TaxSubtotal><TaxSubtotal><TaxableAmount>5</TaxableAmount><TaxAmount>0</"
                         "TaxAmount><TaxCategory><ID>E</ID>"
                         "<TaxExemptionReasonCode>VATEX-EU-132</TaxExemptionReasonCode><TaxExemptionReason>frei</"
                         "TaxExemptionReason></TaxCategory>"
                         "</TaxSubtotal></TaxTotal>");
    // The total in the tax currency has an amount only and no subtotals, so it adds nothing to the
    // breakdown.
    const QString foreign = QStringLiteral("<TaxTotal><TaxAmount currencyID=\"SEK\">210.00</TaxAmount></TaxTotal>");
    const QString rest = QStringLiteral(
        "<DocumentCurrencyCode>EUR</DocumentCurrencyCode><TaxCurrencyCode>SEK</TaxCurrencyCode>"
        "<AllowanceCharge><ChargeIndicator>true</ChargeIndicator><AllowanceChargeReasonCode>FC</"
        "AllowanceChargeReasonCode>"
        "<AllowanceChargeReason>Fracht</AllowanceChargeReason><MultiplierFactorNumeric>5</MultiplierFactorNumeric>"
        "<Amount currencyID=\"EUR\">5.00</Amount><BaseAmount "
        "currencyID=\"EUR\">100.00</BaseAmount><TaxCategory><ID>S</ID><Percent>19</Percent></TaxCategory></"
        "AllowanceCharge>"
        "<AllowanceCharge><ChargeIndicator>false</ChargeIndicator><Amount>1.00</Amount></"
        "AllowanceCharge><AllowanceCharge><Amount>2.00</Amount></AllowanceCharge>"
        "<LegalMonetaryTotal><LineExtensionAmount>100.00</LineExtensionAmount><TaxExclusiveAmount>102.00</"
        "TaxExclusiveAmount>"
        "<TaxInclusiveAmount>121.00</TaxInclusiveAmount><AllowanceTotalAmount>3.00</"
        "AllowanceTotalAmount><ChargeTotalAmount>5.00</ChargeTotalAmount>"
        "<PrepaidAmount>1.00</PrepaidAmount><PayableRoundingAmount>0.01</"
        "PayableRoundingAmount><PayableAmount>1.190,00</PayableAmount></LegalMonetaryTotal>");
    // Both orders of the two TaxTotal elements must give the same result, because the currency of
    // the amount decides which total it is, not its position.
    for (const QString& body : { rest + taxes + foreign, rest + foreign + taxes }) {
        const Document document = ublDocument(body);
        EXPECT_EQ(text(document.totals.vatTotal), u"19.00");
        EXPECT_EQ(document.totals.vatTotalCurrency, u"EUR");
        EXPECT_EQ(text(document.totals.vatTotalInTaxCurrency), u"210.00");
        // The second subtotal has neither a rate nor a tax scheme, and still it counts as an entry
        // of its own.
        ASSERT_EQ(document.vatBreakdown.size(), 2);
        EXPECT_EQ(text(document.vatBreakdown[0].basisAmount), u"100.00");
        EXPECT_EQ(text(document.vatBreakdown[0].rate), u"19");
        EXPECT_EQ(document.vatBreakdown[0].taxTypeCode, u"VAT");
        EXPECT_EQ(document.vatBreakdown[1].categoryCode, u"E");
        EXPECT_EQ(document.vatBreakdown[1].exemptionReasonCode, u"VATEX-EU-132");
        EXPECT_EQ(document.vatBreakdown[1].exemptionReason, u"frei");
        // Only an indicator of "true" makes a charge.
        ASSERT_EQ(document.charges.size(), 1);
        EXPECT_EQ(document.charges[0].reasonCode, u"FC");
        EXPECT_EQ(document.charges[0].reason, u"Fracht");
        EXPECT_EQ(text(document.charges[0].percent), u"5");
        EXPECT_EQ(text(document.charges[0].baseAmount), u"100.00");
        EXPECT_EQ(text(document.charges[0].vatRate), u"19");
        // The entry with "false" and the one without any indicator both end up as allowances.
        ASSERT_EQ(document.allowances.size(), 2);
        EXPECT_EQ(text(document.totals.lineTotal), u"100.00");
        EXPECT_EQ(text(document.totals.netTotal), u"102.00");
        EXPECT_EQ(text(document.totals.grossTotal), u"121.00");
        EXPECT_EQ(text(document.totals.allowanceTotal), u"3.00");
        EXPECT_EQ(text(document.totals.chargeTotal), u"5.00");
        EXPECT_EQ(text(document.totals.prepaid), u"1.00");
        EXPECT_EQ(text(document.totals.roundingAmount), u"0.01");
        // "1.190,00" is not a decimal in the notation of XML. The amount due is left absent rather
        // than guessed, as 1.19 or 1190 would both look plausible.
        EXPECT_FALSE(document.totals.due);
    }
}

// The first line sets nearly every field, the second has only a charge within its price, and the
// third is empty.
TEST(UBLMapperTest, LineFields)
{
    const Document document = ublDocument(QStringLiteral(
        "<InvoiceLine><ID>1</ID><Note> </Note><Note>zweite</Note><InvoicedQuantity "
        "unitCode=\"C62\">3,5</InvoicedQuantity>"
        "<LineExtensionAmount>10.00</LineExtensionAmount><AccountingCost>4400</AccountingCost>"
        "<InvoicePeriod><StartDate>2024-01-01</StartDate></InvoicePeriod><OrderLineReference><LineID>7</LineID></"
        "OrderLineReference>"
        "<DocumentReference><ID schemeID=\"AUN\">O-7</ID><DocumentTypeCode>130</DocumentTypeCode></DocumentReference>"
        "<AllowanceCharge><ChargeIndicator>true</ChargeIndicator><Amount>1.00</Amount></AllowanceCharge>"
        "<AllowanceCharge><ChargeIndicator>false</ChargeIndicator><Amount>2.00</Amount></AllowanceCharge>"
        "<Item><Description>lang</Description><Description>zweite</Description><Name>Schraube\n M8</Name>"
        "<BuyersItemIdentification><ID>B-1</ID></BuyersItemIdentification><SellersItemIdentification><ID>S-1</ID></"
        "SellersItemIdentification>"
        "<StandardItemIdentification><ID schemeID=\"0160\">4012345</ID></StandardItemIdentification>"
        "<OriginCountry><IdentificationCode>DE</IdentificationCode></OriginCountry>"
        "<CommodityClassification><ItemClassificationCode "
        "listID=\"STI\">123</ItemClassificationCode></CommodityClassification>"
        "<CommodityClassification><ItemClassificationCode>456</ItemClassificationCode></CommodityClassification>"
        "<ClassifiedTaxCategory><ID>S</ID><Percent>19</Percent></ClassifiedTaxCategory>"
        "<AdditionalItemProperty><Name>Farbe</Name><Value>grau</Value></AdditionalItemProperty>"
        "<AdditionalItemProperty><Name>Länge</Name><Value> </Value></AdditionalItemProperty></Item>"
        "<Price><PriceAmount>9.00</PriceAmount><BaseQuantity unitCode=\"C62\">1</BaseQuantity>"
        "<AllowanceCharge><ChargeIndicator>true</ChargeIndicator><Amount>9</Amount><BaseAmount>9</BaseAmount></"
        "AllowanceCharge>"
        "<AllowanceCharge><ChargeIndicator>false</ChargeIndicator><Amount>1.00</Amount><BaseAmount>10.00</BaseAmount></"
        "AllowanceCharge>"
        "<AllowanceCharge><Amount>0.50</Amount></AllowanceCharge></Price></InvoiceLine>"
        "<InvoiceLine><Price><AllowanceCharge><ChargeIndicator>true</ChargeIndicator><Amount>1</Amount></"
        "AllowanceCharge></Price></InvoiceLine>"
        "<InvoiceLine/>"));
    // The empty InvoiceLine counts as well, so positions in the list match those in the document.
    ASSERT_EQ(document.lines.size(), 3);
    const auto& line = document.lines[0];
    EXPECT_EQ(line.lineID, u"1");
    // Only the first note is looked at. It is blank, and the second one does not replace it.
    EXPECT_FALSE(line.note);
    // "3,5" with a comma can't be read, so the quantity is absent. Its unit is kept all the same.
    EXPECT_FALSE(line.quantity);
    EXPECT_EQ(line.unitCode, u"C62");
    EXPECT_EQ(text(line.lineTotal), u"10.00");
    EXPECT_EQ(line.accountingCost, u"4400");
    EXPECT_EQ(line.period->start, QDate(2024, 1, 1));
    EXPECT_FALSE(line.period->end);
    EXPECT_EQ(line.orderLineReference, u"7");
    // A DocumentReference with type code 130 names the object of the line, and the schemeID of its
    // ID goes with it.
    EXPECT_EQ(line.objectID->value, u"O-7");
    EXPECT_EQ(line.objectID->schemeID, u"AUN");
    // One each, taken from the line itself. The three AllowanceCharge elements within Price must
    // not be counted here.
    ASSERT_EQ(line.charges.size(), 1);
    ASSERT_EQ(line.allowances.size(), 1);
    EXPECT_EQ(line.item.description, u"lang");
    // The line break in the item name is kept, unlike in party names and streets, where it turns
    // into a blank.
    EXPECT_EQ(line.item.name, u"Schraube\n M8");
    EXPECT_EQ(line.item.buyerAssignedID, u"B-1");
    EXPECT_EQ(line.item.sellerAssignedID, u"S-1");
    EXPECT_EQ(line.item.standardID->schemeID, u"0160");
    EXPECT_EQ(line.item.originCountryCode, u"DE");
    ASSERT_EQ(line.item.classifications.size(), 2);
    // The scheme of a classification comes from the attribute listID. The second classification
    // has none and is kept without one.
    EXPECT_EQ(line.item.classifications[0].schemeID, u"STI");
    EXPECT_FALSE(line.item.classifications[1].schemeID);
    EXPECT_EQ(line.vat.categoryCode, u"S");
    EXPECT_EQ(text(line.vat.rate), u"19");
    // "Länge" has only a blank as its value and is left out.
    ASSERT_EQ(line.item.attributes.size(), 1);
    EXPECT_EQ(text(line.price.netPrice), u"9.00");
    EXPECT_EQ(text(line.price.baseQuantity), u"1");
    EXPECT_EQ(line.price.baseQuantityUnit, u"C62");
    // Of the three entries in Price the charge is skipped. The last one has no indicator, counts
    // as an allowance and prevails over the 1.00 before it.
    EXPECT_EQ(text(line.price.priceDiscount), u"0.50");
    // The gross price is the BaseAmount of an allowance. The entry that gave the discount has
    // none, and the 10.00 of the other one must not be paired with it.
    EXPECT_FALSE(line.price.grossPrice);
    // A charge within the price is no discount, so this line has neither discount nor gross price.
    EXPECT_FALSE(document.lines[1].price.priceDiscount);
    EXPECT_FALSE(document.lines[1].price.grossPrice);
    EXPECT_FALSE(document.lines[2].vat.categoryCode);
}

} // namespace
