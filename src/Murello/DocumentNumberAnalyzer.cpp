// The document number from its labels, titles and payment codes.
#include "Murello/DocumentNumberAnalyzer.h"

#include "Murello/DocumentRules.h"
#include "Murello/Lexicon.h"
#include "Murello/TextFolding.h"

#include <algorithm>
#include <cmath>

namespace Murello {

namespace {

// Collects every candidate for the document number, scores it and returns the best one if it is
// sure enough. The walk over the segments tries the kinds of label in a fixed order and looks for
// a number behind the label, or right of it and under it. What it finds must pass the checks for
// dates, amounts and years unless it has a known prefix, and its score depends on its place and on
// how surely the line was read. Payment codes add their numbers afterwards, equal numbers are
// merged, and the best score becomes the confidence.
bool hasNumberCharacter(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isNumber(); });
}

bool isYear(const QString &candidate)
{
    // Just four characters from 1990 to 2100 count as a year, so "2020" is refused as a number
    // while "1850" and "20201" are not.
    if (candidate.size() != 4)
        return false;
    bool ok = false;
    const int value = candidate.toInt(&ok);
    return ok && value >= 1990 && value <= 2100;
}

} // namespace

// The bonuses for the place are added before the factor for the line's confidence, so a badly read
// line shrinks them along with the base. The result is cut to a whole number, not rounded.
int DocumentNumberAnalyzer::numberScore(const TextSegment &segment, int base) const
{
    const int firstPage = m_page.isOnFirstPage(segment) ? NumberWeight::firstPage : 0;
    const int top = m_page.topOnPage(segment) < NumberWeight::highPart ? NumberWeight::highOnPage : 0;
    const double kept = NumberWeight::unsureLine + NumberWeight::sureLineAdds * double(segment.confidence);
    return int(std::trunc(kept * double(base + firstPage + top)));
}

// The returned position counts from the start of the given text, so a caller that passes only part
// of a segment has to add that part's offset. With strict set, texts of four or more words are
// refused.
std::optional<DocumentNumberMatch> DocumentNumberAnalyzer::documentNumber(const QString &text, bool strict) const
{
    // A prefixed number is taken from the start of the prefix to the end of the number, with
    // whatever stands between. It returns before all the checks below, strict included.
    if (const auto prefixed = Lexicon::regex(Pattern::prefixedNumber).firstMatch(text)) {
        const qsizetype start = prefixed->group(1).location;
        const qsizetype end = prefixed->group(2).location + prefixed->group(2).length;
        return DocumentNumberMatch { text.mid(start, end - start), start, end - start };
    }
    const auto match = Lexicon::regex(Pattern::numberAfterLabel).firstMatch(text);
    if (!match)
        return std::nullopt;
    const TextRange group = match->group(1);
    QString candidate = text.mid(group.location, group.length);
    // Punctuation at the end belongs to the sentence: "4711." becomes "4711". This comes before
    // the length check, and the returned length is that of the shortened text.
    while (!candidate.isEmpty() && QStringView(u".,-/").contains(candidate.back()))
        candidate.chop(1);
    if (candidate.size() < 3 || candidate.size() > 40 || !hasNumberCharacter(candidate))
        return std::nullopt;
    // A date, an amount or a year after a label is no document number.
    const QString folded = fold(candidate);
    const QList<DateToken> dates = ValueParsers::dates(folded, m_page.referenceDay().year);
    // Refused only when the first date fills the whole candidate. A number that merely contains a
    // date is kept.
    if (!dates.isEmpty() && dates.first().range.length == folded.size())
        return std::nullopt;
    // Both tests must agree, so digits that the amount parser would accept stay a number unless
    // they also have an amount's shape.
    if (!AmountParser::amounts(candidate).isEmpty() && Lexicon::regex(Pattern::amountShape).isMatchedIn(candidate))
        return std::nullopt;
    if (isYear(candidate))
        return std::nullopt;
    // Counts the words of the whole text, not of the candidate: "4711 vom 11.03.2020" has three
    // and may pass, "Rechnung 4711 vom 11.03.2020" has four and is refused.
    if (strict && text.trimmed().split(u' ', Qt::SkipEmptyParts).size() >= 4)
        return std::nullopt;
    return DocumentNumberMatch { candidate, group.location, candidate.size() };
}

// Adds at most one candidate. A number on the right ends the search, so the segments below are
// read only when the right side gave nothing.
void DocumentNumberAnalyzer::numberNearLabel(const TextSegment &segment, TextRange label, int rightBase, int underBase,
    QList<NumberCandidate> &candidates) const
{
    const QList<TextSegment> right = m_page.layout().segmentsRight(segment);
    // Looks at no more than two segments, as those further along the line are less likely to
    // belong to the label.
    for (qsizetype i = 0; i < std::min<qsizetype>(right.size(), 2); ++i) {
        if (const auto number = documentNumber(right[i].text, false)) {
            candidates.append({ number->number, numberScore(right[i], rightBase),
                right[i].textEvidence({ number->location, number->length }) });
            return;
        }
    }
    const QList<ReceiptEvidence> labelEvidence = segment.foldedEvidence(label);
    const Rect box = labelEvidence.isEmpty() ? segment.box : labelEvidence.first().box;
    // The window starts at the label's left edge and is at least 0.12 wide, since a number may be
    // longer than a short label: a label from 0.60 to 0.65 searches up to 0.72.
    const std::pair<double, double> window { box.minX(), std::max(box.maxX(), box.minX() + 0.12) };
    for (const TextSegment &below : m_page.layout().segmentsBelow(segment, 1, window)) {
        // Strict here, because a line under the label may be running text that happens to hold a
        // number.
        if (const auto number = documentNumber(below.text, true)) {
            candidates.append({ number->number, numberScore(below, underBase),
                below.textEvidence({ number->location, number->length }) });
            return;
        }
    }
}

