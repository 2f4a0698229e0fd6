// The reminders as the detail lists them and the mail that sends one: order by level then date,
// the body by kind, the document language of the invoice, recipients and the letter's name.
#include "ReminderTestSupport.h"

#include "payments/reminders/ReminderMail.h"

namespace {

// It adds nothing to ReminderTest and only gives these tests their own suite name. The helpers
// earlierReminder and dueInvoice come from the base class.
class ReminderMailTest : public ReminderTest
{
};

// The reminders are created out of order, so creation order can't produce the expected list. The
// level outranks the date: friendly, of 10 February, comes before formal, of 1 February, because 1
// is less than 2. The three of level 2 then follow by date: 25 January, 1 February, 1 March.
TEST_F(ReminderMailTest, ListedByLevelThenByDate)
{
    Invoice* document = dueInvoice(100, day(2024, 1, 5), day(2024, 1, 19));
    Reminder* formal = earlierReminder(document, 2, day(2024, 2, 1), day(2024, 2, 15));
    Reminder* friendly = earlierReminder(document, 1, day(2024, 2, 10), day(2024, 2, 24));
    Reminder* second = earlierReminder(document, 3, day(2024, 2, 20), day(2024, 3, 5));
    Reminder* laterFormal = earlierReminder(document, 2, day(2024, 3, 1), day(2024, 3, 15));
    Reminder* earlierFormal = earlierReminder(document, 2, day(2024, 1, 25), day(2024, 2, 8));
    const QList<Reminder*> listed = ReminderMail::listed(*document);
    const QList<Reminder*> expected { friendly, earlierFormal, formal, laterFormal, second };
    // The lists hold pointers, so this compares the very objects and not just equal levels and
    // dates.
    EXPECT_EQ(listed, expected);
}

TEST_F(ReminderMailTest, ThePaymentReminderAndTheFormalOnesHaveTheirOwnBody)
{
    Invoice* document = dueInvoice(100, day(2024, 1, 5), day(2024, 1, 19));
    document->setInvoiceNumber(QStringLiteral("RE-2024-0101"));
    document->client()->setEmail(QStringLiteral("buchhaltung@krume.example"));
    Reminder* friendly = earlierReminder(document, 1, day(2024, 2, 1), day(2024, 2, 15));
    friendly->setInvoiceNumber(QStringLiteral("RE-2024-0101"));
    friendly->setReminderNumber(QStringLiteral("M-RE-2024-0101-1"));
    // Level 1 is the payment reminder and formal numbering starts at level 2, so level 3 is titled
    // "2. Mahnung".
    Reminder* formal = earlierReminder(document, 3, day(2024, 3, 1), day(2024, 3, 15));
    formal->setInvoiceNumber(QStringLiteral("RE-2024-0101"));
    formal->setReminderNumber(QStringLiteral("M-RE-2024-0101-3"));

    const ReminderMail::Draft first = ReminderMail::draft(*friendly, *document);
    EXPECT_EQ(first.subject, QStringLiteral("Zahlungserinnerung zu Rechnung RE-2024-0101"));
    EXPECT_TRUE(first.body.startsWith(QStringLiteral("Sehr geehrte Damen und Herren,"))) << first.body.toStdString();
    EXPECT_TRUE(first.body.contains(QStringLiteral("Zahlungserinnerung"))) << first.body.toStdString();
    EXPECT_TRUE(first.body.contains(QStringLiteral("RE-2024-0101")));
    EXPECT_EQ(first.recipients, QStringList { QStringLiteral("buchhaltung@krume.example") });
    // The attachment is named after the reminder number, not the invoice number, with ".pdf"
    // added.
    EXPECT_EQ(first.attachmentName, QStringLiteral("M-RE-2024-0101-1.pdf"));

    const ReminderMail::Draft third = ReminderMail::draft(*formal, *document);
    EXPECT_EQ(third.subject, QStringLiteral("2. Mahnung zu Rechnung RE-2024-0101"));
    EXPECT_TRUE(third.body.contains(QStringLiteral("Mahnung"))) << third.body.toStdString();
    EXPECT_NE(third.body, first.body);
}

TEST_F(ReminderMailTest, TheInvoicesLanguageAndNoClient)
{
    // Made with invoice() because dueInvoice() would attach a client. Without one the draft still
    // has a subject and a general salutation, and just the recipients stay empty.
    Invoice* document = invoice(100);
    document->setInvoiceNumber(QStringLiteral("F-7"));
    document->setLanguageCodeSnapshot(QStringLiteral("en"));
    Reminder* reminder = earlierReminder(document, 2, day(2024, 2, 1), day(2024, 2, 15));
    reminder->setInvoiceNumber(QStringLiteral("F-7"));
    const ReminderMail::Draft mail = ReminderMail::draft(*reminder, *document);
    EXPECT_TRUE(mail.subject.endsWith(QStringLiteral("for invoice F-7"))) << mail.subject.toStdString();
    EXPECT_TRUE(mail.body.startsWith(QStringLiteral("Dear Sir or Madam,"))) << mail.body.toStdString();
    EXPECT_TRUE(mail.recipients.isEmpty());

    // The same reminder is drafted again, so the change from English to German wording comes from
    // the invoice's language code alone.
    document->setLanguageCodeSnapshot(QStringLiteral("xx"));
    EXPECT_TRUE(ReminderMail::draft(*reminder, *document).subject.endsWith(QStringLiteral("zu Rechnung F-7")))
        << "an unknown code takes the application's language";
}

} // namespace
