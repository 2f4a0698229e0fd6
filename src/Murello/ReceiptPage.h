// The read-only view of one reading that every field's analyzer reads: the layout, the payment codes and the
// context, the values the parsers found in each segment, the document-wide reading choices, the recipient's
// block, and the predicates of place and block the analyzers share. Prepared once when it is made; nothing
// changes it afterwards.
#pragma once

#include "Murello/AmountParser.h"
#include "Murello/MurelloContext.h"
#include "Murello/ReceiptDay.h"
#include "Murello/ReceiptPaymentCode.h"
#include "Murello/TextLayout.h"
#include "Murello/ValueParsers.h"

#include <QHash>
#include <QList>
#include <QSet>

namespace Murello {

// What the value parsers found in one segment: amounts and percentages in its text, days and periods in its
// folded text. Every day has one reading.
struct SegmentValues
{
    QList<AmountToken> amounts;
    QList<PercentToken> percents;
    QList<DateToken> dates;
    QList<PeriodToken> periods;
};

class ReceiptPage
{
public:
    // Chooses the amount style and the slash order for the whole document, reads every segment's values and
    // finds the recipient's block.
    ReceiptPage(TextLayout layout, QList<ReceiptPaymentCode> codes, MurelloContext context);

    // ---- What was read -------------------------------------------------------------------------------------
    const TextLayout &layout() const { return m_layout; }
    const QList<ReceiptPaymentCode> &codes() const { return m_codes; }
    const MurelloContext &context() const { return m_context; }
    ReceiptDay referenceDay() const { return m_referenceDay; }
    // One entry per segment, at the segment's id.
    const QList<SegmentValues> &values() const { return m_values; }
    const SegmentValues &valuesOf(const TextSegment &segment) const { return m_values[segment.id]; }
    AmountParser::Style amountStyle() const { return m_amountStyle; }
    bool slashDayFirst() const { return m_slashDayFirst; }

    // ---- Whose it is ---------------------------------------------------------------------------------------
    // The segments of the recipient's address block; most analyses skip them.
    const QSet<int64_t> &recipientSegments() const { return m_recipientSegments; }
    bool isRecipient(const TextSegment &segment) const { return m_recipientSegments.contains(segment.id); }
    // The context's own names as name keys, its VAT IDs and IBANs compact and upper-case, its tax numbers as
    // digits (only those of six digits or more).
    const QSet<QString> &ownNames() const { return m_ownNames; }
    const QSet<QString> &ownVATIDs() const { return m_ownVATIDs; }
    const QSet<QString> &ownIBANs() const { return m_ownIBANs; }
    const QSet<QString> &ownTaxNumbers() const { return m_ownTaxNumbers; }

    // ---- Place and size --------------------------------------------------------------------------------------
    double medianHeight() const { return m_medianHeight; }
    // The segment's height against the median, a median of 0.001 or less counting as 0.001.
    double heightRatio(const TextSegment &segment) const
    {
        return segment.height / (m_medianHeight > 0.001 ? m_medianHeight : 0.001);
    }
    bool isOnFirstPage(const TextSegment &segment) const;
    // Where the segment's top and foot stand on its paper, from 0 at the paper's top to 1 at its foot: a till
    // receipt lying on a scan larger than itself has a head and a foot of its own, not the scan's.
    double topOnPage(const TextSegment &segment) const;
    double footOnPage(const TextSegment &segment) const;

    // ---- Blocks, labels and names the analyses share ---------------------------------------------------------
    // The one-line sender address above a window envelope's address field.
    bool isReturnAddressLine(const TextSegment &segment) const;
    // The name before the first separator of "Name · Street 1 · 12345 Town".
    static std::optional<QString> returnAddressName(const QString &text);
    // The segments under the segment that continue its block, at most rowLimit rows; the wide first gap lets
    // the block start further down (the address field below a return address line).
    QSet<int64_t> blockBelow(const TextSegment &segment, int rowLimit, bool wideFirstGap) const;
    // Whether a bill-to label in the folded text is really followed by a customer number.
    bool labelIntroducesNumber(const TextSegment &segment, TextRange label) const;
    bool mentionsOwnVATID(const TextSegment &segment) const;
    // Whether the segment holds the label of a total, full ("Gesamtbetrag") or bare ("SUMME").
    static bool labelsATotal(const TextSegment &segment);
    // The key names are compared under: folded, letters and digits, legal forms after the first word dropped.
    static std::optional<QString> normalizedName(const std::optional<QString> &text);

private:
    void prepare();
    QSet<int64_t> findRecipientSegments() const;
    // A height on the page as a height on its paper.
    double onPaper(int64_t page, double y) const;

    TextLayout m_layout;
    QList<ReceiptPaymentCode> m_codes;
    MurelloContext m_context;
    ReceiptDay m_referenceDay;
    QList<SegmentValues> m_values;
    AmountParser::Style m_amountStyle;
    bool m_slashDayFirst = true;
    QSet<int64_t> m_recipientSegments;
    double m_medianHeight = 0.01;
    // By page index, where the paper starts on a page it does not fill, and how tall it is there.
    QHash<int64_t, std::pair<double, double>> m_paperExtents;
    QSet<QString> m_ownNames;
    QSet<QString> m_ownVATIDs;
    QSet<QString> m_ownIBANs;
    QSet<QString> m_ownTaxNumbers;
};

} // namespace Murello
