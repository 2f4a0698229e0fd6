// The line-item table of priced and itemised documents.
#include "pdf/blocks/PDFLineItemTable.h"

#include "pdf/design/PDFPageLayout.h"
#include "pdf/design/PDFStyleConfiguration.h"
#include "pdf/render/PDFCanvas.h"
#include "pdf/render/PDFTemplateRenderer.h"
#include "pdf/render/PDFTypesetter.h"

#include "catalog/UnitVocabulary.h"
#include "tax/TaxRegion.h"
#include "tax/VATRate.h"

#include <algorithm>
#include <cmath>

namespace {

// The share of the content width that fittedColumns leaves to the description when other columns
// need more; 0.15 of 500 points is 75.
constexpr double minimumDescriptionFraction = 0.15;

bool isNumeric(PDFLineItemTable::ColumnKind kind)
{
    using Kind = PDFLineItemTable::ColumnKind;
    return kind == Kind::quantity || kind == Kind::unitPrice || kind == Kind::vat || kind == Kind::total;
}

QString currencyText(CompanyCountry country)
{
    // The leading blank belongs to the text, so callers append it directly to the number.
    return country == CompanyCountry::switzerland ? QStringLiteral(" CHF") : QStringLiteral(" €");
}

} // namespace

// The state of one drawing of the table: where it is, the columns, the shading counter.
struct PDFLineItemTable::Pass
{
    const PDFLineItemTable& table;
    PDFCanvas& canvas;
    const PDFPageLayout& layout;
    const PDFStyleConfiguration& style;
    PDFTemplateRenderer& renderer;
    QList<Column> columns;
    // W and x0 are the content width and left edge, bottom is the lowest y a row may reach, and R
    // and H are the least row height and the column header's height. The y axis runs upwards, so
    // drawing moves down the page by subtracting from y.
    double W = 0;
    double x0 = 0;
    double bottom = 0;
    double R = 0;
    double H = 0;
    // Height left for rows on a continuation page below its column header. A row taller than this
    // would not fit after a break either, so it is split instead of moved.
    double room = 0;
    double y = 0;
    // Counts text and standard rows but not headings, and runs on across page breaks, so the
    // shading pattern does not restart on a new page.
    int counter = 0;
    // The heading of the group being drawn; none before the first or when a new one is placed.
    const LineItemData* currentHeading = nullptr;

    void breakPage()
    {
        // The order matters: the footer belongs to the page being closed, so it comes before
        // endPage, and the column header can be drawn only once the new page has begun. Positions
        // on the new page are read from the renderer's layout.
        renderer.drawFooter();
        renderer.endPage();
        renderer.beginPage();
        y = renderer.layout.continuationContentTop();
        y = table.drawColumnHeader(canvas, renderer.layout, style, columns, y);
        // Inside a group the new page opens with its heading again: a format of "%@ (continued)"
        // and the name "Kitchen" give "Kitchen (continued)". Without a format or a current heading
        // the rows start directly below the column header.
        if (currentHeading && table.continuedHeadingFormat) {
            QString text = *table.continuedHeadingFormat;
            text.replace(QStringLiteral("%@"), currentHeading->name);
            placeHeadingText(text);
        }
    }

    void placeHeadingText(const QString& text)
    {
        // The text keeps 4 points clear on either side, which is why 8 is taken from the width
        // here and in the other cells.
        const PDFTextFrame frame({ { text, style.bold(style.bodyFontSize) } }, { style.textColor }, W - 8);
        const double rowH = std::max(R, frame.suggestedHeight() + 12);
        // Here y moves to the row's lower edge first, so the text is placed from y + rowH, the
        // upper edge. Standard rows do it the other way round and lower y last.
        y -= rowH;
        frame.draw(canvas, x0 + 4, y + rowH - 4);
        separator();
    }

    void separator()
    {
        if (style.rowSeparatorStyle == PDFStyleConfiguration::RowSeparatorStyle::line)
            canvas.strokeLine(x0, y, x0 + W, y, 0.3, style.lightGrayColor);
    }

    // The counter starts at 0, so the second, fourth and further even rows are shaded.
    bool shaded() const { return counter % 2 == 1 && style.showAlternatingRows; }

