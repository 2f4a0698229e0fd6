// The house scroll bar, for every scroll bar of the application: a thin rounded handle in the
// neutral grey of the labels on a clear track, without arrow buttons; it grows a little and darkens
// while the pointer is over it or drags it. Everything else is drawn by the style it wraps.
#pragma once

#include <QProxyStyle>

class QApplication;

class ScrollBarStyle : public QProxyStyle
{
    Q_OBJECT

public:
    // Breadth of a scroll bar, the room it takes beside the content.
    static constexpr int extent = 10;
    // Breadth of the handle at rest and while hovered or dragged, centred in the bar.
    static constexpr int restingHandle = 6;
    static constexpr int activeHandle = 8;
    // Shortest handle, so that a long page keeps one the pointer can take.
    static constexpr int leastHandleLength = 32;

    // Wraps the application's style, whatever it is, so that every window from now on shows the
    // house scroll bars. The application takes the new style.
    static void install(QApplication& application);

    // Takes the given style, which it draws everything else with.
    explicit ScrollBarStyle(QStyle* base);

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr, const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
        const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
        const QWidget* widget = nullptr) const override;

    using QProxyStyle::polish;
    using QProxyStyle::unpolish;
    void polish(QWidget* widget) override;
};
