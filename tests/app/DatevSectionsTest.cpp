// The DATEV screens in the running application: the sidebar's "DATEV-Export", the invoice list's
// "DATEV-Export" button and the settings row "DATEV-Export" open them.
#include "ShellFixture.h"

#include "app/SettingsView.h"
#include "app/SidebarView.h"
#include "company/views/SettingsActionRow.h"
#include "datev/views/DatevExportView.h"
#include "datev/views/DatevSettingsView.h"
#include "lists/views/InvoiceListView.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/ModernToggle.h"
#include "ui/views/UnsavedChangesGuard.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The sidebar's screen, or the screen inside it.
template <typename Screen>
Screen* shownScreen(const SidebarView& sidebar)
{
    QWidget* screen = sidebar.screen();
    // The result is null while the sidebar holds no screen, so the tests can poll this function
    // inside waitUntil until the requested section is there.
    if (!screen)
        return nullptr;
    // findChild searches descendants only, so a screen that is itself of the wanted type has to be
    // matched first, or it would be missed.
    if (auto* own = qobject_cast<Screen*>(screen))
        return own;
    return screen->findChild<Screen*>();
}

class DatevSections : public AppShellTest
{
protected:
    // Sets the flag on the stored company profile and saves it. Both tests that need it call this
    // before openWindow(), so the window is built with the feature already on.
    void enableDatev()
    {
        auto* profile = view().fetchFirst<CompanyProfile>(FetchRequest(CompanyProfile::entityDescription()));
        ASSERT_NE(profile, nullptr);
        profile->setDatevEnabled(true);
        ASSERT_TRUE(view().saveIfChanged().ok());
    }
};

TEST_F(DatevSections, TheSidebarEntryShowsTheExportScreen)
{
    enableDatev();
    AppWindow* window = openWindow();
    SidebarView& sidebar = contentOf(window)->sidebar();
    sidebar.requestSection(AppTab::datevExport);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return shownScreen<DatevExportView>(sidebar) != nullptr; }));
    auto* screen = shownScreen<DatevExportView>(sidebar);
    // As a sidebar section the export has no close button, while the sheet in the next test must
    // have one. The two checks tell the two uses of the same view class apart.
    EXPECT_FALSE(screen->showsPointer());
    EXPECT_EQ(screen->closeButton(), nullptr);
}

TEST_F(DatevSections, TheInvoiceListOpensTheExportAsASheet)
{
    enableDatev();
    AppWindow* window = openWindow();
    SidebarView& sidebar = contentOf(window)->sidebar();
    sidebar.requestSection(AppTab::invoices);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return shownScreen<InvoiceListView>(sidebar) != nullptr; }));
    auto* list = shownScreen<InvoiceListView>(sidebar);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return list->datevButton()->isVisible(); }));
    QTest::mouseClick(list->datevButton(), Qt::LeftButton);
    DatevExportView* sheet = nullptr;
    // The sheet is searched from the window and not from the list, and it has to be visible as
    // well as present before its close button is used.
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        sheet = window->findChild<DatevExportView*>();
        return sheet && sheet->isVisible();
    }));
    ASSERT_NE(sheet->closeButton(), nullptr);
    sheet->closeButton()->click();
    // Hiding the sheet is not enough to end this wait: it has to be gone from the window's object
    // tree.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return window->findChild<DatevExportView*>() == nullptr; }));
}

TEST_F(DatevSections, TheSettingsRowOpensTheSettingsWhoseCancelGoesBackAfterAsking)
{
    // No main window is opened here; the settings view stands alone, and the click on the toggle
    // below is what gives the page a change to ask about.
    m_company->refresh(view());
    SettingsView settings(services(), nullptr);
    settings.resize(900, 900);
    settings.show();
    // Kept for the comparison at the end: going back has to show this very widget again, not a
    // newly built one.
    QWidget* root = settings.currentScreen();
    ASSERT_NE(settings.row(QStringLiteral("datev")), nullptr);
    settings.row(QStringLiteral("datev"))->click();
    auto* page = settings.currentScreen()->findChild<DatevSettingsView*>();
    ASSERT_NE(page, nullptr);
    // The guard belongs to the page, so of(page) finds it again after the cancel click, when its
    // question is read.
    UnsavedChangesGuard::attach(page);
    QTest::mouseClick(page->enabledToggle(), Qt::LeftButton);
    ASSERT_TRUE(page->hasChanges());
    ASSERT_TRUE(page->cancelButton()->isVisible());
    page->cancelButton()->click();
    UnsavedChangesGuard* guard = UnsavedChangesGuard::of(page);
    ASSERT_NE(guard, nullptr);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return guard->discardConfirmation() != nullptr; }));
    // Discarding leaves the page for the settings root.
    for (QAbstractButton* button : guard->discardConfirmation()->buttons()) {
        // The button is chosen by its role, so the test does not depend on the translated label.
        if (guard->discardConfirmation()->buttonRole(button) == QMessageBox::DestructiveRole)
            button->click();
    }
    ASSERT_TRUE(TestSupport::waitUntil([&] { return settings.currentScreen() == root; }));
}

} // namespace
