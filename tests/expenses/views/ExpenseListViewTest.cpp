// The expense list offscreen: which expenses it lists and in which order, the search, the status chips
// with their counts, the period and category menus, the summary card with its shared per-rate setting,
// the row menu with its paid/open toggle and the trash, changes made elsewhere, both empty states, the
// banners and the detail pushed over the list. Pictures of the list land in the build folder.
#include "expenses/views/ExpenseListView.h"
#include "expenses/views/ExpenseLockNote.h"
#include "expenses/views/ExpenseReviewBanner.h"
#include "expenses/views/ExpenseRowDelegate.h"
#include "expenses/views/ExpenseSummaryCard.h"
#include "lists/views/FilterMenuChip.h"

#include "company/ExpenseCategory.h"
#include "expenses/ExpenseAmountFormatter.h"
#include "expenses/ExpenseListController.h"
#include "expenses/ExpenseNoticeTexts.h"
#include "expenses/ExpenseRowCardContent.h"
#include "expenses/ExpenseRowsModel.h"
#include "lists/views/DocumentListEmptyState.h"
#include "lists/views/FilterChip.h"
#include "lists/views/PeriodChip.h"
#include "model/CompanyProfile.h"
#include "model/Expense.h"
#include "model/Supplier.h"
#include "store/LocalizedStrings.h"
#include "store/SaveFailure.h"
#include "store/SqliteConnection.h"
#include "store/UserDefaults.h"
#include "numbering/vocabulary/DocumentLanguage.h"
#include "tax/CurrencyStore.h"
#include "tax/VATRate.h"
#include "ui/AppFontScale.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/LegacySheetSearchField.h"
#include "ui/views/MenuPickerBox.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/StyledLabel.h"

#include "StoreTestSupport.h"
#include "TestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "LayoutCheck.h"
#include "MenuPicture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// The same lookup the views are expected to use, so a comparison made through it checks which text
// is shown, not its wording. Other expectations spell the German text out, such as "1 Beleg" or
// "100.000 Belege", and hold only while the interface language is German.
QString tr(const char* key)
{
    return LocalizedStrings::text(QString::fromUtf8(key));
}

// The amount as the expense screens write it in euros.
QString euro(double amount)
{
    // Goes through the screens' own formatter, so a comparison with it fails on a wrong figure and
    // not on a changed separator or currency position.
    return ExpenseAmountFormatter::format(QStringLiteral("EUR"), amount);
}

// Noon in local time keeps the value well away from midnight, so a shift of a few hours, by
// daylight saving for example, still leaves it on the same calendar day.
Date day(int year, int month, int dayOfMonth)
{
    return Date::fromDateTime(QDateTime(QDate(year, month, dayOfMonth), QTime(12, 0)));
}

// Looks only at the menu's own entries, not into submenus, and returns null when none has the
// name. Several tests use the null to prove that an entry is left out.
QAction* actionNamed(QMenu* menu, const QString& name)
{
    for (QAction* action : menu->actions()) {
        if (action->objectName() == name)
            return action;
    }
    return nullptr;
}

// Every test starts with one saved German company and no expenses. The usual order is to create
// expenses with expense(), save them with ASSERT_SAVED, open the list with show() and compare what
// it lists, using settle() or waitUntil() after a change. Alerts and handler calls are collected
// as text, so no dialog and no capture flow is needed.
class ExpenseListViewTest : public StoreTest
{
protected:
    void SetUp() override
    {
        // The base comes first because the company below is inserted into the context that view()
        // returns.
        StoreTest::SetUp();
        // The currency store is told the country on its own, apart from the country field of the
        // company record set below. The sums in these tests are expected in euros.
        CurrencyStore::setActiveCompanyCountry(QStringLiteral("DE"));
        // Save failures are recorded as "title|message" instead of being presented. The lambda
        // holds this fixture, so TearDown has to take it out again.
        setSaveFailureAlertPresenter(
            [this](const QString& title, const QString& message) { alerts << title + "|" + message; });
        main = view().insert<CompanyProfile>();
        main->setCountry(QStringLiteral("DE"));
        main->setCompanyName(QStringLiteral("Muster Design"));
        ASSERT_SAVED(view());
    }
    void TearDown() override
    {
        // The order matters: the presenter points to this fixture and goes first, then the
        // windows, whose lists work on view(). Events still queued are delivered while the store
        // is there, and only then does the base tear it down.
        setSaveFailureAlertPresenter({});
        windows.clear();
        QCoreApplication::processEvents();
        StoreTest::TearDown();
    }

    // Builds an open, already reviewed expense with a single VAT line and no due date, and leaves
    // saving to the caller. The tax is net times rate: 100 at 0.19 gives 19 tax and 119 gross,
    // which are the figures the summary tests count on.
    Expense* expense(const QString& seller, const Date& invoiceDate, double net, double rate = 0.19)
    {
        Expense* e = Expense::create(QStringLiteral("pdf"), main, view());
        e->setSellerName(seller);
        e->setInvoiceDate(invoiceDate);
        e->setPaymentStatusRaw(QStringLiteral("open"));
        // Without a review date the expense would count as one to review and bring up the review
        // banner and its chip.
        e->setReviewedAt(invoiceDate);
        EXPECT_TRUE(e->applyVATLines({ ExpenseVATLine(rate, net, net * rate) }).ok());
        return e;
    }

    // Thirty expenses over the last months: suppliers, numbers, categories, open, paid and overdue ones,
    // a credit note, a foreign one without conversion, one to review and a locked one.
    void fillThirty()
    {
        const char* const sellers[] = { "Bürobedarf Müller GmbH", "Telekom Deutschland", "Adobe Systems Software",
            "Deutsche Bahn Fernverkehr", "Tankstelle Weber", "Druckerei Schneider KG" };
        const char* const categories[] = { "office", "telecom", "software", "travel", "vehicle", "advertising" };
        const Date today = Date::now();
        // The remainders by 3, 4, 5, 6 and 7 overlap differently from row to row, which mixes paid
        // state, rate, number, supplier and category without any randomness. The outcome is the
        // same on every run except for the dates, which follow today.
        for (int i = 0; i < 30; ++i) {
            // Four days lie between neighbours, from yesterday for i = 0 to 117 days ago for i =
            // 29, so no two share an invoice day and the list shows them in the order of i. Each
            // of the six suppliers comes up five times.
            Expense* e = expense(QString::fromUtf8(sellers[i % 6]), today.addingDays(-4 * i - 1), 20.0 + 37.5 * i,
                i % 4 == 3 ? 0.07 : 0.19);
            // Rows 2, 7, 12, 17, 22 and 27 stay without a number. The others carry 100 + i, so i =
            // 6 becomes RE-2026-106, which the search test looks for.
            if (i % 5 != 2)
                e->setSupplierInvoiceNumber(QStringLiteral("RE-2026-%1").arg(100 + i));
            // Rows 6, 13, 20 and 27 stay without a category.
            if (i % 7 != 6)
                e->setCategoryKey(QString::fromLatin1(categories[i % 6]));
            // Ten rows are paid, one day after their invoice date. Of the other twenty, the odd
            // ones fall due in ten days and the even ones fell due three days ago, ten of each.
            if (i % 3 == 0)
                e->markPaid(today.addingDays(-4 * i), QStringLiteral("transfer"));
            else
                e->setDueDate(today.addingDays(i % 2 ? 10 : -3));
            // The special rows 4, 8, 11 and 13 are not multiples of three, so each of them stays
            // unpaid.
            if (i == 4)
                e->setDocumentKindRaw(QStringLiteral("creditNote"));
            // Only the currency code changes and no conversion is entered, so the amounts have no
            // value in euros.
            if (i == 8) {
                e->setCurrencyCode(QStringLiteral("USD"));
            }
            if (i == 11)
                e->setReviewedAt(std::nullopt);
            if (i == 13)
                e->setLockedAt(today);
        }
        ASSERT_SAVED(view());
    }

