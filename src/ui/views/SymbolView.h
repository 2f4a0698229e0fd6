// One symbol of the icon table drawn as a glyph in a scaled text style and a colour, optionally
// in a column of fixed width.
#pragma once

#include "ui/views/ScaledFont.h"
#include "ui/views/SymbolReplacement.h"

#include <QWidget>

class SymbolView : public QWidget
{
    Q_OBJECT

public:
    SymbolView(const QString& symbol, const FontSpec& font, const QColor& color, QWidget* parent = nullptr);

    const QString& symbol() const { return m_symbol; }
    // A shown symbol that changes is replaced with the shared symbol transition.
    void setSymbol(const QString& symbol);
    // The symbol being replaced while the transition runs; empty otherwise.
    QString replacedSymbol() const;
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    // The column keeps its width at every text size; 0 sizes the symbol by its glyph.
    void setColumnWidth(int width);
    int columnWidth() const { return m_columnWidth; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    SymbolReplacement m_replacement { this };
    QColor m_color;
    int m_columnWidth = 0;
};
