// The row operations of the invoice editor: new rows with their default VAT, catalog rows,
// removal, moves and position numbers.
#include "invoices/InvoiceEditorViewModel.h"

#include "invoices/LineItemRules.h"

#include "model/CompanyProfile.h"
#include "model/DocumentLine.h"

#include <algorithm>

std::pair<double, std::optional<QString>> InvoiceEditorViewModel::defaultVATForNewRow() const
{
    return LineItemFormData::newRowVAT(
        m_taxMode, appliesFlatRate() ? std::optional(taxReferenceDate()) : std::nullopt, m_profile);
}

void InvoiceEditorViewModel::appendRow(LineItemFormData row)
{
    row.position = LineItemRules::nextPosition(m_lineItems);
    editLineItems([&row](QList<LineItemFormData>& rows) { rows.append(row); });
}

void InvoiceEditorViewModel::addLineItem()
{
    LineItemFormData row = LineItemFormData::blank(QStringView(DocumentLine::standardItemType).toString());
    std::tie(row.vatRate, row.vatCategoryRaw) = defaultVATForNewRow();
    appendRow(row);
}

void InvoiceEditorViewModel::addTextItem()
{
    appendRow(LineItemFormData::blank(QStringView(DocumentLine::textItemType).toString()));
}

void InvoiceEditorViewModel::addPageBreak()
{
    LineItemFormData row = LineItemFormData::blank(QStringView(DocumentLine::pageBreakItemType).toString());
    row.name = QStringLiteral("--- Seitenumbruch ---");
    appendRow(row);
}

void InvoiceEditorViewModel::addCatalogItems(const QList<const CatalogItem*>& items)
{
    if (items.isEmpty())
        return;
    const std::optional<Date> flatRateDate = appliesFlatRate() ? std::optional(taxReferenceDate()) : std::nullopt;
    const bool catalogPricesIncludeVat = m_profile && m_profile->entersGrossPrices();
    editLineItems([&](QList<LineItemFormData>& rows) {
        LineItemFormData::appendCatalogItems(
            items, rows, m_taxMode, flatRateDate, m_pricesIncludeVat, catalogPricesIncludeVat);
    });
}

void InvoiceEditorViewModel::removeLineItems(const QSet<qsizetype>& offsets)
{
    QList<LineItemFormData> kept;
    for (qsizetype index = 0; index < m_lineItems.size(); ++index) {
        if (!offsets.contains(index))
            kept.append(m_lineItems.at(index));
    }
    if (kept.size() == m_lineItems.size())
        return;
    editLineItems([&kept](QList<LineItemFormData>& rows) { rows = kept; });
    renumberLineItems();
}

void InvoiceEditorViewModel::moveLineItemUp(qsizetype index)
{
    if (index <= 0 || index >= m_lineItems.size())
        return;
    editLineItems([index](QList<LineItemFormData>& rows) { LineItemRules::swapLineItems(rows, index, index - 1); });
    renumberLineItems();
}

void InvoiceEditorViewModel::moveLineItemDown(qsizetype index)
{
    if (index < 0 || index + 1 >= m_lineItems.size())
        return;
    editLineItems([index](QList<LineItemFormData>& rows) { LineItemRules::swapLineItems(rows, index, index + 1); });
    renumberLineItems();
}

void InvoiceEditorViewModel::renumberLineItems()
{
    for (qsizetype index = 0; index < m_lineItems.size(); ++index) {
        const int position = int(index) + 1;
        if (m_lineItems.at(index).position != position)
            editLineItems([index, position](QList<LineItemFormData>& rows) { rows[index].position = position; });
    }
}

bool InvoiceEditorViewModel::hasLaborCostLines() const
{
    return std::any_of(m_lineItems.cbegin(), m_lineItems.cend(),
        [](const LineItemFormData& row) { return row.isStandard() && row.isLaborCost; });
}
