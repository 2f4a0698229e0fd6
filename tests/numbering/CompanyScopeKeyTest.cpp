// The company scope of a tree of view objects and of a record's detail view.
#include "NumberingTestSupport.h"

#include "numbering/CompanyScopeKey.h"
#include "numbering/OwnedCompanyScope.h"

#include <QObject>

#include <gtest/gtest.h>

// The lookup goes from the row up through its QObject parents to the first object that holds a
// scope. With none on the way, or with a null object, it gives the main company.
TEST(CompanyScopeKeyTest, TheNearestScopeAboveHolds)
{
    QObject window;
    QObject list(&window);
    QObject row(&list);
    EXPECT_EQ(CompanyScopeKey::value(&row), CompanyScope::main());
    EXPECT_EQ(CompanyScopeKey::value(nullptr), CompanyScope::main());

    const CompanyScope other = CompanyScope::additional(QUuid::createUuid());
    CompanyScopeKey::setValue(&window, other);
    EXPECT_EQ(CompanyScopeKey::value(&row), other);
    // The main company set here is a value like any other and hides the window's additional
    // company from the row.
    CompanyScopeKey::setValue(&list, CompanyScope::main());
    EXPECT_EQ(CompanyScopeKey::value(&row), CompanyScope::main());
    // Removing the value differs from setting the main company: only now does the search pass the
    // list and reach the window again.
    CompanyScopeKey::clearValue(&list);
    EXPECT_EQ(CompanyScopeKey::value(&row), other);
}

TEST_F(NumberingTest, ADetailViewWorksInItsRecordsCompany)
{
    QObject window;
    QObject detail(&window);
    AdditionalCompany* other = addCompany();
    Invoice* invoice = addInvoice(QStringLiteral("RE-1"), other);
    ASSERT_SAVED(view());

    const OwnedCompanyScope owned = OwnedCompanyScope::of(invoice, &window);
    EXPECT_EQ(owned.inherited, CompanyScope::main());
    owned.apply(&detail);
    EXPECT_EQ(CompanyScopeKey::value(&detail), CompanyScope::additional(other->id()));
    EXPECT_EQ(CompanyScopeKey::value(&window), CompanyScope::main());

    // A deleted record does not switch its view to the main company.
    CompanyScopeKey::setValue(&window, CompanyScope::additional(other->id()));
    view().deleteObject(invoice);
    // No company is read from the deleted invoice, so the scope stays an empty optional instead of
    // becoming the main company.
    const OwnedCompanyScope gone = OwnedCompanyScope::of(invoice, &window);
    EXPECT_FALSE(gone.scope.has_value());
    gone.apply(&detail);
    EXPECT_EQ(CompanyScopeKey::value(&detail), CompanyScope::additional(other->id()));
}
