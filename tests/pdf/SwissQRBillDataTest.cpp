// Which invoices and reminders of a Swiss company carry a QR bill, and how its payload is filled
// from the company, the invoice, its client and the reminder.
#include "StoreTestSupport.h"
#include "SwissQRTestSupport.h"

#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "model/Invoice.h"
#include "model/InvoiceLineItem.h"
#include "model/InvoicePayment.h"
#include "model/Reminder.h"
#include "pdf/blocks/SwissQRBillData.h"
#include "pdf/blocks/SwissQRPayload.h"
#include "store/Date.h"

#include <QDate>
#include <QTime>
#include <QTimeZone>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

// Builds companies, clients, invoices and reminders in a test store and checks the payload that
// SwissQRBillData and SwissQRPayload make of them. A result has three outcomes that the tests keep
// apart: a bill, no bill because the document needs none, and a failure with a reason. The fixture
// supplies a complete Swiss company, and a test changes the one detail it is about before asking
// for the bill. Smaller tests cover the reference's check digit and digest digits, the address
// splits and the label language. Dates are set to local noon, which keeps them clear of the day
// boundary.
Date qrDay(int year, int month, int dayOfMonth)
{
    return Date::fromDateTime(QDateTime(QDate(year, month, dayOfMonth), QTime(12, 0), QTimeZone::systemTimeZone()));
}

// Each test gets a fresh fixture object with its own company, so changes to the company do not
// reach the next test. Within one test they persist, which is why later steps put values back.
class SwissQRBill : public StoreTest
{
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        company = view().insert<CompanyProfile>();
        company->setCompanyName(QStringLiteral("Berg AG"));
        company->setAccountHolder(QStringLiteral("Berg AG"));
        company->setStreet(QStringLiteral("Seestrasse 12b"));
        // The prefix is there on purpose: the payload is expected to carry the bare 8002.
        company->setPostalCode(QStringLiteral("CH-8002"));
        company->setCity(QStringLiteral("Zürich"));
        company->setCountry(QStringLiteral("CH"));
        company->setIban(QStringLiteral("CH93 0076 2011 6238 5295 7"));
        // With both accounts set, the QR-IBAN takes precedence and brings a QR reference with it.
        // Tests that need the ordinary account clear this one.
        company->setQrIban(QStringLiteral("CH44 3199 9123 0008 8901 2"));
    }

    // The country is free text as a user may enter it, either a code such as "CH" or a name such
    // as "Deutschland".
    Client* client(const QString& name, const QString& street, const QString& postalCode, const QString& city,
        const QString& country)
    {
        auto* buyer = view().insert<Client>();
        buyer->setIsCompany(true);
        buyer->setCompanyName(name);
        buyer->setStreet(street);
        buyer->setPostalCode(postalCode);
        buyer->setCity(city);
        buyer->setCountry(country);
        return buyer;
    }

    // A standard invoice over 200 + 8.1 % VAT with the client's address frozen as three lines.
    Invoice* invoice(Client* buyer, const QString& number = QStringLiteral("RE-2026-0042"))
    {
        auto* document = view().insert<Invoice>();
        document->setInvoiceNumber(number);
        document->setInvoiceDate(qrDay(2026, 3, 15));
        document->setDueDate(qrDay(2026, 3, 29));
        document->setLanguageCodeSnapshot(QStringLiteral("de"));
        document->setTaxModeRaw(QStringLiteral("regular"));
        document->setStatusRaw(QStringLiteral("draft"));
        // Without a buyer both the client and the snapshots stay unset; snapshotOnly relies on
        // this and fills in the snapshots itself.
        if (buyer) {
            document->setClient(buyer);
            document->setClientNameSnapshot(buyer->displayName());
            // The text is copied now, so later changes to the client do not alter it. For the Bern
            // client it reads "Stadtwerke Bern", "Bahnhofplatz 1", "3011 Bern" on three lines.
            document->setClientAddressSnapshot(
                buyer->displayName() + u'\n' + buyer->street() + u'\n' + buyer->postalCode() + u' ' + buyer->city());
        }
        auto* item = view().insert<InvoiceLineItem>();
        item->setPosition(1);
        item->setName(QStringLiteral("Beratung"));
        // 2 × 100 = 200 net; the rate is a fraction, so the gross total is 200 × 1.081 = 216.20,
        // the amount the tests below expect.
        item->setQuantity(2);
        item->setUnitPrice(100);
        item->setVatRate(0.081);
        item->setUnit(QStringLiteral("Stunde"));
        item->setItemType(QStringLiteral("standard"));
        item->setInvoice(document);
        return document;
    }

    // An invoice whose payer can be found in the frozen texts alone, since no client is linked.
    Invoice* snapshotOnly(const QString& name, const QString& address)
    {
        Invoice* document = invoice(nullptr);
        document->setClientNameSnapshot(name);
        document->setClientAddressSnapshot(address);
        return document;
    }

    void pay(Invoice* document, double amount)
    {
        auto* payment = view().insert<InvoicePayment>();
        payment->setId(QUuid::createUuid());
        payment->setDate(qrDay(2026, 3, 20));
        payment->setCreatedAt(qrDay(2026, 3, 20));
        payment->setAmount(amount);
        payment->setKindRaw(QStringLiteral("payment"));
        payment->setInvoice(document);
    }

    Client* bernClient()
    {
        return client(QStringLiteral("Stadtwerke Bern"), QStringLiteral("Bahnhofplatz 1"), QStringLiteral("3011"),
            QStringLiteral("Bern"), QStringLiteral("CH"));
    }

    CompanyProfile* company = nullptr;
};

