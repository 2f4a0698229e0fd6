// The rows' parting line.
#include "ui/views/Hairline.h"

#include "ui/views/DesignTokens.h"

#include <QFrame>

// Paints the line as the frame's one-pixel background, since the style sheet's `border: none`
// leaves no frame to draw.
QFrame* hairline(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    line->setStyleSheet(
        QStringLiteral("background: %1; border: none;").arg(DesignTokens::border().name(QColor::HexArgb)));
    return line;
}
