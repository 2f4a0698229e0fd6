// Measures the client picker on a generated company of 5,000 clients, each with one or two further
// contacts: the rows after every keystroke of typed searches (filter by the client search rule, then
// sort by the chosen order), under each of the three orders, and the change of the order itself.
// Prints the median and the worst keystroke in milliseconds.
//   client_picker_benchmark
#include "model/Client.h"
#include "model/ClientContact.h"
#include "model/PersistenceController.h"
#include "partners/ClientPickerModel.h"
#include "store/Date.h"
#include "store/ObjectContext.h"
#include "store/UserDefaults.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Times the picker's model alone, without a window, on a store written anew for each run. fill()
// makes the clients, main() saves them and builds one model that serves all measurements. The
// texts are typed by calls to the model, but the order is changed by storing it in the defaults
// the model was built with. So the defaults object is the link between the two, and both sides
// must use the same one. figures() reduces each set of samples for printing.
constexpr int clientCount = 5000;

const char* const firstNames[] = {"Anna", "Jan", "Lena", "Paul", "Marie", "Lukas", "Sophie", "Felix", "Emma", "Jonas"};
const char* const lastNames[] = {"Müller", "Schmidt", "Schneider", "Fischer", "Weber", "Meyer", "Wagner", "Becker",
    "Schulz", "Hoffmann", "Koch", "Richter", "Klein", "Wolf", "Schröder"};
const char* const cities[] = {"Berlin", "Hamburg", "München", "Köln", "Frankfurt am Main", "Stuttgart", "Düsseldorf",
    "Leipzig", "Dortmund", "Essen"};

// Leaves the inserted clients unsaved; main() saves them before the picker is opened. All values
// are computed from i, which makes the searches find the same clients in every run.
void fill(ObjectContext& context)
{
    for (int i = 0; i < clientCount; ++i) {
        auto* client = context.insert<Client>();
        const bool company = i % 3 == 0;
        client->setIsCompany(company);
        if (company)
            client->setCompanyName(QStringLiteral("%1 %2 GmbH").arg(QString::fromUtf8(lastNames[i % 15])).arg(i));
        client->setFirstName(QString::fromUtf8(firstNames[i % 10]));
        client->setLastName(QString::fromUtf8(lastNames[(i / 10) % 15]));
        client->setStreet(QStringLiteral("Hauptstraße %1").arg(i % 200 + 1));
        // The remainder keeps the code between 10000 and 99998, always five digits. Client 100
        // gets 10000 + 3700 = 13700.
        client->setPostalCode(QStringLiteral("%1").arg(10000 + (i * 37) % 89999, 5, 10, QLatin1Char('0')));
        client->setCity(QString::fromUtf8(cities[i % 10]));
        // Leaves out clients 0, 4, 8 and so on. Client 11 has K-12, which one of the typed texts
        // looks for in full.
        if (i % 4 != 0)
            client->setCustomerNumber(QStringLiteral("K-%1").arg(i + 1));
        client->setEmail(QStringLiteral("kontakt%1@kunde%2.example").arg(i).arg(i % 97));
        QList<ClientContact> contacts;
        ClientContact accounting;
        accounting.name = QStringLiteral("Buchhaltung %1").arg(QString::fromUtf8(lastNames[(i + 3) % 15]));
        accounting.email = QStringLiteral("rechnung%1@kunde%2.example").arg(i).arg(i % 97);
        contacts.append(accounting);
        // Clients with an even i get a second contact, so 5,000 clients have 7,500 contacts. The
        // list is stored encoded in a single field, in the order of appending.
        if (i % 2 == 0) {
            ClientContact boss;
            boss.name = QStringLiteral("Geschäftsführung");
            boss.email = QStringLiteral("chef%1@kunde%2.example").arg(i).arg(i % 97);
            contacts.append(boss);
        }
        client->setAdditionalContactsData(ClientContact::encodeList(contacts));
        client->setCreatedAt(Date::fromUnixSeconds(1700000000.0 + i * 60.0));
    }
}

struct Figures
{
    double median = 0;
    double worst = 0;
};

// Sorts its own copy. With the 165 samples of an order the median is the true middle, index 82;
// with an even count it is the upper middle value. There must be at least one sample, as at()
// throws on an empty list.
Figures figures(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return {times.at(times.size() / 2), times.back()};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Outlives the controller and the model, which are declared later and so destroyed first; only
    // then is the directory with the store deleted.
    QTemporaryDir scratch;
    UserDefaults defaults(scratch.filePath(QStringLiteral("defaults.ini")));
    PersistenceController controller(false, scratch.filePath(QStringLiteral("Tallwick.sqlite")), &defaults);
    ObjectContext& context = controller.viewContext();
    fill(context);
    if (!context.saveIfChanged().ok()) {
        std::fprintf(stderr, "saving the generated clients failed\n");
        return 1;
    }

    QElapsedTimer clock;
    clock.start();
    ClientPickerModel model(context, CompanyScope::main(), defaults);
    std::printf("%d clients with contacts; picker opened (fetch and sort keys) in %.1f ms\n", clientCount,
        double(clock.nsecsElapsed()) / 1e6);

    // The texts reach different data: 1,111 clients have an accounting contact whose mail name
    // starts with "rechnung4", while "Buchhaltung Wolf" is found only in contact names. Short
    // beginnings such as "1" leave long lists to sort.
    const QStringList typed = {QStringLiteral("müller"), QStringLiteral("K-12"), QStringLiteral("rechnung4"),
        QStringLiteral("Buchhaltung Wolf"), QStringLiteral("10"), QStringLiteral("Frankfurt am")};
    for (const ClientSortOrder order : ClientSortOrder::allCases()) {
        // Stored before the clock starts, so the switch to this order is not in the keystroke
        // times.
        order.store(defaults);
        std::vector<double> times;
        int shown = 0;
        for (int round = 0; round < 3; ++round) {
            for (const QString& text : typed) {
                for (qsizetype length = 1; length <= text.size(); ++length) {
                    clock.restart();
                    model.setSearchText(text.left(length));
                    times.push_back(double(clock.nsecsElapsed()) / 1e6);
                    // Added outside the timed part and only for typed text, not for the cleared
                    // search. All three rounds count, so the printed sum is three times that of
                    // one round.
                    shown += model.rowCount();
                }
                // Deleting the search shows the whole list again: the worst case of the sort.
                clock.restart();
                model.setSearchText(QString());
                times.push_back(double(clock.nsecsElapsed()) / 1e6);
            }
        }
        // Six texts with 49 characters and six clearings give 55 samples a round, 165 for three
        // rounds.
        const Figures f = figures(times);
        std::printf("order %-15s %zu keystrokes: median %.2f ms, worst %.2f ms (%d rows listed in all)\n",
            order.rawValue().toUtf8().constData(), times.size(), f.median, f.worst, shown);
    }

    std::vector<double> changes;
    for (int round = 0; round < 10; ++round) {
        // Each typed search ended with a clearing, so the model shows all clients here. The loop
        // above left the last order set, so the first sample is a real change too.
        for (const ClientSortOrder order : ClientSortOrder::allCases()) {
            clock.restart();
            // Only the call to store() is timed. It includes the new sorting as far as the model
            // reacts to the defaults before the call returns.
            order.store(defaults);
            changes.push_back(double(clock.nsecsElapsed()) / 1e6);
        }
    }
    const Figures f = figures(changes);
    std::printf("changing the order with the list open: median %.2f ms, worst %.2f ms\n", f.median, f.worst);
    return 0;
}
