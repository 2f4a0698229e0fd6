// Issuing invoice documents: numbers, frozen totals, status, archive, and a complete roll-back
// whenever an issue stops after its first change.
#include "IssuingTestSupport.h"

#include "numbering/issuing/IssuingInProgress.h"
#include "numbering/SequenceKey.h"

#include "model/Entities.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"

#include <QCoreApplication>

using Kind = DocumentIssuing::IssueOutcome::Kind;
using NumberingTestSupport::BrokenTable;

// The tests send drafts down two roads: issueInvoiceAsync, which hands an outcome to a callback
// and can wait for a number authority, and issueInvoice, which returns at once with true or false.
// Whatever the road, a test then compares the invoice object, the stored values, the counter and
// the archive double, because an issue has to change all of them together or none. Outcomes tell a
// refusal with a text from an uncertain number and from a failed save. Here the counter goes from
// 41 to 42, and lines of 100 and -10 give 90 net, 17.10 VAT and 107.10 gross.
TEST_F(IssuingTest, IssuedInvoiceCarriesTheNextNumberFrozenTotalsStatusAndArchive)
{
    addSequence(QStringLiteral("invoice"), 2025, 41);
    Invoice* invoice = draft({ { 2, 50 }, { 1, -10 } });
    invoice->setGrossTotal(1); // stale totals are frozen anew from the lines on a forced issue

    const auto outcome = issueNow(issuing(), *invoice, true);

    ASSERT_EQ(outcome.kind, Kind::issued) << qPrintable(outcome.text);
    EXPECT_EQ(storedValue("Invoice", invoice->id(), "invoiceNumber").toString(), QStringLiteral("RE-2025-042"));
    EXPECT_EQ(storedValue("Invoice", invoice->id(), "statusRaw").toString(), QStringLiteral("sent"));
    EXPECT_DOUBLE_EQ(storedValue("Invoice", invoice->id(), "netTotal").toDouble(), 90.0);
    EXPECT_DOUBLE_EQ(storedValue("Invoice", invoice->id(), "vatTotal").toDouble(), 17.1);
    EXPECT_DOUBLE_EQ(storedValue("Invoice", invoice->id(), "grossTotal").toDouble(), 107.1);
    EXPECT_EQ(storedValue("Invoice", invoice->id(), "documentArchiveData").toByteArray(), m_archive.payload);
    EXPECT_FALSE(storedValue("Invoice", invoice->id(), "numberNeedsConfirmation").toBool());
    // The archive saw the final number, so the number is set before the document is built.
    EXPECT_EQ(m_archive.builtNumbers, QList<QString> { QStringLiteral("RE-2025-042") });
    EXPECT_EQ(counter(QStringLiteral("invoice"), 2025), 42);
    EXPECT_FALSE(view().hasChanges());
}

// One document type with the sequence it has to count in and the number expected from it.
struct TypeCase
{
    DocumentType type;
    const char* key;
    const char* number;
};

// Joins the issuing fixture with the type cases; each case runs on a fixture of its own.
class IssuingTypeTest : public IssuingTest, public ::testing::WithParamInterface<TypeCase>
{ };

// The invoice sequence stands at 7 in every case. Standard and final invoices share it and get 8,
// while deposits and corrections open their own sequence at 1. A type counted in the wrong
// sequence would show in both the prefix and the number.
TEST_P(IssuingTypeTest, EachTypeCountsInItsOwnSequence)
{
    addSequence(QStringLiteral("invoice"), 2025, 7);
    Invoice* invoice = draft({ { 1, 100 } }, nullptr, GetParam().type);
    ASSERT_EQ(issueNow(issuing(), *invoice, true).kind, Kind::issued);
    EXPECT_EQ(invoice->invoiceNumber(), QString::fromLatin1(GetParam().number));
    EXPECT_EQ(counter(QString::fromLatin1(GetParam().key), 2025), QString::fromLatin1(GetParam().key) == u"invoice" ? 8 : 1);
}

