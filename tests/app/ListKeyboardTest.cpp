// Every section's list driven by the keyboard alone, as a user of the running application drives it:
// the focus shows a current row, the arrows, Page Up/Down, Home and End move it and keep it in view,
// a search makes its first hit current, and Return opens exactly the row that is shown as current.
#include "ShellFixture.h"

#include "SectionLists.h"

#include "app/AppState.h"
#include "company/CompanyDirectory.h"
#include "ui/views/CardListView.h"
#include "ui/views/LegacySheetSearchField.h"
#include "ui/views/SavedToast.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>

#include <functional>

namespace {

using namespace SectionLists;

// The texts the window shows: its labels and fields that are on screen.
QStringList shownTexts(QWidget& window)
{
    QStringList texts;
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (label->isVisible())
            texts.append(label->text());
    }
    for (QLineEdit* field : window.findChildren<QLineEdit*>()) {
        if (field->isVisible())
            texts.append(field->text());
    }
    return texts;
}

class ListKeyboard : public AppShellTest, public ::testing::WithParamInterface<ListCase>
{
protected:
    // The section's list with its records, its window active.
    CardListView* openList(AppWindow*& window)
    {
        CompanyProfile* profile = CompanyDirectory::profile(CompanyScope::main(), view());
        EXPECT_NE(profile, nullptr);
        if (!profile)
            return nullptr;
        for (int index = 0; index < recordCount; ++index)
            GetParam().add(view(), *profile, index);
        EXPECT_TRUE(view().saveIfChanged().ok());
        window = openWindow();
        window->resize(1200, 800);
        window->appState()->select(GetParam().tab);
        CardListView* list = nullptr;
        EXPECT_TRUE(TestSupport::waitUntil([&] {
            for (CardListView* candidate : window->findChildren<CardListView*>()) {
                if (candidate->isVisible() && candidate->model()->rowCount() >= recordCount)
                    list = candidate;
            }
            return list != nullptr;
        }));
        return list;
    }

    // The widget whose type answers nameAt: the nearest ancestor of the list that does.
    static QWidget* screenOf(CardListView& list)
    {
        for (QWidget* ancestor = list.parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
            if (ancestor->inherits(screenClass()))
                return ancestor;
        }
        return nullptr;
    }
    static const char* screenClass()
    {
        switch (GetParam().tab) {
        case AppTab::invoices:
            return "InvoiceListView";
        case AppTab::quotes:
            return "QuoteListView";
        case AppTab::clients:
            return "ClientListView";
        case AppTab::suppliers:
            return "SupplierListView";
        case AppTab::catalog:
            return "CatalogListView";
        case AppTab::expenses:
            return "ExpenseListView";
        default:
            return "RecurringInvoiceListView";
        }
    }

    // True while the row lies wholly in the list's viewport.
    static bool inView(const CardListView& list, int row)
    {
        return list.viewport()->rect().contains(list.visualRect(list.model()->index(row, 0)));
    }
};

TEST_P(ListKeyboard, ArrowsPagesHomeAndEndMoveTheShownRowAndReturnOpensIt)
{
    AppWindow* window = nullptr;
    CardListView* list = openList(window);
    ASSERT_NE(list, nullptr);
    QWidget* screen = screenOf(*list);
    ASSERT_NE(screen, nullptr);
    const auto nameAt = [&](int row) { return GetParam().nameAt(*screen, row); };
    const auto current = [&] { return list->currentIndex().row(); };

    // Tab brings the focus: the first card is current and drawn with its ring, the others are not.
    // A screen may give its search field the focus once it has opened; the list takes it after that.
    TestSupport::deliverQueued();
    QApplication::setActiveWindow(window);
    list->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return list->hasFocus(); }));
    ASSERT_GE(current(), 0);
    const int first = current();
    EXPECT_FALSE(nameAt(first).isEmpty()) << "the first current row is a card";
    for (int row = 0; row < first; ++row)
        EXPECT_TRUE(nameAt(row).isEmpty()) << "only titles come before the first card";

    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    const int third = current();
    EXPECT_GT(third, first);
    EXPECT_FALSE(nameAt(third).isEmpty());
    {
        // The ring shows on the current card's edge and on no other card's.
        const QImage picture = list->viewport()->grab().toImage();
        const qreal ratio = picture.devicePixelRatio();
        auto edgeOf = [&](int row) {
            const QRect rect = list->visualRect(list->model()->index(row, 0));
            return picture.pixelColor(QPoint(rect.left() + 3, rect.center().y()) * ratio);
        };
        EXPECT_NE(edgeOf(third), edgeOf(first));
        picture.save(QDir(QCoreApplication::applicationDirPath())
                         .filePath(QStringLiteral("list-keyboard-%1.png").arg(QLatin1String(GetParam().name))));
    }

    QTest::keyClick(list, Qt::Key_End);
    EXPECT_FALSE(nameAt(current()).isEmpty());
    EXPECT_GE(current(), recordCount - 1);
    EXPECT_TRUE(inView(*list, current()));
    EXPECT_GT(list->verticalScrollBar()->value(), 0) << "the end of the list lies below the window";

    QTest::keyClick(list, Qt::Key_Home);
    EXPECT_EQ(current(), first);
    EXPECT_TRUE(inView(*list, current()));

    QTest::keyClick(list, Qt::Key_PageDown);
    const int paged = current();
    EXPECT_GT(paged, third) << "a page holds more than two cards";
    EXPECT_FALSE(nameAt(paged).isEmpty());
    EXPECT_TRUE(inView(*list, paged));
    QTest::keyClick(list, Qt::Key_PageUp);
    EXPECT_EQ(current(), first);

    QTest::keyClick(list, Qt::Key_End);
    QTest::keyClick(list, Qt::Key_Up);
    const int chosen = current();
    const QString chosenName = nameAt(chosen);
    ASSERT_FALSE(chosenName.isEmpty());
    int opened = 0;
    QObject::connect(list, &CardListView::rowOpened, [&](const QModelIndex& index) {
        ++opened;
        EXPECT_EQ(index.row(), chosen);
    });
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(opened, 1);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !list->isVisible(); })) << "Return opened no screen";
    EXPECT_TRUE(shownTexts(*window).join(QLatin1Char('\n')).contains(chosenName))
        << "the opened screen shows " << qPrintable(chosenName) << "; it shows:\n"
        << qPrintable(shownTexts(*window).join(QLatin1Char('\n')));
}

