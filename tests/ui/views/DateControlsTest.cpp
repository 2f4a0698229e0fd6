// The date controls offscreen: typing, clicking days and chips, paging months, the field's hint and
// spoken texts, the range footer, the month field and popover.
#include "LayoutCheck.h"
#include "WidgetTestSupport.h"
#include "../DateTestSupport.h"
#include "LocalTimeZone.h"
#include "store/LocalizedStrings.h"
#include "ui/DateFieldSupport.h"
#include "ui/DateFieldMetrics.h"
#include "ui/DateFieldText.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/CalendarEntryLine.h"
#include "ui/views/CalendarNavButton.h"
#include "ui/views/CalendarTitleButton.h"
#include "ui/views/DateBinding.h"
#include "ui/views/DateCalendarPopover.h"
#include "ui/views/DayCell.h"
#include "ui/views/DayGrid.h"
#include "ui/views/ModernDateField.h"
#include "ui/views/ModernDateRangeFields.h"
#include "ui/views/ModernDateRow.h"
#include "ui/views/ModernMonthField.h"
#include "ui/views/ModernTextField.h"
#include "ui/views/RoundedBox.h"
#include "ui/views/MonthCell.h"
#include "ui/views/MonthGrid.h"
#include "ui/views/MonthPickerPopover.h"
#include "ui/views/Motion.h"
#include "ui/views/ShortcutChip.h"
#include "ui/views/SlideTransition.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {

// Drives the date and month controls as a user would, with real key and mouse events, and then
// reads back both the bound value and what is on screen. The fixture fixes time zone, locale and
// interface language, because the expected texts are German and the dates are local. A popover
// works on a DateBinding it does not own, so the tests declare the binding first and it outlives
// the popover. Tests that open a popover through the fixture count its close requests in a shared
// counter, which tells a commit from a mere disappearance. Several tests also save pictures, which
// are written but not compared.
class DateWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override { LocalizedStrings::setInterfaceLanguage(QStringLiteral("de")); }
    void TearDown() override { LocalizedStrings::setInterfaceLanguage(QString()); }

    // A shown popover over a bound date, with a count of closes.
    std::unique_ptr<DateCalendarPopover> popover(DateBinding& date, const DateShortcuts& shortcuts = {},
        const std::optional<Date>& partner = std::nullopt)
    {
        // The close callback only counts and does not hide anything, so a test can go on using the
        // popover after a commit and must call hide() itself to play the disappearance.
        auto shown = std::make_unique<DateCalendarPopover>(&date, partner, shortcuts, true, [this] { ++closes; });
        shown->show();
        TestSupport::waitUntil([&] { return shown->isVisible(); });
        return shown;
    }

    static void type(QLineEdit* field, const QString& text)
    {
        // The line is prefilled with the bound date; selecting it makes the first key replace that
        // text instead of adding to it.
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    // Both members are built before SetUp and the test body run, so each date and text made in a
    // test already uses Berlin time and German conventions.
    LocalTimeZone zone { "Europe/Berlin" };
    DefaultLocale locale { "de_DE" };
    int closes = 0;
};

QString pngPath(const char* name)
{
    // Pictures land beside the test binary, whatever the working directory is. The
    // QCoreApplication must exist by then, as the path comes from it.
    return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(name));
}

TEST_F(DateWidgetTest, ATypedDateIsPreviewedAndCommittedWithReturnKeepingTheTimeOfDay)
{
    // The odd time 09:45 is there to be found again: a commit that wrote midnight or the current
    // time would show up below.
    DateBinding date(localDate(2026, 3, 15, 9, 45));
    auto shown = popover(date);
    EXPECT_EQ(shown->entryField()->text(), QStringLiteral("15.03.2026"));
    EXPECT_EQ(shown->title(), QStringLiteral("März 2026"));

    // The text has no year; the expected preview lies in 2026, like the bound date.
    type(shown->entryField(), QStringLiteral("31.1."));
    // A fatal check, since the next line dereferences the optional.
    ASSERT_TRUE(shown->preview());
    EXPECT_EQ(*shown->preview(), localDate(2026, 1, 31));
    EXPECT_EQ(shown->displayedMonth(), localDate(2026, 1, 1));
    EXPECT_EQ(shown->slideEdge(), -1) << "an earlier month slides in from the leading edge";
    EXPECT_TRUE(shown->dayGrid()->cell(QDate(2026, 1, 31))->state().isSelected) << "the grid shows the preview";
    EXPECT_EQ(date.value(), localDate(2026, 3, 15, 9, 45)) << "typing alone writes nothing";

    // Return joins the typed day with the old time of day: 31 January from the preview, 09:45 from
    // the binding.
    QTest::keyClick(shown->entryField(), Qt::Key_Return);
    EXPECT_EQ(date.value(), localDate(2026, 1, 31, 9, 45));
    EXPECT_EQ(closes, 1);
    // Hiding is itself a way to write a typed date, so this makes sure that a date already
    // committed is not handled a second time.
    shown->hide();
    EXPECT_EQ(date.value(), localDate(2026, 1, 31, 9, 45)) << "disappearing after a commit writes nothing";
}

