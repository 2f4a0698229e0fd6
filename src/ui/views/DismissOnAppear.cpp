// An empty view that closes the sheet or window it appears in.
#include "ui/views/DismissOnAppear.h"

#include "ui/views/DismissBridge.h"

#include <QPointer>
#include <QTimer>

DismissOnAppear::DismissOnAppear(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(0, 0);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DismissOnAppear::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Closing from inside the show would cut the window's own showing short.
    QTimer::singleShot(0, this, [this] { DismissBridge::dismiss(this); });
}
