// The store-change check (store-only fetches, committed values) and the totals comparison behind the
// warnings before a draft is issued.
#include "InvoiceTestSupport.h"

#include "model/StaleDocumentChecks.h"
#include "tax/CurrencyStore.h"

#include <cmath>
#include <limits>

class StaleDocumentChecksTest : public InvoiceTest
{
protected:
    bool changed(Invoice* document)
    {
        return documentChangedInStore(
            *document, document->sortedLineItems(), QStringLiteral("InvoiceLineItem"), QStringLiteral("invoice"));
    }

    // Runs the block on a second context of the same store and saves it there.
    void elsewhere(const std::function<void(ObjectContext&)>& block)
    {
        auto background = controller().container().newBackgroundContext();
        background->performAndWait([&] {
            block(*background);
            ASSERT_TRUE(background->saveIfChanged().ok());
        });
    }
};

TEST_F(StaleDocumentChecksTest, NewAndUnchangedDocumentsAreNotStale)
{
    Invoice* document = invoice();
    line(document, 1, 10);
    EXPECT_FALSE(changed(document)); // never saved
    ASSERT_SAVED(view());
    EXPECT_FALSE(changed(document));

    // Unsaved edits of this context, `updatedAt` included, compare as committed.
    document->setUpdatedAt(Date::now().addingSeconds(60));
    document->setHeaderNote(QStringLiteral("Entwurf"));
    EXPECT_FALSE(changed(document));
    // A line inserted here counts neither way; a line deleted here is not expected.
    line(document, 1, 5);
    EXPECT_FALSE(changed(document));
    InvoiceLineItem* first = document->sortedLineItems().first();
    view().deleteObject(first);
    QList<InvoiceLineItem*> held = document->sortedLineItems();
    held.removeAll(first);
    EXPECT_FALSE(documentChangedInStore(*document, held, QStringLiteral("InvoiceLineItem"), QStringLiteral("invoice")));
}

TEST_F(StaleDocumentChecksTest, AnotherContextChangedTheDocument)
{
    Invoice* document = invoice();
    line(document, 1, 10);
    ASSERT_SAVED(view());
    const QUuid id = document->id();

    elsewhere([&](ObjectContext& context) { Invoice::fetch(id, context)->setUpdatedAt(Date::now().addingSeconds(5)); });
    EXPECT_TRUE(changed(document));
}

TEST_F(StaleDocumentChecksTest, LinesDifferFromTheStore)
{
    Invoice* document = invoice();
    InvoiceLineItem* kept = line(document, 1, 10);
    ASSERT_SAVED(view());
    const QUuid lineID = kept->id();

    // A line held here that is no longer in the store.
    elsewhere([&](ObjectContext& context) {
        const auto lines = context.fetch<InvoiceLineItem>(
            InvoiceLineItem::fetchRequest().where(Predicate::equal(QStringLiteral("id"), lineID)));
        context.deleteObject(lines.value().first());
    });
    EXPECT_TRUE(changed(document));
}

TEST_F(StaleDocumentChecksTest, ADeletedDocumentIsStale)
{
    Invoice* document = invoice();
    ASSERT_SAVED(view());
    const QUuid id = document->id();
    elsewhere([&](ObjectContext& context) { context.deleteObject(Invoice::fetch(id, context)); });
    EXPECT_TRUE(changed(document));
}

TEST_F(StaleDocumentChecksTest, TotalsDifferByMoreThanOneCent)
{
    struct Case
    {
        double stored;
        double computed;
        bool warns;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const QList<Case> cases {
        { 100.00, 100.01, false },
        { 100.00, 100.02, true },
        { 100.004, 100.015, true }, // 10000 and 10002 cents
        { -5.01, -5.02, false },
        { -5.00, -5.02, true },
        { nan, 100, false },
        { 100, std::numeric_limits<double>::infinity(), false },
    };
    for (const Case& c : cases) {
        const std::optional<QString> warning = staleTotalsWarning(c.stored, c.computed);
        EXPECT_EQ(warning.has_value(), c.warns) << c.stored << " / " << c.computed;
        if (warning) {
            EXPECT_EQ(*warning,
                LocalizedStrings::format(QStringLiteral("document.staleTotals %@ %@"),
                    { CurrencyStore::format(c.stored), CurrencyStore::format(c.computed) }));
        }
    }
}
