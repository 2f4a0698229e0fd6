// The keyboard in every window: Return presses the focused button (not the window's default one),
// menus get their Alt+letters, sheets close with Strg+W and walk their controls in reading order,
// and a card list passes over its section titles.
#include "WidgetTestSupport.h"

#include "ui/views/ButtonKeys.h"
#include "ui/views/CardListView.h"
#include "ui/views/MenuMnemonics.h"
#include "ui/views/MenuPickerBox.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/ReadingOrder.h"
#include "ui/views/SheetDialog.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Presses Return on four kinds of widget in one sheet and counts which button was clicked.
TEST(KeyboardTest, ReturnPressesTheFocusedButtonAndNotTheDefaultOne)
{
    // Installed on the application object rather than on the sheet, so it covers whatever window
    // has the focus.
    ButtonKeys::install(*qApp);
    QWidget host;
    host.show();
    SheetDialog sheet(&host);
    auto* column = new QVBoxLayout(&sheet);
    auto* field = new QLineEdit;
    auto* choose = new ModernActionButton(QStringLiteral("Kunde auswählen"), QStringLiteral("person.badge.plus"),
        ModernActionButton::ActionStyle::Secondary);
    // Lets the painted button take the focus by Tab as well as by click, as a keyboard user would
    // reach it.
    choose->setFocusPolicy(Qt::StrongFocus);
    auto* cancel = new QPushButton(QStringLiteral("Abbrechen"));
    // A push button in a dialog is auto-default: with the focus it becomes the default and the
    // dialog itself presses it on Return. Switched off, a click on it here cannot come from that.
    cancel->setAutoDefault(false);
    auto* save = new QPushButton(QStringLiteral("Sichern"));
    save->setDefault(true);
    auto* check = new QCheckBox(QStringLiteral("Kleinunternehmer"));
    for (QWidget* widget : std::initializer_list<QWidget*> { field, choose, check, cancel, save })
        column->addWidget(widget);
    // The counters are never reset, so the table holds running totals.
    int chosen = 0;
    int cancelled = 0;
    int saved = 0;
    QObject::connect(choose, &QAbstractButton::clicked, [&] { ++chosen; });
    QObject::connect(cancel, &QAbstractButton::clicked, [&] { ++cancelled; });
    QObject::connect(save, &QAbstractButton::clicked, [&] { ++saved; });
    sheet.present();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));

    struct Case
    {
        QWidget* focused;
        // Totals expected after this step, not the clicks of the step alone.
        int chosen, cancelled, saved;
        const char* what;
    };
    // The order matters because of the running totals. After the two buttons the counts are 1, 1,
    // 0; the field and the check box each add one to `saved`, which ends at 2.
    const Case cases[] = {
        { choose, 1, 0, 0, "a painted action button" },
        { cancel, 1, 1, 0, "a push button that is not the default" },
        { field, 1, 1, 1, "a field: the default button" },
        { check, 1, 1, 2, "a check box: the default button" },
    };
    for (const Case& step : cases) {
        SCOPED_TRACE(step.what);
        step.focused->setFocus(Qt::TabFocusReason);
        QTest::keyClick(step.focused, Qt::Key_Return);
        EXPECT_EQ(chosen, step.chosen);
        EXPECT_EQ(cancelled, step.cancelled);
        EXPECT_EQ(saved, step.saved);
    }
    // None of the buttons is connected to close the sheet, so Return must not have closed it in
    // passing.
    EXPECT_TRUE(sheet.isVisible());
}

