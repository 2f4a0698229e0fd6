// The position controls the document editors share: the typed quantity, the VAT menu, the discount
// badge, the margin of the purchase-price row, the exemption picker and the tax-mode picker.
#include "invoices/editor_views/LineItemEditForm.h"
#include "invoices/editor_views/LineItemRow.h"
#include "invoices/editor_views/PurchasePriceRow.h"
#include "ui/views/QuantityField.h"
#include "invoices/editor_views/TaxModePicker.h"
#include "invoices/editor_views/VATExemptionPicker.h"
#include "invoices/editor_views/VATRateMenu.h"

#include "TestSupport.h"
#include "store/LocalizedStrings.h"
#include "tax/CurrencyStore.h"
#include "tax/VATExemptionReason.h"
#include "ui/views/DiscountFieldRow.h"
#include "ui/views/ModernCurrencyField.h"
#include "ui/views/ModernDropdown.h"
#include "ui/views/ModernTextField.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolButton.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QFontMetrics>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Language and company country are set through static calls and hold for the whole process, so
// each test starts by setting both. A test may leave the country changed, as the one for the
// quantity text does, since the next SetUp() puts it back to Germany.
class PositionControlsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LocalizedStrings::setInterfaceLanguage(QStringLiteral("de"));
        CurrencyStore::setActiveCompanyCountry(QStringLiteral("DE"));
    }
    void TearDown() override { LocalizedStrings::setInterfaceLanguage(QString()); }

    // A standard line with the amounts given; everything else stays as blank() leaves it. Without
    // further arguments it is taxed at 19 % and has no category, so a test names only what it is
    // about.
    static LineItemFormData line(double quantity, double price, double rate = 0.19,
        std::optional<QString> category = std::nullopt)
    {
        LineItemFormData row = LineItemFormData::blank(QStringLiteral("standard"));
        row.quantity = quantity;
        row.unitPrice = price;
        row.vatRate = rate;
        row.vatCategoryRaw = std::move(category);
        return row;
    }
};

// A shown, focused quantity field in a window of its own.
struct FocusedQuantity
{
    // Declared first and so destroyed last. `other` is a member and not on the heap, so it has to
    // leave its parent before the window deletes its remaining children.
    QWidget window;
    // Made with new and owned by the window, which deletes it.
    QuantityField* field;
    QLineEdit other;
    explicit FocusedQuantity(double quantity)
        : field(new QuantityField(quantity, &window))
    {
        other.setParent(&window);
        // Moved down so that it does not lie over the quantity field at the window's origin.
        other.move(0, 40);
        window.show();
        QApplication::setActiveWindow(&window);
        field->setFocus();
        // The focus comes through the event loop once the window is active. Keys sent before that
        // would reach a field that does not yet count as being edited.
        TestSupport::waitUntil([this] { return field->hasFocus(); });
    }
};

// ---- Quantity field -----------------------------------------------------------------------------

TEST_F(PositionControlsTest, QuantityTextHasUpToSixDecimalsInTheCompanysForm)
{
    // A Swiss company writes its quantities as its documents do; every other company in German.
    const struct
    {
        // The Swiss form differs in both separators: a point for the decimals and an apostrophe
        // for the thousands, so 1234.5 reads 1.234,5 in one and 1’234.5 in the other. The seventh
        // decimal is rounded and not cut, which turns 0.1234567 into 0,123457.
        double quantity;
        const char16_t* german;
        const char16_t* swiss;
    } cases[] = {
        { 2, u"2", u"2" },
        { 1.5, u"1,5", u"1.5" },
        { 1234.5, u"1.234,5", u"1’234.5" },
        { 1234, u"1.234", u"1’234" },
        { 0.125, u"0,125", u"0.125" },
        { 0.1234567, u"0,123457", u"0.123457" },
        { -2, u"-2", u"-2" },
        { 1234567.25, u"1.234.567,25", u"1’234’567.25" },
    };
    for (const char* country : { "DE", "CH", "FR" }) {
        CurrencyStore::setActiveCompanyCountry(QString::fromLatin1(country));
        // Made a QByteArray so that the characters are compared; two plain char pointers would be
        // compared by address.
        const bool swiss = QByteArray(country) == "CH";
        for (const auto& c : cases)
            EXPECT_EQ(QuantityField::format(c.quantity), QString::fromUtf16(swiss ? c.swiss : c.german))
                << country << " " << c.quantity;
    }
}

