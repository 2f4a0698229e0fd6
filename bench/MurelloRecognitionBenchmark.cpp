// One generated receipt page image read by our recognition (words with boxes, then the QR scan) and by the
// tesseract command line with the same languages; prints the time per page of each and their ratio. The
// figure our recognition is held to is at most 1.2 times the command line's.
#include "Murello/TextRecognizer.h"

#include <cairo.h>
#include <qrencode.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Draws a receipt page in memory and compares two ways of reading it. receiptPage sets the text
// with cairo and then paints the payment code into the pixels. main hands that image directly to
// the recognition and saves it as a PNG for the command line, so both read the same page. One
// untimed-in-the-median warm-up reading comes first, then the repeated readings of each side,
// whose medians form the ratio.
constexpr int runs = 5;

// An A4 receipt page at 2600 pixels: a seller block, item rows, totals and an EPC payment code.
QImage receiptPage()
{
    const int width = 1839;
    const int height = 2600;
    // Maps the page height of 841.89 points to 2600 pixels, about 3.09 pixels per point. Text is
    // placed in points from here on, so the left margin of 60 lies near pixel 185.
    const double scale = height / 841.89;
    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t *cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_scale(cr, scale, scale);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    const char *lines[] = { "Muster Handel GmbH, Hauptstraße 12, 10115 Berlin", "USt-IdNr. DE123456789",
        "Rechnung Nr. 2024-0815", "Rechnungsdatum: 05.03.2024   Leistungsdatum: 04.03.2024",
        "Pos. Beschreibung Menge Preis", "1 Druckerpapier A4, 500 Blatt 5 4,20 21,00", "2 Toner schwarz 1 63,03 63,03",
        "3 Versandkosten 1 0,00 0,00", "Nettobetrag 84,03 EUR", "zzgl. 19 % USt 15,97 EUR", "Gesamtbetrag 100,00 EUR",
        "Zahlbar bis 19.03.2024 ohne Abzug", "IBAN DE89 3704 0044 0532 0130 00  BIC COBADEFFXXX" };
    double y = 90;
    for (const char *line : lines) {
        cairo_set_font_size(cr, 11);
        cairo_move_to(cr, 60, y);
        cairo_show_text(cr, line);
        y += 30;
    }
    // Pending drawing has to reach the pixel buffer before it is read directly.
    cairo_surface_flush(surface);
    QImage page(cairo_image_surface_get_data(surface), width, height, cairo_image_surface_get_stride(surface),
        QImage::Format_RGB32);
    // Until here the image only borrows cairo's buffer. The deep copy must come before the surface
    // is destroyed, or the returned page would point to freed memory.
    page = page.copy();
    cairo_destroy(cr);
    cairo_surface_destroy(surface);

    QRcode *code = QRcode_encodeString8bit(
        "BCD\n002\n1\nSCT\nCOBADEFFXXX\nMuster Handel GmbH\nDE89370400440532013000\nEUR100.00\n\n\n2024-0815", 0,
        QR_ECLEVEL_M);
    // Pixels per module. The code starts at pixel 1300 of 1839, which leaves 539 pixels to the
    // right edge, room for 67 modules.
    const int module = 8;
    for (int row = 0; row < code->width; ++row) {
        for (int column = 0; column < code->width; ++column) {
            // The lowest bit of a module's byte says whether it is dark; the other bits carry
            // other information and must be masked out. Light modules keep the white of the page.
            if (!(code->data[row * code->width + column] & 1))
                continue;
            for (int dy = 0; dy < module; ++dy) {
                for (int dx = 0; dx < module; ++dx)
                    page.setPixel(1300 + column * module + dx, 1900 + row * module + dy, qRgb(0, 0, 0));
            }
        }
    }
    QRcode_free(code);
    return page;
}

// Takes a copy, so the caller's values keep their order. The list must not be empty; with five
// runs, index 2 is the true middle.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QImage page = receiptPage();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("page.png"));
    page.save(path);
    const QStringList languages { QStringLiteral("de-DE"), QStringLiteral("en-US") };

    // The engine is loaded once per thread and kept, as the reader does; the first reading loads it.
    QElapsedTimer timer;
    timer.start();
    Murello::Recognition first = Murello::recognize(page, languages, true, false);
    const double warmUp = double(timer.nsecsElapsed()) / 1e6;
    std::vector<double> ours;
    for (int i = 0; i < runs; ++i) {
        timer.restart();
        const Murello::Recognition recognition = Murello::recognize(page, languages, true, false);
        ours.push_back(double(timer.nsecsElapsed()) / 1e6);
        // Replaced after each run, so the word and code counts printed below come from the last
        // reading.
        first = recognition;
    }

    std::vector<double> command;
    for (int i = 0; i < runs; ++i) {
        // A new process per run, so its start, model load and decoding of the PNG are part of the
        // time, while our side starts with the engine loaded and the image in memory.
        QProcess process;
        timer.restart();
        process.start(QStringLiteral("tesseract"),
            { path, QStringLiteral("-"), QStringLiteral("-l"), QStringLiteral("deu+eng") });
        process.waitForFinished(-1);
        command.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (process.exitCode() != 0) {
            std::fprintf(stderr, "tesseract failed: %s\n", process.readAllStandardError().constData());
            return 1;
        }
    }

    const double oursMedian = median(ours);
    const double commandMedian = median(command);
    std::printf("page 1839 x 2600 px, deu+eng, %d runs each (OMP_THREAD_LIMIT=%s)\n", runs,
        qEnvironmentVariableIsSet("OMP_THREAD_LIMIT") ? qgetenv("OMP_THREAD_LIMIT").constData() : "unset");
    std::printf("our recognition: %lld words, %lld QR codes, first reading with engine load %.0f ms\n",
        static_cast<long long>(first.words.size()), static_cast<long long>(first.codes.size()), warmUp);
    std::printf("our recognition, words, boxes and QR scan: median %.0f ms per page\n", oursMedian);
    std::printf("tesseract command line (with its model load):  median %.0f ms per page\n", commandMedian);
    std::printf("ratio: %.2f (aim: at most 1.20)\n", oursMedian / commandMedian);
    return 0;
}
