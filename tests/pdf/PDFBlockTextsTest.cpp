// The texts and columns the blocks compute before they draw: cell texts, columns, discount texts,
// payment sentences, payment-list labels, row amounts and paragraph joining.
#include "pdf/blocks/PDFLineItemTable.h"
#include "pdf/blocks/PDFMetadataBlock.h"
#include "pdf/blocks/PDFPaymentInfo.h"
#include "pdf/blocks/PDFPaymentsBlock.h"
#include "pdf/blocks/PDFTextHelpers.h"
#include "pdf/design/PDFStyleConfiguration.h"

#include "payments/DocumentPaymentState.h"

#include <QDate>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// Noon in the system time zone is the default because it lies far from midnight, so the calendar
// day stays clear of its edges. Tests that care about midnight pass their own hour and minute.
Date day(int year, int month, int dayOfMonth, int hour = 12, int minute = 0)
{
    return Date::fromDateTime(
        QDateTime(QDate(year, month, dayOfMonth), QTime(hour, minute), QTimeZone::systemTimeZone()));
}

using Kind = PDFLineItemTable::ColumnKind;

// Reduces columns to their kinds in order, so one comparison covers both which columns are present
// and where they stand.
QList<Kind> kinds(const QList<PDFLineItemTable::Column>& columns)
{
    QList<Kind> result;
    for (const auto& column : columns)
        result.append(column.kind);
    return result;
}

// Widths are fractions of the table width, so a full set adds up to 1 within rounding.
double sum(const QList<PDFLineItemTable::Column>& columns)
{
    double total = 0;
    for (const auto& column : columns)
        total += column.width;
    return total;
}

} // namespace

