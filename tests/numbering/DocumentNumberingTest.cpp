// Counter rows, previews with their collision search, and the claims of master-data numbers, on a
// real store; failed fetches are failures, never free numbers.
#include "NumberingTestSupport.h"
#include "TestSupport.h"

#include "numbering/SequenceKey.h"
#include "store/ObjectContext.h"

#include <gtest/gtest.h>

#include <limits>

using NumberingTestSupport::BrokenTable;
using NumberingTestSupport::localNoon;

namespace {

// Returns the rows of exactly this type and year. A failed fetch gives an empty list as well, so
// use it only while the DocumentSequence table can be read.
QList<DocumentSequence*> rowsOf(ObjectContext& context, const QString& type, int year)
{
    FetchRequest request = DocumentSequence::fetchRequest();
    request.where(Predicate::equal(QStringLiteral("type"), type) && Predicate::equal(QStringLiteral("year"), year));
    return context.fetch<DocumentSequence>(request).valueOr({});
}

// Inserts a row from raw attribute values so that the test can choose its id, which decides
// between rows with equal numbers. The cast holds because the entity description passed in is that
// of DocumentSequence.
DocumentSequence* rowWithID(ObjectContext& context, const char* id, const QString& type, int year, int lastNumber)
{
    return static_cast<DocumentSequence*>(context.insertObject(DocumentSequence::entityDescription(),
        { { QStringLiteral("id"), QVariant::fromValue(QUuid::fromString(QLatin1String(id))) },
            { QStringLiteral("type"), type }, { QStringLiteral("year"), year },
            { QStringLiteral("lastNumber"), lastNumber },
            { QStringLiteral("updatedAt"), QVariant::fromValue(Date(0)) } }));
}

} // namespace

TEST_F(NumberingTest, DuplicateRowsOfAPairAreMergedIntoTheHighest)
{
    // Two rows share the pair invoice and 2025. The 30 under 2024 would win if the year were left
    // out of the comparison.
    addSequence(QStringLiteral("invoice"), 2025, 7);
    DocumentSequence* nine = addSequence(QStringLiteral("invoice"), 2025, 9);
    addSequence(QStringLiteral("invoice"), 2024, 30);
    ASSERT_SAVED(view());

    // Reading already gives the highest number while both rows are still stored; a caller need not
    // merge first.
    EXPECT_EQ(numbering().lastNumber(QStringLiteral("invoice"), 2025).value(), 9);
    auto row = DocumentNumbering::fetchOrCreateSequence(QStringLiteral("invoice"), 2025, view());
    ASSERT_TRUE(row.ok());
    // The row with the higher number itself survives, not a new row with its value, so pointers to
    // it stay valid.
    EXPECT_EQ(row.value(), nine);
    ASSERT_SAVED(view());
    EXPECT_EQ(rowsOf(view(), QStringLiteral("invoice"), 2025).size(), 1);
    // Merging 2025 must not touch the neighbouring year.
    EXPECT_EQ(rowsOf(view(), QStringLiteral("invoice"), 2024).size(), 1);

    // Equal numbers: the row whose id text sorts first survives.
    DocumentSequence* first
        = rowWithID(view(), "{00000000-0000-0000-0000-00000000000A}", QStringLiteral("quote"), 0, 5);
    rowWithID(view(), "{00000000-0000-0000-0000-00000000000B}", QStringLiteral("quote"), 0, 5);
    ASSERT_SAVED(view());
    EXPECT_EQ(DocumentNumbering::fetchOrCreateSequence(QStringLiteral("quote"), 0, view()).value(), first);

    // A pair without rows gets a new row at 0.
    auto created = DocumentNumbering::fetchOrCreateSequence(QStringLiteral("deposit"), 2025, view());
    ASSERT_TRUE(created.ok());
    // The new row exists only in the context until the caller saves.
    EXPECT_TRUE(created.value()->isInserted());
    EXPECT_EQ(created.value()->lastNumber(), 0);
    EXPECT_EQ(created.value()->type(), QStringLiteral("deposit"));
    EXPECT_EQ(created.value()->year(), 2025);
}

