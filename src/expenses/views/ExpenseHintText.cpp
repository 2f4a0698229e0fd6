// The hint line of the expense screens.
#include "expenses/views/ExpenseHintText.h"

#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QHBoxLayout>

// Lays out a top-aligned symbol beside a wrapping label, both in the given colour and caption
// size. The label takes the spare width, so long text breaks into further lines instead of
// widening the screen.
ExpenseHintText::ExpenseHintText(const QString& text, const QString& systemImage, const QColor& color, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(new SymbolView(systemImage, FontSpec(TextStyle::Caption), color, this), 0, Qt::AlignTop);
    m_label = new StyledLabel(text, FontSpec(TextStyle::Caption), color, this);
    m_label->setWordWrap(true);
    row->addWidget(m_label, 1);
}
