// The popover a date field opens below itself.
#include "ui/views/DateCalendarPopover.h"

#include "store/LocalizedStrings.h"
#include "ui/AppFontScale.h"
#include "ui/ChipFlowLayout.h"
#include "ui/DateFieldMetrics.h"
#include "ui/DateFieldSupport.h"
#include "ui/DateFieldText.h"
#include "format/DateFormatting.h"
#include "ui/TypedDateParser.h"
#include "ui/views/CalendarEntryLine.h"
#include "ui/views/CalendarNavButton.h"
#include "ui/views/CalendarTitleButton.h"
#include "ui/views/CustomLayout.h"
#include "ui/views/DateBinding.h"
#include "ui/views/DayGrid.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/MonthGrid.h"
#include "ui/views/ScaledFont.h"
#include "ui/views/ShortcutChip.h"
#include "ui/views/SlideTransition.h"

#include <QDate>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The seven weekday titles over the grid's columns, each in an equal share of the width.
class WeekdayHeader : public QWidget
{
public:
    WeekdayHeader(QStringList symbols, double height, QWidget* parent)
        : QWidget(parent)
        , m_symbols(std::move(symbols))
    {
        setFixedHeight(int(std::round(height)));
        setAccessibleName(QString());
    }

    const QStringList& symbols() const { return m_symbols; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setFont(ScaledFont::font({ TextStyle::Caption }));
        painter.setPen(DesignTokens::secondary());
        // The division stays fractional so that no remainder is lost: a width of 200 gives columns
        // of about 28.57.
        const double column = width() / 7.0;
        for (int i = 0; i < m_symbols.size(); ++i)
            painter.drawText(QRectF(i * column, 0, column, height()), Qt::AlignCenter, m_symbols[i]);
    }

private:
    QStringList m_symbols;
};

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    QPalette palette = line->palette();
    // A plain QFrame line is drawn in the WindowText colour, so that role carries the border
    // colour.
    palette.setColor(QPalette::WindowText, DesignTokens::border());
    line->setPalette(palette);
    return line;
}

} // namespace

