// The sideways-scrolling holder of a list's filter bar: as high as the chips (and the scroll bar
// while one is needed), and turned by the mouse wheel too, so that every chip stays reachable in a
// narrow window.
#pragma once

#include <QScrollArea>

class FilterBarScroll : public QScrollArea
{
    Q_OBJECT

public:
    // Takes ownership of the bar.
    explicit FilterBarScroll(QWidget* bar, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    int neededHeight() const;
};
