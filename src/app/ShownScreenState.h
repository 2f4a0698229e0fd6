// The state of the window a screen sits in, as a helper living beside the screen sees it: found
// again each time the screen is shown, and followed through one of its change signals.
#pragma once

#include <QObject>
#include <QPointer>

class AppState;
class QWidget;

class ShownScreenState : public QObject
{
    Q_OBJECT

public:
    using Signal = void (AppState::*)();

protected:
    // Lives as a child of the screen; `signal` is the state's change that concerns the helper.
    ShownScreenState(QWidget* screen, Signal signal);

    // The state of the screen's window as of the screen's last showing; none before it.
    AppState* state() const { return m_state; }
    // Runs when the screen is shown and whenever the followed signal fires while it is shown.
    virtual void stateChanged() = 0;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_screen;
    Signal m_signal;
    QPointer<AppState> m_state;
};
