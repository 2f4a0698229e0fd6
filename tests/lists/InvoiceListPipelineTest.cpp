// The invoice list's pipeline on a real store: hidden cancelled cases over all periods, the period,
// chip counts that ignore the status filter and the search, the empty states, and the search that
// finds hidden cases anyway.
#include "lists/CancelledDocuments.h"
#include "lists/InvoiceListPipeline.h"

#include "ListsFixture.h"

#include <optional>

namespace {

class InvoiceListPipelineTest : public ListsTest
{
protected:
    void TearDown() override
    {
        // The index's reading goes before the store closes, as a list goes before its window's
        // store: a reading left to the fixture's end would read a store already gone.
        m_index.reset();
        ListsTest::TearDown();
    }
    InvoiceListResult compute(const InvoiceListFilter& filter, const Date& now = localDay(2024, 3, 15))
    {
        return InvoiceListPipeline::compute(listed(), filter, *m_index, m_revision, view(), now);
    }
    // What the list fetches: the invoices outside the trash, newest first.
    QList<Invoice*> listed()
    {
        return view()
            .fetch<Invoice>(Invoice::fetchRequest()
                    .where(Predicate::equal(QStringLiteral("trashedAt"), QVariant()))
                    .sortedBy(QStringLiteral("invoiceDate"), false)
                    .sortedBy(QStringLiteral("createdAt"), false))
            .value();
    }
    static QStringList numbers(const QList<Invoice*>& list)
    {
        QStringList result;
        for (const Invoice* invoice : list)
            result.append(invoice->invoiceNumber());
        return result;
    }

