// A value between 0 and 1 that moves animated towards its target; controls paint their states
// blended by it (a switch's knob, a selected card's colours, a chip's hover fill).
#pragma once

#include "ui/views/SpringAnimation.h"

#include <QObject>
#include <QVariantAnimation>

class AnimatedProgress : public QObject
{
    Q_OBJECT

public:
    // Owned by the widget it animates, as its child: whoever looks for the widget's running
    // animations among its children finds this one too.
    explicit AnimatedProgress(bool on, QObject* parent = nullptr);

    double value() const { return m_value; }
    bool target() const { return m_target; }
    // Moves to 1 (on) or 0 (off) with the animation; without a running event loop the end
    // state is reached when the animation ends.
    void animateTo(bool on, const SpringAnimation& spring);
    void jumpTo(bool on);

Q_SIGNALS:
    void valueChanged();

private:
    QVariantAnimation m_animation;
    double m_value;
    bool m_target;
};
