// The checks of typed identifiers: VAT IDs by country with their check digits (against the verdicts of
// python-stdnum in fixtures/identifier-verdicts.txt, written by fixtures/make-identifier-verdicts.py),
// IBAN and QR-IBAN, BIC, postal codes, e-mail addresses, telephone numbers, Leitweg-IDs and the DATEV
// numbers, each over a table of passing and failing texts, and the one verdict every form takes.
#include "model/IdentifierChecks.h"

#include "store/LocalizedStrings.h"

#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// One row of the tables below: a text and the verdict expected for it. The text is read as UTF-8
// and is also printed when its row fails.
struct Checked
{
    const char* text;
    bool valid;
};

TEST(IdentifierChecksTest, VATIDsByCountryPatternAndCheckDigit)
{
    // Rows that differ only at the end show that the check digits are calculated, not just matched
    // by a pattern. In Luxembourg the last two digits are the first six modulo 89: 123456 leaves
    // 13, so LU12345613 passes and LU12345678 fails. In Belgium they are 97 less the remainder of
    // the first eight: 04031707 leaves 96, so the number ends in 01 and 02 fails.
    const Checked cases[] = {
        // The examples the profile form shows as placeholders.
        { "DE123456788", true },
        { "ATU12345675", true },
        { "CHE-123.456.788 MWST", true },
        { "FR40303265045", true },
        { "LU12345613", true },
        { "NL123456789B13", true },
        // Real published numbers of the forms.
        { "DE 136 695 976", true },
        { "CHE-116.281.710 MWST", true },
        { "BE0403170701", true },
        { "IT00743110157", true },
        { "DK13585628", true },
        { "PL5260250995", true },
        // One digit off, or the wrong form.
        { "DE123456789", false },
        { "DE12345678", false },
        { "ATU12345678", false },
        { "AT12345675", false },
        { "CHE-123.456.789 MWST", false },
        { "FR12345678901", false },
        { "FR32123456789", false },
        { "LU12345678", false },
        { "NL123456789B01", false },
        { "BE0403170702", false },
        { "XX123456789", false },
        { "abc", false },
        // Patterns only where no method is applied.
        { "ESA12345674", true },
        { "ES12345", false },
    };
    for (const Checked& c : cases) {
        EXPECT_EQ(IdentifierChecks::isValidVATID(QString::fromUtf8(c.text)), c.valid) << c.text;
        // The hint has to appear exactly when the check fails, so a form never complains about a
        // valid number or stays silent about a wrong one.
        EXPECT_EQ(IdentifierChecks::vatIDHint(QString::fromUtf8(c.text)).has_value(), !c.valid) << c.text;
    }
    EXPECT_FALSE(IdentifierChecks::vatIDHint(QStringLiteral("  ")).has_value()) << "an empty field asks nothing";
}

TEST(IdentifierChecksTest, BICsInTheFormOfISO9362)
{
    // Only 8 or 11 characters pass: the rows with 7, 10 and 12 fail. COBA1EFF has the right length
    // but a digit within the country code. Lower case and a blank before the branch code are
    // accepted.
    const Checked cases[] = {
        { "COBADEFFXXX", true },
        { "COBADEFF", true },
        { "cobadeff xxx", true },
        { "COBADEF", false },
        { "COBA1EFF", false },
        { "COBADEFFXX", false },
        { "COBADEFFXXXX", false },
    };
    for (const Checked& c : cases)
        EXPECT_EQ(IdentifierChecks::isValidBIC(QString::fromUtf8(c.text)), c.valid) << c.text;
}

TEST(IdentifierChecksTest, PostalCodesPerCountry)
{
    struct Case
    {
        const char* country;
        const char* code;
        bool valid;
    };
    // The same digits can be right in one country and wrong in another, so the rows come in pairs
    // around each length. Luxembourg takes its "L-" or goes without. The Netherlands take the
    // blank or not, but refuse a leading zero and the letters SS.
    const Case cases[] = {
        { "DE", "10115", true },
        { "DE", "1011", false },
        { "AT", "1010", true },
        { "AT", "10100", false },
        { "CH", "4051", true },
        { "CH", "40510", false },
        { "FR", "75001", true },
        { "LU", "L-1234", true },
        { "LU", "1234", true },
        { "NL", "1012 AB", true },
        { "NL", "1012AB", true },
        { "NL", "0123 AB", false },
        { "NL", "1012 SS", false },
        { "US", "90210-1234", true },
    };
    for (const Case& c : cases) {
        // The code comes first and the country second, the reverse of the table's columns. Both
        // are strings, so a swap would still compile.
        EXPECT_EQ(IdentifierChecks::isValidPostalCode(QString::fromUtf8(c.code), QString::fromLatin1(c.country)), c.valid)
            << c.country << " " << c.code;
    }
}

