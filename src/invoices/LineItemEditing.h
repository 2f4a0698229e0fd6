// The row work the invoice and quote editors share: finding and replacing a row by its id, new
// standard, text, page-break and catalog rows at the end, rated the way a new row of the document
// starts, and whether labour rows are present. The editor keeps the rows and announces each edit.
#pragma once

#include "invoices/LineItemFormData.h"

#include "store/Date.h"
#include "tax/TaxMode.h"

#include <QList>
#include <QUuid>

#include <functional>
#include <optional>
#include <utility>

class CatalogItem;
class CompanyProfile;

class LineItemEditing
{
public:
    virtual ~LineItemEditing() = default;

    // The row with the id; none when no row has it. The form binds each row by its id.
    std::optional<LineItemFormData> lineItem(const QUuid& id) const;
    // Replaces the row with the same id; nothing happens for an unknown id or an equal row.
    void updateLineItem(const LineItemFormData& row);

    // New rows go to the end, numbered after the largest position. A new standard row takes 0 %
    // outside the regular mode, the general flat rate under the scheme, else the company's default VAT.
    void addLineItem();
    void addTextItem();
    void addPageBreak();
    // The picked catalog items as rows in their order, in one edit.
    void addCatalogItems(const QList<const CatalogItem*>& items);
    // The VAT rate and category a new standard row starts with.
    std::pair<double, std::optional<QString>> defaultVATForNewRow() const;
    // Some standard row is labour cost.
    bool hasLaborCostLines() const;

protected:
    // What new rows are rated under.
    struct RowRating
    {
        TaxMode taxMode;
        // The day of the flat rates while the scheme applies; none otherwise.
        std::optional<Date> flatRateDate;
        const CompanyProfile* company = nullptr;
        bool pricesIncludeVat = false;
    };

    virtual const QList<LineItemFormData>& editedRows() const = 0;
    // One announced edit of the rows.
    virtual void editRows(const std::function<void(QList<LineItemFormData>&)>& edit) = 0;
    virtual RowRating rowRating() const = 0;

private:
    void appendRow(LineItemFormData row);
};
