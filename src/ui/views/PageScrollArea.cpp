// The pages' scroll area.
#include "ui/views/PageScrollArea.h"

#include <QScrollArea>

// The resizable setting fits the page to the viewport's width, which the hidden horizontal bar
// relies on.
QScrollArea* pageScrollArea(QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return scroll;
}
