// The shared symbol transition.
#include "ui/views/SymbolReplacement.h"

#include "ui/views/Motion.h"
#include "ui/views/SymbolIcon.h"

#include <QPainter>
#include <QWidget>

// Cross-fades from one symbol to another by drawing both, each at its own opacity and scale. The
// progress starts at its end, so nothing is replaced until replace() sets it back and lets it run.
// While it runs, each step updates the host, whose paint code is expected to call paint() again
// with its current symbol.
SymbolReplacement::SymbolReplacement(QWidget* host)
    : m_progress(true, host)
{
    QObject::connect(&m_progress, &AnimatedProgress::valueChanged, host, qOverload<>(&QWidget::update));
}

void SymbolReplacement::replace(const QString& previous)
{
    m_previous = previous;
    // Going back to the start first makes a call during a running transition begin anew.
    m_progress.jumpTo(false);
    m_progress.animateTo(true, Motion::symbolReplaceSpring());
}

QString SymbolReplacement::replaced() const
{
    return m_progress.value() < 1 ? m_previous : QString();
}

void SymbolReplacement::paint(
    QPainter& painter, const QRectF& rect, const QString& symbol, const QFont& font, const QColor& color) const
{
    const QString previous = replaced();
    // An empty previous symbol also lands here, so a first symbol appears without a transition.
    if (previous.isEmpty()) {
        SymbolIcon::paint(painter, rect, symbol, font, color);
        return;
    }
    const Motion::SymbolReplaceFrame frame = Motion::symbolReplaceFrame(m_progress.value(), Motion::reduceMotion());
    const auto drawScaled = [&](const QString& drawn, double opacity, double scale) {
        painter.save();
        // Multiplied, so an opacity the host has already set still counts.
        painter.setOpacity(painter.opacity() * opacity);
        const QPointF centre = rect.center();
        // Moving the origin to the centre and back makes the symbol scale about its middle.
        painter.translate(centre);
        painter.scale(scale, scale);
        painter.translate(-centre);
        SymbolIcon::paint(painter, rect, drawn, font, color);
        painter.restore();
    };
    drawScaled(previous, frame.oldOpacity, frame.oldScale);
    drawScaled(symbol, frame.newOpacity, frame.newScale);
}