// Reports a missing bill without ending the test and returns an empty payload, so the caller's
// comparisons fail normally instead of reading an absent value. Tests that go on to use the result
// itself need their own ASSERT.
SwissQRPayload payloadOf(const Result<std::optional<SwissQRBillData>, SwissQRBillData::Failure>& result)
{
    EXPECT_TRUE(result.ok());
    EXPECT_TRUE(result.ok() && result.value().has_value());
    return result.ok() && result.value() ? result.value()->payload : SwissQRPayload();
}

} // namespace

TEST_F(SwissQRBill, StandardInvoiceWithQRIBAN)
{
    Invoice* document = invoice(bernClient());
    const auto result = SwissQRBillData::forInvoice(*document, *company);
    const SwissQRPayload payload = payloadOf(result);
    ASSERT_TRUE(result.ok() && result.value());
    EXPECT_EQ(result.value()->language, DocumentLanguage::german);

    EXPECT_EQ(payload.iban, u"CH4431999123000889012"_qs);
    EXPECT_EQ(payload.referenceType, SwissQRPayload::ReferenceType::qrr);
    // Made of three pieces: two digits for the document type (00), the digits of the invoice
    // number padded with zeros to 24 places (…20260042), and the check digit 7. That is 2 + 24 + 1
    // = 27 digits.
    EXPECT_EQ(payload.reference, u"000000000000000000202600427"_qs);
    EXPECT_EQ(payload.creditorName, u"Berg AG"_qs);
    // The single street field "Seestrasse 12b" is split, because the payload has separate fields
    // for street and building number.
    EXPECT_EQ(payload.creditorStreet, u"Seestrasse"_qs);
    EXPECT_EQ(payload.creditorBuildingNumber, u"12b"_qs);
    EXPECT_EQ(payload.creditorPostalCode, u"8002"_qs);
    EXPECT_EQ(payload.creditorCity, u"Zürich"_qs);
    EXPECT_EQ(payload.creditorCountry, u"CH"_qs);
    // Asserted first because the next line dereferences the optional.
    ASSERT_TRUE(payload.amount);
    EXPECT_NEAR(*payload.amount, 216.20, 1e-9);
    EXPECT_EQ(payload.currency, u"CHF"_qs);
    EXPECT_EQ(payload.message, u"Rechnung RE-2026-0042"_qs);
    EXPECT_FALSE(payload.billingInfo);

    EXPECT_EQ(payload.debtorName, u"Stadtwerke Bern"_qs);
    EXPECT_EQ(payload.debtorStreet, u"Bahnhofplatz"_qs);
    EXPECT_EQ(payload.debtorBuildingNumber, u"1"_qs);
    EXPECT_EQ(payload.debtorPostalCode, u"3011"_qs);
    EXPECT_EQ(payload.debtorCity, u"Bern"_qs);
    EXPECT_EQ(payload.debtorCountry, u"CH"_qs);
    SwissQRSamples::keepPayload(u"invoice-qrr"_qs, payload);
}

