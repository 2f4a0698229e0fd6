// Every field in which a number is typed, over one table: text that is no number marks the field,
// says what it expects, stays as typed after Return and focus loss, and leaves the number alone;
// a number typed afterwards clears the mark. The save button of the window refuses meanwhile.
#include "invoices/editor_views/QuantityField.h"

#include "TestSupport.h"
#include "store/LocalizedStrings.h"
#include "format/AmountInput.h"
#include "tax/CurrencyStore.h"
#include "ui/views/AmountBox.h"
#include "ui/views/DiscountFieldRow.h"
#include "ui/views/ModernCurrencyField.h"
#include "ui/views/PercentFieldRow.h"
#include "ui/views/SaveToolbarButton.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/TypedInputCheck.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// One field under test: the widget, its text box, the number it holds and its hint, if it shows one.
struct TypedField
{
    QWidget* widget;
    QLineEdit* edit;
    std::function<double()> number;
    std::function<StyledLabel*()> hint;
};

struct FieldCase
{
    const char* name;
    std::function<TypedField()> make;
    const char* good;
    double goodNumber;
    const char* expected;
};

const char* const amountMessage = "Bitte einen Betrag wie 1.234,56 eingeben";
const char* const percentMessage = "Bitte einen Prozentsatz wie 7,5 eingeben";
const char* const quantityMessage = "Bitte eine Menge wie 2,5 eingeben";

std::vector<FieldCase> fieldCases()
{
    return {
        { "required amount",
            [] {
                auto* field = new ModernCurrencyField(QStringLiteral("Eingegangener Betrag"), 1753.31, {});
                return TypedField { field, field->lineEdit(), [field] { return field->value().value_or(-1); },
                    [field] { return field->hint(); } };
            },
            "12", 12, amountMessage },
        { "unit price",
            [] {
                auto* field = new ModernCurrencyField(QStringLiteral("Preis"), 8.5, { .allowsNegative = true });
                return TypedField { field, field->lineEdit(), [field] { return field->value().value_or(-1); },
                    [field] { return field->hint(); } };
            },
            "-2,5", -2.5, amountMessage },
        { "optional purchase price",
            [] {
                auto* field = new ModernCurrencyField(QStringLiteral("Einkaufspreis"), 4, { .isOptional = true });
                return TypedField { field, field->lineEdit(), [field] { return field->value().value_or(-1); },
                    [field] { return field->hint(); } };
            },
            "3,25", 3.25, amountMessage },
        { "discount in percent",
            [] {
                auto* row = new DiscountFieldRow(10, true, std::nullopt, false);
                return TypedField { row, row->lineEdit(), [row] { return row->value(); }, [row] { return row->hint(); } };
            },
            "12,5", 12.5, percentMessage },
        { "discount as amount",
            [] {
                auto* row = new DiscountFieldRow(10, false, QStringLiteral("Treue"), true);
                return TypedField { row, row->lineEdit(), [row] { return row->value(); }, [row] { return row->hint(); } };
            },
            "20", 20, amountMessage },
        { "early-payment rate",
            [] {
                auto* row = new PercentFieldRow(QStringLiteral("Skonto"), 2);
                return TypedField { row, row->lineEdit(), [row] { return row->value(); }, [row] { return row->hint(); } };
            },
            "3", 3, percentMessage },
        { "position quantity",
            [] {
                auto* field = new QuantityField(1);
                return TypedField { field, field, [field] { return field->quantity(); }, [] { return nullptr; } };
            },
            "12,5", 12.5, quantityMessage },
        // A plain box of a sheet (interest rate, deposit percent, delivered quantity), watched with
        // the red line beneath it.
        { "plain box of a sheet",
            [] {
                auto* box = new QWidget;
                auto* column = new QVBoxLayout(box);
                auto* edit = new QLineEdit(QStringLiteral("9,12"));
                column->addWidget(edit);
                auto* hint = static_cast<StyledLabel*>(TypedInputCheck::hintLabel(TypedInputCheck::Expected::percent));
                column->addWidget(hint);
                TypedInputCheck::watch(edit, TypedInputCheck::Expected::percent,
                    [](const QString& typed) { return AmountInput::parse(typed).has_value(); }, hint);
                return TypedField { box, edit,
                    [edit] { return AmountInput::parse(edit->text()).value_or(9.12); }, [hint] { return hint; } };
            },
            "8", 8, percentMessage },
    };
}

