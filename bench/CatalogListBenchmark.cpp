// Measures the catalog list and picker on a generated catalog of 20,000 items in 40 product groups:
// the shown items and sections after every keystroke of typed searches (search, group filter and
// grouping into sections), with and without a group filter, and a change of the filter itself.
// Prints the median and the worst keystroke in milliseconds.
//   catalog_list_benchmark
#include "catalog/CatalogListModel.h"
#include "catalog/CatalogPickerModel.h"
#include "model/CatalogItem.h"
#include "model/PersistenceController.h"
#include "store/ObjectContext.h"
#include "store/UserDefaults.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Fills a throwaway store with repeatable data, then drives two models on one context and times
// their calls. fill() inserts the items, main() saves them before a model is opened, and
// typeSearches() runs the same typed texts against whichever model it is given. The samples, in
// milliseconds, go to figures(), which reduces them to two numbers for printing. Row counts are
// summed beside the times, so a run also shows how much the searches listed.
constexpr int itemCount = 20000;
constexpr int groupCount = 40;

// The divisors 16 and 7 in fill() repeat the lengths of these two arrays and must change with
// them: a shorter array would be read past its end, and further entries would stay unused.
const char* const words[] = { "Beratung", "Montage", "Wartung", "Lieferung", "Anfahrt", "Schulung", "Reinigung",
    "Prüfung", "Installation", "Lackierung", "Fliesen", "Kabel", "Schraube", "Dübel", "Farbe", "Tapete" };
const char* const units[] = { "Stück", "Stunden", "m²", "km", "Pauschal", "kg", "Tage" };

void fill(ObjectContext& context)
{
    // Every value follows from i, so runs are comparable. Item 9 becomes "Lackierung 9",
    // ART-00010, variant 9, "Gruppe 10", unit m² and price 1.5 + 9 * 0.37 = 4.83.
    for (int i = 0; i < itemCount; ++i) {
        auto* item = context.insert<CatalogItem>();
        item->setName(QStringLiteral("%1 %2").arg(QString::fromUtf8(words[i % 16])).arg(i));
        item->setArticleNumber(QStringLiteral("ART-%1").arg(i + 1, 5, 10, QLatin1Char('0')));
        if (i % 3 == 0)
            item->setItemDescription(QStringLiteral("Ausführung nach Aufmaß, Variante %1").arg(i % 113));
        // Every seventh item stays without a group, 2,858 of the 20,000, which gives the ungrouped
        // filter something to show.
        if (i % 7 != 0)
            item->setGroupName(QStringLiteral("Gruppe %1").arg(i % groupCount + 1));
        item->setUnit(QString::fromUtf8(units[i % 7]));
        item->setUnitPrice(1.5 + (i % 997) * 0.37);
        if (i % 25 == 0)
            item->setItemType(QStringLiteral("text"));
    }
}

struct Figures
{
    double median = 0;
    double worst = 0;
};

// Takes a copy, so sorting leaves the caller's samples in order. For an even count the median is
// the upper of the two middle values: of 30 samples it is the one at index 15. An empty list makes
// at() throw.
Figures figures(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return { times.at(times.size() / 2), times.back() };
}

// Works with any model that has setSearchText() and rowCount(). It adds to `shown` without
// resetting it, so the caller sets it to zero first, and it leaves the search empty for the next
// measurement.
template <typename Model> Figures typeSearches(Model& model, int& shown)
{
    // The texts aim at different fields: "ART-001" begins the 100 article numbers from ART-00100
    // to ART-00199, "Aufmaß" occurs only in descriptions. Their 35 prefixes and 5 clearings make
    // 40 samples a round, 120 in all.
    const QStringList typed = { QStringLiteral("montage 12"), QStringLiteral("ART-001"), QStringLiteral("Aufmaß"),
        QStringLiteral("gruppe 3"), QStringLiteral("prüf") };
    std::vector<double> times;
    QElapsedTimer clock;
    for (int round = 0; round < 3; ++round) {
        for (const QString& text : typed) {
            for (qsizetype length = 1; length <= text.size(); ++length) {
                clock.start();
                model.setSearchText(text.left(length));
                times.push_back(double(clock.nsecsElapsed()) / 1e6);
                // Counted after the clock is read, so rowCount() is not part of the sample. The
                // rows after clearing are not added.
                shown += model.rowCount();
            }
            // Clearing the search shows and groups the whole catalog again: the worst case.
            clock.start();
            model.setSearchText(QString());
            times.push_back(double(clock.nsecsElapsed()) / 1e6);
        }
    }
    return figures(times);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Declared before the controller and the models, so it is destroyed after them and the
    // directory is removed only once they are gone.
    QTemporaryDir scratch;
    UserDefaults defaults(scratch.filePath(QStringLiteral("defaults.ini")));
    PersistenceController controller(false, scratch.filePath(QStringLiteral("Tallwick.sqlite")), &defaults);
    ObjectContext& context = controller.viewContext();
    fill(context);
    if (!context.saveIfChanged().ok()) {
        std::fprintf(stderr, "saving the generated catalog failed\n");
        return 1;
    }

    QElapsedTimer clock;
    clock.start();
    CatalogListModel list(context, CompanyScope::main());
    std::printf("%d items in %d groups; list opened (fetch, sections) in %.1f ms\n", itemCount, groupCount,
        double(clock.nsecsElapsed()) / 1e6);

    int shown = 0;
    Figures f = typeSearches(list, shown);
    std::printf("list, all groups:        median %.2f ms, worst %.2f ms per keystroke (%d rows listed in all)\n", f.median,
        f.worst, shown);

    // fill() gives "Gruppe 12" to 428 items: 500 have the matching remainder, and 72 of these are
    // left ungrouped. This change is not timed here.
    list.setGroupFilter(CatalogGroupFilter::group(QStringLiteral("gruppe 12")));
    shown = 0;
    f = typeSearches(list, shown);
    std::printf("list, one group filtered: median %.2f ms, worst %.2f ms per keystroke (%d rows listed in all)\n",
        f.median, f.worst, shown);

    std::vector<double> filterChanges;
    for (int round = 0; round < 10; ++round) {
        // The three filters are built before the clock starts. Each step differs from the one
        // before, also from round to round, so no sample sets the filter that is already in place.
        for (const CatalogGroupFilter& filter : { CatalogGroupFilter::all(), CatalogGroupFilter::ungrouped(),
                 CatalogGroupFilter::group(QStringLiteral("gruppe 7")) }) {
            clock.restart();
            list.setGroupFilter(filter);
            filterChanges.push_back(double(clock.nsecsElapsed()) / 1e6);
        }
    }
    f = figures(filterChanges);
    std::printf("list, changing the group filter: median %.2f ms, worst %.2f ms\n", f.median, f.worst);

    clock.restart();
    // The list model is still alive on the same context, with its last filter set, while the
    // picker is opened and searched.
    CatalogPickerModel picker(context, CompanyScope::main(), {});
    std::printf("picker opened in %.1f ms\n", double(clock.nsecsElapsed()) / 1e6);
    shown = 0;
    f = typeSearches(picker, shown);
    std::printf("picker:                  median %.2f ms, worst %.2f ms per keystroke (%d rows listed in all)\n", f.median,
        f.worst, shown);
    return 0;
}