// Between equal scores the smaller text wins, so the result does not depend on the order of the
// tally. An empty tally gives nothing.
std::optional<NumberCandidate> DocumentNumberAnalyzer::bestNumberCandidate(const QList<NumberCandidate> &tally)
{
    std::optional<NumberCandidate> best;
    for (const NumberCandidate &candidate : tally) {
        if (!best || candidate.score > best->score
            || (candidate.score == best->score && candidate.number < best->number))
            best = candidate;
    }
    return best;
}

std::optional<ReceiptValue<QString>> DocumentNumberAnalyzer::analyze() const
{
    QList<NumberCandidate> candidates;
    // The number in the rest of the segment after a label, with the given base.
    const auto numberAfter = [this, &candidates](const TextSegment &segment, TextRange label, int base) {
        // The number is searched only behind the label, so its position counts from there. The
        // offset of the rest is added below to mark the right place in the segment.
        const auto rest = segment.textSuffix(label.location + label.length);
        if (!rest)
            return false;
        const auto number = documentNumber(rest->first, false);
        if (!number)
            return false;
        candidates.append({ number->number, numberScore(segment, base),
            segment.textEvidence({ rest->second.location + number->location, number->length }) });
        return true;
    };

    for (const TextSegment &segment : m_page.layout().segments) {
        if (m_page.recipientSegments().contains(segment.id))
            continue;
        if (const auto label = Lexicon::regex(Pattern::invoiceNumberLabel).firstMatch(segment.folded)) {
            if (!numberAfter(segment, label->range(), NumberWeight::afterLabel))
                numberNearLabel(segment, label->range(), NumberWeight::rightOfLabel, NumberWeight::underLabel, candidates);
            // Left even when no number was found, so a segment with this label is never tried as a
            // title or a weaker label.
            continue;
        }
        if (const auto title = Lexicon::regex(Pattern::documentTitle).firstMatch(segment.folded)) {
            const TextRange range = title->range();
            // The neighbours are searched only when the title fills its whole segment. A title
            // word inside a longer line doesn't claim the numbers around it.
            if (!numberAfter(segment, range, NumberWeight::afterTitle) && range.location == 0
                && range.length == segment.folded.size())
                numberNearLabel(segment, range, NumberWeight::rightOfTitle, NumberWeight::underTitle, candidates);
            continue;
        }
        const auto bare = Lexicon::regex(Pattern::bareNumberLabel).firstMatch(segment.folded);
        // A bare label in the context of some other number is passed over, but the segment still
        // goes on to the check for an order number.
        if (bare && !Lexicon::regex(Pattern::otherNumberContext).isMatchedIn(segment.folded)) {
            numberNearLabel(segment, bare->range(), NumberWeight::bareLabel, NumberWeight::bareLabel, candidates);
            continue;
        }
        // An order number is accepted only in the label's own segment. Its neighbours are not
        // searched.
        if (const auto order = Lexicon::regex(Pattern::orderNumberLabel).firstMatch(segment.folded))
            numberAfter(segment, order->range(), NumberWeight::orderLabel);
    }
    for (const ReceiptPaymentCode &code : m_page.codes()) {
        // Taken as it stands, without the checks of documentNumber and without the adjustments of
        // numberScore.
        if (code.invoiceNumber)
            candidates.append({ *code.invoiceNumber, NumberWeight::paymentCode, code.evidence });
    }

    // A number met again gains over the better of its scores and keeps the place it was first seen.
    QList<NumberCandidate> tally;
    // A number found with 60 and then 70 ends at 70 plus metAgain, and a third find adds the bonus
    // once more. Only identical texts are merged: a different spelling stays a candidate of its
    // own.
    for (const NumberCandidate &candidate : candidates) {
        const auto known = std::find_if(tally.begin(), tally.end(),
            [&candidate](const NumberCandidate &entry) { return entry.number == candidate.number; });
        if (known == tally.end())
            tally.append(candidate);
        else
            known->score = std::max(known->score, candidate.score) + NumberWeight::metAgain;
    }
    const std::optional<NumberCandidate> best = bestNumberCandidate(tally);
    if (!best)
        return std::nullopt;
    // Repeated finds can lift a score above certainScore, so the quotient has to be capped.
    const double confidence = std::min(double(best->score) / NumberWeight::certainScore, NumberWeight::mostConfidence);
    // A best candidate below the minimum gives no number at all, while one exactly at it is kept.
    if (confidence < ReceiptValueDefaults::minimumConfidence)
        return std::nullopt;
    return ReceiptValue<QString> { best->number, confidence, best->evidence };
}

} // namespace Murello