    void shade(double top, double height)
    {
        // The rectangle is given by its lower edge. The fill has to come before the row's text, or
        // it would cover it.
        canvas.fillRect(PDFRect { x0, top - height, W, height }, style.lightGrayColor);
    }

    // Left edge and width (fraction) of the first description column; none without one.
    std::optional<std::pair<double, double>> descriptionBox() const
    {
        double left = x0;
        for (const Column& column : columns) {
            if (column.kind == ColumnKind::description)
                return std::pair { left, column.width };
            left += column.width * W;
        }
        return std::nullopt;
    }

    double descriptionWidth() const
    {
        // 0 means that there is no description column; callers take a width of 0 or less as no
        // place for text.
        const auto box = descriptionBox();
        return box ? box->second * W - 8 : 0;
    }

    void drawHeading(const LineItemData& row)
    {
        const PDFTextFrame frame({ { row.name, style.bold(style.bodyFontSize) } }, { style.textColor }, W - 8);
        const double rowH = std::max(R, frame.suggestedHeight() + 12);
        // A heading never ends a page: it moves on unless one more row fits below it.
        currentHeading = nullptr;
        // With bottom at 100 and both heights at 20, a heading at y 140 stays and one at 139 moves
        // on. The previous heading was cleared above because breakPage would otherwise repeat the
        // old group's name right before the new one.
        if (bottom > y - rowH - R)
            breakPage();
        placeHeadingText(row.name);
        // Set only now, so that later breaks repeat this heading. The pointer refers to the row in
        // the table's own list, which must stay unchanged while drawing.
        currentHeading = &row;
    }

    void drawText(const LineItemData& row)
    {
        const QList<PDFTextRun> runs { { row.name, style.regular(style.bodyFontSize) } };
        const QList<PDFColor> colors { style.textColor };
        const PDFTextFrame frame(runs, colors, W - 8);
        const double rowH = std::max(R, frame.suggestedHeight() + 12);
        if (bottom > y - rowH) {
            // A row that fits a fresh page moves there whole; a taller one starts here and uses
            // the space still left on this page.
            if (rowH > room) {
                splitText(runs, colors);
                ++counter;
                return;
            }
            breakPage();
        }
        y -= rowH;
        frame.draw(canvas, x0 + 4, y + rowH - 4);
        separator();
        ++counter;
    }

    void splitText(const QList<PDFTextRun>& runs, const QList<PDFColor>& colors)
    {
        // pos is how far the text has been drawn, and broke records that a page break has already
        // happened. Each turn lays out the rest from pos again and then ends, or breaks the page
        // and goes on.
        int pos = 0;
        bool broke = false;
        for (;;) {
            const auto [restRuns, restColors] = PDFTextFrame::tail(runs, colors, pos);
            // 4 points above and 8 below the text make up the 12 that an unsplit text row adds to
            // its height.
            const double avail = (y - 4) - (bottom + 8);
            if (avail > 0 && W - 8 > 0) {
                const PDFTextFrame frame(restRuns, restColors, W - 8);
                const int shownLines = frame.fittingLineCount(avail);
                if (shownLines > 0) {
                    frame.draw(canvas, x0 + 4, y - 4, shownLines);
                    const double h = frame.heightOfLines(shownLines);
                    pos += frame.lengthOfLines(shownLines);
                    if (shownLines == frame.lines().size()) {
                        // The last part is treated like a row of its own, at least R high, so the
                        // next row keeps its usual distance.
                        y -= std::max(R, std::ceil(h) + 12);
                        separator();
                        return;
                    }
                    breakPage();
                    broke = true;
                    continue;
                }
            }
            if (broke) {
                // Not one line fits a fresh page: the rest goes in one piece.
                const PDFTextFrame frame(restRuns, restColors, W - 8);
                const double rowH = std::max(R, frame.suggestedHeight() + 12);
                y -= rowH;
                frame.draw(canvas, x0 + 4, y + rowH - 4);
                separator();
                return;
            }
            // Nothing fitted here, so a fresh page is tried. The flag keeps this from going on
            // forever: if no line fits there either, the branch above draws the rest and ends.
            breakPage();
            broke = true;
        }
    }

