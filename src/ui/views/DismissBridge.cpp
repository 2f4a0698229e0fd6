// The bridge that closes the sheet or window it sits in.
#include "ui/views/DismissBridge.h"

#include <QDialog>

DismissBridge::DismissBridge(QWidget* parent)
    : ActionBridge([this] { dismiss(this); }, parent)
{ }

void DismissBridge::dismiss(QWidget* widget)
{
    QWidget* window = widget ? widget->window() : nullptr;
    if (!window)
        return;
    if (auto* dialog = qobject_cast<QDialog*>(window))
        dialog->reject();
    else
        window->close();
}