// The displayed month, the mode and the preview are the state; the handlers connected here change
// them and refresh() carries them to the widgets. The binding is not owned and is used until the
// popover hides, so it must be non-null and outlive that.
DateCalendarPopover::DateCalendarPopover(DateBinding* date, const std::optional<Date>& partner,
    const DateShortcuts& shortcuts, bool showsEntryField, std::function<void()> onClose, QWidget* parent)
    : QFrame(parent)
    , m_date(date)
    , m_partner(partner)
    , m_shortcuts(shortcuts)
    , m_onClose(std::move(onClose))
    , m_scale(AppFontScale::shared().factor())
    , m_displayedMonth(DateFormatting::normalizedDay(date->value()))
{
    const QString locale = DateFieldSupport::localeIdentifier();
    const DateFieldMetrics metrics { m_scale };
    // This text is the baseline: entryChanged and submitEntry treat a field that equals it as not
    // edited.
    m_initialEntryText = DateFieldText::numeric(date->value(), locale);
    setObjectName(QStringLiteral("dateCalendarPopover"));
    setFixedWidth(int(std::round(metrics.popoverWidth())));
    setAutoFillBackground(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);

    if (showsEntryField) {
        m_entryLine = new CalendarEntryLine(this);
        QLineEdit* field = m_entryLine->field();
        field->setText(m_initialEntryText);
        field->setPlaceholderText(DateFieldText::numeric(Date::now(), locale));
        // Only changes after the initial text count.
        connect(field, &QLineEdit::textChanged, this, &DateCalendarPopover::entryChanged);
        connect(field, &QLineEdit::returnPressed, this, &DateCalendarPopover::submitEntry);
        // Lets eventFilter take the arrow keys before the field does.
        field->installEventFilter(this);
        column->addWidget(m_entryLine);
    }

    auto* header = new QHBoxLayout;
    header->setSpacing(2);
    m_title = new CalendarTitleButton(this);
    connect(m_title, &QAbstractButton::clicked, this,
        [this] { setMode(m_mode == Mode::Days ? Mode::Months : Mode::Days); });
    header->addWidget(m_title);
    header->addStretch(1);
    header->addSpacing(4);
    m_previous = new CalendarNavButton(QStringLiteral("chevron.left"), QStringLiteral("calendar.previousMonth"), this);
    m_next = new CalendarNavButton(QStringLiteral("chevron.right"), QStringLiteral("calendar.nextMonth"), this);
    connect(m_previous, &QAbstractButton::clicked, this, [this] { step(-1); });
    connect(m_next, &QAbstractButton::clicked, this, [this] { step(1); });
    header->addWidget(m_previous);
    header->addWidget(m_next);
    column->addLayout(header);

    // The grid area keeps one height in both modes, so the popover keeps its size.
    m_modes = new QStackedWidget(this);
    m_modes->setFixedHeight(int(std::round(metrics.dayGridBlock())));
    auto* days = new QWidget(m_modes);
    auto* daysColumn = new QVBoxLayout(days);
    daysColumn->setContentsMargins(0, 0, 0, 0);
    daysColumn->setSpacing(4);
    QStringList weekdays = weekdaySymbols(locale);
    m_weekdays = new WeekdayHeader(weekdays, metrics.weekdayHeaderRow(), days);
    daysColumn->addWidget(m_weekdays);
    m_dayGrid = new DayGrid(days);
    m_dayGrid->setScale(m_scale);
    // A click on a day writes and closes at once, while choosing a month below only moves the
    // display.
    connect(m_dayGrid, &DayGrid::daySelected, this, &DateCalendarPopover::commit);
    daysColumn->addWidget(m_dayGrid, 1);
    m_modes->addWidget(days);
    m_monthGrid = new MonthGrid(m_modes);
    connect(m_monthGrid, &MonthGrid::monthSelected, this, &DateCalendarPopover::chooseMonth);
    m_modes->addWidget(m_monthGrid);
    column->addWidget(m_modes);
    m_transition = new SlideTransition(m_modes);

    if (!shortcuts.isEmpty()) {
        column->addWidget(divider(this));
        auto* chipArea = new QWidget(this);
        auto* flow = new CustomLayout(ChipFlowLayout(6), chipArea);
        flow->setContentsMargins(0, 0, 0, 0);
        for (const DateShortcut& shortcut : shortcuts) {
            auto* chip = new ShortcutChip(shortcut.title(locale), chipArea);
            // The shortcut is captured by value because the loop's reference ends before a click.
            // Its date is resolved on the click, against the month displayed then.
            connect(chip, &QAbstractButton::clicked, this,
                [this, shortcut] { commit(shortcut.resolvedDate(m_displayedMonth, Date::now())); });
            flow->addWidget(chip);
            m_chips.append(chip);
        }
        column->addWidget(chipArea);
    }
    // This comes last because refresh() uses the title, both paging buttons, both grids and the
    // stack.
    refresh();
}

DateCalendarPopover::~DateCalendarPopover() = default;

// Strips dots from both ends, so "Mon." becomes "Mon", then rotates the titles to the first
// weekday.
QStringList DateCalendarPopover::weekdaySymbols(const QString& locale)
{
    QStringList symbols = DateFieldText::shortWeekdaySymbols(locale);
    for (QString& symbol : symbols) {
        while (symbol.startsWith(QLatin1Char('.')))
            symbol.remove(0, 1);
        while (symbol.endsWith(QLatin1Char('.')))
            symbol.chop(1);
    }
    // The rotation indexes modulo seven, so a list of another length is returned in its own order.
    if (symbols.size() != 7)
        return symbols;
    const int first = DateFieldSupport::firstWeekday();
    QStringList rotated;
    // The first weekday counts from 1. With 2, i = 0 picks index 1 and i = 6 wraps round to index
    // 0.
    for (int i = 0; i < 7; ++i)
        rotated.append(symbols[(i + first - 1) % 7]);
    return rotated;
}

