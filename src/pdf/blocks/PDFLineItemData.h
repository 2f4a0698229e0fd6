// One row of a document's line-item table, and how the rows are made from stored invoice and quote
// lines.
#pragma once

#include "tax/AmountLine.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

class Invoice;
class InvoiceLineItem;
class Quote;
class QuoteLineItem;

struct PDFLineItemData
{
    int position = 0;
    QString name;
    std::optional<QString> description;
    double quantity = 0;
    // As entered.
    QString unit;
    double unitPrice = 0;
    // A fraction: 0.19 for 19 %.
    double vatRate = 0;
    double lineTotal = 0;
    // "standard", "text", "groupHeading", "pageBreak"; any other type is drawn as a priced row.
    QString itemType = QStringLiteral("standard");
    // The discount in currency, positive.
    double lineDiscountAmount = 0;
    // As entered: a percentage in percent (10 for 10 %) or an amount.
    double discountValue = 0;
    bool discountIsPercentage = false;
    // Shown instead of the position number.
    std::optional<QString> positionLabel;
    // Shown instead of the computed VAT percentage.
    std::optional<QString> vatLabel;

    bool operator==(const PDFLineItemData&) const = default;

    // The row of a stored line, with its gross amounts (gross prices under regular taxation) or its
    // net amounts.
    static PDFLineItemData make(int position, const InvoiceLineItem& item, bool grossAmounts);
    static PDFLineItemData make(int position, const QuoteLineItem& item, bool grossAmounts);
    // The line total and the line discount of an amount input, in cents.
    static std::pair<double, double> lineAmounts(const AmountLine& input, bool grossAmounts);
    // The rows of the stored lines in output order, numbered as printed.
    static QList<PDFLineItemData> rows(const Invoice& invoice, bool grossAmounts);
    static QList<PDFLineItemData> rows(const Quote& quote, bool grossAmounts);
    // The rows of chosen quote lines (an order confirmation's ordered lines), numbered among them.
    static QList<PDFLineItemData> rows(const QList<QuoteLineItem*>& items, bool grossAmounts);
};
