// The figures of an EN 16931 example invoice (CII or UBL), read from the file as it stands.
#pragma once

#include <QList>
#include <QString>

#include <optional>

struct En16931Example
{
    struct Line
    {
        double quantity = 0;
        double netPrice = 0;
        double baseQuantity = 1;
        QString categoryCode;
        double percent = 0;
        // BT-136 and BT-141: the line's own allowances and charges.
        double allowances = 0;
        double charges = 0;
        // BT-131 as stated.
        double statedNet = 0;
    };

    struct AllowanceCharge
    {
        bool isCharge = false;
        double amount = 0;
        QString categoryCode;
        double percent = 0;
    };

    // BG-23 as stated: one row per category.
    struct VatRow
    {
        QString categoryCode;
        double percent = 0;
        double basis = 0;
        double tax = 0;
    };

    QString fileName;
    bool isCreditNote = false;
    QList<Line> lines;
    QList<AllowanceCharge> documentAllowancesCharges;
    QList<VatRow> vatBreakdown;
    // BT-106 to BT-115; absent when the file leaves the figure out.
    std::optional<double> lineTotal;
    std::optional<double> allowanceTotal;
    std::optional<double> chargeTotal;
    std::optional<double> taxBasisTotal;
    std::optional<double> taxTotal;
    std::optional<double> grandTotal;
    std::optional<double> prepaidAmount;
    std::optional<double> roundingAmount;
    std::optional<double> amountDue;

    // The file under the examples folder ("cii/CII_example1.xml"); an error text when it does not read.
    static std::optional<En16931Example> read(const QString& relativePath, QString* error);
};
