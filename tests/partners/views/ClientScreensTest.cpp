// The client list and detail on screen: cards, sort menu and empty states, selection mode with its
// bulk deletion, the single deletion dialogs, routes, the detail's cards and actions, editing in
// place, closing when the client goes, and the rendered screens.
#include "partners/views/ClientDetailView.h"
#include "partners/views/ClientListView.h"

#include "../ClientFixture.h"
#include "LayoutCheck.h"
#include "ShownSizes.h"
#include "MenuPicture.h"
#include "TestSupport.h"
#include "catalog/views/SelectionDeleteBar.h"
#include "model/ClientContact.h"
#include "model/CompanyProfile.h"
#include "model/RecurringLineItemTemplate.h"
#include "partners/ClientDetailModel.h"
#include "partners/ClientListModel.h"
#include "partners/views/ClientEditorView.h"
#include "partners/views/ClientRowCardDelegate.h"
#include "store/BackgroundReading.h"
#include "tax/CurrencyStore.h"
#include "ui/AppFontScale.h"
#include "ui/AppTextSize.h"
#include "store/LocalizedStrings.h"
#include "ui/views/CardContainer.h"
#include "ui/views/HeaderStat.h"
#include "ui/views/LegacySheetSearchField.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/StyledLabel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Drives the client list and client detail against the fixture's store and checks what they show
// and what ends up stored. A test inserts its records through the fixture's helpers, saves view(),
// puts one screen into a window of its own and works it through its buttons, menus, alerts and
// models. The screens share view() with the test, so a save made by the test reaches an open
// screen, and effects that may arrive later are awaited before they are checked. Pictures of the
// screens go to TALLWICK_PNG_DIR together with a check of the layout.
class ClientScreensTest : public ClientFixture
{
protected:
    // The base class runs first, as view() is used right after it. The profile is inserted but not
    // saved here, so it goes to the store with the first save of the test.
    void SetUp() override
    {
        ClientFixture::SetUp();
        // The tests compare against German literals, so the language must be set before a screen
        // is made.
        LocalizedStrings::setInterfaceLanguage(QStringLiteral("de"));
        m_profile = view().insert<CompanyProfile>();
        m_profile->setCompanyName(QStringLiteral("Bäckerei Korn GmbH"));
        m_profile->setCountry(QStringLiteral("DE"));
    }
    // The window goes first and takes its screen along, because the screens were given view() and
    // clients that belong to the fixture. The base class comes last for the same reason.
    void TearDown() override
    {
        m_window.reset();
        LocalizedStrings::setInterfaceLanguage(QString());
        ClientFixture::TearDown();
    }

    // Puts the screen into a new window, whose layout makes it a child, so the screen is destroyed
    // with m_window. A second call replaces the window and with it the earlier screen: pointers
    // from the first call must not be used afterwards. The new screen already exists by then, as
    // it is made before the call.
    template <typename Screen>
    Screen* show(Screen* screen, QSize size)
    {
        m_window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(m_window.get());
        // Without margins the screen gets the whole window, so a size asked for in a test is the
        // size of the screen itself.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(screen);
        m_window->resize(size);
        m_window->show();
        QApplication::setActiveWindow(m_window.get());
        TestSupport::waitUntil([this] { return m_window->isVisible(); });
        // Lets pending layout and paint events run, so that a test can read visibility and
        // positions as soon as it has the screen.
        QApplication::processEvents();
        return screen;
    }

    // The default width of 900 shows the regular cards; the rendering test finds them compact at
    // 480. The list belongs to m_window, not to the caller.
    ClientListView* showList(QSize size = { 900, 600 })
    {
        return show(new ClientListView(view(), CompanyScope::main(), m_profile, defaults()), size);
    }
    // The client is passed by reference and must exist when the detail is made, but it may be
    // deleted while the detail is open, as the last test here does.
    ClientDetailView* showDetail(Client* client, QSize size = { 1040, 820 })
    {
        return show(new ClientDetailView(view(), *client, m_profile), size);
    }

    // An alert as it stands; a screen at its window's size once settled, through the layout check.
    void render(QWidget* widget, const QString& name)
    {
        // A message box is a window of its own, so its window() is not m_window. It is pictured
        // and checked in one call, and the return keeps it away from the steps below, which look
        // at m_window.
        if (widget->window() != m_window.get()) {
            EXPECT_THAT(LayoutCheck::picture(widget, QStringLiteral(TALLWICK_PNG_DIR), name), testing::IsEmpty());
            return;
        }
        // The layout has to come to rest before the grab, or the picture could show a state in
        // between.
        LayoutCheck::settle(m_window.get());
        const QString path = QStringLiteral(TALLWICK_PNG_DIR "/") + name;
        // The picture is written before the layout is judged, so a screen with layout problems
        // still leaves a picture to look at. A failed assertion here leaves only this helper; the
        // calling test goes on.
        ASSERT_TRUE(widget->grab().save(path)) << qPrintable(path);
        EXPECT_THAT(LayoutCheck::problems(m_window.get()), testing::IsEmpty()) << qPrintable(name);
    }

