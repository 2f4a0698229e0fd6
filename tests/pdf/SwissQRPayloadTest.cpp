// The Swiss QR bill's payload text byte for byte, the cleaning of free text, the field limits, the
// account recognition and the hints of the banking form.
#include "SwissQRTestSupport.h"

#include "pdf/blocks/SwissQRAccount.h"
#include "pdf/blocks/SwissQRPayload.h"
#include "store/LocalizedStrings.h"

#include <gtest/gtest.h>

namespace {

// Builds sample bills, changes a few fields and compares the resulting text with expected strings;
// cleaning, field limits, reference types, accounts and hints are checked through static functions
// without building a bill. The payload is positional: a value is known by its line number alone,
// so tests compare either the whole text or fixed indexes, such as 18 for the amount and 27 for
// the reference type. The bills come from SwissQRSamples by value, and the tests that build a
// payload also write its text to the output folder.
QStringList payloadLines(const SwissQRPayload& payload)
{
    // split keeps empty parts by default, and the fixed indexes rely on it: an unset payer still
    // takes up seven entries.
    return payload.payloadText().split(u'\n');
}

} // namespace

TEST(SwissQRPayload, QRIBANWithQRReferenceAndPayer)
{
    const SwissQRPayload payload = SwissQRSamples::qrReferenceBill();
    // The seven blank lines between creditor and amount are fields without a value. They must
    // stay, or the amount would move up from index 18 to 11.
    const QString expected
        = u"SPC\n0200\n1\nCH4431999123000889012\nS\nRobert Schneider AG\nRue du Lac\n1268\n2501\nBiel\nCH\n"
          u"\n\n\n\n\n\n\n"
          u"1949.75\nCHF\n"
          u"S\nPia-Maria Rutschmann-Schnyder\nGrosse Marktgasse\n28\n9400\nRorschach\nCH\n"
          u"QRR\n210000000003139471430009017\nAuftrag vom 15.06.2020\nEPD"_qs;
    EXPECT_EQ(payload.payloadText(), expected);
    // EXPECT_EQ does not end the test, so the file is written even when the comparison above
    // fails.
    SwissQRSamples::keepPayload(u"qrr-with-payer"_qs, payload);
}

TEST(SwissQRPayload, RegularIBANWithoutReferenceAmountOrPayer)
{
    const SwissQRPayload payload = SwissQRSamples::plainBill();
    // Fields without a value keep their line: the amount is blank above CHF, the payer takes seven
    // blank lines including its leading S, and NON is followed by a blank reference and a blank
    // message.
    const QString expected = u"SPC\n0200\n1\nCH9300762011623852957\nS\nBerg AG\nBahnhofstrasse\n1\n8001\nZürich\nCH\n"
                             u"\n\n\n\n\n\n\n"
                             u"\nCHF\n"
                             u"\n\n\n\n\n\n\n"
                             u"NON\n\n\nEPD"_qs;
    EXPECT_EQ(payload.payloadText(), expected);
    // The text ends right after EPD, with neither a closing newline nor a blank line for the
    // absent billing information.
    EXPECT_EQ(payload.payloadText().toUtf8().right(4), QByteArray("\nEPD"));
    SwissQRSamples::keepPayload(u"non-without-payer"_qs, payload);
}

TEST(SwissQRPayload, CreditorReferenceWithBillingInformationShortensTheMessage)
{
    SwissQRPayload payload = SwissQRSamples::plainBill();
    payload.referenceType = SwissQRPayload::ReferenceType::scor;
    payload.reference = u"RF18539007547034"_qs;
    // Message and billing information share 140 characters, and the billing text goes first: it
    // takes 30, so 110 of the 150 message characters remain.
    payload.billingInfo = QString(30, u'B');
    payload.message = QString(150, u'm');
    payload.amount = 50;
    payload.currency = u"EUR"_qs;
    const QStringList lines = payloadLines(payload);
    // Billing information adds a line after EPD, hence 32 lines instead of 31. The assertion ends
    // the test before at() could be called with an index out of range.
    ASSERT_EQ(lines.size(), 32);
    EXPECT_EQ(lines.at(18), u"50.00"_qs);
    EXPECT_EQ(lines.at(19), u"EUR"_qs);
    EXPECT_EQ(lines.at(27), u"SCOR"_qs);
    EXPECT_EQ(lines.at(28), u"RF18539007547034"_qs);
    EXPECT_EQ(lines.at(29), QString(110, u'm'));
    EXPECT_EQ(lines.at(30), u"EPD"_qs);
    EXPECT_EQ(lines.at(31), QString(30, u'B'));
    SwissQRSamples::keepPayload(u"scor-with-billing-information"_qs, payload);
}