// Compares whole lists, because the mark of one entry depends on the letters the others have
// taken.
TEST(KeyboardTest, MenuEntriesTakeTheFirstFreeInitialOfTheirWords)
{
    struct Case
    {
        QStringList texts;
        QStringList marked;
        const char* what;
    };
    // In the second case N goes to "Neue Rechnung", so the rest use their second word. In the
    // fourth "&Bb" holds B although it comes third: "Bac" finds B and A taken and gets C, and "ab"
    // has no letter left and stays unmarked.
    const QList<Case> cases = {
        { { "Datei", "Ansicht", "Firma", "Hilfe" }, { "&Datei", "&Ansicht", "&Firma", "&Hilfe" }, "initials" },
        { { "Neue Rechnung", "Neues Angebot", "Neuer Kunde", "Neues Fenster" },
            { "&Neue Rechnung", "Neues &Angebot", "Neuer &Kunde", "Neues &Fenster" }, "a later word's initial" },
        { { "Nach Updates suchen …", "Über Quorvel" }, { "&Nach Updates suchen …", "&Über Quorvel" }, "umlauts count" },
        { { "Ab", "Bac", "&Bb", "ab" }, { "&Ab", "Ba&c", "&Bb", "ab" },
            "a text's own mark is kept, any letter else, or none" },
        { { "Zahlen && Fakten", "Zahl" }, { "&Zahlen && Fakten", "Z&ahl" }, "a literal ampersand stays literal" },
    };
    for (const Case& step : cases) {
        SCOPED_TRACE(step.what);
        EXPECT_EQ(MenuMnemonics::marked(step.texts), step.marked);
    }
}

TEST(KeyboardTest, AChoiceListOpensAtItsChoice)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* box = new MenuPickerBox;
    box->addItems(
        { QStringLiteral("Stück"), QStringLiteral("Stunde"), QStringLiteral("Tag"), QStringLiteral("Pauschal") });
    // Chosen before the list opens; index 2 is "Tag".
    box->setCurrentIndex(2);
    layout->addWidget(box);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Must return while the menu is open, since the next lines look into it.
    box->showPopup();
    ASSERT_NE(box->popupMenu(), nullptr);
    ASSERT_NE(box->popupMenu()->activeAction(), nullptr);
    // The text is compared exactly, so the menu must show the entry without an added ampersand.
    EXPECT_EQ(box->popupMenu()->activeAction()->text(), QStringLiteral("Tag"));
    // The arrows go on from there.
    QTest::keyClick(box->popupMenu(), Qt::Key_Down);
    EXPECT_EQ(box->popupMenu()->activeAction()->text(), QStringLiteral("Pauschal"));
    // Closes the menu before the window that holds its box goes out of scope.
    box->popupMenu()->close();
}

TEST(KeyboardTest, AChoiceInASubmenuOpensThatSubmenuAtIt)
{
    // As the country menus list the countries beyond the suggested ones under their initial letters.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* box = new MenuPickerBox;
    box->addItem(QStringLiteral("Deutschland"));
    for (const char* name : { "Schweden", "Schweiz", "Serbien" }) {
        box->addItem(QString::fromLatin1(name));
        // count() - 1 is the item just added. Items that share a group text go into one submenu;
        // "Deutschland" has none and stays at the top level.
        box->setItemData(box->count() - 1, QStringLiteral("S"), MenuPickerBox::groupRole);
    }
    // The index counts through the box and ignores the groups: 0 is "Deutschland", 1 "Schweden", 2
    // "Schweiz".
    box->setCurrentIndex(2);
    layout->addWidget(box);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    box->showPopup();
    ASSERT_NE(box->popupMenu(), nullptr);
    // The active entry of the upper menu is the group, not the country, which is active one level
    // further down.
    QAction* group = box->popupMenu()->activeAction();
    ASSERT_NE(group, nullptr);
    ASSERT_NE(group->menu(), nullptr) << "the letter's submenu is highlighted";
    EXPECT_TRUE(group->menu()->isVisible());
    ASSERT_NE(group->menu()->activeAction(), nullptr);
    EXPECT_EQ(group->menu()->activeAction()->text(), QStringLiteral("Schweiz"));
    // The key goes to the submenu, because that is where the choice is.
    QTest::keyClick(group->menu(), Qt::Key_Down);
    EXPECT_EQ(group->menu()->activeAction()->text(), QStringLiteral("Serbien"));
    box->popupMenu()->close();
}

TEST(KeyboardTest, StrgWClosesASheetOnlyWhileItMayBeDismissed)
{
    QWidget host;
    host.show();
    for (const bool dismissible : { false, true }) {
        SCOPED_TRACE(dismissible);
        auto* sheet = new SheetDialog(&host);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        new QLineEdit(sheet);
        // The setter takes the opposite sense of `dismissible`, hence the negation.
        sheet->setInteractiveDismissDisabled(!dismissible);
        sheet->present();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
        // With WA_DeleteOnClose the sheet may be gone after the key. QPointer turns null then,
        // where the raw pointer would dangle.
        QPointer<SheetDialog> alive = sheet;
        sheet->activateWindow();
        QTest::keyClick(sheet, Qt::Key_W, Qt::ControlModifier);
        QCoreApplication::processEvents();
        // Hidden and already deleted both count as closed. With dismissible false the left side
        // has to be false as well: the sheet still exists and is visible.
        EXPECT_EQ(!alive || !alive->isVisible(), dismissible);
        // Ends a sheet that Strg+W left open, so it does not stay over the host in the next round.
        if (alive)
            alive->done(QDialog::Rejected);
    }
}

