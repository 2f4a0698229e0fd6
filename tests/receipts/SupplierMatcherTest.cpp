// Matching sellers to stored suppliers: the normalised keys, the order of trust with its
// contradiction rules, and which suppliers are candidates at all.
#include "receipts/SupplierMatcher.h"

#include "StoreTestSupport.h"
#include "model/Supplier.h"

#include <QUuid>

namespace {

using Key = SupplierMatcher::MatchKey;
using std::nullopt;

// Lets a table row write nullptr for "no value", both for a missing input and for an input that
// yields no key.
std::optional<QString> text(const char* value)
{
    if (!value)
        return nullopt;
    return QString::fromUtf8(value);
}

// One table serves four normalisers: each row carries the function to call, and all of them take
// and return an optional string, so that "no usable key" can be told from an empty text.
TEST(SupplierMatcherKeysTest, NormalisedForms)
{
    struct Case
    {
        const char* input;
        std::optional<QString> (*normalise)(const std::optional<QString>&);
        const char* expected;
    };
    // Several rows sit on a boundary. An IBAN of 14 characters gives no key while one of 15 does,
    // and five digits are too few for a tax number. Digits outside ASCII do not count as digits. A
    // name drops its legal form, spaced out or not, unless nothing else would remain, as with
    // "GmbH" alone.
    const Case cases[] = {
        {"DE 123 456 789", SupplierMatcher::normalizedVATID, "DE123456789"},
        {"de123456789", SupplierMatcher::normalizedVATID, "DE123456789"},
        {"CHE-123.456.789 MWST", SupplierMatcher::normalizedVATID, "CHE123456789"},
        {"CHE-123.456.789 TVA", SupplierMatcher::normalizedVATID, "CHE123456789"},
        // Only a Swiss number loses its suffix.
        {"DE1234IVA", SupplierMatcher::normalizedVATID, "DE1234IVA"},
        {"ATU", SupplierMatcher::normalizedVATID, nullptr},
        {"ÄTU1", SupplierMatcher::normalizedVATID, nullptr},
        {"12/345/67890", SupplierMatcher::normalizedTaxNumber, "1234567890"},
        {"12 345", SupplierMatcher::normalizedTaxNumber, nullptr},
        {"١٢٣٤٥٦٧", SupplierMatcher::normalizedTaxNumber, nullptr},
        {"de89 3704 0044 0532 0130 00", SupplierMatcher::normalizedIBAN, "DE89370400440532013000"},
        {"DE89 3704 0044 05", SupplierMatcher::normalizedIBAN, nullptr},
        {"DE89 3704 0044 053", SupplierMatcher::normalizedIBAN, "DE8937040044053"},
        {"Müller & Söhne GmbH & Co. KG", SupplierMatcher::normalizedName, "muller sohne"},
        {"Müller + Söhne", SupplierMatcher::normalizedName, "muller sohne"},
        {"Mueller + Söhne", SupplierMatcher::normalizedName, "mueller sohne"},
        {"Straßenbau G m b H", SupplierMatcher::normalizedName, "strassenbau"},
        {"A.B.C. Handel", SupplierMatcher::normalizedName, "abc handel"},
        {"GmbH", SupplierMatcher::normalizedName, "gmbh"},
        {"ＡＢＣ Ｈａｎｄｅｌ", SupplierMatcher::normalizedName, "abc handel"},
        {"X", SupplierMatcher::normalizedName, nullptr},
        {" & - ", SupplierMatcher::normalizedName, nullptr},
        {nullptr, SupplierMatcher::normalizedName, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.normalise(text(c.input)), text(c.expected)) << c.input;
    // The ß is dropped here and not turned into "ss", unlike in a name, where "Straßenbau" becomes
    // "strassenbau".
    EXPECT_EQ(SupplierMatcher::asciiAlphanumerics(QStringLiteral("a-ß1")), QStringLiteral("a1"));
    // Pins the size of the word list, so a word added or removed must be changed here as well.
    EXPECT_EQ(SupplierMatcher::legalFormWords().size(), 52);
}

TEST(SupplierMatcherKeysTest, RawValuesOfTheKeys)
{
    // Each key must survive the way to its raw string and back. The strings are matched with their
    // case: "VATID" gives no key.
    for (Key key : {Key::vatID, Key::taxNumber, Key::iban, Key::name})
        EXPECT_EQ(SupplierMatcher::matchKeyFromRawValue(SupplierMatcher::rawValue(key)), key);
    EXPECT_EQ(SupplierMatcher::rawValue(Key::taxNumber), QStringLiteral("taxNumber"));
    EXPECT_EQ(SupplierMatcher::matchKeyFromRawValue(QStringLiteral("VATID")), nullopt);
}

// Fixture over an empty store. Tests insert suppliers with supplier(), ask with find(), and
// compare supplier and key through EXPECT_MATCH. Since the oldest of several equal suppliers wins,
// the order of the supplier() calls is part of each test.
class SupplierMatcherTest : public StoreTest
{
protected:
    // Suppliers are created a minute apart in the order of the calls, so the first is the oldest.
    Supplier* supplier(const QString& name, std::optional<QString> vatID = nullopt,
        std::optional<QString> taxNumber = nullopt, std::optional<QString> iban = nullopt)
    {
        auto* created = view().insert<Supplier>();
        created->setName(name);
        created->setVatID(vatID);
        created->setTaxNumber(taxNumber);
        created->setIban(iban);
        // Fixed times instead of the clock keep the order independent of how fast the test runs:
        // the first supplier gets 800000000, the second 800000060.
        created->setCreatedAt(Date(800000000.0 + 60.0 * m_count++));
        return created;
    }

    std::optional<SupplierMatcher::Match> find(const SupplierMatcher::Identity& identity,
        const CompanyScope& scope = CompanyScope::main(), const Supplier* excluding = nullptr)
    {
        return SupplierMatcher::findMatch(identity, scope, view(), excluding);
    }

    int m_count = 0;
};

// A macro and not a function, so that the ASSERT leaves the test itself before the empty optional
// is dereferenced. The search expression is evaluated once and its result kept in found_.
#define EXPECT_MATCH(found, expectedSupplier, expectedKey)                                                        \
    do {                                                                                                         \
        const auto found_ = (found);                                                                             \
        ASSERT_TRUE(found_.has_value());                                                                         \
        EXPECT_EQ(found_->supplier, (expectedSupplier)) << qPrintable(found_->supplier->name());                 \
        EXPECT_EQ(found_->key, (expectedKey));                                                                   \
    } while (false)

TEST_F(SupplierMatcherTest, VATIDsWrittenDifferentlyFindTheOldest)
{
    Supplier* older = supplier(QStringLiteral("Erster"), QStringLiteral("DE 123 456 789"));
    supplier(QStringLiteral("Zweiter"), QStringLiteral("de123456789"));
    ASSERT_SAVED(view());
    EXPECT_MATCH(find({.vatID = QStringLiteral("DE123456789")}), older, Key::vatID);
    // The Swiss suffix does not matter.
    Supplier* swiss = supplier(QStringLiteral("Bern AG"), QStringLiteral("CHE123456789"));
    // The Swiss supplier has not been saved at this point, so the match also covers suppliers that
    // exist only in the context.
    EXPECT_MATCH(find({.vatID = QStringLiteral("CHE-123.456.789 MWST")}), swiss, Key::vatID);
}

TEST_F(SupplierMatcherTest, EqualCreationTimesAreOrderedByIdentifier)
{
    Supplier* a = supplier(QStringLiteral("A"), QStringLiteral("DE111111111"));
    Supplier* b = supplier(QStringLiteral("B"), QStringLiteral("DE111111111"));
    // With equal times only the identifier can decide. The identifiers run against the order of
    // insertion: b starts with "a", a with "f", so b must come first although it was created
    // second.
    b->setCreatedAt(a->createdAt());
    a->setId(QUuid(QStringLiteral("{f0000000-0000-0000-0000-000000000000}")));
    b->setId(QUuid(QStringLiteral("{a0000000-0000-0000-0000-000000000000}")));
    EXPECT_MATCH(find({.vatID = QStringLiteral("DE111111111")}), b, Key::vatID);
    const QList<Supplier*> candidates = SupplierMatcher::fetchCandidates(CompanyScope::main(), view());
    // The parentheses around the list keep its comma from splitting the macro's arguments.
    EXPECT_EQ(candidates, (QList<Supplier*>{b, a}));
}

TEST_F(SupplierMatcherTest, ATaxNumberCountsOnlyWithoutAContradictingVATID)
{
    // The older supplier has the same tax number once the slashes are gone, but its VAT ID differs
    // from the one searched for, which rules it out. The younger one has no VAT ID, so nothing
    // contradicts its tax number.
    supplier(QStringLiteral("Alt"), QStringLiteral("DE999999999"), QStringLiteral("12/345/67890"));
    Supplier* younger = supplier(QStringLiteral("Jung"), nullopt, QStringLiteral("1234567890"));
    ASSERT_SAVED(view());
    EXPECT_MATCH(find({.vatID = QStringLiteral("DE123456789"), .taxNumber = QStringLiteral("12 345 67890")}), younger,
        Key::taxNumber);
}

TEST_F(SupplierMatcherTest, IBANAndNameStagesHonourTheStrongerKeys)
{
    // "Konto" and "Konto GmbH" give the same name key and the IBANs are equal too, so both stages
    // would hit here if the tax numbers 111111 and 222222 did not contradict each other.
    supplier(QStringLiteral("Konto GmbH"), nullopt, QStringLiteral("111111"), QStringLiteral("DE89370400440532013000"));
    ASSERT_SAVED(view());
    // Same IBAN, other tax number: no hit, neither by IBAN nor by name.
    EXPECT_EQ(find({.name = QStringLiteral("Konto"), .taxNumber = QStringLiteral("222222"),
                  .iban = QStringLiteral("DE89 3704 0044 0532 0130 00")}),
        nullopt);

    // Both spellings come down to "muller sohne". The differing IBANs rule out a hit by account,
    // which leaves the name as the only key that can match.
    Supplier* named = supplier(QStringLiteral("Müller & Söhne GmbH & Co. KG"), nullopt, nullopt,
        QStringLiteral("DE02120300000000202051"));
    // A different IBAN never blocks a name match.
    EXPECT_MATCH(find({.name = QStringLiteral("Müller + Söhne"), .iban = QStringLiteral("DE75512108001245126199")}),
        named, Key::name);
}

TEST_F(SupplierMatcherTest, IdentitiesWithoutUsableKeysFindNothing)
{
    // VAT ID and tax number are the same on both sides, so a comparison of the raw texts would
    // find this supplier. They yield no match because the values are too short to serve as keys,
    // and the same holds for the one-letter name and the 13-character IBAN.
    supplier(QStringLiteral("GmbH"), QStringLiteral("DE1"), QStringLiteral("12345"), QStringLiteral("DE8937040044053"));
    ASSERT_SAVED(view());
    EXPECT_EQ(find({}), nullopt);
    EXPECT_EQ(find({.name = QStringLiteral("G"), .vatID = QStringLiteral("DE1"), .taxNumber = QStringLiteral("12345"),
                  .iban = QStringLiteral("DE89370400440")}),
        nullopt);
}

TEST_F(SupplierMatcherTest, OnlyLiveSuppliersOfTheCompanyOtherThanTheExcludedOneAreCandidates)
{
    const QUuid otherCompany = QUuid::createUuid();
    Supplier* trashed = supplier(QStringLiteral("Papierkorb"), QStringLiteral("DE100000001"));
    trashed->setTrashedAt(Date::now());
    Supplier* foreign = supplier(QStringLiteral("Andere Firma"), QStringLiteral("DE100000001"));
    foreign->setCompanyID(otherCompany);
    // Deleted only after the save, so its row is still in the store while the context already
    // knows of the deletion. The search must go by the context.
    Supplier* deleted = supplier(QStringLiteral("Gelöscht"), QStringLiteral("DE100000001"));
    Supplier* edited = supplier(QStringLiteral("Bearbeitet"), QStringLiteral("DE100000001"));
    ASSERT_SAVED(view());
    view().deleteObject(deleted);

    const SupplierMatcher::Identity identity{.vatID = QStringLiteral("DE100000001")};
    // With the edited supplier excluded, the trashed, the foreign and the deleted one remain, and
    // none of them may step in.
    EXPECT_EQ(find(identity, CompanyScope::main(), edited), nullopt);
    // The same search without the exclusion finds the youngest of the four, which shows that the
    // three older ones were left out and not merely ranked lower.
    EXPECT_MATCH(find(identity), edited, Key::vatID);
    EXPECT_MATCH(find(identity, CompanyScope::additional(otherCompany)), foreign, Key::vatID);
}

} // namespace
