// Marked areas of a shown PDF: rectangles in unit coordinates of the displayed page (x from the left,
// y from the top, fractions of the shown width and height), one highlight replaced as a whole by id.
#pragma once

#include <QList>
#include <QRectF>
#include <QUuid>

struct PDFHighlight
{
    struct Area
    {
        // Zero-based.
        int page = 0;
        QRectF rect;
        bool operator==(const Area&) const = default;
    };

    QUuid id = QUuid::createUuid();
    QList<Area> areas;

    bool operator==(const PDFHighlight&) const = default;
};
