// Everything an invoice's row card shows, computed afresh for each drawing: status colour, badges,
// texts, dates and the payment hints.
#pragma once

#include "lists/RowTint.h"
#include "store/Date.h"

#include <QList>
#include <QString>

#include <optional>

class Invoice;

struct InvoiceRowCardContent
{
    struct Badge
    {
        enum class Style { tinted, solid };
        QString text;
        RowTint tint;
        Style style = Style::tinted;
        bool bold = false;
        // A warning symbol before the text.
        bool warningSymbol = false;
        bool operator==(const Badge &) const = default;
    };

    RowTint statusTint = RowTint::gray;
    QString number;
    QString amount;
    QString client;
    QString invoiceDate;
    std::optional<Badge> typeBadge;
    Badge statusBadge;
    std::optional<Badge> overdueBadge;
    std::optional<Badge> partialBadge;
    std::optional<Badge> remindedBadge;
    // "Bezahlt 03.02.2025" (regular) and the date alone (compact).
    std::optional<QString> paidLine;
    std::optional<QString> paidDate;
    // "fällig 03.02.2025", red when overdue.
    std::optional<QString> dueLine;
    bool dueLineIsOverdue = false;
    std::optional<QString> remainingAmount;
    std::optional<QString> legacyNote;
    bool showsPartial = false;
    double openAmount = 0;

    // None for an invoice that is deleted or has left its context: the row draws nothing.
    static std::optional<InvoiceRowCardContent> of(const Invoice &invoice, const Date &now);
    static RowTint statusTintOf(const Invoice &invoice, const Date &now);
};