// A sheet larger than the screen, over a window near the screen's corner, still opens wholly on the
// screen, down to its minimum; a sheet that fits keeps the size it asked for; and one whose minimum
// is larger than the screen keeps its title bar and top left on it.
TEST(KeyboardTest, ASheetOpensInsideTheAvailableScreen)
{
    // The available area leaves out panels and taskbars, so it can be smaller than the screen.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget host;
    host.resize(400, 300);
    // Half of the 400 × 300 window lies beyond the right and the bottom edge, so a sheet centred
    // over it would stick out.
    host.move(screen.right() - 200, screen.bottom() - 150);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    struct Case
    {
        QSize minimum;
        QSize size;
    };
    // In turn: too large both ways, too high only, one that fits, and one whose minimum alone
    // exceeds the screen.
    for (const Case& c : { Case { QSize(300, 200), screen.size() + QSize(200, 300) },
             Case { QSize(300, 200), QSize(320, screen.height() + 120) }, Case { QSize(200, 150), QSize(320, 240) },
             Case { screen.size() + QSize(100, 40), screen.size() + QSize(200, 300) } }) {
        SCOPED_TRACE(QStringLiteral("%1×%2").arg(c.size.width()).arg(c.size.height()).toStdString());
        SheetDialog sheet(&host);
        new QLineEdit(&sheet);
        // Set before resize(), which bounds the size by the minimum in force.
        sheet.setMinimumSize(c.minimum);
        sheet.resize(c.size);
        sheet.present();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
        // The frame includes the title bar and borders, which have to be on the screen too.
        const QRect frame = sheet.frameGeometry();
        EXPECT_EQ(sheet.minimumSize(), c.minimum) << "the minimum the sheet asked for stands";
        // Such a sheet cannot fit, so it is shrunk as far as it may go and placed at the top left
        // corner, where the title bar stays in reach.
        if (c.minimum.width() > screen.width()) {
            EXPECT_EQ(frame.topLeft(), screen.topLeft());
            EXPECT_EQ(sheet.size(), c.minimum);
        } else {
            EXPECT_TRUE(screen.contains(frame))
                << frame.x() << "," << frame.y() << " " << frame.width() << "×" << frame.height();
        }
        // Tests the size alone by placing it at the screen's own corner. The first, second and
        // last case exceed the available area, so they never get here.
        if (screen.contains(QRect(screen.topLeft(), c.size))) {
            EXPECT_EQ(sheet.size(), c.size) << "a sheet that fits keeps its size";
        }
        sheet.done(QDialog::Rejected);
    }
}

TEST(KeyboardTest, TabWalksASheetInReadingOrderWhenItAsks)
{
    QWidget host;
    host.show();
    SheetDialog sheet(&host);
    // Set before present(), and before the fields exist, so the order cannot be a list taken at
    // this moment.
    sheet.setTabInReadingOrder(true);
    // Created bottom first: the order of creation is not the order on screen.
    auto* done = new QPushButton(QStringLiteral("Fertig"), &sheet);
    auto* second = new QLineEdit(&sheet);
    auto* first = new QLineEdit(&sheet);
    // Layout order is first, second, done. Qt's own tab chain follows creation, which here would
    // be done, second, first.
    auto* column = new QVBoxLayout(&sheet);
    column->addWidget(first);
    column->addWidget(second);
    column->addWidget(done);
    sheet.present();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    first->setFocus(Qt::TabFocusReason);
    QList<QWidget*> visited { QApplication::focusWidget() };
    // Three steps for three widgets: the last one has to wrap from the button to the first field.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(QApplication::focusWidget());
    }
    EXPECT_EQ(visited, (QList<QWidget*> { first, second, done, first }));
    // Backwards from the first field wraps the other way, to the button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), done);
}