TEST_F(SwissQRBill, RegularIBANGivesNoReferenceAndTheDisplayNameStandsIn)
{
    // Without a QR-IBAN the ordinary IBAN is used, and the payload then has the type non and no
    // reference.
    company->setQrIban(std::nullopt);
    // An account holder made of blanks counts as missing, and the company's display name takes its
    // place.
    company->setAccountHolder(QStringLiteral("  "));
    Invoice* document = invoice(bernClient());
    const SwissQRPayload payload = payloadOf(SwissQRBillData::forInvoice(*document, *company));
    EXPECT_EQ(payload.iban, u"CH9300762011623852957"_qs);
    EXPECT_EQ(payload.referenceType, SwissQRPayload::ReferenceType::non);
    EXPECT_FALSE(payload.reference);
    EXPECT_EQ(payload.creditorName, SwissQRPayload::sanitized(company->displayNameWithoutTitle()));
    // Without this check the comparison above would also pass if both names were empty.
    EXPECT_FALSE(payload.creditorName.isEmpty());
    SwissQRSamples::keepPayload(u"invoice-non"_qs, payload);

    // A QR-IBAN kept in the IBAN field is used too.
    company->setIban(QStringLiteral("CH44 3199 9123 0008 8901 2"));
    EXPECT_EQ(
        payloadOf(SwissQRBillData::forInvoice(*document, *company)).referenceType, SwissQRPayload::ReferenceType::qrr);
}

// Cancellations, credit notes and corrections give a successful result without a bill, not a
// failure. qrReference does not depend on that decision: it yields a reference for these types
// too, whose first two digits tell the document type.
TEST_F(SwissQRBill, WhichDocumentsCarryABill)
{
    struct Case
    {
        const char* type;
        bool bill;
        const char* referencePrefix;
    };
    const Case cases[] = {
        { "standard", true, "00" },
        { "deposit", true, "01" },
        { "finalInvoice", true, "00" },
        { "cancellation", false, "02" },
        { "creditNote", false, "03" },
        { "correction", false, "04" },
    };
    for (const Case& c : cases) {
        Invoice* document = invoice(bernClient());
        document->setDocumentTypeRaw(QString::fromLatin1(c.type));
        const auto result = SwissQRBillData::forInvoice(*document, *company);
        ASSERT_TRUE(result.ok()) << c.type;
        EXPECT_EQ(result.value().has_value(), c.bill) << c.type;
        EXPECT_TRUE(SwissQRPayload::qrReference(*document).startsWith(QLatin1String(c.referencePrefix))) << c.type;
    }

    Invoice* german = invoice(bernClient());
    // Changed after the loop because the cases above need the Swiss company.
    company->setCountry(QStringLiteral("DE"));
    const auto notSwiss = SwissQRBillData::forInvoice(*german, *company);
    ASSERT_TRUE(notSwiss.ok());
    EXPECT_FALSE(notSwiss.value());
}