    // The screen in its window at the three window sizes.
    void renderAtWindowSizes(const QString& name)
    {
        // Works on whatever m_window holds, so a screen must have been shown first.
        EXPECT_THAT(LayoutCheck::checkAtWindowSizes(m_window.get(), QStringLiteral(TALLWICK_PNG_DIR), name), testing::IsEmpty());
    }

    // A few clients as a small business has them.
    void addSampleClients()
    {
        // The three clients differ in what they have: Zeller two invoices of 1190 + 2380.50 =
        // 3570.50 in all, Berg a draft but no e-mail address, Adler neither an invoice nor a
        // customer number. The pictures so cover full cards and cards with gaps.
        Client* zeller = firm(QStringLiteral("Zeller Haustechnik GmbH"));
        zeller->setCustomerNumber(QStringLiteral("K-1001"));
        zeller->setCity(QStringLiteral("München"));
        zeller->setPostalCode(QStringLiteral("80331"));
        zeller->setEmail(QStringLiteral("buero@zeller-haustechnik.de"));
        invoice(zeller, { .gross = 1190, .status = QStringLiteral("paid") });
        invoice(zeller, { .gross = 2380.5, .status = QStringLiteral("sent") });
        Client* berg = person(QStringLiteral("Anna"), QStringLiteral("Berg"), QStringLiteral("Leipzig"));
        berg->setCustomerNumber(QStringLiteral("K-1002"));
        berg->setPostalCode(QStringLiteral("04109"));
        invoice(berg, { .gross = 249.9, .status = QStringLiteral("draft") });
        Client* adler = person(QStringLiteral("Max"), QStringLiteral("Adler"), QStringLiteral("Hamburg"));
        adler->setPostalCode(QStringLiteral("20095"));
        adler->setEmail(QStringLiteral("max.adler@example.de"));
        ASSERT_SAVED(view());
    }

    static QMessageBox* openBox(QWidget* parent)
    {
        for (QMessageBox* box : parent->findChildren<QMessageBox*>()) {
            if (box->isVisible())
                return box;
        }
        return nullptr;
    }

    // Compares the whole label and gives null when no button carries it. The tests rely on that
    // null to show that an alert offers no deletion.
    static QAbstractButton* buttonWithText(QMessageBox* box, const QString& label)
    {
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == label)
                return button;
        }
        return nullptr;
    }

    // Inserted anew for each test and handed to both kinds of screen; the pointer owns nothing.
    CompanyProfile* m_profile = nullptr;
    // Owns the window on show and, through its layout, the screen in it.
    std::unique_ptr<QWidget> m_window;
};

// Takes one open list from no client to one and then two, so it also checks that the list follows
// saves made outside it.
TEST_F(ClientScreensTest, ListShowsItsEmptyStatesAndTheSortMenuWithTwoClients)
{
    ClientListView* list = showList();
    EXPECT_TRUE(list->emptyState()->isVisible());
    EXPECT_EQ(list->emptyTitle()->text(), QStringLiteral("Keine Kunden"));
    EXPECT_TRUE(list->emptyAction()->isVisible());
    EXPECT_FALSE(list->selectButton()->isEnabled());
    EXPECT_FALSE(list->sortButton()->isVisible());
    render(list, QStringLiteral("client-list-empty.png"));

    person(QStringLiteral("Anna"), QStringLiteral("Berg"));
    ASSERT_SAVED(view());
    // The list is not refreshed by hand; it takes up the saved client by itself, which may happen
    // after the save has returned.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return list->list()->isVisible(); }));
    EXPECT_TRUE(list->selectButton()->isEnabled());
    EXPECT_FALSE(list->sortButton()->isVisible()) << "one client: no sort menu";

    person(QStringLiteral("Max"), QStringLiteral("Adler"));
    ASSERT_SAVED(view());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return list->model().rowCount() == 2; }));
    // With so few clients the search works at once: the checks below follow without waiting,
    // unlike in the test of the long list.
    list->searchField()->setText(QStringLiteral("Kein Treffer"));
    EXPECT_TRUE(list->emptyState()->isVisible());
    EXPECT_EQ(list->emptyTitle()->text(), QStringLiteral("Keine Kunden gefunden"));
    EXPECT_FALSE(list->emptyAction()->isVisible());
    EXPECT_TRUE(list->sortButton()->isVisible()) << "two clients, though the search hides both";

    // Choosing an order in the menu sorts and keeps it.
    list->searchField()->setText(QString());
    QMenu* menu = list->sortMenu();
    // The actions carry the raw value of their order as object name, so one can be found without
    // its translated title.
    QAction* byName = menu->findChild<QAction*>(ClientSortOrder(ClientSortOrder::name).rawValue());
    ASSERT_NE(byName, nullptr);
    byName->trigger();
    // First and last name: Anna before Max.
    EXPECT_EQ(list->model().clientAt(0)->lastName(), QStringLiteral("Berg"));
    EXPECT_EQ(list->sortButton()->text(), ClientSortOrder(ClientSortOrder::name).title());
    // Opened again, only the current order carries a tick.
    ASSERT_TRUE(MenuPicture::openUnder(menu, list->sortButton()));
    EXPECT_TRUE(menu->findChild<QAction*>(ClientSortOrder(ClientSortOrder::name).rawValue())->isChecked());
    EXPECT_THAT(MenuPicture::markFaults(menu), testing::IsEmpty());
    EXPECT_TRUE(MenuPicture::of(list->window(), { menu }).save(QStringLiteral(TALLWICK_PNG_DIR "/client-sort-menu.png")));
    menu->close();
}

