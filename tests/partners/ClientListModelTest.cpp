// The client list's cards: search as typed, order, figures kept current, and the selection mode with
// its bulk deletion.
#include "ClientFixture.h"

#include "partners/ClientListModel.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/UserDefaults.h"
#include "TestSupport.h"

#include <QCoreApplication>

namespace {

// Runs the client list model against the fixture's store and checks what its cards, order, search,
// figures and selection show after each change. Rows written through the fixture's own context and
// saved there count as local edits; rows written through elsewhere() come from a second context
// and reach the model later, so those tests poll with waitUntil before they look. Long lists are
// sized from the model's own thresholds, which makes loading, ordering and reading of search texts
// run as separate phases that the tests watch through the isReading and isLoading flags. A stored
// sort order has to be written before makeModel() if the model is to open with it.
class ClientListModelTest : public ClientFixture
{
protected:
    // Builds the model on the fixture's view context and defaults. Tests that need rows present
    // from the start save first; tests that watch rows arrive call this first and save afterwards.
    std::unique_ptr<ClientListModel> makeModel()
    {
        return std::make_unique<ClientListModel>(view(), CompanyScope::main(), defaults());
    }

    // Reads the names in row order through data(), the way a view would, so one comparison covers
    // both which clients are shown and how they are ordered. A name is one of a client's stored
    // values, so the tests that count loaded clients do that before they run this over a long
    // list.
    static QStringList names(const ClientListModel& model)
    {
        QStringList result;
        for (int row = 0; row < model.rowCount(); ++row)
            result.append(model.data(model.index(row), ClientListModel::NameRole).toString());
        return result;
    }

    // Runs the block on a fresh background context and saves it before returning, so locals
    // captured by reference stay valid and the rows are in the store afterwards. The view context
    // learns of them later, which is why callers wait. An ASSERT inside the block or this lambda
    // leaves only that lambda, not the test.
    void elsewhere(const std::function<void(ObjectContext&)>& block)
    {
        auto background = controller().container().newBackgroundContext();
        background->performAndWait([&] {
            block(*background);
            ASSERT_TRUE(background->saveIfChanged().ok());
        });
    }

    // More clients than a list reads at once, "Kunde-04711" of them in Görlitz; how many.
    int storeLongList()
    {
        // One client above the threshold is enough to force loading off the thread. The count must
        // also exceed 4711, or the only client in Görlitz would not be created.
        const int stored = int(ClientListModel::loadOffThreadAbove) + 1;
        elsewhere([&](ObjectContext& context) {
            for (int i = 0; i < stored; ++i) {
                auto* client = context.insert<Client>();
                // Zero padding to five digits makes the order of the names as text the same as the
                // order of the numbers, so by name the list starts with Kunde-00000, while newest
                // first starts at the other end.
                client->setLastName(QStringLiteral("Kunde-%1").arg(i, 5, 10, QLatin1Char('0')));
                client->setCity(i == 4711 ? QStringLiteral("Görlitz") : QStringLiteral("Kassel"));
            }
        });
        return stored;
    }
};

TEST_F(ClientListModelTest, SearchesAsTypedAndTellsTheTwoEmptyStatesApart)
{
    // The model is made on an empty store, so the first state seen is the one for having no
    // clients at all, as opposed to a search without a hit.
    auto model = makeModel();
    EXPECT_EQ(model->emptyState(), ClientListModel::EmptyState::noClients);
    EXPECT_FALSE(model->showsSortMenu());

    person(QStringLiteral("Anna"), QStringLiteral("Berg"), QStringLiteral("Leipzig"));
    ASSERT_SAVED(view());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return model->rowCount() == 1; }));
    EXPECT_FALSE(model->showsSortMenu()) << "one client: no sort menu";
    Client* firmClient = firm(QStringLiteral("Zeller GmbH"));
    firmClient->setCity(QStringLiteral("München"));
    ASSERT_SAVED(view());
    // Both clients must be in before the queries run, because each expected result is compared at
    // once after the search text is set.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return model->rowCount() == 2; }));

    // Results are listed newest first, so the firm, saved second, comes before Anna Berg. Matching
    // ignores case but not umlauts: "Munchen" does not find "München". The blank finds both
    // clients because each display name contains one, and the newline case rules out a match
    // across texts joined by a line break.
    const struct
    {
        QString query;
        QStringList expected;
    } cases[] = {
        { QStringLiteral("leip"), { QStringLiteral("Anna Berg") } },
        { QStringLiteral("ZELLER"), { QStringLiteral("Zeller GmbH") } },
        // Not trimmed: a blank is a search for a blank.
        { QStringLiteral(" "), { QStringLiteral("Zeller GmbH"), QStringLiteral("Anna Berg") } },
        { QStringLiteral("berg"), { QStringLiteral("Anna Berg") } },
        // A search term never runs from one of a client's texts into the next.
        { QStringLiteral("Berg Leipzig"), {} },
        { QStringLiteral("Berg\nLeipzig"), {} },
        { QStringLiteral("Munchen"), {} },
    };
    for (const auto& [query, expected] : cases) {
        model->setSearchText(query);
        EXPECT_EQ(names(*model), expected) << qPrintable(query);
    }
    // This rests on the last query of the table, "Munchen", still being set and finding nothing. A
    // table ending in a query with a hit would need another expectation here.
    EXPECT_EQ(model->emptyState(), ClientListModel::EmptyState::noResults);
    EXPECT_TRUE(model->showsSortMenu()) << "two clients, also while the search hides them";
}

