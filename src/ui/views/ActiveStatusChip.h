// The small tag beside the name of a template or any record that can be switched off: "Aktiv" in
// green or "Inaktiv" in grey on a capsule.
#pragma once

#include <QColor>
#include <QWidget>

class ActiveStatusChip : public QWidget
{
    Q_OBJECT

public:
    explicit ActiveStatusChip(bool isActive, QWidget* parent = nullptr);

    bool isActive() const { return m_isActive; }
    void setActive(bool active);
    static QString text(bool isActive);
    // The green of an active record; the recurring screens use it too.
    static QColor activeColor();
    static QSize size(bool isActive);
    // Draws the chip with its top-left corner at the point; the cards paint it this way.
    static void paint(QPainter& painter, const QPoint& topLeft, bool isActive);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_isActive;
};