class TypedNumberFieldsTest : public ::testing::TestWithParam<FieldCase>
{
protected:
    void SetUp() override
    {
        LocalizedStrings::setInterfaceLanguage(QStringLiteral("de"));
        CurrencyStore::setActiveCompanyCountry(QStringLiteral("DE"));
        auto* layout = new QVBoxLayout(&window);
        field = GetParam().make();
        layout->addWidget(field.widget);
        save = new SaveToolbarButton(false);
        layout->addWidget(save);
        other = new QLineEdit;
        layout->addWidget(other);
        window.resize(420, window.sizeHint().height());
        window.show();
        QApplication::setActiveWindow(&window);
        TestSupport::waitUntil([this] { return window.isVisible(); });
    }
    void TearDown() override
    {
        for (QMessageBox* box : window.findChildren<QMessageBox*>())
            delete box;
        LocalizedStrings::setInterfaceLanguage(QString());
    }

    bool focus(QWidget* widget)
    {
        widget->setFocus(Qt::OtherFocusReason);
        return TestSupport::waitUntil([widget] { return widget->hasFocus(); }, 2000);
    }
    // Replaces the whole text at once, as a paste does, so that no number typed on the way counts.
    void paste(const QString& text)
    {
        field.edit->selectAll();
        field.edit->insert(text);
    }
    void type(const QString& text)
    {
        field.edit->selectAll();
        QTest::keyClick(field.edit, Qt::Key_Backspace);
        QTest::keyClicks(field.edit, text);
    }

    QWidget window;
    TypedField field;
    SaveToolbarButton* save = nullptr;
    QLineEdit* other = nullptr;
};

TEST_P(TypedNumberFieldsTest, TextThatIsNoNumberIsMarkedKeptAndRefusedUntilANumberFollows)
{
    const FieldCase& c = GetParam();
    const double before = field.number();
    ASSERT_TRUE(focus(field.edit));
    QSignalSpy saved(save, &SaveToolbarButton::saveRequested);
    for (const QString& typed : { QStringLiteral("abc"), QStringLiteral("zwölf"), QStringLiteral("12x") }) {
        ASSERT_TRUE(focus(field.edit));
        paste(typed);
        EXPECT_EQ(field.number(), before) << c.name << " " << qPrintable(typed);
        EXPECT_TRUE(TypedInputCheck::isMarked(field.edit)) << c.name << " " << qPrintable(typed);
        EXPECT_EQ(TypedInputCheck::markedMessage(field.edit), QString::fromUtf8(c.expected)) << c.name;
        if (StyledLabel* hint = field.hint()) {
            EXPECT_TRUE(hint->isVisible()) << c.name;
            EXPECT_EQ(hint->text(), QString::fromUtf8(c.expected)) << c.name;
        }
        QTest::keyClick(field.edit, Qt::Key_Return);
        ASSERT_TRUE(focus(other));
        EXPECT_EQ(field.edit->text(), typed) << c.name << ": the text the user typed stays";
        EXPECT_EQ(field.number(), before) << c.name;
        EXPECT_TRUE(TypedInputCheck::isMarked(field.edit)) << c.name;

        save->click();
        EXPECT_EQ(saved.count(), 0) << c.name << ": saving refuses";
        EXPECT_TRUE(field.edit->hasFocus()) << c.name << ": and takes the user to the field";
        QMessageBox* alert = window.findChild<QMessageBox*>();
        ASSERT_NE(alert, nullptr) << c.name;
        EXPECT_EQ(alert->text(), QString::fromUtf8(c.expected));
        delete alert;
    }
    ASSERT_TRUE(focus(field.edit));
    type(QString::fromUtf8(c.good));
    EXPECT_DOUBLE_EQ(field.number(), c.goodNumber) << c.name;
    EXPECT_FALSE(TypedInputCheck::isMarked(field.edit)) << c.name;
    if (StyledLabel* hint = field.hint()) {
        EXPECT_FALSE(hint->isVisible()) << c.name;
    }
    save->click();
    EXPECT_EQ(saved.count(), 1) << c.name;
}

INSTANTIATE_TEST_SUITE_P(EveryField, TypedNumberFieldsTest, ::testing::ValuesIn(fieldCases()),
    [](const ::testing::TestParamInfo<FieldCase>& info) {
        std::string name;
        for (const char* p = info.param.name; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

} // namespace
