// The company menu of the menu bar: the companies with the mark and their shortcuts, the switch with
// its question and its refusal while a sheet is open, the company sheets of the focused window, and
// the profile form in the settings window.
#include "app/SettingsView.h"
#include "company/views/SettingsActionRow.h"
#include "MenuPicture.h"
#include "ShellFixture.h"

#include "app/AppMenus.h"
#include "app/AppWindow.h"
#include "app/AppWindows.h"
#include "app/CompanySheetsHost.h"
#include "app/ContentView.h"
#include "app/FocusedWindowTracker.h"
#include "app/MainWindowRoot.h"
#include "ui/views/SheetDialog.h"
#include "app/SystemBeep.h"
#include "app/TallwickApp.h"
#include "ui/views/UnsavedChangesRegistry.h"
#include "company/views/CompanyProfileView.h"
#include "store/LocalizedStrings.h"
#include "ui/views/ModernTextField.h"
#include "LayoutCheck.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>

#include <gmock/gmock.h>

namespace {

// Exercises switching companies and opening the company sheets, partly by triggering the menu's
// actions and partly by calling the menu's controller through the app. What happens depends on
// state beyond the menu: the focused window, an open sheet, and the unsaved editors of the whole
// process. Effects are read from the active company, the stored choice, the beep counter and the
// window's sheet presenter. A window therefore has to be in focus, and its sheet known to the app,
// before a request is made.
QMenu* companyMenu(AppWindow* window)
{
    return window->menuBar()->findChild<QMenu*>(QStringLiteral("companyMenu"));
}

// The hyphen in the prefix matters: companyAdd and companyManage sit in the same menu but do not
// match, so only the companies remain, in menu order.
QList<QAction*> companyItems(QMenu* menu)
{
    QList<QAction*> items;
    for (QAction* action : menu->actions()) {
        if (action->objectName().startsWith(QStringLiteral("company-")))
            items.append(action);
    }
    return items;
}

// Alerts are searched among all top-level widgets, so it does not matter which window one belongs
// to. Null means that none is visible at the moment, which lets the callers poll.
QMessageBox* openAlert()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            return box;
    }
    return nullptr;
}

// Takes the key of a text and compares its translation with the button titles; null if the box has
// no such button.
QAbstractButton* buttonTitled(QMessageBox* box, const char* key)
{
    for (QAbstractButton* button : box->buttons()) {
        if (button->text() == LocalizedStrings::text(QString::fromLatin1(key)))
            return button;
    }
    return nullptr;
}

} // namespace

class CompanyMenu : public AppShellTest
{
protected:
    // The counter is shared and keeps growing, so a test has to compare with a value taken
    // beforehand, not with zero.
    int beeps() const { return SystemBeep::shared().count(); }
};

