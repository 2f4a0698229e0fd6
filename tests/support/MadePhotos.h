// Photos made for the reader's hard cases, drawn here rather than taken from real receipts: a clean till receipt
// lying on a scanner's white lid, which the lid outshines, and a photo of nothing, grain alone. The receipt
// benchmark reads them beside the real photos, and the tests read them too; cairo draws the receipt's text.
#pragma once

#include <cairo.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QSize>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

// The lines of a small grocery receipt, its total 12,34 EUR on 14 March 2024.
inline const QStringList &madeReceiptLines()
{
    static const QStringList lines { QStringLiteral("Frischmarkt Lindner"), QStringLiteral("Bahnhofstrasse 21"),
        QStringLiteral("34117 Kassel"), QStringLiteral(""), QStringLiteral("Vollkornbrot          2,49 A"),
        QStringLiteral("Butter 250 g          2,19 A"), QStringLiteral("Apfelsaft 1 l         1,79 A"),
        QStringLiteral("Kaffee 500 g          5,87 A"), QStringLiteral("--------------------------"),
        QStringLiteral("SUMME EUR            12,34"), QStringLiteral("Bar                  20,00"),
        QStringLiteral("Rueckgeld             7,66"), QStringLiteral(""), QStringLiteral("MwSt    Netto   Steuer"),
        QStringLiteral("A 7%    11,53     0,81"), QStringLiteral(""), QStringLiteral("14.03.2024  10:42  Kasse 2"),
        QStringLiteral("Vielen Dank fuer Ihren Einkauf") };
    return lines;
}

// The receipt printed in black on paper of the given grey, a till roll 80 mm wide at 300 dpi, its lines 4 mm
// apart, in a fixed-pitch type as till printers print.
inline QImage madeReceipt(int paperGrey)
{
    const int width = 945;
    const int lineHeight = 48;
    const QStringList &lines = madeReceiptLines();
    const int height = 160 + int(lines.size()) * lineHeight;
    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t *cr = cairo_create(surface);
    cairo_set_source_rgb(cr, paperGrey / 255.0, paperGrey / 255.0, paperGrey / 255.0);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.08, 0.08, 0.08);
    cairo_select_font_face(cr, "DejaVu Sans Mono", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 34);
    int y = 100;
    for (const QString &line : lines) {
        cairo_move_to(cr, 60, y);
        cairo_show_text(cr, line.toUtf8().constData());
        y += lineHeight;
    }
    cairo_surface_flush(surface);
    const QImage paper = QImage(cairo_image_surface_get_data(surface), width, height,
        cairo_image_surface_get_stride(surface), QImage::Format_RGB32)
                             .copy();
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return paper;
}

// The receipt lying on a flatbed scanner's white lid at 300 dpi, running the scan's length: the lid whiter than
// the greyish paper, grainy and scratched, on either side of the receipt.
inline QImage madeReceiptOnWhiteLid(uint32_t grainSeed, int lidGrey = 252, int paperGrey = 215)
{
    const QImage receipt = madeReceipt(paperGrey);
    QImage scan(2480, receipt.height() - 40, QImage::Format_RGB32);
    std::mt19937 grain { grainSeed };
    std::uniform_int_distribution<int> shade(-3, 3);
    for (int y = 0; y < scan.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(scan.scanLine(y));
        for (int x = 0; x < scan.width(); ++x) {
            const int g = lidGrey + shade(grain);
            line[x] = qRgb(g, g, g);
        }
    }
    QPainter painter(&scan);
    // Hairs and scratches on the lid's foam, as a worn lid shows them.
    std::uniform_int_distribution<int> across(0, scan.width() - 1);
    std::uniform_int_distribution<int> down(0, scan.height() - 1);
    std::uniform_int_distribution<int> reach(-30, 30);
    painter.setPen(QPen(QColor(110, 110, 110), 3));
    for (int i = 0; i < 400; ++i) {
        const QPoint from(across(grain), down(grain));
        painter.drawLine(from, from + QPoint(reach(grain), reach(grain)));
    }
    painter.drawImage(QPoint(780, -20), receipt);
    painter.end();
    return scan;
}

// The receipt lying on a flatbed scanner's ribbed white lid, an A4 scan at 300 dpi: the lid's ribs, grey bars half a
// line of print tall, run across the whole scan, and hairs lie about on it, but not on the receipt, whose paper is
// whiter than the ribs. Made ready, it is the whole scan and plainly legible, yet the page analysis takes the ribs
// and the receipt's lines between them for a picture and reads next to nothing of it.
inline QImage madeReceiptOnRibbedLid(uint32_t hairSeed, int ribGrey = 210, int ribPeriod = 24, int hairs = 300)
{
    const QImage receipt = madeReceipt(255);
    const int width = 2480;
    const int height = 3508;
    QImage scan(width, height, QImage::Format_RGB32);
    scan.fill(Qt::white);
    QPainter painter(&scan);
    for (int y = 0; y < height; y += ribPeriod)
        painter.fillRect(0, y, width, ribPeriod / 2, QColor(ribGrey, ribGrey, ribGrey));
    const QRect paper(QPoint(200, 600), receipt.size());
    std::mt19937 grain { hairSeed };
    std::uniform_int_distribution<int> across(0, width - 1);
    std::uniform_int_distribution<int> down(0, height - 1);
    std::uniform_int_distribution<int> reach(-25, 25);
    painter.setPen(QPen(QColor(110, 110, 110), 3));
    for (int i = 0; i < hairs; ++i) {
        const QPoint from(across(grain), down(grain));
        if (!paper.adjusted(-30, -30, 30, 30).contains(from))
            painter.drawLine(from, from + QPoint(reach(grain), reach(grain)));
    }
    painter.drawImage(paper.topLeft(), receipt);
    painter.end();
    scan.setDotsPerMeterX(11811);
    scan.setDotsPerMeterY(11811);
    return scan;
}

// A photo of nothing, noise about a grey and no print, 12 megapixels unless told: a sensor's fine grain on a dim
// surface for a small spread, coarse noise for a large one.
inline QImage madeNoisePhoto(uint32_t seed, int mean = 128, int spread = 128, QSize size = QSize(3000, 4000))
{
    QImage photo(size, QImage::Format_RGB32);
    std::mt19937 noise { seed };
    std::normal_distribution<double> grey(mean, spread);
    for (int y = 0; y < photo.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x) {
            const int g = std::clamp(int(std::lround(grey(noise))), 0, 255);
            line[x] = qRgb(g, g, g);
        }
    }
    return photo;
}
