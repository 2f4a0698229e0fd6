// A capsule label: an optional symbol and a one-line text in one colour on a faint fill of it. The
// payment chip and the expense badges are made of it.
#pragma once

#include "ui/views/ScaledFont.h"

#include <QWidget>

#include <optional>

class ExpenseCapsule : public QWidget
{
    Q_OBJECT

public:
    struct Look
    {
        FontSpec font;
        double horizontalPadding;
        double verticalPadding;
        double fillOpacity;
    };

    ExpenseCapsule(const QString& text, const std::optional<QString>& symbol, const QColor& color, const Look& look,
        QWidget* parent = nullptr);

    const QString& text() const { return m_text; }
    const std::optional<QString>& symbol() const { return m_symbol; }
    QColor color() const { return m_color; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    std::optional<QString> m_symbol;
    QColor m_color;
    Look m_look;
};
