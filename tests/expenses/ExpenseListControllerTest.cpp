// The state behind the expense list: what it takes in place after a change of an expense agrees with a
// list opened afresh, whatever changed and whatever filter and search are set; and its trash action.
#include "expenses/ExpenseListController.h"

#include "model/AdditionalCompany.h"
#include "model/CompanyProfile.h"
#include "model/Expense.h"
#include "store/BackgroundReading.h"
#include "store/ObjectContext.h"
#include "store/SaveFailure.h"

#include "StoreTestSupport.h"
#include "EventLoopPasses.h"
#include "TestSupport.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <random>

namespace {

// Fixture for a list watched over a context. It gives a main company whose expenses are listed,
// another one to move expenses to, and two yardsticks: fresh() asks a newly opened controller,
// complete() bypasses the controller and evaluates an index directly. A list opened on more than
// one page is incomplete at first, so fresh() suits the small sets and complete() the large ones.
class ExpenseListControllerTest : public StoreTest
{
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        // The presenter holds this fixture, so TearDown has to take it away again before the
        // fixture is gone.
        setSaveFailureAlertPresenter([this](const QString& title, const QString&) { alerts << title; });
        main = view().insert<CompanyProfile>();
        main->setCountry(QStringLiteral("DE"));
        other = view().insert<AdditionalCompany>();
        other->setCountry(QStringLiteral("DE"));
        ASSERT_SAVED(view());
    }
    void TearDown() override
    {
        setSaveFailureAlertPresenter({});
        StoreTest::TearDown();
    }

    // The values follow from i alone, which lets a test know what it gets. Odd numbers are the
    // Müller ones and overdue, even ones are Schmidt and due in five days; multiples of three stay
    // unreviewed.
    Expense* expense(int i)
    {
        Expense* e = Expense::create(QStringLiteral("pdf"), main, view());
        e->setSellerName(i % 2 ? QStringLiteral("Müller Bürobedarf") : QStringLiteral("Schmidt Telekom"));
        // The minus binds before the remainder, so the offset runs from 0 to -399 days: i = 60
        // gives -420 % 400 = -20. Below i = 400 no two expenses share a day.
        e->setInvoiceDate(Date::now().addingDays(-(i * 7) % 400));
        e->setSupplierInvoiceNumber(QStringLiteral("R-%1").arg(i));
        e->setPaymentStatusRaw(QStringLiteral("open"));
        if (i % 3)
            e->setReviewedAt(Date::now());
        e->setDueDate(Date::now().addingDays(i % 2 ? -3 : 5));
        // Multiples of four carry 7 %, the others 19 %: i = 4 has net 14 and tax 0.98. EXPECT is
        // used because an ASSERT cannot leave a function that returns a value.
        EXPECT_TRUE(e->applyVATLines({ ExpenseVATLine(i % 4 ? 0.19 : 0.07, 10.0 + i, (10.0 + i) * (i % 4 ? 0.19 : 0.07)) }).ok());
        return e;
    }

    // Lets a list take in what changed, which happens on the event loop and not in the setter.
    // Several passes are made so that work queued by one of them still runs in the next.
    static void turn()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // What a list opened now shows for the filter.
    ExpenseListIndex::Evaluation fresh(const ExpenseListFilter& filter, bool splitByRate)
    {
        // The controller ends with this call, so its evaluation goes out by value. The expenses it
        // points to belong to view() and outlive it.
        ExpenseListController opened(view(), CompanyScope::main(), filter, QStringLiteral("EUR"), splitByRate);
        return opened.evaluation();
    }

    // What every expense of the list gives for the filter, prepared here from this context at once.
    ExpenseListIndex::Evaluation complete(const ExpenseListFilter& filter, bool splitByRate)
    {
        FetchRequest request = Expense::fetchRequest();
        // Trashed expenses are left out unless they are locked: a locked one stays in the list
        // even with a trash date.
        request.predicate = CompanyScope::main().predicate(QStringLiteral("companyID"),
            Predicate::either({ Predicate::equal(QStringLiteral("trashedAt"), QVariant()),
                Predicate::notEqual(QStringLiteral("lockedAt"), QVariant()) }));
        // Newest invoice date first, and for equal dates the latest created first. The comparison
        // of shown is sensitive to order, so this must match the order of the list.
        request.sortDescriptors = { { QStringLiteral("invoiceDate"), false }, { QStringLiteral("createdAt"), false } };
        ExpenseListIndex index;
        index.prepare(view().fetch<Expense>(request).value(), QStringLiteral("EUR"), splitByRate);
        return index.evaluate(filter, Date::now());
    }

