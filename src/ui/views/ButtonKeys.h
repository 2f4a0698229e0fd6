// Return and Enter press the button that has the keyboard focus, whatever kind of button it is: a
// painted action button ("Kunde auswählen"), a flat row, a push button that is not the window's
// default. Without this, Qt's buttons other than default push buttons pass Return on to their window,
// which then presses its default button (often "Sichern") or nothing at all. Return that no control
// of a dialog took presses the button the dialog draws as its default: its default push button, or
// its one filled action button.
#pragma once

#include <QObject>

class QAbstractButton;
class QApplication;
class QWidget;

class ButtonKeys : public QObject
{
    Q_OBJECT

public:
    // Takes effect in every window of the application from now on.
    static void install(QApplication& application);
    // The button a dialog draws as its default: its default push button, else its one shown filled
    // action button; none where it draws none or several.
    static QAbstractButton* drawnDefault(const QWidget& dialog);
    // A field whose Return acts itself (adds what was typed, saves the sheet): Return there presses
    // no default of its dialog as well.
    static void keepReturn(QWidget& field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