    // Opens a list in a window of its own and returns it. The window owns the list and the fixture
    // owns the window, so the pointer is good until TearDown. Calling it again opens a further
    // window beside the earlier ones, on the same context and the same defaults.
    ExpenseListView* show(ExpenseListFilter filter = {}, QSize size = { 1100, 760 }, ExpenseListView::Handlers handlers = {},
        bool withAllHandlers = true)
    {
        // Only gaps are filled: a handler the test passes in is kept, the missing ones write to
        // calls. The storage banner and the detail are not filled in and exist only where a test
        // supplies them. With false the handlers stay exactly as given, which is how a list
        // without the capture flow is made.
        if (withAllHandlers) {
            if (!handlers.captureManually)
                handlers.captureManually = [this] { calls << QStringLiteral("manual"); };
            if (!handlers.duplicate)
                handlers.duplicate = [this](Expense& e) { calls << QStringLiteral("duplicate ") + e.sellerName().value_or(QString()); };
            if (!handlers.importReceipts)
                handlers.importReceipts = [this](ExpenseEmptyState::Source source) {
                    calls << (source == ExpenseEmptyState::Source::files ? QStringLiteral("files") : QStringLiteral("photos"));
                };
            if (!handlers.startReview)
                handlers.startReview = [this](const QList<Expense*>& queue) { calls << QStringLiteral("review %1").arg(queue.size()); };
        }
        auto window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        // Without margins the list gets the full window size, so a width such as 420 is the width
        // the list itself lays out for.
        layout->setContentsMargins(0, 0, 0, 0);
        // The company is handed over as a function that returns the fixture's record when called,
        // not as a fixed pointer.
        auto* list = new ExpenseListView(view(), CompanyScope::main(), [this] { return main; }, defaults(), filter,
            std::move(handlers));
        layout->addWidget(list);
        window->resize(size);
        window->show();
        // The newest window is at the back. Tests that resize through windows.back() rely on
        // having called show() last for the list they mean.
        windows.push_back(std::move(window));
        settle();
        return list;
    }
    // Delivers the events that are pending now and returns without waiting for later ones. Where a
    // change may need more than that, such as a save merged from another context, the tests use
    // TestSupport::waitUntil instead.
    static void settle() { QCoreApplication::processEvents(); }
    // Takes the whole window the widget stands in, not just the widget, and fails the test when
    // the layout check returns anything.
    void picture(QWidget* widget, const QString& name)
    {
        EXPECT_THAT(LayoutCheck::picture(widget->window(), QStringLiteral(TALLWICK_PNG_DIR), name), testing::IsEmpty());
    }
    // Reads the model's rows in display order. A missing name becomes an empty string rather than
    // being skipped, so positions still match the row numbers.
    static QStringList sellers(const ExpenseListView* list)
    {
        QStringList names;
        for (Expense* e : list->rows().rows())
            names << e->sellerName().value_or(QString());
        return names;
    }
    // Sends real key presses to the line edit, so the text arrives character by character as from
    // a user. Other tests set the text in one step or go through the controller.
    static void type(ExpenseListView* list, const QString& text)
    {
        list->searchField()->lineEdit()->setFocus();
        QTest::keyClicks(list->searchField()->lineEdit(), text);
        QCoreApplication::processEvents();
    }

    // Belongs to the context it was inserted into; the fixture only keeps the pointer.
    CompanyProfile* main = nullptr;
    // One entry per failed save that was presented, as "title|message".
    QStringList alerts;
    // What the recording handlers were called with, in the order of the calls, so a comparison
    // also proves that nothing else was called.
    QStringList calls;
    // Each window deletes its list with it. TearDown empties this before the store goes.
    std::vector<std::unique_ptr<QWidget>> windows;
};

} // namespace

// ---- What is listed --------------------------------------------------------------------------------

TEST_F(ExpenseListViewTest, NewestFirstOutsideTheTrashButLockedOnesStay)
{
    Expense* older = expense(QStringLiteral("Älter"), day(2026, 3, 1), 10);
    Expense* newer = expense(QStringLiteral("Neuer"), day(2026, 3, 5), 10);
    // Same invoice day: the later creation first.
    Expense* sameDayLater = expense(QStringLiteral("Gleicher Tag, später angelegt"), day(2026, 3, 1), 10);
    // Both have the same invoice date, so only the creation time can order them. The explicit
    // minute keeps the result from depending on how quickly the two were created.
    sameDayLater->setCreatedAt(older->createdAt().addingSeconds(60));
    // Its date, 9 March, is the latest of all, so it would stand first if the trash were not left
    // out.
    Expense* trashed = expense(QStringLiteral("Im Papierkorb"), day(2026, 3, 9), 10);
    trashed->setTrashedAt(Date::now());
    // Being locked outweighs the trash date: the expense stays listed. With the oldest invoice
    // date it comes last, which makes it row 3 for the menu below.
    Expense* lockedTrashed = expense(QStringLiteral("Festgeschrieben"), day(2026, 2, 1), 10);
    lockedTrashed->setLockedAt(Date::now());
    lockedTrashed->setTrashedAt(Date::now());
    ASSERT_SAVED(view());
    ExpenseListView* list = show();
    EXPECT_EQ(sellers(list), (QStringList { QStringLiteral("Neuer"), QStringLiteral("Gleicher Tag, später angelegt"),
                                 QStringLiteral("Älter"), QStringLiteral("Festgeschrieben") }));
    Q_UNUSED(newer);

    // The locked one's menu has no trash entry; the others have.
    std::unique_ptr<QMenu> lockedMenu(list->contextMenu(3));
    EXPECT_EQ(actionNamed(lockedMenu.get(), QStringLiteral("trash")), nullptr);
    EXPECT_NE(actionNamed(lockedMenu.get(), QStringLiteral("togglePaid")), nullptr);
    // Each call builds a new menu for the row's present state, and the caller owns it.
    std::unique_ptr<QMenu> openMenu(list->contextMenu(0));
    ASSERT_NE(actionNamed(openMenu.get(), QStringLiteral("trash")), nullptr);
    EXPECT_EQ(actionNamed(openMenu.get(), QStringLiteral("trash"))->text(), tr("In den Papierkorb"));
    EXPECT_EQ(actionNamed(openMenu.get(), QStringLiteral("togglePaid"))->text(), tr("Als bezahlt markieren"));
    ASSERT_NE(actionNamed(openMenu.get(), QStringLiteral("duplicate")), nullptr);
    // An entry can be triggered without the menu being open. Row 0 is "Neuer", so that is the
    // expense the handler must receive.
    actionNamed(openMenu.get(), QStringLiteral("duplicate"))->trigger();
    EXPECT_EQ(calls, QStringList { QStringLiteral("duplicate Neuer") });
}