    // The single-line cells stand on the baseline of the name's first line, which the font's ascent
    // places; without a name, bodyFontSize below the row's inset.
    double cellBaseline(const PDFTextFrame* name, double top) const
    {
        // The value drawn beside a name in a larger or smaller font thus lines up with the name's
        // first line, not with the middle of a row several lines high.
        if (name && name->length() > 0 && !name->lines().isEmpty())
            return top - 4 - name->lines().first().baseline;
        return top - style.bodyFontSize - 4;
    }

    void drawCells(const LineItemData& row, const CellTexts& cells, double baseline)
    {
        const PDFFont regular = style.regular(style.bodyFontSize);
        const PDFFont bold = style.bold(style.bodyFontSize);
        double left = x0;
        for (const Column& column : columns) {
            const double boxWidth = column.width * W;
            const auto rightAligned = [&](const QString& value, const PDFFont& font, const PDFColor& color) {
                // The text's own width is subtracted from the column's right edge less 4 points,
                // so numbers end at the same place from row to row. They are not truncated: a
                // value wider than its column reaches into the one to its left.
                canvas.drawTextLine(
                    value, font, color, left + boxWidth - 4 - PDFTypesetter::textWidth(value, font), baseline);
            };
            switch (column.kind) {
            // The description may take several lines and is drawn as a frame by drawStandard or
            // splitStandard; here the column only moves the left edge on.
            case ColumnKind::description:
                break;
            case ColumnKind::position: {
                const QString label = row.positionLabel.value_or(QString::number(row.position));
                // Unlike the numbers, a label is cut to its column, as it may be free text.
                canvas.drawTextLine(PDFTextFrame::truncated(label, regular, boxWidth - 8), regular,
                    style.secondaryTextColor, left + 4, baseline);
                break;
            }
            case ColumnKind::quantity:
                rightAligned(cells.quantity, regular, style.textColor);
                break;
            case ColumnKind::unit:
                // The quantity is passed along because the unit's form depends on it. The same
                // call measures the text in minimumWidths, so both must stay alike for the column
                // to fit.
                canvas.drawTextLine(UnitVocabulary::inflectedName(row.unit, row.quantity, table.language), regular,
                    style.textColor, left + 4, baseline);
                break;
            case ColumnKind::unitPrice:
                rightAligned(cells.unitPrice, regular, style.textColor);
                break;
            case ColumnKind::vat:
                rightAligned(cells.vat, regular, style.secondaryTextColor);
                break;
            case ColumnKind::total:
                rightAligned(cells.total, bold, style.textColor);
                break;
            }
            left += boxWidth;
        }
    }

    void drawStandard(const LineItemData& row)
    {
        const double descW = descriptionWidth();
        const auto [runs, colors] = descriptionText(row.name, row.description, table.discountText(row), style);
        QString whole;
        for (const PDFTextRun& run : runs)
            whole += run.text;
        // Without text or a description column the row still gets its cells, at the least height
        // R.
        const bool hasText = !whole.isEmpty() && descW > 0;
        const PDFTextFrame frame(runs, colors, std::max(descW, 0.0));
        const double h = hasText ? std::ceil(frame.suggestedHeight()) : 0;
        const double rowH = std::max(R, h + 8);
        const CellTexts cells = table.cellTexts(row);
        // The test uses the full row height before anything is drawn, so a row that moves leaves
        // no shading or cells behind on the old page.
        if (bottom > y - rowH) {
            if (rowH > room) {
                splitStandard(row, cells, runs, colors);
                ++counter;
                return;
            }
            breakPage();
        }
        // y is still the row's upper edge here and may have changed through breakPage. Shading,
        // text and cells all measure from it, so it is lowered only after them.
        if (shaded())
            shade(y, rowH);
        if (hasText && h > 0)
            frame.draw(canvas, descriptionBox()->first + 4, y - 4);
        drawCells(row, cells, cellBaseline(hasText && h > 0 ? &frame : nullptr, y));
        y -= rowH;
        separator();
        // Raised after drawing, as shaded reads the counter for the current row; the split path
        // above does the same once all its parts are drawn.
        ++counter;
    }