    // The rows are compared as pointers and in order, so both sides must come from the same
    // context. EXPECT lets one failure report which of the four parts differ.
    static void expectSame(const ExpenseListIndex::Evaluation& actual, const ExpenseListIndex::Evaluation& expected)
    {
        EXPECT_EQ(actual.shown, expected.shown);
        EXPECT_EQ(actual.statusCounts, expected.statusCounts);
        EXPECT_EQ(actual.summary, expected.summary);
        EXPECT_EQ(actual.reviewQueue, expected.reviewQueue);
    }

    // More expenses than the list prepares at once, saved.
    QList<Expense*> manyExpenses()
    {
        QList<Expense*> expenses;
        // The 150 beyond the first page are what forces a reading in the background; with a page
        // or less a list would be complete at once.
        for (int i = 0; i < ExpenseListController::firstPageSize + 150; ++i)
            expenses << expense(i);
        EXPECT_TRUE(view().saveIfChanged().ok());
        return expenses;
    }

    CompanyProfile* main = nullptr;
    AdditionalCompany* other = nullptr;
    // Titles of the save failures presented so far; a test whose saves should succeed checks that
    // it is empty.
    QStringList alerts;
};

} // namespace

// One list lives through 120 random changes, while a second is opened after each change and must
// show the same. An error in taking over a change therefore appears in the round that caused it,
// or in a later one whose filter reveals it.
TEST_F(ExpenseListControllerTest, ChangesTakenInPlaceAgreeWithAListOpenedAfresh)
{
    QList<Expense*> expenses;
    for (int i = 0; i < 40; ++i)
        expenses << expense(i);
    ASSERT_SAVED(view());
    // Opened without the split by rate, which is switched on and off on the way.
    ExpenseListController list(view(), CompanyScope::main(), {}, QStringLiteral("EUR"), false);
    // A fixed seed, with remainders taken by hand, draws the same numbers in each run, so a
    // failing round can be repeated.
    std::mt19937 random(68);
    const QList<ExpenseListFilter> filters = [] {
        QList<ExpenseListFilter> all { {} };
        ExpenseListFilter open;
        open.status = ExpenseStatusFilter::open;
        all << open;
        ExpenseListFilter search;
        search.searchText = QStringLiteral("müller");
        all << search;
        ExpenseListFilter noted;
        // The search finds parts of a text: "Notiz 1" also finds the notes of rounds 12 and 104,
        // but not "Notiz 21". Together with the status it tests both conditions at once.
        noted.searchText = QStringLiteral("Notiz 1");
        noted.status = ExpenseStatusFilter::toReview;
        all << noted;
        ExpenseListFilter category;
        category.categoryKey = QStringLiteral("software");
        category.period = ExpensePeriod::thisYear;
        all << category;
        return all;
    }();
    // Saving goes by 4, the filters by 5 and the split by 7. These share no factor, so their
    // combinations shift from round to round.
    for (int round = 0; round < 120; ++round) {
        Expense* e = expenses.at(int(random() % expenses.size()));
        // A locked expense keeps its lock and its place outside the trash; its payment and notes may change.
        switch (random() % (e->isLocked() ? 3 : 10)) {
        // An expense with a lock draws 0 to 2 and so stays within payment and notes; the others
        // draw 0 to 9, where 9 falls to the default.
        case 0:
            e->markPaid(Date::now(), std::nullopt);
            break;
        case 1:
            e->setPaymentStatusRaw(QStringLiteral("open"));
            break;
        case 2:
            e->setNotes(QStringLiteral("Notiz %1").arg(round));
            break;
        case 3:
            e->setCategoryKey(round % 2 ? QStringLiteral("software") : QStringLiteral("office"));
            break;
        case 4:
            e->setReviewedAt(round % 2 ? std::optional<Date>(Date::now()) : std::nullopt);
            break;
        // Rounds divisible by three take the expense out of the trash, so rows come back as well
        // as leave.
        case 5:
            e->setTrashedAt(round % 3 ? std::optional<Date>(Date::now()) : std::nullopt);
            break;
        // Locking an expense that lies in the trash brings it back into the list, since locked
        // ones are shown despite their trash date.
        case 6:
            e->setLockedAt(Date::now());
            break;
        case 7:
            // The cast stands before the minus because random() is unsigned. The new date can move
            // the row within the order and into or out of this year.
            e->setInvoiceDate(Date::now().addingDays(-int(random() % 500)));
            break;
        // A moved expense stays in `expenses`, so later rounds go on changing something the list
        // must no longer show. The new ones can be drawn from then on too.
        case 8:
            // Moved to another company, or a new expense.
            if (round % 2)
                e->setCompanyID(other->id());
            else
                expenses << expense(100 + round);
            break;
        default:
            e->setSellerName(QStringLiteral("Neuer Name %1").arg(round));
            break;
        }
        // Three rounds out of four are compared with their changes unsaved, so the list has to
        // follow the context and not just the store.
        if (round % 4 == 0)
            ASSERT_SAVED(view());
        // The changes must have reached the list before it is read; the new filter is then applied
        // to a state already brought up to date.
        turn();
        const ExpenseListFilter& filter = filters.at(round % filters.size());
        list.setFilter(filter);
        // Switches in rounds 3, 10, 17 and so on: split from round 3 to 9, not split from 10 to
        // 16.
        if (round % 7 == 3)
            list.setSplitByRate(!list.splitsByRate());
        const ExpenseListIndex::Evaluation expected = fresh(filter, list.splitsByRate());
        const ExpenseListIndex::Evaluation& actual = list.evaluation();
        // ASSERT ends the test at the first round that differs, as the later ones would build on
        // the same wrong state.
        ASSERT_EQ(actual.shown, expected.shown) << "round " << round;
        ASSERT_EQ(actual.statusCounts, expected.statusCounts) << "round " << round;
        ASSERT_EQ(actual.summary, expected.summary) << "round " << round;
        ASSERT_EQ(actual.reviewQueue, expected.reviewQueue) << "round " << round;
    }
}