TEST_F(DateWidgetTest, ReturnOnGarbageMarksTheLineUntilTheNextKeystrokeAndLeavingWritesNothing)
{
    DateBinding date(localDate(2026, 3, 15, 12));
    auto shown = popover(date);
    // A word the entry line does not accept as a date, although a shortcut chip carries the same
    // title.
    type(shown->entryField(), QStringLiteral("heute"));
    EXPECT_FALSE(shown->preview());
    EXPECT_FALSE(shown->isEntryInvalid()) << "no error while typing";
    QTest::keyClick(shown->entryField(), Qt::Key_Return);
    EXPECT_TRUE(shown->isEntryInvalid());
    EXPECT_EQ(closes, 0);
    // The text left over, "heut", is no date either. The mark goes because of the keystroke, not
    // because the input became valid.
    QTest::keyClick(shown->entryField(), Qt::Key_Backspace);
    EXPECT_FALSE(shown->isEntryInvalid());
    // With no preview there is nothing pending, so the disappearance leaves the binding as it was.
    shown->hide();
    EXPECT_EQ(date.value(), localDate(2026, 3, 15, 12));
}

TEST_F(DateWidgetTest, LeavingWithAPendingTypedDateWritesIt)
{
    DateBinding date(localDate(2026, 3, 15, 18, 30));
    auto shown = popover(date);
    // A signed number counts from today, not from the bound day in March, which is why the
    // expectation starts at the current date.
    type(shown->entryField(), QStringLiteral("+3"));
    const QDate expected = QDate::currentDate().addDays(3);
    // Hiding without Return commits the pending preview. The time 18:30 still comes from the old
    // value, only the day is replaced.
    shown->hide();
    EXPECT_EQ(date.value().toLocalDateTime(), QDateTime(expected, QTime(18, 30), Qt::LocalTime));
    EXPECT_EQ(closes, 0) << "the disappear step does not close anything";
}

TEST_F(DateWidgetTest, ReturnOnTheUntouchedTextClosesWithoutWriting)
{
    DateBinding date(localDate(2026, 3, 15, 12));
    // The spy counts change signals, so a write followed by a write back would be noticed even
    // though the value ends up the same.
    QSignalSpy writes(&date, &DateBinding::valueChanged);
    auto shown = popover(date);
    // The text on opening already stands for the bound day, so Return counts as done: one close
    // request and no write.
    QTest::keyClick(shown->entryField(), Qt::Key_Return);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(writes.count(), 0);
}

TEST_F(DateWidgetTest, AClickedDayIsWrittenOnceWithTheTimeOfDayAndDimmedDaysStayClickable)
{
    DateBinding date(localDate(2026, 6, 10, 14, 5));
    QSignalSpy writes(&date, &DateBinding::valueChanged);
    auto shown = popover(date);
    // June 2026 begins on a Monday, so the last row holds July.
    DayCell* july = shown->dayGrid()->cell(QDate(2026, 7, 3));
    // July days belong to the June grid too: its 42 cells run from 1 June to 12 July. The pointer
    // is checked here because the following lines use it.
    ASSERT_TRUE(july);
    EXPECT_FALSE(july->state().inMonth);
    // Only the alpha is compared, so the test holds for the dimming and not for the exact colour.
    EXPECT_EQ(july->textColor().alphaF(), DesignTokens::withOpacity(DesignTokens::secondary(), 0.45).alphaF());
    QTest::mouseClick(july, Qt::LeftButton);
    EXPECT_EQ(date.value(), localDate(2026, 7, 3, 14, 5));
    // The first click has already committed and asked to close, but the popover is still on
    // screen. A second click in that state must be ignored, otherwise the spy would count two
    // writes and the value would move to 20 June.
    QTest::mouseClick(shown->dayGrid()->cell(QDate(2026, 6, 20)), Qt::LeftButton);
    shown->hide();
    EXPECT_EQ(writes.count(), 1);
    EXPECT_EQ(closes, 1);
}

