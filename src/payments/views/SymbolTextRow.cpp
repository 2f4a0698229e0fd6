// A symbol beside a wrapping text.
#include "payments/views/SymbolTextRow.h"

#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QHBoxLayout>

namespace SymbolTextRow {

void wrapFully(StyledLabel* label)
{
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The label keeps answering for its height at the width it gets: without that the layout
    // takes the height of the label's own guess at a width, lines taller than the text needs.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);
    policy.setHeightForWidth(true);
    label->setSizePolicy(policy);
}

QWidget* make(const QString& symbol, StyledLabel* label, const QColor& color, const FontSpec& symbolFont)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(new SymbolView(symbol, symbolFont, color), 0, Qt::AlignTop);
    wrapFully(label);
    layout->addWidget(label, 1);
    return row;
}

} // namespace SymbolTextRow