TEST_F(ExpenseListControllerTest, DeletedExpensesLeaveAndStatusTapsToggle)
{
    Expense* first = expense(1);
    Expense* second = expense(2);
    ASSERT_SAVED(view());
    ExpenseListController list(view(), CompanyScope::main(), {}, QStringLiteral("EUR"), false);
    int changes = 0;
    // Connected after the list was opened, so signals from the opening are not counted.
    QObject::connect(&list, &ExpenseListController::changed, [&changes] { ++changes; });
    ASSERT_EQ(list.evaluation().shown.size(), 2);
    // The deletion is not saved: the row has to leave on the deletion in the context alone.
    view().deleteObject(first);
    turn();
    EXPECT_EQ(list.evaluation().shown, QList<Expense*> { second });
    EXPECT_TRUE(list.hasAnyExpense());
    // How many signals one change causes is left open; at least one must come.
    EXPECT_GE(changes, 1);

    // The remaining expense is due in five days, so the count is 0. The chip shows all the same
    // while its status is selected, and goes once a second tap returns to all.
    list.selectStatus(ExpenseStatusFilter::overdue);
    EXPECT_EQ(list.filter().status, ExpenseStatusFilter::overdue);
    EXPECT_TRUE(list.showsStatusChip(ExpenseStatusFilter::overdue));
    EXPECT_EQ(list.statusCount(ExpenseStatusFilter::overdue), 0);
    list.selectStatus(ExpenseStatusFilter::overdue);
    EXPECT_EQ(list.filter().status, ExpenseStatusFilter::all);
    EXPECT_FALSE(list.showsStatusChip(ExpenseStatusFilter::overdue));

    view().deleteObject(second);
    turn();
    EXPECT_FALSE(list.hasAnyExpense());
}

