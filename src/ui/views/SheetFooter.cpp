// The trailing row of a sheet's actions.
#include "ui/views/SheetFooter.h"

#include <QHBoxLayout>
#include <QWidget>

namespace SheetFooter {

QHBoxLayout* trailing(const QList<QWidget*>& buttons)
{
    // The row has no parent yet, so the caller must put it into a layout; the buttons get their
    // parent from there.
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addStretch(1);
    for (QWidget* button : buttons) {
        // Only the horizontal policy changes.
        QSizePolicy policy = button->sizePolicy();
        policy.setHorizontalPolicy(QSizePolicy::Fixed);
        button->setSizePolicy(policy);
        row->addWidget(button);
    }
    return row;
}

} // namespace SheetFooter
