// Delivery notes on a real store: which documents allow them and which hint they show, the lines
// offered and chosen, the printed content and the archive that only grows.
#include "FollowUpTestSupport.h"

#include "quotes/DeliveryNoteService.h"

#include "einvoice/archive/DocumentArchiveList.h"
#include "numbering/authority/CasNumberAuthority.h"
#include "numbering/authority/MemoryCounterStore.h"
#include "store/LocalizedStrings.h"


#include <limits>

using Source = DeliveryNoteService::Source;
using Outcome = DeliveryNoteService::Outcome;
using Failure = DeliveryNoteService::Failure;

// Runs DeliveryNoteService against quotes and invoices that the base fixture puts into a real
// view. A Source wraps the document, items() lists what may be delivered, selectedRows() checks an
// input against that list, and create() claims a number, archives the PDF and saves. The helpers
// here build the service and the input and turn the callback of create() into a plain return
// value. Tests that look at hasChanges() save their documents first, so that whatever is pending
// afterwards comes from the service.
class DeliveryNoteServiceTest : public FollowUpTest
{
protected:
    DeliveryNoteService service(std::shared_ptr<NumberAuthority> authority = nullptr)
    {
        // Each call makes a new service on the same view, so what carries over from one note to
        // the next lies in the documents and the store, not in the service.
        return DeliveryNoteService(view(), issuing(std::move(authority)), true, clock());
    }
    std::variant<Outcome, Failure> create(const Source& source, const DeliveryNoteService::Input& input,
        std::shared_ptr<NumberAuthority> authority = nullptr)
    {
        std::optional<std::variant<Outcome, Failure>> answer;
        // The service is a temporary that ends with this statement, while the wait for the answer
        // comes after it. create() must therefore be able to finish without the service object.
        service(std::move(authority)).create(source, input, *m_company, [&](auto result) { answer = result; });
        EXPECT_TRUE(TestSupport::waitUntil([&] { return answer.has_value(); }, 10000));
        // After a timeout the expectation has already failed and a default Failure is returned.
        // Callers that ask for the Outcome with std::get then get an exception, which also fails
        // their test.
        return answer.value_or(Failure {});
    }
    static DeliveryNoteService::Input inputOf(const QList<DeliveryNoteService::Line>& lines)
    {
        DeliveryNoteService::Input input;
        input.lines = lines;
        input.deliveryDate = noon(2024, 3, 6);
        return input;
    }
    // An empty result means that the rows were selected; the rows themselves are not handed on.
    static std::optional<Failure> failureOf(const Source& source, const DeliveryNoteService::Input& input)
    {
        auto rows = DeliveryNoteService::selectedRows(source, input);
        if (auto* failure = std::get_if<Failure>(&rows))
            return *failure;
        return std::nullopt;
    }
    // An issued invoice with a standard line, a text line, a second standard line and a credit.
    Invoice* issuedInvoice()
    {
        // The fixture's invoice brings its own standard line, which items() lists first. With the
        // four added below the document has five lines.
        Invoice* document = invoice(100);
        auto add = [&](const QString& type, const QString& name, double quantity, double price, int position) {
            auto* line = view().insert<InvoiceLineItem>();
            line->setPosition(position);
            line->setName(name);
            line->setUnit(QStringLiteral("Stück"));
            line->setQuantity(quantity);
            line->setUnitPrice(price);
            line->setItemType(type);
            line->setInvoice(document);
            return line;
        };
        add(QStringLiteral("text"), QStringLiteral("Lieferung Bauabschnitt 1"), 0, 0, 1);
        add(QStringLiteral("standard"), QStringLiteral("Schrauben"), 5, 2, 2);
        // A page break is a line of the document but nothing to deliver, so items() returns four
        // entries for these five lines.
        add(QStringLiteral("pageBreak"), QString(), 0, 0, 3);
        // The credit has the same type as an ordinary line; its negative price is what sets it
        // apart.
        add(QStringLiteral("standard"), QStringLiteral("Gutschrift Altholz"), 1, -20, 4);
        return document;
    }
};

