// The deposit deductions and the payments list of invoice-family documents.
#include "pdf/blocks/PDFPaymentsBlock.h"
#include "pdf/blocks/PDFTextHelpers.h"

#include "pdf/design/PDFPageLayout.h"
#include "pdf/design/PDFStyleConfiguration.h"
#include "pdf/render/PDFCanvas.h"
#include "pdf/render/PDFNumberFormat.h"
#include "pdf/render/PDFTypesetter.h"

#include "format/DateFormatting.h"
#include "payments/DocumentPaymentState.h"
#include "tax/VATRate.h"

#include <cmath>

namespace {

using PDFTextHelpers::numericDate;

// Prints right-aligned money rows in the right-hand part of the page, for recorded payments and
// for deducted deposits. The constructor turns a payment state into finished, localized lines;
// drawLine() then prints one of them per call and drawTotals() closes the list, each taking the y
// that the previous call returned. drawDeductions() is static and works from its own input, which
// carries language, currency and formatter. Both lists share columnsOf() for their edges and
// amountText() for their figures. Stored amounts keep their sign and are negated at the moment of
// drawing.
struct Columns
{
    double x = 0;
    double right = 0;
};

// Labels start at 55 % of the content width and amounts end 4 before its right edge. With a margin
// of 50 and a width of 500 that gives x = 325 and right = 546.
Columns columnsOf(const PDFPageLayout& layout)
{
    const double width = layout.contentWidth();
    return { layout.marginLeft + 0.55 * width, layout.marginLeft + width - 4 };
}

// Two texts on one baseline: the label at x, the amount ending at right.
double labelledAmountRow(PDFCanvas& canvas, const PDFStyleConfiguration& style, const QString& label,
    const QString& amount, const Columns& columns, double y, bool bold)
{
    const PDFFont font = bold ? style.bold(style.smallFontSize) : style.regular(style.smallFontSize);
    // Here y is the upper edge of the row, not a baseline, so the font size is taken off first.
    // With a font size of 9 and a line spacing of 3, y = 100 puts the baseline at 89 and returns
    // 84, the upper edge of the next row.
    const double baseline = y - style.smallFontSize - 2;
    canvas.drawTextLine(label, font, style.textColor, columns.x, baseline);
    canvas.drawTextLine(
        amount, font, style.textColor, columns.right - PDFTypesetter::textWidth(amount, font), baseline);
    return baseline - style.lineSpacing - 2;
}

} // namespace

// A remaining amount that is negative, infinite or not a number becomes 0, so an overpaid document
// shows nothing open. The labels are localized here once; changing the language member afterwards
// does not alter lines already built.
PDFPaymentsBlock::PDFPaymentsBlock(
    const DocumentPaymentState& state, bool swiss, std::optional<DocumentLanguage> language_, double remaining_)
    : paidTotal(state.paidTotal())
    , remaining(std::isfinite(remaining_) && remaining_ >= 0 ? remaining_ : 0)
    , language(language_)
    , currency(swiss ? Currency::chf : Currency::eur)
    , numberFormatter(PDFNumberFormatter::decimal(
          PDFNumberFormat::localeIdentifier(language_, swiss ? CompanyCountry::switzerland : CompanyCountry::germany),
          2, 2))
{
    for (const DocumentPaymentState::Line& stateLine : state.lines) {
        Line line;
        line.amount = stateLine.amount;
        // A settlement is labelled by its reason and gets neither date nor detail; every other
        // kind is treated as a payment.
        if (stateLine.kindRaw == QLatin1String("settlement")) {
            const QString reason = stateLine.reasonRaw.value_or(QString());
            // The last key is the fallback: a missing or unknown reason is printed as a write-off.
            const char* key = reason == QLatin1String("skonto") ? "pdf.payments.skonto"
                : reason == QLatin1String("fees")               ? "pdf.payments.fees"
                : reason == QLatin1String("finalInvoice")       ? "pdf.payments.finalInvoice"
                : reason == QLatin1String("creditNote")         ? "pdf.payments.creditNote"
                                                                : "pdf.payments.writeOff";
            line.label = DocumentLanguage::localizedString(key, language);
        } else {
            line.label = DocumentLanguage::localizedFormat(
                QStringLiteral("pdf.payments.payment"), language, { numericDate(stateLine.date, language) });
            // A missing or unknown method leaves the detail unset, so the row shows just the dated
            // payment label.
            const QString method = stateLine.methodRaw.value_or(QString());
            const auto inParentheses = [](const QString& text) { return QLatin1Char('(') + text + QLatin1Char(')'); };
            if (method == QLatin1String("bankTransfer"))
                line.detail = inParentheses(DocumentLanguage::localizedString("Überweisung", language));
            else if (method == QLatin1String("cash"))
                line.detail = inParentheses(DocumentLanguage::localizedString("Bar", language));
            else if (method == QLatin1String("paypal"))
                line.detail = QStringLiteral("(PayPal)");
            else if (method == QLatin1String("creditCard"))
                line.detail = inParentheses(DocumentLanguage::localizedString("Kreditkarte", language));
            else if (method == QLatin1String("other"))
                line.detail = inParentheses(DocumentLanguage::localizedString("Sonstige", language));
        }
        lines.append(line);
    }
}

