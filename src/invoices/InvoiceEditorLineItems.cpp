// The row operations of the invoice editor: what new rows are rated under, removal, moves and
// position numbers.
#include "invoices/InvoiceEditorViewModel.h"

#include "invoices/LineItemRules.h"



// The tax reference date is handed over only while the flat rate applies; without it the rating
// gets no date.
LineItemEditing::RowRating InvoiceEditorViewModel::rowRating() const
{
    return {m_taxMode, appliesFlatRate() ? std::optional(taxReferenceDate()) : std::nullopt, m_profile, m_pricesIncludeVat};
}

// The offsets are indexes into the current rows, and those outside the list are ignored. Removing
// offset 1 from positions 1, 2, 3 keeps 1 and 3, which renumber turns into 1 and 2.
void InvoiceEditorViewModel::removeLineItems(const QSet<qsizetype>& offsets)
{
    QList<LineItemFormData> kept;
    kept.reserve(m_lineItems.size());
    for (qsizetype index = 0; index < m_lineItems.size(); ++index) {
        if (!offsets.contains(index))
            kept.append(m_lineItems.at(index));
    }
    // Nothing was removed, so no edit is started.
    if (kept.size() == m_lineItems.size())
        return;
    // The lambda holds the kept rows by reference and moves them out, so it has to run once,
    // before this method returns.
    editLineItems([&kept](QList<LineItemFormData>& rows) {
        rows = std::move(kept);
        renumber(rows);
    });
}

// The first row has none above it, so index 0 is ignored like an index outside the list.
void InvoiceEditorViewModel::moveLineItemUp(qsizetype index)
{
    if (index <= 0 || index >= m_lineItems.size())
        return;
    editLineItems([index](QList<LineItemFormData>& rows) {
        LineItemRules::swapLineItems(rows, index, index - 1);
        renumber(rows);
    });
}

// The last row has none below it and stays where it is.
void InvoiceEditorViewModel::moveLineItemDown(qsizetype index)
{
    if (index < 0 || index + 1 >= m_lineItems.size())
        return;
    editLineItems([index](QList<LineItemFormData>& rows) {
        LineItemRules::swapLineItems(rows, index, index + 1);
        renumber(rows);
    });
}

// Positions count from 1, while the list index counts from 0.
void InvoiceEditorViewModel::renumber(QList<LineItemFormData>& rows)
{
    // Rows already in place are left untouched, so that they are not copied.
    for (qsizetype index = 0; index < rows.size(); ++index) {
        const int position = int(index) + 1;
        if (rows.at(index).position != position)
            rows[index].position = position;
    }
}

// Looks for a misplaced row before calling editLineItems, so a list already in order causes no
// edit.
void InvoiceEditorViewModel::renumberLineItems()
{
    for (qsizetype index = 0; index < m_lineItems.size(); ++index) {
        if (m_lineItems.at(index).position != int(index) + 1) {
            editLineItems([](QList<LineItemFormData>& rows) { renumber(rows); });
            return;
        }
    }
}