// Two moments are checked. While the user types, the text is left alone and each readable number
// is reported; when the field loses the focus, a valid quantity is put into the company's form and
// any other text stays as it was typed.
TEST_F(PositionControlsTest, TypedQuantitiesAreWrittenAtOnceAndShownGermanWhenLeft)
{
    const struct
    {
        // A single point is read by what follows it: "1.5" is one and a half, while "1.234", with
        // three digits after it, is one thousand two hundred and thirty-four. With both signs in
        // the text, the later one marks the decimals, so "1.234,56" and "1,234.56" give the same
        // number.
        const char* typed;
        // The last quantity reported, or none where no signal at all may come. Numbers passed on
        // the way are not listed: typing "1,5" goes through 1 first, and only the last report is
        // compared.
        std::optional<double> written;
        const char16_t* shownAfter;
    } cases[] = {
        { "1,5", 1.5, u"1,5" },
        { "1.5", 1.5, u"1,5" },
        { "1.234", 1234, u"1.234" },
        { "1.234,56", 1234.56, u"1.234,56" },
        { "1,234.56", 1234.56, u"1.234,56" },
        // A credit document takes its sign from its kind: a negative quantity is refused and stays as
        // typed, marked, as does any other text that is no quantity.
        { "-2", std::nullopt, u"-2" },
        // The "2" on the way was a number; once the text is none, the quantity held before the typing
        // comes back, so that no quantity read from part of the text stays.
        { "2 Stk", 3, u"2 Stk" },
        { "Stk", std::nullopt, u"Stk" },
        // An emptied quantity holds none: it stays empty and says so, never refilled.
        { "", std::nullopt, u"" },
    };
    for (const auto& c : cases) {
        // A new field for each case, holding 3. That is the quantity expected back in the case of
        // "2 Stk", after the 2 had already been reported.
        FocusedQuantity form(3);
        QSignalSpy written(form.field, &QuantityField::quantityChanged);
        form.field->selectAll();
        // The field is emptied before the typing. In the cases that expect no report this step is
        // covered too: emptying must not report a quantity such as 0.
        QTest::keyClick(form.field, Qt::Key_Backspace);
        QTest::keyClicks(form.field, QString::fromUtf8(c.typed));
        // While typing the text stays as typed.
        EXPECT_EQ(form.field->text(), QString::fromUtf8(c.typed)) << c.typed;
        if (c.written) {
            ASSERT_FALSE(written.isEmpty()) << c.typed;
            EXPECT_DOUBLE_EQ(written.last().at(0).toDouble(), *c.written) << c.typed;
        } else {
            EXPECT_TRUE(written.isEmpty()) << c.typed;
        }
        // Moving the focus away is what triggers the rewriting, for example from "1.5" to "1,5".
        form.other.setFocus();
        TestSupport::waitUntil([&] { return !form.field->hasFocus(); });
        EXPECT_EQ(form.field->text(), QString::fromUtf16(c.shownAfter)) << c.typed;
    }
}

// A quantity set from outside must not disturb unfinished typing. It is kept back while the field
// has the focus and shown when the focus leaves.
TEST_F(PositionControlsTest, QuantityFromElsewhereWaitsWhileTheUserTypes)
{
    FocusedQuantity form(1);
    form.field->selectAll();
    // A text that ends in the comma is in the middle of being typed; replacing it now would take
    // the ground from under the next key.
    QTest::keyClicks(form.field, QStringLiteral("2,"));
    form.field->setQuantity(7);
    EXPECT_EQ(form.field->text(), QStringLiteral("2,"));
    form.other.setFocus();
    TestSupport::waitUntil([&] { return !form.field->hasFocus(); });
    // The 7 set from outside is the later word and wins over the 2 typed before it.
    EXPECT_EQ(form.field->text(), QStringLiteral("7"));
    // Without the focus nothing has to wait, so the new quantity shows at once, rounded to six
    // decimals.
    form.field->setQuantity(0.1234567);
    EXPECT_EQ(form.field->text(), QStringLiteral("0,123457"));
}

// ---- VAT menu -----------------------------------------------------------------------------------

TEST_F(PositionControlsTest, VATEntriesWriteRateAndCategoryTogether)
{
    const struct
    {
        // The two values of an entry are its rate and whether it is the exemption, so 0 % alone
        // and the exemption differ although both have the rate 0.
        VATChoice entry;
        double rate;
        std::optional<QString> category;
    } cases[] = {
        { { 0.19, false }, 0.19, std::nullopt },
        { { 0, false }, 0, QStringLiteral("Z") },
        { VATChoice::exempt(), 0, QStringLiteral("E") },
        { { 0.07, false }, 0.07, std::nullopt },
    };
    for (const auto& c : cases) {
        // From an exempt line, so every case must also clear or replace the old category.
        LineItemFormData row = line(1, 10, 0, QStringLiteral("E"));
        VATRateMenu::apply(c.entry, row);
        // Compared exactly, because the rate is to be written just as the entry has it.
        EXPECT_EQ(row.vatRate, c.rate);
        EXPECT_EQ(row.vatCategoryRaw, c.category) << c.rate;
    }
}

