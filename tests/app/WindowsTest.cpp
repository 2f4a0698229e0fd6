// The windows: main window with its sidebar, further windows with their own state, the menu
// commands on the active window with their refusals, section shortcuts, text size, onboarding, the
// guarded change of section, quitting from sheets, a later start and Qt's own German texts.
#include "LayoutCheck.h"
#include "ShellFixture.h"
#include "UnsavedChangesQuestion.h"

#include "app/AppMenus.h"
#include "app/AppState.h"
#include "app/AppWindow.h"
#include "app/AppWindows.h"
#include "app/ContentView.h"
#include "store/UserDefaults.h"
#include "app/logic/AppLockManager.h"
#include "receipts/ReceiptInbox.h"
#include "receipts/views/ReceiptIntakeHost.h"
#include "app/FocusedWindowTracker.h"
#include "app/MainWindowRoot.h"
#include "app/OnboardingSheet.h"
#include "ui/views/SheetDialog.h"
#include "app/SidebarRowDelegate.h"
#include "app/SidebarView.h"
#include "app/SystemBeep.h"
#include "app/TallwickApp.h"
#include "ui/views/UnsavedChangesRegistry.h"
#include "catalog/views/UnitSettingsView.h"
#include "company/CompanyDirectory.h"
#include "invoices/views/InvoiceCaptureFlow.h"
#include "invoices/views/InvoiceEditorView.h"
#include "lists/views/InvoiceListView.h"
#include "ui/views/SaveToolbarButton.h"
#include "model/Quote.h"
#include "quotes/views/QuoteCaptureFlow.h"
#include "quotes/views/QuoteEditorView.h"
#include "model/Client.h"
#include "partners/views/ClientEditorView.h"
#include "partners/views/ClientListView.h"
#include "store/LocalizedStrings.h"
#include "ui/views/ReadingOrder.h"
#include "ui/views/StyledLabel.h"
#include "ui/AppFontScale.h"
#include "ui/AppTextSize.h"

#include <QFileInfo>
#include <QAbstractButton>
#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QPointer>
#include <QListView>
#include <QPushButton>
#include <QKeyEvent>
#include <QListWidget>

#include "app/SettingsView.h"
#include "company/views/SettingsActionRow.h"
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QShortcut>
#include <QTest>

#include <gmock/gmock.h>

namespace {

// A key press as the keyboard sends it to the window, shortcuts included.
void press(QWidget* window, int key, Qt::KeyboardModifiers modifiers)
{
    // sendEvent() delivers the event before it returns and leaves it to the caller, so an event on
    // the stack is enough and a test can check the result on the very next line. A posted event
    // would have to live on the heap and would arrive only with a later turn of the event loop.
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(window, &event);
}

QStringList rowTitles(const SidebarView& sidebar, bool visibleOnly)
{
    // Titles come in list order. Group headers such as "Dokumente" and "Stammdaten" are items of
    // the same list, so they are counted like sections. With visibleOnly false, hidden rows are
    // returned too, which lets a test tell a hidden row from one that does not exist.
    QStringList titles;
    for (int index = 0; index < sidebar.list().count(); ++index) {
        if (!visibleOnly || !sidebar.list().item(index)->isHidden())
            titles.append(sidebar.list().item(index)->text());
    }
    return titles;
}

} // namespace

// Adds two helpers to the shell fixture: a reading of the beep counter, by which a refused command
// shows itself, and an answer to the quit alert, so that the quit command can be tried without
// ending the test process.
class Windows : public AppShellTest
{
protected:
    // The counter belongs to a shared object and is not reset here. Tests therefore note its value
    // first and compare with that value plus the expected number of refusals, not with a fixed
    // total.
    int beeps() const { return SystemBeep::shared().count(); }

    // The alert that asks before quitting over unsaved input, answered with "keep editing"; false
    // when it did not come up (the quit command was not reached).
    static bool dismissQuitAlert()
    {
        QMessageBox* alert = nullptr;
        // The alert is looked for among the top-level widgets by its object name, so the caller
        // needs no pointer to its parent. The result of waitUntil() can be dropped: after a
        // timeout the pointer is still null, and the check below handles that.
        TestSupport::waitUntil([&] {
            alert = nullptr;
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (widget->objectName() == QStringLiteral("unsavedChangesQuitAlert") && widget->isVisible())
                    alert = qobject_cast<QMessageBox*>(widget);
            }
            return alert != nullptr;
        });
        if (!alert)
            return false;
        // The alert is titled with the name a user knows the program by.
        EXPECT_EQ(alert->windowTitle(), QGuiApplication::applicationDisplayName());
        // Rejecting keeps the program running, and the queued events are then delivered so that
        // what the answer sets off has happened before the caller goes on.
        alert->reject();
        TestSupport::deliverQueued();
        return true;
    }
};

TEST_F(Windows, MainWindowShowsTheSidebarWithItsSections)
{
    m_app->openMainWindow();
    AppWindow* window = m_app->windows().windows().first();
    ASSERT_TRUE(activate(window));
    EXPECT_EQ(window->kind(), AppWindow::Kind::main);
    // Its own default size, as far as the screen holds it.
    EXPECT_EQ(window->size(), QSize(1100, 700).boundedTo(QGuiApplication::primaryScreen()->availableGeometry().size()));
    EXPECT_EQ(window->minimumSize(), QSize(800, 500));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Quorvel"));

    SidebarView& sidebar = contentOf(window)->sidebar();
    // The full list includes the hidden "DATEV-Export"; the next check leaves hidden rows out.
    // Together they show that the row exists but is not offered. The order matters as well,
    // because two string lists are equal only when they match position by position.
    EXPECT_EQ(rowTitles(sidebar, false),
        (QStringList { "Dashboard", "Auswertung", "Dokumente", "Rechnungen", "Angebote", "Ausgaben", "Wiederkehrend",
            "DATEV-Export", "Papierkorb", "Stammdaten", "Kunden", "Lieferanten", "Katalog", "Feedback & Wünsche",
            "Einstellungen" }));
    // Without the DATEV flag the export is not offered.
    EXPECT_FALSE(rowTitles(sidebar, true).contains(QStringLiteral("DATEV-Export")));
    // Two sides of one state are compared: the row marked in the list and the page shown beside
    // it. Either could be right while the other lags behind.
    EXPECT_EQ(sidebar.list().currentItem(), sidebar.row(AppTab::dashboard));
    EXPECT_EQ(sidebar.screen()->objectName(), QStringLiteral("Dashboard"));

    EXPECT_THAT(LayoutCheck::picture(window, QCoreApplication::applicationDirPath(), QStringLiteral("main-window.png")),
        testing::IsEmpty());
    // QFileInfo reports size 0 for a file that does not exist, so this one check covers both a
    // picture that was not written and one that is empty.
    EXPECT_GT(QFileInfo(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("main-window.png"))).size(), 0);

    // The file menu with its command symbols, drawn from the icon theme.
    QMenuBar* bar = window->menuBar();
    ASSERT_TRUE(bar);
    ASSERT_FALSE(bar->actions().isEmpty());
    QMenu* fileMenu = bar->actions().first()->menu();
    ASSERT_TRUE(fileMenu);
    EXPECT_FALSE(fileMenu->actions().first()->icon().isNull());
    // The shortcuts name their keys in German, as every other text of the menu.
    EXPECT_EQ(fileMenu->actions().first()->shortcut().toString(QKeySequence::NativeText), QStringLiteral("Strg+N"));
    // popup() returns at once, where exec() would block the test until the menu closes. The menu
    // has to be on screen before it is grabbed, hence the wait, and it is hidden afterwards so
    // that no open popup is left behind.
    fileMenu->popup(window->mapToGlobal(QPoint(10, 10)));
    TestSupport::waitUntil([&] { return fileMenu->isVisible(); });
    ASSERT_TRUE(fileMenu->grab().save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("menu-file.png"))));
    fileMenu->hide();
}

