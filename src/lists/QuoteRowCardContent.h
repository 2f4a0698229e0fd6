// Everything a quote's row card shows, computed afresh for each drawing.
#pragma once

#include "lists/RowTint.h"
#include "store/Date.h"

#include <QString>

#include <optional>

class Quote;

struct QuoteRowCardContent
{
    RowTint statusTint = RowTint::gray;
    QString number;
    QString amount;
    QString client;
    QString quoteDate;
    QString validUntil;
    QString statusLabel;
    // "RECHNUNG", "TEILABGERECHNET" or "AUFTRAG" on a solid capsule.
    std::optional<QString> secondBadge;
    RowTint secondBadgeTint = RowTint::green;
    // A sent quote after its last valid day.
    bool isPastValidity = false;

    // None for a quote that is deleted or has left its context.
    static std::optional<QuoteRowCardContent> of(const Quote &quote, const Date &now);
};
