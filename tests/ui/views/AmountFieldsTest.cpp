// The currency, discount and percent fields: live writes while typing, normalised text on Return
// or focus loss, limits, and the frame of the focused box.
#include "WidgetTestSupport.h"

#include "format/CurrencySymbol.h"
#include "tax/CurrencyStore.h"
#include "ui/views/AmountBox.h"
#include "ui/views/DiscountFieldRow.h"
#include "ui/views/ModernCurrencyField.h"
#include "ui/views/ModernTextField.h"
#include "ui/views/PercentFieldRow.h"
#include "ui/views/SegmentedPicker.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolButton.h"
#include "ui/views/UnitLabel.h"

#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

namespace {

// Replaces all of a focused line edit's text at once, as a paste does.
void typeOver(QLineEdit* edit, const QString& text)
{
    // The whole text is selected first so that what follows replaces it. Without this a field
    // showing 0,00 would take in the new characters beside the old ones.
    edit->selectAll();
    // Backspace removes the selection with a single key event, as a user empties a field. Any
    // other text goes in whole, so the field meets 1234,5 at once and none of its prefixes such as
    // 1 or 12.
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    else
        edit->insert(text);
}

} // namespace

// An amount that stands among text fields (a price under the unit chips, a payment above its date)
// has its caption set in their caption's size and colour; among other amounts it keeps the small one.
TEST(CurrencyFieldCaptionTest, AmongTextFieldsTheCaptionMatchesTheTextFieldsCaption)
{
    // Both amounts hold 18.75 and differ in the option, so a difference between their captions
    // comes from captionLikeTextFields. The fields are never shown; font and colour are read
    // straight from the labels.
    ModernCurrencyField amount(QStringLiteral("Einzelpreis (netto)"), 18.75, { .captionLikeTextFields = true });
    ModernCurrencyField amongAmounts(QStringLiteral("Netto"), 18.75, {});
    ModernTextField name(QStringLiteral("Bezeichnung"), QString(), QString());
    // Looks through the labels at any depth below the field and picks the caption by its exact
    // text, because a field may hold other styled labels too. No match gives null, which the
    // ASSERT_NE lines turn into a failure before the pointer is used.
    const auto caption = [](const QWidget& field, const QString& text) -> const StyledLabel* {
        for (const StyledLabel* label : field.findChildren<StyledLabel*>()) {
            if (label->text() == text)
                return label;
        }
        return nullptr;
    };
    const StyledLabel* amountCaption = caption(amount, QStringLiteral("Einzelpreis (netto)"));
    const StyledLabel* nameCaption = caption(name, QStringLiteral("Bezeichnung"));
    ASSERT_NE(amountCaption, nullptr);
    ASSERT_NE(nameCaption, nullptr);
    EXPECT_EQ(amountCaption->font(), nameCaption->font());
    EXPECT_EQ(amountCaption->color(), nameCaption->color());
    const StyledLabel* smallCaption = caption(amongAmounts, QStringLiteral("Netto"));
    ASSERT_NE(smallCaption, nullptr);
    // pointSizeF() is -1 for a font sized in pixels, so this comparison means something only while
    // both captions are sized in points.
    EXPECT_LT(smallCaption->font().pointSizeF(), nameCaption->font().pointSizeF());
}

// Gives each test a field inside a window of its own, since focus, leaving and visibility need
// one. The tests get at the field through the returned pointer and at the window through the
// shared member.
class CurrencyFieldTest : public ::testing::Test
{
protected:
    // The test never deletes the field; it is handed to the window. A second call in the same test
    // replaces that window, so treat the pointer from the earlier call as gone.
    ModernCurrencyField* makeField(std::optional<double> value, ModernCurrencyField::Options options = {})
    {
        auto* field = new ModernCurrencyField(QStringLiteral("Betrag"), value, options);
        window = std::make_unique<ControlWindow>(field);
        return field;
    }
    // Holds the window of the latest makeField() call until the test ends. leave() on it takes the
    // focus out of the field, which counts as finishing the entry.
    std::unique_ptr<ControlWindow> window;
};