TEST_F(NumberingTest, YearlessCountersStartAtTheHighestDatedRow)
{
    // Three dated rows for invoices: two whole years and one day key, 14 March 2025 written as
    // 20250314. The day's 40 is the highest number but must not count.
    addSequence(QStringLiteral("invoice"), 2024, 12);
    addSequence(QStringLiteral("invoice"), 2025, 3);
    addSequence(QStringLiteral("invoice"), 20250314, 40);
    addSequence(QStringLiteral("customer"), 2025, 50);
    ASSERT_SAVED(view());
    DocumentNumbering service = numbering();

    // The floor is the highest number of the years, not the latest: 12 from 2024 beats 3 from
    // 2025. Starting lower could repeat numbers already issued.
    EXPECT_EQ(service.yearlessFloor(QStringLiteral("invoice")).value(), 12);
    EXPECT_EQ(service.lastNumber(QStringLiteral("invoice"), 0).value(), 12);
    // Customer numbers have no floor. The 50 stored under 2025 is ignored and the yearless counter
    // reads 0.
    EXPECT_FALSE(service.yearlessFloor(QStringLiteral("customer")).value().has_value());
    EXPECT_EQ(service.lastNumber(QStringLiteral("customer"), 0).value(), 0);
    EXPECT_EQ(service.datedSequences(QStringLiteral("invoice")).value().size(), 2);
    // The yearless value of 12 was only computed; reading it stored no row.
    EXPECT_FALSE(service.sequenceExists(QStringLiteral("invoice"), 0).value());

    // Asking for the counter does create the row. It starts at the floor of 12 and carries the
    // time of the service's clock.
    auto counter = service.counter(QStringLiteral("invoice"), 0);
    ASSERT_TRUE(counter.ok());
    EXPECT_EQ(counter.value()->lastNumber(), 12);
    EXPECT_EQ(counter.value()->updatedAt(), m_today);

    // Once the yearless row exists, even at 0, the floor is gone.
    counter.value()->setLastNumber(0);
    ASSERT_SAVED(view());
    EXPECT_FALSE(service.yearlessFloor(QStringLiteral("invoice")).value().has_value());
    EXPECT_EQ(service.lastNumber(QStringLiteral("invoice"), 0).value(), 0);
    // A floor applied to an existing row would lift this counter from 0 back to 12 and undo a
    // deliberate restart.
    EXPECT_EQ(service.counter(QStringLiteral("invoice"), 0).value()->lastNumber(), 0);
}

TEST_F(NumberingTest, CountersAreRaisedButOnlyResetLowersThem)
{
    DocumentNumbering service = numbering();
    DocumentSequence* row = addSequence(QStringLiteral("quote"), 2025, 10);
    // An old time makes it visible whether a later call wrote to the row at all.
    row->setUpdatedAt(Date(100));
    ASSERT_SAVED(view());

    // 4 lies below the stored 10. The call succeeds but changes nothing, not even the time, so the
    // row is not marked as updated for no reason.
    ASSERT_TRUE(service.setLastNumber(QStringLiteral("quote"), 2025, 4).ok());
    EXPECT_EQ(row->lastNumber(), 10);
    EXPECT_EQ(row->updatedAt(), Date(100));
    // 2 to the power of 40 does not fit the 32-bit column. The value is held at 2147483647, where
    // a plain cast would give 0.
    ASSERT_TRUE(service.setLastNumber(QStringLiteral("quote"), 2025, qint64(1) << 40).ok());
    EXPECT_EQ(row->lastNumber(), std::numeric_limits<qint32>::max());
    EXPECT_EQ(row->updatedAt(), m_today);

    // Reset works in today's counting period of the company's pattern ({YYYY}-{NNN}: 2025).
    struct Case
    {
        // The number to be issued next, in 64 bits so that values beyond the column can be passed
        // in.
        qint64 next;
        qint32 stored;
    };
    // The row stores the number before the next one, kept between 0 and 2147483647. So 42 stores
    // 41, while 1, 0 and −5 all store 0. 2147483649 would give 2147483648 and is cut to the
    // maximum.
    for (const Case& c : { Case { 1, 0 }, Case { 0, 0 }, Case { -5, 0 }, Case { 42, 41 },
             Case { 2147483648LL, 2147483647 }, Case { 2147483649LL, 2147483647 } }) {
        ASSERT_TRUE(service.resetNextNumber(QStringLiteral("quote"), m_company, c.next).ok());
        EXPECT_EQ(row->lastNumber(), c.stored) << c.next;
    }
    // The last case left the row at 2147483647. The next number is computed in 64 bits, so it goes
    // one beyond the column instead of wrapping to a negative number.
    EXPECT_EQ(service.peekNext(QStringLiteral("quote"), m_company).value(), 2147483648LL);
}

