// The tax-line hypothesis search for one gross total, with the rate inference it shares with the line reading.
#include "Murello/TaxLineHypothesis.h"

#include <algorithm>
#include <functional>

namespace Murello {

namespace {

Decimal dec(long long units, int scale)
{
    return Decimal::fromUnits(units, scale);
}

// What a rate-and-tax line or a mended one adds of its own score.
int partialShare(int score)
{
    return std::min(score / HypothesisWeight::partialShare, HypothesisWeight::partialMostShare);
}

// The running best changes only for a strictly higher score, so the first of equal explanations stays.
void offer(Hypothesis &best, Hypothesis candidate)
{
    if (candidate.score > best.score)
        best = std::move(candidate);
}

Hypothesis hypothesisOf(QList<LineCandidate> lines, int score, bool consistent, bool derived,
    QList<ReceiptEvidence> evidence)
{
    Hypothesis hypothesis;
    hypothesis.lines = std::move(lines);
    hypothesis.score = score;
    hypothesis.consistent = consistent;
    hypothesis.derived = derived;
    hypothesis.evidence = std::move(evidence);
    return hypothesis;
}

void completeLines(const Decimal &gross, const TaxLines::HypothesisInput &input, Hypothesis &best)
{
    QList<LineCandidate> sorted = input.lines;
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const LineCandidate &a, const LineCandidate &b) { return a.score > b.score; });
    // Bounds the search on pages with thousands of amounts: 40 + 780 + 9880 combinations at most.
    if (sorted.size() > 40)
        sorted.resize(40);
    const int n = int(sorted.size());
    for (int k = 1; k <= 3; ++k) {
        for (const QList<int> &indices : TaxLines::combinations(n, k)) {
            QList<LineCandidate> chosen;
            for (int index : indices)
                chosen.append(sorted[index]);
            bool distinctRates = true;
            for (int i = 0; i < k && distinctRates; ++i) {
                for (int j = i + 1; j < k; ++j)
                    distinctRates = distinctRates && chosen[i].rate != chosen[j].rate;
            }
            if (!distinctRates)
                continue;
            Decimal sum;
            int scores = 0;
            QList<ReceiptEvidence> evidence;
            for (const LineCandidate &line : chosen) {
                sum += line.net + line.tax;
                scores += line.score;
                evidence += line.evidence;
            }
            if ((sum - gross).abs() > dec(2, 2) * Decimal(k))
                continue;
            offer(best,
                hypothesisOf(chosen,
                    HypothesisWeight::completeLines - k
                        + std::min(scores / HypothesisWeight::completeLinesScoreShare, HypothesisWeight::completeLinesMostShare),
                    true, false, evidence));
        }
    }
}

void partialLines(const Decimal &gross, const TaxLines::HypothesisInput &input, Hypothesis &best)
{
    const QList<PartialLine> unique = TaxLines::uniquePartials(input.partials);
    if (unique.size() == 1) {
        const PartialLine &p = unique.first();
        const Decimal net = TaxLines::cents(gross - p.tax);
        const Decimal expected = TaxLines::cents(net * p.rate);
        const Decimal tolerance = std::max(dec(1, 3) * net.abs(), dec(2, 2));
        if ((p.tax - expected).abs() <= tolerance) {
            offer(best,
                hypothesisOf({ { p.rate, net, p.tax, p.score, p.evidence } }, HypothesisWeight::oneRateAndTax + partialShare(p.score),
                    true, false, p.evidence));
        }
        return;
    }
    if (unique.size() < 2 || unique.size() > 3)
        return;
    for (qsizetype i = 0; i < unique.size(); ++i) {
        if (unique[i].rate <= Decimal(0))
            return;
        for (qsizetype j = i + 1; j < unique.size(); ++j) {
            if (unique[i].rate == unique[j].rate)
                return;
        }
    }
    QList<LineCandidate> lines;
    QList<ReceiptEvidence> evidence;
    Decimal sum;
    for (const PartialLine &p : unique) {
        lines.append({ p.rate, TaxLines::cents(p.tax / p.rate), p.tax, p.score, p.evidence });
        sum += lines.last().net + p.tax;
        evidence += p.evidence;
    }
    if ((sum - gross).abs() > dec(5, 2) * Decimal(lines.size()))
        return;
    std::stable_sort(
        lines.begin(), lines.end(), [](const LineCandidate &a, const LineCandidate &b) { return a.rate < b.rate; });
    // The lowest rate takes the rounding difference, so that the lines add up to the total exactly.
    Decimal others;
    for (qsizetype i = 1; i < lines.size(); ++i)
        others += lines[i].net + lines[i].tax;
    lines[0].net = TaxLines::cents(gross - others - lines[0].tax);
    offer(best, hypothesisOf(lines, HypothesisWeight::ratesAndTaxes, true, false, evidence));
}