// A long list opens with its loading state, and a search typed before the clients' texts are read
// says it is being prepared; each shows in place of the cards, without the "Neuer Kunde" of an
// empty list, and fits each window size and the largest text. The list is bound a few clients per
// turn, so that the loading state stands while its pictures are taken.
TEST_F(ClientScreensTest, ALongListShowsThatItLoadsAndThatItsSearchIsPrepared)
{
    // One client above the threshold is the smallest list that takes the path tested here, and the
    // count follows the constant if that changes.
    const int stored = int(ClientListModel::loadOffThreadAbove) + 1;
    // The clients are written through a context of their own, so view() has not met them yet and
    // the list really has to load them.
    auto background = controller().container().newBackgroundContext();
    background->performAndWait([&] {
        for (int i = 0; i < stored; ++i)
            background->insert<Client>()->setLastName(QStringLiteral("Kunde %1").arg(i));
        // An assertion inside the lambda leaves only the lambda, not the test.
        ASSERT_TRUE(background->saveIfChanged().ok());
    });
    // With no time granted per turn, loading lasts longer than settling the layout and taking the
    // picture. The value is shared by the process, so it is set again after the loop.
    BackgroundReading::setBindingSliceNs(0);
    for (const auto& [size, textScale] : ShownSizes::withLargestText()) {
        SCOPED_TRACE(size.height());
        SCOPED_TRACE(textScale);
        // The factor is set before the list is made, so the list is built and laid out with the
        // text size under test.
        AppFontScale::shared().setFactor(textScale);
        ClientListView* list = showList(size);
        LayoutCheck::settle(m_window.get());
        // Guards the round: had loading already ended, the checks below would look at the cards
        // instead of the loading state.
        ASSERT_TRUE(list->model().isLoading()) << "loaded before its picture was taken";
        EXPECT_TRUE(list->emptyState()->isVisible());
        EXPECT_EQ(list->emptyTitle()->text(), QStringLiteral("Kunden werden geladen …"));
        EXPECT_FALSE(list->emptyAction()->isVisible());
        // The height and the text size make up the name: at a height of 600 the normal text gives
        // client-list-loading-600.png and the largest gives
        // client-list-loading-600-largest-text.png.
        render(list,
            QStringLiteral("client-list-loading-%1%2.png")
                .arg(size.height())
                .arg(textScale > 1.0 ? QStringLiteral("-largest-text") : QString()));
        // Ends this list while it is still loading, before the next round changes the text size.
        m_window.reset();
    }
    AppFontScale::shared().setFactor(1.0);
    // Both settings reach beyond this test, so they are put to ordinary values before the list is
    // loaded in full: text at factor 1 and slices of 4,000,000 ns, which is 4 ms.
    BackgroundReading::setBindingSliceNs(4'000'000);

    ClientListView* list = showList();
    // Thousands of clients have to be bound here, hence the limit of 30 seconds.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return list->list()->isVisible(); }, 30000));
    EXPECT_EQ(list->model().rowCount(), stored);
    // The names run from "Kunde 0" to the stored count less one, so the threshold must be at least
    // 4711 for this one to exist. It stays the only match as long as no "Kunde 47110" is stored.
    list->searchField()->setText(QStringLiteral("Kunde 4711"));
    // Asked right after typing, before the event loop runs again, because the preparation ends in
    // a later turn.
    ASSERT_TRUE(list->model().isReadingSearchTexts());
    EXPECT_TRUE(list->emptyState()->isVisible());
    EXPECT_EQ(list->emptyTitle()->text(), QStringLiteral("Suche wird vorbereitet …"));
    EXPECT_FALSE(list->emptyAction()->isVisible());
    // The search is not typed again: once the texts are read, the list applies the waiting search
    // by itself and comes back with the match.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return list->list()->isVisible(); }, 30000));
    EXPECT_EQ(list->model().rowCount(), 1);
}

