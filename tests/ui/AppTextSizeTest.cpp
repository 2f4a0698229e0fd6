// The application text size: its cases, its stored setting and the menu steps.
#include "TestSupport.h"

#include "store/LocalizedStrings.h"
#include "store/UserDefaults.h"
#include "ui/AppFontScale.h"
#include "ui/AppTextSize.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Checks the text size setting from its table of cases to its effect on the app. The plain test
// compares each case with its raw value, factor and title; the fixture tests work on a defaults
// file in a temporary folder. There a stored value reaches the shared font scale through the
// connection made by followStoredSetting, while the menu steps read and write the same key. The
// font scale outlives a test, so TearDown sets its factor back to 1.0.
class AppTextSizeSettingTest : public ::testing::Test
{
protected:
    void SetUp() override { defaults = std::make_unique<UserDefaults>(dir.filePath(QStringLiteral("defaults.ini"))); }
    void TearDown() override { AppFontScale::shared().setFactor(1.0); }
    void store(const QVariant& value) { defaults->setValue(QStringLiteral("appTextSize"), value); }

    // Declared before defaults, so it is destroyed after it: the folder still exists while the
    // defaults object goes.
    QTemporaryDir dir;
    std::unique_ptr<UserDefaults> defaults;
};

} // namespace

TEST(AppTextSizeTest, CasesRawValuesFactorsAndTitles)
{
    struct Case
    {
        int raw;
        double scale;
        const char* key;
        const char* german;
    };
    const Case cases[] = { { 0, 1.0, "textSize.standard", "Schriftgröße: Standard" },
        { 1, 1.15, "textSize.larger", "Schriftgröße: Größer" }, { 2, 1.3, "textSize.large", "Schriftgröße: Groß" } };
    ASSERT_EQ(AppTextSize::allCases().size(), 3);
    for (const Case& c : cases) {
        const std::optional<AppTextSize> size = AppTextSize::fromRawValue(c.raw);
        ASSERT_TRUE(size);
        // The raw value doubles as the index, so allCases must stay in raw value order.
        EXPECT_EQ(AppTextSize::allCases()[c.raw], *size);
        EXPECT_EQ(size->rawValue(), c.raw);
        EXPECT_DOUBLE_EQ(size->scale(), c.scale);
        EXPECT_EQ(size->titleKey(), QString::fromLatin1(c.key));
        EXPECT_EQ(LocalizedStrings::text(size->titleKey(), QStringLiteral("de")), QString::fromUtf8(c.german));
    }
    for (int raw : { -1, 3, 7 }) {
        EXPECT_FALSE(AppTextSize::fromRawValue(raw)) << raw;
        EXPECT_DOUBLE_EQ(AppTextSize::factorForStoredValue(raw), 1.0) << raw;
    }
}

TEST_F(AppTextSizeSettingTest, TheSharedScaleFollowsTheStoredSettingAtOnce)
{
    store(1);
    // Following applies the value already stored: 1 gives 1.15 here without another write.
    const QMetaObject::Connection connection = AppTextSize::followStoredSetting(*defaults);
    EXPECT_DOUBLE_EQ(AppFontScale::shared().factor(), 1.15);
    store(2);
    EXPECT_DOUBLE_EQ(AppFontScale::shared().factor(), 1.3);
    store(7);
    EXPECT_DOUBLE_EQ(AppFontScale::shared().factor(), 1.0) << "an unknown value counts as standard";
    store(1);
    // A foreign key must not move the scale; taken for the text size, this 2 would give 1.3.
    defaults->setValue(QStringLiteral("andererSchluessel"), 2);
    EXPECT_DOUBLE_EQ(AppFontScale::shared().factor(), 1.15);
    QObject::disconnect(connection);
}

TEST_F(AppTextSizeSettingTest, MenuStepsStopAtTheEnds)
{
    EXPECT_EQ(AppTextSize::storedRawValue(*defaults), 0) << "nothing stored is standard";
    EXPECT_FALSE(AppTextSize::canDecrease(0));
    // At the lowest step nothing is written, so the key stays absent.
    AppTextSize::decrease(*defaults);
    EXPECT_FALSE(defaults->contains(QStringLiteral("appTextSize")));
    AppTextSize::increase(*defaults);
    AppTextSize::increase(*defaults);
    EXPECT_EQ(AppTextSize::storedRawValue(*defaults), 2);
    EXPECT_FALSE(AppTextSize::canIncrease(2));
    AppTextSize::increase(*defaults);
    EXPECT_EQ(AppTextSize::storedRawValue(*defaults), 2);
    EXPECT_TRUE(AppTextSize::canIncrease(1) && AppTextSize::canDecrease(1));
    AppTextSize::decrease(*defaults);
    EXPECT_EQ(AppTextSize::storedRawValue(*defaults), 1);
    // Text that is no number reads as 0.
    store(QStringLiteral("kaputt"));
    EXPECT_EQ(AppTextSize::storedRawValue(*defaults), 0);
}
