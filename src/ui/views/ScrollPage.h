// The page a scroll area shows, for pages whose texts wrap: as high as the width it is given needs.
// Qt's layouts take a page's least height from each row at its own narrowest width, and the scroll
// area never makes a page lower than that, so a wide page whose rows need far less at their width
// would scroll into empty room, its scroll bar shown while everything fits.
#pragma once

#include <QWidget>

class ScrollPage : public QWidget
{
    Q_OBJECT

public:
    explicit ScrollPage(QWidget* parent = nullptr);

    // No least height while the page wraps: the scroll area then gives it its height for its width.
    QSize minimumSizeHint() const override;
};
