// The IBAN hint while typing and after leaving the field, and the Swiss account hints.
#include "company/BankAccountHints.h"

#include "store/LocalizedStrings.h"

#include <gtest/gtest.h>

namespace {

// Account numbers are checked in two ways: whether an IBAN field shows a hint, given that it is
// still being edited or already left, and which hints a pair of IBAN and QR-IBAN brings. The four
// samples contain blanks as people type them. Swiss hints are traced back to their text keys, so a
// changed wording does not break the tests.
const char* const validGerman = "DE89 3704 0044 0532 0130 00";
// The five digits after the check digits are 31999, within the range 30000 to 31999 reserved for
// QR-IBANs. The next sample has 00762 there and is a regular IBAN.
const char* const swissQRIBAN = "CH44 3199 9123 0008 8901 2";
const char* const swissIBAN = "CH93 0076 2011 6238 5295 7";
const char* const liechtensteinIBAN = "LI21 0881 0000 2324 013A A";

} // namespace

TEST(BankAccountHintsTest, IBANHintWhileTypingAndAfterLeaving)
{
    struct Case
    {
        const char* iban;
        bool editing;
        bool hint;
    };
    // While typing, only what can no longer become valid is reported: a digit in the country code,
    // a letter or hyphen in the check digits, or a full length with a wrong check.
    const Case cases[] = {
        { "", false, false },
        { validGerman, false, false },
        { validGerman, true, false },
        { " de89370400440532013000 ", false, false },
        // A German IBAN being typed: no hint before its 22nd character.
        { "DE89 3704 0044 0532 0130 0", true, false },
        { "DE89 3704 0044 0532 0130 0", false, true },
        // 22 characters with a wrong check: at once, also while typing.
        { "DE89 3704 0044 0532 0130 01", true, true },
        { "1E89", true, true },
        { "DEX9", true, true },
        { "D", true, false },
        { "DE-8", true, true },
        // An unknown country may be typed up to 33 characters.
        { "ZZ12 3456 7890 1234 5678 9012 3", true, false },
        { "ZZ12 3456 7890 1234 5678 9012 3", false, true },
    };
    for (const Case& c : cases) {
        const std::optional<QString> hint = BankAccountHints::validateIBAN(QString::fromLatin1(c.iban), c.editing);
        EXPECT_EQ(hint.has_value(), c.hint) << c.iban << (c.editing ? " editing" : "");
    }
    EXPECT_TRUE(BankAccountHints::validateIBAN(QStringLiteral("DE00"), false)->startsWith(QStringLiteral("Diese IBAN")));
}

TEST(BankAccountHintsTest, SwissAccountHintsInTheirOrder)
{
    const auto hints = [](const char* iban, const char* qrIban) {
        QStringList keys;
        const QStringList texts = BankAccountHints::swissAccountHints(QString::fromLatin1(iban), QString::fromLatin1(qrIban));
        // Membership in the texts selects the keys; this list sets their order in the result.
        for (const char* key : { "swissQR.hint.ibanInvalid", "swissQR.hint.ibanIsQRIBAN", "swissQR.hint.noAccount",
                 "swissQR.hint.qrIbanInvalid", "swissQR.hint.qrIbanIsRegular" }) {
            if (texts.contains(LocalizedStrings::text(QString::fromLatin1(key))))
                keys.append(QString::fromLatin1(key));
        }
        // Fails when a hint matches none of the five keys.
        EXPECT_EQ(keys.size(), texts.size());
        return keys;
    };
    EXPECT_EQ(hints("", ""), QStringList { QStringLiteral("swissQR.hint.noAccount") });
    EXPECT_EQ(hints(swissQRIBAN, ""), QStringList { QStringLiteral("swissQR.hint.ibanIsQRIBAN") });
    EXPECT_EQ(hints("", swissIBAN), QStringList { QStringLiteral("swissQR.hint.qrIbanIsRegular") });
    EXPECT_EQ(hints(swissIBAN, swissQRIBAN), QStringList());
    EXPECT_EQ(hints(liechtensteinIBAN, ""), QStringList());
    // A valid German IBAN is still no Swiss account, and both fields report independently.
    EXPECT_EQ(hints(validGerman, "CH00 1234"),
        (QStringList { QStringLiteral("swissQR.hint.ibanInvalid"), QStringLiteral("swissQR.hint.qrIbanInvalid") }));
    EXPECT_TRUE(BankAccountHints::isValidSwissAccount(QString::fromLatin1(liechtensteinIBAN)));
    EXPECT_TRUE(BankAccountHints::isQRIBAN(QString::fromLatin1(swissQRIBAN)));
    EXPECT_FALSE(BankAccountHints::isQRIBAN(QString::fromLatin1(swissIBAN)));
}
