// The company scope: its text form, the record's company and the fetch condition.
#include "CompanyTestSupport.h"

#include "company/CompanyOwned.h"
#include "company/scope/CompanyScope.h"
#include "store/ObjectContext.h"

#include <QSet>

using namespace CompanyTestSupport;

// Checks how a company scope is read from text, written back, compared, turned into a fetch
// condition and found on a record. The plain tests work on values alone. The tests on this fixture
// take their store and view from StoreTest: they insert a company, use its id as a scope, assign
// records to it and save before they fetch. The main company is stored as a missing companyID, so
// a record nobody assigned counts as its own.
class CompanyScopeStoreTest : public StoreTest
{
};

namespace {
const QUuid someID = QUuid::fromString(QStringLiteral("5c1e0b7a-94d2-4f0e-8a3b-0c9d2e6f1a47"));
}

TEST(CompanyScopeTest, StoredValueReadsOnlyMainAndGroupedUUIDs)
{
    EXPECT_EQ(CompanyScope::fromStoredValue(QStringLiteral("main")), CompanyScope::main());
    // Reading is exact, with no trimming and no case folding of "main". The braced form is refused
    // although QUuid::fromString itself accepts it, and the last two texts are one digit short and
    // start with a letter that is no hex digit.
    for (const char* refused :
        { "Main", " main", "main ", "", "{5c1e0b7a-94d2-4f0e-8a3b-0c9d2e6f1a47}", "5c1e0b7a94d24f0e8a3b0c9d2e6f1a47",
            "5c1e0b7a-94d2-4f0e-8a3b-0c9d2e6f1a4", "zc1e0b7a-94d2-4f0e-8a3b-0c9d2e6f1a47" })
        EXPECT_EQ(CompanyScope::fromStoredValue(QString::fromLatin1(refused)), std::nullopt) << refused;

    const CompanyScope lower = *CompanyScope::fromStoredValue(QStringLiteral("5c1e0b7a-94d2-4f0e-8a3b-0c9d2e6f1a47"));
    const CompanyScope upper = *CompanyScope::fromStoredValue(QStringLiteral("5C1E0B7A-94D2-4F0E-8A3B-0C9D2E6F1A47"));
    EXPECT_EQ(lower, upper);
    EXPECT_EQ(lower, CompanyScope::additional(someID));
    // Either letter case can be read, but only upper case is written. QUuid::toString gives lower
    // case, so it can't replace storedValue() where texts are compared.
    EXPECT_EQ(lower.storedValue(), QStringLiteral("5C1E0B7A-94D2-4F0E-8A3B-0C9D2E6F1A47"));
    EXPECT_EQ(CompanyScope::fromStoredValue(lower.storedValue()), lower);
    EXPECT_EQ(CompanyScope::main().storedValue(), QStringLiteral("main"));
}

TEST(CompanyScopeTest, EqualityAndHashing)
{
    EXPECT_EQ(CompanyScope::fromCompanyID(std::nullopt), CompanyScope::main());
    EXPECT_TRUE(CompanyScope::main().isMain());
    EXPECT_FALSE(CompanyScope::additional(someID).isMain());
    // Even the null UUID names an additional company, never the main one.
    EXPECT_NE(CompanyScope::fromCompanyID(QUuid()), CompanyScope::main());
    EXPECT_NE(CompanyScope::additional(someID), CompanyScope::additional(QUuid::createUuid()));
    // Four entries shrink to two: main() is listed twice, and fromCompanyID(someID) equals
    // additional(someID). This needs the hash to agree with equality.
    const QSet<CompanyScope> scopes { CompanyScope::main(), CompanyScope::additional(someID),
        CompanyScope::fromCompanyID(someID), CompanyScope::main() };
    EXPECT_EQ(scopes.size(), 2);
}

TEST(CompanyScopeTest, PredicatePutsTheCompanyFirst)
{
    // An invalid QVariant as the value asks for records whose field is empty, here those not in
    // the trash.
    const Predicate base = Predicate::equal(QStringLiteral("trashedAt"), QVariant());
    const Predicate main = CompanyScope::main().predicate(QStringLiteral("companyID"), base);
    // These two checks must stop the test, since at(0) and at(1) below need both operands to
    // exist.
    ASSERT_EQ(main.op(), Predicate::Operator::And);
    ASSERT_EQ(main.operands().size(), 2);
    EXPECT_EQ(main.operands().at(0).op(), Predicate::Operator::Equal);
    EXPECT_EQ(main.operands().at(0).keyPath(), QStringLiteral("companyID"));
    EXPECT_FALSE(main.operands().at(0).value().isValid());
    EXPECT_EQ(main.operands().at(1).keyPath(), QStringLiteral("trashedAt"));

    // Without arguments the key path is companyID, and without a base the bare comparison comes
    // back, not an And with a single operand.
    const Predicate alone = CompanyScope::additional(someID).predicate();
    EXPECT_EQ(alone.op(), Predicate::Operator::Equal);
    EXPECT_EQ(alone.keyPath(), QStringLiteral("companyID"));
    EXPECT_EQ(alone.value().toUuid(), someID);
}

