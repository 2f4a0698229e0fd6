// What the dashboard's row of one recent invoice shows: its status (overdue as soon as a sent
// invoice passes its due day), "Teilweise bezahlt" with the remaining amount, and the amount after
// deducted deposits.
#pragma once

#include "lists/RowTint.h"
#include "numbering/vocabulary/DocumentStatus.h"
#include "store/Date.h"

#include <QString>

#include <optional>

class Invoice;

struct RecentInvoiceRowContent
{
    QString title;
    // The client name, and with a partial payment " · Restbetrag: …".
    QString subtitle;
    double amount = 0;
    QString statusText;
    RowTint statusTint = RowTint::gray;
    Date date;
    bool partial = false;
    double remaining = 0;

    // Overdue for a stored "sent" past its due day; else the status lists show.
    static DocumentStatus status(const Invoice& invoice, const Date& now);
    // None for an invoice that is deleted or has left its context.
    static std::optional<RecentInvoiceRowContent> of(const Invoice& invoice, const Date& now);
};
