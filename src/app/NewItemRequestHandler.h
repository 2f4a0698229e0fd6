// How a list screen takes up a new-item request of its window: when the list is shown, and whenever
// the request changes afterwards, a request for the list's own kind is cleared and opens the editor.
// A request for another kind stays pending for that kind's list.
#pragma once

#include "app/ShownScreenState.h"
#include "app/logic/NewItem.h"

#include <functional>

class NewItemRequestHandler : public ShownScreenState
{
    Q_OBJECT

public:
    // Lives as a child of the list; the window's state is found when the list is shown.
    NewItemRequestHandler(QWidget* list, NewItem item, std::function<void()> open);

    // Takes the request when it is for this list's kind.
    void check();

protected:
    void stateChanged() override { check(); }

private:
    NewItem m_item;
    std::function<void()> m_open;
};
