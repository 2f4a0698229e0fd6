// The client picker's rows: search as typed, the sort setting followed live, the detail line, the
// mark of the chosen client.
#include "partners/ClientPickerModel.h"

#include "StoreTestSupport.h"
#include "model/Client.h"
#include "model/ClientContact.h"
#include "store/Date.h"
#include "store/UserDefaults.h"

#include <QCoreApplication>

namespace {

// Fills the test store with clients, opens a picker model over the same view and compares its rows
// with hand-written lists. A test adds its clients, saves the view and only then builds the model,
// which reads the company scope and the sort setting from the arguments it gets. Changes made
// while the model is open arrive in two ways: a stored sort setting shows at the next read, while
// the tests for saved clients run the event loop before they read the rows.
class ClientPickerModelTest : public StoreTest
{
protected:
    // The client is only inserted; the caller saves the view. The fixed postal code 10115 turns up
    // again in the expected detail lines.
    Client* add(const QString& lastName, const QString& city, std::optional<QString> number = std::nullopt)
    {
        auto* client = view().insert<Client>();
        client->setLastName(lastName);
        client->setCity(city);
        client->setPostalCode(QStringLiteral("10115"));
        client->setCustomerNumber(number);
        // Later additions are newer.
        client->setCreatedAt(Date::fromUnixSeconds(1700000000.0 + 60 * m_added++));
        return client;
    }
    // Reads through data() as a view would, so the result holds the row order too, and a "no
    // results" row would add its text.
    QStringList names(const ClientPickerModel& model)
    {
        QStringList result;
        for (int row = 0; row < model.rowCount(); ++row)
            result.append(model.data(model.index(row), ClientPickerModel::NameRole).toString());
        return result;
    }
    // Sets the clients 60 seconds apart: the first gets 1700000000, the second 1700000060. It
    // restarts at 0 because each test gets its own fixture object.
    int m_added = 0;
};

TEST_F(ClientPickerModelTest, EmptyCompanyShowsTheEmptyState)
{
    ClientPickerModel model(view(), CompanyScope::main(), defaults());
    // Without clients and without a search there is no list at all; a search text alone brings up
    // the list with one placeholder row.
    EXPECT_FALSE(model.showsList());
    EXPECT_EQ(model.rowCount(), 0);
    model.setSearchText(QStringLiteral("x"));
    EXPECT_TRUE(model.showsList());
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.kindAt(0), ClientPickerModel::RowKind::noResults);
    EXPECT_EQ(model.data(model.index(0), ClientPickerModel::NameRole).toString(), QStringLiteral("Keine Kunden gefunden"));
}

TEST_F(ClientPickerModelTest, SearchesAsTypedThroughContactsToo)
{
    Client* anna = add(QStringLiteral("Anna Berg"), QStringLiteral("Köln"));
    Client* nord = add(QStringLiteral("Nord"), QStringLiteral("Kiel"));
    ClientContact contact;
    contact.name = QStringLiteral("Frau Lindqvist");
    contact.email = QStringLiteral("einkauf@nord.example");
    nord->setAdditionalContactsData(ClientContact::encodeList({contact}));
    add(QStringLiteral("Other"), QStringLiteral("Bonn"));
    // A random company ID puts this client outside the main scope. Although added last and thus
    // newest, it must not appear in the list below.
    add(QStringLiteral("Elsewhere"), QStringLiteral("Ulm"))->setCompanyID(QUuid::createUuid());
    ASSERT_SAVED(view());
    ClientPickerModel model(view(), CompanyScope::main(), defaults());
    EXPECT_EQ(names(model), (QStringList{QStringLiteral("Other"), QStringLiteral("Nord"), QStringLiteral("Anna Berg")}));

    // Found regardless of case, and only through the contact, since the client's own fields don't
    // contain this text.
    model.setSearchText(QStringLiteral("LINDQ"));
    EXPECT_EQ(model.shownClients(), QList<Client*>{nord});
    model.setSearchText(QStringLiteral("einkauf@"));
    EXPECT_EQ(model.shownClients(), QList<Client*>{nord});
    // Blanks are searched as typed: only names with a blank in them remain, a contact's name too.
    model.setSearchText(QStringLiteral(" "));
    // "Nord" has no blank itself and matches through "Frau Lindqvist"; "Other" has none anywhere
    // and drops out.
    EXPECT_EQ(model.shownClients(), (QList<Client*>{nord, anna}));
    // "Köln" alone would find Anna Berg; the trailing blank is kept, so nothing matches.
    model.setSearchText(QStringLiteral("köln "));
    EXPECT_TRUE(model.shownClients().isEmpty());
    // The placeholder is a row but no client: shownClients() is empty while row 0 exists.
    EXPECT_EQ(model.kindAt(0), ClientPickerModel::RowKind::noResults);
}

