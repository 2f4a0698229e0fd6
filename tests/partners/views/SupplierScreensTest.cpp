// The supplier list and detail on screen: cards and their menu, the refusal alert, the detail's
// cards, editing in place, the trash confirmation, closing when the supplier goes elsewhere, and the
// rendered screens.
#include "partners/views/SupplierDetailView.h"
#include "partners/views/SupplierListView.h"

#include "../SupplierFixture.h"
#include "LayoutCheck.h"
#include "TestSupport.h"
#include "company/ExpenseCategory.h"
#include "expenses/views/ExpensePaymentChip.h"
#include "model/CompanyProfile.h"
#include "partners/SupplierDetailModel.h"
#include "partners/SupplierListModel.h"
#include "partners/views/SupplierEditorView.h"
#include "partners/views/SupplierRowCardDelegate.h"
#include "store/LocalizedStrings.h"
#include "ui/views/CardContainer.h"
#include "ui/views/HeaderStat.h"
#include "ui/views/LegacySheetSearchField.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/StyledLabel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Runs the supplier list and detail as real widgets. A test fills the view with suppliers and
// expenses, saves, and then mounts one screen through show(), which places it in m_window. After
// that it drives the screen by clicks or direct changes and reads the result back from child
// widgets, object names and the store. The expected texts are German, so they depend on the
// language chosen in SetUp.
class SupplierScreensTest : public SupplierFixture
{
protected:
    // The base goes first because view() is used right after it. The language is set before any
    // screen exists, so the screens are built with German texts. The profile is inserted but not
    // saved here: a test that later expects no pending changes must pass ASSERT_SAVED first, which
    // also takes the profile along.
    void SetUp() override
    {
        SupplierFixture::SetUp();
        LocalizedStrings::setInterfaceLanguage(QStringLiteral("de"));
        m_profile = view().insert<CompanyProfile>();
        m_profile->setCompanyName(QStringLiteral("Bäckerei Korn GmbH"));
        m_profile->setCountry(QStringLiteral("DE"));
    }
    // The window goes before the base is torn down, because its screen was built on view() and on
    // the profile. The language is a static setting, so it is handed back here and does not carry
    // over into the next test in the same process.
    void TearDown() override
    {
        m_window.reset();
        LocalizedStrings::setInterfaceLanguage(QString());
        SupplierFixture::TearDown();
    }

    // Mounts a screen in a fresh window and returns it with its own type, so that callers can
    // chain on it. The layout reparents the screen to the window, which then owns it: the returned
    // pointer is good until the next show() or until TearDown.
    template <typename Screen>
    Screen* show(Screen* screen, QSize size)
    {
        m_window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(m_window.get());
        // Without margins the screen gets exactly the size given to the window. The compact switch
        // and the pictures are tested against that size.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(screen);
        m_window->resize(size);
        m_window->show();
        QApplication::setActiveWindow(m_window.get());
        TestSupport::waitUntil([this] { return m_window->isVisible(); });
        // Delivers the events still queued from showing and resizing, so that geometry read by the
        // caller is the laid-out one.
        QApplication::processEvents();
        return screen;
    }

    // The default width of 900 gives the wide cards; a test for the compact form narrows the
    // window afterwards.
    SupplierListView* showList(QSize size = {900, 560})
    {
        return show(new SupplierListView(view(), CompanyScope::main(), m_profile), size);
    }
    // The supplier is passed on by reference, so it must not be null and has to outlive the
    // window.
    SupplierDetailView* showDetail(Supplier* supplier, QSize size = {1000, 760})
    {
        return show(new SupplierDetailView(view(), *supplier, m_profile), size);
    }