TEST_F(ExpenseListViewTest, SearchNarrowsAndResetClearsTheSearchToo)
{
    fillThirty();
    ExpenseListView* list = show();
    ASSERT_EQ(list->rows().rowCount(), 30);
    // The list view sits inside a wrapper, and the wrapper is what the content area switches to,
    // hence the comparison with the parent.
    EXPECT_EQ(list->shownContent(), list->list()->parentWidget());
    type(list, QStringLiteral("telekom"));
    // Rows 1, 7, 13, 19 and 25 have this supplier. The lower-case search text has to find the
    // capitalised name.
    EXPECT_EQ(list->rows().rowCount(), 5);
    for (const QString& seller : sellers(list))
        EXPECT_EQ(seller, QStringLiteral("Telekom Deutschland"));
    // A number finds the gross amount too; the invoice number of the seventh expense.
    list->searchField()->setText(QStringLiteral("RE-2026-106"));
    settle();
    EXPECT_EQ(list->rows().rowCount(), 1);

    // A category is chosen on top of the search, so the reset button has two things to clear.
    // Comparing with a default filter covers both, and the search field is checked apart because
    // it holds its own text.
    list->controller().setCategoryKey(QStringLiteral("travel"));
    list->searchField()->setText(QStringLiteral("Kein Lieferant heißt so"));
    settle();
    EXPECT_EQ(list->shownContent(), list->noMatchState());
    EXPECT_EQ(list->noMatchState()->title()->text(), QStringLiteral("Keine passenden Ausgaben"));
    ASSERT_NE(list->noMatchState()->button(), nullptr);
    list->noMatchState()->button()->click();
    settle();
    EXPECT_EQ(list->filter(), ExpenseListFilter());
    EXPECT_TRUE(list->searchField()->text().isEmpty());
    EXPECT_EQ(list->rows().rowCount(), 30);
}

TEST_F(ExpenseListViewTest, StatusChipsCountWhatMatchesWhateverStatusIsChosen)
{
    const Date today = Date::now();
    Expense* paid = expense(QStringLiteral("Bezahlt"), today.addingDays(-20), 10);
    paid->markPaid(today.addingDays(-10), std::nullopt);
    Expense* overdue = expense(QStringLiteral("Überfällig"), today.addingDays(-30), 10);
    overdue->setDueDate(today.addingDays(-5));
    // The due date lies ahead, so this one is open but not overdue.
    expense(QStringLiteral("Offen"), today.addingDays(-2), 10)->setDueDate(today.addingDays(12));
    // A stray status counts as open.
    expense(QStringLiteral("Seltsam"), today.addingDays(-3), 10)->setPaymentStatusRaw(QStringLiteral("irgendwas"));
    ASSERT_SAVED(view());
    ExpenseListView* list = show();
    const auto chip = [list](ExpenseStatusFilter::Value status) { return list->statusChip(status); };
    // Overdue is a part of open and not a status beside it: open counts the overdue, the ordinary
    // and the stray one, 3, and with the one paid that makes the 4 of all.
    EXPECT_EQ(chip(ExpenseStatusFilter::all)->count(), 4);
    EXPECT_EQ(chip(ExpenseStatusFilter::open)->count(), 3);
    EXPECT_EQ(chip(ExpenseStatusFilter::overdue)->count(), 1);
    EXPECT_EQ(chip(ExpenseStatusFilter::paid)->count(), 1);
    // isVisibleTo tells whether the chip would show if the list did, so the answer does not depend
    // on the state of the window itself.
    EXPECT_TRUE(chip(ExpenseStatusFilter::overdue)->isVisibleTo(list));
    // Nothing to review: its chip is left out.
    EXPECT_FALSE(chip(ExpenseStatusFilter::toReview)->isVisibleTo(list));
    EXPECT_TRUE(chip(ExpenseStatusFilter::all)->isSelected());

    chip(ExpenseStatusFilter::open)->click();
    settle();
    EXPECT_TRUE(chip(ExpenseStatusFilter::open)->isSelected());
    EXPECT_EQ(list->rows().rowCount(), 3);
    // The counts ignore the chosen status.
    EXPECT_EQ(chip(ExpenseStatusFilter::all)->count(), 4);
    EXPECT_EQ(chip(ExpenseStatusFilter::paid)->count(), 1);
    // A second click on the chosen chip takes the choice back to all. The all chip has nothing to
    // fall back to and stays chosen when clicked again.
    chip(ExpenseStatusFilter::open)->click();
    settle();
    EXPECT_EQ(list->filter().status, ExpenseStatusFilter::all);
    chip(ExpenseStatusFilter::all)->click();
    settle();
    EXPECT_EQ(list->filter().status, ExpenseStatusFilter::all);

    // The overdue chip stays while selected, also after the last overdue one was paid.
    chip(ExpenseStatusFilter::overdue)->click();
    settle();
    overdue->markPaid(today, std::nullopt);
    ASSERT_SAVED(view());
    settle();
    EXPECT_EQ(chip(ExpenseStatusFilter::overdue)->count(), 0);
    EXPECT_TRUE(chip(ExpenseStatusFilter::overdue)->isVisibleTo(list));
    // No row is left, but expenses exist and a filter is set, so the state for no matches appears
    // and not the invitation for an empty list.
    EXPECT_EQ(list->shownContent(), list->noMatchState());
    chip(ExpenseStatusFilter::all)->click();
    settle();
    // Once it is no longer chosen, a chip with a count of 0 is hidden.
    EXPECT_FALSE(chip(ExpenseStatusFilter::overdue)->isVisibleTo(list));
}

