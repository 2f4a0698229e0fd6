// Text fields, text areas, dropdowns and menu fields: captions, placeholders, the dropdown's menu
// and the fixed margins of their boxes.
#include "LayoutCheck.h"
#include "MenuPicture.h"
#include "WidgetTestSupport.h"
#include "ui/views/ModernDropdown.h"
#include "ui/views/ModernMenuField.h"
#include "ui/views/ModernTextArea.h"
#include "ui/views/ModernTextField.h"
#include "ui/views/MenuPickerBox.h"
#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/RoundedBox.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <gmock/gmock.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>

TEST(TextFieldTest, AnEmptyLabelShowsTheBoxAloneAndKeystrokesAreTheValue)
{
    auto* field = new ModernTextField(QString(), QStringLiteral("Name"));
    ControlWindow window(field);
    // An empty label creates no caption widget at all, rather than an empty one, so the box starts
    // at the top edge with no gap above it.
    EXPECT_EQ(field->caption(), nullptr);
    EXPECT_EQ(field->box()->y(), 0);
    EXPECT_EQ(field->icon(), nullptr);
    EXPECT_EQ(field->lineEdit()->placeholderText(), QStringLiteral("Name"));
    // Each keystroke is recorded as the signal reports it. Typing a blank, "a" and "b" must give "
    // ", " a" and " ab", so the leading blank is neither trimmed nor held back.
    QStringList seen;
    QObject::connect(field, &ModernTextField::textChanged, field, [&](const QString& text) { seen.append(text); });
    ASSERT_TRUE(ControlWindow::focus(field->lineEdit()));
    QTest::keyClicks(field->lineEdit(), QStringLiteral(" ab"));
    EXPECT_EQ(seen, (QStringList { QStringLiteral(" "), QStringLiteral(" a"), QStringLiteral(" ab") }));
    EXPECT_EQ(field->text(), QStringLiteral(" ab"));
}

TEST(TextFieldTest, TheIconColumnAndMarginsKeepTheirSizeAtEveryTextSize)
{
    ModernTextField field(QStringLiteral("E-Mail"), QStringLiteral("name@example.com"), QStringLiteral("plus"));
    ASSERT_NE(field.caption(), nullptr);
    EXPECT_EQ(field.caption()->text(), QStringLiteral("E-Mail"));
    // Read before the factor changes, because the check below compares the enlarged font with this
    // standard size.
    const double bodySize = field.lineEdit()->font().pointSizeF();
    TextSizeFactor large(1.3);
    EXPECT_NEAR(field.lineEdit()->font().pointSizeF(), bodySize * 1.3, 0.01);
    // From here on the factor is 1.3, yet the numbers are the plain ones: the icon column stays 20
    // wide instead of growing to 26, and the margins, corner radius and spacing stay as they are
    // too.
    EXPECT_EQ(field.icon()->sizeHint().width(), 20);
    EXPECT_EQ(field.boxRow()->contentsMargins(), QMargins(12, 10, 12, 10));
    EXPECT_EQ(field.box()->cornerRadius(), 8);
    EXPECT_EQ(field.layout()->spacing(), 5);
}

TEST(TextAreaTest, ThePlaceholderShowsExactlyWhileTheTextIsEmpty)
{
    auto* area = new ModernTextArea(QStringLiteral("Notiz"), QStringLiteral("Text eingeben"));
    ControlWindow window(area);
    EXPECT_TRUE(area->showsPlaceholder());
    EXPECT_EQ(area->editor()->placeholderText(), QStringLiteral("Text eingeben"));
    ASSERT_TRUE(ControlWindow::focus(area->editor()));
    // `Qt::Key_A` without a modifier types a lower-case "a", which is the text expected below.
    QTest::keyClick(area->editor(), Qt::Key_A);
    EXPECT_FALSE(area->showsPlaceholder());
    EXPECT_EQ(area->text(), QStringLiteral("a"));
    // Deleting the only character makes the text empty again. The placeholder must come back then,
    // so it depends on the current text and not on whether the user has ever typed.
    QTest::keyClick(area->editor(), Qt::Key_Backspace);
    EXPECT_TRUE(area->showsPlaceholder());
    EXPECT_GE(area->editor()->minimumHeight(), 60);
}

