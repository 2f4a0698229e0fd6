#include "ui/views/HouseProgressBar.h"

#include "ui/views/DesignTokens.h"

#include <QProgressBar>

namespace HouseProgressBar {

void style(QProgressBar* bar)
{
    bar->setTextVisible(false);
    bar->setFixedHeight(6);
    bar->setStyleSheet(QStringLiteral("QProgressBar { background: %1; border: none; border-radius: 3px; }"
                                      " QProgressBar::chunk { background: %2; border-radius: 3px; }")
                           .arg(DesignTokens::withOpacity(DesignTokens::secondary(), 0.2).name(QColor::HexArgb),
                               DesignTokens::accent().name(QColor::HexArgb)));
}

} // namespace HouseProgressBar