    // An alert as it stands; a screen at its window's size once settled, through the layout check.
    void render(QWidget* widget, const QString& name)
    {
        // An alert is a window of its own, so its window() differs from m_window. It is pictured
        // alone, and the settling and checking of the host window below is skipped.
        if (widget->window() != m_window.get()) {
            EXPECT_THAT(LayoutCheck::picture(widget, QStringLiteral(TALLWICK_PNG_DIR), name), testing::IsEmpty());
            return;
        }
        LayoutCheck::settle(m_window.get());
        // The directory macro must expand to a string literal, since it is joined with the slash
        // at compile time.
        const QString path = QStringLiteral(TALLWICK_PNG_DIR "/") + name;
        // A fatal failure here leaves render() but not the test that called it; the test goes on
        // with its next line.
        ASSERT_TRUE(widget->grab().save(path)) << qPrintable(path);
        EXPECT_THAT(LayoutCheck::problems(m_window.get()), testing::IsEmpty()) << qPrintable(name);
    }

    // The screen in its window at the three window sizes.
    void renderAtWindowSizes(const QString& name)
    {
        // Works on the whole window rather than one widget, so a screen must have been mounted
        // before. A test that needs a certain width afterwards sets it again itself.
        EXPECT_THAT(LayoutCheck::checkAtWindowSizes(m_window.get(), QStringLiteral(TALLWICK_PNG_DIR), name), testing::IsEmpty());
    }

    // Builds a supplier with contact, tax, bank, default and note values plus nine expenses, one
    // more than the detail shows at first. Nothing is saved here; the caller does that with
    // ASSERT_SAVED before it opens a screen.
    Supplier* fullSupplier()
    {
        Supplier* kunz = supplier(QStringLiteral("Kunz Bürobedarf GmbH"));
        // A supplier abroad, with the identifiers of its own country.
        kunz->setStreet(QStringLiteral("Mariahilfer Straße 12"));
        kunz->setPostalCode(QStringLiteral("1060"));
        kunz->setCity(QStringLiteral("Wien"));
        // The country code and the first letters of the IBAN go in as lower case, so the screens
        // are fed values that are not in their usual written form.
        kunz->setCountryCode(QStringLiteral("at"));
        kunz->setEmail(QStringLiteral("rechnung@kunz-buero.at"));
        kunz->setPhone(QStringLiteral("+43 1 5871234"));
        kunz->setVatID(QStringLiteral("ATU13585627"));
        kunz->setIban(QStringLiteral("at611904300234573201"));
        kunz->setBic(QStringLiteral("BKAUATWW"));
        // Taken from the list of categories instead of being spelled out, so the key stays a known
        // one when the categories change.
        kunz->setDefaultCategoryKey(ExpenseCategory::allCases().constFirst().rawValue());
        kunz->setDefaultPaymentTermDays(14);
        kunz->setNotes(QStringLiteral("Lieferung immer dienstags."));
        // Days 0, 3 and 6 are open and the other six are paid. The gross amounts run from 19.99 to
        // 179.91, the day values from 0 to 40 in steps of five, and the invoice numbers from
        // RE-2026-100 to RE-2026-108. The detail test counts on this split.
        for (int day = 0; day < 9; ++day) {
            Expense* cost = expense(kunz, {.gross = 19.99 * (day + 1), .status = day % 3 ? QStringLiteral("paid") : QStringLiteral("open"), .day = day * 5});
            cost->setSupplierInvoiceNumber(QStringLiteral("RE-2026-%1").arg(100 + day));
        }
        return kunz;
    }

    CompanyProfile* m_profile = nullptr;
    std::unique_ptr<QWidget> m_window;
};