TEST_F(SwissQRBill, PaymentsReduceTheAmountAndSettledInvoicesGetNone)
{
    // The bill asks for what is still open: 216.20 − 100 = 116.20. An invoice with nothing left to
    // pay gets no bill, and this too is a success.
    Invoice* partly = invoice(bernClient());
    pay(partly, 100);
    const SwissQRPayload payload = payloadOf(SwissQRBillData::forInvoice(*partly, *company));
    ASSERT_TRUE(payload.amount);
    EXPECT_NEAR(*payload.amount, 116.20, 1e-9);

    Invoice* paid = invoice(bernClient());
    pay(paid, 216.20);
    const auto settled = SwissQRBillData::forInvoice(*paid, *company);
    ASSERT_TRUE(settled.ok());
    EXPECT_FALSE(settled.value());

    // 0.004 left open rounds to nothing due.
    Invoice* almost = invoice(bernClient());
    pay(almost, 216.196);
    const auto nearlyPaid = SwissQRBillData::forInvoice(*almost, *company);
    ASSERT_TRUE(nearlyPaid.ok());
    EXPECT_FALSE(nearlyPaid.value());
}

TEST_F(SwissQRBill, ABillThatCannotBeMadeIsReportedWithItsReason)
{
    Invoice* document = invoice(bernClient());
    // Both accounts have to be unusable for this failure: a German IBAN, and a QR-IBAN that is far
    // too short.
    company->setIban(QStringLiteral("DE89 3704 0044 0532 0130 00"));
    company->setQrIban(QStringLiteral("CH00 1234"));
    const auto noAccount = SwissQRBillData::forInvoice(*document, *company);
    ASSERT_FALSE(noAccount.ok());
    EXPECT_EQ(noAccount.error(), SwissQRBillData::Failure::noAccount);
    EXPECT_TRUE(SwissQRBillData::description(noAccount.error(), DocumentLanguage::german).contains(u"IBAN"_qs));
    // A French customer's invoice says it in French.
    EXPECT_TRUE(SwissQRBillData::description(noAccount.error(), DocumentLanguage::french)
                    .startsWith(u"La section paiement QR manque"_qs));

    // Restoring the IBAN leaves the town as the sole obstacle. The unusable QR-IBAN is still set,
    // so this also shows that it is passed over in favour of the ordinary account instead of
    // blocking the bill.
    company->setIban(QStringLiteral("CH93 0076 2011 6238 5295 7"));
    company->setCity(QStringLiteral(" "));
    const auto noTown = SwissQRBillData::forInvoice(*document, *company);
    ASSERT_FALSE(noTown.ok());
    EXPECT_EQ(noTown.error(), SwissQRBillData::Failure::incompleteAddress);
    // Without a language the description is in German here.
    EXPECT_TRUE(SwissQRBillData::description(noTown.error(), std::nullopt).contains(u"Adresse"_qs));
    EXPECT_TRUE(SwissQRBillData::description(noTown.error(), DocumentLanguage::english).contains(u"postcode"_qs));

    // An empty street is allowed; an empty postal code is not.
    company->setCity(QStringLiteral("Zürich"));
    company->setStreet(QString());
    EXPECT_TRUE(SwissQRBillData::forInvoice(*document, *company).ok());
    // Blanks and tabs count as empty, just like the blank town above.
    company->setPostalCode(QStringLiteral(" \t"));
    EXPECT_FALSE(SwissQRBillData::forInvoice(*document, *company).ok());
}

