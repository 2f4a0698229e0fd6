// The pieces every kind of position row shares: the move arrows and the delete button, which a
// locked document replaces by empty space of the same width so that the columns stay aligned.
#pragma once

#include "ui/views/ScaledFont.h"

#include <functional>

class ItemMoveButtons;
class QWidget;
class SymbolButton;

struct PositionRowMoves
{
    bool canMoveUp = false;
    bool canMoveDown = false;
    std::function<void()> onMoveUp;
    std::function<void()> onMoveDown;
};

namespace PositionRowParts {

inline constexpr int deleteColumnWidth = 32;

ItemMoveButtons* makeMoveButtons(const PositionRowMoves& moves, QWidget* parent);
void updateMoveButtons(ItemMoveButtons* buttons, const PositionRowMoves& moves);
// A trash button 32 points wide, or an empty space of that width while `locked`.
QWidget* makeDeleteSlot(bool locked, TextStyle symbolStyle, std::function<void()> onDelete, QWidget* parent);
// The trash button inside a delete slot; null for the empty space.
SymbolButton* deleteButton(QWidget* slot);

} // namespace PositionRowParts
