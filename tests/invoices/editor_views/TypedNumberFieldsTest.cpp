// Every kind of field in which a number is typed, over one table of texts that are no number the
// field takes: letters inside a number, two decimal separators, more digits than the field holds, a
// lone sign, a negative number where it means nothing, an emptied required field. Typed key by key,
// as a user types, so that a number read from part of the text would show. For each: the field keeps
// the number it held before the typing began, says why beneath the box, keeps the text after Return
// and focus loss; a total computed from the field shows no figure; saving refuses with the same text
// and leaves the text as typed. A number typed afterwards clears it all. The plain boxes of sheets and
// editors run on their real screens over a store.
#include "ui/views/QuantityField.h"

#include "../../quotes/FollowUpTestSupport.h"
#include "TestSupport.h"
#include "catalog/CatalogItemEditorModel.h"
#include "catalog/views/CatalogItemEditorView.h"
#include "expenses/ExpenseFormModel.h"
#include "expenses/views/ExpenseAmountField.h"
#include "expenses/views/ExpenseVATLineFields.h"
#include "format/AmountInput.h"
#include "quotes/views/DeliveryNoteSheet.h"
#include "quotes/views/DepositInvoiceSheet.h"
#include "store/LocalizedStrings.h"
#include "tax/CurrencyStore.h"
#include "ui/views/AmountBox.h"
#include "ui/views/DiscountFieldRow.h"
#include "ui/views/ModernCurrencyField.h"
#include "ui/views/PercentFieldRow.h"
#include "ui/views/SaveToolbarButton.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SummaryRow.h"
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

// One field under test: the widget, its text box, the number it holds (what a form computes with)
// and the line beneath it that says why a text is refused.
struct TypedField
{
    QWidget* widget;
    QLineEdit* edit;
    std::function<std::optional<double>()> number;
    std::function<QWidget*()> hint;
};

class TypedNumberFieldsTest;

struct FieldCase
{
    const char* name;
    std::function<TypedField(TypedNumberFieldsTest&)> make;
    const char* good;
    double goodNumber;
    // What the field says for a text that is no number, one too large, a negative number (null where a
    // negative number is taken) and an emptied box (null where an empty box is taken).
    const char* unreadable;
    const char* tooLarge;
    const char* negative;
    const char* emptied;
    // While its text is refused the field holds no number at all, rather than the one from before
    // the typing.
    bool holdsNone = false;
};

const char* const amountMessage = "Bitte einen Betrag wie 1.234,56 eingeben";
const char* const amountTooLarge = "Der Betrag ist zu groß: höchstens 999.999.999,99";
const char* const amountNegative = "Der Betrag darf nicht negativ sein";
const char* const amountMissing = "Bitte einen Betrag eingeben";
const char* const percentMessage = "Bitte einen Prozentsatz wie 7,5 eingeben";
const char* const percentTooLarge = "Der Prozentsatz ist zu groß";
const char* const percentNegative = "Der Prozentsatz darf nicht negativ sein";
const char* const quantityMessage = "Bitte eine Menge wie 2,5 eingeben";
const char* const quantityTooLarge = "Die Menge ist zu groß: höchstens 999.999.999";
const char* const quantityNegative = "Die Menge darf nicht negativ sein";
const char* const quantityMissing = "Bitte eine Menge eingeben";
const char* const daysMessage = "Bitte eine Anzahl Tage wie 14 eingeben";
const char* const daysTooLarge = "Die Anzahl Tage ist zu groß";
const char* const daysNegative = "Die Anzahl Tage darf nicht negativ sein";

TypedField currencyField(const QString& label, std::optional<double> value, ModernCurrencyField::Options options)
{
    auto* field = new ModernCurrencyField(label, value, options);
    return { field, field->lineEdit(), [field] { return field->value().value_or(-1); },
        [field] { return field->hint(); } };
}

// A plain box of a sheet or form (interest rate, deposit percent, a catalog item's quantity, a payment
// term), watched with the red line beneath it; its number is what the box reads.
TypedField plainBox(
    std::function<void(QLineEdit*, QWidget*)> watch, std::function<AmountInput::Reading(const QString&)> read)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    auto* edit = new QLineEdit(QStringLiteral("9"));
    column->addWidget(edit);
    QWidget* hint = TypedInputCheck::hintLabel(TypedInputCheck::Expected::amount);
    column->addWidget(hint);
    watch(edit, hint);
    return { box, edit, [edit, read] { return read(edit->text()).number.value_or(9); }, [hint] { return hint; } };
}

