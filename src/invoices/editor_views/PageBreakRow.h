// A page-break position: the printed document continues on a new page here.
#pragma once

#include "invoices/editor_views/PositionRowParts.h"

#include <QWidget>

class ItemMoveButtons;

class PageBreakRow : public QWidget
{
    Q_OBJECT

public:
    PageBreakRow(const PositionRowMoves& moves, bool locked, std::function<void()> onDelete, QWidget* parent = nullptr);

    void setMoves(const PositionRowMoves& moves);
    ItemMoveButtons* moveButtons() const { return m_moves; }
    QWidget* deleteSlot() const { return m_delete; }

private:
    ItemMoveButtons* m_moves;
    QWidget* m_delete;
};