TEST_F(ExpenseListControllerTest, TrashLeavesLockedExpensesAlone)
{
    Expense* locked = expense(1);
    locked->setLockedAt(Date::now());
    Expense* plain = expense(2);
    ASSERT_SAVED(view());
    ExpenseListController list(view(), CompanyScope::main(), {}, QStringLiteral("EUR"), false);
    // Locked or null, the refusal is a plain false: nothing is changed and, as the end of the test
    // checks, no alert is raised.
    EXPECT_FALSE(list.moveToTrash(locked));
    EXPECT_FALSE(locked->trashedAt().has_value());
    EXPECT_FALSE(list.moveToTrash(nullptr));
    EXPECT_TRUE(list.moveToTrash(plain));
    EXPECT_TRUE(plain->trashedAt().has_value());
    // The action saves by itself; the caller has nothing left to save.
    EXPECT_FALSE(view().hasChanges());
    turn();
    EXPECT_EQ(list.evaluation().shown, QList<Expense*> { locked });
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(ExpenseListControllerTest, AListOfManyShowsItsNewestAtOnceAndAllOnceReadInTheBackground)
{
    manyExpenses();
    ExpenseListFilter open;
    open.status = ExpenseStatusFilter::open;
    // Both ways of opening are tested, and each pass later switches to the other way while the
    // list is open.
    for (const bool split : { false, true }) {
        ExpenseListController list(view(), CompanyScope::main(), open, QStringLiteral("EUR"), split);
        ASSERT_FALSE(list.isComplete());
        // The newest, in the list's order, before anything else is read.
        const QList<Expense*> newest = complete({}, split).shown.first(ExpenseListController::firstPageSize);
        // The page is cut from the unfiltered list first and filtered by status afterwards, so a
        // filtered first page may hold fewer rows than firstPageSize.
        QList<Expense*> expectedFirst;
        for (Expense* e : newest) {
            if (e->paymentStatusRaw() != QLatin1String("paid"))
                expectedFirst << e;
        }
        EXPECT_EQ(list.evaluation().shown, expectedFirst);
        EXPECT_TRUE(list.hasAnyExpense());

        ASSERT_TRUE(TestSupport::waitUntil([&] { return list.isComplete(); }));
        EXPECT_TRUE(list.isComplete());
        expectSame(list.evaluation(), complete(open, split));
        // The background objects are never what the list hands out: every row is this context's.
        for (Expense* e : list.evaluation().shown)
            ASSERT_EQ(e->managedObjectContext(), &view());
        // Setting the text leaves the status in force, so the expectation combines the open filter
        // with the search.
        list.setSearchText(QStringLiteral("müller"));
        ExpenseListFilter searched = open;
        searched.searchText = QStringLiteral("müller");
        expectSame(list.evaluation(), complete(searched, split));
        // The split switched on a list of many is read with the expenses, and the summary follows.
        list.setSplitByRate(!split);
        // The switch makes the list incomplete again until the lines are read, hence the second
        // wait.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return list.isComplete(); }));
        EXPECT_EQ(list.splitsByRate(), !split);
        expectSame(list.evaluation(), complete(searched, !split));
    }
}

TEST_F(ExpenseListControllerTest, ChangesMadeWhileTheListIsReadAreNotLostWhenTheReadingArrives)
{
    QList<Expense*> expenses = manyExpenses();
    // The oldest are the ones the background reading brings.
    std::sort(expenses.begin(), expenses.end(), [](Expense* a, Expense* b) { return a->invoiceDate() < b->invoiceDate(); });
    ExpenseListController list(view(), CompanyScope::main(), {}, QStringLiteral("EUR"), false);
    ASSERT_FALSE(list.isComplete());
    // Saved while the reading may already have passed them, and one change left unsaved.
    expenses[0]->markPaid(Date::now(), std::nullopt);
    expenses[1]->setSellerName(QStringLiteral("Zwischendurch umbenannt"));
    expenses[2]->setTrashedAt(Date::now());
    // From here expenses[3] is deleted and must not be used any more; the test goes on with its
    // neighbours.
    view().deleteObject(expenses[3]);
    ASSERT_SAVED(view());
    // Set after the save, so the store does not have it. A reading in the background cannot bring
    // this note, and the list must not overwrite it with the stored state.
    expenses[4]->setNotes(QStringLiteral("ungespeicherte Notiz"));
    turn();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return list.isComplete(); }));
    expectSame(list.evaluation(), complete({}, false));
    // Searching checks the text prepared for the row too, which could still be the old one
    // although the row itself is right.
    list.setSearchText(QStringLiteral("zwischendurch"));
    EXPECT_EQ(list.evaluation().shown, QList<Expense*> { expenses[1] });
    list.setSearchText(QStringLiteral("ungespeicherte"));
    EXPECT_EQ(list.evaluation().shown, QList<Expense*> { expenses[4] });
}

