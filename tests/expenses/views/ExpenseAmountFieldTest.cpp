// The expense amount field offscreen: its texts and symbol, what typing reports, focus and Return, the
// warning frame, and the three fields of a VAT line typing into the form.
#include "../../ui/views/WidgetTestSupport.h"

#include "expenses/ExpenseFormModel.h"
#include "expenses/views/ExpenseAmountField.h"
#include "expenses/views/ExpenseVATLineFields.h"

#include "tax/CurrencyStore.h"
#include "ui/views/TypedInputCheck.h"
#include "ui/views/AmountBox.h"
#include "ui/views/DesignTokens.h"

#include <QTest>

namespace {

// Runs a test for a Swiss company and returns to the German one afterwards.
class SwissCompany
{
public:
    // The active country is process-wide state, so this object has to exist before the field is
    // built: the field takes its notation and its fallback currency from the active company.
    SwissCompany() { CurrencyStore::setActiveCompanyCountry(QStringLiteral("CH")); }
    // Runs even when an ASSERT leaves the test early. It sets DE as a fixed value rather than the
    // country found before, so the tests around it must expect the German company.
    ~SwissCompany() { CurrencyStore::setActiveCompanyCountry(QStringLiteral("DE")); }
};

// Grabbing renders the widget into a pixmap, so nothing has to be visible on a screen. Saving
// fails when the target folder is missing, and the file suffix picks the format; a failure is
// reported but the test goes on.
void savePicture(QWidget* widget, const char* name)
{
    const QString path = QStringLiteral(TALLWICK_PNG_DIR "/") + QLatin1String(name);
    EXPECT_TRUE(widget->grab().save(path)) << path.toStdString();
}

TEST(ExpenseAmountFieldRules, DisplayTextGroupsThousandsInTheCompanysForm)
{
    EXPECT_EQ(ExpenseAmountField::displayText(1234.5, false), QStringLiteral("1.234,50"));
    // Three decimals are rounded to two, .891 to ,89, and the grouping repeats after every third
    // digit.
    EXPECT_EQ(ExpenseAmountField::displayText(1234567.891, false), QStringLiteral("1.234.567,89"));
    // The sign and the leading zero stay. Display accepts a negative value although typing refuses
    // one.
    EXPECT_EQ(ExpenseAmountField::displayText(-0.5, false), QStringLiteral("-0,50"));
    EXPECT_EQ(ExpenseAmountField::displayText(1234.5, true), QStringLiteral("1’234.50"));
}

TEST(ExpenseAmountFieldRules, CurrencySymbols)
{
    struct Case
    {
        const char* code;
        bool swiss;
        const char* symbol;
    };
    // Case and surrounding blanks do not matter, as " eur" and "usd " show. A known code ignores
    // the company, so GBP gives £ for a Swiss one too; an empty code takes the company's own
    // currency, € or CHF depending on the flag.
    for (const Case c : { Case { "EUR", false, "€" }, Case { " eur", true, "€" }, Case { "CHF", false, "CHF" },
             Case { "", false, "€" }, Case { "", true, "CHF" }, Case { "EURO", false, "€" },
             Case { "usd ", false, "$" }, Case { "GBP", true, "£" } }) {
        EXPECT_EQ(ExpenseAmountField::currencySymbol(QString::fromUtf8(c.code), c.swiss), QString::fromUtf8(c.symbol))
            << c.code << c.swiss;
    }
}

TEST(ExpenseAmountFieldRules, TypedAmounts)
{
    struct Case
    {
        const char* text;
        // The amount the field holds before the typing. Text that amounts to the same value
        // reports nothing.
        double value;
        bool reportsTypedZero;
        // What the owner is told; nullopt means that the callback would not run at all.
        std::optional<double> reported;
    };
    // 12,340 passes because its third decimal is a zero and changes nothing. 0 and 0,00 differ
    // with the flag set: 0,00 is exactly how the field itself writes a zero, so it does not count
    // as typed, while a bare 0 does. Text without a readable amount reports nothing, whatever
    // value the field holds.
    const std::vector<Case> cases {
        // A third decimal is refused rather than rounded.
        { "12,345", 0, false, std::nullopt },
        { "12,344", 12.34, false, std::nullopt },
        { "12,340", 0, false, 12.34 },
        { "12,35", 12.34, false, 12.35 },
        { "0", 0, true, 0.0 },
        { "0,00", 0, true, std::nullopt },
        { "0", 0, false, std::nullopt },
        { "€", 0, true, std::nullopt },
        { "abc", 5, true, std::nullopt },
        { "", 5, true, std::nullopt },
        { "1.234,50", 0, false, 1234.5 },
        // A credit note is a kind of document, not a sign: a negative amount is refused.
        { "-3", 0, false, std::nullopt },
        { "12,5,3", 0, false, std::nullopt },
        { "99999999999", 0, false, std::nullopt },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            ExpenseAmountField::typedAmount(QString::fromUtf8(c.text), c.value, c.reportsTypedZero, false), c.reported)
            << c.text;
    }
    // The Swiss zero is written with a point.
    EXPECT_EQ(ExpenseAmountField::typedAmount(QStringLiteral("0.00"), 0, true, true), std::nullopt);
    // For a Swiss company 0,00 is not the field's own way of writing zero, so it counts as typed
    // input and reports 0.
    EXPECT_EQ(ExpenseAmountField::typedAmount(QStringLiteral("0,00"), 0, true, true), 0.0);
}

