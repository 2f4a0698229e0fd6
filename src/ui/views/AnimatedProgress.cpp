// A value between 0 and 1 that moves animated towards its target.
#include "ui/views/AnimatedProgress.h"

// Holds a number that an animation drives to 1 or 0, with valueChanged telling the owner of each
// step. An animation starts from the current value, so reversing midway turns back without a jump.
AnimatedProgress::AnimatedProgress(bool on, QObject* parent)
    : QObject(parent)
    , m_animation(this)
    , m_value(on ? 1.0 : 0.0)
    , m_target(on)
{
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_value = value.toDouble();
        Q_EMIT valueChanged();
    });
}

void AnimatedProgress::animateTo(bool on, const SpringAnimation& spring)
{
    // Returns only when at rest on the wanted end; a running animation is restarted with the given
    // spring.
    if (on == m_target && m_animation.state() != QAbstractAnimation::Running && m_value == (on ? 1.0 : 0.0))
        return;
    m_target = on;
    m_animation.stop();
    m_animation.setStartValue(m_value);
    m_animation.setEndValue(on ? 1.0 : 0.0);
    m_animation.setDuration(spring.durationMs());
    m_animation.setEasingCurve(spring.curve());
    m_animation.start();
}

void AnimatedProgress::jumpTo(bool on)
{
    // Stopped first, as a further step would overwrite the value set below.
    m_animation.stop();
    m_target = on;
    m_value = on ? 1.0 : 0.0;
    Q_EMIT valueChanged();
}
