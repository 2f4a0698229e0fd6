// The green of received money in the payment views.
#pragma once

#include "ui/views/DesignTokens.h"

#include <QColor>

namespace PaymentColors {

inline QColor received()
{
    return DesignTokens::darkGreen();
}

} // namespace PaymentColors
