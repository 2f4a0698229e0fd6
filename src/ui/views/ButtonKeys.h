// Return and Enter press the button that has the keyboard focus, whatever kind of button it is: a
// painted action button ("Kunde auswählen"), a flat row, a push button that is not the window's
// default. Without this, Qt's buttons other than default push buttons pass Return on to their window,
// which then presses its default button (often "Sichern") or nothing at all.
#pragma once

#include <QObject>

class QApplication;

class ButtonKeys : public QObject
{
    Q_OBJECT

public:
    // Takes effect in every window of the application from now on.
    static void install(QApplication& application);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
