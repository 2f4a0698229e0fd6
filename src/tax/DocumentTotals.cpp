// Per VAT rate: the net of a document's lines and its share of the document discount.
#include "tax/DocumentTotals.h"

#include "numbering/vocabulary/DocumentLanguage.h"
#include "tax/TextTrimming.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

// Adds up line nets per rate and gives each rate its part of the document discount. The base must
// be known before the shares are computed, so build first merges the lines, then sums them, then
// divides the discount, and sorts last. totalAfterRateReductions passes the finished buckets on to
// the free function of the same name. The label functions use no amounts; discountLabel relies on
// storedDiscountLabel and falls back to a localised word.
DocumentTotals DocumentTotals::build(const QList<RateAmount>& lineNets, double discountValue, bool discountIsPercentage,
    bool pricesIncludeVat, TaxMode taxMode)
{
    QList<RateAmount> perRate;
    for (const RateAmount& line : lineNets) {
        auto it = std::find_if(
            perRate.begin(), perRate.end(), [&](const RateAmount& entry) { return entry.rate == line.rate; });
        if (it == perRate.end())
            perRate.append(line);
        else
            it->amount += line.amount;
    }

    double total = 0;
    for (const RateAmount& entry : perRate)
        total += entry.amount;

    // The base against which a fixed discount is capped and spread.
    const bool grossDiscount = !discountIsPercentage && taxMode == TaxMode::regular && pricesIncludeVat;
    // The base is positive even when the nets are negative, so each share takes the sign of its
    // own net: a net of -100 with a fixed discount of 10 gets a share of -10 and leaves -90.
    double base = std::fabs(total);
    if (grossDiscount) {
        double gross = 0;
        // Nets of 100 at 0.19 and 100 at 0.07 give a base of 119 + 107 = 226. A gross discount of
        // 22.60 is a tenth of that and takes a net share of 10 from each rate.
        for (const RateAmount& entry : perRate)
            gross += (1 + entry.rate) * entry.amount;
        base = std::fabs(gross);
    }

    DocumentTotals totals;
    for (const RateAmount& entry : perRate) {
        double share = 0;
        // Nets that cancel out to zero get no discount. The gross base can be zero even when the
        // net total is not, so it is tested again before the division. A percentage above 100
        // counts as 100.
        if (total != 0 && discountValue > 0) {
            if (discountIsPercentage)
                share = entry.amount * std::min(1.0, discountValue / 100.0);
            else if (base != 0)
                share = entry.amount * std::min(base, discountValue) / base;
        }
        totals.buckets.append({ entry.rate, entry.amount, share });
    }
    std::stable_sort(totals.buckets.begin(), totals.buckets.end(),
        [](const RateBucket& a, const RateBucket& b) { return a.rate > b.rate; });
    totals.taxExempt = taxMode != TaxMode::regular;
    return totals;
}

double DocumentTotals::totalAfterRateReductions(const QList<RateAmount>& amounts, bool net) const
{
    QList<RateReduction> reductions;
    reductions.reserve(buckets.size());
    for (const RateBucket& bucket : buckets)
        reductions.append({ bucket.rate, bucket.netBeforeDiscount, bucket.discountNet });
    return ::totalAfterRateReductions(amounts, reductions, net);
}

namespace {

// The first 30 user-perceived characters of a text.
QString first30Characters(const QString& text)
{
    // Counting graphemes keeps a letter and its combining accent together, so the cut never splits
    // a visible character; the result may hold more than 30 UTF-16 units.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() != -1) {
        if (++count == 30)
            return text.left(finder.position());
    }
    return text;
}

} // namespace

QString DocumentTotals::discountLabel(const std::optional<QString>& label, std::optional<DocumentLanguage> language)
{
    if (const std::optional<QString> stored = storedDiscountLabel(label))
        return *stored;
    return DocumentLanguage::localizedString(QStringLiteral("Rabatt"), language);
}

std::optional<QString> DocumentTotals::storedDiscountLabel(const std::optional<QString>& label)
{
    const std::optional<QString> trimmed = TextTrimming::nonEmptyTrimmed(label);
    if (!trimmed)
        return std::nullopt;
    return first30Characters(*trimmed);
}
