// Order confirmations on a real store: who may get one, the checks, the numbers and flags written
// onto the quote, the archived versions, the content fingerprint and the number prompt's rollback.
#include "FollowUpTestSupport.h"

#include "quotes/OrderConfirmationService.h"

#include "einvoice/archive/DocumentArchiveList.h"
#include "numbering/authority/CasNumberAuthority.h"
#include "numbering/authority/MemoryCounterStore.h"
#include "store/LocalizedStrings.h"

#include <QProcess>
#include <QTemporaryFile>

using ConfirmationOutcome = OrderConfirmationService::Outcome;
using ConfirmationFailure = OrderConfirmationService::Failure;

// Helpers share the fixture's one store context, while a new service is built for each call.
// Whatever has to outlast a call therefore lives in the quote, the store, the authority or the
// returned outcome, and not in the service. A test saves its quote first, then creates, then reads
// the same quote object again.
class OrderConfirmationServiceTest : public FollowUpTest
{
protected:
    // Without an authority the numbers come from the local counters. A test with a remote counter
    // must pass the same authority to every service it builds, so that later steps meet the same
    // counter state as the first. The clock stands still at `m_today`, which makes written dates
    // comparable.
    OrderConfirmationService service(std::shared_ptr<NumberAuthority> authority = nullptr)
    {
        return OrderConfirmationService(view(), issuing(std::move(authority)), true, clock());
    }
    // Text and page break lines go into the selection too, not just those with a price.
    static OrderConfirmationService::Input allOf(const Quote* q)
    {
        OrderConfirmationService::Input input;
        for (const QuoteLineItem* line : q->sortedLineItems())
            input.orderedItemIDs.insert(line->objectID());
        return input;
    }
    // Runs create and returns what it answered (the local counters answer at once).
    std::variant<ConfirmationOutcome, ConfirmationFailure> create(Quote* q, const OrderConfirmationService::Input& input,
        std::shared_ptr<NumberAuthority> authority = nullptr)
    {
        std::optional<std::variant<ConfirmationOutcome, ConfirmationFailure>> answer;
        // The answer arrives through a callback, so it is parked in an optional and awaited for up
        // to ten seconds. The check is an EXPECT because ASSERT needs a function that returns
        // void; after a timeout the caller gets a default failure.
        service(std::move(authority)).create(*q, input, *m_company, [&](auto result) { answer = result; });
        EXPECT_TRUE(TestSupport::waitUntil([&] { return answer.has_value(); }, 10000));
        return answer.value_or(ConfirmationFailure {});
    }
    // A failure is folded into `notSaved`, so one comparison covers both sides of the variant.
    // Tests that go on to use the outcome check the variant itself first.
    static ConfirmationOutcome::Kind kindOf(const std::variant<ConfirmationOutcome, ConfirmationFailure>& result)
    {
        return std::holds_alternative<ConfirmationOutcome>(result) ? std::get<ConfirmationOutcome>(result).kind : ConfirmationOutcome::Kind::notSaved;
    }
    qint64 sequenceValue(const QString& type)
    {
        // Takes the highest last number among the sequences whose type contains the text. No match
        // and a failed fetch both give 0, so the value is meant for comparing before and after an
        // action.
        Result<QList<DocumentSequence*>> sequences = view().fetch<DocumentSequence>(DocumentSequence::fetchRequest());
        qint64 value = 0;
        for (const DocumentSequence* sequence : sequences.valueOr({}))
            if (sequence->type().contains(type))
                value = std::max<qint64>(value, sequence->lastNumber());
        return value;
    }
};