// Holds one field in a window and plays its owner: every reported amount is recorded and, while
// ownerTakes is set, handed straight back through setValue as a form would do.
class AmountFieldTest : public ::testing::Test
{
protected:
    ExpenseAmountField* makeField(double value, ExpenseAmountField::Options options = { QStringLiteral("Brutto") })
    {
        // The callback reaches the field through current, which is assigned only after the
        // constructor has returned. It therefore relies on reports coming from typing and not from
        // construction.
        auto* field = new ExpenseAmountField(value, QStringLiteral("EUR"), options, [this](double amount) {
            reported.push_back(amount);
            if (ownerTakes)
                current->setValue(amount);
        });
        current = field;
        // A second makeField in the same test destroys the earlier window here, once the new one
        // is built. Do not keep using a field pointer from the earlier call.
        window = std::make_unique<ControlWindow>(field);
        // The window hands its first field the focus; the tests start from a field without it.
        EXPECT_TRUE(window->leave());
        return field;
    }
    std::vector<double> reported;
    // When false, amounts are recorded but the field keeps its old value, so each further key is
    // still compared with that old value.
    bool ownerTakes = true;
    ExpenseAmountField* current = nullptr;
    // Declared last and so destroyed first: the window goes while the vector written by the
    // callback still exists.
    std::unique_ptr<ControlWindow> window;
};

TEST_F(AmountFieldTest, FocusEmptiesTheFieldTypingReportsAndLeavingShowsTheValue)
{
    ExpenseAmountField* field = makeField(1234.5);
    EXPECT_EQ(field->text(), QStringLiteral("1.234,50"));
    EXPECT_EQ(field->symbolText(), QStringLiteral("€"));
    EXPECT_EQ(field->captionText(), QStringLiteral("Brutto"));
    ASSERT_TRUE(ControlWindow::focus(field->lineEdit()));
    // On focus the amount moves from the text to the placeholder, so the user types into an empty
    // box and still sees the old value.
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(field->placeholder(), QStringLiteral("1.234,50"));
    QTest::keyClicks(field->lineEdit(), QStringLiteral("99"));
    // Each key reports on its own. The owner hands 9 back after the first key, yet the text is not
    // rewritten as 9,00 in the middle of typing.
    EXPECT_EQ(reported, (std::vector<double> { 9, 99 }));
    EXPECT_EQ(field->text(), QStringLiteral("99"));
    ASSERT_TRUE(window->leave());
    EXPECT_EQ(field->text(), QStringLiteral("99,00"));
}

TEST_F(AmountFieldTest, LettersReportNothingAndStayMarkedAfterReturn)
{
    ExpenseAmountField* field = makeField(12.34);
    // The value stays 12.34 throughout, which the list of reports at the end depends on.
    ownerTakes = false;
    ASSERT_TRUE(ControlWindow::focus(field->lineEdit()));
    QTest::keyClicks(field->lineEdit(), QStringLiteral("ab"));
    QTest::keyClicks(field->lineEdit(), QStringLiteral(""));
    EXPECT_TRUE(reported.empty());
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    // Showing 12,34 again would offer an amount the user did not type.
    EXPECT_EQ(field->text(), QStringLiteral("ab"));
    EXPECT_TRUE(field->box()->isInvalid());
    EXPECT_EQ(TypedInputCheck::markedMessage(field->lineEdit()), QStringLiteral("Bitte einen Betrag wie 1.234,56 eingeben"));
    // A programmatic clear is not a user edit in Qt: QLineEdit emits textChanged for it but not
    // textEdited. It adds no entry to the reports either.
    field->lineEdit()->clear();
    QTest::keyClicks(field->lineEdit(), QStringLiteral("12,344"));
    // 1, 12, 12, 12,3 and 12,34 differ or round to the value; 12,344 rounds to it.
    EXPECT_EQ(reported, (std::vector<double> { 1, 12, 12, 12.3 }));
}

