// The scrolling page of the company screens.
#include "company/views/ScrollingColumn.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace ScrollingColumn {

// Nests a width-limited holder in a page that follows the viewport's width. With margin 24 and
// maximum width 700, a viewport of 1000 leaves 952, so the holder stays at 700 with 150 on each
// side. The returned area has no parent; the caller must take ownership.
QScrollArea* make(QVBoxLayout*& column, int margin, int maximumWidth, int spacing)
{
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* page = new QWidget;
    auto* centring = new QHBoxLayout(page);
    centring->setContentsMargins(margin, margin, margin, margin);
    auto* holder = new QWidget;
    holder->setMaximumWidth(maximumWidth);
    centring->addWidget(holder, 1);
    column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    scroll->setWidget(page);
    return scroll;
}

} // namespace ScrollingColumn