TEST_F(DeliveryNoteServiceTest, QuotesAndInvoicesAllowNotesOrShowWhatIsMissing)
{
    const QString quoteHint = LocalizedStrings::text(QStringLiteral("deliveryNote.hint.quote"));
    const QString invoiceHint = LocalizedStrings::text(QStringLiteral("deliveryNote.hint.invoice"));
    struct Case
    {
        const char* name;
        // Each document is made when its case runs, so the row's name is already in the trace if
        // making it fails.
        std::function<Source()> make;
        bool allows;
        std::optional<QString> hint;
    };
    // A hint appears where the document's next step would open the way: a draft or sent quote, a
    // draft invoice. Where that step would not help there is none: a deposit gets no note even
    // once paid, so its draft stays silent too. An accepted quote also needs its number; without
    // one it is refused without a hint.
    const QList<Case> cases {
        { "sent quote", [&] { return Source(*quote({ { 1, 1 } }, QStringLiteral("sent"))); }, false, quoteHint },
        { "draft quote", [&] { return Source(*quote({ { 1, 1 } }, QStringLiteral("draft"), QString())); }, false,
            quoteHint },
        { "accepted numbered quote", [&] { return Source(*quote({ { 1, 1 } })); }, true, std::nullopt },
        { "accepted quote without number", [&] { return Source(*quote({ { 1, 1 } }, QStringLiteral("accepted"), QString())); },
            false, std::nullopt },
        { "rejected quote", [&] { return Source(*quote({ { 1, 1 } }, QStringLiteral("rejected"))); }, false, std::nullopt },
        { "draft invoice", [&] { return Source(*invoice(1, 0.19, QStringLiteral("draft"))); }, false, invoiceHint },
        { "draft deposit",
            [&] { return Source(*invoice(1, 0.19, QStringLiteral("draft"), QStringLiteral("deposit"))); }, false,
            std::nullopt },
        { "issued deposit",
            [&] { return Source(*invoice(1, 0.19, QStringLiteral("paid"), QStringLiteral("deposit"))); }, false,
            std::nullopt },
        { "sent invoice", [&] { return Source(*invoice(1)); }, true, std::nullopt },
        { "paid final invoice",
            [&] { return Source(*invoice(1, 0.19, QStringLiteral("paid"), QStringLiteral("finalInvoice"))); }, true,
            std::nullopt },
        { "cancelled invoice", [&] { return Source(*invoice(1, 0.19, QStringLiteral("cancelled"))); }, false,
            std::nullopt },
        { "credit note", [&] { return Source(*invoice(1, 0.19, QStringLiteral("sent"), QStringLiteral("creditNote"))); },
            false, std::nullopt },
        { "trashed invoice",
            [&] {
                Invoice* i = invoice(1);
                // The invoice would allow a note by its status; being in the trash is enough to
                // refuse it.
                i->setTrashedAt(m_today);
                return Source(*i);
            },
            false, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Source source = c.make();
        EXPECT_EQ(source.allowsDeliveryNote(), c.allows);
        EXPECT_EQ(source.hint(), c.hint);
    }
}

TEST_F(DeliveryNoteServiceTest, ItemsAreNumberedByStandardLinesAndOfferOnlyOrderedLines)
{
    // The optional line is neither offered nor counted. A gets position 1, the text keeps the 1 of
    // the line before it, and C gets 2 although it is the fourth line.
    Quote* q = quote({ { 2, 10, 0.19, QStringLiteral("standard"), QStringLiteral("A") },
        { 1, 5, 0.19, QStringLiteral("standard"), QStringLiteral("Option"), true },
        { 0, 0, 0, QStringLiteral("text"), QStringLiteral("Hinweis") },
        { 3, 7, 0.19, QStringLiteral("standard"), QStringLiteral("C") } });
    const QList<DeliveryNoteService::Item> items = DeliveryNoteService::items(Source(*q));
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0].name, QStringLiteral("A"));
    EXPECT_EQ(items[0].position, 1);
    EXPECT_TRUE(items[1].isText);
    EXPECT_EQ(items[1].position, 1);
    EXPECT_EQ(items[2].position, 2);
    EXPECT_EQ(items[2].quantity, 3);

    // A credit stays in the list and is marked, so the caller can tell it from goods.
    const QList<DeliveryNoteService::Item> invoiceItems = DeliveryNoteService::items(Source(*issuedInvoice()));
    ASSERT_EQ(invoiceItems.size(), 4);
    EXPECT_TRUE(invoiceItems[1].isText);
    EXPECT_EQ(invoiceItems[1].position, 1);
    EXPECT_TRUE(invoiceItems[3].isCredit);
    EXPECT_FALSE(invoiceItems[2].isCredit);
}

