// Sequence keys: text form, parsing back and the per-customer invoice bases.
#include "numbering/SequenceKey.h"

#include "TestSupport.h"

#include <QCryptographicHash>
#include <QSet>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

// Checks the text form under which number sequences are stored. A key joins a company scope and a
// base; description() writes it as text and fromStorageKey() reads it back, while clientKey()
// builds the base for one customer's invoices. The tests share one company id in two spellings,
// which must be changed together.
const QUuid companyID = QUuid::fromString(QStringLiteral("{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}"));
// The same id as it appears inside a key: 32 lower-case hex digits without braces or hyphens.
const QString companyDigits = QStringLiteral("0a1b2c3d4e5f60718293a4b5c6d7e8f9");

} // namespace

TEST(SequenceKeyTest, TextFormOfMainAndAdditionalCompanies)
{
    // The main company adds no prefix, so its text is the base alone; an additional company puts
    // "co", its 32 digits and a hyphen in front.
    EXPECT_EQ(SequenceKey(CompanyScope::main(), SequenceKey::Base::invoice()).description(), QStringLiteral("invoice"));
    const SequenceKey additional(CompanyScope::additional(companyID), SequenceKey::Base::invoice());
    EXPECT_EQ(additional.description(), QStringLiteral("co") + companyDigits + QStringLiteral("-invoice"));
    EXPECT_EQ(SequenceKey::storageKey(QStringLiteral("quote"), nullptr), QStringLiteral("quote"));
}

TEST(SequenceKeyTest, ParsingGivesTheKeyBack)
{
    // Includes bases that could mislead the parser: "cost-centre" starts with "co" and has a
    // hyphen, and the customer base contains hyphens of its own.
    const QList<SequenceKey> keys = {
        SequenceKey(CompanyScope::main(), SequenceKey::Base::invoice()),
        SequenceKey(CompanyScope::main(), SequenceKey::Base(QStringLiteral("cost-centre"))),
        SequenceKey(CompanyScope::main(), SequenceKey::Base(QString())),
        SequenceKey(CompanyScope::additional(companyID), SequenceKey::Base::customer()),
        SequenceKey(
            CompanyScope::additional(companyID), SequenceKey::Base(SequenceKey::clientKey(QStringLiteral("K-7")))),
        SequenceKey(CompanyScope::additional(QUuid()), SequenceKey::Base(QStringLiteral("x"))),
    };
    for (const SequenceKey& key : keys)
        EXPECT_EQ(SequenceKey::fromStorageKey(key.description()), key) << qPrintable(key.description());
}

TEST(SequenceKeyTest, TextsNotInTheAdditionalFormAreMainCompanyBases)
{
    QString upper = QStringLiteral("co") + companyDigits + QStringLiteral("-x");
    // Index 5 is the b of "co0a1b"; a single upper-case digit is enough to lose the additional
    // form.
    upper[5] = QLatin1Char('B');
    // Each text breaks one condition: digit case, a base after the hyphen, the hyphen itself, hex
    // digits only, or the length. In the last one a combining accent joins the hyphen, so the two
    // form one visible character.
    const QStringList texts = {
        upper,
        QStringLiteral("co") + companyDigits + QStringLiteral("-"),
        QStringLiteral("co") + companyDigits + QStringLiteral("_invoice"),
        QStringLiteral("co") + companyDigits.left(31) + QStringLiteral("g-invoice"),
        QStringLiteral("cost-centre"),
        QStringLiteral("co") + companyDigits + QStringLiteral("-") + QChar(0x0301),
    };
    for (const QString& text : texts) {
        const SequenceKey key = SequenceKey::fromStorageKey(text);
        EXPECT_TRUE(key.scope().isMain()) << qPrintable(text);
        // The whole text is kept as the base, so nothing is lost when the form does not match.
        EXPECT_EQ(key.base().rawValue(), text);
    }
    const SequenceKey parsed
        = SequenceKey::fromStorageKey(QStringLiteral("co") + companyDigits + QStringLiteral("-invoice"));
    EXPECT_EQ(parsed.scope(), CompanyScope::additional(companyID));
    EXPECT_EQ(parsed.base(), SequenceKey::Base::invoice());
}

TEST(SequenceKeyTest, EqualityAndHashFollowScopeAndBase)
{
    const SequenceKey a(CompanyScope::additional(companyID), SequenceKey::Base::quote());
    const SequenceKey b(CompanyScope::additional(companyID), SequenceKey::Base(QStringLiteral("quote")));
    const SequenceKey mainQuote(CompanyScope::main(), SequenceKey::Base::quote());
    EXPECT_EQ(a, b);
    // Equal keys must hash alike, or the set below would hold a and b as two entries.
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_NE(a, mainQuote);
    EXPECT_EQ((QSet<SequenceKey> { a, b, mainQuote }).size(), 2);
}

TEST(SequenceKeyTest, PerCustomerBasesEscapeTheCustomerNumber)
{
    // The number is trimmed and upper-cased, then other characters become an underscore and the
    // hex of each UTF-8 byte: the inner space gives _20, so "ab 12" reads AB_2012.
    EXPECT_EQ(SequenceKey::clientKey(QStringLiteral("  ab 12 \n")), QStringLiteral("invoice-kd-AB_2012"));
    EXPECT_EQ(SequenceKey::clientKey(QStringLiteral("K-7")), QStringLiteral("invoice-kd-K-7"));
    // Ü takes two bytes in UTF-8, C3 and 9C, and so gives two escapes.
    EXPECT_EQ(SequenceKey::clientKey(QStringLiteral("Müller")), QStringLiteral("invoice-kd-M_C3_9CLLER"));
    EXPECT_EQ(SequenceKey::clientKey(QStringLiteral("a.b")), QStringLiteral("invoice-kd-A_2EB"));

    // A full stop escapes to three characters: 40 of them make exactly 120, used as they are; one
    // more letter switches to the digest of the trimmed, upper-cased number.
    const QString forty(40, QLatin1Char('.'));
    EXPECT_EQ(SequenceKey::clientKey(forty), QStringLiteral("invoice-kd-") + QStringLiteral("_2E").repeated(40));
    // The leading space is trimmed away first; 40 * 3 + 1 = 121 characters then pass the limit of
    // 120.
    const QString hashed = SequenceKey::clientKey(QStringLiteral(" ") + forty + QStringLiteral("a"));
    // The lower-case h marks a digest and cannot be mistaken for an escaped number, whose letters
    // are upper-cased.
    EXPECT_EQ(hashed,
        QStringLiteral("invoice-kd-h")
            + QString::fromLatin1(
                QCryptographicHash::hash((forty + QStringLiteral("A")).toUtf8(), QCryptographicHash::Sha256).toHex()));
    // 11 characters of prefix, the h and 64 hex digits of SHA-256.
    EXPECT_EQ(hashed.size(), 76);
}