// Shows the same three clients in each form of the list; width alone decides between regular and
// compact cards.
TEST_F(ClientScreensTest, RendersTheListRegularCompactAndInSelectionMode)
{
    addSampleClients();
    ClientListView* list = showList({ 900, 420 });
    EXPECT_FALSE(list->delegate()->isCompact());
    renderAtWindowSizes(QStringLiteral("client-list.png"));

    // The height stays at 420, so only the change from 900 to 480 in width can make the cards
    // compact.
    m_window->resize(480, 420);
    QApplication::processEvents();
    EXPECT_TRUE(list->delegate()->isCompact());
    render(list, QStringLiteral("client-list-compact.png"));

    // No events are processed by hand here, since render settles the layout before it takes the
    // picture.
    m_window->resize(900, 420);
    list->selectButton()->click();
    EXPECT_TRUE(list->selectionBar()->isVisible());
    EXPECT_FALSE(list->newClientButton()->isVisible());
    EXPECT_EQ(list->selectButton()->text(), QStringLiteral("Abbrechen"));
    // One of the three cards is selected, so the picture holds a selected card next to unselected
    // ones.
    list->model().toggleSelection(*list->model().clientAt(0));
    render(list, QStringLiteral("client-list-selection.png"));
}

// Compares the model's own counters of reads and fetches with the number of cards that are really
// in view.
TEST_F(ClientScreensTest, OnlyTheCardsInViewReadTheirInvoicesOnePageAtATime)
{
    for (int i = 0; i < 40; ++i) {
        // The number is padded to two digits, giving "Firma 00" to "Firma 39", and the gross runs
        // along from 100 to 139, so a sum tells which client it belongs to.
        Client* client = firm(QStringLiteral("Firma %1").arg(i, 2, 10, QLatin1Char('0')));
        invoice(client, { .gross = 100.0 + i, .status = QStringLiteral("sent") });
    }
    ASSERT_SAVED(view());
    ClientListView* list = showList({ 900, 500 });
    // Painting the cards is what asks for their figures, so a paint has to be complete before the
    // counters are read.
    list->list()->viewport()->repaint();
    const ClientListModel& model = list->model();
    int inView = 0;
    for (int row = 0; row < model.rowCount(); ++row) {
        // A card that is only partly in view counts too, because it is painted and needs its
        // figures.
        if (list->list()->viewport()->rect().intersects(list->list()->visualRect(model.index(row))))
            ++inView;
    }
    // These bounds give the test its meaning: if all 40 cards fitted into the view, reading only
    // those in view would look the same as reading everything.
    ASSERT_GT(inView, 1);
    ASSERT_LT(inView, 40);
    EXPECT_EQ(model.figureReads(), inView) << "only the cards in view";
    EXPECT_EQ(model.figureFetches(), 1) << "one read for all of them";
    // The newest client is on top: its card shows its own sum.
    EXPECT_EQ(model.figuresAt(0), (ClientInvoiceFigures{ 1, 139 }));

    // Scrolled to the end, the cards coming into view read theirs together.
    list->list()->scrollToBottom();
    // The second page is read by this paint, and as a single further fetch, whatever the number of
    // new cards.
    list->list()->viewport()->repaint();
    EXPECT_EQ(model.figureFetches(), 2);
    // The bottom row is the client inserted first, with its one invoice of 100.
    EXPECT_EQ(model.figuresAt(model.rowCount() - 1), (ClientInvoiceFigures{ 1, 100 }));
    // Two pages at most have been read. With 5 cards in view that would be no more than 10 of the
    // 40.
    EXPECT_LE(model.figureReads(), 2 * inView);
}

// Runs the same bulk deletion twice, first with a failing save and then with a working one, over
// two free clients and one that its invoice protects.
TEST_F(ClientScreensTest, BulkDeletionKeepsSelectionModeWhenTheSaveFails)
{
    person(QStringLiteral("Anna"), QStringLiteral("Berg"));
    person(QStringLiteral("Max"), QStringLiteral("Adler"));
    Client* kept = firm(QStringLiteral("Zeller GmbH"));
    invoice(kept, {});
    ASSERT_SAVED(view());
    ClientListView* list = showList();
    list->selectButton()->click();
    list->selectionBar()->selectAllButton()->click();
    // Selecting all takes in the protected client as well; it is the plan that keeps it from being
    // deleted.
    EXPECT_EQ(list->model().selectedCount(), 3);

    makeNextSaveFail();
    // The request returns with the confirmation open instead of waiting for the answer, which is
    // why the test can read the box and click in it.
    list->selectionBar()->requestDeletion();
    QMessageBox* box = list->selectionBar()->confirmation();
    ASSERT_NE(box, nullptr);
    // The box shows the message of the plan, so what the user confirms and what is carried out
    // have one source.
    EXPECT_EQ(box->informativeText(), list->selectionBar()->plan()->message());
    QAbstractButton* remove = buttonWithText(box, QStringLiteral("Löschen"));
    ASSERT_NE(remove, nullptr);
    remove->click();
    // The fixture collects the alerts, and the failed save announces itself there.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !m_alerts.isEmpty(); }));
    EXPECT_TRUE(list->model().isSelecting());
    EXPECT_EQ(list->model().selectedCount(), 3);
    // All three are still alive after the failure, and with selection mode and selection kept the
    // user can try again at once.
    EXPECT_EQ(list->model().liveClients().size(), 3);

    // Once the store accepts it, one save removes the free clients and leaves selection mode.
    view().rollback();
    list->selectionBar()->requestDeletion();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return list->selectionBar()->confirmation() != nullptr; }));
    buttonWithText(list->selectionBar()->confirmation(), QStringLiteral("Löschen"))->click();
    // Selection mode ends only with a deletion that was saved, so this is the sign of success.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !list->model().isSelecting(); }));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return list->model().liveClients().size() == 1; }));
    EXPECT_EQ(list->model().liveClients(), QList<Client*>{ kept });
    EXPECT_EQ(view().fetch<Client>(Client::fetchRequest()).value().size(), 1);
    // The kept client had been selected too, so the selection is emptied as a whole and not merely
    // reduced by the deleted clients.
    EXPECT_EQ(list->model().selectedCount(), 0);
}

