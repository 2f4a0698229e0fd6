// The column of sums under the line-item table: subtotal and document discount, net amount, one
// line per VAT rate, the gross total, and the legal tax note of the document's tax mode.
#pragma once

#include "pdf/render/PDFNumberFormatter.h"

#include "numbering/vocabulary/DocumentLanguage.h"
#include "tax/CompanyCountry.h"
#include "tax/TaxMode.h"
#include "tax/VATBreakdownRow.h"

#include <QList>
#include <QString>

#include <optional>

class PDFCanvas;
struct EInvoiceAmounts;
struct PDFPageLayout;
struct PDFStyleConfiguration;

struct PDFTotalsBlock
{
    // After the document discount.
    double netTotal = 0;
    QList<VATBreakdownRow> vatBreakdown;
    double grossTotal = 0;
    TaxMode taxMode = TaxMode::regular;
    // Used when the tax mode has no legal note of its own.
    std::optional<QString> exemptionNote;
    CompanyCountry country = CompanyCountry::germany;
    // Gross order: total first, the VAT contained, the net last.
    bool pricesIncludeVat = false;
    // Sums that carry no VAT of their own (a reminder's claim): the total alone, no net row.
    bool totalOnly = false;
    double subtotalNet = 0;
    // Also decides whether the discount rows are drawn at all.
    double discountNet = 0;
    double discountGross = 0;
    bool discountIsPercentage = false;
    double discountValue = 0;
    std::optional<QString> discountLabel;
    std::optional<DocumentLanguage> language;
    PDFNumberFormatter numberFormatter;

    // The sums over the amount categories, in plain floating point: the net after the discount,
    // one row per category, the gross (net plus VAT), the lines' net and the discount net and gross.
    static PDFTotalsBlock fromAmounts(const EInvoiceAmounts& amounts);

    // Draws the rows and the note from y; returns the y below them less the section spacing. It
    // depends on nothing but its arguments, so a scratch canvas measures it.
    double draw(PDFCanvas& canvas, const PDFPageLayout& layout, const PDFStyleConfiguration& style, double y) const;
    // The label of an exempt breakdown row, with its net amount.
    QString exemptLineText(double net) const;
    // The amount rounded to cents with the currency of the company's country.
    QString amountText(double amount) const;
};
