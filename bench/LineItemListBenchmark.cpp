// Measures the invoice editor's position list with a widget per row on 200 positions (with free
// texts and page breaks between them), offscreen: building the list, one keystroke in a row's name
// (the model writes the row and the list updates every row in place), adding a row at the end,
// adding a page break, opening a row for editing, moving a row and deleting one, with the list in
// a scrolling view of 900 by 800 points as in the editor; then five more positions added and five
// rows deleted at places over the list, with it around 200 rows. Prints the median, the 95th
// percentile and the worst time in milliseconds, for adding and deleting also in processor time of
// the thread, which leaves out the time a busy machine kept it waiting.
// Given `add` or `delete`, repeats only that step 200 times on one list, for a profiler.
//   QT_QPA_PLATFORM=offscreen line_item_list_benchmark [add|delete]
#include "invoices/InvoiceEditorViewModel.h"
#include "invoices/editor_views/LineItemListView.h"

#include "BenchFigures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollArea>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int rowCount = 200;
constexpr int repetitions = 30;

void fill(InvoiceEditorViewModel& model, int count = rowCount)
{
    QList<LineItemFormData> rows;
    for (int i = 0; i < count; ++i) {
        const QString type = i % 20 == 19 ? QStringLiteral("pageBreak")
            : i % 10 == 9                 ? QStringLiteral("text")
                                          : QStringLiteral("standard");
        LineItemFormData row = LineItemFormData::blank(type);
        row.position = i + 1;
        row.name = QStringLiteral("Position %1 mit einer etwas längeren Bezeichnung").arg(i + 1);
        row.itemDescription = i % 3 == 0 ? QStringLiteral("Beschreibung der Leistung") : QString();
        row.quantity = 1 + i % 7;
        row.unitPrice = 10.5 * (i % 13 + 1);
        row.discountValue = i % 5 == 0 ? 10 : 0;
        rows.append(row);
    }
    model.setLineItems(rows);
}

double ms(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Lets the posted layout requests run until the list has settled: a row's new size reaches the
// list and the scrolling view one event pass after another.
void settle()
{
    for (int pass = 0; pass < 10; ++pass)
        QApplication::processEvents();
}

// The list in a scrolling view, as in the editor: the window stays the size of a screen.
struct ShownList
{
    QScrollArea scroll;
    LineItemListView* list;

    explicit ShownList(InvoiceEditorViewModel& model)
        : list(new LineItemListView(model, nullptr))
    {
        scroll.setWidgetResizable(true);
        scroll.setWidget(list);
        scroll.resize(900, 800);
        scroll.show();
        settle();
    }
};

// One step over and over on one list: adds to a list of 100 rows, or deletes from one of 400.
int profile(const char* step)
{
    const bool adding = std::strcmp(step, "add") == 0;
    InvoiceEditorViewModel model;
    fill(model, adding ? 100 : 400);
    ShownList shown(model);
    std::vector<double> times;
    QElapsedTimer timer;
    for (int round = 0; round < 200; ++round) {
        timer.start();
        if (adding)
            shown.list->addPosition();
        else
            shown.list->remove(model.lineItems().at(50 + round % 100).id);
        settle();
        times.push_back(ms(timer));
    }
    BenchFigures::print(adding ? "add a position (opens with focus)" : "delete a row", BenchFigures::of(times));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 1)
        return profile(argv[1]);

    std::vector<double> build, keystroke, append, pageBreak, open, move, remove, appendMore, removeMore;
    std::vector<double> appendProcessor, removeProcessor;
    // Times one step in wall time and, into `processor`, in processor time of the thread.
    const auto timed = [](std::vector<double>& wall, std::vector<double>& processor, const auto& step) {
        const double before = BenchFigures::threadMilliseconds();
        QElapsedTimer timer;
        timer.start();
        step();
        settle();
        wall.push_back(ms(timer));
        processor.push_back(BenchFigures::threadMilliseconds() - before);
    };
    for (int run = 0; run < repetitions; ++run) {
        InvoiceEditorViewModel model;
        fill(model);
        QElapsedTimer timer;
        timer.start();
        ShownList shown(model);
        LineItemListView& list = *shown.list;
        build.push_back(ms(timer));

        const QUuid first = model.lineItems().first().id;
        list.setEditingLineItemID(first);
        settle();

        LineItemFormData row = model.lineItems().first();
        row.name += QLatin1Char('x');
        timer.restart();
        model.updateLineItem(row);
        settle();
        keystroke.push_back(ms(timer));

        timed(append, appendProcessor, [&] { list.addPosition(); });

        timer.restart();
        list.addPageBreak();
        settle();
        pageBreak.push_back(ms(timer));

        timer.restart();
        list.setEditingLineItemID(model.lineItems().at(120).id);
        settle();
        open.push_back(ms(timer));

        timer.restart();
        list.moveDown(model.lineItems().at(100).id);
        settle();
        move.push_back(ms(timer));

        timed(remove, removeProcessor, [&] { list.remove(model.lineItems().at(50).id); });

        for (int more = 0; more < 5; ++more) {
            timed(removeMore, removeProcessor, [&] { list.remove(model.lineItems().at(more * 40 + 3).id); });
            timed(appendMore, appendProcessor, [&] { list.addPosition(); });
        }
    }
    std::printf("%d rows, %d runs\n", rowCount, repetitions);
    using BenchFigures::of;
    using BenchFigures::print;
    print("build and show the list", of(build));
    print("one keystroke in a row's name", of(keystroke));
    print("add a position (opens with focus)", of(append));
    print("add a page break", of(pageBreak));
    print("open a row for editing", of(open));
    print("move a row down", of(move));
    print("delete a row", of(remove));
    print("add a position, five more", of(appendMore));
    print("delete a row, five more over the list", of(removeMore));
    print("add a position, all, processor time", of(appendProcessor));
    print("delete a row, all, processor time", of(removeProcessor));
    return 0;
}
