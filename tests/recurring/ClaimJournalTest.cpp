// The stored form of the pending-claims and pending-releases journals.
#include "RecurringTestSupport.h"

#include "recurring/PendingRecurrenceClaims.h"
#include "recurring/PendingRecurrenceReleases.h"
#include "recurring/RecurringDraftRelease.h"

#include "store/UserDefaults.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// Covers two journals that keep their entries as JSON in the user defaults, and the way a trashed
// early draft reaches one of them. The tests read the stored data directly under its key as well
// as through load(), so both the format and the round trip are held fixed. A journal object is
// built on defaults(), and what one object writes another one can read. In the last test the order
// matters: mark, rewind, save, then queue.
class ClaimJournalTest : public RecurringTest
{ };

TEST_F(ClaimJournalTest, EntriesAreStoredAsTheJsonArrayOfTheJournal)
{
    // The ids are written in lower case here because the journal stores them in upper case, which
    // the checks below rely on.
    const QUuid templateID = QUuid::fromString(QStringLiteral("0b6f1c2e-9a4d-4e21-8f3a-7c5d2e1f0a9b"));
    const QUuid invoiceID = QUuid::fromString(QStringLiteral("a1b2c3d4-e5f6-4789-9abc-def012345678"));
    const PendingRecurrenceClaims journal(defaults());
    // The fractions .5 and .25 have an exact binary form, so a loss of sub-second precision in the
    // stored numbers would show.
    journal.append({ templateID, Date(760000000.5), invoiceID, Date(760000123.25) });

    const QJsonDocument stored = QJsonDocument::fromJson(defaults().dataValue(QStringLiteral("recurrencePendingClaims")));
    ASSERT_TRUE(stored.isArray());
    const QJsonObject entry = stored.array().first().toObject();
    EXPECT_EQ(entry.value(QStringLiteral("templateID")).toString(), QStringLiteral("0B6F1C2E-9A4D-4E21-8F3A-7C5D2E1F0A9B"));
    EXPECT_EQ(entry.value(QStringLiteral("invoiceID")).toString(), QStringLiteral("A1B2C3D4-E5F6-4789-9ABC-DEF012345678"));
    EXPECT_DOUBLE_EQ(entry.value(QStringLiteral("date")).toDouble(), 760000000.5);
    EXPECT_DOUBLE_EQ(entry.value(QStringLiteral("generatedAt")).toDouble(), 760000123.25);
    EXPECT_EQ(journal.load().size(), 1);

    // Removing the last entry deletes the key itself instead of leaving an empty array behind.
    journal.remove(journal.load().first());
    EXPECT_FALSE(defaults().contains(QStringLiteral("recurrencePendingClaims"))) << "an empty journal is not stored";
}

TEST_F(ClaimJournalTest, UnreadableDataReadsAsEmptyAndIsLeftUntilTheNextStore)
{
    // Three kinds of damage: text that is no JSON, an array whose entry has a wrong type and
    // missing fields, and an object in place of the array.
    for (const QByteArray& garbage : { QByteArrayLiteral("kaputt"), QByteArrayLiteral("[{\"templateID\":1}]"),
             QByteArrayLiteral("{}") }) {
        defaults().setValue(QStringLiteral("recurrencePendingReleases"), garbage);
        const PendingRecurrenceReleases releases(defaults());
        EXPECT_TRUE(releases.load().isEmpty());
        // Reading does not write, so the damaged bytes stay as they were until the next add()
        // replaces them.
        EXPECT_EQ(defaults().dataValue(QStringLiteral("recurrencePendingReleases")), garbage);
        releases.add({ { QUuid::createUuid(), Date(1) } });
        EXPECT_EQ(releases.load().size(), 1);
        releases.store({});
    }
}

TEST_F(ClaimJournalTest, TrashedEarlyDraftRewindsItsTemplateAndQueuesTheReleaseAfterTheSave)
{
    RecurringInvoice* recurring = addTemplate({ .start = at(2025, 1, 1), .next = at(2025, 6, 1) });
    // Generating the June invoice on 20 May moves the template's next date on to 1 July.
    const Result<RecurringInvoiceScheduler::EarlyResult> early
        = scheduler().generateEarly(*recurring, *m_company, at(2025, 5, 20, 10));
    ASSERT_TRUE(early.ok());
    Invoice* draft = early->invoice;
    ASSERT_EQ(dayOf(recurring->nextGenerationDate()), QDate(2025, 7, 1));

    // What the trash does: mark, rewind, save, then queue.
    draft->setTrashedAt(at(2025, 5, 21));
    // The rewind needs the trash mark on the draft and returns the freed dates without queuing
    // them.
    const QList<PendingRecurrenceReleases::Entry> releases
        = RecurringDraftRelease::rewindTemplate(*draft, at(2025, 5, 21), RecurrenceCalendar(berlin()));
    ASSERT_SAVED(view());
    // Queued only after the save has worked; otherwise a failed save would leave releases for a
    // rewind that was never stored.
    RecurringDraftRelease::queueReleases(releases, defaults());

    EXPECT_EQ(dayOf(recurring->nextGenerationDate()), QDate(2025, 6, 1));
    EXPECT_EQ(draft->recurringInvoice(), nullptr);
    const QList<PendingRecurrenceReleases::Entry> queued = PendingRecurrenceReleases(defaults()).load();
    ASSERT_EQ(queued.size(), 1);
    EXPECT_EQ(queued.first().templateID, recurring->id());
    EXPECT_EQ(dayOf(queued.first().date), QDate(2025, 6, 1));
    // The period comes again when it is due.
    EXPECT_EQ(scheduler().run(*m_company, at(2025, 6, 1, 8)).generated.size(), 1);
}
