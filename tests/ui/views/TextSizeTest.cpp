// Fonts declared through the two font modifiers and the text size at the window roots: a step of
// the text size reaches every open window at once.
#include "FontCheck.h"
#include "WidgetTestSupport.h"

#include "store/UserDefaults.h"
#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/AppSizedFontModifier.h"
#include "ui/views/AppTextSizeModifier.h"
#include "ui/views/StyledLabel.h"

#include <QLabel>
#include <QTemporaryDir>

namespace {

// Tests share one process-wide font scale, so `TearDown()` puts the factor back to 1.0; otherwise
// a test ending at 1.3 would enlarge the fonts of the next. `dir` is declared before `defaults`
// and so is destroyed after it, which keeps the directory in place as long as the settings object
// lives.
class TextSizeTest : public ::testing::Test
{
protected:
    void SetUp() override { defaults = std::make_unique<UserDefaults>(dir.filePath(QStringLiteral("defaults.ini"))); }
    void TearDown() override { AppFontScale::shared().setFactor(1.0); }
    // Takes the raw stored step, not a factor. The last test expects 1 to give 1.15, 2 to give 1.3
    // and -1 to give 1.0.
    void store(int raw) { defaults->setValue(QStringLiteral("appTextSize"), raw); }

    QTemporaryDir dir;
    std::unique_ptr<UserDefaults> defaults;
};

} // namespace

TEST_F(TextSizeTest, StylesKeepTheirWeightAndDigitsAtEverySize)
{
    QLabel headline, bold, light, caption, mono;
    // With no weight given, the style's own applies, DemiBold for a headline. An explicit weight,
    // as in the next two lines, replaces it and must survive each change of the factor.
    AppScaledFontModifier::apply(&headline, { TextStyle::Headline });
    AppScaledFontModifier::apply(&bold, { TextStyle::Headline, QFont::Bold });
    AppScaledFontModifier::apply(&light, { TextStyle::Headline, QFont::Light });
    AppScaledFontModifier::apply(&caption, { TextStyle::Caption, std::nullopt, true });
    AppScaledFontModifier::apply(&mono, { TextStyle::Caption, std::nullopt, false, true });
    const double headlineSize = ScaledFont::preferredPointSize(TextStyle::Headline);
    const double captionSize = ScaledFont::preferredPointSize(TextStyle::Caption);
    EXPECT_DOUBLE_EQ(headline.font().pointSizeF(), headlineSize) << "the standard size uses the style unchanged";

    AppFontScale::shared().setFactor(1.15);
    EXPECT_NEAR(headline.font().pointSizeF(), headlineSize * 1.15, 0.01);
    EXPECT_EQ(headline.font().weight(), QFont::DemiBold);
    EXPECT_EQ(bold.font().weight(), QFont::Bold);
    EXPECT_EQ(light.font().weight(), QFont::Light);
    AppFontScale::shared().setFactor(1.3);
    EXPECT_NEAR(caption.font().pointSizeF(), captionSize * 1.3, 0.01);
    EXPECT_TRUE(AppScaledFontModifier::declaredFont(&caption)->monospacedDigit);
    EXPECT_EQ(FontCheck::atAnotherAdvance(mono.font()), QString()) << "the monospaced style lines up";
    EXPECT_NEAR(mono.font().pointSizeF(), captionSize * 1.3, 0.01);
}

TEST_F(TextSizeTest, AFixedSizeGrowsWithTheSettingAndALaterDeclarationReplacesTheFirst)
{
    QLabel label;
    // The 11 is scaled relative to the Caption style, so the resulting base is compared with
    // `scaledMetric()` and not with 11 itself.
    AppSizedFontModifier::apply(&label, 11, TextStyle::Caption, QFont::Medium);
    const double base = label.font().pointSizeF();
    EXPECT_DOUBLE_EQ(base, ScaledFont::scaledMetric(11, TextStyle::Caption));
    EXPECT_EQ(label.font().weight(), QFont::Medium);
    // `declaredFont()` reports text styles only; a font declared by fixed size leaves it empty.
    EXPECT_FALSE(AppScaledFontModifier::declaredFont(&label).has_value());
    AppFontScale::shared().setFactor(1.3);
    EXPECT_NEAR(label.font().pointSizeF(), base * 1.3, 0.01);

    // A widget declares one font: the text style now wins at every change.
    AppScaledFontModifier::apply(&label, { TextStyle::Title });
    AppFontScale::shared().setFactor(1.15);
    // `preferredPointSize()` does not contain the factor, which is why it is multiplied by 1.15
    // here although that factor is already set.
    EXPECT_NEAR(label.font().pointSizeF(), ScaledFont::preferredPointSize(TextStyle::Title) * 1.15, 0.01);
    // The declaration lives in a named child object of the widget. A second one left behind would
    // keep the old font declaration attached beside the new one, so the later call must leave
    // exactly one.
    EXPECT_EQ(label.findChildren<QObject*>(QStringLiteral("_tallwick_fontDeclaration")).size(), 1);
}

TEST_F(TextSizeTest, AStepResizesTheTextOfEveryOpenWindowAtOnce)
{
    QWidget first, second;
    AppTextSizeModifier::apply(&first, *defaults);
    AppTextSizeModifier::apply(&second, *defaults);
    auto* declared = new StyledLabel(QStringLiteral("Rechnungen"), { TextStyle::Body }, Qt::black, &first);
    auto* plain = new QLabel(QStringLiteral("ohne eigene Schrift"), &second);
    first.show();
    second.show();
    const double body = ScaledFont::preferredPointSize(TextStyle::Body);
    EXPECT_FALSE(first.testAttribute(Qt::WA_SetFont)) << "no explicit default font at the standard size";

    // Only the stored setting is written. Both windows were bound to the same `defaults`, and the
    // shared factor and all fonts must follow without any further call.
    store(2);
    EXPECT_DOUBLE_EQ(AppFontScale::shared().factor(), 1.3);
    EXPECT_NEAR(declared->font().pointSizeF(), body * 1.3, 0.01);
    // This label declares nothing and gets its size by Qt's font inheritance from `second`, whose
    // own font is set to the body size times 1.3.
    EXPECT_NEAR(plain->font().pointSizeF(), body * 1.3, 0.01) << "undeclared text takes the root's default font";
    EXPECT_TRUE(second.testAttribute(Qt::WA_SetFont));

    store(1);
    EXPECT_NEAR(plain->font().pointSizeF(), body * 1.15, 0.01);
    store(-1);
    EXPECT_DOUBLE_EQ(AppFontScale::shared().factor(), 1.0);
    // Back at the standard size the root's explicit font must be gone, not just set to the same
    // size. Then the undeclared label inherits the application font again, as the last check
    // confirms.
    EXPECT_FALSE(second.testAttribute(Qt::WA_SetFont));
    EXPECT_NEAR(declared->font().pointSizeF(), body, 0.01);
    EXPECT_EQ(plain->font().pointSizeF(), QApplication::font().pointSizeF());
}