// Letters, hyphens and outer blanks drop out of the number and its digits fill the 24 places from
// the right. For "  7 " the leading zeros leave the running value at 0, the 7 turns it into 1, and
// 10 − 1 gives the check digit 9. Numbers without digits use digest digits instead. A number of 25
// digits exceeds the field and is not simply cut: the expected value is neither its beginning nor
// its end.
TEST_F(SwissQRBill, QRReferenceOfInvoiceNumbers)
{
    struct Case
    {
        QString number;
        const char* reference;
    };
    const Case cases[] = {
        { u"RE-2026-0042"_qs, "000000000000000000202600427" },
        { u"  7 "_qs, "000000000000000000000000079" },
        { u"RE-OHNE"_qs, "000835212933206284596965308" },
        { u"RE-0000"_qs, nullptr },
        { u"1234567890123456789012345"_qs, "000141129628548715424414709" },
    };
    for (const Case& c : cases) {
        Invoice* document = invoice(bernClient(), c.number);
        const QString reference = SwissQRPayload::qrReference(*document);
        EXPECT_EQ(reference.size(), 27) << qPrintable(c.number);
        // The row with only zeros has no literal value; it is compared with its digest after the
        // loop.
        if (c.reference) {
            EXPECT_EQ(reference, QString::fromLatin1(c.reference)) << qPrintable(c.number);
        }
        // Recomputes the last digit from the 26 before it, so this holds for the row without a
        // literal value as well.
        EXPECT_EQ(SwissQRPayload::mod10RecursiveCheckDigit(reference.left(26)), reference.at(26).digitValue());
    }
    // Only zeros: the digest of the number stands in for them.
    Invoice* zeros = invoice(bernClient(), u"RE-0000"_qs);
    // mid(2, 24) skips the two type digits and leaves out the check digit.
    EXPECT_EQ(SwissQRPayload::qrReference(*zeros).mid(2, 24), SwissQRPayload::hashDigits(u"RE-0000"_qs));
    // No number at all: the digest of the invoice's identifier.
    Invoice* unnumbered = invoice(bernClient(), u" "_qs);
    // The digest is taken over text, so the spelling of the identifier matters: without braces and
    // in upper case, while QUuid writes lower case.
    EXPECT_EQ(SwissQRPayload::qrReference(*unnumbered).mid(2, 24),
        SwissQRPayload::hashDigits(unnumbered->id().toString(QUuid::WithoutBraces).toUpper()));
}

TEST(SwissQRReference, CheckDigitAndDigestDigits)
{
    EXPECT_EQ(SwissQRPayload::mod10RecursiveCheckDigit(u"21000000000313947143000901"_qs), 7);
    // Blanks are skipped, so the printed grouping gives the same digit as the bare number; an
    // empty text gives 0.
    EXPECT_EQ(SwissQRPayload::mod10RecursiveCheckDigit(u"21 00000 00003 13947 14300 0901"_qs), 7);
    EXPECT_EQ(SwissQRPayload::mod10RecursiveCheckDigit(QString()), 0);
    // The same 24 digits stand in the middle of the "RE-OHNE" reference above, between the type
    // digits 00 and the check digit 8.
    EXPECT_EQ(SwissQRPayload::hashDigits(u"RE-OHNE"_qs), u"083521293320628459696530"_qs);
    // The bytes are read as one unsigned number and its last twelve decimal digits are kept,
    // including the leading zero in 0737…. Smaller values are padded with zeros to twelve places,
    // as the single byte 1 shows.
    const char eightBytes[]
        = { char(0xFF), char(0xFF), char(0xFF), char(0xFF), char(0xFF), char(0xFF), char(0xFF), char(0xFF) };
    // 2^64 − 1 = 18446744073709551615.
    EXPECT_EQ(SwissQRPayload::twelveDigits(QByteArrayView(eightBytes, 8)), u"073709551615"_qs);
    EXPECT_EQ(SwissQRPayload::twelveDigits(QByteArrayView("\x01", 1)), u"000000000001"_qs);
}

TEST(SwissQRAddress, StreetAndPostalCodeSplits)
{
    using Split = std::pair<QString, QString>;
    EXPECT_EQ(SwissQRPayload::splitStreet(u" Seestrasse 12b "_qs), Split(u"Seestrasse"_qs, u"12b"_qs));
    EXPECT_EQ(SwissQRPayload::splitStreet(u"Rue du Lac 1268"_qs), Split(u"Rue du Lac"_qs, u"1268"_qs));
    // The split is made at the last blank, so "3" stays with the street and "4" becomes the
    // building number.
    EXPECT_EQ(SwissQRPayload::splitStreet(u"Via Roma 3 4"_qs), Split(u"Via Roma 3"_qs, u"4"_qs));
    EXPECT_EQ(SwissQRPayload::splitStreet(u"Postfach"_qs), Split(u"Postfach"_qs, QString()));
    // A number alone stays in the street field, which would otherwise be left empty.
    EXPECT_EQ(SwissQRPayload::splitStreet(u"12"_qs), Split(u"12"_qs, QString()));
    EXPECT_EQ(SwissQRPayload::strippingCountryPrefix(u" CH-8000 "_qs), u"8000"_qs);
    EXPECT_EQ(SwissQRPayload::strippingCountryPrefix(u"FL-9490"_qs), u"9490"_qs);
    // Four letters are too long for a country prefix, and in "D-" nothing would remain after it;
    // both texts stay as they are.
    EXPECT_EQ(SwissQRPayload::strippingCountryPrefix(u"ABCD-1"_qs), u"ABCD-1"_qs);
    EXPECT_EQ(SwissQRPayload::strippingCountryPrefix(u"D-"_qs), u"D-"_qs);
}

