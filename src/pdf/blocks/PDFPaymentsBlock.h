// The two amount lists an invoice-family document prints under its totals: the deposit deductions
// of a final invoice and the payments and settlements recorded on the document, with their total
// and the amount still open. Paid and deducted amounts print negative, the remaining amount not.
#pragma once

#include "pdf/render/PDFNumberFormatter.h"

#include "model/DepositDeduction.h"
#include "numbering/vocabulary/DocumentLanguage.h"

#include <QList>
#include <QString>

#include <optional>

class PDFCanvas;
struct DocumentPaymentState;
struct PDFPageLayout;
struct PDFStyleConfiguration;

struct PDFPaymentsBlock
{
    enum class Currency { eur, chf };

    struct Line
    {
        QString label;
        // As the payment state holds it (positive for a payment); printed negated.
        double amount = 0;
        std::optional<QString> detail;
        bool operator==(const Line&) const = default;
    };

    // The deducted deposits as the flow draws them after the totals.
    struct Deductions
    {
        QList<DepositDeduction> deductions;
        // What is left to pay after the deductions; printed as it is, also when negative.
        double remaining = 0;
        std::optional<DocumentLanguage> language;
        Currency currency = Currency::eur;
        // Drawn when the document has no payments list.
        bool showsRemaining = true;
        PDFNumberFormatter formatter;
    };

    QList<Line> lines;
    double paidTotal = 0;
    // Never below 0.
    double remaining = 0;
    std::optional<DocumentLanguage> language;
    Currency currency = Currency::eur;
    PDFNumberFormatter numberFormatter;

    PDFPaymentsBlock() = default;
    PDFPaymentsBlock(
        const DocumentPaymentState& state, bool swiss, std::optional<DocumentLanguage> language, double remaining);

    // One labelled amount from x to right; the detail goes on a line of its own when label and
    // detail leave less than 8 pt before the amount. Returns the y below.
    static double drawAmountRow(const QString& label, const std::optional<QString>& detail, PDFCanvas& canvas,
        const PDFStyleConfiguration& style, double amount, double x, double right, double y, bool bold,
        Currency currency, const PDFNumberFormatter& formatter);
    // Line i (which must exist) with its amount negated.
    double drawLine(qsizetype index, PDFCanvas& canvas, const PDFPageLayout& layout, const PDFStyleConfiguration& style,
        double y) const;
    // The total row, the rule and the remaining row, less the section spacing.
    double drawTotals(
        PDFCanvas& canvas, const PDFPageLayout& layout, const PDFStyleConfiguration& style, double y) const;
    // The deposit deductions block; y unchanged for an empty list.
    static double drawDeductions(const Deductions& input, PDFCanvas& canvas, const PDFPageLayout& layout,
        const PDFStyleConfiguration& style, double y);

    // The value in the formatter ("%.2f" when it gives nothing), a blank and "€" or "CHF".
    static QString amountText(double amount, Currency currency, const PDFNumberFormatter& formatter);
};
