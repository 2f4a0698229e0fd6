// The mails of a quote's order confirmations and delivery notes: the client's document recipients,
// the standard subjects with the number, the client's own template first, and the attached PDF under
// a name that is never a path.
#include "FollowUpTestSupport.h"

#include "quotes/QuoteFollowUpMail.h"

class QuoteFollowUpMailTest : public FollowUpTest
{
protected:
    Quote* quoteForSommer()
    {
        Client* sommer = clientWithDocumentRecipients();
        Quote* q = quote({ { 1, 100 } });
        q->setClient(sommer);
        q->setOrderConfirmationNumber(QStringLiteral("AB/2024/7"));
        return q;
    }
};

TEST_F(QuoteFollowUpMailTest, MailsGoToTheDocumentRecipientsWithTheirPDF)
{
    Quote* q = quoteForSommer();
    const auto confirmation = DocumentArchiveList::Entry::make(QStringLiteral("AB/2024/7"), noon(2024, 3, 4), "%PDF-AB");
    const auto note = DocumentArchiveList::Entry::make(QStringLiteral("LS-2024-003"), noon(2024, 3, 5), "%PDF-LS");
    const QStringList recipients { QStringLiteral("info@baeckerei-sommer.de"), QStringLiteral("buchhaltung@baeckerei-sommer.de") };

    const MailDraft confirmationMail = QuoteFollowUpMail::orderConfirmation(*q, m_company, confirmation);
    EXPECT_EQ(confirmationMail.recipients, recipients);
    EXPECT_TRUE(confirmationMail.subject.contains(QStringLiteral("AB/2024/7"))) << qPrintable(confirmationMail.subject);
    ASSERT_EQ(confirmationMail.attachments.size(), 1);
    EXPECT_EQ(confirmationMail.attachments[0].fileName, QStringLiteral("AB-2024-7.pdf"));
    EXPECT_EQ(confirmationMail.attachments[0].data, QByteArray("%PDF-AB"));

    const MailDraft noteMail = QuoteFollowUpMail::deliveryNote(*q, m_company, note);
    EXPECT_EQ(noteMail.recipients, recipients);
    EXPECT_EQ(noteMail.subject, QStringLiteral("Lieferschein LS-2024-003"));
    EXPECT_TRUE(noteMail.body.contains(QStringLiteral("LS-2024-003")));
    ASSERT_EQ(noteMail.attachments.size(), 1);
    EXPECT_EQ(noteMail.attachments[0].fileName, QStringLiteral("LS-2024-003.pdf"));

    // The client's own template wins; without a client there is nobody to write to.
    q->client()->setEmailSubjectTemplate(QStringLiteral("Unterlagen {nummer}"));
    EXPECT_EQ(QuoteFollowUpMail::deliveryNote(*q, m_company, note).subject, QStringLiteral("Unterlagen LS-2024-003"));
    q->setClient(nullptr);
    EXPECT_TRUE(QuoteFollowUpMail::deliveryNote(*q, m_company, note).recipients.isEmpty());
}