TEST_F(DateWidgetTest, TheDownArrowStepsTheTypedDateIntoThePreviousMonth)
{
    DateBinding date(localDate(2026, 3, 1, 8));
    auto shown = popover(date);
    // The arrow steps by one day from 1 March to 28 February, as 2026 is no leap year; the shown
    // month and the selected cell have to follow the typed date.
    QTest::keyClick(shown->entryField(), Qt::Key_Down);
    EXPECT_EQ(shown->entryField()->text(), QStringLiteral("28.02.2026"));
    ASSERT_TRUE(shown->preview());
    EXPECT_EQ(*shown->preview(), localDate(2026, 2, 28));
    EXPECT_EQ(shown->displayedMonth(), localDate(2026, 2, 1));
    EXPECT_TRUE(shown->dayGrid()->cell(QDate(2026, 2, 28))->state().isSelected);
    // Two steps up pass 1 March and reach 2 March. The first of them changes the month forwards,
    // and that leaves the slide edge at 1.
    QTest::keyClick(shown->entryField(), Qt::Key_Up);
    QTest::keyClick(shown->entryField(), Qt::Key_Up);
    EXPECT_EQ(shown->entryField()->text(), QStringLiteral("02.03.2026"));
    EXPECT_EQ(shown->slideEdge(), 1);
}

TEST_F(DateWidgetTest, TheMonthChoicePagesByYearAndReturnsToDaysWithoutChangingTheDate)
{
    DateBinding date(localDate(2026, 3, 15, 12));
    auto shown = popover(date);
    // Paging only moves the displayed month. The binding stays on 15 March, which the last lines
    // of this test rely on.
    QTest::mouseClick(shown->nextButton(), Qt::LeftButton);
    EXPECT_EQ(shown->title(), QStringLiteral("April 2026"));
    EXPECT_EQ(shown->nextButton()->accessibleName(), QStringLiteral("Nächster Monat"));

    QTest::mouseClick(shown->titleButton(), Qt::LeftButton);
    EXPECT_EQ(shown->mode(), DateCalendarPopover::Mode::Months);
    EXPECT_EQ(shown->title(), QStringLiteral("2026"));
    EXPECT_TRUE(shown->titleButton()->isChevronTurned());
    EXPECT_EQ(shown->nextButton()->accessibleName(), QStringLiteral("Nächstes Jahr"));
    // Month cells are addressed from 1 to 12. Cell 3 is March, the month of the bound date,
    // although April is the month that was on screen before the switch.
    EXPECT_TRUE(shown->monthGrid()->cell(3)->isSelected());
    // The same two arrow buttons page by a year while the months are shown, as their spoken names
    // say.
    QTest::mouseClick(shown->previousButton(), Qt::LeftButton);
    EXPECT_EQ(shown->title(), QStringLiteral("2025"));
    EXPECT_FALSE(shown->monthGrid()->cell(3)->isSelected()) << "the selection shows only in its own year";

    // The choice combines the clicked month with the year on screen, so November of 2025 is shown
    // and not November of the bound year. It is navigation only: no write and no close request.
    QTest::mouseClick(shown->monthGrid()->cell(11), Qt::LeftButton);
    EXPECT_EQ(shown->mode(), DateCalendarPopover::Mode::Days);
    EXPECT_EQ(shown->displayedMonth(), localDate(2025, 11, 1));
    EXPECT_EQ(shown->title(), QStringLiteral("November 2025"));
    EXPECT_EQ(date.value(), localDate(2026, 3, 15, 12));
    EXPECT_EQ(closes, 0);
}

TEST_F(DateWidgetTest, MonthsSlideInTheirDirectionOfTravelOrCrossFadeWithReducedMotion)
{
    DateBinding date(localDate(2026, 3, 15, 12));
    auto shown = popover(date);
    QTest::mouseClick(shown->nextButton(), Qt::LeftButton);
    // Read straight after the click, before events are processed again, so the slide cannot have
    // ended yet.
    EXPECT_TRUE(shown->transition()->isRunning());
    EXPECT_EQ(shown->transition()->direction(), 1);
    // Paging back while the first slide is still running has to turn the direction round at once
    // instead of waiting for the end.
    QTest::mouseClick(shown->previousButton(), Qt::LeftButton);
    EXPECT_EQ(shown->transition()->direction(), -1);
    // The setting is shared by the whole process, so it is switched on only around this one click
    // and taken back below, before later tests run.
    Motion::setReduceMotion(true);
    QTest::mouseClick(shown->previousButton(), Qt::LeftButton);
    EXPECT_TRUE(shown->transition()->isRunning());
    // Direction 0 stands for no travel at all, the cross-fade; the transition still runs, it just
    // does not move sideways.
    EXPECT_EQ(shown->transition()->direction(), 0);
    Motion::setReduceMotion(false);
    // Waits for the fade already begun; switching the setting back does not restart it.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !shown->transition()->isRunning(); }));
    EXPECT_FALSE(shown->transition()->isVisible()) << "the grid shows itself again once the slide ends";
}

