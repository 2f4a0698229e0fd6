// The deposit split over the VAT rates of an order, with the cent balancing of net prices.
#include "quotes/QuoteDepositAllocation.h"

#include "einvoice/amounts/EInvoiceAmounts.h"
#include "einvoice/amounts/ProportionalCentSplit.h"
#include "einvoice/amounts/QuoteAmountRules.h"
#include "model/Quote.h"
#include "tax/Money.h"
#include "tax/TaxMode.h"

#include <array>
#include <cmath>
#include <functional>

namespace {

// Turns a requested deposit into one part per VAT rate. The overload taking a Quote gathers the
// order's amounts and tax flags and passes them to the second overload, which weighs the rates by
// open gross, rounds the target to cents and has proportionalCentSplit share it out. Each share
// then becomes net and tax. With net prices the rounded nets also pass through balanceNetShares,
// which rates its candidates with grossOfNets. Rates, shares and nets are parallel lists matched
// by index, so an entry must be dropped from both lists at once.
constexpr double halfCent = 0.005;
// Sums of cents in doubles differ in their last bits. Without this margin such noise, not the
// cost, would decide between equally close candidates.
constexpr double epsilon = 1e-9;

// A raw value that yields no mode counts as regular, so VAT is split out for it.
bool isRegular(const Quote& quote)
{
    const std::optional<TaxMode> mode = TaxMode::fromRawValue(quote.taxModeRaw());
    return !mode || *mode == TaxMode::regular;
}

} // namespace

QList<QuoteDepositAllocation::RateBase> QuoteDepositAllocation::orderedAmountsByRate(const Quote& quote)
{
    // The categories come highest rate first; "Z" and "E" share rate 0 and are taken together.
    QList<RateBase> bases;
    for (const EInvoiceAmounts::Category& category : QuoteAmountRules::orderConfirmationTotals(quote).categories) {
        // Only neighbours are merged, so equal rates must arrive side by side.
        if (!bases.isEmpty() && bases.last().rate == category.rate) {
            bases.last().net += category.lineNet;
            bases.last().discountShare += category.allowance;
        } else {
            bases.append({ category.rate, category.lineNet, category.allowance });
        }
    }
    return bases;
}

std::optional<QuoteDepositAllocation> QuoteDepositAllocation::compute(const Quote& quote, const Mode& mode)
{
    return compute(orderedAmountsByRate(quote), !isRegular(quote), quote.pricesIncludeVat(), mode);
}