// The label and the check mark answer different questions. The label may go to the nearest preset,
// so 0.0700001 reads "7 %", but the mark claims that this very entry is stored and therefore needs
// the exact rate.
TEST_F(PositionControlsTest, VATMenuLabelsMatchPresetsButCheckMarksCompareExactly)
{
    const QList<VATChoice> entries { { 0.19, false }, { 0.07, false }, { 0, false }, VATChoice::exempt() };
    // Collects all the marked entries and not just the first, so that two marks at once would fail
    // the comparison as well.
    auto current = [&](const LineItemFormData& row) {
        QStringList marked;
        for (const VATChoice& entry : entries) {
            if (VATRateMenu::isCurrent(entry, row))
                marked.append(VATRateMenu::entryText(entry));
        }
        return marked;
    };
    const QString exempt = LocalizedStrings::text(QStringLiteral("vat.exempt.short"));

    EXPECT_EQ(VATRateMenu::label(line(1, 1, 0.0700001)), QStringLiteral("7 %"));
    EXPECT_TRUE(current(line(1, 1, 0.0700001)).isEmpty());
    EXPECT_EQ(current(line(1, 1, 0.07)), QStringList { QStringLiteral("7 %") });
    // A standard line at 0 % without a category has no current entry until one is chosen.
    EXPECT_EQ(VATRateMenu::label(line(1, 1, 0)), QStringLiteral("0 %"));
    EXPECT_TRUE(current(line(1, 1, 0)).isEmpty());
    EXPECT_EQ(current(line(1, 1, 0, QStringLiteral("Z"))), QStringList { QStringLiteral("0 %") });
    // The category "E" wins over the rate, for the label and for the mark.
    EXPECT_EQ(VATRateMenu::label(line(1, 1, 0.19, QStringLiteral("E"))), exempt);
    EXPECT_EQ(current(line(1, 1, 0.19, QStringLiteral("E"))), QStringList { exempt });

    // In English the percent sign follows the number directly, while the German texts above have a
    // space between them.
    LocalizedStrings::setInterfaceLanguage(QStringLiteral("en"));
    EXPECT_EQ(VATRateMenu::rateText(0.19), QStringLiteral("19%"));
}

// The signal carries a complete line and not just the new rate. A receiver that replaces its line
// with it must not lose the name or the price, so both are checked along with the VAT.
TEST_F(PositionControlsTest, ChoosingFromTheMenuReportsTheWholeLine)
{
    LineItemFormData row = line(2, 50, 0.19);
    row.name = QStringLiteral("Beratung");
    VATRateMenu menu(row, VATRateMenu::lockedZeroRateEntries());
    QSignalSpy changed(&menu, &VATRateMenu::lineChanged);
    QMenu popup;
    // Filling a menu of the test's own makes the entries available without opening a popup.
    menu.populateMenu(popup);
    ASSERT_EQ(popup.actions().size(), 2);
    // The second of the two entries for a locked line is the exemption.
    popup.actions().at(1)->trigger();
    // Exactly one signal: rate and category must not arrive one after the other.
    ASSERT_EQ(changed.size(), 1);
    const auto written = changed.at(0).at(0).value<LineItemFormData>();
    EXPECT_EQ(written.vatCategoryRaw, QStringLiteral("E"));
    EXPECT_EQ(written.vatRate, 0);
    EXPECT_EQ(written.name, QStringLiteral("Beratung"));
    EXPECT_EQ(written.unitPrice, 50);
    // The button shows the new choice straight away, without the line being set from outside
    // again.
    EXPECT_EQ(menu.button()->text(), LocalizedStrings::text(QStringLiteral("vat.exempt.short")));
}

// ---- Row texts ----------------------------------------------------------------------------------

TEST_F(PositionControlsTest, DiscountBadges)
{
    const struct
    {
        // The discount is either a percentage or an amount, as the next field says. The badge
        // shows it with a true minus sign, percentages with at most one decimal (33.33 becomes
        // 33,3) and amounts as currency.
        double value;
        bool percentage;
        const char* itemType;
        // No badge for a discount of zero or less, nor for a text line, even if a value is left in
        // it.
        std::optional<QString> badge;
    } cases[] = {
        { 10, true, "standard", QStringLiteral("\u221210 %") },
        { 12.5, true, "standard", QStringLiteral("\u221212,5 %") },
        { 33.33, true, "standard", QStringLiteral("\u221233,3 %") },
        { 5, false, "standard", QStringLiteral("\u22125,00\u00a0€") },
        { 0, true, "standard", std::nullopt },
        { -3, true, "standard", std::nullopt },
        { 10, true, "text", std::nullopt },
        // Far beyond any integer type: written in full, never wrapped around.
        { 1e20, true, "standard", QStringLiteral("\u2212100000000000000000000 %") },
    };
    for (const auto& c : cases) {
        LineItemFormData row = line(1, 100);
        // Set after line() has made a standard line, so the text case keeps its quantity, price
        // and discount and differs in its kind alone.
        row.itemType = QString::fromLatin1(c.itemType);
        // The last case, 1e20, lies above the largest 64-bit integer of about 9.2e18. Text made by
        // way of a conversion to an integer would come out wrong there.
        row.discountValue = c.value;
        row.discountIsPercentage = c.percentage;
        EXPECT_EQ(LineItemRow::discountBadge(row), c.badge) << c.value;
    }
}

TEST_F(PositionControlsTest, DisplayNameCountsBlanksAsAName)
{
    LineItemFormData row = line(1, 1);
    // The number stands in only for an empty name.
    EXPECT_EQ(LineItemRow::displayName(row, 4), QStringLiteral("Position 4"));
    // Two blanks are a name for this purpose and are shown as they are; nothing is trimmed here.
    row.name = QStringLiteral("  ");
    EXPECT_EQ(LineItemRow::displayName(row, 4), QStringLiteral("  "));
}

