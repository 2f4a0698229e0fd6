// The move arrows and delete button of the position rows.
#include "invoices/editor_views/PositionRowParts.h"

#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ItemMoveButtons.h"
#include "ui/views/SymbolButton.h"

#include <QHBoxLayout>

namespace PositionRowParts {

// Builds and updates the controls at both ends of a position row. makeMoveButtons hands its
// callbacks to updateMoveButtons, so first set-up and later changes take the same path.
// makeDeleteSlot returns a fixed-width holder with or without a button in it, and deleteButton
// finds that button again by its object name.
ItemMoveButtons* makeMoveButtons(const PositionRowMoves& moves, QWidget* parent)
{
    auto* buttons = new ItemMoveButtons(moves.canMoveUp, moves.canMoveDown, {}, {}, parent);
    buttons->setFixedWidth(28);
    updateMoveButtons(buttons, moves);
    return buttons;
}

void updateMoveButtons(ItemMoveButtons* buttons, const PositionRowMoves& moves)
{
    buttons->upButton()->setEnabled(moves.canMoveUp);
    buttons->downButton()->setEnabled(moves.canMoveDown);
    // Cuts every receiver of clicked, whoever connected it. Without this, each update would add a
    // connection, and after two updates one click would move the position twice.
    QObject::disconnect(buttons->upButton(), &SymbolButton::clicked, nullptr, nullptr);
    QObject::disconnect(buttons->downButton(), &SymbolButton::clicked, nullptr, nullptr);
    // An empty function must not be connected: calling it on a click would throw
    // std::bad_function_call.
    if (moves.onMoveUp)
        QObject::connect(buttons->upButton(), &SymbolButton::clicked, buttons, moves.onMoveUp);
    if (moves.onMoveDown)
        QObject::connect(buttons->downButton(), &SymbolButton::clicked, buttons, moves.onMoveDown);
}

QWidget* makeDeleteSlot(bool locked, TextStyle symbolStyle, std::function<void()> onDelete, QWidget* parent)
{
    auto* slot = new QWidget(parent);
    slot->setFixedWidth(deleteColumnWidth);
    // onDelete is dropped here, and deleteButton later returns null for this slot.
    if (locked)
        return slot;
    auto* layout = new QHBoxLayout(slot);
    layout->setContentsMargins(0, 0, 0, 0);
    const FontSpec font(symbolStyle);
    auto* button = new SymbolButton(QStringLiteral("trash"), font, slot);
    // deleteButton searches for this exact name, so the two strings must change together.
    button->setObjectName(QStringLiteral("deleteButton"));
    button->setColors(DesignTokens::secondary(), DesignTokens::tertiary());
    button->setAccessibleName(LocalizedStrings::text(QStringLiteral("Löschen")));
    button->setToolTip(button->accessibleName());
    layout->addWidget(button, 0, Qt::AlignCenter);
    QObject::connect(button, &SymbolButton::clicked, slot, [onDelete = std::move(onDelete)] {
        if (onDelete)
            onDelete();
    });
    return slot;
}

SymbolButton* deleteButton(QWidget* slot)
{
    return slot ? slot->findChild<SymbolButton*>(QStringLiteral("deleteButton")) : nullptr;
}

} // namespace PositionRowParts
