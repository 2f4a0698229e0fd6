// The row work of the document editors.
#include "invoices/LineItemEditing.h"

#include "invoices/LineItemRules.h"

#include "model/CompanyProfile.h"
#include "model/DocumentLine.h"

#include <algorithm>

// Implements the row operations on top of three hooks the editor supplies: editedRows to read,
// editRows to change and rowRating for the tax context. Reads go straight to the list, while
// changes pass through editRows so that the editor can announce them. The add methods prepare a
// blank row and hand it to appendRow, which numbers it.
std::optional<LineItemFormData> LineItemEditing::lineItem(const QUuid& id) const
{
    const QList<LineItemFormData>& rows = editedRows();
    const auto row = std::find_if(rows.cbegin(), rows.cend(), [&id](const LineItemFormData& item) { return item.id == id; });
    if (row == rows.cend())
        return std::nullopt;
    return *row;
}

void LineItemEditing::updateLineItem(const LineItemFormData& row)
{
    const QList<LineItemFormData>& rows = editedRows();
    const auto found
        = std::find_if(rows.cbegin(), rows.cend(), [&row](const LineItemFormData& item) { return item.id == row.id; });
    // Comparing the whole row first keeps a form that writes back unchanged values from announcing
    // an edit.
    if (found == rows.cend() || *found == row)
        return;
    // The edit receives an index because an iterator of the const list may no longer fit once
    // writing detaches the shared data. The row is captured by reference, so editRows has to run
    // the edit before it returns.
    const qsizetype index = found - rows.cbegin();
    editRows([index, &row](QList<LineItemFormData>& edited) { edited[index] = row; });
}

std::pair<double, std::optional<QString>> LineItemEditing::defaultVATForNewRow() const
{
    const RowRating rating = rowRating();
    return LineItemFormData::newRowVAT(rating.taxMode, rating.flatRateDate, rating.company);
}

void LineItemEditing::appendRow(LineItemFormData row)
{
    // The position is read before the edit opens and replaces whatever the caller had set.
    row.position = LineItemRules::nextPosition(editedRows());
    editRows([&row](QList<LineItemFormData>& rows) { rows.append(row); });
}

void LineItemEditing::addLineItem()
{
    LineItemFormData row = LineItemFormData::blank(QStringView(DocumentLine::standardItemType).toString());
    // Rate and category are set as a pair, since a zero rate needs its category to tell what kind
    // of zero it is.
    std::tie(row.vatRate, row.vatCategoryRaw) = defaultVATForNewRow();
    appendRow(row);
}

void LineItemEditing::addTextItem()
{
    appendRow(LineItemFormData::blank(QStringView(DocumentLine::textItemType).toString()));
}

void LineItemEditing::addPageBreak()
{
    LineItemFormData row = LineItemFormData::blank(QStringView(DocumentLine::pageBreakItemType).toString());
    row.name = QStringLiteral("--- Seitenumbruch ---");
    appendRow(row);
}

void LineItemEditing::addCatalogItems(const QList<const CatalogItem*>& items)
{
    if (items.isEmpty())
        return;
    const RowRating rating = rowRating();
    // The company's setting says how catalog prices are entered; the document's own setting comes
    // separately from rating. Without a company, catalog prices count as net.
    const bool catalogPricesIncludeVat = rating.company && rating.company->entersGrossPrices();
    editRows([&](QList<LineItemFormData>& rows) {
        LineItemFormData::appendCatalogItems(
            items, rows, rating.taxMode, rating.flatRateDate, rating.pricesIncludeVat, catalogPricesIncludeVat);
    });
}

bool LineItemEditing::hasLaborCostLines() const
{
    const QList<LineItemFormData>& rows = editedRows();
    return std::any_of(rows.cbegin(), rows.cend(), [](const LineItemFormData& row) { return row.isStandard() && row.isLaborCost; });
}