// The suppliers are created as Kunz, Bauer, Elektro but listed by name, so Kunz is expected at row
// 2. The click on that row therefore checks the order as well as the opening.
TEST_F(SupplierScreensTest, ListShowsCardsAndAClickOpensTheDetailInPlace)
{
    fullSupplier();
    Supplier* bauer = supplier(QStringLiteral("Bauer Druck KG"));
    bauer->setPostalCode(QStringLiteral("10115"));
    bauer->setCity(QStringLiteral("Berlin"));
    bauer->setEmail(QStringLiteral("info@bauer-druck.de"));
    expense(bauer, {.gross = 240, .day = 3});
    supplier(QStringLiteral("Elektro Schmidt"));
    ASSERT_SAVED(view());

    SupplierListView* list = showList();
    EXPECT_FALSE(list->delegate()->isCompact());
    ASSERT_EQ(list->model().rowCount(), 3);
    renderAtWindowSizes(QStringLiteral("supplier-list.png"));

    // Narrowing the same window has to switch the delegate while the list is on screen. The events
    // are processed so that the resize has reached the list before the delegate is asked.
    m_window->resize(480, 560);
    QApplication::processEvents();
    EXPECT_TRUE(list->delegate()->isCompact());
    render(list, QStringLiteral("supplier-list-compact.png"));

    // visualRect() answers in viewport coordinates, which is why the click is sent to the viewport
    // and not to the list view. The rectangle is taken after the resize, so it belongs to the
    // compact layout.
    const QRect card = list->list()->visualRect(list->model().index(2));
    QTest::mouseClick(list->list()->viewport(), Qt::LeftButton, {}, card.center());
    ASSERT_TRUE(list->detail());
    EXPECT_EQ(list->detail()->model().title(), QStringLiteral("Kunz Bürobedarf GmbH"));
}

// A search of blanks alone still counts as a search. With no suppliers at all, the title changes
// from "none there" to "none found", and the button offered in the empty state goes away, although
// the text holds nothing to look for.
TEST_F(SupplierScreensTest, BlankSearchWithoutSuppliersShowsNoResults)
{
    SupplierListView* list = showList();
    EXPECT_TRUE(list->emptyState()->isVisible());
    EXPECT_EQ(list->emptyTitle()->text(), QStringLiteral("Keine Lieferanten"));
    EXPECT_TRUE(list->emptyStateAction()->isVisible());

    list->searchField()->setText(QStringLiteral("   "));
    QApplication::processEvents();
    EXPECT_EQ(list->emptyTitle()->text(), QStringLiteral("Keine Lieferanten gefunden"));
    EXPECT_FALSE(list->emptyStateAction()->isVisible());
}

// The expense that blocks the deletion is itself in the trash, which shows that a trashed expense
// still holds on to its supplier. Sorted by name, Bauer is row 0 and can go, while Kunz is row 1
// and is refused.
TEST_F(SupplierScreensTest, CardMenuTrashIsRefusedWithTheAlertWhileAnExpenseRefersToTheSupplier)
{
    Supplier* used = supplier(QStringLiteral("Kunz GmbH"));
    expense(used, {.gross = 12, .trashed = true});
    supplier(QStringLiteral("Bauer KG"));
    ASSERT_SAVED(view());
    SupplierListView* list = showList();

    QMenu* menu = list->contextMenu(1);
    // Found by object name, so that the visible text can be checked on its own in the next lines.
    QAction* trash = menu->findChild<QAction*>(QStringLiteral("moveToTrash"));
    ASSERT_TRUE(trash);
    EXPECT_EQ(trash->text(), QStringLiteral("In den Papierkorb"));
    trash->trigger();
    // The alert can be read directly after trigger(), so opening it must not block until it is
    // answered.
    ASSERT_TRUE(list->openAlert());
    EXPECT_EQ(list->openAlert()->text(), QStringLiteral("Lieferant kann nicht gelöscht werden"));
    EXPECT_TRUE(list->openAlert()->informativeText().contains(QStringLiteral("Kunz GmbH")));
    EXPECT_FALSE(used->trashedAt().has_value());
    // The refusal has to come before anything is written: neither a trash date nor another pending
    // change may be left in the view.
    EXPECT_FALSE(view().hasChanges());
    // Being open and being on screen are two steps; the picture needs the second one.
    TestSupport::waitUntil([&] { return list->openAlert()->isVisible(); });
    render(list->openAlert(), QStringLiteral("supplier-deletion-blocked.png"));
    list->openAlert()->buttons().constFirst()->click();
    // Lets the closing finish, after which the list must no longer report an open alert.
    QApplication::processEvents();
    EXPECT_FALSE(list->openAlert());

    // The free supplier goes at once, without a question.
    list->contextMenu(0)->findChild<QAction*>(QStringLiteral("moveToTrash"))->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(list->openAlert());
    // The trashed supplier leaves the model at once. The one row left is the refused supplier.
    EXPECT_EQ(list->model().rowCount(), 1);
    delete menu;
}

