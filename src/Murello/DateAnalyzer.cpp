// The invoice, due and service dates, the service period and the payment term.
#include "Murello/Lexicon.h"
#include "Murello/DateAnalyzer.h"
#include "Murello/DateRules.h"
#include "Murello/MurelloRegex.h"
#include "Murello/TextFolding.h"
#include "Murello/ValueParsers.h"

#include <QRegularExpression>

#include <algorithm>
#include <tuple>

namespace Murello {

namespace {

// Year, month and day are compared in that order, and equal days are not before each other.
bool isBefore(const ReceiptDay &a, const ReceiptDay &b)
{
    return std::tie(a.year, a.month, a.day) < std::tie(b.year, b.month, b.day);
}

// Both ends are included: a day in the earliest year passes, and so does the latest day itself.
bool isAcceptable(const ReceiptDay &day, const ReceiptDay &latestDay)
{
    return day.year >= DateWeight::earliestYear && !isBefore(latestDay, day);
}

// The words that meet a range of the folded text, as one piece of evidence.
QList<ReceiptEvidence> wordsMeeting(const TextSegment &segment, TextRange range)
{
    return segment.foldedEvidence(range);
}

// The highest score; among equal scores the earliest day (or, with byOrder, the first found).
std::optional<DateCandidate> bestDate(const QList<DateCandidate> &candidates, bool earliestOnTie)
{
    // Only a strictly higher score replaces the best so far, which keeps the first found on a tie
    // unless the earlier day is asked for. An empty list gives nothing.
    std::optional<DateCandidate> best;
    for (const DateCandidate &candidate : candidates) {
        if (!best || candidate.score > best->score
            || (earliestOnTie && candidate.score == best->score && isBefore(candidate.day, best->day)))
            best = candidate;
    }
    return best;
}

// A day written right after or under a date's label that the recogniser misread so that it is read as no
// date: its dots read as commas ("Datum 21,04, 20"), at most one space beside each, or the dot before a
// four-digit year lost to a space ("02.05 2020"). None when another date stands there or the numbers give no
// valid day. No amount is written in three such parts after a date's label, nor a price before a year.
std::optional<std::pair<ReceiptDay, TextRange>> misreadDayAt(const QString &folded, qsizetype at, int64_t referenceYear)
{
    // The lookaheads at the end keep the year from being cut out of a longer number or from a
    // number that goes on after a dot or comma.
    static const QRegularExpression commas(
        u"[:.]?\\s?(\\d{1,2})\\s?[.,]\\s?(\\d{1,2})\\s?[.,]\\s?(\\d{4}|\\d{2})(?!\\d)(?![.,]\\d)"_qs);
    static const QRegularExpression lostDot(u"[:.]?\\s?(\\d{1,2})[.,](\\d{1,2}) ((?:19|20)\\d{2})(?!\\d)(?![.,]\\d)"_qs);
    qsizetype start = at;
    while (start < folded.size() && folded.at(start) == u' ')
        ++start;
    // The match must begin exactly at this offset. Without the anchor, a date further along the
    // line would be taken for the one at the label.
    QRegularExpressionMatch match
        = commas.match(folded, start, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
    // The first pattern also accepts dots, so a match without any comma is turned down here: such
    // a date is no misreading of this kind. The second pattern then tries the form with the lost
    // dot.
    if (!match.hasMatch() || !match.captured().contains(u','))
        match = lostDot.match(folded, start, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
    if (!match.hasMatch())
        return std::nullopt;
    // A year of two digits is completed with the help of the reference year, so "21,04, 20" is not
    // left in the year 20.
    const int64_t year = ValueParsers::expandedYear(match.captured(3).toLongLong(), referenceYear);
    const ReceiptDay day { year, match.captured(2).toInt(), match.captured(1).toInt() };
    if (!day.isValid())
        return std::nullopt;
    // The range runs from the first digit of the day to the last of the year, leaving out a colon
    // or blank before it. For "21,04, 20" that is nine characters.
    return std::make_pair(day, TextRange { match.capturedStart(1), match.capturedEnd(3) - match.capturedStart(1) });
}

// Confidence grows in proportion to the score and is capped, so that piling up bonuses can't push
// it above the set maximum.
double dateConfidence(int score)
{
    return std::min(double(score) / DateWeight::certainScore, DateWeight::mostConfidence);
}

} // namespace

// Looks for words in the same row that give a date another meaning, such as a due or service date
// label in a column of its own. The lone date high on the page is turned down when one is found.
bool DateAnalyzer::hasDateContextLeft(const TextSegment &segment) const
{
    for (const TextSegment &other : m_page.layout().segmentsInRow(segment.row)) {
        // Only segments that end at or before this one's left edge count, so words to the right of
        // the date, or overlapping it, have no say.
        if (other.box.maxX() > segment.box.minX())
            continue;
        if (Lexicon::regex(Pattern::otherDateContext).isMatchedIn(other.folded)
            || Lexicon::regex(Pattern::dueDateLabel).isMatchedIn(other.folded)
            || Lexicon::regex(Pattern::serviceDateLabel).isMatchedIn(other.folded))
            return true;
    }
    return false;
}

// Searches outward from the label and returns the first acceptable day: behind the label in its
// own segment, then in the segments to the right, then below. The distance 0, 1 or 2 tells the
// caller how far it had to go, and each step lowers the score.
std::optional<LabelledDate> DateAnalyzer::dateNearLabel(
    const TextSegment &segment, TextRange label, ReceiptDay latestDay) const
{
    // The first date of a segment, when it is acceptable.
    const auto firstDateOf = [this, latestDay](const TextSegment &holder, int distance) -> std::optional<LabelledDate> {
        const QList<DateToken> &dates = m_page.values().value(holder.id).dates;
        // Only the first date of a neighbouring segment is considered. When it lies outside the
        // accepted days, the segment gives nothing, even if a later date in it would do.
        if (dates.isEmpty() || !isAcceptable(dates.first().day, latestDay))
            return std::nullopt;
        return LabelledDate { dates.first().day, holder.foldedEvidence(dates.first().range), distance };
    };

    const qsizetype labelEnd = label.location + label.length;
    bool dateAfterLabel = false;
    for (const DateToken &date : m_page.values().value(segment.id).dates) {
        // A date that starts before the label ends belongs to what stands before the label.
        if (date.range.location < labelEnd)
            continue;
        if (isAcceptable(date.day, latestDay))
            return LabelledDate { date.day, segment.foldedEvidence(date.range), 0 };
        // A date does follow the label but is out of range. The flag keeps the same characters
        // from being read again as a misread day, and the search moves on to the neighbours.
        dateAfterLabel = true;
        break;
    }
    if (!dateAfterLabel) {
        // The misread form is tried only when no properly read date follows the label, so it can't
        // displace one.
        if (const auto misread = misreadDayAt(segment.folded, labelEnd, m_page.referenceDay().year);
            misread && isAcceptable(misread->first, latestDay))
            return LabelledDate { misread->first, segment.foldedEvidence(misread->second), 0 };
    }
    const QList<TextSegment> right = m_page.layout().segmentsRight(segment);
    // At most the first two segments to the right are tried, which lets one piece such as a colon
    // or a column of its own stand between label and date.
    for (qsizetype i = 0; i < std::min<qsizetype>(right.size(), 2); ++i) {
        if (const auto found = firstDateOf(right[i], 1))
            return found;
    }
    const QList<ReceiptEvidence> labelEvidence = segment.foldedEvidence(label);
    // The label's own box is narrower than the segment's when other words share the line, so the
    // search below stays under the label. The window is at least 0.1 wide, so a short label still
    // meets a longer date under it.
    const Rect box = labelEvidence.isEmpty() ? segment.box : labelEvidence.first().box;
    const std::pair<double, double> window { box.minX(), std::max(box.maxX(), box.minX() + 0.1) };
    // A segment's day as read, or misread at its start when it holds no date at all.
    const auto dayOf = [&](const TextSegment &holder) -> std::optional<LabelledDate> {
        if (const auto found = firstDateOf(holder, 2))
            return found;
        // A holder with dates got here because its first one was not acceptable; its digits must
        // not be read a second time as a misread day.
        if (!m_page.values().value(holder.id).dates.isEmpty())
            return std::nullopt;
        // There is no label in this segment, so the day has to stand at its very start.
        const auto misread = misreadDayAt(holder.folded, 0, m_page.referenceDay().year);
        if (!misread || !isAcceptable(misread->first, latestDay))
            return std::nullopt;
        return LabelledDate { misread->first, holder.foldedEvidence(misread->second), 2 };
    };
    for (const TextSegment &below : m_page.layout().segmentsBelow(segment, 1, window)) {
        if (const auto found = dayOf(below))
            return found;
        // The cell under the label may hold something else with the date beside it, so its nearest
        // neighbour to the right is tried as well, at the same distance as the cell itself.
        const QList<TextSegment> besides = m_page.layout().segmentsRight(below);
        if (!besides.isEmpty()) {
            if (const auto found = firstDateOf(besides.first(), 2))
                return found;
        }
    }
    return std::nullopt;
}

// Follows the same path as the search for a date: behind the label, then up to two segments to the
// right, then below. Periods are not tested against the latest day, and they get the same score
// wherever they are found.
std::optional<PeriodCandidate> DateAnalyzer::periodNearLabel(const TextSegment &segment, TextRange label) const
{
    const auto firstPeriodOf = [this](const TextSegment &holder) -> std::optional<PeriodCandidate> {
        const QList<PeriodToken> &periods = m_page.values().value(holder.id).periods;
        if (periods.isEmpty())
            return std::nullopt;
        return PeriodCandidate { periods.first().start, periods.first().end, DateWeight::labelledPeriod,
            holder.foldedEvidence(periods.first().range) };
    };
    const qsizetype labelEnd = label.location + label.length;
    for (const PeriodToken &period : m_page.values().value(segment.id).periods) {
        if (period.range.location >= labelEnd)
            return PeriodCandidate { period.start, period.end, DateWeight::labelledPeriod, segment.foldedEvidence(period.range) };
    }
    const QList<TextSegment> right = m_page.layout().segmentsRight(segment);
    for (qsizetype i = 0; i < std::min<qsizetype>(right.size(), 2); ++i) {
        if (const auto found = firstPeriodOf(right[i]))
            return found;
    }
    // The window is the full width of the label's segment, without the minimum width used for
    // dates.
    for (const TextSegment &below :
        m_page.layout().segmentsBelow(segment, 1, std::pair<double, double> { segment.box.minX(), segment.box.maxX() })) {
        if (const auto found = firstPeriodOf(below))
            return found;
    }
    return std::nullopt;
}

// Gathers one term from the whole document. A number of days replaces immediate payment, a longer
// number replaces a shorter one, and a term from a payment code replaces both. The recipient's
// segments are left out.
std::optional<ReceiptValue<int64_t>> DateAnalyzer::paymentTerms() const
{
    struct Term
    {
        int64_t days = 0;
        int score = 0;
        QList<ReceiptEvidence> evidence;
    };
    std::optional<Term> term;
    for (const TextSegment &segment : m_page.layout().segments) {
        if (m_page.recipientSegments().contains(segment.id))
            continue;
        if (const auto immediate = Lexicon::regex(Pattern::immediatePayment).firstMatch(segment.folded)) {
            // Immediate payment is kept as 0 days and only when no term is known yet, so it never
            // displaces a number of days. The segment is then done, and no days are looked for in
            // it.
            if (!term)
                term = Term { 0, TermWeight::immediate, wordsMeeting(segment, immediate->range()) };
            continue;
        }
        // A term needs its number of days.
        const auto match = hasDigit(segment.folded) ? Lexicon::regex(Pattern::paymentTermDays).firstMatch(segment.folded) : std::nullopt;
        if (!match)
            continue;
        // The pattern can put a number into any of three groups, and one match may fill more than
        // one, so all are looked at.
        for (int group = 1; group <= 3; ++group) {
            const TextRange range = match->group(group);
            if (range.location == TextRange::notFound)
                continue;
            bool ok = false;
            const int days = segment.folded.mid(range.location, range.length).toInt(&ok);
            // Text that does not convert, zero and numbers above the limit are passed over, so a
            // stray large number can't become the term.
            if (!ok || days < 1 || days > TermWeight::mostDays)
                continue;
            // The longest term stays: with 14 and 30 days read, in either order, the result is 30.
            // The test for 0 lets a number of days replace immediate payment.
            if (!term || term->days == 0 || days > term->days)
                term = Term { days, TermWeight::inDays, wordsMeeting(segment, match->range()) };
        }
    }
    // Codes come after the text and replace its term without comparison; among several codes that
    // state a term, the last one counts.
    for (const ReceiptPaymentCode &code : m_page.codes()) {
        if (code.paymentTermDays)
            term = Term { *code.paymentTermDays, TermWeight::paymentCode, code.evidence };
    }
    if (!term)
        return std::nullopt;
    return ReceiptValue<int64_t> { term->days, double(term->score) / TermWeight::certainScore, term->evidence };
}

// Adds what the labels of one segment lead to and returns true once an invoice, due or service
// date was found. A label without a date near it, or a period alone, returns false, so the caller
// still tries the segment as an unlabelled invoice date.
bool DateAnalyzer::labelledDates(const TextSegment &segment, ReceiptDay latestDay, DateCandidates &candidates) const
{
    const int firstPageBonus = m_page.isOnFirstPage(segment) ? DateWeight::firstPage : 0;
    bool labelled = false;
    const auto labelledDate = [&](Pattern pattern, int base, int bonus, QList<DateCandidate> &into) {
        const auto label = Lexicon::regex(pattern).firstMatch(segment.folded);
        if (!label)
            return;
        if (const auto found = dateNearLabel(segment, label->range(), latestDay)) {
            // A date in the label's own segment keeps the full base, one to the right loses one
            // step and one below loses two.
            into.append({ found->day, base + bonus - DateWeight::perStepFromLabel * found->distance, found->evidence });
            labelled = true;
        }
    };
    // One segment may name several kinds of date, so all labels are tried. Only the invoice date
    // gains from standing on the first page.
    labelledDate(Pattern::invoiceDateLabel, DateWeight::invoiceDateLabel, firstPageBonus, candidates.invoiceDates);
    labelledDate(Pattern::dueDateLabel, DateWeight::dueDateLabel, 0, candidates.dueDates);
    labelledDate(Pattern::serviceDateLabel, DateWeight::serviceDateLabel, 0, candidates.serviceDates);
    if (const auto label = Lexicon::regex(Pattern::servicePeriodLabel).firstMatch(segment.folded)) {
        if (const auto period = periodNearLabel(segment, label->range()))
            candidates.periods.append(*period);
    }
    return labelled;
}

// Tries three signs in turn: a place before the day, the bare word for a date, and a lone date
// high on the first page. The first that holds gives the candidate.
std::optional<DateCandidate> DateAnalyzer::unlabelledInvoiceDate(const TextSegment &segment, ReceiptDay latestDay) const
{
    const int firstPageBonus = m_page.isOnFirstPage(segment) ? DateWeight::firstPage : 0;
    // A place and a comma before the day ("Paderborn, 11.03.2020", "Paderborn, den 12.03.2024") date a bill
    // or a letter where it is signed, as the word for the date does.
    if (const QList<DateToken> &dates = m_page.values().value(segment.id).dates;
        !dates.isEmpty() && !segment.text.isEmpty() && segment.text.front().isUpper()) {
        static const MurelloRegex placeBefore { u"^\\p{L}[\\p{L}.\\- ]{1,40},\\s*(?:den\\s*)?$"_qs };
        // Everything before the first date has to be the place, its comma and at most "den". For
        // "Paderborn, den 12.03.2024" that is the first 15 characters; a longer sentence before
        // the date does not match.
        if (placeBefore.isMatchedIn(segment.folded.left(dates.first().range.location))
            && isAcceptable(dates.first().day, latestDay))
            return DateCandidate { dates.first().day, DateWeight::datedPlace + firstPageBonus,
                segment.foldedEvidence(dates.first().range) };
    }

    const bool high = m_page.isOnFirstPage(segment) && m_page.topOnPage(segment) < DateWeight::highOnPage;
    const auto bare = Lexicon::regex(Pattern::bareDateLabel).firstMatch(segment.folded);
    // Without a word for the date or a place high on the first page, nothing ties this segment to
    // the invoice date.
    if (!bare && !high)
        return std::nullopt;
    const bool otherContext = Lexicon::regex(Pattern::otherDateContext).isMatchedIn(segment.folded);
    // When the bare label has no acceptable date near it, the code goes on, and the segment may
    // still count as a lone date high on the page.
    if (bare && !otherContext) {
        if (const auto found = dateNearLabel(segment, bare->range(), latestDay))
            return DateCandidate { found->day,
                DateWeight::bareDateLabel - DateWeight::perStepFromLabel * found->distance + firstPageBonus, found->evidence };
    }
    // A date high on the first page without a word for it is most likely the invoice date.
    if (!high || otherContext)
        return std::nullopt;
    const QList<DateToken> &dates = m_page.values().value(segment.id).dates;
    // The words checked above are those in the segment itself; this also turns the date down when
    // a label stands to its left in the same row.
    if (dates.isEmpty() || !isAcceptable(dates.first().day, latestDay) || hasDateContextLeft(segment))
        return std::nullopt;
    // The base grows when the segment starts in the right part of the page and when little else
    // stands beside the date. A segment that is nothing but its date has 0 characters left over
    // and gets the second bonus.
    const int score = DateWeight::loneHighDate + (segment.box.minX() > DateWeight::rightPart ? DateWeight::loneHighDateRight : 0)
        + (segment.folded.size() - dates.first().range.length < DateWeight::shortLine ? DateWeight::loneHighDateShort : 0);
    return DateCandidate { dates.first().day, score, segment.foldedEvidence(dates.first().range) };
}

std::optional<DateCandidate> DateAnalyzer::onlyDateOfDocument(ReceiptDay latestDay) const
{
    // The only date of the document; failing that, the only one that no word makes another kind of date
    // ("Umtausch bis 20.06.2020", "MHD 25.05.2020" beside the receipt's own).
    for (const bool outsideOtherContext : { false, true }) {
        QList<DateCandidate> distinct;
        for (const TextSegment &segment : m_page.layout().segments) {
            if (m_page.recipientSegments().contains(segment.id)
                || (outsideOtherContext && Lexicon::regex(Pattern::otherDateContext).isMatchedIn(segment.folded)))
                continue;
            for (const DateToken &date : m_page.values().value(segment.id).dates) {
                if (!isAcceptable(date.day, latestDay))
                    continue;
                // A day printed several times counts once, with the evidence of its first place,
                // so repeating the invoice date does not make it ambiguous.
                const bool known = std::any_of(distinct.cbegin(), distinct.cend(),
                    [&date](const DateCandidate &candidate) { return candidate.day == date.day; });
                if (!known)
                    distinct.append({ date.day, DateWeight::onlyDate, segment.foldedEvidence(date.range) });
            }
        }
        if (distinct.size() == 1)
            return distinct.first();
    }
    return std::nullopt;
}

// The first labelled period wins outright. Without one, a period is accepted only when the
// document holds a single distinct one of limited length, and with the confidence set for that
// case.
std::optional<ReceiptValue<ReceiptDayRange>> DateAnalyzer::servicePeriodOf(const QList<PeriodCandidate> &labelled) const
{
    if (!labelled.isEmpty()) {
        const PeriodCandidate &first = labelled.first();
        return ReceiptValue<ReceiptDayRange> { { first.start, first.end }, DateWeight::labelledPeriodConfidence, first.evidence };
    }
    QList<PeriodCandidate> distinct;
    for (const TextSegment &segment : m_page.layout().segments) {
        if (m_page.recipientSegments().contains(segment.id))
            continue;
        for (const PeriodToken &period : m_page.values().value(segment.id).periods) {
            // A period has to end after it starts, so one of a single day or in reversed order is
            // left out here.
            if (!isBefore(period.start, period.end))
                continue;
            const bool known = std::any_of(distinct.cbegin(), distinct.cend(), [&period](const PeriodCandidate &c) {
                return c.start == period.start && c.end == period.end;
            });
            if (!known)
                distinct.append({ period.start, period.end, 0, segment.foldedEvidence(period.range) });
        }
    }
    // The length is the difference of the day numbers, so 1 to 31 March counts as 30 days.
    if (distinct.size() == 1 && distinct.first().end.dayNumber() - distinct.first().start.dayNumber() <= DateWeight::longestPeriodDays) {
        return ReceiptValue<ReceiptDayRange> { { distinct.first().start, distinct.first().end }, DateWeight::onlyPeriodConfidence,
            distinct.first().evidence };
    }
    return std::nullopt;
}

// The order of the steps matters: the invoice date is settled first, because it decides which due
// dates are kept and is what a payment term is counted from.
DateAnalysis DateAnalyzer::analyze() const
{
    // The limit lies a set number of days after the page's reference day, and it holds for
    // invoice, due and service dates alike.
    const ReceiptDay latestDay = ReceiptDay::fromDayNumber(m_page.referenceDay().dayNumber() + DateWeight::latestDaysAhead);
    DateCandidates candidates;
    for (const TextSegment &segment : m_page.layout().segments) {
        // The call in this condition also fills the candidates. A segment that gave a labelled
        // date stops here, so that a due or service date is not offered again as an unlabelled
        // invoice date.
        if (m_page.recipientSegments().contains(segment.id) || labelledDates(segment, latestDay, candidates))
            continue;
        if (const auto found = unlabelledInvoiceDate(segment, latestDay))
            candidates.invoiceDates.append(*found);
    }
    // The only date of the document is a last resort, used when no segment gave a candidate for
    // the invoice date.
    if (candidates.invoiceDates.isEmpty()) {
        if (const auto only = onlyDateOfDocument(latestDay))
            candidates.invoiceDates.append(*only);
    }
    // Dates from payment codes join afterwards, so they don't keep the last resort above from
    // running; they compete by score like the others.
    for (const ReceiptPaymentCode &code : m_page.codes()) {
        if (code.invoiceDate && isAcceptable(*code.invoiceDate, latestDay))
            candidates.invoiceDates.append({ *code.invoiceDate, DateWeight::paymentCodeDate, code.evidence });
    }

    DateAnalysis analysis;
    // Equal scores go to the earliest day. A best candidate below the minimum confidence leaves
    // the invoice date empty, and then no due date is worked out from a term either.
    if (const auto best = bestDate(candidates.invoiceDates, true);
        best && dateConfidence(best->score) >= ReceiptValueDefaults::minimumConfidence)
        analysis.invoiceDate = ReceiptValue<ReceiptDay> { best->day, dateConfidence(best->score), best->evidence };

    // A due date before the invoice date, or a year and more after it, belongs to something else.
    QList<DateCandidate> keptDueDates;
    for (const DateCandidate &candidate : candidates.dueDates) {
        // Without an invoice date there is nothing to compare with, and all due dates are kept.
        // With one, a due date on the same day stays, while one a day earlier gives -1 and is
        // dropped.
        if (analysis.invoiceDate) {
            const int64_t after = candidate.day.dayNumber() - analysis.invoiceDate->value.dayNumber();
            if (after < 0 || after >= DateWeight::dueWithinDays)
                continue;
        }
        keptDueDates.append(candidate);
    }
    if (const auto best = bestDate(keptDueDates, false)) {
        analysis.dueDate = ReceiptValue<ReceiptDay> { best->day, dateConfidence(best->score), best->evidence };
        // Set only for a date read from the document, which tells it apart from one worked out
        // from the term below.
        analysis.dueDateIsWritten = true;
    }

    if (const auto term = paymentTerms()) {
        analysis.paymentTermDays = term;
        // A written due date is not replaced, though the term is still reported. Otherwise the
        // days are added to the invoice date: 11.03.2024 and 14 days give 25.03.2024, with the
        // term's words as evidence.
        if (!analysis.dueDate && analysis.invoiceDate) {
            analysis.dueDate = ReceiptValue<ReceiptDay> {
                ReceiptDay::fromDayNumber(analysis.invoiceDate->value.dayNumber() + term->value),
                DateWeight::dueFromTermConfidence, term->evidence };
        }
    }

    // Service dates are not compared with the invoice date, and among equal scores the first found
    // is taken.
    if (const auto best = bestDate(candidates.serviceDates, false))
        analysis.serviceDate = ReceiptValue<ReceiptDay> { best->day, dateConfidence(best->score), best->evidence };
    analysis.servicePeriod = servicePeriodOf(candidates.periods);
    return analysis;
}

} // namespace Murello
