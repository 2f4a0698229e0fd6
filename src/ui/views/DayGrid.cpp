// The six weeks around one month as clickable days.
#include "ui/views/DayGrid.h"

#include "ui/DateFieldSupport.h"
#include "ui/DateFieldText.h"
#include "format/DateFormatting.h"
#include "ui/views/DayCell.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

// Builds 42 cells once and refills them for each month: setContent takes the dates from days() and
// gives cell i the i-th of them. A click is passed on as the start of that day, and the marks for
// selection and range change only with the next setContent. Hover signals lead to setHovered,
// which keeps at most one hovered day and hands the highlight to the cells.
DayGrid::DayGrid(QWidget* parent)
    : QWidget(parent)
{
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(2);
    for (int r = 0; r < 6; ++r) {
        auto* row = new QHBoxLayout;
        row->setSpacing(0);
        for (int c = 0; c < 7; ++c) {
            auto* cell = new DayCell(this);
            // The day is read at the time of the click, because setContent gives the same cell
            // other dates later.
            connect(cell, &QAbstractButton::clicked, this,
                [this, cell] { Q_EMIT daySelected(DateFieldSupport::startOfDay(cell->state().day)); });
            connect(cell, &DayCell::hoverEntered, this, [this](const QDate& day) { setHovered(day); });
            connect(cell, &DayCell::hoverLeft, this, [this](const QDate& day) {
                // Moving straight to the neighbour keeps the neighbour highlighted.
                if (m_hovered == day)
                    setHovered(std::nullopt);
            });
            row->addWidget(cell);
            // Appended row by row, so index i stands in column i % 7, as setContent assumes.
            m_cells.append(cell);
        }
        rows->addLayout(row);
    }
    rows->addStretch(1);
}

QList<Date> DayGrid::days(const Date& month)
{
    const QDate start = DateFieldSupport::day(DateFormatting::normalizedDay(month));
    // An invalid month gives an empty list, and setContent then hides all the cells.
    if (!start.isValid())
        return {};
    const int weekday = start.dayOfWeek() % 7 + 1; // 1 = Sunday … 7 = Saturday
    const int first = DateFieldSupport::firstWeekday();
    // The added 7 keeps the remainder from going negative. A month starting on a Wednesday (4)
    // with Monday (2) first steps back 2 days; one starting on a Sunday (1) steps back (1 - 2 + 7)
    // % 7 = 6.
    const QDate gridStart = start.addDays(-((weekday - first + 7) % 7));
    QList<Date> result;
    for (int i = 0; i < 42; ++i) {
        const QDate day = gridStart.addDays(i);
        if (day.isValid())
            result.append(DateFieldSupport::startOfDay(day));
    }
    return result;
}

void DayGrid::setContent(const Date& month, const Date& selection, const std::optional<Date>& partner)
{
    const QList<Date> shown = days(month);
    const QDate monthDay = DateFieldSupport::day(month);
    const QDate selectionDay = DateFieldSupport::day(selection);
    const std::optional<QDate> partnerDay = partner ? std::optional(DateFieldSupport::day(*partner)) : std::nullopt;
    std::optional<std::pair<QDate, QDate>> range;
    // The partner may lie on either side: selection on the 20th and partner on the 12th give 12 to
    // 20. Equal days form no range, so no band is drawn.
    if (partnerDay && *partnerDay != selectionDay)
        range = std::minmax(*partnerDay, selectionDay);
    const QDate today = QDate::currentDate();
    const QString locale = DateFieldSupport::localeIdentifier();

    for (int i = 0; i < m_cells.size(); ++i) {
        DayCell* cell = m_cells[i];
        if (i >= shown.size()) {
            cell->setVisible(false);
            continue;
        }
        const QDate day = DateFieldSupport::day(shown[i]);
        DayCell::State state;
        state.day = day;
        state.isSelected = day == selectionDay;
        state.isToday = day == today;
        state.isPartner = partnerDay && day == *partnerDay;
        state.inMonth = day.year() == monthDay.year() && day.month() == monthDay.month();
        state.isWeekend = DateFieldSupport::isWeekend(day);
        state.column = i % 7;
        if (range) {
            state.inRange = range->first <= day && day <= range->second;
            state.isLower = day == range->first;
            state.isUpper = day == range->second;
        }
        cell->setState(state);
        cell->setAccessibleName(DateFieldText::fullDate(shown[i], locale));
        cell->setVisible(true);
    }
    // Each month starts without a hover mark.
    setHovered(std::nullopt);
}

void DayGrid::setScale(double scale)
{
    for (DayCell* cell : m_cells)
        cell->setScale(scale);
}

DayCell* DayGrid::cell(const QDate& day) const
{
    for (DayCell* cell : m_cells) {
        // Hidden cells may still hold a day of an earlier month, so they are passed over. isHidden
        // looks at the cell's own flag, so the search also works while the grid itself is not on
        // screen.
        if (!cell->isHidden() && cell->state().day == day)
            return cell;
    }
    return nullptr;
}

void DayGrid::setHovered(const std::optional<QDate>& day)
{
    m_hovered = day;
    // setHighlighted returns early where nothing changes, so only the cells losing or gaining the
    // mark repaint.
    for (DayCell* cell : m_cells)
        cell->setHighlighted(day && cell->state().day == *day);
}