TypedField limitedBox(TypedInputCheck::Expected expected, AmountInput::Limits limits)
{
    return plainBox([=](QLineEdit* edit, QWidget* hint) { TypedInputCheck::watch(edit, expected, limits, hint); },
        [=](const QString& text) { return AmountInput::read(text, limits); });
}

TypedField dayBox(qint64 maximum)
{
    return plainBox(
        [=](QLineEdit* edit, QWidget* hint) {
            TypedInputCheck::watchCount(edit, TypedInputCheck::Expected::days, maximum, hint);
        },
        [=](const QString& text) { return AmountInput::readCount(text, maximum); });
}


struct BadInput
{
    QString typed;
    const char* FieldCase::*message;
};

class TypedNumberFieldsTest : public FollowUpTest, public ::testing::WithParamInterface<FieldCase>
{
public:
    ObjectContext& context() { return view(); }
    CompanyProfile* company() { return m_company; }
    Quote* quoteOfOneThousand()
    {
        Quote* q = quote({ { 1, 1000, 0.19 } });
        EXPECT_TRUE(view().saveIfChanged().ok());
        return q;
    }
    Invoice* invoiceOfFiveScrews()
    {
        Invoice* document = invoice(0);
        document->sortedLineItems()[0]->setName(QStringLiteral("Schrauben"));
        document->sortedLineItems()[0]->setQuantity(5);
        document->sortedLineItems()[0]->setUnitPrice(2);
        EXPECT_TRUE(view().saveIfChanged().ok());
        return document;
    }

protected:
    void SetUp() override
    {
        FollowUpTest::SetUp();
        LocalizedStrings::setInterfaceLanguage(QStringLiteral("de"));
        CurrencyStore::setActiveCompanyCountry(QStringLiteral("DE"));
        auto* layout = new QVBoxLayout(&window);
        field = GetParam().make(*this);
        layout->addWidget(field.widget);
        // A total the form computes from the field's number.
        total = new SummaryRow(QStringLiteral("Gesamtbetrag"), QString(), { .total = true });
        layout->addWidget(total);
        save = new SaveToolbarButton(false);
        layout->addWidget(save);
        other = new QLineEdit;
        layout->addWidget(other);
        window.resize(460, window.sizeHint().height());
        window.show();
        QApplication::setActiveWindow(&window);
        TestSupport::waitUntil([this] { return window.isVisible(); });
        showTotal();
    }
    void TearDown() override
    {
        for (QMessageBox* box : window.findChildren<QMessageBox*>())
            delete box;
        LocalizedStrings::setInterfaceLanguage(QString());
        // The screens read the store until they go; the store goes after them.
        delete field.widget;
        FollowUpTest::TearDown();
    }

    void showTotal() { total->setValue(CurrencyStore::format(field.number().value_or(0) * 2)); }
    bool focus(QWidget* widget)
    {
        widget->setFocus(Qt::OtherFocusReason);
        return TestSupport::waitUntil([widget] { return widget->hasFocus(); }, 2000);
    }
    // Key by key over the whole text, as the user types.
    void type(const QString& text)
    {
        field.edit->selectAll();
        QTest::keyClick(field.edit, Qt::Key_Backspace);
        QTest::keyClicks(field.edit, text);
        showTotal();
    }
    QString hintText() const
    {
        auto* label = qobject_cast<StyledLabel*>(field.hint());
        return label && label->isVisible() ? label->text() : QString();
    }

