// Reading VAT lines from inclusive statements, from rows of amounts and rates, and from net and tax rows.
#include "Murello/TaxLineCandidates.h"

#include "Murello/AmountRules.h"
#include "Murello/Lexicon.h"
#include "Murello/TextFolding.h"

#include <QMap>

namespace Murello {

namespace {

Decimal tolerance(const Decimal &reference)
{
    return std::max(Decimal::fromUnits(2, 2), Decimal::fromUnits(1, 3) * reference.abs());
}

bool fits(const Decimal &x, const Decimal &y, const Decimal &reference)
{
    return (x - y).abs() <= tolerance(reference);
}

bool plausible(const Decimal &net, const Decimal &tax)
{
    return !net.isNegative() && !tax.isNegative() && tax <= Decimal::fromUnits(3, 1) * net + Decimal::fromUnits(1, 2);
}

bool isKnownRate(const Decimal &percent)
{
    return ValueParsers::knownTaxRates().contains(percent);
}

QList<ReceiptEvidence> boxesOf(const TextSegment &segment, TextRange range)
{
    return segment.textEvidence(range);
}

struct RowAmount
{
    Decimal value;
    QList<ReceiptEvidence> evidence;
    bool isBase = false;
};

struct NetPartial
{
    Decimal rate;
    Decimal net;
    QList<ReceiptEvidence> evidence;
};

struct MendedLine
{
    Decimal rate;
    Decimal net;
    Decimal tax;
};

// A row of tax, net and gross (in either order of the first two) that adds up but whose printed rate fits
// none of its amounts, read with one digit of the net misread and the same misread in the gross ("E 7,0%
// 0,36 6,11 6,47" with the 5s read as 6s): the net one digit apart whose tax at the printed rate is the row's
// tax to the cent, and whose sum with the tax is one digit apart from the gross read. None unless exactly
// one net does so.
std::optional<MendedLine> mendedRow(
    const QList<Decimal> &rates, const Decimal &a, const Decimal &b, const Decimal &gross)
{
    if (std::all_of(rates.cbegin(), rates.cend(), [](const Decimal &rate) { return rate.isZero(); }))
        return std::nullopt;
    std::optional<MendedLine> mended;
    int found = 0;
    const QList<Decimal> grossVariants = TaxLines::oneDigitApart(gross);
    const QSet<Decimal> grossRead(grossVariants.cbegin(), grossVariants.cend());
    for (const auto &[net, tax] : { std::pair { a, b }, std::pair { b, a } }) {
        if (tax.isZero())
            continue;
        const QList<Decimal> nets = TaxLines::oneDigitApart(net);
        for (const Decimal &rate : rates) {
            if (rate.isZero())
                continue;
            for (const Decimal &variant : nets) {
                if (TaxLines::cents(variant * rate) != tax || !grossRead.contains(variant + tax))
                    continue;
                mended = MendedLine { rate, variant, tax };
                ++found;
            }
        }
    }
    if (found != 1)
        return std::nullopt;
    return mended;
}

// A row of a VAT table with its one printed rate, a net and a tax that this rate does not make of the net,
// read with one digit of the tax misread ("19.00 % 40.98 1.79" for a tax of 7,79): the tax the rate makes of
// the larger amount, when it is one digit apart from the smaller. Less sure than a row read right, it explains
// a total only where the net and that tax add up to it.
std::optional<LineCandidate> mendedTax(const Decimal &rate, const RowAmount &first, const RowAmount &second, int score)
{
    if (rate.isZero() || first.value == second.value)
        return std::nullopt;
    const RowAmount &net = first.value > second.value ? first : second;
    const RowAmount &read = &net == &first ? second : first;
    const Decimal tax = TaxLines::cents(net.value * rate);
    if (tax.isZero() || !plausible(net.value, tax) || !TaxLines::oneDigitApart(read.value).contains(tax))
        return std::nullopt;
    return LineCandidate { rate, net.value, tax, score, net.evidence + read.evidence };
}

// A row of a VAT table with its one printed rate, a net and a gross that this rate does not make of the net, read
// with one digit of the gross misread ("19% 15,68 2 98 18,56" for a gross of 18,66, its tax unread): the tax the
// rate makes of the smaller amount, when the two add up to an amount one digit apart from the larger. As sure as a
// tax mended so.
std::optional<LineCandidate> mendedGross(
    const Decimal &rate, const RowAmount &first, const RowAmount &second, int score)
{
    if (rate.isZero() || first.value == second.value)
        return std::nullopt;
    const RowAmount &net = first.value < second.value ? first : second;
    const RowAmount &read = &net == &first ? second : first;
    const Decimal tax = TaxLines::cents(net.value * rate);
    if (tax.isZero() || !plausible(net.value, tax) || !TaxLines::oneDigitApart(read.value).contains(net.value + tax))
        return std::nullopt;
    return LineCandidate { rate, net.value, tax, score, net.evidence + read.evidence };
}

// Totals stated as including one rate ("Gesamt 119,00 EUR inkl. 19 % MwSt"), summed per rate.
void inclusiveTotals(const ReceiptPage &page, QList<LineCandidate> &lines)
{
    QMap<Decimal, std::pair<Decimal, QList<ReceiptEvidence>>> byRate;
    for (const TextSegment &segment : page.layout().segments) {
        if (page.recipientSegments().contains(segment.id))
            continue;
        const auto inclusive = Lexicon::regex(Pattern::inclusiveWord).firstMatch(segment.folded);
        if (!inclusive || !Lexicon::regex(Pattern::taxWord).isMatchedIn(segment.folded))
            continue;
        const SegmentValues &values = page.values()[segment.id];
        QList<Decimal> rates;
        for (const PercentToken &percent : values.percents) {
            if (isKnownRate(percent.value) && percent.value > Decimal(0))
                rates.append(percent.value);
        }
        QList<AmountToken> amounts;
        for (const AmountToken &token : values.amounts) {
            if (!token.isWhole && token.value > Decimal(0))
                amounts.append(token);
        }
        if (rates.size() != 1 || amounts.size() != 1)
            continue;
        // The amount must stand before the inclusive word, not after it ("inkl. 19 % MwSt 119,00").
        if (fold(segment.text.left(amounts[0].range.location)).size() > inclusive->range().location)
            continue;
        auto &[gross, evidence] = byRate[rates[0] / Decimal(100)];
        gross += amounts[0].value;
        evidence += segment.textEvidence(amounts[0].range);
    }
    for (auto it = byRate.begin(); it != byRate.end(); ++it) {
        const Decimal net = TaxLines::cents(it.value().first / (Decimal(1) + it.key()));
        lines.append({ it.key(), net, it.value().first - net, TaxLineWeight::inclusiveTotal, it.value().second });
    }
}

std::optional<LineCandidate> countryRateLine(
    const QSet<Decimal> &countryRates, const RowAmount &first, const RowAmount &second, int score)
{
    std::optional<LineCandidate> found;
    for (const auto &[net, tax] : { std::pair { &first, &second }, std::pair { &second, &first } }) {
        for (const Decimal &percent : countryRates) {
            const Decimal rate = percent / Decimal(100);
            if (rate.isZero() || !plausible(net->value, tax->value)
                || !fits(tax->value, TaxLines::cents(net->value * rate), net->value))
                continue;
            if (found)
                return std::nullopt;
            found = LineCandidate { rate, net->value, tax->value, score, net->evidence + tax->evidence };
        }
    }
    return found;
}

// Whether a row stands in a VAT table: right under its head, a row without amounts that names the tax and the
// net ("MwSt Netto MwSt Umsatz"), with at most one row of amounts between.
bool isUnderTaxTableHead(const ReceiptPage &page, qsizetype rowIndex)
{
    const TextLayout &layout = page.layout();
    for (qsizetype up = rowIndex - 1; up >= 0 && up >= rowIndex - 2; --up) {
        if (layout.rows[up].page != layout.rows[rowIndex].page)
            return false;
        QString text;
        bool amounts = false;
        for (const TextSegment &segment : layout.segmentsInRow(up)) {
            text += segment.folded + u' ';
            amounts = amounts || !page.values().value(segment.id).amounts.isEmpty();
        }
        if (!amounts)
            return Lexicon::regex(Pattern::taxWord).isMatchedIn(text)
                && Lexicon::regex(Pattern::netTotalLabel).isMatchedIn(text);
    }
    return false;
}

// A row's amounts (the negative ones of a refund's row), its known rates and its folded words, as the VAT lines
// are read from them, and the score its lines start from.
struct TaxRow
{
    qsizetype index = 0;
    QList<RowAmount> amounts;
    QList<Decimal> rates;
    // A percentage the country has no rate of stands in the row.
    bool strayPercent = false;
    QString text;
    // The row names the tax, and no tax identifier.
    bool taxOK = false;
    int score = 0;
};

// The row read for its VAT lines; none when it holds no amounts.
std::optional<TaxRow> taxRow(const ReceiptPage &page, qsizetype rowIndex, const QSet<Decimal> &countryRates)
{
    QList<RowAmount> amounts;
    QList<RowAmount> negatives;
    QList<Decimal> rates;
    bool strayPercent = false;
    QString rowText;
    for (const TextSegment &u : page.layout().segmentsInRow(rowIndex)) {
        if (page.recipientSegments().contains(u.id))
            continue;
        rowText += u.folded + u' ';
        const SegmentValues &values = page.values()[u.id];
        for (qsizetype i = 0; i < values.amounts.size(); ++i) {
            const AmountToken &t = values.amounts[i];
            if (t.isWhole)
                continue;
            (t.value.isNegative() ? negatives : amounts)
                .append({ t.value.abs(), boxesOf(u, t.range), isBaseAmount(u, values.amounts, i) });
        }
        for (const PercentToken &percent : values.percents) {
            const Decimal rate = percent.value / Decimal(100);
            if (isKnownRate(percent.value) && !rates.contains(rate))
                rates.append(rate);
            strayPercent = strayPercent || !countryRates.contains(percent.value);
        }
    }
    // A refund prints its VAT line with every amount negative ("MwSt 16% Netto -17,23 MwSt -2,76"): the line
    // of its sizes, as the refund's total is read by its size. A negative amount among others is a discount.
    if (amounts.isEmpty() && negatives.size() >= 2)
        amounts = negatives;
    if (amounts.isEmpty())
        return std::nullopt;
    const qsizetype n = amounts.size();
    const bool taxOK = Lexicon::regex(Pattern::taxWord).isMatchedIn(rowText)
        && !Lexicon::regex(Pattern::taxIdentifierContext).isMatchedIn(rowText);
    const int base = TaxLineWeight::row
        + (Lexicon::regex(Pattern::totalRowWord).isMatchedIn(rowText) ? TaxLineWeight::namesATotal : 0)
        + (taxOK ? 0 : TaxLineWeight::namesNoTax) + (n < TaxLineWeight::fewAmountsBelow ? TaxLineWeight::fewAmounts : 0);
    const int score = rates.isEmpty() ? base + TaxLineWeight::noPrintedRate : base;
    TaxRow row;
    row.index = rowIndex;
    row.amounts = std::move(amounts);
    row.rates = std::move(rates);
    row.strayPercent = strayPercent;
    row.taxOK = taxOK;
    row.score = score;
    row.text = std::move(rowText);
    return row;
}

// Lines from pairs of the row's amounts at each rate it prints, and the partial lines of a tax or a net beside
// its rate alone.
void ratedPairLines(const ReceiptPage &page, const TaxRow &row, QList<LineCandidate> &lines,
    QList<PartialLine> &partials, QList<NetPartial> &netPartials)
{
    const qsizetype n = row.amounts.size();
    const Decimal one(1);
    for (const Decimal &r : row.rates) {
        for (qsizetype k = 0; k < n; ++k) {
            for (qsizetype l = k + 1; l < n; ++l) {
                const Decimal a = row.amounts[k].value, b = row.amounts[l].value;
                const QList<ReceiptEvidence> evidence = row.amounts[k].evidence + row.amounts[l].evidence;
                // Of the readings of the pair that fit, the one that fits to the cent rather than within
                // the tolerance: a tax before its gross ("0,36 5,47") also fits as the tax of the gross
                // taken for a net, two cents off. At a low rate the tax of an amount and the tax it holds
                // may come to the same cent ("2.5% 13.75 0.34"): both readings are kept, and the total
                // tells them apart.
                std::optional<LineCandidate> line;
                std::optional<LineCandidate> alike;
                Decimal off;
                const auto consider = [&](const Decimal &read, const Decimal &expected, const Decimal &reference,
                                          LineCandidate candidate) {
                    // A rate above zero leaves no tax of nothing.
                    if (!r.isZero() && candidate.tax.isZero())
                        return;
                    const Decimal deviation = (read - expected).abs();
                    if (deviation > tolerance(reference))
                        return;
                    if (line && deviation == off && candidate.net != line->net && !alike) {
                        alike = candidate;
                    } else if (!line || deviation < off) {
                        line = candidate;
                        alike.reset();
                        off = deviation;
                    }
                };
                consider(b, TaxLines::cents(a * r), a, { r, a, b, row.score + TaxLineWeight::netAndTax, evidence });
                consider(a, TaxLines::cents(b * r), b, { r, b, a, row.score + TaxLineWeight::netAndTax, evidence });
                if (r > Decimal(0)) {
                    consider(b, TaxLines::cents(a * (one + r)), a, { r, a, b - a, row.score + TaxLineWeight::derivedPart, evidence });
                    consider(b, TaxLines::cents(a * r / (one + r)), a, { r, a - b, b, row.score + TaxLineWeight::derivedPart, evidence });
                    // A tax before its gross, as tables print them after a net that was misread ("7% 6,87
                    // 0,62 9,49" for a net of 8,87): the two that agree give the net.
                    consider(a, TaxLines::cents(b * r / (one + r)), b, { r, b - a, a, row.score + TaxLineWeight::derivedPart, evidence });
                }
                // A tax a cent off beside the gross its net gives at the rate to the cent, which the two
                // do not add up to, was misread ("19 % 1,76 9,22 10,97" for 1,75): the net and the
                // gross agree and give the line.
                const auto grossDisowns = [&](const LineCandidate &candidate) {
                    if (off.isZero())
                        return false;
                    const Decimal gross = TaxLines::cents(candidate.net * (one + r));
                    for (qsizetype m = 0; m < n; ++m) {
                        if (m != k && m != l && row.amounts[m].value == gross)
                            return candidate.net + candidate.tax != gross;
                    }
                    return false;
                };
                if (line && !grossDisowns(*line) && plausible(line->net, line->tax))
                    lines.append(*line);
                if (line && alike && !grossDisowns(*alike) && plausible(alike->net, alike->tax))
                    lines.append(*alike);
                if (!line && n == 2 && row.rates.size() == 1 && (row.taxOK || isUnderTaxTableHead(page, row.index))) {
                    if (const std::optional<LineCandidate> mended = mendedTax(r, row.amounts[k], row.amounts[l], row.score + TaxLineWeight::mendedDigit))
                        lines.append(*mended);
                    if (const std::optional<LineCandidate> mended
                        = mendedGross(r, row.amounts[k], row.amounts[l], row.score + TaxLineWeight::mendedDigit))
                        lines.append(*mended);
                }
            }
        }
        QList<RowAmount> notBase;
        for (const RowAmount &amount : row.amounts) {
            if (!amount.isBase)
                notBase.append(amount);
        }
        if (row.taxOK
            && (notBase.size() == 1
                || (notBase.size() == 2 && (notBase[0].value == notBase[1].value || r.isZero())))) {
            partials.append({ r, notBase[0].value, row.score + TaxLineWeight::taxAlone, notBase[0].evidence });
        }
        if (!row.taxOK && n == 1 && Lexicon::regex(Pattern::netTotalLabel).isMatchedIn(row.text))
            netPartials.append({ r, row.amounts[0].value, row.amounts[0].evidence });
    }
}

// Lines from three row.amounts side by side that add up: a net, its tax and the gross (or the tax first).
void summedRowLines(const TaxRow &row, const QSet<Decimal> &countryRates, QList<LineCandidate> &lines)
{
    const qsizetype n = row.amounts.size();
    const Decimal one(1);
    for (qsizetype y = 0; y + 2 < n; ++y) {
        const Decimal a = row.amounts[y].value, b = row.amounts[y + 1].value, c = row.amounts[y + 2].value;
        if ((a + b - c).abs() > Decimal::fromUnits(1, 2))
            continue;
        std::optional<Decimal> rate;
        for (const Decimal &r : row.rates) {
            if (fits(b, TaxLines::cents(a * r), a)) {
                rate = r;
                break;
            }
        }
        // A row whose printed rate fits none of its row.amounts was misread somewhere: a rate the row.amounts
        // suggest stands against the printed one only as a rate of the country ("E 7,0% 0,36 6,11 6,47"
        // with the 5s read as 6s suggests 5.5 %, which no German till prints).
        const auto againstPrinted = [&](const std::optional<Decimal> &inferred) {
            return inferred && !row.rates.isEmpty() && !row.rates.contains(*inferred)
                && !countryRates.contains(*inferred * Decimal(100));
        };
        if (!rate)
            rate = TaxLines::inferRate(a, b);
        if (againstPrinted(rate))
            rate.reset();
        // Of a row a cent off its sum, the tax is the one misread where the net gives the gross at the rate
        // to the cent ("1,76 9,22 10,97" at 19 % for a tax of 1,75).
        const auto taxOf = [&c, &one](const Decimal &net, const Decimal &tax, const Decimal &rate) {
            return TaxLines::cents(net * (one + rate)) == c ? c - net : tax;
        };
        if (rate && plausible(a, b)) {
            lines.append({ *rate, a, taxOf(a, b, *rate), row.score + TaxLineWeight::netAndTax,
                row.amounts[y].evidence + row.amounts[y + 1].evidence + row.amounts[y + 2].evidence });
            continue;
        }
        // Some tills print the tax before the net ("MwSt + Netto = Brutto"); a rate code misread (7 % as
        // "74") leaves such a row without a stated rate, so the rate comes from the two row.amounts.
        const std::optional<Decimal> reversed = TaxLines::inferRate(b, a);
        if (reversed && !reversed->isZero() && !againstPrinted(reversed) && plausible(b, a)) {
            lines.append({ *reversed, b, taxOf(b, a, *reversed), row.score + TaxLineWeight::netAndTax,
                row.amounts[y + 1].evidence + row.amounts[y].evidence + row.amounts[y + 2].evidence });
            continue;
        }
        // Less sure than a row read right: it explains a total only where another amount agrees.
        if (const std::optional<MendedLine> mended = mendedRow(row.rates, a, b, c);
            mended && plausible(mended->net, mended->tax)) {
            lines.append({ mended->rate, mended->net, mended->tax, row.score + TaxLineWeight::mendedDigit,
                row.amounts[y].evidence + row.amounts[y + 1].evidence + row.amounts[y + 2].evidence });
        }
    }
}

// Lines from a row of two row.amounts whose rate was misread or not printed: the rate comes from the country's row.rates
// or from the row.amounts themselves.
void unratedRowLines(
    const ReceiptPage &page, const TaxRow &row, const QSet<Decimal> &countryRates, QList<LineCandidate> &lines)
{
    const qsizetype n = row.amounts.size();
    const Decimal one(1);
    // A rate the country does not have is a misread one ("1%" for 7 %): the rate of the country that
    // makes one of the row's two row.amounts the other's tax is the printed one, when only one does.
    if (row.rates.isEmpty() && row.strayPercent && n == 2) {
        if (const std::optional<LineCandidate> line
            = countryRateLine(countryRates, row.amounts[0], row.amounts[1], row.score + TaxLineWeight::derivedPart))
            lines.append(*line);
    }

    if (row.rates.isEmpty() && row.taxOK && n == 2) {
        const std::optional<Decimal> rate = TaxLines::inferRate(row.amounts[0].value, row.amounts[1].value);
        if (rate && plausible(row.amounts[0].value, row.amounts[1].value)) {
            lines.append({ *rate, row.amounts[0].value, row.amounts[1].value, row.score + TaxLineWeight::derivedPart,
                row.amounts[0].evidence + row.amounts[1].evidence });
        }
    }

    // A row of a VAT table whose rate and tax came out unreadable ("BO 9,49 0 66 10,15" for "B 7% 9,49 0,66
    // 10,15"): its net and its gross, when the country has one rate alone that makes the gross of the net.
    if (row.rates.isEmpty() && !row.taxOK && n == 2 && isUnderTaxTableHead(page, row.index)) {
        const RowAmount &net = row.amounts[0].value < row.amounts[1].value ? row.amounts[0] : row.amounts[1];
        const RowAmount &gross = &net == &row.amounts[0] ? row.amounts[1] : row.amounts[0];
        std::optional<Decimal> found;
        int matching = 0;
        for (const Decimal &percent : countryRates) {
            const Decimal rate = percent / Decimal(100);
            if (!rate.isZero() && fits(gross.value, TaxLines::cents(net.value * (one + rate)), net.value)) {
                found = rate;
                ++matching;
            }
        }
        if (matching == 1 && plausible(net.value, gross.value - net.value))
            lines.append({ *found, net.value, gross.value - net.value, row.score + TaxLineWeight::derivedPart, net.evidence + gross.evidence });
    }

    // A row of the tax and its net whose rate and tax word were both misread ("1: Th = 3,26 Netto: 46,64"
    // for "1: 7% = 3,26 Netto: 46,64"): the net is the larger amount, and the rate is the one that makes
    // the smaller its tax.
    if (row.rates.isEmpty() && !row.taxOK && n == 2 && Lexicon::regex(Pattern::netTotalLabel).isMatchedIn(row.text)) {
        const RowAmount &net = row.amounts[0].value < row.amounts[1].value ? row.amounts[1] : row.amounts[0];
        const RowAmount &tax = &net == &row.amounts[0] ? row.amounts[1] : row.amounts[0];
        const std::optional<Decimal> rate = TaxLines::inferRate(net.value, tax.value);
        if (rate && !rate->isZero() && plausible(net.value, tax.value))
            lines.append({ *rate, net.value, tax.value, row.score + TaxLineWeight::derivedPart, net.evidence + tax.evidence });
    }
}

void rowLines(const ReceiptPage &page, QList<LineCandidate> &lines, QList<PartialLine> &partials,
    QList<NetPartial> &netPartials)
{
    const QSet<Decimal> &countryRates = ValueParsers::taxRatesOf(page.context().countryCode);
    for (qsizetype rowIndex = 0; rowIndex < page.layout().rows.size(); ++rowIndex) {
        const std::optional<TaxRow> row = taxRow(page, rowIndex, countryRates);
        if (!row)
            continue;
        ratedPairLines(page, *row, lines, partials, netPartials);
        summedRowLines(*row, countryRates, lines);
        unratedRowLines(page, *row, countryRates, lines);
    }
}

} // namespace

bool isBaseAmount(const TextSegment &segment, const QList<AmountToken> &amounts, qsizetype index)
{
    const qsizetype start = index <= 0 ? 0 : amounts[index - 1].range.end();
    const QString before = fold(segment.text.mid(start, std::max<qsizetype>(0, amounts[index].range.location - start)));
    return hasLetter(before) && Lexicon::regex(Pattern::baseAmountSuffix).isMatchedIn(before.trimmed());
}

TaxLineCandidates TaxLineCandidates::read(const ReceiptPage &page)
{
    TaxLineCandidates result;
    QList<LineCandidate> lines;
    QList<NetPartial> netPartials;
    inclusiveTotals(page, lines);
    rowLines(page, lines, result.partials, netPartials);
    for (const NetPartial &p : netPartials) {
        for (const PartialLine &q : result.partials) {
            if (p.rate == q.rate && fits(q.tax, TaxLines::cents(p.net * p.rate), p.net))
                lines.append({ p.rate, p.net, q.tax, q.score + TaxLineWeight::netJoinsTax, p.evidence + q.evidence });
        }
    }
    std::stable_sort(
        lines.begin(), lines.end(), [](const LineCandidate &a, const LineCandidate &b) { return a.score > b.score; });
    for (const LineCandidate &line : lines) {
        const bool seen = std::any_of(result.lines.begin(), result.lines.end(), [&](const LineCandidate &kept) {
            return kept.rate == line.rate && kept.net == line.net && kept.tax == line.tax;
        });
        if (!seen)
            result.lines.append(line);
    }
    return result;
}

} // namespace Murello
