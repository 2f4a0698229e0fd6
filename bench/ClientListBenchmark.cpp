// Measures the client list on a generated company of 5,000 clients with 20 invoices each: every
// keystroke of typed searches (filter by the client search rule in the chosen order, then draw the
// cards in view, which read their invoices), under each of the three orders, and the change of the
// order itself. Prints the median, the 95th percentile and the worst keystroke in milliseconds and
// how many cards read their invoices, against the number of cards in view.
//   client_list_benchmark
#include "model/Client.h"
#include "model/ClientContact.h"
#include "model/Invoice.h"
#include "model/PersistenceController.h"
#include "partners/ClientListModel.h"
#include "partners/views/ClientListView.h"
#include "store/Date.h"
#include "store/ObjectContext.h"
#include "store/UserDefaults.h"
#include "ui/views/LegacySheetSearchField.h"

#include "BenchFigures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QListView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Times the client list as a widget, from the text set in its search field to the painted cards.
// main() has one controller generate and save the store and opens a second one for the view, so
// the measured context starts without the objects fill() created. For each order it types the
// texts, splitting a sample into filtering and painting and noting from the model's counters
// whether the store was read. These counters only run on, so figures for a part of the run are
// differences. BenchFigures reduces and prints the samples.
constexpr int clientCount = 5000;
// Together with the client count this makes 100,000 invoices. The invoice dates in fill() use the
// number 20 directly, so a larger value here would let the dates of neighbouring clients overlap.
constexpr int invoicesPerClient = 20;

const char* const firstNames[] = { "Anna", "Jan", "Lena", "Paul", "Marie", "Lukas", "Sophie", "Felix", "Emma", "Jonas" };
const char* const lastNames[] = { "Müller", "Schmidt", "Schneider", "Fischer", "Weber", "Meyer", "Wagner", "Becker",
    "Schulz", "Hoffmann", "Koch", "Richter", "Klein", "Wolf", "Schröder" };
const char* const cities[] = { "Berlin", "Hamburg", "München", "Köln", "Frankfurt am Main", "Stuttgart", "Düsseldorf",
    "Leipzig", "Dortmund", "Essen" };