// A line of the table whose rate and tax explain the total alone, while its net was read with a digit wrong
// ("16. 86" for 16.80): the total less the tax is the net, when the rate makes the tax of it to the cent. Within a
// cent or two, amounts near the total would fit as well (the cash handed over, 2,00 for a total of 1,95 with a tax
// of 0,31).
void lineWithMisreadNet(const Decimal &gross, const TaxLines::HypothesisInput &input, Hypothesis &best)
{
    for (const LineCandidate &line : input.lines) {
        if (line.rate <= Decimal(0) || line.tax <= Decimal(0))
            continue;
        const Decimal net = TaxLines::cents(gross - line.tax);
        if (net == line.net || TaxLines::cents(net * line.rate) != line.tax
            || !TaxLines::oneDigitApart(line.net).contains(net))
            continue;
        offer(best,
            hypothesisOf({ { line.rate, net, line.tax, line.score, line.evidence } },
                HypothesisWeight::misreadNet + partialShare(line.score), true, false, line.evidence));
    }
}

void netAndTaxAmounts(const Decimal &gross, const TaxLines::HypothesisInput &input, Hypothesis &best)
{
    for (const AmountCandidate &n : input.nets) {
        if (n.value <= Decimal(0))
            continue;
        for (const AmountCandidate &t : input.taxes) {
            if (t.value.isNegative() || (n.value + t.value - gross).abs() > dec(2, 2))
                continue;
            const QList<ReceiptEvidence> evidence = n.evidence + t.evidence;
            if (const std::optional<Decimal> rate = TaxLines::inferRate(n.value, t.value))
                offer(best,
                    hypothesisOf({ { *rate, n.value, t.value, 10, evidence } }, HypothesisWeight::netAndTaxAmounts, true, false, evidence));
            else
                offer(best, hypothesisOf({}, HypothesisWeight::netAndTaxAmountsNoRate, true, true, evidence));
        }
    }
}

// A net equal to the total is an untaxed sale only where the paper says it bears no tax (a zero tax, a 0 % line, a
// note): otherwise the tax was not read, and no line is booked for it.
void netEqualsTotal(const Decimal &gross, const TaxLines::HypothesisInput &input, Hypothesis &best)
{
    const bool zeroTaxEvidence = input.taxHint.has_value()
        || std::any_of(input.taxes.begin(), input.taxes.end(), [](const AmountCandidate &t) { return t.value.isZero(); })
        || std::any_of(input.lines.begin(), input.lines.end(),
            [&](const LineCandidate &line) { return line.rate.isZero() && (line.net - gross).abs() <= dec(1, 2); })
        || std::any_of(
            input.partials.begin(), input.partials.end(), [](const PartialLine &p) { return p.tax.isZero(); });
    if (!zeroTaxEvidence)
        return;
    for (const AmountCandidate &n : input.nets) {
        if ((n.value - gross).abs() > dec(1, 2))
            continue;
        const LineCandidate line { Decimal(0), gross, Decimal(0), 5, n.evidence };
        offer(best, hypothesisOf({ line }, HypothesisWeight::netIsTotalStated, true, false, n.evidence));
    }
}

// Where no line explains the total: the paper's note that it bears no tax, or the one rate it states or prints,
// its tax computed from the total. A paper that gives no rate gets no line: the tax is for the user to enter.
void withoutTaxAmounts(const Decimal &gross, const TaxLines::HypothesisInput &input, Hypothesis &best)
{
    const bool open = !input.taxHint || (*input.taxHint == ReceiptTaxHint::smallBusiness && input.mentionsTax);
    const std::optional<Decimal> rate
        = input.statedRate ? input.statedRate
                           : (input.printedRates.size() == 1 ? std::optional(input.printedRates.first()) : std::nullopt);
    if (!open) {
        offer(best, hypothesisOf({ { Decimal(0), gross, Decimal(0), 5, {} } }, HypothesisWeight::untaxedByHint, true, false, {}));
    } else if (rate) {
        const Decimal net = TaxLines::cents(gross / (Decimal(1) + *rate));
        offer(best,
            hypothesisOf({ { *rate, net, gross - net, 5, {} } },
                input.statedRate ? HypothesisWeight::statedRate : HypothesisWeight::printedRate, false, true, {}));
    }
}

