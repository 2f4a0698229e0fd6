// A plain button without chrome that shows one symbol; the whole frame is the click target.
#pragma once

#include "ui/views/ScaledFont.h"

#include <QAbstractButton>

class SymbolButton : public QAbstractButton
{
    Q_OBJECT

public:
    SymbolButton(const QString& symbol, const FontSpec& font, QWidget* parent = nullptr);

    const QString& symbol() const { return m_symbol; }
    // The colour when enabled and when not.
    void setColors(const QColor& enabled, const QColor& disabled);
    QColor currentColor() const { return isEnabled() ? m_enabledColor : m_disabledColor; }
    // A fixed frame (the stepper's 36 by 32 points); an empty size fits the glyph.
    void setFrameSize(const QSize& size);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    QColor m_enabledColor;
    QColor m_disabledColor;
    QSize m_frameSize;
};
