// Replaces what a widget shows with a transition: the old picture slides out towards one edge while
// the new one slides in from the other, both fading; with reduced motion they only cross-fade.
#pragma once

#include <QPixmap>
#include <QVariantAnimation>
#include <QWidget>

class SlideTransition : public QWidget
{
    Q_OBJECT

public:
    // Lies over `target`, which must be its parent's child at the same place.
    explicit SlideTransition(QWidget* target);

    // Call before the target changes: takes its current picture.
    void begin();
    // Call after the change: direction +1 slides the new picture in from the trailing edge, -1 from
    // the leading edge, 0 cross-fades.
    void run(int direction);
    bool isRunning() const { return m_animation.state() == QAbstractAnimation::Running; }
    // The direction of the running transition; 0 while it only cross-fades.
    int direction() const { return m_direction; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_target;
    QPixmap m_old;
    QPixmap m_new;
    int m_direction = 0;
    QVariantAnimation m_animation { this };
};
