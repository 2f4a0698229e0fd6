// The info block beside the address window.
#include "pdf/blocks/PDFMetadataBlock.h"
#include "pdf/blocks/PDFTextHelpers.h"

#include "pdf/design/PDFPageLayout.h"
#include "pdf/design/PDFStyleConfiguration.h"
#include "pdf/render/PDFCanvas.h"
#include "pdf/render/PDFTypesetter.h"

#include "model/CompanyProfile.h"
#include "tax/TextTrimming.h"
#include "format/DateFormatting.h"
#include "format/DocumentDateFormatting.h"

#include <algorithm>

namespace {

// An unset and an empty text count the same here. Nothing is trimmed, so a text of blanks alone
// still counts as present.
bool isPresent(const std::optional<QString>& text)
{
    return text && !text->isEmpty();
}

std::optional<QString> languageCode(std::optional<DocumentLanguage> language)
{
    return language ? std::optional<QString>(language->rawValue()) : std::nullopt;
}

using PDFTextHelpers::numericDate;

// White space at both ends, line breaks kept.
QString trimmedWhiteSpace(const QString& text)
{
    return TextTrimming::trimmedBlanks(text);
}

} // namespace

// Builds the rows from the fields that are set. The order of the blocks below is the order on the
// page, since draw() takes the list as it comes. Each optional field is tested before it is added,
// whereas the document number and date go in unchecked.
QList<PDFMetadataBlock::Row> PDFMetadataBlock::rows() const
{
    QList<Row> rows;
    // Takes a string key and looks up the label in the document's language. Rows whose label needs
    // a format or arrives ready-made bypass it and append directly.
    const auto add = [&](const char* key, const QString& value) { rows.append({ DocumentLanguage::localizedString(key, language), value }); };

    switch (numberKind) {
    case NumberKind::invoice:
        add("pdf.invoiceNumber", documentNumber);
        break;
    case NumberKind::quote:
        add("pdf.quoteNumber", documentNumber);
        break;
    case NumberKind::orderConfirmation:
        add("pdf.orderConfirmationNumber", documentNumber);
        break;
    case NumberKind::deliveryNote:
        add("pdf.deliveryNoteNumber", documentNumber);
        break;
    case NumberKind::reminder:
        add("pdf.reminderNumber", documentNumber);
        break;
    // A receipt gets no number row even when documentNumber is filled, so its list starts with the
    // date.
    case NumberKind::receipt:
        break;
    }
    add("pdf.date", numericDate(documentDate, language));
    // An original invoice without a reference yields no row, so no label stands without a value.
    // The source below follows the same rule.
    if (originalInvoice && !originalInvoice->reference.isEmpty()) {
        switch (originalInvoice->kind) {
        case OriginalInvoiceKind::corrected:
            add("pdf.correctedInvoice", originalInvoice->reference);
            break;
        case OriginalInvoiceKind::cancelled:
            add("pdf.cancelledInvoice", originalInvoice->reference);
            break;
        case OriginalInvoiceKind::credited:
            add("pdf.creditedInvoice", originalInvoice->reference);
            break;
        }
    }
    if (source && !source->reference.isEmpty()) {
        switch (source->kind) {
        case SourceKind::quote:
            add("pdf.sourceQuote", source->reference);
            break;
        case SourceKind::order:
            add("pdf.sourceOrder", source->reference);
            break;
        case SourceKind::invoice:
            add("pdf.sourceInvoice", source->reference);
            break;
        }
    }
    if (deliveryDate)
        add("pdf.serviceDate", numericDate(*deliveryDate, language));
    // Service days win over the period, and the two never appear together. Days that are set but
    // empty fall through to the period. The service date above is independent and can stand beside
    // either.
    if (isPresent(serviceDays))
        add("pdf.serviceDays", *serviceDays);
    else if (servicePeriod)
        add("pdf.servicePeriod",
            DocumentDateFormatting::monthYear(servicePeriod->start, servicePeriod->end, languageCode(language)));
    if (goodsDelivery)
        add(goodsDelivery->delivered ? "pdf.deliveryDate" : "pdf.deliveryDateExpected",
            numericDate(goodsDelivery->date, language));
    if (isPresent(customerNumber))
        add("pdf.customerNumber", *customerNumber);
    // The number is trimmed before the test, so blanks alone give no row. An unset language counts
    // as German when the label is chosen.
    if (customerVATID) {
        const QString trimmed = trimmedWhiteSpace(*customerVATID);
        // In German the client's number takes the issuer's country's name for it: "Ihre MWST-Nr.:" on
        // a Swiss document, "Ihre UID-Nummer:" on an Austrian one.
        if (!trimmed.isEmpty() && country != CompanyCountry::germany && (!language || *language == DocumentLanguage::german))
            rows.append({ DocumentLanguage::localizedFormat(
                              QStringLiteral("pdf.customerVatID.named %@"), language, { country.vatIDLabel() }),
                trimmed });
        else if (!trimmed.isEmpty())
            add("pdf.customerVatID", trimmed);
    }
    if (isPresent(customerSIREN))
        add("pdf.customerSIREN", *customerSIREN);
    if (isPresent(purchaseOrderReference))
        add("pdf.purchaseOrder", *purchaseOrderReference);
    if (isPresent(contractReference))
        add("pdf.contractNumber", *contractReference);
    if (isPresent(quoteReference))
        add("pdf.quoteReference", *quoteReference);
    if (isPresent(orderReference))
        add("pdf.orderReference", *orderReference);
    if (dueDate)
        add("pdf.dueDate", numericDate(*dueDate, language));
    if (validUntil)
        add("pdf.validUntil", numericDate(*validUntil, language));
    // The label is already finished text, as swissSellerTaxID() delivers it, so no lookup happens
    // here.
    if (sellerTaxID && !sellerTaxID->value.isEmpty())
        rows.append({ sellerTaxID->label, sellerTaxID->value });
    return rows;
}