INSTANTIATE_TEST_SUITE_P(Types, IssuingTypeTest,
    ::testing::Values(TypeCase { DocumentType::standard, "invoice", "RE-2025-008" },
        TypeCase { DocumentType::finalInvoice, "invoice", "RE-2025-008" },
        TypeCase { DocumentType::deposit, "deposit", "AZ-2025-001" },
        TypeCase { DocumentType::correction, "correction", "RB-2025-001" }));

// The next number, 42, is already used by this company, so the search moves on to 43 and finds it
// free. The counter is set to the number really given, 43, so the next issue does not have to step
// over 42 again. The other company's 44 plays no part, as the search ends before it.
TEST_F(IssuingTest, TakenNumberOfTheSameCompanyIsSkippedAndTheCounterFollows)
{
    addSequence(QStringLiteral("invoice"), 2025, 41);
    AdditionalCompany* other = addCompany();
    ASSERT_SAVED(view());
    issued(QStringLiteral("RE-2025-042"), { { 1, 10 } });
    issued(QStringLiteral("RE-2025-044"), { { 1, 10 } }, other);
    Invoice* invoice = draft({ { 1, 100 } });

    ASSERT_EQ(issueNow(issuing(), *invoice).kind, Kind::issued);
    EXPECT_EQ(invoice->invoiceNumber(), QStringLiteral("RE-2025-043"));
    EXPECT_EQ(counter(QStringLiteral("invoice"), 2025), 43);
}

// The clock of the fixture is in January 2026 while the invoice is dated in December 2025. The
// year in the number and the choice of sequence follow the clock, hence 001 of 2026.
TEST_F(IssuingTest, NumberUsesTheDayOfIssuingNotTheInvoiceDate)
{
    m_today = NumberingTestSupport::localNoon(2026, 1, 2);
    Invoice* invoice = draft({ { 1, 100 } });
    invoice->setInvoiceDate(NumberingTestSupport::localNoon(2025, 12, 31));
    ASSERT_SAVED(view());
    ASSERT_EQ(issueNow(issuing(), *invoice).kind, Kind::issued);
    EXPECT_EQ(invoice->invoiceNumber(), QStringLiteral("RE-2026-001"));
}

// The pattern needs a customer number and the client has none, so this issue touches the client,
// the customer counter and a counter of that client besides the invoice. The failed save has to
// undo every one of them. The pattern names no year, and the counters are looked up under year 0.
TEST_F(IssuingTest, FailedSaveRestoresTheDraftCountersAndClientAndShowsOneAlert)
{
    m_company->setInvoiceNumberPattern(QStringLiteral("{KD}-{NNNN}"));
    Client* client = addClient(std::nullopt);
    addSequence(QStringLiteral("invoice"), 0, 5);
    ASSERT_SAVED(view());
    Invoice* invoice = draft({ { 1, 100 } });
    invoice->setClient(client);
    ASSERT_SAVED(view());
    const QUuid invoiceID = invoice->id();
    const QUuid clientID = client->id();
    limitStoreSize();
    // Fetched again by id after limitStoreSize(); the client is likewise reached through this
    // invoice further down.
    invoice = Invoice::fetch(invoiceID, view());
    ASSERT_NE(invoice, nullptr);

    const auto outcome = issueNow(issuing(), *invoice);
    QCoreApplication::processEvents();

    EXPECT_EQ(outcome.kind, Kind::saveFailed);
    EXPECT_TRUE(invoice->invoiceNumber().isEmpty());
    EXPECT_EQ(invoice->statusRaw(), QStringLiteral("draft"));
    // Freezing the totals is undone as well: the draft had none before the attempt.
    EXPECT_DOUBLE_EQ(invoice->netTotal(), 0.0);
    EXPECT_FALSE(invoice->documentArchiveData().has_value());
    EXPECT_FALSE(invoice->client()->customerNumber().has_value());
    EXPECT_EQ(counter(QStringLiteral("invoice"), 0), 5);
    EXPECT_EQ(counter(QStringLiteral("customer"), 0), 0);
    // The counter for K-001, the number the client would have received, must not remain either.
    EXPECT_EQ(counter(SequenceKey::storageKey(SequenceKey::clientKey(QStringLiteral("K-001")), m_company), 0), 0);
    EXPECT_FALSE(view().hasChanges());
    EXPECT_TRUE(storedValue("Client", clientID, "customerNumber").isNull());
    ASSERT_EQ(m_alerts.size(), 1);
    EXPECT_TRUE(m_alerts.first().startsWith(QStringLiteral("Speichern fehlgeschlagen | ")));
    EXPECT_FALSE(IssuingInProgress::shared().contains(invoice));
}