// The margin is the line's total less the purchase price for the quantity: 2 at 50 less 2 at 30
// leaves 40, and with 10 % off the total is 90 and leaves 30. If the purchase costs more than the
// total, it is 0 and not a loss. For a negative total the same is done with the size of the
// amounts and the sign put back: 100 less 30 gives -70.
TEST_F(PositionControlsTest, MarginNeverExceedsTheTotalAndFollowsItsSign)
{
    const struct
    {
        double quantity;
        double price;
        double discountPercent;
        // No purchase price means that the margin is unknown, which is kept apart from a margin of
        // 0.
        std::optional<double> purchase;
        std::optional<double> margin;
    } cases[] = {
        { 2, 50, 0, 30, 40 },
        { 2, 50, 0, 60, 0 },
        { 2, 50, 10, 30, 30 },
        { 1, -100, 0, 30, -70 },
        { 1, -20, 0, 30, 0 },
        { 2, 50, 0, std::nullopt, std::nullopt },
    };
    for (const auto& c : cases) {
        LineItemFormData row = line(c.quantity, c.price);
        row.discountValue = c.discountPercent;
        row.purchasePrice = c.purchase;
        const std::optional<double> margin = PurchasePriceRow::margin(row);
        // Asserted before the values are read: if just one side had a value, the dereference below
        // would be invalid.
        ASSERT_EQ(margin.has_value(), c.margin.has_value());
        if (margin) {
            EXPECT_DOUBLE_EQ(*margin, *c.margin) << c.price;
            // Putting the sign back on a margin of 0 can give -0.0, which equals 0 and would pass
            // the comparison above, yet may be printed with a minus. The case of -20 against 30
            // leads there, hence the look at the sign bit.
            EXPECT_FALSE(std::signbit(*margin) && *margin == 0) << "no negative zero";
        }
    }
    // Without a purchase price the text is a dash, so that nobody reads an amount into it.
    EXPECT_EQ(PurchasePriceRow::marginText(line(1, 1)), QStringLiteral("–"));
}

TEST_F(PositionControlsTest, PurchasePriceTypedShowsTheMarginAtOnce)
{
    LineItemFormData row = line(2, 50);
    PurchasePriceRow priceRow(row, true, {});
    QSignalSpy changed(&priceRow, &PurchasePriceRow::lineChanged);
    priceRow.show();
    QApplication::setActiveWindow(&priceRow);
    // Nothing here sets the focus: a row without a purchase price has to take it by itself, and
    // the wait gives it time to do so.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return priceRow.priceField()->lineEdit()->hasFocus(); }))
        << "an empty row takes the focus";
    QTest::keyClicks(priceRow.priceField()->lineEdit(), QStringLiteral("30"));
    ASSERT_FALSE(changed.isEmpty());
    // The last signal counts, since the "3" on the way to "30" is a price as well.
    EXPECT_EQ(changed.last().at(0).value<LineItemFormData>().purchasePrice, 30);
    // The line's total of 100 less 2 times 30 leaves 40, shown without the line being set again
    // from outside.
    EXPECT_EQ(priceRow.marginLabel()->text(), CurrencyStore::format(40));
    priceRow.priceField()->lineEdit()->clear();
    QTest::keyClick(priceRow.priceField()->lineEdit(), Qt::Key_Backspace);
    // An emptied price goes back to none and not to 0. With 0 the margin would be the whole total;
    // with none it is a dash.
    EXPECT_EQ(changed.last().at(0).value<LineItemFormData>().purchasePrice, std::nullopt);
    EXPECT_EQ(priceRow.marginLabel()->text(), QStringLiteral("–"));
}

// ---- Edit form ----------------------------------------------------------------------------------

TEST_F(PositionControlsTest, LockedFormKeepsTextsAndUnitAndOffersZeroRateReclassification)
{
    LineItemEditForm::Inputs inputs;
    inputs.amountsLocked = true;
    // Switched on deliberately, so that the missing labour cost chip can only be the work of the
    // lock.
    inputs.offersLaborCost = true;
    LineItemEditForm taxed(line(1, 100, 0.19), inputs);
    EXPECT_EQ(taxed.vatMenu(), nullptr);
    EXPECT_EQ(taxed.quantityField(), nullptr);
    EXPECT_EQ(taxed.priceField(), nullptr);
    EXPECT_EQ(taxed.laborCostChip(), nullptr);
    EXPECT_EQ(taxed.discountChip(), nullptr);
    ASSERT_NE(taxed.lockMessage(), nullptr);
    EXPECT_NE(taxed.unitMenu(), nullptr);

    LineItemEditForm zero(line(1, 100, 0), inputs);
    ASSERT_NE(zero.vatMenu(), nullptr);
    // Such a line gets the short list of entries, so no rate above zero can be chosen by this way.
    EXPECT_EQ(zero.vatMenu()->entries(), VATRateMenu::lockedZeroRateEntries());

    // The other inputs stay as they were, lock included. This tax mode alone takes the menu away,
    // even from a line at 0 %.
    inputs.taxMode = TaxMode::kleinunternehmer;
    LineItemEditForm small(line(1, 100, 0), inputs);
    EXPECT_EQ(small.vatMenu(), nullptr);
}

