// The mail of an archived delivery note: subject and body in the invoice's document language, the
// note's PDF under its number, the client's recipients.
#include "InvoiceDetailFixtures.h"

#include "invoices/InvoiceDeliveryNoteMail.h"

// Drafts the mail for one archived delivery note several times and changes one input in between,
// first the document language, then the client's address. The entry supplies the number for the
// subject, text and file name as well as the PDF bytes, while the invoice supplies language and
// recipients.
TEST_F(InvoiceDetailTest, DeliveryNoteMailInTheDocumentLanguage)
{
    CompanyProfile* profile = company();
    Invoice* document = invoice(client());
    const DocumentArchiveList::Entry entry = DocumentArchiveList::Entry::make(u"LS-2025-007"_qs, day(2025, 3, 18), "%PDF-LS");

    MailDraft mail = InvoiceDeliveryNoteMail::draft(*document, profile, entry);
    EXPECT_EQ(mail.subject, u"Lieferschein LS-2025-007"_qs);
    EXPECT_TRUE(mail.body.contains(u"anbei erhalten Sie unseren Lieferschein LS-2025-007."_qs)) << qPrintable(mail.body);
    EXPECT_EQ(mail.recipients, QStringList { u"einkauf@kunde.example"_qs });
    // Ends the test on a wrong count, because the next lines read the first element.
    ASSERT_EQ(mail.attachments.size(), 1);
    EXPECT_EQ(mail.attachments[0].fileName, u"LS-2025-007.pdf"_qs);
    EXPECT_EQ(mail.attachments[0].data, QByteArray("%PDF-LS"));

    // Profile and entry stay the same, so the English text can only come from this snapshot.
    document->setLanguageCodeSnapshot(u"en"_qs);
    mail = InvoiceDeliveryNoteMail::draft(*document, profile, entry);
    EXPECT_EQ(mail.subject, u"Delivery note LS-2025-007"_qs);
    EXPECT_TRUE(mail.body.contains(u"Please find attached our delivery note LS-2025-007."_qs)) << qPrintable(mail.body);

    document->client()->setEmail(QString());
    EXPECT_TRUE(InvoiceDeliveryNoteMail::draft(*document, profile, entry).recipients.isEmpty());
    // A missing client and a missing profile are both accepted; the draft then simply has no
    // recipients.
    Invoice* withoutClient = invoice(nullptr);
    EXPECT_TRUE(InvoiceDeliveryNoteMail::draft(*withoutClient, nullptr, entry).recipients.isEmpty());
}
