// One month of the month grid: its short name on a rounded cell, accent-filled when selected.
#pragma once

#include <QAbstractButton>

// A button that paints one month from flags its owner sets, and reports the pointer's coming and
// going by month number.
class MonthCell : public QAbstractButton
{
    Q_OBJECT

public:
    MonthCell(int month, QWidget* parent = nullptr);

    int month() const { return m_month; }
    bool isSelected() const { return m_selected; }
    bool isCurrent() const { return m_current; }
    // Both may be true at once; selected then decides fill and text colour.
    void setMarks(bool selected, bool current);
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return m_highlighted; }
    QColor textColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // Carries the month, so one handler can serve many cells.
    void hoverEntered(int month);
    void hoverLeft(int month);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int m_month;
    bool m_selected = false;
    bool m_current = false;
    bool m_highlighted = false;
};