TEST_F(Windows, TheSidebarDrawsItsRowsInsetWithARoundedSelectionAndRoomBetweenGroups)
{
    AppWindow* window = openWindow();
    SidebarView& sidebar = contentOf(window)->sidebar();
    QListWidget& list = sidebar.list();
    // The measurements below use the constants and the rectangle function of SidebarRowDelegate.
    // They mean something only if the list really draws with that delegate, so this is settled
    // first.
    ASSERT_NE(qobject_cast<SidebarRowDelegate*>(list.itemDelegate()), nullptr);
    TestSupport::deliverQueued();

    // A group without a header keeps the room a header would take; rows of one group sit close.
    const QRect customers = list.visualItemRect(sidebar.row(AppTab::clients));
    const QRect suppliers = list.visualItemRect(sidebar.row(AppTab::suppliers));
    const QRect feedback = list.visualItemRect(sidebar.row(AppTab::feedback));
    EXPECT_EQ(suppliers.height(), customers.height());
    // Feedback opens a group that has no header, so its own row carries the gap: the height of an
    // ordinary row plus groupGap. Clients and suppliers stand inside one group and therefore have
    // equal heights.
    EXPECT_EQ(feedback.height(), customers.height() + SidebarRowDelegate::groupGap);
    // A header belongs to no AppTab and cannot be asked for with row(). It is reached as the item
    // right after the report section, and the text check below guards against a changed order of
    // rows.
    QListWidgetItem* documents = list.item(list.row(sidebar.row(AppTab::report)) + 1);
    ASSERT_EQ(documents->text(), QStringLiteral("Dokumente"));
    EXPECT_GT(list.visualItemRect(documents).height(), SidebarRowDelegate::groupGap);

    // The selection fills a rounded, tinted area inset from the column's edges; the edges keep the
    // column's own colour, and so does an unselected row.
    const QImage picture = window->grab().toImage();
    // Item rectangles are in the coordinates of the list's viewport, while the picture shows the
    // whole window. Without the mapping the samples would be taken from the wrong place.
    const auto at = [&](int x, int y) { return picture.pixelColor(list.viewport()->mapTo(window, QPoint(x, y))); };
    // Four samples are taken. "inside" and "edge" share a height and differ in x, so they show the
    // inset. "corner" is the outermost pixel of the fill's rectangle, which a rounded fill leaves
    // uncovered. "plainRow" has the x of "inside" but lies in the catalog row, so the selection
    // alone can make the two differ.
    const QRect fill = SidebarRowDelegate::selectionRect(list.visualItemRect(sidebar.row(AppTab::dashboard)), 6);
    const QColor inside = at(fill.left() + 4, fill.center().y());
    const QColor edge = at(2, fill.center().y());
    const QColor corner = at(fill.left(), fill.top());
    const QColor plainRow = at(fill.left() + 4, list.visualItemRect(sidebar.row(AppTab::catalog)).center().y());
    EXPECT_NE(inside, edge);
    EXPECT_EQ(corner, edge) << "the selection's corners are rounded";
    EXPECT_EQ(plainRow, edge);
    EXPECT_GT(inside.blue(), inside.red()) << "tinted with the accent colour";
}

TEST_F(Windows, DatevRowFollowsTheCompanysFlag)
{
    AppWindow* window = openWindow();
    SidebarView& sidebar = contentOf(window)->sidebar();
    // The row has to be hidden at the start, otherwise the wait at the end would succeed without
    // the flag having changed anything.
    ASSERT_TRUE(sidebar.row(AppTab::datevExport)->isHidden());
    CompanyProfile* profile = CompanyProfile::fetchAll(view()).first();
    profile->setDatevEnabled(true);
    ASSERT_TRUE(view().saveIfChanged().ok());
    // The row is waited for instead of checked at once, so the sidebar may take up the saved
    // change in a later turn of the event loop.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !sidebar.row(AppTab::datevExport)->isHidden(); }));
}

TEST_F(Windows, EveryWindowKeepsItsOwnStateAndTheLastClosedEndsTheProcess)
{
    AppWindow* first = openWindow();
    m_app->menus().newItems().newWindow()->trigger();
    // The menu command adds a window of the same kind, and last() picks the newer one. The states
    // are compared as pointers: two windows sharing one state would make the checks below
    // meaningless.
    ASSERT_EQ(m_app->windows().contentWindows().size(), 2);
    AppWindow* second = m_app->windows().contentWindows().last();
    ASSERT_NE(first->appState(), second->appState());

    // One window changes its section, then the other is checked in both its state and its list,
    // since a list wired to the wrong state would show up only in the second.
    first->appState()->select(AppTab::catalog);
    EXPECT_EQ(second->appState()->selectedTab(), AppTab(AppTab::dashboard));
    EXPECT_EQ(contentOf(second)->sidebar().list().currentItem(), contentOf(second)->sidebar().row(AppTab::dashboard));

    // The counter has to stay 0 while both windows are merely hidden and also after the first one
    // closes. It becomes 1 when the second is gone, which is the moment the process may end.
    int lastClosed = 0;
    QObject::connect(&m_app->windows(), &AppWindows::lastWindowClosed, [&] { ++lastClosed; });
    // A hidden window is still open.
    second->hide();
    first->hide();
    TestSupport::deliverQueued();
    EXPECT_EQ(lastClosed, 0);
    EXPECT_EQ(m_app->windows().windows().size(), 2);

    // close() returning true means the window accepted the request. It leaves the list of windows
    // some time later, so the size is waited for before the counter is read.
    ASSERT_TRUE(first->close());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return m_app->windows().windows().size() == 1; }));
    EXPECT_EQ(lastClosed, 0);
    ASSERT_TRUE(second->close());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return lastClosed == 1; }));
}

TEST_F(Windows, AWindowWithUnsavedInputDoesNotCloseWithoutAsking)
{
    AppWindow* window = openWindow();
    const QUuid editor = QUuid::createUuid();
    // No real editor is needed: the window goes by the ids in its registry, so a made-up id counts
    // as unsaved input. close() then returns false and the window stays in the list.
    window->appState()->unsavedChanges().setEditor(editor, true);
    EXPECT_FALSE(window->close());
    EXPECT_EQ(m_app->windows().windows().size(), 1);
    // The id has to go before closeAllWindows(), otherwise the window would refuse again and still
    // be open when the test ends.
    window->appState()->unsavedChanges().setEditor(editor, false);
    QApplication::closeAllWindows();
}

