// A container drawn as a filled and stroked rounded rectangle (or a capsule) behind its children.
#pragma once

#include <QColor>
#include <QWidget>

class RoundedBox : public QWidget
{
    Q_OBJECT

public:
    explicit RoundedBox(double cornerRadius, QWidget* parent = nullptr);

    double cornerRadius() const { return m_cornerRadius; }
    // A capsule rounds its ends with half its height.
    void setCapsule(bool capsule);
    bool isCapsule() const { return m_capsule; }
    void setFill(const QColor& fill);
    void setBorder(const QColor& border, double width = 1);
    QColor fill() const { return m_fill; }
    QColor border() const { return m_border; }
    double borderWidth() const { return m_borderWidth; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_cornerRadius;
    bool m_capsule = false;
    QColor m_fill = Qt::transparent;
    QColor m_border = Qt::transparent;
    double m_borderWidth = 0;
};
