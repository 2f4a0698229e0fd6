// A box whose text a field refuses keeps that text, marked, whichever way the user or the form
// leaves it: every shared number field, every refused kind of text, every way of leaving.
#include "WidgetTestSupport.h"
#include "store/LocalizedStrings.h"

#include "ui/views/DiscountFieldRow.h"
#include "ui/views/ModernCurrencyField.h"
#include "ui/views/PercentFieldRow.h"
#include "ui/views/QuantityField.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/TypedInputCheck.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// One of the shared fields behind a common face: its box, its number, a number from outside, and
// a new field of the same kind for the same number, as a form builds when a position opens again.
struct Field
{
    QWidget* widget = nullptr;
    QLineEdit* box = nullptr;
    std::function<double()> number;
    std::function<void(double)> setFromOutside;
    // Holds no value while the text is acceptable. An empty box that is refused gives an empty
    // string instead, so test for a value, not for emptiness.
    std::function<std::optional<QString>()> refusedText;
    std::function<void(const QString&)> restoreText;
    // May be null, so the test asserts on it before using it.
    std::function<QWidget*()> hint;
};

enum class Kind { price, purchasePrice, percentDiscount, percent, quantity };

// The functions capture the bare widget pointer, so a Field is usable only while its widget lives;
// build a new one after the widget is gone.
Field make(Kind kind, double value)
{
    Field field;
    switch (kind) {
    case Kind::price:
    case Kind::purchasePrice: {
        // The two prices share a class but not their rules: one allows negative amounts, the other
        // may be left empty. A case like "-3" is therefore a refusal only for the purchase price.
        auto* amount = kind == Kind::price
            ? new ModernCurrencyField(QStringLiteral("Einzelpreis (netto)"), value, { .allowsNegative = true })
            : new ModernCurrencyField(QStringLiteral("Einkaufspreis"), value, { .isOptional = true });
        // An amount without a value reads as -1, which cannot be mistaken for the starting number
        // 100, so a lost number fails the comparison.
        field = { amount, amount->lineEdit(), [amount] { return amount->value().value_or(-1); },
            [amount](double v) { amount->setValue(v); }, [amount] { return amount->refusedText(); },
            [amount](const QString& text) { amount->restoreText(text); }, [amount] { return amount->hint(); } };
        break;
    }
    case Kind::percentDiscount:
    case Kind::percent: {
        // The cast gives both branches the common base type; pointers to two sibling classes would
        // not combine in one conditional expression.
        TypedNumberRow* row = kind == Kind::percent
            ? static_cast<TypedNumberRow*>(new PercentFieldRow(QStringLiteral("Skonto"), value))
            : new DiscountFieldRow(value, true, std::nullopt, false);
        field = { row, row->lineEdit(), [row] { return row->value(); }, [row](double v) { row->setValue(v); },
            [row] { return row->refusedText(); }, [row](const QString& text) { row->restoreText(text); },
            [row] { return row->hint(); } };
        break;
    }
    case Kind::quantity: {
        auto* quantity = new QuantityField(value);
        // The quantity field is itself the line edit, so widget and box are the same object.
        field = { quantity, quantity, [quantity] { return quantity->quantity(); },
            [quantity](double v) { quantity->setQuantity(v); }, [quantity] { return quantity->refusedText(); },
            [quantity](const QString& text) { quantity->restoreText(text); }, [quantity] { return quantity->hint(); } };
        break;
    }
    }
    return field;
}

// How the box is left.
enum class Leaving { focusOut, returnKey, newValueFromOutside, hiddenAndShownAgain, reopenedInANewField, saved };