// The same inputs object is changed step by step and handed to several forms, so later forms also
// carry the earlier settings: the margin form still has prices including VAT.
TEST_F(PositionControlsTest, EditFormChipsFollowTaxModeAndRows)
{
    LineItemEditForm::Inputs inputs;
    inputs.pricesIncludeVat = true;
    LineItemEditForm regular(line(1, 100), inputs);
    // The label has to say that the price includes VAT, or the user would type the wrong amount.
    EXPECT_EQ(regular.priceField()->labelText(), QStringLiteral("Einzelpreis (brutto)"));
    EXPECT_EQ(regular.purchasePriceChip(), nullptr);
    EXPECT_EQ(regular.laborCostChip(), nullptr);
    ASSERT_NE(regular.vatMenu(), nullptr);

    // The margin scheme turns the picture round: no VAT menu on the line, but a chip for the
    // purchase price that the margin is worked out from.
    inputs.taxMode = TaxMode::marginSecondHand;
    inputs.offersLaborCost = true;
    LineItemEditForm margin(line(1, 100), inputs);
    EXPECT_EQ(margin.vatMenu(), nullptr);
    ASSERT_NE(margin.purchasePriceChip(), nullptr);
    EXPECT_NE(margin.laborCostChip(), nullptr);
    // Opening puts the row in the place of its chip, so the two are not there together.
    margin.openPurchasePrice();
    EXPECT_EQ(margin.purchasePriceChip(), nullptr);
    EXPECT_NE(margin.purchasePriceRow(), nullptr);

    // Removing a percentage discount sets it to 0 and keeps the percentage mode.
    LineItemFormData discounted = line(1, 100);
    discounted.discountValue = 10;
    LineItemEditForm form(discounted, inputs);
    QSignalSpy changed(&form, &LineItemEditForm::lineChanged);
    // A line that already has a discount opens with the discount row showing, and therefore
    // without the chip.
    ASSERT_NE(form.discountRow(), nullptr);
    EXPECT_EQ(form.discountChip(), nullptr);
    form.removeDiscount();
    // One signal for the removal. Value and mode are in the same line, so a receiver sees no
    // half-made state.
    ASSERT_EQ(changed.size(), 1);
    const auto written = changed.at(0).at(0).value<LineItemFormData>();
    EXPECT_EQ(written.discountValue, 0);
    EXPECT_TRUE(written.discountIsPercentage);
    EXPECT_EQ(form.discountRow(), nullptr);
    EXPECT_NE(form.discountChip(), nullptr);
}

// Typing a price changes the line, and the form redraws its sum from it. The field in use has to
// live through that: a new one would lose the focus and the cursor between two keys.
TEST_F(PositionControlsTest, TypingThePriceKeepsTheFieldWhileTheSumFollows)
{
    LineItemEditForm form(line(2, 0), {});
    QSignalSpy changed(&form, &LineItemEditForm::lineChanged);
    form.show();
    QApplication::setActiveWindow(&form);
    QLineEdit* price = form.priceField()->lineEdit();
    price->setFocus();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return price->hasFocus(); }));
    ModernCurrencyField* before = form.priceField();
    price->selectAll();
    // A negative price is allowed, unlike a negative quantity. The first key, a lone minus, is no
    // number yet and must not be thrown out of the field.
    QTest::keyClicks(price, QStringLiteral("-12,5"));
    EXPECT_EQ(form.priceField(), before) << "the field must survive its own edits";
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_EQ(changed.last().at(0).value<LineItemFormData>().unitPrice, -12.5);
    // Two at -12.5 make -25.
    EXPECT_EQ(form.sumLabel()->text(), CurrencyStore::format(-25));
    // The text stays as typed while the field has the focus; filling it up to two decimals now
    // would get in the way of the next key.
    EXPECT_EQ(price->text(), QStringLiteral("-12,5"));
}

// ---- Exemption picker ---------------------------------------------------------------------------

TEST_F(PositionControlsTest, ExemptionOptionsFollowTheCountryAndKeepAForeignReason)
{
    VATExemptionPicker german(std::nullopt, CompanyCountry::germany, QStringLiteral("vatExemption.none"));
    QStringList expected { VATExemptionPicker::noneOption() };
    for (VATExemptionReason reason : VATExemptionReason::reasons(CompanyCountry::germany))
        expected.append(reason.rawValue());
    expected.append(VATExemptionPicker::customOption());
    EXPECT_EQ(german.options(), expected);
    // Nine options are seven German reasons between the two fixed ones. The Austrian picker has
    // seven options and so five reasons.
    EXPECT_EQ(german.options().size(), 9);
    EXPECT_EQ(VATExemptionPicker(std::nullopt, CompanyCountry::austria, QStringLiteral("x")).options().size(), 7);

    const auto foreign = VATExemption::preset(VATExemptionReason::atMedical);
    VATExemptionPicker withForeign(foreign, CompanyCountry::germany, QStringLiteral("vatExemption.none"));
    const QStringList options = withForeign.options();
    ASSERT_EQ(options.size(), 10);
    // Index 0 is "none" and 1 to 7 are the German reasons, so the foreign one comes at 8, just
    // before the own text at 9.
    EXPECT_EQ(options.at(8), QStringLiteral("at.6.1.19"));
    // Added once and not repeated.
    EXPECT_EQ(options.count(QStringLiteral("at.6.1.19")), 1);
    EXPECT_EQ(withForeign.selectedOption(), QStringLiteral("at.6.1.19"));
}