// Works in three passes: measure every label and value, derive the columns from the widest ones,
// then draw. The width lists run parallel to allRows and share its index. y is a baseline that
// shrinks as the block moves down the page.
double PDFMetadataBlock::draw(PDFCanvas& canvas, const PDFPageLayout& layout, const PDFStyleConfiguration& style) const
{
    const QList<Row> allRows = rows();
    // A row does not carry its kind, so the service days row is recognised by its label. Key and
    // language must therefore stay the same as in rows().
    const std::optional<QString> serviceDaysLabel
        = serviceDays ? std::optional<QString>(DocumentLanguage::localizedString("pdf.serviceDays", language)) : std::nullopt;
    const auto isServiceDays = [&](const Row& row) { return serviceDaysLabel && row.label == *serviceDaysLabel; };

    const PDFFont labelFont = style.bold(style.smallFontSize);
    const PDFFont valueFont = style.regular(style.smallFontSize);
    const double rightEdge = layout.pageWidth - layout.marginRight;
    QList<double> labelWidths;
    QList<double> valueWidths;
    for (const Row& row : allRows) {
        labelWidths.append(PDFTypesetter::textWidth(row.label, labelFont));
        valueWidths.append(PDFTypesetter::textWidth(row.value, valueFont));
    }
    // Without rows max_element returns the end iterator, which must not be dereferenced.
    const double widestLabel = labelWidths.isEmpty() ? 0 : *std::max_element(labelWidths.cbegin(), labelWidths.cend());

    double labelX = dinLabelX;
    double valueX = dinValueX;
    if (layout.infoBlockRightAligned) {
        double widestValue = 0;
        for (qsizetype i = 0; i < allRows.size(); ++i) {
            // A long list of days would push the labels far to the left, so it counts with the
            // capped width. A list 300 pt wide counts as 160 and is wrapped while drawing if it
            // lacks room.
            const double width = isServiceDays(allRows.at(i)) ? std::min(valueWidths.at(i), serviceDaysCountedWidth)
                                                              : valueWidths.at(i);
            widestValue = std::max(widestValue, width);
        }
        // With a right edge of 540, a widest value of 90 and a widest label of 100, the labels
        // start at 540 - 90 - 8 - 100 = 342. A widest value of 160 would give 272, which the
        // minimum raises to 305.63825.
        labelX = std::max(rightEdge - widestValue - 8 - widestLabel, rightAlignedMinimumX);
    } else {
        // One value column for every row: a value too wide for the standard column moves them all.
        double widestValue = 0;
        for (qsizetype i = 0; i < allRows.size(); ++i) {
            // The service days are left out entirely here, because they can wrap and need not move
            // the column.
            if (!isServiceDays(allRows.at(i)))
                widestValue = std::max(widestValue, valueWidths.at(i));
        }
        // Without room beside the widest label the whole block moves left, never into the address field.
        labelX = std::min(dinLabelX, std::max(rightEdge - widestValue - 8 - widestLabel, rightAlignedMinimumX));
        // With a right edge of 540 and a widest label of 100, a widest value of 70 keeps both
        // standard positions. A value of 120 moves the labels to 312 and the values to 420. The
        // outer maximum keeps the column 8 pt clear of the widest label.
        valueX = std::max(std::min(rightEdge - widestValue, dinValueX), labelX + widestLabel + 8);
    }

    // The layout measures from the top edge in millimetres, while y counts points upwards from the
    // bottom.
    double y = layout.pageHeight - layout.infoBlockTopMM * PDFPageLayout::pointsPerMM;
    // Text rises above its baseline, so a block starting at or below the content top is lowered by
    // one font size.
    if (layout.infoBlockTopMM >= layout.contentTopMM)
        y -= style.smallFontSize;

    for (qsizetype i = 0; i < allRows.size(); ++i) {
        const Row& row = allRows.at(i);
        canvas.drawTextLine(row.label, labelFont, style.secondaryTextColor, labelX, y);
        // Measured from this row's own label, not the widest one, so a long value beside a short
        // label may start left of the value column.
        const double startLimit = labelX + labelWidths.at(i) + 8;
        const double valueWidth = valueWidths.at(i);
        // Days that fit on one line are drawn like any other value by the branches below.
        if (isServiceDays(row) && valueWidth > rightEdge - startLimit) {
            double lineY = y;
            bool first = true;
            for (const QString& line : wrappedLines(row.value, valueFont, rightEdge - startLimit)) {
                if (!first)
                    lineY -= style.lineSpacing + style.smallFontSize;
                const double width = PDFTypesetter::textWidth(line, valueFont);
                // Lines end at the right edge. A single word too wide for the space starts at the
                // limit and runs past that edge instead of covering the label.
                canvas.drawTextLine(line, valueFont, style.textColor, std::max(startLimit, rightEdge - width), lineY);
                first = false;
            }
            // Carries on from the last wrapped line, otherwise the next row would overprint the
            // value.
            y = lineY;
        } else if (layout.infoBlockRightAligned) {
            canvas.drawTextLine(row.value, valueFont, style.textColor, std::max(startLimit, rightEdge - valueWidth), y);
        } else {
            // A value that would pass the right edge leaves the column and moves left, at most up
            // to its own label's limit.
            const double x = valueX + valueWidth > rightEdge ? std::max(startLimit, rightEdge - valueWidth) : valueX;
            canvas.drawTextLine(row.value, valueFont, style.textColor, x, y);
        }
        y -= style.lineSpacing + style.smallFontSize + 2;
    }
    return y;
}

