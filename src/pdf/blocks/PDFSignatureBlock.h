// The closing block of delivery notes and receipts: a lead sentence, then two signature lines with
// their captions (place and date, signature) or a place-and-date paragraph.
#pragma once

#include "numbering/vocabulary/DocumentLanguage.h"

#include <QString>

#include <optional>

class PDFCanvas;
struct PDFPageLayout;
struct PDFStyleConfiguration;

struct PDFSignatureBlock
{
    std::optional<QString> leadText;
    // Written just above the place-and-date line.
    std::optional<QString> placeDateText;
    std::optional<DocumentLanguage> language;
    bool showsSignatureFields = true;

    // Draws from baseline y; returns the next baseline.
    double draw(PDFCanvas& canvas, const PDFPageLayout& layout, const PDFStyleConfiguration& style, double y) const;
};
