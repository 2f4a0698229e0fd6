// The amount engine.
#include "einvoice/amounts/EInvoiceAmounts.h"

#include "einvoice/amounts/ProportionalCentSplit.h"

#include "model/Invoice.h"
#include "model/InvoiceLineItem.h"
#include "model/Quote.h"
#include "model/QuoteLineItem.h"
#include "tax/Money.h"
#include "tax/TaxMode.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

using Money::roundedToCents;

// Turns the positions of an invoice or quote into VAT categories with net, document discount and
// tax. compute() takes each line's own amounts, groups the standard lines by CategoryKey and hands
// the groups to one of two paths: the gross path takes the tax out of VAT-inclusive sums, the net
// path adds it onto net sums. Only the gross path then shifts line nets by cents to fit the
// category. Totals and breakdowns are summed from the finished categories on each call. A
// category, its member list and its discount share are matched by index alone, so their order must
// stay the same.
struct CategoryKey
{
    double rate;
    QString code;
    // Numerically equal rates are one key: no tolerance, and +0 equals −0.
    bool operator==(const CategoryKey& other) const { return rate == other.rate && code == other.code; }
};

CategoryKey keyOf(const AmountLine& line, const std::optional<QString>& categoryCode)
{
    // A document-wide code puts every standard line into one category at rate 0, whatever its own
    // vatRate, so no tax arises for it.
    if (categoryCode)
        return { 0, *categoryCode };
    // Tested before the zero rate: an exempt line gets "E" and rate 0 even if its vatRate is 0 or
    // 0.19.
    if (line.isVATExempt)
        return { 0, QStringLiteral("E") };
    if (line.vatRate == 0)
        return { 0, QStringLiteral("Z") };
    return { line.vatRate, QStringLiteral("S") };
}

// Whole cents rounded half away from zero; 0 when not finite.
double wholeCentsOf(double centsValue)
{
    return std::isfinite(centsValue) ? std::round(centsValue) : 0;
}

// A position that carries an amount: a gross after discount or a net that is not 0.
bool isActive(const AmountLine& line, const AmountLine::LineAmounts& amounts)
{
    return (line.isStandard && line.grossAmount().gross != 0) || amounts.net != 0;
}

double sumOfNets(const QList<qsizetype>& positions, const QList<AmountLine::LineAmounts>& lines)
{
    // The sum may carry binary noise; the callers round it, or round the difference they form from
    // it.
    double sum = 0;
    for (qsizetype position : positions)
        sum += lines[position].net;
    return sum;
}

// Spreads the cents between a category's target net and the sum of its line nets over its
// positions, one cent per step, starting with the positions furthest from their exact net.
void balanceLineNets(const QList<qsizetype>& positions, const QList<AmountLine>& input, double target, double rate,
    QList<AmountLine::LineAmounts>& lines)
{
    const double difference = (target - sumOfNets(positions, lines)) * 100;
    // A gap of more than one currency unit per position plus two is no rounding gap and is left
    // alone: with 3 positions the limit is 500 cents. This also bounds the loop below.
    if (!std::isfinite(difference) || std::fabs(difference) > double(positions.size() + 2) * 100)
        return;
    const double steps = std::round(difference);
    if (steps == 0)
        return;

    // Positions without an amount are passed over as long as another one can take the cents.
    QList<qsizetype> candidates;
    for (qsizetype position : positions) {
        if (isActive(input[position], lines[position]))
            candidates.append(position);
    }
    if (candidates.isEmpty())
        candidates = positions;
    if (candidates.isEmpty())
        return;

    QHash<qsizetype, double> residual;
    // How far the exact net lies above the current one: gross 10.00 at 0.19 is 8.4034 exactly, so
    // a net of 8.40 leaves 0.0034.
    for (qsizetype position : candidates)
        residual.insert(position, input[position].grossAmount().gross / (1 + rate) - lines[position].net);
    const bool upwards = steps > 0;
    // Ties keep the order of the positions, which makes the result repeatable: three lines of
    // gross 10.00 with nets of 8.40 and a target of 25.21 differ by one cent, and the first line
    // becomes 8.41.
    std::stable_sort(candidates.begin(), candidates.end(),
        [&](qsizetype a, qsizetype b) { return upwards ? residual[a] > residual[b] : residual[a] < residual[b]; });

    const double step = upwards ? 0.01 : -0.01;
    const qint64 count = qint64(std::fabs(steps));
    for (qint64 i = 0; i < count; ++i) {
        // The modulo starts another round when there are more cents than candidates: 5 cents over
        // 3 positions give 2, 2 and 1.
        AmountLine::LineAmounts& line = lines[candidates[i % candidates.size()]];
        line.net = roundedToCents(line.net + step);
    }
}

