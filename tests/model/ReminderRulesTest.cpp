// The Dutch and Luxembourg rules of reminders to private clients, on invoices and their reminders.
#include "TaxValuesTestSupport.h"

#include "tax/CollectionCosts.h"

using TaxTestSupport::noon;

// Checks the reminder rules of an invoice against dates worked out by hand. Each test starts from
// one Dutch company and one invoice dated 15 February 2025 and due on 1 March, with no client set,
// then adds reminders through remind() and asks the invoice or the reminder for the outcome. The
// tests change one condition at a time and set it back before the next check, so the order of the
// lines within a test matters.
class ReminderRulesTest : public TaxValuesTest
{
protected:
    void SetUp() override
    {
        TaxValuesTest::SetUp();
        company = view().insert<CompanyProfile>();
        company->setCountry(QStringLiteral("nl"));
        invoice = view().insert<Invoice>();
        invoice->setInvoiceDate(noon(2025, 2, 15));
        invoice->setDueDate(noon(2025, 3, 1));
    }

    // Adds the reminder to the invoice as well, since the rules look at all reminders of the
    // invoice. Reminders may be added in any date order. The original amount of 1000 is what the
    // collection costs are computed from.
    Reminder *remind(Date date, Date newDue, double fee = 0, int level = 1)
    {
        auto *reminder = view().insert<Reminder>();
        reminder->setReminderDate(date);
        reminder->setNewDueDate(newDue);
        reminder->setFeeAmount(fee);
        reminder->setLevel(level);
        reminder->setOriginalAmount(1000);
        invoice->addToReminders(reminder);
        return reminder;
    }

    CompanyProfile *company = nullptr;
    Invoice *invoice = nullptr;
};

TEST_F(ReminderRulesTest, PaymentDaysAfterAnExpiredReminder)
{
    EXPECT_EQ(invoice->reminderPaymentDays(company, noon(2025, 3, 18)), 14);
    // Due on Saturday 15 March: the deadline moves to Monday 17 March.
    remind(noon(2025, 3, 5), noon(2025, 3, 15));
    // The moved deadline still counts as running on its last day: 14 days on Monday the 17th, and
    // 15 only from the 18th on.
    EXPECT_EQ(invoice->reminderPaymentDays(company, noon(2025, 3, 17)), 14);
    EXPECT_EQ(invoice->reminderPaymentDays(company, noon(2025, 3, 18)), 15);

    auto *business = view().insert<Client>();
    business->setIsCompany(true);
    invoice->setClient(business);
    // A company as client falls outside the rule although the expired reminder is still there.
    // Without a client the rule applies, as the 15 days above show.
    EXPECT_EQ(invoice->reminderPaymentDays(company, noon(2025, 3, 18)), 14);
    invoice->setClient(nullptr);

    company->setCountry(QStringLiteral("DE"));
    EXPECT_EQ(invoice->reminderPaymentDays(company, noon(2025, 3, 18)), 14);
    EXPECT_EQ(invoice->reminderPaymentDays(nullptr, noon(2025, 3, 18)), 14);
}

TEST_F(ReminderRulesTest, ReminderSentBeforeTheDueDateNeverExpires)
{
    remind(noon(2025, 3, 1), noon(2025, 3, 10)); // on the due day itself, not after it
    EXPECT_EQ(invoice->reminderPaymentDays(company, noon(2025, 3, 20)), 14);
}

TEST_F(ReminderRulesTest, CollectionCostNotice)
{
    remind(noon(2025, 3, 5), noon(2025, 3, 15));
    // 18 March to 2 April is 15 days, and the fee is zero; one day less or any fee makes the
    // checks below fail.
    Reminder *second = remind(noon(2025, 3, 18), noon(2025, 4, 2), 0, 2);
    EXPECT_TRUE(second->isDutchCollectionNotice(company));
    second->setNewDueDate(noon(2025, 4, 1)); // 14 days
    EXPECT_FALSE(second->isDutchCollectionNotice(company));
    second->setNewDueDate(noon(2025, 4, 2));
    second->setFeeAmount(5);
    EXPECT_FALSE(second->isDutchCollectionNotice(company));
    // With the fee back at zero the missing company is the only reason left for a refusal, and the
    // costs below have a valid notice to start from.
    second->setFeeAmount(0);
    EXPECT_FALSE(second->isDutchCollectionNotice(nullptr));

    const std::optional<ReminderRules::CollectionCostsDue> costs = invoice->dutchCollectionCosts(company);
    ASSERT_TRUE(costs);
    EXPECT_EQ(costs->date, noon(2025, 3, 18));
    EXPECT_DOUBLE_EQ(costs->amount, CollectionCosts::netherlandsAmount(1000));
    // 15 percent of the original amount of 1000. The fixed number keeps the test from merely
    // comparing the function with itself.
    EXPECT_DOUBLE_EQ(costs->amount, 150);

    // A reminder of no invoice is no notice.
    auto *loose = view().insert<Reminder>();
    loose->setReminderDate(noon(2025, 3, 18));
    loose->setNewDueDate(noon(2025, 4, 2));
    EXPECT_FALSE(loose->isDutchCollectionNotice(company));
}

TEST_F(ReminderRulesTest, FirstNoticeCountsAndAnyFeeEndsTheCosts)
{
    remind(noon(2025, 3, 5), noon(2025, 3, 15));
    remind(noon(2025, 4, 20), noon(2025, 5, 5), 0, 3);
    // Added last but dated before the reminder of 20 April, so the costs must follow the reminder
    // dates and not the order of insertion.
    Reminder *notice = remind(noon(2025, 3, 18), noon(2025, 4, 2), 0, 2);
    EXPECT_EQ(invoice->dutchCollectionCosts(company)->date, noon(2025, 3, 18));

    Reminder *withFee = remind(noon(2025, 5, 20), noon(2025, 6, 5), 40, 4);
    EXPECT_FALSE(invoice->dutchCollectionCosts(company));
    // An earlier reminder with a fee also ends the notice of the later ones.
    withFee->setReminderDate(noon(2025, 3, 10));
    EXPECT_FALSE(notice->isDutchCollectionNotice(company));
}

TEST_F(ReminderRulesTest, IssuedWithinOneMonthOfService)
{
    invoice->setDeliveryDate(noon(2025, 1, 31));
    // 31 January plus one month ends on 28 February, as 2025 has no 29 February; 1 March is one
    // day late.
    invoice->setInvoiceDate(noon(2025, 2, 28));
    EXPECT_TRUE(invoice->isIssuedWithinOneMonthOfService());
    invoice->setInvoiceDate(noon(2025, 3, 1));
    EXPECT_FALSE(invoice->isIssuedWithinOneMonthOfService());
    invoice->setDeliveryDate(std::nullopt); // the invoice date is then the service date
    EXPECT_TRUE(invoice->isIssuedWithinOneMonthOfService());
}