namespace {

// Index 0 holds the code and index 1 the name. The two lambdas in `makeDropdown()` read these
// positions, so the order must stay the same in both places.
QVariant option(const QString& code, const QString& name)
{
    return QVariantList { code, name };
}

} // namespace

class DropdownTest : public ::testing::Test
{
protected:
    // Two options share the code HUR on purpose, so that the tests can tell a match of the whole
    // option from a match of the identity alone. The caller takes over the returned dropdown,
    // which has no parent yet.
    ModernDropdown* makeDropdown(const QVariant& selection)
    {
        // Options carry their code as identity and their name as text.
        return new ModernDropdown(
            QStringLiteral("Einheit"),
            { option(QStringLiteral("H87"), QStringLiteral("Stück")),
                option(QStringLiteral("HUR"), QStringLiteral("Stunde")),
                option(QStringLiteral("HUR"), QStringLiteral("Std.")) },
            selection, [](const QVariant& value) { return value.toList().value(1).toString(); },
            [](const QVariant& value) { return value.toList().value(0); });
    }
};

TEST_F(DropdownTest, TheMenuListsEveryOptionInOrderAndChecksTheSelectedIdentity)
{
    std::unique_ptr<ModernDropdown> dropdown(makeDropdown(option(QStringLiteral("HUR"), QStringLiteral("Stunde"))));
    EXPECT_EQ(dropdown->shownText(), QStringLiteral("Stunde"));
    QMenu menu;
    // `populateMenu()` fills a menu of the caller, so the entries can be checked and triggered
    // without opening a popup.
    dropdown->populateMenu(menu);
    const QList<QAction*> actions = menu.actions();
    // An assertion, because `at(2)` below needs three entries.
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions.at(0)->text(), QStringLiteral("Stück"));
    EXPECT_FALSE(actions.at(0)->isChecked());
    // One choice, one tick: the selected option, not the other option of the same identity.
    EXPECT_TRUE(actions.at(1)->isChecked());
    EXPECT_FALSE(actions.at(2)->isChecked());
    QVariant chosen;
    QObject::connect(dropdown.get(), &ModernDropdown::selectionChanged, dropdown.get(),
        [&](const QVariant& value) { chosen = value; });
    // Triggering the action stands for the user's click. The signal has to carry the whole option,
    // code and name, and the shown text has to follow from "Stunde" to "Stück".
    actions.at(0)->trigger();
    EXPECT_EQ(chosen, option(QStringLiteral("H87"), QStringLiteral("Stück")));
    EXPECT_EQ(dropdown->shownText(), QStringLiteral("Stück"));
}

TEST_F(DropdownTest, ASelectionOfAnOfferedIdentityButOtherTextTicksTheFirstOptionOfItOnly)
{
    // "Stunden" equals none of the offered options as a whole, but its code HUR fits the entries 1
    // and 2. The first of them gets the tick, so exactly entry 1 is checked.
    std::unique_ptr<ModernDropdown> dropdown(makeDropdown(option(QStringLiteral("HUR"), QStringLiteral("Stunden"))));
    QMenu menu;
    dropdown->populateMenu(menu);
    const QList<QAction*> actions = menu.actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_FALSE(actions.at(0)->isChecked());
    EXPECT_TRUE(actions.at(1)->isChecked());
    EXPECT_FALSE(actions.at(2)->isChecked());
}

TEST_F(DropdownTest, ItsOpenMenuTicksTheSelectedIdentityOnly)
{
    auto* dropdown = makeDropdown(option(QStringLiteral("HUR"), QStringLiteral("Stunde")));
    ControlWindow window(dropdown, 320);
    window.window.move(40, 40);
    // Unlike the tests that fill a menu of their own, this one goes through the real popup. The
    // menu is then found as a child of the dropdown and awaited until it is visible, since the
    // picture checks need it on screen.
    dropdown->openMenu();
    auto* menu = dropdown->findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(TestSupport::waitUntil([menu] { return menu->isVisible(); }));
    EXPECT_TRUE(MenuPicture::hasPickerLook(menu));
    EXPECT_THAT(MenuPicture::markFaults(menu), testing::IsEmpty());
    // The picture is written next to the test program for viewing. Saving is itself an
    // expectation, so a directory that cannot be written to fails the test.
    EXPECT_TRUE(MenuPicture::of(&window.window, { menu })
            .save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("dropdown-menu.png"))));
    menu->close();
}