    // One text that the field must refuse with `expected`.
    void checkRefused(const QString& typed, const QString& expected)
    {
        const FieldCase& c = GetParam();
        const std::string where = std::string(c.name) + " «" + typed.toStdString() + "»";
        ASSERT_TRUE(focus(field.edit)) << where;
        const std::optional<double> before = c.holdsNone ? std::nullopt : field.number();
        QSignalSpy saved(save, &SaveToolbarButton::saveRequested);
        type(typed);
        EXPECT_EQ(field.number(), before) << where << ": no number read from part of the text";
        EXPECT_EQ(TypedInputCheck::markedMessage(field.edit), expected) << where;
        EXPECT_EQ(hintText(), expected) << where << ": the reason beneath the box";
        EXPECT_EQ(total->valueLabel()->text(), TypedInputCheck::withheldFigure()) << where << ": no total";

        QTest::keyClick(field.edit, Qt::Key_Return);
        ASSERT_TRUE(focus(other)) << where;
        EXPECT_EQ(field.edit->text(), typed) << where << ": the text the user typed stays";
        EXPECT_EQ(field.number(), before) << where;
        EXPECT_EQ(total->valueLabel()->text(), TypedInputCheck::withheldFigure()) << where;

        save->click();
        EXPECT_EQ(saved.count(), 0) << where << ": saving refuses";
        EXPECT_TRUE(field.edit->hasFocus()) << where << ": and takes the user to the field";
        QMessageBox* alert = window.findChild<QMessageBox*>();
        ASSERT_NE(alert, nullptr) << where;
        // The same words as beneath the box, after the box's name where it has one.
        EXPECT_TRUE(alert->informativeText().endsWith(expected)) << where << ": " << alert->informativeText().toStdString();
        EXPECT_EQ(alert->informativeText(), TypedInputCheck::namedMessage(field.edit)) << where;
        delete alert;
        EXPECT_EQ(field.edit->text(), typed) << where << ": refusing keeps the text";
        EXPECT_EQ(TypedInputCheck::markedMessage(field.edit), expected) << where;
    }

    QWidget window;
    TypedField field;
    SummaryRow* total = nullptr;
    SaveToolbarButton* save = nullptr;
    QLineEdit* other = nullptr;
};

