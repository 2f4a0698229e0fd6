// The per-window state: sections, new-item requests and their refusals, the start evaluation, and
// change signals only for real changes.
#include "ShellFixture.h"

#include "app/logic/AppRoute.h"
#include "app/AppState.h"
#include "app/logic/AppTab.h"
#include "app/NewItemRequestHandler.h"

// Checks the state that each window keeps for itself, from its section titles and routes to
// requests for new items and the decision about onboarding. The first tests need only values or a
// bare AppState; those for the start evaluation add a store through the shell fixture, and the
// last one adds widgets that take a request. A request runs through requestNewItem, which refuses
// it or selects a section and leaves the item pending until a visible list of that kind takes it.
TEST(AppTab, IsBuiltFromItsExactGermanTitle)
{
    EXPECT_EQ(AppTab::fromRawValue(u"Rechnungen"), AppTab(AppTab::invoices));
    EXPECT_EQ(AppTab::fromRawValue(u"rechnungen"), std::nullopt);
    EXPECT_EQ(AppTab::fromRawValue(u"Feedback & Wünsche"), AppTab(AppTab::feedback));
    EXPECT_EQ(AppTab::fromRawValue(u""), std::nullopt);
    // The number and the places of the first, second and last section are fixed here, so a new
    // section needs this test changed too.
    ASSERT_EQ(AppTab::allCases().size(), 13);
    EXPECT_EQ(AppTab::allCases().first(), AppTab(AppTab::dashboard));
    EXPECT_EQ(AppTab::allCases().at(1), AppTab(AppTab::report));
    EXPECT_EQ(AppTab::allCases().last(), AppTab(AppTab::settings));
    // The way back from title to section also proves that titles are unique: if two sections
    // shared one, the lookup could return only one of them and the other would fail.
    for (const AppTab tab : AppTab::allCases())
        EXPECT_EQ(AppTab::fromRawValue(tab.rawValue()), tab) << tab.rawValue().toStdString();
}

// The payload alone does not decide: the same id in an invoice route and a client route stays
// unequal, as does a new invoice with and without a client.
TEST(AppRoute, EqualWhenCaseAndPayloadAreEqual)
{
    const QUuid client = QUuid::createUuid();
    EXPECT_EQ(AppRoute::newInvoice(), AppRoute::newInvoice());
    EXPECT_EQ(AppRoute::newInvoice(client), AppRoute::newInvoice(client));
    EXPECT_NE(AppRoute::newInvoice(), AppRoute::newInvoice(client));
    EXPECT_NE(AppRoute::newInvoice(client), AppRoute::newQuote(client));
    EXPECT_NE(AppRoute::invoice(client), AppRoute::client(client));
    EXPECT_EQ(AppRoute::captureReceipt(), AppRoute::captureReceipt());
}

namespace {

// Counts every change signal of a state.
struct SignalCounter
{
    // One number covers all seven signals, so it tells that something changed but not what. A
    // signal added to AppState has to be listed here, or its changes go unnoticed by the tests
    // that expect silence.
    explicit SignalCounter(AppState& state)
    {
        for (auto signal : { &AppState::showOnboardingChanged, &AppState::selectedTabChanged,
                 &AppState::navigationResetIDChanged, &AppState::recurringRunTickChanged, &AppState::pendingTabChanged,
                 &AppState::pendingNewItemChanged, &AppState::pendingRouteChanged })
            QObject::connect(&state, signal, [this] { ++count; });
    }
    int count = 0;
};

} // namespace

TEST(AppState, StartsOnTheDashboardWithNothingPending)
{
    AppState state;
    EXPECT_EQ(state.selectedTab(), AppTab(AppTab::dashboard));
    EXPECT_FALSE(state.showOnboarding());
    EXPECT_FALSE(state.pendingTab());
    EXPECT_FALSE(state.pendingNewItem());
    EXPECT_FALSE(state.pendingRoute());
    EXPECT_EQ(state.recurringRunTick(), 0);
    EXPECT_FALSE(state.navigationResetID().isNull());
    EXPECT_TRUE(state.unsavedChanges().isEmpty());
}

