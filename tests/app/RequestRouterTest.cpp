// The request router: one request reaches exactly one window (the one that became active last, or a
// new one when none is open), switches the company first and never drops unsaved input silently.
#include "ShellFixture.h"

#include "app/AppRouteHandler.h"
#include "app/AppRouteReceiver.h"
#include "app/logic/AppRouter.h"
#include "app/AppState.h"
#include "app/AppWindow.h"
#include "app/AppWindows.h"
#include "app/ContentView.h"
#include "app/MainWindowRoot.h"
#include "app/SidebarView.h"
#include "app/TallwickApp.h"
#include "reports/views/DashboardView.h"
#include "ui/views/UnsavedChangesGuard.h"
#include "ui/views/UnsavedChangesRegistry.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace {

// The message box with the object name shown now, if any.
QMessageBox* shownBox(const QString& name)
{
    // A closed box can live on until it is deleted, so the name alone would find old ones;
    // visibility tells them apart. Null when none shows, which lets callers poll with it.
    for (QWidget* widget : QApplication::allWidgets()) {
        if (widget->objectName() == name && widget->isVisible())
            return qobject_cast<QMessageBox*>(widget);
    }
    return nullptr;
}

// Picks the button by role, so the tests do not depend on its label. A missing role is recorded as
// a failure, but the calling test runs on.
void clickRole(QMessageBox* box, QMessageBox::ButtonRole role)
{
    for (QAbstractButton* button : box->buttons()) {
        if (box->buttonRole(button) == role) {
            button->click();
            return;
        }
    }
    ADD_FAILURE() << "no button of the role";
}

} // namespace

// The window state is what the router asks about unsaved input.
TEST(AppStateAsRoutedWindow, HoldsUnsavedInputWhileAnEditorOfItsWindowDoes)
{
    // No window or fixture is needed: the answer follows from the editors registered with the
    // state, and clearing the same id takes it back.
    AppState state;
    EXPECT_FALSE(state.holdsUnsavedInput());
    const QUuid editor = QUuid::createUuid();
    state.unsavedChanges().setEditor(editor, true);
    EXPECT_TRUE(state.holdsUnsavedInput());
    state.unsavedChanges().setEditor(editor, false);
    EXPECT_FALSE(state.holdsUnsavedInput());
}

// The router and the registry of unsaved input are shared by the whole process, so what one test
// leaves in them would reach the next. The teardown empties both before the base class takes its
// turn.
class RequestRouter : public AppShellTest
{
protected:
    void TearDown() override
    {
        // Nothing waits into the next test.
        if (AppRouter::shared().pending())
            AppRouter::shared().consume(*AppRouter::shared().pending());
        for (const QUuid& editor : UnsavedChangesRegistry::allEditorIDs())
            UnsavedChangesRegistry::setEditorAnywhere(editor, false);
        AppShellTest::TearDown();
    }

    // An editor of the window holding unsaved input.
    static QUuid addUnsavedEditor(AppWindow* window)
    {
        // No real editor is built: a fresh id marked as unsaved with the window's own state is
        // enough for the router and the window to ask.
        const QUuid editor = QUuid::createUuid();
        UnsavedChangesGuard::update(editor, true, &window->appState()->unsavedChanges());
        return editor;
    }

    // The dashboard of the window, which takes receipt captures.
    static DashboardView* dashboardOf(AppWindow* window)
    {
        // The screen may be null, so callers test the answer before using it and ask again on each
        // poll.
        QWidget* screen = contentOf(window)->sidebar().screen();
        return screen ? screen->findChild<DashboardView*>() : nullptr;
    }
};

TEST_F(RequestRouter, GoesToTheWindowThatBecameActiveLast)
{
    AppWindow* first = openWindow();
    AppWindow* second = openWindow();
    // The second window was opened last, so the first becomes current through its activation and
    // not through the order of opening.
    ASSERT_TRUE(activate(first));
    EXPECT_EQ(AppRouter::shared().current(), first->appState());

    AppRouter::shared().open(AppRoute::captureReceipt());
    EXPECT_FALSE(AppRouter::shared().pending()) << "taken at once by the current window";
    EXPECT_EQ(first->appState()->selectedTab(), AppTab(AppTab::dashboard));
    EXPECT_EQ(second->appState()->selectedTab(), AppTab(AppTab::dashboard)) << "the other window does not react";

    // The dashboard of that window takes the capture and opens its file picker after a moment.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return dashboardOf(first) && dashboardOf(first)->filePicker(); }));
    EXPECT_FALSE(first->appState()->pendingRoute());
    // Both windows are on the dashboard tab anyway, so the picker is what shows which of them took
    // the request.
    EXPECT_EQ(dashboardOf(second)->filePicker(), nullptr);
    dashboardOf(first)->filePicker()->reject();
}

