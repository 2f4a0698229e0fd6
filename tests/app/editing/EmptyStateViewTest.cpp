// The empty-state placeholder.
#include "app/EmptyStateView.h"
#include "store/LocalizedStrings.h"
#include "ui/views/SymbolView.h"
#include "LayoutCheck.h"
#include "TestSupport.h"
#include "ui/AppFontScale.h"
#include "ui/views/AppSizedFontModifier.h"

#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QPushButton>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

// Builds empty-state views directly and checks them through their accessors, with no fixture. The
// first test varies the optional button title and action, the second switches the size class of a
// living view, and the third changes the shared font scale under one. Because that scale outlives
// the view, the test that changes it also has to put it back.
TEST(EmptyStateViewTest, TheButtonNeedsBothATitleAndAnAction)
{
    int pressed = 0;
    // The closure captures the counter by reference, so the counter is declared before the view
    // and outlives it.
    EmptyStateView both(QStringLiteral("doc.badge.plus"), QStringLiteral("Keine Rechnungen"),
        QStringLiteral("Erstellen Sie Ihre erste Rechnung."), QStringLiteral("Neue Rechnung"), [&] { ++pressed; });
    ASSERT_NE(both.actionButton(), nullptr);
    EXPECT_EQ(both.actionButton()->text(), QStringLiteral("Neue Rechnung"));
    both.actionButton()->click();
    EXPECT_EQ(pressed, 1);
    // The view's prominent action in the house's primary style, not the platform's button.
    both.resize(400, 300);
    both.show();
    LayoutCheck::settle(&both);
    EXPECT_THAT(LayoutCheck::problems(&both), testing::IsEmpty());

    EmptyStateView titleOnly(QStringLiteral("doc.badge.plus"), QStringLiteral("Keine Rechnungen"),
        QStringLiteral("Nichts da."), QStringLiteral("Neue Rechnung"));
    EXPECT_EQ(titleOnly.actionButton(), nullptr);
    // Searching the children as well shows that no button was built at all, not just that the
    // accessor returns null.
    EXPECT_TRUE(titleOnly.findChildren<QPushButton*>().isEmpty());
    EmptyStateView actionOnly(QStringLiteral("doc.badge.plus"), QStringLiteral("Keine Rechnungen"),
        QStringLiteral("Nichts da."), std::nullopt, [&] { ++pressed; });
    EXPECT_TRUE(actionOnly.findChildren<QPushButton*>().isEmpty());
}

TEST(EmptyStateViewTest, CompactPlacesGetTheSmallerSymbolAndPadding)
{
    EmptyStateView view(QStringLiteral("doc.badge.plus"), QStringLiteral("empty.untranslated.title"),
        QStringLiteral("empty.untranslated.message"));
    // With no translation to find, the lookup falls back to the key, so the label shows the raw
    // key.
    EXPECT_EQ(view.titleLabel()->text(), QStringLiteral("empty.untranslated.title"))
        << "a key without text shows itself";
    // Looked up without a text on purpose: not one of the program's missing texts.
    LocalizedStrings::forgetMissedKeys();
    EXPECT_EQ(view.layout()->spacing(), 20);
    struct Case
    {
        EmptyStateView::SizeClass sizeClass;
        double symbol;
        int padding;
    };
    // One view goes through the cases in turn, so margins and symbol must be updated in place: 24
    // and 40 first, then up to 40 and 56. Unknown expects the same values as Regular.
    for (const Case& c :
        { Case { EmptyStateView::SizeClass::Compact, 40, 24 }, Case { EmptyStateView::SizeClass::Regular, 56, 40 },
            Case { EmptyStateView::SizeClass::Unknown, 56, 40 } }) {
        view.setSizeClass(c.sizeClass);
        EXPECT_EQ(view.layout()->contentsMargins(), QMargins(c.padding, c.padding, c.padding, c.padding));
        // The expected size comes from the same font function, so the comparison holds at whatever
        // text scale is in force.
        EXPECT_DOUBLE_EQ(view.symbolView()->font().pointSizeF(),
            AppSizedFontModifier::font(c.symbol, TextStyle::Body).pointSizeF());
    }
}

TEST(EmptyStateViewTest, FontsFollowTheTextSize)
{
    EmptyStateView view(QStringLiteral("doc.badge.plus"), QStringLiteral("Keine Kunden"), QStringLiteral("Nichts da."));
    const double title = view.titleLabel()->font().pointSizeF();
    const double symbol = view.symbolView()->font().pointSizeF();
    EXPECT_EQ(view.titleLabel()->font().weight(), QFont::DemiBold);
    // The view already exists here, so its fonts must react to the change. A 20 point title, for
    // instance, would have to reach 26 within 0.01.
    AppFontScale::shared().setFactor(1.3);
    EXPECT_NEAR(view.titleLabel()->font().pointSizeF(), title * 1.3, 0.01);
    EXPECT_NEAR(view.symbolView()->font().pointSizeF(), symbol * 1.3, 0.01);
    // Going back to 1.0 checks the way down and leaves the shared factor neutral for tests that
    // run later in the process.
    AppFontScale::shared().setFactor(1.0);
    EXPECT_NEAR(view.titleLabel()->font().pointSizeF(), title, 0.01);
}
