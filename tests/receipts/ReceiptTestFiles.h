// Real files for the tests of received files: pictures, PDFs and e-invoices as the system's own
// writers make them, and the folder of the EN 16931 example invoices.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

namespace ReceiptTestFiles {

QByteArray encoded(const QImage& image, const char* format, int quality = -1);
// A picture whose four quadrants are red, green, blue and yellow (top left, top right, bottom left,
// bottom right), so that every turn and mirror shows.
QImage quadrants(int width, int height);
// A JPEG of the picture carrying an EXIF orientation (1 to 8).
QByteArray jpegWithOrientation(const QImage& image, quint16 orientation);
// A PDF with one page (none: no page at all).
QByteArray pdf(int pages = 1);
// A 1×1 GIF.
QByteArray gif();
// The EN 16931 example invoices (CII and UBL), full paths.
QStringList exampleInvoices();
QByteArray readFile(const QString& path);
// Runs a program and returns its standard output; empty when it cannot be run.
QByteArray run(const QString& program, const QStringList& arguments, const QByteArray& input = {});

} // namespace ReceiptTestFiles