TEST_F(DateWidgetTest, ChipsResolveAgainstTheMonthOnScreenAndShowTheirTitles)
{
    // The 10 o'clock must survive the chip click as it does a typed date or a clicked day.
    DateBinding date(localDate(2026, 3, 15, 10));
    const DateShortcuts shortcuts { DateShortcut::today(), DateShortcut::startOfMonth(), DateShortcut::endOfMonth(),
        DateShortcut::daysAfter(14, localDate(2026, 3, 15, 10)) };
    auto shown = popover(date, shortcuts);
    // Fatal, because the chips are read by index below. They stand in the order of the shortcuts
    // passed in.
    ASSERT_EQ(shown->chips().size(), 4);
    EXPECT_EQ(shown->chips()[0]->title(), QStringLiteral("Heute"));
    EXPECT_EQ(shown->chips()[1]->title(), QStringLiteral("Monatsanfang"));
    EXPECT_EQ(shown->chips()[3]->title(), QStringLiteral("+14 Tage"));
    // Two pages back lead from March to January. The end-of-month chip then means 31 January, not
    // 31 March, while the time of day still comes from the binding.
    QTest::mouseClick(shown->previousButton(), Qt::LeftButton);
    QTest::mouseClick(shown->previousButton(), Qt::LeftButton);
    QTest::mouseClick(shown->chips()[2], Qt::LeftButton);
    EXPECT_EQ(date.value(), localDate(2026, 1, 31, 10));
}

TEST_F(DateWidgetTest, ARangeShowsTheBandThePartnerRingAndRoundedRowBreaks)
{
    DateBinding date(localDate(2026, 6, 3, 12));
    // The partner lies after the bound date, so the bound day is the lower end of the band and the
    // partner the upper one.
    auto shown = popover(date, {}, localDate(2026, 6, 10, 12));
    const DayGrid* grid = shown->dayGrid();
    EXPECT_TRUE(grid->cell(QDate(2026, 6, 3))->state().isLower);
    EXPECT_TRUE(grid->cell(QDate(2026, 6, 10))->state().isPartner);
    EXPECT_TRUE(grid->cell(QDate(2026, 6, 10))->state().isUpper);
    // Sunday 7 June ends a row, Monday 8 June starts one.
    EXPECT_TRUE(grid->cell(QDate(2026, 6, 7))->state().inRange);
    // Columns count from 0 at the locale's first weekday, so Sunday is 6 and Monday is 0 here. The
    // break falls in the middle of the range from 3 to 10 June, where the band has to end and
    // begin again.
    EXPECT_EQ(grid->cell(QDate(2026, 6, 7))->state().column, 6);
    EXPECT_EQ(grid->cell(QDate(2026, 6, 8))->state().column, 0);
    // The day after the upper end lies outside, so the band does not run one cell too far.
    EXPECT_FALSE(grid->cell(QDate(2026, 6, 11))->state().inRange);
    EXPECT_EQ(grid->cell(QDate(2026, 6, 5))->accessibleName(), QStringLiteral("Freitag, 5. Juni 2026"));

    DateBinding same(localDate(2026, 6, 10, 8));
    // The two ends are twelve hours apart on the same day. Comparing moments would give a range,
    // comparing days gives none.
    auto selfPartner = popover(same, {}, localDate(2026, 6, 10, 20));
    const DayCell* day = selfPartner->dayGrid()->cell(QDate(2026, 6, 10));
    EXPECT_TRUE(day->state().isSelected);
    EXPECT_FALSE(day->state().inRange) << "the selection wins over the partner";
    // This saves the first popover, whose range crosses a row; the second one has no band to show.
    ASSERT_TRUE(shown->grab().save(pngPath("date-popover-range.png")));
}