// Works from the gross sums down. A category of 119.00 at 0.19 with a 10 % discount has a share of
// 11.90, leaving 107.10; tax is 17.10, net 90.00, allowance 10.00 and lineNet 100.00.
void computeGrossPath(EInvoiceAmounts& result, const QList<QList<qsizetype>>& members, const QList<AmountLine>& input,
    bool discountIsPercentage, double discountValue)
{
    QList<double> grosses;
    grosses.reserve(members.size());
    double total = 0;
    for (const QList<qsizetype>& positions : members) {
        double gross = 0;
        for (qsizetype position : positions)
            gross += input[position].grossAmount().gross;
        // Rounded per category before adding, so the total is the sum of the very amounts the
        // discount is split over.
        grosses.append(roundedToCents(gross));
        total += grosses.last();
    }
    total = roundedToCents(total);

    double discount = 0;
    if (discountValue > 0 && std::isfinite(discountValue) && std::fabs(total) >= 0.005) {
        if (discountIsPercentage) {
            discount = roundedToCents(std::min(1.0, discountValue / 100) * total);
        } else {
            result.fixedDiscountBase = std::fabs(total);
            // The discount never exceeds the total and takes its sign: 80 off a total of -50.00
            // becomes -50.00 and brings it to zero.
            discount = std::min(std::fabs(total), roundedToCents(discountValue));
            if (total < 0)
                discount = -discount;
        }
    }
    const QList<double> shares = proportionalCentSplit(discount, grosses);

    for (qsizetype c = 0; c < result.categories.size(); ++c) {
        EInvoiceAmounts::Category& category = result.categories[c];
        const double rate = category.rate;
        const double share = shares[c];
        const double afterDiscount = roundedToCents(grosses[c] - share);
        category.tax = roundedToCents(rate * afterDiscount / (rate + 1));
        // The net is the remainder and not a division of its own, so net plus tax gives the
        // discounted gross to the cent.
        const double net = roundedToCents(afterDiscount - category.tax);
        category.allowance = roundedToCents(share / (rate + 1));

        if (share != 0) {
            const double lineNets = roundedToCents(sumOfNets(members[c], result.lines));
            // The cents by which the category net would miss the sum of its line nets. Without a
            // limit, balanceLineNets would have to push all of them into the lines.
            const double deviation = wholeCentsOf((category.allowance + net - lineNets) * 100);
            qsizetype active = 0;
            for (qsizetype position : members[c]) {
                if (isActive(input[position], result.lines[position]))
                    ++active;
            }
            const double tolerance = double(std::max<qsizetype>(active, 1));
            if (std::fabs(deviation) > tolerance) {
                const double direction = deviation > 0 ? 1 : -1;
                // Moves the allowance so that one cent per active position remains: with line nets
                // of 100.00, net 90.00, allowance 10.03 and one position, the deviation of 3
                // shrinks to 1 and the allowance becomes 10.01.
                const double candidate = roundedToCents(lineNets + direction * tolerance / 100 - net);
                // An allowance that would vanish or change sign against its share is not taken;
                // the computed one stays.
                if (candidate != 0 && (candidate > 0) == (share > 0))
                    category.allowance = candidate;
            }
        }

        // Derived backwards, so that lineNet minus allowance is again the net the tax belongs to.
        // The lines are balanced last because they need this final value.
        category.lineNet = roundedToCents(net + category.allowance);
        category.lineGross = grosses[c];
        balanceLineNets(members[c], input, category.lineNet, rate, result.lines);
    }
}