TEST_F(OrderConfirmationServiceTest, OnlyLiveUnrejectedQuotesWithoutLinkedInvoicesAreAllowed)
{
    Quote* plain = quote({ { 1, 100 } }, QStringLiteral("sent"));
    // A status that can't be interpreted does not count as rejected, so this quote stays allowed.
    Quote* unreadableStatus = quote({ { 1, 100 } }, QStringLiteral("?"));
    Quote* trashed = quote({ { 1, 100 } });
    trashed->setTrashedAt(m_today);
    Quote* rejected = quote({ { 1, 100 } }, QStringLiteral("rejected"));
    Quote* converted = quote({ { 1, 100 } });
    Quote* partly = quote({ { 1, 100 }, { 1, 50 } });
    Quote* withDeposit = quote({ { 1, 100 } });
    Quote* cancelledDeposit = quote({ { 1, 100 } });
    Invoice* made = invoice(100);
    // Three kinds of link must each block a confirmation: the quote names its invoice, a single
    // line names it, or just the invoice names the quote. The last case is the deposit, where
    // nothing on the quote itself gives the link away.
    converted->setConvertedToInvoiceID(made->id());
    made->setSourceQuoteID(converted->id());
    Invoice* partial = invoice(100);
    partial->setSourceQuoteID(partly->id());
    partly->sortedLineItems()[0]->setInvoicedInvoiceID(partial->id());
    // A draft deposit already blocks the quote. The cancelled one below has the same link and
    // differs in its status alone, which is enough to lift the block.
    Invoice* deposit = invoice(100, 0.19, QStringLiteral("draft"), QStringLiteral("deposit"));
    deposit->setSourceQuoteID(withDeposit->id());
    Invoice* cancelled = invoice(100, 0.19, QStringLiteral("cancelled"), QStringLiteral("deposit"));
    cancelled->setSourceQuoteID(cancelledDeposit->id());
    ASSERT_SAVED(view());

    const OrderConfirmationService s = service();
    EXPECT_TRUE(s.isAllowed(*plain));
    EXPECT_TRUE(s.isAllowed(*unreadableStatus));
    EXPECT_TRUE(s.isAllowed(*cancelledDeposit));
    EXPECT_FALSE(s.isAllowed(*trashed));
    EXPECT_FALSE(s.isAllowed(*rejected));
    EXPECT_FALSE(s.isAllowed(*converted));
    EXPECT_FALSE(s.isAllowed(*partly));
    EXPECT_FALSE(s.isAllowed(*withDeposit));
    // Failures are compared whole, so the detail text must be empty as well as the kind being
    // right.
    EXPECT_EQ(s.validate(*rejected, allOf(rejected)), (ConfirmationFailure { ConfirmationFailure::Kind::notAllowed, QString() }));
}

TEST_F(OrderConfirmationServiceTest, ValidationRefusesTextOnlySelectionsAndUnreadableArchives)
{
    // The second line has type text with zero quantity, price and rate. Selected alone it orders
    // nothing; selected together with the standard line it does no harm.
    Quote* q = quote({ { 1, 100 }, { 0, 0, 0, QStringLiteral("text"), QStringLiteral("Hinweis") } });
    ASSERT_SAVED(view());
    OrderConfirmationService::Input textOnly;
    textOnly.orderedItemIDs.insert(q->sortedLineItems()[1]->objectID());
    EXPECT_EQ(service().validate(*q, textOnly), (ConfirmationFailure { ConfirmationFailure::Kind::noOrderedItems, QString() }));
    // An empty answer from `validate` means that the input passes.
    EXPECT_FALSE(service().validate(*q, allOf(q)));

    // These bytes don't decode as an archive. Validation then refuses a further version, while
    // `isOutdated` answers false rather than reporting a change it can't establish.
    q->setOrderConfirmationArchiveData(QByteArray("kein Archiv"));
    EXPECT_EQ(service().validate(*q, allOf(q)), (ConfirmationFailure { ConfirmationFailure::Kind::unreadableArchive, QString() }));
    EXPECT_FALSE(OrderConfirmationService::isOutdated(*q));
    const ConfirmationFailure unreadable { ConfirmationFailure::Kind::unreadableArchive, QString() };
    EXPECT_EQ(unreadable.description(),
        LocalizedStrings::text(QStringLiteral("orderConfirmation.error.unreadableArchive")));
}