QString PDFPaymentsBlock::amountText(double amount, Currency currency, const PDFNumberFormatter& formatter)
{
    return PDFNumberFormatter::formattedNumber(amount, formatter)
        + (currency == Currency::chf ? QStringLiteral(" CHF") : QStringLiteral(" €"));
}

// Measures the amount first, since its width decides how much room the label and detail have on
// the shared baseline. The returned y accounts for one row or two, so callers must go on from it
// and not from a fixed row height.
double PDFPaymentsBlock::drawAmountRow(const QString& label, const std::optional<QString>& detail, PDFCanvas& canvas,
    const PDFStyleConfiguration& style, double amount, double x, double right, double y, bool bold, Currency currency,
    const PDFNumberFormatter& formatter)
{
    const PDFFont font = bold ? style.bold(style.smallFontSize) : style.regular(style.smallFontSize);
    const QString amountString = amountText(amount, currency, formatter);
    const double width = PDFTypesetter::textWidth(amountString, font);
    const double baseline = y - style.smallFontSize - 2;
    // With x = 300, right = 500 and an amount 60 wide, 132 is left: a text of exactly 132 stays on
    // the line, a wider one sends the detail below.
    const double available = (right - width) - 8 - x;
    bool detailBelow = false;
    if (detail) {
        const QString candidate = label + QLatin1Char(' ') + *detail;
        if (PDFTypesetter::textWidth(candidate, font) <= available)
            canvas.drawTextLine(candidate, font, style.textColor, x, baseline);
        else {
            canvas.drawTextLine(label, font, style.textColor, x, baseline);
            detailBelow = true;
        }
    } else {
        canvas.drawTextLine(label, font, style.textColor, x, baseline);
    }
    canvas.drawTextLine(amountString, font, style.textColor, right - width, baseline);
    y = baseline - style.lineSpacing - 2;
    if (!detailBelow)
        return y;
    const double detailBaseline = y - style.smallFontSize - 2;
    // The detail on its own line is regular and in the secondary colour even when the row is bold.
    canvas.drawTextLine(*detail, style.regular(style.smallFontSize), style.secondaryTextColor, x, detailBaseline);
    return detailBaseline - style.lineSpacing - 2;
}

// The index must lie within lines, as QList::at() does no range check in release builds. Rows are
// drawn singly, so the caller can decide between two of them where the next one goes.
double PDFPaymentsBlock::drawLine(
    qsizetype index, PDFCanvas& canvas, const PDFPageLayout& layout, const PDFStyleConfiguration& style, double y) const
{
    const Columns columns = columnsOf(layout);
    const Line& line = lines.at(index);
    return drawAmountRow(line.label, line.detail, canvas, style, -line.amount, columns.x, columns.right, y, false,
        currency, numberFormatter);
}

