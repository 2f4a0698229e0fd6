// How a list screen takes up a new-item request of its window.
#include "app/NewItemRequestHandler.h"

#include "app/AppState.h"

#include <QEvent>
#include <QWidget>

NewItemRequestHandler::NewItemRequestHandler(QWidget* list, NewItem item, std::function<void()> open)
    : QObject(list)
    , m_list(list)
    , m_item(item)
    , m_open(std::move(open))
{
    list->installEventFilter(this);
}

bool NewItemRequestHandler::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && event->type() == QEvent::Show) {
        AppState* state = AppState::forWidget(m_list);
        if (state != m_state) {
            if (m_state)
                disconnect(m_state, nullptr, this, nullptr);
            m_state = state;
            if (state)
                connect(state, &AppState::pendingNewItemChanged, this, &NewItemRequestHandler::check);
        }
        check();
    }
    return false;
}

void NewItemRequestHandler::check()
{
    if (!m_state || m_state->pendingNewItem() != m_item)
        return;
    m_state->setPendingNewItem(std::nullopt);
    m_open();
}