TEST(IdentifierChecksTest, EmailAddressesAndTelephoneNumbers)
{
    // An address needs text before a single @ and a dot in the domain behind it, which is why
    // "anna@firma" fails.
    const Checked emails[] = {
        { "anna@firma.de", true },
        { "a.b+rechnung@sub.firma.co.uk", true },
        { "anna@firma", false },
        { "anna firma.de", false },
        { "anna@@firma.de", false },
        { "@firma.de", false },
    };
    for (const Checked& c : emails)
        EXPECT_EQ(IdentifierChecks::isValidEmail(QString::fromUtf8(c.text)), c.valid) << c.text;
    // Blanks, slashes, hyphens and brackets may separate the digits, and a plus may only lead.
    // Five digits are too few; the shortest number that passes here has ten, so the exact minimum
    // is not pinned by these rows.
    const Checked phones[] = {
        { "+49 30 1234567", true },
        { "030/123 45-67", true },
        { "(0221) 12 34 56", true },
        { "12345", false },
        { "0170 abc", false },
        { "49+30123456", false },
    };
    for (const Checked& c : phones)
        EXPECT_EQ(IdentifierChecks::isValidPhone(QString::fromUtf8(c.text)), c.valid) << c.text;
}

TEST(IdentifierChecksTest, LeitwegIDsWithTheirCheckDigits)
{
    // The digits without hyphens have to leave 1 modulo 97. For 04011000-12345-03 the part before
    // the check digits leaves 64; appending 0 gives 640, which leaves 58, and appending 3 gives
    // 583, which leaves 1. Ending 1234512345 in 07 instead of 06 leaves 2 and fails. Letters count
    // in either case and outer blanks are ignored, but both hyphens have to be there with
    // something between them.
    const Checked ids[] = {
        { "04011000-1234512345-06", true },
        { "991-33333TEST-33", true },
        { "991-33333test-33", true },
        { "04011000-12345-03", true },
        { " 04011000-1234512345-06 ", true },
        { "04011000-1234512345-07", false },
        { "991-01234-44", false },
        { "04011000123451234506", false },
        { "1-12345-03", false },
        { "04011000-12345_67-03", false },
        { "04011000--03", false },
    };
    for (const Checked& c : ids) {
        EXPECT_EQ(IdentifierChecks::isValidLeitwegID(QString::fromUtf8(c.text)), c.valid) << c.text;
        EXPECT_EQ(IdentifierChecks::leitwegIDHint(QString::fromUtf8(c.text)).has_value(), !c.valid) << c.text;
    }
    // An empty field gets no hint, as with VAT IDs, so that leaving it blank is not reported as a
    // mistake.
    EXPECT_FALSE(IdentifierChecks::leitwegIDHint(QString()).has_value());
}

// One line of the fixture: the kind of number, the verdict and the number itself.
struct Verdict
{
    QString kind;
    bool valid = false;
    QString number;
};

// Reads and parses the fixture anew on each call, keeping the order of its lines.
QList<Verdict> stdnumVerdicts()
{
    QFile file(QStringLiteral(MODEL_FIXTURES_DIR "/identifier-verdicts.txt"));
    // ASSERT_TRUE can't be used in a function that returns a value. If the file can't be opened
    // the failure is recorded and the list comes back empty, so the callers' loops check nothing;
    // their counts then fail as well.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QList<Verdict> verdicts;
    for (const QByteArray& line : file.readAll().split('\n')) {
        // A line break at the end of the file leaves an empty last piece. It has to be skipped, as
        // parts[1] below needs at least two words.
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> parts = line.split(' ');
        // The number is everything behind the second blank, not parts[2], because it may contain
        // blanks itself. In "vat valid DE 136 695 976" it starts at 3 + 5 + 2 = 10 and is kept
        // whole. Any second word other than "valid" counts as invalid.
        verdicts.append({ QString::fromUtf8(parts[0]), parts[1] == "valid",
            QString::fromUtf8(line.mid(parts[0].size() + parts[1].size() + 2)) });
    }
    return verdicts;
}

