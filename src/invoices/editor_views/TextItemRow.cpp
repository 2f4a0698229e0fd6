// A free-text position row.
#include "invoices/editor_views/TextItemRow.h"

#include "store/LocalizedStrings.h"
#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ItemMoveButtons.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

// Keeps a text editor and a copy of the line in step, with the free text stored in the line's
// name. Typing updates the copy and sends it out whole through lineChanged; setLine brings in a
// line from outside. The arrows and the delete slot come from PositionRowParts. Locking only
// removes the delete button: the text stays editable, and the arrows follow the moves passed in.
TextItemRow::TextItemRow(const LineItemFormData& line, const PositionRowMoves& moves, bool locked,
    std::function<void()> onDelete, QWidget* parent)
    : QWidget(parent)
    , m_line(line)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    m_moves = PositionRowParts::makeMoveButtons(moves, this);
    row->addWidget(m_moves);
    auto* symbol = new SymbolView(QStringLiteral("text.alignleft"), FontSpec(TextStyle::Body), DesignTokens::blue(), this);
    symbol->setColumnWidth(28);
    row->addWidget(symbol);

    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    column->addWidget(new StyledLabel(LocalizedStrings::text(QStringLiteral("Freitext")),
        FontSpec(TextStyle::Subheadline, QFont::Medium), DesignTokens::blue(), this));
    m_editor = new QPlainTextEdit(line.name, this);
    m_editor->setObjectName(QStringLiteral("freeText"));
    // Tab leaves the editor for the next control, so a tab character cannot be typed into the
    // text.
    m_editor->setTabChangesFocus(true);
    // A fixed height: an editor that sizes itself to its text lays its document out again each
    // time the list around it changes.
    m_editor->setFixedHeight(64);
    AppScaledFontModifier::apply(m_editor, FontSpec(TextStyle::Body));
    const QColor secondary = DesignTokens::secondary();
    m_editor->setStyleSheet(QStringLiteral("QPlainTextEdit { padding: 4px; border-radius: 8px; background: %1;"
                                           " border: 1px solid %2; }")
                                .arg(DesignTokens::withOpacity(secondary, 0.04).name(QColor::HexArgb),
                                    DesignTokens::withOpacity(secondary, 0.12).name(QColor::HexArgb)));
    column->addWidget(m_editor);
    row->addLayout(column, 1);

    m_delete = PositionRowParts::makeDeleteSlot(locked, TextStyle::Subheadline, std::move(onDelete), this);
    row->addWidget(m_delete);

    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_editor->toPlainText();
        // textChanged also fires when setLine calls setPlainText. The name already matches by
        // then, so the line is not sent back as an edit.
        if (text == m_line.name)
            return;
        m_line.name = text;
        Q_EMIT lineChanged(m_line);
    });
}

void TextItemRow::setLine(const LineItemFormData& line)
{
    // The whole line is taken over even while the user types, so the next lineChanged carries its
    // other fields up to date. If the name differs from the text in a focused editor, the next
    // keystroke replaces that name with the typed text.
    m_line = line;
    // setPlainText resets the cursor and the undo history, so it runs only for a text that really
    // differs and never under the user's hands.
    if (m_editor->toPlainText() != line.name && !m_editor->hasFocus())
        m_editor->setPlainText(line.name);
}

void TextItemRow::setMoves(const PositionRowMoves& moves)
{
    PositionRowParts::updateMoveButtons(m_moves, moves);
}

void TextItemRow::takeFocusRequest(const std::function<void()>& handled)
{
    if (handled)
        handled();
    // The zero timer waits until the current code has returned to the event loop, so a caller can
    // finish placing the row first. With the row as context, the call is dropped if the row is
    // deleted before then.
    QTimer::singleShot(0, this, [editor = QPointer<QPlainTextEdit>(m_editor)] {
        if (editor)
            editor->setFocus(Qt::OtherFocusReason);
    });
}