bool DateCalendarPopover::isEntryInvalid() const
{
    return m_entryLine && m_entryLine->isInvalid();
}

QString DateCalendarPopover::title() const
{
    return m_title->text();
}

QLineEdit* DateCalendarPopover::entryField() const
{
    return m_entryLine ? m_entryLine->field() : nullptr;
}

QWidget* DateCalendarPopover::gridArea() const
{
    return m_modes;
}

Date DateCalendarPopover::shownSelection() const
{
    // A pending preview hides the bound value in the grids without changing it.
    return m_preview.value_or(m_date->value());
}

// Rebuilds what is shown from the state alone, so it can be called after any change. Both grids
// are filled whatever the mode, which keeps the other page current for a switch.
void DateCalendarPopover::refresh()
{
    const QString locale = DateFieldSupport::localeIdentifier();
    const QDate shown = DateFieldSupport::day(m_displayedMonth);
    if (m_mode == Mode::Days) {
        m_title->setTitle(DateFieldText::monthTitle(m_displayedMonth, locale));
        m_previous->setLabelKey(QStringLiteral("calendar.previousMonth"));
        m_next->setLabelKey(QStringLiteral("calendar.nextMonth"));
    } else {
        m_title->setTitle(DateFieldText::yearText(shown.year()));
        m_previous->setLabelKey(QStringLiteral("calendar.previousYear"));
        m_next->setLabelKey(QStringLiteral("calendar.nextYear"));
    }
    m_title->setChevronTurned(m_mode == Mode::Months);
    m_dayGrid->setContent(m_displayedMonth, shownSelection(), m_partner);
    const QDate selection = DateFieldSupport::day(shownSelection());
    // A month is marked only in the selection's own year: with March 2024 selected, the page for
    // 2025 has no mark.
    m_monthGrid->setContent(
        shown.year(), selection.year() == shown.year() ? std::optional(selection.month()) : std::nullopt);
    // The indexes follow the order in which the constructor added the pages: days first, then
    // months.
    m_modes->setCurrentIndex(m_mode == Mode::Days ? 0 : 1);
}

void DateCalendarPopover::setDisplayedMonth(const Date& month, int direction)
{
    // begin() must run while the old content still shows, and run() once refresh() has put in the
    // new. The direction is 1 or -1 for a month change and 0 for a year step.
    m_transition->begin();
    m_displayedMonth = month;
    refresh();
    m_transition->run(direction);
}

void DateCalendarPopover::setMode(Mode mode)
{
    if (mode == m_mode)
        return;
    m_transition->begin();
    m_mode = mode;
    refresh();
    m_transition->run(0);
}

void DateCalendarPopover::commit(const Date& day)
{
    if (m_didCommit)
        return;
    // Set before the value is written and the owner called, because closing hides the popover and
    // disappear() must then not write the preview over this day. A second commit is ignored.
    m_didCommit = true;
    // The day comes from the first argument and the time of day from the value bound so far.
    m_date->setValue(DateFieldSupport::combine(day, m_date->value()));
    // The callback may be empty, and calling an empty std::function throws.
    if (m_onClose)
        m_onClose();
}

void DateCalendarPopover::showMonth(const Date& date)
{
    const Date month = DateFormatting::normalizedDay(date);
    // Within the displayed month nothing slides; callers that changed the preview refresh the
    // grids themselves.
    if (month == m_displayedMonth)
        return;
    // Going from March to May gives 1, going back gives -1.
    m_slideEdge = month > m_displayedMonth ? 1 : -1;
    setDisplayedMonth(month, m_slideEdge);
}

