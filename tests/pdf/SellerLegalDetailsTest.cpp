// The seller's legal details of German and Dutch companies and the texts made from them.
#include "PDFTestSupport.h"

#include "pdf/blocks/SellerLegalDetails.h"

#include <QJsonObject>

#include <gtest/gtest.h>

// Checks what SellerLegalDetails derives from a company: the legal form recognised in its name,
// the footer entries, the suffix for the name and the stored JSON form. The tests on names and on
// JSON work on plain values. The tests built on this fixture change the company supplied by the
// base class and then ask for the details again, since a result reflects the company at the time
// of the call. Values a test does not set, such as the manager Anna Sommer, come from that base
// class. Footer entries carry a plain text and a layout text, which differ in their no-break
// spaces but not in length.
class SellerLegalDetailsTest : public PDFCompanyTest
{
};

// The comparison ignores letter case, dots and blanks, so "g.m.b.h." counts as GmbH, but the form
// has to start at a word boundary: a blank, a comma or the start of the name. "MusterGmbH"
// therefore fails, and "Bau & Co. KG" fails because the GmbH part of the longer form is missing.
TEST(SellerLegalDetailsNameTest, LegalFormAtTheEndOfTheName)
{
    struct Case
    {
        const char16_t* name;
        const char16_t* form;
        bool endsWith;
    };
    const Case cases[] = {
        { u"Muster GmbH", u"GmbH", true },
        { u"Muster g.m.b.h.", u"GmbH", true },
        { u"Muster,GmbH", u"GmbH", true },
        { u"Muster GmbH.", u"GmbH", true },
        { u"GmbH", u"GmbH", true },
        { u"  gmbh  ", u"GmbH", true },
        { u"MusterGmbH", u"GmbH", false },
        { u"Muster AG", u"GmbH", false },
        { u"Bau & Co. KG", u"GmbH & Co. KG", false },
        { u"Bau GmbH & Co. KG", u"GmbH & Co. KG", true },
        { u"Bau GmbH &Co.KG", u"GmbH & Co. KG", true },
        { u"BauGmbH & Co. KG", u"GmbH & Co. KG", false },
        { u"Muster", u"", false },
        { u"Muster B.V.", u"B.V.", true },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SellerLegalDetails::nameEndsWith(QString::fromUtf16(c.name), QString::fromUtf16(c.form)), c.endsWith)
            << qPrintable(QString::fromUtf16(c.name));
    }
}

// Blanks inside the legal form become no-break spaces one for one, so a line break position found
// in the layout text is valid in the plain text too. The blank before the form stays ordinary, as
// in "Start UG", and remains a place to break.
TEST(SellerLegalDetailsNameTest, NonBreakingNamesKeepTheirLength)
{
    const QString names[]
        = { u"Bau GmbH & Co. KG"_qs, u"Start UG (haftungsbeschränkt)"_qs, u"Hans Meier e. K."_qs, u"Bau & Co KG"_qs };
    const QString expected[] = { u"Bau GmbH\u00A0&\u00A0Co.\u00A0KG"_qs, u"Start UG\u00A0(haftungsbeschränkt)"_qs,
        u"Hans Meier e.\u00A0K."_qs, u"Bau\u00A0&\u00A0Co\u00A0KG"_qs };
    // The bound has to match the length of both arrays, which are paired by index.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(SellerLegalDetails::nonBreakingCompanyName(names[i]), expected[i]);
        EXPECT_EQ(SellerLegalDetails::nonBreakingCompanyName(names[i]).size(), names[i].size());
    }
    // Semicolons, commas and line breaks all separate names. Empty entries between two separators
    // are dropped and runs of blanks shrink to one, so ";; " and " ,, " each end up as a single ",
    // ".
    EXPECT_EQ(SellerLegalDetails::cleanedNameList(u" Anna  Sommer;; Ben\nKarl ,, Doris\r\n  Eck "_qs),
        u"Anna Sommer, Ben, Karl, Doris, Eck"_qs);
    // Qt treats a null and an empty QString as equal, so this accepts either.
    EXPECT_EQ(SellerLegalDetails::cleanedNameList(std::nullopt), QString());
}