// Takes both ways to the single deletion: requestDeletion with a row and the delete action in the
// menu of a card.
TEST_F(ClientScreensTest, CardMenuDeletesAFreeClientAndOffersNoDeletionWhileBlocked)
{
    // The recurring invoice is what blocks this client; no ordinary invoice is needed.
    Client* blocked = firm(QStringLiteral("Abo GmbH"));
    recurring(blocked, QStringLiteral("Wartung"));
    ASSERT_SAVED(view());
    Client* free = person(QStringLiteral("Anna"), QStringLiteral("Berg"));
    ASSERT_SAVED(view());
    ClientListView* list = showList();

    // The row is looked up, as the position of a client depends on the current order.
    list->requestDeletion(list->model().rowOf(blocked));
    ASSERT_TRUE(list->openAlert());
    EXPECT_EQ(list->openAlert()->text(), QStringLiteral("Kunde löschen?"));
    EXPECT_TRUE(list->openAlert()->informativeText().contains(QStringLiteral("Abo GmbH")));
    EXPECT_EQ(buttonWithText(list->openAlert(), QStringLiteral("Löschen")), nullptr);
    // The only button left closes the alert, so no answer to it can delete the client.
    EXPECT_EQ(list->openAlert()->buttons().size(), 1);
    // The alert has to be on screen before its picture is taken; as a window of its own it takes
    // the first branch of render.
    TestSupport::waitUntil([&] { return list->openAlert()->isVisible(); });
    render(list->openAlert(), QStringLiteral("client-deletion-blocked.png"));
    // Closes this alert, so that openAlert below speaks of the next one.
    list->openAlert()->buttons().constFirst()->click();

    // The caller owns the returned menu and deletes it at the end. Its action is triggered
    // directly, without opening the menu.
    QMenu* menu = list->contextMenu(list->model().rowOf(free));
    menu->findChild<QAction*>(QStringLiteral("delete"))->trigger();
    ASSERT_TRUE(list->openAlert());
    EXPECT_EQ(list->openAlert()->informativeText(), QStringLiteral("„Anna Berg“ wird unwiderruflich gelöscht."));
    TestSupport::waitUntil([&] { return list->openAlert()->isVisible(); });
    render(list->openAlert(), QStringLiteral("client-deletion.png"));
    buttonWithText(list->openAlert(), QStringLiteral("Löschen"))->click();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return list->model().rowCount() == 1; }));
    EXPECT_EQ(list->model().clientAt(0), blocked);
    // Nothing is pending any more: the deletion was saved by the list itself, not left to the
    // test.
    EXPECT_FALSE(view().hasChanges());
    delete menu;
}

// The result says that the route is dealt with, not that a client was found, so it is true in both
// cases.
TEST_F(ClientScreensTest, ARoutedClientOpensItsDetailAndAnUnknownOneIsConsumed)
{
    Client* client = person(QStringLiteral("Anna"), QStringLiteral("Berg"));
    ASSERT_SAVED(view());
    ClientListView* list = showList();
    // A fresh id matches no stored client. The list stays in view, and no detail is made.
    EXPECT_TRUE(list->openRoutedClient(QUuid::createUuid()));
    EXPECT_EQ(list->detail(), nullptr);
    EXPECT_TRUE(list->list()->isVisible());

    EXPECT_TRUE(list->openRoutedClient(client->id()));
    ASSERT_NE(list->detail(), nullptr);
    EXPECT_EQ(list->detail()->model().client(), client);
    EXPECT_TRUE(list->detail()->isVisible());
}

