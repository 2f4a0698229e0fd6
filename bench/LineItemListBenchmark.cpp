// Measures the invoice editor's position list with a widget per row on 200 positions (with free
// texts and page breaks between them), offscreen: building the list, one keystroke in a row's name
// (the model writes the row and the list updates every row in place), adding a row at the end,
// adding a page break, opening a row for editing, moving a row and deleting one, with the list in
// a scrolling view of 900 by 800 points as in the editor. Prints the median and the worst time in
// milliseconds.
//   QT_QPA_PLATFORM=offscreen line_item_list_benchmark
#include "invoices/InvoiceEditorViewModel.h"
#include "invoices/editor_views/LineItemListView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollArea>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int rowCount = 200;
constexpr int repetitions = 30;

void fill(InvoiceEditorViewModel& model)
{
    QList<LineItemFormData> rows;
    for (int i = 0; i < rowCount; ++i) {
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

struct Figures
{
    double median;
    double worst;
};

Figures figures(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return { times[times.size() / 2], times.back() };
}

void print(const char* what, const Figures& result)
{
    std::printf("%-40s median %7.2f ms   worst %7.2f ms\n", what, result.median, result.worst);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    std::vector<double> build, keystroke, append, pageBreak, open, move, remove;
    for (int run = 0; run < repetitions; ++run) {
        InvoiceEditorViewModel model;
        fill(model);
        QElapsedTimer timer;
        timer.start();
        // Inside a scrolling view, as in the editor: the window stays the size of a screen.
        QScrollArea scroll;
        scroll.setWidgetResizable(true);
        auto* listWidget = new LineItemListView(model, nullptr);
        LineItemListView& list = *listWidget;
        scroll.setWidget(listWidget);
        scroll.resize(900, 800);
        scroll.show();
        QApplication::processEvents();
        build.push_back(timer.nsecsElapsed() / 1e6);

        const QUuid first = model.lineItems().first().id;
        list.setEditingLineItemID(first);
        QApplication::processEvents();

        LineItemFormData row = model.lineItems().first();
        row.name += QLatin1Char('x');
        timer.restart();
        model.updateLineItem(row);
        QApplication::processEvents();
        keystroke.push_back(timer.nsecsElapsed() / 1e6);

        timer.restart();
        list.addPosition();
        QApplication::processEvents();
        append.push_back(timer.nsecsElapsed() / 1e6);

        timer.restart();
        list.addPageBreak();
        QApplication::processEvents();
        pageBreak.push_back(timer.nsecsElapsed() / 1e6);

        timer.restart();
        list.setEditingLineItemID(model.lineItems().at(120).id);
        QApplication::processEvents();
        open.push_back(timer.nsecsElapsed() / 1e6);

        timer.restart();
        list.moveDown(model.lineItems().at(100).id);
        QApplication::processEvents();
        move.push_back(timer.nsecsElapsed() / 1e6);

        timer.restart();
        list.remove(model.lineItems().at(50).id);
        QApplication::processEvents();
        remove.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf("%d rows, %d runs\n", rowCount, repetitions);
    print("build and show the list", figures(build));
    print("one keystroke in a row's name", figures(keystroke));
    print("add a position (opens with focus)", figures(append));
    print("add a page break", figures(pageBreak));
    print("open a row for editing", figures(open));
    print("move a row down", figures(move));
    print("delete a row", figures(remove));
    return 0;
}