TEST_F(DeliveryNoteServiceTest, SelectionFollowsTheDocumentOrderAndChecksQuantities)
{
    Invoice* document = issuedInvoice();
    const Source source(*document);
    const QList<DeliveryNoteService::Item> items = DeliveryNoteService::items(source);
    const ObjectID regal = items[0].id;
    const ObjectID text = items[1].id;
    const ObjectID screws = items[2].id;

    // A text alone is no delivery. Its quantity of 0 is not held against it, or the answer would
    // be invalidQuantity.
    EXPECT_EQ(failureOf(source, inputOf({ { text, 0 } })), Failure { Failure::Kind::noLines });
    // NaN needs its own check: each ordered comparison with it is false, so a test for "zero or
    // less" would let it pass.
    for (const double bad : { 0.0, -1.0, std::numeric_limits<double>::infinity(), std::nan("") }) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(failureOf(source, inputOf({ { regal, bad } })), Failure { Failure::Kind::invalidQuantity });
    }

    // Input order reversed, one line chosen twice, an identity that is not offered.
    const QList<DeliveryNoteService::Line> lines { { screws, 3 }, { text, 0 }, { regal, 1 }, { screws, 9 },
        { document->objectID(), 4 } };
    auto rows = DeliveryNoteService::selectedRows(source, inputOf(lines));
    ASSERT_TRUE(std::holds_alternative<QList<DeliveryNoteService::Item>>(rows));
    const QList<DeliveryNoteService::Item> chosen = std::get<QList<DeliveryNoteService::Item>>(rows);
    // Five chosen lines become three rows. The unknown identity is dropped without a failure, and
    // of the two entries for the screws the first one counts, so the quantity is 3 and not 9.
    ASSERT_EQ(chosen.size(), 3);
    EXPECT_EQ(chosen[0].id, regal);
    EXPECT_EQ(chosen[1].id, text);
    EXPECT_EQ(chosen[2].id, screws);
    EXPECT_EQ(chosen[2].quantity, 3);

    // The source was made before this change and still answers notAllowed, so it reads the
    // document at the time of the call and keeps no copy of the status.
    document->setStatusRaw(QStringLiteral("cancelled"));
    EXPECT_EQ(failureOf(source, inputOf(lines)), Failure { Failure::Kind::notAllowed });
    // The status is put back first; otherwise the refusal for it could hide the one for the
    // archive. An archive that cannot be read is refused and not treated as empty.
    document->setStatusRaw(QStringLiteral("sent"));
    document->setDeliveryNotesArchiveData(QByteArray("kaputt"));
    EXPECT_EQ(failureOf(source, inputOf(lines)), Failure { Failure::Kind::unreadableArchive });
}

