// A page-break position row.
#include "invoices/editor_views/PageBreakRow.h"

#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ItemMoveButtons.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QFrame>
#include <QHBoxLayout>

namespace {

// Builds a row for a position that has no line data of its own: move arrows, a symbol, a title
// between two lines, and the delete slot. The arrows and the slot come from PositionRowParts, and
// setMoves later updates the same arrows in place. Whether the row is locked is settled once in
// the constructor, because the slot is not rebuilt afterwards.
QFrame* dividerLine(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setStyleSheet(QStringLiteral("color: %1;").arg(DesignTokens::withOpacity(DesignTokens::orange(), 0.5).name(QColor::HexArgb)));
    return line;
}

} // namespace

PageBreakRow::PageBreakRow(const PositionRowMoves& moves, bool locked, std::function<void()> onDelete, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    m_moves = PositionRowParts::makeMoveButtons(moves, this);
    row->addWidget(m_moves);
    row->addWidget(new SymbolView(QStringLiteral("arrow.down.to.line"), FontSpec(TextStyle::Body), DesignTokens::orange(), this));
    // This line and the one after the title have stretch 1 and the other widgets 0, so the two
    // lines share the spare width equally.
    row->addWidget(dividerLine(this), 1);
    auto* title = new StyledLabel(LocalizedStrings::text(QStringLiteral("Seitenumbruch")),
        FontSpec(TextStyle::Subheadline, QFont::Medium), DesignTokens::orange(), this);
    title->setContentsMargins(12, 0, 12, 0);
    row->addWidget(title);
    row->addWidget(dividerLine(this), 1);
    m_delete = PositionRowParts::makeDeleteSlot(locked, TextStyle::Subheadline, std::move(onDelete), this);
    row->addWidget(m_delete);
}

void PageBreakRow::setMoves(const PositionRowMoves& moves)
{
    PositionRowParts::updateMoveButtons(m_moves, moves);
}