TEST_F(ExpenseListViewTest, PeriodAndCategoryMenusWithTheirCheckMarks)
{
    const Date today = Date::now();
    expense(QStringLiteral("Heute"), today, 10)->setCategoryKey(QStringLiteral("software"));
    expense(QStringLiteral("Ohne"), today, 10);
    expense(QStringLiteral("Seltsamer Schlüssel"), today, 10)->setCategoryKey(QStringLiteral("kunst"));
    // 800 days is more than two years, so this expense lies outside the current year whatever day
    // the test runs on.
    expense(QStringLiteral("Vor zwei Jahren"), today.addingDays(-800), 10)->setCategoryKey(QStringLiteral("software"));
    ASSERT_SAVED(view());
    ExpenseListView* list = show();

    // The ticks are set when the menu is made, so after each choice the test makes a new one to
    // see them. The entries are named after the raw value of their period.
    std::unique_ptr<QMenu> periods(list->periodChip()->makeMenu());
    actionNamed(periods.get(), ExpensePeriod(ExpensePeriod::thisYear).rawValue())->trigger();
    settle();
    EXPECT_EQ(list->filter().period, ExpensePeriod::thisYear);
    EXPECT_EQ(list->rows().rowCount(), 3);
    EXPECT_TRUE(list->periodChip()->isActive());
    // Opened again, only the current period carries a tick, in the accent colour.
    periods.reset(list->periodChip()->makeMenu());
    ASSERT_TRUE(MenuPicture::openUnder(periods.get(), list->periodChip()));
    EXPECT_THAT(MenuPicture::markFaults(periods.get()), testing::IsEmpty());
    EXPECT_TRUE(MenuPicture::of(list->window(), { periods.get() }).save(QStringLiteral(TALLWICK_PNG_DIR "/expense-period-menu.png")));
    periods->close();

    std::unique_ptr<QMenu> categories(list->makeCategoryMenu(list));
    QStringList names;
    for (QAction* action : categories->actions()) {
        if (!action->isSeparator())
            names << action->objectName();
    }
    // All, without category, and eighteen more from goods to other. A category added to or removed
    // from the menu changes this number.
    ASSERT_EQ(names.size(), 20);
    EXPECT_EQ(names.first(), QStringLiteral("all"));
    EXPECT_EQ(names.at(1), QString::fromLatin1(ExpenseListFilter::noCategoryKey));
    EXPECT_EQ(names.at(2), QStringLiteral("goods"));
    EXPECT_EQ(names.last(), QStringLiteral("other"));
    EXPECT_TRUE(actionNamed(categories.get(), QStringLiteral("all"))->isChecked());
    EXPECT_FALSE(actionNamed(categories.get(), QStringLiteral("software"))->icon().isNull());
    // Each category has a picture of its own: no two rows draw the same symbol.
    QList<std::pair<QString, QImage>> drawn;
    // Every picture is compared pixel by pixel with all those before it. The check for an empty
    // image comes first, because two missing icons would otherwise be reported as a shared symbol.
    for (ExpenseCategory category : ExpenseCategory::allCases()) {
        const QImage image = actionNamed(categories.get(), category.rawValue())->icon().pixmap(24, 24).toImage();
        ASSERT_FALSE(image.isNull()) << qPrintable(category.rawValue());
        for (const auto& [other, picture] : drawn)
            EXPECT_NE(image, picture) << qPrintable(category.localizedName()) << " draws the symbol of "
                                      << qPrintable(other);
        drawn.append({ category.localizedName(), image });
    }
    actionNamed(categories.get(), QStringLiteral("__none__"))->trigger();
    settle();
    // The expense with the unknown key "kunst" is missing here: having a key at all, even an
    // unknown one, is not the same as having none.
    EXPECT_EQ(sellers(list), QStringList { QStringLiteral("Ohne") });
    EXPECT_EQ(list->categoryChip()->text(), tr("Ohne Kategorie"));
    EXPECT_TRUE(list->categoryChip()->isActive());

    categories.reset(list->makeCategoryMenu(list));
    EXPECT_TRUE(actionNamed(categories.get(), QStringLiteral("__none__"))->isChecked());
    ASSERT_TRUE(MenuPicture::openUnder(categories.get(), list->categoryChip()));
    EXPECT_THAT(MenuPicture::markFaults(categories.get()), testing::IsEmpty());
    EXPECT_TRUE(MenuPicture::of(list->window(), { categories.get() }).save(QStringLiteral(TALLWICK_PNG_DIR "/expense-category-menu.png")));
    categories->close();
    // Choosing the checked entry again leaves the category as it is.
    actionNamed(categories.get(), QStringLiteral("__none__"))->trigger();
    settle();
    EXPECT_EQ(list->filter().categoryKey, QString::fromLatin1(ExpenseListFilter::noCategoryKey));
    actionNamed(categories.get(), QStringLiteral("software"))->trigger();
    settle();
    EXPECT_EQ(list->categoryChip()->text(), ExpenseCategory(ExpenseCategory::software).localizedName());
    // The period chosen at the start is still in force, so the other software expense, 800 days
    // old, stays hidden.
    EXPECT_EQ(sellers(list), QStringList { QStringLiteral("Heute") });
    // A chosen row with a symbol keeps the symbol and takes the tick at its end.
    categories.reset(list->makeCategoryMenu(list));
    ASSERT_TRUE(MenuPicture::openUnder(categories.get(), list->categoryChip()));
    EXPECT_THAT(MenuPicture::markFaults(categories.get()), testing::IsEmpty());
    EXPECT_TRUE(MenuPicture::of(list->window(), { categories.get() })
            .save(QStringLiteral(TALLWICK_PNG_DIR "/expense-category-menu-symbol-chosen.png")));
    categories->close();

    // A key the system does not know is shown as itself.
    list->controller().setCategoryKey(QStringLiteral("kunst"));
    settle();
    EXPECT_EQ(list->categoryChip()->text(), QStringLiteral("kunst"));
    EXPECT_EQ(sellers(list), QStringList { QStringLiteral("Seltsamer Schlüssel") });
    // No key at all stands for every category, while the key "__none__" stands for expenses
    // without one. The two must not be mixed up.
    EXPECT_EQ(ExpenseListController::categoryTitle(std::nullopt), tr("Alle Kategorien"));
}

TEST_F(ExpenseListViewTest, TheDashboardOpensItOnOpenExpenses)
{
    Expense* paid = expense(QStringLiteral("Bezahlt"), day(2026, 3, 2), 10);
    paid->markPaid(day(2026, 3, 3), std::nullopt);
    expense(QStringLiteral("Offen"), day(2026, 3, 4), 10);
    ASSERT_SAVED(view());
    ExpenseListFilter open;
    open.status = ExpenseStatusFilter::open;
    // The filter is part of the construction, so the list has to come up narrowed and with its
    // chip chosen, without any click.
    ExpenseListView* list = show(open);
    EXPECT_EQ(sellers(list), QStringList { QStringLiteral("Offen") });
    EXPECT_TRUE(list->statusChip(ExpenseStatusFilter::open)->isSelected());
}

// ---- Changes ---------------------------------------------------------------------------------------

TEST_F(ExpenseListViewTest, PaidElsewhereUpdatesTheOpenFilterTheChipsAndTheSummary)
{
    Expense* first = expense(QStringLiteral("Erste"), day(2026, 3, 2), 100);
    expense(QStringLiteral("Zweite"), day(2026, 3, 4), 50);
    ASSERT_SAVED(view());
    ExpenseListFilter open;
    open.status = ExpenseStatusFilter::open;
    ExpenseListView* list = show(open);
    ASSERT_EQ(list->rows().rowCount(), 2);
    // 100 and 50 net at 19 percent are 119.00 and 59.50 gross, together 178.50. Once the first is
    // paid, 59.50 is left.
    EXPECT_EQ(list->summaryCard()->openValue()->text(), euro(178.50));

    // The detail (or another window on the same context) marks it paid: the fetch's members stay.
    first->markPaid(Date::now(), std::nullopt);
    ASSERT_SAVED(view());
    settle();
    EXPECT_EQ(sellers(list), QStringList { QStringLiteral("Zweite") });
    EXPECT_EQ(list->statusChip(ExpenseStatusFilter::open)->count(), 1);
    EXPECT_EQ(list->statusChip(ExpenseStatusFilter::paid)->count(), 1);
    EXPECT_EQ(list->summaryCard()->openValue()->text(), euro(59.50));

    // Another context's save reaches the list through the merge.
    saveInAnotherContext(controller(), *first, [](ObjectContext&, ManagedObject& record) {
        auto& e = static_cast<Expense&>(record);
        e.setPaymentStatusRaw(QStringLiteral("open"));
        e.setPaidDate(std::nullopt);
    });
    ASSERT_TRUE(TestSupport::waitUntil([list] { return list->rows().rowCount() == 2; }));
    EXPECT_EQ(list->summaryCard()->openValue()->text(), euro(178.50));

    // A new expense, and one moved to another day, take their places.
    Expense* newest = expense(QStringLiteral("Neueste"), day(2026, 3, 9), 10);
    ASSERT_SAVED(view());
    ASSERT_TRUE(TestSupport::waitUntil([list] { return list->rows().rowCount() == 3; }));
    EXPECT_EQ(sellers(list).first(), QStringLiteral("Neueste"));
    // The invoice date is what the list sorts by, so a changed date alone must move the row: 1
    // January falls behind 2 and 4 March.
    newest->setInvoiceDate(day(2026, 1, 1));
    ASSERT_SAVED(view());
    ASSERT_TRUE(TestSupport::waitUntil([list] { return sellers(list).last() == QStringLiteral("Neueste"); }));
}

