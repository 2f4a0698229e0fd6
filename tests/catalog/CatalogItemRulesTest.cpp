// Catalog item behaviour: symbols, VAT choice, search, group sections and names, the group filter
// and the article-number check, on real items of a store.
#include "CatalogTestSupport.h"
#include "StoreTestSupport.h"

#include "catalog/CatalogGroupFilter.h"
#include "catalog/CatalogItemRules.h"
#include "model/CatalogItem.h"
#include "store/LocalizedStrings.h"

#include <gtest/gtest.h>

using CatalogTestSupport::addItem;

// Checks the catalog rules that lists and editors build on: insert defaults, symbols, VAT choice,
// search, grouping, the group filter and the article-number lookup. Most tests create items
// through item() and pass them straight to a rule, so they need no save; only the article-number
// lookup saves first. Tables of cases cover the edges, and the two kinds of text comparison matter
// throughout: groups and search ignore case, whereas article numbers, VAT categories and the like
// are compared exactly.
class CatalogItemRulesTest : public StoreTest
{
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        LocalizedStrings::setInterfaceLanguage(QStringLiteral("de"));
    }
    // Adds an item with a name and, if given, a group; without one the item counts as ungrouped.
    // The group is passed on as written, outer spaces included, which the section test relies on.
    CatalogItem* item(const QString& name, std::optional<QString> group = std::nullopt)
    {
        return addItem(view(), { name, std::move(group) });
    }
};

// Inserts directly instead of through addItem, so the values seen are the entity's own defaults
// and not those of a test helper.
TEST_F(CatalogItemRulesTest, NewItemsStartWithTheInsertDefaults)
{
    auto* created = view().insert<CatalogItem>();
    EXPECT_FALSE(created->id().isNull());
    EXPECT_EQ(created->name(), QString());
    EXPECT_EQ(created->unit(), QStringLiteral("Stück"));
    EXPECT_EQ(created->defaultQuantity(), 1);
    EXPECT_EQ(created->unitPrice(), 0);
    // 0.19 has no exact binary form, hence the comparison with a small tolerance.
    EXPECT_DOUBLE_EQ(created->vatRate(), 0.19);
    EXPECT_EQ(created->itemType(), QStringLiteral("standard"));
    EXPECT_TRUE(created->isActive());
    EXPECT_FALSE(created->isLaborCost());
    // An item without a company ID belongs to the main company, as the article-number test further
    // down relies on.
    EXPECT_FALSE(created->companyID().has_value());
    EXPECT_FALSE(created->vatCategoryRaw().has_value());
}

// Needs no store, since the symbol is worked out from two strings alone.
TEST(CatalogItemSymbolTest, SymbolFollowsTypeThenUnit)
{
    struct Case
    {
        const char* type;
        const char* unit;
        const char* symbol;
    };
    // The type is looked at first, so a text with the unit "Stunden" still gets the text symbol.
    // Units are then compared as whole words, ignoring case but not spaces: "KM" gives the car,
    // while " kg" and the singular "Stunde" fall through to the cube.
    const Case cases[] = {
        { "text", "Stunden", "text.alignleft" },
        { "standard", "STD.", "clock" },
        { "standard", "std", "clock" },
        { "standard", "Stunden", "clock" },
        { "standard", "Stunde", "cube" },
        { "standard", "Minute", "cube" },
        { "standard", "Tag", "calendar" },
        { "standard", "tage", "calendar" },
        { "standard", "Pauschal", "equal.circle" },
        { "standard", "KM", "car" },
        { "standard", "kg", "scalemass" },
        { "standard", " kg", "cube" },
        { "standard", "Palette", "cube" },
        // Any type but "text" is a priced item.
        { "article", "km", "car" },
    };
    for (const Case& c : cases) {
        // The type and unit are added to the message because the rows share one assertion and
        // could not be told apart otherwise.
        EXPECT_EQ(CatalogItemRules::symbolName(QString::fromUtf8(c.type), QString::fromUtf8(c.unit)),
            QString::fromUtf8(c.symbol))
            << c.type << " " << c.unit;
    }
}

