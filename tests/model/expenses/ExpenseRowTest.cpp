// A stored row of an expense, read without making the expense, against the expense itself: the same
// amounts in the company's currency and another, the same states, over expenses that take each rule
// a different way. Beside it, the reading of stored rows by their object IDs.
#include "StoreTestSupport.h"

#include "model/Expense.h"
#include "model/ExpenseRow.h"

#include <QHash>

#include <functional>

namespace {

// 2026-03-18 10:00:00 UTC.
const Date today = Date::fromUnixSeconds(1773828000);
// Seconds in a day, as a double, so that products such as -40 * day go into addingSeconds as
// floating point.
constexpr double day = 86400;

// One way an expense can differ from the plain one. The name goes into the failure trace, and set
// runs on an expense that already has its dates, VAT line and review mark, so it only states the
// difference.
struct Variant
{
    const char* name;
    std::function<void(Expense&)> set;
};

class ExpenseRowTest : public StoreTest
{
protected:
    // Takes the base request by reference but changes a copy, so a caller can reuse its own
    // request afterwards. The check on the read is not fatal: after a failed read the rows
    // collected so far are still returned, and callers check the size before they use them.
    QHash<ObjectID, ExpenseRow> storedRows(const FetchRequest& base)
    {
        FetchRequest request = base;
        // fromValues gets bare values without property names, so the list requested here has to be
        // the one ExpenseRow itself defines.
        request.propertiesToFetch = ExpenseRow::properties();
        QHash<ObjectID, ExpenseRow> rows;
        const Status read = view().fetchStoredValues(request, [&rows](const ObjectID& id, const QVariantList& values) {
            // insert replaces the entry of an equal key, so a row delivered twice would go
            // unnoticed without this check.
            EXPECT_FALSE(rows.contains(id));
            rows.insert(id, ExpenseRow::fromValues(values));
        });
        EXPECT_TRUE(read.ok()) << qPrintable(read.ok() ? QString() : read.error().fullDescription());
        return rows;
    }
};

TEST_F(ExpenseRowTest, RowFollowsTheRulesOfItsExpense)
{
    // The order matters: the checks at the end of the test pick entries 8, 9 and 13 by position.
    // Add new variants at the end, or adjust those indexes.
    const QList<Variant> variants = {
        { "plain", [](Expense&) {} },
        { "credit note", [](Expense& e) { e.setDocumentKindRaw(QStringLiteral("creditNote")); } },
        { "own receipt", [](Expense& e) { e.setDocumentKindRaw(QStringLiteral("ownReceipt")); } },
        { "reverse charge", [](Expense& e) { e.setTaxTreatmentRaw(QStringLiteral("reverseCharge")); } },
        { "foreign VAT", [](Expense& e) { e.setTaxTreatmentRaw(QStringLiteral("foreignVAT")); } },
        { "small business", [](Expense& e) { e.setOwnSmallBusiness(true); } },
        { "flat rate", [](Expense& e) { e.setInputTaxFlatRate(true); } },
        { "dollars converted", [](Expense& e) {
             e.setCurrencyCode(QStringLiteral("USD"));
             // The one dollar variant with an amount in the base currency; the next one leaves it
             // unset and writes its code in lower case.
             e.setGrossInBaseCurrencyValue(101.37);
         } },
        { "dollars unconverted", [](Expense& e) { e.setCurrencyCode(QStringLiteral("usd")); } },
        { "empty draft in dollars", [](Expense& e) {
             e.setCurrencyCode(QStringLiteral("USD"));
             e.setGrossTotal(0);
             e.setVatTotal(0);
             e.setVatLinesData(std::nullopt);
             // The only difference from the following variant, which has the same zero totals but
             // keeps its review date. The pair shows that being reviewed matters, not just owing
             // nothing.
             e.setReviewedAt(std::nullopt);
         } },
        { "nothing owed, reviewed, in dollars", [](Expense& e) {
             e.setCurrencyCode(QStringLiteral("USD"));
             e.setGrossTotal(0);
             e.setVatTotal(0);
             e.setVatLinesData(std::nullopt);
         } },
        { "paid", [](Expense& e) { e.markPaid(today.addingSeconds(-3 * day), std::nullopt); } },
        { "paid later", [](Expense& e) { e.markPaid(today.addingSeconds(5 * day), std::nullopt); } },
        { "overdue", [](Expense& e) { e.setDueDate(today.addingSeconds(-2 * day)); } },
        { "overdue credit note", [](Expense& e) {
             e.setDueDate(today.addingSeconds(-2 * day));
             // Same due date as the variant before, so the document kind is the only thing that
             // could change the answer to isOverdue.
             e.setDocumentKindRaw(QStringLiteral("creditNote"));
         } },
        { "trashed", [](Expense& e) { e.setTrashedAt(today); } },
        { "trashed and locked", [](Expense& e) {
             e.setTrashedAt(today);
             e.setLockedAt(today);
         } },
    };
    // Runs parallel to variants: the expense at index i was made by the variant at index i.
    QList<Expense*> expenses;
    for (const Variant& variant : variants) {
        auto* expense = view().insert<Expense>();
        expense->setInvoiceDate(today.addingSeconds(-40 * day));
        // Due ten days after today, so no expense is overdue unless its variant moves the date
        // back.
        expense->setDueDate(today.addingSeconds(10 * day));
        ASSERT_TRUE(expense->applyVATLines({ ExpenseVATLine(0.19, 100, 19) }).ok());
        expense->setReviewedAt(today);
        // Has to come after the defaults above. Run earlier, the zero totals, the cleared review
        // date and the moved due dates would be overwritten.
        variant.set(*expense);
        expenses.append(expense);
    }
    ASSERT_SAVED(view());

    const QHash<ObjectID, ExpenseRow> rows = storedRows(Expense::fetchRequest());
    // Together with the lookup by ID below, this rules out both missing and surplus rows.
    ASSERT_EQ(rows.size(), expenses.size());
    for (qsizetype i = 0; i < expenses.size(); ++i) {
        const Expense& expense = *expenses.at(i);
        SCOPED_TRACE(variants.at(i).name);
        // Must be fatal: the lookup on the const hash below would give a default-made row for a
        // missing ID, and the comparisons would then report misleading differences.
        ASSERT_TRUE(rows.contains(expense.objectID()));
        // On a const QHash the index operator returns a value, not a reference into the table;
        // binding it to a const reference keeps that temporary alive to the end of the loop body.
        const ExpenseRow& row = rows[expense.objectID()];
        // No variant is in CHF, so that pass asks for a currency foreign to each expense. Two
        // missing results count as equal too.
        for (const QString& currency : { QStringLiteral("EUR"), QStringLiteral("USD"), QStringLiteral("CHF") })
            EXPECT_EQ(row.amounts(currency), expense.amounts(currency)) << qPrintable(currency);
        EXPECT_EQ(row.deductibleInputTax(), expense.deductibleInputTax());
        EXPECT_EQ(row.isEmptyDraft(), expense.isEmptyDraft());
        // Both sides get the same fixed day, so the result does not depend on when the test runs.
        EXPECT_EQ(row.isOverdue(today), expense.isOverdue(today));
        EXPECT_EQ(row.isTrashed(), expense.isTrashed());
        EXPECT_EQ(row.hasPaidStatus(), expense.hasPaidStatus());
        EXPECT_EQ(row.invoiceDate(), expense.invoiceDate());
        EXPECT_EQ(row.paidDate(), expense.paidDate());
        EXPECT_EQ(row.dueDate(), expense.dueDate());
    }
    // The fixture takes the rules both ways.
    EXPECT_FALSE(expenses.at(8)->amounts(QStringLiteral("EUR")).has_value());
    // The loop above only proves that row and expense agree, which they would also do if both said
    // false everywhere. These checks pin down that the special cases really occur.
    EXPECT_TRUE(expenses.at(9)->isEmptyDraft());
    EXPECT_TRUE(expenses.at(13)->isOverdue(today));
}

TEST_F(ExpenseRowTest, StoredValuesAreTheStoreRowsByTheirObjectIDs)
{
    auto* kept = view().insert<Expense>();
    kept->setGrossTotal(10);
    auto* changed = view().insert<Expense>();
    changed->setGrossTotal(20);
    ASSERT_SAVED(view());
    // Left unsaved on purpose, as is the expense inserted next: the store still holds 20 here and
    // knows nothing of the 30.
    changed->setGrossTotal(25);
    auto* inserted = view().insert<Expense>();
    inserted->setGrossTotal(30);

    FetchRequest request = Expense::fetchRequest();
    // All four amounts, 10, 20, 25 and 30, pass this filter, so it cannot be the reason why the
    // inserted expense is missing from the result.
    request.where(Predicate::greater(QStringLiteral("grossTotal"), 5.0));
    const QHash<ObjectID, ExpenseRow> rows = storedRows(request);
    // Unsaved changes take no part: the stored amount, and no row of the inserted one.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.value(kept->objectID()).grossTotal(), 10);
    EXPECT_EQ(rows.value(changed->objectID()).grossTotal(), 20);

    // An unknown property has to make the whole read fail, not come back as an empty value.
    request.propertiesToFetch = { FetchExpression::property(QStringLiteral("nope")) };
    EXPECT_FALSE(view().fetchStoredValues(request, [](const ObjectID&, const QVariantList&) {}).ok());
}

} // namespace
