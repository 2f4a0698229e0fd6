// Choosing the gross total of a document among its labelled totals, VAT-table rows and payment codes, each
// explained by its best VAT lines.
#include "Murello/Lexicon.h"
#include "Murello/MurelloRegex.h"
#include "Murello/AmountAnalyzer.h"
#include "Murello/AmountRules.h"
#include "Murello/TaxLineCandidates.h"

#include <QMap>

#include <tuple>

namespace Murello {

namespace {

// Where an option for the gross was found.
enum class GrossSource {
    // A total's label outside the VAT table: what the paper says is due.
    labelled,
    // The last amount of a VAT-table row whose net and tax add up to it.
    taxTableRow,
    paymentCode,
    // Worked out rather than read: the amounts that make it up agree with it by its making alone.
    workedOut,
    // An amount no label names a total.
    unlabelled,
};

struct GrossOption
{
    std::optional<AmountCandidate> candidate;
    Decimal value;
    int score = 0;
    std::optional<QString> currency;
    GrossSource source = GrossSource::labelled;
};

struct GrossEvaluation
{
    Hypothesis hypothesis;
    std::optional<QString> currency;
    int optionScore = 0;
    GrossSource source = GrossSource::labelled;
    // It would overrule a labelled total: weighed for what its VAT lines explain, never chosen.
    bool overrules = false;
};

// One amount on the page: its segment and where its token starts.
std::pair<int64_t, qsizetype> candidateKey(const AmountCandidate &candidate)
{
    return { candidate.segment.id, candidate.token.range.location };
}

std::optional<double> amountConfidence(int optionScore, bool consistent)
{
    if (optionScore > GrossWeight::sureOption)
        return consistent ? AmountConfidence::sureConsistent : AmountConfidence::sure;
    if (optionScore >= GrossWeight::fairOption)
        return consistent ? AmountConfidence::fairConsistent : AmountConfidence::fair;
    return consistent ? std::optional<double>(AmountConfidence::weakConsistent) : std::nullopt;
}

// What the page prints of the payment outside one row (the total's own): the amounts of card payments, the cash
// handed over and the change given back.
struct PaymentLines
{
    QList<Decimal> cards;
    QList<Decimal> cash;
    QList<Decimal> change;
};

PaymentLines paymentLines(
    const AmountAnalyzer &analyzer, const QList<AmountCandidate> &candidates, std::optional<int64_t> skippedRow)
{
    static const MurelloRegex changeWord { u"ruckgeld|wechselgeld|zuruck(?![\\p{L}])"_qs };
    PaymentLines lines;
    for (const AmountCandidate &candidate : candidates) {
        if (candidate.segment.row == skippedRow || candidate.token.isWhole)
            continue;
        const QString text = candidate.label.isEmpty()
            ? analyzer.page().layout().foldedRowText(candidate.segment.row)
            : candidate.label;
        // Some tills print the change given back as a negative amount ("Rückgeld -2,84").
        if (changeWord.isMatchedIn(text))
            lines.change.append(candidate.value.abs());
        else if (candidate.value.isNegative())
            continue;
        else if (Lexicon::regex(Pattern::cardPaymentWord).isMatchedIn(text))
            lines.cards.append(candidate.value);
        else if (Lexicon::regex(Pattern::cashPaymentWord).isMatchedIn(text))
            lines.cash.append(candidate.value);
    }
    return lines;
}

// Whether the cash handed over pays the total: alone, or less one of the changes given back.
bool cashPays(const PaymentLines &lines, const Decimal &value)
{
    return std::any_of(lines.cash.cbegin(), lines.cash.cend(), [&](const Decimal &given) {
        return given == value
            || std::any_of(lines.change.cbegin(), lines.change.cend(), [&](const Decimal &back) { return given - back == value; });
    });
}

// The totals the gross may be, with the nets and taxes that may explain them.
struct GrossOptions
{
    QList<GrossOption> options;
    TaxLines::HypothesisInput input;
    // The amounts a VAT-table row already placed.
    QSet<std::pair<int64_t, qsizetype>> used;
    // What the page prints of the payment.
    PaymentLines payments;
};

const MurelloRegex &totalWord()
{
    static const MurelloRegex word { u"(?<![\\p{L}])(?:total|gesamt|summe)(?![\\p{L}])"_qs };
    return word;
}

// The row that sums up a VAT table ("MwSt Total", "Summe MwSt"): its tax word labels every amount of it a
// tax, although it prints the net, the tax and the total side by side.
bool isTaxTotalRow(const AmountCandidate &last)
{
    return last.role.kind == AmountRole::Kind::tax && totalWord().isMatchedIn(last.label);
}

// The same row with its tax word misread ("Hudt Total 1,64 0,31 1,95"): a total word in its label but no
// rate in it, and its net and tax those of another row of the table, or the sums of two or three of the
// table's lines of different rates.
bool isTableSumRow(const AmountAnalyzer &analyzer, const QList<AmountCandidate> &candidates,
    const AmountCandidate &net, const AmountCandidate &tax, const AmountCandidate &last, const QList<LineCandidate> &lines)
{
    if (last.role.kind != AmountRole::Kind::other || !totalWord().isMatchedIn(last.label))
        return false;
    for (const TextSegment &segment : analyzer.page().layout().segmentsInRow(last.segment.row)) {
        if (!analyzer.page().values().value(segment.id).percents.isEmpty())
            return false;
    }
    const auto inRow = [&candidates](int64_t row, const Decimal &value) {
        return std::any_of(candidates.cbegin(), candidates.cend(),
            [&](const AmountCandidate &c) { return c.segment.row == row && c.value == value; });
    };
    const bool repeatsARow = std::any_of(lines.cbegin(), lines.cend(), [&](const LineCandidate &line) {
        return line.net == net.value && line.tax == tax.value;
    }) && std::any_of(candidates.cbegin(), candidates.cend(), [&](const AmountCandidate &c) {
        return c.segment.row != last.segment.row && c.value == net.value && inRow(c.segment.row, tax.value);
    });
    if (repeatsARow)
        return true;
    const QList<LineCandidate> best = lines.mid(0, 12);
    for (int k = 2; k <= 3; ++k) {
        for (const QList<int> &indices : TaxLines::combinations(int(best.size()), k)) {
            Decimal nets;
            Decimal taxes;
            QList<Decimal> rates;
            for (const int index : indices) {
                nets += best[index].net;
                taxes += best[index].tax;
                if (!rates.contains(best[index].rate))
                    rates.append(best[index].rate);
            }
            if (rates.size() == k && nets == net.value && taxes == tax.value)
                return true;
        }
    }
    return false;
}

// A VAT-table row ending in its total: net, tax, gross side by side. Where the table holds lines of several
// rates, the row of one of them ends in that rate's gross ("A 7% Netto 1,11 MwSt 0,08 Brutto 1,19"), not in
// the total: its net and tax still count, its gross is no total.
void addTaxTableRows(const AmountAnalyzer &analyzer, const QList<AmountCandidate> &candidates,
    const std::optional<QString> &documentCurrency, GrossOptions &found)
{
    QList<Decimal> rates;
    for (const LineCandidate &line : found.input.lines) {
        if (!rates.contains(line.rate))
            rates.append(line.rate);
    }
    const auto holdsRate = [&analyzer](const TextSegment &segment) {
        return !analyzer.page().values().value(segment.id).percents.isEmpty();
    };
    QMap<int64_t, QList<AmountCandidate>> byRow;
    for (const AmountCandidate &candidate : candidates)
        byRow[candidate.segment.row].append(candidate);
    for (QList<AmountCandidate> &items : byRow) {
        std::stable_sort(items.begin(), items.end(), [](const AmountCandidate &a, const AmountCandidate &b) {
            return a.segment.box.minX() != b.segment.box.minX() ? a.segment.box.minX() < b.segment.box.minX()
                                                                : a.token.range.location < b.token.range.location;
        });
        if (items.size() < 3)
            continue;
        const AmountCandidate &a = items[items.size() - 3], &b = items[items.size() - 2], &c = items.last();
        if (c.role.kind != AmountRole::Kind::gross && !isTaxTotalRow(c) && !isTableSumRow(analyzer, candidates, a, b, c, found.input.lines))
            continue;
        if ((a.value + b.value - c.value).abs() > Decimal::fromUnits(2, 2)
            || b.value.abs() > Decimal::fromUnits(3, 1) * a.value.abs())
            continue;
        const QList<TextSegment> row = analyzer.page().layout().segmentsInRow(c.segment.row);
        const bool oneRateOfSeveral = rates.size() >= 2 && std::any_of(row.cbegin(), row.cend(), holdsRate);
        if (!oneRateOfSeveral)
            found.options.append(
                { c, c.value.abs(), c.role.strength == 2 ? GrossWeight::taxTableTotalStrong : GrossWeight::taxTableTotal,
                    analyzer.currency(c, documentCurrency), GrossSource::taxTableRow });
        found.input.nets.append(a);
        found.input.taxes.append(b);
        found.used << candidateKey(a) << candidateKey(b) << candidateKey(c);
    }
}

// Every other labelled net, tax and total, and the amounts of payment codes.
void addLabelledAmounts(const AmountAnalyzer &analyzer, const QList<AmountCandidate> &candidates,
    const std::optional<QString> &documentCurrency, GrossOptions &found)
{
    for (const AmountCandidate &candidate : candidates) {
        if (found.used.contains(candidateKey(candidate)))
            continue;
        switch (candidate.role.kind) {
        case AmountRole::Kind::net:
            found.input.nets.append(candidate);
            break;
        case AmountRole::Kind::tax:
            found.input.taxes.append(candidate);
            break;
        case AmountRole::Kind::gross: {
            // A whole number beside an amount in cents under the same total label is a scrap or a count
            // ("SUMME EUR 7 28,81"), not the total.
            const bool besideCents = candidate.token.isWhole
                && std::any_of(candidates.cbegin(), candidates.cend(), [&candidate](const AmountCandidate &other) {
                       return other.segment.row == candidate.segment.row && !other.token.isWhole
                           && other.role == candidate.role;
                   });
            if (!besideCents)
                found.options.append({ candidate, candidate.value.abs(),
                    candidate.role.strength == 2 ? GrossWeight::labelledTotalStrong : GrossWeight::labelledTotal,
                    analyzer.currency(candidate, documentCurrency), GrossSource::labelled });
            break;
        }
        case AmountRole::Kind::other:
            break;
        }
    }
    for (const ReceiptPaymentCode &code : analyzer.page().codes()) {
        if (code.amount && *code.amount > Decimal(0))
            found.options.append(
                { std::nullopt, *code.amount, GrossWeight::paymentCode, code.currencyCode, GrossSource::paymentCode });
    }
}

// Last resort when nothing is labelled a total: the largest amount printed with a currency.
void addLargestAmount(const AmountAnalyzer &analyzer, const QList<AmountCandidate> &candidates,
    const std::optional<QString> &documentCurrency, GrossOptions &found)
{
    const AmountCandidate *largest = nullptr;
    for (const AmountCandidate &candidate : candidates) {
        if (!candidate.currency || candidate.role.kind == AmountRole::Kind::net
            || candidate.role.kind == AmountRole::Kind::tax)
            continue;
        if (!largest || candidate.value.abs() > largest->value.abs())
            largest = &candidate;
    }
    if (largest)
        found.options.append(
            { *largest, largest->value.abs(), GrossWeight::unlabelled, analyzer.currency(*largest, documentCurrency),
                GrossSource::unlabelled });
}

// An item's line ends in the code of its rate after its amount ("Zeitung 1,90 B", "Briefmarken 4,80 *"); a payment
// does not, and a total's label outweighs a mark read after its amount ("SUMME EUR 36,20 à").
bool endsInItemCode(const AmountAnalyzer &analyzer, const AmountCandidate &candidate)
{
    static const MurelloRegex itemCode { u"^\\s*(?:[a-d]|[1-4]|\\*)\\s*$"_qs };
    QString after;
    QString last;
    bool past = false;
    for (const TextSegment &segment : analyzer.page().layout().segmentsInRow(candidate.segment.row)) {
        last = segment.text;
        if (segment.id == candidate.segment.id) {
            const TextRange range = candidate.token.range;
            after = segment.folded.mid(range.location + range.length);
            past = true;
        } else if (past) {
            after += u' ' + segment.folded;
        }
    }
    // As printed, a code is a capital or a digit: a mark read after a total is mostly a small letter.
    const QString printed = last.trimmed();
    const QChar code = printed.isEmpty() ? QChar() : printed.back();
    return past && itemCode.isMatchedIn(after) && (code.isUpper() || code.isDigit() || code == u'*');
}

// When no total agrees with the VAT table: the printed amounts outside the table that all of its rates' lines
// add up to, weighed as the last resort is. A till receipt's total line is often the one misread ("laT 36,20"
// or nothing legible at all), while the table, read cleanly, tells which of the amounts is the total. Without
// a table, the tax stated of each rate ("inkl. 19% MwSt 0,72 EUR") tells it the same way: a parking ticket
// labels its amount "Parkentgelt", and the cash handed over is the largest amount on it.
void addTableTotals(const QList<AmountCandidate> &candidates, const std::optional<QString> &documentCurrency,
    const AmountAnalyzer &analyzer, GrossOptions &found)
{
    QList<Decimal> rates;
    // The amounts the table's lines were read from: a row whose rate came out unreadable ("B UE 9,49 0 66
    // 10,15") is still the table's.
    QSet<ReceiptEvidence> inTable;
    const auto take = [&rates, &inTable](const Decimal &rate, const QList<ReceiptEvidence> &evidence) {
        if (!rates.contains(rate))
            rates.append(rate);
        for (const ReceiptEvidence &part : evidence)
            inTable.insert(part);
    };
    for (const LineCandidate &line : found.input.lines)
        take(line.rate, line.evidence);
    if (found.input.lines.isEmpty()) {
        for (const PartialLine &partial : found.input.partials)
            take(partial.rate, partial.evidence);
    }
    if (rates.isEmpty())
        return;
    QList<Decimal> tried;
    for (const GrossOption &option : found.options)
        tried.append(option.value);
    for (const AmountCandidate &candidate : candidates) {
        const bool fromTable = std::any_of(candidate.evidence.cbegin(), candidate.evidence.cend(),
            [&inTable](const ReceiptEvidence &evidence) { return inTable.contains(evidence); });
        if (fromTable || found.used.contains(candidateKey(candidate)) || candidate.role.kind == AmountRole::Kind::net
            || candidate.role.kind == AmountRole::Kind::tax || !(candidate.value > Decimal(0)))
            continue;
        // A rate's own row of the table (its gross column) adds up to itself; the total is printed elsewhere.
        const SegmentValues &values = analyzer.page().values().value(candidate.segment.id);
        qsizetype amountsInRow = 0;
        bool rateInRow = false;
        for (const TextSegment &segment : analyzer.page().layout().segmentsInRow(candidate.segment.row)) {
            amountsInRow += analyzer.page().values().value(segment.id).amounts.size();
            rateInRow = rateInRow || !analyzer.page().values().value(segment.id).percents.isEmpty();
        }
        if (rateInRow || amountsInRow >= 3 || !values.percents.isEmpty()
            || (candidate.role.kind != AmountRole::Kind::gross && endsInItemCode(analyzer, candidate)))
            continue;
        if (tried.contains(candidate.value))
            continue;
        tried.append(candidate.value);
        const Hypothesis hypothesis = TaxLines::bestHypothesis(candidate.value, found.input);
        // Every rate of the table counts into the total.
        const bool everyRate = std::all_of(rates.cbegin(), rates.cend(), [&hypothesis](const Decimal &rate) {
            return std::any_of(hypothesis.lines.cbegin(), hypothesis.lines.cend(),
                [&rate](const LineCandidate &line) { return line.rate == rate; });
        });
        if (hypothesis.consistent && !hypothesis.derived && everyRate)
            found.options.append(
                { candidate, candidate.value, GrossWeight::unlabelled, analyzer.currency(candidate, documentCurrency),
                    GrossSource::unlabelled });
    }
}

// When no total is legible anywhere: what the VAT table adds up to, one line of it for each rate. The line of
// the total, printed large on a till receipt, is the one most often misread ("SUMME 4:33"), while the table
// below it reads cleanly. A rate read with two different lines leaves the sum open, as does a rate known only
// from its tax; and since no printed total confirms the sum, it is never shown as consistent.
// The VAT table's lines, one for each rate, with what they add up to; none when a rate is read with two
// different lines.
std::optional<std::pair<QList<LineCandidate>, Decimal>> oneLinePerRate(const QList<LineCandidate> &lines)
{
    QList<LineCandidate> perRate;
    Decimal sum;
    for (const LineCandidate &line : lines) {
        const auto same = std::find_if(perRate.cbegin(), perRate.cend(),
            [&line](const LineCandidate &held) { return held.rate == line.rate; });
        if (same == perRate.cend()) {
            perRate.append(line);
            sum += line.net + line.tax;
        } else if (same->net != line.net || same->tax != line.tax) {
            return std::nullopt;
        }
    }
    return std::pair { perRate, sum };
}

void addTableSum(const std::optional<QString> &documentCurrency, GrossOptions &found)
{
    const std::optional<std::pair<QList<LineCandidate>, Decimal>> table = oneLinePerRate(found.input.lines);
    if (!table)
        return;
    const QList<LineCandidate> &perRate = table->first;
    const bool partialRateApart = std::any_of(found.input.partials.cbegin(), found.input.partials.cend(),
        [&perRate](const PartialLine &partial) {
            return std::none_of(perRate.cbegin(), perRate.cend(),
                [&partial](const LineCandidate &line) { return line.rate == partial.rate; });
        });
    if (perRate.isEmpty() || perRate.size() > 3 || partialRateApart)
        return;
    if (table->second > Decimal(0))
        found.options.append(
            { std::nullopt, table->second, GrossWeight::workedOut, documentCurrency, GrossSource::workedOut });
}

// A total whose amount lost the last digit of its cents ("Summe EUR 3,6", printed at the edge of the roll or
// faint there): the items' amounts printed above it in its column, when they add up to an amount that begins
// with what is left of it. The nearest rows up to as many as add up so count; the most of them are taken, since
// the whole list is what the total sums up. Worked out rather than read, it is never shown as consistent.
void addItemsOfCutTotal(const AmountAnalyzer &analyzer, const QList<AmountCandidate> &candidates,
    const std::optional<QString> &documentCurrency, GrossOptions &found)
{
    static const MurelloRegex cutAmount { u"(?<![\\d.,])(\\d{1,5})[.,](\\d)(?![\\d.,])"_qs };
    const TextLayout &layout = analyzer.page().layout();
    for (const TextSegment &segment : layout.segments) {
        if (!ReceiptPage::labelsATotal(segment))
            continue;
        const bool centsInRow = std::any_of(candidates.cbegin(), candidates.cend(),
            [&segment](const AmountCandidate &c) { return c.segment.row == segment.row && !c.token.isWhole; });
        if (centsInRow)
            continue;
        // The cut amount: in the label's segment or in one right of it, the last one of the row.
        std::optional<MurelloRegex::Match> cut;
        const TextSegment *holder = nullptr;
        const QList<TextSegment> row = layout.segmentsInRow(segment.row);
        for (const TextSegment &other : row) {
            if (other.page != segment.page || other.box.minX() < segment.box.minX())
                continue;
            const QList<MurelloRegex::Match> matches = cutAmount.matches(other.folded);
            if (!matches.isEmpty()) {
                cut = matches.last();
                holder = &other;
            }
        }
        if (!holder)
            continue;
        const long long whole = holder->folded.mid(cut->group(1).location, cut->group(1).length).toLongLong();
        const long long tenths = holder->folded.mid(cut->group(2).location, cut->group(2).length).toLongLong();
        // The cents the total may have had: from its tenths up to the next.
        const long long leastCents = whole * 100 + tenths * 10;
        const Decimal least = Decimal::fromUnits(leastCents, 2);
        const Decimal beyond = Decimal::fromUnits(leastCents + 10, 2);
        // The items: the last amount of each row above, on the same page, ending in the total's column.
        QMap<int64_t, const AmountCandidate *> lastOfRow;
        for (const AmountCandidate &c : candidates) {
            if (c.segment.page != segment.page || c.segment.row >= segment.row || c.token.isWhole)
                continue;
            const AmountCandidate *&held = lastOfRow[c.segment.row];
            if (!held || c.segment.box.maxX() > held->segment.box.maxX()
                || (c.segment.id == held->segment.id && c.token.range.location > held->token.range.location))
                held = &c;
        }
        // A column's amounts end alike, give or take the digit the total lost and a mark after it.
        const double column = holder->box.maxX();
        Decimal sum;
        std::optional<Decimal> taken;
        for (auto it = lastOfRow.cend(); it != lastOfRow.cbegin();) {
            --it;
            const AmountCandidate &item = *it.value();
            if (item.role.kind != AmountRole::Kind::other)
                break;
            if (std::abs(item.segment.box.maxX() - column) > 0.08)
                continue;
            sum += item.value;
            if (sum >= least && sum < beyond)
                taken = sum;
        }
        if (taken && *taken > Decimal(0))
            found.options.append({ std::nullopt, *taken, GrossWeight::workedOut, documentCurrency, GrossSource::workedOut });
        return;
    }
}

// A tax word outside an identifier, or a VAT number: a seller registered for VAT ("MWST-Nr.", "UID",
// "USt-IdNr.") charges it, so a total without printed tax is not taken for an untaxed one.
bool mentionsTax(const AmountAnalyzer &analyzer, const TaxLines::HypothesisInput &input)
{
    const QList<TextSegment> &segments = analyzer.page().layout().segments;
    return !input.taxes.isEmpty() || !input.lines.isEmpty() || !input.partials.isEmpty()
        || std::any_of(segments.cbegin(), segments.cend(), [](const TextSegment &segment) {
               return (Lexicon::regex(Pattern::taxWord).isMatchedIn(segment.folded)
                          && !Lexicon::regex(Pattern::taxIdentifierContext).isMatchedIn(segment.folded))
                   || Lexicon::regex(Pattern::vatIDLabel).isMatchedIn(segment.folded);
           });
}

// The total agrees with what the page prints of its tax, not with rates derived for it.
bool explainedByPrintedLines(const Hypothesis &hypothesis)
{
    return hypothesis.consistent && !hypothesis.derived;
}

// The printed tax lines add up to the total to the cent.
bool addsUpExactly(const Hypothesis &hypothesis)
{
    Decimal sum;
    for (const LineCandidate &line : hypothesis.lines)
        sum += line.net + line.tax;
    return explainedByPrintedLines(hypothesis) && !hypothesis.lines.isEmpty() && sum == hypothesis.grossValue;
}

// Whether an option stands against what the paper labels as the total: a total put together from a VAT row,
// worked out or taken from an amount no label names may confirm a labelled total line or a payment (a card's, the
// cash handed over, alone or less the change), never overrule one.
bool overrulesALabelledTotal(const GrossOption &option, const GrossOptions &found)
{
    if (option.source == GrossSource::labelled || option.source == GrossSource::paymentCode)
        return false;
    if (found.payments.cards.contains(option.value) || cashPays(found.payments, option.value))
        return false;
    bool labelled = false;
    for (const GrossOption &other : found.options) {
        if (other.source != GrossSource::labelled || !(other.value > Decimal(0)))
            continue;
        if (other.value == option.value)
            return false;
        labelled = true;
    }
    return labelled;
}

// Each option explained by its best VAT lines and weighed with its place; the best of them, the larger gross
// on a tie. Tax lines that add up to one total to the cent and to another only within rounding speak for the
// first, whatever their places: the other is then mostly the total read with a digit wrong, or another amount
// of the page a few cents off.
std::optional<qsizetype> weighOptions(
    const AmountAnalyzer &analyzer, const GrossOptions &found, QList<GrossEvaluation> &evaluations)
{
    const QList<TextPage> &pages = analyzer.page().layout().pages;
    const int64_t lastPage = pages.isEmpty() ? 0 : pages.last().index;
    std::optional<qsizetype> best;
    for (const GrossOption &option : found.options) {
        if (!(option.value > Decimal(0)))
            continue;
        Hypothesis hypothesis = TaxLines::bestHypothesis(option.value, found.input);
        hypothesis.gross = option.candidate;
        hypothesis.consistent = hypothesis.consistent && option.source != GrossSource::workedOut;
        int total = hypothesis.score + option.score;
        if (const std::optional<AmountCandidate> &c = option.candidate) {
            hypothesis.evidence = c->evidence + hypothesis.evidence;
            total += c->segment.page == lastPage ? GrossWeight::onLastPage : 0;
            total += analyzer.page().topOnPage(c->segment) > 0.4 ? GrossWeight::belowHead : 0;
            total += c->currency ? GrossWeight::withCurrency : 0;
            total -= GrossWeight::lookalikeTaken * c->token.cost;
        }
        hypothesis.score = total;
        const bool overrules = overrulesALabelledTotal(option, found);
        evaluations.append({ hypothesis, option.currency, option.score, option.source, overrules });
        if (overrules)
            continue;
        if (!best) {
            best = evaluations.size() - 1;
            continue;
        }
        const Hypothesis &held = evaluations[*best].hypothesis;
        const bool exact = addsUpExactly(hypothesis);
        const bool heldExact = addsUpExactly(held);
        if (exact != heldExact && explainedByPrintedLines(hypothesis) && explainedByPrintedLines(held)) {
            const Hypothesis &exactOne = exact ? hypothesis : held;
            const Hypothesis &other = exact ? held : hypothesis;
            if (exactOne.lines.size() >= other.lines.size()) {
                if (exact)
                    best = evaluations.size() - 1;
                continue;
            }
        }
        if (total > held.score || (total == held.score && held.grossValue < hypothesis.grossValue))
            best = evaluations.size() - 1;
    }
    return best;
}

// The VAT table's lines, one for each rate, where they add up to less than a total they do not explain: the part
// of the sale that bears no VAT (stamps, a gift card) or a total read amiss. They stand as printed, and the total
// stays for the user to check. None when a rate is read with two different lines.
std::optional<QList<LineCandidate>> printedLinesShortOf(const TaxLines::HypothesisInput &input, const Decimal &gross)
{
    const std::optional<std::pair<QList<LineCandidate>, Decimal>> table = oneLinePerRate(input.lines);
    if (!table || table->first.isEmpty() || !(table->second < gross))
        return std::nullopt;
    return table->first;
}

// Whether two currencies may name the same total: one of them unknown, or both the same.
bool sameCurrency(const std::optional<QString> &a, const std::optional<QString> &b)
{
    return !a || !b || *a == *b;
}

// The amounts the page states as the total besides the chosen one: a labelled total line, a card's payment, or the
// cash handed over less the change, that the total does not agree with. A labelled line that gives the VAT lines'
// nets, their taxes or one rate's gross ("Summe 100,00" over "MwSt 19,00" and "Gesamtbetrag 119,00") is a part of
// the total, not another one; cash handed over without the change read says nothing unless it falls short.
QList<Decimal> otherTotalsPrinted(
    const QList<AmountCandidate> &candidates, const GrossOptions &found, const GrossEvaluation &chosen)
{
    const PaymentLines &payments = found.payments;
    const Hypothesis &hypothesis = chosen.hypothesis;
    const Decimal &gross = hypothesis.grossValue;
    QSet<Decimal> parts;
    Decimal nets;
    Decimal taxes;
    for (const LineCandidate &line : hypothesis.lines) {
        nets += line.net.abs();
        taxes += line.tax.abs();
        parts.insert(line.net.abs() + line.tax.abs());
    }
    if (!hypothesis.lines.isEmpty())
        parts << nets << taxes;
    QList<Decimal> others;
    const auto add = [&](const Decimal &value) {
        if (value > Decimal(0) && value != gross && !parts.contains(value) && !others.contains(value))
            others.append(value);
    };
    // A VAT table's row whose net and tax make the total states it, whatever its last amount was read as ("Summe
    // 2,84 20,67 273,51"); a whole number under a total's label beside a total in cents is a scrap of a misread
    // amount or a count ("Betrag EUR 19, 4€").
    QHash<int64_t, QList<const AmountCandidate *>> byRow;
    for (const AmountCandidate &candidate : candidates)
        byRow[candidate.segment.row].append(&candidate);
    const auto rowMakesTotal = [&](const AmountCandidate &total) {
        QList<Decimal> others;
        for (const AmountCandidate *candidate : byRow.value(total.segment.row)) {
            if (candidateKey(*candidate) != candidateKey(total))
                others.append(candidate->value.abs());
        }
        for (qsizetype i = 0; i < others.size(); ++i) {
            for (qsizetype j = i + 1; j < others.size(); ++j) {
                if (others[i] + others[j] == gross)
                    return true;
            }
        }
        return false;
    };
    const bool inCents = gross != gross.rounded(0);
    QList<Decimal> stated;
    for (const GrossOption &option : found.options) {
        if (option.source != GrossSource::labelled || !sameCurrency(option.currency, chosen.currency))
            continue;
        if (option.candidate && ((option.candidate->token.isWhole && inCents) || rowMakesTotal(*option.candidate)))
            continue;
        stated.append(option.value);
    }
    stated += payments.cards;
    // The cash less the change stands among the labelled totals; cash handed over without the change read says
    // nothing, unless it falls short of the total.
    if (payments.change.isEmpty()) {
        for (const Decimal &given : payments.cash) {
            if (given < gross)
                stated.append(given);
        }
    }
    // A line one misread digit apart from a total that the VAT lines add up to exactly and another total line or
    // payment prints as well ("Mastercard EUR 25,81" under "SUMME EUR 28,81") is that total misread.
    const bool corroborated = addsUpExactly(hypothesis)
        && (stated.contains(gross) || cashPays(payments, gross));
    const QList<Decimal> misreadDigit = corroborated ? TaxLines::oneDigitApart(gross) : QList<Decimal>();
    for (const Decimal &value : stated) {
        if (!misreadDigit.contains(value))
            add(value);
    }
    return others;
}

// What speaks against the chosen total, in the order the user checks it on the paper.
QList<ReceiptAmountDoubt> doubtsOf(
    const QList<AmountCandidate> &candidates, const GrossOptions &found, const GrossEvaluation &chosen)
{
    using Kind = ReceiptAmountDoubt::Kind;
    const Hypothesis &hypothesis = chosen.hypothesis;
    QList<ReceiptAmountDoubt> doubts;
    if (chosen.source == GrossSource::workedOut)
        doubts.append({ Kind::totalWorkedOut, std::nullopt });
    for (const Decimal &other : otherTotalsPrinted(candidates, found, chosen))
        doubts.append({ Kind::otherTotalPrinted, other });
    if (hypothesis.lines.isEmpty()) {
        doubts.append({ found.input.printedRates.size() > 1 ? Kind::taxAmountsNotRead : Kind::noRateRead, std::nullopt });
    } else if (hypothesis.derived) {
        doubts.append({ Kind::taxComputed, std::nullopt });
    } else if (!hypothesis.consistent) {
        Decimal sum;
        for (const LineCandidate &line : hypothesis.lines)
            sum += line.net.abs() + line.tax.abs();
        doubts.append({ Kind::taxLinesDisagree, sum });
    }
    return doubts;
}

// The chosen gross with its VAT lines, what speaks against it, its confidence and its currency, and a gross in
// another currency that the same row states.
AmountAnalysis analysisOf(const GrossEvaluation &chosen, const QList<GrossEvaluation> &evaluations,
    const QList<AmountCandidate> &candidates, const GrossOptions &found, const std::optional<QString> &documentCurrency)
{
    const Hypothesis &hypothesis = chosen.hypothesis;
    // An option is read at all where its VAT lines explain it or its own weight is fair; what speaks against it
    // then lowers its confidence.
    if (!amountConfidence(chosen.optionScore, hypothesis.consistent))
        return {};
    const QList<ReceiptAmountDoubt> doubts = doubtsOf(candidates, found, chosen);
    const double confidence = amountConfidence(chosen.optionScore, doubts.isEmpty()).value_or(AmountConfidence::weak);

    AmountAnalysis analysis;
    QList<LineCandidate> lines = hypothesis.lines;
    std::stable_sort(
        lines.begin(), lines.end(), [](const LineCandidate &a, const LineCandidate &b) { return a.rate < b.rate; });
    ReceiptAmounts amounts;
    amounts.gross = hypothesis.grossValue;
    for (const LineCandidate &line : lines)
        amounts.taxLines.append({ line.rate, line.net.abs(), line.tax.abs() });
    amounts.doubts = doubts;
    amounts.isConsistent = doubts.isEmpty();
    amounts.taxLinesAreDerived = hypothesis.derived && !lines.isEmpty();
    amounts.confidence = confidence;
    amounts.evidence = hypothesis.evidence;
    analysis.amounts = amounts;
    analysis.isNegative = hypothesis.gross && hypothesis.gross->value.isNegative();

    if (!chosen.currency)
        return analysis;
    const bool currencyIsWritten = (hypothesis.gross && hypothesis.gross->currency) || documentCurrency;
    analysis.currency = ReceiptValue<QString> { *chosen.currency,
        currencyIsWritten ? AmountConfidence::currencyWritten : AmountConfidence::currencyElsewhere,
        hypothesis.gross ? hypothesis.gross->evidence : QList<ReceiptEvidence>() };

    if (hypothesis.gross) {
        for (const GrossEvaluation &other : evaluations) {
            if (other.hypothesis.gross && other.currency && *other.currency != *chosen.currency
                && other.hypothesis.gross->segment.row == hypothesis.gross->segment.row
                && other.hypothesis.consistent == hypothesis.consistent) {
                analysis.otherCurrency = ReceiptMoney { *other.currency, other.hypothesis.grossValue };
                break;
            }
        }
    }
    return analysis;
}

} // namespace

AmountAnalysis AmountAnalyzer::analyze(const std::optional<ReceiptTaxHint> &taxHint) const
{
    const QList<AmountCandidate> candidates = this->candidates();
    const bool codeHasAmount = std::any_of(
        m_page.codes().cbegin(), m_page.codes().cend(), [](const ReceiptPaymentCode &code) { return code.amount.has_value(); });
    if (candidates.isEmpty() && !codeHasAmount)
        return {};

    const TaxLineCandidates material = TaxLineCandidates::read(m_page);
    const std::optional<QString> documentCurrency = statedCurrency();
    GrossOptions found;
    found.input.lines = material.lines;
    found.input.partials = material.partials;
    found.input.taxHint = taxHint;
    addTaxTableRows(*this, candidates, documentCurrency, found);
    addLabelledAmounts(*this, candidates, documentCurrency, found);
    found.input.mentionsTax = mentionsTax(*this, found.input);
    found.input.statedRate = statedInclusiveRate();
    found.input.printedRates = printedRates();
    found.payments = paymentLines(*this, candidates, std::nullopt);
    // The cash handed over less the change given back is what was due, where the total's line is misread.
    for (const Decimal &given : found.payments.cash) {
        for (const Decimal &back : found.payments.change) {
            if (given - back > Decimal(0))
                found.options.append({ std::nullopt, given - back, GrossWeight::cashLessChange, documentCurrency,
                    GrossSource::labelled });
        }
    }

    QList<GrossEvaluation> evaluations;
    std::optional<qsizetype> best = weighOptions(*this, found, evaluations);
    if (!best || !evaluations[*best].hypothesis.consistent) {
        const qsizetype before = found.options.size();
        addTableTotals(candidates, documentCurrency, *this, found);
        if (found.options.isEmpty())
            addItemsOfCutTotal(*this, candidates, documentCurrency, found);
        if (found.options.isEmpty())
            addTableSum(documentCurrency, found);
        if (found.options.isEmpty())
            addLargestAmount(*this, candidates, documentCurrency, found);
        if (found.options.size() > before) {
            evaluations.clear();
            best = weighOptions(*this, found, evaluations);
        }
    }
    if (!best)
        return {};
    // A VAT table that explains a part of the total alone (a gift card, stamps or a tip bear no VAT), or the total
    // misread: its lines stand as printed, and what they leave of the total is for the user to check.
    if (Hypothesis &chosen = evaluations[*best].hypothesis; !chosen.consistent || chosen.derived) {
        std::optional<qsizetype> table;
        for (qsizetype i = 0; i < evaluations.size(); ++i) {
            const GrossEvaluation &part = evaluations[i];
            if (part.source == GrossSource::taxTableRow && explainedByPrintedLines(part.hypothesis)
                && (!table || part.hypothesis.score > evaluations[*table].hypothesis.score))
                table = i;
        }
        if (table) {
            chosen.lines = evaluations[*table].hypothesis.lines;
            chosen.derived = false;
            chosen.consistent = false;
        }
    }
    // A table printed short of the total stands as printed, rather than a line computed from the total.
    if (Hypothesis &chosen = evaluations[*best].hypothesis;
        !chosen.consistent && (chosen.lines.isEmpty() || chosen.derived)) {
        if (const std::optional<QList<LineCandidate>> printed = printedLinesShortOf(found.input, chosen.grossValue)) {
            chosen.lines = *printed;
            chosen.derived = false;
        }
    }
    // The payments of the total's own row are the total's line ("Kartenzahlung EUR 12,50"), not a second statement.
    if (const std::optional<AmountCandidate> &total = evaluations[*best].hypothesis.gross)
        found.payments = paymentLines(*this, candidates, total->segment.row);
    return analysisOf(evaluations[*best], evaluations, candidates, found, documentCurrency);
}

} // namespace Murello
