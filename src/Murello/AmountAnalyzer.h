// The amounts of a document: every amount with its label, role and currency, the VAT lines the page states,
// and the gross total chosen among the labelled totals, VAT-table rows and payment codes, each explained by its
// best VAT lines, with what speaks against it.
#pragma once

#include "Murello/AmountCandidate.h"
#include "Murello/ReceiptAmounts.h"
#include "Murello/ReceiptKinds.h"
#include "Murello/ReceiptPage.h"

#include <QList>

#include <optional>

namespace Murello {

// The label found for an amount and whether it names the base a tax was computed on.
struct AmountLabel
{
    QString text;
    bool isBase = false;
};

// What the amount analysis decided: the total with its VAT lines, its currency, the same total in a second
// currency, and whether the document's total was negative (a credit). Empty when nothing could be decided.
struct AmountAnalysis
{
    std::optional<ReceiptAmounts> amounts;
    std::optional<ReceiptValue<QString>> currency;
    std::optional<ReceiptMoney> otherCurrency;
    bool isNegative = false;
};

class AmountAnalyzer
{
public:
    explicit AmountAnalyzer(const ReceiptPage &page)
        : m_page(page)
    {
    }

    // The gross total, its VAT lines and its currency; the tax hint, when one was found, shapes the VAT lines.
    AmountAnalysis analyze(const std::optional<ReceiptTaxHint> &taxHint) const;

    // Every amount outside the recipient's block, in layout order, with its label, role and currency.
    QList<AmountCandidate> candidates() const;
    // The document currency named in words ("Währung: CHF") or on a line of its own over the prices.
    std::optional<QString> statedCurrency() const;
    std::optional<QString> currency(const AmountCandidate &candidate, const std::optional<QString> &fallback) const;
    // A fraction: 0.19 for "inkl. 19 % MwSt".
    std::optional<Decimal> statedInclusiveRate() const;
    // The rates printed anywhere outside the recipient's block in a tax's context ("MWST 19,00%", "A 19 %",
    // "USt. 7 %"), and those of a payment code, each once, as fractions in the order found.
    QList<Decimal> printedRates() const;

    const ReceiptPage &page() const { return m_page; }

private:
    AmountLabel amountLabel(const AmountToken &token, qsizetype index, const TextSegment &segment,
        const QList<AmountToken> &amounts) const;
    // The letter-bearing segment nearest in height to the left of the segment on its page.
    std::optional<TextSegment> nearestLeftSegment(const TextSegment &segment) const;
    // The words of the row just above that stand over the amount, when they hold a letter.
    std::optional<QString> columnHeader(const TextSegment &segment, const AmountToken &token) const;

    const ReceiptPage &m_page;
};

} // namespace Murello