TEST_F(RequestRouter, HandsTheRouteToTheScreenThatTakesIt)
{
    AppWindow* window = openWindow();
    AppRouter::shared().open(AppRoute::captureReceipt());
    EXPECT_EQ(window->appState()->selectedTab(), AppTab(AppTab::dashboard));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return dashboardOf(window) && dashboardOf(window)->filePicker(); }));
    EXPECT_EQ(dashboardOf(window)->filePicker()->objectName(), QStringLiteral("receiptFilePicker"));
    EXPECT_FALSE(window->appState()->pendingRoute());
    dashboardOf(window)->filePicker()->reject();
    // A notice posted through the event queue would be up before the next line looks for it.
    TestSupport::deliverQueued();
    EXPECT_EQ(shownBox(QStringLiteral("routeNotice")), nullptr);
}

TEST_F(RequestRouter, WaitsWhileTheOnboardingShowsAndOpensNoFurtherWindow)
{
    AppWindow* window = openWindow();
    // Must be set before the request, or the window would take it at once.
    window->appState()->setShowOnboarding(true);
    AppRouter::shared().open(AppRoute::newInvoice());
    // Waits out the time after which the router could have opened a window for an untaken request.
    // The request is still pending and the one window is still alone.
    TestSupport::waitPastTimersOf(AppRouter::windowWatchdogMs);
    EXPECT_TRUE(AppRouter::shared().pending());
    EXPECT_EQ(m_app->windows().contentWindows().size(), 1);

    // Ending the onboarding hands over the waiting request within this call, which is why the
    // checks below do not wait.
    window->appState()->setShowOnboarding(false);
    EXPECT_FALSE(AppRouter::shared().pending());
    EXPECT_EQ(window->appState()->selectedTab(), AppTab(AppTab::invoices));
}

TEST_F(RequestRouter, ARequestWithNoWindowOpenOpensOneThatTakesIt)
{
    ASSERT_TRUE(m_app->windows().contentWindows().isEmpty());
    AppRouter::shared().open(AppRoute::newInvoice());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return m_app->windows().contentWindows().size() == 1; }));
    AppWindow* window = m_app->windows().contentWindows().first();
    // The window is there before it has taken the request, so this is a wait of its own.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !AppRouter::shared().pending(); }));
    EXPECT_EQ(window->appState()->selectedTab(), AppTab(AppTab::invoices));
    // The watchdog may still be running when the request is taken; once it has run out there must
    // still be one window.
    TestSupport::waitPastTimersOf(AppRouter::windowWatchdogMs);
    EXPECT_EQ(m_app->windows().contentWindows().size(), 1);
}

TEST_F(RequestRouter, SwitchesToTheRecordsCompanyFirst)
{
    AdditionalCompany* other = addAdditionalCompany(QStringLiteral("Tochter KG"));
    AppWindow* window = openWindow();
    AppRouter::shared().open(AppRoute::captureReceipt(), CompanyScope::additional(other->id()));

    EXPECT_EQ(m_company->scope(), CompanyScope::additional(other->id()));
    // The choice is stored as the id in capitals without braces, and the comparison is exact.
    EXPECT_EQ(m_defaults->stringValue(QString::fromLatin1(ActiveCompany::storedChoiceKey)),
        other->id().toString(QUuid::WithoutBraces).toUpper());
    EXPECT_FALSE(AppRouter::shared().pending());
    EXPECT_EQ(window->appState()->selectedTab(), AppTab(AppTab::dashboard));
    // The dashboard, rebuilt for that company, takes the capture.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return dashboardOf(window) && dashboardOf(window)->filePicker(); }));
    dashboardOf(window)->filePicker()->reject();
}