TEST_F(DateWidgetTest, TheGridStartsOnTheLocalesFirstWeekday)
{
    // The grid works with moments in time; the helpers turn its ends into calendar days so that
    // they can be compared with a QDate.
    auto first = [](const QList<Date>& days) { return DateFieldSupport::day(days.front()); };
    auto last = [](const QList<Date>& days) { return DateFieldSupport::day(days.back()); };
    // A day in the middle of the month goes in, and the grid still covers the whole month.
    const QList<Date> june = DayGrid::days(localDate(2026, 6, 17));
    ASSERT_EQ(june.size(), 42);
    EXPECT_EQ(first(june), QDate(2026, 6, 1));
    EXPECT_EQ(last(june), QDate(2026, 7, 12));
    const QList<Date> february = DayGrid::days(localDate(2026, 2, 10));
    // February 2026 begins on a Sunday, the last column here. Six January days come first, then 28
    // of February and 8 of March: 42 cells.
    EXPECT_EQ(first(february), QDate(2026, 1, 26));
    EXPECT_EQ(last(february), QDate(2026, 3, 8));
    EXPECT_EQ(DateCalendarPopover::weekdaySymbols(QStringLiteral("de_DE")).front(), QStringLiteral("Mo"));

    // From here on the default locale starts its week on Sunday. The grid then needs no leading
    // days and ends with 14 days of March, again 42 cells.
    DefaultLocale american("en_US");
    const QList<Date> sundayFirst = DayGrid::days(localDate(2026, 2, 10));
    EXPECT_EQ(first(sundayFirst), QDate(2026, 2, 1));
    EXPECT_EQ(last(sundayFirst), QDate(2026, 3, 14));
    // The argument still asks for German names, yet Sunday comes first, because the order follows
    // the default locale and not the argument.
    const QStringList symbols = DateCalendarPopover::weekdaySymbols(QStringLiteral("de_DE"));
    EXPECT_EQ(symbols.front(), QStringLiteral("So")) << "the language of the texts, the order of the current locale";
}

TEST_F(DateWidgetTest, ThePopoverScalesWithTheTextSize)
{
    DateBinding date(localDate(2026, 3, 15, 12));
    // Set before the popover is built, so its lengths are worked out with the larger factor from
    // the start.
    TextSizeFactor large(1.3);
    auto shown = popover(date);
    EXPECT_EQ(shown->width(), 354);
    EXPECT_EQ(shown->gridArea()->height(), 271);
    EXPECT_EQ(shown->dayGrid()->cells().front()->height(), 39);
    EXPECT_EQ(shown->nextButton()->size(), QSize(26, 26));
    ASSERT_TRUE(shown->grab().save(pngPath("date-popover-large.png")));
}

TEST_F(DateWidgetTest, TheFieldAndTheMonthPopoverGrowWithTheTextSizeButKeepTheirFixedLengths)
{
    DateBinding date(localDate(2026, 3, 15, 12));
    // Built before the text size changes, so this one field shows that its size follows a later
    // change.
    ModernDateField field(&date, ModernDateField::Options());
    ModernDateField::Options compactOptions;
    compactOptions.compact = true;
    ModernDateField compact(&date, compactOptions);
    // Kept as a value from the standard text size, to be compared with the field's hint after the
    // factor has changed.
    const QSizeF standard = field.chrome().sizeHint();
    // A compact field is its template (or text) plus 8 points on each side.
    const DateFieldChrome compactChrome = compact.chrome();
    // Measured with the font the chrome itself reports; any other font would give other advances.
    const QFontMetricsF metrics(compactChrome.valueFont());
    // The wider of template and text decides, plus 2 × 8 points, rounded up. Advances of 74.5 and
    // 70.2 would give 90.5 and so a width of 91.
    EXPECT_DOUBLE_EQ(compactChrome.sizeHint().width(),
        std::ceil(std::max(metrics.horizontalAdvance(compactChrome.widthTemplate), metrics.horizontalAdvance(compactChrome.text)) + 16));

    TextSizeFactor large(1.3);
    // The tile is not rounded, 24 × 1.3 = 31.2, and chrome() is asked again because it carries the
    // scale of the moment.
    EXPECT_DOUBLE_EQ(DateFieldMetrics { field.chrome().scale }.iconTile(), 24 * 1.3);
    EXPECT_GT(field.chrome().sizeHint().width(), standard.width());
    EXPECT_GT(field.chrome().sizeHint().height(), standard.height());
    MonthPickerPopover popover(2026, 3);
    popover.show();
    // Width and arrow size equal those of the date popover at the same factor, so both kinds of
    // popover grow alike.
    EXPECT_EQ(popover.width(), 354);
    EXPECT_EQ(popover.grid()->height(), 204);
    EXPECT_EQ(popover.nextButton()->size(), QSize(26, 26));
}