TEST_F(CompanyMenu, ElevenCompaniesCarryTheMarkAndNineShortcuts)
{
    // The number is padded to two digits, giving "Firma 01" up to "Firma 10". The ampersand is
    // there on purpose, as menus treat it specially.
    for (int index = 1; index <= 10; ++index)
        addAdditionalCompany(QStringLiteral("Firma %1 & Partner").arg(index, 2, 10, QLatin1Char('0')));
    AppWindow* window = openWindow();
    QMenu* menu = companyMenu(window);
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> items = companyItems(menu);
    // The main company and the ten added ones.
    ASSERT_EQ(items.size(), 11);
    EXPECT_TRUE(items.first()->isChecked());
    EXPECT_EQ(items.first()->text(), QStringLiteral("Muster GmbH"));
    // A single ampersand in a menu title marks the access key, so a literal one is doubled. "Firma
    // 01 && Partner" is turned back before comparing.
    EXPECT_EQ(items.at(1)->text().replace(QStringLiteral("&&"), QStringLiteral("&")), QStringLiteral("Firma 01 & Partner"));
    for (int index = 0; index < 11; ++index) {
        // Index 0 gives Ctrl+Alt+1 and index 8 gives Ctrl+Alt+9. No digit key is left for indexes
        // 9 and 10, which must have an empty shortcut.
        const QKeySequence expected
            = index < 9 ? QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key(Qt::Key_1 + index)) : QKeySequence();
        EXPECT_EQ(items.at(index)->shortcut(), expected) << index;
    }
    EXPECT_NE(menu->findChild<QAction*>(QStringLiteral("companyAdd")), nullptr);
    EXPECT_NE(menu->findChild<QAction*>(QStringLiteral("companyManage")), nullptr);

    // Choosing the marked company writes nothing; another one switches and moves the mark.
    items.first()->trigger();
    EXPECT_FALSE(m_defaults->contains(QString::fromLatin1(ActiveCompany::storedChoiceKey)));
    EXPECT_TRUE(items.first()->isChecked());
    items.at(2)->trigger();
    EXPECT_EQ(m_company->activeEntry()->name, QStringLiteral("Firma 02 & Partner"));
    // The items are fetched again because the switch may rebuild the menu, and the old pointers
    // need not be the actions now shown.
    EXPECT_TRUE(companyItems(menu).at(2)->isChecked());
    EXPECT_FALSE(companyItems(menu).at(0)->isChecked());
    // Open, only the active company carries a tick.
    QMenuBar* bar = window->menuBar();
    // One pixel below the menu's title, in screen coordinates, as popup expects.
    const QPoint underTitle = bar->mapToGlobal(bar->actionGeometry(menu->menuAction()).bottomLeft() + QPoint(0, 1));
    // popup returns at once, while exec would block the test until the menu closes.
    menu->popup(underTitle);
    ASSERT_TRUE(TestSupport::waitUntil([menu] { return menu->isVisible(); }));
    MenuPicture::placeAt(menu, underTitle);
    EXPECT_THAT(MenuPicture::markFaults(menu), testing::IsEmpty());
    EXPECT_TRUE(MenuPicture::of(window, { menu })
            .save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("menu-company.png"))));
    menu->close();
}

TEST_F(CompanyMenu, SwitchAsksWhileAnotherWindowHoldsUnsavedInput)
{
    AdditionalCompany* other = addAdditionalCompany(QStringLiteral("Tochter KG"));
    AppWindow* first = openWindow();
    AppWindow* second = openWindow();
    // No real editor is opened. A random id is entered in the first window's registry and in the
    // process-wide one, while the second window, which gets the focus, has no input. The question
    // can therefore not come from the focused window's own state.
    const QUuid editor = QUuid::createUuid();
    first->appState()->unsavedChanges().setEditor(editor, true);
    UnsavedChangesRegistry::setEditorAnywhere(editor, true);
    ASSERT_TRUE(activate(second));
    const CompanyScope target = CompanyScope::additional(other->id());

    m_app->menus().companies().select(target);
    QMessageBox* alert = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] { return (alert = openAlert()) != nullptr; }));
    EXPECT_EQ(alert->informativeText(), LocalizedStrings::text(QStringLiteral("company.switch.unsavedMessage")));
    // Keeping on editing has to leave both the active company and the stored choice untouched.
    buttonTitled(alert, "unsavedChanges.keepEditing")->click();
    TestSupport::deliverQueued();
    EXPECT_EQ(m_company->scope(), CompanyScope::main());
    EXPECT_FALSE(m_defaults->contains(QString::fromLatin1(ActiveCompany::storedChoiceKey)));

    m_app->menus().companies().select(target);
    // The wait assigns the alert anew, since the box answered above may no longer exist.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return (alert = openAlert()) != nullptr; }));
    buttonTitled(alert, "unsavedChanges.discard")->click();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return m_company->scope() == target; }));
    // The process-wide entry does not go away with the window. Left behind, it would upset later
    // tests, such as the one that expects exactly one unsaved editor.
    UnsavedChangesRegistry::setEditorAnywhere(editor, false);
}

