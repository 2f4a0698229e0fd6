// How long the PDF preview takes to show a long document: from the bytes of a 40-page PDF to the
// first painted view with its visible pages rendered, and a zoom step with its re-rendering.
// Run with QT_QPA_PLATFORM=offscreen where there is no screen.
#include "settings/views/DocumentPDFPreview.h"
#include "settings/views/PDFPagesView.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <QTextStream>

#include <algorithm>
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

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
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
        QElapsedTimer timer;
        timer.start();
        preview.setPdfData(pdf);
        // The first paint and the rendering of the pages in sight.
        preview.pagesView()->viewport()->repaint();
        QCoreApplication::processEvents();
        preview.pagesView()->viewport()->repaint();
        opening.push_back(timer.nsecsElapsed() / 1e6);
        timer.restart();
        preview.pagesView()->setZoom(2);
        preview.pagesView()->viewport()->repaint();
        QCoreApplication::processEvents();
        preview.pagesView()->viewport()->repaint();
        zooming.push_back(timer.nsecsElapsed() / 1e6);
    }
    QTextStream out(stdout);
    out << "40-page PDF, " << pdf.size() / 1024 << " KiB, view 700 × 800, 20 runs\n";
    out << "open to first rendered view: median " << QString::number(median(opening), 'f', 1) << " ms, worst "
        << QString::number(*std::max_element(opening.begin(), opening.end()), 'f', 1) << " ms\n";
    out << "zoom to 200 % re-rendered: median " << QString::number(median(zooming), 'f', 1) << " ms, worst "
        << QString::number(*std::max_element(zooming.begin(), zooming.end()), 'f', 1) << " ms\n";
    return 0;
}