// The archive fails late, after the number has been claimed: the one recorded build shows that the
// issue got that far. The number, the status and the counter still go back to what they were, and
// the archive's own error text reaches the caller unchanged.
TEST_F(IssuingTest, FailedArchiveTakesTheWholeIssueBack)
{
    addSequence(QStringLiteral("invoice"), 2025, 3);
    ASSERT_SAVED(view());
    Invoice* invoice = draft({ { 1, 100 } });
    m_archive.failure = Error(QStringLiteral("Test"), 1, QStringLiteral("Die E-Rechnung ist unvollständig."));

    const auto outcome = issueNow(issuing(), *invoice);

    EXPECT_EQ(outcome, DocumentIssuing::IssueOutcome::withMessage(QStringLiteral("Die E-Rechnung ist unvollständig.")));
    EXPECT_EQ(m_archive.builtNumbers.size(), 1);
    EXPECT_TRUE(invoice->invoiceNumber().isEmpty());
    EXPECT_EQ(invoice->statusRaw(), QStringLiteral("draft"));
    EXPECT_EQ(counter(QStringLiteral("invoice"), 2025), 3);
    EXPECT_FALSE(view().hasChanges());
    EXPECT_EQ(storedValue("Invoice", invoice->id(), "statusRaw").toString(), QStringLiteral("draft"));
}

TEST_F(IssuingTest, WithoutAnInstalledArchiveNothingIsIssued)
{
    Invoice* invoice = draft({ { 1, 100 } });
    // An empty InvoiceArchiving stands for an archive that was not installed. The draft is refused
    // with a message and stays unchanged, because an issued invoice without its archived document
    // must not come about.
    DocumentIssuing bare(view(), false, nullptr, [this] { return m_today; }, InvoiceArchiving {});
    const auto outcome = issueNow(bare, *invoice);
    EXPECT_EQ(outcome.kind, Kind::message);
    EXPECT_EQ(invoice->statusRaw(), QStringLiteral("draft"));
    EXPECT_FALSE(view().hasChanges());
}

// Whether a number is taken is answered by a query. When that query fails, the answer is unknown,
// and treating it as free could give two invoices the same number. Even a forced issue ends as
// uncertain, and the local road returns false.
TEST_F(IssuingTest, UnreadableUniquenessCheckIsNeverAFreeNumber)
{
    addSequence(QStringLiteral("invoice"), 2025, 3);
    ASSERT_SAVED(view());
    Invoice* invoice = draft({ { 1, 100 } });
    {
        // The table is broken for as long as this object lives; the inner scope ends it before the
        // state is checked.
        BrokenTable broken(storePath(), QStringLiteral("Invoice"));
        const auto outcome = issueNow(issuing(), *invoice, true);
        EXPECT_EQ(outcome.kind, Kind::uncertain);
        EXPECT_FALSE(issuing().issueInvoice(*invoice, *m_company, true));
    }
    EXPECT_TRUE(invoice->invoiceNumber().isEmpty());
    EXPECT_EQ(counter(QStringLiteral("invoice"), 2025), 3);
    EXPECT_FALSE(view().hasChanges());
}