// A box the user typed into and then emptied stays empty and asks for an amount: it neither takes
// back its last amount on leaving nor when the form hands it one, until the user types again.
TEST_F(AmountFieldTest, AnEmptiedBoxStaysEmptyAndMarkedUntilTheUserTypes)
{
    ExpenseAmountField* field = makeField(119);
    ASSERT_TRUE(ControlWindow::focus(field->lineEdit()));
    QTest::keyClicks(field->lineEdit(), QStringLiteral("5"));
    // The box is empty again, but this time by an edit. That is what separates this case from the
    // emptying that focus does by itself.
    QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
    ASSERT_TRUE(window->leave());
    EXPECT_EQ(field->text(), QString());
    EXPECT_TRUE(field->isEmptiedByUser());
    EXPECT_TRUE(field->box()->isInvalid());
    EXPECT_EQ(TypedInputCheck::markedMessage(field->lineEdit()), QStringLiteral("Bitte einen Betrag eingeben"));
    // Without focus a new value normally appears at once; the emptied state has to hold it back.
    field->setValue(100);
    EXPECT_EQ(field->text(), QString());
    // Showing the widget again must not refill the box either.
    field->hide();
    field->show();
    EXPECT_EQ(field->text(), QString());
    ASSERT_TRUE(ControlWindow::focus(field->lineEdit()));
    QTest::keyClicks(field->lineEdit(), QStringLiteral("80"));
    ASSERT_TRUE(window->leave());
    EXPECT_FALSE(TypedInputCheck::isMarked(field->lineEdit()));
    EXPECT_EQ(field->text(), QStringLiteral("80,00"));
}

// Leaving a box without typing is no emptying: it shows its amount again.
TEST_F(AmountFieldTest, LeavingWithoutTypingShowsTheAmountAgain)
{
    ExpenseAmountField* field = makeField(119);
    // Focus empties the text here as well, so an empty box alone cannot be the sign that the user
    // removed the amount.
    ASSERT_TRUE(ControlWindow::focus(field->lineEdit()));
    ASSERT_TRUE(window->leave());
    EXPECT_EQ(field->text(), QStringLiteral("119,00"));
    EXPECT_FALSE(TypedInputCheck::isMarked(field->lineEdit()));
}

TEST_F(AmountFieldTest, TheOwnersValueReplacesTheTextOnlyWithoutFocus)
{
    ExpenseAmountField* field = makeField(5);
    ASSERT_TRUE(ControlWindow::focus(field->lineEdit()));
    // Keeps the reported 7 and 7.5 from returning to the field, so the 8 set below is the only new
    // value it receives.
    ownerTakes = false;
    QTest::keyClicks(field->lineEdit(), QStringLiteral("7,5"));
    field->setValue(8);
    EXPECT_EQ(field->text(), QStringLiteral("7,5"));
    EXPECT_EQ(field->placeholder(), QStringLiteral("8,00"));
    ASSERT_TRUE(window->leave());
    // Leaving shows the owner's last value, not the text that was typed.
    EXPECT_EQ(field->text(), QStringLiteral("8,00"));
    field->setValue(9.1);
    EXPECT_EQ(field->text(), QStringLiteral("9,10"));
}

TEST_F(AmountFieldTest, ATypedZeroOnlyWithTheFlag)
{
    for (const bool flag : { true, false }) {
        // The vector is shared by both rounds, so the count of the first would otherwise carry
        // over into the second.
        reported.clear();
        // The third option is the warning and the fourth is the typed-zero flag. The field already
        // holds 0, so only that flag can make the typed 0 a report.
        ExpenseAmountField* field = makeField(0, { QString(), false, false, flag });
        ASSERT_TRUE(ControlWindow::focus(field->lineEdit()));
        QTest::keyClicks(field->lineEdit(), QStringLiteral("0"));
        EXPECT_EQ(reported.size(), flag ? 1u : 0u) << flag;
        EXPECT_EQ(field->captionText(), QString());
    }
}

TEST_F(AmountFieldTest, ASwissCompanyTypesAndSeesItsOwnNotation)
{
    SwissCompany swiss;
    ExpenseAmountField* field = makeField(1234.5);
    EXPECT_EQ(field->text(), QStringLiteral("1’234.50"));
    // An empty code falls back to the active company's currency, which is why € gives way to CHF.
    field->setCurrencyCode(QString());
    EXPECT_EQ(field->symbolText(), QStringLiteral("CHF"));
}

TEST_F(AmountFieldTest, WarningFrameAndCaptionTurnOrangeUntilFocused)
{
    ExpenseAmountField* field = makeField(19.06, { QStringLiteral("Umsatzsteuer"), false, true, false });
    savePicture(field, "expense-amount-field-warning.png");
    EXPECT_EQ(field->captionColor(), DesignTokens::orange());
    EXPECT_EQ(field->box()->borderColor(), DesignTokens::withOpacity(DesignTokens::orange(), 0.6));
    // Focus outranks the warning: the frame takes the accent colour although the warning is still
    // set.
    ASSERT_TRUE(ControlWindow::focus(field->lineEdit()));
    EXPECT_EQ(field->box()->borderColor(), DesignTokens::withOpacity(DesignTokens::accent(), 0.4));
    EXPECT_DOUBLE_EQ(field->box()->borderWidth(), 1.5);
    // Cleared while focused, so the change becomes visible in the frame only after leaving.
    field->setWarning(false);
    ASSERT_TRUE(window->leave());
    EXPECT_EQ(field->box()->borderColor(), DesignTokens::border());
    EXPECT_EQ(field->captionColor(), DesignTokens::secondary());
}

