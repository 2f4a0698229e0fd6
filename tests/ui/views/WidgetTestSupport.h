// Helpers of the control tests: a shown, active window and the keyboard focus inside it.
#pragma once

#include "TestSupport.h"
#include "ui/AppFontScale.h"

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

// A window holding the control under test and a second line edit that takes the focus away.
class ControlWindow
{
public:
    explicit ControlWindow(QWidget* control, int width = 400)
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(control);
        other = new QLineEdit;
        layout->addWidget(other);
        window.resize(width, window.sizeHint().height());
        window.show();
        QApplication::setActiveWindow(&window);
        TestSupport::waitUntil([this] { return window.isVisible(); });
    }

    // Gives the widget the keyboard focus and waits until it has it.
    static bool focus(QWidget* widget)
    {
        widget->setFocus(Qt::OtherFocusReason);
        return TestSupport::waitUntil([widget] { return widget->hasFocus(); }, 2000);
    }
    // Moves the focus to the other line edit, which ends any editing in the control.
    bool leave() { return focus(other); }

    QWidget window;
    QLineEdit* other;
};

// Runs a test at another text size and returns to the standard size afterwards.
class TextSizeFactor
{
public:
    explicit TextSizeFactor(double factor) { AppFontScale::shared().setFactor(factor); }
    ~TextSizeFactor() { AppFontScale::shared().setFactor(1.0); }
};
