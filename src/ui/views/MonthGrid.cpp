// The twelve months of one year.
#include "ui/views/MonthGrid.h"

#include "ui/DateFieldSupport.h"
#include "ui/DateFieldText.h"
#include "ui/views/MonthCell.h"

#include <QDate>
#include <QGridLayout>

// Builds the cells once and afterwards only relabels and re-marks them when setContent() brings
// another year. Clicks leave as a month number without a year. Hover reports from the cells meet
// in setHovered(), which keeps one hovered month for the whole grid.
MonthGrid::MonthGrid(QWidget* parent)
    : QWidget(parent)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 4, 0, 4);
    grid->setSpacing(6);
    for (int month = 1; month <= 12; ++month) {
        auto* cell = new MonthCell(month, this);
        connect(cell, &QAbstractButton::clicked, this, [this, month] { Q_EMIT monthSelected(month); });
        connect(cell, &MonthCell::hoverEntered, this, [this](int m) { setHovered(m); });
        // Clears only if this cell is still the hovered one, so a late leave cannot wipe out the
        // highlight of the cell entered next.
        connect(cell, &MonthCell::hoverLeft, this, [this](int m) {
            if (m_hovered == m)
                setHovered(std::nullopt);
        });
        // Month 8 gives row 7 / 3 = 2 and column 7 % 3 = 1, counted from zero.
        grid->addWidget(cell, (month - 1) / 3, (month - 1) % 3);
        m_cells.append(cell);
    }
    for (int r = 0; r < 4; ++r)
        grid->setRowStretch(r, 1);
    for (int c = 0; c < 3; ++c)
        grid->setColumnStretch(c, 1);
}

void MonthGrid::setContent(int year, std::optional<int> selectedMonth)
{
    m_year = year;
    const QString locale = DateFieldSupport::localeIdentifier();
    const QStringList names = DateFieldText::shortMonthSymbols(locale);
    const QDate today = QDate::currentDate();
    for (MonthCell* cell : m_cells) {
        const int month = cell->month();
        cell->setText(DateFieldText::capitalizedFirst(names.value(month - 1), locale));
        cell->setAccessibleName(DateFieldText::monthTitle(DateFieldSupport::firstOfMonth(year, month), locale));
        // An empty selection equals no month, so no cell is marked as selected.
        cell->setMarks(selectedMonth == month, today.year() == year && today.month() == month);
    }
}

void MonthGrid::setHovered(std::optional<int> month)
{
    m_hovered = month;
    for (MonthCell* cell : m_cells)
        cell->setHighlighted(month == cell->month());
}
