// The keyboard keeps its place in the running application: a section's shortcut leads into the
// section's content, Strg+F into the search of the screen shown, and the focus comes back to the
// control an expander or a sheet was opened from.
#include "ShellFixture.h"
#include "TextSizeFixture.h"

#include "app/AppState.h"
#include "app/SidebarView.h"
#include "invoices/views/InvoiceActionEntryRow.h"
#include "invoices/views/InvoiceDetailView.h"
#include "invoices/views/ReminderSheet.h"
#include "invoices/views/InvoiceExportMenu.h"
#include "lists/views/InvoiceListView.h"
#include "ui/views/FocusRing.h"
#include "ui/views/LegacySheetSearchField.h"
#include "ui/views/SheetDialog.h"
#include "ui/views/CardListView.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace {

class FocusKept : public TextSizeTest
{
protected:
    AppTextSize::Case textSize() const override { return AppTextSize::Standard; }

    // The window's menu item that answers the keys.
    static QAction* menuAction(AppWindow* window, const QKeySequence& keys)
    {
        for (QAction* action : window->menuBar()->findChildren<QAction*>()) {
            if (action->shortcuts().contains(keys))
                return action;
        }
        for (QAction* menu : window->menuBar()->actions()) {
            if (!menu->menu())
                continue;
            for (QAction* action : menu->menu()->actions()) {
                if (action->shortcuts().contains(keys))
                    return action;
            }
        }
        return nullptr;
    }

    // The export menu of an overdue invoice's detail, opened from the list of the active window.
    InvoiceExportMenu* exportMenuOfAnOverdueInvoice()
    {
        Invoice* invoice = addOverdueInvoice();
        AppWindow* window = standardWindow();
        InvoiceDetailView* detail = openInvoiceDetail(window, invoice);
        EXPECT_NE(detail, nullptr);
        auto* menu = detail ? detail->findChild<InvoiceExportMenu*>() : nullptr;
        EXPECT_NE(menu, nullptr);
        // The keyboard's window is the active one: only there does a control hold the focus and its ring.
        EXPECT_TRUE(activate(window));
        return menu;
    }

    static bool ringedAround(QWidget* widget)
    {
        return FocusRing::current() && FocusRing::current()->isVisible()
            && FocusRing::current()->widget() == FocusRing::target(widget);
    }
};

TEST_F(FocusKept, ASectionShortcutLeadsIntoTheSectionsContent)
{
    AppWindow* window = standardWindow();
    auto* sidebar = window->findChild<SidebarView*>();
    ASSERT_NE(sidebar, nullptr);
    sidebar->list().setFocus(Qt::TabFocusReason);
    for (const Qt::Key key : { Qt::Key_2, Qt::Key_4, Qt::Key_8 }) {
        QAction* section = menuAction(window, QKeySequence(Qt::CTRL | key));
        ASSERT_NE(section, nullptr);
        section->trigger();
        TestSupport::deliverQueued();
        QWidget* focus = window->focusWidget();
        ASSERT_NE(focus, nullptr) << "Strg+" << char(key);
        EXPECT_NE(focus, &sidebar->list()) << "Strg+" << char(key);
        EXPECT_TRUE(sidebar->screen()->isAncestorOf(focus)) << "Strg+" << char(key) << " left the focus on "
                                                            << focus->metaObject()->className();
    }
}

TEST_F(FocusKept, StrgFFocusesTheSearchOfTheScreenShown)
{
    AppWindow* window = standardWindow();
    QAction* find = menuAction(window, QKeySequence(QKeySequence::Find));
    ASSERT_NE(find, nullptr) << "no menu item for Strg+F";
    for (const AppTab tab : { AppTab::invoices, AppTab::clients, AppTab::expenses }) {
        window->appState()->select(tab);
        TestSupport::deliverQueued();
        ASSERT_TRUE(activate(window));
        window->findChild<SidebarView*>()->list().setFocus(Qt::TabFocusReason);
        find->trigger();
        auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(edit, nullptr) << tab.title().toStdString();
        auto* search = qobject_cast<LegacySheetSearchField*>(edit->parentWidget());
        ASSERT_NE(search, nullptr) << tab.title().toStdString();
        EXPECT_TRUE(search->isVisible());
        EXPECT_TRUE(window->findChild<SidebarView*>()->screen()->isAncestorOf(search));
    }
}