// Begins with the action of the empty list and ends with the card of the new client. The test
// never saves view() itself; the editor's save is what stores the client.
TEST_F(ClientScreensTest, NewClientIsPushedAndReturnsToTheListAfterSaving)
{
    ClientListView* list = showList();
    list->emptyAction()->click();
    ClientEditorView* editor = list->editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    // The input goes in through the editor's model, all fields in one edit, rather than through
    // the text fields on screen.
    editor->model().edit([](ClientForm& form) {
        form.lastName = QStringLiteral("Krüger");
        form.street = QStringLiteral("Markt 1");
        form.postalCode = QStringLiteral("04109");
        form.city = QStringLiteral("Leipzig");
    });
    editor->save();
    // Both are needed: the list back in place of the editor, and the new client in it.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return list->list()->isVisible() && list->model().rowCount() == 1; }));
}

// Gives the client a document of each kind, checks the cards, then sets handlers in two steps to
// see which actions they enable and what gets pushed.
TEST_F(ClientScreensTest, DetailShowsItsCardsAndStartsDocumentsForTheClient)
{
    Client* client = firm(QStringLiteral("Zeller Haustechnik GmbH"));
    client->setCustomerNumber(QStringLiteral("K-1001"));
    client->setEmail(QStringLiteral("buero@zeller-haustechnik.de"));
    client->setPhone(QStringLiteral("089 123456"));
    client->setVatID(QStringLiteral("DE123456789"));
    client->setDefaultPaymentTermDaysValue(14);
    client->setAdditionalContactsData(ClientContact::encodeList(
        { contact(QStringLiteral("Petra Zeller"), QStringLiteral("petra@zeller-haustechnik.de"), QString(), true) }));
    Invoice* paid = invoice(client, { .gross = 1190, .status = QStringLiteral("paid"), .number = QStringLiteral("RE-2026-014") });
    invoice(client, { .gross = 2380.5, .status = QStringLiteral("sent"), .number = QStringLiteral("RE-2026-021"), .date = day(2026, 3, 12) });
    invoice(client, { .gross = 99, .status = QStringLiteral("draft"), .number = QString(), .date = day(2026, 3, 14) });
    quote(client, 4800, QStringLiteral("accepted"));
    RecurringInvoice* wartung = recurring(client, QStringLiteral("Wartungsvertrag Heizung"));
    wartung->setServicePeriodModeRaw(QStringLiteral("currentPeriod"));
    wartung->setLeadDays(5);
    // The recurring invoice gets its total from this line: 1 × 89 net plus 19 percent is 105.91,
    // the last of the amounts expected below.
    RecurringLineItemTemplate service;
    service.id = QUuid::createUuid();
    service.position = 1;
    service.name = QStringLiteral("Wartung Heizungsanlage");
    service.unit = QStringLiteral("Monat");
    service.quantity = 1;
    service.unitPrice = 89;
    service.vatRate = 0.19;
    wartung->setLineItemTemplates({ service });
    ASSERT_SAVED(view());

    ClientDetailView* detail = showDetail(client);
    // Each row shows its document's real gross total, the same the lists and the header add up.
    const QStringList shown = detail->shownTexts();
    for (double gross : { 1190.0, 2380.5, 99.0, 105.91 })
        EXPECT_TRUE(shown.contains(CurrencyStore::format(gross))) << gross << qPrintable(shown.join(u'|'));
    // No row may fall back to zero, which would show if a document's total were not worked out.
    EXPECT_FALSE(shown.contains(CurrencyStore::format(0))) << qPrintable(shown.join(u'|'));
    for (const char* name : { "Adresse", "Kontakt", "Steuer", "Zahlung", "Neuer Beleg", "Wiederkehrende Rechnungen", "Rechnungen", "Angebote" })
        EXPECT_NE(detail->card(QString::fromUtf8(name)), nullptr) << name;
    // This card stands in for the lists of documents, so it must not appear once there are any.
    EXPECT_EQ(detail->card(QStringLiteral("Dokumente")), nullptr);
    EXPECT_NE(detail->content()->findChild<HeaderStat*>(QStringLiteral("Gesamt")), nullptr);
    EXPECT_TRUE(detail->shownTexts().contains(QStringLiteral("Monatlich · Nächste: 24.02.2026")));

    // Without handlers the actions only show.
    auto* newInvoice = detail->content()->findChild<QWidget*>(QStringLiteral("newInvoice"));
    ASSERT_NE(newInvoice, nullptr);
    EXPECT_FALSE(newInvoice->isEnabled());

    Client* started = nullptr;
    Invoice* opened = nullptr;
    QSignalSpy pushed(detail, &ClientDetailView::pushRequested);
    ClientDocumentHandlers handlers;
    // A null result means that the handler has done its part without a screen to push, so
    // pushRequested stays silent.
    handlers.newInvoice = [&](Client& forClient) -> QWidget* {
        started = &forClient;
        return nullptr;
    };
    handlers.invoiceDetail = [&](Invoice& invoice) -> QWidget* {
        opened = &invoice;
        // The widget has no parent, and in this test nobody takes it over from the signal; it is
        // deleted below.
        return new QWidget;
    };
    detail->setDocumentHandlers(std::move(handlers));
    // The button is looked up again, since the content may have been built anew for the new
    // handlers.
    newInvoice = detail->content()->findChild<QWidget*>(QStringLiteral("newInvoice"));
    ASSERT_TRUE(newInvoice->isEnabled());
    QTest::mouseClick(newInvoice, Qt::LeftButton);
    EXPECT_EQ(started, client);
    EXPECT_EQ(pushed.count(), 0) << "a sheet pushes nothing";
    // Each action depends on its own handler: the one for quotes is still unset, so its button
    // stays disabled.
    EXPECT_FALSE(detail->content()->findChild<QWidget*>(QStringLiteral("newQuote"))->isEnabled());

    QList<QWidget*> rows = detail->content()->findChildren<QWidget*>(QStringLiteral("invoiceRow"));
    ASSERT_EQ(rows.size(), 3);
    QTest::mouseClick(rows.last(), Qt::LeftButton);
    EXPECT_EQ(opened, paid) << "the oldest is the last row";
    ASSERT_EQ(pushed.count(), 1);
    // The signal carries the widget as its argument, and the test, as its receiver, has to free
    // it.
    delete pushed.first().first().value<QWidget*>();

    // A new quote is written on a screen pushed over the detail, set to the client.
    Client* quoted = nullptr;
    auto* quoteScreen = new QWidget;
    ClientDocumentHandlers all;
    all.newInvoice = [](Client&) -> QWidget* { return nullptr; };
    all.newQuote = [&](Client& forClient) -> QWidget* {
        quoted = &forClient;
        return quoteScreen;
    };
    all.newRecurring = [](Client&) -> QWidget* { return nullptr; };
    detail->setDocumentHandlers(std::move(all));
    QWidget* newQuote = detail->content()->findChild<QWidget*>(QStringLiteral("newQuote"));
    ASSERT_TRUE(newQuote->isEnabled());
    QTest::mouseClick(newQuote, Qt::LeftButton);
    EXPECT_EQ(quoted, client);
    // The same spy goes on counting: one push for the invoice's detail and one for the quote.
    ASSERT_EQ(pushed.count(), 2);
    EXPECT_EQ(pushed.last().first().value<QWidget*>(), quoteScreen);
    delete quoteScreen;

    renderAtWindowSizes(QStringLiteral("client-detail.png"));
}