TEST_F(AmountFieldTest, PicturesOfThePlainAndTheFocusedField)
{
    ExpenseAmountField* field = makeField(1234.5, { QStringLiteral("Brutto"), true, false, true });
    savePicture(field, "expense-amount-field-plain.png");
    ASSERT_TRUE(ControlWindow::focus(field->lineEdit()));
    QTest::keyClicks(field->lineEdit(), QStringLiteral("42,1"));
    savePicture(field, "expense-amount-field-focused.png");
    EXPECT_EQ(reported.back(), 42.1);
}

// ---- The three fields of a form line ---------------------------------------------------------------

class LineFieldsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form.loadCompanyDefaults(nullptr);
        // The line is addressed by its id. The defaults must be loaded first, because first()
        // needs a list with at least one line.
        line = form.vatLines().first().id;
        fields = new ExpenseVATLineFields(form, line);
        window = std::make_unique<ControlWindow>(fields, 600);
        EXPECT_TRUE(window->leave());
    }
    // Fetched anew on each call, so every expectation sees the form as the last key left it.
    const ExpenseVATLineInput& theLine() const { return form.vatLines().first(); }
    // Declared before the window and so destroyed after it, because the fields in the window work
    // on this form.
    ExpenseFormModel form;
    QUuid line;
    ExpenseVATLineFields* fields = nullptr;
    std::unique_ptr<ControlWindow> window;
};

TEST_F(LineFieldsTest, AZeroInTheGrossMarksAnAmountInTheVATItDoesNot)
{
    ASSERT_FALSE(theLine().hasAmount);
    ASSERT_TRUE(ControlWindow::focus(fields->vatField()->lineEdit()));
    // A zero tax says nothing about the amount of the line, so Betrag stays among the missing
    // fields and the tax does not count as overridden.
    QTest::keyClicks(fields->vatField()->lineEdit(), QStringLiteral("0"));
    EXPECT_FALSE(theLine().hasAmount);
    EXPECT_FALSE(theLine().vatOverridden);
    EXPECT_EQ(
        form.missingFields(), (QStringList { QStringLiteral("Lieferant oder Verkäufer"), QStringLiteral("Betrag") }));

    ASSERT_TRUE(ControlWindow::focus(fields->grossField()->lineEdit()));
    // A zero in the gross is a deliberate amount: hasAmount turns true and Betrag leaves the list.
    QTest::keyClicks(fields->grossField()->lineEdit(), QStringLiteral("0"));
    EXPECT_TRUE(theLine().hasAmount);
    EXPECT_EQ(form.missingFields(), (QStringList { QStringLiteral("Lieferant oder Verkäufer") }));
}

TEST_F(LineFieldsTest, TypingTheGrossSplitsItAndTheOtherFieldsFollow)
{
    ASSERT_TRUE(ControlWindow::focus(fields->grossField()->lineEdit()));
    QTest::keyClicks(fields->grossField()->lineEdit(), QStringLiteral("119"));
    EXPECT_DOUBLE_EQ(theLine().gross, 119.00);
    EXPECT_EQ(fields->netField()->text(), QStringLiteral("100,00"));
    EXPECT_EQ(fields->vatField()->text(), QStringLiteral("19,00"));
    // The gross keeps the raw text while it has the focus; only the other two fields are rewritten
    // in full form.
    EXPECT_EQ(fields->grossField()->text(), QStringLiteral("119"));

    ASSERT_TRUE(ControlWindow::focus(fields->vatField()->lineEdit()));
    QTest::keyClicks(fields->vatField()->lineEdit(), QStringLiteral("25"));
    EXPECT_TRUE(theLine().vatOverridden);
    // The gross stays fixed when the tax is typed, and the net gives way: 119 - 25 = 94. The
    // deviating tax also puts its field into the warning state.
    EXPECT_DOUBLE_EQ(theLine().net, 94.00);
    EXPECT_TRUE(fields->vatField()->isWarning());
    ASSERT_TRUE(window->leave());
    EXPECT_EQ(fields->grossField()->text(), QStringLiteral("119,00"));
    EXPECT_EQ(fields->netField()->text(), QStringLiteral("94,00"));
    savePicture(fields, "expense-vat-line-fields.png");
}

} // namespace
