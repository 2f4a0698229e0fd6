// Finding the recipient's address block, which the analyses skip so that the buyer's own data never becomes the
// seller's, and the block, return-address and name predicates they share.
#include "Murello/Lexicon.h"
#include "Murello/ReceiptPage.h"
#include "Murello/TextFolding.h"

#include <algorithm>

namespace Murello {

namespace {

bool overlapsAcross(const Rect &a, const Rect &b)
{
    // The comparisons are strict, so boxes that merely touch at an edge do not overlap. Vertical
    // position plays no part.
    return a.maxX() > b.minX() && b.maxX() > a.minX();
}

// Spelled as normalizedName leaves them: folded, without punctuation, and with spaced letters
// joined, so "e.K." is looked up as "ek". An entry with a capital or a full stop would never
// match.
const QSet<QString> &legalFormWords()
{
    static const QSet<QString> words { u"gmbh"_qs, u"mbh"_qs, u"ag"_qs, u"kg"_qs, u"kgaa"_qs, u"ohg"_qs, u"gbr"_qs,
        u"ug"_qs, u"haftungsbeschrankt"_qs, u"ek"_qs, u"ekfm"_qs, u"ekfr"_qs, u"ev"_qs, u"eg"_qs, u"se"_qs, u"co"_qs,
        u"partg"_qs, u"partgmbb"_qs, u"gesmbh"_qs, u"og"_qs, u"sarl"_qs, u"sas"_qs, u"sasu"_qs, u"sa"_qs, u"eurl"_qs,
        u"sci"_qs, u"snc"_qs, u"scop"_qs, u"ltd"_qs, u"limited"_qs, u"inc"_qs, u"incorporated"_qs, u"llc"_qs, u"llp"_qs,
        u"corp"_qs, u"corporation"_qs, u"plc"_qs, u"lp"_qs, u"pbc"_qs, u"bv"_qs, u"nv"_qs, u"spa"_qs, u"srl"_qs,
        u"sro"_qs, u"spzoo"_qs, u"ab"_qs, u"as"_qs, u"oy"_qs, u"aps"_qs };
    return words;
}

// A recognised line below this confidence is no label of an address on its own two letters.
constexpr float sureLabelConfidence = 0.7f;

// "An" or "To" alone opens an address as a letter prints it: read for sure, and capitalised or first in its
// line ("From: …  To:"). The same two letters read out of a barcode's or a logo's strokes ("on mon me an") are
// read unsure, or in small letters after other words of their row, and would take the total and the tax table
// under them for the buyer's address.
bool isBareShortLabelScrap(const TextLayout &layout, const TextSegment &segment, TextRange label)
{
    // Takes everything from the start of the segment to the label's end, so a label with other
    // words before it is not a bare one and is never discarded here.
    const QString word = segment.folded.left(label.end()).trimmed();
    if (word != u"an"_qs && word != u"an:"_qs && word != u"to"_qs && word != u"to:"_qs)
        return false;
    // Nothing but strokes may stand after it in its segment ("AN =", "an |"): a bar of the code or a rule.
    const QString rest = segment.folded.mid(label.end());
    if (std::any_of(rest.cbegin(), rest.cend(), [](QChar c) { return c.isLetterOrNumber(); }))
        return false;
    if (segment.confidence < sureLabelConfidence)
        return true;
    const QString printed = segment.text.trimmed();
    if (printed.isEmpty() || !printed.front().isLower())
        return false;
    const QList<TextSegment> row = layout.segmentsInRow(segment.row);
    // A small-letter label is a scrap only if another segment of its row ends to the left of it.
    // Standing first in its row, it still opens an address.
    return std::any_of(row.cbegin(), row.cend(), [&segment](const TextSegment &other) {
        return other.id != segment.id && other.page == segment.page && other.box.maxX() <= segment.box.minX();
    });
}

} // namespace

// Collects segment ids from three sources: bill-to labels with the block below them, the block
// below a return-address line, and lines that hold one of the own names.
QSet<int64_t> ReceiptPage::findRecipientSegments() const
{
    QSet<int64_t> recipient;
    for (const TextSegment &segment : m_layout.segments) {
        const auto label = Lexicon::regex(Pattern::billToLabel).firstMatch(segment.folded);
        if (!label || labelIntroducesNumber(segment, label->range())
            || isBareShortLabelScrap(m_layout, segment, label->range())) {
            // Only the block below is added, not the return-address line itself, because that line
            // names the sender and findSellerName skips recipient segments when it looks for such
            // names.
            if (isReturnAddressLine(segment))
                recipient.unite(blockBelow(segment, 6, true));
            continue;
        }
        recipient.insert(segment.id);
        // "Rechnung an" alone on its line: the address follows below it.
        if (segment.folded.mid(label->range().end()).split(u' ', Qt::SkipEmptyParts).size() < 2)
            recipient.unite(blockBelow(segment, 7, false));
    }
    if (m_ownNames.isEmpty())
        return recipient;
    for (const TextSegment &segment : m_layout.segments) {
        const std::optional<QString> key = normalizedName(segment.text);
        if (!key)
            continue;
        // The padding makes the search match whole words: the own name "nord" is found in "nord
        // handel" but not in "nordhandel".
        const QString padded = u' ' + *key + u' ';
        const bool ownName = std::any_of(m_ownNames.cbegin(), m_ownNames.cend(),
            [&](const QString &name) { return padded.contains(u' ' + name + u' '); });
        if (ownName) {
            recipient.insert(segment.id);
            recipient.unite(blockBelow(segment, 5, false));
        }
    }
    return recipient;
}

bool ReceiptPage::labelIntroducesNumber(const TextSegment &segment, TextRange label) const
{
    // One or two words with a digit after the label are a number, as in "4711". Three or more,
    // such as "Lindenweg 5 Bonn", may be an address and do not count.
    const QString rest = segment.folded.mid(label.end());
    if (rest.split(u' ', Qt::SkipEmptyParts).size() <= 2 && hasDigit(rest))
        return true;
    // With the label alone in its segment, the first segment to its right is judged by the same
    // limit of two words.
    if (rest.trimmed().isEmpty()) {
        const QList<TextSegment> right = m_layout.segmentsRight(segment);
        if (!right.isEmpty() && hasDigit(right.first().text))
            return right.first().words.size() < 3;
    }
    return false;
}

// Walks down the rows of the same page and gathers the segments aligned with the given one, until
// a gap, a label of the document's data or the row limit ends the block. The starting segment is
// not in the result.
QSet<int64_t> ReceiptPage::blockBelow(const TextSegment &segment, int rowLimit, bool wideFirstGap) const
{
    QSet<int64_t> block;
    if (rowLimit < 1)
        return block;
    const double f = std::max(segment.height, m_medianHeight);
    double lastBottom = segment.box.maxY();
    int accepted = 0;
    for (int64_t rowIndex = segment.row + 1; rowIndex < m_layout.rows.size(); ++rowIndex) {
        const TextRow &row = m_layout.rows[rowIndex];
        if (row.page != segment.page)
            break;
        QList<TextSegment> aligned;
        for (const TextSegment &u : m_layout.segmentsInRow(rowIndex)) {
            // Aligned means a left edge within 0.06 of the segment's own, or one that starts
            // beneath its width. For a segment from 0.10 to 0.30, left edges from 0.04 to just
            // under 0.30 pass.
            if (std::abs(u.box.minX() - segment.box.minX()) <= 0.06
                || (u.box.minX() >= segment.box.minX() - 0.02 && u.box.minX() < segment.box.maxX()))
                aligned.append(u);
        }
        // A row with nothing aligned, such as one of another column, is passed over while it
        // starts within three line heights of the last accepted row. It neither uses up the row
        // limit nor moves lastBottom.
        if (aligned.isEmpty()) {
            if (row.box.minY() <= lastBottom + 3 * f)
                continue;
            break;
        }
        const double gap = aligned.first().box.minY() - lastBottom;
        // Until a first row is accepted, wideFirstGap allows 4.5 line heights instead of 2.2: at a
        // line height of 0.01, a gap of 0.03 passes before the first row but ends the block after
        // it.
        if (gap > (accepted == 0 && wideFirstGap ? 4.5 * f : 2.2 * f))
            break;
        // A label of the document's own data ends the address above it.
        const bool endsBlock = std::any_of(aligned.cbegin(), aligned.cend(), [this](const TextSegment &u) {
            const QString &folded = u.folded;
            // A VAT label ends the block only if it is not the buyer's: a customer-side word or
            // one of the own VAT identifiers keeps the line inside the address.
            return Lexicon::regex(Pattern::invoiceNumberLabel).isMatchedIn(folded)
                || (Lexicon::regex(Pattern::vatIDLabel).isMatchedIn(folded)
                    && !Lexicon::regex(Pattern::customerSideWord).isMatchedIn(folded) && !mentionsOwnVATID(u))
                || Lexicon::regex(Pattern::invoiceDateLabel).isMatchedIn(folded)
                || Lexicon::regex(Pattern::dueDateLabel).isMatchedIn(folded)
                || Lexicon::regex(Pattern::bareDateLabel).isMatchedIn(folded)
                || Lexicon::regex(Pattern::documentTitle).isMatchedIn(folded)
                || Lexicon::regex(Pattern::orderNumberLabel).isMatchedIn(folded);
        });
        // Tested before the row is inserted, so the row with the label stays out of the block.
        if (endsBlock)
            break;
        for (const TextSegment &u : aligned)
            block.insert(u.id);
        lastBottom = aligned.first().box.maxY();
        if (++accepted >= rowLimit)
            break;
    }
    return block;
}

bool ReceiptPage::isReturnAddressLine(const TextSegment &segment) const
{
    // Only the upper 40 percent of the first page can hold the line, and the first page is found
    // by its index, not assumed to be a fixed number.
    if (m_layout.pages.isEmpty() || segment.page != m_layout.pages.first().index || topOnPage(segment) >= 0.4)
        return false;
    if (!m_values.value(segment.id).dates.isEmpty())
        return false;
    if (heightRatio(segment) > 1.15)
        return false;
    if (!returnAddressName(segment.text))
        return false;
    if (const std::optional<TextRow> above = m_layout.previousRow(segment.row)) {
        // Text less than 1.2 line heights above and over the same stretch of the page means the
        // line is part of a larger block, not a return address standing alone.
        if (segment.box.minY() - above->box.maxY() < 1.2 * std::max(segment.height, m_medianHeight)) {
            for (const TextSegment &u : m_layout.segmentsInRow(above->id)) {
                if (overlapsAcross(u.box, segment.box))
                    return false;
            }
        }
    }
    // The limits are those findRecipientSegments uses, so the block tested here for a postal code
    // and town is the one it then adds.
    const QSet<int64_t> block = blockBelow(segment, 6, true);
    return std::any_of(block.cbegin(), block.cend(), [this](int64_t id) {
        return Lexicon::regex(Pattern::postalCodeCity).isMatchedIn(m_layout.segments.value(id).text);
    });
}

std::optional<QString> ReceiptPage::returnAddressName(const QString &text)
{
    const QList<MurelloRegex::Match> separators = Lexicon::regex(Pattern::addressSeparator).matches(text);
    // Two separators are required because name, street and town are three parts: "Nordhandel ·
    // Lindenweg 5 · 12345 Bonn" gives "Nordhandel".
    if (separators.size() < 2 || !Lexicon::regex(Pattern::postalCodeCityStrict).isMatchedIn(text)
        || !Lexicon::regex(Pattern::streetAddress).isMatchedIn(fold(text)))
        return std::nullopt;
    const qsizetype first = separators.first().range().location;
    // Fewer than two characters before the first separator are too little for a name.
    if (first < 2)
        return std::nullopt;
    return text.left(first).trimmed();
}

bool ReceiptPage::mentionsOwnVATID(const TextSegment &segment) const
{
    if (m_ownVATIDs.isEmpty())
        return false;
    const QList<IdentifierToken> ids = ValueParsers::vatIDs(segment.text);
    // Identifiers are compared by exact value, so the own ones must be held in the form the parser
    // produces.
    return std::any_of(
        ids.cbegin(), ids.cend(), [this](const IdentifierToken &id) { return m_ownVATIDs.contains(id.value); });
}

// Builds the key by which names are compared, here against the own names and in mergedSellerNames
// between candidates. "Brinkmann & Co. KG" becomes "brinkmann". Absent text and text without
// letters or digits give no key.
std::optional<QString> ReceiptPage::normalizedName(const std::optional<QString> &text)
{
    QString folded = fold(text.value_or(QString()));
    for (QChar &c : folded) {
        if (!c.isLetterOrNumber())
            c = u' ';
    }
    // Spaced-out letters ("G m b H") join into one word.
    QStringList pieces;
    bool lastWasSingle = false;
    for (const QString &piece : folded.split(u' ', Qt::SkipEmptyParts)) {
        const bool single = piece.size() == 1;
        // Punctuation has already become spaces, so it does not interrupt a run of single letters:
        // "A & B" becomes "ab".
        if (single && lastWasSingle)
            pieces.last().append(piece);
        else
            pieces.append(piece);
        lastWasSingle = single;
    }
    if (pieces.isEmpty())
        return std::nullopt;
    // The first word is kept even when it is a legal form, so a name that starts with one keeps it
    // in its key.
    QStringList kept { pieces.first() };
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        if (!legalFormWords().contains(pieces[i]))
            kept.append(pieces[i]);
    }
    const QString key = kept.join(u' ');
    // A key of one character is refused, as it would match any name holding that letter as a word.
    return key.size() < 2 ? std::nullopt : std::optional<QString>(key);
}

} // namespace Murello
