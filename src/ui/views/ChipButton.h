// The capsule chip that the chip controls share: an optional symbol and a title on one line,
// padded, on a filled and outlined capsule; the whole capsule is the click target.
#pragma once

#include "ui/views/ScaledFont.h"
#include "ui/views/SymbolReplacement.h"

#include <QAbstractButton>

class ChipButton : public QAbstractButton
{
    Q_OBJECT

public:
    struct Colors
    {
        QColor text;
        QColor fill;
        QColor border;
    };

    ChipButton(
        const QString& title, const QString& symbol, const FontSpec& font, QSize padding, QWidget* parent = nullptr);

    const QString& title() const { return m_title; }
    void setTitle(const QString& title);
    const QString& symbol() const { return m_symbol; }
    // A shown chip whose symbol changes for another replaces it with the shared symbol transition.
    void setSymbol(const QString& symbol);
    // The symbol being replaced while the transition runs; empty otherwise.
    QString replacedSymbol() const;
    QSize padding() const { return m_padding; }
    bool isHovered() const { return m_hovered; }
    // The colours the chip draws now.
    virtual Colors colors() const = 0;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // Called when the pointer enters or leaves.
    virtual void hoverChanged() { }

private:
    QString m_title;
    QString m_symbol;
    SymbolReplacement m_replacement { this };
    QSize m_padding;
    bool m_hovered = false;
};
