// One VAT line of a draft read from a file (a receipt's recognition, a received e-invoice), exact: its amounts
// are whole cents until the expense form takes them (ExpenseFormModel::applyRecognition, applyEInvoice).
#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

struct DraftVATLine
{
    // A fraction to four decimals: 0.19 for 19 %.
    double rate = 0;
    qint64 netCents = 0;
    qint64 vatCents = 0;
    // As an e-invoice's breakdown codes them (EN 16931): "S", "E", "AE" …, and a tax other than VAT ("AAA");
    // a receipt's printed rates are "S" and carry no tax type.
    std::optional<QString> category;
    std::optional<QString> taxType;
    // Net and VAT were computed from the gross at the rate, not read.
    bool isDerivedFromGross = false;

    qint64 grossCents() const { return netCents + vatCents; }
    bool isValueAddedTax() const { return !taxType || taxType->toUpper() == QLatin1String("VAT"); }

    bool operator==(const DraftVATLine&) const = default;
};
