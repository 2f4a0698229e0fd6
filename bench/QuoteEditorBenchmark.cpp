// Measures one keystroke in a quote of 500 lines (standard rows with free texts and page breaks
// between them, two VAT rates, labour cost, a percentage discount): the row is written into the
// editor model, then the summary is recomputed from the amount engine and the change snapshot is
// compared with the loaded one, as the editor does on every change. A second figure takes the
// whole editor screen offscreen (model, position list and summary redrawn). Prints the median and
// the worst time in milliseconds.
//   QT_QPA_PLATFORM=offscreen quote_editor_benchmark
#include "quotes/QuoteEditorSummary.h"
#include "invoices/editor_views/LineItemListView.h"
#include "quotes/QuoteEditorViewModel.h"
#include "quotes/views/QuoteEditorLineItems.h"
#include "quotes/views/QuoteEditorView.h"

#include "company/scope/CompanyScope.h"
#include "model/PersistenceController.h"
#include "store/ObjectContext.h"
#include "store/UserDefaults.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int rowCount = 500;
constexpr int keystrokes = 200;

QList<LineItemFormData> rows()
{
    QList<LineItemFormData> result;
    for (int i = 0; i < rowCount; ++i) {
        const QString type = i % 25 == 24 ? QStringLiteral("pageBreak")
            : i % 10 == 9                 ? QStringLiteral("text")
                                          : QStringLiteral("standard");
        LineItemFormData row = LineItemFormData::blank(type);
        row.position = i + 1;
        row.name = QStringLiteral("Position %1 mit einer etwas längeren Bezeichnung").arg(i + 1);
        row.quantity = 1 + i % 7;
        row.unitPrice = 10.5 * (i % 13 + 1);
        row.vatRate = i % 3 == 0 ? 0.07 : 0.19;
        row.discountValue = i % 5 == 0 ? 10 : 0;
        row.isLaborCost = i % 4 == 0;
        result.append(row);
    }
    return result;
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
    std::printf("%-44s median %7.2f ms   worst %7.2f ms\n", what, result.median, result.worst);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    // The model alone.
    QuoteEditorViewModel model;
    model.setLineItems(rows());
    model.setDiscountIsPercentage(true);
    model.setDiscountValue(3);
    const QuoteEditorViewModel::Snapshot loaded = model.changeSnapshot();
    std::vector<double> summary;
    double sink = 0;
    for (int i = 0; i < keystrokes; ++i) {
        LineItemFormData row = model.lineItems().at((i * 37) % rowCount);
        row.unitPrice += 0.01;
        QElapsedTimer timer;
        timer.start();
        model.updateLineItem(row);
        const QuoteEditorSummary shown = QuoteEditorSummary::of(model, nullptr);
        const bool changed = model.changeSnapshot() != loaded;
        summary.push_back(timer.nsecsElapsed() / 1e6);
        sink += shown.rows.last().amount + (changed ? 1 : 0);
    }

    // The whole screen on a store of its own, without a company profile.
    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath(QStringLiteral("defaults.json")));
    PersistenceController persistence(true, QString(), &defaults);
    std::vector<double> screen;
    {
        QuoteEditorView editor(persistence.viewContext(), CompanyScope::main(), nullptr, defaults, {});
        editor.resize(1240, 900);
        editor.show();
        QApplication::processEvents();
        editor.model().setLineItems(rows());
        editor.model().setDiscountIsPercentage(true);
        editor.model().setDiscountValue(3);
        QApplication::processEvents();
        for (int i = 0; i < keystrokes / 4; ++i) {
            LineItemFormData row = editor.model().lineItems().at((i * 37) % rowCount);
            row.name += QLatin1Char('x');
            QElapsedTimer timer;
            timer.start();
            editor.model().updateLineItem(row);
            QApplication::processEvents();
            screen.push_back(timer.nsecsElapsed() / 1e6);
        }
    }

    // The position list alone over the same rows, for comparison.
    std::vector<double> list;
    {
        QuoteEditorViewModel listModel;
        listModel.setLineItems(rows());
        QuoteEditorLineItems source(listModel);
        QScrollArea scroll;
        scroll.setWidgetResizable(true);
        scroll.setWidget(new LineItemListView(source, nullptr));
        scroll.resize(800, 900);
        scroll.show();
        QApplication::processEvents();
        for (int i = 0; i < keystrokes / 4; ++i) {
            LineItemFormData row = listModel.lineItems().at((i * 37) % rowCount);
            row.name += QLatin1Char('x');
            QElapsedTimer timer;
            timer.start();
            listModel.updateLineItem(row);
            QApplication::processEvents();
            list.push_back(timer.nsecsElapsed() / 1e6);
        }
        delete scroll.takeWidget();
    }

    std::printf("%d rows, %d keystrokes (screen: %d)\n", rowCount, keystrokes, keystrokes / 4);
    print("keystroke: position list alone", figures(list));
    print("keystroke: row, summary, snapshot", figures(summary));
    print("keystroke: whole editor screen", figures(screen));
    return sink == 0 ? 1 : 0;
}
