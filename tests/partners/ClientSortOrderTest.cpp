// The client orders: stable, natural numbers, numbered clients first, titles ignored, the setting.
#include "partners/ClientSortOrder.h"

#include "StoreTestSupport.h"
#include "model/Client.h"
#include "store/UserDefaults.h"

namespace {

// Sorts lists of unsaved clients by each order and compares the outcome, then checks how the
// chosen order is written to and read from the defaults. The sequence of add() calls stands for
// the fetch order, so the first client added counts as the newest. Ties must keep that sequence or
// fall back on the name, depending on the order.
class ClientSortOrderTest : public StoreTest
{
protected:
    // Clients in fetch order, newest first, named by their last name.
    Client* add(const QString& lastName, std::optional<QString> number = std::nullopt)
    {
        auto* client = view().insert<Client>();
        client->setLastName(lastName);
        client->setCustomerNumber(number);
        m_clients.append(client);
        return client;
    }
    QStringList names(const QList<Client*>& clients)
    {
        QStringList result;
        for (const Client* client : clients)
            result.append(client->displayName());
        return result;
    }

    // The input for sorted(), in the order of the add() calls; no creation date is set, so
    // position alone tells the age.
    QList<Client*> m_clients;
};

TEST_F(ClientSortOrderTest, ByNameIgnoresTitlesAndKeepsEqualNamesNewestFirst)
{
    add(QStringLiteral("Zander"));
    Client* titled = add(QStringLiteral("Bauer"));
    titled->setAcademicTitle(QStringLiteral("Prof. Dr."));
    titled->setFirstName(QStringLiteral("Anna"));
    Client* firm = add(QStringLiteral("Meier"));
    firm->setIsCompany(true);
    firm->setCompanyName(QStringLiteral("Albrecht GmbH"));
    // A company without a company name falls back on its last name, here "Clasen".
    Client* nameless = add(QStringLiteral("Clasen"));
    nameless->setIsCompany(true);
    nameless->setCompanyName(QString());
    // Differs from the next client only in case and title, so the two tie and must stay in list
    // order.
    Client* newer = add(QStringLiteral("müller"));
    newer->setFirstName(QStringLiteral("Jan"));
    Client* older = add(QStringLiteral("Müller"));
    older->setFirstName(QStringLiteral("Jan"));
    older->setAcademicTitle(QStringLiteral("Dr."));

    // The first name leads and the title is left out; with "Prof. Dr." in front this client would
    // sort behind Clasen.
    EXPECT_EQ(ClientSortOrder::sortName(*titled), QStringLiteral("Anna Bauer"));
    EXPECT_EQ(ClientSortOrder::sortName(*nameless), QStringLiteral("Clasen"));
    const QList<Client*> sorted = ClientSortOrder(ClientSortOrder::name).sorted(m_clients);
    EXPECT_EQ(sorted, (QList<Client*>{firm, titled, nameless, newer, older, m_clients.first()}));
    // Newest first returns the list as it came, since the input already has that order.
    EXPECT_EQ(ClientSortOrder(ClientSortOrder::newest).sorted(m_clients), m_clients);
}

TEST_F(ClientSortOrderTest, ByCustomerNumberNaturallyWithUnnumberedLast)
{
    add(QStringLiteral("Ohne"));
    add(QStringLiteral("Zehn"), QStringLiteral("K-10"));
    add(QStringLiteral("Leer"), QStringLiteral("  \n"));
    add(QStringLiteral("Zwei"), QStringLiteral(" K-2 "));
    add(QStringLiteral("Adam"));
    add(QStringLiteral("Berta"), QStringLiteral("K-2"));
    const QList<Client*> sorted = ClientSortOrder(ClientSortOrder::customerNumber).sorted(m_clients);
    // " K-2 " is trimmed and ties with "K-2", so the name puts Berta before Zwei although Zwei was
    // added earlier. The blank number of Leer counts as none, and the unnumbered clients follow by
    // name.
    EXPECT_EQ(names(sorted), (QStringList{QStringLiteral("Berta"), QStringLiteral("Zwei"), QStringLiteral("Zehn"),
                                 QStringLiteral("Adam"), QStringLiteral("Leer"), QStringLiteral("Ohne")}));
}

TEST_F(ClientSortOrderTest, SettingReadsUnknownAsNewest)
{
    // With nothing stored yet, the setting reads as newest.
    EXPECT_EQ(ClientSortOrder::stored(defaults()), ClientSortOrder::newest);
    ClientSortOrder(ClientSortOrder::customerNumber).store(defaults());
    EXPECT_EQ(defaults().stringValue(QStringLiteral("clients.sortOrder")), QStringLiteral("customerNumber"));
    EXPECT_EQ(ClientSortOrder::stored(defaults()), ClientSortOrder::customerNumber);
    // "Name" is the title shown for an order, not a stored value that is recognised, so reading
    // falls back to newest.
    defaults().setValue(QStringLiteral("clients.sortOrder"), QStringLiteral("Name"));
    EXPECT_EQ(ClientSortOrder::stored(defaults()), ClientSortOrder::newest);
    QStringList titles;
    for (const ClientSortOrder order : ClientSortOrder::allCases())
        titles.append(order.title());
    // Fixes the sequence of allCases() along with the German titles.
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Neueste zuerst"), QStringLiteral("Name"), QStringLiteral("Kundennummer")}));
}

} // namespace
