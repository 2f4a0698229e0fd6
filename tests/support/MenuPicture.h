// The picture of a window with its open menus over it, as the user sees them: menus are windows of
// their own, so a picture of the window alone never shows them.
#pragma once

#include "TestSupport.h"

#include "LayoutCheck.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/MenuPickerBox.h"

#include <QCoreApplication>
#include <QImage>
#include <QList>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <algorithm>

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
        if (!menu || !menu->isVisible())
            continue;
        const QPoint at = menu->geometry().topLeft() - area.topLeft();
        // A screen shows a menu only within its mask.
        painter.setClipRegion(menu->mask().isEmpty() ? QRegion(image.rect()) : menu->mask().translated(at));
        painter.drawPixmap(at, menu->grab());
    }
    return image;
}

// The window a menu opens from; a submenu's is that of the menu it opens from.
inline QWidget* hostWindow(const QMenu* menu)
{
    QWidget* opener = menu->parentWidget();
    while (opener && qobject_cast<QMenu*>(opener->window()))
        opener = opener->window()->parentWidget();
    return opener ? opener->window() : nullptr;
}

// The screen a window stands on, as far as the pictures tell: the window's own area, at least that
// of the standard window from its top-left corner.
inline QRect screenOf(const QWidget* window)
{
    const QRect area = window->geometry();
    return area.united(QRect(area.topLeft(), LayoutCheck::standardWindow));
}

// Puts an open menu where it opened from, kept on the window's screen as the platform keeps it on a
// real screen: one that would run past the bottom ends there, one that would run past the trailing
// edge ends there. The test screen is smaller than the windows the tests show, and a menu kept on
// that screen would stand apart from its button in the picture.
inline void placeAt(QMenu* menu, const QPoint& global)
{
    QPoint at = global;
    if (const QWidget* window = hostWindow(menu)) {
        const QRect screen = screenOf(window);
        const QSize size = menu->size();
        if (at.y() + size.height() > screen.bottom() + 1)
            at.setY(std::max(global.y() - size.height(), screen.bottom() + 1 - size.height()));
        if (at.x() + size.width() > screen.right() + 1)
            at.setX(screen.right() + 1 - size.width());
        at = QPoint(std::max(at.x(), screen.left()), std::max(at.y(), screen.top()));
    }
    menu->move(at);
}

// Opens the submenu of the menu's entry beside it, as hovering the entry would: on its trailing
// side, or on its leading side where the screen ends first.
inline bool openSubmenu(QMenu* menu, QMenu* submenu)
{
    const QRect entry = menu->actionGeometry(submenu->menuAction());
    menu->setActiveAction(submenu->menuAction());
    QPoint beside = menu->mapToGlobal(entry.topRight());
    submenu->popup(beside);
    const QWidget* window = hostWindow(menu);
    if (window && beside.x() + submenu->width() > screenOf(window).right() + 1)
        beside.setX(menu->mapToGlobal(entry.topLeft()).x() - submenu->width());
    placeAt(submenu, beside);
    return submenu->isVisible();
}

// Whether the menu is drawn as the pickers' pop-ups rather than in the platform's look. Under a
// widget with a style sheet the menu's style wraps the pickers' one; its rounded corners tell then.
inline bool hasPickerLook(QMenu* menu)
{
    QMenu pickerLook;
    MenuPickerBox::applyMenuStyle(&pickerLook);
    if (menu->style() == pickerLook.style())
        return true;
    if (!menu->style()->inherits("QStyleSheetStyle") || !menu->isVisible())
        return false;
    const QImage drawn = menu->grab().toImage();
    return drawn.pixelColor(0, 0).alpha() == 0 || (!menu->mask().isEmpty() && !menu->mask().contains(QPoint(0, 0)));
}

// Opens the menu under the control, its leading edge at the control's or, for a control at the
// window's trailing edge, its trailing edge at the control's; true once it shows.
inline bool openUnder(QMenu* menu, QWidget* control, bool trailing = false)
{
    const QPoint under = control->mapToGlobal(QPoint(trailing ? control->width() : 0, control->height()));
    menu->popup(under);
    TestSupport::waitUntil([menu] { return menu->isVisible(); });
    placeAt(menu, trailing ? under - QPoint(menu->width(), 0) : under);
    return menu->isVisible();
}

// What is wrong with the marks of the open menu's checkable rows as they are drawn: a row not chosen
// with a mark where a tick would stand, or the chosen row without a tick in the accent colour. Empty
// when only the current choice carries the tick. A row without an icon takes its mark at its start,
// a row with one at its end.
inline QStringList markFaults(QMenu* menu)
{
    menu->setActiveAction(nullptr);
    const QImage image = menu->grab().toImage();
    const QColor accent = DesignTokens::accent();
    const auto near = [](const QColor& a, const QColor& b, int tolerance) {
        return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
            && std::abs(a.blue() - b.blue()) <= tolerance;
    };
    QStringList faults;
    for (QAction* action : menu->actions()) {
        if (!action->isCheckable() || !action->isVisible())
            continue;
        const QRect row = menu->actionGeometry(action).adjusted(0, 2, 0, -2);
        // The row's own colour, at its end inside the menu's frame.
        const QColor background = image.pixelColor(row.right() - 4, row.top() + 1);
        const int edge = row.height() + 4;
        const QRect markColumn = action->icon().isNull() ? QRect(row.left() + 3, row.top(), edge - 3, row.height())
                                                         : QRect(row.right() - 4 - edge, row.top(), edge, row.height());
        int ink = 0;
        int accentInk = 0;
        for (int y = markColumn.top(); y <= markColumn.bottom(); ++y) {
            for (int x = markColumn.left(); x <= markColumn.right(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                ink += near(pixel, background, 24) ? 0 : 1;
                accentInk += near(pixel, accent, 40) ? 1 : 0;
            }
        }
        if (action->isChecked() && accentInk < 4)
            faults << action->text() + QStringLiteral(": chosen, without an accent tick");
        if (!action->isChecked() && ink > 0)
            faults << action->text() + QStringLiteral(": not chosen, with a mark");
    }
    return faults;
}

} // namespace MenuPicture
