// Placeholder chips with their copy confirmation, field chips and optional field sections.
#include "WidgetTestSupport.h"
#include "ui/views/AddFieldChip.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/OptionalFieldSection.h"
#include "ui/views/PlaceholderChip.h"
#include "ui/views/PlaceholderChipsView.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolButton.h"
#include "ui/views/ToggleChip.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QLayout>
#include <QTest>
#include <QTimer>

#include <optional>

TEST(PlaceholderChipsTest, AClickCopiesTheTokenAndOnlyTheLatestChipConfirms)
{
    auto* view = new PlaceholderChipsView(QStringLiteral("Platzhalter"), QStringLiteral("Hinweis"),
        { QStringLiteral("{Nummer}"), QStringLiteral("{Betrag}") });
    ControlWindow window(view);
    PlaceholderChip* first = view->chips().at(0);
    PlaceholderChip* second = view->chips().at(1);
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(first, Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("{Nummer}"));
    EXPECT_TRUE(first->showsConfirmation());
    EXPECT_EQ(first->title(), QStringLiteral("Kopiert"));
    EXPECT_EQ(first->symbol(), QStringLiteral("checkmark"));

    // The second click and the look after the first chip's time come from timers started after the
    // first chip's own, so they run in due order however slow the machine is: the click 0.5 s after
    // the first, the look 0.1 s after the first chip's timer and well before the second chip's.
    qint64 secondClick = -1;
    std::optional<bool> secondConfirmsAfterFirstTime;
    QTimer::singleShot(500, view, [&] {
        QTest::mouseClick(second, Qt::LeftButton);
        secondClick = clock.elapsed();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("{Betrag}"));
        EXPECT_FALSE(first->showsConfirmation());
        EXPECT_EQ(first->title(), QStringLiteral("{Nummer}"));
        EXPECT_TRUE(second->showsConfirmation());
    });
    QTimer::singleShot(PlaceholderChipsView::confirmationMs + 100, view,
        [&] { secondConfirmsAfterFirstTime = second->showsConfirmation(); });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return secondConfirmsAfterFirstTime.has_value(); }, 10000));
    ASSERT_GE(secondClick, 0);

    // The first chip's timer runs out and leaves the second's confirmation alone; that one ends no
    // sooner than its own full time after the second click.
    EXPECT_TRUE(*secondConfirmsAfterFirstTime);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !second->showsConfirmation(); }, 3000));
    EXPECT_GE(clock.elapsed() - secondClick, PlaceholderChipsView::confirmationMs - 50);
    EXPECT_FALSE(view->copiedToken().has_value());
}

TEST(PlaceholderChipsTest, ASecondClickOnTheSameChipDoesNotExtendTheConfirmation)
{
    auto* view = new PlaceholderChipsView(
        QStringLiteral("Platzhalter"), QStringLiteral("Hinweis"), { QStringLiteral("{Nummer}") });
    ControlWindow window(view);
    PlaceholderChip* chip = view->chips().at(0);
    // The second click and the look after it come from timers started after the chip's own, so they
    // run in due order however slow the machine is: the second click 0.7 s after the first, the look
    // 0.3 s before the second click's own full time would be over.
    bool confirmingAtSecondClick = false;
    std::optional<bool> confirmingBeforeSecondWouldEnd;
    QTest::mouseClick(chip, Qt::LeftButton);
    QTimer::singleShot(700, view, [&] {
        confirmingAtSecondClick = chip->showsConfirmation();
        QTest::mouseClick(chip, Qt::LeftButton);
        QTimer::singleShot(PlaceholderChipsView::confirmationMs - 300, view,
            [&] { confirmingBeforeSecondWouldEnd = chip->showsConfirmation(); });
    });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return confirmingBeforeSecondWouldEnd.has_value(); }, 10000));
    EXPECT_TRUE(confirmingAtSecondClick);
    EXPECT_FALSE(*confirmingBeforeSecondWouldEnd) << "the first click's time ends it";
}

TEST(PlaceholderChipsTest, WithoutTokensTheTitleAndHintStillShow)
{
    auto* view = new PlaceholderChipsView(QStringLiteral("Platzhalter"), QStringLiteral("Ein langer Hinweis"), {});
    ControlWindow window(view);
    EXPECT_TRUE(view->chips().isEmpty());
    EXPECT_TRUE(view->title()->isVisible());
    EXPECT_TRUE(view->hint()->isVisible());
    EXPECT_TRUE(view->hint()->wordWrap());
    EXPECT_EQ(view->layout()->spacing(), 8);
}

TEST(FieldChipsTest, AToggleChipClickedTwiceReturnsToItsFirstState)
{
    auto* chip = new ToggleChip(QStringLiteral("Lieferdatum"), false);
    ControlWindow window(chip);
    EXPECT_EQ(chip->symbol(), QStringLiteral("plus"));
    QTest::mouseClick(chip, Qt::LeftButton);
    EXPECT_TRUE(chip->isOn());
    EXPECT_EQ(chip->symbol(), QStringLiteral("checkmark"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return chip->colors().text == DesignTokens::accent(); }));
    QTest::mouseClick(chip, Qt::LeftButton);
    EXPECT_FALSE(chip->isOn());
    EXPECT_EQ(chip->symbol(), QStringLiteral("plus"));
    EXPECT_EQ(chip->padding(), QSize(12, 6));
}

TEST(FieldChipsTest, AnAddFieldChipShowsAPlusAndItsTitleAsItStands)
{
    auto* chip = new AddFieldChip(QStringLiteral("Kein Schlüssel"));
    ControlWindow window(chip);
    int clicks = 0;
    QObject::connect(chip, &AddFieldChip::clicked, chip, [&] { ++clicks; });
    QTest::mouseClick(chip, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(chip->title(), QStringLiteral("Kein Schlüssel"));
    EXPECT_EQ(chip->symbol(), QStringLiteral("plus"));
}

TEST(OptionalFieldSectionTest, WithoutCaptionTheTitleStandsAloneAndRemoveAsks)
{
    auto* section = new OptionalFieldSection(QStringLiteral("Lieferdatum"), QString(), new QLineEdit);
    ControlWindow window(section);
    EXPECT_EQ(section->caption(), nullptr);
    EXPECT_EQ(section->layout()->contentsMargins(), QMargins(12, 12, 12, 12));
    EXPECT_EQ(section->layout()->spacing(), 10);
    int removals = 0;
    QObject::connect(section, &OptionalFieldSection::removeRequested, section, [&] { ++removals; });
    QTest::mouseClick(section->removeButton(), Qt::LeftButton);
    EXPECT_EQ(removals, 1);
    EXPECT_EQ(section->removeButton()->accessibleName(), QStringLiteral("Entfernen"));

    OptionalFieldSection withCaption(QStringLiteral("Titel"), QStringLiteral("Erklärung"), new QLineEdit);
    ASSERT_NE(withCaption.caption(), nullptr);
    EXPECT_TRUE(withCaption.caption()->wordWrap());
}