TEST_F(DeliveryNoteServiceTest, ContentRefersToTheOrderOrTheQuoteAndDropsEmptyTexts)
{
    Quote* q = quote({ { 2, 10 }, { 0, 0, 0, QStringLiteral("text"), QStringLiteral("Hinweis") } });
    // The expected references contain the German "vom" and German dates, so the language is fixed
    // here.
    q->setLanguageCodeSnapshot(QStringLiteral("de"));
    const Source source(*q);
    // The input carries no lines: content() prints the rows it is handed and does not select
    // again.
    DeliveryNoteService::Input input = inputOf({});
    input.purchaseOrderReference = QStringLiteral("   ");
    input.headerNote = QString();
    input.footerNote = QStringLiteral(" Danke ");
    QList<DeliveryNoteService::Item> rows = DeliveryNoteService::items(source);
    // Fewer than the 2 ordered; the note must show the delivered quantity.
    rows[0].quantity = 1.5;

    DeliveryNoteContent content = DeliveryNoteService::content(source, rows, input, QStringLiteral("LS-1"), m_today);
    ASSERT_TRUE(content.source);
    EXPECT_EQ(content.source->kind, PDFMetadataBlock::SourceKind::quote);
    EXPECT_EQ(content.source->reference, QStringLiteral("AN-2024-001 vom 20.02.2024"));
    EXPECT_FALSE(content.purchaseOrderReference);
    EXPECT_FALSE(content.headerNote);
    // Blank or null texts are left out, but a text with content is kept as typed, outer spaces
    // included.
    EXPECT_EQ(content.footerNote, QStringLiteral(" Danke "));
    EXPECT_FALSE(content.orderReference);
    ASSERT_EQ(content.rows.size(), 2);
    EXPECT_EQ(content.rows[0].quantity, 1.5);
    EXPECT_EQ(content.rows[1].quantity, 0);
    EXPECT_TRUE(content.rows[1].isText);
    EXPECT_EQ(content.rows[1].position, 1);

    // Once the quote has an order confirmation number, the note refers to that order with its own
    // date and no longer to the quote. The same source is used again and picks up the change.
    q->setOrderConfirmationNumber(QStringLiteral("AB-2024-004"));
    q->setOrderConfirmationDate(noon(2024, 3, 1));
    content = DeliveryNoteService::content(source, rows, input, QStringLiteral("LS-1"), m_today);
    EXPECT_EQ(content.source->kind, PDFMetadataBlock::SourceKind::order);
    EXPECT_EQ(content.source->reference, QStringLiteral("AB-2024-004 vom 01.03.2024"));
}

TEST_F(DeliveryNoteServiceTest, NotesAccumulateAndNoneIsReplaced)
{
    Invoice* document = issuedInvoice();
    ASSERT_SAVED(view());
    const Source source(*document);
    const QList<DeliveryNoteService::Item> items = DeliveryNoteService::items(source);
    // The same line is delivered twice, 2 and then 3, and each call adds an entry with its own
    // number.
    EXPECT_EQ(std::get<Outcome>(create(source, inputOf({ { items[2].id, 2 } }))), Outcome::created);
    EXPECT_EQ(std::get<Outcome>(create(source, inputOf({ { items[2].id, 3 } }))), Outcome::created);
    const std::optional<DocumentArchiveList> archive = DocumentArchiveList::deliveryNotes(*document);
    ASSERT_TRUE(archive);
    ASSERT_EQ(archive->entries.size(), 2);
    EXPECT_FALSE(archive->entries[0].isReplaced);
    EXPECT_FALSE(archive->entries[1].isReplaced);
    EXPECT_NE(archive->entries[0].number, archive->entries[1].number);
    EXPECT_TRUE(archive->entries[1].number.startsWith(QStringLiteral("LS-")));
    // Delivery notes are stored without a content fingerprint, and the second leaves the first
    // unmarked as replaced.
    EXPECT_FALSE(archive->entries[1].contentFingerprint);
    EXPECT_TRUE(archive->entries[1].pdf.startsWith("%PDF"));
    EXPECT_FALSE(document->deliveryNotesNeedConfirmation());
    // create() saves by itself; the caller has nothing left to save.
    EXPECT_FALSE(view().hasChanges());
}