// The option shown and the exemption stored are two separate things. The own text can be chosen
// while still empty, in which case no exemption is stored, yet the option and its field have to
// stay.
TEST_F(PositionControlsTest, OwnExemptionTextIsStoredTrimmedAndShownAsTyped)
{
    VATExemptionPicker picker(std::nullopt, CompanyCountry::germany, QStringLiteral("vatExemption.none"));
    QSignalSpy changed(&picker, &VATExemptionPicker::exemptionChanged);
    picker.choose(VATExemptionPicker::customOption());
    // Choosing the own text stores nothing by itself; the exemption begins with the first text
    // typed.
    EXPECT_EQ(picker.exemption(), std::nullopt);
    EXPECT_EQ(picker.selectedOption(), VATExemptionPicker::customOption());
    EXPECT_FALSE(picker.customField()->isHidden());

    QTest::keyClicks(picker.customField()->lineEdit(), QStringLiteral("  Steuerfrei  "));
    // The blanks at both ends are left out of the stored text but stay in the field. If the
    // trimmed text were written back, a blank between two words would vanish as soon as it was
    // typed.
    EXPECT_EQ(picker.exemption(), VATExemption::custom(QStringLiteral("Steuerfrei")));
    EXPECT_EQ(picker.customField()->text(), QStringLiteral("  Steuerfrei  "));

    picker.choose(QStringLiteral("de.4.21"));
    EXPECT_EQ(picker.exemption(), VATExemption::preset(VATExemptionReason::deEducation));
    // The field goes with the choice of a preset, but its text is kept: choosing the own text
    // again below brings "Steuerfrei" back without new typing.
    EXPECT_TRUE(picker.customField()->isHidden());
    picker.choose(VATExemptionPicker::customOption());
    EXPECT_EQ(picker.exemption(), VATExemption::custom(QStringLiteral("Steuerfrei")));

    picker.customField()->lineEdit()->selectAll();
    QTest::keyClick(picker.customField()->lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(picker.exemption(), std::nullopt);
    // With the text deleted the exemption is none again. Were the option worked out from the
    // exemption, it would jump to "none" and hide the field the user is typing in.
    EXPECT_EQ(picker.selectedOption(), VATExemptionPicker::customOption());

    picker.choose(VATExemptionPicker::noneOption());
    EXPECT_EQ(picker.selectedOption(), VATExemptionPicker::noneOption());
    // "None" is reported as an empty optional and not as an exemption with an empty text.
    EXPECT_EQ(changed.last().at(0).value<std::optional<VATExemption>>(), std::nullopt);

    // An own text that comes from the document has to select the option and fill the field without
    // any choice being made.
    VATExemptionPicker stored(VATExemption::custom(QStringLiteral("Eigener Grund")), CompanyCountry::germany,
        QStringLiteral("vatExemption.none"));
    EXPECT_EQ(stored.selectedOption(), VATExemptionPicker::customOption());
    EXPECT_EQ(stored.customField()->text(), QStringLiteral("Eigener Grund"));
}

// ---- Tax-mode picker ----------------------------------------------------------------------------

TEST_F(PositionControlsTest, TaxModeOptionsByCountryAndScheme)
{
    using C = TaxModeChoice;
    // The last two arguments widen the list: the first of them offers the margin scheme, the
    // second the flat rate for agriculture.
    TaxModePicker german(TaxMode::regular, std::nullopt, CompanyCountry::germany, true, true);
    // The lists are compared with their order, which is the order the user sees.
    EXPECT_EQ(german.options(),
        (QList<C> { C::regular, C::agriculturalFlatRate, C::kleinunternehmer, C::reverseCharge, C::intraCommunitySupply,
            C::exportSupply, C::notTaxable, C::marginScheme }));
    TaxModePicker swiss(TaxMode::regular, std::nullopt, CompanyCountry::switzerland, true, true);
    // Missing although the company's flag for it is set: the country decides first, and
    // Switzerland has neither this scheme nor supplies within the Community.
    EXPECT_FALSE(swiss.options().contains(C::agriculturalFlatRate));
    EXPECT_FALSE(swiss.options().contains(C::intraCommunitySupply));
    // A document that carries the scheme keeps it offered when the company dropped it.
    TaxModePicker kept(TaxMode::regular, FlatRateScheme::germanAgriculture, CompanyCountry::germany, true, false);
    EXPECT_TRUE(kept.options().contains(C::agriculturalFlatRate));
    // With the first flag off, the margin scheme is not offered, while the mode and country are
    // the same as in the first picker.
    TaxModePicker recurring(TaxMode::regular, std::nullopt, CompanyCountry::germany, false, false);
    EXPECT_FALSE(recurring.options().contains(C::marginScheme));
}

TEST_F(PositionControlsTest, TaxModeChoicesWriteModeThenScheme)
{
    TaxModePicker picker(TaxMode::regular, std::nullopt, CompanyCountry::germany, true, true);
    // Both signals write into one list, so the order in which they come can be read from it, as
    // well as a signal that should not be there.
    QStringList written;
    QObject::connect(&picker, &TaxModePicker::taxModeChosen, [&](TaxMode mode) { written.append(mode.rawValue()); });
    QObject::connect(&picker, &TaxModePicker::flatRateChosen,
        [&](const std::optional<FlatRateScheme>& scheme) { written.append(scheme ? scheme->rawValue() : QStringLiteral("-")); });

    picker.choose(TaxModeChoice::agriculturalFlatRate);
    // The document was already in the regular mode, so just the scheme is reported. A needless
    // report of the mode would show as another entry.
    EXPECT_EQ(written, QStringList { QStringLiteral("de.24") });
    // Going back to the regular mode has to clear the scheme, because the two choices differ in
    // nothing but that.
    picker.choose(TaxModeChoice::regular);
    EXPECT_EQ(picker.flatRate(), std::nullopt);

    written.clear();
    picker.choose(TaxModeChoice::marginScheme);
    // The margin scheme is one choice that stands for several modes. The first time, a German
    // company gets the one for second-hand goods, and a second dropdown appears for the others.
    EXPECT_EQ(picker.taxMode(), TaxMode::marginSecondHand);
    EXPECT_FALSE(picker.marginDropdown()->isHidden());
    picker.chooseMarginMode(TaxMode::marginCollectors);
    // Choosing the scheme again while it is active must not fall back to the first mode; the one
    // for collectors' items stays.
    picker.choose(TaxModeChoice::marginScheme);
    EXPECT_EQ(picker.taxMode(), TaxMode::marginCollectors);

    TaxModePicker swiss(TaxMode::regular, std::nullopt, CompanyCountry::switzerland, true, false);
    swiss.choose(TaxModeChoice::marginScheme);
    // In Switzerland the start is the mode for art, and the second dropdown has two options, so
    // the default depends on the country.
    EXPECT_EQ(swiss.taxMode(), TaxMode::marginArt);
    EXPECT_EQ(swiss.marginDropdown()->options().size(), 2);
}

} // namespace