// The lines are read by position: the name first, the town with its postal code last or followed
// by a country line, and the street between them. The second argument is the country used when the
// address names none.
TEST_F(SwissQRBill, PayerFromTheAddressSnapshot)
{
    // Neither a live client nor an archive: the snapshot's lines.
    Invoice* three = snapshotOnly(u"Stadtwerke Bern"_qs, u"Stadtwerke Bern\nBahnhofplatz 1\n3011 Bern"_qs);
    const std::optional<SwissQRPayload::Debtor> debtor = SwissQRPayload::Debtor::fromInvoice(*three, u"CH"_qs);
    ASSERT_TRUE(debtor);
    EXPECT_EQ(*debtor,
        (SwissQRPayload::Debtor {
            u"Stadtwerke Bern"_qs, u"Bahnhofplatz"_qs, u"1"_qs, u"3011"_qs, u"Bern"_qs, u"CH"_qs }));

    Invoice* two = snapshotOnly(u"Stadtwerke Bern"_qs, u"Stadtwerke Bern\n3011 Bern"_qs);
    const std::optional<SwissQRPayload::Debtor> nameAndTown = SwissQRPayload::Debtor::fromInvoice(*two, u"CH"_qs);
    ASSERT_TRUE(nameAndTown);
    EXPECT_TRUE(nameAndTown->street.isEmpty());
    EXPECT_EQ(nameAndTown->city, u"Bern"_qs);

    // The fourth line is recognised as a country and wins over the "CH" passed in; the town is
    // then taken from the line before it.
    Invoice* foreign = snapshotOnly(u"Kunde GmbH"_qs, u"Kunde GmbH\nHauptstraße 5\n80331 München\nDeutschland"_qs);
    const std::optional<SwissQRPayload::Debtor> german = SwissQRPayload::Debtor::fromInvoice(*foreign, u"CH"_qs);
    ASSERT_TRUE(german);
    EXPECT_EQ(german->country, u"DE"_qs);
    EXPECT_EQ(german->postalCode, u"80331"_qs);

    // Three ways to get no payer: a last line without a postal code, an address of a single line,
    // and a blank name.
    EXPECT_FALSE(
        SwissQRPayload::Debtor::fromInvoice(*snapshotOnly(u"A"_qs, u"A\nBahnhofplatz 1\nBern Mitte"_qs), u"CH"_qs));
    EXPECT_FALSE(SwissQRPayload::Debtor::fromInvoice(*snapshotOnly(u"A"_qs, u"3011 Bern"_qs), u"CH"_qs));
    EXPECT_FALSE(SwissQRPayload::Debtor::fromInvoice(*snapshotOnly(u" "_qs, u"A\n3011 Bern"_qs), u"CH"_qs));
}