TEST_F(ExpenseListViewTest, TheMenuTogglesPaidOnlyFromTheStateItWasBuiltFor)
{
    Expense* e = expense(QStringLiteral("Lieferant"), day(2026, 3, 2), 10);
    ASSERT_SAVED(view());
    ExpenseListView* list = show();
    std::unique_ptr<QMenu> menu(list->contextMenu(0));
    // Opened on the row, it is drawn as every menu of the application, with no box on its rows.
    const QRect row = list->list()->visualRect(list->list()->model()->index(0, 0));
    const QPoint onRow = list->list()->viewport()->mapToGlobal(row.center());
    // popup() returns at once, unlike exec(), so the test goes on while the menu is open and waits
    // until it is visible before taking its picture.
    menu->popup(onRow);
    ASSERT_TRUE(TestSupport::waitUntil([&menu] { return menu->isVisible(); }));
    MenuPicture::placeAt(menu.get(), onRow);
    EXPECT_TRUE(MenuPicture::hasPickerLook(menu.get()));
    EXPECT_THAT(MenuPicture::markFaults(menu.get()), testing::IsEmpty());
    EXPECT_TRUE(MenuPicture::of(list->window(), { menu.get() })
                    .save(QStringLiteral(TALLWICK_PNG_DIR "/expense-list-context-menu.png")));
    menu->close();
    // Closing only hides the menu. The test still owns it, and its entries can be triggered
    // afterwards.
    actionNamed(menu.get(), QStringLiteral("togglePaid"))->trigger();
    EXPECT_EQ(e->paymentStatusRaw(), QStringLiteral("paid"));
    EXPECT_TRUE(e->paidDate().has_value());
    EXPECT_FALSE(view().hasChanges()) << "saved at once";
    settle();
    std::unique_ptr<QMenu> paidMenu(list->contextMenu(0));
    EXPECT_EQ(actionNamed(paidMenu.get(), QStringLiteral("togglePaid"))->text(), tr("Als offen markieren"));

    // A menu built before the expense was marked open elsewhere changes nothing.
    e->setPaymentStatusRaw(QStringLiteral("open"));
    e->setPaidDate(std::nullopt);
    ASSERT_SAVED(view());
    // paidMenu was built while the expense was paid, so its entry stands for marking it open. The
    // expense is open by now, and the click must not flip it back to paid.
    actionNamed(paidMenu.get(), QStringLiteral("togglePaid"))->trigger();
    EXPECT_EQ(e->paymentStatusRaw(), QStringLiteral("open"));
    // The same rule without a menu: true says that the expense was paid when the choice was
    // offered. It is open, the two disagree, and nothing changes.
    ExpenseListView::togglePaid(e, true);
    EXPECT_EQ(e->paymentStatusRaw(), QStringLiteral("open"));
}

TEST_F(ExpenseListViewTest, TrashSavesAtOnceAndAFailureRollsBack)
{
    Expense* kept = expense(QStringLiteral("Bleibt"), day(2026, 3, 2), 10);
    Expense* gone = expense(QStringLiteral("Weg"), day(2026, 3, 4), 10);
    ASSERT_SAVED(view());
    ExpenseListView* list = show();
    // Row 0 is "Weg", the later of the two. After it is gone, row 0 is "Bleibt", which the second
    // menu below is built for.
    std::unique_ptr<QMenu> menu(list->contextMenu(0));
    actionNamed(menu.get(), QStringLiteral("trash"))->trigger();
    EXPECT_TRUE(gone->trashedAt().has_value());
    EXPECT_FALSE(view().hasChanges());
    settle();
    EXPECT_EQ(sellers(list), QStringList { QStringLiteral("Bleibt") });

    // The store refuses: the change is rolled back, the alert says so, and the expense stays listed.
    {
        // A separate connection to the same database file puts the trigger in. The trigger is
        // stored in the file, so it stays in force after the connection is closed at the end of
        // this block. Moving to the trash updates the row and therefore runs into the ABORT.
        auto connection = SqliteConnection::open(storePath(), {});
        ASSERT_TRUE(connection.ok());
        ASSERT_TRUE(connection.value()
                        ->exec(QStringLiteral("CREATE TRIGGER refuse_expense_update BEFORE UPDATE ON \"Expense\" BEGIN "
                                              "SELECT RAISE(ABORT, 'gesperrt'); END"))
                        .ok());
    }
    menu.reset(list->contextMenu(0));
    actionNamed(menu.get(), QStringLiteral("trash"))->trigger();
    // The rollback has to reach the object in memory too: the trash date is gone again and the
    // context has nothing left to save.
    EXPECT_FALSE(kept->trashedAt().has_value());
    EXPECT_FALSE(view().hasChanges());
    ASSERT_TRUE(TestSupport::waitUntil([this] { return alerts.size() == 1; }));
    EXPECT_TRUE(alerts.first().startsWith(tr("Speichern fehlgeschlagen") + QLatin1Char('|')));
    // The reason in the middle of the message is left unchecked; only the title before it and the
    // closing sentence about the reverted change are fixed.
    EXPECT_TRUE(alerts.first().endsWith(QLatin1Char(' ') + tr("saveFailure.reverted"))) << qPrintable(alerts.first());
    ASSERT_TRUE(TestSupport::waitUntil([list] { return list->rows().rowCount() == 1; }));
    EXPECT_EQ(sellers(list), QStringList { QStringLiteral("Bleibt") });
}

// ---- Summary ---------------------------------------------------------------------------------------

