// The page skeleton of the partner details.
#include "partners/views/PartnerDetailLayout.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

// Sets up the page in two steps: build makes the content widget, the centred column with the
// header, and a row still outside that column; finish then places both sides and the row. In
// between the screen fills leftColumn. Until finish runs, row and left have no parent that would
// delete them.
PartnerDetailLayout PartnerDetailLayout::build(int margin, QWidget* header)
{
    PartnerDetailLayout layout;
    layout.content = new QWidget;
    auto* centering = new QHBoxLayout(layout.content);
    centering->setContentsMargins(margin, margin, margin, margin);
    auto* column = new QWidget;
    column->setMaximumWidth(maxContentWidth);
    column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    centering->addStretch(1);
    // The column takes nearly all the width up to its cap: of 1200 inside the margins it gets 900,
    // and the equal stretches get 150 each.
    centering->addWidget(column, 1000);
    centering->addStretch(1);
    layout.column = new QVBoxLayout(column);
    layout.column->setContentsMargins(0, 0, 0, 0);
    layout.column->setSpacing(20);
    layout.column->addWidget(header);

    layout.row = new QHBoxLayout;
    layout.row->setSpacing(20);
    layout.left = new QWidget;
    layout.left->setMinimumWidth(260);
    layout.left->setMaximumWidth(340);
    layout.leftColumn = new QVBoxLayout(layout.left);
    layout.leftColumn->setContentsMargins(0, 0, 0, 0);
    layout.leftColumn->setSpacing(20);
    return layout;
}

void PartnerDetailLayout::finish(QWidget* right)
{
    row->addWidget(left, 0, Qt::AlignTop);
    row->addWidget(right, 1, Qt::AlignTop);
    column->addLayout(row);
    column->addStretch(1);
}