    void splitStandard(
        const LineItemData& row, const CellTexts& cells, const QList<PDFTextRun>& runs, const QList<PDFColor>& colors)
    {
        // Read once, so that each part of the row gets the same shading on whichever page it
        // lands.
        const bool shadedRow = shaded();
        const double descW = descriptionWidth();
        const double descX = descriptionBox() ? descriptionBox()->first + 4 : x0 + 4;
        int pos = 0;
        bool first = true;
        bool broke = false;
        for (;;) {
            const auto [restRuns, restColors] = PDFTextFrame::tail(runs, colors, pos);
            const double avail = (y - 4) - (bottom + 4);
            if (avail > 0 && descW > 0) {
                const PDFTextFrame frame(restRuns, restColors, descW);
                const int shownLines = frame.fittingLineCount(avail);
                if (shownLines > 0) {
                    const double h = std::ceil(frame.heightOfLines(shownLines));
                    pos += frame.lengthOfLines(shownLines);
                    const bool textLeft = shownLines < frame.lines().size();
                    // While text remains, the part is shaded right down to the page's lower limit:
                    // from y 300 with bottom at 100 that is 200 points. The last part takes only
                    // its text plus 8, or R if that is more.
                    const double partH = textLeft ? y - bottom : std::max(R, h + 8);
                    if (shadedRow)
                        shade(y, partH);
                    frame.draw(canvas, descX, y - 4, shownLines);
                    // Quantity, prices and total stand beside the first part only; repeated on a
                    // later page they would read like a second item.
                    if (first)
                        drawCells(row, cells, cellBaseline(&frame, y));
                    if (textLeft) {
                        breakPage();
                        first = false;
                        broke = true;
                        continue;
                    }
                    y -= partH;
                    separator();
                    return;
                }
            }
            // On a fresh page with no line fitting, or with no description column at all, the
            // remaining text goes in one piece. The cells are still drawn if no earlier part
            // carried them, so the row does not lose its amounts.
            if (broke) {
                const PDFTextFrame frame(restRuns, restColors, std::max(descW, 0.0));
                const bool hasRest = frame.length() > 0 && descW > 0;
                const double h = hasRest ? std::ceil(frame.suggestedHeight()) : 0;
                if (hasRest && h > 0)
                    frame.draw(canvas, descX, y - 4);
                if (first)
                    drawCells(row, cells, cellBaseline(hasRest && h > 0 ? &frame : nullptr, y));
                y -= std::max(R, h + 8);
                return;
            }
            breakPage();
            broke = true;
        }
    }
};

double PDFLineItemTable::draw(PDFCanvas& canvas, const PDFPageLayout& layout, const PDFStyleConfiguration& style,
    PDFTemplateRenderer& renderer, double y) const
{
    // The values follow the order in which Pass declares its members, so a member added in between
    // has to be added here too. The 0 for room is replaced below, once the other heights are set.
    Pass pass { *this, canvas, layout, style, renderer, {}, layout.contentWidth(), layout.marginLeft,
        layout.contentBottomY(), style.tableRowHeight, style.tableHeaderHeight, 0, y, 0 };
    // The columns are settled once from all rows, so the widths stay the same on each page of the
    // table.
    pass.columns = fittedColumns(resolvedColumns(style), style, minimumWidths(style), pass.W);
    pass.y = drawColumnHeader(canvas, layout, style, pass.columns, y);
    // With a continuation top of 780, a header of 20 and bottom at 100, rows have 660 points.
    pass.room = layout.continuationContentTop() - pass.H - pass.bottom;
    // An explicit page break within a group also repeats the group's heading, since it goes
    // through breakPage like the others. Unknown types end in drawStandard.
    for (const LineItemData& row : items) {
        if (row.itemType == QLatin1String("pageBreak"))
            pass.breakPage();
        else if (row.itemType == QLatin1String("groupHeading"))
            pass.drawHeading(row);
        else if (row.itemType == QLatin1String("text"))
            pass.drawText(row);
        else
            pass.drawStandard(row);
    }
    canvas.strokeLine(pass.x0, pass.y, pass.x0 + pass.W, pass.y, 1, style.primaryColor);
    return pass.y - style.sectionSpacing;
}

