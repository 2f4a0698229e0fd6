// The twelve months of one year in four rows of three: the selected month, the current month and
// the month under the pointer are marked; a click reports the month.
#pragma once

#include <QList>
#include <QWidget>

#include <optional>

class MonthCell;

class MonthGrid : public QWidget
{
    Q_OBJECT

public:
    explicit MonthGrid(QWidget* parent = nullptr);

    // `selectedMonth` is none when the field's value lies in another year.
    void setContent(int year, std::optional<int> selectedMonth);
    int year() const { return m_year; }
    const QList<MonthCell*>& cells() const { return m_cells; }
    MonthCell* cell(int month) const { return m_cells.value(month - 1); }
    std::optional<int> hovered() const { return m_hovered; }

Q_SIGNALS:
    void monthSelected(int month);

private:
    void setHovered(std::optional<int> month);

    int m_year = 0;
    QList<MonthCell*> m_cells;
    std::optional<int> m_hovered;
};