// Text and amount part here: the box is empty while value() still answers 100. Code that saves the
// amount therefore has to ask isTextReadable() as well, as value() alone does not tell that the
// user removed it.
TEST_F(CurrencyFieldTest, ARequiredFieldEmptiedByTheUserKeepsItsAmountButStaysEmptyAndMarked)
{
    // With no options the field is a required one. Its placeholder is 0,00, where the optional
    // field in the next test has none.
    ModernCurrencyField* field = makeField(100);
    EXPECT_EQ(field->textValue(), QStringLiteral("100,00"));
    EXPECT_EQ(field->lineEdit()->placeholderText(), QStringLiteral("0,00"));
    ASSERT_TRUE(ControlWindow::focus(field->lineEdit()));
    typeOver(field->lineEdit(), QString());
    EXPECT_EQ(field->textValue(), QString());
    EXPECT_EQ(field->value(), 100.0);
    EXPECT_FALSE(field->isTextReadable());
    ASSERT_TRUE(window->leave());
    // Showing 100,00 again would offer an amount the user has just removed.
    EXPECT_EQ(field->textValue(), QString());
    EXPECT_FALSE(field->isTextReadable());
    EXPECT_EQ(field->value(), 100.0);
    // Entering a number ends the marked state at once, with no Return or focus loss needed.
    typeOver(field->lineEdit(), QStringLiteral("80"));
    EXPECT_TRUE(field->isTextReadable());
}

// The counterpart of the required field: an empty text is a valid answer here and means no amount,
// so 42 becomes nullopt and not 0.
TEST_F(CurrencyFieldTest, AnOptionalFieldLosesItsAmountAtOnceWhenCleared)
{
    ModernCurrencyField* field = makeField(42, { .isOptional = true });
    EXPECT_EQ(field->lineEdit()->placeholderText(), QString());
    // Records each write in order, so the test can tell a single write from a repeated one, which
    // value() could not show.
    std::vector<std::optional<double>> written;
    QObject::connect(field, &ModernCurrencyField::valueChanged, field,
        [&](std::optional<double> value) { written.push_back(value); });
    ASSERT_TRUE(ControlWindow::focus(field->lineEdit()));
    typeOver(field->lineEdit(), QString());
    EXPECT_EQ(field->value(), std::nullopt);
    ASSERT_TRUE(window->leave());
    EXPECT_EQ(field->textValue(), QString());
    // Clearing wrote the single entry. Leaving the already empty field must not report the same
    // nullopt again.
    EXPECT_EQ(written, (std::vector<std::optional<double>> { std::nullopt }));
}

// A Swiss company's fields write its numbers as its sums do, and read what its users type.
TEST_F(CurrencyFieldTest, ASwissCompanysFieldsWriteAndReadTheSwissForm)
{
    // The country is shared state outside the field. It is set before the field is made so that
    // its first text is already in Swiss form, and reset in the last line because the other tests
    // expect forms such as 1.234,50.
    CurrencyStore::setActiveCompanyCountry(QStringLiteral("CH"));
    ModernCurrencyField* field = makeField(1850.5);
    EXPECT_EQ(field->textValue(), QStringLiteral("1\u2019850.50"));
    ASSERT_TRUE(ControlWindow::focus(field->lineEdit()));
    // The user types the plain apostrophe of the keyboard, while the field writes U+2019. Both
    // count as grouping: 2'000.25 is read as 2000.25, and Return rewrites it with the typographic
    // sign.
    typeOver(field->lineEdit(), QStringLiteral("2'000.25"));
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(field->value(), 2000.25);
    EXPECT_EQ(field->textValue(), QStringLiteral("2\u2019000.25"));
    // The percent row follows the same country, with a point for the decimals, but does not pad
    // them: 8.1 stays 8.1 where an amount would show 8.10.
    auto* rate = new PercentFieldRow(QStringLiteral("Skonto"), 8.1);
    ControlWindow rateWindow(rate);
    EXPECT_EQ(rate->lineEdit()->text(), QStringLiteral("8.1"));
    CurrencyStore::setActiveCompanyCountry(std::nullopt);
}

