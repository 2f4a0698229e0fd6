// The padded column of a sheet whose content scrolls.
#include "ui/views/SheetColumn.h"

#include <QDialog>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace SheetColumn {

// Gives a dialog an outer layout holding a scroll area and returns the padded column inside it for
// the caller to fill. The other two functions work on that structure, so this one comes first.
QVBoxLayout* scrolling(QDialog* dialog)
{
    auto* outer = new QVBoxLayout(dialog);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto* content = new QWidget;
    scroll->setWidget(content);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(20);
    return column;
}

// Added to the outer layout, the row stays in view while the column scrolls.
void pinBelow(QDialog* dialog, QLayout* row)
{
    auto* outer = qobject_cast<QVBoxLayout*>(dialog->layout());
    if (!outer)
        return;
    row->setContentsMargins(24, 12, 24, 20);
    outer->addLayout(row);
}

int neededWidth(const QDialog* dialog)
{
    const auto* scroll = dialog->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
    if (!scroll || !scroll->widget())
        return 0;
    // Counts the scroll bar too, so its appearance does not squeeze the content: 400 plus 10 needs
    // 410.
    return scroll->widget()->minimumSizeHint().width() + scroll->verticalScrollBar()->sizeHint().width();
}

} // namespace SheetColumn