TEST_F(RequestRouter, AsksAboutUnsavedInputInAnyWindowBeforeSwitchingTheCompany)
{
    AdditionalCompany* other = addAdditionalCompany(QStringLiteral("Tochter KG"));
    AppWindow* first = openWindow();
    AppWindow* second = openWindow();
    ASSERT_TRUE(activate(first));
    // The unsaved input is in the window that is not current. The company is shared by both
    // windows, so switching it would cost this input too.
    addUnsavedEditor(second);

    // Keeping the input drops the request, and nothing changes.
    AppRouter::shared().open(AppRoute::newInvoice(), CompanyScope::additional(other->id()));
    QMessageBox* question = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] { return (question = shownBox(QStringLiteral("unsavedChangesConfirmation"))); }));
    // While the question is open the company has not changed yet; the switch waits for the answer.
    EXPECT_TRUE(m_company->scope().isMain());
    clickRole(question, QMessageBox::RejectRole);
    TestSupport::deliverQueued();
    EXPECT_TRUE(m_company->scope().isMain());
    EXPECT_FALSE(AppRouter::shared().pending());
    EXPECT_FALSE(second->appState()->unsavedChanges().isEmpty());

    // Letting it go switches the company and the current window takes the request.
    AppRouter::shared().open(AppRoute::newInvoice(), CompanyScope::additional(other->id()));
    // The refused request was dropped and not kept, so it had to be made again to bring up a
    // second question.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return (question = shownBox(QStringLiteral("unsavedChangesConfirmation"))); }));
    clickRole(question, QMessageBox::DestructiveRole);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return m_company->scope() == CompanyScope::additional(other->id()); }));
    // Letting go clears the input of all windows, including the second one, which does not receive
    // the request.
    EXPECT_TRUE(UnsavedChangesRegistry::allEditorIDs().isEmpty());
    EXPECT_FALSE(AppRouter::shared().pending());
    EXPECT_EQ(first->appState()->selectedTab(), AppTab(AppTab::invoices));
    EXPECT_EQ(second->appState()->selectedTab(), AppTab(AppTab::dashboard));
}

// No company is named, so the router hands the request over at once and the window asks. When the
// company changes, the question comes before the switch instead.
TEST_F(RequestRouter, AsksBeforeARequestReplacesInputInTheSameCompany)
{
    AppWindow* window = openWindow();
    addUnsavedEditor(window);
    AppRouter::shared().open(AppRoute::newQuote());
    EXPECT_FALSE(AppRouter::shared().pending()) << "taken by the window, which now asks";
    QMessageBox* question = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] { return (question = shownBox(QStringLiteral("unsavedChangesConfirmation"))); }));
    // The tab stays where it was until the question is answered, then changes within the click, so
    // no wait follows.
    EXPECT_EQ(window->appState()->selectedTab(), AppTab(AppTab::dashboard));
    clickRole(question, QMessageBox::DestructiveRole);
    EXPECT_EQ(window->appState()->selectedTab(), AppTab(AppTab::quotes));
    EXPECT_TRUE(window->appState()->unsavedChanges().isEmpty());
}

TEST_F(RequestRouter, SaysSoWhenTheCompanyIsArchivedOrGone)
{
    AdditionalCompany* archived = addAdditionalCompany(QStringLiteral("Alt GmbH"));
    archived->setArchivedAt(Date::now());
    // Saved before the company is refreshed from the store, so that the refresh can see the
    // archiving.
    ASSERT_TRUE(view().saveIfChanged().ok());
    AppWindow* window = openWindow();
    m_company->refresh(view());

    // An archived company and an id that belongs to none must end alike: request dropped, company
    // and tab unchanged, notice shown.
    for (const CompanyScope& scope : { CompanyScope::additional(archived->id()), CompanyScope::additional(QUuid::createUuid()) }) {
        AppRouter::shared().open(AppRoute::client(QUuid::createUuid()), scope);
        EXPECT_FALSE(AppRouter::shared().pending());
        EXPECT_TRUE(m_company->scope().isMain());
        EXPECT_EQ(window->appState()->selectedTab(), AppTab(AppTab::dashboard));
        QMessageBox* notice = nullptr;
        ASSERT_TRUE(TestSupport::waitUntil([&] { return (notice = shownBox(QStringLiteral("routeNotice"))); }));
        EXPECT_EQ(notice->informativeText(), AppRouteReceiver::companyUnavailableText());
        // Closed before the next round, where shownBox would otherwise find this notice and pass
        // without a new one.
        notice->accept();
        TestSupport::deliverQueued();
    }
}