    // The list that holds the index; it goes after the index.
    QObject m_owner;
    std::optional<DocumentSearchIndex> m_index { std::in_place };
    int m_revision = 0;
};

TEST_F(InvoiceListPipelineTest, HidesCancelledCasesAndCountsThemPerPeriod)
{
    invoice(QStringLiteral("RE-1"), 100, QStringLiteral("sent"), QStringLiteral("standard"), localDay(2024, 3, 2));
    invoice(QStringLiteral("RE-2"), 50, QStringLiteral("draft"), QStringLiteral("standard"), localDay(2024, 3, 3));
    // Original in February, its cancellation in March: one case in March's count.
    Invoice* february = invoice(QStringLiteral("RE-0"), 80, QStringLiteral("sent"), QStringLiteral("standard"), localDay(2024, 2, 20));
    Invoice* storno = cancel(february, QStringLiteral("ST-1"));
    storno->setInvoiceDate(localDay(2024, 3, 5));
    // Original, cancellation and an issued correction of it in March: one case.
    Invoice* march = invoice(QStringLiteral("RE-3"), 70, QStringLiteral("sent"), QStringLiteral("standard"), localDay(2024, 3, 6));
    cancel(march, QStringLiteral("ST-2"))->setInvoiceDate(localDay(2024, 3, 6, 14));
    Invoice* correction = invoice(QStringLiteral("KR-1"), 70, QStringLiteral("sent"), QStringLiteral("correction"), localDay(2024, 3, 7));
    correction->setOriginalInvoiceID(march->id());
    // A trashed cancellation hides nothing.
    Invoice* trashed = invoice(QStringLiteral("ST-9"), -10, QStringLiteral("sent"), QStringLiteral("cancellation"), localDay(2024, 3, 8));
    trashed->setTrashedAt(localDay(2024, 3, 9));
    ASSERT_SAVED(view());

    const CancelledDocuments::Hidden hidden = CancelledDocuments::hiddenIDs(invoices());
    EXPECT_EQ(hidden.ids.size(), 5);
    EXPECT_EQ(hidden.caseCount, 2);
    EXPECT_FALSE(hidden.ids.contains(trashed->id()));

    InvoiceListFilter filter;
    filter.period = ExpensePeriod::thisMonth;
    InvoiceListResult result = compute(filter);
    EXPECT_EQ(numbers(result.rows), QStringList({ QStringLiteral("RE-2"), QStringLiteral("RE-1") }));
    EXPECT_EQ(result.hiddenCaseCount, 2) << "the February original's cancellation counts in March";
    EXPECT_TRUE(result.showsCancelledSwitch());
    EXPECT_EQ(result.allCount, 2);
    EXPECT_EQ(result.chipCounts.value(DocumentStatus::cancelled), 0);
    EXPECT_EQ(result.visibleChips, QList<DocumentStatus>({ DocumentStatus::draft, DocumentStatus::sent }));

    filter.showCancelled = true;
    result = compute(filter);
    EXPECT_EQ(numbers(result.rows),
        QStringList({ QStringLiteral("KR-1"), QStringLiteral("ST-2"), QStringLiteral("RE-3"), QStringLiteral("ST-1"),
            QStringLiteral("RE-2"), QStringLiteral("RE-1") }));
    EXPECT_EQ(result.hiddenCaseCount, 2) << "independent of the switch";
    // The cancellations and the original count as cancelled; the correction follows its cancelled original.
    EXPECT_EQ(result.chipCounts.value(DocumentStatus::cancelled), 4);
    filter.status = DocumentStatus::cancelled;
    EXPECT_EQ(compute(filter).rows.size(), 4);
    filter.status.reset();

    // A search finds hidden cases whatever the switch says, and hides the switch.
    filter.showCancelled = false;
    filter.searchText = QStringLiteral("ST-1");
    result = compute(filter);
    EXPECT_EQ(numbers(result.rows), QStringList({ QStringLiteral("ST-1") }));
    EXPECT_FALSE(result.showsCancelledSwitch());
    EXPECT_EQ(result.allCount, 2) << "counts ignore the search";
}

TEST_F(InvoiceListPipelineTest, ChipCountsIgnoreStatusFilterAndSearchAndSelectedChipStays)
{
    invoice(QStringLiteral("RE-1"), 100, QStringLiteral("sent"));
    invoice(QStringLiteral("RE-2"), 100, QStringLiteral("sent"));
    invoice(QStringLiteral("RE-3"), 100, QStringLiteral("draft"));
    invoice(QStringLiteral("RE-4"), 100, QStringLiteral("bogus"));
    ASSERT_SAVED(view());
    InvoiceListFilter filter;
    filter.status = DocumentStatus::draft;
    filter.searchText = QStringLiteral("RE-3");
    InvoiceListResult result = compute(filter);
    EXPECT_EQ(numbers(result.rows), QStringList({ QStringLiteral("RE-3") }));
    EXPECT_EQ(result.chipCounts.value(DocumentStatus::sent), 2);
    EXPECT_EQ(result.chipCounts.value(DocumentStatus::draft), 2) << "an unknown status counts as draft";
    EXPECT_EQ(result.allCount, 4);
    EXPECT_EQ(result.visibleChips, QList<DocumentStatus>({ DocumentStatus::draft, DocumentStatus::sent }));

    filter = {};
    filter.status = DocumentStatus::paid;
    result = compute(filter);
    EXPECT_TRUE(result.rows.isEmpty());
    EXPECT_TRUE(result.anyInvoices) << "the 'no matching invoices' state";
    EXPECT_EQ(result.visibleChips,
        QList<DocumentStatus>({ DocumentStatus::draft, DocumentStatus::sent, DocumentStatus::paid }))
        << "a selected chip stays at 0";
}

TEST_F(InvoiceListPipelineTest, EmptyStatesAndPeriodBounds)
{
    InvoiceListResult result = compute({});
    EXPECT_FALSE(result.anyInvoices);

    Invoice* original = invoice(QStringLiteral("RE-1"), 100, QStringLiteral("sent"), QStringLiteral("standard"), localDay(2024, 3, 1, 0));
    cancel(original, QStringLiteral("ST-1"));
    ASSERT_SAVED(view());
    result = compute({});
    EXPECT_TRUE(result.rows.isEmpty());
    EXPECT_FALSE(result.anyInvoices) << "only hidden cases: 'Keine Rechnungen'";
    InvoiceListFilter search;
    search.searchText = QStringLiteral("zzz");
    EXPECT_TRUE(compute(search).anyInvoices) << "with a query any live invoice counts";

    invoice(QStringLiteral("RE-APR"), 10, QStringLiteral("sent"), QStringLiteral("standard"), localDay(2024, 4, 1, 0));
    ASSERT_SAVED(view());
    InvoiceListFilter march;
    march.period = ExpensePeriod::thisMonth;
    march.showCancelled = true;
    EXPECT_EQ(numbers(compute(march).rows), QStringList({ QStringLiteral("ST-1"), QStringLiteral("RE-1") }));
}

TEST_F(InvoiceListPipelineTest, SearchTextsFollowTheChangesTheyAreTold)
{
    Invoice* document = invoice(QStringLiteral("RE-1"), 100);
    ASSERT_SAVED(view());
    InvoiceListFilter filter;
    filter.searchText = QStringLiteral("Gerüstbau");
    EXPECT_TRUE(compute(filter).rows.isEmpty());
    InvoiceLineItem* line = document->lineItems().first();
    line->setName(QStringLiteral("Gerüstbau"));
    ASSERT_SAVED(view());
    EXPECT_TRUE(compute(filter).rows.isEmpty()) << "the text made before the edit is kept";
    m_index->readInBackground(DocumentSearchIndex::Kind::invoices, view(), m_owner);
    ObjectChanges changes;
    changes.updated = {line};
    m_index->forgetChanged(changes);
    EXPECT_EQ(compute(filter).rows.size(), 1);
    EXPECT_FALSE(m_index->preparedRevision().has_value()) << "no tables read on the interface thread";
}

} // namespace
