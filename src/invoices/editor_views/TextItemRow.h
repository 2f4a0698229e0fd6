// A free-text position: a paragraph printed between the positions, without quantity or price.
#pragma once

#include "invoices/LineItemFormData.h"
#include "invoices/editor_views/PositionRowParts.h"

#include <QWidget>

class ItemMoveButtons;
class QPlainTextEdit;

class TextItemRow : public QWidget
{
    Q_OBJECT

public:
    // `locked`: the document's positions may not be removed (a correction).
    TextItemRow(const LineItemFormData& line, const PositionRowMoves& moves, bool locked,
        std::function<void()> onDelete, QWidget* parent = nullptr);

    const QUuid& lineID() const { return m_line.id; }
    // The text being typed is left alone; only a change from elsewhere is shown.
    void setLine(const LineItemFormData& line);
    void setMoves(const PositionRowMoves& moves);
    // Runs `handled` first, then puts the cursor into the text on a later turn of the event loop.
    void takeFocusRequest(const std::function<void()>& handled);

    QPlainTextEdit* editor() const { return m_editor; }
    ItemMoveButtons* moveButtons() const { return m_moves; }
    QWidget* deleteSlot() const { return m_delete; }

Q_SIGNALS:
    void lineChanged(const LineItemFormData& line);

private:
    LineItemFormData m_line;
    ItemMoveButtons* m_moves;
    QPlainTextEdit* m_editor;
    QWidget* m_delete;
};
