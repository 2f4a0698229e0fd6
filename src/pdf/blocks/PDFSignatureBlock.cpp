// The closing block of delivery notes and receipts.
#include "pdf/blocks/PDFSignatureBlock.h"

#include "pdf/design/PDFPageLayout.h"
#include "pdf/design/PDFStyleConfiguration.h"
#include "pdf/render/PDFCanvas.h"

// Prints the lead sentence, then either two ruled fields to sign on or the place and date as a
// paragraph, and returns the y for whatever follows. showsSignatureFields chooses between the two
// endings, and the field ending returns early. An unset text and an empty one are treated alike.
double PDFSignatureBlock::draw(
    PDFCanvas& canvas, const PDFPageLayout& layout, const PDFStyleConfiguration& style, double y) const
{
    const double width = layout.contentWidth();
    const PDFFont body = style.regular(style.bodyFontSize);
    const double lineHeight = style.bodyFontSize + style.lineSpacing;
    if (leadText && !leadText->isEmpty())
        y = canvas.drawParagraphs(*leadText, body, style.textColor, layout.marginLeft, y, width, lineHeight);
    const bool hasPlaceDate = placeDateText && !placeDateText->isEmpty();
    if (showsSignatureFields) {
        // The 34 points under the lead text are the room for writing by hand.
        const double lineY = y - 34;
        // Two equal columns with a gap of 40: a width of 480 gives 220 each, the second from 260
        // to 480.
        const double column = (width - 40) / 2;
        if (hasPlaceDate)
            canvas.drawTextLine(*placeDateText, body, style.textColor, layout.marginLeft, lineY + 4);
        canvas.strokeLine(layout.marginLeft, lineY, layout.marginLeft + column, lineY, 0.5, style.textColor);
        canvas.strokeLine(
            layout.marginLeft + column + 40, lineY, layout.marginLeft + 2 * column + 40, lineY, 0.5, style.textColor);
        const double captionY = lineY - style.tinyFontSize - 3;
        const PDFFont tiny = style.regular(style.tinyFontSize);
        canvas.drawTextLine(DocumentLanguage::localizedString(QStringLiteral("pdf.signature.placeDate"), language),
            tiny, style.secondaryTextColor, layout.marginLeft, captionY);
        canvas.drawTextLine(DocumentLanguage::localizedString(QStringLiteral("pdf.signature.signature"), language),
            tiny, style.secondaryTextColor, layout.marginLeft + column + 40, captionY);
        return captionY - style.lineSpacing;
    }
    // Reached without signature fields; here the place and date may wrap over the full width.
    if (hasPlaceDate) {
        y -= style.lineSpacing;
        y = canvas.drawParagraphs(*placeDateText, body, style.textColor, layout.marginLeft, y, width, lineHeight);
    }
    return y;
}