TEST_F(CurrencyFieldTest, TypingWritesAtEachKeystrokeAndReturnNormalisesTheText)
{
    ModernCurrencyField* field = makeField(0);
    ASSERT_TRUE(ControlWindow::focus(field->lineEdit()));
    // keyClicks types at the cursor, so the initial 0,00 has to be selected for the first key to
    // replace it.
    field->lineEdit()->selectAll();
    // A comma with nothing after it must not make the text unreadable, or the amount would drop
    // out between two keystrokes. So 12, already reads as 12, and the 5 that follows makes it
    // 12.5.
    QTest::keyClicks(field->lineEdit(), QStringLiteral("12,"));
    EXPECT_EQ(field->value(), 12.0);
    QTest::keyClick(field->lineEdit(), Qt::Key_5);
    EXPECT_EQ(field->value(), 12.5);
    EXPECT_EQ(field->textValue(), QStringLiteral("12,5"));
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(field->textValue(), QStringLiteral("12,50"));
    EXPECT_EQ(field->value(), 12.5);
}

// Typed or pasted with or without grouping, the amount keeps the user's text while the field is being
// edited and shows German grouping once the field is left.
TEST_F(CurrencyFieldTest, AnAmountTypedWithOrWithoutGroupingShowsGroupedOnceTheFieldIsLeft)
{
    // A point can group or divide: in 1.234,50 it groups because a comma follows, while in 1234.50
    // it marks the decimals. A blank as grouping and a trailing € are accepted as well, and all
    // four spellings mean 1234.5.
    for (const QString& typed : { QStringLiteral("1234,5"), QStringLiteral("1.234,50"), QStringLiteral("1234.50"),
             QStringLiteral("1 234,50 €") }) {
        // A new field starts at 0 in each pass, so 1234.5 cannot be left over from the spelling
        // before.
        ModernCurrencyField* field = makeField(0);
        ASSERT_TRUE(ControlWindow::focus(field->lineEdit()));
        typeOver(field->lineEdit(), typed);
        EXPECT_EQ(field->value(), 1234.5) << qPrintable(typed);
        EXPECT_EQ(field->textValue(), typed) << "the typed form while editing";
        ASSERT_TRUE(window->leave());
        EXPECT_EQ(field->textValue(), QStringLiteral("1.234,50")) << qPrintable(typed);
        // Leaving rewrites the text, and that text is read again later. If the point in 1.234,50
        // were taken for a decimal mark, merely leaving the field would change the amount.
        EXPECT_EQ(field->value(), 1234.5) << "the grouped text reads back as the same amount";
        EXPECT_TRUE(field->isTextReadable());
    }
}

