// The shaded strip of a payment receipt.
#include "pdf/blocks/PDFReceiptBox.h"

#include "pdf/design/PDFPageLayout.h"
#include "pdf/design/PDFStyleConfiguration.h"
#include "pdf/render/PDFCanvas.h"
#include "pdf/render/PDFTypesetter.h"

#include <cairo.h>

#include <cmath>

namespace {

// Draws a receipt as a rounded strip with caption and amount, followed by label and value rows and
// a note. draw() works in canvas coordinates, where y grows upwards, and passes y from part to
// part as a baseline. The strip bypasses the canvas helpers: fillRoundedRect() draws on the cairo
// context directly and has to convert to cairo's downward y itself.
void fillRoundedRect(PDFCanvas& canvas, const PDFRect& rect, double radius, const PDFColor& color)
{
    cairo_t* context = canvas.context();
    // On a page 842 high, a rectangle whose upper edge is at 742 starts 100 below the top in
    // cairo.
    const double top = canvas.pageHeight() - rect.maxY();
    // Saving and restoring keeps the colour and fill rule from leaking into later drawing on the
    // same context.
    cairo_save(context);
    cairo_set_source_rgba(context, color.red, color.green, color.blue, color.alpha);
    // Without a new sub-path, cairo would join a leftover current point to the first arc. The four
    // arcs run clockwise from the top right, and cairo_arc adds the straight sides between them.
    cairo_new_sub_path(context);
    cairo_arc(context, rect.x + rect.width - radius, top + radius, radius, -M_PI / 2, 0);
    cairo_arc(context, rect.x + rect.width - radius, top + rect.height - radius, radius, 0, M_PI / 2);
    cairo_arc(context, rect.x + radius, top + rect.height - radius, radius, M_PI / 2, M_PI);
    cairo_arc(context, rect.x + radius, top + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(context);
    cairo_set_fill_rule(context, CAIRO_FILL_RULE_WINDING);
    cairo_fill(context);
    cairo_restore(context);
}

} // namespace

double PDFReceiptBox::draw(
    PDFCanvas& canvas, const PDFPageLayout& layout, const PDFStyleConfiguration& style, double y) const
{
    const double width = layout.contentWidth();
    // The incoming y is a baseline, so the strip starts one body font size above it.
    const double stripTop = y + style.bodyFontSize;
    const double stripHeight = style.titleFontSize + 24;
    const PDFRect strip { layout.marginLeft, stripTop - stripHeight, width, stripHeight };
    fillRoundedRect(canvas, strip, 4, style.lightGrayColor);
    const double stripBaseline = strip.y + 12 + 0.22 * style.titleFontSize;
    canvas.drawTextLine(
        title, style.bold(style.headingFontSize), style.secondaryTextColor, layout.marginLeft + 12, stripBaseline);
    const PDFFont amountFont = style.bold(style.titleFontSize);
    canvas.drawTextLine(amountText, amountFont, style.textColor,
        strip.maxX() - 12 - PDFTypesetter::textWidth(amountText, amountFont), stripBaseline);

    // Steps from the strip's lower edge back to a baseline for the first row.
    y = strip.y - style.sectionSpacing - style.bodyFontSize;
    const double lineHeight = style.bodyFontSize + style.lineSpacing;
    for (const auto& [label, value] : rows) {
        if (label.isEmpty())
            continue;
        canvas.drawTextLine(label, style.bold(style.bodyFontSize), style.secondaryTextColor, layout.marginLeft, y);
        // The value starts on its label's baseline, and its line count sets where the next row
        // begins.
        y = canvas.drawParagraphs(value, style.regular(style.bodyFontSize), style.textColor, layout.marginLeft + 110, y,
            width - 110, lineHeight);
        y -= style.lineSpacing;
    }
    if (note && !note->isEmpty()) {
        y -= style.sectionSpacing;
        y = canvas.drawParagraphs(*note, style.regular(style.smallFontSize), style.secondaryTextColor,
            layout.marginLeft, y, width, style.smallFontSize + style.lineSpacing);
    }
    return y;
}