TEST_F(DateWidgetTest, TheFieldHintsWithinAMonthAndSpeaksTitleDateAndHint)
{
    // 31 days is the last distance that still gets a hint. The test stands on both sides of that
    // limit: 31 has one, 32 has none.
    DateBinding date(Date::now().addingDays(31));
    ModernDateField::Options options;
    options.showsRelativeHint = true;
    ModernDateField field(&date, options);
    ASSERT_TRUE(field.hint());
    EXPECT_EQ(*field.hint(), QStringLiteral("in 31 Tagen"));
    // The field is not told about the change; it reads the binding, so the hint disappears with
    // the new value.
    date.setValue(Date::now().addingDays(32));
    EXPECT_FALSE(field.hint());
    date.setValue(Date::now().addingDays(-31));
    EXPECT_EQ(field.hint(), QStringLiteral("vor 31 Tagen"));
    // Without a title of its own the field speaks the date as its label, and only the hint is left
    // for the value.
    EXPECT_EQ(field.accessibilityLabel(), DateFieldText::fullDate(date.value(), DateFieldSupport::localeIdentifier()));
    EXPECT_EQ(field.accessibilityValue(), QStringLiteral("vor 31 Tagen"));

    ModernDateField::Options titled = options;
    titled.accessibilityTitle = QStringLiteral("Rechnungsdatum");
    ModernDateField named(&date, titled);
    EXPECT_EQ(named.accessibilityLabel(), QStringLiteral("Rechnungsdatum"));
    // With a title the date moves from the label into the value, followed by a comma and the hint,
    // so nothing is lost and nothing is spoken twice.
    EXPECT_EQ(named.accessibilityValue(),
        DateFieldText::fullDate(date.value(), DateFieldSupport::localeIdentifier()) + QStringLiteral(", vor 31 Tagen"));

    ModernDateField::Options compact = options;
    // Compact wins over showsRelativeHint: the option is still set, yet there is no hint, and the
    // field becomes narrower.
    compact.compact = true;
    ModernDateField small(&date, compact);
    EXPECT_FALSE(small.hint());
    EXPECT_LT(small.sizeHint().width(), field.sizeHint().width());
}

TEST_F(DateWidgetTest, OpeningTheFieldShowsTheCurrentValuesMonthEachTime)
{
    DateBinding date(localDate(2026, 3, 15, 12));
    ModernDateField::Options options;
    auto* field = new ModernDateField(&date, options);
    ControlWindow window(field);
    QTest::mouseClick(field, Qt::LeftButton);
    ASSERT_TRUE(field->popover());
    EXPECT_TRUE(field->isOpen());
    EXPECT_EQ(field->popover()->title(), QStringLiteral("März 2026"));
    field->popover()->close();
    // The field lets go of its popover while events are processed, not inside close(), so both
    // signs are awaited. Clicking before that could meet the old popover.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !field->popover() && !field->isOpen(); }));
    // Changed while nothing is open. A popover that kept its state from the first opening would
    // still show March.
    date.setValue(localDate(2026, 8, 2, 12));
    QTest::mouseClick(field, Qt::LeftButton);
    ASSERT_TRUE(field->popover());
    EXPECT_EQ(field->popover()->title(), QStringLiteral("August 2026"));
    EXPECT_EQ(field->popover()->entryField()->text(), QStringLiteral("02.08.2026"));
    QTest::mouseClick(field->popover()->dayGrid()->cell(QDate(2026, 8, 20)), Qt::LeftButton);
    // Here the field itself supplies the close callback, so the clicked day both writes the value
    // and closes the popover.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !field->isOpen(); }));
    EXPECT_EQ(date.value(), localDate(2026, 8, 20, 12));
}

TEST_F(DateWidgetTest, TheRangeCountsBothEndDaysOrWarnsAndStacksWhenNarrow)
{
    // 2024 is a leap year, and both end days count: 366. The time between the two moments is only
    // 365.5 days, so the times of day must not enter the count.
    DateBinding start(localDate(2024, 1, 1, 8));
    DateBinding end(localDate(2024, 12, 31, 20));
    auto* range = new ModernDateRangeFields(QStringLiteral("Leistungsbeginn"), QStringLiteral("Leistungsende"), &start, &end);
    ControlWindow window(range, 700);
    EXPECT_EQ(range->footerText()->text(), QStringLiteral("366 Tage"));
    EXPECT_FALSE(range->showsWarning());
    // The same day at both ends counts as one, and the text changes to the singular.
    end.setValue(localDate(2024, 1, 1, 23));
    EXPECT_EQ(range->footerText()->text(), QStringLiteral("1 Tag"));
    // One day before the start turns the count into a warning; the year boundary between the two
    // dates makes no difference.
    end.setValue(localDate(2023, 12, 31, 23));
    EXPECT_TRUE(range->showsWarning());
    EXPECT_EQ(range->footerText()->text(), QStringLiteral("Das Ende liegt vor dem Beginn."));
    EXPECT_FALSE(range->startField()->hint()) << "range fields never hint";

    // The pictures show the end the warning is about once its text has rolled over to it.
    LayoutCheck::settle(&window.window);
    EXPECT_TRUE(range->isSideBySide());
    EXPECT_FALSE(range->arrow()->isHidden());
    ASSERT_TRUE(window.window.grab().save(pngPath("date-range-wide.png")));
    // Too narrow for two fields side by side. The switch comes with the layout pass after the
    // resize, which is why it is awaited.
    window.window.resize(300, window.window.height());
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !range->isSideBySide(); }));
    EXPECT_TRUE(range->arrow()->isHidden());
    EXPECT_TRUE(TestSupport::waitUntil([&] {
        // Both points are mapped into the range widget, since the two fields need not share a
        // direct parent and their own y values could not be compared.
        return range->endField()->mapTo(range, QPoint()).y() > range->startField()->mapTo(range, QPoint()).y();
    })) << "the end field stands below the start field";
    // Stacked fields need more height than the wide form had. Asking for the height at this width
    // keeps the picture from being cut off.
    window.window.resize(300, range->heightForWidth(300) + 60);
    LayoutCheck::settle(&window.window);
    ASSERT_TRUE(window.window.grab().save(pngPath("date-range-narrow.png")));
    // The stacking must be reversible, so widening the window brings the fields back side by side.
    window.window.resize(700, window.window.height());
    EXPECT_TRUE(TestSupport::waitUntil([&] { return range->isSideBySide(); }));
}

