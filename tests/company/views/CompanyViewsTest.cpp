// The small company views offscreen: the monogram, the context line, the mismatch notice, the
// other-companies banner and the switch question of a screen.
#include "CompanyTestSupport.h"

#include "company/ActiveCompany.h"
#include "company/CompanySwitch.h"
#include "company/views/CompanyContextLine.h"
#include "company/views/CompanyMismatchNotice.h"
#include "company/views/CompanyMonogram.h"
#include "company/views/CompanySwitchPrompt.h"
#include "company/views/OtherCompaniesBanner.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/UserDefaults.h"
#include "ui/AppFontScale.h"
#include "ui/views/StyledLabel.h"

#include <QAbstractButton>
#include <QMessageBox>

using namespace CompanyTestSupport;

namespace {

// The name stays "Korn" and only the initials vary. An empty monogram is allowed too:
// inkOfInitials uses it to draw the bare square.
CompanyEntry entry(const QString& monogram)
{
    CompanyEntry result;
    result.name = QStringLiteral("Korn");
    result.monogram = monogram;
    return result;
}

// Finds a button by its visible text in the current language, so the key has to be the one the
// prompt labelled the button with. Gives nullptr when no button of the box carries that text.
QAbstractButton* alertButtonTitled(QMessageBox* box, const char* key)
{
    for (QAbstractButton* button : box->buttons()) {
        if (button->text() == LocalizedStrings::text(QString::fromLatin1(key)))
            return button;
    }
    return nullptr;
}

} // namespace

class CompanyViewsTest : public StoreTest
{
protected:
    void TearDown() override
    {
        // The probe is set through a static function and outlives the test that set it. Replacing
        // it with an empty one keeps a probe that answers true from reaching the next test.
        CompanySwitch::setUnsavedInputProbe({});
        StoreTest::TearDown();
    }
};

