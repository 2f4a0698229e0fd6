// The visible frame the date and month fields share: an icon tile, the value over an invisible
// width template, an optional hint, a rounded background, a border for hover and open state and
// an accent band inside it while the popover is open. It only draws what its owner passes in.
#pragma once

#include "ui/DateFieldMetrics.h"
#include "ui/views/Motion.h"

#include <QFont>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

class DateFieldChrome
{
public:
    QString icon;
    QString text;
    QString widthTemplate;
    std::optional<QString> hint;
    bool compact = false;
    bool isEnabled = true;
    // Animated states, 0 to 1: the popover is open, the pointer is over the field, the hint shows.
    double open = 0;
    double hovered = 0;
    double hintOpacity = 1;
    double scale = 1.0;
    // While the value changes: the text it replaces and how far the roll has come.
    std::optional<QString> previousText;
    Motion::RollFrame roll { 0, 1, 0, 0 };

    static constexpr double cornerRadius = 8;
    // The width of the accent band inside the border while the popover is open.
    static constexpr double openRingWidth = 3;

    QFont valueFont() const;
    QFont hintFont() const;
    QFont iconFont() const;
    // The chrome's own size: the content at its natural widths plus the paddings.
    QSizeF sizeHint() const;
    // Draws the chrome into its rectangle, nothing outside it.
    void paint(QPainter& painter, const QRectF& rect) const;
    // The font the value is drawn in for a width: shrunk down to 80 % before the text is elided.
    QFont fittedValueFont(double width) const;

private:
    double leadingPadding() const { return compact ? 8 : 6; }
    double trailingPadding() const { return compact ? 8 : 12; }
    double verticalPadding() const { return compact ? 5 : 6; }
    DateFieldMetrics metrics() const { return { scale }; }
};