TEST_F(SellerLegalDetailsTest, GermanGmbHNamesItsManagementAndRegister)
{
    company->setFurtherManagers(u"Ben Berg, Carla Clausen"_qs);
    company->setSupervisoryBoardChair(u"Dora Dahl"_qs);
    company->setRegisteredSeat(u"Potsdam"_qs);
    const SellerLegalDetails details = SellerLegalDetails::of(*company);
    EXPECT_EQ(details.disclosure, u"managingDirectors"_qs);
    EXPECT_EQ(details.legalForm, u"GmbH"_qs);
    EXPECT_EQ(details.registeredSeat, u"Potsdam"_qs);
    // The court and number are not set in this test; they are the base fixture's values, joined
    // with a comma.
    EXPECT_EQ(details.registerText, u"Amtsgericht Charlottenburg, HRB 123456 B"_qs);
    EXPECT_FALSE(details.kvkNumber.has_value());

    const QList<PDFFooterEntry> entries = details.legalEntries(DocumentLanguage::german);
    // The entry count is asserted because at() must not be called with an index outside the list.
    // The seat is not among these entries; it has its own accessor, seatEntry.
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries.at(0).text, u"Geschäftsführung: Anna Sommer, Ben Berg, Carla Clausen"_qs);
    // Names do not break inside; the list may break after each comma.
    EXPECT_EQ(entries.at(0).layoutText, u"Geschäftsführung: Anna\u00A0Sommer, Ben\u00A0Berg, Carla\u00A0Clausen"_qs);
    EXPECT_EQ(entries.at(1).text, u"Aufsichtsratsvorsitz: Dora Dahl"_qs);
    EXPECT_EQ(details.seatEntry(DocumentLanguage::german)->text, u"Sitz: Potsdam"_qs);
    // The one-line form joins the same parts with semicolons in a fixed order: form, seat,
    // register, management, board chair.
    EXPECT_EQ(details.legalFormLine(),
        u"Rechtsform: GmbH; Sitz: Potsdam; Amtsgericht Charlottenburg, HRB 123456 B; "
        u"Geschäftsführung: Anna Sommer, Ben Berg, Carla Clausen; "
        u"Aufsichtsratsvorsitz: Dora Dahl"_qs);

    // A seat equal to the city apart from letter case is no seat line.
    company->setRegisteredSeat(u" berlin "_qs);
    EXPECT_FALSE(SellerLegalDetails::of(*company).registeredSeat.has_value());
}

// With the owner as the sole board member there is nobody to chair, so the flag has no effect
// until a further member is named. value(0) gives a default entry for an empty list, which turns a
// missing line into a failed comparison.
TEST_F(SellerLegalDetailsTest, ExecutiveBoardChairSuffixOnlyWithFurtherMembers)
{
    company->setLegalFormID(u"ag"_qs);
    company->setOwnerChairsBoard(true);
    EXPECT_EQ(SellerLegalDetails::of(*company).legalEntries(DocumentLanguage::german).value(0).text,
        u"Vorstand: Anna Sommer"_qs);
    company->setFurtherManagers(u"Ben Berg"_qs);
    EXPECT_EQ(SellerLegalDetails::of(*company).legalEntries(DocumentLanguage::german).value(0).text,
        u"Vorstand: Anna Sommer (Vorsitz), Ben Berg"_qs);
}

// Seat, court and number of the general partner are set first and yield no line by themselves.
// Once the name is there, the partner's line comes first and the management line moves to index 1.
TEST_F(SellerLegalDetailsTest, GeneralPartnerLineNeedsItsName)
{
    company->setLegalFormID(u"gmbhcokg"_qs);
    company->setCompanyName(u"Bau Sommer"_qs);
    company->setGeneralPartnerSeat(u"Berlin"_qs);
    company->setGeneralPartnerRegisterCourt(u"AG Charlottenburg"_qs);
    company->setGeneralPartnerRegisterNumber(u"HRB 1"_qs);
    QList<PDFFooterEntry> entries = SellerLegalDetails::of(*company).legalEntries(DocumentLanguage::german);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries.at(0).text, u"Geschäftsführung: Anna Sommer"_qs);

    company->setGeneralPartnerName(u"Bau Verwaltungs GmbH"_qs);
    entries = SellerLegalDetails::of(*company).legalEntries(DocumentLanguage::german);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries.at(0).text,
        u"Persönlich haftende Gesellschafterin: Bau Verwaltungs GmbH, Sitz Berlin, AG Charlottenburg, HRB 1"_qs);
    EXPECT_EQ(entries.at(0).layoutText.size(), entries.at(0).text.size());
    EXPECT_TRUE(entries.at(0).layoutText.contains(u"HRB\u00A01"_qs));
}

