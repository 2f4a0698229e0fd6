// How a list screen takes up a new-item request of its window: when the list is shown, and whenever
// the request changes afterwards, a request for the list's own kind is cleared and opens the editor.
// A request for another kind stays pending for that kind's list.
#pragma once

#include "app/logic/NewItem.h"

#include <QObject>
#include <QPointer>

#include <functional>

class AppState;
class QWidget;

class NewItemRequestHandler : public QObject
{
    Q_OBJECT

public:
    // Lives as a child of the list; the window's state is found when the list is shown.
    NewItemRequestHandler(QWidget* list, NewItem item, std::function<void()> open);

    // Takes the request when it is for this list's kind.
    void check();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_list;
    NewItem m_item;
    std::function<void()> m_open;
    QPointer<AppState> m_state;
};
