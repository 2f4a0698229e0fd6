// Tab and Shift+Tab through a screen as a keyboard user walks it, compared with the reading order of
// its controls (as its layouts place them): where a key lands elsewhere, a control that came late
// (a notice's link in a band, a rebuilt card) is reached out of its place or not at all.
#pragma once

#include "ui/views/ReadingOrder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace TabWalk {

// The control of `order` that holds the focus (itself, or the control it lies inside); -1 for none.
inline qsizetype focusedIn(const QList<QWidget*>& order)
{
    for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
        if (const qsizetype index = order.indexOf(widget); index >= 0)
            return index;
    }
    return -1;
}

inline QString named(const QWidget* widget)
{
    if (!widget)
        return QStringLiteral("nothing");
    QString name = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty())
        name += QLatin1Char('#') + widget->objectName();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget); button && !button->text().isEmpty())
        name += QStringLiteral(" \"%1\"").arg(button->text());
    return name;
}

// From the first control Tab goes to each next one in reading order, and from the last Shift+Tab
// back to each previous one; one sentence per key that landed elsewhere.
inline QStringList strays(QWidget* screen)
{
    const QList<QWidget*> order = ReadingOrder::controls(screen);
    QStringList found;
    if (order.isEmpty())
        return { QStringLiteral("no control takes the focus") };
    order.first()->setFocus(Qt::TabFocusReason);
    for (qsizetype at = 0; at + 1 < order.size(); ++at) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (focusedIn(order) != at + 1) {
            found << QStringLiteral("Tab after %1 went to %2 instead of %3")
                         .arg(named(order.at(at)), named(QApplication::focusWidget()), named(order.at(at + 1)));
            order.at(at + 1)->setFocus(Qt::TabFocusReason);
        }
    }
    for (qsizetype at = order.size() - 1; at > 0; --at) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        if (focusedIn(order) != at - 1) {
            found << QStringLiteral("Shift+Tab after %1 went to %2 instead of %3")
                         .arg(named(order.at(at)), named(QApplication::focusWidget()), named(order.at(at - 1)));
            order.at(at - 1)->setFocus(Qt::BacktabFocusReason);
        }
    }
    return found;
}

} // namespace TabWalk