TEST_F(CompanyMenu, WhileASheetIsOpenTheMenuOnlyBeeps)
{
    AdditionalCompany* other = addAdditionalCompany(QStringLiteral("Tochter KG"));
    AppWindow* window = openWindow();
    auto* sheet = new SheetDialog(window);
    sheet->present();
    // The refusal depends on the app knowing of the sheet; asked too early, the switch could go
    // through.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return m_app->focus().keyWindowShowsSheet(); }));
    const int before = beeps();
    m_app->menus().companies().select(CompanyScope::additional(other->id()));
    m_app->menus().companies().present(CompanySheet::newCompanyProfile);
    // Both calls are refused, the switch and the new sheet, and each beeps once.
    EXPECT_EQ(beeps(), before + 2);
    EXPECT_EQ(m_company->scope(), CompanyScope::main());
    EXPECT_EQ(window->root().companySheets().sheet(), std::nullopt);
    sheet->reject();
    // The sheet is deleted here by hand, while its parent window still exists; otherwise it would
    // stay until the window goes.
    delete sheet;
}

TEST_F(CompanyMenu, SheetsGoToThePresenterOfTheFocusedWindow)
{
    AppWindow* window = openWindow();
    const int before = beeps();
    // Adding shows the wizard in the focused window; a new request replaces the sheet.
    m_app->menus().companies().present(CompanySheet::add);
    // No beep: the request found a window to show the sheet in.
    EXPECT_EQ(beeps(), before);
    EXPECT_EQ(window->root().companySheets().sheet(), CompanySheet::add);
    auto* host = window->root().findChild<CompanySheetsHost*>();
    ASSERT_NE(host, nullptr);
    ASSERT_NE(host->wizard(), nullptr);

    // Asked directly at the window's presenter while the wizard is still open, so one sheet gives
    // way to the next without being closed first.
    window->root().companySheets().present(CompanySheet::newCompanyProfile);
    ASSERT_NE(host->sheet(), nullptr);
    // The profile is loaded after the sheet appears, so cancelling waits for the form to be
    // filled.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return host->profileView()->form().isLoaded(); }));
    EXPECT_TRUE(host->profileView()->showsCancelButton());
    host->profileView()->cancelEditing();
    // Cancelling in the form has to clear the presenter's sheet too, or the window would still
    // count one as open.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !window->root().companySheets().sheet().has_value(); }));
}

TEST_F(CompanyMenu, SettingsWindowEditsTheActiveCompanysProfile)
{
    AppWindow* settings = m_app->windows().showSettingsWindow();
    ASSERT_TRUE(activate(settings));
    auto* root = settings->findChild<SettingsView*>();
    ASSERT_NE(root, nullptr);
    root->row(QStringLiteral("companyProfile"))->click();
    auto* form = settings->findChild<CompanyProfileView*>();
    ASSERT_NE(form, nullptr);
    // Loading has to be finished before typing, as a late load could overwrite the input.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return form->form().isLoaded(); }));
    EXPECT_EQ(form->textField(QStringLiteral("companyName"))->text(), QStringLiteral("Muster GmbH"));
    // setText emits textChanged but not textEdited, so the form has to notice changes that were
    // not typed.
    form->textField(QStringLiteral("city"))->lineEdit()->setText(QStringLiteral("Kassel"));
    // Unsaved input in the settings window counts for the whole process.
    EXPECT_TRUE(UnsavedChangesRegistry::allEditorIDs().size() == 1);
    EXPECT_TRUE(settings->unsavedChanges() && !settings->unsavedChanges()->isEmpty());
    form->textField(QStringLiteral("taxNumber"))->lineEdit()->setText(QStringLiteral("12/345/67890"));
    form->saveTapped();
    // Checked without a wait: saveTapped has to finish saving before it returns.
    EXPECT_TRUE(UnsavedChangesRegistry::allEditorIDs().isEmpty());
    // Read from the stored profile and not from the form, which would show the new city even if
    // nothing had been saved.
    EXPECT_EQ(CompanyProfile::fetchAll(view()).first()->city(), QStringLiteral("Kassel"));
    const QString file
        = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("settings-company-profile.png"));
    LayoutCheck::settle(settings);
    EXPECT_TRUE(settings->grab().save(file));
}
