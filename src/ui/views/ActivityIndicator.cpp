// A small spinning progress indicator.
#include "ui/views/ActivityIndicator.h"

#include "ui/views/DesignTokens.h"

#include <QPainter>

namespace {
// Paints eight spokes around the centre while a timer moves the strongest one on by a spoke every
// 100 ms, a full turn in 800 ms. The timer starts on show and stops on hide, so a hidden indicator
// asks for no repaints.
constexpr int spokes = 8;
}

ActivityIndicator::ActivityIndicator(int diameter, QWidget* parent)
    : QWidget(parent)
    , m_diameter(diameter)
{
    setFixedSize(diameter, diameter);
    m_timer.setInterval(100);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % spokes;
        update();
    });
}

void ActivityIndicator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(width() / 2.0, height() / 2.0);
    const double radius = m_diameter / 2.0;
    for (int i = 0; i < spokes; ++i) {
        // Adding spokes keeps the remainder from going negative. With m_step at 3, spoke 3 has
        // fade 0 and full opacity, while spoke 2 has fade 7/8 and opacity 0.3.
        const double fade = double((i - m_step + spokes) % spokes) / spokes;
        painter.setPen(QPen(DesignTokens::withOpacity(DesignTokens::secondary(), 1 - fade * 0.8), radius / 4,
            Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(0, -radius * 0.45), QPointF(0, -radius * 0.9));
        painter.rotate(360.0 / spokes);
    }
}

void ActivityIndicator::showEvent(QShowEvent* event)
{
    m_timer.start();
    QWidget::showEvent(event);
}

void ActivityIndicator::hideEvent(QHideEvent* event)
{
    m_timer.stop();
    QWidget::hideEvent(event);
}