QList<PDFLineItemTable::Column> PDFLineItemTable::resolvedColumns(const PDFStyleConfiguration& style) const
{
    const bool withVAT = showVATColumn && showsPrices && visibleColumns.showVat;
    QList<ColumnKind> kinds { ColumnKind::position, ColumnKind::description, ColumnKind::quantity, ColumnKind::unit,
        ColumnKind::unitPrice };
    if (withVAT)
        kinds.append(ColumnKind::vat);
    kinds.append(ColumnKind::total);
    // Widths are matched to kinds by index, so each list must follow the order built above. Hidden
    // columns are therefore taken out only after the pairing.
    const QList<double>& widths = withVAT ? style.tableColumnWidths : style.tableColumnWidthsNoVAT;

    QList<Column> kept;
    double dropped = 0;
    const qsizetype paired = std::min(kinds.size(), widths.size());
    for (qsizetype i = 0; i < paired; ++i) {
        const ColumnKind kind = kinds.at(i);
        bool keep = true;
        switch (kind) {
        case ColumnKind::position:
            keep = visibleColumns.showPosition;
            break;
        case ColumnKind::description:
        // The description cannot be hidden, and the VAT column was already decided when the kinds
        // were listed.
        case ColumnKind::vat:
            break;
        case ColumnKind::quantity:
            keep = visibleColumns.showQuantity;
            break;
        case ColumnKind::unit:
            keep = visibleColumns.showUnit;
            break;
        case ColumnKind::unitPrice:
            keep = visibleColumns.showUnitPrice && showsPrices;
            break;
        case ColumnKind::total:
            keep = showsPrices && showsTotal;
            break;
        }
        if (keep)
            kept.append({ kind, widths.at(i) });
        else
            dropped += widths.at(i);
    }
    // The description takes over the width of hidden columns, so the total stays the same: with
    // 0.08 and 0.10 hidden, 0.40 becomes 0.58.
    for (Column& column : kept) {
        if (column.kind == ColumnKind::description) {
            column.width += dropped;
            break;
        }
    }
    const QList<ColumnKind> order = visibleColumns.order == DesignSettings::TableColumns::Order::quantityFirst
        ? QList<ColumnKind> { ColumnKind::position, ColumnKind::quantity, ColumnKind::unit, ColumnKind::description,
              ColumnKind::unitPrice, ColumnKind::vat, ColumnKind::total }
        : QList<ColumnKind> { ColumnKind::position, ColumnKind::description, ColumnKind::quantity, ColumnKind::unit,
              ColumnKind::unitPrice, ColumnKind::vat, ColumnKind::total };
    // Sorting comes after the widths are assigned, so each column takes its own width along to its
    // new place.
    std::stable_sort(kept.begin(), kept.end(),
        [&order](const Column& a, const Column& b) { return order.indexOf(a.kind) < order.indexOf(b.kind); });
    return kept;
}

PDFLineItemTable::MinimumWidths PDFLineItemTable::minimumWidths(const PDFStyleConfiguration& style) const
{
    const PDFFont font = style.regular(style.bodyFontSize);
    MinimumWidths widths;
    for (const LineItemData& row : items) {
        // Only units and custom labels are measured. Plain position numbers, quantities and
        // amounts do not widen their columns.
        if (row.itemType == QLatin1String("standard"))
            widths.unit = std::max(widths.unit,
                PDFTypesetter::textWidth(UnitVocabulary::inflectedName(row.unit, row.quantity, language), font));
        if (row.positionLabel)
            widths.position = std::max(widths.position, PDFTypesetter::textWidth(*row.positionLabel, font));
        if (row.vatLabel)
            widths.vat = std::max(widths.vat, PDFTypesetter::textWidth(*row.vatLabel, font));
    }
    return widths;
}