// An import brings more clients than are searched by their own texts: the list takes them in and
// their texts are read off the interface thread, which loads none of the clients' values; a search
// typed before they are in is made again then; a client changed afterwards is found by its new texts.
TEST_F(ClientListModelTest, AnImportOfThousandsIsSearchedByTextsReadOffTheInterfaceThread)
{
    person(QStringLiteral("Anna"), QStringLiteral("Berg"), QStringLiteral("Leipzig"));
    ASSERT_SAVED(view());
    auto model = makeModel();
    // The excess over the threshold makes the import large enough to be read in bulk. The later
    // checks also need the client numbered 1234 and the whole block 2400 to 2499, so the total has
    // to be at least 2500.
    const int imported = int(ClientSearchTexts::readAbove) + 500;
    elsewhere([&](ObjectContext& context) {
        for (int i = 0; i < imported; ++i) {
            auto* client = context.insert<Client>();
            client->setFirstName(QStringLiteral("Import"));
            client->setLastName(QStringLiteral("Kunde-%1").arg(i, 4, 10, QLatin1Char('0')));
            client->setCity(i == 1234 ? QStringLiteral("Görlitz") : QStringLiteral("Kassel"));
        }
    });
    // The expected count is the import plus Anna Berg, who was saved before the model was made. No
    // search is set yet, so the row count is the whole list.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return model->rowCount() == imported + 1; }, 20000));
    model->setSearchText(QStringLiteral("görlitz"));
    // Typed before the texts are in: neither "nothing found" nor a part of the result while they are read.
    if (model->isReadingSearchTexts()) {
        EXPECT_EQ(model->emptyState(), ClientListModel::EmptyState::preparingSearch);
        EXPECT_EQ(model->rowCount(), 0);
    }
    // Both conditions are needed: the row count alone could be met before the reading has ended,
    // and the flag alone says nothing about the search having been made again.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !model->isReadingSearchTexts() && model->rowCount() == 1; }, 20000))
        << model->rowCount();
    EXPECT_EQ(names(*model), QStringList { QStringLiteral("Import Kunde-1234") });
    // Counts the clients whose values are held in memory; a fault is an object whose values are
    // not loaded yet. A few are loaded legitimately, such as Anna, created in this context, and
    // the row whose name was just read, so the bound is small rather than zero.
    int loaded = 0;
    for (const Client* client : model->liveClients())
        loaded += client->isFault() ? 0 : 1;
    EXPECT_LT(loaded, 50) << "the clients' values were read on the interface thread";

    // The prefix matches Kunde-2400 to Kunde-2499, which is exactly 100 clients, as long as the
    // numbers stay at four digits. With the texts already in, the result is there without waiting.
    model->setSearchText(QStringLiteral("kunde-24"));
    EXPECT_EQ(model->rowCount(), 100);
    Client* changed = model->shownClients().first();
    // The last name is kept because the client is looked up by it again at the end, when its texts
    // have been replaced after the change of city.
    const QString before = changed->lastName().value_or(QString());
    changed->setCity(QStringLiteral("Zittau"));
    ASSERT_SAVED(view());
    model->setSearchText(QStringLiteral("zittau"));
    // Comparing the pointers shows that the search finds this very object by its new city, and
    // finds it alone, since no other client has that city.
    EXPECT_EQ(model->shownClients(), QList<Client*> { changed });
    model->setSearchText(QStringLiteral("leipzig"));
    EXPECT_EQ(names(*model), QStringList { QStringLiteral("Anna Berg") });
    // After the city changed, the unchanged name must still find the client: renewing one client's
    // texts has to bring in all of them, not just the changed one. Lower case works because the
    // search ignores case.
    model->setSearchText(before.toLower());
    EXPECT_EQ(model->shownClients(), QList<Client*> { changed });
}

// A list of more clients than are read at once opens at once and says it is loading until they are
// in, the changes saved meanwhile with them; a search typed before their texts are read says it is
// being prepared, with no part of its result, and finds them once they are in.
TEST_F(ClientListModelTest, AListOfTensOfThousandsLoadsOffTheInterfaceThreadAndTellsOfItsSearch)
{
    const int stored = storeLongList();
    auto model = makeModel();
    // Checked right after construction, before the test hands control back to the event loop, so
    // the model must already report loading and show no rows.
    EXPECT_TRUE(model->isLoading());
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_EQ(model->emptyState(), ClientListModel::EmptyState::loading);
    model->setSearchText(QStringLiteral("görlitz"));
    EXPECT_EQ(model->emptyState(), ClientListModel::EmptyState::loading) << "nothing is searched before the list is in";
    // The search is cleared so that the row count awaited below is that of the whole list and not
    // of a search result.
    model->setSearchText(QString());
    // Saved while the model is still loading, to show that a client added in that gap is not lost.
    // It accounts for the one row beyond the stored count.
    elsewhere([](ObjectContext& context) { context.insert<Client>()->setLastName(QStringLiteral("Nachzügler")); });

    ASSERT_TRUE(TestSupport::waitUntil([&] { return model->rowCount() == stored + 1; }, 30000)) << model->rowCount();
    EXPECT_FALSE(model->isLoading());
    EXPECT_EQ(model->emptyState(), ClientListModel::EmptyState::none);
    // No order was stored here, so the list opens newest first and the client saved last leads.
    EXPECT_EQ(model->shownClients().first()->lastName(), QStringLiteral("Nachzügler")) << "newest first";
    int loaded = 0;
    for (const Client* client : model->liveClients())
        loaded += client->isFault() ? 0 : 1;
    EXPECT_LT(loaded, 50) << "the clients' values were read on the interface thread";

    model->setSearchText(QStringLiteral("görlitz"));
    // The flag must be up as soon as the search is set. The checks for a result still in
    // preparation depend on it, so the test stops here if it is not.
    ASSERT_TRUE(model->isReadingSearchTexts());
    EXPECT_EQ(model->emptyState(), ClientListModel::EmptyState::preparingSearch);
    EXPECT_EQ(model->rowCount(), 0);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !model->isReadingSearchTexts(); }, 30000));
    // The search text is not set a second time. The model has to run the pending search itself
    // when the reading ends.
    EXPECT_EQ(names(*model), QStringList { QStringLiteral("Kunde-04711") });
    EXPECT_EQ(model->emptyState(), ClientListModel::EmptyState::none);
    model->setSearchText(QStringLiteral("kein treffer"));
    EXPECT_EQ(model->emptyState(), ClientListModel::EmptyState::noResults);
}

