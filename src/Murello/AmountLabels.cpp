// Every amount of a document with the words that label it, its role and its currency; the currency and the
// inclusive VAT rate a document states in words.
#include "Murello/Lexicon.h"
#include "Murello/MurelloRegex.h"
#include "Murello/AmountAnalyzer.h"
#include "Murello/TaxLineCandidates.h"
#include "Murello/TextFolding.h"

#include <QMap>

namespace Murello {

namespace {

// Punctuation and currency signs around a label say nothing about the amount's role.
QString trimmedLabel(const QString &text)
{
    static const QString trimSet = u" :;,.-=*|\t€$£"_qs;
    qsizetype start = 0, end = text.size();
    while (start < end && trimSet.contains(text[start]))
        ++start;
    while (end > start && trimSet.contains(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

bool overlapsHorizontally(const Rect &upper, const Rect &amountBox)
{
    return upper.maxX() >= amountBox.minX() - 0.01 && upper.minX() <= amountBox.maxX() + 0.01;
}

// The segments of a row, left to right, without copying them: the label and header searches visit many rows
// for every amount.
QList<const TextSegment *> rowSegments(const TextLayout &layout, int64_t rowIndex)
{
    QList<const TextSegment *> result;
    if (rowIndex < 0 || rowIndex >= layout.rows.size())
        return result;
    for (int64_t id : layout.rows[rowIndex].segmentIDs) {
        if (id >= 0 && id < layout.segments.size())
            result.append(&layout.segments[id]);
    }
    return result;
}

} // namespace

QList<AmountCandidate> AmountAnalyzer::candidates() const
{
    QList<AmountCandidate> candidates;
    for (const TextSegment &segment : m_page.layout().segments) {
        if (m_page.recipientSegments().contains(segment.id) || segment.id >= m_page.values().size())
            continue;
        const QList<AmountToken> &amounts = m_page.values()[segment.id].amounts;
        for (qsizetype i = 0; i < amounts.size(); ++i) {
            const AmountToken &token = amounts[i];
            const AmountLabel label = amountLabel(token, i, segment, amounts);
            const QList<Rect> boxes = segment.wordBoxes(token.range, segment.wordRanges);
            const QList<ReceiptEvidence> evidence = segment.textEvidence(token.range);

            std::optional<QString> currency = token.currency;
            // A column headed "(EUR)" gives its currency to the bare amounts below it.
            for (int64_t row = segment.row - 1; !currency && !boxes.isEmpty() && row >= 0 && row >= segment.row - 25;
                 --row) {
                if (m_page.layout().rows.value(row).page != segment.page)
                    break;
                for (const TextSegment *upper : rowSegments(m_page.layout(), row)) {
                    if (!m_page.values()[upper->id].amounts.isEmpty() || !overlapsHorizontally(upper->box, boxes.first()))
                        continue;
                    if (const auto header = Lexicon::regex(Pattern::currencyColumnHeader).firstMatch(upper->folded)) {
                        const TextRange code = header->group(1);
                        currency = AmountParser::currencyCode(upper->folded.mid(code.location, code.length));
                        break;
                    }
                }
            }

            candidates.append({ segment, token, token.value, currency, label.text,
                label.isBase ? AmountRole() : AmountRole::classify(label.text), label.isBase, evidence });
        }
    }
    return candidates;
}

AmountLabel AmountAnalyzer::amountLabel(
    const AmountToken &token, qsizetype index, const TextSegment &segment, const QList<AmountToken> &amounts) const
{
    // The text between the previous amount and this one: "Netto 100,00 MwSt 19,00" labels 19,00 "mwst".
    const qsizetype start = index <= 0 ? 0 : amounts[index - 1].range.end();
    const QString before = fold(segment.text.mid(start, std::max<qsizetype>(0, token.range.location - start)));
    // A lone letter opening the segment is a speck read beside the amount ("r 27,12" after "SUMME EUR"):
    // the label is then the text to its left, where there is one.
    const QString own = trimmedLabel(before);
    const bool speck = index == 0 && own.size() == 1 && hasLetter(own);
    if (hasLetter(before) && !speck)
        return { own, isBaseAmount(segment, amounts, index) };
    if (index > 0) {
        const QString first = fold(segment.text.left(amounts[0].range.location));
        if (hasLetter(first))
            return { trimmedLabel(first), false };
    }
    for (const TextSegment *left : rowSegments(m_page.layout(), segment.row)) {
        if (left->box.maxX() <= segment.box.minX() + 0.001 && hasLetter(left->folded))
            return { trimmedLabel(left->folded), false };
    }
    if (const std::optional<TextSegment> left = nearestLeftSegment(segment))
        return { trimmedLabel(left->folded), false };
    if (speck)
        return { own, isBaseAmount(segment, amounts, index) };
    return { trimmedLabel(columnHeader(segment, token).value_or(QString())), false };
}

std::optional<TextSegment> AmountAnalyzer::nearestLeftSegment(const TextSegment &segment) const
{
    const double limit = 0.9 * std::max(segment.height, m_page.medianHeight());
    const double middle = segment.box.midY();
    const TextSegment *nearest = nullptr;
    double nearestDistance = 0;
    for (const TextSegment &other : m_page.layout().segments) {
        if (other.page != segment.page || other.id == segment.id || segment.box.minX() < other.box.maxX())
            continue;
        const double distance = std::abs(other.box.midY() - middle);
        if (distance > limit || !hasLetter(other.folded) || m_page.recipientSegments().contains(other.id))
            continue;
        if (!nearest || distance < nearestDistance) {
            nearest = &other;
            nearestDistance = distance;
        }
    }
    return nearest ? std::optional<TextSegment>(*nearest) : std::nullopt;
}

std::optional<QString> AmountAnalyzer::columnHeader(const TextSegment &segment, const AmountToken &token) const
{
    const QList<ReceiptEvidence> evidence = segment.textEvidence(token.range);
    if (evidence.isEmpty())
        return std::nullopt;
    const Rect box = evidence.first().box;
    const std::optional<TextRow> above = m_page.layout().previousRow(segment.row);
    if (!above || !(3.0 * std::max(segment.height, m_page.medianHeight()) > box.minY() - above->box.maxY()))
        return std::nullopt;
    QStringList parts;
    for (const TextSegment *upper : rowSegments(m_page.layout(), above->id)) {
        if (!m_page.values()[upper->id].amounts.isEmpty())
            continue;
        for (qsizetype k = 0; k < upper->words.size() && k < upper->foldedRanges.size(); ++k) {
            if (overlapsHorizontally(upper->words[k].box, box))
                parts.append(upper->folded.mid(upper->foldedRanges[k].location, upper->foldedRanges[k].length));
        }
    }
    const QString header = parts.join(u' ');
    return hasLetter(header) ? std::optional<QString>(header) : std::nullopt;
}

std::optional<QString> AmountAnalyzer::statedCurrency() const
{
    static const QMap<QString, QString> codes { { u"us dollars"_qs, u"USD"_qs }, { u"usd"_qs, u"USD"_qs },
        { u"euro"_qs, u"EUR"_qs }, { u"eur"_qs, u"EUR"_qs }, { u"chf"_qs, u"CHF"_qs }, { u"gbp"_qs, u"GBP"_qs },
        { u"pln"_qs, u"PLN"_qs }, { u"cad"_qs, u"CAD"_qs }, { u"aud"_qs, u"AUD"_qs } };
    for (const TextSegment &segment : m_page.layout().segments) {
        const auto match = Lexicon::regex(Pattern::currencyStatement).firstMatch(segment.folded);
        if (!match)
            continue;
        for (qsizetype group = 1; group < match->groups.size(); ++group) {
            const TextRange range = match->group(int(group));
            if (!range.isFound())
                continue;
            const auto code = codes.constFind(segment.folded.mid(range.location, range.length));
            if (code != codes.cend())
                return *code;
        }
    }
    // A currency on a line of its own over the prices' column, as a till receipt heads its amounts ("EUR"
    // at the right, under the shop's address): the document's, in a row that holds no amount.
    for (const TextSegment &segment : m_page.layout().segments) {
        const std::optional<QString> code = AmountParser::currencyCode(segment.text.trimmed());
        if (!code)
            continue;
        const QList<const TextSegment *> row = rowSegments(m_page.layout(), segment.row);
        if (std::all_of(row.cbegin(), row.cend(), [this](const TextSegment *cell) { return m_page.values()[cell->id].amounts.isEmpty(); }))
            return code;
    }
    return std::nullopt;
}

std::optional<QString> AmountAnalyzer::currency(
    const AmountCandidate &candidate, const std::optional<QString> &fallback) const
{
    if (candidate.currency)
        return candidate.currency;
    if (const auto word = Lexicon::regex(Pattern::currencyCodeWord).firstMatch(candidate.label)) {
        const TextRange code = word->group(1);
        if (auto found = AmountParser::currencyCode(candidate.label.mid(code.location, code.length)))
            return found;
    }
    for (const AmountToken &token : m_page.values().value(candidate.segment.id).amounts) {
        if (token.currency)
            return token.currency;
    }
    for (const TextSegment *neighbour : rowSegments(m_page.layout(), candidate.segment.row)) {
        for (const AmountToken &token : m_page.values()[neighbour->id].amounts) {
            if (token.currency)
                return token.currency;
        }
    }
    // A currency in a cell of its own beside the amount ("CHF | 324.30"), as office programs set tables.
    for (const TextSegment *neighbour : rowSegments(m_page.layout(), candidate.segment.row)) {
        if (neighbour->id == candidate.segment.id || !m_page.values()[neighbour->id].amounts.isEmpty())
            continue;
        if (std::optional<QString> written = AmountParser::currencyCode(neighbour->text.trimmed()))
            return written;
    }
    if (fallback)
        return fallback;
    // The most frequent currency of the document; on a tie the one met first.
    QList<std::pair<QString, int>> counts;
    for (const SegmentValues &values : m_page.values()) {
        for (const AmountToken &token : values.amounts) {
            if (!token.currency)
                continue;
            const auto it = std::find_if(
                counts.begin(), counts.end(), [&](const auto &entry) { return entry.first == *token.currency; });
            if (it == counts.end())
                counts.append({ *token.currency, 1 });
            else
                ++it->second;
        }
    }
    const auto most = std::max_element(
        counts.cbegin(), counts.cend(), [](const auto &a, const auto &b) { return a.second < b.second; });
    return most == counts.cend() ? std::nullopt : std::optional<QString>(most->first);
}

std::optional<Decimal> AmountAnalyzer::statedInclusiveRate() const
{
    for (const TextSegment &segment : m_page.layout().segments) {
        if (!Lexicon::regex(Pattern::inclusiveWord).isMatchedIn(segment.folded)
            || !Lexicon::regex(Pattern::taxWord).isMatchedIn(segment.folded))
            continue;
        for (const PercentToken &percent : m_page.values().value(segment.id).percents) {
            if (ValueParsers::knownTaxRates().contains(percent.value))
                return percent.value / Decimal(100);
        }
    }
    for (const ReceiptPaymentCode &code : m_page.codes()) {
        if (code.vatRates.size() == 1)
            return code.vatRates.first() / Decimal(100);
    }
    return std::nullopt;
}

QList<Decimal> AmountAnalyzer::printedRates() const
{
    // The folded text of the row up to a place in a segment: the segments left of it and the segment's start.
    const auto rowTextBefore = [this](const TextSegment &segment, qsizetype location) {
        QString text;
        for (const TextSegment *cell : rowSegments(m_page.layout(), segment.row)) {
            if (cell->page == segment.page && cell->box.maxX() <= segment.box.minX())
                text += cell->folded + u' ';
        }
        return text + fold(segment.text.left(location));
    };
    // A till's VAT table marks each rate with its code right before it ("A 19 %", "B= 7,0%", "A = 7 % B = 19 %"); a
    // digit as the code only where it opens the row ("2 19%"), since a number before a rate is mostly a count.
    static const MurelloRegex rateCode { u"(?:^|\\s)[a-e*]\\s*[:=]?\\s*$|^\\s*[1-4]\\s*[:=]?\\s*$"_qs };
    // A rate off the price is no tax rate, and a product's strength or fat neither ("40%VOL.", "3,5 % Fett").
    static const MurelloRegex notATax { u"rabatt|discount|skonto|nachlass|vol\\.?(?![\\p{L}])|fett|alc"_qs };
    QList<Decimal> rates;
    for (const TextSegment &segment : m_page.layout().segments) {
        const QList<PercentToken> &percents = m_page.valuesOf(segment).percents;
        if (percents.isEmpty() || m_page.isRecipient(segment))
            continue;
        const QString row = m_page.layout().foldedRowText(segment.row);
        if (notATax.isMatchedIn(row))
            continue;
        const bool taxed = Lexicon::regex(Pattern::taxWord).isMatchedIn(row)
            && !Lexicon::regex(Pattern::taxIdentifierContext).isMatchedIn(row);
        for (const PercentToken &percent : percents) {
            const Decimal rate = percent.value / Decimal(100);
            if (!(percent.value > Decimal(0)) || !ValueParsers::knownTaxRates().contains(percent.value)
                || rates.contains(rate))
                continue;
            if (taxed || rateCode.isMatchedIn(rowTextBefore(segment, percent.range.location)))
                rates.append(rate);
        }
    }
    for (const ReceiptPaymentCode &code : m_page.codes()) {
        for (const Decimal &percent : code.vatRates) {
            if (percent > Decimal(0) && !rates.contains(percent / Decimal(100)))
                rates.append(percent / Decimal(100));
        }
    }
    return rates;
}

} // namespace Murello
