// The payment information of invoices and reminders.
#include "pdf/blocks/PDFPaymentInfo.h"
#include "pdf/blocks/PDFTextHelpers.h"

#include "pdf/design/PDFPageLayout.h"
#include "pdf/design/PDFStyleConfiguration.h"
#include "pdf/render/PDFCanvas.h"

#include "format/DateFormatting.h"

namespace {

using PDFTextHelpers::numericDate;

} // namespace

// Builds the text that tells the client how to pay and draws it downwards from y, which shrinks as
// lines are added. sentence() picks one sentence by order of precedence: direct debit, paid, due
// at once, open rest, plain terms, and finally none. draw() prints that sentence in bold, then
// adds the discount lines and notes by its own tests on the same fields, so a change to the
// precedence must be made in both methods. drawEPCQR() is static and uses none of these fields;
// the caller hands it the texts and image and places the panel.
std::optional<QString> PDFPaymentInfo::sentence() const
{
    if (directDebitText && !directDebitText->isEmpty())
        return *directDebitText;
    // Paid without a date has to be caught first, because the next branch dereferences paidDate.
    if (isPaid && !paidDate)
        return DocumentLanguage::localizedString(
            paidInCash ? QStringLiteral("pdf.paidCash") : QStringLiteral("pdf.paid"), language);
    if (isPaid)
        return DocumentLanguage::localizedString(
            paidInCash ? QStringLiteral("pdf.paidCashOn") : QStringLiteral("pdf.paidOn"), language)
            .replace(QStringLiteral("%@"), numericDate(*paidDate, language));
    // An open rest is tested ahead of showsPaymentTerms, here and in the terms branches below, so
    // its amount is printed even when that flag is off.
    if (dueImmediately && remainingAmountText)
        return DocumentLanguage::localizedString(QStringLiteral("pdf.paymentImmediateRest"), language)
            .replace(QStringLiteral("%@"), *remainingAmountText);
    if (dueImmediately)
        return showsPaymentTerms
            ? std::optional(DocumentLanguage::localizedString(QStringLiteral("pdf.paymentImmediate"), language))
            : std::nullopt;
    if (remainingAmountText)
        return DocumentLanguage::countedFormat(QStringLiteral("pdf.paymentTermsRest"), paymentTermDays, language,
            { qlonglong(paymentTermDays), numericDate(dueDate, language), *remainingAmountText });
    if (showsPaymentTerms)
        return DocumentLanguage::countedFormat(QStringLiteral("pdf.paymentTerms"), paymentTermDays, language,
            { qlonglong(paymentTermDays), numericDate(dueDate, language) });
    return std::nullopt;
}

double PDFPaymentInfo::draw(
    PDFCanvas& canvas, const PDFPageLayout& layout, const PDFStyleConfiguration& style, double y) const
{
    const double width = layout.contentWidth();
    const double step = style.smallFontSize + style.lineSpacing;
    if (const std::optional<QString> text = sentence()) {
        y = canvas.drawParagraphs(
            *text, style.bold(style.smallFontSize), style.textColor, layout.marginLeft, y, width, step);
        y -= 4;
    }
    // The discount lines belong to the payment terms, not to a paid, due-at-once or direct-debit text.
    const bool termsCase = !(directDebitText && !directDebitText->isEmpty()) && !isPaid && !dueImmediately;
    if (termsCase) {
        // These lines do not depend on sentence() having returned a text: with showsPaymentTerms
        // off and no open rest they stand alone.
        for (const QString& line : skontoLines)
            y = canvas.drawParagraphs(
                line, style.regular(style.smallFontSize), style.textColor, layout.marginLeft, y, width, step);
    }
    // Notes disappear once the document is paid, but stay with a direct-debit or due-at-once
    // sentence.
    if (!isPaid && notes && !notes->isEmpty()) {
        y -= 4;
        y = canvas.drawParagraphs(
            *notes, style.regular(style.smallFontSize), style.secondaryTextColor, layout.marginLeft, y, width, step);
    }
    return y;
}

double PDFPaymentInfo::drawEPCQR(const EPCQRDisplay& display, PDFCanvas& canvas, const PDFPageLayout& layout,
    const PDFStyleConfiguration& style, double y)
{
    const double top = y - 10;
    // The white square gives the code a light border on any background: 80 for the image plus 6 on
    // each side makes 92.
    canvas.fillRect(PDFRect { layout.marginLeft, top - 92, 92, 92 }, PDFColor { 1, 1, 1, 1 });
    canvas.drawImage(display.image, PDFRect { layout.marginLeft + 6, top - 92 + 6, 80, 80 });
    const double textX = layout.marginLeft + 104;
    const double textWidth = layout.contentWidth() - 92 - 12;
    const double titleBaseline = top - style.smallFontSize - 6;
    canvas.drawTextLine(display.title, style.bold(style.smallFontSize), style.textColor, textX, titleBaseline);
    const double step = style.smallFontSize + style.lineSpacing;
    (void)canvas.drawParagraphs(display.hint, style.regular(style.smallFontSize), style.secondaryTextColor, textX,
        titleBaseline - step, textWidth, step);
    // The 10 above the square and its 92 make 102; the y after the hint is dropped on purpose, so
    // the text does not move what follows.
    return y - 102;
}