TEST_F(FocusKept, TheExpanderOfTheFurtherFormatsKeepsTheFocus)
{
    InvoiceExportMenu* menu = exportMenuOfAnOverdueInvoice();
    ASSERT_NE(menu, nullptr);
    // A merge of the saves above may still rebuild the menu: the row is taken as it stands now.
    TestSupport::deliverQueued();
    QPointer<QWidget> more;
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !(more = menu->rowWidget(QStringLiteral("more"))).isNull(); }));
    more->setFocus(Qt::TabFocusReason);
    QTest::keyClick(more, Qt::Key_Space);
    TestSupport::deliverQueued();
    ASSERT_TRUE(menu->shownRowIds().contains(QStringLiteral("xrechnung"))) << "the formats did not open";
    EXPECT_EQ(QApplication::focusWidget(), menu->rowWidget(QStringLiteral("more")));
    // The ring comes along, also where a merge rebuilt the menu again meanwhile.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return ringedAround(menu->rowWidget(QStringLiteral("more"))); }));
    // Tab goes on to the first of the formats, not to the top of the window.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* next = QApplication::focusWidget();
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(menu->isAncestorOf(next));
}

TEST_F(FocusKept, TheMenuBarNamesTheKeysOfTheScreenShownAndActsAsThey)
{
    Invoice* invoice = addOverdueInvoice();
    AppWindow* window = standardWindow();
    auto* edit = window->menuBar()->findChild<QMenu*>(QStringLiteral("editMenu"));
    ASSERT_NE(edit, nullptr);
    const auto entry = [&](const QKeySequence& keys) -> QAction* {
        Q_EMIT edit->aboutToShow();
        for (QAction* action : edit->actions()) {
            if (action->text().endsWith(QLatin1Char('\t') + keys.toString(QKeySequence::NativeText)))
                return action;
        }
        return nullptr;
    };
    // Every editor chord has its entry, off where nothing shown answers it.
    const QKeySequence back(Qt::ALT | Qt::Key_Left);
    for (const QKeySequence& keys : { QKeySequence(QKeySequence::Save), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), back }) {
        ASSERT_NE(entry(keys), nullptr) << keys.toString().toStdString();
        EXPECT_FALSE(entry(keys)->isEnabled()) << keys.toString().toStdString();
    }
    ASSERT_NE(openInvoiceDetail(window, invoice), nullptr);
    ASSERT_TRUE(activate(window));
    QAction* goBack = entry(back);
    ASSERT_TRUE(goBack && goBack->isEnabled()) << "the detail inside the window goes back";
    goBack->trigger();
    TestSupport::deliverQueued();
    EXPECT_TRUE(TestSupport::waitUntil([] { return shownWidget<InvoiceDetailView>() == nullptr; }));
    EXPECT_NE(shownWidget<InvoiceListView>(), nullptr);
}

TEST_F(FocusKept, AfterASheetTheFocusIsBackOnItsOpener)
{
    InvoiceExportMenu* menu = exportMenuOfAnOverdueInvoice();
    ASSERT_NE(menu, nullptr);
    AppWindow* window = qobject_cast<AppWindow*>(menu->window());
    ASSERT_NE(window, nullptr);
    QWidget* opener = menu->rowWidget(QStringLiteral("deliveryNote"));
    ASSERT_NE(opener, nullptr) << menu->shownRowIds().join(QLatin1Char(',')).toStdString();
    opener->setFocus(Qt::TabFocusReason);
    QTest::keyClick(opener, Qt::Key_Space);
    // The delivery note's sheet, or the alert that asks for the company's details first.
    QPointer<QDialog> sheet;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        sheet = shownWidget<QDialog>();
        return sheet != nullptr;
    }));
    sheet->activateWindow();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return QApplication::activeWindow() == sheet; }));
    QTest::keyClick(sheet, Qt::Key_Escape);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !sheet || !sheet->isVisible(); }));
    TestSupport::deliverQueued();
    ASSERT_TRUE(activate(window));
    TestSupport::deliverQueued();
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus, menu->rowWidget(QStringLiteral("deliveryNote"))) << focus->metaObject()->className();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return ringedAround(focus); }));
}

