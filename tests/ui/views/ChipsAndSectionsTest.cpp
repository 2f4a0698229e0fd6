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

    TestSupport::spin(500);
    QTest::mouseClick(second, Qt::LeftButton);
    const qint64 secondClick = clock.elapsed();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("{Betrag}"));
    EXPECT_FALSE(first->showsConfirmation());
    EXPECT_EQ(first->title(), QStringLiteral("{Nummer}"));
    EXPECT_TRUE(second->showsConfirmation());

    // The first chip's timer runs out and leaves the second's confirmation alone: it still shows
    // once the first timer is due, as long as the second's is not (a loaded machine may have slept
    // past both), and it ends no sooner than its own full time after the second click.
    TestSupport::spin(int(PlaceholderChipsView::confirmationMs + 100 - secondClick));
    if (clock.elapsed() - secondClick < PlaceholderChipsView::confirmationMs - 100) {
        EXPECT_TRUE(second->showsConfirmation());
    }
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !second->showsConfirmation(); }, 3000));
    EXPECT_GE(clock.elapsed() - secondClick, PlaceholderChipsView::confirmationMs - 50);
    EXPECT_FALSE(view->copiedToken().has_value());
}

TEST(PlaceholderChipsTest, ASecondClickOnTheSameChipDoesNotExtendTheConfirmation)
{
    auto* view = new PlaceholderChipsView(
        QStringLiteral("Platzhalter"), QStringLiteral("Hinweis"), { QStringLiteral("{Nummer}") });
    ControlWindow window(view);
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(view->chips().at(0), Qt::LeftButton);
    TestSupport::spin(700);
    QTest::mouseClick(view->chips().at(0), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !view->chips().at(0)->showsConfirmation(); }, 3000));
    EXPECT_LT(clock.elapsed(), PlaceholderChipsView::confirmationMs + 500);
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