TEST_F(ExpenseListControllerTest, AReloadOfACompleteListKeepsShowingAllUntilTheNewReadingArrives)
{
    manyExpenses();
    ExpenseListController list(view(), CompanyScope::main(), {}, QStringLiteral("EUR"), false);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return list.isComplete(); }));
    const qsizetype all = list.evaluation().shown.size();
    // A new expense is placed by a new reading; meanwhile the list does not shrink to its newest.
    Expense* added = expense(1000);
    // The new expense is dated -7000 % 400 = -200 days from today, so it belongs between existing
    // rows and not at an end.
    ASSERT_SAVED(view());
    turn();
    // At least as many, not exactly as many: the new reading may or may not have arrived by now.
    EXPECT_GE(list.evaluation().shown.size(), all);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return list.isComplete(); }));
    EXPECT_EQ(list.evaluation().shown.size(), all + 1);
    EXPECT_TRUE(list.evaluation().shown.contains(added));
    expectSame(list.evaluation(), complete({}, false));
}

// The reading of many expenses takes its place a slice per turn; what happens between the slices
// (changes saved and unsaved, a search typed) is in the list once it is complete.
TEST_F(ExpenseListControllerTest, ChangesAndASearchBetweenTheSlicesOfTheReadingAreInTheCompleteList)
{
    QList<Expense*> saved = manyExpenses();
    // The oldest are the ones only the reading brings.
    std::sort(saved.begin(), saved.end(), [](Expense* a, Expense* b) { return a->invoiceDate() < b->invoiceDate(); });
    // The ids are taken before the context is reset, because the object pointers in `saved` are of
    // no use afterwards.
    const QList<ObjectID> oldest = BackgroundReading::idsOf(saved.first(8));
    // The window's context holds none of the expenses, so that the binding makes their objects here.
    view().reset();
    // With no time allowed per slice the binding spreads over many turns, which opens the gap this
    // test needs. The setting is static and outlasts the list, so it is set back further down.
    BackgroundReading::setBindingSliceNs(0);
    ExpenseListController list(view(), CompanyScope::main(), {}, QStringLiteral("EUR"), false);
    ASSERT_FALSE(list.isComplete());
    // Counted after the opening, when the first page has its objects; a higher count later means
    // that a slice of the reading was bound.
    const qsizetype newestBound = view().registeredObjectCount();
    // Until the first slice of the reading was bound, and no further.
    TestSupport::turnUntil([&] { return view().registeredObjectCount() > newestBound || list.isComplete(); });
    ASSERT_FALSE(list.isComplete()) << "the reading was bound in one turn";
    // Looks the object up by id in the window's context at each call. The cast is unchecked and
    // holds because the ids were taken from expenses.
    auto old = [&](int i) { return static_cast<Expense*>(view().objectWithID(oldest.at(i))); };
    old(0)->markPaid(Date::now(), std::nullopt);
    old(1)->setSellerName(QStringLiteral("Zwischendurch umbenannt"));
    old(2)->setTrashedAt(Date::now());
    view().deleteObject(old(3));
    ASSERT_SAVED(view());
    // This one stays unsaved, the changes before it are in the store: both kinds meet slices that
    // were read before them.
    old(4)->setNotes(QStringLiteral("zwischendurch ungespeichert"));
    list.setSearchText(QStringLiteral("zwischendurch"));
    // The result is kept instead of asserted at once, so that the slice time is back at 4 ms
    // before the assertion can end the test.
    const bool completed = TestSupport::waitUntil([&] { return list.isComplete(); });
    BackgroundReading::setBindingSliceNs(4'000'000);
    ASSERT_TRUE(completed);
    const QList<Expense*>& found = list.evaluation().shown;
    // Just the renamed expense and the one with the unsaved note contain the word. Their order is
    // covered by the comparison that follows.
    EXPECT_TRUE(found.size() == 2 && found.contains(old(1)) && found.contains(old(4)));
    expectSame(list.evaluation(), complete(list.filter(), false));
    // Clearing the search shows the rows it had hidden, among them those changed or bound while it
    // was set.
    list.setSearchText(QString());
    expectSame(list.evaluation(), complete({}, false));
    for (const Expense* e : list.evaluation().shown)
        ASSERT_EQ(e->managedObjectContext(), &view());
}

