// The shared symbol transition of a control that draws a symbol: the symbol it replaces fades and
// shrinks while the new one grows in.
#pragma once

#include "ui/views/AnimatedProgress.h"

#include <QString>

class QColor;
class QFont;
class QPainter;
class QRectF;
class QWidget;

class SymbolReplacement
{
public:
    // Repaints the host at every step of a transition.
    explicit SymbolReplacement(QWidget* host);

    // Starts the transition from the symbol the host shows now; the host keeps its new symbol.
    void replace(const QString& previous);
    // The symbol being replaced while the transition runs; empty otherwise.
    QString replaced() const;
    // Draws `symbol` in `rect`, or while the transition runs, the replaced symbol giving way to it.
    void paint(
        QPainter& painter, const QRectF& rect, const QString& symbol, const QFont& font, const QColor& color) const;

private:
    QString m_previous;
    AnimatedProgress m_progress;
};
