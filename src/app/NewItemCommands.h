// The new-item commands of the file menu and "Neues Fenster": they act on the focused window's state.
#pragma once

#include "app/logic/NewItem.h"

#include <QObject>

#include <functional>

class AppLockManager;
class FocusedWindowTracker;
class QAction;

class NewItemCommands : public QObject
{
    Q_OBJECT

public:
    NewItemCommands(FocusedWindowTracker& focus, AppLockManager& lock, std::function<void()> openWindow,
        QObject* parent = nullptr);
    ~NewItemCommands() override;

    QAction* newInvoice() const { return m_newInvoice; }
    QAction* newQuote() const { return m_newQuote; }
    QAction* newClient() const { return m_newClient; }
    QAction* newWindow() const { return m_newWindow; }

    // Beeps without a focused window state, while the key window shows a sheet or the application is
    // locked, and when the state refuses the request.
    void requestNewItem(NewItem item);
    // Enabled while a window state has the focus and the application is not locked.
    void updateEnabled();

private:
    FocusedWindowTracker& m_focus;
    AppLockManager& m_lock;
    QAction* m_newInvoice;
    QAction* m_newQuote;
    QAction* m_newClient;
    QAction* m_newWindow;
};
