// The invoice and order-confirmation contexts with their amounts from the amount engine and the
// service-period text of invoices.
#include "NumberingTestSupport.h"

#include "numbering/DocumentPlaceholders.h"

#include <gtest/gtest.h>

using NumberingTestSupport::localNoon;

namespace {

// Adds a standard line to the invoice. The rate is a fraction, 0.19 for 19 percent. The position
// is counted before setInvoice links the line, so the first line of an empty invoice gets 1.
InvoiceLineItem* addLine(ObjectContext& context, Invoice* invoice, double quantity, double price, double rate)
{
    auto* item = context.insert<InvoiceLineItem>();
    item->setPosition(int(invoice->lineItems().size()) + 1);
    item->setName(QStringLiteral("Leistung"));
    item->setQuantity(quantity);
    item->setUnitPrice(price);
    item->setVatRate(rate);
    item->setItemType(QStringLiteral("standard"));
    item->setInvoice(invoice);
    return item;
}

} // namespace

// Each step sets a stronger source and leaves the weaker ones in place, so the result shows which
// one wins and not merely which one is present.
TEST_F(NumberingTest, ServicePeriodTextTakesDaysThenPeriodThenDeliveryDate)
{
    Invoice* invoice = addInvoice(QStringLiteral("RE-1"));
    EXPECT_EQ(DocumentPlaceholders::servicePeriodText(*invoice, DocumentLanguage::german), QString());

    invoice->setDeliveryDate(localNoon(2026, 2, 27));
    EXPECT_EQ(
        DocumentPlaceholders::servicePeriodText(*invoice, DocumentLanguage::german), QStringLiteral("27.02.2026"));

    // The delivery date is still set, but the period now goes first. It starts on the 3rd and
    // covers only part of the month, so both dates are printed.
    invoice->setServicePeriodStart(localNoon(2026, 2, 3));
    invoice->setServicePeriodEnd(localNoon(2026, 2, 28));
    EXPECT_EQ(DocumentPlaceholders::servicePeriodText(*invoice, DocumentLanguage::german),
        QStringLiteral("03.02.2026 – 28.02.2026"));
    // February 2026 has 28 days, so the period now covers the whole month and shrinks to its name
    // and year, in the language of the document.
    invoice->setServicePeriodStart(localNoon(2026, 2, 1));
    EXPECT_EQ(
        DocumentPlaceholders::servicePeriodText(*invoice, DocumentLanguage::german), QStringLiteral("Februar 2026"));
    EXPECT_EQ(
        DocumentPlaceholders::servicePeriodText(*invoice, DocumentLanguage::english), QStringLiteral("February 2026"));

    // The expected text comes from ServiceDays::text itself: this checks that the days beat the
    // period and the delivery date, not how they are worded.
    invoice->setServiceDaysData(QStringLiteral("2026-03-04/2026-03-06,2026-03-10"));
    EXPECT_EQ(DocumentPlaceholders::servicePeriodText(*invoice, DocumentLanguage::german),
        ServiceDays::text(*invoice->serviceDays(), DocumentLanguage::german));
}

TEST_F(NumberingTest, InvoiceContextTakesTheEnginesGrossLessDeductionsNotTheStoredTotal)
{
    Invoice* invoice = addInvoice(QStringLiteral("SR-1"));
    invoice->setLanguageCodeSnapshot(QStringLiteral("de"));
    invoice->setTaxModeRaw(QStringLiteral("regular"));
    invoice->setDocumentTypeRaw(QStringLiteral("finalInvoice"));
    // 3 × 33.33 is 99.99, and 19 percent of it is 18.9981, rounded to 19.00.
    addLine(view(), invoice, 3, 33.33, 0.19);
    // The stored total contradicts the line on purpose: a context that used it would arrive at 1 −
    // 50 = −49.
    invoice->setGrossTotal(1);
    DepositDeduction deduction;
    deduction.number = QStringLiteral("AR-1");
    deduction.grossTotal = 50;
    invoice->setDepositDeductions({ deduction });

    // 99.99 net, 19.00 VAT: 118.99 gross, less the deposit of 50.00.
    const DocumentPlaceholderContext context = DocumentPlaceholders::invoiceContext(*invoice, false);
    EXPECT_EQ(context.amount, DocumentPlaceholders::amountText(68.99, DocumentLanguage::german, false));
    EXPECT_DOUBLE_EQ(DocumentPlaceholders::grossAfterDeductions(*invoice), 68.99);

    // A standard invoice does not subtract stored deductions.
    invoice->setDocumentTypeRaw(QStringLiteral("standard"));
    // The deduction of 50 is still stored on the invoice; the document type alone decides whether
    // it counts.
    EXPECT_DOUBLE_EQ(DocumentPlaceholders::grossAfterDeductions(*invoice), 118.99);
}