TEST_F(Windows, MenuCommandsActOnTheActiveWindow)
{
    AppWindow* first = openWindow();
    AppWindow* second = openWindow();
    // The window opened last has the focus. The commands below find their target through this
    // tracker, so a wrong focus here would make the later results misleading.
    ASSERT_EQ(m_app->focus().focusedAppState(), second->appState());

    m_app->menus().newItems().newQuote()->trigger();
    EXPECT_EQ(second->appState()->selectedTab(), AppTab(AppTab::quotes));
    // Checked right after the trigger, without a wait: the request is still pending at this point.
    // Once a list has opened its editor the request is cleared, as the tests for the new client
    // and the new invoice show.
    EXPECT_EQ(second->appState()->pendingNewItem(), NewItem(NewItem::quote));
    EXPECT_EQ(first->appState()->selectedTab(), AppTab(AppTab::dashboard));
    EXPECT_FALSE(first->appState()->pendingNewItem());

    // The first window is activated before the key is sent, because a command acts on the active
    // window. The quote section of the second window then has to stay as it was.
    ASSERT_TRUE(activate(first));
    press(first, Qt::Key_N, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(first->appState()->selectedTab(), AppTab(AppTab::clients));
    EXPECT_EQ(first->appState()->pendingNewItem(), NewItem(NewItem::client));
    EXPECT_EQ(second->appState()->selectedTab(), AppTab(AppTab::quotes));
}

TEST_F(Windows, NewClientOpensTheClientEditorInTheClientList)
{
    AppWindow* window = openWindow();
    m_app->menus().newItems().newClient()->trigger();
    ClientEditorView* editor = nullptr;
    // The editor does not exist yet when the command returns, so the search is repeated in each
    // round of the wait. Visibility is asked for as well, since a child can be found before it is
    // shown.
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        editor = window->findChild<ClientEditorView*>();
        return editor && editor->isVisible();
    }));
    EXPECT_EQ(window->appState()->selectedTab(), AppTab(AppTab::clients));
    // The list has taken the request by now. If it stayed pending, the same request could open
    // another editor later.
    EXPECT_FALSE(window->appState()->pendingNewItem());
    // Pushed in place over the list, not in a sheet.
    EXPECT_EQ(editor->window(), window);
    ASSERT_NE(window->findChild<ClientListView*>(), nullptr);

    // Typed input registers with the window.
    editor->model().edit([](ClientForm& form) {
        form.lastName = QStringLiteral("Krüger");
        form.street = QStringLiteral("Markt 1");
        form.postalCode = QStringLiteral("04109");
        form.city = QStringLiteral("Leipzig");
    });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !window->appState()->unsavedChanges().editorIDs().isEmpty(); }));

    // Saving returns to the list; the pushed page goes away after the turn.
    QPointer<ClientEditorView> held(editor);
    editor->save();
    // The page may be hidden first and deleted afterwards, or be gone already. QPointer turns null
    // on deletion, so the condition holds in either case and does not touch a deleted editor.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !held || !held->isVisible(); }));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return window->findChild<ClientListView*>()->list()->isVisible(); }));
    // The client is read back from the store instead of from the form, so the test covers the
    // saving itself. A size of 1 also rules out that the client was stored twice.
    const auto clients = view().fetch<Client>(Client::fetchRequest()).value();
    ASSERT_EQ(clients.size(), 1);
    EXPECT_EQ(clients.first()->lastName(), QStringLiteral("Krüger"));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return window->appState()->unsavedChanges().editorIDs().isEmpty(); }));
}

// A new invoice opens as a row's invoice does: inside the window over the list, and once saved it
// is the invoice's detail there, without a window of its own at any step.
TEST_F(Windows, NewInvoiceOpensTheInvoiceEditorOverTheInvoiceListWithTheGuard)
{
    AppWindow* window = openWindow();
    m_app->menus().newItems().newInvoice()->trigger();
    InvoiceEditorView* editor = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        editor = window->findChild<InvoiceEditorView*>();
        return editor && editor->isVisible();
    }));
    EXPECT_EQ(window->appState()->selectedTab(), AppTab(AppTab::invoices));
    EXPECT_FALSE(window->appState()->pendingNewItem());
    EXPECT_EQ(editor->titleLabel()->text(), QStringLiteral("Neue Rechnung"));
    EXPECT_EQ(editor->window(), window) << "the new invoice opened in a window of its own";
    auto* list = window->findChild<InvoiceListView*>();
    ASSERT_NE(list, nullptr);
    // The list pushes the flow, not the bare editor. The same flow later holds the detail, which
    // is why its pointer is kept and compared again after saving.
    auto* flow = qobject_cast<InvoiceCaptureFlow*>(list->pushedPage());
    ASSERT_NE(flow, nullptr) << "the editor is not the list's pushed page";
    // Opening the editor alone does not register it; typed input does. An untouched form therefore
    // does not hold up a change of section or the closing of the window.
    EXPECT_TRUE(window->appState()->unsavedChanges().editorIDs().isEmpty());

    // Input registers with the window; the back button, Escape and "Abbrechen" ask first.
    editor->model().addLineItem();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !window->appState()->unsavedChanges().editorIDs().isEmpty(); }));
    QAbstractButton* back = nullptr;
    // Several buttons named "back" can exist in the window, one for each page that has one. The
    // visible one belongs to the page on top.
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>(QStringLiteral("back"))) {
        if (button->isVisible())
            back = button;
    }
    ASSERT_NE(back, nullptr);
    // The ways out are kept as functions so that one loop can put the same demands on each of
    // them. They may refer to the same editor in every round because the question is answered with
    // "keep" each time and the editor stays.
    const QList<std::function<void()>> leaving = {
        [&] { back->click(); },
        [&] { QTest::keyClick(static_cast<QWidget*>(editor->saveButton()), Qt::Key_Escape); },
        [&] { editor->cancelButton()->click(); },
    };
    for (const std::function<void()>& leave : leaving) {
        leave();
        QMessageBox* question = UnsavedChangesQuestion::shown(editor);
        ASSERT_NE(question, nullptr) << "the input was thrown away without asking";
        UnsavedChangesQuestion::answer(question, QMessageBox::RejectRole);
        // The question has to be gone before the next way out is tried, otherwise the next round
        // could find the old one and pass without a new question.
        ASSERT_TRUE(TestSupport::waitUntil([] { return !UnsavedChangesQuestion::isOpen(); }));
        ASSERT_NE(window->findChild<InvoiceEditorView*>(), nullptr);
    }

    // Saved, the page is the invoice's detail in the same window.
    CompanyProfile* profile = CompanyDirectory::profile(CompanyScope::main(), view());
    ASSERT_NE(profile, nullptr);
    profile->setVatID(QStringLiteral("DE123456789"));
    Client* client = view().insert<Client>();
    client->setCompanyName(QStringLiteral("Bäckerei Sonnenschein GmbH"));
    ASSERT_TRUE(view().saveIfChanged().ok());
    editor->model().setSelectedClient(client);
    // This is a copy of the line added above. Changes to it do not reach the form until
    // updateLineItem() hands it back.
    LineItemFormData line = editor->model().lineItems().first();
    line.name = QStringLiteral("Beratung");
    line.unitPrice = 120;
    editor->model().updateLineItem(line);
    TestSupport::deliverQueued();
    // click() on a disabled button does nothing. Without this check an incomplete form would show
    // up only as a timeout in the wait below.
    ASSERT_TRUE(editor->saveButton()->isEnabled());
    editor->saveButton()->click();
    // detail() is asked for null first because there is no detail until the invoice is saved. That
    // pushedPage() is still the same flow afterwards shows that the editor was exchanged inside
    // the page and no second page was pushed.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return flow->detail() && flow->detail()->isVisible(); }));
    EXPECT_EQ(flow->detail()->window(), window);
    EXPECT_EQ(list->pushedPage(), flow);
    TestSupport::deliverQueued();
    EXPECT_TRUE(window->appState()->unsavedChanges().editorIDs().isEmpty());
}

TEST_F(Windows, NewQuoteOpensTheQuoteEditorOverTheQuoteListWithTheGuard)
{
    AppWindow* window = openWindow();
    m_app->menus().newItems().newQuote()->trigger();
    QuoteEditorView* editor = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        editor = window->findChild<QuoteEditorView*>();
        return editor && editor->isVisible();
    }));
    EXPECT_EQ(window->appState()->selectedTab(), AppTab(AppTab::quotes));
    EXPECT_EQ(editor->titleLabel()->text(), QStringLiteral("Neues Angebot"));
    ASSERT_NE(window->findChild<QuoteCaptureFlow*>(), nullptr);

    // Input registers with the window; the back button and "Abbrechen" ask before throwing it away.
    editor->model().addLineItem();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !window->appState()->unsavedChanges().editorIDs().isEmpty(); }));
    QAbstractButton* back = nullptr;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>(QStringLiteral("back"))) {
        if (button->isVisible())
            back = button;
    }
    ASSERT_NE(back, nullptr);
    back->click();
    QMessageBox* question = nullptr;
    // A question that was answered can remain a child of the window for a while, so finding a
    // message box is not enough; it also has to be visible.
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        question = window->findChild<QMessageBox*>();
        return question && question->isVisible();
    }));
    question->reject();
    TestSupport::deliverQueued();
    // The declined question has to leave the editor in place. The same is checked again after
    // "Abbrechen", because the two buttons are separate ways out.
    ASSERT_NE(window->findChild<QuoteEditorView*>(), nullptr);
    question = nullptr;
    editor->cancelButton()->click();
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        question = window->findChild<QMessageBox*>();
        return question && question->isVisible();
    }));
    question->reject();
    TestSupport::deliverQueued();
    ASSERT_NE(window->findChild<QuoteEditorView*>(), nullptr);

    // Untouched again, "Abbrechen" leaves at once and stores nothing.
    editor->model().setLineItems({});
    // Removing the added line brings the form back to how it was opened, so there is nothing to
    // lose and no question may hold the page back. With a question open, the wait for the editor's
    // disappearance would time out.
    editor->cancelButton()->click();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !window->findChild<QuoteEditorView*>(); }));
    EXPECT_TRUE(window->appState()->unsavedChanges().editorIDs().isEmpty());
    // A failed count yields -1, not 0, so an error in the store cannot pass for an empty one.
    EXPECT_EQ(view().count(Quote::fetchRequest()).valueOr(-1), 0);
}

