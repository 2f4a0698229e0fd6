// The six weeks around one month as clickable days: the selected day, today, the range's other end
// and the band between them. It reports a clicked day and changes nothing itself.
#pragma once

#include "store/Date.h"

#include <QDate>
#include <QList>
#include <QWidget>

#include <optional>

class DayCell;

class DayGrid : public QWidget
{
    Q_OBJECT

public:
    explicit DayGrid(QWidget* parent = nullptr);

    // The 42 days (each at 00:00) the grid shows for the month of a date, from the locale's first
    // weekday on or before the first of the month.
    static QList<Date> days(const Date& month);

    // `month` is any day of the month shown; `selection` the selected value; `partner` the other
    // end of a date range.
    void setContent(const Date& month, const Date& selection, const std::optional<Date>& partner);
    void setScale(double scale);

    const QList<DayCell*>& cells() const { return m_cells; }
    DayCell* cell(const QDate& day) const;
    std::optional<QDate> hovered() const { return m_hovered; }

Q_SIGNALS:
    // The start of the clicked day.
    void daySelected(const Date& day);

private:
    void setHovered(const std::optional<QDate>& day);

    QList<DayCell*> m_cells;
    std::optional<QDate> m_hovered;
};