// Ordered by name, a long list reads its order first and the search texts after it, never both at
// once; a search typed meanwhile says it is being prepared until both are in.
TEST_F(ClientListModelTest, ByNameASearchWaitsForTheOrderAndTheTextsReadOneAfterTheOther)
{
    // Stored before the model is made, so that the list opens ordered by name and has both an
    // order and search texts to read.
    ClientSortOrder(ClientSortOrder::name).store(defaults());
    const int stored = storeLongList();
    auto model = makeModel();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return model->rowCount() == stored; }, 30000)) << model->rowCount();
    // All rows are already in while their order is still being read: loading and ordering are
    // separate phases, and the rows do not wait for the order.
    ASSERT_TRUE(model->isReadingOrder());
    model->setSearchText(QStringLiteral("görlitz"));
    EXPECT_EQ(model->emptyState(), ClientListModel::EmptyState::preparingSearch);
    EXPECT_EQ(model->rowCount(), 0);
    bool overlapped = false;
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] {
            // The flag is gathered over every poll, since the last poll sees both readings
            // finished and could not tell whether they had overlapped earlier.
            overlapped = overlapped || (model->isReadingOrder() && model->isReadingSearchTexts());
            return !model->isReadingOrder() && !model->isReadingSearchTexts();
        },
        30000));
    EXPECT_FALSE(overlapped);
    EXPECT_EQ(names(*model), QStringList { QStringLiteral("Kunde-04711") });
    EXPECT_EQ(model->emptyState(), ClientListModel::EmptyState::none);
    model->setSearchText(QString());
    // Kunde-00000 was inserted first, so newest first would not put it at the top; its place here
    // shows that the order by name has been applied.
    EXPECT_EQ(names(*model).first(), QStringLiteral("Kunde-00000"));
}

// A refresh of every object (as after a restore) is taken as a whole: the order shown stays while it
// is read again, and a search waits for the texts read again rather than search stale ones.
TEST_F(ClientListModelTest, ByNameARefreshOfEveryClientReadsOrderAndTextsAgainAsAWhole)
{
    ClientSortOrder(ClientSortOrder::name).store(defaults());
    const int stored = storeLongList();
    auto model = makeModel();
    // Set right away, so that the search texts are read as well as the order. The refresh below
    // then has both to read again.
    model->setSearchText(QStringLiteral("görlitz"));
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return !model->isLoading() && !model->isReadingOrder() && !model->isReadingSearchTexts(); }, 30000));
    ASSERT_EQ(names(*model), QStringList { QStringLiteral("Kunde-04711") });
    model->setSearchText(QString());

    bool refreshed = false;
    // Waiting for this signal makes sure the refresh has been announced before the list is
    // checked. Otherwise the checks below could pass simply because nothing had happened yet.
    QObject::connect(&view(), &ObjectContext::objectsDidChange, model.get(), [&] { refreshed = true; });
    view().refreshAllObjects();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return refreshed; }));
    // The order read before the refresh stays in place while the new one is read, so the list
    // neither empties nor falls back to newest first.
    EXPECT_EQ(model->rowCount(), stored);
    EXPECT_EQ(names(*model).first(), QStringLiteral("Kunde-00000"));
    model->setSearchText(QStringLiteral("görlitz"));
    EXPECT_EQ(model->emptyState(), ClientListModel::EmptyState::preparingSearch);
    bool newestFirst = false;
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] {
            // Notes at each poll whether any rows are shown that do not start with the one client
            // in Görlitz. While the texts are being read the result has to be empty, so a row of
            // any other client means an unfinished result was shown.
            newestFirst = newestFirst || (model->rowCount() > 0 && model->shownClients().first()->lastName() != QStringLiteral("Kunde-04711"));
            return !model->isReadingOrder() && !model->isReadingSearchTexts() && model->rowCount() == 1;
        },
        30000));
    EXPECT_FALSE(newestFirst) << "a search result showed before its texts were read again";
    EXPECT_EQ(names(*model), QStringList { QStringLiteral("Kunde-04711") });
    model->setSearchText(QString());
    EXPECT_EQ(names(*model).first(), QStringLiteral("Kunde-00000"));
    EXPECT_EQ(model->rowCount(), stored);
}

