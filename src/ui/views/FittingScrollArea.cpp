// The scroll area as high as its page.
#include "ui/views/FittingScrollArea.h"

#include <QEvent>
#include <QScrollBar>

FittingScrollArea::FittingScrollArea(QWidget* page, QWidget* parent)
    : QScrollArea(parent)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setWidget(page);
    page->installEventFilter(this);
}

QSize FittingScrollArea::sizeHint() const
{
    const int frame = 2 * frameWidth();
    const QSize natural = widget()->sizeHint();
    // A page whose texts wrap needs the height for the width it is shown at.
    const int width = viewport()->width() > 0 ? viewport()->width() : natural.width();
    return { natural.width() + verticalScrollBar()->sizeHint().width() + frame, pageHeight(width) + frame };
}

int FittingScrollArea::pageHeight(int width) const
{
    const QWidget* page = widget();
    if (!page)
        return 0;
    return page->hasHeightForWidth() ? page->heightForWidth(width) : page->sizeHint().height();
}

bool FittingScrollArea::eventFilter(QObject* watched, QEvent* event)
{
    // The page's layout changed (a panel shown or hidden): the host lays the area out anew.
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}
