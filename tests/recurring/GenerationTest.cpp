// One invoice of one due date: dates, terms, copied values, lines, flat-rate correction, totals.
#include "RecurringTestSupport.h"

#include "recurring/RecurringLineAmounts.h"
#include "recurring/RecurringSchedule.h"

#include "model/InvoiceLineItem.h"
#include "store/ObjectContext.h"
#include "tax/AgriculturalFlatRates.h"
#include "tax/CurrencyStore.h"

// Checks the scheduler's makeInvoice by filling a template, making one invoice for a given due
// date and comparing the result with literal expectations. The fixture supplies the company, the
// client, the scheduler and addTemplate, so a test changes company and template first and calls
// makeInvoice afterwards. The due date, an optional early moment and the current time are passed
// in as arguments, which keeps the expected dates fixed. The last test makes no invoice: it calls
// the line amount helpers directly on template lines and on raw stored line data.
class GenerationTest : public RecurringTest
{ };

TEST_F(GenerationTest, InvoiceDateAndDueDateFollowTheDueDateAndLeadDays)
{
    // Each row pairs the arguments of one makeInvoice call with the dates and term expected from
    // it. The term is the distance from the invoice date to the due day, so the three expectations
    // must agree: 24 May plus 22 days is 15 June.
    struct Case
    {
        const char* what;
        QString mode;
        int lead;
        QDate due;
        Date now;
        // Holds a value only for an invoice made ahead of its regular day; empty means regular
        // making.
        std::optional<Date> early;
        Date invoiceDate;
        QDate dueDay;
        int term;
    };
    // The template's term is 14 days in all rows. Regular rows count it from the invoice date: 1
    // April gives 15 April. The early row counts it from the due date instead: 1 June gives 15
    // June, and the 8 days gained turn the stored term into 22.
    const QList<Case> cases = {
        { "no lead days: the due date, also when late", QStringLiteral("generationDay"), 0, { 2025, 4, 11 },
            at(2025, 4, 20, 9, 30), {}, at(2025, 4, 11), { 2025, 4, 25 }, 14 },
        { "inside the lead window: the moment of making", QStringLiteral("currentPeriod"), 10, { 2025, 4, 11 },
            at(2025, 4, 1, 15, 30), {}, at(2025, 4, 1, 15, 30), { 2025, 4, 15 }, 14 },
        { "made after the due date: the due date", QStringLiteral("currentPeriod"), 10, { 2025, 4, 11 },
            at(2025, 4, 20, 9, 30), {}, at(2025, 4, 11), { 2025, 4, 25 }, 14 },
        { "early by 8 days: dated now, deadlines of the regular day", QStringLiteral("generationDay"), 0, { 2025, 6, 1 },
            at(2025, 5, 24, 10), at(2025, 5, 24, 10), at(2025, 5, 24, 10), { 2025, 6, 15 }, 22 },
    };
    for (const Case& c : cases) {
        RecurringInvoice* recurring = addTemplate({ .mode = c.mode, .start = at(2025, 1, 11), .leadDays = c.lead });
        recurring->setPaymentTermDays(14);
        recurring->setSkontoPercent(2);
        recurring->setSkontoDays(7);
        // Zero percent with 10 days makes a second tier that grants nothing, which is the
        // condition for its days to stay unshifted.
        recurring->setSkonto2Percent(0);
        recurring->setSkonto2Days(10);
        const Invoice* invoice = scheduler()
                                     .makeInvoice(*recurring, *m_company, at(c.due.year(), c.due.month(), c.due.day()),
                                         c.early, c.now, false)
                                     .invoice;
        // Compares the exact moment, so the row dated 15:30 would fail if the time were dropped;
        // the due date below is compared by calendar day only.
        EXPECT_EQ(invoice->invoiceDate(), c.invoiceDate) << c.what;
        EXPECT_EQ(dayOf(invoice->dueDate()), c.dueDay) << c.what;
        EXPECT_EQ(invoice->paymentTermDays(), c.term) << c.what;
        // The first tier follows the term; a tier without percent keeps its days.
        EXPECT_EQ(invoice->skontoDays(), 7 + (c.term - 14)) << c.what;
        // In the early row the first tier moves from 7 to 15 days; if this tier moved as well, it
        // would read 18.
        EXPECT_EQ(invoice->skonto2Days(), 10) << c.what;
    }
}

