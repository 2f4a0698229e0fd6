// A vertical scroll area that asks for the whole height of its page: where its host has the room
// it shows the page without scrolling and leaves the spare height to what follows, and only a
// lower host makes it scroll. Qt's own scroll area asks for a few lines, so a host that stretches
// it fills the spare height with empty page instead.
#pragma once

#include <QScrollArea>

class FittingScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    // The page is resized to the area's width; the area follows every change of its height.
    explicit FittingScrollArea(QWidget* page, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    // The height the page asks for at the given width: for that width where its texts wrap.
    int pageHeight(int width) const;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