struct RefusedCase
{
    Kind kind;
    const char* typed;
    // The start of the reason the box shows beneath it.
    const char* reason;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RefusedCase. Failures then show the kind and the typed text.
void PrintTo(const RefusedCase& value, std::ostream* out)
{
    *out << "kind " << int(value.kind) << " «" << value.typed << "»";
}

// The result becomes part of a test name, so it may hold only letters, digits and underscores. The
// switch has no default, which lets compilers warn when a new way of leaving is not handled.
const char* leavingName(Leaving leaving)
{
    switch (leaving) {
    case Leaving::focusOut:
        return "focusOut";
    case Leaving::returnKey:
        return "returnKey";
    case Leaving::newValueFromOutside:
        return "newValueFromOutside";
    case Leaving::hiddenAndShownAgain:
        return "hiddenAndShownAgain";
    case Leaving::reopenedInANewField:
        return "reopenedInANewField";
    case Leaving::saved:
        return "saved";
    }
    return "";
}

// Each parameter pairs one refused text with one way of leaving, so 13 texts and 6 ways give 78
// tests.
class RefusedTextTest : public ::testing::TestWithParam<std::tuple<RefusedCase, Leaving>>
{
};

TEST_P(RefusedTextTest, TheRefusedTextStaysMarkedAndNoEarlierNumberComesBack)
{
    const auto& [refused, leaving] = GetParam();
    const double before = 100;
    Field field = make(refused.kind, before);
    // Held by pointer because the reopening case destroys the window midway and puts another in
    // its place.
    auto window = std::make_unique<ControlWindow>(field.widget, 500);
    ASSERT_TRUE(ControlWindow::focus(field.box));
    // With everything selected, the typed text replaces the old number instead of being added to
    // it.
    field.box->selectAll();
    // Inserting an empty text is no keystroke, so clearing the box is played as Backspace on the
    // selection.
    if (*refused.typed)
        field.box->insert(QString::fromUtf8(refused.typed));
    else
        QTest::keyClick(field.box, Qt::Key_Backspace);
    const QString typed = QString::fromUtf8(refused.typed);
    // The refusal is already in force while the box has the focus, before any way of leaving is
    // tried.
    ASSERT_EQ(field.refusedText(), std::optional(typed));
    // No part of the text was taken for a number.
    EXPECT_EQ(field.number(), before);

    switch (leaving) {
    case Leaving::focusOut:
        ASSERT_TRUE(window->leave());
        break;
    case Leaving::returnKey:
        // Return is pressed without moving the focus, so the text has to survive the key alone.
        QTest::keyClick(field.box, Qt::Key_Return);
        break;
    case Leaving::newValueFromOutside:
        ASSERT_TRUE(window->leave());
        // 7 differs from the starting 100. The box must go on showing the refused text even though
        // a new number was set behind it.
        field.setFromOutside(7);
        break;
    case Leaving::hiddenAndShownAgain:
        ASSERT_TRUE(window->leave());
        field.widget->hide();
        field.widget->show();
        break;
    case Leaving::reopenedInANewField: {
        // Copied out before the window goes, because refusedText() reads from the old widget.
        const std::optional<QString> kept = field.refusedText();
        ASSERT_TRUE(kept);
        window.reset();
        // Replaces every pointer and function in the struct, so the checks after the switch look
        // at the new field. It starts from the last accepted number, as the form never received
        // another.
        field = make(refused.kind, before);
        field.restoreText(*kept);
        window = std::make_unique<ControlWindow>(field.widget, 500);
        break;
    }
    case Leaving::saved: {
        ASSERT_TRUE(window->leave());
        // A true result means that saving was stopped. The call returns with the alert still open
        // as a child of the window, which is how the next line can find it.
        EXPECT_TRUE(TypedInputCheck::refuse(&window->window));
        auto* alert = window->window.findChild<QMessageBox*>();
        ASSERT_NE(alert, nullptr);
        // Under its headline the alert names the box before its reason.
        EXPECT_EQ(alert->text(), LocalizedStrings::text(QStringLiteral("input.unreadable.title")));
        EXPECT_TRUE(alert->informativeText().contains(QString::fromUtf8(refused.reason)))
            << alert->informativeText().toStdString();
        // Not every box has to have a name; the "name: " prefix is expected only where there is
        // one.
        if (!TypedInputCheck::boxName(field.box).isEmpty())
            EXPECT_TRUE(alert->informativeText().startsWith(TypedInputCheck::boxName(field.box) + QStringLiteral(": ")));
        alert->close();
        break;
    }
    }
    // These checks are common to all ways of leaving: same text, still refused, still marked, and
    // the reason visible beneath the box.
    EXPECT_EQ(field.box->text(), typed);
    EXPECT_EQ(field.refusedText(), std::optional(typed));
    EXPECT_TRUE(TypedInputCheck::isMarked(field.box));
    ASSERT_NE(field.hint(), nullptr);
    EXPECT_TRUE(field.hint()->isVisibleTo(&window->window));
    EXPECT_TRUE(TypedInputCheck::markedMessage(field.box).startsWith(QString::fromUtf8(refused.reason)))
        << TypedInputCheck::markedMessage(field.box).toStdString();
    // Left out after a value from outside, since that call was meant to change the number.
    if (leaving != Leaving::newValueFromOutside)
        EXPECT_EQ(field.number(), before);
}

// Several texts sit just past a limit: "7,125" has three decimals where two are allowed, and
// "0,1234567" has seven where six are. Each reason is matched only from its start, so its further
// wording may change freely.
INSTANTIATE_TEST_SUITE_P(Fields, RefusedTextTest,
    ::testing::Combine(
        ::testing::Values(RefusedCase { Kind::price, "abc", "Bitte einen Betrag wie 1.234,56" },
            RefusedCase { Kind::price, "5,5,5", "Bitte einen Betrag" },
            RefusedCase { Kind::price, "1.234,567", "Ein Betrag hat höchstens zwei Nachkommastellen" },
            RefusedCase { Kind::price, "1e5", "Bitte einen Betrag" },
            RefusedCase { Kind::price, "99999999999", "Der Betrag ist zu groß" },
            RefusedCase { Kind::price, "", "Bitte einen Betrag eingeben" },
            RefusedCase { Kind::purchasePrice, "-3", "Der Betrag darf nicht negativ sein" },
            RefusedCase { Kind::percentDiscount, "150", "Der Prozentsatz darf höchstens 100 % betragen" },
            RefusedCase { Kind::percentDiscount, "12,5,3", "Bitte einen Prozentsatz" },
            RefusedCase { Kind::percent, "-3", "Der Prozentsatz darf nicht negativ sein" },
            RefusedCase { Kind::percent, "7,125", "Ein Prozentsatz hat höchstens zwei Nachkommastellen" },
            RefusedCase { Kind::quantity, "abc", "Bitte eine Menge" },
            RefusedCase { Kind::quantity, "0,1234567", "Eine Menge hat höchstens sechs Nachkommastellen" }),
        ::testing::Values(Leaving::focusOut, Leaving::returnKey, Leaving::newValueFromOutside,
            Leaving::hiddenAndShownAgain, Leaving::reopenedInANewField, Leaving::saved)),
    [](const ::testing::TestParamInfo<std::tuple<RefusedCase, Leaving>>& info) {
        // The index keeps names unique, since each way of leaving recurs for every text. The last
        // list varies fastest, so the names begin 0_focusOut, 1_returnKey.
        return std::to_string(info.index) + "_" + leavingName(std::get<1>(info.param));
    });

// Once the user mends the text, the field takes the number and shows it in the company's form.
TEST(RefusedTextMendTest, TheUserMendingTheTextEndsTheRefusal)
{
    auto* price = new ModernCurrencyField(QStringLiteral("Einzelpreis (netto)"), 100.0, { .allowsNegative = true });
    ControlWindow window(price);
    ASSERT_TRUE(ControlWindow::focus(price->lineEdit()));
    price->lineEdit()->selectAll();
    price->lineEdit()->insert(QStringLiteral("abc"));
    // Leaving once with the bad text puts the refusal fully in force, so the second visit mends a
    // marked box and not one still being typed in.
    ASSERT_TRUE(window.leave());
    ASSERT_TRUE(ControlWindow::focus(price->lineEdit()));
    price->lineEdit()->selectAll();
    // The point groups thousands and the comma starts the decimals, so this reads as 1234.5; on
    // leaving, the box fills it up to two decimals, "1.234,50".
    price->lineEdit()->insert(QStringLiteral("1.234,5"));
    ASSERT_TRUE(window.leave());
    EXPECT_EQ(price->value(), 1234.5);
    EXPECT_EQ(price->textValue(), QStringLiteral("1.234,50"));
    // The mark on the box and the stored refusal must both end, or a later save would still be
    // held up by a valid amount.
    EXPECT_FALSE(TypedInputCheck::isMarked(price->lineEdit()));
    EXPECT_FALSE(price->refusedText());
}

} // namespace