TEST_F(DateWidgetTest, ARowShowsItsCaptionTheCalendarSymbolAndTheHint)
{
    // The present moment makes the hint predictable on whatever day the test runs.
    DateBinding date(Date::now());
    auto* row = new ModernDateRow(QStringLiteral("Rechnungsdatum"), &date, std::nullopt, std::nullopt,
        { DateShortcut::today(), DateShortcut::yesterday() });
    ControlWindow window(row);
    EXPECT_EQ(row->caption()->text(), QStringLiteral("Rechnungsdatum"));
    EXPECT_EQ(row->field()->chrome().icon, QStringLiteral("calendar"));
    EXPECT_EQ(row->field()->hint(), QStringLiteral("heute"));
    ASSERT_TRUE(window.window.grab().save(pngPath("date-row.png")));
    QTest::mouseClick(row->field(), Qt::LeftButton);
    ASSERT_TRUE(row->field()->popover());
    ASSERT_TRUE(row->field()->popover()->grab().save(pngPath("date-popover.png")));
    row->field()->popover()->close();
}

// Where a date field stands in a form, its drawn box lines up with a text field's box: the same
// height beside it, the same edges above or below it.
TEST_F(DateWidgetTest, TheDateFieldLinesUpWithTheTextFieldsOfItsForm)
{
    // Declared before the form, so the date fields inside the form are destroyed while the binding
    // they point to still exists.
    DateBinding date(localDate(2026, 3, 15, 12));
    QWidget form;
    auto* column = new QVBoxLayout(&form);
    auto* above = new ModernTextField(QStringLiteral("Rechnungsnummer"), QStringLiteral("laut Beleg"));
    auto* dateRow = new ModernDateRow(QStringLiteral("Belegdatum"), &date);
    column->addWidget(above);
    column->addWidget(dateRow);
    auto* row = new QHBoxLayout;
    auto* beside = new ModernTextField(QString(), QStringLiteral("laut Beleg"));
    auto* besideDate = new ModernDateField(&date, ModernDateField::Options());
    row->addWidget(beside);
    row->addWidget(besideDate);
    column->addLayout(row);
    form.resize(480, form.sizeHint().height());
    form.show();
    // Lets the pending layout requests take effect first; until then the mapped positions would be
    // those of an unfinished layout.
    TestSupport::deliverQueued();

    // Moves a drawn rectangle from widget to form coordinates and widens it to whole pixels. From
    // 10.5 to 30.5 becomes 10 to 31, so fractions in one of the boxes do not fail the comparison
    // by themselves.
    const auto drawn = [&form](const QWidget* widget, const QRectF& inside) {
        return inside.translated(widget->mapTo(&form, QPoint())).toAlignedRect();
    };
    // The inner box is measured and not the whole text field, because the field also contains its
    // title.
    const QRect box = drawn(above->box(), above->box()->rect());
    const QRect field = drawn(dateRow->field(), dateRow->field()->chromeRect());
    EXPECT_EQ(field.left(), box.left());
    EXPECT_EQ(field.right(), box.right());
    EXPECT_EQ(field.height(), box.height());

    const QRect besideBox = drawn(beside->box(), beside->box()->rect());
    const QRect besideField = drawn(besideDate, besideDate->chromeRect());
    // Side by side the top edge and the height have to agree; above one another it was the left
    // and right edges.
    EXPECT_EQ(besideField.top(), besideBox.top());
    EXPECT_EQ(besideField.height(), besideBox.height());
}

