// The sidebar's "Dashboard" and "Auswertung" show the dashboard and the reports screen of the year,
// and a figure card of the dashboard opens the reports screen over it.
#include "ShellFixture.h"

#include "app/AppState.h"
#include "app/SidebarView.h"
#include "reports/views/DashboardView.h"
#include "reports/views/KPICardView.h"
#include "reports/views/ReportView.h"

#include <QListWidget>

namespace {

using ReportSections = AppShellTest;

TEST_F(ReportSections, SidebarRowsShowTheDashboardAndTheYearReport)
{
    addMainProfile(QStringLiteral("Malerbetrieb Berg"));
    AppWindow* window = openWindow();
    SidebarView& sidebar = contentOf(window)->sidebar();
    ASSERT_NE(sidebar.screen(), nullptr);
    DashboardView* dashboard = sidebar.screen()->findChild<DashboardView*>();
    ASSERT_NE(dashboard, nullptr);

    sidebar.requestSection(AppTab::report);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return sidebar.screen() && sidebar.screen()->findChild<ReportView*>(); }));
    EXPECT_EQ(sidebar.screen()->findChild<ReportView*>()->period().granularity, ReportGranularity::year);

    sidebar.requestSection(AppTab::dashboard);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return sidebar.screen() && sidebar.screen()->findChild<DashboardView*>(); }));
    dashboard = sidebar.screen()->findChild<DashboardView*>();
    ASSERT_FALSE(dashboard->figureCards().isEmpty());
    dashboard->figureCards().first()->click();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return sidebar.screen()->findChild<ReportView*>() != nullptr; }));
    EXPECT_EQ(sidebar.screen()->findChild<ReportView*>()->period().granularity, ReportGranularity::month);
}

} // namespace
