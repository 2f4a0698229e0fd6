// How long the PDF preview takes to show a long document: from the bytes of a 40-page PDF to the
// first view with its first page drawn, and a zoom step until it is drawn again; how long
// the interface stops answering while a page of a flood of drawing operators is drawn and given up,
// beside the cost of that drawing on the interface thread as it was drawn before; and a page tree
// nested 100,000 levels deep, refused by the preview from its bytes and by the page view from a
// document already open, beside poppler's own lookup of its page on one thread.
// Run with QT_QPA_PLATFORM=offscreen where there is no screen.
#include "BenchFigures.h"
#include "NestedPageTree.h"
#include "receipts/opening/PDFPageDrawing.h"
#include "settings/views/DocumentPDFPreview.h"
#include "settings/views/PDFPagesView.h"

#include <poppler-qt6.h>

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

QByteArray longDocument(int pages)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(72);
    QPainter painter(&writer);
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            writer.newPage();
        for (int line = 0; line < 40; ++line)
            painter.drawText(QPointF(50, 60 + line * 18),
                QStringLiteral("Seite %1, Zeile %2: Beratung und Konzeption 6 Stück 90,00 € 540,00 €").arg(page + 1).arg(line + 1));
    }
    painter.end();
    return bytes;
}

// Handles events until the condition holds; the longest time between two turns of the event loop, in
// milliseconds, is how long the interface did not answer.
double longestStallUntil(const std::function<bool()>& condition)
{
    QElapsedTimer sinceTurn;
    sinceTurn.start();
    double longest = 0;
    QTimer tick;
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longest = std::max(longest, sinceTurn.nsecsElapsed() / 1e6);
        sinceTurn.restart();
    });
    tick.start();
    while (!condition())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return longest;
}

// A step beside the interface: the longest stall until it is done, and the time it took, in
// milliseconds.
struct Watched
{
    double stall = 0;
    double took = 0;
};

Watched watch(const std::function<void()>& step, const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    step();
    const double stall = longestStallUntil(done);
    return { stall, timer.nsecsElapsed() / 1e6 };
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QByteArray pdf = longDocument(40);
    std::vector<double> opening;
    std::vector<double> zooming;
    for (int run = 0; run < 20; ++run) {
        DocumentPDFPreview preview;
        preview.resize(700, 800);
        preview.show();
        PDFPagesView* pages = preview.pagesView();
        // The first page stands in sight at both zoom steps.
        const auto drawn = [pages] { return !pages->renderedPage(0).isNull(); };
        // Milliseconds from the step to its first page drawn.
        const auto untilDrawn = [&](const std::function<void()>& step) {
            return watch(
                [&] {
                    step();
                    pages->viewport()->repaint();
                },
                drawn)
                .took;
        };
        opening.push_back(untilDrawn([&] { preview.setPdfData(pdf); }));
        zooming.push_back(untilDrawn([&] { pages->setZoom(2); }));
    }
    std::printf("40-page PDF, %lld KiB, view 700 x 800, 20 runs, load %.1f\n", qint64(pdf.size() / 1024),
        BenchFigures::loadAverage());
    BenchFigures::print("open to first drawn view", BenchFigures::of(opening));
    BenchFigures::print("zoom to 200 % drawn again", BenchFigures::of(zooming));

    QFile file(QStringLiteral(HOSTILE_FILES_DIR "/letterhead-operator-flood.pdf"));
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray flood = file.readAll();
    std::vector<double> stalls;
    std::vector<double> givingUp;
    std::vector<double> onInterface;
    for (int run = 0; run < 10; ++run) {
        DocumentPDFPreview preview;
        preview.resize(700, 800);
        preview.show();
        const Watched shown = watch(
            [&] {
                preview.setPdfData(flood);
                preview.pagesView()->viewport()->repaint();
            },
            [&] { return preview.pagesView()->pageNotDrawnInTime(0); });
        stalls.push_back(shown.stall);
        givingUp.push_back(shown.took);
        // The floor: the same page drawn within its limit on this thread, as the view drew it before
        // (then without any limit).
        const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(flood);
        const std::unique_ptr<Poppler::Page> page = document->page(0);
        QElapsedTimer timer;
        timer.start();
        PDFPageDrawing::drawWithinLimit(*page, 72.0 * preview.pagesView()->scale());
        onInterface.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf("operator flood page, %lld KiB, 10 runs, load %.1f\n", qint64(flood.size() / 1024),
        BenchFigures::loadAverage());
    BenchFigures::print("longest stall of the interface", BenchFigures::of(stalls));
    BenchFigures::print("until the page says it is not drawn", BenchFigures::of(givingUp));
    BenchFigures::print("floor: limited drawing on the interface", BenchFigures::of(onInterface));

    const QByteArray deep = NestedPageTree::pdf(100'000);
    std::vector<double> deepStalls;
    std::vector<double> deepRefused;
    std::vector<double> openStalls;
    std::vector<double> openGivenUp;
    std::vector<double> lookup;
    for (int run = 0; run < 5; ++run) {
        DocumentPDFPreview preview;
        preview.resize(700, 800);
        preview.show();
        const Watched refused = watch([&] { preview.setPdfData(deep); }, [&] { return !preview.isOpening(); });
        deepStalls.push_back(refused.stall);
        deepRefused.push_back(refused.took);
        if (!preview.showsEmptyState())
            return 1;
        // Past every check, as a caller could hand it over already open.
        const std::shared_ptr<Poppler::Document> document(Poppler::Document::loadFromData(deep));
        PDFPagesView pages;
        pages.resize(700, 800);
        pages.show();
        const Watched givenUp = watch([&] { pages.setDocument(document); }, [&] { return !pages.isLayingOut(); });
        openStalls.push_back(givenUp.stall);
        openGivenUp.push_back(givenUp.took);
        if (!pages.notLaidOutInTime())
            return 1;
        // The floor: poppler's lookup of the page, as the page view did it on the interface thread.
        const std::unique_ptr<Poppler::Document> again = Poppler::Document::loadFromData(deep);
        QElapsedTimer timer;
        timer.start();
        again->page(0);
        lookup.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf("page tree nested 100,000 levels, %lld KiB, 5 runs, load %.1f\n", qint64(deep.size() / 1024),
        BenchFigures::loadAverage());
    BenchFigures::print("preview from bytes: longest stall", BenchFigures::of(deepStalls));
    BenchFigures::print("preview from bytes: until refused", BenchFigures::of(deepRefused));
    BenchFigures::print("page view of an open document: longest stall", BenchFigures::of(openStalls));
    BenchFigures::print("page view of an open document: until given up", BenchFigures::of(openGivenUp));
    BenchFigures::print("floor: poppler's lookup of the page", BenchFigures::of(lookup));
    return 0;
}
