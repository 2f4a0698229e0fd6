// The money of a recurring template.
#include "recurring/RecurringLineAmounts.h"

#include "format/AmountInput.h"
#include "model/RecurringInvoice.h"
#include "tax/CurrencyStore.h"
#include "tax/Money.h"
#include "tax/TaxMode.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cmath>

namespace RecurringLineAmounts {

// Computes what a template's lines cost, how a line's discount reads and what one interval comes
// to with tax. isPriced decides first, so text and page break lines count as zero and show no
// discount. A line's own figures are worked out here, while amounts hands the lines to
// EInvoiceAmounts for the tax and grossPerInterval adds up its categories. hasUnreadableLines is
// the test the scheduler makes before it generates.
bool isPriced(const RecurringLineItemTemplate& line)
{
    return line.itemType != QStringLiteral("text") && line.itemType != QStringLiteral("pageBreak");
}

double lineTotal(const RecurringLineItemTemplate& line)
{
    return isPriced(line) ? line.quantity * line.unitPrice : 0;
}

double discountedTotal(const RecurringLineItemTemplate& line)
{
    if (!isPriced(line))
        return 0;
    const double total = lineTotal(line);
    const double discount = line.discountValue.value_or(0);
    // Written as a negation so that NaN, like zero or a negative value, means no discount.
    if (!(discount > 0))
        return total;
    // Without a stored kind the discount is a percentage, capped at 100: 2 at 50 less 10 % gives
    // 90, and 150 % gives 0. A fixed discount of 120 on 100 also ends at 0.
    if (line.discountIsPercentage.value_or(true))
        return total * (1 - std::min(1.0, discount / 100));
    const double rest = total - discount;
    return rest > 0 ? rest : 0;
}

std::optional<QString> discountText(const RecurringLineItemTemplate& line)
{
    const double discount = line.discountValue.value_or(0);
    if (!isPriced(line) || !(discount > 0))
        return std::nullopt;
    const QString minus = QString(QChar(0x2212));
    if (!line.discountIsPercentage.value_or(true))
        return minus + CurrencyStore::format(discount);
    // Whole numbers show no decimals, others are rounded to one: 10 reads as 10, 12.34 is rounded
    // to 12.3.
    const QString value = discount == std::round(discount)
        ? QString::number(discount, 'f', 0)
        : AmountInput::percentText(Money::roundedToDecimals(discount, 1), CurrencyStore::notation());
    return minus + value + QStringLiteral(" %");
}

EInvoiceAmounts amounts(const RecurringInvoice& recurring)
{
    QList<AmountLine> lines;
    for (const RecurringLineItemTemplate& line : recurring.lineItemTemplates()) {
        const bool exempt = line.vatCategoryRaw == QStringLiteral("E");
        AmountLine amountLine;
        amountLine.quantity = line.quantity;
        amountLine.unitPrice = line.unitPrice;
        // Exempt lines lose their stored rate, so a leftover 19 adds no tax.
        amountLine.vatRate = exempt ? 0 : line.vatRate;
        amountLine.discountValue = line.discountValue.value_or(0);
        amountLine.discountIsPercentage = line.discountIsPercentage.value_or(true);
        amountLine.isStandard = isPriced(line);
        amountLine.pricesIncludeVat = recurring.pricesIncludeVat();
        amountLine.isVATExempt = exempt;
        lines.append(amountLine);
    }
    const TaxMode mode = TaxMode::fromStored(recurring.taxModeRaw());
    return EInvoiceAmounts::compute(lines, recurring.pricesIncludeVat(), mode.vatCategoryCode(), true,
        recurring.discountIsPercentage(), recurring.discountValue());
}

double grossPerInterval(const RecurringInvoice& recurring)
{
    const EInvoiceAmounts figures = amounts(recurring);
    double total = 0;
    // A category with net 100, allowance 10 and tax 17.10 adds 107.10.
    for (const EInvoiceAmounts::Category& category : figures.categories)
        total += category.lineNet - category.allowance + category.tax;
    return total;
}

bool hasUnreadableLines(const RecurringInvoice& recurring)
{
    const QByteArray data = recurring.lineItemsJSON().value_or(QByteArray()).trimmed();
    // One line that reads is enough for false, and so is blank data.
    if (data.isEmpty() || !recurring.lineItemTemplates().isEmpty())
        return false;
    const QJsonDocument document = QJsonDocument::fromJson(data);
    // An empty array is a template without lines. Broken JSON gives a document that is no array
    // and counts as unreadable, as does a filled array from which no line was read.
    return !(document.isArray() && document.array().isEmpty());
}

} // namespace RecurringLineAmounts