TEST_F(NumberingTest, LegacyYearsAndPerCustomerCounters)
{
    DocumentNumbering service = numbering();
    const Date in2025 = localNoon(2025, 6, 1);
    // Without any rows the list still holds the date's year and the one before it.
    EXPECT_EQ(service.legacyYears(QStringLiteral("invoice"), 0, in2025).value(), (QList<qint32> { 2024, 2025 }));
    addSequence(QStringLiteral("invoice"), 2019, 4);
    addSequence(QStringLiteral("invoice"), 2025, 4);
    addSequence(QStringLiteral("invoice"), 20250314, 4);
    // The row of 2019 joins the list, 2025 appears once although it is both stored and implied,
    // and the day key 20250314 is not taken for a year.
    EXPECT_EQ(service.legacyYears(QStringLiteral("invoice"), 0, in2025).value(), (QList<qint32> { 2019, 2024, 2025 }));
    // Only a yearless counter has earlier years to look at; one that already counts by year gets
    // an empty list. Article numbers get none either.
    EXPECT_TRUE(service.legacyYears(QStringLiteral("invoice"), 2025, in2025).value().isEmpty());
    EXPECT_TRUE(service.legacyYears(QStringLiteral("article"), 0, in2025).value().isEmpty());

    AdditionalCompany* other = addCompany();
    // The additional company's counter is stored under a key of its own, so the same customer
    // number can count separately in both companies.
    const QString otherKey = SequenceKey::storageKey(QStringLiteral("invoice-kd-K-1"), other);
    // Two rows with the same key and year must appear as one pair in the result.
    addSequence(QStringLiteral("invoice-kd-K-1"), 2025, 1);
    addSequence(QStringLiteral("invoice-kd-K-1"), 2025, 2);
    addSequence(QStringLiteral("invoice-kd-K-2"), 0, 2);
    addSequence(otherKey, 2025, 3);
    using Pairs = QList<std::pair<QString, qint32>>;
    const Pairs main = service.clientSequences(CompanyScope::main()).value();
    using PairSet = QSet<std::pair<QString, qint32>>;
    const PairSet expected { { QStringLiteral("invoice-kd-K-1"), 2025 }, { QStringLiteral("invoice-kd-K-2"), 0 } };
    // Compared as sets because the order of the pairs does not matter. A set would hide a pair
    // listed twice, so the size is checked separately.
    EXPECT_EQ(PairSet(main.begin(), main.end()), expected);
    EXPECT_EQ(main.size(), 2);
    // The pairs carry the stored key, not the plain "invoice-kd-K-1", and hold nothing of the main
    // company.
    EXPECT_EQ(service.clientSequences(CompanyScope::additional(other->id())).value(), (Pairs { { otherKey, 2025 } }));
}

