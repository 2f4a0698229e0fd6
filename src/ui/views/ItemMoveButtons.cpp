// Two chevrons that move a row up or down.
#include "ui/views/ItemMoveButtons.h"

#include "ui/views/DesignTokens.h"
#include "ui/views/SymbolButton.h"

#include <QVBoxLayout>

// Builds the column once from its arguments: the two flags only set the initial enabled state, and
// a click goes straight to the caller's callback, with no signal of this class in between.
ItemMoveButtons::ItemMoveButtons(bool canMoveUp, bool canMoveDown, std::function<void()> onMoveUp,
    std::function<void()> onMoveDown, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    const FontSpec font { TextStyle::Caption, QFont::DemiBold };
    m_up = new SymbolButton(QStringLiteral("chevron.up"), font);
    m_down = new SymbolButton(QStringLiteral("chevron.down"), font);
    for (SymbolButton* button : { m_up, m_down }) {
        // Disabled, an arrow stays readable as an arrow that does not apply here.
        button->setColors(DesignTokens::secondary(), DesignTokens::tertiary());
        button->setFrameSize(QSize(24, 16));
        column->addWidget(button);
    }
    m_up->setEnabled(canMoveUp);
    m_down->setEnabled(canMoveDown);
    m_up->setToolTip(QStringLiteral("Nach oben"));
    m_down->setToolTip(QStringLiteral("Nach unten"));
    // An empty callback is left unconnected, because calling an empty std::function throws
    // std::bad_function_call. With this as the context object, the connection ends with the
    // column.
    if (onMoveUp)
        connect(m_up, &SymbolButton::clicked, this, std::move(onMoveUp));
    if (onMoveDown)
        connect(m_down, &SymbolButton::clicked, this, std::move(onMoveDown));
}