// A labelled net with the one rate the paper prints, where the two make the total to the cent: the net read, its
// tax what the total leaves.
void netAtPrintedRate(const Decimal &gross, const TaxLines::HypothesisInput &input, Hypothesis &best)
{
    if (input.printedRates.size() != 1)
        return;
    const Decimal &rate = input.printedRates.first();
    for (const AmountCandidate &n : input.nets) {
        if (n.value <= Decimal(0) || TaxLines::cents(n.value * (Decimal(1) + rate)) != gross)
            continue;
        offer(best,
            hypothesisOf({ { rate, n.value, gross - n.value, 10, n.evidence } }, HypothesisWeight::netAtPrintedRate, true,
                false, n.evidence));
    }
}

} // namespace

Decimal TaxLines::cents(const Decimal &value)
{
    return value.rounded(2);
}

QList<Decimal> TaxLines::oneDigitApart(const Decimal &amount)
{
    const Decimal cents = (amount * Decimal(100)).rounded(0);
    if (cents.isNegative() || cents > Decimal(99999999) || cents != amount * Decimal(100))
        return {};
    const QString digits = cents.toString().rightJustified(3, u'0');
    QList<Decimal> variants;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        for (char16_t digit = u'0'; digit <= u'9'; ++digit) {
            if (digits[i] == QChar(digit))
                continue;
            QString changed = digits;
            changed[i] = QChar(digit);
            variants.append(Decimal::fromUnits(changed.toLongLong(), 2));
        }
    }
    return variants;
}

const QList<Decimal> &TaxLines::knownRates()
{
    static const QList<Decimal> rates = [] {
        QList<Decimal> list;
        for (long long thousandths : { 190, 70, 200, 100, 130, 81, 26, 38, 55, 21, 85, 160, 50, 210, 90, 220, 40, 230,
                 80, 60, 120, 170, 140, 30, 77, 25, 37, 240, 250, 270, 180, 150, 135 })
            list.append(Decimal::fromUnits(thousandths, 3));
        return list;
    }();
    return rates;
}

std::optional<Decimal> TaxLines::inferRate(const Decimal &net, const Decimal &tax)
{
    if (net <= Decimal(0))
        return std::nullopt;
    if (tax.isZero())
        return Decimal(0);
    const Decimal tolerance = std::max(dec(2, 2), dec(1, 3) * net);
    for (const Decimal &rate : knownRates()) {
        if ((cents(net * rate) - tax).abs() <= tolerance)
            return rate;
    }
    return std::nullopt;
}

QList<QList<int>> TaxLines::combinations(int count, int size)
{
    QList<QList<int>> result;
    if (size > count || size < 0)
        return result;
    QList<int> current;
    std::function<void(int)> extend = [&](int from) {
        if (current.size() == size) {
            result.append(current);
            return;
        }
        for (int index = from; index < count; ++index) {
            current.append(index);
            extend(index + 1);
            current.removeLast();
        }
    };
    extend(0);
    return result;
}

QList<PartialLine> TaxLines::uniquePartials(const QList<PartialLine> &partials)
{
    QList<PartialLine> sorted = partials;
    std::stable_sort(
        sorted.begin(), sorted.end(), [](const PartialLine &a, const PartialLine &b) { return a.score > b.score; });
    QList<PartialLine> kept;
    for (const PartialLine &p : sorted) {
        const bool seen = std::any_of(kept.begin(), kept.end(),
            [&](const PartialLine &k) { return k.rate == p.rate && k.tax == p.tax; });
        if (!seen)
            kept.append(p);
    }
    return kept;
}

Hypothesis TaxLines::bestHypothesis(const Decimal &gross, const HypothesisInput &input)
{
    Hypothesis best;
    completeLines(gross, input, best);
    partialLines(gross, input, best);
    lineWithMisreadNet(gross, input, best);
    netAndTaxAmounts(gross, input, best);
    netAtPrintedRate(gross, input, best);
    netEqualsTotal(gross, input, best);
    withoutTaxAmounts(gross, input, best);
    best.grossValue = gross;
    best.gross.reset();
    return best;
}

} // namespace Murello