// Covers the detail with its cards filled, the list of expenses cut to eight, and the button that
// shows the rest.
TEST_F(SupplierScreensTest, DetailShowsEveryCardOfAFullSupplier)
{
    Supplier* kunz = fullSupplier();
    ASSERT_SAVED(view());
    SupplierDetailView* detail = showDetail(kunz);

    // Cards are looked up by their visible title. The titles hold umlauts, hence the conversion
    // from UTF-8.
    for (const char* title : {"Adresse", "Kontakt", "Steuer & Bank", "Vorgaben für neue Ausgaben", "Notiz", "Ausgaben"})
        EXPECT_TRUE(detail->card(QString::fromUtf8(title))) << title;
    EXPECT_EQ(detail->content()->findChildren<QWidget*>(QStringLiteral("expenseRow")).size(), 8);
    // Dividers stand between rows and not after the last one, so eight rows have seven.
    EXPECT_EQ(detail->content()->findChildren<QWidget*>(QStringLiteral("expenseDivider")).size(), 7);
    EXPECT_TRUE(detail->content()->findChild<HeaderStat*>(QStringLiteral("Offen")));
    // Every row carries its payment state as the expense screens show it.
    QStringList chipTexts;
    for (QWidget* row : detail->content()->findChildren<QWidget*>(QStringLiteral("expenseRow"))) {
        const QList<ExpensePaymentChip*> chips = row->findChildren<ExpensePaymentChip*>();
        ASSERT_EQ(chips.size(), 1);
        chipTexts.append(chips.first()->text());
    }
    // The counts also pin which end of the nine expenses is cut. Without day 0, which is open, six
    // paid and two open remain; without day 8, which is paid, it would be five and three.
    EXPECT_EQ(chipTexts.count(QStringLiteral("Bezahlt")), 6);
    EXPECT_EQ(chipTexts.count(QStringLiteral("Offen")), 2);
    renderAtWindowSizes(QStringLiteral("supplier-detail.png"));

    auto* showAll = detail->content()->findChild<QPushButton*>(QStringLiteral("showAllExpenses"));
    ASSERT_TRUE(showAll);
    // The button names the full number, nine, and not the one row that is hidden.
    EXPECT_EQ(showAll->text(), QStringLiteral("Alle 9 anzeigen"));
    showAll->click();
    QApplication::processEvents();
    // The search runs through everything below the content, so rows left over from the short list
    // would be counted too and push the number above nine.
    EXPECT_EQ(detail->content()->findChildren<QWidget*>(QStringLiteral("expenseRow")).size(), 9);
    EXPECT_FALSE(detail->content()->findChild<QPushButton*>(QStringLiteral("showAllExpenses")));
}

// Tells two kinds of empty card apart: tax, defaults and note are left out altogether, while
// address, contact and expenses stay and say that they have nothing to show.
TEST_F(SupplierScreensTest, DetailOfANameOnlySupplierShowsPlaceholders)
{
    Supplier* bare = supplier(QStringLiteral("Elektro Schmidt"));
    ASSERT_SAVED(view());
    SupplierDetailView* detail = showDetail(bare);

    EXPECT_FALSE(detail->card(QStringLiteral("Steuer & Bank")));
    EXPECT_FALSE(detail->card(QStringLiteral("Vorgaben für neue Ausgaben")));
    EXPECT_FALSE(detail->card(QStringLiteral("Notiz")));
    // Gathers the text of every StyledLabel below the content, so the test does not depend on
    // which card a placeholder sits in.
    QStringList texts;
    for (StyledLabel* label : detail->content()->findChildren<StyledLabel*>())
        texts.append(label->text());
    EXPECT_TRUE(texts.contains(QStringLiteral("Keine Adresse hinterlegt")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Keine Kontaktdaten hinterlegt")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Noch keine Ausgaben von diesem Lieferanten")));
    // With no expenses there is no total in the header either, rather than a total of zero.
    EXPECT_FALSE(detail->content()->findChild<HeaderStat*>(QStringLiteral("Gesamt")));
    render(detail, QStringLiteral("supplier-detail-name-only.png"));
}

