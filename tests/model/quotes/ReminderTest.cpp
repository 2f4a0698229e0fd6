// The reminder entity: insert defaults, the letter's heading in the document languages and the
// order of an invoice's reminders.
#include "TaxValuesTestSupport.h"

#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"

#include <gtest/gtest.h>

using ReminderTest = TaxValuesTest;

// Checks the defaults on the live object, then saves it as it stands, so a reminder with no
// number, no client and no invoice has to be storable.
TEST_F(ReminderTest, NewReminderIsAFirstReminderDueInFourteenDays)
{
    // The two clock readings bracket the insert, so the default date can be checked without a
    // fixed time: it must lie between them, both ends included.
    const Date before = Date::now();
    auto* reminder = view().insert<Reminder>();
    const Date after = Date::now();
    EXPECT_FALSE(reminder->id().isNull());
    EXPECT_EQ(reminder->level(), 1);
    EXPECT_TRUE(reminder->reminderNumber().isEmpty());
    // An absent number could also read as empty text, so the raw value is checked too: insert
    // stores an empty string. A restored reminder without the key has no valid value here.
    EXPECT_TRUE(reminder->value(u"reminderNumber").isValid());
    EXPECT_FALSE(reminder->numberNeedsConfirmation());
    EXPECT_GE(reminder->reminderDate(), before);
    EXPECT_LE(reminder->reminderDate(), after);
    // Compares the calendar day and the hour instead of adding 14 × 86400 seconds, because a clock
    // change within the two weeks would put a fixed span one hour off.
    EXPECT_EQ(reminder->newDueDate().localDay(), reminder->reminderDate().localDay().addDays(14));
    EXPECT_EQ(reminder->newDueDate().toLocalDateTime().time().hour(),
        reminder->reminderDate().toLocalDateTime().time().hour());
    for (double amount : { reminder->feeAmount(), reminder->interestRate(), reminder->interestAmount(),
             reminder->originalAmount(), reminder->totalAmount() })
        EXPECT_EQ(amount, 0.0);
    EXPECT_TRUE(reminder->invoiceNumber().isEmpty());
    EXPECT_TRUE(reminder->clientNameSnapshot().isEmpty());
    EXPECT_TRUE(reminder->clientAddressSnapshot().isEmpty());
    EXPECT_FALSE(reminder->interestStartDate().has_value());
    EXPECT_FALSE(reminder->interestSegmentsJSON().has_value());
    EXPECT_FALSE(reminder->notes().has_value());
    EXPECT_GE(reminder->createdAt(), before);
    ASSERT_SAVED(view());
}

// insertObject takes the given values and fills in no others: the level stays 3 instead of 1, and
// the due date and number, which insert would set, remain absent.
TEST_F(ReminderTest, RestoredReminderKeepsItsValues)
{
    const QUuid id = QUuid::createUuid();
    auto* reminder = static_cast<Reminder*>(view().insertObject(Reminder::entityDescription(),
        { { QStringLiteral("id"), QVariant::fromValue(id) }, { QStringLiteral("level"), 3 } }));
    EXPECT_EQ(reminder->id(), id);
    EXPECT_EQ(reminder->level(), 3);
    EXPECT_FALSE(reminder->value(u"newDueDate").isValid());
    EXPECT_FALSE(reminder->value(u"reminderNumber").isValid());
}

// Level 1 has a wording of its own. From level 2 on, the number shown is the level minus one, so
// level 3 gives "2. Mahnung" and level 5 in Polish gives "nr 4". Without a language the title is
// German.
TEST_F(ReminderTest, TitleByLevel)
{
    struct Case
    {
        int level;
        std::optional<DocumentLanguage> language;
        QString title;
    };
    const Case cases[] = {
        { 1, DocumentLanguage::german, QStringLiteral("Zahlungserinnerung") },
        { 2, DocumentLanguage::german, QStringLiteral("1. Mahnung") },
        { 3, DocumentLanguage::german, QStringLiteral("2. Mahnung") },
        { 4, std::nullopt, QStringLiteral("3. Mahnung") },
        { 1, std::nullopt, QStringLiteral("Zahlungserinnerung") },
        { 1, DocumentLanguage::english, QStringLiteral("Payment reminder") },
        { 3, DocumentLanguage::french, QStringLiteral("Relance n° 2") },
        { 2, DocumentLanguage::dutch, QStringLiteral("1e aanmaning") },
        { 5, DocumentLanguage::polish, QStringLiteral("Wezwanie do zapłaty nr 4") },
    };
    auto* reminder = view().insert<Reminder>();
    for (const Case& c : cases) {
        reminder->setLevel(c.level);
        EXPECT_EQ(reminder->title(c.language), c.title) << c.level;
    }
}