TEST_F(Windows, ControlDigitsSwitchSections)
{
    AppWindow* window = openWindow();
    struct Case
    {
        Qt::Key key;
        AppTab section;
    };
    // The list starts with Ctrl+2 and leaves Ctrl+1 to the end: the dashboard is already shown at
    // the start, so asking for it first would prove nothing. Ctrl+7 leads to the DATEV export
    // although its row is hidden while the company's flag is off, so the shortcut does not depend
    // on the row being visible.
    const Case cases[] = { { Qt::Key_2, AppTab::invoices }, { Qt::Key_3, AppTab::quotes },
        { Qt::Key_4, AppTab::clients }, { Qt::Key_5, AppTab::catalog }, { Qt::Key_6, AppTab::recurring },
        { Qt::Key_7, AppTab::datevExport }, { Qt::Key_8, AppTab::expenses }, { Qt::Key_9, AppTab::suppliers },
        { Qt::Key_0, AppTab::report }, { Qt::Key_1, AppTab::dashboard } };
    for (const Case& c : cases) {
        press(window, c.key, Qt::ControlModifier);
        EXPECT_EQ(window->appState()->selectedTab(), c.section) << c.section.rawValue().toStdString();
        // A section's raw value is also the object name of its screen. This shows that the page
        // itself changed and not just the value held in the state.
        EXPECT_EQ(contentOf(window)->sidebar().screen()->objectName(), c.section.rawValue());
    }
}

TEST_F(Windows, CommandsRefuseWithTheBeepInTheFourCases)
{
    AppWindow* window = openWindow();
    AppState& state = *window->appState();
    NewItemCommands& newItems = m_app->menus().newItems();
    AppMenuCommands& commands = m_app->menus().appCommands();

    // 1. An editor of the window holds unsaved input.
    const QUuid editor = QUuid::createUuid();
    state.unsavedChanges().setEditor(editor, true);
    int before = beeps();
    newItems.newInvoice()->trigger();
    commands.navigation().at(1)->trigger();
    // Two refused commands give two beeps, one each. The section and the pending item have to be
    // unchanged too, since a command could beep and still act.
    EXPECT_EQ(beeps(), before + 2);
    EXPECT_EQ(state.selectedTab(), AppTab(AppTab::dashboard));
    EXPECT_FALSE(state.pendingNewItem());
    state.unsavedChanges().setEditor(editor, false);

    // 2. The key window shows a sheet.
    auto* sheet = new SheetDialog(window);
    sheet->present();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return m_app->focus().keyWindowShowsSheet(); }));
    before = beeps();
    // From here some commands are called directly instead of through their actions. A disabled
    // action ignores trigger(), which would hide whether the command itself refuses.
    newItems.requestNewItem(NewItem::invoice);
    commands.navigate(AppTab::invoices);
    EXPECT_EQ(beeps(), before + 2);
    EXPECT_EQ(state.selectedTab(), AppTab(AppTab::dashboard));
    sheet->reject();
    // This sheet is not set to delete itself on close, so the test deletes it. Afterwards the
    // window is activated again, because the next case needs it to be the key window.
    delete sheet;
    ASSERT_TRUE(activate(window));

    // 3. The window shows the onboarding; the state itself refuses too.
    state.setShowOnboarding(true);
    before = beeps();
    newItems.requestNewItem(NewItem::quote);
    EXPECT_EQ(beeps(), before + 1);
    EXPECT_FALSE(state.pendingNewItem());
    state.setShowOnboarding(false);
    // The onboarding counts as a sheet of the key window. It has to be gone before the next case,
    // otherwise a refusal there could come from the onboarding instead of from the missing state.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !m_app->focus().keyWindowShowsSheet(); }));
    ASSERT_TRUE(activate(window));

    // 4. No window state has the focus: the settings window is the active one.
    AppWindow* settings = m_app->windows().showSettingsWindow();
    ASSERT_TRUE(activate(settings));
    // The settings window carries no AppState, so there is nothing a new item could be opened in,
    // and those actions are disabled. A new window needs no existing state and stays available.
    EXPECT_EQ(m_app->focus().focusedAppState(), nullptr);
    EXPECT_FALSE(newItems.newInvoice()->isEnabled());
    EXPECT_FALSE(newItems.newClient()->isEnabled());
    EXPECT_TRUE(newItems.newWindow()->isEnabled());
    before = beeps();
    newItems.requestNewItem(NewItem::client);
    EXPECT_EQ(beeps(), before + 1);
    // Navigation without a window state does nothing, not even beep.
    commands.navigate(AppTab::invoices);
    // The count is compared with the same value as before the call, so the navigation added no
    // beep to the one from the refused client.
    EXPECT_EQ(beeps(), before + 1);
    EXPECT_EQ(state.selectedTab(), AppTab(AppTab::dashboard));

    // The counter-check: with the window active again, the command that was refused before works
    // and stays silent. The refusals above thus came from the four situations, not from a command
    // that does not work at all.
    ASSERT_TRUE(activate(window));
    EXPECT_TRUE(newItems.newInvoice()->isEnabled());
    before = beeps();
    newItems.newInvoice()->trigger();
    EXPECT_EQ(beeps(), before);
    EXPECT_EQ(state.selectedTab(), AppTab(AppTab::invoices));
}

TEST_F(Windows, EveryWindowTakesReceiptsAndTheMenuImportsThem)
{
    AppWindow* first = openWindow();
    m_app->menus().newItems().newWindow()->trigger();
    ASSERT_EQ(m_app->windows().contentWindows().size(), 2);
    AppWindow* second = m_app->windows().contentWindows().last();
    const QUuid a = contentOf(first)->receiptIntake().state().receiverID();
    const QUuid b = contentOf(second)->receiptIntake().state().receiverID();
    EXPECT_NE(a, b);
    // The windows enter their receivers in the shared inbox some time after opening, so both ids
    // are waited for. The ids differ, which lets the inbox tell the windows apart.
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        return ReceiptInbox::shared().receivers().contains(a) && ReceiptInbox::shared().receivers().contains(b);
    }));
    // The lookup starts from a widget inside the second window and has to arrive at that window's
    // receiver, not the first one's.
    EXPECT_EQ(ReceiptIntakeHost::receiverID(&contentOf(second)->sidebar()), b);
    EXPECT_TRUE(contentOf(first)->acceptDrops());

    QAction* import = m_app->menus().appCommands().importReceipts();
    EXPECT_TRUE(import->isEnabled());
    second->activateWindow();
    QApplication::setActiveWindow(second);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return QApplication::activeWindow() == second; }));
    import->trigger();
    // The panel is searched for under the second window, so finding it also proves that the import
    // went to the active window. trigger() has already returned here: the panel is open without
    // blocking the test.
    auto* panel = second->findChild<QFileDialog*>(QStringLiteral("receiptOpenPanel"));
    ASSERT_NE(panel, nullptr);
    // Window modality holds back the second window alone; the first one can still be used while
    // the files are chosen.
    EXPECT_EQ(panel->windowModality(), Qt::WindowModal);
    panel->reject();
    ASSERT_TRUE(second->close());
    // A closed window has to leave the inbox, otherwise receipts could still be addressed to a
    // window that no longer exists.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !ReceiptInbox::shared().receivers().contains(b); }));
}

