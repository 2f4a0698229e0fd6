// A font of a document: a font name and a size in points.
#pragma once

#include <QString>

struct PDFFont
{
    // A PostScript or full font name, resolved by PDFFonts::resolve.
    QString name;
    double size = 10;

    bool operator==(const PDFFont&) const = default;
};
