// The tints of the invoice detail's actions beyond the shared design colours.
#pragma once

#include "payments/views/PaymentColors.h"
#include "ui/views/DesignTokens.h"

#include <QColor>

namespace InvoiceActionColors {

inline QColor green()
{
    return PaymentColors::received();
}

inline QColor purple()
{
    return QColor(0xaf, 0x52, 0xde);
}

inline QColor brown()
{
    return QColor(0xa2, 0x84, 0x5e);
}

inline QColor indigo()
{
    return QColor(0x58, 0x56, 0xd6);
}

} // namespace InvoiceActionColors