TEST_F(Windows, TheReceiptImportCommandRestsWhileTheApplicationIsLocked)
{
    FocusedWindowTracker focus;
    UserDefaults lockDefaults(m_dir.filePath(QStringLiteral("lock.ini")));
    // The test uses its own tracker and its own settings file, so the running application's lock
    // is left alone. Each round writes the value first and then builds a new manager: with false
    // it starts unlocked and the import is enabled, with true it starts locked and the import is
    // disabled.
    for (const bool locked : { false, true }) {
        lockDefaults.setValue(QStringLiteral("appLock.enabled"), locked);
        AppLockManager lock(lockDefaults, [] { return nullptr; }, [] { return QDateTime(); });
        ASSERT_EQ(lock.isLocked(), locked);
        // The menus are given the focus tracker and the lock, so they are declared after both.
        // Locals are destroyed in reverse order, and the menus go first.
        AppMenus menus(focus, services(), lock, {});
        EXPECT_EQ(menus.appCommands().importReceipts()->isEnabled(), !locked) << locked;
    }
}

TEST_F(Windows, TextSizeStepsBetweenTheEnds)
{
    AppWindow* window = openWindow();
    AppMenuCommands& commands = m_app->menus().appCommands();
    // The steps run from 0 to 2, and the test needs to begin at the lower end. There, making the
    // text larger is possible and making it smaller is not.
    ASSERT_EQ(AppTextSize::storedRawValue(*m_defaults), 0);
    EXPECT_TRUE(commands.increaseTextSize()->isEnabled());
    EXPECT_FALSE(commands.decreaseTextSize()->isEnabled());

    press(window, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(AppTextSize::storedRawValue(*m_defaults), 1);
    EXPECT_DOUBLE_EQ(AppFontScale::shared().factor(), 1.15);
    EXPECT_TRUE(commands.increaseTextSize()->isEnabled());
    EXPECT_TRUE(commands.decreaseTextSize()->isEnabled());

    commands.increaseTextSize()->trigger();
    EXPECT_EQ(AppTextSize::storedRawValue(*m_defaults), 2);
    EXPECT_FALSE(commands.increaseTextSize()->isEnabled());
    // The action is disabled at the upper end, so triggering it again changes nothing and the
    // stored step stays at 2 instead of becoming 3.
    commands.increaseTextSize()->trigger();
    EXPECT_EQ(AppTextSize::storedRawValue(*m_defaults), 2);

    // The way down uses the shortcut once and the action once: 2 becomes 1, then 0. The factor has
    // to be back at exactly 1.0, where step 1 had given 1.15.
    press(window, Qt::Key_Minus, Qt::ControlModifier);
    commands.decreaseTextSize()->trigger();
    EXPECT_EQ(AppTextSize::storedRawValue(*m_defaults), 0);
    EXPECT_DOUBLE_EQ(AppFontScale::shared().factor(), 1.0);
    EXPECT_FALSE(commands.decreaseTextSize()->isEnabled());
}

TEST_F(Windows, TheMenuBarCarriesTheCommandsInTheirPlaces)
{
    AppWindow* window = openWindow();
    const QList<QAction*> menus = window->menuBar()->actions();
    // Datei, Bearbeiten, Ansicht, the company menu, Hilfe.
    ASSERT_EQ(menus.size(), 5);
    // Separators are left out so that the positions below count commands alone. A separator moved
    // within the menu does not disturb the comparison.
    QStringList fileItems;
    for (QAction* action : menus.first()->menu()->actions()) {
        if (!action->isSeparator())
            fileItems.append(action->text());
    }
    // Each entry carries its Alt+letter, the first free initial of its words.
    EXPECT_EQ(fileItems.mid(0, 5),
        (QStringList { "&Neue Rechnung", "Neues &Angebot", "Neuer &Kunde", "Neues &Fenster", "&Beleg importieren …" }));
    EXPECT_EQ(fileItems.last(), QStringLiteral("&Quorvel beenden"));
    QStringList menuTitles;
    for (QAction* menu : menus)
        menuTitles.append(menu->text());
    EXPECT_EQ(menuTitles.first(), QStringLiteral("&Datei"));
    EXPECT_EQ(menuTitles.last(), QStringLiteral("&Hilfe"));
    EXPECT_EQ(m_app->menus().newItems().newInvoice()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    EXPECT_EQ(m_app->menus().newItems().newQuote()->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
    // The ampersand that marks the Alt letter is removed before comparing, so this check does not
    // depend on which letter the entry was given.
    EXPECT_EQ(m_app->menus().appCommands().navigation().last()->text().remove(QLatin1Char('&')), QStringLiteral("Auswertung"));
    EXPECT_EQ(m_app->menus().appCommands().navigation().last()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_0));
    QStringList helpItems;
    for (QAction* action : menus.last()->menu()->actions()) {
        if (!action->isSeparator())
            helpItems.append(action->text());
    }
    EXPECT_EQ(helpItems, (QStringList { "&Nach Updates suchen …", "&Über Quorvel" }));
}

TEST_F(Windows, GuardedSectionChangeWaitsForTheDecision)
{
    AppWindow* window = openWindow();
    AppState& state = *window->appState();
    SidebarView& sidebar = contentOf(window)->sidebar();
    const QUuid editor = QUuid::createUuid();
    // The id is entered twice: in the registry for the whole program and in that of this window.
    // Discarding has to clear both, which is checked at the end of the test.
    UnsavedChangesRegistry::setEditorAnywhere(editor, true);
    state.unsavedChanges().setEditor(editor, true);
    // The screen's pointer is kept to tell two outcomes apart: after "keep editing" the same
    // screen must still be there, and after discarding a new one must have been built.
    QWidget* screen = sidebar.screen();

    // Choosing a row only asks.
    sidebar.list().setCurrentItem(sidebar.row(AppTab::clients));
    // The wish and the state are kept apart. The clients section waits in pendingTab() while
    // selectedTab() remains the dashboard, and the list has already gone back to the dashboard's
    // row.
    EXPECT_EQ(state.pendingTab(), AppTab(AppTab::clients));
    EXPECT_EQ(state.selectedTab(), AppTab(AppTab::dashboard));
    EXPECT_EQ(sidebar.list().currentItem(), sidebar.row(AppTab::dashboard));
    ASSERT_NE(sidebar.sectionAlert(), nullptr);

    // Keep editing: nothing changes.
    QMessageBox* alert = sidebar.sectionAlert();
    QAbstractButton* keep = nullptr;
    QAbstractButton* discard = nullptr;
    // The buttons are told apart by their role, not by their text: the destructive one discards,
    // and the other one keeps the input.
    for (QAbstractButton* button : alert->buttons()) {
        if (alert->buttonRole(button) == QMessageBox::DestructiveRole)
            discard = button;
        else
            keep = button;
    }
    ASSERT_TRUE(keep && discard);
    keep->click();
    EXPECT_FALSE(state.pendingTab());
    EXPECT_EQ(state.selectedTab(), AppTab(AppTab::dashboard));
    EXPECT_TRUE(state.unsavedChanges().editorIDs().contains(editor));
    EXPECT_EQ(sidebar.screen(), screen);

    // The same by a click, which selects its row after the change was asked for: after "Weiter
    // bearbeiten" the list shows the section still on screen, not the one clicked.
    TestSupport::deliverQueued();
    // visualItemRect() gives viewport coordinates, so the click goes to the viewport and not to
    // the list widget around it.
    const QRect clients = sidebar.list().visualItemRect(sidebar.row(AppTab::clients));
    QTest::mouseClick(sidebar.list().viewport(), Qt::LeftButton, {}, clients.center());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return sidebar.sectionAlert() != nullptr; }));
    for (QAbstractButton* button : sidebar.sectionAlert()->buttons()) {
        if (sidebar.sectionAlert()->buttonRole(button) != QMessageBox::DestructiveRole) {
            button->click();
            break;
        }
    }
    TestSupport::deliverQueued();
    EXPECT_EQ(state.selectedTab(), AppTab(AppTab::dashboard));
    EXPECT_EQ(sidebar.list().currentItem(), sidebar.row(AppTab::dashboard));
    // A list's current item and its selection are separate values. A click changes both, so both
    // have to return to the dashboard; otherwise one row could be current while another is drawn
    // as selected.
    EXPECT_EQ(sidebar.list().selectedItems(), QList<QListWidgetItem*> { sidebar.row(AppTab::dashboard) });

    // The shown section chosen again still asks; discarding starts the section over.
    TestSupport::deliverQueued();
    // The dashboard is already the current row, so setting it again would not count as a change in
    // the list. The request is therefore made directly.
    sidebar.requestSection(AppTab::dashboard);
    ASSERT_NE(sidebar.sectionAlert(), nullptr);
    for (QAbstractButton* button : sidebar.sectionAlert()->buttons()) {
        if (sidebar.sectionAlert()->buttonRole(button) == QMessageBox::DestructiveRole)
            button->click();
    }
    EXPECT_FALSE(state.pendingTab());
    // Discarding empties the window's registry and removes the id from the program-wide one. An id
    // left in the latter would make a later quit ask about input that is gone.
    EXPECT_TRUE(state.unsavedChanges().isEmpty());
    EXPECT_FALSE(UnsavedChangesRegistry::allEditorIDs().contains(editor));
    EXPECT_NE(sidebar.screen(), screen);
}