// The opposite of the full detail: cards without content are left out, while the counts in the
// header stay and show 0.
TEST_F(ClientScreensTest, DetailOfANewClientShowsZeroFiguresAndTheEmptyDocumentsCard)
{
    Client* client = person(QStringLiteral("anna"), QStringLiteral("berg"));
    ASSERT_SAVED(view());
    ClientDetailView* detail = showDetail(client);
    EXPECT_EQ(detail->content()->findChild<HeaderStat*>(QStringLiteral("Rechnungen"))->value()->text(), QStringLiteral("0"));
    EXPECT_EQ(detail->content()->findChild<HeaderStat*>(QStringLiteral("Angebote"))->value()->text(), QStringLiteral("0"));
    EXPECT_EQ(detail->content()->findChild<HeaderStat*>(QStringLiteral("Gesamt")), nullptr);
    EXPECT_NE(detail->card(QStringLiteral("Dokumente")), nullptr);
    EXPECT_EQ(detail->card(QStringLiteral("Rechnungen")), nullptr);
    EXPECT_EQ(detail->card(QStringLiteral("Steuer")), nullptr);
    EXPECT_EQ(detail->card(QStringLiteral("Zahlung")), nullptr);
    // The initials come out as capitals although the name was given in lower case.
    EXPECT_TRUE(detail->shownTexts().contains(QStringLiteral("AB")));
    EXPECT_TRUE(detail->shownTexts().contains(QStringLiteral("Keine Kontaktdaten hinterlegt")));

    // An invoice issued meanwhile shows at once.
    invoice(client, { .gross = 50, .status = QStringLiteral("sent") });
    ASSERT_SAVED(view());
    // Read without waiting, so the open detail must be up to date as soon as the save returns.
    EXPECT_EQ(detail->content()->findChild<HeaderStat*>(QStringLiteral("Rechnungen"))->value()->text(), QStringLiteral("1"));
    // The first document replaces the empty card.
    EXPECT_EQ(detail->card(QStringLiteral("Dokumente")), nullptr);
}

