// One company, one number form: an amount, a rate and a quantity read alike in the company's fields,
// its lists and summaries, its PDF and its error texts, and what a field shows reads back as typed.
#include "ActiveCompanyCountry.h"
#include "expenses/ExpenseFormModel.h"
#include "format/AmountInput.h"
#include "ui/views/QuantityField.h"
#include "pdf/render/PDFNumberFormat.h"
#include "pdf/render/PDFNumberFormatter.h"
#include "tax/CurrencyStore.h"
#include "tax/TaxRegion.h"
#include "tax/VATChoice.h"
#include "tax/VATRate.h"
#include "ui/views/ModernCurrencyField.h"
#include "ui/views/PercentFieldRow.h"
#include "ui/views/TypedInputCheck.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

TEST(CompanyNumberForms, FieldListPDFAndErrorTextWriteOneFormPerCountry)
{
    struct Case
    {
        const char* country;
        double rate;
        QString amount;
        QString rateText;
        QString quantity;
        QString amountExample;
        QString taxWord;
        QString largestAmount;
        QString largestQuantity;
    };
    const QList<Case> cases = {
        { "DE", 0.19, QStringLiteral("1.234,50"), QStringLiteral("19 %"), QStringLiteral("2,5"),
            QStringLiteral("1.234,56"), QStringLiteral("MwSt."), QStringLiteral("999.999.999,99"),
            QStringLiteral("999.999.999") },
        { "AT", 0.2, QStringLiteral("1.234,50"), QStringLiteral("20 %"), QStringLiteral("2,5"),
            QStringLiteral("1.234,56"), QStringLiteral("USt."), QStringLiteral("999.999.999,99"),
            QStringLiteral("999.999.999") },
        { "CH", 0.081, QStringLiteral("1’234.50"), QStringLiteral("8.1 %"), QStringLiteral("2.5"),
            QStringLiteral("1’234.56"), QStringLiteral("MWST"), QStringLiteral("999’999’999.99"),
            QStringLiteral("999’999’999") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.country);
        const ActiveCompanyCountry active(c.country);
        const CompanyCountry country = CompanyCountry::fromStored(QString::fromLatin1(c.country));
        const AmountInput::Notation notation = CurrencyStore::notation();

        // The fields.
        ModernCurrencyField price(QStringLiteral("Preis"), 1234.5, {});
        EXPECT_EQ(price.lineEdit()->text(), c.amount);
        QuantityField quantity(2.5);
        EXPECT_EQ(quantity.text(), c.quantity);
        PercentFieldRow discount(QStringLiteral("Rabatt"), c.rate * 100);
        EXPECT_EQ(discount.textValue() + QStringLiteral(" %"), c.rateText);

        // The lists and summaries.
        EXPECT_TRUE(CurrencyStore::format(1234.5).contains(c.amount)) << qPrintable(CurrencyStore::format(1234.5));
        EXPECT_EQ(VATRate::screenLabel(c.rate), c.rateText);
        EXPECT_EQ((VATChoice { c.rate, false }.summaryText(TaxRegion::fromCompanyCountry(country))),
            c.taxWord + QLatin1Char(' ') + c.rateText);

        // The PDF, in German, as its amount, quantity and totals texts write them.
        const QString locale = PDFNumberFormat::localeIdentifier(DocumentLanguage::german, country);
        EXPECT_TRUE(PDFNumberFormat::formatAmount(1234.5, DocumentLanguage::german, country).startsWith(c.amount));
        EXPECT_EQ(PDFNumberFormatter::formattedNumber(2.5, PDFNumberFormatter::decimal(locale, 0, 4)), c.quantity);
        EXPECT_EQ(VATRate::percentNumber(c.rate, PDFNumberFormatter::decimal(locale, 0, 2).decimalSeparator())
                + QStringLiteral(" %"),
            c.rateText);

        // The error texts give their examples in the same form.
        EXPECT_EQ(TypedInputCheck::message(TypedInputCheck::Expected::amount),
            QStringLiteral("Bitte einen Betrag wie %1 eingeben").arg(c.amountExample));
        EXPECT_EQ(TypedInputCheck::message(TypedInputCheck::Expected::quantity),
            QStringLiteral("Bitte eine Menge wie %1 eingeben").arg(c.quantity));
        // And so do the limits of a text too large.
        EXPECT_EQ(TypedInputCheck::message(TypedInputCheck::Expected::amount, AmountInput::Problem::tooLarge),
            QStringLiteral("Der Betrag ist zu groß: höchstens %1").arg(c.largestAmount));
        EXPECT_EQ(TypedInputCheck::message(TypedInputCheck::Expected::quantity, AmountInput::Problem::tooLarge),
            QStringLiteral("Die Menge ist zu groß: höchstens %1").arg(c.largestQuantity));
        // The largest amount the message names is one the field takes; a cent more is not.
        EXPECT_EQ(AmountInput::read(c.largestAmount, {}, notation).number, 999'999'999.99);
        EXPECT_EQ(AmountInput::read(AmountInput::amountText(1'000'000'000, notation), {}, notation).problem,
            AmountInput::Problem::tooLarge);

        // What the company's fields write, they read back.
        EXPECT_EQ(AmountInput::parse(c.amount, notation), 1234.5);
        EXPECT_EQ(AmountInput::parse(c.quantity, notation), 2.5);
        EXPECT_DOUBLE_EQ(AmountInput::parse(c.rateText, notation).value_or(-1), c.rate * 100);

        // The expense form reads a rate typed as the company writes it, with and without the sign.
        ExpenseFormModel expense;
        expense.loadCompanyDefaults(nullptr);
        const QUuid line = expense.vatLines().first().id;
        for (const QString& typed : { c.rateText, c.rateText.chopped(2) }) {
            expense.setRate(0, line);
            expense.applyCustomRate(typed, line);
            EXPECT_DOUBLE_EQ(expense.vatLines().first().rate, c.rate) << qPrintable(typed);
            EXPECT_EQ(VATRate::screenLabel(expense.vatLines().first().rate, country), c.rateText);
        }
    }
}

TEST(CompanyNumberForms, AFullStopBeforeThreeDigitsIsADecimalMarkOnlyInSwissNotation)
{
    struct Case
    {
        const char* typed;
        double german;
        double swiss;
    };
    for (const Case& c : { Case { "1.234", 1234, 1.234 }, Case { "1.5", 1.5, 1.5 }, Case { "1.234,5", 1234.5, 1234.5 },
             Case { "1’234.5", 1234.5, 1234.5 }, Case { "2,5", 2.5, 2.5 }, Case { "1,234.56", 1234.56, 1234.56 } }) {
        const QString typed = QString::fromUtf8(c.typed);
        EXPECT_EQ(AmountInput::parse(typed, AmountInput::Notation::german), c.german) << c.typed;
        EXPECT_EQ(AmountInput::parse(typed, AmountInput::Notation::swiss), c.swiss) << c.typed;
    }
    // The expense form's custom rate follows the company: 7.725 is 7.7 % in Switzerland, and in
    // Germany 7725, which no rate is.
    for (const auto& [country, rate] : { std::pair { "CH", 0.077 }, std::pair { "DE", 0.19 } }) {
        const ActiveCompanyCountry active(country);
        ExpenseFormModel expense;
        expense.loadCompanyDefaults(nullptr);
        const QUuid line = expense.vatLines().first().id;
        expense.setRate(0.19, line);
        expense.applyCustomRate(QStringLiteral("7.725"), line);
        EXPECT_DOUBLE_EQ(expense.vatLines().first().rate, rate) << country;
    }
}

} // namespace