// Each setter compares with the present value before it signals. Six calls in the second half make
// three changes: one route, one tab and one tick.
TEST(AppState, SignalsOnlyRealChanges)
{
    AppState state;
    SignalCounter counter(state);
    state.setShowOnboarding(false);
    state.setNavigationResetID(state.navigationResetID());
    state.setRecurringRunTick(0);
    state.setPendingTab(std::nullopt);
    state.setPendingNewItem(std::nullopt);
    state.setPendingRoute(std::nullopt);
    EXPECT_EQ(counter.count, 0);

    const QUuid client = QUuid::createUuid();
    state.setPendingRoute(AppRoute::newQuote(client));
    // This route is a separate object with the same client, so the setter has to compare by
    // content.
    state.setPendingRoute(AppRoute::newQuote(client));
    state.setPendingTab(AppTab::catalog);
    state.setPendingTab(AppTab::catalog);
    state.setRecurringRunTick(1);
    state.setRecurringRunTick(1);
    EXPECT_EQ(counter.count, 3);
}

TEST(AppState, SelectingASectionRestartsItsNavigationAndForgetsTheEditors)
{
    AppState state;
    const QUuid editor = QUuid::createUuid();
    // The editor is entered both in the list shared by all windows and in that of this window,
    // because selecting a section has to clear it from both.
    UnsavedChangesRegistry::setEditorAnywhere(editor, true);
    state.unsavedChanges().setEditor(editor, true);
    const QUuid before = state.navigationResetID();

    state.select(AppTab::invoices);
    EXPECT_EQ(state.selectedTab(), AppTab(AppTab::invoices));
    EXPECT_NE(state.navigationResetID(), before);
    EXPECT_TRUE(state.unsavedChanges().isEmpty());
    EXPECT_FALSE(UnsavedChangesRegistry::allEditorIDs().contains(editor));

    // The same section again still starts over.
    const QUuid second = state.navigationResetID();
    state.select(AppTab::invoices);
    EXPECT_NE(state.navigationResetID(), second);
}

// No list is attached to the state here, so the request stays pending and can be read back after
// the call.
TEST(AppState, NewItemRequestSelectsTheSectionThatCreatesIt)
{
    struct Case
    {
        NewItem item;
        AppTab section;
    };
    for (const Case& c : { Case { NewItem::invoice, AppTab::invoices }, Case { NewItem::quote, AppTab::quotes },
             Case { NewItem::client, AppTab::clients } }) {
        AppState state;
        const QUuid before = state.navigationResetID();
        EXPECT_TRUE(state.requestNewItem(c.item));
        EXPECT_EQ(state.selectedTab(), c.section);
        EXPECT_EQ(state.pendingNewItem(), c.item);
        EXPECT_NE(state.navigationResetID(), before);
    }
}

TEST(AppState, NewItemRequestIsRefusedDuringOnboardingAndChangesNothing)
{
    AppState state;
    // Moves away from the dashboard first, so that a fall back to the starting section would show
    // up.
    state.select(AppTab::report);
    state.setShowOnboarding(true);
    // Created after the setup, whose own signals would otherwise be counted.
    SignalCounter counter(state);
    EXPECT_FALSE(state.requestNewItem(NewItem::invoice));
    EXPECT_EQ(state.selectedTab(), AppTab(AppTab::report));
    EXPECT_FALSE(state.pendingNewItem());
    EXPECT_EQ(counter.count, 0);
}

// Unsaved input blocks only its own window, as each AppState asks its own registry.
TEST(AppState, NewItemRequestIsRefusedOnlyInTheWindowWithUnsavedInput)
{
    AppState editing;
    AppState other;
    const QUuid editor = QUuid::createUuid();
    editing.unsavedChanges().setEditor(editor, true);

    EXPECT_FALSE(editing.requestNewItem(NewItem::quote));
    EXPECT_EQ(editing.selectedTab(), AppTab(AppTab::dashboard));
    EXPECT_FALSE(editing.pendingNewItem());
    // A refusal must come before the section is selected, because selecting would forget the
    // editor and with it the unsaved input.
    EXPECT_TRUE(editing.unsavedChanges().editorIDs().contains(editor));

    EXPECT_TRUE(other.requestNewItem(NewItem::quote));
    EXPECT_EQ(other.selectedTab(), AppTab(AppTab::quotes));
    editing.unsavedChanges().setEditor(editor, false);
}