// The header's count of invoices equals the rows of the documents card beneath it: a draft counts in
// both, as the card lists it.
TEST_F(ClientScreensTest, TheHeaderCountsTheInvoicesTheCardBelowLists)
{
    Client* client = person(QStringLiteral("Anna"), QStringLiteral("Berg"));
    for (int i = 1; i <= 4; ++i)
        invoice(client,
            { .status = QStringLiteral("sent"), .number = QStringLiteral("RE-%1").arg(i), .date = day(2026, 1, i) });
    invoice(client, { .status = QStringLiteral("draft"), .number = QString(), .date = day(2026, 2, 1) });
    // A trashed invoice counts nowhere: six are stored, and the four sent ones and the draft make
    // the 5 expected below.
    invoice(client, { .number = QStringLiteral("RE-9"), .date = day(2026, 1, 9), .trashed = true });
    ASSERT_SAVED(view());
    ClientDetailView* detail = showDetail(client);
    CardContainer* card = detail->card(QStringLiteral("Rechnungen"));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->title()->text(), QStringLiteral("Rechnungen (5)"));
    EXPECT_EQ(
        detail->content()->findChild<HeaderStat*>(QStringLiteral("Rechnungen"))->value()->text(), QStringLiteral("5"));
}

// Changes the client from a detail that is scrolled down, then checks the stored value, the
// position and the text on screen.
TEST_F(ClientScreensTest, EditingInPlaceReturnsToTheTopWithTheNewValues)
{
    Client* client = person(QStringLiteral("Anna"), QStringLiteral("Berg"));
    // Eight invoices in a window only 400 high make the content longer than the view, so there is
    // something to scroll.
    for (int i = 1; i <= 8; ++i)
        invoice(client, { .number = QStringLiteral("RE-%1").arg(i), .date = day(2026, 1, i) });
    ASSERT_SAVED(view());
    ClientDetailView* detail = showDetail(client, { 1000, 400 });
    QApplication::processEvents();
    detail->scrollArea()->verticalScrollBar()->setValue(detail->scrollArea()->verticalScrollBar()->maximum());
    // Without this the check for the top at the end would also pass on a detail that had never
    // been scrolled.
    ASSERT_GT(detail->scrollArea()->verticalScrollBar()->value(), 0);

    detail->editButton()->click();
    ClientEditorView* editor = detail->editor();
    ASSERT_NE(editor, nullptr);
    editor->model().edit([](ClientForm& form) { form.lastName = QStringLiteral("Berg-Krüger"); });
    // If saving is not possible, the message names the fields that are missing.
    ASSERT_TRUE(editor->model().canSave()) << qPrintable(editor->model().missingFields().join(QStringLiteral(", ")));
    editor->save();
    EXPECT_EQ(client->lastName(), QStringLiteral("Berg-Krüger"));
    // The detail lets go of its editor after the save, possibly in a later turn of the event loop.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !detail->editor(); }));
    QApplication::processEvents();
    EXPECT_EQ(detail->scrollArea()->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(detail->shownTexts().contains(QStringLiteral("Anna Berg-Krüger")));
}

// Goes through four cases in turn: a blocked client, a failing save, a successful deletion and a
// deletion made outside the detail. Only the last two may ask for closing.
TEST_F(ClientScreensTest, DetailClosesAfterItsDeletionAndWhenDeletedElsewhere)
{
    Client* blocked = person(QStringLiteral("Anna"), QStringLiteral("Berg"));
    invoice(blocked, { .trashed = true });
    Client* free = person(QStringLiteral("Max"), QStringLiteral("Adler"));
    ASSERT_SAVED(view());

    ClientDetailView* detail = showDetail(blocked);
    QSignalSpy closing(detail, &ClientDetailView::closeRequested);
    detail->deleteButton()->click();
    ASSERT_TRUE(detail->openAlert());
    EXPECT_EQ(buttonWithText(detail->openAlert(), QStringLiteral("Löschen")), nullptr) << "a trashed invoice blocks";
    detail->openAlert()->buttons().constFirst()->click();
    // A request to close could still be on its way, so queued calls are delivered before a count
    // of zero means anything.
    TestSupport::deliverQueued();
    EXPECT_EQ(closing.count(), 0);

    // This replaces the window and destroys the first detail, so the next case needs a spy of its
    // own.
    detail = showDetail(free);
    QSignalSpy closed(detail, &ClientDetailView::closeRequested);
    makeNextSaveFail();
    detail->deleteButton()->click();
    buttonWithText(detail->openAlert(), QStringLiteral("Löschen"))->click();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !m_alerts.isEmpty(); }));
    EXPECT_EQ(closed.count(), 0) << "a failed save keeps the detail";
    EXPECT_FALSE(free->isDeleted());

    // The discarded changes clear the way for the second attempt, made in the same detail.
    view().rollback();
    detail->deleteButton()->click();
    buttonWithText(detail->openAlert(), QStringLiteral("Löschen"))->click();
    // From here on the client is deleted, so the test does not touch it again.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return closed.count() == 1; }));

    // Deleted by another screen.
    Client* other = person(QStringLiteral("Eva"), QStringLiteral("Stein"));
    ASSERT_SAVED(view());
    detail = showDetail(other);
    QSignalSpy gone(detail, &ClientDetailView::closeRequested);
    // The detail's own deletion is passed over; it can learn of this one only through the context.
    view().deleteObject(other);
    ASSERT_SAVED(view());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return gone.count() == 1; }));
}

} // namespace
