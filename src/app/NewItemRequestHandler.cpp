// How a list screen takes up a new-item request of its window.
#include "app/NewItemRequestHandler.h"

#include "app/AppState.h"

NewItemRequestHandler::NewItemRequestHandler(QWidget* list, NewItem item, std::function<void()> open)
    : ShownScreenState(list, &AppState::pendingNewItemChanged)
    , m_item(item)
    , m_open(std::move(open))
{ }

void NewItemRequestHandler::check()
{
    if (!state() || state()->pendingNewItem() != m_item)
        return;
    state()->setPendingNewItem(std::nullopt);
    m_open();
}