TEST_F(ExpenseListViewTest, SummaryCountsSumsAndSharesItsPerRateSettingWithEveryWindow)
{
    Expense* one = expense(QStringLiteral("Eins"), day(2026, 3, 2), 100);
    one->markPaid(day(2026, 3, 3), std::nullopt);
    ASSERT_SAVED(view());
    ExpenseListView* list = show();
    ExpenseSummaryCard* card = list->summaryCard();
    EXPECT_EQ(card->countLabel()->text(), QStringLiteral("1 Beleg"));
    EXPECT_EQ(card->grossValue()->text(), euro(119.00));
    EXPECT_EQ(card->inputTaxValue()->text(), euro(19.00));
    // The only expense is paid, so nothing is open and the figure keeps the ordinary text colour.
    // It turns orange below as soon as an open amount exists.
    EXPECT_EQ(card->openValue()->text(), euro(0.00));
    EXPECT_EQ(card->openValue()->color(), DesignTokens::primary());
    EXPECT_TRUE(card->rateToggle()->isVisibleTo(card));
    EXPECT_FALSE(card->rateRows()->isVisibleTo(card));
    EXPECT_FALSE(card->unconvertedWarning()->isVisibleTo(card));

    expense(QStringLiteral("Zwei"), day(2026, 3, 4), 100, 0.07);
    Expense* foreign = expense(QStringLiteral("Drei"), day(2026, 3, 5), 100);
    foreign->setCurrencyCode(QStringLiteral("USD"));
    ASSERT_SAVED(view());
    ASSERT_TRUE(TestSupport::waitUntil([list] { return list->rows().rowCount() == 3; }));
    EXPECT_EQ(card->countLabel()->text(), QStringLiteral("3 Belege"));
    // The dollar expense is counted as a receipt but left out of the sums, as it has no value in
    // euros. With it the open amount would read 226.00 instead of 107.00, so the warning says that
    // one is missing.
    EXPECT_EQ(card->openValue()->text(), euro(107.00));
    EXPECT_EQ(card->openValue()->color(), DesignTokens::orange());
    ASSERT_TRUE(card->unconvertedWarning()->isVisibleTo(card));
    EXPECT_EQ(card->unconvertedWarning()->text(),
        LocalizedStrings::plural(QStringLiteral("expense.summary.unconverted %lld %@"), 1, { 1, QStringLiteral("EUR") }));

    // A second window's list follows the same setting, now and after a restart.
    ExpenseListView* second = show({}, { 420, 800 });
    card->rateToggle()->click();
    settle();
    EXPECT_TRUE(defaults().boolValue(QString::fromLatin1(ExpenseListView::showsTaxByRateKey)));
    for (ExpenseListView* shown : { list, second }) {
        ExpenseSummaryCard* c = shown->summaryCard();
        ASSERT_TRUE(c->rateRows()->isVisibleTo(c));
        // findChildren returns the labels in the order they were added, rate and amount in turn,
        // so the amounts are at 1 and 3. The 19 percent row shows 19.00 and not 38.00 because the
        // dollar expense stays out here as well.
        const QList<StyledLabel*> labels = c->rateRows()->findChildren<StyledLabel*>();
        QStringList texts;
        for (const StyledLabel* label : labels)
            texts << label->text();
        EXPECT_EQ(texts, (QStringList { VATRate::percentLabel(0.19, DocumentLanguage::interfaceLanguage()), euro(19.00), VATRate::percentLabel(0.07, DocumentLanguage::interfaceLanguage()), euro(7.00) }))
            << qPrintable(texts.join(u'|'));
        // The amounts end in one column at the card's trailing edge, under the count, wide or narrow.
        ASSERT_EQ(labels.size(), 4);
        // The labels may have different parents, so their own positions cannot be compared.
        // Mapping the right edge into the card gives all of them the same coordinates.
        const auto rightEdge = [c](const QWidget* label) { return label->mapTo(c, QPoint(label->width(), 0)).x(); };
        for (const StyledLabel* amount : { labels[1], labels[3] }) {
            EXPECT_EQ(rightEdge(amount), rightEdge(c->countLabel())) << qPrintable(amount->text()) << " at " << c->width();
            EXPECT_TRUE(amount->alignment() & Qt::AlignRight);
        }
    }
    // The figures stand side by side while they fit, and are stacked in a narrow card.
    EXPECT_TRUE(list->summaryCard()->figuresSideBySide());
    ExpenseSummaryCard narrowCard;
    ExpenseListSummary large;
    large.count = 2;
    large.totals = { 1234567.89, 234567.89, 1000000 };
    large.openGross = 1234567.89;
    narrowCard.setSummary(large, QStringLiteral("EUR"), false);
    // This card is in no layout that would size it, so the test asks for the height that belongs
    // to the width and sets both.
    narrowCard.resize(260, narrowCard.heightForWidth(260));
    narrowCard.show();
    settle();
    EXPECT_FALSE(narrowCard.figuresSideBySide());
    // Stacked means that one figure's box ends above the top of the next. The positions can be
    // compared directly because they are relative to a common parent.
    EXPECT_LT(narrowCard.grossValue()->parentWidget()->geometry().bottom(),
        narrowCard.openValue()->parentWidget()->geometry().top());
    narrowCard.resize(700, narrowCard.heightForWidth(700));
    settle();
    EXPECT_TRUE(narrowCard.figuresSideBySide());
    EXPECT_EQ(narrowCard.grossValue()->parentWidget()->geometry().top(), narrowCard.openValue()->parentWidget()->geometry().top());
    picture(list, QStringLiteral("expense-list-per-rate-small.png"));

    // Without input tax there is no per-rate section, whatever the setting holds.
    list->controller().setCategoryKey(QStringLiteral("__none__"));
    list->controller().setSearchText(QStringLiteral("Drei"));
    settle();
    EXPECT_FALSE(card->rateToggle()->isVisibleTo(card));
    EXPECT_FALSE(card->rateRows()->isVisibleTo(card));
}

TEST_F(ExpenseListViewTest, TheSummaryCardLooksTheSameAfterEveryRefresh)
{
    ExpenseSummaryCard card;
    ExpenseListSummary summary;
    summary.count = 3;
    summary.totals = { 326.00, 26.00, 300.00 };
    // The rates add up to the 26.00 in the totals. Each rate makes two labels, its percentage and
    // its amount, which gives the 4 and 2 counted below.
    summary.inputTaxByRate = { { 0.19, 19.00 }, { 0.07, 7.00 } };
    summary.openGross = 107.00;
    card.setSummary(summary, QStringLiteral("EUR"), true);
    card.resize(520, card.heightForWidth(520));
    card.show();
    settle();
    const QImage first = card.grab().toImage();
    ASSERT_TRUE(first.save(QStringLiteral(TALLWICK_PNG_DIR "/expense-summary-card-first.png")));

    // Other figures in between, and fewer rates: the rows of earlier refreshes go with them.
    ExpenseListSummary other = summary;
    other.inputTaxByRate = { { 0.07, 70.00 } };
    for (int refresh = 0; refresh < 4; ++refresh) {
        // Starts with one rate and alternates with two, so rows are both added and removed between
        // refreshes.
        card.setSummary(refresh % 2 ? summary : other, QStringLiteral("EUR"), true);
        settle();
    }
    // The loop ended on two rates. Going back to one shows that the surplus row is really gone and
    // not just covered.
    card.setSummary(other, QStringLiteral("EUR"), true);
    settle();
    EXPECT_EQ(card.rateRows()->findChildren<StyledLabel*>().size(), 2);
    card.setSummary(summary, QStringLiteral("EUR"), true);
    settle();
    const QImage again = card.grab().toImage();
    ASSERT_TRUE(again.save(QStringLiteral(TALLWICK_PNG_DIR "/expense-summary-card-refreshed.png")));
    EXPECT_EQ(card.rateRows()->findChildren<StyledLabel*>().size(), 4);
    // Compared pixel by pixel: a label left behind by an earlier refresh, or a row that moved,
    // would show here even if the number of labels were right.
    EXPECT_EQ(again, first) << "the card shows more than the rows of its last refresh";

    summary.count = 100000;
    card.setSummary(summary, QStringLiteral("EUR"), true);
    EXPECT_EQ(card.countLabel()->text(), QStringLiteral("100.000 Belege"));
}

