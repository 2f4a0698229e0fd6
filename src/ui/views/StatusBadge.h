// A short text in a small capsule tinted with one colour, as the label of a state or kind.
#pragma once

#include <QColor>
#include <QWidget>

class StatusBadge : public QWidget
{
    Q_OBJECT

public:
    StatusBadge(const QString& text, const QColor& color, QWidget* parent = nullptr);

    const QString& text() const { return m_text; }
    void setText(const QString& text);
    const QColor& color() const { return m_color; }
    void setColor(const QColor& color);

    static constexpr int horizontalPadding = 10;
    static constexpr int verticalPadding = 4;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QColor m_color;
};
