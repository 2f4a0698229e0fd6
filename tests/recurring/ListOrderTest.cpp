// The recurring list's order: the keyed sort of a redraw gives the order of the list rule, the id
// text settling ties, and an invoice counts as upcoming until the end day's last moment.
#include "RecurringTestSupport.h"

#include "model/RecurringTemplateOrder.h"
#include "recurring/RecurringListModel.h"

#include <algorithm>

namespace {

class RecurringListOrderTest : public RecurringTest
{
};

TEST_F(RecurringListOrderTest, TemplatesOfOneNameAndCreationFollowTheTextOfTheirIDs)
{
    // The written order of the ids differs from their order as numbers in the first group.
    const char* const ids[] = { "b0000000-0000-4000-8000-000000000001", "0fffffff-ffff-4fff-bfff-ffffffffffff",
        "a0000000-0000-4000-8000-00000000000a", "a0000000-0000-4000-8000-000000000009",
        "90000000-0000-4000-c000-000000000000", "90000000-0000-4000-8000-000000000000" };
    QList<RecurringInvoice*> templates;
    for (const char* id : ids) {
        RecurringInvoice* recurring = addTemplate({ .start = at(2025, 1, 1) });
        recurring->setId(QUuid(QString::fromLatin1(id)));
        recurring->setCreatedAt(at(2025, 1, 1));
        // Without client none is upcoming: the name, the creation and the id decide.
        recurring->setClient(nullptr);
        templates.append(recurring);
    }
    ASSERT_TRUE(view().saveIfChanged().ok());
    QList<RecurringInvoice*> byRule = templates;
    std::sort(byRule.begin(), byRule.end(),
        [](const RecurringInvoice* a, const RecurringInvoice* b) { return RecurringTemplateOrder::listOrder(*a, *b); });
    const QList<RecurringInvoice*> ordered = RecurringListModel::ordered(templates);
    EXPECT_EQ(ordered, byRule);
    QStringList orderedIDs;
    for (const RecurringInvoice* recurring : ordered)
        orderedIDs.append(recurring->id().toString(QUuid::WithoutBraces));
    EXPECT_EQ(orderedIDs,
        (QStringList { QStringLiteral("0fffffff-ffff-4fff-bfff-ffffffffffff"), QStringLiteral("90000000-0000-4000-8000-000000000000"),
            QStringLiteral("90000000-0000-4000-c000-000000000000"), QStringLiteral("a0000000-0000-4000-8000-000000000009"),
            QStringLiteral("a0000000-0000-4000-8000-00000000000a"), QStringLiteral("b0000000-0000-4000-8000-000000000001") }));
}

TEST_F(RecurringListOrderTest, UpcomingTemplatesFollowTheRuleAcrossClockChangesLeadDaysAndRenames)
{
    // Next dates around midnight and both clock changes of 2025 in Berlin, with and without lead days.
    const struct
    {
        Date next;
        int leadDays;
        const char* name;
    } cases[] = {
        { at(2025, 3, 30, 0, 30), 0, "Büro" },
        { at(2025, 3, 30, 23, 30), 1, "büro" },
        { at(2025, 3, 29, 23, 59), 0, "Äpfel" },
        { at(2025, 3, 31, 0, 0), 2, "Apfel" },
        { at(2025, 10, 26, 2, 30), 0, "Miete 10" },
        { at(2025, 10, 26, 0, 0), 1, "Miete 9" },
        { at(2025, 10, 27, 0, 10), 2, "Hosting" },
        { at(2025, 10, 25, 23, 50), 0, "Hosting" },
    };
    QList<RecurringInvoice*> templates;
    for (const auto& [next, leadDays, name] : cases) {
        templates.append(addTemplate({ .mode = QStringLiteral("currentPeriod"), .start = at(2025, 1, 1), .next = next,
            .leadDays = leadDays, .name = QString::fromUtf8(name) }));
    }
    const auto byRule = [&] {
        QList<RecurringInvoice*> sorted = templates;
        std::sort(sorted.begin(), sorted.end(),
            [](const RecurringInvoice* a, const RecurringInvoice* b) { return RecurringTemplateOrder::listOrder(*a, *b); });
        return sorted;
    };
    EXPECT_EQ(RecurringListModel::ordered(templates), byRule());

    // A renamed template takes its place by its new name on the next redraw.
    templates[1]->setName(QStringLiteral("Zugang"));
    templates[4]->setName(QStringLiteral("Büro"));
    ASSERT_TRUE(view().saveIfChanged().ok());
    EXPECT_EQ(RecurringListModel::ordered(templates), byRule());
}

TEST_F(RecurringListOrderTest, AnInvoiceIsUpcomingUntilTheLastMomentOfTheEndDay)
{
    // 30 March 2025: the clocks in Berlin skip from two to three in the night.
    const Date end = at(2025, 3, 30, 1, 30);
    const struct
    {
        Date next;
        bool upcoming;
    } cases[] = {
        { at(2025, 3, 29, 23, 59), true },
        { at(2025, 3, 30, 0, 0), true },
        { at(2025, 3, 30, 23, 59), true },
        { at(2025, 3, 30, 23, 59).addingSeconds(59.999), true },
        { at(2025, 3, 31, 0, 0), false },
        { at(2025, 4, 2, 12, 0), false },
    };
    for (const auto& [next, upcoming] : cases) {
        RecurringInvoice* recurring = addTemplate({ .start = at(2025, 1, 1), .next = next, .end = end });
        EXPECT_EQ(RecurringTemplateOrder::hasUpcomingInvoice(*recurring), upcoming) << qPrintable(next.toDateTime().toString());
    }
}

} // namespace