// ---- Empty states and banners ------------------------------------------------------------------------

TEST_F(ExpenseListViewTest, WithoutAnyExpenseTheInvitationWithItsButtonsAndTheCountrysLockNote)
{
    // Written in lower case on purpose of the check: the country must still be recognised as
    // Austria.
    main->setCountry(QStringLiteral("at"));
    ASSERT_SAVED(view());
    ExpenseListView* list = show();
    ExpenseEmptyState* empty = list->emptyState();
    ASSERT_EQ(list->shownContent(), empty);
    EXPECT_FALSE(list->summaryCard()->isVisible());
    EXPECT_EQ(empty->lockNote()->message()->text(), ExpenseLockTexts::lockNoteMessage(CompanyCountry::austria));
    ASSERT_NE(empty->filesButton(), nullptr);
    ASSERT_NE(empty->photosButton(), nullptr);
    ASSERT_NE(empty->manualButton(), nullptr);
    EXPECT_FALSE(empty->isCompact());
    // Clicked in another order than the buttons are fetched above, so two handlers connected the
    // wrong way round would show in the recorded order.
    empty->photosButton()->click();
    empty->manualButton()->click();
    empty->filesButton()->click();
    EXPECT_EQ(calls, (QStringList { QStringLiteral("photos"), QStringLiteral("manual"), QStringLiteral("files") }));
    // No scanner among the buttons.
    EXPECT_EQ(empty->findChildren<ModernActionButton*>().size(), 3);
    picture(list, QStringLiteral("expense-list-empty.png"));

    // A narrow window: the smaller symbol and margins.
    windows.back()->resize(420, 800);
    settle();
    EXPECT_TRUE(empty->isCompact());
    picture(list, QStringLiteral("expense-list-empty-narrow.png"));

    // A country the system does not know counts as Germany.
    main->setCountry(QStringLiteral("XX"));
    ASSERT_SAVED(view());
    ExpenseListView* unknown = show();
    EXPECT_EQ(unknown->emptyState()->lockNote()->message()->text(), ExpenseLockTexts::lockNoteMessage(CompanyCountry::germany));
}

TEST_F(ExpenseListViewTest, WithoutTheCaptureFlowNothingOffersIt)
{
    // No handler is set at all. The buttons of the empty state are then not even created, while
    // the capture button exists and is hidden.
    ExpenseListView* list = show({}, { 1100, 760 }, {}, false);
    EXPECT_FALSE(list->captureButton()->isVisibleTo(list));
    EXPECT_EQ(list->emptyState()->filesButton(), nullptr);
    EXPECT_EQ(list->emptyState()->manualButton(), nullptr);
    expense(QStringLiteral("Eins"), day(2026, 3, 2), 10);
    ASSERT_SAVED(view());
    ASSERT_TRUE(TestSupport::waitUntil([list] { return list->rows().rowCount() == 1; }));
    std::unique_ptr<QMenu> menu(list->contextMenu(0));
    EXPECT_EQ(actionNamed(menu.get(), QStringLiteral("duplicate")), nullptr);
}

TEST_F(ExpenseListViewTest, TheReviewBannerCountsEveryExpenseToReviewAlsoFilteredOnes)
{
    Expense* waiting = expense(QStringLiteral("Importiert"), day(2026, 3, 2), 10);
    waiting->setReviewedAt(std::nullopt);
    Expense* second = expense(QStringLiteral("Auch importiert"), day(2026, 3, 3), 10);
    second->setReviewedAt(std::nullopt);
    second->setCreatedAt(waiting->createdAt().addingSeconds(5));
    expense(QStringLiteral("Geprüft"), day(2026, 3, 4), 10);
    ASSERT_SAVED(view());
    ExpenseListView* list = show();
    EXPECT_TRUE(list->bannerArea()->isVisibleTo(list));
    EXPECT_EQ(list->reviewBanner()->title()->text(), ExpenseHintTexts::reviewBannerTitle(2));
    EXPECT_TRUE(list->statusChip(ExpenseStatusFilter::toReview)->isVisibleTo(list));

    // The search matches only the reviewed expense. The banner keeps counting both waiting ones,
    // but the chip counts within the search, gets 0 and is hidden.
    list->controller().setSearchText(QStringLiteral("Geprüft"));
    settle();
    EXPECT_EQ(list->reviewBanner()->title()->text(), ExpenseHintTexts::reviewBannerTitle(2));
    EXPECT_FALSE(list->statusChip(ExpenseStatusFilter::toReview)->isVisibleTo(list));
    ASSERT_NE(list->reviewBanner()->reviewButton(), nullptr);
    list->reviewBanner()->reviewButton()->click();
    // The queue handed over holds both waiting expenses although neither is listed at the moment.
    EXPECT_EQ(calls, QStringList { QStringLiteral("review 2") });

    waiting->setReviewedAt(Date::now());
    second->setReviewedAt(Date::now());
    ASSERT_SAVED(view());
    settle();
    // With nothing to review and no storage banner supplied, the whole area goes and not just the
    // banner in it.
    EXPECT_FALSE(list->bannerArea()->isVisibleTo(list));
}

TEST_F(ExpenseListViewTest, TheCaptureMenuAndTheStorageBanner)
{
    ExpenseListView::Handlers handlers;
    // The handler builds the banner as a child of the widget it is given, which therefore deletes
    // it. show() fills in the remaining handlers, so the capture menu is complete.
    handlers.storageBanner = [](QWidget* parent) {
        auto* banner = new QLabel(QStringLiteral("Speicher voll"), parent);
        banner->setObjectName(QStringLiteral("storageBanner"));
        return banner;
    };
    ExpenseListView* list = show({}, { 1100, 760 }, std::move(handlers));
    EXPECT_TRUE(list->bannerArea()->isVisibleTo(list));
    EXPECT_FALSE(list->reviewBanner()->isVisibleTo(list));
    QToolButton* capture = list->captureButton();
    EXPECT_EQ(capture->text(), tr("Beleg erfassen"));
    ASSERT_NE(capture->menu(), nullptr);
    QStringList entries;
    for (QAction* action : capture->menu()->actions()) {
        if (!action->isSeparator())
            entries << action->objectName();
    }
    EXPECT_EQ(entries, (QStringList { QStringLiteral("files"), QStringLiteral("photos"), QStringLiteral("manual") }));
    QMenu* menu = capture->menu();
    // Drawn as the pickers' pop-ups, not in the platform's own look.
    QMenu pickerLook;
    MenuPickerBox::applyMenuStyle(&pickerLook);
    // This compares the style objects themselves, not their looks, so the helper has to give every
    // menu the same instance.
    EXPECT_EQ(menu->style(), pickerLook.style());
    // Opened under the button, its trailing edge at the button's as a menu at the window's edge opens.
    const QPoint under = capture->mapToGlobal(QPoint(capture->width(), capture->height()));
    menu->popup(under);
    ASSERT_TRUE(TestSupport::waitUntil([menu] { return menu->isVisible(); }));
    // Moved only once it is visible, when its width is settled: shifted left by that width, its
    // right edge meets the button's.
    MenuPicture::placeAt(menu, under - QPoint(menu->width(), 0));
    EXPECT_TRUE(MenuPicture::of(list->window(), { menu }).save(QStringLiteral(TALLWICK_PNG_DIR "/expense-capture-menu.png")));
    menu->close();
    actionNamed(capture->menu(), QStringLiteral("files"))->trigger();
    actionNamed(capture->menu(), QStringLiteral("manual"))->trigger();
    EXPECT_EQ(calls, (QStringList { QStringLiteral("files"), QStringLiteral("manual") }));
}