// The authority holds the first claim back until answer() is called, which keeps that issue open
// in the middle. Each call to issuing() builds a new DocumentIssuing, so the lock cannot live in
// one of them: it is the shared IssuingInProgress set, keyed by the invoice.
TEST_F(IssuingTest, SecondIssueWhileTheFirstWaitsForItsNumberIsRefused)
{
    auto authority = std::make_shared<ManualAuthority>();
    Invoice* invoice = draft({ { 1, 100 } });
    std::optional<DocumentIssuing::IssueOutcome> first;
    std::optional<DocumentIssuing::IssueOutcome> second;
    issuing(authority).issueInvoiceAsync(*invoice, *m_company, false, [&](auto outcome) { first = outcome; });
    issuing(authority).issueInvoiceAsync(*invoice, *m_company, false, [&](auto outcome) { second = outcome; });

    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->kind, Kind::alreadyInProgress);
    EXPECT_TRUE(IssuingInProgress::shared().contains(invoice));
    // The local road respects the same set, so it cannot slip in a second number while the claim
    // is pending.
    EXPECT_FALSE(issuing().issueInvoice(*invoice, *m_company, false));
    EXPECT_FALSE(first.has_value());
    // The refused second attempt did not reach the authority.
    ASSERT_EQ(authority->claims.size(), 1u);

    authority->answer(qint64(51));
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->kind, Kind::issued);
    EXPECT_EQ(invoice->invoiceNumber(), QStringLiteral("RE-2025-051"));
    // The local counter is brought up to the number the authority gave, from nothing to 51.
    EXPECT_EQ(counter(QStringLiteral("invoice"), 2025), 51);
    EXPECT_EQ(m_archive.builtNumbers.size(), 1);
    EXPECT_FALSE(IssuingInProgress::shared().contains(invoice));
}

// The user can still change the draft while its number is on the way. The state is therefore
// checked again when the answer comes: the trashed draft gets no number, and the local counter
// stays at 9 although the authority answered 10.
TEST_F(IssuingTest, DraftTrashedWhileItsNumberIsClaimedStaysADraft)
{
    auto authority = std::make_shared<ManualAuthority>();
    addSequence(QStringLiteral("invoice"), 2025, 9);
    ASSERT_SAVED(view());
    Invoice* invoice = draft({ { 1, 100 } });
    std::optional<DocumentIssuing::IssueOutcome> outcome;
    issuing(authority).issueInvoiceAsync(*invoice, *m_company, false, [&](auto result) { outcome = result; });
    invoice->setTrashedAt(m_today);
    authority->answer(qint64(10));

    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->kind, Kind::message);
    EXPECT_TRUE(invoice->invoiceNumber().isEmpty());
    EXPECT_EQ(counter(QStringLiteral("invoice"), 2025), 9);
}

TEST_F(IssuingTest, IssuersReportFullStorageToTheInstalledHandler)
{
    QList<Date> fullSince;
    // Installed on the class, so it reaches issuers built afterwards, such as the one made below.
    DocumentIssuer::installStorageFullHandler([&](const Date& date) { fullSince.append(date); });
    auto authority = std::make_shared<ManualAuthority>();
    authority->answersAtOnce = true;
    authority->failure = NumberAuthorityError::counterStoreFull;
    Invoice* invoice = draft({ { 1, 100 } });
    std::optional<DocumentIssuing::IssueOutcome> outcome;
    issuing(authority).issueInvoiceAsync(*invoice, *m_company, false, [&](auto result) { outcome = result; });
    // The handler holds a reference to a local list and would outlast this test if it were not
    // removed here.
    DocumentIssuer::installStorageFullHandler(nullptr);

    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(fullSince, QList<Date> { m_today });
    authority->failure = NumberAuthorityError::couldNotClaim;
    issuing(authority).issueInvoiceAsync(*invoice, *m_company, false, [&](auto result) { outcome = result; });
    EXPECT_EQ(fullSince.size(), 1) << "nothing installed any more, and no full storage reported";
}

