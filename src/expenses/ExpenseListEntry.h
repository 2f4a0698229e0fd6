// What the expense list reads of one expense, read once when the list is prepared, so that a keystroke
// in the search or a switch of a filter only compares plain values.
#pragma once

#include "model/ExpenseAmounts.h"
#include "store/Date.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVarLengthArray>

#include <optional>
#include <utility>

class Expense;

struct ExpenseListEntry
{
    Expense* expense = nullptr;
    QString foldedSearchFields;
    QString grossText;
    Date invoiceDate;
    std::optional<QString> categoryKey;
    bool markedPaid = false;
    bool needsReview = false;
    // In the review queue when prepared.
    bool waitsForReview = false;
    // The last day on which the expense is not yet overdue; none when it never is.
    std::optional<QDate> dueDay;
    // In the base currency; none while a foreign-currency expense lacks its conversion.
    std::optional<ExpenseAmounts> amounts;
    // The same amounts in whole cents, for sums that round each addition to cents.
    qint64 grossCents = 0;
    qint64 inputTaxCents = 0;
    qint64 netCostCents = 0;
    // The deductible input tax shared out over the VAT lines' rates, unrounded; read only on request.
    // Held in place for the usual one or two rates, so that a sum over many entries stays in the cache.
    QVarLengthArray<std::pair<double, double>, 2> inputTaxShares;
    Date createdAt;
    QString idText;

    // Only what the status filters read: marked paid, review and due day.
    static ExpenseListEntry statusOf(const Expense& expense);
    static ExpenseListEntry of(Expense& expense, const QString& baseCurrencyCode, bool withInputTaxShares);
    // Reads the input tax shares of an entry prepared without them.
    void readInputTaxShares();
    // Today in the current time zone, read once by the caller: the zone is costly to consult.
    bool isOverdue(const QDate& today) const { return dueDay && *dueDay < today; }
};