// The category decides before the rate: 0.07 with "E" is exempt, but 0.07 with a lower-case "e"
// stays 7 %. A rate of 0 gives the same choice with "Z" and with no category, so a caller that
// must tell these two apart has to look at the category itself.
TEST_F(CatalogItemRulesTest, VATChoiceIsExemptOnlyForCategoryE)
{
    struct Case
    {
        double rate;
        std::optional<QString> category;
        VATChoice expected;
    };
    const Case cases[] = {
        { 0.19, std::nullopt, { 0.19, false } },
        { 0, QStringLiteral("Z"), { 0, false } },
        { 0.07, QStringLiteral("E"), VATChoice::exempt() },
        { 0, std::nullopt, { 0, false } },
        { 0.07, QStringLiteral("e"), { 0.07, false } },
    };
    for (const Case& c : cases) {
        CatalogItem* entry = item(QStringLiteral("A"));
        entry->setVatRate(c.rate);
        entry->setVatCategoryRaw(c.category);
        EXPECT_EQ(CatalogItemRules::vatChoice(*entry), c.expected) << c.rate << " " << qPrintable(c.category.value_or("-"));
    }
}

TEST_F(CatalogItemRulesTest, SearchLooksAtNameNumberDescriptionAndGroupIgnoringCase)
{
    // Each searchable field holds different words, so a hit points to one field: "WEB" to the
    // name, "art-00" to the number, "logo" to the description and "gestalt" to the group.
    CatalogItem* entry = addItem(view(), { QStringLiteral("Webdesign"), QStringLiteral("Gestaltung"),
                                             QStringLiteral("Stück"), 0, QStringLiteral("standard"),
                                             QStringLiteral("ART-007"), QStringLiteral("Startseite mit Logo") });
    // Has no number, description or group, which checks that absent fields are passed over.
    CatalogItem* bare = item(QStringLiteral("Montage"));
    struct Case
    {
        const char* search;
        bool webdesign;
        bool montage;
    };
    // Matching works inside words: "tag" finds "Montage". An empty search matches nothing, so a
    // caller that wants to show everything for an empty search box must not ask this function.
    const Case cases[] = {
        { "WEB", true, false },
        { "art-00", true, false },
        { "logo", true, false },
        { "gestalt", true, false },
        { "tag", false, true },
        { "", false, false },
        { "xyz", false, false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CatalogItemRules::matches(*entry, QString::fromUtf8(c.search)), c.webdesign) << c.search;
        EXPECT_EQ(CatalogItemRules::matches(*bare, QString::fromUtf8(c.search)), c.montage) << c.search;
    }
}

