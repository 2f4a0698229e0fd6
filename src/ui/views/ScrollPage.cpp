// The page of a scroll area, as high as its width needs.
#include "ui/views/ScrollPage.h"

ScrollPage::ScrollPage(QWidget* parent)
    : QWidget(parent)
{
}

QSize ScrollPage::minimumSizeHint() const
{
    QSize least = QWidget::minimumSizeHint();
    if (hasHeightForWidth())
        least.setHeight(0);
    return least;
}
