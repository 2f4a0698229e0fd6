// The popover of the month field.
#include "ui/views/MonthPickerPopover.h"

#include "store/LocalizedStrings.h"
#include "ui/AppFontScale.h"
#include "ui/ChipFlowLayout.h"
#include "ui/DateFieldMetrics.h"
#include "ui/DateFieldSupport.h"
#include "ui/DateFieldText.h"
#include "format/DateFormatting.h"
#include "ui/views/CalendarNavButton.h"
#include "ui/views/CustomLayout.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/MonthGrid.h"
#include "ui/views/ShortcutChip.h"
#include "ui/views/StyledLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>

// Offers two ways to pick a month: a grid for the year on show, and two shortcuts relative to
// today. The year buttons change only the displayed year, and refresh() then redraws title and
// grid, while the month passed in stays as the selection. Every pick leaves through the same
// signal as a year and month pair; the popover neither stores it nor closes itself, which is left
// to the receiver. Hiding is reported separately.
MonthPickerPopover::MonthPickerPopover(int year, int month, QWidget* parent)
    : QFrame(parent)
    , m_year(year)
    , m_month(month)
    , m_displayedYear(year)
{
    // The scale factor is read once here, so the width and grid height stay as they are for the
    // life of this popover.
    const DateFieldMetrics metrics { AppFontScale::shared().factor() };
    setObjectName(QStringLiteral("monthPickerPopover"));
    setFixedWidth(int(std::round(metrics.popoverWidth())));
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);

    auto* header = new QHBoxLayout;
    header->setSpacing(2);
    m_yearLabel = new StyledLabel(QString(), { TextStyle::Headline }, DesignTokens::primary(), this);
    m_yearLabel->setContentsMargins(5, 0, 5, 0);
    header->addWidget(m_yearLabel);
    header->addStretch(1);
    header->addSpacing(4);
    m_previous = new CalendarNavButton(QStringLiteral("chevron.left"), QStringLiteral("calendar.previousYear"), this);
    m_next = new CalendarNavButton(QStringLiteral("chevron.right"), QStringLiteral("calendar.nextYear"), this);
    connect(m_previous, &QAbstractButton::clicked, this, [this] { stepYear(-1); });
    connect(m_next, &QAbstractButton::clicked, this, [this] { stepYear(1); });
    header->addWidget(m_previous);
    header->addWidget(m_next);
    column->addLayout(header);

    m_grid = new MonthGrid(this);
    m_grid->setFixedHeight(int(std::round(metrics.monthGridHeight())));
    // The year on screen at the moment of the click, not the field's year.
    connect(m_grid, &MonthGrid::monthSelected, this, [this](int picked) { Q_EMIT monthPicked(m_displayedYear, picked); });
    column->addWidget(m_grid);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    QPalette linePalette = line->palette();
    linePalette.setColor(QPalette::WindowText, DesignTokens::border());
    line->setPalette(linePalette);
    column->addWidget(line);

    auto* chipArea = new QWidget(this);
    auto* flow = new CustomLayout(ChipFlowLayout(6), chipArea);
    flow->setContentsMargins(0, 0, 0, 0);
    m_lastMonth = new ShortcutChip(LocalizedStrings::text(QStringLiteral("Letzter Monat")), chipArea);
    m_thisMonth = new ShortcutChip(LocalizedStrings::text(QStringLiteral("Dieser Monat")), chipArea);
    flow->addWidget(m_lastMonth);
    flow->addWidget(m_thisMonth);
    connect(m_lastMonth, &QAbstractButton::clicked, this, [this] {
        // Worked out at the click, so a popover left open past the end of a month still gives the
        // right one.
        const auto [y, m] = quickChoice(-1);
        Q_EMIT monthPicked(y, m);
    });
    connect(m_thisMonth, &QAbstractButton::clicked, this, [this] {
        const auto [y, m] = quickChoice(0);
        Q_EMIT monthPicked(y, m);
    });
    column->addWidget(chipArea);
    // Year label and grid are still empty up to here.
    refresh();
}

// Year and month travel together because a step can cross the year: in January 2026, an offset of
// -1 gives 2025 and 12. If the shift yields no date, the current month is returned.
std::pair<int, int> MonthPickerPopover::quickChoice(int monthOffset)
{
    const Date now = Date::now();
    const std::optional<Date> moved = DateFieldSupport::addingMonths(DateFormatting::normalizedDay(now), monthOffset);
    const QDate day = DateFieldSupport::day(moved.value_or(now));
    return { day.year(), day.month() };
}

QString MonthPickerPopover::yearTitle() const
{
    return m_yearLabel->text();
}

void MonthPickerPopover::stepYear(int count)
{
    // The field's own year is left alone, so stepping away and back finds the selection again.
    m_displayedYear += count;
    refresh();
}

void MonthPickerPopover::refresh()
{
    m_yearLabel->setText(DateFieldText::yearText(m_displayedYear));
    // With September 2025 as the value, 2026 shows no selected month and 2025 shows the ninth.
    m_grid->setContent(m_displayedYear, m_displayedYear == m_year ? std::optional(m_month) : std::nullopt);
}

void MonthPickerPopover::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    // Sent from the hide event, so a pick, a click outside and the Escape key all reach the
    // listener the same way.
    Q_EMIT closed();
}