TEST_F(ClientPickerModelTest, FollowsTheSortSettingWhileOpen)
{
    add(QStringLiteral("Berg"), QStringLiteral("Köln"), QStringLiteral("K-10"));
    add(QStringLiteral("Adler"), QStringLiteral("Kiel"));
    add(QStringLiteral("Carl"), QStringLiteral("Bonn"), QStringLiteral("K-2"));
    ASSERT_SAVED(view());
    ClientPickerModel model(view(), CompanyScope::main(), defaults());
    // Nothing is stored yet, so the order is newest first, the reverse of the add() calls.
    EXPECT_EQ(names(model), (QStringList{QStringLiteral("Carl"), QStringLiteral("Adler"), QStringLiteral("Berg")}));
    ClientSortOrder(ClientSortOrder::name).store(defaults());
    EXPECT_EQ(names(model), (QStringList{QStringLiteral("Adler"), QStringLiteral("Berg"), QStringLiteral("Carl")}));
    ClientSortOrder(ClientSortOrder::customerNumber).store(defaults());
    // Numbers compare by value, K-2 before K-10, and Adler without a number comes last.
    EXPECT_EQ(names(model), (QStringList{QStringLiteral("Carl"), QStringLiteral("Berg"), QStringLiteral("Adler")}));

    // A client saved meanwhile is listed at its sorted place.
    add(QStringLiteral("Dora"), QStringLiteral("Ulm"), QStringLiteral("K-3"));
    ASSERT_SAVED(view());
    // Lets updates queued by the save run before the rows are read. K-3 then belongs between K-2
    // and K-10.
    QCoreApplication::processEvents();
    EXPECT_EQ(names(model), (QStringList{QStringLiteral("Carl"), QStringLiteral("Dora"), QStringLiteral("Berg"),
                                QStringLiteral("Adler")}));
}

TEST_F(ClientPickerModelTest, AChangedClientIsSortedAndFoundByItsNewValues)
{
    Client* renamed = add(QStringLiteral("Adler"), QStringLiteral("Kiel"));
    add(QStringLiteral("Berg"), QStringLiteral("Köln"));
    ASSERT_SAVED(view());
    ClientSortOrder(ClientSortOrder::name).store(defaults());
    ClientPickerModel model(view(), CompanyScope::main(), defaults());
    EXPECT_EQ(names(model), (QStringList{QStringLiteral("Adler"), QStringLiteral("Berg")}));
    model.setSearchText(QStringLiteral("Zi"));
    EXPECT_TRUE(model.shownClients().isEmpty());

    renamed->setLastName(QStringLiteral("Ziegler"));
    ASSERT_SAVED(view());
    QCoreApplication::processEvents();
    // The search text "Zi" was not set again; the rename alone must bring the client into the
    // filtered rows.
    EXPECT_EQ(model.shownClients(), QList<Client*>{renamed});
    model.setSearchText(QString());
    // The renamed client also moves, from first place as Adler to behind Berg.
    EXPECT_EQ(names(model), (QStringList{QStringLiteral("Berg"), QStringLiteral("Ziegler")}));
}

TEST_F(ClientPickerModelTest, DetailLineAndMarkOfTheChosenClient)
{
    Client* numbered = add(QStringLiteral("Berg"), QStringLiteral("Köln"), QStringLiteral("  K-7\n"));
    Client* blankNumber = add(QStringLiteral("Adler"), QStringLiteral("Kiel"), QStringLiteral("   "));
    Client* bare = add(QStringLiteral("Leer"), QString());
    bare->setPostalCode(QString());
    ASSERT_SAVED(view());
    // The number is trimmed before it is joined to the address, so its blanks and line break
    // vanish.
    EXPECT_EQ(ClientPickerModel::detailLine(*numbered), QStringLiteral("K-7 \u00B7 10115 Köln"));
    // A number made of blanks counts as none and leaves no separator behind.
    EXPECT_EQ(ClientPickerModel::detailLine(*blankNumber), QStringLiteral("10115 Kiel"));
    // Postal code and city are joined by a blank even when both are empty, hence the single blank.
    EXPECT_EQ(ClientPickerModel::detailLine(*bare), QStringLiteral(" "));

    ClientPickerModel model(view(), CompanyScope::main(), defaults());
    model.setSelection(blankNumber);
    // Compares every row in both directions: the chosen client must be marked and each other one
    // unmarked.
    for (int row = 0; row < model.rowCount(); ++row)
        EXPECT_EQ(model.data(model.index(row), ClientPickerModel::SelectedRole).toBool(), model.clientAt(row) == blankNumber);
    // A chosen client that is filtered out marks no row and stays chosen.
    model.setSearchText(QStringLiteral("Berg"));
    // Only Köln's Berg matches the search, so row 0 is a client other than the chosen Adler.
    EXPECT_FALSE(model.data(model.index(0), ClientPickerModel::SelectedRole).toBool());
    EXPECT_EQ(model.selection(), blankNumber);
}

} // namespace
