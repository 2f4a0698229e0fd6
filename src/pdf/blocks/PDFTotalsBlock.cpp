// The column of sums under the line-item table.
#include "pdf/blocks/PDFTotalsBlock.h"

#include "pdf/design/PDFPageLayout.h"
#include "pdf/design/PDFStyleConfiguration.h"
#include "pdf/render/PDFCanvas.h"
#include "pdf/render/PDFTextFrame.h"
#include "pdf/render/PDFTypesetter.h"

#include "einvoice/amounts/EInvoiceAmounts.h"
#include "tax/TaxRegion.h"
#include "tax/VATRate.h"

#include <cmath>

namespace {

} // namespace

// Prints the sums of a document from values computed beforehand, and the tax note under them.
// fromAmounts() adds up the e-invoice categories into a new block; draw() then chooses the rows by
// whether prices include VAT, by tax mode and by discount. In draw() the row lambda moves the
// shared y down, so the order of its calls is the order on paper. Amounts are rounded to two
// places for display alone; the stored sums stay unrounded.
QString PDFTotalsBlock::amountText(double amount) const
{
    return PDFNumberFormatter::formattedNumber(PDFNumberFormatter::rounded(amount, 2), numberFormatter)
        + (country == CompanyCountry::switzerland ? QStringLiteral(" CHF") : QStringLiteral(" €"));
}

QString PDFTotalsBlock::exemptLineText(double net) const
{
    return DocumentLanguage::localizedFormat(QStringLiteral("pdf.vatExemptLine"), language,
        { PDFNumberFormatter::formattedNumber(PDFNumberFormatter::rounded(net, 2), numberFormatter) });
}