// The card's place shows what the address holds: no stray blank, and nothing where it holds neither.
TEST_F(ClientListModelTest, ThePlaceIsWhatTheAddressHoldsWithoutAStrayBlank)
{
    // Covers the four combinations of postal code and city. With both, one blank joins them, as in
    // "10115 Berlin"; with one of them, the blank is left out; with neither, the place is empty.
    const struct
    {
        QString name, postalCode, city, place;
    } cases[] = {
        { QStringLiteral("Beide GmbH"), QStringLiteral("10115"), QStringLiteral("Berlin"), QStringLiteral("10115 Berlin") },
        { QStringLiteral("Ort GmbH"), QString(), QStringLiteral("Kassel"), QStringLiteral("Kassel") },
        { QStringLiteral("PLZ GmbH"), QStringLiteral("34117"), QString(), QStringLiteral("34117") },
        { QStringLiteral("Leer GmbH"), QString(), QString(), QString() },
    };
    for (const auto& entry : cases) {
        Client* client = firm(entry.name);
        client->setPostalCode(entry.postalCode);
        client->setCity(entry.city);
    }
    ASSERT_SAVED(view());
    auto model = makeModel();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return model->rowCount() == 4; }));
    for (const auto& entry : cases) {
        // The list is newest first and not in the order of the table, so each row is looked up by
        // name.
        const int row = int(names(*model).indexOf(entry.name));
        // indexOf gives -1 for a missing name, so the test stops before it asks for the data of a
        // row that does not exist.
        ASSERT_GE(row, 0) << qPrintable(entry.name);
        EXPECT_EQ(model->data(model->index(row), ClientListModel::PlaceRole).toString(), entry.place)
            << qPrintable(entry.name);
    }
}

TEST_F(ClientListModelTest, ASearchFindsAClientByItsChangedTextsAndKeepsTheOrder)
{
    auto model = makeModel();
    Client* anna = person(QStringLiteral("Anna"), QStringLiteral("Berg"), QStringLiteral("Leipzig"));
    // The two clients are saved one after the other so that their order of creation is settled:
    // Zeller GmbH is the newer one and leads wherever both are found.
    ASSERT_SAVED(view());
    Client* zeller = firm(QStringLiteral("Zeller GmbH"));
    ASSERT_SAVED(view());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return model->rowCount() == 2; }));
    model->setSearchText(QStringLiteral("zel"));
    EXPECT_EQ(names(*model), QStringList { QStringLiteral("Zeller GmbH") });

    // Both are changed while the search "zel" is active. Anna now matches by her last name, and
    // the firm matches both by its name and by its city.
    anna->setLastName(QStringLiteral("Zelt"));
    zeller->setCity(QStringLiteral("Zella-Mehlis"));
    ASSERT_SAVED(view());
    model->setSearchText(QStringLiteral("zelt"));
    EXPECT_EQ(names(*model), QStringList { QStringLiteral("Anna Zelt") });
    model->setSearchText(QStringLiteral("zel"));
    // Anna enters this result only through her new name, yet she comes second: a client that
    // starts to match takes its place in the list's order and is not appended or put first for
    // being changed last.
    EXPECT_EQ(names(*model), (QStringList { QStringLiteral("Zeller GmbH"), QStringLiteral("Anna Zelt") }));
    model->setSearchText(QStringLiteral("mehlis"));
    EXPECT_EQ(names(*model), QStringList { QStringLiteral("Zeller GmbH") });
}