TEST_F(GenerationTest, CopiesTheTemplateAndLinksTheInvoice)
{
    RecurringInvoice* recurring = addTemplate({ .mode = QStringLiteral("currentPeriod"), .start = at(2025, 3, 1) });
    recurring->setHeaderNote(QStringLiteral("Vielen Dank für Ihren Auftrag."));
    recurring->setContractReference(QStringLiteral("V-2025-07"));
    recurring->setDiscountValue(10);
    recurring->setDiscountIsPercentage(true);
    RecurringLineItemTemplate exempt;
    exempt.id = QUuid::createUuid();
    exempt.position = 2;
    exempt.name = QStringLiteral("Versicherung");
    exempt.unit = QStringLiteral("Stück");
    exempt.quantity = 1;
    exempt.unitPrice = 50;
    // The 19 % contradicts the exempt category below on purpose: only then does the later check
    // for 0 % show that the category overrides the rate.
    exempt.vatRate = 0.19;
    exempt.vatCategoryRaw = QStringLiteral("E");
    // Copying keeps price and the 19 % rate, so only the category can explain a different result.
    // The id and position must be replaced, or two lines would share them.
    RecurringLineItemTemplate zero = exempt;
    zero.id = QUuid::createUuid();
    zero.position = 3;
    zero.vatCategoryRaw = QStringLiteral("Z");
    RecurringLineItemTemplate text;
    text.id = QUuid::createUuid();
    text.position = 4;
    text.name = QStringLiteral("Hinweis");
    // Quantity and price would add 100 to the net total if a text line were counted.
    text.quantity = 2;
    text.unitPrice = 50;
    text.itemType = QStringLiteral("text");
    // Starts from the line addTemplate already created, which stays first; the three additions
    // make the four items expected below.
    QList<RecurringLineItemTemplate> lines = recurring->lineItemTemplates();
    lines << exempt << zero << text;
    recurring->setLineItemTemplates(lines);

    Invoice* invoice = scheduler().makeInvoice(*recurring, *m_company, at(2025, 3, 1), {}, at(2025, 3, 1, 8), false).invoice;
    EXPECT_EQ(invoice->recurringInvoice(), recurring);
    EXPECT_EQ(invoice->client(), m_client);
    EXPECT_EQ(invoice->clientNameSnapshot(), QStringLiteral("Bäckerei Sommer"));
    EXPECT_TRUE(invoice->clientAddressSnapshot().contains(QStringLiteral("80331 München")));
    EXPECT_EQ(invoice->headerNote(), recurring->headerNote());
    EXPECT_EQ(invoice->contractReference(), recurring->contractReference());
    // The service is dated by a period instead: in this mode the due date 1 March yields the whole
    // of March.
    EXPECT_FALSE(invoice->deliveryDate());
    EXPECT_EQ(dayOf(*invoice->servicePeriodStart()), QDate(2025, 3, 1));
    EXPECT_EQ(dayOf(*invoice->servicePeriodEnd()), QDate(2025, 3, 31));

    const QList<InvoiceLineItem*> items = invoice->sortedLineItems();
    // Stops the test on a wrong count, since the indexed reads below would otherwise run past the
    // end of the list.
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items.at(0)->itemType(), QStringLiteral("standard"));
    EXPECT_TRUE(items.at(0)->discountIsPercentage()) << "a missing flag counts as a percentage";
    EXPECT_DOUBLE_EQ(items.at(1)->vatRate(), 0.0) << "an exempt line is stored at 0 %";
    EXPECT_DOUBLE_EQ(items.at(2)->vatRate(), 0.19) << "category Z keeps its rate";
    EXPECT_EQ(items.at(3)->itemType(), QStringLiteral("text"));
    // 100 + 50 at 19 % and 50 exempt, less 10 %: net 180, VAT 25.65.
    EXPECT_NEAR(invoice->netTotal(), 180, 0.001);
    // The 10 % invoice discount lowers each rate's base before tax: 150 becomes 135, and 19 % of
    // that is 25.65. The exempt 50 becomes 45 and adds no VAT.
    EXPECT_NEAR(invoice->vatTotal(), 25.65, 0.001);
    EXPECT_NEAR(invoice->grossTotal(), 205.65, 0.001);
}