TEST(IdentifierChecksTest, VATIDsOfEveryCountryAgreeWithStdnum)
{
    QSet<QString> countriesWithValidNumbers;
    QSet<QString> countriesWithInvalidNumbers;
    for (const Verdict& verdict : stdnumVerdicts()) {
        if (verdict.kind != QLatin1String("vat"))
            continue;
        EXPECT_EQ(IdentifierChecks::isValidVATID(verdict.number), verdict.valid) << qPrintable(verdict.number);
        // The prefix is taken as it stands, so a fixture number has to begin with its country code
        // in upper case. Otherwise it would count as a country of its own and upset the comparison
        // of the two sets.
        const QString country
            = verdict.number.startsWith(QLatin1String("CHE")) ? QStringLiteral("CHE") : verdict.number.left(2);
        (verdict.valid ? countriesWithValidNumbers : countriesWithInvalidNumbers).insert(country);
    }
    // The 27 member states (Greece as "EL"), Switzerland and Northern Ireland, each both ways.
    EXPECT_EQ(countriesWithValidNumbers.size(), 29);
    // Comparing the sets, not just their sizes, shows that no country has only passing or only
    // failing numbers. A new country needs a number of both sorts in the fixture and a higher
    // count above.
    EXPECT_EQ(countriesWithInvalidNumbers, countriesWithValidNumbers);
}

// Lines of kind "iban" are ordinary accounts: even a valid one must not pass as a QR-IBAN and has
// to get a hint. For lines of kind "qriban" both checks have to agree with the recorded verdict,
// and the hint appears only for the invalid ones. Other kinds are passed over.
TEST(IdentifierChecksTest, IBANsAndQRIBANsAgreeWithStdnum)
{
    int qrIBANs = 0;
    for (const Verdict& verdict : stdnumVerdicts()) {
        if (verdict.kind == QLatin1String("iban")) {
            EXPECT_EQ(IdentifierChecks::isValidIBAN(verdict.number), verdict.valid) << qPrintable(verdict.number);
            EXPECT_FALSE(IdentifierChecks::isQRIBAN(verdict.number)) << qPrintable(verdict.number);
            EXPECT_TRUE(IdentifierChecks::qrIBANHint(verdict.number).has_value()) << qPrintable(verdict.number);
        } else if (verdict.kind == QLatin1String("qriban")) {
            ++qrIBANs;
            EXPECT_EQ(IdentifierChecks::isValidIBAN(verdict.number), verdict.valid) << qPrintable(verdict.number);
            EXPECT_EQ(IdentifierChecks::isQRIBAN(verdict.number), verdict.valid) << qPrintable(verdict.number);
            EXPECT_EQ(IdentifierChecks::qrIBANHint(verdict.number).has_value(), !verdict.valid)
                << qPrintable(verdict.number);
        }
    }
    // Without enough such lines the branch above would pass without having checked anything.
    EXPECT_GT(qrIBANs, 5);
    const Checked accounts[] = {
        { "DE89 3704 0044 0532 0130 00", true },
        { "de89370400440532013000", true },
        // Right check digits, one character short of a German IBAN.
        { "DE5137040044053201300", false },
        { "DE89370400440532013001", false },
        { "XYZ", false },
    };
    for (const Checked& c : accounts)
        EXPECT_EQ(IdentifierChecks::isValidIBAN(QString::fromUtf8(c.text)), c.valid) << c.text;
    // What makes a QR-IBAN is the five-digit institution number behind the check digits, which
    // lies between 30000 and 31999. Here it is 31999, so there is no hint. The next number has
    // 00762 and is a correct but regular IBAN; the last has 31999 again but a wrong final digit.
    // The two get different hints, looked up by key so that their wording can change freely.
    EXPECT_EQ(IdentifierChecks::qrIBANHint(QStringLiteral("CH44 3199 9123 0008 8901 2")), std::nullopt);
    EXPECT_EQ(IdentifierChecks::qrIBANHint(QStringLiteral("CH93 0076 2011 6238 5295 7")),
        LocalizedStrings::text(QStringLiteral("swissQR.hint.qrIbanIsRegular")));
    EXPECT_EQ(IdentifierChecks::qrIBANHint(QStringLiteral("CH44 3199 9123 0008 8901 3")),
        LocalizedStrings::text(QStringLiteral("swissQR.hint.qrIbanInvalid")));
}