// Fills each line greedily, then evens out the end. Runs of blanks become one blank when there are
// at least two words.
QStringList PDFMetadataBlock::wrappedLines(const QString& text, const PDFFont& font, double maxWidth)
{
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // A text of one word or none comes back unchanged as one line, even if it is too wide or
    // empty.
    if (words.size() < 2)
        return { text };
    QList<QStringList> lines;
    QStringList current;
    for (const QString& word : words) {
        // The first word of a line is taken unmeasured, so an overlong word gets its own line and
        // no empty line arises.
        if (current.isEmpty()) {
            current.append(word);
            continue;
        }
        const QString joined = current.join(QLatin1Char(' ')) + QLatin1Char(' ') + word;
        if (PDFTypesetter::textWidth(joined, font) <= maxWidth) {
            current.append(word);
        } else {
            lines.append(current);
            current = { word };
        }
    }
    lines.append(current);
    // A lonely last word takes its neighbour along when the pair fits.
    if (lines.size() >= 2 && lines.last().size() == 1 && lines.at(lines.size() - 2).size() >= 2) {
        // The line before has at least two words, so giving one away cannot empty it. "A B C" over
        // "D" becomes "A B" over "C D".
        QStringList& before = lines[lines.size() - 2];
        const QString candidate = before.last() + QLatin1Char(' ') + lines.last().first();
        if (PDFTypesetter::textWidth(candidate, font) <= maxWidth) {
            // Must run before removeLast(), as it still reads the word that is moved.
            lines.last() = { before.last(), lines.last().first() };
            before.removeLast();
        }
    }
    QStringList result;
    for (const QStringList& line : std::as_const(lines))
        result.append(line.join(QLatin1Char(' ')));
    return result;
}

QString PDFMetadataBlock::correctedInvoiceLine(
    const QString& number, const std::optional<Date>& date, std::optional<DocumentLanguage> language)
{
    if (!date)
        return number;
    return DocumentLanguage::localizedFormat(
        QStringLiteral("pdf.correctedInvoiceValue"), language, { number, numericDate(*date, language) });
}

std::optional<PDFMetadataBlock::SellerTaxID> PDFMetadataBlock::swissSellerTaxID(
    const CompanyProfile& company, std::optional<DocumentLanguage> language)
{
    // The country code is compared regardless of case, so "ch" matches too.
    if (company.country().toUpper() != QStringLiteral("CH"))
        return std::nullopt;
    // The VAT number takes precedence. One that is blank after trimming counts as missing and lets
    // the tax number step in with its own label.
    if (const std::optional<QString> vatID = TextTrimming::nonEmptyTrimmed(company.vatID()))
        return SellerTaxID { DocumentLanguage::localizedString("pdf.vatID.CH", language), *vatID };
    if (const std::optional<QString> taxNumber = TextTrimming::nonEmptyTrimmed(company.taxNumber()))
        return SellerTaxID { DocumentLanguage::localizedString("pdf.taxNumber.CH", language), *taxNumber };
    return std::nullopt;
}