TEST_F(GenerationTest, FlatRateCompanySetsForeignRatesToTheAverageRate)
{
    m_company->setFlatRateSchemeRaw(QStringLiteral("de.24"));
    RecurringInvoice* recurring = addTemplate({ .start = at(2025, 3, 1) });
    recurring->setFlatRateSchemeRaw(QStringLiteral("de.24"));
    QList<RecurringLineItemTemplate> lines;
    // Of these three rates only 0.07 is replaced; 0.19 and 0.055 must come through unchanged.
    for (const double rate : { 0.07, 0.19, 0.055 }) {
        RecurringLineItemTemplate line;
        line.id = QUuid::createUuid();
        // The size is read before the append, so positions run 1, 2, 3 and match the item indexes
        // checked below.
        line.position = int(lines.size()) + 1;
        line.name = QStringLiteral("Holz");
        line.unit = QStringLiteral("Stück");
        line.quantity = 1;
        line.unitPrice = 10;
        line.vatRate = rate;
        lines.append(line);
    }
    recurring->setLineItemTemplates(lines);
    const Invoice* invoice = scheduler().makeInvoice(*recurring, *m_company, at(2025, 3, 1), {}, at(2025, 3, 1), false).invoice;
    const QList<InvoiceLineItem*> items = invoice->sortedLineItems();
    ASSERT_EQ(items.size(), 3);
    // The expected rate is looked up for the invoice's date rather than written as a number,
    // because the rates depend on the date.
    EXPECT_DOUBLE_EQ(items.at(0)->vatRate(), AgriculturalFlatRates::rates(at(2025, 3, 1)).general);
    EXPECT_DOUBLE_EQ(items.at(1)->vatRate(), 0.19);
    EXPECT_DOUBLE_EQ(items.at(2)->vatRate(), 0.055);
}

TEST_F(GenerationTest, FrenchCompanyTakesItsDefaultNatureWhenTheTemplateHasNone)
{
    m_company->setCountry(QStringLiteral("FR"));
    m_company->setDefaultOperationNatureRaw(QStringLiteral("goods"));
    RecurringInvoice* recurring = addTemplate({ .start = at(2025, 3, 1) });
    const Invoice* invoice = scheduler().makeInvoice(*recurring, *m_company, at(2025, 3, 1), {}, at(2025, 3, 1), false).invoice;
    EXPECT_EQ(invoice->operationNatureRaw(), QStringLiteral("goods"));
}

TEST_F(GenerationTest, LineTotalsDiscountTextsAndUnreadableLines)
{
    // An empty optional stands for a field absent from the template line, which differs from a set
    // value: a discount of 10 without a flag is taken as a percentage and gives 90.
    struct Case
    {
        std::optional<QString> type;
        std::optional<double> discount;
        std::optional<bool> percentage;
        double total;
        std::optional<QString> text;
    };
    // Every line is 2 times 50, so 100 before discount. A discount above that stops at 0, while
    // its text still shows the full 150. A zero discount yields no text, and text or page break
    // lines have neither total nor discount text.
    const QList<Case> cases = {
        { {}, {}, {}, 100, {} },
        { {}, 0.0, {}, 100, {} },
        { {}, 10.0, {}, 90, QStringLiteral("−10 %") },
        { {}, 7.5, true, 92.5, QStringLiteral("−7,5 %") },
        { {}, 150.0, {}, 0, QStringLiteral("−150 %") },
        { {}, 150.0, false, 0, QStringLiteral("−") + CurrencyStore::format(150) },
        { QStringLiteral("text"), 10.0, {}, 0, {} },
        { QStringLiteral("pageBreak"), {}, {}, 0, {} },
    };
    for (const Case& c : cases) {
        RecurringLineItemTemplate line;
        line.quantity = 2;
        line.unitPrice = 50;
        line.itemType = c.type;
        line.discountValue = c.discount;
        line.discountIsPercentage = c.percentage;
        EXPECT_DOUBLE_EQ(RecurringLineAmounts::discountedTotal(line), c.total);
        EXPECT_EQ(RecurringLineAmounts::discountText(line), c.text);
    }

    RecurringInvoice* recurring = addTemplate({ .start = at(2025, 3, 1) });
    EXPECT_FALSE(RecurringLineAmounts::hasUnreadableLines(*recurring));
    recurring->setLineItemTemplates({});
    EXPECT_FALSE(RecurringLineAmounts::hasUnreadableLines(*recurring)) << "no lines is not unreadable";
    // Writes the stored bytes directly, bypassing the encoding of a line list, so that empty data
    // is covered as well as an encoded empty list.
    recurring->setLineItemsJSON(QByteArray());
    EXPECT_FALSE(RecurringLineAmounts::hasUnreadableLines(*recurring));
    // A line without its unit price makes the whole array unreadable.
    recurring->setLineItemsJSON(QByteArrayLiteral(
        "[{\"id\":\"0B6F1C2E-9A4D-4E21-8F3A-7C5D2E1F0A9B\",\"position\":1,\"name\":\"A\",\"unit\":\"Stück\",\"quantity\":1,\"vatRate\":0.19}]"));
    // The list alone looks the same as a template without lines; only hasUnreadableLines tells the
    // two apart.
    EXPECT_TRUE(recurring->lineItemTemplates().isEmpty());
    EXPECT_TRUE(RecurringLineAmounts::hasUnreadableLines(*recurring));
}