QList<PDFLineItemTable::Column> PDFLineItemTable::fittedColumns(const QList<Column>& columns,
    const PDFStyleConfiguration& style, const MinimumWidths& minimumWidths, double contentWidth) const
{
    // The needed widths are divided by the content width below, so it must be above zero.
    if (contentWidth <= 0 || columns.isEmpty())
        return columns;
    QList<Column> fitted = columns;
    QList<double> before;
    QList<double> increase;
    double sum = 0;
    const PDFFont titleFont = style.bold(style.smallFontSize);
    for (Column& column : fitted) {
        before.append(column.width);
        increase.append(0);
        // The description is the column that gives up width, so it makes no claim of its own.
        if (column.kind == ColumnKind::description)
            continue;
        double minimum = 0;
        if (column.kind == ColumnKind::unit)
            minimum = minimumWidths.unit;
        else if (column.kind == ColumnKind::position)
            minimum = minimumWidths.position;
        else if (column.kind == ColumnKind::vat)
            minimum = minimumWidths.vat;
        // The wider of content and title counts, plus the 8 points of inset, as a fraction: 52
        // points in a content width of 500 need 60 / 500 = 0.12. The title is measured in the bold
        // font that drawColumnHeader uses.
        const double needed
            = (std::max(minimum, PDFTypesetter::textWidth(columnTitle(column.kind), titleFont)) + 8) / contentWidth;
        if (column.width < needed) {
            increase.last() = needed - column.width;
            sum += increase.last();
            column.width = needed;
        }
    }
    if (sum <= 0)
        return fitted;
    qsizetype description = -1;
    for (qsizetype i = 0; i < fitted.size(); ++i) {
        if (fitted.at(i).kind == ColumnKind::description) {
            description = i;
            break;
        }
    }
    // Whichever branch follows, the sum of the widths is unchanged. If the description can pay for
    // everything, it loses the whole sum and the others keep what they need.
    const double spare = description >= 0 ? fitted.at(description).width - minimumDescriptionFraction : 0;
    if (description >= 0 && spare >= sum) {
        fitted[description].width -= sum;
    } else if (description >= 0 && spare > 0) {
        // If it can pay only in part, each column gets the same share of its wish: with 0.05 to
        // spare for a sum of 0.10, a column asking for 0.08 more gets 0.04.
        fitted[description].width -= spare;
        for (qsizetype i = 0; i < fitted.size(); ++i) {
            if (increase.at(i) > 0)
                fitted[i].width = before.at(i) + increase.at(i) * spare / sum;
        }
    } else {
        // With no description, or one already at its minimum, the widening is undone, since the
        // table would otherwise run past the right margin.
        for (qsizetype i = 0; i < fitted.size(); ++i)
            fitted[i].width = before.at(i);
    }
    return fitted;
}

double PDFLineItemTable::drawColumnHeader(PDFCanvas& canvas, const PDFPageLayout& layout,
    const PDFStyleConfiguration& style, const QList<Column>& columns, double y) const
{
    const double W = layout.contentWidth();
    const double bottomY = y - style.tableHeaderHeight;
    PDFColor titleColor = style.textColor;
    if (style.tableHeaderStyle == PDFStyleConfiguration::TableHeaderStyle::line) {
        canvas.strokeLine(
            layout.marginLeft, bottomY, layout.pageWidth - layout.marginRight, bottomY, 1, style.primaryColor);
    } else {
        canvas.fillRect(PDFRect { layout.marginLeft, bottomY, W, style.tableHeaderHeight }, style.primaryColor);
        titleColor = PDFColor { 1, 1, 1, 1 };
    }
    const PDFFont font = style.bold(style.smallFontSize);
    // Half of the height left over by the font size goes below the baseline, which sets the title
    // roughly in the middle of the bar.
    const double baseline = bottomY + (style.tableHeaderHeight - style.smallFontSize) * 0.5;
    double left = layout.marginLeft;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const Column& column = columns.at(i);
        const double textWidth = column.width * W - 8;
        const QString title = columnTitle(column.kind);
        // Only a numeric last column has its title set to the right, flush with its values and the
        // table's edge; the other titles start at the left and are truncated to their column.
        if (i == columns.size() - 1 && isNumeric(column.kind))
            canvas.drawTextLine(
                title, font, titleColor, left + 4 + textWidth - PDFTypesetter::textWidth(title, font), baseline);
        else
            canvas.drawTextLine(PDFTextFrame::truncated(title, font, textWidth), font, titleColor, left + 4, baseline);
        left += column.width * W;
    }
    return bottomY;
}

