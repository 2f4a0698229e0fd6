// Payment receipts on a real store: which invoices get one, the printed payment summary and its
// fingerprint, and versions made only when the payments changed.
#include "FollowUpTestSupport.h"

#include "quotes/ReceiptService.h"

#include "einvoice/archive/DocumentArchiveList.h"

using Payment = ReceiptService::Payment;
using Method = ReceiptService::Method;
using ReceiptFailure = ReceiptService::Failure;

// Each call gets a new service on the same view, so a receipt is recognised as unchanged from the
// invoice's stored archive and not from memory.
class ReceiptServiceTest : public FollowUpTest
{
protected:
    ReceiptService service() { return ReceiptService(view(), true, clock()); }
    // 100 net at 19 %: 119.00 gross, paid in full on 5 March 2024 by bank transfer.
    Invoice* paidInvoice(const QString& type = QStringLiteral("standard"))
    {
        Invoice* document = invoice(100, 0.19, QStringLiteral("paid"), type);
        // Without a method argument the payment row is a bank transfer.
        payment(document, 119, noon(2024, 3, 5));
        return document;
    }
    // The service answers with a failure when it refuses, and with an optional entry otherwise,
    // which is empty when the save failed. Both end as nullopt here, but a refusal also fails the
    // expectation, so this helper suits only invoices that may have a receipt.
    std::optional<DocumentArchiveList::Entry> create(Invoice* document)
    {
        auto result = service().create(*document, *m_company);
        EXPECT_TRUE(std::holds_alternative<std::optional<DocumentArchiveList::Entry>>(result));
        return std::holds_alternative<ReceiptFailure>(result) ? std::nullopt
                                                      : std::get<std::optional<DocumentArchiveList::Entry>>(result);
    }
};

TEST_F(ReceiptServiceTest, FingerprintNamesAmountDaysAndMethod)
{
    Invoice* document = paidInvoice();
    const Payment single = ReceiptService::payments(*document);
    EXPECT_EQ(single.amount, 119);
    EXPECT_EQ(single.method, Method::bankTransfer);
    // The list is filled only for payments on several days; with a single day, that day is in the
    // date field.
    EXPECT_TRUE(single.dates.isEmpty());
    // The amount is in cents, 119.00 becoming 11900, and days are written without leading zeros.
    // This text decides whether a receipt is made anew, so a change of its format would make
    // existing receipts look outdated.
    EXPECT_EQ(ReceiptService::contentFingerprint(single), QStringLiteral("receipt-11900|2024-3-5|bankTransfer"));

    Payment twoDays = single;
    twoDays.method = Method::cash;
    // Once several days are listed, they replace the single date in the fingerprint, joined by
    // commas.
    twoDays.dates = { noon(2024, 3, 5), noon(2024, 3, 12) };
    EXPECT_EQ(ReceiptService::contentFingerprint(twoDays), QStringLiteral("receipt-11900|2024-3-5,2024-3-12|cash"));
    twoDays.method.reset();
    // A missing method leaves its field empty but keeps the separator, so the fields stay in their
    // places.
    EXPECT_TRUE(ReceiptService::contentFingerprint(twoDays).endsWith(QLatin1Char('|')));
}

TEST_F(ReceiptServiceTest, PaymentsOnOneDayCountOnceAndSeveralDaysAreListed)
{
    Invoice* sameDay = invoice(100, 0.19, QStringLiteral("paid"));
    payment(sameDay, 60, noon(2024, 3, 5));
    // An hour after noon is still 5 March: days are compared, not points in time, and the two
    // payments count as one date.
    payment(sameDay, 59, noon(2024, 3, 5).addingSeconds(3600));
    const Payment once = ReceiptService::payments(*sameDay);
    EXPECT_TRUE(once.dates.isEmpty());
    EXPECT_EQ(once.date.localDay(), QDate(2024, 3, 5));

    Invoice* twoDays = invoice(100, 0.19, QStringLiteral("paid"));
    payment(twoDays, 60, noon(2024, 3, 5), QStringLiteral("cash"));
    payment(twoDays, 59, noon(2024, 3, 12), QStringLiteral("bankTransfer"));
    const Payment listed = ReceiptService::payments(*twoDays);
    ASSERT_EQ(listed.dates.size(), 2);
    EXPECT_FALSE(listed.method) << "mixed methods name none";
    EXPECT_EQ(listed.datesText(DocumentLanguage(DocumentLanguage::german)), QStringLiteral("05.03.2024, 12.03.2024"));
}

TEST_F(ReceiptServiceTest, DirectDebitWithoutMethodsAndTheDateFallbacks)
{
    Invoice* debit = invoice(100, 0.19, QStringLiteral("paid"));
    debit->setUsesDirectDebit(true);
    // The payment row names no method, so the invoice's direct debit setting supplies it.
    payment(debit, 119, noon(2024, 3, 8), std::nullopt);
    EXPECT_EQ(ReceiptService::payments(*debit).method, Method::directDebit);

    // Marked paid without payment rows: the paid date, else the invoice date.
    Invoice* marked = invoice(100, 0.19, QStringLiteral("paid"));
    marked->setPaidDate(noon(2024, 3, 9));
    marked->setPaidAmountValue(119);
    EXPECT_EQ(ReceiptService::payments(*marked).date.localDay(), QDate(2024, 3, 9));
}