TEST_F(Windows, OnboardingCannotBeDismissed)
{
    // Without a company profile the window starts with the onboarding. The profile has to be
    // deleted and saved before the window opens.
    view().deleteObject(CompanyProfile::fetchAll(view()).first());
    ASSERT_TRUE(view().saveIfChanged().ok());
    AppWindow* window = openWindow();
    ContentView* content = contentOf(window);
    ASSERT_TRUE(content->appState().showOnboarding());
    ASSERT_TRUE(
        TestSupport::waitUntil([&] { return content->onboardingSheet() && content->onboardingSheet()->isVisible(); }));
    OnboardingSheet* sheet = content->onboardingSheet();

    // Escape and close() are two separate ways to dismiss a sheet, and both are tried. Success is
    // judged by the sheet still being visible and by the state still asking for it.
    press(sheet, Qt::Key_Escape, Qt::NoModifier);
    sheet->close();
    TestSupport::deliverQueued();
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(content->appState().showOnboarding());
    // Because the onboarding is reported as a sheet of the key window, commands that need the
    // window's content refuse while it shows.
    EXPECT_TRUE(m_app->focus().keyWindowShowsSheet());
    // It covers the window's content, which takes no input meanwhile.
    EXPECT_EQ(sheet->geometry(), window->centralWidget()->geometry());
    EXPECT_FALSE(window->centralWidget()->isEnabled());

    EXPECT_TRUE(content->receiptIntake().state().isBlocked()) << "no receipts while the onboarding shows";

    // Once a company exists the window closes the sheet itself.
    addMainProfile(QStringLiteral("Neue GmbH"));
    // runActivation() is called by hand, so the test does not depend on the platform sending an
    // activation. Its effects are checked without a wait: the state, the receipt intake, the sheet
    // and the content have all changed when the call returns.
    content->runActivation();
    EXPECT_FALSE(content->appState().showOnboarding());
    EXPECT_FALSE(content->receiptIntake().state().isBlocked());
    EXPECT_EQ(content->onboardingSheet(), nullptr);
    EXPECT_TRUE(window->centralWidget()->isEnabled());
}

TEST_F(Windows, DuringTheOnboardingTheWindowStillQuitsAndCloses)
{
    view().deleteObject(CompanyProfile::fetchAll(view()).first());
    ASSERT_TRUE(view().saveIfChanged().ok());
    AppWindow* window = openWindow();
    ContentView* content = contentOf(window);
    ASSERT_TRUE(
        TestSupport::waitUntil([&] { return content->onboardingSheet() && content->onboardingSheet()->isVisible(); }));
    window->resize(1000, 650);
    // The sheet may follow the new size a little later. The result of the wait is not used,
    // because the comparison below fails just as well after a timeout and then prints both
    // rectangles.
    TestSupport::waitUntil(
        [&] { return content->onboardingSheet()->geometry() == window->centralWidget()->geometry(); });
    EXPECT_EQ(content->onboardingSheet()->geometry(), window->centralWidget()->geometry());
    const QString file = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("first-start.png"));
    EXPECT_TRUE(window->grab().save(file));

    // No window is modal: the window's close button, its menus and their shortcuts reach it.
    EXPECT_EQ(QGuiApplication::modalWindow(), nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The commands that need the window's content refuse.
    const int before = beeps();
    // Ctrl+N reaches the window in spite of the onboarding and is refused with one beep. Had the
    // shortcut been swallowed, the counter would not have moved.
    press(window, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(beeps(), before + 1);
    // Ctrl+Q reaches the quit command; unsaved input (here made up) asks first instead of quitting.
    const QUuid editor = QUuid::createUuid();
    UnsavedChangesRegistry::setEditorAnywhere(editor, true);
    // The made-up input is what makes this testable: the quit command shows itself by its alert
    // instead of ending the test process.
    press(window, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(dismissQuitAlert());
    // This registry is not tied to a window, so the id would outlast the test. It is removed here,
    // also so that the close below is tried without unsaved input.
    UnsavedChangesRegistry::setEditorAnywhere(editor, false);

    int lastClosed = 0;
    QObject::connect(&m_app->windows(), &AppWindows::lastWindowClosed, [&] { ++lastClosed; });
    // The onboarding refuses its own close(), but that must not hold back the window around it.
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(TestSupport::waitUntil([&] { return lastClosed == 1; }));
}

TEST_F(Windows, TheQuitShortcutWorksInsideASheet)
{
    AppWindow* window = openWindow();
    auto* sheet = new SheetDialog(window);
    // The sheet deletes itself when it closes, so no delete follows at the end of the test.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->present();
    // The key must go to the widget that has the activation, as it would from the keyboard. Sent
    // earlier, it could test the window below instead of the sheet.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return QApplication::activeWindow() == sheet; }));
    const QUuid editor = QUuid::createUuid();
    UnsavedChangesRegistry::setEditorAnywhere(editor, true);
    press(sheet, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(dismissQuitAlert());
    UnsavedChangesRegistry::setEditorAnywhere(editor, false);
    sheet->reject();
}

TEST_F(Windows, TheQuitAlertIsTitledWithTheProductsNameNeverTheCodeName)
{
    // Named as the application names itself at start; the test program's own names come back after.
    struct Names
    {
        // The names are read when the object is created and put back by its destructor. The
        // destructor also runs when an ASSERT leaves the test early, so the following tests find
        // the names they expect.
        QString organization = QCoreApplication::organizationName();
        QString domain = QCoreApplication::organizationDomain();
        QString application = QCoreApplication::applicationName();
        QString display = QGuiApplication::applicationDisplayName();
        ~Names()
        {
            QCoreApplication::setOrganizationName(organization);
            QCoreApplication::setOrganizationDomain(domain);
            QCoreApplication::setApplicationName(application);
            QGuiApplication::setApplicationDisplayName(display);
        }
    } const before;
    // The renaming has to come after the object above has been created, otherwise it would save
    // and restore the new names.
    TallwickApp::nameProcess();
    AppWindow* window = openWindow();
    const QUuid editor = QUuid::createUuid();
    UnsavedChangesRegistry::setEditorAnywhere(editor, true);
    press(window, Qt::Key_Q, Qt::ControlModifier);
    QMessageBox* alert = nullptr;
    // dismissQuitAlert() is not used here because it answers the alert itself, and this test has
    // to read the title first. It also compares with the fixed product name, where the helper
    // compares with whatever display name is set.
    TestSupport::waitUntil([&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == QStringLiteral("unsavedChangesQuitAlert") && widget->isVisible())
                alert = qobject_cast<QMessageBox*>(widget);
        return alert != nullptr;
    });
    ASSERT_NE(alert, nullptr);
    // The desktop adds the display name to a title that differs from it: "Tallwick — Quorvel" once.
    EXPECT_EQ(alert->windowTitle(), QStringLiteral("Quorvel"));
    EXPECT_FALSE(alert->windowTitle().contains(QStringLiteral("Tallwick")));
    alert->reject();
    UnsavedChangesRegistry::setEditorAnywhere(editor, false);
}

TEST_F(Windows, ALaterStartBringsTheWindowForwardFromMinimised)
{
    AppWindow* window = openWindow();
    window->showMinimized();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return window->isMinimized(); }));
    m_app->receiveHandOver({});
    // No wait is needed: the window is brought back within receiveHandOver() itself. The count
    // below shows that the existing window was used and no second one opened.
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(activate(window));
    EXPECT_EQ(m_app->windows().contentWindows().size(), 1) << "no further window";

    // With every main window closed, a later start opens one.
    ASSERT_TRUE(window->close());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return m_app->windows().contentWindows().isEmpty(); }));
    // The same call now finds no main window and opens one. The wait above matters, because a
    // window still in the list would be brought forward instead.
    m_app->receiveHandOver({});
    EXPECT_EQ(m_app->windows().contentWindows().size(), 1);
}

