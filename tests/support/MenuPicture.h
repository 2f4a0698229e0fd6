// The picture of a window with its open menus over it, as the user sees them: menus are windows of
// their own, so a picture of the window alone never shows them.
#pragma once

#include <QImage>
#include <QList>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QWidget>

namespace MenuPicture {

// The window's picture, grown where a menu reaches beyond it, each visible menu drawn at its place
// on the screen in the order given (a submenu after the menu it opens from).
inline QImage of(QWidget* window, const QList<QMenu*>& menus)
{
    QRect area = window->geometry();
    for (const QMenu* menu : menus) {
        if (menu && menu->isVisible())
            area = area.united(menu->geometry());
    }
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawPixmap(window->geometry().topLeft() - area.topLeft(), window->grab());
    for (QMenu* menu : menus) {
        if (menu && menu->isVisible())
            painter.drawPixmap(menu->geometry().topLeft() - area.topLeft(), menu->grab());
    }
    return image;
}

// Puts an open menu where it opened from: the test screen is smaller than the windows the tests
// show, and a menu kept on that screen would stand apart from its button in the picture.
inline void placeAt(QMenu* menu, const QPoint& global)
{
    menu->move(global);
}

// Opens the submenu of the menu's entry beside it, as hovering the entry would.
inline bool openSubmenu(QMenu* menu, QMenu* submenu)
{
    const QRect entry = menu->actionGeometry(submenu->menuAction());
    menu->setActiveAction(submenu->menuAction());
    const QPoint beside = menu->mapToGlobal(entry.topRight());
    submenu->popup(beside);
    placeAt(submenu, beside);
    return submenu->isVisible();
}

} // namespace MenuPicture
