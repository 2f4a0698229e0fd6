// The revenue accounts of tax-exempt and special supplies.
#pragma once

#include <QString>

struct DatevSupplyAccounts
{
    // Tax-free intra-community supply.
    QString intraCommunity;
    // Tax-free export.
    QString exportSupply;
    // Margin scheme: the part subject to VAT.
    QString marginTaxed;
    // Margin scheme: the remaining part.
    QString marginUntaxed;

    bool operator==(const DatevSupplyAccounts&) const = default;
};
