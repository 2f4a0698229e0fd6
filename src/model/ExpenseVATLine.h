// One VAT line of an expense: a rate with its net and tax.
#pragma once

#include <QHashFunctions>
#include <QString>

#include <optional>

struct ExpenseVATLine
{
    // A fraction: 0.19 for 19 %.
    double rate = 0;
    double net = 0;
    double vat = 0;
    // The VAT category code of a received e-invoice's breakdown (EN 16931).
    std::optional<QString> category;
    // The tax type code of a received e-invoice's breakdown; none and "VAT" (in any case) are value added tax.
    std::optional<QString> taxType;
    bool isDerivedFromGross = false;

    ExpenseVATLine() = default;
    ExpenseVATLine(double rate, double net, double vat, std::optional<QString> category = std::nullopt,
        std::optional<QString> taxType = std::nullopt, bool isDerivedFromGross = false);
    // The line of a gross amount: the gross rounded to cents, its net at the rate rounded to cents, and
    // the rest as tax.
    static ExpenseVATLine fromGross(double gross, double rate);

    // Net and tax rounded to cents.
    ExpenseVATLine roundedToCents() const;
    // Whether the line's tax is value added tax (no tax type, or "VAT" in any letter case).
    bool isValueAddedTax() const;
    // Rate, net and tax are finite numbers, so that the line can be written as JSON.
    bool isFinite() const;

    bool operator==(const ExpenseVATLine&) const = default;
};

size_t qHash(const ExpenseVATLine& line, size_t seed = 0);