// ---- Rows ------------------------------------------------------------------------------------------

TEST_F(ExpenseListViewTest, MetaTextNumberAndCategory)
{
    Expense* e = expense(QStringLiteral("Lieferant"), day(2026, 3, 2), 10);
    e->setSupplierInvoiceNumber(QStringLiteral("R-1"));
    e->setCategoryKey(QStringLiteral("software"));
    const QString software = ExpenseCategory(ExpenseCategory::software).localizedName();
    EXPECT_EQ(ExpenseRowCardContent::metaText(*e), QStringLiteral("R-1 · ") + software);
    e->setSupplierInvoiceNumber(std::nullopt);
    EXPECT_EQ(ExpenseRowCardContent::metaText(*e), software);
    // With no supplier number, the internal number takes its place in front of the category.
    // Without either number and without a category, a fixed text stands in, so the line is never
    // blank.
    e->setInternalNumber(QStringLiteral("A-7"));
    EXPECT_EQ(ExpenseRowCardContent::metaText(*e), QStringLiteral("A-7 · ") + software);
    e->setInternalNumber(std::nullopt);
    e->setCategoryKey(std::nullopt);
    EXPECT_EQ(ExpenseRowCardContent::metaText(*e), tr("Ohne Nummer"));
    const std::optional<ExpenseRowCardContent> card = ExpenseRowCardContent::of(*e, Date::now(), QStringLiteral("EUR"));
    ASSERT_TRUE(card);
    // The symbol for an expense without a category.
    EXPECT_EQ(card->categorySymbol, QStringLiteral("doc.text"));
    EXPECT_EQ(card->date, QStringLiteral("02.03.2026"));
    e->setDueDate(day(2026, 3, 10));
    // The day to judge by is passed in, so the result does not depend on the clock: due on 10
    // March and seen on 20 March, the expense is overdue, and the text names the due date.
    const std::optional<ExpenseRowCardContent> overdue = ExpenseRowCardContent::of(*e, day(2026, 3, 20), QStringLiteral("EUR"));
    ASSERT_TRUE(overdue);
    EXPECT_EQ(overdue->state.kind(), ExpensePaymentState::Case::overdue);
    EXPECT_EQ(overdue->stateText, LocalizedStrings::format(QStringLiteral("expense.state.overdueSince %@"), { QStringLiteral("10.03.2026") }));
    view().deleteObject(e);
    // A deleted expense yields no content at all, even before the deletion is saved, so callers
    // have to check the result before using it.
    EXPECT_FALSE(ExpenseRowCardContent::of(*e, Date::now(), QStringLiteral("EUR")));
}

TEST_F(ExpenseListViewTest, ARowOpensTheDetailOverTheList)
{
    expense(QStringLiteral("Lieferant"), day(2026, 3, 2), 10);
    ASSERT_SAVED(view());
    ExpenseListView::Handlers handlers;
    // Receives the function the list hands to the detail for leaving it. The handler refers to
    // this local variable, so a row may be opened only while the test is running.
    std::function<void()> close;
    handlers.expenseDetail = [&close](Expense& e, std::function<void()> leave) -> QWidget* {
        close = std::move(leave);
        return new QLabel(e.sellerName().value_or(QString()));
    };
    ExpenseListView* list = show({}, { 1100, 760 }, std::move(handlers));
    list->openRow(0);
    ASSERT_NE(list->pushedScreen(), nullptr);
    // The cast holds because the handler above returns a QLabel and nothing else.
    EXPECT_EQ(static_cast<QLabel*>(list->pushedScreen())->text(), QStringLiteral("Lieferant"));
    ASSERT_TRUE(close);
    close();
    // Leaving takes effect within the call; no event has to be processed first.
    EXPECT_EQ(list->pushedScreen(), nullptr);
}

TEST_F(ExpenseListViewTest, CardsFollowTheWidthAndTheTextSize)
{
    expense(QStringLiteral("Lieferant"), day(2026, 3, 2), 10);
    ASSERT_SAVED(view());
    ExpenseListView* list = show();
    // A plain model index is good only while the rows stay as they are. Only the width and the
    // text size change here, so it can be used throughout.
    const QModelIndex first = list->rows().index(0);
    const int wide = list->list()->visualRect(first).height();
    // A window made narrow takes the narrow cards, taller for their chip lines.
    windows.back()->resize(420, 760);
    settle();
    EXPECT_TRUE(list->delegate().isCompact());
    const int narrow = list->list()->visualRect(first).height();
    EXPECT_GT(narrow, wide);
    // The factor is shared by the whole application, so it is set back to 1.0 below, before the
    // comparisons. Otherwise later tests would measure with larger text. The last line also proves
    // that the cards shrink back to their earlier height.
    AppFontScale::shared().setFactor(1.3);
    settle();
    const int larger = list->list()->visualRect(first).height();
    AppFontScale::shared().setFactor(1.0);
    settle();
    EXPECT_GT(larger, narrow);
    EXPECT_EQ(list->list()->visualRect(first).height(), narrow);
}

TEST_F(ExpenseListViewTest, PicturesOfThirtyExpensesWideNarrowAndTall)
{
    fillThirty();
    ExpenseListView* wide = show();
    EXPECT_FALSE(wide->delegate().isCompact());
    picture(wide, QStringLiteral("expense-list-wide.png"));
    ExpenseListView* narrow = show({}, { 420, 820 });
    EXPECT_TRUE(narrow->delegate().isCompact());
    picture(narrow, QStringLiteral("expense-list-narrow.png"));
    // The click is made in the narrow window, and the tall one opened afterwards must come up with
    // its rate rows already showing, since it reads the shared setting.
    narrow->summaryCard()->rateToggle()->click();
    ExpenseListView* tall = show({}, { 1100, 1400 });
    ASSERT_TRUE(tall->summaryCard()->rateRows()->isVisibleTo(tall));
    picture(tall, QStringLiteral("expense-list-per-rate-tall.png"));
    ExpenseListView* minimum = show({}, { 360, 560 });
    picture(minimum, QStringLiteral("expense-list-minimum.png"));
    ExpenseListFilter none;
    // The search is already part of the filter at construction. Thirty expenses exist, so the list
    // shows the state for no matches and not the invitation.
    none.searchText = QStringLiteral("Kein Treffer");
    ExpenseListView* noMatch = show(none);
    EXPECT_EQ(noMatch->shownContent(), noMatch->noMatchState());
    picture(noMatch, QStringLiteral("expense-list-no-match.png"));
}
