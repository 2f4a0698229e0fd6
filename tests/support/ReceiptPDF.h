// A one-page receipt written as the PDF writer of the system writes one: A4 at 72 dpi, its lines one
// under the other in real glyphs of Liberation Sans, so that text extraction and recognition read them.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>

namespace ReceiptPDF {

inline QByteArray lines(const QStringList& lines)
{
    QByteArray pdf;
    QBuffer out(&pdf);
    out.open(QIODevice::WriteOnly);
    QPdfWriter writer(&out);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(72);
    QPainter painter(&writer);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(12);
    painter.setFont(font);
    int y = 80;
    for (const QString& line : lines) {
        painter.drawText(QPointF(60, y), line);
        y += 24;
    }
    painter.end();
    return pdf;
}

} // namespace ReceiptPDF
