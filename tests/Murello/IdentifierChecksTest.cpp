// IBANs, VAT identifiers and BICs, checked against numbers that python-stdnum accepts or rejects
// (fixtures/identifiers.txt, written by fixtures/make-identifier-fixture.py).
#include "Murello/ValueParsers.h"

#include <QFile>

#include <gtest/gtest.h>

#include <string>

using namespace Murello;

namespace {

// Runs the parsers for IBANs, VAT identifiers and BICs over numbers with a known verdict and over
// hand-picked edge cases. The fixture file is split into lines of kind, verdict and number; the
// tests pick the kinds they need, set most numbers into a short text with words around them, and
// compare what the parser finds with the verdict. The remaining tests need no fixture and pin down
// repair, normalising and the exact ranges reported. Minimum counts in the two large fixture tests
// keep them from passing on an empty or shortened file.
struct FixtureLine
{
    QString kind;
    bool valid = false;
    QString number;
};

// A line needs at least a kind and a verdict, separated by single spaces; empty lines and those
// starting with # are skipped.
QList<FixtureLine> fixtureLines()
{
    QFile file(QStringLiteral(MURELLO_FIXTURES_DIR "/identifiers.txt"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QList<FixtureLine> lines;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> parts = line.split(' ');
        // The number is the whole rest of the line, so it may hold spaces itself: after "iban
        // valid " it starts at 4 + 5 + 2 = 11. A verdict other than "valid" counts as invalid.
        lines.append({ QString::fromUtf8(parts[0]), parts[1] == "valid",
            QString::fromUtf8(line.mid(parts[0].size() + parts[1].size() + 2)) });
    }
    return lines;
}

// The last group may be shorter: NO9386011117947 becomes NO93 8601 1117 947.
QString groupedInFours(const QString &iban)
{
    QStringList groups;
    for (qsizetype i = 0; i < iban.size(); i += 4)
        groups.append(iban.mid(i, 4));
    return groups.join(u' ');
}

} // namespace

TEST(IdentifierChecksTest, IBANsAgreeWithStdnumForEveryKnownCountry)
{
    int checked = 0;
    QSet<QString> countries;
    for (const FixtureLine &line : fixtureLines()) {
        if (line.kind != u"iban")
            continue;
        const QString country = line.number.left(2);
        // Countries that stdnum knows beyond the table here are not read as IBANs at all.
        if (!ValueParsers::ibanLengths().contains(country)) {
            EXPECT_FALSE(ValueParsers::isValidIBAN(line.number)) << line.number.toStdString();
            continue;
        }
        // The length has to fit for invalid numbers too, so the fixture's invalid IBANs of known
        // countries fail for another reason than their length.
        EXPECT_EQ(ValueParsers::ibanLengths().value(country), line.number.size()) << line.number.toStdString();
        EXPECT_EQ(ValueParsers::isValidIBAN(line.number), line.valid) << line.number.toStdString();
        // The capitals of "BIC" follow the last group directly, which checks that the parser stops
        // at the end of the number.
        const QString text = u"IBAN: "_qs + groupedInFours(line.number) + u" BIC"_qs;
        const QList<IdentifierToken> found = ValueParsers::ibans(text);
        if (line.valid) {
            countries.insert(country);
            ASSERT_EQ(found.size(), 1) << text.toStdString();
            EXPECT_EQ(found[0].value, line.number);
            // The value is compact, while the range covers the number with its spaces as it stands
            // in the text.
            EXPECT_EQ(text.mid(found[0].range.location, found[0].range.length), groupedInFours(line.number));
        } else {
            EXPECT_TRUE(found.isEmpty()) << text.toStdString();
        }
        ++checked;
    }
    // Every one of the 77 countries of the table appears in the fixture with a valid number.
    EXPECT_EQ(countries.size(), ValueParsers::ibanLengths().size());
    // Valid and invalid numbers both count here, but not those of countries outside the table.
    EXPECT_GT(checked, 150);
}

TEST(IdentifierChecksTest, VATIDsAgreeWithStdnum)
{
    QMap<QString, int> validByKind;
    for (const FixtureLine &line : fixtureLines()) {
        if (line.kind == u"iban")
            continue;
        const QString text = u"USt-IdNr.: "_qs + line.number + u" Seite 1"_qs;
        const QList<IdentifierToken> found = ValueParsers::vatIDs(text);
        QString compact;
        for (QChar c : line.number) {
            if (c.isLetterOrNumber())
                compact.append(c);
        }
        // A Swiss value ends after CHE and nine digits, 12 characters in all: CHE116281710MWST has
        // 16, so the last 4 go.
        if (line.kind == u"ch.vat")
            compact.chop(compact.size() - 12);
        if (line.valid) {
            ++validByKind[line.kind];
            ASSERT_EQ(found.size(), 1) << line.number.toStdString();
            EXPECT_EQ(found[0].value, compact);
        } else {
            // Only DE and AT identifiers carry check digits that are checked here.
            EXPECT_TRUE(found.isEmpty()) << line.number.toStdString();
        }
    }
    // A kind that never turned up counts as 0 and fails here.
    for (const char16_t *kind : { u"de.vat", u"at.uid", u"ch.vat", u"nl.btw", u"fr.tva" })
        EXPECT_GE(validByKind.value(QString::fromUtf16(kind)), 10) << QString::fromUtf16(kind).toStdString();
}

TEST(IdentifierChecksTest, IBANRepairOfMisreadCharacters)
{
    // DE89 3704 0044 0532 0130 00 is the well-known valid German example.
    EXPECT_EQ(ValueParsers::repairedIBAN(u"0E89370400440532013000"_qs), u"DE89370400440532013000"_qs);
    // German account parts hold digits only, so each O is read as 0.
    EXPECT_EQ(ValueParsers::repairedIBAN(u"DE8937O4OO44O532O13OOO"_qs), u"DE89370400440532013000"_qs);
    // A Luxembourg account with letters that look like digits stays as written.
    EXPECT_EQ(ValueParsers::repairedIBAN(u"LU824521GJ3R0GS33HVL"_qs), u"LU824521GJ3R0GS33HVL"_qs);
    // A German IBAN has 22 characters; what follows them is dropped.
    EXPECT_EQ(ValueParsers::repairedIBAN(u"DE89370400440532013000XYZ"_qs), u"DE89370400440532013000"_qs);
    // With 21 characters one is lacking, and a repair does not make one up.
    EXPECT_EQ(ValueParsers::repairedIBAN(u"DE8937040044053201300"_qs), std::nullopt);
    // The check digits are never repaired.
    EXPECT_EQ(ValueParsers::repairedIBAN(u"DE88370400440532013000"_qs), std::nullopt);
    // A French account part may hold letters, so an O there stays an O and the number stays invalid.
    EXPECT_TRUE(ValueParsers::isValidIBAN(u"FR1420041010050500013M02606"_qs));
    EXPECT_EQ(ValueParsers::repairedIBAN(u"FR142004101005O5OOO13M02606"_qs), std::nullopt);
    EXPECT_EQ(ValueParsers::ibanCountryCandidates(u"0E"_qs), QList<QString> { u"DE"_qs });
    EXPECT_EQ(ValueParsers::ibanCountryCandidates(u"1T"_qs), (QList<QString> { u"IT"_qs, u"LT"_qs }));
    EXPECT_TRUE(ValueParsers::ibanCountryCandidates(u"DEX"_qs).isEmpty());
    EXPECT_TRUE(ValueParsers::isValidIBAN(u"de89370400440532013000"_qs));
    // The check of a single number accepts small letters, but the search in running text does not.
    EXPECT_TRUE(ValueParsers::ibans(u"de89 3704 0044 0532 0130 00"_qs).isEmpty());
    EXPECT_FALSE(ValueParsers::isValidIBAN(u"NO938601111794"_qs));
    EXPECT_TRUE(ValueParsers::isValidIBAN(u"NO9386011117947"_qs));
    // Repeated numbers are reported each time they occur.
    EXPECT_EQ(ValueParsers::ibans(u"DE89370400440532013000 und DE89370400440532013000"_qs).size(), 2);
}

TEST(IdentifierChecksTest, VATIDFormsAndNormalising)
{
    // Calling value(0) on an empty list gives a default token, so a number not found fails the
    // comparison instead of reading past the end.
    EXPECT_EQ(ValueParsers::vatIDs(u"DE136695976 STEUERNR"_qs).value(0).value, u"DE136695976"_qs);
    EXPECT_EQ(ValueParsers::vatIDs(u"DE136695976 STEUERNR"_qs).value(0).range, (TextRange { 0, 11 }));
    const QList<IdentifierToken> swiss = ValueParsers::vatIDs(u"UID CHE-116.281.710 MWST"_qs);
    ASSERT_EQ(swiss.size(), 1);
    EXPECT_EQ(swiss[0].value, u"CHE116281710"_qs);
    // The range starts after "UID " and includes the suffix: 15 characters of number and 5 for "
    // MWST". The value leaves the suffix out.
    EXPECT_EQ(swiss[0].range, (TextRange { 4, 20 }));
    EXPECT_TRUE(ValueParsers::vatIDs(u"AT 12345678"_qs).isEmpty());
    // Greek numbers take the prefix EL instead of the country code GR; the next case shows that a
    // prefix already there is not doubled.
    EXPECT_EQ(ValueParsers::normalizedVATID(u"123 456 789"_qs, u"GR"_qs), u"EL123456789"_qs);
    EXPECT_EQ(ValueParsers::normalizedVATID(u"EL123456789"_qs, u"GR"_qs), u"EL123456789"_qs);
    EXPECT_EQ(ValueParsers::normalizedVATID(u"116.281.710"_qs, u"CH"_qs), u"CHE116281710"_qs);
    EXPECT_EQ(ValueParsers::normalizedVATID(u"NO123456789MVA"_qs, u"NO"_qs), u"NO123456789MVA"_qs);
    EXPECT_EQ(ValueParsers::vatIDs(u"NO 123456789 MVA"_qs).value(0).value, u"NO123456789MVA"_qs);
    EXPECT_EQ(ValueParsers::vatIDs(u"NO 123456789"_qs).value(0).value, u"NO123456789"_qs);
    // A Belgian number starting with 2 is passed over, while the same digits after a 0 are taken.
    EXPECT_TRUE(ValueParsers::vatIDs(u"BE2123456789"_qs).isEmpty());
    EXPECT_EQ(ValueParsers::vatIDs(u"BE0123456789"_qs).value(0).value, u"BE0123456789"_qs);
}

TEST(IdentifierChecksTest, AustrianDigitsBecomeAnATUIdentifierOnlyWithTheRightCheckDigit)
{
    for (const FixtureLine &line : fixtureLines()) {
        if (line.kind != u"at.uid")
            continue;
        // The first three characters, ATU, are cut off, so that only the digits and the country
        // are left to decide.
        EXPECT_EQ(ValueParsers::normalizedVATID(line.number.mid(3), u"AT"_qs).has_value(), line.valid)
            << line.number.toStdString();
    }
}

TEST(IdentifierChecksTest, BICsOfKnownCountriesOnly)
{
    // ABCDXXFF has the shape of a BIC, but XX in the country position is no known country, so
    // three of the four are found.
    const QList<IdentifierToken> found = ValueParsers::bics(u"COBADEFFXXX CHASUS33 ABCDXXFF COBADEFFXXX"_qs);
    ASSERT_EQ(found.size(), 3);
    EXPECT_EQ(found[0].value, u"COBADEFFXXX"_qs);
    EXPECT_EQ(found[1].value, u"CHASUS33"_qs);
    // The repeated code is reported again at its own place: 11 + 1 + 8 + 1 + 8 + 1 = 30.
    EXPECT_EQ(found[2].range, (TextRange { 30, 11 }));
}