TEST_F(OrderConfirmationServiceTest, FirstConfirmationNumbersTheQuoteWritesTheInputAndArchivesAVersion)
{
    // The quote starts as a draft without a number, so a single create has to assign the quote
    // number and the confirmation number and move the status to accepted.
    Quote* q = quote({ { 1, 100, 0.19, QStringLiteral("standard"), QStringLiteral("A") },
                         { 0, 0, 0, QStringLiteral("text"), QStringLiteral("Hinweis") },
                         { 1, 40, 0.19, QStringLiteral("standard"), QStringLiteral("Option") },
                         { 0, 0, 0, QStringLiteral("pageBreak"), QString() } },
        QStringLiteral("draft"), QString());
    q->sortedLineItems()[3]->setNotOrdered(true);
    ASSERT_SAVED(view());
    const QList<QuoteLineItem*> lines = q->sortedLineItems();
    OrderConfirmationService::Input input;
    // The option and the page break are left out. Positions follow the order of the list above, so
    // the indexes 0 to 3 match it.
    input.orderedItemIDs = { lines[0]->objectID(), lines[1]->objectID() };
    // References are trimmed and a blank one is stored as no value: "  4500123401 " becomes
    // "4500123401", and three spaces become nothing. The header note keeps its outer spaces.
    input.purchaseOrderReference = QStringLiteral("  4500123401 ");
    input.contractReference = QStringLiteral("   ");
    input.headerNote = QStringLiteral(" Vielen Dank ");
    input.deliveryDate = noon(2024, 4, 2);

    ASSERT_EQ(kindOf(create(q, input)), ConfirmationOutcome::Kind::created);
    EXPECT_FALSE(q->quoteNumber().isEmpty());
    EXPECT_FALSE(q->numberNeedsConfirmation());
    ASSERT_TRUE(q->orderConfirmationNumber());
    EXPECT_TRUE(q->orderConfirmationNumber()->startsWith(QStringLiteral("AB-")));
    EXPECT_EQ(q->orderConfirmationDate(), m_today);
    EXPECT_EQ(q->statusRaw(), QStringLiteral("accepted"));
    EXPECT_EQ(q->purchaseOrderReference(), QStringLiteral("4500123401"));
    EXPECT_FALSE(q->contractReference());
    EXPECT_EQ(q->orderConfirmationHeaderNote(), QStringLiteral(" Vielen Dank "));
    EXPECT_FALSE(q->orderConfirmationFooterNote());
    EXPECT_EQ(q->deliveryDate(), noon(2024, 4, 2));
    EXPECT_FALSE(lines[0]->notOrdered());
    EXPECT_FALSE(lines[1]->notOrdered());
    EXPECT_TRUE(lines[2]->notOrdered());
    EXPECT_TRUE(lines[3]->notOrdered()) << "page breaks keep their flag";

    const std::optional<DocumentArchiveList> archive = DocumentArchiveList::orderConfirmations(*q);
    ASSERT_TRUE(archive);
    ASSERT_EQ(archive->entries.size(), 1);
    EXPECT_EQ(archive->entries[0].number, *q->orderConfirmationNumber());
    EXPECT_TRUE(archive->entries[0].pdf.startsWith("%PDF"));
    // The archived fingerprint must equal one computed from the quote as it stands after create.
    // It therefore has to be taken once the input has been written to the quote, or a fresh
    // confirmation would look outdated at once.
    EXPECT_EQ(archive->entries[0].contentFingerprint, OrderConfirmationService::contentFingerprint(*q));
    // Create saves by itself and leaves nothing pending for the caller.
    EXPECT_FALSE(view().hasChanges());
    EXPECT_FALSE(OrderConfirmationService::isOutdated(*q));
}

TEST_F(OrderConfirmationServiceTest, EachNewVersionMarksOnlyTheCurrentOneReplaced)
{
    Quote* q = quote({ { 1, 100 }, { 1, 40 } });
    ASSERT_SAVED(view());
    const QString quoteNumber = q->quoteNumber();
    OrderConfirmationService::Input first;
    // Leaving out the second line flags it as not ordered, so the next create with all lines has a
    // flag to clear.
    first.orderedItemIDs = { q->sortedLineItems()[0]->objectID() };
    ASSERT_EQ(kindOf(create(q, first)), ConfirmationOutcome::Kind::created);
    ASSERT_EQ(kindOf(create(q, allOf(q))), ConfirmationOutcome::Kind::created);
    for (const QuoteLineItem* line : q->sortedLineItems())
        EXPECT_FALSE(line->notOrdered());
    // The same input once more still adds a version. Entries run from oldest to newest, and the
    // last is the one in force.
    ASSERT_EQ(kindOf(create(q, allOf(q))), ConfirmationOutcome::Kind::created);
    EXPECT_EQ(q->quoteNumber(), quoteNumber);

    const std::optional<DocumentArchiveList> archive = DocumentArchiveList::orderConfirmations(*q);
    ASSERT_TRUE(archive);
    ASSERT_EQ(archive->entries.size(), 3);
    EXPECT_TRUE(archive->entries[0].isReplaced);
    EXPECT_TRUE(archive->entries[1].isReplaced);
    EXPECT_FALSE(archive->entries[2].isReplaced);
    EXPECT_NE(archive->entries[0].number, archive->entries[2].number);
    EXPECT_EQ(archive->entries[2].number, *q->orderConfirmationNumber());
}

