// One line of the VAT breakdown printed in the totals block of a document.
#pragma once

#include <QList>
#include <QString>

struct VATBreakdownRow
{
    double rate = 0;
    // The net of the rate after the document discount.
    double net = 0;
    double vat = 0;
    bool isExempt = false;

    // "exempt", or the rate's shortest decimal text.
    QString identity() const;

    bool operator==(const VATBreakdownRow&) const = default;

    // One row per VAT category of a document's e-invoice amounts, in their order. A category has
    // `rate`, `categoryCode`, `lineNet`, `allowance` (the discount share) and `tax`, already in
    // cents; they are taken as they are.
    template <typename Categories> static QList<VATBreakdownRow> rows(const Categories& categories)
    {
        QList<VATBreakdownRow> result;
        for (const auto& category : categories) {
            result.append({ category.rate, category.lineNet - category.allowance, category.tax,
                category.categoryCode == QLatin1String("E") });
        }
        return result;
    }
};