TEST(SwissQRPayload, PayerWithoutCountryIsSwissAndFieldsAreCutAndCleaned)
{
    SwissQRPayload payload = SwissQRSamples::plainBill();
    payload.iban = u"ch93 0076 2011 6238 5295 7"_qs;
    // The cut at 70 characters falls right after the space, which is then trimmed as well, so 69
    // letters remain.
    payload.creditorName = QString(69, u'A') + u' ' + QString(10, u'B');
    payload.debtorName = u"  „Müller“\tund Söhne  "_qs;
    payload.debtorCity = u"Genève"_qs;
    payload.debtorPostalCode = QString(20, u'1');
    const QStringList lines = payloadLines(payload);
    ASSERT_EQ(lines.size(), 31);
    EXPECT_EQ(lines.at(3), u"CH9300762011623852957"_qs);
    EXPECT_EQ(lines.at(5), QString(69, u'A'));
    EXPECT_EQ(lines.at(20), u"S"_qs);
    EXPECT_EQ(lines.at(21), u"\"Müller\" und Söhne"_qs);
    // A payer without a street still gets the blank line for it, which keeps the postal code at
    // index 24.
    EXPECT_EQ(lines.at(22), QString());
    EXPECT_EQ(lines.at(24), QString(16, u'1'));
    EXPECT_EQ(lines.at(25), u"Genève"_qs);
    // The sample sets no payer country; CH on the next line is filled in because there is a payer.
    // Without one that line stays blank, as in the plain bill.
    EXPECT_EQ(lines.at(26), u"CH"_qs);
    SwissQRSamples::keepPayload(u"payer-without-country-cut-and-cleaned"_qs, payload);
}

TEST(SwissQRPayload, AmountLine)
{
    struct Case
    {
        std::optional<double> amount;
        const char* line;
    };
    // The limits apply to the rounded amount: 999999999.995 would become 1000000000.00 and 0.004
    // would become 0.00, so both leave the line blank. 1.005 and 2.675 are stored slightly below
    // their written value, and plain formatting with two decimals would give 1.00 and 2.67; the
    // payload must still round them up.
    const Case cases[] = {
        { std::nullopt, "" },
        { 0, "" },
        { -5, "" },
        { 1000000000.00, "" },
        { 999999999.995, "" },
        { 999999999.99, "999999999.99" },
        { 0.005, "0.01" },
        { 0.004, "" },
        { 1.005, "1.01" },
        { 2.675, "2.68" },
        { 1234.5, "1234.50" },
        { 0.1 + 0.2, "0.30" },
    };
    for (const Case& c : cases) {
        SwissQRPayload payload = SwissQRSamples::plainBill();
        payload.amount = c.amount;
        EXPECT_EQ(payloadLines(payload).at(18), QString::fromLatin1(c.line)) << (c.amount ? *c.amount : -1.0);
        // Three decimals keep the file names apart. With two, 0 and 0.004 would share the name
        // amount-0.00 and the later one would overwrite the earlier.
        SwissQRSamples::keepPayload(
            u"amount-"_qs + (c.amount ? QString::number(*c.amount, 'f', 3) : u"none"_qs), payload);
    }
}

TEST(SwissQRPayload, Sanitizing)
{
    struct Case
    {
        QString text;
        QString expected;
    };
    const Case cases[] = {
        { u"„Zitat“ – Müller… ‘ok’ −5"_qs, u"\"Zitat\" - Müller... 'ok' -5"_qs },
        { u"\u201CWort\u201D"_qs, u"\"Wort\""_qs },
        { u"Straße GROẞ"_qs, u"Straße GROSS"_qs },
        { u"e\u0301t\u00E9"_qs, u"été"_qs },
        { u"\u01CE \u03B1"_qs, u"a a"_qs },
        { u"Zürich😀AG"_qs, u"ZürichAG"_qs },
        { u"a\u200Bb\uFEFFc"_qs, u"abc"_qs },
        { u"  Name\tmit\nUmbruch  und\r\n Leer  "_qs, u"Name mit Umbruch und Leer"_qs },
        { u"a\u0007b"_qs, u"a b"_qs },
        { u"12\u00A0000"_qs, u"12\u00A0000"_qs },
        { u"Brașov Țară €"_qs, u"Brașov Țară €"_qs },
        { u"ﬁne"_qs, u"fine"_qs },
        { u"北京"_qs, u"beijing"_qs },
        { u"😀"_qs, QString() },
    };
    for (const Case& c : cases)
        EXPECT_EQ(SwissQRPayload::sanitized(c.text), c.expected) << qPrintable(c.text);
}

TEST(SwissQRPayload, FieldLimitCountsCharactersAfterCleaning)
{
    EXPECT_EQ(SwissQRPayload::field(QString(80, u'x'), 70), QString(70, u'x'));
    EXPECT_EQ(SwissQRPayload::field(QString(69, u'x') + u' ' + QString(5, u'y'), 70), QString(69, u'x'));
    // Cleaning first: three typographic dots count as three characters, an emoji as none.
    EXPECT_EQ(SwissQRPayload::field(u"ab…"_qs, 4), u"ab.."_qs);
    EXPECT_EQ(SwissQRPayload::field(u"😀😀ab"_qs, 2), u"ab"_qs);
    // The limit counts characters, not UTF-8 bytes: 16 ü take 32 bytes and still fit.
    EXPECT_EQ(SwissQRPayload::field(QString(16, u'ü') + u"z"_qs, 16), QString(16, u'ü'));
}

