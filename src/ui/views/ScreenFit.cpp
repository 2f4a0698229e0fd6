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
    const QRect content = window.geometry();
    // Along one direction: the whole frame inside where it fits; else the content, the decoration
    // hanging over; else the frame's start at the area's start, so that the title bar stays reachable.
    const auto place = [](int frameStart, int frameExtent, int contentOffset, int contentExtent, int areaStart,
                           int areaExtent) {
        if (frameExtent <= areaExtent)
            return std::clamp(frameStart, areaStart, areaStart + areaExtent - frameExtent);
        if (contentExtent <= areaExtent)
            return std::clamp(
                frameStart, areaStart - contentOffset, areaStart + areaExtent - contentExtent - contentOffset);
        return areaStart;
    };
    // move() places the frame's top left.
    window.move(place(frame.x(), frame.width(), content.x() - frame.x(), content.width(), area.x(), area.width()),
        place(frame.y(), frame.height(), content.y() - frame.y(), content.height(), area.y(), area.height()));
}

void keepInside(QWidget& window)
{
    const QRect area = availableArea(window);
    fitSize(window, area);
    placeInside(window, area);
}

} // namespace ScreenFit
