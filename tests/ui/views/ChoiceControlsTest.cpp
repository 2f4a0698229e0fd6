// Option cards, toggles, check boxes, steppers, the day-count picker and quick-pick chips.
#include "LayoutCheck.h"
#include "WidgetTestSupport.h"
#include "ui/views/CardColumns.h"
#include "ui/views/DayCountPicker.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ModernCheckBox.h"
#include "ui/views/ModernOptionCard.h"
#include "ui/views/ModernStepper.h"
#include "ui/views/ModernToggle.h"
#include "ui/views/QuickPickChip.h"
#include "ui/views/RoundedBox.h"
#include "ui/views/SelectionBinding.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolButton.h"
#include "ui/views/SymbolView.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QTest>

#include <gmock/gmock.h>

// Drives each choice control with simulated clicks and direct setters, then reads back its value,
// colours and geometry. Option cards share a SelectionBinding that they both write and follow; the
// day-count picker keeps its chips and its stepper on one number in the same way. Controls that
// are clicked or measured on screen sit in a ControlWindow, the others are built on the stack.
// Where a change is animated, the test polls until the end state is reached instead of reading it
// at once.
TEST(OptionCardTest, CardsOfAGroupFollowOneSelectionAndCannotBeDeselected)
{
    // The cards keep working with this object's address. Declared before the window, it is
    // destroyed after it. Its first value matches no card, so the group starts with nothing
    // selected.
    SelectionBinding selection(QStringLiteral("none"));
    auto* group = new QWidget;
    auto* layout = new QVBoxLayout(group);
    QList<ModernOptionCard*> cards;
    for (const char* value : { "a", "b", "c" }) {
        cards.append(new ModernOptionCard(
            QStringLiteral("Titel"), QString(), QString(), QString::fromLatin1(value), &selection));
        layout->addWidget(cards.last());
    }
    ControlWindow window(group);
    for (ModernOptionCard* card : cards)
        EXPECT_FALSE(card->isSelected());
    QTest::mouseClick(cards.at(1), Qt::LeftButton);
    EXPECT_EQ(selection.value(), QStringLiteral("b"));
    EXPECT_FALSE(cards.at(0)->isSelected());
    EXPECT_TRUE(cards.at(1)->isSelected());
    EXPECT_FALSE(cards.at(2)->isSelected());
    // A second click on the selected card must leave it selected, unlike a toggle; only another
    // value moves the selection.
    QTest::mouseClick(cards.at(1), Qt::LeftButton);
    EXPECT_TRUE(cards.at(1)->isSelected());
    // Setting the value from outside must move the mark too, so the cards follow the binding and
    // not just their own clicks.
    selection.setValue(QStringLiteral("c"));
    EXPECT_TRUE(cards.at(2)->isSelected());
    EXPECT_FALSE(cards.at(1)->isSelected());
}

TEST(OptionCardTest, ACardWithoutIconOrSubtitleShowsTheTitleAlone)
{
    SelectionBinding selection;
    ModernOptionCard card(QStringLiteral("Titel"), QString(), QString(), 1, &selection);
    // Empty texts create no child widget at all, so icon() and subtitle() can return null and
    // callers have to check.
    EXPECT_EQ(card.icon(), nullptr);
    EXPECT_EQ(card.subtitle(), nullptr);
    EXPECT_EQ(card.layout()->contentsMargins(), QMargins(12, 12, 12, 12));
}