// The issuer's country decides the currency and, for Switzerland, the number format of amounts;
// the document language decides the quantity format and the spacing of the percent sign.
TEST(PDFLineItemTableTexts, CellTextsInEveryStyle)
{
    struct Case
    {
        const char* name;
        CompanyCountry country;
        std::optional<DocumentLanguage> language;
        double quantity;
        double unitPrice;
        // Expected to be limited to 0 to 4. With −1 the price 1.5 is first rounded to 2, but the
        // two minimum decimals of the formatter still print, giving 2,00 €. With 7 the price
        // 1.23456 stops at four decimals, 1,2346 €.
        int priceDigits;
        // The -0.0 row guards against a minus sign in front of a zero amount.
        double total;
        const char* quantityText;
        const char* priceText;
        const char* vatText;
        const char* totalText;
    };
    const Case cases[] = {
        { "German", CompanyCountry::germany, DocumentLanguage::german, 1.5, 12.34567, 4, 1234.5, "1,5", "12,3457 €",
            "19 %", "1.234,50 €" },
        { "Dutch percent without blank", CompanyCountry::germany, DocumentLanguage::dutch, 2, 10, 4, 20, "2", "10,00 €",
            "19%", "20,00 €" },
        { "Swiss francs", CompanyCountry::switzerland, DocumentLanguage::german, 3, 9.9, 4, 29.7, "3", "9.90 CHF",
            "19 %", "29.70 CHF" },
        { "digits above four clamp to four", CompanyCountry::germany, DocumentLanguage::german, 1, 1.23456, 7, 1, "1",
            "1,2346 €", "19 %", "1,00 €" },
        { "negative digits clamp to none", CompanyCountry::germany, DocumentLanguage::german, 1, 1.5, -1, 1, "1",
            "2,00 €", "19 %", "1,00 €" },
        { "negative zero total", CompanyCountry::germany, DocumentLanguage::german, 1, 0, 4, -0.0, "1", "0,00 €",
            "19 %", "0,00 €" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool swiss = c.country == CompanyCountry::switzerland;
        // Swiss amounts take de_CH whatever the language, which gives the decimal point in 9.90
        // CHF.
        const QString locale = swiss ? QStringLiteral("de_CH") : c.language->localeIdentifier();
        PDFLineItemTable table;
        table.country = c.country;
        table.language = c.language;
        table.numberFormatter = PDFNumberFormatter::decimal(locale, 2, 2);
        table.unitPriceFormatter = PDFNumberFormatter::decimal(locale, 2, 4);
        table.unitPriceMaximumFractionDigits = c.priceDigits;
        // The language is dereferenced here for Swiss rows too, so each row of the table must set
        // one, although the field is optional. A minimum of 0 decimals lets 2 print as "2" and 1.5
        // as "1,5".
        table.quantityFormatter = PDFNumberFormatter::decimal(c.language->localeIdentifier(), 0, 4);
        PDFLineItemData row;
        row.quantity = c.quantity;
        row.unitPrice = c.unitPrice;
        // The rate is a fraction, not a percentage: 0.19 prints as 19 %.
        row.vatRate = 0.19;
        row.lineTotal = c.total;
        const PDFLineItemTable::CellTexts texts = table.cellTexts(row);
        EXPECT_EQ(texts.quantity, QString::fromUtf8(c.quantityText));
        EXPECT_EQ(texts.unitPrice, QString::fromUtf8(c.priceText));
        EXPECT_EQ(texts.vat, QString::fromUtf8(c.vatText));
        EXPECT_EQ(texts.total, QString::fromUtf8(c.totalText));
    }
    PDFLineItemTable table;
    PDFLineItemData labelled;
    // A label replaces the formatted rate and is taken over as it stands, so the Dutch setting
    // does not translate it.
    labelled.vatLabel = QStringLiteral("steuerfrei");
    table.language = DocumentLanguage::dutch;
    EXPECT_EQ(table.cellTexts(labelled).vat, QStringLiteral("steuerfrei"));
}

TEST(PDFLineItemTableTexts, ColumnsFollowTheSwitchesAndGiveTheirShareToTheDescription)
{
    const PDFStyleConfiguration style = PDFStyleConfiguration::base();
    PDFLineItemTable table;
    EXPECT_EQ(kinds(table.resolvedColumns(style)),
        (QList<Kind> {
            Kind::position, Kind::description, Kind::quantity, Kind::unit, Kind::unitPrice, Kind::vat, Kind::total }));

    // Without prices: unit price, VAT and total go, the description takes their fractions.
    table.showsPrices = false;
    QList<PDFLineItemTable::Column> columns = table.resolvedColumns(style);
    EXPECT_EQ(kinds(columns), (QList<Kind> { Kind::position, Kind::description, Kind::quantity, Kind::unit }));
    EXPECT_NEAR(sum(columns), 1.0, 1e-9);
    // Index 1 is the description in the default order. It grows from 0.43 by the shares of the two
    // dropped price columns, 0.14 and 0.17, to 0.74; the other 0.26 stays with position, quantity
    // and unit.
    EXPECT_NEAR(columns.at(1).width, 0.43 + 0.14 + 0.17, 1e-9);

    // A VAT column wanted but hidden by the design: the six fractions without VAT.
    table.showsPrices = true;
    table.visibleColumns.showVat = false;
    columns = table.resolvedColumns(style);
    EXPECT_FALSE(kinds(columns).contains(Kind::vat));
    EXPECT_NEAR(columns.at(1).width, 0.43, 1e-9);

    table.visibleColumns.showVat = true;
    // Quantity and unit move as a pair in front of the description, while the position stays first
    // and the money columns stay last. Index 1 is then no longer the description.
    table.visibleColumns.order = DesignSettings::TableColumns::Order::quantityFirst;
    EXPECT_EQ(kinds(table.resolvedColumns(style)),
        (QList<Kind> {
            Kind::position, Kind::quantity, Kind::unit, Kind::description, Kind::unitPrice, Kind::vat, Kind::total }));
}

// Minimum widths and the table width share one unit, while column widths are fractions, so a
// minimum is divided by 495.28 before it can be compared with a column.
TEST(PDFLineItemTableTexts, FittingWidensNarrowColumnsWithoutShrinkingTheDescriptionBelowItsFloor)
{
    const PDFStyleConfiguration style = PDFStyleConfiguration::base();
    PDFLineItemTable table;
    const QList<PDFLineItemTable::Column> resolved = table.resolvedColumns(style);
    // A wide position label: the position column grows and the description pays.
    PDFLineItemTable::MinimumWidths wide;
    wide.position = 60;
    const QList<PDFLineItemTable::Column> fitted = table.fittedColumns(resolved, style, wide, 495.28);
    // The column ends up 8 wider than the 60 asked for: 68 / 495.28 is about 0.137 of the table.
    EXPECT_NEAR(fitted.at(0).width, 68 / 495.28, 1e-6);
    // Fitting only moves width between columns. The total is compared with the resolved columns,
    // so the table neither grows nor shrinks.
    EXPECT_NEAR(sum(fitted), sum(resolved), 1e-9);
    EXPECT_LT(fitted.at(1).width, resolved.at(1).width);

    // More than the description can give: it stops at 0.15 and the raised columns share what it gave.
    PDFLineItemTable::MinimumWidths huge;
    // 400 is about 0.81 of the table, more than the description can hand over, so the floor
    // decides and the position stays narrower than requested.
    huge.position = 400;
    const QList<PDFLineItemTable::Column> capped = table.fittedColumns(resolved, style, huge, 495.28);
    EXPECT_NEAR(capped.at(1).width, 0.15, 1e-9);
    EXPECT_NEAR(sum(capped), sum(resolved), 1e-9);
}

// The amount is stored as a positive number and printed with a minus. The discount value appears
// only for a percentage; a fixed discount shows the amount alone.
TEST(PDFLineItemTableTexts, LineDiscountTexts)
{
    PDFLineItemTable table;
    table.language = DocumentLanguage::german;
    PDFLineItemData row;
    row.lineDiscountAmount = 11.9;
    row.discountValue = 12.5;
    row.discountIsPercentage = true;
    EXPECT_EQ(table.discountText(row), QStringLiteral("Rabatt (12,5 %): -11,90 €"));
    row.discountIsPercentage = false;
    EXPECT_EQ(table.discountText(row), QStringLiteral("Rabatt: -11,90 €"));
    // Half a cent still counts as no discount, so the row gets no discount line.
    row.lineDiscountAmount = 0.005;
    EXPECT_FALSE(table.discountText(row));
    // The amount goes back to a printable 5, so the missing text below can come only from the
    // hidden prices.
    row.lineDiscountAmount = 5;
    table.showsPrices = false;
    EXPECT_FALSE(table.discountText(row));
}

// The discount is taken from the price as entered, VAT included: 10 % of 119 is 11.9, which leaves
// 107.1. The result is a pair, total first and discount second.
TEST(PDFLineItemDataAmounts, GrossAndNetRows)
{
    AmountLine gross;
    gross.quantity = 1;
    gross.unitPrice = 119;
    gross.vatRate = 0.19;
    gross.discountValue = 10;
    gross.discountIsPercentage = true;
    gross.isStandard = true;
    gross.pricesIncludeVat = true;
    const auto [total, discount] = PDFLineItemData::lineAmounts(gross, true);
    EXPECT_DOUBLE_EQ(discount, 11.9);
    EXPECT_DOUBLE_EQ(total, 107.1);

    // The copy keeps its quantity, price and discount, so the zero total comes from the row not
    // being standard. It holds for both values of the second argument.
    AmountLine text = gross;
    text.isStandard = false;
    EXPECT_DOUBLE_EQ(PDFLineItemData::lineAmounts(text, true).first, 0);
    EXPECT_DOUBLE_EQ(PDFLineItemData::lineAmounts(text, false).first, 0);
}

TEST(PDFPaymentInfoSentence, FirstRuleThatAppliesWins)
{
    struct Case
    {
        const char* name;
        // An unset text and an empty one are different inputs, {} and QString(), but neither stops
        // the later rules. Only a text with content wins, even over a paid invoice with a date.
        std::optional<QString> directDebit;
        bool paid;
        bool cash;
        bool dated;
        bool immediately;
        // An open rest is asked for even when the payment terms are hidden. Without a rest, hidden
        // terms leave no sentence.
        std::optional<QString> rest;
        bool terms;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        { "direct debit wins over paid", QStringLiteral("Wird eingezogen."), true, false, true, false, {}, true,
            QStringLiteral("Wird eingezogen.") },
        { "empty direct debit does not", QString(), true, false, false, false, {}, true,
            QStringLiteral("Der Rechnungsbetrag wurde bereits bezahlt.") },
        { "paid in cash without date", {}, true, true, false, false, {}, true,
            QStringLiteral("Der Rechnungsbetrag wurde bar bezahlt.") },
        { "paid on a date", {}, true, false, true, false, {}, true,
            QStringLiteral("Der Rechnungsbetrag wurde am 05.03.2026 bezahlt.") },
        { "rest due at once", {}, false, false, false, true, QStringLiteral("50,00 €"), false,
            QStringLiteral("Bitte zahlen Sie den Restbetrag von 50,00 € sofort ohne Abzug.") },
        { "due at once", {}, false, false, false, true, {}, true, QStringLiteral("Zahlbar sofort ohne Abzug.") },
        { "due at once, terms hidden", {}, false, false, false, true, {}, false, std::nullopt },
        { "rest within the term, terms hidden", {}, false, false, false, false, QStringLiteral("50,00 €"), false,
            QStringLiteral("Bitte zahlen Sie den Restbetrag von 50,00 € innerhalb von 14 Tagen bis zum 16.03.2026 ohne "
                           "Abzug.") },
        { "terms", {}, false, false, false, false, {}, true,
            QStringLiteral("Zahlbar innerhalb von 14 Tagen bis zum 16.03.2026 ohne Abzug.") },
        { "terms hidden", {}, false, false, false, false, {}, false, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PDFPaymentInfo info;
        info.language = DocumentLanguage::german;
        // Due date and term are set independently and both appear in the sentence; no start date
        // is given from which one could be worked out from the other.
        info.dueDate = day(2026, 3, 16);
        info.paymentTermDays = 14;
        info.directDebitText = c.directDebit;
        info.isPaid = c.paid;
        info.paidInCash = c.cash;
        // Without a date the field stays unset, which selects the paid sentences that name no day.
        if (c.dated)
            info.paidDate = day(2026, 3, 5);
        info.dueImmediately = c.immediately;
        info.remainingAmountText = c.rest;
        info.showsPaymentTerms = c.terms;
        EXPECT_EQ(info.sentence(), c.expected);
    }
}

TEST(PDFPaymentsBlockLines, LabelsDetailsAndRemaining)
{
    DocumentPaymentState state;
    // The lines cover both kinds: payments carry a method and no reason, settlements a reason and
    // no method. The last reason is deliberately one without a label of its own.
    state.lines = {
        { day(2026, 3, 5), 100, QStringLiteral("payment"), QStringLiteral("bankTransfer"), std::nullopt },
        { day(2026, 3, 6), 50, QStringLiteral("payment"), QStringLiteral("paypal"), std::nullopt },
        { day(2026, 3, 7), 20, QStringLiteral("payment"), QStringLiteral("directDebit"), std::nullopt },
        { day(2026, 3, 8), 5, QStringLiteral("settlement"), std::nullopt, QStringLiteral("fees") },
        { day(2026, 3, 9), 3, QStringLiteral("settlement"), std::nullopt, QStringLiteral("unknown") },
    };
    // The remaining amount of -0.01 is expected back as 0, so an overpaid cent does not show as a
    // negative rest.
    const PDFPaymentsBlock block(state, true, DocumentLanguage::english, -0.01);
    // ASSERT rather than EXPECT, because the index accesses below need the five lines to exist.
    ASSERT_EQ(block.lines.size(), 5);
    EXPECT_EQ(block.lines.at(0).label, QStringLiteral("Payment of 05/03/2026"));
    EXPECT_EQ(block.lines.at(0).detail, QStringLiteral("(Bank transfer)"));
    EXPECT_EQ(block.lines.at(1).detail, QStringLiteral("(PayPal)"));
    // A direct debit payment gets no detail in brackets, unlike the bank transfer and PayPal.
    EXPECT_FALSE(block.lines.at(2).detail);
    EXPECT_EQ(block.lines.at(3).label, QStringLiteral("Fees"));
    EXPECT_FALSE(block.lines.at(3).detail);
    // A settlement with an unrecognised reason falls back to the general wording instead of
    // showing the raw key.
    EXPECT_EQ(block.lines.at(4).label, QStringLiteral("Written off"));
    // Settlements count as paid along with the payments: 100 + 50 + 20 + 5 + 3 = 178.
    EXPECT_DOUBLE_EQ(block.paidTotal, 178);
    EXPECT_DOUBLE_EQ(block.remaining, 0);
    // Language and currency act separately here: English grouping and decimal point, with CHF
    // placed after the number.
    EXPECT_EQ(
        PDFPaymentsBlock::amountText(-1234.5, block.currency, block.numberFormatter), QStringLiteral("-1,234.50 CHF"));
}

TEST(PDFTextHelpers, WholeDaysAndJoinedParagraphs)
{
    // Calendar days are counted, not spans of 24 hours: 23:30 to 00:10 is just 40 minutes, yet it
    // crosses midnight and gives 1. An end before the start gives a negative count.
    EXPECT_EQ(PDFTextHelpers::wholeDays(day(2026, 3, 1, 23, 30), day(2026, 3, 2, 0, 10)), 1);
    EXPECT_EQ(PDFTextHelpers::wholeDays(day(2026, 3, 2), day(2026, 3, 2)), 0);
    EXPECT_EQ(PDFTextHelpers::wholeDays(day(2026, 3, 5), day(2026, 3, 2)), -3);
    // Each part is trimmed first, and parts that are unset or empty after that vanish without
    // leaving a gap. The rest are joined by one blank line.
    EXPECT_EQ(PDFTextHelpers::joinedParagraphs(
                  { QStringLiteral("  Erster  "), std::nullopt, QString(), QStringLiteral("Zweiter\n") }),
        QStringLiteral("Erster\n\nZweiter"));
    // With nothing left after trimming the result is unset rather than an empty string, so callers
    // can test for its presence.
    EXPECT_FALSE(PDFTextHelpers::joinedParagraphs({ std::nullopt, QStringLiteral("   ") }));
}

TEST(PDFCountryWords, TheTaxAndTheClientsNumberHaveTheIssuersCountrysWordsInGerman)
{
    struct Case
    {
        CompanyCountry country;
        // An unset language behaves like German here: the Swiss row without one expects the same
        // words as the Swiss row with German.
        std::optional<DocumentLanguage> language;
        QString taxColumn;
        QString clientNumberLabel;
    };
    const QList<Case> cases = {
        { CompanyCountry::germany, DocumentLanguage::german, QStringLiteral("MwSt."), QStringLiteral("Ihre USt-IdNr.:") },
        { CompanyCountry::switzerland, DocumentLanguage::german, QStringLiteral("MWST"), QStringLiteral("Ihre MWST-Nr.:") },
        { CompanyCountry::switzerland, std::nullopt, QStringLiteral("MWST"), QStringLiteral("Ihre MWST-Nr.:") },
        { CompanyCountry::austria, DocumentLanguage::german, QStringLiteral("USt."), QStringLiteral("Ihre UID-Nummer:") },
        // Other languages keep their own words.
        { CompanyCountry::switzerland, DocumentLanguage::english, QStringLiteral("VAT"), QStringLiteral("Your VAT ID:") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.taxColumn.toStdString() + " " + c.clientNumberLabel.toStdString());
        PDFLineItemTable table;
        table.country = c.country;
        table.language = c.language;
        EXPECT_EQ(table.columnTitle(PDFLineItemTable::ColumnKind::vat), c.taxColumn);

        PDFMetadataBlock metadata;
        metadata.documentNumber = QStringLiteral("RE-1");
        // The same number is used for each issuer, so the label is shown to follow the issuer's
        // country and language, not the CHE prefix of the number.
        metadata.customerVATID = QStringLiteral("CHE-123.456.788 MWST");
        metadata.country = c.country;
        metadata.language = c.language;
        // The row is looked up by its value, since its label is what is being tested. Without this
        // flag a missing row would let the loop end with no check made, and the test would pass.
        bool found = false;
        for (const PDFMetadataBlock::Row& row : metadata.rows()) {
            if (row.value == QStringLiteral("CHE-123.456.788 MWST")) {
                EXPECT_EQ(row.label, c.clientNumberLabel);
                found = true;
            }
        }
        EXPECT_TRUE(found);
    }
}
