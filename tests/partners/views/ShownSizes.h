// The window sizes a partner screen is looked at: the three of the layout check, and the standard
// one at the largest text the user can choose.
#pragma once

#include "LayoutCheck.h"
#include "ui/AppTextSize.h"

#include <QList>
#include <QSize>

#include <utility>

namespace ShownSizes {

// Each size with the factor of its text.
inline QList<std::pair<QSize, double>> withLargestText()
{
    return { { LayoutCheck::minimumWindow, 1.0 }, { LayoutCheck::standardWindow, 1.0 }, { LayoutCheck::tallWindow, 1.0 },
        { LayoutCheck::standardWindow, AppTextSize(AppTextSize::Large).scale() } };
}

} // namespace ShownSizes