TEST_F(Windows, QtsOwnTextsAreGerman)
{
    ASSERT_TRUE(TallwickApp::installQtTranslations()) << "German Qt translations are not installed";
    EXPECT_EQ(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N).toString(QKeySequence::NativeText),
        QStringLiteral("Strg+Umschalt+N"));
    EXPECT_EQ(m_app->menus().quit()->shortcut().toString(QKeySequence::NativeText), QStringLiteral("Strg+Q"));
    QDialogButtonBox buttons(QDialogButtonBox::Cancel | QDialogButtonBox::Save);
    // The ampersand is removed because a dialog button's text may carry a marker for its Alt
    // letter, which is not part of the word being checked.
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("Abbrechen"));
    EXPECT_EQ(buttons.button(QDialogButtonBox::Save)->text().remove(QLatin1Char('&')), QStringLiteral("Speichern"));
}

TEST_F(Windows, ShortcutsReadGermanUnderAnEnglishLocale)
{
    ASSERT_TRUE(TallwickApp::installQtTranslations());
    QMenu* fileMenu = openWindow()->menuBar()->actions().first()->menu();
    ASSERT_TRUE(fileMenu);
    // The default locale is changed after the window and its menu exist and after the last ASSERT,
    // so an early return cannot leave English set. The shortcut's text is read while English
    // holds, and useInterfaceLocale() is called before the comparison.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString newInvoice = fileMenu->actions().first()->shortcut().toString(QKeySequence::NativeText);
    LocalizedStrings::useInterfaceLocale();
    EXPECT_EQ(newInvoice, QStringLiteral("Strg+N"));
}

TEST_F(Windows, SwitchingTheCompanyStartsTheNavigationOverAndNamesTheCompany)
{
    AdditionalCompany* other = addAdditionalCompany(QStringLiteral("Tochter KG"));
    AppWindow* window = openWindow();
    AppState& state = *window->appState();
    state.select(AppTab::invoices);
    const QUuid editor = QUuid::createUuid();
    // The switch goes straight to the company selection and does not ask about this input. It
    // clears the registry, while the section the user is in stays the same.
    state.unsavedChanges().setEditor(editor, true);
    const QUuid navigation = state.navigationResetID();

    m_company->select(CompanyScope::additional(other->id()), view());
    // The reset id is compared for change, not for a value: a new id is what tells that the
    // navigation has started over.
    EXPECT_NE(state.navigationResetID(), navigation);
    EXPECT_TRUE(state.unsavedChanges().isEmpty());
    EXPECT_EQ(state.selectedTab(), AppTab(AppTab::invoices));
    // The desktop ends a title with the product's name unless it ends with it already: the title
    // bar reads "Tochter KG — Quorvel", the product named once.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tochter KG"));
    const QString product = QStringLiteral("Quorvel");
    // Repeats the desktop's rule in code. "Tochter KG" becomes "Tochter KG — Quorvel", while a
    // title that already ends with "Quorvel" stays as it is. The count is 1 in both cases, and it
    // would be 2 if the window put the product's name at the front of its own title.
    const auto shown = [&product](const QString& title) {
        return title.endsWith(product) ? title : title + QStringLiteral(" — ") + product;
    };
    EXPECT_EQ(shown(window->windowTitle()).count(product), 1);

    AppWindow* settings = m_app->windows().showSettingsWindow();
    EXPECT_TRUE(settings->windowTitle().endsWith(QStringLiteral("Tochter KG")));
    EXPECT_EQ(shown(settings->windowTitle()).count(product), 1);
    // A second call returns the same pointer, so the open window is shown again instead of a new
    // one being made.
    EXPECT_EQ(m_app->windows().showSettingsWindow(), settings) << "one settings window";
}

TEST_F(Windows, SettingsWindowOpensTheUnitsOfTheActiveCompany)
{
    AdditionalCompany* other = addAdditionalCompany(QStringLiteral("Tochter KG"));
    // The company is chosen before the settings window is opened, so the window starts with it and
    // no later switch takes part in the result.
    m_company->select(CompanyScope::additional(other->id()), view());
    AppWindow* settings = m_app->windows().showSettingsWindow();
    auto* root = settings->findChild<SettingsView*>();
    ASSERT_NE(root, nullptr);
    // With two companies the company card is shown and adding a company is not a row of its own.
    EXPECT_TRUE(root->companyCard()->isVisibleTo(settings));
    EXPECT_EQ(root->row(QStringLiteral("companyAdd")), nullptr);
    ASSERT_NE(root->row(QStringLiteral("units")), nullptr);
    root->row(QStringLiteral("units"))->click();
    auto* units = settings->findChild<UnitSettingsView*>();
    ASSERT_NE(units, nullptr);
    // The pointer shows which company the screen edits; the text checked below shows that the user
    // can see it too. A screen could name one company and change another.
    EXPECT_EQ(units->profile(), other);
    // Two companies: the screen names the one it works in.
    EXPECT_TRUE(units->visibleTexts().contains(
        LocalizedStrings::format(QStringLiteral("company.context %@"), { QStringLiteral("Tochter KG") })));

    TestSupport::deliverQueued();
    // Queued events are delivered before and after the resize, so the picture shows the finished
    // layout at the new size.
    settings->resize(1200, 780);
    TestSupport::deliverQueued();
    const QString file = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("settings-window.png"));
    ASSERT_TRUE(settings->grab().save(file));
}