// Inserts only; the caller has to save. Each value depends on i and n alone, so a newly generated
// store has the same contents every time. Client 3, for example, is the company "Fischer 3 GmbH"
// with the person Paul Müller, postal code 10111, Köln and number K-4.
void fill(ObjectContext& context)
{
    for (int i = 0; i < clientCount; ++i) {
        auto* client = context.insert<Client>();
        const bool company = i % 3 == 0;
        client->setIsCompany(company);
        // Companies are the multiples of 3, so i % 15 picks only five of the fifteen last names
        // here: Müller, Fischer, Wagner, Hoffmann and Klein. The running number keeps the company
        // names distinct.
        if (company)
            client->setCompanyName(QStringLiteral("%1 %2 GmbH").arg(QString::fromUtf8(lastNames[i % 15])).arg(i));
        client->setFirstName(QString::fromUtf8(firstNames[i % 10]));
        // The last name changes after ten clients while the first name changes with each, so all
        // 150 pairs occur before the first one repeats at client 150. Many clients therefore tie
        // when compared by name.
        client->setLastName(QString::fromUtf8(lastNames[(i / 10) % 15]));
        client->setStreet(QStringLiteral("Hauptstraße %1").arg(i % 200 + 1));
        client->setPostalCode(QStringLiteral("%1").arg(10000 + (i * 37) % 89999, 5, 10, QLatin1Char('0')));
        client->setCity(QString::fromUtf8(cities[i % 10]));
        // Every fourth client has no customer number, 1,250 in all, so the list also has to cope
        // with empty ones. The first number given is K-2.
        if (i % 4 != 0)
            client->setCustomerNumber(QStringLiteral("K-%1").arg(i + 1));
        client->setEmail(QStringLiteral("kontakt%1@kunde%2.example").arg(i).arg(i % 97));
        ClientContact accounting;
        // The offset of 3 keeps the contact's name apart from the one used for a company.
        // "Buchhaltung Wolf" belongs to the 333 clients with i % 15 == 10, none of them a company,
        // and occurs in no other field.
        accounting.name = QStringLiteral("Buchhaltung %1").arg(QString::fromUtf8(lastNames[(i + 3) % 15]));
        accounting.email = QStringLiteral("rechnung%1@kunde%2.example").arg(i).arg(i % 97);
        client->setAdditionalContactsData(ClientContact::encodeList({ accounting }));
        client->setCreatedAt(Date::fromUnixSeconds(1700000000.0 + i * 60.0));
        for (int n = 0; n < invoicesPerClient; ++n) {
            auto* invoice = context.insert<Invoice>();
            invoice->setClient(client);
            invoice->setInvoiceNumber(QStringLiteral("RE-%1-%2").arg(i).arg(n));
            // Five of a client's twenty invoices are drafts, the other fifteen paid.
            invoice->setStatusRaw(n % 4 == 0 ? QStringLiteral("draft") : QStringLiteral("paid"));
            invoice->setGrossTotal(100.0 + (i * 7 + n * 13) % 900 + 0.19 * n);
            // i * 20 + n numbers the invoices through, so each has its own date, one hour after
            // the one before.
            invoice->setInvoiceDate(Date::fromUnixSeconds(1700000000.0 + (i * 20 + n) * 3600.0));
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Has to happen before the QApplication is constructed, because Qt picks its platform plugin
    // there. A platform already set in the environment is kept, so the list can also be watched on
    // a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir scratch;
    UserDefaults defaults(scratch.filePath(QStringLiteral("defaults.ini")));
    // A store path given in the environment is generated once and reused by later runs.
    const QString storePath = qEnvironmentVariableIsEmpty("CLIENT_LIST_BENCHMARK_STORE")
        ? scratch.filePath(QStringLiteral("Tallwick.sqlite"))
        : qEnvironmentVariable("CLIENT_LIST_BENCHMARK_STORE");
    QElapsedTimer clock;
    clock.start();
    // An existing store is taken as it is and not compared with the counts above. After a change
    // to fill() or to the counts, a kept store has to be deleted, or the old data is measured.
    if (!QFile::exists(storePath)) {
        // The writer lives only in this block, so it is destroyed before the second controller
        // opens the same path.
        PersistenceController writer(false, storePath, &defaults);
        fill(writer.viewContext());
        if (!writer.viewContext().saveIfChanged().ok()) {
            std::fprintf(stderr, "saving the generated clients failed\n");
            return 1;
        }
    }
    std::printf("%d clients with %d invoices each generated in %.0f ms\n", clientCount, invoicesPerClient,
        double(clock.nsecsElapsed()) / 1e6);

    // A fresh store connection, as after a start: nothing of the invoices is read yet.
    PersistenceController controller(false, storePath, &defaults);
    ObjectContext& context = controller.viewContext();
    clock.restart();
    ClientListView list(context, CompanyScope::main(), nullptr, defaults);
    // The fixed size decides how many cards are in view, and with that how much each repaint
    // draws. Results are comparable only at the same size.
    list.resize(1000, 800);
    list.show();
    // Delivers the pending show and layout events first. repaint() then paints before it returns,
    // where update() would only schedule the painting and leave it out of the time.
    QApplication::processEvents();
    list.list()->viewport()->repaint();
    ClientListModel& model = list.model();
    // A card that is only partly visible counts too, since it has to be drawn as well.
    const int inView = [&] {
        int rows = 0;
        for (int row = 0; row < model.rowCount(); ++row) {
            if (list.list()->viewport()->rect().intersects(list.list()->visualRect(model.index(row))))
                ++rows;
        }
        return rows;
    }();
    std::printf("list opened and drawn in %.1f ms; %d cards in view, %d read their invoices in %d read(s) of the store\n",
        double(clock.nsecsElapsed()) / 1e6, inView, model.figureReads(), model.figureFetches());

    // Drawing alone: the same cards again, their figures known.
    {
        std::vector<double> draws;
        for (int round = 0; round < 50; ++round) {
            clock.restart();
            list.list()->viewport()->repaint();
            draws.push_back(double(clock.nsecsElapsed()) / 1e6);
        }
        BenchFigures::print("drawing the cards in view alone", BenchFigures::of(draws));
    }

    const QStringList typed = { QStringLiteral("müller"), QStringLiteral("K-12"), QStringLiteral("rechnung4"),
        QStringLiteral("Buchhaltung Wolf"), QStringLiteral("10"), QStringLiteral("Frankfurt am") };
    // The orders share one view and one model, so a later order runs with whatever the model has
    // kept from the earlier ones.
    for (const ClientSortOrder order : ClientSortOrder::allCases()) {
        model.setSortOrder(order);
        std::vector<double> times;
        std::vector<double> filterTimes;
        // Read after the order is set, so only what the keystrokes cause is counted for this
        // order.
        const int readsBefore = model.figureReads();
        const int fetchesBefore = model.figureFetches();
        std::vector<double> readingTimes;
        std::vector<double> processorTimes;
        struct Slowest
        {
            double wall;
            double processor;
            QString query;
        };
        std::vector<Slowest> slowest;
        int keystrokes = 0;
        for (int round = 0; round < 3; ++round) {
            for (const QString& text : typed) {
                // Runs one step past the last character: "10" gives "1", "10" and then the empty
                // text. The six texts have 49 characters, so a round has 55 steps and an order 165
                // samples.
                for (qsizetype length = 0; length <= text.size(); ++length) {
                    // The last step clears the search: the whole list again.
                    const QString query = length == text.size() ? QString() : text.left(length + 1);
                    const int fetchesThen = model.figureFetches();
                    // Taken beside the wall time to tell computing from waiting: a slow keystroke
                    // with little processor time was held up by something other than this thread's
                    // own work.
                    const double processorBefore = BenchFigures::threadMilliseconds();
                    clock.restart();
                    list.searchField()->setText(query);
                    // A split time. The clock runs on, so the full sample covers this part and the
                    // painting after it.
                    const qint64 filtered = clock.nsecsElapsed();
                    list.list()->viewport()->repaint();
                    times.push_back(double(clock.nsecsElapsed()) / 1e6);
                    processorTimes.push_back(BenchFigures::threadMilliseconds() - processorBefore);
                    slowest.push_back({ times.back(), processorTimes.back(), query });
                    filterTimes.push_back(double(filtered) / 1e6);
                    // A changed counter means that this keystroke went to the store. Its full time
                    // is then listed a second time, among the reading ones.
                    if (model.figureFetches() != fetchesThen)
                        readingTimes.push_back(times.back());
                    ++keystrokes;
                }
            }
        }
        std::printf("order %s, %d keystrokes; cards that read invoices: %d in %d read(s) of the store\n",
            order.rawValue().toUtf8().constData(), keystrokes, model.figureReads() - readsBefore,
            model.figureFetches() - fetchesBefore);
        BenchFigures::print("  keystroke, filter and drawing", BenchFigures::of(times));
        BenchFigures::print("  keystroke, processor time of the thread", BenchFigures::of(processorTimes));
        BenchFigures::print("  filter alone", BenchFigures::of(filterTimes));
        // Sorted by wall time, longest first. Each entry carries its query, so the text behind an
        // outlier can be named after sorting.
        std::sort(slowest.begin(), slowest.end(), [](const Slowest& a, const Slowest& b) { return a.wall > b.wall; });
        std::printf("  slowest keystrokes (wall / processor ms):");
        for (std::size_t i = 0; i < std::min<std::size_t>(3, slowest.size()); ++i)
            std::printf(" \"%s\" %.1f / %.1f;", slowest[i].query.toUtf8().constData(), slowest[i].wall, slowest[i].processor);
        std::printf("\n");
        // An order may pass without any store read; its line is then left out.
        if (!readingTimes.empty())
            BenchFigures::print("  keystrokes whose new cards read the store", BenchFigures::of(readingTimes));
    }

    std::vector<double> changes;
    for (int round = 0; round < 10; ++round) {
        // The search is empty after the typing above, so each change sorts the whole list. The
        // repaint is timed as well, since other cards can come into view.
        for (const ClientSortOrder order : ClientSortOrder::allCases()) {
            clock.restart();
            model.setSortOrder(order);
            list.list()->viewport()->repaint();
            changes.push_back(double(clock.nsecsElapsed()) / 1e6);
        }
    }
    BenchFigures::print("changing the order with the list open", BenchFigures::of(changes));
    // Totals since the view was opened, including its first drawing and the order changes.
    std::printf("invoices read by cards in all: %d of %d clients, in %d read(s) of the store\n", model.figureReads(),
        clientCount, model.figureFetches());
    return 0;
}