TEST_F(OrderConfirmationServiceTest, FingerprintIsTheSHA256OfTheConfirmedContent)
{
    Quote* q = quote({ { 2, 49.9, 0.19, QStringLiteral("standard"), QStringLiteral("Regal") } });
    // A missing value stays in the text as an empty field, so the fields after it keep their
    // places.
    q->setClientVATIDSnapshot(std::nullopt);
    q->setDiscountValue(5);
    QuoteLineItem* line = q->sortedLineItems()[0];
    line->setItemDescription(QStringLiteral("Eiche"));
    // The text is spelled out by hand to pin the order and format: 0x1E separates the quote's
    // fields, 0x1F those within a line, and numbers keep a decimal, so 2 is "2.0" and 49.9 is
    // "49.9". Changing any of this alters the digest, and fingerprints already archived would no
    // longer match.
    const QString expectedText = QStringList {
        QStringLiteral("Bäckerei Sommer"),
        QStringLiteral("Bäckerei Sommer\nHauptstraße 5\n10115 Berlin"),
        QString(),
        QStringLiteral("regular"),
        QStringLiteral("false"),
        QStringLiteral("5.0"),
        QStringLiteral("false"),
        QString(),
        QStringList { QStringLiteral("standard"), QStringLiteral("Regal"), QStringLiteral("Eiche"),
            QStringLiteral("2.0"), QStringLiteral("Stück"), QStringLiteral("49.9"), QStringLiteral("0.19"), QString(),
            QStringLiteral("0.0"), QStringLiteral("true"), QStringLiteral("false") }
            .join(QChar(0x1F)),
    }.join(QChar(0x1E));

    // The digest comes from the system's `sha256sum`, independent of the service's own hashing.
    // Closing the file flushes it before the other process reads it; the file itself remains until
    // the object is destroyed.
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    file.write(expectedText.toUtf8());
    file.close();
    QProcess sha;
    sha.start(QStringLiteral("sha256sum"), { file.fileName() });
    ASSERT_TRUE(sha.waitForFinished(10000));
    // The tool prints the digest, then spaces and the file name, so the part before the first
    // space is taken. SHA-256 in hex has 64 characters.
    const QString digest = QString::fromLatin1(sha.readAllStandardOutput()).section(QLatin1Char(' '), 0, 0);
    ASSERT_EQ(digest.size(), 64);
    EXPECT_EQ(OrderConfirmationService::contentFingerprint(*q), digest);
}

TEST_F(OrderConfirmationServiceTest, QuantityChangesMakeTheConfirmationOutdatedButTheQuoteTextDoesNot)
{
    Quote* q = quote({ { 1, 100 } });
    ASSERT_SAVED(view());
    ASSERT_EQ(kindOf(create(q, allOf(q))), ConfirmationOutcome::Kind::created);
    // The quote's header note is not part of the fingerprint, but a line's quantity is. Neither
    // change is saved, so the comparison works on the objects in memory.
    q->setHeaderNote(QStringLiteral("Neuer Kopftext"));
    EXPECT_FALSE(OrderConfirmationService::isOutdated(*q));
    q->sortedLineItems()[0]->setQuantity(3);
    EXPECT_TRUE(OrderConfirmationService::isOutdated(*q));
}

TEST_F(OrderConfirmationServiceTest, AnUnconfirmableNumberCanBeAbandonedWithoutLeavingARaisedCounter)
{
    auto remote = std::make_shared<MemoryCounterStore>();
    auto authority = std::make_shared<CasNumberAuthority>(remote, 3);
    Quote* q = quote({ { 1, 100 } }, QStringLiteral("draft"), QString());
    // This client has nothing to do with the quote. Its later save would carry along a raised
    // counter left behind in the shared context.
    Client* other = client(QStringLiteral("Anderer Kunde"));
    ASSERT_SAVED(view());
    const qint64 quoteCounter = sequenceValue(QStringLiteral("quote"));

    // The quote number is claimed, the order number is not.
    int saves = 0;
    // The first remote save goes through with `saves` at 1; the second raises it to 2 and takes
    // the store offline. As the quote has no number yet, two are needed, and the loss falls
    // between them.
    remote->setBeforeSave([&saves](MemoryCounterStore& store) {
        if (++saves > 1)
            store.setOffline(true);
    });
    const std::variant<ConfirmationOutcome, ConfirmationFailure> result = create(q, allOf(q), authority);
    ASSERT_TRUE(std::holds_alternative<ConfirmationOutcome>(result));
    const ConfirmationOutcome pending = std::get<ConfirmationOutcome>(result);
    // Unavailable numbers are an outcome and not a failure, because the caller still has a choice:
    // abandon, or complete without the guarantee.
    ASSERT_EQ(pending.kind, ConfirmationOutcome::Kind::numbersUnavailable);
    EXPECT_TRUE(pending.claimed.quote);
    EXPECT_FALSE(pending.claimed.order);
    EXPECT_TRUE(q->quoteNumber().isEmpty()) << "nothing is written to the quote";

    // "Abbrechen": the context returns to the snapshot, and an unrelated save stores no counter.
    service(authority).abandon(pending);
    EXPECT_FALSE(view().hasChanges());
    other->setCompanyName(QStringLiteral("Anderer Kunde GmbH"));
    ASSERT_SAVED(view());
    // Equality with the value read before create shows that the local counter did not keep the
    // claim.
    EXPECT_EQ(sequenceValue(QStringLiteral("quote")), quoteCounter);
    EXPECT_FALSE(q->orderConfirmationNumber());
}

