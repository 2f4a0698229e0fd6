// The totals of the expenses a list shows: gross, input tax and net cost, the input tax per VAT rate,
// the open amount and the expenses that could not be converted into the base currency.
#pragma once

#include "model/ExpenseAmounts.h"

#include <QList>
#include <QString>

#include <utility>

class Expense;
struct ExpenseListEntry;

struct ExpenseListSummary
{
    struct RateAmount
    {
        // As a fraction: 0.19.
        double rate = 0;
        // Rounded to cents.
        double amount = 0;

        bool operator==(const RateAmount&) const = default;
    };

    // Unconverted expenses included.
    int count = 0;
    // Signed (credit notes negative), in the base currency, each addition rounded to cents.
    ExpenseAmounts totals;
    // Highest rate first, rates whose rounded sum is zero left out; empty unless asked for.
    QList<RateAmount> inputTaxByRate;
    // The gross of the expenses not marked paid.
    double openGross = 0;
    // Foreign-currency expenses without a base-currency amount: in no sum.
    int unconvertedCount = 0;

    bool operator==(const ExpenseListSummary&) const = default;

    // Adds expenses up one by one, in whole cents.
    class Accumulator
    {
    public:
        void addUnconverted() { ++m_count, ++m_unconverted; }
        // The shares are added only when the split by rate is asked for.
        void add(qint64 grossCents, qint64 inputTaxCents, qint64 netCostCents, bool markedPaid,
            const std::pair<double, double>* shares, qsizetype shareCount);
        ExpenseListSummary result() const;

    private:
        int m_count = 0;
        int m_unconverted = 0;
        qint64 m_gross = 0;
        qint64 m_inputTax = 0;
        qint64 m_netCost = 0;
        qint64 m_open = 0;
        // Shares of exactly equal rates only; they are rounded once, at the end. Lists hold few rates.
        QList<std::pair<double, double>> m_byRate;
    };

    static ExpenseListSummary of(const QList<Expense*>& expenses, const QString& baseCurrencyCode, bool splitByRate);
    // Over prepared expenses; the split needs entries prepared with their input tax shares.
    static ExpenseListSummary of(const QList<const ExpenseListEntry*>& entries, bool splitByRate);
};
