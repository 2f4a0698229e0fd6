// The document kind from a credit note's title or a till's words, and the tax hint from the notes that explain
// why no VAT is charged.
#include "Murello/DocumentKindAnalyzer.h"

#include "Murello/DocumentRules.h"
#include "Murello/Lexicon.h"

namespace Murello {

// Reads the kind and the tax hint from the page's segments in two separate searches. A credit
// note's title is looked for first, and only without one are the till words counted over all
// pages. The hint is then sought pattern by pattern, whatever the kind turned out to be. Either
// result may stay empty: a document with neither a title nor enough till words gets no kind here,
// not that of an invoice.
KindAnalysis DocumentKindAnalyzer::analyze() const
{
    std::optional<ReceiptValue<ReceiptDocumentKind>> kind;
    for (const TextSegment &segment : m_page.layout().segments) {
        // The title pattern is tried only on short segments high on the first page, so the same
        // words in running text or further down don't make a credit note.
        if (!m_page.isOnFirstPage(segment) || m_page.topOnPage(segment) >= KindWeight::titlePart
            || segment.words.size() > KindWeight::titleWords)
            continue;
        if (const auto title = Lexicon::regex(Pattern::creditNoteTitle).firstMatch(segment.folded)) {
            kind = ReceiptValue<ReceiptDocumentKind> { ReceiptDocumentKind::creditNote, KindWeight::creditNoteTitle,
                segment.foldedEvidence(title->range()) };
            break;
        }
    }
    if (!kind) {
        QList<const TextSegment *> tillSegments;
        for (const TextSegment &segment : m_page.layout().segments) {
            if (Lexicon::regex(Pattern::tillReceiptWord).isMatchedIn(segment.folded))
                tillSegments.append(&segment);
        }
        // One till word is enough on a long, narrow roll.
        const bool narrowRoll = !m_page.layout().pages.isEmpty() && TextLayout::uprightAspectRatio(m_page.layout().pages.first()) > KindWeight::narrowRoll;
        // Segments are counted, not words: two till words in one segment count once.
        if (tillSegments.size() >= 2 || (tillSegments.size() == 1 && narrowRoll)) {
            const TextSegment &first = *tillSegments.first();
            kind = ReceiptValue<ReceiptDocumentKind> { ReceiptDocumentKind::receipt, KindWeight::tillWords,
                first.evidence() };
        }
    }

    std::optional<ReceiptValue<ReceiptTaxHint>> hint;
    const std::pair<ReceiptTaxHint, Pattern> hints[] = { { ReceiptTaxHint::reverseCharge, Pattern::reverseChargeNote },
        { ReceiptTaxHint::intraCommunity, Pattern::intraCommunityNote },
        { ReceiptTaxHint::smallBusiness, Pattern::smallBusinessNote } };
    // The order of the pairs is their rank: a reverse charge note in the last segment wins over a
    // small business note in the first.
    for (const auto &[value, pattern] : hints) {
        for (const TextSegment &segment : m_page.layout().segments) {
            // What stands in the recipient's segments says nothing here about the tax.
            if (m_page.recipientSegments().contains(segment.id))
                continue;
            if (const auto match = Lexicon::regex(pattern).firstMatch(segment.folded)) {
                hint = ReceiptValue<ReceiptTaxHint> { value, KindWeight::taxHint, segment.foldedEvidence(match->range()) };
                break;
            }
        }
        if (hint)
            break;
    }
    return { kind, hint };
}

} // namespace Murello