TEST_P(ListKeyboard, ASearchMakesItsFirstHitTheCurrentRow)
{
    AppWindow* window = nullptr;
    CardListView* list = openList(window);
    ASSERT_NE(list, nullptr);
    QWidget* screen = screenOf(*list);
    ASSERT_NE(screen, nullptr);
    auto* search = screen->findChild<LegacySheetSearchField*>();
    if (!search)
        GTEST_SKIP() << "this list has no search";

    list->setFocus(Qt::TabFocusReason);
    QTest::keyClick(list, Qt::Key_End);
    search->lineEdit()->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(search->lineEdit(), recordName(27));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return list->model()->rowCount() < recordCount; }));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return list->currentIndex().isValid(); }));
    EXPECT_EQ(GetParam().nameAt(*screen, list->currentIndex().row()), recordName(27));
    EXPECT_TRUE(inView(*list, list->currentIndex().row()));

    // The search field hands on: Tab reaches the list, where Return opens the hit.
    list->setFocus(Qt::TabFocusReason);
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !list->isVisible(); }));
    EXPECT_TRUE(shownTexts(*window).join(QLatin1Char('\n')).contains(recordName(27)));
}

TEST_P(ListKeyboard, ShiftF10OpensTheRowMenuAndDeleteDoesWhatItsDeletionDoes)
{
    AppWindow* window = nullptr;
    CardListView* list = openList(window);
    ASSERT_NE(list, nullptr);
    TestSupport::deliverQueued();
    QApplication::setActiveWindow(window);
    list->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return list->hasFocus(); }));
    QTest::keyClick(list, Qt::Key_Down);
    const int row = list->currentIndex().row();
    ASSERT_GE(row, 0);

    // Shift+F10 and the menu key: the current row's menu, its first entry highlighted.
    bool offersDeletion = false;
    for (const Qt::Key key : { Qt::Key_F10, Qt::Key_Menu }) {
        QTest::keyClick(list, key, key == Qt::Key_F10 ? Qt::ShiftModifier : Qt::NoModifier);
        QMenu* menu = nullptr;
        ASSERT_TRUE(TestSupport::waitUntil([&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* shown = qobject_cast<QMenu*>(widget); shown && shown->isVisible())
                    menu = shown;
            }
            return menu != nullptr;
        })) << "no row menu for key " << key;
        EXPECT_NE(menu->activeAction(), nullptr);
        offersDeletion = false;
        for (QAction* action : menu->actions())
            offersDeletion = offersDeletion || action->property("cardListDeletion").toBool();
        menu->close();
        TestSupport::deliverQueued();
    }

    // Delete: the menu's deletion, which asks or deletes; without one, a reason at the row.
    const int rowsBefore = list->model()->rowCount();
    QToolTip::hideText();
    QTest::keyClick(list, Qt::Key_Delete);
    TestSupport::deliverQueued();
    if (offersDeletion) {
        const bool asks = shownWidget<QMessageBox>() != nullptr;
        EXPECT_TRUE(asks || list->model()->rowCount() < rowsBefore) << "Delete did nothing the menu's deletion does";
        if (QMessageBox* alert = shownWidget<QMessageBox>())
            alert->reject();
        // A deletion that does not ask says so and can be taken back, by its button or Strg+Z.
        if (!asks) {
            SavedToast* toast = list->parentWidget()->findChild<SavedToast*>(QStringLiteral("undoToast"));
            ASSERT_NE(toast, nullptr) << "the row went without a word";
            EXPECT_TRUE(toast->isShowing());
            EXPECT_TRUE(toast->message().endsWith(QStringLiteral("liegt im Papierkorb.")))
                << toast->message().toStdString();
            EXPECT_EQ(toast->actionButton()->text(), QStringLiteral("Rückgängig"));
            QApplication::setActiveWindow(list->window());
            QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_TRUE(TestSupport::waitUntil([&] { return list->model()->rowCount() == rowsBefore; }))
                << "Strg+Z did not take the record back";
            EXPECT_FALSE(toast->isShowing());
        }
    } else {
        EXPECT_TRUE(QToolTip::isVisible());
        EXPECT_FALSE(QToolTip::text().isEmpty());
        EXPECT_EQ(list->model()->rowCount(), rowsBefore);
    }
}

INSTANTIATE_TEST_SUITE_P(EverySection, ListKeyboard, ::testing::ValuesIn(listCases()),
    [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

} // namespace