TEST(OptionCardTest, TextsGrowWithTheTextSizeButTheRadioMarkAndSwitchKeepTheirSize)
{
    SelectionBinding selection(1);
    ModernOptionCard card(
        QStringLiteral("Titel"), QStringLiteral("Untertitel"), QStringLiteral("doc.on.doc"), 1, &selection);
    ModernToggle toggle(QStringLiteral("Titel"), QString(), QString(), true);
    const double titleSize = card.title()->font().pointSizeF();
    {
        // The factor applies only while this object lives. Leaving the block ends it, and the
        // check after the block proves that the font returns to its first size.
        TextSizeFactor large(1.3);
        EXPECT_NEAR(card.title()->font().pointSizeF(), titleSize * 1.3, 0.01);
        // Neither widget is ever shown, so adjustSize() has to give them their hinted size before
        // the rectangles are read.
        card.adjustSize();
        toggle.adjustSize();
        EXPECT_EQ(card.radioRect().size(), QSize(20, 20));
        EXPECT_EQ(toggle.trackRect().size(), QSize(38, 22));
        EXPECT_EQ(card.icon()->sizeHint().width(), ModernOptionCard::iconColumnWidth);
    }
    EXPECT_NEAR(card.title()->font().pointSizeF(), titleSize, 0.01);
}

// A settings page sets its cards in two columns of a holder no wider than a line reads well. A card
// whose subtitle's own hint is wider than its column must still take the column's width and the
// height its wrapped lines need there: had it kept that hint as its least width, the columns would
// ask more than the holder has, and the page would work out its height for the wider columns it
// cannot give and cut a line off the card.
TEST(OptionCardTest, ACardInAColumnNarrowerThanItsHintGetsTheHeightOfItsWrappedLines)
{
    TextSizeFactor larger(1.15);
    SelectionBinding selection(1);
    const QString description = QStringLiteral(
        "Umsätze eines land- und forstwirtschaftlichen Betriebs werden mit Durchschnittssätzen versteuert: "
        "9,0 % allgemein, 5,5 % für forstwirtschaftliche Erzeugnisse, 19 % für Getränke und alkoholische "
        "Flüssigkeiten. Die Vorsteuer gilt in gleicher Höhe als abgegolten.");
    auto* page = new QWidget;
    auto* centring = new QHBoxLayout(page);
    auto* holder = new QWidget;
    // The page is 900 wide but the holder stops at 700, so with the gap of 20 each column gets
    // 340.
    holder->setMaximumWidth(700);
    centring->addWidget(holder, 1);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    const CardColumns columns = cardColumns();
    column->addLayout(columns.row);
    // Takes the height left over, so the cards are not stretched past what their width needs; the
    // equality with heightForWidth below relies on that.
    column->addStretch();
    auto* wide = new ModernOptionCard(QStringLiteral("Durchschnittssätze"), description, QString(), 1, &selection);
    auto* other = new ModernOptionCard(QStringLiteral("Regelbesteuerung"), description, QString(), 2, &selection);
    columns.left->addWidget(wide);
    columns.right->addWidget(other);
    ControlWindow window(page, 900);
    window.window.resize(900, 700);
    LayoutCheck::settle(&window.window);

    for (ModernOptionCard* card : { wide, other }) {
        // Guards the setup: with a shorter text the hint would fit the column and the checks below
        // would prove nothing.
        ASSERT_GT(card->sizeHint().width(), holder->width() / 2) << "the case needs a subtitle wider than a column";
        // 20 is the gap between the columns, and the added 1 rounds up: a holder of 699 leaves
        // 679, of which one column may take 340.
        EXPECT_LE(card->width(), (holder->width() - 20 + 1) / 2);
        EXPECT_EQ(card->height(), card->heightForWidth(card->width()));
        EXPECT_GE(card->subtitle()->height(), card->subtitle()->heightForWidth(card->subtitle()->width()));
    }
    EXPECT_THAT(LayoutCheck::problems(page), testing::IsEmpty());
}

