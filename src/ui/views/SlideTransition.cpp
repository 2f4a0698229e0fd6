// Replaces what a widget shows with a slide or a cross-fade.
#include "ui/views/SlideTransition.h"

#include "ui/views/Motion.h"
#include "ui/views/SpringAnimation.h"

#include <QPainter>

SlideTransition::SlideTransition(QWidget* target)
    : QWidget(target->parentWidget())
    , m_target(target)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
    const SpringAnimation spring = SpringAnimation::standardSpring();
    // A response of 0.2 gives 0.2 * 1500 = 300 ms.
    m_animation.setDuration(spring.durationMs());
    m_animation.setEasingCurve(spring.curve());
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    connect(&m_animation, &QVariantAnimation::finished, this, [this] {
        hide();
        m_target->setGraphicsEffect(nullptr);
        // A null old picture makes run() return at once until begin() has taken another.
        m_old = QPixmap();
        m_new = QPixmap();
    });
}

void SlideTransition::begin()
{
    if (!m_target->isVisible())
        return;
    // Stopping early does not emit finished, so the clean-up above is skipped and the overlay
    // stays up until the next run ends.
    m_animation.stop();
    m_old = m_target->grab();
}

void SlideTransition::run(int direction)
{
    if (m_old.isNull() || !m_target->isVisible())
        return;
    m_direction = Motion::reduceMotion() ? 0 : direction;
    m_new = m_target->grab();
    setGeometry(m_target->geometry());
    raise();
    show();
    m_animation.start();
}

void SlideTransition::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const double p = m_animation.currentValue().toDouble();
    const double w = width();
    // The target beneath already shows its new content, which would show through the two
    // translucent pictures.
    painter.fillRect(rect(), palette().window());
    painter.setOpacity(1 - p);
    // With direction 1, width 400 and p 0.25, the old picture stands at -100 with opacity 0.75,
    // the new one at 300 with 0.25.
    painter.drawPixmap(QPointF(-m_direction * p * w, 0), m_old);
    painter.setOpacity(p);
    painter.drawPixmap(QPointF(m_direction * (1 - p) * w, 0), m_new);
}