// A suffix is offered when the name does not already end with the legal form. It uses the same
// matching as nameEndsWith: "G.m.b.H." suffices, while "SonnenscheinGmbH" has no word boundary and
// still gets the suffix.
TEST_F(SellerLegalDetailsTest, LegalFormSuffixRules)
{
    company->setCompanyName(u"Sonnenschein G.m.b.H."_qs);
    EXPECT_FALSE(SellerLegalDetails::legalFormSuffix(*company).has_value());
    company->setCompanyName(u"SonnenscheinGmbH"_qs);
    EXPECT_EQ(SellerLegalDetails::legalFormSuffix(*company)->text, u"GmbH"_qs);
    company->setLegalFormID(u"einzelunternehmen"_qs);
    EXPECT_FALSE(SellerLegalDetails::legalFormSuffix(*company).has_value());
    company->setLegalFormID(u"sonstige"_qs);
    EXPECT_FALSE(SellerLegalDetails::legalFormSuffix(*company).has_value());
    // The free-text form is trimmed and marked for parentheses; until it is set, "sonstige" yields
    // no suffix.
    company->setLegalFormCustom(u" eG "_qs);
    const auto custom = SellerLegalDetails::legalFormSuffix(*company);
    ASSERT_TRUE(custom.has_value());
    EXPECT_EQ(custom->text, u"eG"_qs);
    EXPECT_TRUE(custom->parenthesized);
    // A sole proprietorship has no disclosure: a supervisory board chair is not printed.
    company->setLegalFormID(u"einzelunternehmen"_qs);
    company->setSupervisoryBoardChair(u"Dora Dahl"_qs);
    EXPECT_TRUE(SellerLegalDetails::of(*company).legalEntries(DocumentLanguage::german).isEmpty());
}

// For a Dutch company with the form bv an empty seat falls back to the city, whereas a German seat
// equal to the city is dropped. The country code is accepted in lower case.
TEST_F(SellerLegalDetailsTest, DutchDetails)
{
    company->setCountry(u"nl"_qs);
    company->setLegalFormID(u"bv"_qs);
    company->setCity(u"Utrecht"_qs);
    company->setRegisteredSeat(QString());
    company->setRegisterNumber(u"KvK-nr. 1234.5678"_qs);
    SellerLegalDetails details = SellerLegalDetails::of(*company);
    EXPECT_EQ(details.registeredSeat, u"Utrecht"_qs);
    EXPECT_EQ(details.kvkNumber, u"12345678"_qs);
    EXPECT_EQ(details.registerText, u"KvK 12345678"_qs);
    EXPECT_FALSE(details.disclosure.has_value());

    // Nine digits do not make a KvK number, so kvkNumber stays empty, but the register text still
    // prints them. The sole proprietorship also loses the seat that the bv took from its city.
    company->setRegisterNumber(u"123456789"_qs);
    company->setLegalFormID(u"einzelunternehmen"_qs);
    details = SellerLegalDetails::of(*company);
    EXPECT_FALSE(details.kvkNumber.has_value());
    EXPECT_EQ(details.registerText, u"KvK 123456789"_qs);
    EXPECT_FALSE(details.registeredSeat.has_value());

    // A country without rules here gives details equal to a default-constructed object, whose
    // legal form line is absent rather than empty.
    company->setCountry(u"AT"_qs);
    EXPECT_EQ(SellerLegalDetails::of(*company), SellerLegalDetails {});
    EXPECT_FALSE(SellerLegalDetails {}.legalFormLine().has_value());
}

// Unset members leave no key in the object, so one number gives exactly one key. Note that
// registerText is stored under "register".
TEST(SellerLegalDetailsStoredFormTest, RoundTripAndWrongTypes)
{
    SellerLegalDetails details;
    details.kvkNumber = u"12345678"_qs;
    const QJsonObject object = details.toJson();
    EXPECT_EQ(object.keys(), QStringList { u"kvkNumber"_qs });
    EXPECT_EQ(SellerLegalDetails::fromJson(object), details);

    details.registerText = u"AG Berlin, HRB 1"_qs;
    details.ownerChairsBoard = false;
    EXPECT_EQ(details.toJson().value(u"register"_qs).toString(), u"AG Berlin, HRB 1"_qs);
    EXPECT_EQ(SellerLegalDetails::fromJson(details.toJson()), details);
    // A known key holding the wrong type rejects the whole object, while an unknown key is ignored
    // and leaves the defaults.
    EXPECT_FALSE(SellerLegalDetails::fromJson(QJsonObject { { u"owner"_qs, 3 } }).has_value());
    EXPECT_FALSE(SellerLegalDetails::fromJson(QJsonObject { { u"ownerChairsBoard"_qs, u"ja"_qs } }).has_value());
    EXPECT_EQ(SellerLegalDetails::fromJson(QJsonObject { { u"other"_qs, 3 } }), SellerLegalDetails {});
}