// Here the handler is set on a single issuer, so the same DocumentIssuing object has to be kept
// for the calls that follow. A full counter store ends the issue as uncertain and is reported
// once, with the day from the fixture's clock.
TEST_F(IssuingTest, FailingAuthorityGivesUncertainAndReportsFullStorageOnce)
{
    auto authority = std::make_shared<ManualAuthority>();
    authority->answersAtOnce = true;
    authority->failure = NumberAuthorityError::counterStoreFull;
    QList<Date> fullSince;
    DocumentIssuing withAuthority = issuing(authority);
    withAuthority.issuer().setStorageFullHandler([&](const Date& date) { fullSince.append(date); });
    Invoice* invoice = draft({ { 1, 100 } });

    std::optional<DocumentIssuing::IssueOutcome> outcome;
    withAuthority.issueInvoiceAsync(*invoice, *m_company, false, [&](auto result) { outcome = result; });

    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->kind, Kind::uncertain);
    EXPECT_EQ(fullSince, QList<Date> { m_today });
    EXPECT_FALSE(view().hasChanges());

    // The fallback then takes the local counter and marks the number for confirmation.
    ASSERT_TRUE(withAuthority.issueInvoice(*invoice, *m_company, false));
    EXPECT_EQ(invoice->invoiceNumber(), QStringLiteral("RE-2025-001"));
    EXPECT_TRUE(storedValue("Invoice", invoice->id(), "numberNeedsConfirmation").toBool());
}

// Goes through the reasons for not issuing and shows which of them force can lift. A total of 0 is
// held back with a message but passes when forced; a trashed or already sent invoice stays refused
// on the local road even with force.
TEST_F(IssuingTest, RefusalsChangeNothing)
{
    Invoice* trashed = draft({ { 1, 100 } });
    trashed->setTrashedAt(m_today);
    Invoice* sent = issued(QStringLiteral("RE-1"), { { 1, 100 } });
    Invoice* zero = draft({ { 0, 100 } });
    ASSERT_SAVED(view());

    EXPECT_EQ(issueNow(issuing(), *trashed).kind, Kind::uncertain);
    EXPECT_FALSE(issuing().issueInvoice(*trashed, *m_company, true));
    EXPECT_EQ(issueNow(issuing(), *sent).kind, Kind::notDraft);
    EXPECT_FALSE(issuing().issueInvoice(*sent, *m_company, true));
    EXPECT_EQ(issueNow(issuing(), *zero).kind, Kind::message);
    EXPECT_EQ(issueNow(issuing(), *zero, true).kind, Kind::issued);

    AdditionalCompany* other = addCompany();
    ASSERT_SAVED(view());
    Invoice* foreign = draft({ { 1, 100 } }, other);
    const auto outcome = issueNow(issuing(), *foreign);
    EXPECT_EQ(outcome.kind, Kind::message);
    EXPECT_EQ(outcome.text, LocalizedStrings::text(QStringLiteral("company.issue.wrongCompany")));
    // One build for the whole test: the refusals did not reach the archive, and the forced invoice
    // received 001, so they used up no number.
    EXPECT_TRUE(m_archive.builtNumbers == QList<QString> { QStringLiteral("RE-2025-001") });
}

