// The part of one payment that falls to one VAT category.
#pragma once

#include <QString>

struct PaymentShare
{
    double rate = 0;
    QString categoryCode;
    double gross = 0;
    double tax = 0;

    bool operator==(const PaymentShare&) const = default;
};
