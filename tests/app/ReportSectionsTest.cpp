// The sidebar's "Dashboard" and "Auswertung" show the dashboard and the reports screen of the year,
// and a figure card of the dashboard opens the reports screen over it.
#include "ShellFixture.h"

#include "app/AppState.h"
#include "app/SidebarView.h"
#include "export/accountant/views/AccountingExportView.h"
#include "reports/views/DashboardView.h"
#include "reports/views/KPICardView.h"
#include "reports/views/ReportView.h"

#include <QListWidget>
#include <QPushButton>

namespace {

using ReportSections = AppShellTest;

// The two ways into the reports differ in the period they open with: the sidebar row gives the
// year, a figure card the month. A newly opened window already shows the dashboard.
TEST_F(ReportSections, SidebarRowsShowTheDashboardAndTheYearReport)
{
    addMainProfile(QStringLiteral("Malerbetrieb Berg"));
    AppWindow* window = openWindow();
    SidebarView& sidebar = contentOf(window)->sidebar();
    ASSERT_NE(sidebar.screen(), nullptr);
    DashboardView* dashboard = sidebar.screen()->findChild<DashboardView*>();
    ASSERT_NE(dashboard, nullptr);

    sidebar.requestSection(AppTab::report);
    // The screen is asked for on each poll because changing the section replaces it, and it may be
    // null in between.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return sidebar.screen() && sidebar.screen()->findChild<ReportView*>(); }));
    EXPECT_EQ(sidebar.screen()->findChild<ReportView*>()->period().granularity, ReportGranularity::year);

    sidebar.requestSection(AppTab::dashboard);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return sidebar.screen() && sidebar.screen()->findChild<DashboardView*>(); }));
    // Looked up again, since the dashboard found at the start belonged to the screen that was
    // replaced.
    dashboard = sidebar.screen()->findChild<DashboardView*>();
    // Calling first() on an empty list is not allowed in Qt, so this must stop the test.
    ASSERT_FALSE(dashboard->figureCards().isEmpty());
    dashboard->figureCards().first()->click();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return sidebar.screen()->findChild<ReportView*>() != nullptr; }));
    EXPECT_EQ(sidebar.screen()->findChild<ReportView*>()->period().granularity, ReportGranularity::month);
}

TEST_F(ReportSections, TheReportsExportButtonOpensTheTaxAdviserExportOverItsPeriod)
{
    addMainProfile(QStringLiteral("Malerbetrieb Berg"));
    AppWindow* window = openWindow();
    SidebarView& sidebar = contentOf(window)->sidebar();
    sidebar.requestSection(AppTab::report);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return sidebar.screen() && sidebar.screen()->findChild<ReportView*>(); }));
    ReportView* report = sidebar.screen()->findChild<ReportView*>();
    // Read before the click, so the export's interval is compared with the period the report had
    // when the button was pressed. Both ends must match.
    const auto [start, end] = report->period().interval();
    report->exportButton()->click();
    AccountingExportView* exportView = nullptr;
    // Existing is not enough: the view must also be visible before its state is checked.
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        exportView = window->findChild<AccountingExportView*>();
        return exportView && exportView->isVisible();
    }));
    EXPECT_TRUE(report->showingExport());
    EXPECT_EQ(exportView->exportInterval(), std::make_pair(start, end));
    // A second click while it shows opens no second sheet.
    report->exportButton()->click();
    // A second sheet opened through the event queue would exist by the time they are counted.
    TestSupport::deliverQueued();
    EXPECT_EQ(window->findChildren<AccountingExportView*>().size(), 1);
    exportView->closeButton()->click();
    // findChildren finds hidden widgets too, so this waits until the view is destroyed or taken
    // out of the window, not just closed.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return window->findChildren<AccountingExportView*>().isEmpty(); }));
    EXPECT_FALSE(report->showingExport());
}

} // namespace