void DateCalendarPopover::step(int count)
{
    const std::optional<Date> moved = m_mode == Mode::Months ? DateFieldSupport::addingYears(m_displayedMonth, count)
                                                             : DateFieldSupport::addingMonths(m_displayedMonth, count);
    // Without a resulting date the display stays where it is.
    if (!moved)
        return;
    // Year steps bypass showMonth, so they leave the slide edge as it was.
    if (m_mode == Mode::Months)
        setDisplayedMonth(*moved, 0);
    else
        showMonth(*moved);
}

void DateCalendarPopover::entryChanged(const QString& text)
{
    // Any edit clears the error mark; only submitEntry sets it, so half-typed text is not flagged.
    if (m_entryLine)
        m_entryLine->setInvalid(false);
    // Back at the initial text there must be no preview, or hiding the popover would write a date
    // nobody changed.
    if (text == m_initialEntryText) {
        m_preview.reset();
        refresh();
        return;
    }
    // Text that does not parse leaves the preview empty, and the selection falls back to the bound
    // value.
    m_preview = TypedDateParser::parse(text, m_date->value(), Date::now(),
        TypedDateParser::dayFirst(DateFieldSupport::localeIdentifier()));
    if (m_preview)
        showMonth(*m_preview);
    refresh();
}

void DateCalendarPopover::stepEntry(int count)
{
    // Counting from the shown selection lets presses add up: from 10 March, two steps up reach 12
    // March.
    const std::optional<Date> moved = DateFieldSupport::startOfDayAddingDays(shownSelection(), count);
    if (!moved || !m_entryLine)
        return;
    m_preview = moved;
    showMonth(*moved);
    // The text change parses the new text again and keeps the same preview.
    m_entryLine->field()->setText(DateFieldText::numeric(*moved, DateFieldSupport::localeIdentifier()));
    // QLineEdit signals only a real change of text, so the redraw does not rely on that signal.
    refresh();
}

// Return has three outcomes: a preview is committed, untouched text closes without writing, and
// anything else is marked invalid while the popover stays open.
void DateCalendarPopover::submitEntry()
{
    if (m_preview) {
        commit(*m_preview);
        return;
    }
    if (entryField() && entryField()->text() == m_initialEntryText) {
        if (m_onClose)
            m_onClose();
        return;
    }
    if (m_entryLine)
        m_entryLine->setInvalid(true);
}

void DateCalendarPopover::chooseMonth(int month)
{
    const int year = DateFieldSupport::day(m_displayedMonth).year();
    // Month and mode change inside one transition; going through setDisplayedMonth and setMode
    // would start two. The selection itself is untouched.
    m_transition->begin();
    m_displayedMonth = DateFieldSupport::firstOfMonth(year, month);
    m_mode = Mode::Days;
    refresh();
    m_transition->run(0);
}

void DateCalendarPopover::disappear()
{
    // Only the first hide counts. A date typed without pressing Return is written here, unless a
    // commit came first; the close callback is not called, as the popover is already going.
    if (m_disappeared)
        return;
    m_disappeared = true;
    if (!m_didCommit && m_preview) {
        m_didCommit = true;
        m_date->setValue(DateFieldSupport::combine(*m_preview, m_date->value()));
    }
}

void DateCalendarPopover::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    if (m_entryLine) {
        // The zero timer moves the focus change to after the show event is handled, and passing
        // this as context cancels it if the popover is destroyed first. Selecting all lets typing
        // replace the date.
        QTimer::singleShot(0, this, [this] {
            m_entryLine->field()->setFocus(Qt::PopupFocusReason);
            m_entryLine->field()->selectAll();
        });
    }
}

void DateCalendarPopover::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    // A pending date is written before closed() is emitted, so listeners read the final value.
    disappear();
    Q_EMIT closed();
}

bool DateCalendarPopover::eventFilter(QObject* watched, QEvent* event)
{
    if (m_entryLine && watched == m_entryLine->field() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            // Up means one day later, Down one earlier. Returning true keeps the key from the
            // field.
            stepEntry(key == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}