TEST_F(SwissQRBill, PayerFromTheLiveClient)
{
    // The postal code loses its "D-" and the country name becomes the code DE.
    Client* buyer = client(u"Atelier Rot"_qs, u"Marktgasse 3"_qs, u"D-79539"_qs, u"Lörrach"_qs, u"Deutschland"_qs);
    Invoice* document = invoice(buyer);
    const std::optional<SwissQRPayload::Debtor> debtor = SwissQRPayload::Debtor::fromInvoice(*document, u"CH"_qs);
    ASSERT_TRUE(debtor);
    EXPECT_EQ(*debtor,
        (SwissQRPayload::Debtor {
            u"Atelier Rot"_qs, u"Marktgasse"_qs, u"3"_qs, u"79539"_qs, u"Lörrach"_qs, u"DE"_qs }));

    // The change reaches an invoice that already exists, because a linked client is read live,
    // ahead of the frozen snapshot. With an empty country the one passed in applies.
    buyer->setCountry(QString());
    EXPECT_EQ(SwissQRPayload::Debtor::fromInvoice(*document, u"CH"_qs)->country, u"CH"_qs);

    // A country nobody recognises leaves the payer out; the bill then has the empty payer field.
    buyer->setCountry(u"Atlantis"_qs);
    EXPECT_FALSE(SwissQRPayload::Debtor::fromInvoice(*document, u"CH"_qs));
    // An unusable payer does not prevent the bill: payloadOf still expects one here.
    const SwissQRPayload payload = payloadOf(SwissQRBillData::forInvoice(*document, *company));
    EXPECT_FALSE(payload.hasDebtor());
}

TEST_F(SwissQRBill, ReminderCarriesItsTotalAndTitle)
{
    Invoice* document = invoice(bernClient(), u"RE-7"_qs);
    auto* reminder = view().insert<Reminder>();
    reminder->setLevel(2);
    // 20 more than the invoice's 216.20, so the amount below shows that the bill takes the
    // reminder's own total.
    reminder->setTotalAmount(236.20);
    reminder->setInvoice(document);
    const auto result = SwissQRBillData::forReminder(*reminder, *company);
    const SwissQRPayload payload = payloadOf(result);
    ASSERT_TRUE(payload.amount);
    EXPECT_DOUBLE_EQ(*payload.amount, 236.20);
    EXPECT_EQ(payload.message, reminder->title(DocumentLanguage::german) + u" RE-7"_qs);
    // Level 2 is titled the first "Mahnung", so the number in the title is one less than the
    // level.
    EXPECT_TRUE(payload.message->startsWith(u"1. Mahnung"_qs)) << qPrintable(*payload.message);
    SwissQRSamples::keepPayload(u"reminder-level-2"_qs, payload);

    // A reminder with a total of zero still gets a bill, with an empty amount, whereas an invoice
    // with nothing due gets none. Index 18 is the payload's nineteenth line, where the amount
    // stands.
    reminder->setTotalAmount(0);
    const SwissQRPayload empty = payloadOf(SwissQRBillData::forReminder(*reminder, *company));
    EXPECT_TRUE(empty.payloadText().split(u'\n').at(18).isEmpty());

    // A reminder without an invoice gives a successful result with no bill.
    auto* orphan = view().insert<Reminder>();
    orphan->setLevel(1);
    const auto none = SwissQRBillData::forReminder(*orphan, *company);
    ASSERT_TRUE(none.ok());
    EXPECT_FALSE(none.value());
}

TEST(SwissQRLabels, LanguageOfTheLabels)
{
    // A document language wins over the list of preferred ones. Without it the first entry that
    // has Swiss labels counts, regardless of its region: "it_CH" is passed over and "fr_CH" gives
    // French. If nothing fits or the list is empty, German is used.
    EXPECT_EQ(SwissQRBillData::labelLanguage(DocumentLanguage::polish, { u"fr"_qs }), DocumentLanguage::polish);
    EXPECT_EQ(SwissQRBillData::labelLanguage(std::nullopt, { u"it_CH"_qs, u"fr_CH"_qs }), DocumentLanguage::french);
    EXPECT_EQ(SwissQRBillData::labelLanguage(std::nullopt, { u"it"_qs }), DocumentLanguage::german);
    EXPECT_EQ(SwissQRBillData::labelLanguage(std::nullopt, {}), DocumentLanguage::german);
}