TEST_F(Windows, TheSettingsWindowOpensOnScreenWalksInReadingOrderAndClosesByKey)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } closers[] = { { Qt::Key_Escape, Qt::NoModifier }, { Qt::Key_W, Qt::ControlModifier } };
    // The walk with Tab does not depend on the closing key, so it is done in the first round
    // alone.
    bool walked = false;
    for (const auto& closer : closers) {
        AppWindow* settings = m_app->windows().showSettingsWindow();
        // The offscreen platform hands the activation on only when told.
        QApplication::setActiveWindow(settings);
        ASSERT_TRUE(activate(settings));
        // Inside the screen, also the first time: its size fits, and it starts on the screen (the
        // platform's frame may push its content by a few points).
        EXPECT_LE(settings->width(), screen.width());
        EXPECT_LE(settings->height(), screen.height());
        EXPECT_TRUE(screen.contains(settings->geometry().topLeft()));
        if (!walked) {
            walked = true;
            // Tab goes forward through every control in reading order, the rows of the settings
            // screens included, and comes round to the first again.
            const QList<QWidget*> order = ReadingOrder::controls(settings->centralWidget());
            // With one or two controls, forward and backward would be hard to tell apart. Three
            // are needed for the order to say anything.
            ASSERT_GE(order.size(), 3);
            QWidget* companyProfile = settings->findChild<QWidget*>(QStringLiteral("companyProfile"));
            ASSERT_NE(companyProfile, nullptr);
            EXPECT_TRUE(order.contains(companyProfile));
            order.first()->setFocus(Qt::TabFocusReason);
            // The list begins with the first control, and one entry follows for each Tab. Three
            // controls A, B and C give A, B, C, A: the first three equal the reading order and the
            // last is the first again.
            QList<QWidget*> visited { QApplication::focusWidget() };
            for (qsizetype i = 0; i < order.size(); ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                visited.append(QApplication::focusWidget());
            }
            EXPECT_EQ(visited.mid(0, order.size()), order);
            EXPECT_EQ(visited.last(), order.first());
        }
        QPointer<AppWindow> held(settings);
        // The key goes to the control that has the focus, so a control that swallows Escape or
        // Ctrl+W would be noticed. If nothing has the focus, the window itself takes the key.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : settings, closer.key, closer.modifiers);
        EXPECT_TRUE(TestSupport::waitUntil([&] { return !held || !held->isVisible(); }))
            << QKeySequence(closer.key | closer.modifiers).toString().toStdString();
    }
}

namespace {

// Every window that comes up while it watches: sheets, alerts and secondary windows.
class ShownWindows : public QObject
{
public:
    // Installed on the application object, the filter sees the events of objects throughout the
    // program, including windows created later. The destructor takes it out again, so the watching
    // ends with the scope.
    ShownWindows() { qApp->installEventFilter(this); }
    ~ShownWindows() override { qApp->removeEventFilter(this); }

    // Windows may delete themselves on closing. QPointer turns null then, so the list can be read
    // later without touching a deleted widget.
    QList<QPointer<QWidget>> windows;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        // Menus are windows of their own in Qt and are left out, since they are not what is being
        // looked for. A window shown a second time is not entered again.
        if (event->type() == QEvent::Show && widget && widget->isWindow() && !qobject_cast<QMenu*>(widget)
            && !windows.contains(widget))
            windows.append(widget);
        // Returning false passes the event on; the filter watches and does not hold anything back.
        return false;
    }
};

} // namespace

// The main window stands in the screen's lower corner, where a sheet centred on it would hang off
// the screen; each command's sheet or window, large ones included, still opens wholly on it.
TEST_F(Windows, EverySheetAndSecondaryWindowOpensInsideTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    AppWindow* window = openWindow();
    // About a third of the window's width and height stays on the screen. A window of 1100 by 700
    // leaves 366 by 233 points there, so its centre lies beyond the screen's corner.
    window->move(screen.right() - window->width() / 3, screen.bottom() - window->height() / 3);
    TestSupport::deliverQueued();
    AppMenus& menus = m_app->menus();
    const QList<std::pair<const char*, QAction*>> commands = {
        { "Einstellungen", menus.settings() },
        { "Über Quorvel", menus.about() },
    };
    for (const auto& [name, command] : commands) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(activate(window));
        // The watcher is created for each command after the main window has been activated and
        // before the command runs, so the list holds just what this command brings up.
        ShownWindows shown;
        const auto anyOpen = [&] {
            for (const QPointer<QWidget>& opened : shown.windows)
                if (opened && opened != window && opened->isVisible())
                    return true;
            return false;
        };
        command->trigger();
        ASSERT_TRUE(TestSupport::waitUntil(anyOpen)) << "the command opened no window";
        TestSupport::deliverQueued();
        for (const QPointer<QWidget>& opened : shown.windows) {
            if (!opened || opened == window || !opened->isVisible())
                continue;
            // frameGeometry() includes the title bar and borders. The content alone could fit
            // while the title bar lies off the screen.
            const QRect frame = opened->frameGeometry();
            EXPECT_TRUE(screen.contains(frame))
                << opened->metaObject()->className() << " at " << frame.x() << "," << frame.y() << " "
                << frame.width() << "×" << frame.height() << " on a screen of " << screen.width() << "×"
                << screen.height();
        }
        for (const QPointer<QWidget>& opened : shown.windows) {
            if (opened && opened != window && opened->isVisible())
                opened->close();
        }
        // The next command must start with no window left over, otherwise anyOpen() would be true
        // for a window of the round before.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !anyOpen(); })) << "a window did not close";
    }
}

// The invitation of an empty expense list: Tab reaches each of its large buttons, and Return on the
// focused one presses it.
TEST_F(Windows, TheEmptyExpensePagesButtonsAreReachedByTab)
{
    AppWindow* window = openWindow();
    window->appState()->select(AppTab::expenses);
    QWidget* empty = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        empty = window->findChild<QWidget*>(QStringLiteral("emptyState"));
        return empty && empty->isVisible();
    }));
    QList<QWidget*> buttons;
    for (const char* name : { "chooseFiles", "choosePhotos", "captureManually" }) {
        auto* button = empty->findChild<QAbstractButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        // A hidden button takes no focus, so visibility is settled here; a button missing from the
        // walk below then points to the Tab order.
        ASSERT_TRUE(button->isVisible()) << name;
        buttons.append(button);
    }
    ASSERT_TRUE(activate(window));
    const QList<QWidget*> order = ReadingOrder::controls(window->centralWidget());
    ASSERT_FALSE(order.isEmpty());
    order.first()->setFocus(Qt::TabFocusReason);
    QList<QWidget*> visited;
    // Two steps more than there are controls make a full round with something to spare. The loop
    // also ends if the focus is lost, since there would be no widget to send the next Tab to.
    for (qsizetype i = 0; i < order.size() + 2 && QApplication::focusWidget(); ++i) {
        visited.append(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    for (QWidget* button : buttons)
        EXPECT_TRUE(visited.contains(button)) << button->objectName().toStdString() << " is never focused";

    // The focused button answers Return as a click: "Ohne Datei erfassen" opens the expense editor.
    QWidget* manual = buttons.last();
    // The walk goes on from wherever the focus stands until it reaches the button. The limit
    // counts the steps already taken: with 10 controls it stops at 40 entries, so an unreachable
    // button ends in a failed check and not in an endless loop.
    while (QApplication::focusWidget() && QApplication::focusWidget() != manual && visited.size() < 4 * order.size()) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(QApplication::focusWidget());
    }
    ASSERT_EQ(QApplication::focusWidget(), manual);
    // The editor is found by its class name among all widgets, so the check holds whether it opens
    // inside the window or in one of its own.
    const auto editorShown = [] {
        for (QWidget* widget : QApplication::allWidgets()) {
            if (widget->inherits("ExpenseEditorView") && widget->isVisible())
                return true;
        }
        return false;
    };
    // No editor may be visible before the key is pressed, otherwise the wait below would succeed
    // without Return having done anything.
    ASSERT_FALSE(editorShown());
    QTest::keyClick(manual, Qt::Key_Return);
    EXPECT_TRUE(TestSupport::waitUntil(editorShown)) << "Return on the focused button opened no expense editor";
}