// Ordered by name, an import of thousands is ordered off the interface thread, which loads none of
// the clients' values meanwhile; a client changed or saved elsewhere afterwards takes its place.
TEST_F(ClientListModelTest, ByNameAnImportOfThousandsIsOrderedOffTheInterfaceThread)
{
    ClientSortOrder(ClientSortOrder::name).store(defaults());
    person(QString(), QStringLiteral("Adler"));
    person(QString(), QStringLiteral("Zeller"));
    ASSERT_SAVED(view());
    auto model = makeModel();
    // Two clients are too few for reading off the thread, so they are in order at once. They also
    // frame the import, since every "Kunde" sorts between Adler and Zeller.
    ASSERT_EQ(names(*model), (QStringList { QStringLiteral("Adler"), QStringLiteral("Zeller") }));
    const int imported = int(ClientListOrder::readAbove) + 500;
    elsewhere([&](ObjectContext& context) {
        // Saved in an order of their own: neither by name nor by creation.
        for (int i = 0; i < imported; ++i) {
            auto* client = context.insert<Client>();
            // Steps through the numbers in a scattered order. As 7919 is prime, each number from 0
            // to imported - 1 comes up exactly once unless imported is a multiple of 7919, and the
            // expected list below relies on that. With 2500 clients the sequence would begin 0,
            // 419, 838.
            const int n = (i * 7919) % imported;
            client->setLastName(QStringLiteral("Kunde %1").arg(n, 4, 10, QLatin1Char('0')));
            // Every third one numbered, the numbers the other way round from the names.
            if (n % 3 == 0)
                client->setCustomerNumber(QStringLiteral("K-%1").arg(imported - n));
        }
    });
    // The rows can be in before their order is, so the wait covers both.
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return model->rowCount() == imported + 2 && !model->isReadingOrder(); }, 20000));
    // Taken before any names are read, because reading the names of the whole list would load the
    // very values counted here.
    int loaded = 0;
    for (const Client* client : model->liveClients())
        loaded += client->isFault() ? 0 : 1;
    EXPECT_LT(loaded, 50) << "the clients' values were read on the interface thread";
    QStringList expected { QStringLiteral("Adler") };
    for (int i = 0; i < imported; ++i)
        expected.append(QStringLiteral("Kunde %1").arg(i, 4, 10, QLatin1Char('0')));
    expected.append(QStringLiteral("Zeller"));
    EXPECT_EQ(names(*model), expected);

    // Adler holds row 0 and Kunde 0000 row 1, so Kunde 1000 is at row 1001.
    Client* renamed = model->shownClients().at(1001);
    ASSERT_EQ(renamed->lastName(), QStringLiteral("Kunde 1000"));
    renamed->setLastName(QStringLiteral("Aachen"));
    ASSERT_SAVED(view());
    // Mayer sorts after every Kunde and before Zeller, so it belongs in the last row but one,
    // whereas a client merely added at an end would be first or last.
    elsewhere([&](ObjectContext& context) { context.insert<Client>()->setLastName(QStringLiteral("Mayer")); });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return model->rowCount() == imported + 3; }));
    const QStringList shown = names(*model);
    EXPECT_EQ(shown.first(), QStringLiteral("Aachen"));
    EXPECT_EQ(shown.at(1), QStringLiteral("Adler"));
    EXPECT_EQ(shown.at(shown.size() - 2), QStringLiteral("Mayer"));
    EXPECT_EQ(shown.last(), QStringLiteral("Zeller"));
    EXPECT_FALSE(shown.contains(QStringLiteral("Kunde 1000")));
    EXPECT_FALSE(model->isReadingOrder()) << "a few changes are placed one by one";

    // Another order for all of them is read off the interface thread too: the numbered ones first,
    // by the value of their numbers, then the others by name.
    model->setSortOrder(ClientSortOrder::customerNumber);
    // A new order concerns every client at once, unlike the two single changes before it, so it
    // goes through the bulk reading again.
    EXPECT_TRUE(model->isReadingOrder());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !model->isReadingOrder(); }, 20000));
    const QStringList byNumber = names(*model);
    ASSERT_EQ(byNumber.size(), imported + 3);
    // Counts the multiples of three from 0 to imported - 1. With 2500 clients that is 2499 / 3 + 1
    // = 834. The renamed client was number 1000, which is no multiple of three, so this block is
    // unchanged.
    const int numbered = (imported - 1) / 3 + 1;
    // The highest multiple of three has the lowest customer number. With 2500 clients, Kunde 2499
    // has K-1 and comes first, while Kunde 0000 has K-2500 and closes the numbered block.
    EXPECT_EQ(byNumber.first(), QStringLiteral("Kunde %1").arg((imported - 1) / 3 * 3, 4, 10, QLatin1Char('0')));
    EXPECT_EQ(byNumber.at(numbered - 1), QStringLiteral("Kunde 0000"));
    // The first client without a number. From here on the names decide, so Aachen leads this block
    // and Zeller ends the list.
    EXPECT_EQ(byNumber.at(numbered), QStringLiteral("Aachen"));
    EXPECT_EQ(byNumber.last(), QStringLiteral("Zeller"));
}

TEST_F(ClientListModelTest, OrdersByTheStoredSettingAndKeepsTheChoice)
{
    // Each client is saved on its own, which fixes the order of creation for the check of newest
    // first.
    Client* zeller = firm(QStringLiteral("Zeller GmbH"));
    zeller->setCustomerNumber(QStringLiteral("K-10"));
    ASSERT_SAVED(view());
    Client* berg = person(QStringLiteral("Anna"), QStringLiteral("Berg"));
    berg->setCustomerNumber(QStringLiteral("K-2"));
    ASSERT_SAVED(view());
    Client* adler = person(QStringLiteral("Max"), QStringLiteral("Adler"));
    ASSERT_SAVED(view());

    auto model = makeModel();
    EXPECT_EQ(names(*model), (QStringList{ QStringLiteral("Max Adler"), QStringLiteral("Anna Berg"), QStringLiteral("Zeller GmbH") }))
        << "newest first";
    model->setSortOrder(ClientSortOrder::customerNumber);
    // K-2 comes before K-10 because the numbers are compared by value; compared as text, K-10
    // would be first.
    EXPECT_EQ(names(*model).mid(0, 2), (QStringList{ QStringLiteral("Anna Berg"), QStringLiteral("Zeller GmbH") }));
    // Choosing an order writes it to the defaults at once, without the model having to be closed.
    EXPECT_EQ(ClientSortOrder::stored(defaults()), ClientSortOrder(ClientSortOrder::customerNumber));

    // A search keeps the order.
    model->setSearchText(QStringLiteral("e"));
    // All three names contain an "e", so this also shows where a client without a number goes: Max
    // Adler comes last.
    EXPECT_EQ(names(*model), (QStringList{ QStringLiteral("Anna Berg"), QStringLiteral("Zeller GmbH"), QStringLiteral("Max Adler") }));
    Q_UNUSED(adler);

    // Changing the order under a search shows the same clients in the new order, and back.
    for (const ClientSortOrder order : { ClientSortOrder(ClientSortOrder::name), ClientSortOrder(ClientSortOrder::newest),
             ClientSortOrder(ClientSortOrder::customerNumber), ClientSortOrder(ClientSortOrder::name) }) {
        // The order changes while a search from the step before is still active. The full list is
        // then read as the reference; without Zeller GmbH, the one client without an "a", it must
        // equal the result of searching for "a".
        model->setSortOrder(order);
        model->setSearchText(QString());
        QStringList expected = names(*model);
        expected.removeAll(QStringLiteral("Zeller GmbH"));
        model->setSearchText(QStringLiteral("a"));
        EXPECT_EQ(names(*model), expected) << qPrintable(order.rawValue());
    }
    model->setSortOrder(ClientSortOrder::customerNumber);

    // A second list follows the setting.
    auto other = makeModel();
    EXPECT_EQ(other->sortOrder(), ClientSortOrder(ClientSortOrder::customerNumber));
}

