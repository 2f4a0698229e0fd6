// The dashboard's lists, each read by its own condition, against the same lists picked out of all
// invoices and expenses: the review queue, the open expenses, the latest invoices without the hidden
// cancelled cases (and with them), and the recurring duplicates.
#include "ReportsTestSupport.h"

#include "reports/DashboardFigures.h"
#include "reports/RecurringDuplicateReports.h"

#include "expenses/ExpenseReviewQueue.h"
#include "lists/CancelledDocuments.h"
#include "store/BackgroundReading.h"

namespace {

class DashboardFiguresTest : public ReportsTest
{
protected:
    template <typename T> QList<T*> all(const Predicate& predicate, const QList<SortDescriptor>& order)
    {
        FetchRequest request(T::entityDescription());
        request.where(predicate);
        request.sortDescriptors = order;
        return view().fetch<T>(request).value();
    }

    void fill()
    {
        auto* recurring = view().insert<RecurringInvoice>();
        recurring->setName(QStringLiteral("Wartung"));
        for (int i = 0; i < 14; ++i) {
            Invoice* document = invoice(100 + i, 0.19, i % 3 ? QStringLiteral("paid") : QStringLiteral("sent"), at(2026, 1 + i % 3, 1 + i));
            document->setCreatedAt(at(2026, 1, 1, 8, i));
            if (i == 4)
                document->setTrashedAt(m_now);
            if (i == 2 || i == 9) {
                // A cancelled case, the second with a correction of its original.
                Invoice* cancellation = invoice(-(100 + i), 0.19, QStringLiteral("sent"), at(2026, 3, 10 + i), QStringLiteral("cancellation"));
                cancellation->setOriginalInvoiceID(document->id());
                document->setStatusRaw(QStringLiteral("cancelled"));
                document->setCancelledByInvoiceID(cancellation->id());
                if (i == 9) {
                    Invoice* correction = invoice(5, 0.19, QStringLiteral("sent"), at(2026, 3, 12), QStringLiteral("correction"));
                    correction->setOriginalInvoiceID(document->id());
                }
            }
        }
        for (int i = 0; i < 2; ++i) {
            Invoice* twin = invoice(50, 0, QStringLiteral("draft"), at(2026, 3, 1));
            twin->setRecurringInvoice(recurring);
            twin->setServicePeriodStart(at(2026, 3, 1));
        }
        for (int i = 0; i < 9; ++i) {
            Expense* cost = expense(20 + i, at(2026, 2, 1 + i), i % 4 == 0 ? std::optional(at(2026, 2, 10)) : std::nullopt);
            if (i % 3)
                cost->setDueDate(at(2026, 3, 20 - i));
            if (i % 2)
                cost->setReviewedAt(at(2026, 2, 2));
            if (i == 5)
                cost->setDocumentKindRaw(QStringLiteral("creditNote"));
            if (i == 7)
                cost->setTrashedAt(m_now);
        }
        defaults().setValue(QLatin1String(RecurringDuplicate::reportingStartKey), at(2026, 1, 1).toDateTime());
        ASSERT_SAVED(view());
    }

    Date m_now = at(2026, 3, 18, 10);
};

TEST_F(DashboardFiguresTest, ListsReadByTheirConditionsEqualThoseOfAllRecords)
{
    fill();
    const Predicate notTrashed = Predicate::equal(QStringLiteral("trashedAt"), QVariant());
    const QList<Invoice*> invoices = all<Invoice>(notTrashed,
        { SortDescriptor { QStringLiteral("invoiceDate"), false }, SortDescriptor { QStringLiteral("createdAt"), false } });
    const QList<Expense*> expenses = all<Expense>(DashboardMetrics::expensesPredicate(), {});
    ASSERT_GT(invoices.size(), 15);

    for (const bool showCancelled : { false, true }) {
        DashboardFigures::Request request;
        request.now = m_now;
        request.showCancelled = showCancelled;
        request.duplicatesSince = at(2026, 1, 1);
        request.figures = false;
        const Result<DashboardFigures> read = DashboardFigures::read(view(), request);
        ASSERT_TRUE(read.ok());
        const DashboardFigures& figures = read.value();

        EXPECT_EQ(figures.reviewQueue, BackgroundReading::idsOf(ExpenseReviewQueue::of(expenses)));
        const QList<Expense*> open = DashboardMetrics::openExpenses(expenses);
        EXPECT_EQ(figures.openExpenseCount, open.size());
        EXPECT_EQ(figures.firstOpenExpenses, BackgroundReading::idsOf(open.mid(0, DashboardFigures::openExpensesShown)));

        QList<Invoice*> recent = invoices;
        if (!showCancelled) {
            const QSet<QUuid> hidden = CancelledDocuments::hiddenIDs(invoices).ids;
            ASSERT_EQ(hidden.size(), 5);
            recent.removeIf([&hidden](const Invoice* invoice) { return hidden.contains(invoice->id()); });
        }
        EXPECT_EQ(figures.recentInvoiceCount, recent.size()) << showCancelled;
        EXPECT_EQ(figures.firstRecentInvoices, BackgroundReading::idsOf(recent.mid(0, DashboardFigures::recentInvoicesShown)))
            << showCancelled;

        const QList<RecurringDuplicate> duplicates = RecurringDuplicateReports::find(invoices, request.duplicatesSince);
        ASSERT_EQ(duplicates.size(), 1);
        ASSERT_EQ(figures.duplicates.size(), 1);
        EXPECT_EQ(figures.duplicates.first(), BackgroundReading::idsOf(duplicates.first().invoices()));
        EXPECT_EQ(figures.recordCount, invoices.size() + expenses.size());
        EXPECT_FALSE(figures.ledger);
    }
}

} // namespace
