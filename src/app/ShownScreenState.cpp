// How a helper beside a screen follows the state of the screen's window.
#include "app/ShownScreenState.h"

#include "app/AppState.h"

#include <QEvent>
#include <QWidget>

ShownScreenState::ShownScreenState(QWidget* screen, Signal signal)
    : QObject(screen)
    , m_screen(screen)
    , m_signal(signal)
{
    screen->installEventFilter(this);
}

bool ShownScreenState::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_screen && event->type() == QEvent::Show) {
        // A screen may move into another window between two showings.
        AppState* state = AppState::forWidget(m_screen);
        if (state != m_state) {
            if (m_state)
                disconnect(m_state, nullptr, this, nullptr);
            m_state = state;
            if (state)
                connect(state, m_signal, this, [this] {
                    // A screen that was left (and waits for its deletion) takes up nothing more.
                    if (m_screen->isVisible())
                        stateChanged();
                });
        }
        stateChanged();
    }
    return false;
}
