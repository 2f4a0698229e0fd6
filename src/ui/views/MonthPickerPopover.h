// The popover of the month field: the displayed year with buttons that step it, the twelve months
// of that year and quick choices for the previous and the current month. A pick is reported as a
// year and month; the field's value is left to its owner.
#pragma once

#include <QFrame>

class CalendarNavButton;
class MonthGrid;
class QLabel;
class ShortcutChip;

class MonthPickerPopover : public QFrame
{
    Q_OBJECT

public:
    MonthPickerPopover(int year, int month, QWidget* parent = nullptr);

    int displayedYear() const { return m_displayedYear; }
    void stepYear(int count);
    // The pair a quick choice reports: the current month moved by a number of months.
    static std::pair<int, int> quickChoice(int monthOffset);

    MonthGrid* grid() const { return m_grid; }
    CalendarNavButton* previousButton() const { return m_previous; }
    CalendarNavButton* nextButton() const { return m_next; }
    ShortcutChip* lastMonthChip() const { return m_lastMonth; }
    ShortcutChip* thisMonthChip() const { return m_thisMonth; }
    QString yearTitle() const;

Q_SIGNALS:
    void monthPicked(int year, int month);
    void closed();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();

    int m_year;
    int m_month;
    int m_displayedYear;
    QLabel* m_yearLabel;
    CalendarNavButton* m_previous;
    CalendarNavButton* m_next;
    MonthGrid* m_grid;
    ShortcutChip* m_lastMonth;
    ShortcutChip* m_thisMonth;
};