TEST(CompanyMonogramTest, SizesFollowTheEdgeAndTheNumberOfInitials)
{
    // The font scale is shared by all tests of the process, so the expected sizes hold only after
    // it is set to 1.0 here. It is set back at the end for the same reason.
    AppFontScale::shared().setFactor(1.0);
    CompanyMonogram one(entry(QStringLiteral("K")), 28);
    // One initial takes half of the edge: 28 × 0.5 = 14. The corner radius is 28 × 0.28 = 7.84.
    EXPECT_DOUBLE_EQ(one.font().pointSizeF(), 14);
    EXPECT_DOUBLE_EQ(one.cornerRadius(), 7.84);
    EXPECT_EQ(one.size(), QSize(28, 28));
    EXPECT_EQ(one.font().weight(), QFont::DemiBold);
    CompanyMonogram two(entry(QStringLiteral("KM")), 28);
    // Two initials get a smaller share of the edge: 28 × 0.4 = 11.2.
    EXPECT_DOUBLE_EQ(two.font().pointSizeF(), 11.2);
    // Going from one letter to two on an existing badge has to recompute its font, here from 14 to
    // 11.2.
    one.setEntry(entry(QStringLiteral("AB")));
    EXPECT_DOUBLE_EQ(one.font().pointSizeF(), 11.2);
    // The larger text size scales the initials with every other text.
    AppFontScale::shared().setFactor(1.3);
    // This badge was built at factor 1.0 and is not touched again, so reaching 14.56 shows that
    // existing badges follow a change of the scale.
    EXPECT_NEAR(two.font().pointSizeF(), 11.2 * 1.3, 0.01);
    AppFontScale::shared().setFactor(1.0);
    // Only the name beside it is read out.
    EXPECT_TRUE(one.accessibleName().isEmpty());
    QImage drawn(28, 28, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    // DrawChildren without DrawWindowBackground leaves out the widget's own background, which
    // would otherwise fill the corners and hide the rounding.
    one.render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
    // The point (14, 2) lies in the middle of the top edge, where the square is opaque. The point
    // (0, 0) lies outside the corner's curve of radius 7.84 and has to stay transparent.
    EXPECT_EQ(drawn.pixelColor(14, 2).alpha(), 255);
    EXPECT_EQ(drawn.pixelColor(0, 0).alpha(), 0);
}

namespace {

// The pixels where the drawn initials differ from the bare square.
QRect inkOfInitials(const QString& monogram, double edge)
{
    // Both images come from the same edge and scale, so the letters are the only thing that can
    // make their pixels differ.
    const auto draw = [edge](const QString& text) {
        CompanyMonogram badge(entry(text), edge);
        QImage image(badge.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        badge.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    const QImage bare = draw(QString());
    const QImage drawn = draw(monogram);
    // Starts as a null rectangle and grows to the bounding box of all differing pixels. It stays
    // empty when no letter was drawn, which the caller checks before it measures anything.
    QRect ink;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            if (drawn.pixel(x, y) != bare.pixel(x, y))
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

} // namespace

TEST(CompanyMonogramTest, InitialsStayInsideTheirSquareAtEveryTextSize)
{
    // Wide pairs and a single letter, at every edge the badge is shown in.
    const QString monograms[] = { QStringLiteral("GW"), QStringLiteral("AG"), QStringLiteral("WM"), QStringLiteral("M") };
    const double edges[] = { 20, 28, 36, 48 };
    for (const double factor : { 1.0, 1.15, 1.3 }) {
        // Has to be set before inkOfInitials builds its badges, as they are created anew for each
        // combination.
        AppFontScale::shared().setFactor(factor);
        for (const QString& monogram : monograms) {
            for (const double edge : edges) {
                SCOPED_TRACE(QStringLiteral("%1 at %2, factor %3").arg(monogram).arg(edge).arg(factor).toStdString());
                const QRect ink = inkOfInitials(monogram, edge);
                ASSERT_FALSE(ink.isEmpty());
                // Leaves a border of one pixel free on every side: for an edge of 20 the ink may
                // cover the pixels 1 to 18.
                const QRect inside = QRect(0, 0, int(edge), int(edge)).adjusted(1, 1, -1, -1);
                EXPECT_TRUE(inside.contains(ink)) << ink.x() << "," << ink.y() << " " << ink.width() << "×" << ink.height();
                // Still legible: the letters fill a good part of the square's width.
                EXPECT_GE(ink.width(), edge * (monogram.size() == 1 ? 0.2 : 0.45));
            }
        }
    }
    AppFontScale::shared().setFactor(1.0);
    // Letters that fit are drawn at the size the design gives them.
    CompanyMonogram standard(entry(QStringLiteral("K")), 28);
    // Asks for the font used in drawing, not the one from font(): at factor 1.0 a single K in a
    // square of 28 keeps the full 14.
    EXPECT_DOUBLE_EQ(standard.drawnFont().pointSizeF(), 14);
}

TEST_F(CompanyViewsTest, ContextLineNeedsTwoActiveCompaniesAndAKnownScope)
{
    insertMainProfile(view(), QStringLiteral("Korn"));
    AdditionalCompany* archived = insertCompany(view(), QStringLiteral("Alt GmbH"));
    archived->setArchivedAt(Date::now());
    ASSERT_SAVED(view());
    ActiveCompany active(defaults());
    // The archiving is saved before this refresh, so the line below is created when only "Korn"
    // counts as active.
    active.refresh(view());
    CompanyContextLine line(active, CompanyScope::additional(archived->id()));
    // One active company and an archived one: no line, also for the archived company's record.
    EXPECT_FALSE(line.isShown());

    AdditionalCompany* second = insertCompany(view(), QStringLiteral("Mehl & Co"));
    ASSERT_SAVED(view());
    // The line was built before the second company existed. This refresh alone has to make it
    // appear, without a new scope being set.
    active.refresh(view());
    EXPECT_TRUE(line.isShown());
    // The line names the company of its scope, not the active one, and an archived company still
    // has its name shown once two others are active.
    EXPECT_EQ(line.text(), LocalizedStrings::format(QStringLiteral("company.context %@"), { QStringLiteral("Alt GmbH") }));
    ASSERT_NE(line.monogram(), nullptr);
    EXPECT_EQ(line.monogram()->edge(), 20);

    // Without a scope it names the company of its surroundings: the active one, or the one set.
    CompanyContextLine environment(active);
    EXPECT_TRUE(environment.text().contains(QStringLiteral("Korn")));
    // A line without a scope of its own follows the surroundings, so its text changes from the
    // active company "Korn" to the one set here.
    environment.setEnvironmentScope(CompanyScope::additional(second->id()));
    EXPECT_TRUE(environment.text().contains(QStringLiteral("Mehl & Co")));

    // A random id belongs to no stored company, so the line stays hidden although two companies
    // are active.
    CompanyContextLine unknown(active, CompanyScope::additional(QUuid::createUuid()));
    EXPECT_FALSE(unknown.isShown());
    EXPECT_TRUE(unknown.isHidden());
}

TEST(CompanyMismatchNoticeTest, ShowsOnlyForAClientOfAnotherCompany)
{
    const CompanyScope main = CompanyScope::main();
    // Created once and reused, since every call of createUuid() gives another id and two such
    // scopes would not be equal.
    const CompanyScope other = CompanyScope::additional(QUuid::createUuid());
    EXPECT_FALSE(CompanyMismatchNotice(main, main).isShown());
    // Without a second scope there is nothing to compare, which does not count as a mismatch.
    EXPECT_FALSE(CompanyMismatchNotice(other, std::nullopt).isShown());
    EXPECT_FALSE(CompanyMismatchNotice(other, other).isShown());
    CompanyMismatchNotice notice(other, main);
    EXPECT_TRUE(notice.isShown());
    EXPECT_EQ(notice.label()->text(), LocalizedStrings::text(QStringLiteral("company.mismatch.client")));
    // Equal scopes set later have to hide a notice that was already showing.
    notice.setScopes(main, main);
    EXPECT_TRUE(notice.isHidden());
}

TEST_F(CompanyViewsTest, OtherCompaniesBannerLooksAgainButStaysHidden)
{
    OtherCompaniesBanner banner(view());
    banner.show();
    // Only a lower bound is known for the first count, so the later check compares with this
    // reading instead of a fixed number.
    const int shown = banner.evaluationCount();
    EXPECT_GE(shown, 1);
    insertCompany(view(), QStringLiteral("Mehl GmbH"));
    view().processPendingChanges();
    EXPECT_GT(banner.evaluationCount(), shown);
    EXPECT_FALSE(banner.isShown());
    // A height of 0 keeps the hidden banner from claiming room in a layout.
    EXPECT_EQ(banner.sizeHint().height(), 0);
}

TEST_F(CompanyViewsTest, SwitchFromAScreenAsksWhileInputIsUnsaved)
{
    insertMainProfile(view(), QStringLiteral("Korn"));
    AdditionalCompany* second = insertCompany(view(), QStringLiteral("Mehl GmbH"));
    ASSERT_SAVED(view());
    ActiveCompany active(defaults());
    active.refresh(view());
    const CompanyScope target = CompanyScope::additional(second->id());
    // Reports unsaved input for the whole test, so both requests for the other company have to
    // ask.
    CompanySwitch::setUnsavedInputProbe([] { return true; });
    QWidget screen;
    screen.show();
    auto* prompt = new CompanySwitchPrompt(&screen, view(), active);

    // The main company is already active, so there is nothing to ask even though the probe reports
    // unsaved input.
    EXPECT_EQ(prompt->requestSwitch(CompanyScope::main()), CompanySwitch::Outcome::unchanged);
    EXPECT_EQ(prompt->alert(), nullptr);

    ASSERT_EQ(prompt->requestSwitch(target), CompanySwitch::Outcome::needsConfirmation);
    ASSERT_NE(prompt->alert(), nullptr);
    EXPECT_EQ(prompt->alert()->text(), LocalizedStrings::text(QStringLiteral("unsavedChanges.title")));
    alertButtonTitled(prompt->alert(), "unsavedChanges.keepEditing")->click();
    // The alert may go away only once events are processed, so the test waits for it before it
    // reads the state.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return prompt->alert() == nullptr; }));
    EXPECT_EQ(prompt->pending(), std::nullopt);
    EXPECT_EQ(active.scope(), CompanyScope::main());
    // Keeping the input drops the pending switch and writes no choice to the defaults.
    EXPECT_FALSE(defaults().contains(QString::fromLatin1(ActiveCompany::storedChoiceKey)));

    // A declined switch must not block the next one: the same target asks again with an alert.
    ASSERT_EQ(prompt->requestSwitch(target), CompanySwitch::Outcome::needsConfirmation);
    alertButtonTitled(prompt->alert(), "unsavedChanges.discard")->click();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return active.scope() == target; }));
    EXPECT_EQ(prompt->pending(), std::nullopt);
}