TEST_F(NumberingTest, PeekReadsTheCounterOfTodaysPeriodWithoutCreatingIt)
{
    DocumentNumbering service = numbering();
    // Two counters of the same type: 41 for 2025 and 5 for the yearless one. Which of them is read
    // depends on the pattern, so 42 or 6 tells which was chosen.
    addSequence(QStringLiteral("invoice"), 2025, 41);
    addSequence(QStringLiteral("invoice"), 0, 5);
    ASSERT_SAVED(view());
    EXPECT_EQ(service.peekNext(QStringLiteral("invoice"), m_company).value(), 42);
    // A pattern being edited without a year token reads the yearless counter.
    EXPECT_EQ(service.peekNext(QStringLiteral("invoice"), m_company, QStringLiteral("{NNN}")).value(), 6);
    // Without a company the counter of the current year is read.
    EXPECT_EQ(service.peekNext(QStringLiteral("invoice"), nullptr).value(), 42);
    m_company->setInvoiceNumberDailyReset(true);
    // With the daily reset on and day tokens in the pattern, the period is today. No row exists
    // for this day, so it starts at 1 although the year stands at 41.
    EXPECT_EQ(service.peekNext(QStringLiteral("invoice"), m_company, QStringLiteral("{YY}{MM}{DD}-{N}")).value(), 1);
    EXPECT_EQ(service.peekNext(QStringLiteral("customer"), m_company, QStringLiteral("{YYYY}")).value(), 1);
    // A peek at a missing counter must not leave a row behind that a later save would store.
    EXPECT_TRUE(view().insertedObjects().isEmpty());
}

TEST_F(NumberingTest, PreviewsSkipNumbersThatDocumentsAlreadyCarry)
{
    DocumentNumbering service = numbering();
    m_company->setInvoiceNumberPrefix(QString());
    m_company->setInvoiceNumberPattern(QStringLiteral("{YYYY}-{NNNN}"));
    addSequence(QStringLiteral("invoice"), 2025, 41);
    addInvoice(QStringLiteral("2025-0042"));
    // Another company's invoice does not block the main company.
    addInvoice(QStringLiteral("2025-0043"), addCompany());
    ASSERT_SAVED(view());
    // The counter gives 42, which an invoice of this company carries, so the search goes on to 43.
    EXPECT_EQ(service.previewInvoiceNumber(*m_company, std::nullopt).value(), QStringLiteral("2025-0043"));

    addQuote(QStringLiteral("AN-2025-001"));
    // There is no counter row for quotes: the search starts at 1, finds 001 taken and ends at 002.
    EXPECT_EQ(service.previewQuoteNumber(*m_company).value(), QStringLiteral("AN-2025-002"));
    // Credit notes are tested against invoices, with their own counter.
    addInvoice(QStringLiteral("GS-2025-001"));
    // GS-2025-001 is stored on an invoice, so comparing with invoices is what leads to 002.
    EXPECT_EQ(service.previewCreditNoteNumber(*m_company).value(), QStringLiteral("GS-2025-002"));
    // These three have no counter yet and no collision, so each starts at 1 in its own sequence.
    EXPECT_EQ(service.previewCancellationNumber(*m_company).value(), QStringLiteral("ST-2025-001"));
    EXPECT_EQ(service.previewCorrectionNumber(*m_company).value(), QStringLiteral("RB-2025-001"));
    EXPECT_EQ(service.previewDepositNumber(*m_company).value(), QStringLiteral("AZ-2025-001"));
    // Previews change no counter.
    EXPECT_EQ(rowsOf(view(), QStringLiteral("creditNote"), 2025).size(), 0);
    EXPECT_EQ(service.lastNumber(QStringLiteral("invoice"), 2025).value(), 41);
}

TEST_F(NumberingTest, InvoicePreviewsOfPerCustomerCompanies)
{
    DocumentNumbering service = numbering();
    m_company->setInvoiceNumberPattern(QStringLiteral("{KD}-{NN}"));
    // The counter belongs to customer K-7 and to year 0, because {KD}-{NN} has no year token.
    addSequence(QStringLiteral("invoice-kd-K-7"), 0, 4);
    // The blanks around the customer number are removed before the key is built; otherwise the
    // counter at 4 would be missed and the preview would show 01 instead of 05.
    EXPECT_EQ(service.previewInvoiceNumber(*m_company, QStringLiteral(" K-7 ")).value(), QStringLiteral("RE-K-7-05"));
    // Without a customer the token stays visible in the text, and the number starts at 1.
    EXPECT_EQ(service.previewInvoiceNumber(*m_company, std::nullopt).value(), QStringLiteral("RE-{KD}-01"));
    // In France the shared counter numbers the invoices, and the text still shows the customer.
    m_company->setCountry(QStringLiteral("FR"));
    addSequence(QStringLiteral("invoice"), 0, 9);
    EXPECT_EQ(service.previewInvoiceNumber(*m_company, QStringLiteral("K-7")).value(), QStringLiteral("RE-K-7-10"));
}