// Works from the rounded line nets up: the discount is found as one net amount, split over the
// categories, and the tax is computed on what is left. The line nets themselves stay untouched.
void computeNetPath(EInvoiceAmounts& result, const QList<QList<qsizetype>>& members, const QList<AmountLine>& input,
    bool pricesIncludeVat, bool hasCategoryCode, bool discountIsPercentage, double discountValue)
{
    QList<double> lineNets;
    lineNets.reserve(result.categories.size());
    for (qsizetype c = 0; c < result.categories.size(); ++c) {
        result.categories[c].lineNet = roundedToCents(sumOfNets(members[c], result.lines));
        lineNets.append(result.categories[c].lineNet);
    }

    // The discount is taken per exact rate of all lines, then spread over the categories.
    QList<double> groupRates;
    QList<double> groupNets;
    groupRates.reserve(result.categories.size());
    groupNets.reserve(result.categories.size());
    for (const AmountLine& line : input) {
        const qsizetype at = groupRates.indexOf(line.vatRate);
        // Unrounded, and taken from every line under its own vatRate, even where a document-wide
        // code has set the category's rate to 0.
        const double net = line.base() - line.discountAmount();
        if (at < 0) {
            groupRates.append(line.vatRate);
            groupNets.append(net);
        } else {
            groupNets[at] += net;
        }
    }
    const double netTotal = std::accumulate(groupNets.cbegin(), groupNets.cend(), 0.0);
    double discountTotal = 0;
    if (discountValue > 0 && netTotal != 0) {
        double grossTotal = 0;
        for (qsizetype g = 0; g < groupRates.size(); ++g)
            grossTotal += (1 + groupRates[g]) * groupNets[g];
        // Remembers what a fixed discount is measured against, for cappedFixedDiscount(): the
        // gross total if prices include VAT and no document-wide code applies, else the net total.
        if (!discountIsPercentage)
            result.fixedDiscountBase = std::fabs(pricesIncludeVat && !hasCategoryCode ? grossTotal : netTotal);
        // A fixed discount on VAT-inclusive prices is gross and is brought to net by its ratio to
        // the gross total: 11.90 off 119.00 takes 10.00 from a net of 100.00. Dividing by the
        // absolute total lets the discount follow the sign of the nets.
        for (qsizetype g = 0; g < groupRates.size(); ++g) {
            const double net = groupNets[g];
            if (discountIsPercentage)
                discountTotal += net * std::min(1.0, discountValue / 100);
            else if (pricesIncludeVat && !hasCategoryCode)
                discountTotal += grossTotal == 0
                    ? 0
                    : net * std::min(std::fabs(grossTotal), discountValue) / std::fabs(grossTotal);
            else
                discountTotal += net * std::min(std::fabs(netTotal), discountValue) / std::fabs(netTotal);
        }
    }
    const QList<double> allowances = proportionalCentSplit(roundedToCents(discountTotal), lineNets);

    for (qsizetype c = 0; c < result.categories.size(); ++c) {
        EInvoiceAmounts::Category& category = result.categories[c];
        category.allowance = allowances[c];
        category.tax = roundedToCents((category.lineNet - category.allowance) * category.rate);
        // The gross before the document discount, unlike the tax above, which is computed after
        // it.
        category.lineGross = category.lineNet + roundedToCents(category.lineNet * category.rate);
    }
}

double negatedAmount(double value)
{
    // Keeps a zero from turning into -0.0, which could be printed with a minus sign.
    return value == 0 ? 0.0 : -value;
}

} // namespace

// Gives the amount a fixed discount was cut to, or nothing if it was applied in full: against a
// base of 50.00, a discount of 80 returns 50.00 and one of 50.00 returns nothing. It relies on the
// base compute() has recorded.
std::optional<double> EInvoiceAmounts::cappedFixedDiscount(bool discountIsPercentage, double discountValue) const
{
    // Compared in cents: a discount typed as the very total is taken whole, not capped.
    if (discountIsPercentage || !(discountValue > 0) || !std::isfinite(discountValue)
        || roundedToCents(discountValue) <= roundedToCents(fixedDiscountBase))
        return std::nullopt;
    return roundedToCents(fixedDiscountBase);
}