TEST_F(DateWidgetTest, TheMonthFieldReportsEveryPickAndShowsWhatItsOwnerPassesBack)
{
    QList<std::pair<int, int>> picks;
    ModernMonthField* field = nullptr;
    field = new ModernMonthField(QStringLiteral("Leistungsmonat"), 2026, 5, [&](int year, int month) {
        picks.append({ year, month });
    });
    ControlWindow window(field);
    EXPECT_EQ(field->titleLabel()->text(), QStringLiteral("Leistungsmonat"));
    EXPECT_EQ(field->button()->chrome().text, QStringLiteral("Mai 2026"));
    // The template takes September whatever month is shown, which leaves room for a long name.
    EXPECT_EQ(field->button()->chrome().widthTemplate, QStringLiteral("September 2026"));
    ASSERT_TRUE(window.window.grab().save(pngPath("month-field.png")));

    QTest::mouseClick(field->button(), Qt::LeftButton);
    ASSERT_TRUE(field->popover());
    EXPECT_TRUE(field->button()->isOpen());
    ASSERT_TRUE(field->popover()->grab().save(pngPath("month-popover.png")));
    // Picking May again is no change, but it still is a pick: it gets reported and the popover
    // closes.
    QTest::mouseClick(field->popover()->grid()->cell(5), Qt::LeftButton);
    ASSERT_EQ(picks.size(), 1);
    EXPECT_EQ(picks.back(), std::make_pair(2026, 5)) << "the shown month is still reported";
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !field->popover() && !field->button()->isOpen(); }));
    EXPECT_EQ(field->button()->chrome().text, QStringLiteral("Mai 2026")) << "the owner decides";

    QTest::mouseClick(field->button(), Qt::LeftButton);
    MonthPickerPopover* popover = field->popover();
    ASSERT_TRUE(popover);
    QTest::mouseClick(popover->nextButton(), Qt::LeftButton);
    EXPECT_EQ(popover->yearTitle(), QStringLiteral("2027"));
    // The selection is May 2026, so the May cell of 2027 must not carry it.
    EXPECT_FALSE(popover->grid()->cell(5)->isSelected());
    // Both sides depend on the day of the run: the cell of today's month is marked only if the
    // test runs in 2027 itself.
    EXPECT_EQ(popover->grid()->cell(QDate::currentDate().month())->isCurrent(), QDate::currentDate().year() == 2027)
        << "only the month of today is marked, in its own year";
    QTest::mouseClick(popover->grid()->cell(2), Qt::LeftButton);
    EXPECT_EQ(picks.back(), std::make_pair(2027, 2));
    // Plays the owner's part. The callback above merely notes the pick, so it takes this call to
    // bring the new month to the button.
    field->setValue(2027, 2);
    EXPECT_EQ(field->button()->chrome().text, QStringLiteral("Februar 2027"));
}

TEST_F(DateWidgetTest, QuickChoicesReportTheCurrentAndPreviousMonthWhateverTheYearShown)
{
    const QDate today = QDate::currentDate();
    EXPECT_EQ(MonthPickerPopover::quickChoice(0), std::make_pair(today.year(), today.month()));
    // Year and month have to change together: in January 2026 the previous month is December 2025.
    // From 31 March Qt goes to the last day of February, so a short month is not skipped.
    const QDate previous = today.addMonths(-1);
    EXPECT_EQ(MonthPickerPopover::quickChoice(-1), std::make_pair(previous.year(), previous.month()));
    // Opened far in the past on purpose: a chip that used the year on screen would report 2020.
    MonthPickerPopover popover(2020, 1);
    QList<std::pair<int, int>> picks;
    QObject::connect(&popover, &MonthPickerPopover::monthPicked, [&](int y, int m) { picks.append({ y, m }); });
    popover.show();
    QTest::mouseClick(popover.thisMonthChip(), Qt::LeftButton);
    ASSERT_EQ(picks.size(), 1);
    EXPECT_EQ(picks.front(), std::make_pair(today.year(), today.month()));
}

TEST_F(DateWidgetTest, HoverMovesStraightToTheNeighbourAndLeavingClearsIt)
{
    MonthGrid grid;
    grid.setContent(2026, 3);
    grid.resize(240, 160);
    grid.show();
    // One event object serves both cells. It is sent directly, without moving the pointer, so the
    // order of enter and leave is exactly the one written here.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(grid.cell(1), &enter);
    QCoreApplication::sendEvent(grid.cell(2), &enter);
    // The leave of the first cell arrives after the second was entered. It may clear the hover
    // only if that cell still holds it; clearing without that check would lose the highlight on
    // cell 2.
    QCoreApplication::sendEvent(grid.cell(1), &leave);
    EXPECT_EQ(grid.hovered(), 2);
    EXPECT_TRUE(grid.cell(2)->isHighlighted());
    QCoreApplication::sendEvent(grid.cell(2), &leave);
    EXPECT_FALSE(grid.hovered());
}

} // namespace