TEST_F(ClientListModelTest, CountsIssuedInvoicesAndSumsWhatTheyAskLessCredits)
{
    Client* client = person(QStringLiteral("Anna"), QStringLiteral("Berg"));
    Client* fresh = person(QStringLiteral("Neu"), QStringLiteral("Kunde"));
    invoice(client, { .gross = 119.0, .status = QStringLiteral("draft") });
    invoice(client, { .gross = 200.5, .status = QStringLiteral("paid") });
    invoice(client, { .gross = -50.25, .type = QStringLiteral("creditNote") });
    invoice(client, { .gross = 1000, .trashed = true });
    quote(client, 999, QStringLiteral("sent"));
    ASSERT_SAVED(view());

    auto model = makeModel();
    // Rows are looked up by client, so the test does not depend on the order of two clients saved
    // together.
    const int row = model->rowOf(client);
    // No draft, no trash; the credit note is no invoice and takes its amount off.
    EXPECT_EQ(model->figuresAt(row), (ClientInvoiceFigures{ 1, 150.25 }));
    EXPECT_EQ(model->data(model->index(row), ClientListModel::CountTextRole).toString(), QStringLiteral("1 Rechnung"));
    EXPECT_EQ(ClientListModel::countText(1), QStringLiteral("1 Rechnung")) << "never \"1 Rechnungen\"";
    const int freshRow = model->rowOf(fresh);
    EXPECT_EQ(model->data(model->index(freshRow), ClientListModel::InvoiceCountRole).toInt(), 0);
    // A client without invoices gets an empty text instead of a formatted zero, although its count
    // is still given as 0.
    EXPECT_TRUE(model->data(model->index(freshRow), ClientListModel::TotalTextRole).toString().isEmpty());
}

TEST_F(ClientListModelTest, AnInvoiceSavedElsewhereUpdatesOnlyItsClientsCard)
{
    Client* client = person(QStringLiteral("Anna"), QStringLiteral("Berg"));
    Client* other = person(QStringLiteral("Max"), QStringLiteral("Adler"));
    ASSERT_SAVED(view());
    auto model = makeModel();
    EXPECT_EQ(model->figuresAt(model->rowOf(client)).count, 0);
    EXPECT_EQ(model->figuresAt(model->rowOf(other)).count, 0);
    // Taken after both cards were read once, so asking for the same card again must leave the
    // counter where it is.
    const int reads = model->figureReads();
    EXPECT_EQ(model->figuresAt(model->rowOf(client)).count, 0);
    EXPECT_EQ(model->figureReads(), reads) << "read once per card";

    const QUuid clientID = client->id();
    elsewhere([&](ObjectContext& background) {
        // An object belongs to the context it was fetched in, so the client is fetched again by
        // its id here and the view's pointer is not passed over.
        auto found = background.fetch<Client>(Client::fetchRequest().where(Predicate::equal(QStringLiteral("id"), clientID)));
        ASSERT_TRUE(found && found.value().size() == 1);
        auto* invoice = background.insert<Invoice>();
        invoice->setClient(found.value().first());
        invoice->setGrossTotal(80);
        invoice->setStatusRaw(QStringLiteral("sent"));
    });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return model->figuresAt(model->rowOf(client)).count == 1; }));
    EXPECT_DOUBLE_EQ(model->figuresAt(model->rowOf(client)).total, 80);
    // Taken only after the wait, since the polling itself may have read the changed card again.
    // From here on, a rise would come from the other client's card.
    const int after = model->figureReads();
    model->figuresAt(model->rowOf(other));
    EXPECT_EQ(model->figureReads(), after) << "the other card keeps its figures";
}