TEST(SwissQRPayload, ReferenceTypeRawValues)
{
    using Type = SwissQRPayload::ReferenceType;
    for (Type type : { Type::qrr, Type::scor, Type::non })
        EXPECT_EQ(SwissQRPayload::referenceTypeFromRawValue(SwissQRPayload::rawValue(type)), type);
    EXPECT_EQ(SwissQRPayload::rawValue(Type::scor), u"SCOR"_qs);
    // Reading is case-sensitive, and a null string gives no type instead of falling back to non.
    EXPECT_FALSE(SwissQRPayload::referenceTypeFromRawValue(u"qrr"_qs));
    EXPECT_FALSE(SwissQRPayload::referenceTypeFromRawValue(QString()));
}

TEST(SwissQRAccount, RecognisesSwissAndLiechtensteinAccounts)
{
    struct Case
    {
        std::optional<QString> text;
        bool valid;
        bool qrIBAN;
    };
    // The five digits after the check digits decide the kind: 30000 and 31999 are still QR-IBANs,
    // 29999 and 32000 are regular accounts. Spaces and lower case are accepted, hyphens are not.
    // CH45 differs from the first account in its check digits alone, and the entry after it has 22
    // characters instead of 21.
    const Case cases[] = {
        { u"ch44 3199 9123 0008 8901 2"_qs, true, true },
        { u"CH57 3000 0123 0008 8901 2"_qs, true, true },
        { u"CH52 3200 0123 0008 8901 2"_qs, true, false },
        { u"CH49 2999 9123 0008 8901 2"_qs, true, false },
        { u"CH9300762011623852957"_qs, true, false },
        { u"LI70 3000 0123 0008 8901 2"_qs, true, true },
        { u"LI21 0881 0000 2324 013A A"_qs, true, false },
        { u"CH45 3199 9123 0008 8901 2"_qs, false, false },
        { u"CH44319991230008890120"_qs, false, false },
        { u"DE89 3704 0044 0532 0130 00"_qs, false, false },
        { u"CH44-3199-9123-0008-8901-2"_qs, false, false },
        { QString(), false, false },
        { std::nullopt, false, false },
    };
    for (const Case& c : cases) {
        const std::optional<SwissQRAccount> account = SwissQRAccount::fromIBAN(c.text);
        ASSERT_EQ(account.has_value(), c.valid) << qPrintable(c.text.value_or(u"(none)"_qs));
        if (account) {
            EXPECT_EQ(account->isQRIBAN, c.qrIBAN) << qPrintable(*c.text);
            // The account holds the compact form: "ch44 3199 9123 0008 8901 2" has 26 characters
            // with its spaces and 21 without.
            EXPECT_EQ(account->iban.size(), 21);
            EXPECT_FALSE(account->iban.contains(u' '));
        }
    }
}

TEST(SwissQRPayload, AccountHintsOfTheBankingForm)
{
    using Hints = QStringList;
    // Expected hints are looked up by key, so the test does not depend on their wording. The lists
    // are compared element by element, so the order of the keys counts.
    auto texts = [](std::initializer_list<const char*> keys) {
        QStringList result;
        for (const char* key : keys)
            result.append(LocalizedStrings::text(QString::fromLatin1(key)));
        return result;
    };
    // A null string and mere blanks both count as no account, and together they give one hint, not
    // one per field.
    EXPECT_EQ(SwissQRPayload::accountHints(QString(), u"  "_qs), texts({ "swissQR.hint.noAccount" }));
    // Both accounts are valid but stand in each other's field, so each field gets its own hint,
    // the IBAN's first.
    EXPECT_EQ(SwissQRPayload::accountHints(u"CH44 3199 9123 0008 8901 2"_qs, u"CH93 0076 2011 6238 5295 7"_qs),
        texts({ "swissQR.hint.ibanIsQRIBAN", "swissQR.hint.qrIbanIsRegular" }));
    EXPECT_EQ(SwissQRPayload::accountHints(u"DE89 3704 0044 0532 0130 00"_qs, u"CH44 3199 9123 0008 8901 2"_qs),
        texts({ "swissQR.hint.ibanInvalid" }));
    EXPECT_EQ(SwissQRPayload::accountHints(u"CH93 0076 2011 6238 5295 7"_qs, u"CH00"_qs),
        texts({ "swissQR.hint.qrIbanInvalid" }));
    EXPECT_EQ(
        SwissQRPayload::accountHints(u"CH93 0076 2011 6238 5295 7"_qs, u"CH44 3199 9123 0008 8901 2"_qs), Hints());
}
