// One day of the calendar's day grid: its number, the selection circle, today's dot, the ring of
// the range's other end and its share of the range band.
#pragma once

#include <QAbstractButton>
#include <QDate>

class DayCell : public QAbstractButton
{
    Q_OBJECT

public:
    struct State
    {
        QDate day;
        bool isSelected = false;
        bool isToday = false;
        bool isPartner = false;
        bool inMonth = true;
        bool isWeekend = false;
        int column = 0;
        // The range band: whether the day lies in it and whether it is one of its ends.
        bool inRange = false;
        bool isLower = false;
        bool isUpper = false;
    };

    explicit DayCell(QWidget* parent = nullptr);

    const State& state() const { return m_state; }
    void setState(const State& state);
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return m_highlighted; }
    void setScale(double scale);
    // The colour the number is drawn in.
    QColor textColor() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void hoverEntered(const QDate& day);
    void hoverLeft(const QDate& day);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    State m_state;
    bool m_highlighted = false;
    double m_scale = 1.0;
};