TEST_F(ClientListModelTest, CardsComingIntoViewReadTheirFiguresInOneReadOfTheStore)
{
    Client* anna = person(QStringLiteral("Anna"), QStringLiteral("Berg"));
    Client* max = person(QStringLiteral("Max"), QStringLiteral("Adler"));
    Client* eva = person(QStringLiteral("Eva"), QStringLiteral("Stein"));
    invoice(anna, { .gross = 119.0, .status = QStringLiteral("draft") });
    invoice(anna, { .gross = 200.5, .status = QStringLiteral("paid") });
    invoice(anna, { .gross = -50.25, .type = QStringLiteral("creditNote") });
    invoice(anna, { .gross = 1000, .trashed = true });
    invoice(eva, { .gross = 80.1, .status = QStringLiteral("sent") });
    invoice(eva, { .gross = 0.2, .status = QStringLiteral("sent") });
    quote(max, 999, QStringLiteral("sent"));
    ASSERT_SAVED(view());

    auto model = makeModel();
    const int fetches = model->figureFetches();
    // Both row bounds are included, so this covers all three cards. The number of fetches rises by
    // one for the whole page, while the number of reads counts the cards filled, here three.
    model->readFigures(0, model->rowCount() - 1);
    EXPECT_EQ(model->figureFetches(), fetches + 1) << "one read for the page, not one per card";
    EXPECT_EQ(model->figureReads(), 3);
    const struct
    {
        Client* client;
        ClientInvoiceFigures expected;
    } cases[] = {
        { anna, { 1, 150.25 } },
        // A quote is no invoice; a client without invoices still gets its figures.
        { max, { 0, 0 } },
        { eva, { 2, 80.3 } },
    };
    for (const auto& [client, expected] : cases) {
        EXPECT_EQ(model->figuresAt(model->rowOf(client)), expected) << qPrintable(client->displayName());
        // Compares the figures from the page's single read with those worked out from the client's
        // own invoices. The two ways have to agree on drafts, trash, credit notes and quotes.
        EXPECT_EQ(ClientInvoiceFigures::of(*client), expected) << "the same as read through the client";
    }
    EXPECT_EQ(model->figureFetches(), fetches + 1) << "the cards then draw from what was read";
    model->readFigures(0, 2);
    EXPECT_EQ(model->figureFetches(), fetches + 1) << "nothing missing, nothing read";

    // An invoice not saved yet is not in the store: its client is read with it.
    invoice(eva, { .gross = 10, .status = QStringLiteral("draft") });
    // Announces the new invoice within the context without saving it, so the model can drop that
    // client's figures although the store knows nothing of the invoice.
    view().processPendingChanges();
    model->readFigures(0, 2);
    invoice(eva, { .gross = 5, .status = QStringLiteral("sent") });
    view().processPendingChanges();
    model->readFigures(0, 2);
    // The two stored invoices come to 80.30 and the unsaved one that was sent adds 5, which gives
    // 3 invoices and 85.30. The unsaved draft of 10 is left out just like a saved one.
    EXPECT_EQ(model->figuresAt(model->rowOf(eva)), (ClientInvoiceFigures{ 3, 85.3 })) << "the draft adds nothing";
    EXPECT_EQ(model->figuresAt(model->rowOf(anna)), (ClientInvoiceFigures{ 1, 150.25 }));
}

TEST_F(ClientListModelTest, AChangeMergedToAnInvoiceNeverLoadedHereRereadsTheCards)
{
    Client* client = person(QStringLiteral("Anna"), QStringLiteral("Berg"));
    ASSERT_SAVED(view());
    const QUuid clientID = client->id();
    // Written elsewhere: this context knows the invoices only through the store.
    elsewhere([&](ObjectContext& background) {
        Client* owner = background.fetchFirst<Client>(Client::fetchRequest().where(Predicate::equal(QStringLiteral("id"), clientID)));
        ASSERT_NE(owner, nullptr);
        for (const double gross : { 100.0, 50.0 }) {
            auto* invoice = background.insert<Invoice>();
            invoice->setClient(owner);
            invoice->setGrossTotal(gross);
            invoice->setStatusRaw(QStringLiteral("sent"));
            // A whole number given as a double is written without decimals, so the invoices become
            // RE-100 and RE-50, the numbers by which they are fetched further down.
            invoice->setInvoiceNumber(QStringLiteral("RE-%1").arg(gross));
        }
    });
    auto model = makeModel();
    // Each poll fills the page first, so the figures come from a read of the store. Row 0 is the
    // only client.
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        model->readFigures(0, 0);
        return model->figuresAt(0).count == 2;
    }));

    elsewhere([](ObjectContext& background) {
        Invoice* invoice = background.fetchFirst<Invoice>(
            FetchRequest(Invoice::entityDescription()).where(Predicate::equal(QStringLiteral("invoiceNumber"), QStringLiteral("RE-100"))));
        ASSERT_NE(invoice, nullptr);
        invoice->setGrossTotal(120);
    });
    // With RE-100 raised to 120 and RE-50 unchanged, the card has to show 170. The view context
    // must notice this although it holds no object for the changed invoice.
    EXPECT_TRUE(TestSupport::waitUntil([&] {
        model->readFigures(0, 0);
        return model->figuresAt(0).total == 170;
    })) << "the card no longer shows 150.00";

    elsewhere([](ObjectContext& background) {
        Invoice* invoice = background.fetchFirst<Invoice>(
            FetchRequest(Invoice::entityDescription()).where(Predicate::equal(QStringLiteral("invoiceNumber"), QStringLiteral("RE-50"))));
        ASSERT_NE(invoice, nullptr);
        invoice->setTrashedAt(Date::now());
    });
    // Once RE-50 is in the trash, only the raised invoice is left: one invoice of 120.
    EXPECT_TRUE(TestSupport::waitUntil([&] {
        model->readFigures(0, 0);
        return model->figuresAt(0) == ClientInvoiceFigures{ 1, 120 };
    })) << "an invoice moved to the trash elsewhere leaves the card; shows " << model->figuresAt(0).count << " / "
        << model->figuresAt(0).total;
}