TEST_F(CurrencyFieldTest, UnreadableTextKeepsTheAmountAndStaysMarkedAfterReturn)
{
    ModernCurrencyField* field = makeField(7.5);
    std::vector<bool> reported;
    // The signal tells of changes of state, not of keystrokes, so the list shows how often the
    // field went from readable to unreadable and back.
    QObject::connect(field, &ModernCurrencyField::readabilityChanged, field, [&](bool readable) { reported.push_back(readable); });
    ASSERT_TRUE(ControlWindow::focus(field->lineEdit()));
    // A text that is no number and a number beyond the limit get different messages. 12x starts
    // with a readable 12 but is refused as a whole.
    const std::pair<QString, QString> cases[] = {
        { QStringLiteral("abc"), QStringLiteral("Bitte einen Betrag wie 1.234,56 eingeben") },
        { QStringLiteral("1.000.000.000"), QStringLiteral("Der Betrag ist zu groß: höchstens 999.999.999,99") },
        { QStringLiteral("12x"), QStringLiteral("Bitte einen Betrag wie 1.234,56 eingeben") },
    };
    // All three texts go into the same field one after the other, so 7.5 has to survive a whole
    // run of refusals.
    for (const auto& [typed, message] : cases) {
        typeOver(field->lineEdit(), typed);
        EXPECT_EQ(field->value(), 7.5) << typed.toStdString();
        QTest::keyClick(field->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(field->textValue(), typed);
        EXPECT_FALSE(field->isTextReadable()) << typed.toStdString();
        EXPECT_TRUE(field->hint()->isVisible());
        EXPECT_EQ(field->hint()->text(), message);
        EXPECT_TRUE(field->box()->isInvalid());
    }
    typeOver(field->lineEdit(), QStringLiteral("9"));
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(field->textValue(), QStringLiteral("9,00"));
    EXPECT_FALSE(field->hint()->isVisible());
    EXPECT_FALSE(field->box()->isInvalid());
    // abc reports false, the next two texts find the field already unreadable and report nothing,
    // and 9 reports true.
    EXPECT_EQ(reported, (std::vector<bool> { false, true }));
}

// Blanks are not the same as an empty text: emptied, a required field keeps its amount and is
// marked, but two spaces write 0 and Return shows 0,00.
TEST_F(CurrencyFieldTest, BlanksReadAsZero)
{
    ModernCurrencyField* field = makeField(5);
    ASSERT_TRUE(ControlWindow::focus(field->lineEdit()));
    typeOver(field->lineEdit(), QStringLiteral("  "));
    EXPECT_EQ(field->value(), 0.0);
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(field->textValue(), QStringLiteral("0,00"));
}

TEST_F(CurrencyFieldTest, ChangesFromOutsideShowAtOnceUnlessTheTypedTextAlreadyMeansThem)
{
    ModernCurrencyField* field = makeField(1);
    field->setValue(1234.5);
    EXPECT_EQ(field->textValue(), QStringLiteral("1.234,50"));
    ASSERT_TRUE(ControlWindow::focus(field->lineEdit()));
    typeOver(field->lineEdit(), QStringLiteral("12,5"));
    // The typed 12,5 already means 12.5, so the text stays. Turning it into 12,50 here would
    // change the text under the user's cursor each time the model hands back what was just typed.
    // 20 means something else and replaces the text even with the focus in the field.
    field->setValue(12.5);
    EXPECT_EQ(field->textValue(), QStringLiteral("12,5"));
    field->setValue(20);
    EXPECT_EQ(field->textValue(), QStringLiteral("20,00"));
}

TEST_F(CurrencyFieldTest, NegativeAmountsOnlyWhereAllowed)
{
    ModernCurrencyField* refusing = makeField(10);
    ASSERT_TRUE(ControlWindow::focus(refusing->lineEdit()));
    typeOver(refusing->lineEdit(), QStringLiteral("-5"));
    EXPECT_EQ(refusing->value(), 10.0);
    QTest::keyClick(refusing->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(refusing->textValue(), QStringLiteral("-5"));
    EXPECT_FALSE(refusing->isTextReadable());

    // This replaces the window of the first field, so refusing is not used from here on.
    ModernCurrencyField* allowing = makeField(10, { .allowsNegative = true });
    ASSERT_TRUE(ControlWindow::focus(allowing->lineEdit()));
    typeOver(allowing->lineEdit(), QStringLiteral("-5"));
    EXPECT_EQ(allowing->value(), -5.0);
}

TEST_F(CurrencyFieldTest, ShowsTheSymbolOfTheActiveCompanysCurrency)
{
    ModernCurrencyField* field = makeField(1);
    EXPECT_EQ(field->box()->unit()->text(), QStringLiteral("€"));
    // The field already on screen changes from € to CHF without being rebuilt. The provider is
    // shared by all fields, which is why the last line takes it out again.
    CurrencySymbol::setProvider([] { return QStringLiteral("CHF"); });
    EXPECT_EQ(field->box()->unit()->text(), QStringLiteral("CHF"));
    CurrencySymbol::setProvider({});
}

TEST_F(CurrencyFieldTest, TheBoxFrameFollowsItsFocus)
{
    ModernCurrencyField* field = makeField(1);
    // The focus is taken away first so that the thin frame is measured in a known state, whatever
    // showing the window did to the focus.
    ASSERT_TRUE(window->leave());
    EXPECT_EQ(field->box()->borderWidth(), 1.0);
    ASSERT_TRUE(ControlWindow::focus(field->lineEdit()));
    EXPECT_EQ(field->box()->borderWidth(), 1.5);
    // Read while the frame is at its thicker 1.5, so the inner margins are the ones that hold with
    // focus.
    const QMargins padding = field->box()->layout()->contentsMargins();
    EXPECT_EQ(padding, QMargins(10, 8, 10, 8));
}

TEST_F(CurrencyFieldTest, FocusesOnAppearWhenAsked)
{
    ModernCurrencyField* field = makeField(1, { .focusesOnAppear = true });
    // The focus may arrive only after the window has appeared, so the test waits up to two seconds
    // for it.
    EXPECT_TRUE(TestSupport::waitUntil([field] { return field->lineEdit()->hasFocus(); }, 2000));
}

class DiscountFieldRowTest : public ::testing::Test
{
protected:
    // No label and an empty label are different cases: nullopt gives a row whose description
    // cannot be edited, while an empty QString gives one that can be edited and shows Rabatt until
    // something is entered.
    DiscountFieldRow* makeRow(double value, bool percent, std::optional<QString> label = std::nullopt)
    {
        auto* row = new DiscountFieldRow(value, percent, std::move(label), true);
        window = std::make_unique<ControlWindow>(row, 500);
        return row;
    }
    std::unique_ptr<ControlWindow> window;
};

TEST_F(DiscountFieldRowTest, ZeroShowsAnEmptyBoxAndAPercentageOver100OrANegativeIsRefused)
{
    DiscountFieldRow* row = makeRow(0, true);
    EXPECT_EQ(row->textValue(), QString());
    EXPECT_EQ(row->lineEdit()->placeholderText(), QStringLiteral("0"));
    ASSERT_TRUE(ControlWindow::focus(row->lineEdit()));
    // The row starts at 0, and that is the number a refusal returns to, even for the 150 further
    // down that follows an accepted 12,5.
    typeOver(row->lineEdit(), QStringLiteral("-5"));
    EXPECT_EQ(row->value(), 0.0);
    EXPECT_FALSE(row->isTextReadable());
    typeOver(row->lineEdit(), QStringLiteral("12,5"));
    EXPECT_EQ(row->value(), 12.5);
    // Refused, the row holds the number it held before the user began to type.
    typeOver(row->lineEdit(), QStringLiteral("150"));
    EXPECT_EQ(row->value(), 0.0);
    EXPECT_EQ(row->hint()->text(), QStringLiteral("Der Prozentsatz darf höchstens 100 % betragen"));
    // As an amount, 150 is a discount like any other.
    row->picker()->segment(1)->click();
    // Changing the unit judges the row anew, so the refusal ends before anything else is typed.
    EXPECT_TRUE(row->isTextReadable());
    typeOver(row->lineEdit(), QStringLiteral("150"));
    EXPECT_EQ(row->value(), 150.0);
    typeOver(row->lineEdit(), QString());
    EXPECT_EQ(row->value(), 0.0);
}

TEST_F(DiscountFieldRowTest, SwitchingTheUnitKeepsTheNumber)
{
    DiscountFieldRow* row = makeRow(10, true);
    EXPECT_EQ(row->box()->unit()->text(), QStringLiteral("%"));
    row->picker()->segment(1)->click();
    EXPECT_FALSE(row->isPercentage());
    EXPECT_EQ(row->value(), 10.0);
    // Only the notation changes: 10 % becomes 10,00 €, with two decimals as for any amount. The
    // number is not converted.
    EXPECT_EQ(row->textValue(), QStringLiteral("10,00"));
    EXPECT_EQ(row->box()->unit()->text(), QStringLiteral("€"));
    EXPECT_EQ(row->picker()->width(), DiscountFieldRow::pickerWidth);
    EXPECT_EQ(row->box()->width(), DiscountFieldRow::boxWidth);
}

TEST_F(DiscountFieldRowTest, WithoutALabelBindingTheRowShowsRabattAndOffersNoEditing)
{
    DiscountFieldRow* row = makeRow(0, true);
    EXPECT_EQ(row->labelView()->text(), QStringLiteral("Rabatt"));
    // Without a label there is no editor at all, so callers have to check labelEditor() for null
    // before using it.
    EXPECT_EQ(row->labelEditor(), nullptr);
    QTest::mouseClick(row->labelView(), Qt::LeftButton);
    EXPECT_FALSE(row->isEditingLabel());
}

TEST_F(DiscountFieldRowTest, TheDescriptionIsCutTo30CharactersWhileTypingAndTrimmedOnReturn)
{
    DiscountFieldRow* row = makeRow(0, true, QString());
    EXPECT_EQ(row->labelView()->text(), QStringLiteral("Rabatt"));
    QTest::mouseClick(row->labelView(), Qt::LeftButton);
    ASSERT_TRUE(row->isEditingLabel());
    ASSERT_TRUE(TestSupport::waitUntil([row] { return row->labelEditor()->hasFocus(); }, 2000));
    QTest::keyClicks(row->labelEditor(), QStringLiteral("  Treuerabatt fuer Stammkunden ab 2024 und laenger"));
    // The cut counts the two leading blanks: 2 + 11 + 1 + 4 + 1 + 11 is 30, which ends just after
    // Stammkunden. Return then trims the blanks and leaves 28 characters.
    EXPECT_EQ(row->label()->size(), 30);
    QTest::keyClick(row->labelEditor(), Qt::Key_Return);
    EXPECT_FALSE(row->isEditingLabel());
    EXPECT_EQ(*row->label(), QStringLiteral("Treuerabatt fuer Stammkunden"));
    EXPECT_EQ(row->labelView()->text(), QStringLiteral("Treuerabatt fuer Stammkunden"));

    QTest::mouseClick(row->labelView(), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitUntil([row] { return row->labelEditor()->hasFocus(); }, 2000));
    row->labelEditor()->selectAll();
    QTest::keyClick(row->labelEditor(), Qt::Key_Backspace);
    ASSERT_TRUE(window->leave());
    EXPECT_FALSE(row->isEditingLabel());
    // An emptied description is still a present, empty label, so it can be edited again, and the
    // view falls back to Rabatt.
    EXPECT_EQ(*row->label(), QString());
    EXPECT_EQ(row->labelView()->text(), QStringLiteral("Rabatt"));
}

TEST_F(DiscountFieldRowTest, APastedLineBreakEndsTheEditing)
{
    DiscountFieldRow* row = makeRow(0, true, QStringLiteral("Skonto"));
    row->beginLabelEditing();
    // U+2028 is a line separator that can come in with pasted text. It is dropped and the parts
    // are joined with no blank between them, giving ErsteZeile.
    row->labelEditor()->setPlainText(QStringLiteral("Erste\u2028Zeile"));
    EXPECT_FALSE(row->isEditingLabel());
    EXPECT_EQ(*row->label(), QStringLiteral("ErsteZeile"));
}

TEST_F(DiscountFieldRowTest, TheRemoveButtonAsksOnce)
{
    DiscountFieldRow* row = makeRow(0, true);
    int removals = 0;
    // The row only asks. It stays in place after the click, as the next lines still use it, and
    // taking it away is up to the receiver.
    QObject::connect(row, &DiscountFieldRow::removeRequested, row, [&] { ++removals; });
    QTest::mouseClick(row->removeButton(), Qt::LeftButton);
    EXPECT_EQ(removals, 1);
    EXPECT_EQ(row->removeButton()->accessibleName(), QStringLiteral("Rabatt entfernen"));
}

struct PercentCase
{
    const char* typed;
    // For a refused text this is 2, the number the row starts with in the test below.
    double expected;
    // What the box shows after leaving it: the number in the row's notation, or a refused text as typed.
    const char* shownAfterLeaving;
};

class PercentFieldRowTest : public ::testing::TestWithParam<PercentCase>
{
};

TEST_P(PercentFieldRowTest, TakesZeroTo100AndKeepsWhatItRefuses)
{
    auto* row = new PercentFieldRow(QStringLiteral("Skonto"), 2);
    ControlWindow window(row);
    ASSERT_TRUE(ControlWindow::focus(row->lineEdit()));
    typeOver(row->lineEdit(), QString::fromUtf8(GetParam().typed));
    EXPECT_DOUBLE_EQ(row->value(), GetParam().expected);
    // While the focus is in the row the text stays as typed, whether it was accepted or refused.
    EXPECT_EQ(row->textValue(), QString::fromUtf8(GetParam().typed));
    ASSERT_TRUE(window.leave());
    EXPECT_EQ(row->textValue(), QString::fromUtf8(GetParam().shownAfterLeaving));
}

// 120 and -3 lie outside the range and 7,125 has a third decimal, so all three leave the 2 in
// place. 100 is still allowed, and an empty text means 0 but stays empty.
INSTANTIATE_TEST_SUITE_P(Typed, PercentFieldRowTest,
    ::testing::Values(PercentCase { "120", 2, "120" }, PercentCase { "-3", 2, "-3" },
        PercentCase { "7,125", 2, "7,125" }, PercentCase { "100", 100, "100" }, PercentCase { "7,5", 7.5, "7,5" },
        PercentCase { "", 0, "" }));