// Case counts for nothing, full case folding included; accents count, however the text encodes them.
TEST_F(CatalogItemRulesTest, SearchFoldsCaseButKeepsAccents)
{
    CatalogItem* entry = item(QStringLiteral("Müller-Straße Wartung"));
    // Full case folding turns "ß" into "ss", which is why "STRASSE" finds "Straße". The letter u
    // followed by the combining U+0308 equals the single character "ü", but a plain "u" does not.
    const struct
    {
        QString search;
        bool found;
    } cases[] = {
        { QStringLiteral("MÜLLER"), true },
        { QStringLiteral("STRASSE"), true },
        { QStringLiteral("straße"), true },
        { QStringLiteral("Mu\u0308ller"), true },
        { QStringLiteral("muller"), false },
        { QStringLiteral("wartüng"), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CatalogItemRules::matches(*entry, c.search), c.found) << c.search.toStdString();
    // The list's kept keys compare the same way.
    EXPECT_TRUE(CatalogItemRules::searchKey(*entry).contains(CatalogItemRules::foldedSearchText(QStringLiteral("STRASSE"))));
    // The search key is already folded, so the search text has to go through foldedSearchText()
    // before the two are compared.
    EXPECT_FALSE(CatalogItemRules::searchKey(*entry).contains(CatalogItemRules::foldedSearchText(QStringLiteral("muller"))));
}

// Group names are the same when they match after trimming and without regard to case, and a name
// of spaces only counts as no group. Items keep their input order within a section.
TEST_F(CatalogItemRulesTest, SectionsMergeSpellingsOrderNumbersNaturallyAndPutUngroupedLast)
{
    CatalogItem* a = item(QStringLiteral("A"), QStringLiteral("  Beratung "));
    CatalogItem* b = item(QStringLiteral("B"), QStringLiteral("Gruppe 10"));
    CatalogItem* c = item(QStringLiteral("C"));
    CatalogItem* d = item(QStringLiteral("D"), QStringLiteral("BERATUNG"));
    CatalogItem* e = item(QStringLiteral("E"), QStringLiteral("Gruppe 2"));
    CatalogItem* f = item(QStringLiteral("F"), QStringLiteral("   "));

    const QList<CatalogGroupSection> sections = CatalogItemRules::groupSections({ a, b, c, d, e, f });
    ASSERT_EQ(sections.size(), 4);
    // The first item met gives the title, trimmed: "  Beratung " comes before "BERATUNG" in this
    // input.
    EXPECT_EQ(sections[0].title, QStringLiteral("Beratung"));
    EXPECT_EQ(sections[0].items, (QList<CatalogItem*>{ a, d }));
    // Digits are ordered by value, so 2 comes before 10; a plain text comparison would put "Gruppe
    // 10" first.
    EXPECT_EQ(sections[1].title, QStringLiteral("Gruppe 2"));
    EXPECT_EQ(sections[2].title, QStringLiteral("Gruppe 10"));
    EXPECT_FALSE(sections[3].title.has_value());
    EXPECT_EQ(sections[3].items, (QList<CatalogItem*>{ c, f }));

    // With d in front the spelling "BERATUNG" wins. f has only spaces as its group and adds no
    // name.
    EXPECT_EQ(CatalogItemRules::groupNames({ d, b, a, e, f }),
        (QStringList{ QStringLiteral("BERATUNG"), QStringLiteral("Gruppe 2"), QStringLiteral("Gruppe 10") }));

    const QList<CatalogGroupSection> ungroupedOnly = CatalogItemRules::groupSections({ c, f });
    ASSERT_EQ(ungroupedOnly.size(), 1);
    EXPECT_FALSE(ungroupedOnly[0].title.has_value());
    // No items give no sections at all, not an empty ungrouped one.
    EXPECT_TRUE(CatalogItemRules::groupSections({}).isEmpty());
}

// effective() returns the filter to apply to the given items. A group that none of them belongs to
// becomes "all". So does "ungrouped" when there are no groups left, although the loose item would
// pass it.
TEST_F(CatalogItemRulesTest, FilterFallsBackToAllWhenNoItemCanPass)
{
    CatalogItem* grouped = item(QStringLiteral("A"), QStringLiteral("Beratung"));
    CatalogItem* loose = item(QStringLiteral("B"));
    const QList<CatalogItem*> both{ grouped, loose };
    const QList<CatalogItem*> ungroupedOnly{ loose };
    // Written in lower case on purpose of the comparison: it has to match the item group
    // "Beratung".
    const CatalogGroupFilter beratung = CatalogGroupFilter::group(QStringLiteral("beratung"));

    struct Case
    {
        CatalogGroupFilter filter;
        QList<CatalogItem*> items;
        CatalogGroupFilter expected;
    };
    const Case cases[] = {
        { CatalogGroupFilter::all(), both, CatalogGroupFilter::all() },
        { beratung, both, beratung },
        { beratung, ungroupedOnly, CatalogGroupFilter::all() },
        { CatalogGroupFilter::group(QStringLiteral("design")), both, CatalogGroupFilter::all() },
        { CatalogGroupFilter::ungrouped(), both, CatalogGroupFilter::ungrouped() },
        { CatalogGroupFilter::ungrouped(), ungroupedOnly, CatalogGroupFilter::all() },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.filter.effective(c.items), c.expected);

    // passes() judges a single item against the filter as it stands, without the fallback above.
    EXPECT_TRUE(beratung.passes(*grouped));
    EXPECT_FALSE(beratung.passes(*loose));
    EXPECT_TRUE(CatalogGroupFilter::ungrouped().passes(*loose));
    EXPECT_FALSE(CatalogGroupFilter::ungrouped().passes(*grouped));
}

// The same number may exist in several companies; a lookup sees only the company of its scope.
TEST_F(CatalogItemRulesTest, ArticleNumbersCountOnlyWithinTheCompany)
{
    const QUuid other = QUuid::createUuid();
    CatalogItem* own = item(QStringLiteral("A"));
    own->setArticleNumber(QStringLiteral("ART-001"));
    CatalogItem* foreign = item(QStringLiteral("B"));
    foreign->setArticleNumber(QStringLiteral("ART-002"));
    // Setting the company ID takes the item out of the main scope, so ART-002 is found only
    // through the additional company.
    foreign->setCompanyID(other);
    ASSERT_SAVED(view());

    EXPECT_TRUE(CatalogItemRules::articleNumberExists(QStringLiteral("ART-001"), CompanyScope::main(), view()));
    // Unlike the search, this check respects case: "art-001" does not collide with "ART-001".
    EXPECT_FALSE(CatalogItemRules::articleNumberExists(QStringLiteral("art-001"), CompanyScope::main(), view()));
    EXPECT_FALSE(CatalogItemRules::articleNumberExists(QStringLiteral("ART-002"), CompanyScope::main(), view()));
    EXPECT_TRUE(CatalogItemRules::articleNumberExists(QStringLiteral("ART-002"), CompanyScope::additional(other), view()));
}