// The reminder sheet opened from the detail's action row, once by the pointer and once by the
// keyboard: either way the focus comes back to the row once the sheet is gone, the inside view then
// goes back with Escape or Alt+Links, and a key typed at once moves the list it went back to.
TEST_F(FocusKept, AnActionRowClickedHoldsTheFocusAsOnePressedByKey)
{
    Invoice* invoice = addOverdueInvoice();
    addOverdueInvoice();
    AppWindow* window = standardWindow();
    for (const bool byMouse : { true, false }) {
        for (const auto& [backKey, backModifiers] : { std::pair { Qt::Key_Escape, Qt::NoModifier }, { Qt::Key_Left, Qt::AltModifier } }) {
            SCOPED_TRACE(std::string(byMouse ? "by mouse" : "by keys") + (backKey == Qt::Key_Escape ? ", Escape" : ", Alt+Links"));
            InvoiceDetailView* detail = openInvoiceDetail(window, invoice);
            ASSERT_NE(detail, nullptr);
            ASSERT_TRUE(activate(window));
            InvoiceActionEntryRow* row = nullptr;
            for (InvoiceActionEntryRow* candidate : detail->findChildren<InvoiceActionEntryRow*>()) {
                if (candidate->isVisible() && candidate->text() == QStringLiteral("Mahnung erstellen"))
                    row = candidate;
            }
            ASSERT_NE(row, nullptr) << "no reminder row";
            if (byMouse) {
                QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, row->rect().center());
            } else {
                row->setFocus(Qt::TabFocusReason);
                QTest::keyClick(row, Qt::Key_Return);
            }
            QPointer<ReminderSheet> sheet;
            ASSERT_TRUE(TestSupport::waitUntil([&] { return (sheet = shownWidget<ReminderSheet>()) != nullptr; }));
            sheet->activateWindow();
            ASSERT_TRUE(TestSupport::waitUntil([&] { return QApplication::activeWindow() == sheet; }));
            QWidget* inSheet = QApplication::focusWidget() ? QApplication::focusWidget() : sheet.data();
            QTest::keyClick(inSheet, Qt::Key_Escape);
            ASSERT_TRUE(TestSupport::waitUntil([&] { return !sheet || !sheet->isVisible(); }));
            ASSERT_TRUE(activate(window));
            // The row itself, or the same row of the detail built anew meanwhile.
            const auto onRow = [&] {
                auto* focused = qobject_cast<InvoiceActionEntryRow*>(QApplication::focusWidget());
                return focused && focused->text() == QStringLiteral("Mahnung erstellen");
            };
            ASSERT_TRUE(TestSupport::waitUntil(onRow)) << (qobject_cast<QAbstractButton*>(QApplication::focusWidget())
                    ? qobject_cast<QAbstractButton*>(QApplication::focusWidget())->text().toStdString()
                    : std::string("no row"));
            // The inside view goes back wherever the focus is in the window, nothing focused included.
            QApplication::focusWidget()->clearFocus();
            QTest::keyClick(window, backKey, backModifiers);
            CardListView* list = nullptr;
            ASSERT_TRUE(TestSupport::waitUntil([&] {
                list = visibleChild<CardListView>(window->centralWidget());
                return list && !visibleChild<InvoiceDetailView>(window->centralWidget());
            }));
            // A key typed right after reaches the list shown now.
            QWidget* typedInto = QApplication::focusWidget() ? QApplication::focusWidget() : window;
            const QModelIndex before = list->currentIndex();
            QTest::keyClick(typedInto, Qt::Key_Down);
            TestSupport::deliverQueued();
            EXPECT_TRUE(list->hasFocus()) << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "no focus");
            EXPECT_NE(list->currentIndex(), before);
        }
    }
}

} // namespace
