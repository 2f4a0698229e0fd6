// Taking a rebuilt widget out of its window.
#include "ui/views/WidgetDiscard.h"

#include <QWidget>

namespace WidgetDiscard {

void later(QWidget* widget)
{
    if (!widget)
        return;
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
}

} // namespace WidgetDiscard
