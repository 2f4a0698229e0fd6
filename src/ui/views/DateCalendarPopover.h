// The popover a date field opens below itself: a typed-entry line, the month header with paging
// buttons, the day grid (or the month choice) and the quick-choice chips. Whichever way the user
// picks a day, it is written into the bound date keeping that value's time of day, and the popover
// closes; a valid typed date still pending when the popover goes away is written as well.
#pragma once

#include "store/Date.h"
#include "ui/DateShortcut.h"

#include <QFrame>

#include <functional>
#include <optional>

class CalendarEntryLine;
class CalendarNavButton;
class CalendarTitleButton;
class DateBinding;
class DayGrid;
class MonthGrid;
class QLineEdit;
class QStackedWidget;
class ShortcutChip;
class SlideTransition;

class DateCalendarPopover : public QFrame
{
    Q_OBJECT

public:
    enum class Mode { Days, Months };

    DateCalendarPopover(DateBinding* date, const std::optional<Date>& partner, const DateShortcuts& shortcuts,
        bool showsEntryField, std::function<void()> onClose, QWidget* parent = nullptr);
    ~DateCalendarPopover() override;

    // The seven column titles, rotated to start on the current locale's first weekday.
    static QStringList weekdaySymbols(const QString& locale);

    // State
    Date displayedMonth() const { return m_displayedMonth; }
    Mode mode() const { return m_mode; }
    // The edge the next month slides in from: +1 trailing (later months), -1 leading.
    int slideEdge() const { return m_slideEdge; }
    std::optional<Date> preview() const { return m_preview; }
    bool isEntryInvalid() const;
    bool didCommit() const { return m_didCommit; }
    QString initialEntryText() const { return m_initialEntryText; }
    QString title() const;

    // Parts, for the owner and the tests
    QLineEdit* entryField() const;
    CalendarEntryLine* entryLine() const { return m_entryLine; }
    CalendarTitleButton* titleButton() const { return m_title; }
    CalendarNavButton* previousButton() const { return m_previous; }
    CalendarNavButton* nextButton() const { return m_next; }
    DayGrid* dayGrid() const { return m_dayGrid; }
    MonthGrid* monthGrid() const { return m_monthGrid; }
    const QList<ShortcutChip*>& chips() const { return m_chips; }
    QWidget* gridArea() const;
    SlideTransition* transition() const { return m_transition; }

    // Operations
    void commit(const Date& day);
    void showMonth(const Date& date);
    void step(int count);
    void entryChanged(const QString& text);
    void stepEntry(int count);
    void submitEntry();
    void chooseMonth(int month);

Q_SIGNALS:
    // The popover went away, however it was closed.
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setDisplayedMonth(const Date& month, int direction);
    void setMode(Mode mode);
    void refresh();
    Date shownSelection() const;
    void disappear();

    DateBinding* m_date;
    std::optional<Date> m_partner;
    DateShortcuts m_shortcuts;
    std::function<void()> m_onClose;
    QString m_initialEntryText;
    double m_scale;

    Date m_displayedMonth;
    Mode m_mode = Mode::Days;
    int m_slideEdge = 1;
    std::optional<Date> m_preview;
    bool m_didCommit = false;
    bool m_disappeared = false;

    CalendarEntryLine* m_entryLine = nullptr;
    CalendarTitleButton* m_title;
    CalendarNavButton* m_previous;
    CalendarNavButton* m_next;
    QWidget* m_weekdays;
    DayGrid* m_dayGrid;
    MonthGrid* m_monthGrid;
    QStackedWidget* m_modes;
    SlideTransition* m_transition;
    QList<ShortcutChip*> m_chips;
};