TEST_F(DeliveryNoteServiceTest, AnUnclaimableNumberLeavesNothingAndTheLocalNumberIsFlagged)
{
    // The counter store is offline, so the authority built on it cannot claim a number. That makes
    // create() answer numberUnavailable without touching the archive.
    auto remote = std::make_shared<MemoryCounterStore>();
    remote->setOffline(true);
    auto authority = std::make_shared<CasNumberAuthority>(remote, 2);
    Quote* q = quote({ { 2, 10 } });
    ASSERT_SAVED(view());
    const Source source(*q);
    const DeliveryNoteService::Input input = inputOf({ { DeliveryNoteService::items(source)[0].id, 2 } });

    EXPECT_EQ(std::get<Outcome>(create(source, input, authority)), Outcome::numberUnavailable);
    EXPECT_FALSE(view().hasChanges()) << "no claimed counter waits for a later save";
    EXPECT_FALSE(q->deliveryNotesArchiveData());

    // This way answers directly instead of through a callback: the bool tells whether the note was
    // saved, a Failure that the input was refused. The note gets its number without the
    // authority's guarantee, so the document is flagged for confirmation.
    const std::variant<bool, Failure> done = service(authority).createWithoutGuarantee(source, input, *m_company);
    ASSERT_TRUE(std::holds_alternative<bool>(done));
    EXPECT_TRUE(std::get<bool>(done));
    EXPECT_TRUE(q->deliveryNotesNeedConfirmation());
    const std::optional<DocumentArchiveList> archive = DocumentArchiveList::deliveryNotes(*q);
    ASSERT_TRUE(archive);
    // One entry, from the second attempt; the one without a number left none.
    EXPECT_EQ(archive->entries.size(), 1);
}

TEST_F(DeliveryNoteServiceTest, AFailedSaveKeepsTheArchiveAsItWas)
{
    Invoice* document = issuedInvoice();
    ASSERT_SAVED(view());
    const Source source(*document);
    const DeliveryNoteService::Input input = inputOf({ { DeliveryNoteService::items(source)[0].id, 1 } });
    // Must come after the save above, which would fail as well. From here on both ways of creating
    // a note run into a failing save.
    makeSavesFail();
    EXPECT_EQ(std::get<Outcome>(create(source, input)), Outcome::notSaved);
    EXPECT_FALSE(document->deliveryNotesArchiveData());
    // The failed note must be taken back from the view, or the next successful save would write it
    // after all.
    EXPECT_FALSE(view().hasChanges());
    const std::variant<bool, Failure> local = service().createWithoutGuarantee(source, input, *m_company);
    // A failed save is false, not a Failure, since the input itself was fine. The confirmation
    // flag must be undone together with the archive.
    EXPECT_FALSE(std::get<bool>(local));
    EXPECT_FALSE(document->deliveryNotesNeedConfirmation());
    EXPECT_FALSE(view().hasChanges());
}

TEST_F(DeliveryNoteServiceTest, FileNamesNeverBecomePaths)
{
    EXPECT_EQ(DeliveryNoteService::fileName(QStringLiteral("LS-2024-001")), QStringLiteral("LS-2024-001.pdf"));
    // The rules are checked, not an exact replacement. As the extension is added with a dot, the
    // ban on ".." also means that the part before it may not end in one, and a leading dot would
    // hide the file on Unix systems.
    const QString cleaned = DeliveryNoteService::fileName(QStringLiteral("../../etc/LS/1"));
    EXPECT_FALSE(cleaned.contains(QLatin1Char('/')));
    EXPECT_FALSE(cleaned.contains(QStringLiteral("..")));
    EXPECT_FALSE(cleaned.startsWith(QLatin1Char('.')));
    EXPECT_TRUE(cleaned.endsWith(QStringLiteral(".pdf")));
}
