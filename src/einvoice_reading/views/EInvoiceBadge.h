// A short text on one line in a tinted capsule: the header's badges, the line positions and the rule
// names of the readable e-invoice view.
#pragma once

#include "ui/views/ScaledFont.h"

#include <QColor>
#include <QWidget>

class EInvoiceBadge : public QWidget
{
    Q_OBJECT

public:
    struct Style
    {
        FontSpec font { TextStyle::Caption, QFont::DemiBold };
        int horizontalPadding = 8;
        int verticalPadding = 3;
        double fillOpacity = 0.12;
        // The text's own colour when it differs from the tint.
        std::optional<QColor> textColor;
        // A symbol of the icon table before the text, 3 points apart.
        std::optional<QString> symbol;
    };

    EInvoiceBadge(const QString& text, const QColor& color, QWidget* parent = nullptr);
    EInvoiceBadge(const QString& text, const QColor& color, const Style& style, QWidget* parent = nullptr);

    const QString& text() const { return m_text; }
    const QColor& color() const { return m_color; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QColor m_color;
    Style m_style;

    int symbolWidth() const;
};