std::vector<FieldCase> fieldCases()
{
    return {
        { "payment amount", [](TypedNumberFieldsTest&) { return currencyField(QStringLiteral("Eingegangener Betrag"), 1753.31, {}); }, "12", 12,
            amountMessage, amountTooLarge, amountNegative, amountMissing },
        { "unit price of a credit line",
            [](TypedNumberFieldsTest&) { return currencyField(QStringLiteral("Preis"), 8.5, { .allowsNegative = true }); }, "-2,5", -2.5,
            amountMessage, amountTooLarge, nullptr, amountMissing },
        { "optional purchase price",
            [](TypedNumberFieldsTest&) { return currencyField(QStringLiteral("Einkaufspreis"), 4, { .isOptional = true }); }, "3,25", 3.25,
            amountMessage, amountTooLarge, amountNegative, nullptr },
        { "discount in percent",
            [](TypedNumberFieldsTest&) {
                auto* row = new DiscountFieldRow(10, true, std::nullopt, false);
                return TypedField { row, row->lineEdit(), [row] { return row->value(); }, [row] { return row->hint(); } };
            },
            "12,5", 12.5, percentMessage, percentTooLarge, percentNegative, nullptr },
        { "discount as amount",
            [](TypedNumberFieldsTest&) {
                auto* row = new DiscountFieldRow(10, false, QStringLiteral("Treue"), true);
                return TypedField { row, row->lineEdit(), [row] { return row->value(); }, [row] { return row->hint(); } };
            },
            "20", 20, amountMessage, amountTooLarge, amountNegative, nullptr },
        { "early-payment rate",
            [](TypedNumberFieldsTest&) {
                auto* row = new PercentFieldRow(QStringLiteral("Skonto"), 2);
                return TypedField { row, row->lineEdit(), [row] { return row->value(); }, [row] { return row->hint(); } };
            },
            "3", 3, percentMessage, percentTooLarge, percentNegative, nullptr },
        { "position quantity",
            [](TypedNumberFieldsTest&) {
                auto* field = new QuantityField(1);
                auto* box = new QWidget;
                auto* column = new QVBoxLayout(box);
                column->addWidget(field);
                column->addWidget(field->hint());
                return TypedField { box, field, [field] { return field->quantity(); },
                    [field] { return field->hint(); } };
            },
            "12,5", 12.5, quantityMessage, quantityTooLarge, quantityNegative, quantityMissing },
        { "expense net amount",
            [](TypedNumberFieldsTest&) {
                auto* box = new QWidget;
                auto* form = new ExpenseFormModel(box);
                form->addVATLine();
                form->setGross(119, form->vatLines().first().id);
                auto* fields = new ExpenseVATLineFields(*form, form->vatLines().first().id, false, box);
                auto* column = new QVBoxLayout(box);
                column->addWidget(fields);
                ExpenseAmountField* net = fields->netField();
                return TypedField { box, net->lineEdit(), [form] { return form->vatLines().first().net; },
                    [net] { return net->hint(); } };
            },
            "50", 50, amountMessage, amountTooLarge, amountNegative, nullptr },
        { "interest rate of a sheet",
            [](TypedNumberFieldsTest&) { return limitedBox(TypedInputCheck::Expected::percent, AmountInput::percentLimits()); }, "8", 8,
            percentMessage, percentTooLarge, percentNegative, nullptr },
        { "payment term of a client", [](TypedNumberFieldsTest&) { return dayBox(365); }, "30", 30, daysMessage, daysTooLarge, daysNegative,
            nullptr },
        { "default quantity of a catalog item",
            [](TypedNumberFieldsTest& test) {
                auto* editor = new CatalogItemEditorView(
                    test.context(), CompanyScope::main(), test.company(), nullptr, nullptr, {});
                return TypedField { editor, editor->quantityField(),
                    [editor] { return std::optional(editor->model().form().defaultQuantity); },
                    [editor] { return editor->quantityField()->hint(); } };
            },
            "3", 3, quantityMessage, quantityTooLarge, quantityNegative, quantityMissing },
        { "deposit percent",
            [](TypedNumberFieldsTest& test) {
                auto* sheet = new DepositInvoiceSheet(test.context(), *test.quoteOfOneThousand(), {});
                return TypedField { sheet, sheet->percentField(), [sheet] { return sheet->percentValue(); },
                    [sheet] { return sheet->findChild<QWidget*>(QStringLiteral("typedInputHint")); } };
            },
            "12,5", 12.5, percentMessage, percentTooLarge, percentNegative, nullptr, true },
        { "delivered quantity",
            [](TypedNumberFieldsTest& test) {
                Invoice* invoice = test.invoiceOfFiveScrews();
                auto* sheet = new DeliveryNoteSheet(
                    test.context(), DeliveryNoteService::Source(*invoice), *test.company(), {}, nullptr);
                const ObjectID line = sheet->items().first().id;
                // What the sheet would hand over: nothing while it cannot create.
                return TypedField { sheet, sheet->quantityField(line),
                    [sheet] {
                        return sheet->canCreate() ? std::optional(sheet->makeInput().lines.first().quantity)
                                                  : std::nullopt;
                    },
                    [sheet] { return sheet->findChild<QWidget*>(QStringLiteral("typedInputHint")); } };
            },
            "12,5", 12.5, quantityMessage, quantityTooLarge, quantityNegative, quantityMissing, true },
    };
}

TEST_P(TypedNumberFieldsTest, ATextReadOnlyInPartHoldsNoNumberAndIsRefusedWithItsReason)
{
    const FieldCase& c = GetParam();
    const BadInput inputs[] = {
        { QStringLiteral("1o0"), &FieldCase::unreadable },
        { QStringLiteral("12,5,3"), &FieldCase::unreadable },
        { QStringLiteral("12345678901"), &FieldCase::tooLarge },
        { QStringLiteral("-"), &FieldCase::unreadable },
        { QStringLiteral("zwei"), &FieldCase::unreadable },
        { QStringLiteral("-5"), &FieldCase::negative },
    };
    for (const BadInput& input : inputs) {
        const char* expected = c.*input.message;
        if (!expected)
            continue;
        checkRefused(input.typed, QString::fromUtf8(expected));
    }
    if (c.emptied)
        checkRefused(QString(), QString::fromUtf8(c.emptied));

    ASSERT_TRUE(focus(field.edit));
    type(QString::fromUtf8(c.good));
    EXPECT_EQ(field.number(), std::optional(c.goodNumber)) << c.name;
    EXPECT_FALSE(TypedInputCheck::isMarked(field.edit)) << c.name;
    EXPECT_EQ(hintText(), QString()) << c.name;
    EXPECT_EQ(total->valueLabel()->text(), CurrencyStore::format(c.goodNumber * 2)) << c.name;
    QSignalSpy saved(save, &SaveToolbarButton::saveRequested);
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
