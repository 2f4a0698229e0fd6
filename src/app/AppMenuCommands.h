// Receipt import, navigation between the sidebar sections (Ctrl+1 … Ctrl+0) and the text-size steps.
#pragma once

#include "app/logic/AppTab.h"

#include <QList>
#include <QObject>

#include <functional>

class FocusedWindowTracker;
class QAction;
class UserDefaults;

class AppMenuCommands : public QObject
{
    Q_OBJECT

public:
    AppMenuCommands(FocusedWindowTracker& focus, UserDefaults& defaults, std::function<void()> importReceipts,
        QObject* parent = nullptr);
    ~AppMenuCommands() override;

    QAction* importReceipts() const { return m_importReceipts; }
    // "Suchen" (Ctrl+F): the search field of the screen the key window shows takes the focus.
    QAction* find() const { return m_find; }
    // The ten navigation items in menu order, each carrying its section.
    const QList<QAction*>& navigation() const { return m_navigation; }
    QAction* increaseTextSize() const { return m_increase; }
    QAction* decreaseTextSize() const { return m_decrease; }

    // The sections of the navigation items, in menu order.
    static const QList<AppTab>& navigationSections();
    // Beeps while the key window shows a sheet or an editor of the focused window holds input; does
    // nothing without a focused window state.
    void navigate(AppTab tab);
    void updateEnabled();
    // Focuses the search of the screen shown in the active window; beeps where it shows none.
    static void focusSearch();

private:
    FocusedWindowTracker& m_focus;
    UserDefaults& m_defaults;
    QAction* m_importReceipts;
    QAction* m_find;
    QList<QAction*> m_navigation;
    QAction* m_increase;
    QAction* m_decrease;
};