TEST(ToggleTest, ClickingTheRowFlipsTheSwitchAndTheKnobMovesToTheOtherEnd)
{
    auto* toggle
        = new ModernToggle(QStringLiteral("Titel"), QStringLiteral("Untertitel"), QStringLiteral("plus"), false);
    ControlWindow window(toggle);
    std::vector<bool> changes;
    QObject::connect(toggle, &ModernToggle::isOnChanged, toggle, [&](bool on) { changes.push_back(on); });
    const QRectF offKnob = toggle->knobRect();
    // The knob keeps 2 points from the track's end, here on the left and, once switched on, on the
    // right.
    EXPECT_EQ(offKnob.left(), toggle->trackRect().left() + 2);
    // The click lands on the title label, a child of the row, and must still flip the switch.
    QTest::mouseClick(toggle->title(), Qt::LeftButton);
    EXPECT_TRUE(toggle->isOn());
    // The knob slides, so its resting place is polled for. The track is converted to QRectF
    // because QRect::right() is one short: a track at 0 that is 38 wide ends at 38, and the knob
    // at 36.
    ASSERT_TRUE(
        TestSupport::waitUntil([&] { return toggle->knobRect().right() == QRectF(toggle->trackRect()).right() - 2; }));
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_FALSE(toggle->isOn());
    // Exactly two entries: each click reports its change once, with the new state.
    EXPECT_EQ(changes, (std::vector<bool> { true, false }));
}

TEST(CheckBoxTest, ClickingTheTitleTicksTheBoxWhichFillsWithTheAccent)
{
    auto* check = new ModernCheckBox(QStringLiteral("Automatikkonto"));
    ControlWindow window(check);
    EXPECT_GE(check->width(),
        ModernCheckBox::boxSize + ModernCheckBox::titleGap + check->fontMetrics().horizontalAdvance(check->text()));
    const QRect box = check->boxRect();
    // A point of the box's face beside the tick, clear of the rounded corners.
    const QPoint face(box.left() + 3, box.center().y());
    EXPECT_NE(check->grab().toImage().pixelColor(face), DesignTokens::accent());
    // Three points from the right edge is over the title, far from the box, so the whole width has
    // to take clicks.
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(check->width() - 3, check->height() / 2));
    EXPECT_TRUE(check->isChecked());
    EXPECT_EQ(check->grab().toImage().pixelColor(face), DesignTokens::accent());
    // Disabled, the box ignores the click and keeps its tick.
    check->setEnabled(false);
    QTest::mouseClick(check, Qt::LeftButton, {}, box.center());
    EXPECT_TRUE(check->isChecked());
}

TEST(StepperTest, ButtonsWorkOnlyInsideTheRange)
{
    auto* stepper = new ModernStepper(QStringLiteral("Zahlungsziel"), 0, 0, 90, QStringLiteral("Tage"));
    ControlWindow window(stepper);
    EXPECT_FALSE(stepper->minusButton()->isEnabled());
    EXPECT_EQ(stepper->minusButton()->currentColor(), DesignTokens::quaternary());
    // At the lower bound the button is disabled, so the click changes nothing and the value cannot
    // fall below 0.
    QTest::mouseClick(stepper->minusButton(), Qt::LeftButton);
    EXPECT_EQ(stepper->value(), 0);
    QTest::mouseClick(stepper->plusButton(), Qt::LeftButton);
    EXPECT_EQ(stepper->value(), 1);
    // The unit was given as the plural "Tage"; the label turns it into the singular for 1.
    EXPECT_EQ(stepper->numberLabel()->text(), QStringLiteral("1 Tag"));

    // setValue does not clamp: 95 stays although the range ends at 90. Plus is off beyond the
    // bound, while minus steps down by one to 94 and does not jump to 90.
    stepper->setValue(95);
    EXPECT_FALSE(stepper->plusButton()->isEnabled());
    EXPECT_TRUE(stepper->minusButton()->isEnabled());
    QTest::mouseClick(stepper->minusButton(), Qt::LeftButton);
    EXPECT_EQ(stepper->value(), 94);
}