QString PDFLineItemTable::columnTitle(ColumnKind kind) const
{
    // A title set for this table wins over the localized one. Since fittedColumns measures through
    // this method too, a long title also widens its column.
    if (const auto own = columnTitles.constFind(kind); own != columnTitles.constEnd())
        return *own;
    switch (kind) {
    case ColumnKind::position:
        return DocumentLanguage::localizedString("pdf.header.pos", language);
    case ColumnKind::description:
        return DocumentLanguage::localizedString("pdf.header.description", language);
    case ColumnKind::quantity:
        return DocumentLanguage::localizedString("pdf.header.quantity", language);
    case ColumnKind::unit:
        return DocumentLanguage::localizedString("pdf.header.unit", language);
    case ColumnKind::unitPrice:
        return DocumentLanguage::localizedString(pricesIncludeVat ? "pdf.header.unitPriceGross" : "pdf.header.unitPrice", language);
    case ColumnKind::vat:
        // In German the tax has the issuer's country's word: "MWST" in Switzerland, "USt." in Austria.
        if (!language || *language == DocumentLanguage::german)
            return TaxRegion::fromCompanyCountry(country).taxWord(DocumentLanguage::german);
        return DocumentLanguage::localizedString("pdf.header.vat", language);
    case ColumnKind::total:
        return DocumentLanguage::localizedString(pricesIncludeVat ? "pdf.header.totalGross" : "pdf.header.total", language);
    }
    return {};
}

PDFLineItemTable::CellTexts PDFLineItemTable::cellTexts(const LineItemData& row) const
{
    CellTexts cells;
    cells.quantity
        = PDFNumberFormatter::formattedNumber(PDFNumberFormatter::rounded(row.quantity, 4), quantityFormatter);
    // The formatter may show at most four decimals of a price here, so the digits are clamped to 0
    // to 4 and the value is rounded to them before formatting.
    const int digits = std::clamp(unitPriceMaximumFractionDigits, 0, 4);
    cells.unitPrice
        = PDFNumberFormatter::formattedNumber(PDFNumberFormatter::rounded(row.unitPrice, digits), unitPriceFormatter)
        + currencyText(country);
    if (row.vatLabel) {
        cells.vat = *row.vatLabel;
    } else {
        // vatRate is a fraction, so 0.19 prints as "19 %"; in Dutch the blank is left out, as in
        // "21%".
        cells.vat = VATRate::percentNumber(row.vatRate, numberFormatter.decimalSeparator())
            + (language == DocumentLanguage::dutch ? QStringLiteral("%") : QStringLiteral(" %"));
    }
    cells.total = PDFNumberFormatter::formattedNumber(PDFNumberFormatter::rounded(row.lineTotal, 2), numberFormatter)
        + currencyText(country);
    return cells;
}

std::optional<QString> PDFLineItemTable::discountText(const LineItemData& row) const
{
    // Half a cent or less counts as no discount, so no line with an amount of zero appears below
    // the name.
    if (!showsPrices || std::fabs(row.lineDiscountAmount) <= 0.005)
        return std::nullopt;
    const QString label = DocumentLanguage::localizedString("Rabatt", language);
    // The stored discount is positive and is negated here, so it prints as a deduction.
    const QString amount
        = PDFNumberFormatter::formattedNumber(PDFNumberFormatter::rounded(-row.lineDiscountAmount, 2), numberFormatter)
        + currencyText(country);
    // percentNumber takes a fraction, while discountValue holds the percentage as entered: 10
    // becomes 0.1 and prints as "(10 %)" before the amount.
    if (row.discountIsPercentage)
        return label + QStringLiteral(" (")
            + VATRate::percentNumber(row.discountValue / 100, numberFormatter.decimalSeparator())
            + QStringLiteral(" %): ") + amount;
    return label + QStringLiteral(": ") + amount;
}

std::pair<QList<PDFTextRun>, QList<PDFColor>> PDFLineItemTable::descriptionText(const QString& name,
    const std::optional<QString>& description, const std::optional<QString>& discount,
    const PDFStyleConfiguration& style)
{
    std::pair<QList<PDFTextRun>, QList<PDFColor>> result;
    // Runs and colours are parallel lists: each run appended needs its colour at the same index,
    // as the frames receive both.
    result.first.append({ name, style.regular(style.bodyFontSize) });
    result.second.append(style.textColor);
    QString small;
    // The line feed in front puts the description, and likewise the discount, on a line of its own
    // below the name. Both share one run, as they have the same small font and secondary colour.
    if (description && !description->isEmpty())
        small += QLatin1Char('\n') + *description;
    if (discount && !discount->isEmpty())
        small += QLatin1Char('\n') + *discount;
    if (!small.isEmpty()) {
        result.first.append({ small, style.regular(style.smallFontSize) });
        result.second.append(style.secondaryTextColor);
    }
    return result;
}
