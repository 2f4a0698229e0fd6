// The green of received money in the payment views.
#pragma once

#include <QColor>

namespace PaymentColors {

inline QColor received()
{
    return QColor(0x2e, 0xa0, 0x43);
}

} // namespace PaymentColors