TEST(IdentifierChecksTest, DatevAdviserAndClientNumbers)
{
    // The limits are tested from both sides: 1000 fails and 1001 passes, seven nines pass and
    // eight digits fail. Outer blanks are ignored, inner ones are not.
    const Checked advisers[] = {
        { "29098", true },
        { "1001", true },
        { "9999999", true },
        { " 29098 ", true },
        { "29;98", false },
        { "1000", false },
        { "123", false },
        { "12345678", false },
        { "29 098", false },
        { "2909a", false },
    };
    for (const Checked& c : advisers)
        EXPECT_EQ(IdentifierChecks::isValidDatevAdviserNumber(QString::fromUtf8(c.text)), c.valid) << c.text;
    // One to five digits whose value is not zero: "00000" has an allowed length and still fails.
    const Checked clients[] = {
        { "1", true },
        { "10001", true },
        { "99999", true },
        { "0", false },
        { "00000", false },
        { "123456", false },
        { "1;2", false },
        { "-5", false },
    };
    for (const Checked& c : clients)
        EXPECT_EQ(IdentifierChecks::isValidDatevClientNumber(QString::fromUtf8(c.text)), c.valid) << c.text;
}

// Follows a form's fields through findings, which are then split into those the user may confirm
// and those that block.
TEST(IdentifierChecksTest, OneVerdictRefusesAccountsAndDatevNumbersAndAsksAboutTheRest)
{
    using IdentifierChecks::Kind;
    // Each field gives its kind, a name to find it by, the label shown to the user and the text;
    // only the postal code adds a country. The telephone number is valid and the last field blank,
    // so neither may turn up in the results. The QR-IBAN is a valid regular IBAN, which is still
    // refused in this field.
    const QList<IdentifierChecks::Field> fields {
        { Kind::vatID, QStringLiteral("vatID"), QStringLiteral("USt-IdNr."), QStringLiteral("DE123456789") },
        { Kind::postalCode, QStringLiteral("postalCode"), QStringLiteral("PLZ"), QStringLiteral("1011"),
            QStringLiteral("DE") },
        { Kind::email, QStringLiteral("email"), QStringLiteral("E-Mail"), QStringLiteral("anna@firma") },
        { Kind::bic, QStringLiteral("bic"), QStringLiteral("BIC"), QStringLiteral("XYZ") },
        { Kind::iban, QStringLiteral("iban"), QStringLiteral("IBAN"), QStringLiteral("DE89370400440532013001") },
        { Kind::qrIBAN, QStringLiteral("qrIban"), QStringLiteral("QR-IBAN"), QStringLiteral("CH9300762011623852957") },
        { Kind::datevAdviserNumber, QStringLiteral("beraterNumber"), QStringLiteral("Beraternummer"),
            QStringLiteral("29;98") },
        { Kind::phone, QStringLiteral("phone"), QStringLiteral("Telefon"), QStringLiteral("+49 30 1234567") },
        { Kind::vatID, QStringLiteral("other"), QStringLiteral("Leer"), QStringLiteral("  ") },
    };
    const QList<IdentifierChecks::Finding> found = IdentifierChecks::findings(fields);
    QStringList asked;
    for (const auto& finding : IdentifierChecks::asking(found))
        asked << finding.name;
    QStringList refused;
    for (const auto& finding : IdentifierChecks::refusing(found))
        refused << finding.name;
    // Comparing lists also fixes the order: findings come in the order of the fields. A wrong BIC
    // only asks, while a wrong IBAN refuses.
    EXPECT_EQ(asked, (QStringList { "vatID", "postalCode", "email", "bic" }));
    EXPECT_EQ(refused, (QStringList { "iban", "qrIban", "beraterNumber" }));
    const QString message = IdentifierChecks::confirmationMessage(IdentifierChecks::asking(found));
    // Each finding appears as a bullet with its label and hint. The hint may be dereferenced
    // because DE123456789 is known to fail; taking it from the function keeps its wording out of
    // this test.
    EXPECT_TRUE(
        message.contains(QStringLiteral("• USt-IdNr.: ") + *IdentifierChecks::vatIDHint(QStringLiteral("DE123456789"))))
        << qPrintable(message);
    EXPECT_TRUE(message.contains(
        QStringLiteral("• PLZ: ") + *IdentifierChecks::postalCodeHint(QStringLiteral("1011"), QStringLiteral("DE"))));
}

} // namespace
