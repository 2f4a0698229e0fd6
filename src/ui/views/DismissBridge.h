// The bridge that closes the sheet or window it sits in when its trigger becomes true.
#pragma once

#include "ui/views/ActionBridge.h"

class DismissBridge : public ActionBridge
{
    Q_OBJECT

public:
    explicit DismissBridge(QWidget* parent);

    // Closes the sheet (a dialog is rejected) or window that holds the widget.
    static void dismiss(QWidget* widget);
};
