// The shaded strip of a payment receipt: a caption on the left, the received amount on the right,
// label and value rows under it and an optional note.
#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <utility>

class PDFCanvas;
struct PDFPageLayout;
struct PDFStyleConfiguration;

struct PDFReceiptBox
{
    QString title;
    QString amountText;
    // A value may hold line feeds; a row without a label is left out.
    QList<std::pair<QString, QString>> rows;
    std::optional<QString> note;

    // Draws from baseline y; returns the next baseline.
    double draw(PDFCanvas& canvas, const PDFPageLayout& layout, const PDFStyleConfiguration& style, double y) const;
};