TEST(StepperTest, NumberTextAndFixedSizes)
{
    ModernStepper days(QStringLiteral("Zahlungsziel"), 14, 0, 365, QStringLiteral("Tage"));
    EXPECT_EQ(days.numberText(), QStringLiteral("14 Tage"));
    ModernStepper plain(QStringLiteral("Anzahl"), 14, 0, 365, QString());
    EXPECT_EQ(plain.numberText(), QStringLiteral("14 "));
    EXPECT_EQ(days.minusButton()->size(), QSize(36, 32));
    EXPECT_EQ(days.plusButton()->size(), QSize(36, 32));
    EXPECT_GE(days.numberLabel()->minimumWidth(), 60);
    EXPECT_EQ(days.controlGroup()->cornerRadius(), 8);
    EXPECT_EQ(days.minusButton()->accessibleName(), QStringLiteral("Verringern"));
    EXPECT_EQ(days.plusButton()->accessibleName(), QStringLiteral("Erhöhen"));
}

TEST(DayCountPickerTest, OffersChipsWithinTheRangeAndFollowsAChosenChip)
{
    // Of the four offers 60 lies above the maximum of 45 and is dropped, which leaves three chips.
    // The starting value 10 equals none of them, so none is selected.
    auto* picker = new DayCountPicker(QStringLiteral("Zahlungsziel"), 10, 1, 45, { 7, 14, 30, 60 });
    ControlWindow window(picker);
    ASSERT_EQ(picker->chips().size(), 3);
    EXPECT_EQ(picker->chips().at(0)->title(), QStringLiteral("7 Tage"));
    EXPECT_EQ(picker->chips().at(2)->title(), QStringLiteral("30 Tage"));
    for (QuickPickChip* chip : picker->chips())
        EXPECT_FALSE(chip->isSelected());
    QTest::mouseClick(picker->chips().at(2), Qt::LeftButton);
    EXPECT_EQ(picker->days(), 30);
    EXPECT_TRUE(picker->chips().at(2)->isSelected());
    EXPECT_FALSE(picker->chips().at(0)->isSelected());
    EXPECT_EQ(picker->stepper()->numberLabel()->text(), QStringLiteral("30 Tage"));
    // A chip is selected only while its number equals the value: one step from 30 to 31 clears it.
    QTest::mouseClick(picker->stepper()->plusButton(), Qt::LeftButton);
    EXPECT_EQ(picker->days(), 31);
    EXPECT_FALSE(picker->chips().at(2)->isSelected());
    // The chips flow 6 points apart.
    EXPECT_EQ(picker->chips().at(1)->x() - picker->chips().at(0)->geometry().right() - 1, 6);
}

TEST(QuickPickChipTest, HoverStrengthensTheFillOfAnUnselectedChipOnly)
{
    auto* chip = new QuickPickChip(QStringLiteral("7 Tage"), false);
    ControlWindow window(chip);
    // The fill's opacity is a share of the colour's own alpha: 0.06 of it at rest, 0.12 under the
    // pointer. The tolerance covers alpha stored in coarse steps.
    EXPECT_NEAR(chip->colors().fill.alphaF(), DesignTokens::secondary().alphaF() * 0.06, 0.005);
    // Sent straight to the chip, so the test does not depend on where the real pointer is.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(chip, &enter);
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return std::abs(chip->colors().fill.alphaF() - DesignTokens::secondary().alphaF() * 0.12) < 0.005; }));
    // The pointer has not left the chip. Colours are read without waiting, so selecting must
    // switch them at once, and the accent's 0.12 applies with no further hover strengthening.
    chip->setSelected(true);
    EXPECT_EQ(chip->colors().text, DesignTokens::accent());
    EXPECT_NEAR(chip->colors().fill.alphaF(), DesignTokens::accent().alphaF() * 0.12, 0.005);
    // A click does not toggle the selection; the picker decides it.
    QTest::mouseClick(chip, Qt::LeftButton);
    EXPECT_TRUE(chip->isChecked());
    EXPECT_EQ(chip->padding(), QSize(10, 4));
}
