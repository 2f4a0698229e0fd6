// Test files the tests make themselves: text PDFs drawn with cairo, hand-built pages through qpdf,
// and runs of the command-line tools of Debian packages.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <cairo.h>

namespace TestDocuments {

struct PlacedText
{
    QString text;
    // Points from the page's top-left corner; y is the baseline.
    double x = 0;
    double y = 0;
    double size = 12;
    int page = 0;
};

struct PlacedImage
{
    QImage image;
    // Points from the page's top-left corner.
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    int page = 0;
};

// A PDF of the given page count and size in points with the texts drawn by cairo in DejaVu Sans and the
// images painted as pictures (whose text has no text layer).
QByteArray textPDF(const QList<PlacedText> &texts, int pageCount = 1, double width = 595.28, double height = 841.89,
    const QList<PlacedImage> &images = {});
// One page of the given size whose content stream and resources dictionary (PDF syntax) are given as they
// stand; "/Im1" and "/Fm1" name an image of the given samples and a form that draws it, "/F1" Helvetica.
// The image's colour keys are given as they stand.
QByteArray handBuiltPDF(const QByteArray &content, long long imageWidth = 0, long long imageHeight = 0,
    double width = 595.28, double height = 841.89,
    const QByteArray &imageKeys = "/ColorSpace /DeviceGray /BitsPerComponent 8");
// One page whose content stream holds millions of path operators and a little text: a reader works on it
// for as long as it may.
QByteArray endlessContentPDF();
// A PDF with the image drawn over the whole page (through the image's own bytes, no text).
QByteArray imagePDF(const QImage &image, double width = 595.28, double height = 841.89);
// A PNG that states the given size and squeezes megabytes of zero rows into a few kilobytes: decoding it
// whole would need gigabytes.
QByteArray pngBomb(quint32 width, quint32 height);
// The image cairo drew on an image surface, copied; the context and the surface are destroyed.
QImage finishedImage(cairo_t *cr, cairo_surface_t *surface);
// Runs a program with the arguments; the exit status must be 0. Returns its standard output.
QByteArray run(const QString &program, const QStringList &arguments);
// Writes the bytes to a file in a temporary folder that lives as long as the test program.
QString writeTemporary(const QString &name, const QByteArray &data);
QByteArray readFile(const QString &path);

} // namespace TestDocuments
