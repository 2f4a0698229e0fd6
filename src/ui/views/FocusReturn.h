// The focus comes back where the user was: once a sheet, dialog, file dialog or alert closes, the
// control that opened it has the focus again, with its ring, also when its screen rebuilt that
// control meanwhile (the same control in the same place of the new build), or else the first
// control of the part of the screen that is still there. A screen that gave the focus to a control
// of its own choosing meanwhile keeps it. A button or action row clicked with the pointer counts as
// the opener of what it opens, and holds the focus from then on, as if the keyboard had pressed it.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QAbstractButton;
class QApplication;
class QWidget;

class FocusReturn : public QObject
{
    Q_OBJECT

public:
    // Takes effect for every dialog of the application from now on.
    static void install(QApplication& application);

    // Where a widget sits in its window, by the names and places of it and its ancestors: found
    // again in a rebuild that makes the same widgets in the same order.
    class Place
    {
    public:
        Place() = default;
        explicit Place(QWidget* widget);
        // The widget at the place now, else the deepest ancestor still there; none without a window.
        QWidget* resolve(bool* exact = nullptr) const;
        QWidget* window() const { return m_window; }
        bool isEmpty() const { return m_window.isNull(); }

    private:
        QPointer<QWidget> m_window;
        // From the window down: a child's object name, or its class and its index among the shown
        // children of that class.
        QStringList m_steps;
    };

    // While it lives, a rebuild of `part` may delete the focused control: at its end the control
    // at the same place gets the focus back, with the reason it had and its ring. A rebuild of the
    // same part before the focus came back keeps the first place.
    class Keep
    {
    public:
        explicit Keep(QWidget* part);
        ~Keep();
        Keep(const Keep&) = delete;
        Keep& operator=(const Keep&) = delete;

    private:
        Place m_place;
        bool m_active = false;
        bool m_byKeyboard = false;
        quint64 m_serial = 0;
    };

    // Gives the focus back to the control at the place, with the ring; false when nothing under
    // the place's window takes it.
    static bool giveBack(const Place& place);
    // An editor that stood in a detail's place has closed: the user goes on from the action that
    // opened it ("Bearbeiten"), with the ring, or from the detail's first control where that action
    // is not shown. The focus would otherwise fall to the first button of the detail's bar, which
    // may be "Löschen".
    static void returnFromEditor(QWidget* opener, QWidget* detail);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
    struct Opened
    {
        QPointer<QWidget> dialog;
        Place opener;
    };
    // A dialog just closed whose opener is still to get the focus back, once its window is active.
    struct Pending
    {
        Place opener;
        // The window's own focus as the dialog closed, and the reason of the last focus change in
        // the window since (-1 for none).
        QPointer<QWidget> remembered;
        int reason = -1;
    };
    void restoreOnceActive(QWidget* window);
    void restore(const Pending& pending);

    QList<Opened> m_opened;
    QList<Pending> m_pending;
    // Whether the user has pressed a key or button since a dialog closed.
    bool m_userActed = false;
    // The button the pointer last pressed, while the user has pressed nothing since.
    QPointer<QAbstractButton> m_clicked;
};
