// The prepared state of one reading that every analysis reads: the layout, the values the parsers found in
// each segment and the document-wide reading choices.
#pragma once

#include "Murello/AmountParser.h"
#include "Murello/MurelloContext.h"
#include "Murello/ReceiptDay.h"
#include "Murello/ReceiptPaymentCode.h"
#include "Murello/TextLayout.h"
#include "Murello/ValueParsers.h"

#include <QList>
#include <QSet>

namespace Murello {

// What the value parsers found in one segment: amounts and percentages in its text, days and periods in its
// folded text. After preparation every day has one reading.
struct SegmentValues
{
    QList<AmountToken> amounts;
    QList<PercentToken> percents;
    QList<DateToken> dates;
    QList<PeriodToken> periods;
};

class ReceiptAnalyzer
{
public:
    ReceiptAnalyzer(TextLayout layout, QList<ReceiptPaymentCode> codes, MurelloContext context);

    // Chooses the amount style and the slash order for the whole document, then reads every segment's values.
    void prepare();

    const TextLayout &layout() const { return m_layout; }
    const QList<ReceiptPaymentCode> &codes() const { return m_codes; }
    const MurelloContext &context() const { return m_context; }
    ReceiptDay referenceDay() const { return m_referenceDay; }
    // One entry per segment, at the segment's id; empty before prepare.
    const QList<SegmentValues> &values() const { return m_values; }
    AmountParser::Style amountStyle() const { return m_amountStyle; }
    bool slashDayFirst() const { return m_slashDayFirst; }
    const QSet<int64_t> &recipientSegments() const { return m_recipientSegments; }
    double medianHeight() const { return m_medianHeight; }

private:
    TextLayout m_layout;
    QList<ReceiptPaymentCode> m_codes;
    MurelloContext m_context;
    ReceiptDay m_referenceDay;
    QList<SegmentValues> m_values;
    AmountParser::Style m_amountStyle;
    bool m_slashDayFirst = true;
    QSet<int64_t> m_recipientSegments;
    double m_medianHeight = 0.01;
};

} // namespace Murello