// A number typed by the user is trimmed and bypasses the sequence, which stays at 4. It must still
// be unique, and case is ignored: a-17 collides with the issued A-17. A credit note does not take
// a custom number and counts in its own sequence instead.
TEST_F(IssuingTest, CustomNumberIsUsedAsTypedWithoutTouchingTheCounter)
{
    addSequence(QStringLiteral("invoice"), 2025, 4);
    issued(QStringLiteral("A-17"), { { 1, 10 } });
    Invoice* invoice = draft({ { 1, 100 } });
    invoice->setCustomInvoiceNumber(QStringLiteral("  X-2024/9 "));
    Invoice* taken = draft({ { 1, 100 } });
    taken->setCustomInvoiceNumber(QStringLiteral("a-17"));
    Invoice* credit = draft({ { -1, 10 } }, nullptr, DocumentType::creditNote);
    credit->setCustomInvoiceNumber(QStringLiteral("EIGENE-1"));
    ASSERT_SAVED(view());

    ASSERT_EQ(issueNow(issuing(), *invoice).kind, Kind::issued);
    EXPECT_EQ(invoice->invoiceNumber(), QStringLiteral("X-2024/9"));
    EXPECT_EQ(issueNow(issuing(), *taken),
        DocumentIssuing::IssueOutcome::withMessage(LocalizedStrings::text(QStringLiteral("customNumber.alreadyUsed"))));
    EXPECT_EQ(counter(QStringLiteral("invoice"), 2025), 4);
    ASSERT_EQ(issueNow(issuing(), *credit).kind, Kind::issued);
    EXPECT_EQ(credit->invoiceNumber(), QStringLiteral("GS-2025-001"));
}

// With this pattern every client has a counter of its own, so K-7 and K-001 both start at 001. A
// draft without a client has nothing to count by and is refused. A client without a number is
// given one as part of the issue.
TEST_F(IssuingTest, PerCustomerNumbersClaimACustomerNumberAndTakeItBackWhenUncertain)
{
    m_company->setInvoiceNumberPattern(QStringLiteral("{KD}-{NNN}"));
    Client* client = addClient(std::nullopt);
    // The stored customer number is trimmed before it goes into the invoice number.
    Client* known = addClient(QStringLiteral("  K-7 "));
    ASSERT_SAVED(view());
    Invoice* withoutClient = draft({ { 1, 100 } });
    Invoice* first = draft({ { 1, 100 } });
    first->setClient(known);
    Invoice* second = draft({ { 1, 100 } });
    second->setClient(client);
    ASSERT_SAVED(view());

    EXPECT_EQ(issueNow(issuing(), *withoutClient),
        DocumentIssuing::IssueOutcome::withMessage(
            LocalizedStrings::text(QStringLiteral("invoiceNumber.perCustomer.noClient"))));
    ASSERT_EQ(issueNow(issuing(), *first).kind, Kind::issued);
    EXPECT_EQ(first->invoiceNumber(), QStringLiteral("RE-K-7-001"));

    auto failing = std::make_shared<ManualAuthority>();
    failing->answersAtOnce = true;
    failing->failure = NumberAuthorityError::couldNotClaim;
    std::optional<DocumentIssuing::IssueOutcome> outcome;
    issuing(failing).issueInvoiceAsync(*second, *m_company, false, [&](auto result) { outcome = result; });
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->kind, Kind::uncertain);
    // The customer number was assigned for this issue, so it goes back when no invoice number
    // could be had.
    EXPECT_FALSE(client->customerNumber().has_value());

    ASSERT_EQ(issueNow(issuing(), *second).kind, Kind::issued);
    // The attempt taken back left no gap: the client gets the first number, not the second.
    EXPECT_EQ(client->customerNumber(), QStringLiteral("K-001"));
    EXPECT_EQ(second->invoiceNumber(), QStringLiteral("RE-K-001-001"));
}

// A payment may be entered while the invoice is still a draft. 119 covers 100 net plus 19 % VAT in
// full, so issuing goes straight to paid instead of sent.
TEST_F(IssuingTest, SettledLedgerIssuesAsPaid)
{
    Invoice* invoice = draft({ { 1, 100 } });
    auto* payment = view().insert<InvoicePayment>();
    payment->setAmount(119);
    payment->setDate(m_today);
    payment->setMethodRaw(QStringLiteral("bankTransfer"));
    payment->setInvoice(invoice);
    ASSERT_SAVED(view());
    ASSERT_EQ(issueNow(issuing(), *invoice).kind, Kind::issued);
    EXPECT_EQ(invoice->statusRaw(), QStringLiteral("paid"));
}