EInvoiceAmounts EInvoiceAmounts::compute(const QList<AmountLine>& amountLines, bool pricesIncludeVat,
    const std::optional<QString>& categoryCode, bool grossPricing, bool discountIsPercentage, double discountValue,
    double deductionsGross, double paymentsTotal, bool isSettled)
{
    EInvoiceAmounts result;
    result.isSettled = isSettled;
    result.deductionsGross = deductionsGross;
    result.paymentsTotal = paymentsTotal;
    result.lines.reserve(amountLines.size());
    // Non-standard lines are included, so positions in result.lines equal those in amountLines;
    // the member lists and lineIndex depend on that.
    for (const AmountLine& line : amountLines)
        result.lines.append(line.netAmount());

    QList<CategoryKey> keys;
    QList<QList<qsizetype>> members;
    for (qsizetype i = 0; i < amountLines.size(); ++i) {
        if (!amountLines[i].isStandard)
            continue;
        const CategoryKey key = keyOf(amountLines[i], categoryCode);
        const qsizetype at = keys.indexOf(key);
        if (at < 0) {
            keys.append(key);
            members.append(QList<qsizetype> { i });
        } else {
            members[at].append(i);
        }
    }
    QList<qsizetype> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    // Highest rate first, and at equal rates the code in descending order, so "Z" comes before
    // "E".
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        if (keys[a].rate != keys[b].rate)
            return keys[a].rate > keys[b].rate;
        return keys[a].code > keys[b].code;
    });
    QList<QList<qsizetype>> orderedMembers;
    for (qsizetype index : order) {
        Category category;
        category.rate = keys[index].rate;
        category.categoryCode = keys[index].code;
        result.categories.append(category);
        orderedMembers.append(members[index]);
    }

    // A document-wide code forces the net path even for gross pricing.
    if (grossPricing && pricesIncludeVat && !categoryCode)
        computeGrossPath(result, orderedMembers, amountLines, discountIsPercentage, discountValue);
    else
        computeNetPath(result, orderedMembers, amountLines, pricesIncludeVat, categoryCode.has_value(),
            discountIsPercentage, discountValue);
    return result;
}

EInvoiceAmounts EInvoiceAmounts::forInvoice(const Invoice& invoice)
{
    const QList<InvoiceLineItem*> items = invoice.sortedLineItems();
    QList<AmountLine> lines;
    lines.reserve(items.size());
    for (const InvoiceLineItem* item : items)
        lines.append(item->amountInput());
    const double deductions = invoice.subtractsDepositDeductions()
        ? invoice.depositDeductionsGross()
        : 0;
    EInvoiceAmounts result = compute(lines, invoice.pricesIncludeVat(),
        TaxMode::fromStored(invoice.taxModeRaw()).vatCategoryCode(), invoice.usesGrossPricing(),
        invoice.discountIsPercentage(), invoice.discountValue(), deductions);
    // Keyed by the item's address, so lineValues() finds a line only through the same object.
    for (qsizetype i = 0; i < items.size(); ++i)
        result.lineIndex.insert(items[i], int(i));
    return result;
}

EInvoiceAmounts EInvoiceAmounts::forQuote(const Quote& quote)
{
    const QList<QuoteLineItem*> items = quote.sortedLineItems();
    QList<AmountLine> lines;
    lines.reserve(items.size());
    for (const QuoteLineItem* item : items)
        lines.append(item->amountInput());
    // Quotes always ask for gross pricing; whether the gross path runs then depends on
    // pricesIncludeVat and the tax mode.
    EInvoiceAmounts result
        = compute(lines, quote.pricesIncludeVat(), TaxMode::fromStored(quote.taxModeRaw()).vatCategoryCode(), true,
            quote.discountIsPercentage(), quote.discountValue());
    for (qsizetype i = 0; i < items.size(); ++i)
        result.lineIndex.insert(items[i], int(i));
    return result;
}

EInvoiceAmounts EInvoiceAmounts::withPaymentState(bool settled, double paid) const
{
    EInvoiceAmounts result = *this;
    result.isSettled = settled;
    // A settled document counts as prepaid in full through prepaidAmount(), so the single payments
    // are dropped.
    result.paymentsTotal = settled ? 0 : paid;
    return result;
}