TEST_F(DropdownTest, ASelectionOfNoOfferedIdentityIsShownButNotChecked)
{
    // KGM is not among the offered codes. The text is still taken from the selection itself, so a
    // value outside the list stays readable, while no entry may claim to be the chosen one.
    std::unique_ptr<ModernDropdown> dropdown(makeDropdown(option(QStringLiteral("KGM"), QStringLiteral("Kilogramm"))));
    EXPECT_EQ(dropdown->shownText(), QStringLiteral("Kilogramm"));
    QMenu menu;
    dropdown->populateMenu(menu);
    for (QAction* action : menu.actions())
        EXPECT_FALSE(action->isChecked());
    EXPECT_EQ(dropdown->boxRow()->contentsMargins(), QMargins(12, 8, 12, 8));
    EXPECT_EQ(dropdown->layout()->spacing(), 4);
}

// A salutation picker stands in one card with the name fields: its box is as high as theirs, at the
// standard and at a larger text size, whose picker is still one line lower than a text line.
TEST(MenuFieldTest, ItsBoxIsAsHighAsATextFieldsBesideIt)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    auto* picker = new MenuPickerBox;
    picker->addItems({ QStringLiteral("Frau"), QStringLiteral("Herr") });
    // The picker comes from the caller, so its font is declared here. A declared font follows the
    // text size, which the second measurement at 1.3 depends on.
    AppScaledFontModifier::apply(picker, { TextStyle::Body });
    auto* menu = new ModernMenuField(QStringLiteral("Anrede"), QStringLiteral("person.text.rectangle"), picker);
    auto* text = new ModernTextField(QStringLiteral("Vorname"), QStringLiteral("z. B. Julia"));
    layout->addWidget(menu);
    layout->addWidget(text);
    ControlWindow window(row, 600);
    // Measures both boxes after fitting the window to its current size hint and letting the layout
    // settle. It runs once per text size, because larger fonts change the hint and heights read
    // without settling could still be the old ones.
    const auto heights = [&] {
        window.window.resize(600, window.window.sizeHint().height());
        LayoutCheck::settle(&window.window);
        return std::pair(menu->box()->height(), text->box()->height());
    };
    const auto [menuHeight, textHeight] = heights();
    EXPECT_EQ(menuHeight, textHeight);
    TextSizeFactor large(1.3);
    const auto [largeMenuHeight, largeTextHeight] = heights();
    // Shows that the larger text size has reached the fields. Without this check the equality
    // below could hold merely because nothing had changed since the first measurement.
    EXPECT_GT(largeTextHeight, textHeight);
    EXPECT_EQ(largeMenuHeight, largeTextHeight);
}

TEST(MenuFieldTest, WrapsTheCallersPickerWithItsIconAndCaption)
{
    auto* combo = new QComboBox;
    combo->addItems({ QStringLiteral("A"), QStringLiteral("B") });
    ModernMenuField field(QString(), QStringLiteral("doc.on.doc"), combo);
    EXPECT_EQ(field.content(), combo);
    // The combo box is created without a parent and handed over. The field places it inside its
    // box, which from then on owns it as its Qt parent.
    EXPECT_EQ(combo->parentWidget(), field.box());
    EXPECT_EQ(field.caption(), nullptr);
    EXPECT_EQ(field.icon()->sizeHint().width(), 20);
    // The vertical margin is 6 here, against 10 for the text field and 8 for the dropdown. The
    // test above still demands boxes of equal height, so changing one of these margins has to be
    // checked against it.
    EXPECT_EQ(field.boxRow()->contentsMargins(), QMargins(12, 6, 12, 6));
}
