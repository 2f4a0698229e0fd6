// Windows kept on their screen.
#include "ui/views/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace ScreenFit {

QRect availableArea(const QWidget& window)
{
    const QWidget* owner = window.parentWidget() ? window.parentWidget()->window() : nullptr;
    QScreen* screen = owner && owner->screen() ? owner->screen() : window.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void fitSize(QWidget& window, const QRect& area)
{
    if (area.isEmpty())
        return;
    const QSize room = area.size() - (window.frameGeometry().size() - window.geometry().size());
    if (window.width() > room.width() || window.height() > room.height())
        window.resize(window.size().boundedTo(room).expandedTo(window.minimumSize()));
}

void placeInside(QWidget& window, const QRect& area)
{
    if (area.isEmpty())
        return;
    const QRect frame = window.frameGeometry();
    if (area.contains(frame))
        return;
    QPoint topLeft = frame.topLeft();
    topLeft.setX(std::clamp(topLeft.x(), area.left(), std::max(area.left(), area.right() - frame.width() + 1)));
    topLeft.setY(std::clamp(topLeft.y(), area.top(), std::max(area.top(), area.bottom() - frame.height() + 1)));
    // move() places the frame's top left: the decoration stays on the screen with the content.
    window.move(topLeft);
}

void keepInside(QWidget& window)
{
    const QRect area = availableArea(window);
    fitSize(window, area);
    placeInside(window, area);
}

} // namespace ScreenFit