double PDFTotalsBlock::draw(
    PDFCanvas& canvas, const PDFPageLayout& layout, const PDFStyleConfiguration& style, double y) const
{
    const double W = layout.contentWidth();
    const double labelX = layout.marginLeft + 0.55 * W;
    const double rightX = layout.marginLeft + W - 4;
    const QString separator = numberFormatter.decimalSeparator();

    const auto row = [&](const QString& label, double value, bool bold) {
        y -= style.smallFontSize + 2;
        const PDFFont font = bold ? style.bold(style.smallFontSize) : style.regular(style.smallFontSize);
        const QString amount = amountText(value);
        canvas.drawTextLine(label, font, style.textColor, labelX, y);
        canvas.drawTextLine(amount, font, style.textColor, rightX - PDFTypesetter::textWidth(amount, font), y);
        y -= style.lineSpacing + 2;
    };
    // In German the tax has the issuer's country's word: "MWST" in Switzerland, "USt." in Austria.
    const auto taxWord = [&] {
        return !language || *language == DocumentLanguage::german
            ? TaxRegion::fromCompanyCountry(country).taxWord(DocumentLanguage::german)
            : DocumentLanguage::localizedString("MwSt.", language);
    };
    // An exempt entry gets its own wording without a rate, whichever key was passed; the key tells
    // VAT contained in the price from VAT added to it.
    const auto vatLabel = [&](const VATBreakdownRow& entry, const char* key) {
        if (entry.isExempt)
            return exemptLineText(entry.net);
        return DocumentLanguage::localizedFormat(QString::fromUtf8(key), language,
            { VATRate::percentNumber(entry.rate, separator), taxWord(),
                PDFNumberFormatter::formattedNumber(PDFNumberFormatter::rounded(entry.net, 2), numberFormatter) });
    };

    // Half a cent is the limit, so a discount that would print as 0.00 adds no rows. The net
    // discount decides even when the gross one is printed.
    if (discountNet > 0.005) {
        // The subtotal is the sum before the discount. With gross prices it is rebuilt from the
        // total: 107.10 + 11.90 = 119.00.
        row(DocumentLanguage::localizedString("Zwischensumme", language), pricesIncludeVat ? grossTotal + discountGross : subtotalNet, false);
        // A custom label is cut to 30 characters before the percentage is added, and a blank one
        // falls back to the standard word.
        QString label = discountLabel.value_or(QString()).trimmed().left(30);
        if (label.isEmpty())
            label = DocumentLanguage::localizedString("Rabatt", language);
        // percentNumber() is given fractions here, as with the VAT rates, so a discount of 10 goes
        // in as 0.1.
        if (discountIsPercentage)
            label += QStringLiteral(" (") + VATRate::percentNumber(discountValue / 100, separator)
                + QStringLiteral(" %)");
        const double value = pricesIncludeVat ? -discountGross : -discountNet;
        const PDFFont font = style.regular(style.smallFontSize);
        // Room for the label is the column less the amount and a gap of 8. At a content width of
        // 500 the column is 221, so an amount 50 wide leaves 163.
        const double room = rightX - labelX - PDFTypesetter::textWidth(amountText(value), font) - 8;
        if (room > 0)
            label = PDFTextFrame::truncated(label, font, room);
        row(label, value, false);
    }

    // With gross prices the total comes first, and the VAT and net rows below it break it down
    // instead of leading up to it.
    if (pricesIncludeVat) {
        row(DocumentLanguage::localizedString("Gesamtbetrag", language), grossTotal, true);
        for (const VATBreakdownRow& entry : vatBreakdown)
            row(vatLabel(entry, "pdf.vatIncludedLine"), entry.vat, false);
        row(DocumentLanguage::localizedString("Nettobetrag", language), netTotal, false);
    } else {
        // A margin scheme or totalOnly hides the net amount and with it the VAT rows, which are
        // nested under the same test.
        const bool showsNet = !taxMode.isMarginScheme() && !totalOnly;
        if (showsNet) {
            row(DocumentLanguage::localizedString("Nettobetrag", language), netTotal, false);
            // Tax modes other than the regular one show the net amount without VAT rows;
            // invoiceNote() may supply a text for them below.
            if (taxMode == TaxMode::regular) {
                for (const VATBreakdownRow& entry : vatBreakdown)
                    row(vatLabel(entry, "pdf.vatLine"), entry.vat, false);
            }
        }
        // The rule parts the total from the rows it sums; a total alone stands right under the
        // table's own closing rule.
        if (showsNet || discountNet > 0.005) {
            y -= 4;
            canvas.strokeLine(labelX, y, rightX, y, 1.5, style.primaryColor);
            y -= 8;
        }
        row(DocumentLanguage::localizedString("Gesamtbetrag", language), grossTotal, true);
    }

    // The note that belongs to the tax mode wins; exemptionNote is used when there is none.
    std::optional<QString> note = taxMode.invoiceNote(country, language);
    if (!note)
        note = exemptionNote;
    if (!note)
        return y - style.sectionSpacing;
    const PDFFont font = style.regular(style.smallFontSize);
    const double lineHeight = style.lineSpacing + font.size;
    y -= 8;
    y = canvas.drawParagraphs(*note, font, style.secondaryTextColor, layout.marginLeft, y, W, lineHeight);
    return y - style.sectionSpacing;
}

// Fills the sums and the VAT breakdown and leaves the other members at their defaults, so the
// caller sets country, language, tax mode and formatter before drawing.
PDFTotalsBlock PDFTotalsBlock::fromAmounts(const EInvoiceAmounts& amounts)
{
    PDFTotalsBlock totals;
    double vat = 0;
    double linesGross = 0;
    for (const EInvoiceAmounts::Category& category : amounts.categories) {
        totals.netTotal += category.lineNet - category.allowance;
        vat += category.tax;
        totals.subtotalNet += category.lineNet;
        totals.discountNet += category.allowance;
        linesGross += category.lineGross;
    }
    totals.vatBreakdown = VATBreakdownRow::rows(amounts.categories);
    totals.grossTotal = totals.netTotal + vat;
    // The gross discount is what the lines cost before it less the final total. Lines of 100 net
    // and 119 gross with an allowance of 10 and a tax of 17.10 give 90 net, 107.10 gross and a
    // gross discount of 11.90.
    totals.discountGross = linesGross - totals.grossTotal;
    return totals;
}
