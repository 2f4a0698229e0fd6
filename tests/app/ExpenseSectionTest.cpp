// The sidebar's "Ausgaben" shows the expense list of the active company, a row opens the expense's
// detail over the list, and the dashboard's open expenses open the list on the open ones.
#include "ShellFixture.h"

#include "app/AppState.h"
#include "app/SidebarView.h"
#include "expenses/ExpenseRowsModel.h"
#include "expenses/views/ExpenseDetailView.h"
#include "expenses/views/ExpenseListView.h"
#include "model/Expense.h"
#include "receipts/ICloudStorageMonitor.h"
#include "receipts/views/ICloudStorageFullBanner.h"
#include "reports/views/DashboardView.h"

#include <QLabel>

namespace {

using ExpenseSection = AppShellTest;

TEST_F(ExpenseSection, SidebarShowsTheListAndARowOpensItsDetail)
{
    CompanyProfile* profile = nullptr;
    {
        const Result<QList<CompanyProfile*>> profiles = view().fetch<CompanyProfile>(CompanyProfile::fetchRequest());
        ASSERT_TRUE(profiles && !profiles.value().isEmpty());
        profile = profiles.value().first();
    }
    Expense* paid = Expense::create(QStringLiteral("manual"), profile, view());
    paid->setSellerName(QStringLiteral("Bezahlt GmbH"));
    paid->setInvoiceDate(Date::now().addingDays(-3));
    paid->setReviewedAt(Date::now());
    paid->markPaid(Date::now(), std::nullopt);
    Expense* open = Expense::create(QStringLiteral("manual"), profile, view());
    open->setSellerName(QStringLiteral("Offen GmbH"));
    open->setInvoiceDate(Date::now().addingDays(-5));
    open->setReviewedAt(Date::now());
    open->setPaymentStatusRaw(QStringLiteral("open"));
    ASSERT_TRUE(view().saveIfChanged().ok());

    AppWindow* window = openWindow();
    SidebarView& sidebar = contentOf(window)->sidebar();
    sidebar.requestSection(AppTab::expenses);
    ExpenseListView* list = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        list = sidebar.screen() ? qobject_cast<ExpenseListView*>(sidebar.screen()) : nullptr;
        return list != nullptr;
    }));
    EXPECT_EQ(list->filter(), ExpenseListFilter());
    ASSERT_EQ(list->rows().rowCount(), 2);
    EXPECT_EQ(list->rows().expense(0), paid);
    list->openRow(1);
    ASSERT_NE(list->pushedScreen(), nullptr);
    auto* detail = qobject_cast<ExpenseDetailView*>(list->pushedScreen());
    ASSERT_NE(detail, nullptr);

    // The dashboard's "Alle anzeigen" of the open expenses opens the list on the open ones.
    sidebar.requestSection(AppTab::dashboard);
    DashboardView* dashboard = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        dashboard = sidebar.screen() ? sidebar.screen()->findChild<DashboardView*>() : nullptr;
        return dashboard && dashboard->showAllLink();
    }));
    Q_EMIT dashboard->showAllLink()->linkActivated(QStringLiteral("#"));
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        list = sidebar.screen() ? qobject_cast<ExpenseListView*>(sidebar.screen()) : nullptr;
        return list != nullptr;
    }));
    EXPECT_EQ(list->filter().status, ExpenseStatusFilter::open);
    ASSERT_EQ(list->rows().rowCount(), 1);
    EXPECT_EQ(list->rows().expense(0), open);

    // The next visit starts from the default filter again.
    sidebar.requestSection(AppTab::dashboard);
    sidebar.requestSection(AppTab::expenses);
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        auto* again = sidebar.screen() ? qobject_cast<ExpenseListView*>(sidebar.screen()) : nullptr;
        return again && again != list && again->filter() == ExpenseListFilter();
    }));
}

TEST_F(ExpenseSection, TheListWarnsWhileTheNumberServersStorageIsFull)
{
    ICloudStorageMonitor::shared().clearStorageFull();
    AppWindow* window = openWindow();
    SidebarView& sidebar = contentOf(window)->sidebar();
    sidebar.requestSection(AppTab::expenses);
    ExpenseListView* list = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        list = sidebar.screen() ? qobject_cast<ExpenseListView*>(sidebar.screen()) : nullptr;
        return list != nullptr;
    }));
    auto* banner = list->findChild<ICloudStorageFullBanner*>();
    ASSERT_NE(banner, nullptr);
    EXPECT_FALSE(banner->isVisibleTo(list));
    ICloudStorageMonitor::shared().markStorageFull(Date::now());
    EXPECT_TRUE(banner->isVisibleTo(list));
    ICloudStorageMonitor::shared().clearStorageFull();
    EXPECT_FALSE(banner->isVisibleTo(list));
}

} // namespace