// Expects the y left by the last drawLine(). The total is paidTotal as the payment state reported
// it, not a sum over lines.
double PDFPaymentsBlock::drawTotals(
    PDFCanvas& canvas, const PDFPageLayout& layout, const PDFStyleConfiguration& style, double y) const
{
    const Columns columns = columnsOf(layout);
    y = labelledAmountRow(canvas, style, DocumentLanguage::localizedString("pdf.payments.total", language),
            amountText(-paidTotal, currency, numberFormatter), columns, y, false)
        - 2;
    canvas.strokeLine(columns.x, y, columns.right, y, 0.5, style.lineColor);
    y = labelledAmountRow(canvas, style, DocumentLanguage::localizedString("pdf.remainingAmount", language),
        amountText(remaining, currency, numberFormatter), columns, y - 6, true);
    return y - style.sectionSpacing;
}

double PDFPaymentsBlock::drawDeductions(const Deductions& input, PDFCanvas& canvas, const PDFPageLayout& layout,
    const PDFStyleConfiguration& style, double y)
{
    // An empty list also skips the remaining row, whatever showsRemaining says.
    if (input.deductions.isEmpty())
        return y;
    const Columns columns = columnsOf(layout);
    const PDFFont regular = style.regular(style.smallFontSize);
    const QString separator = input.formatter.decimalSeparator();

    double baseline = y - style.smallFontSize - 2;
    canvas.drawTextLine(DocumentLanguage::localizedString("pdf.deductionsTitle", input.language), style.bold(style.smallFontSize),
        style.textColor, columns.x, baseline);
    y = baseline - style.lineSpacing - 2;

    double sum = 0;
    // Each deposit takes two rows: its gross amount with number and date, then a smaller-toned
    // line with its net amount and taxes.
    for (const DepositDeduction& deduction : input.deductions) {
        sum += deduction.grossTotal;
        const QString label = DocumentLanguage::localizedFormat(QStringLiteral("pdf.deductionFrom"), input.language,
            { deduction.number, numericDate(deduction.date, input.language) });
        y = labelledAmountRow(canvas, style, label, amountText(-deduction.grossTotal, input.currency, input.formatter),
            columns, y, false);

        QStringList parts;
        for (const DepositDeduction::VatLine& vatLine : deduction.vatBreakdown) {
            // A zero rate is left out beside other rates but kept when it is the sole entry: 19 %
            // and 0 % print the 19 % part alone, while a single 0 % is printed.
            if (vatLine.rate > 0 || deduction.vatBreakdown.size() == 1)
                parts.append(DocumentLanguage::localizedFormat(QStringLiteral("pdf.deductionVatPart"), input.language,
                    { VATRate::percentNumber(vatLine.rate, separator),
                        PDFNumberFormatter::formattedNumber(vatLine.vat, input.formatter) }));
        }
        QString detail = DocumentLanguage::localizedFormat(QStringLiteral("pdf.deductionDetail"), input.language,
            { PDFNumberFormatter::formattedNumber(deduction.netTotal, input.formatter) });
        if (!parts.isEmpty())
            detail += QStringLiteral(" · ") + parts.join(QStringLiteral(" · "));
        baseline = y - style.smallFontSize - 2;
        canvas.drawTextLine(detail, regular, style.secondaryTextColor, columns.x, baseline);
        y = baseline - style.lineSpacing - 2;
    }
    // With a single deduction the sum would repeat the row above it, so it takes at least two.
    if (input.deductions.size() > 1)
        y = labelledAmountRow(canvas, style, DocumentLanguage::localizedString("pdf.deductionsSum", input.language),
            amountText(-sum, input.currency, input.formatter), columns, y, false);
    // Without the remaining row the block ends with a gap of 4 in place of the section spacing.
    if (!input.showsRemaining)
        return y - 4;
    y -= 2;
    canvas.strokeLine(columns.x, y, columns.right, y, 0.5, style.lineColor);
    // Unlike the constructor's value, this amount is not raised to 0, so deposits above the
    // invoice total show a negative rest.
    y = labelledAmountRow(canvas, style, DocumentLanguage::localizedString("pdf.remainingAmount", input.language),
        amountText(input.remaining, input.currency, input.formatter), columns, y - 6, true);
    return y - style.sectionSpacing;
}