TEST_F(ClientListModelTest, SelectAllTakesTheVisibleClientsAndTheCountKeepsHiddenOnes)
{
    Client* berlin = person(QStringLiteral("Anna"), QStringLiteral("Berg"), QStringLiteral("Berlin"));
    Client* leipzig1 = person(QStringLiteral("Max"), QStringLiteral("Adler"), QStringLiteral("Leipzig"));
    Client* leipzig2 = person(QStringLiteral("Eva"), QStringLiteral("Stein"), QStringLiteral("Leipzig"));
    ASSERT_SAVED(view());
    auto model = makeModel();
    model->toggleSelection(*berlin);
    EXPECT_EQ(model->selectedCount(), 0) << "nothing is selected outside selection mode";

    model->setSelecting(true);
    model->toggleSelection(*berlin);
    // The search hides the Berlin client after it was selected. The selection is kept by object ID
    // and not by row, so filtering does not change it.
    model->setSearchText(QStringLiteral("Leipzig"));
    EXPECT_FALSE(model->allVisibleSelected());
    // Adds the two visible clients to the one already selected, which makes three.
    model->toggleAllVisible();
    EXPECT_TRUE(model->allVisibleSelected());
    EXPECT_EQ(model->selectedCount(), 3) << "the hidden Berlin client counts too";
    EXPECT_EQ(model->selectedClients().size(), 3);

    // With every visible client selected, the same call works the other way and removes just
    // those, leaving the hidden one selected.
    model->toggleAllVisible();
    EXPECT_EQ(model->selectedCount(), 1) << "only the visible ones are unselected";
    EXPECT_TRUE(model->selection().contains(berlin->objectID()));
    EXPECT_FALSE(model->selection().contains(leipzig1->objectID()));
    EXPECT_FALSE(model->selection().contains(leipzig2->objectID()));

    model->setSearchText(QStringLiteral("nichts"));
    // A check over no clients would be true by default, so the empty result has to be handled as a
    // case of its own.
    EXPECT_FALSE(model->allVisibleSelected()) << "no visible client: never all selected";
    EXPECT_FALSE(model->hasVisibleItems());

    model->setSelecting(false);
    model->setSelecting(true);
    EXPECT_EQ(model->selectedCount(), 0) << "leaving selection mode empties the selection";
}

TEST_F(ClientListModelTest, PlansThreeDeletableAndSevenBlockedClientsInListOrder)
{
    QList<Client*> clients;
    for (int i = 0; i < 10; ++i) {
        Client* client = firm(QStringLiteral("Firma %1").arg(i, 2, 10, QLatin1Char('0')));
        clients.append(client);
        // Every client but three has a document or a template.
        if (i % 3 != 0 || i == 9) {
            if (i % 2 == 0)
                recurring(client, QStringLiteral("Wartung"));
            else
                invoice(client, { .trashed = i == 1 });
        }
        ASSERT_SAVED(view());
    }
    auto model = makeModel();
    // The plan names the kept clients in the order of the list, so sorting by name gives Firma 01
    // to Firma 09. Newest first would give them the other way round.
    model->setSortOrder(ClientSortOrder::name);
    model->setSelecting(true);
    model->toggleAllVisible();
    const BulkDeletionPlan plan = model->makeDeletionPlan();
    EXPECT_EQ(plan.deletable.size(), 3);
    EXPECT_EQ(plan.keptNames,
        (QStringList{ QStringLiteral("Firma 01"), QStringLiteral("Firma 02"), QStringLiteral("Firma 04"), QStringLiteral("Firma 05"),
            QStringLiteral("Firma 07"), QStringLiteral("Firma 08"), QStringLiteral("Firma 09") }));
    EXPECT_EQ(plan.title(), LocalizedStrings::format(QStringLiteral("bulkDelete.clients.title %lld"), { 3 }));
    // The message spells out the first five kept names and sums up the rest: 7 - 5 = 2 more.
    const QString names = QStringLiteral("Firma 01, Firma 02, Firma 04, Firma 05, Firma 07 ")
        + LocalizedStrings::format(QStringLiteral("bulkDelete.moreNames %lld"), { 2 });
    EXPECT_EQ(plan.message(),
        LocalizedStrings::format(QStringLiteral("bulkDelete.clients.message %lld"), { 3 }) + QStringLiteral("\n\n")
            + LocalizedStrings::format(QStringLiteral("bulkDelete.clients.kept %lld %@"), { 7, names }));

    // One save deletes the three; a failed one keeps all ten.
    makeNextSaveFail();
    // A failed save yields no value instead of a count, and the three clients marked for deletion
    // have to be back in the list.
    EXPECT_EQ(plan.execute(view()), std::nullopt);
    EXPECT_EQ(model->liveClients().size(), 10);
    // The alert is waited for and not expected at once when execute returns.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !m_alerts.isEmpty(); }));
    EXPECT_EQ(m_alerts.first().first, QStringLiteral("Speichern fehlgeschlagen"));
    // The selection and its mode outlast the failure, so the deletion can be tried again without
    // selecting the ten clients anew.
    EXPECT_TRUE(model->isSelecting());
    EXPECT_EQ(model->selectedCount(), 10);
}

} // namespace
