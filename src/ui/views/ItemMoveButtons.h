// A narrow column of two plain chevrons that move a row up or down; a direction that is not possible
// is disabled and drawn dimmer.
#pragma once

#include <QWidget>

#include <functional>

class SymbolButton;

class ItemMoveButtons : public QWidget
{
    Q_OBJECT

public:
    ItemMoveButtons(bool canMoveUp, bool canMoveDown, std::function<void()> onMoveUp = {},
        std::function<void()> onMoveDown = {}, QWidget* parent = nullptr);

    SymbolButton* upButton() const { return m_up; }
    SymbolButton* downButton() const { return m_down; }

private:
    SymbolButton* m_up;
    SymbolButton* m_down;
};