// A unit price of three decimals and a quantity with a long unit, as the user typed them: neither
// rounded to cents nor cut off by the width of their column.
TEST_F(PositionControlsTest, TheRowShowsEveryTypedDecimalAndNeverCutsTheQuantity)
{
    for (const double quantity : { 12.5, 1234.567 }) {
        // The price of 1.235 has one decimal more than cents have. Rounded for display it would no
        // longer explain the total beside it.
        LineItemFormData row = line(quantity, 1.235);
        row.unit = QStringLiteral("Stunden");
        LineItemRow::Inputs inputs;
        inputs.number = 1;
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* shown = new LineItemRow(row, inputs);
        layout->addWidget(shown);
        window.resize(720, 120);
        window.show();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return window.isVisible(); }));
        EXPECT_EQ(shown->priceCell()->text(), CurrencyStore::formatUnitPrice(1.235));
        // Just the beginning is compared with a literal, because the currency follows the number.
        // The line before compares the whole text.
        EXPECT_TRUE(shown->priceCell()->text().startsWith(QStringLiteral("1,235"))) << qPrintable(shown->priceCell()->text());
        const QString quantityText = shown->quantityCell()->text();
        EXPECT_EQ(quantityText, LineItemRow::quantityText(row));
        EXPECT_TRUE(quantityText.startsWith(QuantityField::format(quantity)));
        const QFontMetrics metrics(shown->quantityCell()->font());
        // The cell wraps at blanks, so number and unit may stand on two lines, and each word is
        // measured alone. A word wider than the cell's content could not be wrapped and would be
        // cut off.
        for (const QString& word : quantityText.split(QLatin1Char(' ')))
            EXPECT_LE(metrics.horizontalAdvance(word), shown->quantityCell()->contentsRect().width()) << qPrintable(word);
        // The width is not enough: if the cell were only one line high, the unit on the second
        // line would be cut off below.
        EXPECT_GE(shown->quantityCell()->height(), shown->quantityCell()->heightForWidth(shown->quantityCell()->width()))
            << "both lines of the wrapped quantity are shown";

        // Without the columns there is no cell for the price, so it moves into the badge line.
        // That label holds rich text, hence the comparison with the escaped form of the price.
        inputs.showsColumns = false;
        LineItemRow narrow(row, inputs);
        EXPECT_TRUE(narrow.badgeLabel()->text().contains(CurrencyStore::formatUnitPrice(1.235).toHtmlEscaped()));
    }
}

