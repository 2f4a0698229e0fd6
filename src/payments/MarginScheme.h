// The margin scheme of second-hand goods, works of art and collectors' items: the document shows no
// VAT, yet the VAT contained in the margin (sale less purchase) has to be booked.
#pragma once

#include "tax/CompanyCountry.h"

#include <QList>

#include <optional>

class Invoice;
class Quote;

struct MarginScheme
{
    struct Line
    {
        // The net sale after line and document discount, in cents.
        double sale = 0;
        // None when the line has no purchase price.
        std::optional<double> purchase;

        bool operator==(const Line&) const = default;
    };

    // One per standard line, in position order.
    QList<Line> lines;
    // The VAT rate contained in the margin, as a fraction.
    double rate = 0;
    // Losses of one line reduce the gains of others.
    bool offsetsLosses = false;

    bool operator==(const MarginScheme&) const = default;

    // None unless the invoice's tax mode is a margin scheme. A line without purchase price has
    // none, except on a credit note, where its purchase is 0.
    static std::optional<MarginScheme> forInvoice(const Invoice& invoice, double rate, bool offsetsLosses);
    // With the country's standard rate; losses are offset only in Switzerland.
    static std::optional<MarginScheme> forQuote(const Quote& quote, CompanyCountry country);

    // The margin in cents: a line without purchase counts 0; without offsetting a loss counts 0 and
    // a negative sale gives a negative margin.
    double margin(bool offsettingLosses) const;
    double margin() const { return margin(offsetsLosses); }
    // The VAT contained in the margin: margin × rate ÷ (1 + rate), in cents.
    double containedVAT() const;
};