TEST_F(OrderConfirmationServiceTest, CreatingWithoutGuaranteeKeepsClaimedNumbersAndFlagsTheLocalOnes)
{
    auto remote = std::make_shared<MemoryCounterStore>();
    auto authority = std::make_shared<CasNumberAuthority>(remote, 3);
    Quote* q = quote({ { 1, 100 } }, QStringLiteral("draft"), QString());
    ASSERT_SAVED(view());
    int saves = 0;
    remote->setBeforeSave([&saves](MemoryCounterStore& store) {
        if (++saves > 1)
            store.setOffline(true);
    });
    const std::variant<ConfirmationOutcome, ConfirmationFailure> result = create(q, allOf(q), authority);
    ASSERT_TRUE(std::holds_alternative<ConfirmationOutcome>(result));
    const ConfirmationOutcome pending = std::get<ConfirmationOutcome>(result);
    ASSERT_EQ(pending.kind, ConfirmationOutcome::Kind::numbersUnavailable);
    ASSERT_TRUE(pending.claimed.quote);

    // The pending outcome hands over the quote number already claimed, so that one is used again
    // and needs no confirmation. The order number is still missing, is drawn locally and gets the
    // flag.
    const std::variant<bool, ConfirmationFailure> done = service(authority).completeWithoutGuarantee(*q, allOf(q), *m_company, pending);
    ASSERT_TRUE(std::holds_alternative<bool>(done));
    EXPECT_TRUE(std::get<bool>(done));
    EXPECT_EQ(q->quoteNumber(), *pending.claimed.quote);
    EXPECT_FALSE(q->numberNeedsConfirmation()) << "the claimed quote number was confirmed";
    EXPECT_TRUE(q->orderConfirmationNeedsConfirmation());
    EXPECT_TRUE(q->orderConfirmationNumber());
    EXPECT_FALSE(view().hasChanges());
}

TEST_F(OrderConfirmationServiceTest, AFailedSaveRollsBackNumbersFlagsAndArchive)
{
    Quote* q = quote({ { 1, 100 }, { 1, 20 } }, QStringLiteral("sent"), QString());
    ASSERT_SAVED(view());
    // Read before saves begin to fail, as the reference for the counter after the rollback.
    const qint64 orderCounter = sequenceValue(QStringLiteral("orderConfirmation"));
    makeSavesFail();
    OrderConfirmationService::Input input;
    // Choosing one of two lines makes create flag the other, so the rollback of that flag can be
    // observed.
    input.orderedItemIDs = { q->sortedLineItems()[0]->objectID() };
    EXPECT_EQ(kindOf(create(q, input)), ConfirmationOutcome::Kind::notSaved);
    EXPECT_TRUE(q->quoteNumber().isEmpty());
    EXPECT_FALSE(q->orderConfirmationNumber());
    EXPECT_FALSE(q->orderConfirmationArchiveData());
    EXPECT_FALSE(q->sortedLineItems()[1]->notOrdered());
    EXPECT_EQ(q->statusRaw(), QStringLiteral("sent"));
    // The hook's own change to the frozen invoice must be gone as well, or the context would still
    // report changes.
    EXPECT_FALSE(view().hasChanges());
    m_failSaves = false;
    EXPECT_EQ(sequenceValue(QStringLiteral("orderConfirmation")), orderCounter);
}