// The height a cell asks for has to belong to its present text. The line is made longer and then
// short again, so a height kept from an earlier text would show in either direction.
TEST_F(PositionControlsTest, AFigureColumnTakesTheHeightOfItsTextAsTheTextChanges)
{
    LineItemFormData row = line(2, 10);
    row.unit = QStringLiteral("Stück");
    LineItemRow::Inputs inputs;
    inputs.number = 1;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* shown = new LineItemRow(row, inputs);
    layout->addWidget(shown);
    window.resize(720, 120);
    window.show();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return window.isVisible(); }));
    // The pointer is kept over both changes of the line, since setLine() is to change the text of
    // this cell and not put another in its place.
    StyledLabel* cell = shown->quantityCell();
    // What a label that remembers nothing answers for the cell's text, font, margins and width.
    const auto expected = [&] {
        QLabel plain(cell->text());
        plain.setFont(cell->font());
        plain.setContentsMargins(cell->contentsMargins());
        plain.setWordWrap(true);
        plain.setAlignment(cell->alignment());
        return plain.heightForWidth(cell->width());
    };
    const int oneLine = cell->heightForWidth(cell->width());
    EXPECT_EQ(oneLine, expected());

    row.quantity = 1234.567;
    row.unit = QStringLiteral("Kubikmeter");
    shown->setLine(row);
    EXPECT_EQ(cell->heightForWidth(cell->width()), expected());
    // Comparing with the plain label alone would also pass if nothing had wrapped, so the text
    // must really have become taller.
    EXPECT_GT(cell->heightForWidth(cell->width()), oneLine) << "the unit goes under the number";
    // heightForWidth() is what the cell asks for; height() is what the layout has given it, and
    // that follows through the event loop.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return cell->height() >= cell->heightForWidth(cell->width()); }))
        << cell->height();

    row.quantity = 2;
    row.unit = QStringLiteral("Stück");
    shown->setLine(row);
    // Back at the first text, the cell has to ask for exactly the first height again and not keep
    // the room for two lines.
    EXPECT_EQ(cell->heightForWidth(cell->width()), oneLine);
}

// The compact line's texts draw exactly what a label with the same text, font, colour, alignment,
// margins and size draws, also after their text changed.
TEST_F(PositionControlsTest, TheCompactLineDrawsItsTextsAsALabelWould)
{
    LineItemFormData row = line(2, 10);
    row.name = QStringLiteral("Fliesen verlegen");
    row.itemDescription = QStringLiteral("Bad, Erdgeschoss");
    row.unit = QStringLiteral("Stück");
    LineItemRow::Inputs inputs;
    inputs.number = 1;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* shown = new LineItemRow(row, inputs);
    layout->addWidget(shown);
    window.resize(720, 120);
    window.show();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return window.isVisible(); }));

    // Draws one label into an image of its own size on white. The empty render flags leave out the
    // window background and the children, so the image holds what the label itself paints.
    const auto drawn = [](QLabel* label) {
        QImage image(label->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        label->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        return image;
    };
    // Copies over each property that has a part in the drawing. One that is forgotten here would
    // show as a difference that the compact line is not to blame for.
    const auto asLabel = [&](StyledLabel* text) {
        QLabel plain(text->text());
        plain.setFont(text->font());
        plain.setContentsMargins(text->contentsMargins());
        plain.setPalette(text->palette());
        plain.setAlignment(text->alignment());
        plain.setWordWrap(text->wordWrap());
        // The format decides whether the text is read as plain or rich, which can change the
        // drawing of the same characters.
        plain.setTextFormat(text->textFormat());
        plain.resize(text->size());
        return drawn(&plain);
    };
    const auto check = [&](const char* when) {
        for (StyledLabel* text : { shown->nameLabel(), shown->descriptionLabel(), shown->quantityCell(),
                 shown->priceCell(), shown->totalCell() }) {
            // Two empty labels would give two equal white images, and the comparison would prove
            // nothing.
            ASSERT_FALSE(text->text().isEmpty()) << when;
            // The images are compared pixel by pixel, so even a shift by one pixel or another line
            // break is found.
            EXPECT_EQ(drawn(text), asLabel(text)) << when << ": " << qPrintable(text->text());
        }
    };
    check("first shown");

    // All five texts change, the total included, since it follows from the quantity and the price.
    // A drawing kept from the first texts would be found in any of them.
    row.name = QStringLiteral("Fugen nacharbeiten");
    row.itemDescription = QStringLiteral("Küche");
    row.quantity = 1234.567;
    row.unit = QStringLiteral("Kubikmeter");
    row.unitPrice = 99.5;
    shown->setLine(row);
    // The quantity now needs two lines. Both drawings use the cell's present size, so the layout
    // has to be finished before they are made.
    EXPECT_TRUE(TestSupport::waitUntil([&] {
        return shown->quantityCell()->height() >= shown->quantityCell()->heightForWidth(shown->quantityCell()->width());
    }));
    check("after the line changed, the quantity in two lines");
}