// The city is changed on the supplier itself while the editor is open, and the editor is then
// cancelled. The new value can thus reach the detail only by being read again from the supplier,
// not through what the editor hands back.
TEST_F(SupplierScreensTest, EditingInPlaceBringsTheDetailBackWithTheChangedValues)
{
    Supplier* bare = supplier(QStringLiteral("Elektro Schmidt"));
    ASSERT_SAVED(view());
    SupplierDetailView* detail = showDetail(bare);

    detail->editButton()->click();
    ASSERT_TRUE(detail->editor());
    EXPECT_TRUE(detail->editor()->isVisible());
    bare->setCity(QStringLiteral("Kassel"));
    ASSERT_SAVED(view());
    detail->editor()->cancel();
    QApplication::processEvents();
    EXPECT_TRUE(detail->content()->isVisible());
    // An absent address becomes an empty string, so the expectation fails in the normal way
    // instead of reading an empty optional.
    EXPECT_TRUE(detail->model().address().value_or(QString()).contains(QStringLiteral("Kassel")));
    QStringList texts;
    for (StyledLabel* label : detail->content()->findChildren<StyledLabel*>())
        texts.append(label->text());
    // On a list of strings contains() compares whole entries. One label must therefore hold
    // exactly the name and the city on two lines.
    EXPECT_TRUE(texts.contains(QStringLiteral("Elektro Schmidt\nKassel")));
}

// Two steps are kept apart: the button only asks and leaves the supplier untouched, and the
// confirmation trashes it, saves, and asks for the screen to be closed.
TEST_F(SupplierScreensTest, TrashFromTheDetailAsksFirstThenCloses)
{
    Supplier* bare = supplier(QStringLiteral("Elektro Schmidt"));
    ASSERT_SAVED(view());
    SupplierDetailView* detail = showDetail(bare);
    // The spy is set up before the first click so that no signal is missed.
    QSignalSpy closed(detail, &SupplierDetailView::closeRequested);

    detail->trashButton()->click();
    ASSERT_TRUE(detail->openAlert());
    EXPECT_EQ(detail->openAlert()->text(), QStringLiteral("Lieferant löschen?"));
    EXPECT_TRUE(detail->openAlert()->informativeText().contains(QStringLiteral("30 Tage")));
    EXPECT_FALSE(bare->trashedAt().has_value());
    detail->openAlert()->findChild<QAbstractButton*>(QStringLiteral("confirmTrash"))->click();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return closed.size() == 1; }));
    EXPECT_TRUE(bare->trashedAt().has_value());
    // Nothing pending after the confirmation means that the trash date has already been saved,
    // without a save by the test.
    EXPECT_FALSE(view().hasChanges());
}

// No method of the detail is called here. The trash date is set on the supplier and saved, and the
// detail has to notice this by itself and send its close request.
TEST_F(SupplierScreensTest, DetailClosesWhenTheSupplierIsTrashedElsewhere)
{
    Supplier* bare = supplier(QStringLiteral("Elektro Schmidt"));
    ASSERT_SAVED(view());
    SupplierDetailView* detail = showDetail(bare);
    QSignalSpy closed(detail, &SupplierDetailView::closeRequested);

    bare->setTrashedAt(Date::now());
    ASSERT_SAVED(view());
    EXPECT_TRUE(TestSupport::waitUntil([&] { return closed.size() == 1; }));
}

