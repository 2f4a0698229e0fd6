// What one row of the trash shows of its record: title, kind badge, second line, amount and the days
// left until the final deletion, and whether the record may be deleted for good.
#pragma once

#include "store/Date.h"
#include "tax/Currency.h"

#include <QString>

#include <optional>

class Expense;
class Invoice;
class Quote;
class Supplier;

struct TrashRowContent
{
    QString title;
    // Short kind label; empty: no badge.
    QString badge;
    // Empty: no second line.
    QString subtitle;
    std::optional<QString> amountText;
    std::optional<Date> trashedAt;
    // An issued invoice is kept for the retention duties and never deleted for good.
    bool retained = false;

    // Amounts in `currency`, that of the record's company, whichever company is active.
    static TrashRowContent forInvoice(const Invoice& invoice, Currency currency);
    static TrashRowContent forQuote(const Quote& quote, Currency currency);
    static TrashRowContent forExpense(const Expense& expense, Currency currency);
    static TrashRowContent forSupplier(const Supplier& supplier);

    // "Wird in 12 Tagen endgültig gelöscht"; a record without a trash date counts from now.
    QString retentionText(const Date& now) const;
    // Days left before deletion from which the retention line warns.
    static constexpr int warningDays = 7;
    // Deleted for good within warningDays; never for a retained invoice.
    bool deletionIsNear(const Date& now) const;
};
