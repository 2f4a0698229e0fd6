// The attachments an invoice's detail screen lists and the note it chooses, against the digests the
// archive recorded at issue.
#include "InvoiceDocumentFixtures.h"

#include "einvoice/archive/InvoiceArchive.h"
#include "invoices/InvoiceAttachmentsDisplay.h"
#include "model/Invoice.h"
#include "model/InvoiceAttachmentList.h"

using InvoiceEditorTestSupport::attachment;

// Stores attachment lists on invoices, archives some of them with chosen digests, and checks
// whether a card appears and which caption it carries. The current list is compared with the
// digests recorded in the archive, and the presence of a CII invoice matters only when they agree.
// Both helpers write to the same invoice: withAttachments sets the current list, archive the
// recorded state, so a case can make them differ.
class InvoiceAttachmentsDisplayTest : public InvoiceDocumentTest
{
protected:
    Invoice* withAttachments(const QString& status, const QList<InvoiceAttachment>& items)
    {
        Invoice* invoice = addInvoice(m_client, QStringLiteral("RE-1"), status);
        InvoiceAttachmentList list;
        list.items = items;
        invoice->setAttachmentsData(list.toPropertyList());
        return invoice;
    }
    // Digests without a value stand for an archive that recorded none, which is a different case
    // from having no archive at all.
    void archive(Invoice* invoice, std::optional<QStringList> digests, bool withCII)
    {
        InvoiceArchive archive;
        archive.pdf = QByteArray("%PDF-1.7");
        if (withCII)
            archive.eInvoices.insert(QStringLiteral("cii"), QByteArray("<rsm/>"));
        archive.attachmentDigests = std::move(digests);
        InvoiceArchive::store(archive, *invoice);
    }
};

TEST_F(InvoiceAttachmentsDisplayTest, NoStoredAttachmentsOrAnEmptyListGiveNoCard)
{
    Invoice* none = addInvoice(m_client);
    EXPECT_FALSE(InvoiceAttachmentsDisplay::of(*none));
    // An empty list is still serialised and stored, so this covers an invoice with data but no
    // entries, unlike the one before it.
    EXPECT_FALSE(InvoiceAttachmentsDisplay::of(*withAttachments(QStringLiteral("sent"), {})));
    Invoice* garbage = addInvoice(m_client);
    // Bytes that are no property list count as no attachments; the card is left out and nothing is
    // reported.
    garbage->setAttachmentsData(QByteArray("kein plist"));
    EXPECT_FALSE(InvoiceAttachmentsDisplay::of(*garbage));
}

TEST_F(InvoiceAttachmentsDisplayTest, CaptionFollowsStatusArchiveAndDigests)
{
    // Each digest has the 64 characters of a SHA-256 in hex, and a letter of its own makes the
    // three distinguishable.
    const InvoiceAttachment a = attachment(QStringLiteral("A"), QString(64, QLatin1Char('a')));
    const InvoiceAttachment b = attachment(QStringLiteral("B"), QString(64, QLatin1Char('b')));
    const InvoiceAttachment c = attachment(QStringLiteral("C"), QString(64, QLatin1Char('c')));
    // The recorded order is part of the comparison, so the same two digests as b, a count as
    // different.
    const QStringList ab { a.sha256, b.sha256 };
    struct Case
    {
        const char* name;
        const char* status;
        bool archived;
        std::optional<QStringList> digests;
        bool cii;
        QList<InvoiceAttachment> items;
        const char* key;
    };
    // Without an archive there is nothing to compare, so the caption follows the status alone. An
    // archive without digests counts as differing, since it cannot confirm the list.
    const QList<Case> cases {
        { "draft", "draft", false, std::nullopt, false, { a, b }, "attachment.caption" },
        { "issued without archive", "sent", false, std::nullopt, false, { a, b }, "attachment.detail.issued" },
        { "same digests with CII", "sent", true, ab, true, { a, b }, "attachment.detail.inEInvoice" },
        { "same digests without CII", "paid", true, ab, false, { a, b }, "attachment.detail.issued" },
        { "other order", "sent", true, ab, true, { b, a }, "attachment.detail.differs" },
        { "one more", "sent", true, ab, true, { a, b, c }, "attachment.detail.differs" },
        { "one less", "sent", true, ab, true, { a }, "attachment.detail.differs" },
        { "replaced", "sent", true, ab, true, { a, c }, "attachment.detail.differs" },
        { "archive without digests", "sent", true, std::nullopt, true, { a }, "attachment.detail.differs" },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Invoice* invoice = withAttachments(QString::fromUtf8(test.status), test.items);
        if (test.archived)
            archive(invoice, test.digests, test.cii);
        const std::optional<InvoiceAttachmentsDisplay> display = InvoiceAttachmentsDisplay::of(*invoice);
        // The test must stop here without a value, as the following lines dereference it.
        ASSERT_TRUE(display);
        EXPECT_EQ(display->captionKey, QString::fromUtf8(test.key));
        EXPECT_FALSE(display->caption.isEmpty());
        EXPECT_EQ(display->attachments.size(), test.items.size());
    }
}
