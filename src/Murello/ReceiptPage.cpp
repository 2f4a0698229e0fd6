// Preparing a reading: the document's amount style and slash order, and the parsed values of every segment.
#include "Murello/ReceiptPage.h"

#include "Murello/Lexicon.h"
#include "Murello/TextFolding.h"

#include <algorithm>

namespace Murello {

namespace {

ReceiptDay dayOf(const QDateTime &date, const QCalendar &calendar)
{
    const QCalendar::YearMonthDay parts = date.isValid() ? calendar.partsFromDate(date.date()) : QCalendar::YearMonthDay();
    return { parts.year == QCalendar::Unspecified ? 2026 : parts.year,
        parts.month == QCalendar::Unspecified ? 1 : parts.month, parts.day == QCalendar::Unspecified ? 1 : parts.day };
}

bool hasAmountWithCents(const QList<AmountToken> &amounts)
{
    return std::any_of(amounts.cbegin(), amounts.cend(), [](const AmountToken &token) { return !token.isWhole; });
}

// Whether a segment of the row, at or left of this one, begins with a total's label.
bool followsTotalLabel(const TextLayout &layout, const TextSegment &segment)
{
    for (const TextSegment &other : layout.segmentsInRow(segment.row)) {
        if (other.page == segment.page && other.box.minX() <= segment.box.minX() && ReceiptPage::labelsATotal(other))
            return true;
    }
    return false;
}

} // namespace

bool ReceiptPage::labelsATotal(const TextSegment &segment)
{
    return Lexicon::regex(Pattern::bareTotalLabel).isMatchedIn(segment.folded)
        || Lexicon::regex(Pattern::grossTotalLabel).isMatchedIn(segment.folded);
}

ReceiptPage::ReceiptPage(TextLayout layout, QList<ReceiptPaymentCode> codes, MurelloContext context)
    : m_layout(std::move(layout))
    , m_codes(std::move(codes))
    , m_context(std::move(context))
    , m_referenceDay(dayOf(m_context.referenceDate, m_context.calendar))
{
    const auto compact = [](const QString &text) {
        QString kept;
        for (const QChar c : text) {
            if (c.isLetterOrNumber())
                kept.append(c);
        }
        return kept.toUpper();
    };
    for (const QString &name : m_context.ownNames) {
        if (const std::optional<QString> key = normalizedName(name))
            m_ownNames.insert(*key);
    }
    for (const QString &id : m_context.ownVATIDs)
        m_ownVATIDs.insert(compact(id));
    for (const QString &iban : m_context.ownIBANs)
        m_ownIBANs.insert(compact(iban));
    for (const QString &number : m_context.ownTaxNumbers) {
        QString digits;
        for (const QChar c : number) {
            if (c.isDigit())
                digits.append(c);
        }
        if (digits.size() > 5)
            m_ownTaxNumbers.insert(digits);
    }
    prepare();
}

void ReceiptPage::prepare()
{
    QStringList foldedTexts;
    for (const TextSegment &segment : m_layout.segments)
        foldedTexts.append(segment.folded);
    const QString documentText = foldedTexts.join(u'\n');

    // French and Swiss documents group thousands with spaces; elsewhere "1 234,56" is two numbers.
    static const QStringList spaceGroupingCountries { u"FR"_qs, u"CH"_qs, u"LI"_qs };
    m_amountStyle.allowsSpaceGrouping = Lexicon::regex(Pattern::spaceGroupingHint).isMatchedIn(documentText)
        || (m_context.countryCode && spaceGroupingCountries.contains(m_context.countryCode->toUpper()));

    m_values.clear();
    int dayFirstVotes = 0, monthFirstVotes = 0;
    for (const TextSegment &segment : m_layout.segments) {
        SegmentValues values;
        values.amounts = AmountParser::amounts(segment.text, m_amountStyle);
        // The total's line, printed large, is the one most often misread: where its label stands and no amount
        // with cents was read as printed ("EUR 12 47" reads as a whole 12 euros), its amounts are those read
        // through the look-alike table, when that reading gives cents.
        if (!hasAmountWithCents(values.amounts) && hasDigit(segment.text) && followsTotalLabel(m_layout, segment)) {
            QList<AmountToken> read = AmountParser::amounts(segment.text, m_amountStyle, Lookalikes::Read::throughTable);
            if (hasAmountWithCents(read))
                values.amounts = std::move(read);
        }
        values.percents = ValueParsers::percents(segment.text);
        // A date's digits read as letters are read through the table: "l2.03.2024" would read as the 2nd.
        values.dates = ValueParsers::dates(segment.folded, m_referenceDay.year, Lookalikes::Read::throughTable);
        for (const DateToken &date : values.dates) {
            if (date.order != DateToken::Order::fixed)
                continue;
            const QString written = segment.folded.mid(date.range.location, date.range.length);
            if (const auto prefix = Lexicon::regex(Pattern::slashDatePrefix).firstMatch(written)) {
                const int first = written.mid(prefix->group(1).location, prefix->group(1).length).toInt();
                const int second = written.mid(prefix->group(2).location, prefix->group(2).length).toInt();
                dayFirstVotes += first > 12 ? 1 : 0;
                monthFirstVotes += second > 12 ? 1 : 0;
            }
        }
        m_values.append(values);
    }
    m_slashDayFirst = dayFirstVotes != monthFirstVotes
        ? dayFirstVotes > monthFirstVotes
        : !Lexicon::regex(Pattern::usAddressHint).isMatchedIn(documentText);

    for (qsizetype i = 0; i < m_values.size(); ++i) {
        for (DateToken &date : m_values[i].dates) {
            if (date.order == DateToken::Order::slashAmbiguous) {
                const std::optional<ReceiptDay> chosen = m_slashDayFirst ? date.dayFirst : date.monthFirst;
                date.day = chosen.value_or(date.day);
                date.order = DateToken::Order::fixed;
                date.dayFirst.reset();
                date.monthFirst.reset();
            }
        }
        m_values[i].periods = ValueParsers::periods(m_layout.segments[i].folded, m_values[i].dates);
    }

    QList<double> heights;
    for (const TextSegment &segment : m_layout.segments)
        heights.append(segment.height);
    m_medianHeight = median(heights);

    m_paperExtents.clear();
    for (const TextPage &page : m_layout.pages) {
        // Turned as the layout turns the words; a paper all but as tall as its page leaves the page's height.
        const Rect paper = page.paper.turnedClockwise(page.quarterTurns).standardized();
        if (paper.height > 0.05 && paper.height < 0.98)
            m_paperExtents.insert(page.index, { paper.y, paper.height });
    }
    m_recipientSegments = findRecipientSegments();
}

bool ReceiptPage::isOnFirstPage(const TextSegment &segment) const
{
    const int64_t firstPage = m_layout.pages.isEmpty() ? 0 : m_layout.pages.first().index;
    return segment.page == firstPage;
}

double ReceiptPage::onPaper(int64_t page, double y) const
{
    const auto extent = m_paperExtents.constFind(page);
    return extent == m_paperExtents.cend() ? y : (y - extent->first) / extent->second;
}

double ReceiptPage::topOnPage(const TextSegment &segment) const
{
    return onPaper(segment.page, segment.box.minY());
}

double ReceiptPage::footOnPage(const TextSegment &segment) const
{
    return onPaper(segment.page, segment.box.maxY());
}

} // namespace Murello
