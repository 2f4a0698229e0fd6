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

void busy(QProgressBar* bar)
{
    bar->setRange(0, 0);
    style(bar);
    // The style sheet runs half the track's width of chunks along a busy bar; without a width of
    // their own one chunk would be the whole track and read as finished. Narrow square chunks join
    // into one band, also on a short bar.
    bar->setStyleSheet(bar->styleSheet() + QStringLiteral(" QProgressBar::chunk { width: 4px; border-radius: 0px; }"));
}

} // namespace HouseProgressBar