TEST_F(NumberingTest, DailyResetCountsPerDay)
{
    DocumentNumbering service = numbering();
    m_company->setInvoiceNumberDailyReset(true);
    m_company->setInvoiceNumberPattern(QStringLiteral("{YY}{MM}{DD}-{NN}"));
    // A day key is the date written as one integer, year, month and day. The 8 of the day before
    // has no effect on today's number, which follows the 2.
    addSequence(QStringLiteral("invoice"), 20250306, 8);
    addSequence(QStringLiteral("invoice"), 20250307, 2);
    EXPECT_EQ(service.previewInvoiceNumber(*m_company, std::nullopt).value(), QStringLiteral("RE-250307-03"));
    // The service was created before this change and still sees the new day: it asks its clock
    // during the call and does not keep the date.
    m_today = localNoon(2025, 3, 8);
    EXPECT_EQ(service.previewInvoiceNumber(*m_company, std::nullopt).value(), QStringLiteral("RE-250308-01"));
    // The yearless floor ignores day keys.
    EXPECT_FALSE(service.yearlessFloor(QStringLiteral("invoice")).value().has_value());
}

TEST_F(NumberingTest, TheCollisionSearchStopsAfterTenThousandCandidates)
{
    DocumentNumbering service = numbering();
    // A pattern without number token gives the same text for every candidate.
    m_company->setDepositNumberPattern(QStringLiteral("{YYYY}"));
    addInvoice(QStringLiteral("AZ-2025"));
    ASSERT_SAVED(view());
    // Each candidate reads AZ-2025, which is taken, so only the limit ends the search. The result
    // is an error, never the taken text.
    const Result<QString> preview = service.previewDepositNumber(*m_company);
    ASSERT_FALSE(preview.ok());
    EXPECT_TRUE(DocumentNumbering::isError(preview.error(), DocumentNumbering::NumberingError::exhausted));
    EXPECT_EQ(preview.error().description(), QStringLiteral("Es konnte keine freie Belegnummer ermittelt werden."));

    // The claims stop at the largest 32-bit number; the row keeps what it reached.
    m_company->setCustomerNumberPrefix(QStringLiteral("K-"));
    // One number is left below the 32-bit limit, and the client added next already carries it. The
    // claim can neither use it nor go further.
    DocumentSequence* customers = addSequence(QStringLiteral("customer"), 0, std::numeric_limits<qint32>::max() - 1);
    addClient(QStringLiteral("K-2147483647"));
    const Result<QString> claim = service.claimCustomerNumber(*m_company);
    ASSERT_FALSE(claim.ok());
    EXPECT_TRUE(DocumentNumbering::isError(claim.error(), DocumentNumbering::NumberingError::exhausted));
    EXPECT_EQ(customers->lastNumber(), std::numeric_limits<qint32>::max());
}

TEST_F(NumberingTest, MasterDataNumbersArePreviewedAndClaimedWithinTheCompany)
{
    DocumentNumbering service = numbering();
    DocumentSequence* row = addSequence(QStringLiteral("customer"), 0, 7);
    ASSERT_SAVED(view());
    // The preview only reads: the row still holds 7 after both previews.
    EXPECT_EQ(service.nextCustomerNumber(*m_company).value(), QStringLiteral("K-008"));
    addClient(QStringLiteral("K-008"));
    addClient(QStringLiteral("K-009"), addCompany());
    // K-008 is now taken in this company. K-009 belongs to a client of the other one and does not
    // block it.
    EXPECT_EQ(service.nextCustomerNumber(*m_company).value(), QStringLiteral("K-009"));
    EXPECT_EQ(row->lastNumber(), 7);
    EXPECT_EQ(service.claimCustomerNumber(*m_company).value(), QStringLiteral("K-009"));
    // The claim stores the number it gave out, not just the next step: with 008 skipped, the row
    // goes from 7 to 9.
    EXPECT_EQ(row->lastNumber(), 9);
    EXPECT_EQ(row->updatedAt(), m_today);

    EXPECT_EQ(service.claimArticleNumber(*m_company).value(), QStringLiteral("ART-001"));
    // The claim created the counter under year 0, since article numbers do not count by year, and
    // used its first number.
    EXPECT_EQ(rowsOf(view(), QStringLiteral("article"), 0).value(0)->lastNumber(), 1);
    // Three digits are a minimum; longer numbers are not cut.
    EXPECT_EQ(DocumentNumbering::masterDataNumber(QStringLiteral("K-"), 12345), QStringLiteral("K-12345"));
}

