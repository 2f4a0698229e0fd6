// The CII mapping on small documents: vocabularies, dates, parties, payment, allowances, VAT
// breakdown, totals, lines and the header.
#include "ReadingTestSupport.h"

namespace {

using Document = EInvoiceDocument;

// One row of the date table below. The value becomes the text of a date element, and the expected
// text is the date in ISO form or nullptr where no date may come out.
struct CIIDateCase
{
    // Read as UTF-8, unlike the other two fields, because some rows hold a digit outside ASCII.
    const char* value;
    const char* format; // nullptr: no format attribute
    // nullptr is turned into "<absent>" before the comparison, which is the text the support
    // helper has to give for an empty optional.
    const char* expected;
};

// Carries no state; it exists only to bind the parameter type so that the table can be
// instantiated against it.
class CIIDates : public ::testing::TestWithParam<CIIDateCase>
{
};

TEST_P(CIIDates, ReadTheDigitsAsYearMonthDayByFormat)
{
    // A null format leaves the attribute out altogether instead of writing an empty one, so the
    // row without a format really covers a missing attribute.
    const QString format
        = GetParam().format ? QStringLiteral(" format=\"%1\"").arg(QString::fromLatin1(GetParam().format)) : QString();
    // The date element sits inside a parent because the mapper is handed the parent and looks for
    // the date child itself. The tree is kept in a variable since the call below only gets a raw
    // pointer into it.
    const auto tree = parsedTree(QStringLiteral("<d><DateTimeString%1>%2</DateTimeString></d>")
                                     .arg(format, QString::fromUtf8(GetParam().value)));
    // Comparing texts lets rows with and without a date share one check. The streamed value and
    // format tell which row failed.
    EXPECT_EQ(
        text(CIIMapper::date(tree.get())), QString::fromLatin1(GetParam().expected ? GetParam().expected : "<absent>"))
        << GetParam().value << " " << (GetParam().format ? GetParam().format : "-");
}

// With 610 the value is year and month and gives the first of the month; with 616 it is year and
// ISO week and gives that week's Monday. So 202402 is 2024-01-08, while 202101 is 2021-01-04,
// because 1 January 2021 still belongs to week 53 of 2020. Surplus digits are ignored: 2024011 is
// too short for 102 but yields January under 610. U+0661 does not count as a digit: read as 1 it
// would make 2024-11-15, but the row expects no date, and at the end it leaves the eight digits
// before it intact.
INSTANTIATE_TEST_SUITE_P(Table, CIIDates,
    ::testing::Values(CIIDateCase { "20240115", "102", "2024-01-15" },
        CIIDateCase { "2024-01-15", "102", "2024-01-15" }, CIIDateCase { "15.01.2024", "102", nullptr },
        CIIDateCase { "202401", "610", "2024-01-01" }, CIIDateCase { "202401", "102", nullptr },
        CIIDateCase { "202413", "610", nullptr }, CIIDateCase { "202402", "616", "2024-01-08" },
        CIIDateCase { "202401", "616", "2024-01-01" }, CIIDateCase { "202101", "616", "2021-01-04" },
        CIIDateCase { "202053", "616", "2020-12-28" }, CIIDateCase { "202400", "616", nullptr },
        CIIDateCase { "202454", "616", nullptr }, CIIDateCase { "20230229", "102", nullptr },
        CIIDateCase { "20240229", "102", "2024-02-29" }, CIIDateCase { "202401151030", "203", "2024-01-15" },
        CIIDateCase { "20240115", nullptr, "2024-01-15" }, CIIDateCase { "2024011", "102", nullptr },
        CIIDateCase { "20240115", " 102", "2024-01-15" }, CIIDateCase { "2024011", "610", "2024-01-01" },
        CIIDateCase { "2024\u0661115", "102", nullptr }, CIIDateCase { "20240115\u0661", "102", "2024-01-15" }));

// Covers which text is used when the element has several date children, none, or only foreign
// ones.
TEST(CIIMapperTest, DateElementsTakeTheFirstDateChildOrTheirOwnText)
{
    // Element a has two date children with different days, so the result shows which one was
    // taken. Element b has only its own text, padded with blanks, and c has a child that is not a
    // date element.
    const auto tree = parsedTree(QStringLiteral(
        "<r><a><DateString>20240301</DateString><DateTimeString format=\"102\">20240302</DateTimeString></a>"
        "<b> 2024-03-05 </b><c><Other>20240101</Other></c></r>"));
    EXPECT_EQ(CIIMapper::date(tree->first({ u"a" })), QDate(2024, 3, 1));
    EXPECT_EQ(CIIMapper::date(tree->first({ u"b" })), QDate(2024, 3, 5));
    // The digits under the unknown child would be a valid date, but neither that child nor the
    // empty text of c itself may supply it.
    EXPECT_FALSE(CIIMapper::date(tree->first({ u"c" })));
    // A null element means no date, so the result of a lookup that found nothing can be passed on
    // without a check.
    EXPECT_FALSE(CIIMapper::date(nullptr));
}

// The same content is read under both roots, to show that the root decides which element names are
// looked up and which profile is the fallback.
TEST(CIIMapperTest, ZUGFeRD1VocabularyAndProfile)
{
    // The identifier urn:example matches no known profile, so the profile checked below can only
    // come from the fallback for the root in use.
    const QString header = QStringLiteral(
        "<SpecifiedExchangedDocumentContext><GuidelineSpecifiedDocumentContextParameter><ID>urn:example</ID>"
        "</GuidelineSpecifiedDocumentContextParameter></SpecifiedExchangedDocumentContext>"
        "<HeaderExchangedDocument><ID>Z-1</ID><TypeCode>380</TypeCode></HeaderExchangedDocument>");
    // One line and one settlement, both written with the ZUGFeRD 1 names. The line total and the
    // amount due are the values that must vanish when the same body is read as CII.
    const QString body = QStringLiteral(
        "<IncludedSupplyChainTradeLineItem><SpecifiedSupplyChainTradeSettlement><ApplicableTradeTax><CategoryCode>S</"
        "CategoryCode>"
        "<ApplicablePercent>19</ApplicablePercent></ApplicableTradeTax><SpecifiedTradeSettlementMonetarySummation>"
        "<LineTotalAmount>100.00</LineTotalAmount></SpecifiedTradeSettlementMonetarySummation></"
        "SpecifiedSupplyChainTradeSettlement>"
        "</IncludedSupplyChainTradeLineItem>"
        "<ApplicableSupplyChainTradeSettlement><SpecifiedTradeSettlementMonetarySummation><DuePayableAmount>119.00</"
        "DuePayableAmount>"
        "</SpecifiedTradeSettlementMonetarySummation></ApplicableSupplyChainTradeSettlement>");
    // The last argument asks for a ZUGFeRD 1 root; the calls that leave it out get a CII one.
    const Document zugferd1 = ciiDocument(body, header, true);
    EXPECT_EQ(zugferd1.number, u"Z-1");
    EXPECT_EQ(zugferd1.profile, EInvoiceProfile::zugferd1());
    EXPECT_EQ(zugferd1.syntax, Document::Syntax::cii);
    ASSERT_EQ(zugferd1.lines.size(), 1);
    EXPECT_EQ(text(zugferd1.lines.first().lineTotal), u"100.00");
    EXPECT_EQ(text(zugferd1.lines.first().vat.rate), u"19");
    EXPECT_EQ(text(zugferd1.totals.due), u"119.00");
    // The same names under a CII root are not the CII vocabulary.
    QString ciiHeader = header;
    // Only the header names are changed to the CII ones. The number can then still be read, and
    // the missing amounts below are due to the names in the body alone.
    ciiHeader.replace(u"SpecifiedExchangedDocumentContext"_qs, u"ExchangedDocumentContext"_qs)
        .replace(u"HeaderExchangedDocument"_qs, u"ExchangedDocument"_qs);
    const Document cii = ciiDocument(body, ciiHeader);
    EXPECT_EQ(cii.number, u"Z-1");
    EXPECT_EQ(cii.profile, EInvoiceProfile::unknown());
    // The line itself is found under either root because its element name is shared. Its total is
    // not, since it sits under a settlement name that belongs to ZUGFeRD 1.
    ASSERT_EQ(cii.lines.size(), 1);
    EXPECT_FALSE(cii.lines.first().lineTotal);
    EXPECT_FALSE(cii.totals.due);
    // A recognised identifier stays in ZUGFeRD 1 mode too.
    QString known = header;
    known.replace(u"urn:example"_qs, u"urn:cen.eu:en16931:2017"_qs);
    EXPECT_EQ(ciiDocument(body, known, true).profile, EInvoiceProfile::en16931());
    // Having no guideline identifier at all leads to the same fallback as having an unrecognised
    // one.
    EXPECT_EQ(ciiDocument(QString(), QString(), true).profile, EInvoiceProfile::zugferd1());
}

// Calls the mapper directly on a tree that holds nothing but the header element, so that each part
// read from the transaction has to cope with finding nothing.
TEST(CIIMapperTest, HeaderWithoutTransaction)
{
    // Four notes go in: one with text and a subject code, one with blank content, one with only a
    // subject code, and one whose text starts with a code between hash signs.
    const auto tree = parsedTree(QStringLiteral(
        "<CrossIndustryInvoice><ExchangedDocument><ID> R-1 </ID><TypeCode>381</TypeCode>"
        "<IssueDateTime><DateTimeString format=\"102\">20240115</DateTimeString></IssueDateTime>"
        "<IncludedNote><Content>\n  Erste Zeile\n  zweite Zeile  "
        "</Content><SubjectCode>AAI</SubjectCode></IncludedNote>"
        "<IncludedNote><Content>  </Content></IncludedNote><IncludedNote><SubjectCode>X</SubjectCode></IncludedNote>"
        "<IncludedNote><Content>#ABC#Text</Content></IncludedNote></ExchangedDocument></CrossIndustryInvoice>"));
    const Document document = CIIMapper::map(*tree);
    EXPECT_EQ(document.number, u"R-1");
    EXPECT_EQ(document.issueDate, QDate(2024, 1, 15));
    // The flag follows from type code 381, although the root element is that of an ordinary
    // invoice.
    EXPECT_TRUE(document.isCreditNoteSyntax);
    // A note needs text that is not blank. The second and third are dropped, and a subject code
    // alone does not save the third.
    ASSERT_EQ(document.notes.size(), 2);
    // Only the ends are trimmed. The line break and the indentation inside the text stay, unlike
    // in party names, where each run of white space becomes one blank.
    EXPECT_EQ(document.notes[0].text, u"Erste Zeile\n  zweite Zeile");
    EXPECT_EQ(document.notes[0].subjectCode, u"AAI");
    EXPECT_EQ(document.notes[1].text, u"#ABC#Text");
    // The code between the hash signs is left in the text and is not split off as a subject code;
    // that field is filled from its own element only.
    EXPECT_FALSE(document.notes[1].subjectCode);
    // Without a transaction the parties are empty objects, the line list is empty and the totals
    // hold no amount; the mapping still returns a document.
    EXPECT_TRUE(document.seller.isEmpty());
    EXPECT_TRUE(document.buyer.isEmpty());
    EXPECT_TRUE(document.lines.isEmpty());
    EXPECT_FALSE(document.totals.due);
}

// Of the codes tried, 381 and 261 mark a credit note, while 380 and 384 do not. A missing code
// counts as an ordinary invoice.
TEST(CIIMapperTest, CreditNoteTypeCodes)
{
    // A null code leaves the element out, which is a different case from an element with an
    // unknown code.
    const auto typed = [](const char* code) {
        const QString element
            = code ? QStringLiteral("<TypeCode>%1</TypeCode>").arg(QString::fromLatin1(code)) : QString();
        return ciiDocument(QString(), QStringLiteral("<ExchangedDocument>%1</ExchangedDocument>").arg(element))
            .isCreditNoteSyntax;
    };
    EXPECT_TRUE(typed("381"));
    EXPECT_TRUE(typed("261"));
    EXPECT_FALSE(typed("380"));
    EXPECT_FALSE(typed("384"));
    EXPECT_FALSE(typed(nullptr));
}

// Wraps the given fields in a CII agreement and maps the whole document, so party tests go through
// the same path as a real invoice. The party is returned by value and outlives the temporary
// document.
Document::Party seller(const QString& partyXML)
{
    return ciiDocument(QStringLiteral("<ApplicableHeaderTradeAgreement><SellerTradeParty>%1</SellerTradeParty>"
                                      "</ApplicableHeaderTradeAgreement>")
                           .arg(partyXML))
        .seller;
}

// Builds one tax registration. Calls can be joined with + to test several registrations in a
// chosen order.
QString registration(const char* scheme, const char* value)
{
    // A null scheme omits the attribute, which the mapper treats differently from a known scheme.
    const QString attribute = scheme ? QStringLiteral(" schemeID=\"%1\"").arg(QString::fromLatin1(scheme)) : QString();
    return QStringLiteral("<SpecifiedTaxRegistration><ID%1>%2</ID></SpecifiedTaxRegistration>")
        .arg(attribute, QString::fromLatin1(value));
}

// Scheme FC fills the tax number and VA the VAT identifier. A registration without a scheme is
// only a fallback for the VAT identifier.
TEST(CIIMapperTest, TaxRegistrationsByScheme)
{
    auto party = seller(registration("FC", "201/113/40209") + registration("VA", "DE123"));
    EXPECT_EQ(party.taxRegistrationID, u"201/113/40209");
    EXPECT_EQ(party.vatID, u"DE123");
    EXPECT_EQ(seller(registration(nullptr, "DE1")).vatID, u"DE1");
    // This and the next check hold the same two kinds of registration in both orders: the one
    // marked VA wins whether it comes first or last.
    EXPECT_EQ(seller(registration(nullptr, "DE1") + registration("VA", "DE2")).vatID, u"DE2");
    EXPECT_EQ(seller(registration("VA", "DE2") + registration(nullptr, "DE1")).vatID, u"DE2");
    // Between two registrations marked VA the later one overwrites the earlier.
    EXPECT_EQ(seller(registration("VA", "DE2") + registration("VA", "DE3")).vatID, u"DE3");
    // A blank VA entry counts as missing, so it neither clears the field nor keeps the fallback
    // from being used.
    EXPECT_EQ(seller(registration("VA", " ") + registration(nullptr, "DE1")).vatID, u"DE1");
}

// Fills nearly each party field once, with line breaks and padding in the source to show which
// fields are normalised and which keep their layout.
TEST(CIIMapperTest, PartyFields)
{
    // The global identifier stands between the plain ones on purpose, and a blank identifier
    // follows, so that both the order and the filtering of the result can be seen.
    const auto party = seller(QStringLiteral(
        "<ID>S-1</ID><GlobalID schemeID=\"0088\">4000001000005</GlobalID><ID schemeID=\"X\">S-2</ID><ID> </ID>"
        "<Name>Muster\n     Handel   GmbH</Name><Description>Zeile 1\nZeile 2</Description>"
        "<SpecifiedLegalOrganization><ID schemeID=\"0002\">HRB 1</ID><TradingBusinessName>  Muster\n  Markt "
        "</TradingBusinessName></SpecifiedLegalOrganization>"
        "<DefinedTradeContact><DepartmentName>Einkauf</DepartmentName></DefinedTradeContact>"
        "<PostalTradeAddress><PostcodeCode>10117</PostcodeCode><LineOne>Haupt-\n   straße "
        "1</LineOne><LineTwo>Hof</LineTwo>"
        "<LineThree>3</LineThree><CityName>Berlin</CityName><CountryID>DE</CountryID><CountrySubDivisionName>BE</"
        "CountrySubDivisionName></PostalTradeAddress>"
        "<URIUniversalCommunication><URIID schemeID=\"EM\">a@b.example</URIID></URIUniversalCommunication>"));
    // Four elements give three identifiers because the blank one is dropped. The plain ones come
    // first in document order and the global one last, even though it is second in the source.
    ASSERT_EQ(party.identifiers.size(), 3);
    EXPECT_EQ(party.identifiers[0].value, u"S-1");
    EXPECT_FALSE(party.identifiers[0].schemeID);
    EXPECT_EQ(party.identifiers[1].value, u"S-2");
    EXPECT_EQ(party.identifiers[1].schemeID, u"X");
    EXPECT_EQ(party.identifiers[2].value, u"4000001000005");
    EXPECT_EQ(party.identifiers[2].schemeID, u"0088");
    // The line break with its indentation and the three blanks are each reduced to a single blank.
    EXPECT_EQ(party.name, u"Muster Handel GmbH");
    // Free text keeps its line break, so the description must not go through the same clean-up as
    // the name.
    EXPECT_EQ(party.additionalLegalInfo, u"Zeile 1\nZeile 2");
    EXPECT_EQ(party.legalRegistrationID->value, u"HRB 1");
    EXPECT_EQ(party.legalRegistrationID->schemeID, u"0002");
    EXPECT_EQ(party.tradingName, u"Muster Markt");
    ASSERT_TRUE(party.contact);
    // The department is used as the contact name when no person is given.
    EXPECT_EQ(party.contact->name, u"Einkauf");
    // The break after the hyphen becomes a blank and the hyphen stays; a split word is not joined
    // again.
    EXPECT_EQ(party.address.line1, u"Haupt- straße 1");
    EXPECT_EQ(party.address.line2, u"Hof");
    EXPECT_EQ(party.address.line3, u"3");
    EXPECT_EQ(party.address.city, u"Berlin");
    EXPECT_EQ(party.address.postalCode, u"10117");
    EXPECT_EQ(party.address.subdivision, u"BE");
    EXPECT_EQ(party.address.countryCode, u"DE");
    EXPECT_EQ(party.electronicAddress->value, u"a@b.example");
    EXPECT_EQ(party.electronicAddress->schemeID, u"EM");
    // A contact whose only field is blank counts as no contact, so callers do not get an empty
    // object.
    EXPECT_FALSE(
        seller(QStringLiteral("<DefinedTradeContact><PersonName> </PersonName></DefinedTradeContact>")).contact);
    // A person's name takes precedence over the department, and the second contact is not looked
    // at once the first has given a name.
    EXPECT_EQ(seller(QStringLiteral(
                         "<DefinedTradeContact><PersonName>A</PersonName><DepartmentName>B</DepartmentName>"
                         "</DefinedTradeContact><DefinedTradeContact><PersonName>C</PersonName></DefinedTradeContact>"))
                  .contact->name,
        u"A");
}

// A delivery is created only when something usable was found; the cases below cover what is enough
// on its own.
TEST(CIIMapperTest, DeliveryNeedsMoreThanAnEmptyAddress)
{
    // Maps one ship-to party with no other delivery data, so whether the optional is set depends
    // on that party alone.
    const auto delivery = [](const QString& shipTo) {
        return ciiDocument(QStringLiteral("<ApplicableHeaderTradeDelivery><ShipToTradeParty>%1</ShipToTradeParty>"
                                          "</ApplicableHeaderTradeDelivery>")
                               .arg(shipTo))
            .delivery;
    };
    // A second address line says too little to count as an address. With nothing else given, there
    // is no delivery at all.
    EXPECT_FALSE(delivery(QStringLiteral("<PostalTradeAddress><LineTwo>Hof</LineTwo></PostalTradeAddress>")));
    // A city alone is enough for an address, and with it for a delivery.
    const auto withCity
        = delivery(QStringLiteral("<PostalTradeAddress><CityName>Köln</CityName></PostalTradeAddress>"));
    ASSERT_TRUE(withCity);
    EXPECT_EQ(withCity->address->city, u"Köln");
    // Name and identifier make a delivery without any address, which then stays unset and is not
    // filled with an empty one.
    const auto named = delivery(QStringLiteral("<ID schemeID=\"0088\">L-1</ID><Name>Lager\n Nord</Name>"));
    ASSERT_TRUE(named);
    EXPECT_EQ(named->partyName, u"Lager Nord");
    EXPECT_EQ(named->locationID->schemeID, u"0088");
    EXPECT_FALSE(named->address);
    // There is no ship-to party here: the date alone creates the delivery. The two references
    // belong to the document itself and not to the delivery.
    const auto dated = ciiDocument(QStringLiteral(
        "<ApplicableHeaderTradeDelivery><ActualDeliverySupplyChainEvent><OccurrenceDateTime><DateTimeString "
        "format=\"102\">"
        "20240110</DateTimeString></OccurrenceDateTime></ActualDeliverySupplyChainEvent>"
        "<DeliveryNoteReferencedDocument><IssuerAssignedID>LS-1</IssuerAssignedID></DeliveryNoteReferencedDocument>"
        "<ReceivingAdviceReferencedDocument><IssuerAssignedID>WE-1</IssuerAssignedID></"
        "ReceivingAdviceReferencedDocument>"
        "</ApplicableHeaderTradeDelivery>"));
    EXPECT_EQ(dated.delivery->date, QDate(2024, 1, 10));
    EXPECT_EQ(dated.despatchAdviceReference, u"LS-1");
    EXPECT_EQ(dated.receivingAdviceReference, u"WE-1");
    // The despatch advice wins over the delivery note. The delivery note served as the reference
    // above only because no despatch advice was given there.
    EXPECT_EQ(
        ciiDocument(
            QStringLiteral("<ApplicableHeaderTradeDelivery><DespatchAdviceReferencedDocument><IssuerAssignedID>DA-1</"
                           "IssuerAssignedID>"
                           "</DespatchAdviceReferencedDocument><DeliveryNoteReferencedDocument><IssuerAssignedID>LS-1</"
                           "IssuerAssignedID>"
                           "</DeliveryNoteReferencedDocument></ApplicableHeaderTradeDelivery>"))
            .despatchAdviceReference,
        u"DA-1");
}

// Maps a settlement fragment and returns only its payment part, which is empty when the fragment
// holds nothing about payment. The flag has to switch both the root and the settlement's name,
// since one without the other would find nothing.
std::optional<Document::PaymentInstructions> payment(const QString& settlement, bool zugferd1 = false)
{
    const QString name = zugferd1 ? QStringLiteral("ApplicableSupplyChainTradeSettlement")
                                  : QStringLiteral("ApplicableHeaderTradeSettlement");
    // The name placeholder occurs twice, so the opening and closing tags cannot differ. Both texts
    // go in with a single call, which leaves a percent sign inside the fragment untouched.
    return ciiDocument(QStringLiteral("<%1>%2</%1>").arg(name, settlement), QString(), zugferd1).payment;
}

// Builds one payment means element. A null code or text leaves that child out, and further
// children are added after them as given.
QString means(const char* typeCode, const char* information, const QString& more = QString())
{
    QString xml = QStringLiteral("<SpecifiedTradeSettlementPaymentMeans>");
    if (typeCode)
        xml += QStringLiteral("<TypeCode>%1</TypeCode>").arg(QString::fromLatin1(typeCode));
    if (information)
        xml += QStringLiteral("<Information>%1</Information>").arg(QString::fromLatin1(information));
    return xml + more + QStringLiteral("</SpecifiedTradeSettlementPaymentMeans>");
}

// Code and text are taken as a pair from one element, so a text can never be shown beside a code
// it was not written for.
TEST(CIIMapperTest, MeansCodeAndTextComeFromTheFirstMeansWithACode)
{
    // The first means has a text but no code and is passed over as a whole, so its text A is not
    // used.
    auto value = payment(means(nullptr, "A") + means("58", "B"));
    EXPECT_EQ(value->meansTypeCode, u"58");
    EXPECT_EQ(value->meansText, u"B");
    // The chosen means has no text. The field stays empty and A is not borrowed from the other
    // one.
    value = payment(means(nullptr, "A") + means("58", nullptr));
    EXPECT_EQ(value->meansTypeCode, u"58");
    EXPECT_FALSE(value->meansText);
    value = payment(means("58", "B") + means(nullptr, "A"));
    EXPECT_EQ(value->meansText, u"B");
    // An empty settlement gives no payment object, not one with empty fields.
    EXPECT_FALSE(payment(QString()));
}

TEST(CIIMapperTest, CreditTransfersCardAndDirectDebit)
{
    // Two accounts share one means element here, and the IBAN and BIC are written with blanks in
    // groups.
    const QString account
        = QStringLiteral("<PayeePartyCreditorFinancialAccount><IBANID>DE89 3704 0044 0532 0130 "
                         "00</IBANID><AccountName>Muster</AccountName>"
                         "</PayeePartyCreditorFinancialAccount><PayeePartyCreditorFinancialAccount><IBANID>DE02</"
                         "IBANID></PayeePartyCreditorFinancialAccount>"
                         "<PayeeSpecifiedCreditorFinancialInstitution><BICID>COBA DEFF "
                         "XXX</BICID></PayeeSpecifiedCreditorFinancialInstitution>");
    // An institution beside an empty account: a BIC without an account number must not become a
    // credit transfer.
    const QString bicOnly = QStringLiteral("<PayeePartyCreditorFinancialAccount></PayeePartyCreditorFinancialAccount>"
                                           "<PayeeSpecifiedCreditorFinancialInstitution><BICID>COBADEFFXXX</BICID></"
                                           "PayeeSpecifiedCreditorFinancialInstitution>");
    // An account with no IBAN, together with a debtor account and a card, so that one means
    // element feeds three different parts of the result.
    const QString proprietary = QStringLiteral(
        "<PayeePartyCreditorFinancialAccount><ProprietaryID>12345</ProprietaryID></PayeePartyCreditorFinancialAccount>"
        "<PayerPartyDebtorFinancialAccount><IBANID>DE02 1203</IBANID></PayerPartyDebtorFinancialAccount>"
        "<ApplicableTradeSettlementFinancialCard><ID>****1234</ID><CardholderName>E. "
        "M.</CardholderName></ApplicableTradeSettlementFinancialCard>");
    const auto value = payment(means("58", nullptr, account) + means("58", nullptr, bicOnly)
        + means("30", nullptr, proprietary) + QStringLiteral("<PaymentReference>RE-1</PaymentReference>"));
    // Two transfers come from three means elements. The first gives one for its first account
    // only, leaving out DE02; the second gives none, as its account is empty; the third gives one.
    ASSERT_EQ(value->creditTransfers.size(), 2);
    // Blanks are removed from the IBAN, and likewise from the BIC below, so the values can be
    // compared or passed on as they are.
    EXPECT_EQ(value->creditTransfers[0].iban, u"DE89370400440532013000");
    EXPECT_EQ(value->creditTransfers[0].accountName, u"Muster");
    EXPECT_EQ(value->creditTransfers[0].bic, u"COBADEFFXXX");
    // The proprietary number goes into the IBAN field when there is no IBAN, so that field does
    // not always hold an IBAN.
    EXPECT_EQ(value->creditTransfers[1].iban, u"12345");
    EXPECT_EQ(value->card->maskedNumber, u"****1234");
    EXPECT_EQ(value->card->holderName, u"E. M.");
    // The debtor's account alone is enough to create the direct debit part; the creditor
    // identifier stays unset.
    EXPECT_EQ(value->directDebit->debitedIBAN, u"DE021203");
    EXPECT_FALSE(value->directDebit->creditorID);
    EXPECT_EQ(value->remittanceInfo, u"RE-1");

    // A creditor identifier is enough for a payment object even with no means element, and the
    // list of transfers is then empty.
    const auto creditorOnly = payment(QStringLiteral("<CreditorReferenceID>DE98ZZZ09999999999</CreditorReferenceID>"));
    ASSERT_TRUE(creditorOnly);
    EXPECT_EQ(creditorOnly->directDebit->creditorID, u"DE98ZZZ09999999999");
    EXPECT_FALSE(creditorOnly->directDebit->mandateReference);
    EXPECT_TRUE(creditorOnly->creditTransfers.isEmpty());

    // The blank mandate in the first payment terms is skipped and the search goes on to the
    // second.
    const auto mandate = payment(QStringLiteral(
        "<SpecifiedTradePaymentTerms><DirectDebitMandateID> </DirectDebitMandateID></SpecifiedTradePaymentTerms>"
        "<SpecifiedTradePaymentTerms><DirectDebitMandateID>M-2</DirectDebitMandateID></SpecifiedTradePaymentTerms>"));
    EXPECT_EQ(mandate->directDebit->mandateReference, u"M-2");
    // A payment reference is also found inside the means elements, and a blank one does not end
    // the search.
    EXPECT_EQ(payment(means("59", nullptr, QStringLiteral("<PaymentReference> </PaymentReference>"))
                  + means("59", nullptr, QStringLiteral("<PaymentReference>Z</PaymentReference>")))
                  ->remittanceInfo,
        u"Z");
}

TEST(CIIMapperTest, ZUGFeRD1MeansCarryMandateAndCreditor)
{
    // In ZUGFeRD 1 the identifier of the means is the mandate and its agency attribute is the
    // creditor.
    const QString element
        = means("59", nullptr, QStringLiteral("<ID schemeAgencyID=\"DE98ZZZ09999999999\">MANDAT-1</ID>"));
    const auto zugferd1 = payment(element, true);
    EXPECT_EQ(zugferd1->directDebit->mandateReference, u"MANDAT-1");
    EXPECT_EQ(zugferd1->directDebit->creditorID, u"DE98ZZZ09999999999");
    // Read as CII, the same element still gives a payment through its type code, but its
    // identifier has no meaning for direct debit.
    EXPECT_FALSE(payment(element)->directDebit);
}

TEST(CIIMapperTest, AllowancesChargesAndLogisticsCharges)
{
    // The placeholder stands for the name of the VAT rate element, which differs between the two
    // vocabularies. The four allowance or charge entries have the indicators true, false, none and
    // 1, and a logistics charge follows.
    const QString settlement = QStringLiteral(
        "<SpecifiedTradeAllowanceCharge><ChargeIndicator><Indicator>true</Indicator></"
        "ChargeIndicator><ActualAmount>5.00</ActualAmount>"
        "<CategoryTradeTax><CategoryCode>S</CategoryCode><%1>19</%1></CategoryTradeTax><Reason>Fracht</"
        "Reason><ReasonCode>FC</ReasonCode></SpecifiedTradeAllowanceCharge>"
        "<SpecifiedTradeAllowanceCharge><ChargeIndicator><Indicator>false</Indicator></"
        "ChargeIndicator><ActualAmount>10.00</ActualAmount>"
        "<BasisAmount>100.00</BasisAmount><CalculationPercent>10</CalculationPercent></SpecifiedTradeAllowanceCharge>"
        "<SpecifiedTradeAllowanceCharge><ActualAmount>1.00</ActualAmount></SpecifiedTradeAllowanceCharge>"
        "<SpecifiedTradeAllowanceCharge><ChargeIndicator><Indicator>1</Indicator></ChargeIndicator><ActualAmount>2.00</"
        "ActualAmount></SpecifiedTradeAllowanceCharge>"
        "<SpecifiedLogisticsServiceCharge><Description>Versand</Description><AppliedAmount>4.90</AppliedAmount>"
        "<AppliedTradeTax><CategoryCode>S</CategoryCode><%1>19</%1></AppliedTradeTax></"
        "SpecifiedLogisticsServiceCharge>");
    const Document cii
        = ciiDocument(QStringLiteral("<ApplicableHeaderTradeSettlement>%1</ApplicableHeaderTradeSettlement>")
                          .arg(settlement.arg(u"RateApplicablePercent"_qs)));
    // The values true and 1 both mean a charge. An entry without an indicator counts as an
    // allowance, so the amount 1.00 ends up there. The logistics charge is not read under CII.
    ASSERT_EQ(cii.charges.size(), 2);
    ASSERT_EQ(cii.allowances.size(), 2);
    EXPECT_EQ(text(cii.charges[0].amount), u"5.00");
    EXPECT_EQ(text(cii.charges[0].vatRate), u"19");
    EXPECT_EQ(cii.charges[0].vatCategory, u"S");
    EXPECT_EQ(cii.charges[0].reason, u"Fracht");
    EXPECT_EQ(cii.charges[0].reasonCode, u"FC");
    EXPECT_EQ(text(cii.charges[1].amount), u"2.00");
    EXPECT_EQ(text(cii.allowances[0].amount), u"10.00");
    EXPECT_EQ(text(cii.allowances[0].baseAmount), u"100.00");
    EXPECT_EQ(text(cii.allowances[0].percent), u"10");
    EXPECT_EQ(text(cii.allowances[1].amount), u"1.00");

    const Document zugferd1
        = ciiDocument(QStringLiteral("<ApplicableSupplyChainTradeSettlement>%1</ApplicableSupplyChainTradeSettlement>")
                          .arg(settlement.arg(u"ApplicablePercent"_qs)),
            QString(), true);
    // In ZUGFeRD 1 the logistics charge is added after the two ordinary charges, so the positions
    // of those do not change.
    ASSERT_EQ(zugferd1.charges.size(), 3);
    EXPECT_EQ(text(zugferd1.charges[2].amount), u"4.90");
    // A logistics charge has no reason element, so its description takes that place. It has no
    // indicator either, so the charge flag checked below has to be set by the mapper.
    EXPECT_EQ(zugferd1.charges[2].reason, u"Versand");
    EXPECT_EQ(text(zugferd1.charges[2].vatRate), u"19");
    EXPECT_TRUE(zugferd1.charges[2].isCharge);
}

TEST(CIIMapperTest, VATBreakdownTaxPointAndTotals)
{
    // Four tax entries: a complete one, an exempt one with a tax point date, an empty one, and one
    // with only a later date. The tax total appears twice, in invoice and in tax currency.
    const Document document = ciiDocument(QStringLiteral(
        "<ApplicableHeaderTradeSettlement><InvoiceCurrencyCode>EUR</InvoiceCurrencyCode><TaxCurrencyCode>GBP</"
        "TaxCurrencyCode>"
        "<ApplicableTradeTax><CalculatedAmount>19.00</CalculatedAmount><TypeCode>VAT</TypeCode><BasisAmount>100.00</"
        "BasisAmount>"
        "<CategoryCode>S</CategoryCode><DueDateTypeCode>5</DueDateTypeCode><RateApplicablePercent>19</"
        "RateApplicablePercent></ApplicableTradeTax>"
        "<ApplicableTradeTax><CalculatedAmount>0</CalculatedAmount><ExemptionReason>Steuerfrei</ExemptionReason>"
        "<ExemptionReasonCode>VATEX-EU-132</ExemptionReasonCode><TaxPointDate><DateString>20240131</DateString></"
        "TaxPointDate>"
        "<DueDateTypeCode>29</DueDateTypeCode></ApplicableTradeTax><ApplicableTradeTax/>"
        "<ApplicableTradeTax><TaxPointDate><DateString>20240229</DateString></TaxPointDate></ApplicableTradeTax>"
        "<SpecifiedTradeSettlementHeaderMonetarySummation><LineTotalAmount>100.00</"
        "LineTotalAmount><ChargeTotalAmount>0.00</ChargeTotalAmount>"
        "<AllowanceTotalAmount>0.00</AllowanceTotalAmount><TaxBasisTotalAmount>100.00</TaxBasisTotalAmount>"
        "<TaxTotalAmount currencyID=\"EUR\">19.00</TaxTotalAmount><TaxTotalAmount "
        "currencyID=\"GBP\">4.75</TaxTotalAmount>"
        "<GrandTotalAmount>119.00</GrandTotalAmount><TotalPrepaidAmount>10</TotalPrepaidAmount><RoundingAmount>0.01</"
        "RoundingAmount>"
        "<DuePayableAmount>1,190.00</DuePayableAmount></SpecifiedTradeSettlementHeaderMonetarySummation></"
        "ApplicableHeaderTradeSettlement>"));
    // The empty entry is kept too, so the positions in the result match those in the source.
    ASSERT_EQ(document.vatBreakdown.size(), 4);
    EXPECT_EQ(text(document.vatBreakdown[0].taxAmount), u"19.00");
    EXPECT_EQ(text(document.vatBreakdown[0].basisAmount), u"100.00");
    EXPECT_EQ(document.vatBreakdown[0].categoryCode, u"S");
    EXPECT_EQ(text(document.vatBreakdown[0].rate), u"19");
    EXPECT_EQ(document.vatBreakdown[0].taxTypeCode, u"VAT");
    EXPECT_EQ(document.vatBreakdown[1].exemptionReason, u"Steuerfrei");
    EXPECT_EQ(document.vatBreakdown[1].exemptionReasonCode, u"VATEX-EU-132");
    // The first tax point date found is used; the later one of 29 February in the last entry does
    // not replace it.
    EXPECT_EQ(document.taxPointDate, QDate(2024, 1, 31));
    // The code comes from the second entry, the one that also gave the date, and not the 5 of the
    // first entry.
    EXPECT_EQ(document.taxPointDateCode, u"29");
    const auto& totals = document.totals;
    EXPECT_EQ(text(totals.lineTotal), u"100.00");
    EXPECT_EQ(text(totals.chargeTotal), u"0.00");
    EXPECT_EQ(text(totals.allowanceTotal), u"0.00");
    EXPECT_EQ(text(totals.netTotal), u"100.00");
    // The two tax totals are told apart by their currency attribute: EUR matches the invoice
    // currency and GBP the tax currency.
    EXPECT_EQ(text(totals.vatTotal), u"19.00");
    EXPECT_EQ(totals.vatTotalCurrency, u"EUR");
    EXPECT_EQ(text(totals.vatTotalInTaxCurrency), u"4.75");
    EXPECT_EQ(text(totals.grossTotal), u"119.00");
    // Amounts keep the decimals they were written with, so 10 does not become 10.00, just as 0.00
    // above stays as it is.
    EXPECT_EQ(text(totals.prepaid), u"10");
    EXPECT_EQ(text(totals.roundingAmount), u"0.01");
    // A grouping comma makes the amount unreadable. It is left out and not guessed, since 1,190.00
    // could otherwise end up as 1 or 1190.
    EXPECT_FALSE(totals.due);
}

TEST(CIIMapperTest, AgreementReferencesAndAttachments)
{
    const QByteArray pdf("%PDF-1.4 Anlage");
    QString base64 = QString::fromLatin1(pdf.toBase64());
    // Breaks the encoded text after eight characters, as indented XML does. Decoding has to skip
    // the white space to give back the same bytes.
    base64.insert(8, u"\n        "_qs);
    // The first placeholder takes the encoded file. The second adds a further reference after all
    // the others, which the test uses later to show the effect of order. The type codes decide
    // where a reference goes: 50 is the tender and 130 the invoiced object.
    const QString agreement = QStringLiteral(
        "<ApplicableHeaderTradeAgreement><BuyerReference>04011000-12345-06</BuyerReference>"
        "<SellerOrderReferencedDocument><IssuerAssignedID>SO-1</IssuerAssignedID></SellerOrderReferencedDocument>"
        "<BuyerOrderReferencedDocument><IssuerAssignedID>PO-1</IssuerAssignedID></BuyerOrderReferencedDocument>"
        "<ContractReferencedDocument><IssuerAssignedID>C-1</IssuerAssignedID></ContractReferencedDocument>"
        "<AdditionalReferencedDocument><IssuerAssignedID>T-7</IssuerAssignedID><TypeCode>50</TypeCode></"
        "AdditionalReferencedDocument>"
        "<AdditionalReferencedDocument><IssuerAssignedID>OBJ-1</IssuerAssignedID><TypeCode>130</TypeCode></"
        "AdditionalReferencedDocument>"
        "<AdditionalReferencedDocument><IssuerAssignedID>A-1</IssuerAssignedID><TypeCode>916</"
        "TypeCode><Name>Stundenzettel</Name>"
        "<AttachmentBinaryObject mimeCode=\"application/pdf\" "
        "filename=\"a.pdf\">%1</AttachmentBinaryObject></AdditionalReferencedDocument>"
        "<AdditionalReferencedDocument><Name>Nur Beschreibung</Name></AdditionalReferencedDocument>"
        "<AdditionalReferencedDocument><URIID>https://example.com/a</URIID></AdditionalReferencedDocument>"
        "<AdditionalReferencedDocument><IssuerAssignedID>B-1</IssuerAssignedID><AttachmentBinaryObject>QUJDR</"
        "AttachmentBinaryObject></AdditionalReferencedDocument>"
        "%2<SpecifiedProcuringProject><ID>P-1</ID><Name>Projekt</Name></SpecifiedProcuringProject></"
        "ApplicableHeaderTradeAgreement>");
    const Document document = ciiDocument(agreement.arg(base64, QString()));
    EXPECT_EQ(document.buyerReference, u"04011000-12345-06");
    EXPECT_EQ(document.salesOrderReference, u"SO-1");
    EXPECT_EQ(document.orderReference, u"PO-1");
    EXPECT_EQ(document.contractReference, u"C-1");
    // The project's identifier is preferred; its name is used only when there is none, as a later
    // check shows.
    EXPECT_EQ(document.projectReference, u"P-1");
    EXPECT_EQ(document.tenderReference, u"T-7");
    EXPECT_EQ(document.invoicedObjectID, u"OBJ-1");
    // Two of the six references went to the tender and the invoiced object. Of the other four, the
    // one with nothing but a name is dropped, since it has no number, address or file to refer to.
    ASSERT_EQ(document.attachments.size(), 3);
    EXPECT_EQ(document.attachments[0].documentID, u"A-1");
    EXPECT_EQ(document.attachments[0].description, u"Stundenzettel");
    EXPECT_EQ(document.attachments[0].data, pdf);
    EXPECT_EQ(document.attachments[0].mimeCode, u"application/pdf");
    EXPECT_EQ(document.attachments[0].fileName, u"a.pdf");
    // An address is enough for an attachment, even with neither a number nor embedded data.
    EXPECT_EQ(document.attachments[1].externalURL, u"https://example.com/a");
    EXPECT_FALSE(document.attachments[1].documentID);
    EXPECT_EQ(document.attachments[2].documentID, u"B-1");
    // Five characters cannot be a whole base64 text, so no partial data is returned. The
    // attachment itself stays in the list because of its number.
    EXPECT_FALSE(document.attachments[2].data);

    // A later tender reference without an identifier clears the earlier one.
    const Document cleared = ciiDocument(agreement.arg(
        base64, u"<AdditionalReferencedDocument><TypeCode>50</TypeCode></AdditionalReferencedDocument>"_qs));
    EXPECT_FALSE(cleared.tenderReference);
    EXPECT_EQ(
        ciiDocument(QStringLiteral("<ApplicableHeaderTradeAgreement><SpecifiedProcuringProject><Name>Projekt</Name>"
                                   "</SpecifiedProcuringProject></ApplicableHeaderTradeAgreement>"))
            .projectReference,
        u"Projekt");

    // In ZUGFeRD 1 the codes 50 and 130 are attachments, and OI references preceding invoices.
    const Document zugferd1
        = ciiDocument(QStringLiteral("<ApplicableSupplyChainTradeAgreement><AdditionalReferencedDocument><ID>T-7</"
                                     "ID><TypeCode>50</TypeCode></AdditionalReferencedDocument>"
                                     "<AdditionalReferencedDocument><ID>R-0</ID><TypeCode>OI</"
                                     "TypeCode><IssueDateTime><DateTimeString format=\"102\">20231201"
                                     "</DateTimeString></IssueDateTime></AdditionalReferencedDocument>"
                                     "<BuyerOrderReferencedDocument><ID>PO-9</ID></BuyerOrderReferencedDocument></"
                                     "ApplicableSupplyChainTradeAgreement>"
                                     "<ApplicableSupplyChainTradeSettlement><InvoiceReferencedDocument><"
                                     "IssuerAssignedID>R-1</IssuerAssignedID></InvoiceReferencedDocument>"
                                     "<InvoiceReferencedDocument><ID>R-2</ID></InvoiceReferencedDocument></"
                                     "ApplicableSupplyChainTradeSettlement>"),
            QString(), true);
    EXPECT_FALSE(zugferd1.tenderReference);
    // Only the reference with code 50 becomes an attachment; the one with code OI must not show up
    // in both lists.
    ASSERT_EQ(zugferd1.attachments.size(), 1);
    EXPECT_EQ(zugferd1.attachments[0].documentID, u"T-7");
    EXPECT_EQ(zugferd1.orderReference, u"PO-9");
    // The reference with code OI from the agreement comes first, followed by R-1 from the
    // settlement. R-2 is not taken over.
    ASSERT_EQ(zugferd1.precedingInvoices.size(), 2);
    EXPECT_EQ(zugferd1.precedingInvoices[0].number, u"R-0");
    EXPECT_EQ(zugferd1.precedingInvoices[0].issueDate, QDate(2023, 12, 1));
    EXPECT_EQ(zugferd1.precedingInvoices[1].number, u"R-1");
}

TEST(CIIMapperTest, PaymentTermsDueDateAndPeriod)
{
    // The first due date is only a year, the second terms have a blank text, and only the third
    // are complete. The second invoice reference has a date but no number.
    const Document document = ciiDocument(QStringLiteral(
        "<ApplicableHeaderTradeSettlement><SpecifiedTradePaymentTerms><Description>A</Description>"
        "<DueDateDateTime><DateTimeString "
        "format=\"102\">2024</DateTimeString></DueDateDateTime></SpecifiedTradePaymentTerms>"
        "<SpecifiedTradePaymentTerms><Description> </Description></SpecifiedTradePaymentTerms>"
        "<SpecifiedTradePaymentTerms><Description>B</Description><DueDateDateTime><DateTimeString "
        "format=\"102\">20240215"
        "</DateTimeString></DueDateDateTime></SpecifiedTradePaymentTerms>"
        "<BillingSpecifiedPeriod><EndDateTime><DateTimeString "
        "format=\"102\">20240131</DateTimeString></EndDateTime></BillingSpecifiedPeriod>"
        "<ReceivableSpecifiedTradeAccountingAccount><ID>4711</ID></ReceivableSpecifiedTradeAccountingAccount>"
        "<InvoiceReferencedDocument><IssuerAssignedID>R-0</IssuerAssignedID><FormattedIssueDateTime><DateTimeString "
        "format=\"102\">"
        "20231130</DateTimeString></FormattedIssueDateTime></InvoiceReferencedDocument>"
        "<InvoiceReferencedDocument><FormattedIssueDateTime><DateTimeString format=\"102\">20231130</DateTimeString>"
        "</FormattedIssueDateTime></InvoiceReferencedDocument></ApplicableHeaderTradeSettlement>"));
    // The texts of all terms are joined with a line break. The blank one is skipped and leaves no
    // empty line between A and B.
    EXPECT_EQ(document.paymentTermsText, u"A\nB");
    // The incomplete date does not end the search; the next terms with a readable date supply it.
    EXPECT_EQ(document.dueDate, QDate(2024, 2, 15));
    ASSERT_TRUE(document.billingPeriod);
    // A period with only one end known is kept, with the other end unset.
    EXPECT_FALSE(document.billingPeriod->start);
    EXPECT_EQ(document.billingPeriod->end, QDate(2024, 1, 31));
    EXPECT_EQ(document.accountingCost, u"4711");
    // A preceding invoice without a number is dropped, even though its date could be read.
    ASSERT_EQ(document.precedingInvoices.size(), 1);
    EXPECT_EQ(document.precedingInvoices[0].issueDate, QDate(2023, 11, 30));
    // An empty period element gives no period, so a set value means that at least one date was
    // found.
    EXPECT_FALSE(ciiDocument(
        QStringLiteral("<ApplicableHeaderTradeSettlement><BillingSpecifiedPeriod/></ApplicableHeaderTradeSettlement>"))
                     .billingPeriod);
}

TEST(CIIMapperTest, LineFields)
{
    // The first line fills nearly each field and mixes in blank, repeated or unreadable values;
    // the second has nothing but an object reference.
    const Document document = ciiDocument(QStringLiteral(
        "<IncludedSupplyChainTradeLineItem><AssociatedDocumentLineDocument><LineID>1</LineID>"
        "<IncludedNote><Content>Erste</Content></IncludedNote><IncludedNote><Content>Zweite</Content></IncludedNote></"
        "AssociatedDocumentLineDocument>"
        "<SpecifiedTradeProduct><GlobalID schemeID=\"0160\">4012345</GlobalID><SellerAssignedID>S-1</SellerAssignedID>"
        "<BuyerAssignedID>B-1</BuyerAssignedID><Name>Schraube\n  M8</Name><Description>verzinkt</Description>"
        "<ApplicableProductCharacteristic><Description>Farbe</Description><Value>grau</Value></"
        "ApplicableProductCharacteristic>"
        "<ApplicableProductCharacteristic><Description>Länge</Description><Value> "
        "</Value></ApplicableProductCharacteristic>"
        "<DesignatedProductClassification><ClassCode listID=\"TST\">123</ClassCode></DesignatedProductClassification>"
        "<DesignatedProductClassification><ClassCode> </ClassCode></DesignatedProductClassification>"
        "<OriginTradeCountry><ID>DE</ID></OriginTradeCountry></SpecifiedTradeProduct>"
        "<SpecifiedLineTradeAgreement><BuyerOrderReferencedDocument><LineID>7</LineID></BuyerOrderReferencedDocument>"
        "<GrossPriceProductTradePrice><ChargeAmount>12.00</ChargeAmount><BasisQuantity "
        "unitCode=\"H87\">5</BasisQuantity>"
        "<AppliedTradeAllowanceCharge><ActualAmount>2.00</ActualAmount></AppliedTradeAllowanceCharge></"
        "GrossPriceProductTradePrice>"
        "<NetPriceProductTradePrice><ChargeAmount>10.00</ChargeAmount><BasisQuantity "
        "unitCode=\"C62\">100</BasisQuantity>"
        "</NetPriceProductTradePrice></SpecifiedLineTradeAgreement>"
        "<SpecifiedLineTradeDelivery><BilledQuantity unitCode=\"C62\">3,5</BilledQuantity></SpecifiedLineTradeDelivery>"
        "<SpecifiedLineTradeSettlement><ApplicableTradeTax><CategoryCode>S</CategoryCode><RateApplicablePercent>19.00</"
        "RateApplicablePercent>"
        "</ApplicableTradeTax><ApplicableTradeTax><CategoryCode>Z</CategoryCode></ApplicableTradeTax>"
        "<BillingSpecifiedPeriod><StartDateTime><DateTimeString "
        "format=\"102\">20240101</DateTimeString></StartDateTime></BillingSpecifiedPeriod>"
        "<SpecifiedTradeAllowanceCharge><ChargeIndicator><Indicator>false</Indicator></"
        "ChargeIndicator><ActualAmount>5.00</ActualAmount></SpecifiedTradeAllowanceCharge>"
        "<SpecifiedTradeAllowanceCharge><ChargeIndicator><Indicator>true</Indicator></"
        "ChargeIndicator><ActualAmount>1.00</ActualAmount></SpecifiedTradeAllowanceCharge>"
        "<AdditionalReferencedDocument schemeID=\"AUN\"><IssuerAssignedID "
        "schemeID=\"X\">O-7</IssuerAssignedID><TypeCode>130</TypeCode></AdditionalReferencedDocument>"
        "<ReceivableSpecifiedTradeAccountingAccount><ID>4400</ID></ReceivableSpecifiedTradeAccountingAccount>"
        "<SpecifiedTradeSettlementLineMonetarySummation><LineTotalAmount>26.00</LineTotalAmount></"
        "SpecifiedTradeSettlementLineMonetarySummation>"
        "</SpecifiedLineTradeSettlement></IncludedSupplyChainTradeLineItem>"
        "<IncludedSupplyChainTradeLineItem><SpecifiedLineTradeSettlement><AdditionalReferencedDocument><"
        "IssuerAssignedID schemeID=\"X\">O-8"
        "</IssuerAssignedID></AdditionalReferencedDocument></SpecifiedLineTradeSettlement></"
        "IncludedSupplyChainTradeLineItem>"));
    ASSERT_EQ(document.lines.size(), 2);
    // A reference into the document above, valid as long as that document lives and its line list
    // is not changed.
    const auto& line = document.lines[0];
    EXPECT_EQ(line.lineID, u"1");
    // Only the first note of a line is used, whereas the header collects all of its notes.
    EXPECT_EQ(line.note, u"Erste");
    // The line break in the item name stays, unlike in a party name.
    EXPECT_EQ(line.item.name, u"Schraube\n  M8");
    EXPECT_EQ(line.item.description, u"verzinkt");
    EXPECT_EQ(line.item.sellerAssignedID, u"S-1");
    EXPECT_EQ(line.item.buyerAssignedID, u"B-1");
    EXPECT_EQ(line.item.standardID->value, u"4012345");
    EXPECT_EQ(line.item.standardID->schemeID, u"0160");
    EXPECT_EQ(line.item.originCountryCode, u"DE");
    // A classification with a blank code is dropped, and so is the attribute with a blank value
    // below it.
    ASSERT_EQ(line.item.classifications.size(), 1);
    EXPECT_EQ(line.item.classifications[0].schemeID, u"TST");
    ASSERT_EQ(line.item.attributes.size(), 1);
    EXPECT_EQ(line.item.attributes[0].name, u"Farbe");
    EXPECT_EQ(line.orderLineReference, u"7");
    EXPECT_EQ(text(line.price.grossPrice), u"12.00");
    // The discount is read from the allowance inside the gross price and not worked out from the
    // two prices, though 12.00 less 2.00 does match the net price here.
    EXPECT_EQ(text(line.price.priceDiscount), u"2.00");
    EXPECT_EQ(text(line.price.netPrice), u"10.00");
    // Both prices state a base quantity. The 100 of the net price is used together with its own
    // unit, not the 5 of the gross price.
    EXPECT_EQ(text(line.price.baseQuantity), u"100");
    EXPECT_EQ(line.price.baseQuantityUnit, u"C62");
    // A decimal comma is not accepted, so 3,5 gives no quantity. The unit is read separately and
    // survives.
    EXPECT_FALSE(line.quantity);
    EXPECT_EQ(line.unitCode, u"C62");
    // The first tax entry supplies the category and the rate; the second, with Z, is ignored.
    EXPECT_EQ(line.vat.categoryCode, u"S");
    EXPECT_EQ(text(line.vat.rate), u"19.00");
    EXPECT_EQ(line.period->start, QDate(2024, 1, 1));
    ASSERT_EQ(line.allowances.size(), 1);
    EXPECT_EQ(text(line.allowances[0].amount), u"5.00");
    ASSERT_EQ(line.charges.size(), 1);
    EXPECT_EQ(line.objectID->value, u"O-7");
    // The scheme is taken from the reference element itself. The X on the inner identifier is not
    // used, as the second line also shows: there it is the only scheme, and the result has none.
    EXPECT_EQ(line.objectID->schemeID, u"AUN");
    EXPECT_EQ(line.accountingCost, u"4400");
    // The total is taken as written and not calculated, so it is there even though the quantity
    // could not be read.
    EXPECT_EQ(text(line.lineTotal), u"26.00");
    // No type code is needed here; a reference in a line's settlement without one still counts as
    // the invoiced object.
    EXPECT_EQ(document.lines[1].objectID->value, u"O-8");
    EXPECT_FALSE(document.lines[1].objectID->schemeID);
    // A line without a product element still has an item, just with empty fields, so the item can
    // be read without a check.
    EXPECT_FALSE(document.lines[1].item.name);
    EXPECT_TRUE(document.lines[1].item.classifications.isEmpty());
}

} // namespace