// A supplier in use gets the refusal straight away in place of the question. Asking first would
// let the user confirm something that is then turned down.
TEST_F(SupplierScreensTest, DetailTrashIsRefusedBeforeTheConfirmation)
{
    Supplier* used = supplier(QStringLiteral("Kunz GmbH"));
    expense(used, {.gross = 12, .trashed = true});
    ASSERT_SAVED(view());
    SupplierDetailView* detail = showDetail(used);

    detail->trashButton()->click();
    ASSERT_TRUE(detail->openAlert());
    EXPECT_EQ(detail->openAlert()->text(), QStringLiteral("Lieferant kann nicht gelöscht werden"));
    EXPECT_FALSE(view().hasChanges());
}

} // namespace

// Plays the part of the host: the list hands over the expense and a function to close the screen,
// and shows the widget it gets back as a nested page. The fixture lives in the unnamed namespace
// closed above, but its name still reaches here because this is the same translation unit.
TEST_F(SupplierScreensTest, AnExpenseRowOpensTheHostsExpenseScreenOverTheSupplier)
{
    Supplier* bauer = supplier(QStringLiteral("Bauer Druck KG"));
    Expense* cost = expense(bauer, {.gross = 240, .day = 3});
    ASSERT_SAVED(view());
    SupplierListView* list = showList();
    Expense* opened = nullptr;
    std::function<void()> closeScreen;
    // The locals are captured by reference, which works because the handler runs inside this test
    // body. The close function is moved out so that the test can call it later, as a real screen
    // would.
    list->setExpenseScreen([&](Expense& expense, std::function<void()> close) -> QWidget* {
        opened = &expense;
        closeScreen = std::move(close);
        auto* screen = new QLabel(QStringLiteral("Ausgabe"));
        screen->setObjectName(QStringLiteral("expenseScreen"));
        return screen;
    });
    list->openDetail(0);
    ASSERT_TRUE(list->detail());
    QWidget* row = list->detail()->content()->findChild<QWidget*>(QStringLiteral("expenseRow"));
    ASSERT_TRUE(row);
    QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    // Compares addresses: the host must receive the very expense object of this view, not a copy.
    EXPECT_EQ(opened, cost);
    ASSERT_TRUE(list->nestedPage());
    EXPECT_TRUE(list->nestedPage()->findChild<QLabel*>(QStringLiteral("expenseScreen"))->isVisible());

    // The screen asks to be left: back to the supplier.
    closeScreen();
    ASSERT_TRUE(TestSupport::waitUntil([list] { return !list->nestedPage(); }));
    // The detail below was kept while the expense screen lay over it, so the user comes back to
    // the same supplier and not to the list.
    EXPECT_TRUE(list->detail()->isVisible());
}

// Opens the detail twice, once without and once with a handler. The button exists in both cases,
// but is hidden as long as nobody could take the request.
TEST_F(SupplierScreensTest, ANewExpenseForTheSupplierGoesToTheHostWithThatSupplier)
{
    Supplier* bauer = supplier(QStringLiteral("Bauer Druck KG"));
    ASSERT_SAVED(view());
    SupplierListView* list = showList();
    list->openDetail(0);
    ASSERT_TRUE(list->detail());
    EXPECT_EQ(list->detail()->content()->findChild<QWidget*>(QStringLiteral("newExpense"))->isVisible(), false)
        << "without a host no new expense is offered";

    QWidget* anchor = nullptr;
    Supplier* preset = nullptr;
    list->setNewExpenseHandler([&](QWidget* from, Supplier& chosen) {
        anchor = from;
        preset = &chosen;
    });
    // Opened again after the handler is set, and the button is looked up anew, so nothing rests on
    // widgets of the first detail.
    list->openDetail(0);
    auto* button = list->detail()->content()->findChild<QAbstractButton*>(QStringLiteral("newExpense"));
    ASSERT_TRUE(button);
    ASSERT_TRUE(button->isVisible());
    button->click();
    EXPECT_EQ(preset, bauer);
    // The handler is given the list itself as the widget to start from, not the button inside the
    // detail.
    EXPECT_EQ(anchor, list);
}