TEST_F(ExpenseListControllerTest, AListClosedWhileItsReadingIsBoundLeavesTheContextWhole)
{
    manyExpenses();
    view().reset();
    BackgroundReading::setBindingSliceNs(0);
    {
        ExpenseListController list(view(), CompanyScope::main(), {}, QStringLiteral("EUR"), false);
        // Marks the state after the first page, so that the list can be closed when some, but not
        // all, of the rest is bound.
        const qsizetype newestBound = view().registeredObjectCount();
        // One pass of the event loop at a time, each waiting for the next event.
        TestSupport::turnUntil([&] { return view().registeredObjectCount() > newestBound || list.isComplete(); });
        ASSERT_FALSE(list.isComplete()) << "the reading was bound in one turn";
    }
    // What the closed list left queued runs into nothing; a list opened again reads all.
    TestSupport::deliverQueued(20);
    BackgroundReading::setBindingSliceNs(4'000'000);
    // Opened on the same context, which now holds part of the expenses from the closed list; these
    // must neither be missing nor appear twice.
    ExpenseListController again(view(), CompanyScope::main(), {}, QStringLiteral("EUR"), false);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return again.isComplete(); }));
    expectSame(again.evaluation(), complete({}, false));
}

TEST_F(ExpenseListControllerTest, ASearchClearedAfterAChangeShowsWhatAListOpenedAfreshShows)
{
    QList<Expense*> expenses;
    for (int i = 0; i < 30; ++i)
        expenses << expense(i);
    ASSERT_SAVED(view());
    ExpenseListFilter open;
    open.status = ExpenseStatusFilter::open;
    ExpenseListFilter thisYear;
    thisYear.period = ExpensePeriod::thisYear;
    // Each change is made while a search shows; clearing it must show the change.
    const QList<std::pair<const char*, std::function<void()>>> changes = {
        {"paid", [&] { expenses.at(1)->markPaid(Date::now(), std::nullopt); }},
        {"renamed", [&] { expenses.at(2)->setSellerName(QStringLiteral("Weber Druck")); }},
        {"reviewed", [&] { expenses.at(3)->setReviewedAt(Date::now()); }},
        {"trashed", [&] { expenses.at(4)->setTrashedAt(Date::now()); }},
        {"categorised", [&] { expenses.at(6)->setCategoryKey(QStringLiteral("software")); }},
        {"added", [&] { expenses << expense(77); }},
    };
    for (const ExpenseListFilter& filter : {ExpenseListFilter{}, open, thisYear}) {
        ExpenseListController list(view(), CompanyScope::main(), filter, QStringLiteral("EUR"), false);
        // A copy, since the evaluation of the list changes with the next filter.
        const ExpenseListIndex::Evaluation before = list.evaluation();
        ExpenseListFilter searched = filter;
        searched.searchText = QStringLiteral("müller");
        list.setFilter(searched);
        // Makes sure that the search really hides rows; otherwise clearing it would prove nothing.
        ASSERT_LT(list.evaluation().shown.size(), before.shown.size());
        list.setFilter(filter);
        expectSame(list.evaluation(), before);
        for (const auto& [name, change] : changes) {
            SCOPED_TRACE(name);
            // The search goes on before the change. Expenses 2, 4 and 6 are Schmidt ones and
            // hidden by it, 1, 3 and the added 77 are Müller ones, so changes to hidden and to
            // shown rows are both tested.
            list.setFilter(searched);
            change();
            ASSERT_SAVED(view());
            turn();
            list.setFilter(filter);
            expectSame(list.evaluation(), fresh(filter, false));
        }
    }
}