TEST_F(NumberingTest, CustomerNumbersAreClaimedOnceFromTwoContextsSavingOneAfterTheOther)
{
    auto background = controller().container().newBackgroundContext();
    // The other context knows the counter before the view context claims and saves.
    addSequence(QStringLiteral("customer"), 0, 0);
    ASSERT_SAVED(view());
    // This fetch loads the row at 0 into the background context. Its copy is out of date once the
    // view context saves, and a claim that trusted it would give out K-001 again.
    background->performAndWait([&] { ASSERT_EQ(rowsOf(*background, QStringLiteral("customer"), 0).size(), 1); });

    const QString first = numbering().claimCustomerNumber(*m_company).value();
    addClient(first);
    // The raised counter and the client reach the store together, before the other context claims.
    ASSERT_SAVED(view());

    QString second;
    background->performAndWait([&] {
        // The company is fetched again because an object belongs to the context that loaded it.
        auto* company = CompanyProfile::fetchAll(*background).value(0);
        // An ASSERT in a lambda leaves only the lambda. The test then goes on with an empty second
        // number and fails at the comparison below.
        ASSERT_NE(company, nullptr);
        // A second service on the background context, with the same clock as the first.
        DocumentNumbering other(*background, [this] { return m_today; });
        auto claimed = other.claimCustomerNumber(*company);
        ASSERT_TRUE(claimed.ok()) << qPrintable(claimed.error().fullDescription());
        second = claimed.value();
        auto* client = background->insert<Client>();
        client->setCustomerNumber(second);
        const Status saved = background->saveIfChanged();
        ASSERT_TRUE(saved.ok()) << qPrintable(saved.error().fullDescription());
    });
    EXPECT_EQ(first, QStringLiteral("K-001"));
    EXPECT_EQ(second, QStringLiteral("K-002"));

    // Article numbers from a context that had never read the counter.
    const QString article = numbering().claimArticleNumber(*m_company).value();
    view().insert<CatalogItem>()->setArticleNumber(article);
    ASSERT_SAVED(view());
    QString nextArticle;
    // Created after the save and without any earlier read, so this context takes the counter fresh
    // from the store and goes on to 002.
    auto third = controller().container().newBackgroundContext();
    third->performAndWait([&] {
        DocumentNumbering other(*third, [this] { return m_today; });
        nextArticle = other.claimArticleNumber(*CompanyProfile::fetchAll(*third).value(0)).value();
    });
    EXPECT_EQ(article, QStringLiteral("ART-001"));
    EXPECT_EQ(nextArticle, QStringLiteral("ART-002"));
}