TEST(KeyboardTest, ACardListPassesOverItsTitlesAndOpensOnlyCards)
{
    QStandardItemModel model;
    // Titles are rows 0, 3 and 6, cards are 1, 2, 4 and 5. The last title has no card below it, so
    // the end of the model is not a place to stop.
    const QStringList rows = { "# Arbeit", "Anfahrt", "Stunde", "# Material", "Farbe", "Pinsel", "# Leer" };
    for (const QString& row : rows)
        model.appendRow(new QStandardItem(row));
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* list = new CardListView;
    layout->addWidget(list);
    list->setModel(&model);
    // The list learns what a card is only through this predicate.
    list->setCardRows([](const QModelIndex& index) { return !index.data().toString().startsWith(QLatin1Char('#')); });
    QList<int> opened;
    QObject::connect(list, &CardListView::rowOpened, [&](const QModelIndex& index) { opened.append(index.row()); });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    list->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(list->currentIndex().row(), 1) << "the first card, below its title";
    struct Step
    {
        Qt::Key key;
        int row;
    };
    // Each step starts where the one before ended: Down from 2 passes over title 3 to 4, End stops
    // at 5 because 6 is a title, and Down there or Up at 1 stays put.
    const Step steps[] = { { Qt::Key_Down, 2 }, { Qt::Key_Down, 4 }, { Qt::Key_Up, 2 }, { Qt::Key_End, 5 },
        { Qt::Key_Down, 5 }, { Qt::Key_Home, 1 }, { Qt::Key_Up, 1 }, { Qt::Key_PageDown, 5 }, { Qt::Key_PageUp, 1 } };
    for (const Step& step : steps) {
        QTest::keyClick(list, step.key);
        EXPECT_EQ(list->currentIndex().row(), step.row) << QKeySequence(step.key).toString().toStdString();
    }
    // Return and the keypad's Enter are different keys in Qt, and each has to open the current
    // card, row 1.
    QTest::keyClick(list, Qt::Key_Return);
    QTest::keyClick(list, Qt::Key_Enter);
    EXPECT_EQ(opened, (QList<int> { 1, 1 }));

    // A double click (press, release, press as double click, release) opens its row once.
    const QPoint second = list->visualRect(model.index(2, 0)).center();
    // Item views take their mouse events on the viewport, and visualRect is in its coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, second);
    EXPECT_EQ(opened, (QList<int> { 1, 1, 2 }));

    // Rows replaced under it: the current row stays in place.
    model.removeRows(0, 1);
    // Removing the title in row 0 moves the cards up by one, and the current index has to survive
    // that.
    EXPECT_TRUE(list->currentIndex().isValid());
}

TEST(KeyboardTest, EndReachesTheLastOfManyRowsRightAfterTheyCame)
{
    // Many rows are laid out a batch at a time between events; a key pressed before the batches reach
    // the end still goes to the last card and shows it.
    QStringListModel model;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* list = new CardListView;
    list->setUniformItemSizes(true);
    layout->addWidget(list);
    // The model is still empty when the window shows, so the rows arrive in a view that is already
    // on screen and focused.
    list->setModel(&model);
    window.resize(400, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    list->setFocus(Qt::TabFocusReason);

    // Five full batches and a partial one: a batch size of 100 would give 507 rows. The last row
    // is then far beyond the first batch, whatever the constant is.
    const int count = 5 * CardListView::layoutBatchSize + 7;
    QStringList rows;
    for (int row = 0; row < count; ++row)
        rows << QStringLiteral("Ausgabe %1").arg(row);
    model.setStringList(rows);
    EXPECT_TRUE(list->visualRect(model.index(0, 0)).isValid()) << "the first batch is there at once";
    // Sent directly after the rows, with no wait for the remaining batches.
    QTest::keyClick(list, Qt::Key_End);
    EXPECT_EQ(list->currentIndex().row(), count - 1);
    const QRect last = list->visualRect(model.index(count - 1, 0));
    ASSERT_TRUE(last.isValid());
    // contains() asks for the whole card, so one cut off at the lower edge fails.
    EXPECT_TRUE(list->viewport()->rect().contains(last)) << "the last card is scrolled into view";
}

} // namespace