// Covers each language in allCases, including those without a literal in the table above. The
// German text is the lookup key, and level 4 passes 3 as the number to format.
TEST_F(ReminderTest, TitleIsLookedUpInTheDocumentLanguage)
{
    auto* reminder = view().insert<Reminder>();
    for (DocumentLanguage language : DocumentLanguage::allCases()) {
        reminder->setLevel(1);
        EXPECT_EQ(reminder->title(language),
            DocumentLanguage::localizedString(QStringLiteral("Zahlungserinnerung"), language));
        reminder->setLevel(4);
        EXPECT_EQ(reminder->title(language),
            DocumentLanguage::localizedFormat(QStringLiteral("%lld. Mahnung"), language, { 3 }));
    }
}

TEST_F(ReminderTest, InvoiceRemindersOrderByDateThenLevel)
{
    auto* invoice = view().insert<Invoice>();
    // The day is turned into seconds, 86400 to a day; only the order of the dates matters here.
    // The link is set from the reminder's side, while the list is later read from the invoice's
    // side.
    auto add = [&](double day, int level) {
        auto* reminder = view().insert<Reminder>();
        reminder->setReminderDate(Date(day * 86400));
        reminder->setLevel(level);
        reminder->setInvoice(invoice);
        return reminder;
    };
    Reminder* third = add(20, 3);
    Reminder* firstLevelTwo = add(10, 2);
    Reminder* firstLevelOne = add(10, 1);
    Reminder* second = add(15, 1);
    ASSERT_SAVED(view());
    // Days 10, 10, 15 and 20: the tie on day 10 goes to level 1 before level 2. The level 1 letter
    // of day 15 still follows the level 2 letter of day 10, so the date outranks the level.
    EXPECT_EQ(invoice->sortedReminders(), (QList<Reminder*> { firstLevelOne, firstLevelTwo, second, third }));
}

TEST_F(ReminderTest, DutchCollectionNoticeIsJudgedInDateOrderWhateverTheInsertionOrder)
{
    using TaxTestSupport::noon;
    auto* company = view().insert<CompanyProfile>();
    company->setCountry(QStringLiteral("NL"));
    auto* invoice = view().insert<Invoice>();
    invoice->setInvoiceDate(noon(2025, 2, 15));
    invoice->setDueDate(noon(2025, 3, 1));
    auto remind = [&](Date date, Date newDue, int level) {
        auto* reminder = view().insert<Reminder>();
        reminder->setReminderDate(date);
        reminder->setNewDueDate(newDue);
        reminder->setLevel(level);
        reminder->setOriginalAmount(1000);
        invoice->addToReminders(reminder);
        return reminder;
    };
    // The later letter is added first: after the first one expired, with 15 days and no fee, it is
    // the notice; the first letter is not.
    Reminder* second = remind(noon(2025, 3, 18), noon(2025, 4, 2), 2);
    // This letter gives 10 days, 5 to 15 March. The one above is dated 18 March, after that term
    // has run out, and gives 15 days, to 2 April.
    Reminder* first = remind(noon(2025, 3, 5), noon(2025, 3, 15), 1);
    EXPECT_TRUE(second->isDutchCollectionNotice(company));
    EXPECT_FALSE(first->isDutchCollectionNotice(company));
    ASSERT_SAVED(view());
    // The same questions are asked again after saving and refreshing, so the answer may not depend
    // on the order in which addToReminders filled the list.
    view().refreshAllObjects();
    EXPECT_TRUE(second->isDutchCollectionNotice(company));
    EXPECT_FALSE(first->isDutchCollectionNotice(company));
}