TEST_F(ReceiptServiceTest, OnlyPaidOrdinaryNumberedInvoicesWithMoneyReceivedGetAReceipt)
{
    EXPECT_TRUE(ReceiptService::isAllowed(*paidInvoice()));
    EXPECT_TRUE(ReceiptService::isAllowed(*paidInvoice(QStringLiteral("deposit"))));
    // These are paid with 119 like the two allowed ones above, so the document type alone rules
    // them out.
    for (const char* type : { "creditNote", "cancellation", "correction" }) {
        SCOPED_TRACE(type);
        EXPECT_FALSE(ReceiptService::isAllowed(*paidInvoice(QString::fromLatin1(type))));
    }
    Invoice* open = invoice(100, 0.19, QStringLiteral("sent"));
    // 50 of 119 received: a part payment gets no receipt.
    payment(open, 50, noon(2024, 3, 5));
    EXPECT_FALSE(ReceiptService::isAllowed(*open));
    // Marked paid while nothing was due or received: no amount to confirm.
    Invoice* nothingReceived = invoice(0, 0.19, QStringLiteral("paid"));
    // 0.004 is less than half a cent and rounds to 0.00, so a payment row alone is not enough.
    payment(nothingReceived, 0.004, noon(2024, 3, 5));
    EXPECT_FALSE(ReceiptService::isAllowed(*nothingReceived));
    Invoice* trashed = paidInvoice();
    trashed->setTrashedAt(m_today);
    EXPECT_FALSE(ReceiptService::isAllowed(*trashed));
    Invoice* unnumbered = paidInvoice();
    unnumbered->setInvoiceNumber(QString());
    EXPECT_FALSE(ReceiptService::isAllowed(*unnumbered));
    // create() checks the same conditions itself, so a caller that skipped isAllowed() gets a
    // failure and no receipt.
    const auto refused = service().create(*trashed, *m_company);
    EXPECT_EQ(std::get<ReceiptFailure>(refused), ReceiptFailure { ReceiptFailure::Kind::notAllowed });
}

TEST_F(ReceiptServiceTest, SamePaymentsGiveTheSameVersionAndAChangeAppendsANewOne)
{
    Invoice* document = paidInvoice();
    ASSERT_SAVED(view());
    const std::optional<DocumentArchiveList::Entry> first = create(document);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->number, QStringLiteral("RE-2024-001"));
    EXPECT_EQ(first->contentFingerprint, QStringLiteral("receipt-11900|2024-3-5|bankTransfer"));
    EXPECT_FALSE(view().hasChanges());
    // A copy of the archive bytes, to show that the second call writes nothing and does not merely
    // return an equal entry.
    const QByteArray stored = *document->receiptArchiveData();

    const std::optional<DocumentArchiveList::Entry> again = create(document);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->id, first->id);
    EXPECT_EQ(*document->receiptArchiveData(), stored);

    // The amount and the day stay the same; the method alone turns the end of the fingerprint from
    // bankTransfer into cash, which is enough for a new version.
    document->paymentRows()[0]->setMethodRaw(QStringLiteral("cash"));
    ASSERT_SAVED(view());
    const std::optional<DocumentArchiveList::Entry> second = create(document);
    ASSERT_TRUE(second);
    EXPECT_NE(second->id, first->id);
    const std::optional<DocumentArchiveList> archive = DocumentArchiveList::receipts(*document);
    ASSERT_TRUE(archive);
    ASSERT_EQ(archive->entries.size(), 2);
    // The earlier receipt may already have been handed out, so it stays in the archive with its
    // PDF unchanged and is only flagged as replaced.
    EXPECT_TRUE(archive->entries[0].isReplaced);
    EXPECT_EQ(archive->entries[0].pdf, first->pdf);
    EXPECT_FALSE(archive->entries[1].isReplaced);
}

TEST_F(ReceiptServiceTest, UnreadableArchiveIsRefusedAndFailedSavesKeepTheOldData)
{
    Invoice* broken = paidInvoice();
    broken->setReceiptArchiveData(QByteArray("kaputt"));
    ASSERT_SAVED(view());
    EXPECT_EQ(std::get<ReceiptFailure>(service().create(*broken, *m_company)), ReceiptFailure { ReceiptFailure::Kind::unreadableArchive });
    // The unreadable bytes stay as they are. Starting a new list in their place would destroy
    // whatever could still be recovered from them.
    EXPECT_EQ(*broken->receiptArchiveData(), QByteArray("kaputt"));

    Invoice* document = paidInvoice();
    ASSERT_SAVED(view());
    makeSavesFail();
    // A failed save is no refusal: the service returns an empty entry, and the invoice is left
    // without archive data, as it was before.
    EXPECT_FALSE(create(document));
    EXPECT_FALSE(document->receiptArchiveData());
    EXPECT_FALSE(view().hasChanges());
}

TEST_F(ReceiptServiceTest, FileNameIsInTheDocumentLanguageAndNeverAPath)
{
    Invoice* document = paidInvoice();
    EXPECT_EQ(ReceiptService::fileName(*document), QStringLiteral("Quittung RE-2024-001.pdf"));
    document->setLanguageCodeSnapshot(QStringLiteral("en"));
    // Slashes and dots in the number would otherwise lead to another folder when the file is
    // saved, so neither may reach the name.
    document->setInvoiceNumber(QStringLiteral("RE/2024/../001"));
    const QString name = ReceiptService::fileName(*document);
    EXPECT_TRUE(name.startsWith(QStringLiteral("Receipt ")));
    EXPECT_FALSE(name.contains(QLatin1Char('/')));
    EXPECT_FALSE(name.contains(QStringLiteral("..")));
}