std::optional<QuoteDepositAllocation> QuoteDepositAllocation::compute(
    const QList<RateBase>& rateBases, bool taxExempt, bool pricesIncludeVat, const Mode& mode)
{
    QList<double> rates;
    QList<double> amounts;
    // Without VAT the rates do not matter: all bases, negative ones included, are summed into one
    // amount.
    if (taxExempt) {
        double open = 0;
        for (const RateBase& base : rateBases)
            open += base.net - base.discountShare;
        rates.append(0);
        amounts.append(open);
    } else {
        for (const RateBase& base : rateBases) {
            const double open = base.net - base.discountShare;
            // A rate whose discount uses up its net gets no weight, which keeps zero and negative
            // amounts out of the split.
            if (open > halfCent) {
                rates.append(base.rate);
                // The weight is gross: an open net of 100 at 0.19 weighs 119, at 0.07 it weighs
                // 107.
                amounts.append((1 + base.rate) * open);
            }
        }
    }
    double total = 0;
    for (double amount : amounts)
        total += amount;
    if (total <= halfCent || mode.value <= 0)
        return std::nullopt;

    // 30 percent of a total of 226 gives 67.80, split 35.70 to 32.10 over weights of 119 and 107.
    // A fixed gross is taken as entered and not compared with the total.
    const double target
        = Money::roundedToCents(mode.kind == Mode::Kind::fixedGross ? mode.value : total * mode.value / 100);
    if (target < halfCent)
        return std::nullopt;
    const QList<double> shares = proportionalCentSplit(target, amounts);

    QList<double> keptRates;
    QList<double> keptShares;
    for (qsizetype i = 0; i < shares.size() && i < rates.size(); ++i) {
        if (shares[i] >= halfCent) {
            keptRates.append(rates[i]);
            keptShares.append(shares[i]);
        }
    }
    if (keptShares.isEmpty())
        return std::nullopt;

    QuoteDepositAllocation allocation;
    allocation.mode = mode;
    if (taxExempt) {
        allocation.taxExempt = true;
        for (double share : keptShares)
            allocation.parts.append(Part { 0, share, share, 0 });
    } else if (pricesIncludeVat) {
        // Net is the remainder after rounding the tax, so both add up to the share: 35.70 at 0.19
        // gives 5.70 tax and 30.00 net.
        for (qsizetype i = 0; i < keptShares.size(); ++i) {
            const double rate = keptRates[i];
            const double tax = Money::roundedToCents(keptShares[i] * rate / (1 + rate));
            allocation.parts.append(Part { rate, keptShares[i], Money::roundedToCents(keptShares[i] - tax), tax });
        }
    } else {
        QList<double> nets;
        for (qsizetype i = 0; i < keptShares.size(); ++i)
            nets.append(Money::roundedToCents(keptShares[i] / (1 + keptRates[i])));
        // Rounding each net can shift the gross: shares of 0.09 at 0.19 and 0.09 at 0.07 both give
        // a net of 0.08, which adds up to 0.19 instead of 0.18.
        nets = balanceNetShares(nets, keptRates, target);
        for (qsizetype i = 0; i < nets.size(); ++i)
            allocation.parts.append(Part { keptRates[i], nets[i], nets[i], Money::roundedToCents(nets[i] * keptRates[i]) });
    }
    return allocation;
}

double QuoteDepositAllocation::grossOfNets(const QList<double>& nets, const QList<double>& rates)
{
    double gross = 0;
    // Tax is rounded per rate before adding, just as compute fills the parts.
    for (qsizetype i = 0; i < nets.size() && i < rates.size(); ++i)
        gross += nets[i] + Money::roundedToCents(nets[i] * rates[i]);
    return gross;
}

QList<double> QuoteDepositAllocation::balanceNetShares(const QList<double>& nets, const QList<double>& rates, double target)
{
    const double startDistance = std::fabs(grossOfNets(nets, rates) - target);
    if (startDistance <= halfCent || nets.size() > 5 || nets.size() != rates.size())
        return nets;

    static constexpr std::array<double, 5> adjustments { -0.02, -0.01, 0, 0.01, 0.02 };
    QList<double> best = nets;
    double bestDistance = startDistance;
    // The unchanged nets cost nothing, so a candidate that is merely as close never replaces them.
    double bestCost = 0;
    QList<double> candidate(nets.size());
    const qsizetype count = nets.size();

    // Depth first, the first rate in the outer loop, adjustments in list order.
    std::function<void(qsizetype, double)> search = [&](qsizetype index, double cost) {
        if (index == count) {
            const double distance = std::fabs(grossOfNets(candidate, rates) - target);
            // For nets of 0.08 and 0.08 at 0.19 and 0.07 with target 0.18, the nets 0.06 and 0.10
            // hit it first at cost 0.04. Then 0.07 and 0.09 win at cost 0.02; the later 0.09 and
            // 0.07 cost the same and change nothing.
            if (distance < bestDistance - epsilon
                || (std::fabs(distance - bestDistance) < epsilon && cost < bestCost - epsilon)) {
                best = candidate;
                bestDistance = distance;
                bestCost = cost;
            }
            return;
        }
        for (double adjustment : adjustments) {
            const double net = Money::roundedToCents(nets[index] + adjustment);
            // Drops the whole branch, so no part is balanced down to zero.
            if (net < halfCent)
                continue;
            candidate[index] = net;
            search(index + 1, cost + std::fabs(adjustment));
        }
    };
    search(0, 0);
    return best;
}