using AppStateStore = ShellTest;

TEST_F(AppStateStore, StartEvaluationShowsTheOnboardingExactlyWithoutACompany)
{
    AppState state;
    state.evaluateStartState();
    EXPECT_FALSE(state.showOnboarding()) << "without a context nothing is decided";

    state.setContext(&view());
    state.evaluateStartState();
    EXPECT_TRUE(state.showOnboarding());

    addMainProfile(QStringLiteral("Muster GmbH"));
    // The same state is evaluated again, which shows that the evaluation also takes the onboarding
    // back and does not only switch it on.
    state.evaluateStartState();
    EXPECT_FALSE(state.showOnboarding());
}

// Merging concerns main profiles only: two become one, while the additional company stays as it
// is.
TEST_F(AppStateStore, StartEvaluationMergesDuplicateMainProfiles)
{
    addMainProfile(QStringLiteral("Erste GmbH"));
    addMainProfile(QStringLiteral("Zweite GmbH"));
    addAdditionalCompany(QStringLiteral("Tochter GmbH"));
    ASSERT_EQ(mainProfileCount(), 2);

    AppState state;
    state.setContext(&view());
    // Switched on beforehand, so that the false below is the work of the evaluation and not the
    // starting value.
    state.setShowOnboarding(true);
    state.evaluateStartState();
    EXPECT_FALSE(state.showOnboarding());
    EXPECT_EQ(mainProfileCount(), 1);
    // A failed count turns into -1 and fails the comparison, so an error cannot pass for a result.
    EXPECT_EQ(view().count(FetchRequest(AdditionalCompany::entityDescription())).valueOr(-1), 1);
}

TEST_F(AppStateStore, AnAdditionalCompanyAloneIsACompany)
{
    addAdditionalCompany(QStringLiteral("Tochter GmbH"));
    AppState state;
    state.setContext(&view());
    state.evaluateStartState();
    EXPECT_FALSE(state.showOnboarding());
}

// A handler takes a request only if the kind matches and its list is visible, and taking it clears
// the pending item. Nothing is waited for, so this has to happen within the call that shows the
// list or makes the request.
TEST(NewItemRequestHandler, OnlyTheListOfTheRequestedKindTakesTheRequest)
{
    AppState state;
    QWidget window;
    AppState::publish(&window, &state);
    auto* invoices = new QWidget(&window);
    auto* quotes = new QWidget(&window);
    int invoiceEditors = 0;
    int quoteEditors = 0;
    new NewItemRequestHandler(invoices, NewItem::invoice, [&] { ++invoiceEditors; });
    new NewItemRequestHandler(quotes, NewItem::quote, [&] { ++quoteEditors; });
    // Hidden explicitly before the window is shown, since Qt would otherwise show both lists along
    // with it.
    quotes->hide();
    window.show();

    // A quote request while the invoice list shows stays pending for the quote list.
    ASSERT_TRUE(state.requestNewItem(NewItem::quote));
    EXPECT_EQ(invoiceEditors, 0);
    EXPECT_EQ(state.pendingNewItem(), NewItem(NewItem::quote));

    // The quote list takes it when it is shown, once.
    quotes->show();
    // The invoice list was visible all along and did not take the quote, so both conditions are
    // tested.
    EXPECT_EQ(quoteEditors, 1);
    EXPECT_FALSE(state.pendingNewItem());

    // The already visible invoice list takes a later invoice request through the change.
    ASSERT_TRUE(state.requestNewItem(NewItem::invoice));
    EXPECT_EQ(invoiceEditors, 1);
    EXPECT_EQ(quoteEditors, 1);
    EXPECT_FALSE(state.pendingNewItem());
}
