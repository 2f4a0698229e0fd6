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
    return DesignTokens::purple();
}

inline QColor brown()
{
    return DesignTokens::brown();
}

inline QColor indigo()
{
    return DesignTokens::indigo();
}

} // namespace InvoiceActionColors
