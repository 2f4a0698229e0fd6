// Derived values of a quote that the amounts read, taken from its stored attributes until the
// entity carries them itself.
#pragma once

#include "einvoice/amounts/AmountLine.h"

#include <QList>

class Quote;
class QuoteLineItem;

class QuoteEntityValues
{
public:
    QuoteEntityValues() = delete;

    // The lines by ascending `position`; equal positions keep the relationship's order.
    static QList<QuoteLineItem*> sortedLineItems(const Quote& quote);
    // The line as input of the amount engine.
    static AmountLine amountInput(const QuoteLineItem& line);
};