double EInvoiceAmounts::taxBasisTotal() const
{
    double sum = 0;
    for (const Category& category : categories)
        sum += category.lineNet - category.allowance;
    return sum;
}

double EInvoiceAmounts::taxTotal() const
{
    double sum = 0;
    for (const Category& category : categories)
        sum += category.tax;
    return sum;
}

double EInvoiceAmounts::grandTotal() const
{
    return taxBasisTotal() + taxTotal();
}

double EInvoiceAmounts::prepaidAmount() const
{
    // Settled means the whole total is prepaid, whatever deductions or payments are recorded.
    if (isSettled)
        return grandTotal();
    return roundedToCents(roundedToCents(deductionsGross) + roundedToCents(paymentsTotal));
}

// Flips categories, lines, deductions and payments; the totals follow because they are summed from
// the categories. Rates, codes, lineIndex and fixedDiscountBase stay as they are.
EInvoiceAmounts EInvoiceAmounts::negated() const
{
    EInvoiceAmounts result = *this;
    for (Category& category : result.categories) {
        category.lineNet = negatedAmount(category.lineNet);
        category.allowance = negatedAmount(category.allowance);
        category.tax = negatedAmount(category.tax);
        category.lineGross = negatedAmount(category.lineGross);
    }
    for (LineAmounts& line : result.lines) {
        line.net = negatedAmount(line.net);
        line.allowance = negatedAmount(line.allowance);
    }
    result.deductionsGross = negatedAmount(deductionsGross);
    result.paymentsTotal = negatedAmount(paymentsTotal);
    return result;
}

QList<EInvoiceAmounts::VatBreakdownEntry> EInvoiceAmounts::vatBreakdown() const
{
    QList<VatBreakdownEntry> result;
    for (const Category& category : categories)
        result.append({ category.rate, category.categoryCode, category.basis(), category.tax });
    return result;
}

QList<EInvoiceAmounts::DocumentAllowance> EInvoiceAmounts::documentAllowances() const
{
    QList<DocumentAllowance> result;
    for (const Category& category : categories) {
        // Leaves out categories without a discount share but keeps negative allowances.
        if (std::fabs(category.allowance) > 0.0001)
            result.append({ category.rate, category.categoryCode, category.allowance });
    }
    return result;
}

// Prefers the line amounts in `amounts`, which include the cents shifted by balancing, and
// computes them from the item if it is not indexed there. `negate` flips whatever is found, so
// amounts already passed through negated() would get their old sign back.
EInvoiceAmounts::LineValues EInvoiceAmounts::lineValues(
    const InvoiceLineItem& lineItem, const EInvoiceAmounts* amounts, bool negate)
{
    const AmountLine input = lineItem.amountInput();
    LineValues values;
    values.quantity = lineItem.quantity();
    const auto indexed
        = amounts ? amounts->lineIndex.constFind(&lineItem) : QHash<const ManagedObject*, int>::const_iterator();
    if (amounts && indexed != amounts->lineIndex.cend() && *indexed < amounts->lines.size()) {
        values.lineNet = amounts->lines[*indexed].net;
        values.allowance = amounts->lines[*indexed].allowance;
    } else {
        values.lineNet = input.netAmount().net;
        values.allowance = roundedToCents(input.discountAmount());
    }
    values.netUnitPrice = input.pricesIncludeVat ? lineItem.unitPrice() / (1 + input.vatRate) : lineItem.unitPrice();
    if (negate) {
        values.quantity = negatedAmount(values.quantity);
        values.lineNet = negatedAmount(values.lineNet);
        values.allowance = negatedAmount(values.allowance);
    }
    // Moves a minus sign from the price to the quantity, which leaves the product unchanged: 2 at
    // -5.00 becomes -2 at 5.00. It runs after the negation, so a negated line of this kind ends as
    // 2 at 5.00.
    if (values.netUnitPrice < 0) {
        values.quantity = negatedAmount(values.quantity);
        values.netUnitPrice = -values.netUnitPrice;
    }
    return values;
}