TEST_F(NumberingTest, AFailedUniquenessCheckNumbersNothing)
{
    DocumentNumbering service = numbering();
    DocumentSequence* customers = addSequence(QStringLiteral("customer"), 0, 7);
    addSequence(QStringLiteral("invoice"), 2025, 3);
    ASSERT_SAVED(view());
    // Kept to show that a failed claim leaves the time as it was, along with the number.
    const Date stamp = customers->updatedAt();
    {
        // Only the Client table is unreadable, and only inside this block. The counter itself can
        // still be read, so the failure comes from the search for used numbers.
        BrokenTable broken(storePath(), QStringLiteral("Client"));
        const Result<QString> claim = service.claimCustomerNumber(*m_company);
        ASSERT_FALSE(claim.ok());
        // A failed fetch is kept apart from a search that ran out of numbers, so a caller can tell
        // the two errors from each other.
        EXPECT_FALSE(DocumentNumbering::isError(claim.error(), DocumentNumbering::NumberingError::exhausted));
        EXPECT_EQ(customers->lastNumber(), 7);
        EXPECT_EQ(customers->updatedAt(), stamp);
        EXPECT_FALSE(service.nextCustomerNumber(*m_company).ok());
    }
    {
        // A claim that created its counter leaves no row behind.
        BrokenTable broken(storePath(), QStringLiteral("CatalogItem"));
        EXPECT_FALSE(service.claimArticleNumber(*m_company).ok());
        // The counter table is intact here, so the empty list means that no row is left.
        EXPECT_TRUE(rowsOf(view(), QStringLiteral("article"), 0).isEmpty());
    }
    {
        BrokenTable broken(storePath(), QStringLiteral("Invoice"));
        // The counter would offer 4, but without the invoices nobody can tell whether it is free,
        // so no text is returned.
        EXPECT_FALSE(service.previewInvoiceNumber(*m_company, std::nullopt).ok());
    }
    {
        BrokenTable broken(storePath(), QStringLiteral("DocumentSequence"));
        // An unreadable counter must not read as 0, because numbering would then start again at 1.
        EXPECT_FALSE(service.lastNumber(QStringLiteral("invoice"), 2025).ok());
        EXPECT_FALSE(service.peekNext(QStringLiteral("invoice"), m_company).ok());
        EXPECT_FALSE(service.counter(QStringLiteral("invoice"), 0).ok());
        EXPECT_FALSE(service.setLastNumber(QStringLiteral("invoice"), 2025, 9).ok());
        EXPECT_FALSE(service.claimCustomerNumber(*m_company).ok());
        EXPECT_FALSE(service.legacyYears(QStringLiteral("invoice"), 0, m_today).ok());
        EXPECT_FALSE(DocumentSequence::mergeDuplicates(view()).ok());
    }
    // Nothing was numbered: the context holds no change.
    EXPECT_FALSE(view().hasPendingChanges());
    // The tables are readable again, and the claim continues with 7 + 1: none of the failed
    // attempts used up a number.
    EXPECT_EQ(service.claimCustomerNumber(*m_company).value(), QStringLiteral("K-008"));
}

TEST_F(NumberingTest, ReminderNumbers)
{
    m_company->setInvoiceNumberPrefix(QStringLiteral("RE-"));
    // The company's invoice prefix is replaced by the reminder prefix, so RE-2025-001 becomes
    // MA-2025-001. The first reminder gets no suffix; the third ends in -3.
    EXPECT_EQ(
        DocumentNumbering::reminderNumber(QStringLiteral("RE-2025-001"), *m_company, 1), QStringLiteral("MA-2025-001"));
    EXPECT_EQ(DocumentNumbering::reminderNumber(QStringLiteral("RE-2025-001"), *m_company, 3),
        QStringLiteral("MA-2025-001-3"));
    // This number does not start with RE-, so it is kept whole behind the reminder prefix. Level 0
    // gets no suffix, like level 1.
    EXPECT_EQ(DocumentNumbering::reminderNumber(QStringLiteral("X-5"), *m_company, 0), QStringLiteral("MA-X-5"));
    m_company->setReminderPrefix(QString());
    // The invoice prefix is removed even when the reminder prefix is empty, and the level is still
    // added.
    EXPECT_EQ(DocumentNumbering::reminderNumber(QStringLiteral("RE-7"), *m_company, 2), QStringLiteral("7-2"));
    m_company->setReminderPrefix(QStringLiteral("M"));
    // No separator is put in: "M" and "7" are simply joined, so a hyphen has to be part of the
    // prefix.
    EXPECT_EQ(DocumentNumbering::reminderNumber(QStringLiteral("RE-7"), *m_company, 1), QStringLiteral("M7"));
}