TEST_F(CompanyScopeStoreTest, ScopedFetchesReturnOnlyTheCompanysRecords)
{
    auto* company = insertCompany(view(), QStringLiteral("Zweit GmbH"));
    const CompanyScope second = CompanyScope::additional(company->id());
    // Gives two suppliers "Haupt" to the main company and one "Zweit" to the second, so a fetch
    // that ignored the scope would show at once.
    for (const CompanyScope& scope : { CompanyScope::main(), second, CompanyScope::main() }) {
        auto* supplier = view().insert<Supplier>();
        supplier->setName(scope.isMain() ? QStringLiteral("Haupt") : QStringLiteral("Zweit"));
        assign(supplier, scope);
    }
    // Never assigned, so its companyID stays empty and it belongs to the main company.
    auto* trashed = view().insert<Supplier>();
    trashed->setName(QStringLiteral("Papierkorb"));
    trashed->setTrashedAt(Date::now());
    ASSERT_SAVED(view());

    // Sorting by name gives the result a fixed order, which the list comparisons below depend on.
    const auto names = [&](const CompanyScope& scope, std::optional<Predicate> base) {
        FetchRequest request = Supplier::fetchRequest();
        request.where(scope.predicate(QStringLiteral("companyID"), base)).sortedBy(QStringLiteral("name"));
        QStringList result;
        for (Supplier* supplier : view().fetch<Supplier>(request).value())
            result.append(supplier->name());
        return result;
    };
    // The scope alone doesn't hide trashed records; "Papierkorb" drops out only once the trashedAt
    // condition is passed as the base.
    EXPECT_EQ(names(CompanyScope::main(), std::nullopt), QStringList({ "Haupt", "Haupt", "Papierkorb" }));
    EXPECT_EQ(names(CompanyScope::main(), Predicate::equal(QStringLiteral("trashedAt"), QVariant())),
        QStringList({ "Haupt", "Haupt" }));
    EXPECT_EQ(names(second, std::nullopt), QStringList({ "Zweit" }));
    // An unknown company finds nothing; it doesn't fall back to the main company's records.
    EXPECT_EQ(names(CompanyScope::additional(QUuid::createUuid()), std::nullopt), QStringList());
}

TEST_F(CompanyScopeStoreTest, RecordViewWorksInTheRecordsOwnCompanyUntilItIsDeleted)
{
    auto* company = insertCompany(view(), QStringLiteral("Zweit GmbH"));
    auto* invoice = view().insert<Invoice>();
    assign(invoice, CompanyScope::additional(company->id()));
    auto* mainInvoice = view().insert<Invoice>();
    ASSERT_SAVED(view());

    EXPECT_EQ(CompanyOwned::ownedScope(invoice), CompanyScope::additional(company->id()));
    EXPECT_EQ(CompanyOwned::ownedScope(mainInvoice), CompanyScope::main());
    EXPECT_EQ(CompanyOwned::companyScope(*invoice), CompanyScope::additional(company->id()));
    view().deleteObject(invoice);
    // The scope is gone as soon as the record is marked deleted, before the save, and stays gone
    // after it.
    EXPECT_EQ(CompanyOwned::ownedScope(invoice), std::nullopt);
    ASSERT_SAVED(view());
    EXPECT_EQ(CompanyOwned::ownedScope(invoice), std::nullopt);
    EXPECT_EQ(CompanyOwned::ownedScope(nullptr), std::nullopt);
}

TEST(CompanyOwnedTest, TheSevenCompanyOwnedEntities)
{
    QStringList names;
    for (const EntityDescription* entity : CompanyOwned::entities())
        names.append(entity->name());
    // The order is compared as well, so a new company-owned entity has to be added here at the
    // place where entities() lists it.
    EXPECT_EQ(
        names, QStringList({ "Invoice", "Quote", "Client", "CatalogItem", "Expense", "Supplier", "RecurringInvoice" }));
    EXPECT_TRUE(CompanyOwned::isCompanyOwned(Supplier::entityDescription()));
    EXPECT_FALSE(CompanyOwned::isCompanyOwned(InvoiceLineItem::entityDescription()));
    EXPECT_FALSE(CompanyOwned::isCompanyOwned(CompanyProfile::entityDescription()));
}
