// The restore plan over the application's model: which archived records go in, which are counted
// as present or left out, and the new customer, article and debtor numbers of colliding master data.
#include "StoreTestSupport.h"
#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "store/ObjectContext.h"
#include "backup/BackupError.h"
#include "backup/BackupRestorePlan.h"
#include "backup/BackupCoding.h"
#include "model/Entities.h"
#include "numbering/DocumentNumbering.h"
#include "store/EntityDescription.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// Handed to makePlan as the present moment, so the age of trash does not depend on the day the
// tests run.
const QDateTime now(QDate(2026, 3, 15), QTime(12, 0), Qt::UTC);

// Pads n with zeros to the last twelve digits: uuid(11) ends in 000000000011. Larger numbers
// therefore also sort later as text. Each call builds a new string, which the test of shared texts
// relies on.
QString uuid(int n)
{
    return QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'));
}

// Without attributes and relationships this is a bare identity, enough for tests about presence
// and owners.
BackupRecord record(int n, QMap<QString, BackupValue> attributes = {}, QMap<QString, QString> relationships = {})
{
    return { uuid(n), std::move(attributes), std::move(relationships) };
}

// Reads the literal as UTF-8, which names such as "Müller GmbH" need.
BackupValue text(const char* value)
{
    return BackupValue::ofString(QString::fromUtf8(value));
}

// Dates stand in the records as seconds since the start of 2001 in UTC. Dividing the milliseconds
// as a double keeps fractions, so half a second before a limit can be told from the limit.
double secondsSince2001(const QDateTime& date)
{
    return double(QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC).msecsTo(date)) / 1000.0;
}

// For tests that expect planning to succeed. ASSERT macros cannot be used in a function that
// returns a value, so a failure is recorded with EXPECT and an empty plan returned; the callers'
// own check for the entity then stops them before they follow a null pointer.
BackupRestorePlan plan(const RestoreStoreState& store, const QHash<QString, QList<BackupRecord>>& records)
{
    Result<BackupRestorePlan> made = BackupRestorer::makePlan(now, store, TallwickModel::shared(), records, BackupManifest {});
    EXPECT_TRUE(made.ok());
    return made.ok() ? *made : BackupRestorePlan {};
}

// Keeps the order of the records, so comparisons with it check the order of insertion too.
QStringList ids(const QList<BackupRecord>& records)
{
    QStringList list;
    for (const BackupRecord& r : records)
        list.append(r.id);
    return list;
}

// The entity whose records an invoice owns (its lines).
QString ownedByInvoice()
{
    // Looks the owned entity up in the model, so the tests name neither the entity nor its
    // relationship. The answer is "entity.relationship", which callers split at the point.
    for (const EntityDescription* entity : TallwickModel::shared().entities())
        if (const PropertyDescription* owner = BackupCoding::owningRelationship(*entity);
            owner && owner->destination && owner->destination->name() == QLatin1String("Invoice"))
            return entity->name() + QLatin1Char('.') + owner->name;
    // Splitting an empty text gives one part, so the callers' check for two parts fails when the
    // model has no such entity.
    return {};
}

TEST(BackupRestorePlan, PresenceRepeatsAndOwnersDecideWhatGoesIn)
{
    const QStringList owned = ownedByInvoice().split(QLatin1Char('.'));
    ASSERT_EQ(owned.size(), 2);
    // The store holds invoices 1 and 9; 9 carries the number that the archived invoice 3 also
    // uses. A row of numbers names the record, its company (none for the main one) and the number.
    RestoreStoreState store;
    store.identities[QStringLiteral("Invoice")] = { uuid(1), uuid(9) };
    store.numbers[RestoreStoreState::numbersKey(QStringLiteral("Invoice"), QStringLiteral("invoiceNumber"))] = {
        { uuid(9), std::nullopt, QStringLiteral("RE-2026-003") },
    };
    const QHash<QString, QList<BackupRecord>> records {
        { QStringLiteral("Invoice"),
            { record(1), record(2, { { QStringLiteral("invoiceNumber"), text("RE-2026-002") } }),
                record(2, { { QStringLiteral("invoiceNumber"), text("anders") } }),
                record(3, { { QStringLiteral("invoiceNumber"), text("RE-2026-003") } }) } },
        { owned[0],
            { record(11, {}, { { owned[1], uuid(1) } }), record(12, {}, { { owned[1], uuid(2) } }),
                record(13, {}, { { owned[1], uuid(3) } }), record(14) } },
    };
    const BackupRestorePlan result = plan(store, records);
    const BackupRestorePlan::EntityPlan* invoices = result.entity(QStringLiteral("Invoice"));
    ASSERT_TRUE(invoices);
    EXPECT_EQ(ids(invoices->inserts), QStringList { uuid(2) });
    // Of two records with the same identity the earlier wins: the repeat with the number "anders"
    // leaves no trace.
    EXPECT_EQ(invoices->inserts.front().attributes.value(QStringLiteral("invoiceNumber")), text("RE-2026-002"));
    EXPECT_EQ(invoices->present, 1);
    // Reported by number, not by identity, and apart from the records that are present.
    EXPECT_EQ(invoices->skippedNumbers, QStringList { QStringLiteral("RE-2026-003") });
    const BackupRestorePlan::EntityPlan* lines = result.entity(owned[0]);
    ASSERT_TRUE(lines);
    EXPECT_EQ(ids(lines->inserts), QStringList { uuid(12) });
    EXPECT_EQ(lines->present, 0);
    EXPECT_EQ(result.totalInserts(), 2);
    // Entities the archive does not hold get no element.
    EXPECT_EQ(result.entity(QStringLiteral("Quote")), nullptr);

    // A second restore of the same archive inserts nothing.
    RestoreStoreState after = store;
    after.identities[QStringLiteral("Invoice")].insert(uuid(2));
    after.identities[owned[0]].insert(uuid(12));
    const BackupRestorePlan again = plan(after, records);
    EXPECT_EQ(again.totalInserts(), 0);
    // Invoices 1 and 2. The archive gives 2 twice, but the repeat is not counted again.
    EXPECT_EQ(again.entity(QStringLiteral("Invoice"))->present, 2);
}

TEST(BackupRestorePlan, ARecordGivenAgainAfterTheFileLeavesTheOrderOfIdentitiesGoesInOnce)
{
    // The second file rises to 3 and falls back to 2, after which 3 comes again. A check against
    // only the record before, or only the largest identity so far, would miss that repeat or drop
    // the 2. The last file repeats an identity directly.
    const QList<QList<int>> files { { 1, 2, 3 }, { 1, 3, 2, 3 }, { 4, 1, 4, 2, 1 }, { 2, 2 } };
    // Each identity keeps the place where it was first given: 4, 1, 4, 2, 1 becomes 4, 1, 2.
    const QList<QList<int>> expected { { 1, 2, 3 }, { 1, 3, 2 }, { 4, 1, 2 }, { 2 } };
    for (qsizetype i = 0; i < files.size(); ++i) {
        QList<BackupRecord> clients;
        QStringList wanted;
        for (const int n : files[i])
            clients.append(record(n, { { QStringLiteral("lastName"), text("Kunde") } }));
        for (const int n : expected[i])
            wanted.append(uuid(n));
        const BackupRestorePlan result = plan(RestoreStoreState {}, { { QStringLiteral("Client"), clients } });
        ASSERT_TRUE(result.entity(QStringLiteral("Client")));
        EXPECT_EQ(ids(result.entity(QStringLiteral("Client"))->inserts), wanted) << i;
    }
}

// Equal texts would pass an ordinary comparison whether shared or not, so this test compares the
// addresses of their characters. QString copies share one buffer until one of them is changed.
TEST(BackupRestorePlan, ALinkAndTheRecordItNamesShareOneText)
{
    const QStringList owned = ownedByInvoice().split(QLatin1Char('.'));
    ASSERT_EQ(owned.size(), 2);
    // Texts made apart, as the reading of two files makes them.
    QHash<QString, QList<BackupRecord>> records {
        { QStringLiteral("Client"), { record(1) } },
        { QStringLiteral("Invoice"), { record(2, {}, { { QStringLiteral("client"), QString(uuid(1)).toLower().toUpper() } }) } },
        { owned[0], { record(3, {}, { { owned[1], QString(uuid(2)).toLower().toUpper() } }), record(4, {}, { { owned[1], uuid(2) } }) } },
    };
    // The precondition: before the call the two equal texts lie in different buffers. Otherwise
    // the checks below would hold without any sharing having taken place.
    ASSERT_NE(records[QStringLiteral("Client")][0].id.constData(), records[QStringLiteral("Invoice")][0].relationships.first().constData());
    BackupRestorer::shareIdentityTexts(records, TallwickModel::shared());
    const BackupRecord& client = records[QStringLiteral("Client")][0];
    const BackupRecord& invoice = records[QStringLiteral("Invoice")][0];
    const QList<BackupRecord>& lines = records[owned[0]];
    // The link takes over the buffer of the record it names. This works across entities, from
    // invoice to client and from line to invoice, and for several links to one record.
    EXPECT_EQ(invoice.relationships.value(QStringLiteral("client")).constData(), client.id.constData());
    EXPECT_EQ(lines[0].relationships.value(owned[1]).constData(), invoice.id.constData());
    EXPECT_EQ(lines[1].relationships.value(owned[1]).constData(), invoice.id.constData());
    // Sharing must not alter a text or give a record the identity of another.
    EXPECT_EQ(invoice.id, uuid(2));
    EXPECT_EQ(lines[0].id, uuid(3));
}

TEST(BackupRestorePlan, TheMainProfileOfTheStoreIsKept)
{
    // In each case the archive holds the one profile 1, and only the profiles in the store differ.
    struct Case
    {
        const char* what;
        QSet<QString> existing;
        int inserts;
        int present;
        bool keeps;
    };
    // With another profile in the store, the archived one is neither inserted nor counted as
    // present; only the flag tells of it. With the same identity it is an ordinary present record
    // and the flag stays off.
    const QList<Case> cases {
        { "empty store", {}, 1, 0, false },
        { "other profile", { uuid(50) }, 0, 0, true },
        { "same profile", { uuid(1) }, 0, 1, false },
    };
    for (const Case& c : cases) {
        RestoreStoreState store;
        store.identities[QStringLiteral("CompanyProfile")] = c.existing;
        const BackupRestorePlan result = plan(store, { { QStringLiteral("CompanyProfile"), { record(1) } } });
        const BackupRestorePlan::EntityPlan* profiles = result.entity(QStringLiteral("CompanyProfile"));
        ASSERT_TRUE(profiles) << c.what;
        EXPECT_EQ(profiles->inserts.size(), c.inserts) << c.what;
        EXPECT_EQ(profiles->present, c.present) << c.what;
        EXPECT_EQ(result.keepsExistingProfile, c.keeps) << c.what;
    }
}

// A plan is only good for the store it was made from. Each case changes one thing in a copy of the
// planned state and asks whether the plan would still fit.
TEST(BackupRestorePlan, TheStoreReadsAsPlannedOnlyWithTheSameIdentitiesNumbersSettingsAndSequences)
{
    const QString customerNumbers = RestoreStoreState::numbersKey(QStringLiteral("Client"), QStringLiteral("customerNumber"));
    // The key under which the sequence of an additional company is kept; the main company's
    // sequence is simply "customer".
    const QString branch = BackupRestorer::sequenceText(QUuid::fromString(uuid(9)), QStringLiteral("customer"));
    RestoreStoreState planned;
    planned.identities[QStringLiteral("Client")] = { uuid(1) };
    // An empty set still says that invoices were looked at and none found, the state from which "a
    // record added" departs.
    planned.identities[QStringLiteral("Invoice")] = {};
    planned.numbers[customerNumbers] = { { uuid(1), std::nullopt, QVariant(QStringLiteral("K001")) } };
    planned.profiles[QStringLiteral("main")] = { { QStringLiteral("customerNumberPrefix"), QVariant(QStringLiteral("K")) } };
    planned.lastSequenceNumbers = { { QStringLiteral("customer"), 1 }, { branch, 4 } };
    struct Case
    {
        const char* what;
        std::function<void(RestoreStoreState&)> change;
        bool holds;
    };
    // The comparison is not symmetric. A sequence that was planned with but is missing from the
    // new reading does no harm, while one the plan did not know breaks it, even with the value 0.
    const QList<Case> cases {
        { "read the same", [](RestoreStoreState&) {}, true },
        { "a company's sequence not read again, its records no longer planned",
            [&](RestoreStoreState& now) { now.lastSequenceNumbers.remove(branch); }, true },
        { "a record added", [](RestoreStoreState& now) { now.identities[QStringLiteral("Invoice")].insert(uuid(2)); }, false },
        { "a record gone", [](RestoreStoreState& now) { now.identities[QStringLiteral("Client")].clear(); }, false },
        { "a number changed", [&](RestoreStoreState& now) { now.numbers[customerNumbers][0].number = QStringLiteral("K002"); }, false },
        { "a number moved to a company",
            [&](RestoreStoreState& now) { now.numbers[customerNumbers][0].company = QUuid::fromString(uuid(9)); }, false },
        { "a prefix changed",
            [](RestoreStoreState& now) { now.profiles[QStringLiteral("main")][QStringLiteral("customerNumberPrefix")] = QStringLiteral("KD"); },
            false },
        { "a sequence moved on", [](RestoreStoreState& now) { now.lastSequenceNumbers[QStringLiteral("customer")] = 2; }, false },
        { "a sequence the plan did not read",
            [](RestoreStoreState& now) { now.lastSequenceNumbers.insert(QStringLiteral("article"), 0); }, false },
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so changes do not add up. The local name hides the fixed
        // point in time above, which this test does not use.
        RestoreStoreState now = planned;
        c.change(now);
        // The newer reading is asked and the planned one is the argument. Swapping them would turn
        // round the cases of the missing and the added sequence.
        EXPECT_EQ(now.plansAs(planned), c.holds) << c.what;
    }
    // What planning read is kept with the plan.
    EXPECT_TRUE(plan(planned, { { QStringLiteral("Client"), { record(2) } } }).store.plansAs(planned));
}

TEST(BackupRestorePlan, TrashOlderThanThirtyDaysStaysOut)
{
    // Thirty calendar days in local time, here 13 February at the same time of day. Where the
    // clocks changed in between, this is not 30 times 24 hours, so the limit has to be worked out
    // on the local date.
    const QDateTime cutOff = now.toLocalTime().addDays(-30);
    // Half a second before the limit is expired, the limit itself is not. Record 3 gives its date
    // as an integer, which must count like a real. Record 4 has no readable date and is kept, so a
    // damaged value does not cost the user a record.
    const QList<BackupRecord> invoices {
        record(1, { { QStringLiteral("trashedAt"), BackupValue::ofReal(secondsSince2001(cutOff) - 0.5) } }),
        record(2, { { QStringLiteral("trashedAt"), BackupValue::ofReal(secondsSince2001(cutOff)) } }),
        record(3, { { QStringLiteral("trashedAt"), BackupValue::ofInteger(qint64(secondsSince2001(cutOff.addDays(-1)))) } }),
        record(4, { { QStringLiteral("trashedAt"), text("long ago") } }),
    };
    // The same records go in under both entities. Identities are compared within an entity, so
    // neither list hides the other.
    const BackupRestorePlan result = plan({}, { { QStringLiteral("Invoice"), invoices }, { QStringLiteral("Supplier"), invoices } });
    for (const char* entity : { "Invoice", "Supplier" }) {
        const BackupRestorePlan::EntityPlan* entityPlan = result.entity(QString::fromLatin1(entity));
        ASSERT_TRUE(entityPlan);
        // The outer parentheses are needed: the preprocessor would take the comma inside the
        // braces as one between macro arguments.
        EXPECT_EQ(ids(entityPlan->inserts), (QStringList { uuid(2), uuid(4) })) << entity;
        EXPECT_EQ(entityPlan->skippedExpiredTrash, 2) << entity;
    }
}

TEST(BackupRestorePlan, DocumentNumbersAreTakenPerCompanyExactlyAsStored)
{
    const QString other = QStringLiteral("7A1D5A51-0C0B-4C39-9A39-0D5E1D7F7B01");
    // The store holds one quote with storeNumber in storeCompany; both archived quotes carry the
    // attributes in archived.
    struct Case
    {
        const char* what;
        std::optional<QUuid> storeCompany;
        const char* storeNumber;
        QMap<QString, BackupValue> archived;
        bool skipped;
    };
    // An archived quote without "companyID" belongs to the main company, like a row of the store
    // without a company. Number and company must both agree for a collision. Unlike customer
    // numbers, " RE-1" and "re-1" count as other numbers than "RE-1".
    const QList<Case> cases {
        { "same number, main company", std::nullopt, "RE-1", { { QStringLiteral("quoteNumber"), text("RE-1") } }, true },
        { "same number, other company in the store", QUuid::fromString(other), "RE-1", { { QStringLiteral("quoteNumber"), text("RE-1") } }, false },
        { "same number, same additional company", QUuid::fromString(other), "RE-1",
            { { QStringLiteral("quoteNumber"), text("RE-1") }, { QStringLiteral("companyID"), BackupValue::ofString(other) } }, true },
        { "blanks around the number", std::nullopt, "RE-1", { { QStringLiteral("quoteNumber"), text(" RE-1") } }, false },
        { "another case", std::nullopt, "RE-1", { { QStringLiteral("quoteNumber"), text("re-1") } }, false },
        { "no number", std::nullopt, "RE-1", {}, false },
    };
    for (const Case& c : cases) {
        RestoreStoreState store;
        store.numbers[RestoreStoreState::numbersKey(QStringLiteral("Quote"), QStringLiteral("quoteNumber"))] = {
            { uuid(99), c.storeCompany, QString::fromUtf8(c.storeNumber) },
        };
        // Two quotes with the same number and different identities, so each case also shows that
        // one archived quote does not push out the other.
        const BackupRestorePlan result = plan(store, { { QStringLiteral("Quote"), { record(1, c.archived), record(2, c.archived) } } });
        const BackupRestorePlan::EntityPlan* quotes = result.entity(QStringLiteral("Quote"));
        ASSERT_TRUE(quotes) << c.what;
        // Archived documents are compared with the store only, never among themselves.
        EXPECT_EQ(quotes->inserts.size(), c.skipped ? 0 : 2) << c.what;
        // Both quotes are reported, so the list holds the same number twice and is not reduced to
        // distinct ones.
        EXPECT_EQ(quotes->skippedNumbers.size(), c.skipped ? 2 : 0) << c.what;
    }
}

TEST(BackupRestorePlan, CollidingCustomerNumbersContinueTheSequencePastTakenOnes)
{
    RestoreStoreState store;
    store.profiles[QStringLiteral("main")] = { { QStringLiteral("customerNumberPrefix"), QStringLiteral("K") } };
    // The last number given out was 41, so the search for a new one begins at 42.
    store.lastSequenceNumbers[QStringLiteral("customer")] = 41;
    // "k1 " collides with the archived " K1 ", since blanks at the ends and upper or lower case do
    // not count for customer numbers. "K042" takes the first candidate away.
    store.numbers[RestoreStoreState::numbersKey(QStringLiteral("Client"), QStringLiteral("customerNumber"))] = {
        { uuid(90), std::nullopt, QStringLiteral("k1 ") },
        { uuid(91), std::nullopt, QStringLiteral("K10") },
        { uuid(92), std::nullopt, QStringLiteral("K042") },
        // Its own identity is no collision.
        { uuid(3), std::nullopt, QStringLiteral("K7") },
    };
    // Record 2 stands before record 1 on purpose: new numbers are given in the order of the old
    // numbers, not of the file.
    const QList<BackupRecord> clients {
        record(2, { { QStringLiteral("customerNumber"), text("K10") }, { QStringLiteral("isCompany"), BackupValue::ofBoolean(true) },
                      { QStringLiteral("companyName"), text(" Müller GmbH ") } }),
        record(1, { { QStringLiteral("customerNumber"), text(" K1 ") }, { QStringLiteral("academicTitle"), text("Dr.") },
                      { QStringLiteral("firstName"), text("Anna") }, { QStringLiteral("lastName"), text("Schulz") } }),
        record(3, { { QStringLiteral("customerNumber"), text("K7") } }),
        // Not colliding, so it keeps its number and the new ones avoid it.
        record(4, { { QStringLiteral("customerNumber"), text("K043") } }),
    };
    const BackupRestorePlan result = plan(store, { { QStringLiteral("Client"), clients } });
    const BackupRestorePlan::EntityPlan* planned = result.entity(QStringLiteral("Client"));
    ASSERT_TRUE(planned);
    // 42 is taken in the store and 43 by the archived record 4, so K1 becomes K044 and K10 becomes
    // K045. The old number is reported without its blanks. The name is the trimmed company name
    // for a company, otherwise title, first and last name.
    const QList<BackupRestorePlan::Renumbering> expected {
        { uuid(1), QStringLiteral("Dr. Anna Schulz"), QStringLiteral("K1"), QStringLiteral("K044") },
        { uuid(2), QStringLiteral("Müller GmbH"), QStringLiteral("K10"), QStringLiteral("K045") },
    };
    EXPECT_EQ(planned->renumbered, expected);
    // The inserts stay in the order of the archive, so the first one is record 2 with the later of
    // the two new numbers. The record itself carries the new number, not just the report.
    EXPECT_EQ(planned->inserts[0].attributes.value(QStringLiteral("customerNumber")), text("K045"));
    EXPECT_EQ(planned->inserts[1].attributes.value(QStringLiteral("customerNumber")), text("K044"));
    // The store's row for K7 bears this record's own identity, so the number is left alone.
    EXPECT_EQ(planned->inserts[2].attributes.value(QStringLiteral("customerNumber")), text("K7"));
    EXPECT_EQ(planned->inserts[3].attributes.value(QStringLiteral("customerNumber")), text("K043"));
}

TEST(BackupRestorePlan, NewMasterNumbersFollowTheirCompanysPrefixAndSequence)
{
    const QString company = QStringLiteral("7A1D5A51-0C0B-4C39-9A39-0D5E1D7F7B01");
    // Each case restores one article with the number "A-1", which is taken in both companies, and
    // differs in where prefix and sequence come from.
    struct Case
    {
        const char* what;
        RestoreStoreState store;
        QHash<QString, QList<BackupRecord>> extra;
        std::optional<QString> companyID;
        QString expected;
    };
    // "A-1" is taken in the main and in the additional company, so the article collides whichever
    // of them it belongs to.
    RestoreStoreState bare;
    bare.numbers[RestoreStoreState::numbersKey(QStringLiteral("CatalogItem"), QStringLiteral("articleNumber"))] = {
        { uuid(90), std::nullopt, QStringLiteral("A-1") },
        { uuid(91), QUuid::fromString(company), QStringLiteral("A-1") },
    };
    // Also holds a main sequence at 5. Had the wrong sequence been used, the new number would end
    // in 006 and not in 1234.
    RestoreStoreState additional = bare;
    // The key is "co", the company's identity in lower case without hyphens, and "-article". The
    // profile below is found under the identity as it is written in the archive, with capitals and
    // hyphens.
    additional.lastSequenceNumbers[QStringLiteral("co7a1d5a510c0b4c399a390d5e1d7f7b01-article")] = 1233;
    additional.lastSequenceNumbers[QStringLiteral("article")] = 5;
    additional.profiles[company] = { { QStringLiteral("articleNumberPrefix"), QStringLiteral("B-") } };
    // Without a sequence counting starts at 1, and numbers are padded to three digits: "001", or
    // "ART001" with the prefix. The archived profile supplies the prefix since the store has none.
    // 1233 is followed by 1234, which needs no padding.
    const QList<Case> cases {
        { "no prefix and no sequence anywhere", bare, {}, std::nullopt, QStringLiteral("001") },
        { "prefix from the archived profile", bare,
            { { QStringLiteral("CompanyProfile"), { record(70, { { QStringLiteral("articleNumberPrefix"), text("ART") } }) } } },
            std::nullopt, QStringLiteral("ART001") },
        { "the additional company's own sequence and prefix", additional, {}, company, QStringLiteral("B-1234") },
    };
    for (const Case& c : cases) {
        QHash<QString, QList<BackupRecord>> records = c.extra;
        QMap<QString, BackupValue> values { { QStringLiteral("articleNumber"), text("A-1") }, { QStringLiteral("name"), text(" Beratung ") } };
        // Only an article of an additional company carries the attribute; its absence means the
        // main company.
        if (c.companyID)
            values.insert(QStringLiteral("companyID"), BackupValue::ofString(*c.companyID));
        records[QStringLiteral("CatalogItem")] = { record(1, values) };
        const BackupRestorePlan result = plan(c.store, records);
        const BackupRestorePlan::EntityPlan* items = result.entity(QStringLiteral("CatalogItem"));
        ASSERT_TRUE(items) << c.what;
        ASSERT_EQ(items->renumbered.size(), 1) << c.what;
        EXPECT_EQ(items->renumbered.front().newNumber, c.expected) << c.what;
        EXPECT_EQ(items->renumbered.front().name, QStringLiteral("Beratung")) << c.what;
    }
}

// The search for a free number is bounded. When it finds none, the whole plan fails, and no client
// is restored with a number already in use.
TEST(BackupRestorePlan, TenThousandTakenCandidatesExhaustTheNumbers)
{
    RestoreStoreState store;
    // A reference into the store's rows, so taking one away further down changes the store that
    // the second call plans with.
    auto& rows = store.numbers[RestoreStoreState::numbersKey(QStringLiteral("Client"), QStringLiteral("customerNumber"))];
    // Takes "001" to "10000", written as the numbering writes them without a prefix. The
    // identities start at 100001 and so keep clear of the archived client 1, whose own row would
    // be no collision.
    for (int n = 1; n <= 10000; ++n)
        rows.append({ uuid(100000 + n), std::nullopt, QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')) });
    const QHash<QString, QList<BackupRecord>> records { { QStringLiteral("Client"), { record(1, { { QStringLiteral("customerNumber"), text("001") } }) } } };
    // Calls makePlan directly, because the helper above records a failed plan as a test failure.
    Result<BackupRestorePlan> made = BackupRestorer::makePlan(now, store, TallwickModel::shared(), records, BackupManifest {});
    ASSERT_FALSE(made.ok());
    EXPECT_TRUE(DocumentNumbering::isError(made.error(), DocumentNumbering::NumberingError::exhausted));
    // One free number more and the client gets it.
    rows.removeLast();
    // The last row was "10000". With it gone, the ten-thousandth candidate is free and still
    // within the bound.
    made = BackupRestorer::makePlan(now, store, TallwickModel::shared(), records, BackupManifest {});
    ASSERT_TRUE(made.ok());
    EXPECT_EQ(made->entity(QStringLiteral("Client"))->renumbered.front().newNumber, QStringLiteral("10000"));
}

TEST(BackupRestorePlan, CollidingDebtorNumbersGetTheNextFreeOneOrNone)
{
    RestoreStoreState store;
    // General ledger accounts of four digits make debtor numbers of five, here from 10000 up to
    // 69999.
    store.profiles[QStringLiteral("main")] = { { QStringLiteral("datevSachkontenLength"), 4 } };
    // The blanks around 10005 do not count, just as those in the archive's " 10000" do not.
    store.numbers[RestoreStoreState::numbersKey(QStringLiteral("Client"), QStringLiteral("datevDebitorNumber"))] = {
        { uuid(90), std::nullopt, QStringLiteral("10000") },
        { uuid(91), std::nullopt, QStringLiteral(" 10005 ") },
    };
    store.numbers[RestoreStoreState::numbersKey(QStringLiteral("Client"), QStringLiteral("customerNumber"))] = {
        { uuid(90), std::nullopt, QStringLiteral("K1") },
    };
    const QList<BackupRecord> clients {
        record(1, { { QStringLiteral("datevDebitorNumber"), text("10005") }, { QStringLiteral("customerNumber"), text("K1") },
                      { QStringLiteral("lastName"), text("Berg") } }),
        record(2, { { QStringLiteral("datevDebitorNumber"), text(" 10000") }, { QStringLiteral("lastName"), text("Adler") } }),
        record(3, { { QStringLiteral("datevDebitorNumber"), text("10007") } }),
    };
    const BackupRestorePlan result = plan(store, { { QStringLiteral("Client"), clients } });
    const BackupRestorePlan::EntityPlan* planned = result.entity(QStringLiteral("Client"));
    ASSERT_TRUE(planned);
    // New numbers follow the highest one known, whether from the store or the archive. That is
    // 10007, which record 3 keeps, so 10008 and 10009 come next and the gap from 10001 to 10004 is
    // not filled. The lower old number is served first, hence Adler before Berg.
    const QList<BackupRestorePlan::Renumbering> expected {
        { uuid(2), QStringLiteral("Adler"), QStringLiteral("10000"), QStringLiteral("10008") },
        { uuid(1), QStringLiteral("Berg"), QStringLiteral("10005"), QStringLiteral("10009") },
    };
    EXPECT_EQ(planned->renumberedDebitors, expected);
    // Customer and debtor number both collide: the client is in both lists.
    ASSERT_EQ(planned->renumbered.size(), 1);
    // Only Berg has a customer number that is taken. Adler collides in the debtor number alone and
    // is missing from this list.
    EXPECT_EQ(planned->renumbered.front().id, uuid(1));

    // With the range used up, the client comes back without a debtor number.
    store.numbers[RestoreStoreState::numbersKey(QStringLiteral("Client"), QStringLiteral("datevDebitorNumber"))].append(
        { uuid(92), std::nullopt, QStringLiteral("69999") });
    // Only Adler is restored this time. His 10000 is still taken and nothing follows 69999,
    // although lower numbers are free.
    const BackupRestorePlan full = plan(store, { { QStringLiteral("Client"), { clients[1] } } });
    const BackupRestorePlan::EntityPlan* alone = full.entity(QStringLiteral("Client"));
    ASSERT_TRUE(alone);
    ASSERT_EQ(alone->renumberedDebitors.size(), 1);
    // An empty new number reports that the client lost its debtor number; the list still names the
    // client, so the user can be told.
    EXPECT_EQ(alone->renumberedDebitors.front().newNumber, QString());
    // The attribute is removed, not left empty or with the colliding number. The client itself is
    // still inserted.
    EXPECT_FALSE(alone->inserts.front().attributes.contains(QStringLiteral("datevDebitorNumber")));
}

TEST(BackupRestorePlan, AnArchiveOfALaterModelIsANewerVersion)
{
    BackupManifest manifest;
    manifest.appVersion = QStringLiteral("9.1");
    // The entry names the entity, its file, a count, its attributes and its relationships. All
    // names here are known to the model, so the archive passes before the loop swaps in unknown
    // ones.
    manifest.entities = { { QStringLiteral("Client"), QStringLiteral("data/Client.json"), 0, { QStringLiteral("customerNumber") }, {} } };
    EXPECT_TRUE(BackupRestorer::checkCompatibility(manifest, TallwickModel::shared()).ok());
    // One unknown name at a time: an entity, an attribute, and a relationship. Each alone is
    // enough to refuse the archive, even with a count of 0 records.
    for (const BackupManifest::EntityInfo& later : QList<BackupManifest::EntityInfo> {
             { QStringLiteral("Hologram"), QStringLiteral("data/Hologram.json"), 0, {}, {} },
             { QStringLiteral("Client"), QStringLiteral("data/Client.json"), 0, { QStringLiteral("telepathyAddress") }, {} },
             { QStringLiteral("Client"), QStringLiteral("data/Client.json"), 0, {}, { QStringLiteral("twin") } } }) {
        // The copy keeps the application version, which the message must mention further down.
        BackupManifest newer = manifest;
        newer.entities = { later };
        const Status checked = BackupRestorer::checkCompatibility(newer, TallwickModel::shared());
        // Has to stop the test if the check succeeds, since the lines below read an error that is
        // there only after a failure.
        ASSERT_FALSE(checked.ok()) << qPrintable(later.name);
        EXPECT_EQ(BackupError::kind(checked.error()), BackupError::Kind::newerVersion);
        EXPECT_TRUE(checked.error().description().contains(QStringLiteral("9.1")));
    }
}

// An archive counts as older when its manifest lists invoices without the attribute "companyID".
// The notice also needs several companies, and something inserted besides a profile.
TEST(BackupRestorePlan, AnOlderArchiveIntoSeveralCompaniesIsAnnounced)
{
    struct Case
    {
        const char* what;
        bool severalCompanies;
        bool invoiceHasCompany;
        const char* insertedEntity;
        bool notice;
    };
    // The first case meets all conditions and each of the others lacks exactly one.
    const QList<Case> cases {
        { "older archive, two companies, a client", true, false, "Client", true },
        { "older archive, one company", false, false, "Client", false },
        { "archive with companies", true, true, "Client", false },
        { "older archive, only a profile", true, false, "CompanyProfile", false },
    };
    for (const Case& c : cases) {
        BackupManifest manifest;
        QStringList attributes { QStringLiteral("invoiceNumber") };
        if (c.invoiceHasCompany)
            attributes.append(QStringLiteral("companyID"));
        // The manifest alone tells the age of the archive. It lists invoices although the records
        // restored here are of another entity.
        manifest.entities = { { QStringLiteral("Invoice"), QStringLiteral("data/Invoice.json"), 0, attributes, {} } };
        Result<BackupRestorePlan> made = BackupRestorer::makePlan(now, {}, TallwickModel::shared(),
            { { QString::fromLatin1(c.insertedEntity), { record(1) } } }, manifest);
        ASSERT_TRUE(made.ok());
        // The number of companies is passed with the question and is not part of the plan, so the
        // same plan can answer for either case.
        EXPECT_EQ(made->putsOlderDataIntoMainCompany(c.severalCompanies), c.notice) << c.what;
    }
}

TEST(BackupRestorePlan, NumbersOrderWithDigitRunsAsNumbers)
{
    // Compared as text, "K10" would come before "K9", as '1' is less than '9'. Taken as numbers, 9
    // comes before 10.
    EXPECT_TRUE(BackupRestorer::numericLess(QStringLiteral("K9"), QStringLiteral("K10"), true));
    EXPECT_FALSE(BackupRestorer::numericLess(QStringLiteral("K10"), QStringLiteral("K9"), true));
    // With the last argument true, upper and lower case do not count, so the digits decide: 2 is
    // less than 3.
    EXPECT_TRUE(BackupRestorer::numericLess(QStringLiteral("k2"), QStringLiteral("K3"), true));
    // Neither of "k1" and "K1" is less than the other. They are equivalent, as a sort needs it of
    // an ordering that ignores case.
    EXPECT_FALSE(BackupRestorer::numericLess(QStringLiteral("k1"), QStringLiteral("K1"), true));
    EXPECT_FALSE(BackupRestorer::numericLess(QStringLiteral("K1"), QStringLiteral("k1"), true));
    EXPECT_TRUE(BackupRestorer::numericLess(QStringLiteral(""), QStringLiteral("K1"), true));
}

} // namespace

// ---- Over a real store ----------------------------------------------------------------------------

namespace {

// Takes its store and view() from StoreTest and adds nothing; the class only gives the tests below
// a suite name of their own.
class RestoreStoreStateTest : public StoreTest
{
};

// The tests above write the store's state by hand. Here it is read from saved objects and then
// planned with, so the keys and forms the reading uses must fit those the plan looks up.
TEST_F(RestoreStoreStateTest, ThePlanReadsIdentitiesNumbersAndSettingsOfTheStore)
{
    const QUuid other = QUuid::fromString(QStringLiteral("7A1D5A51-0C0B-4C39-9A39-0D5E1D7F7B01"));
    auto* profile = view().insert<CompanyProfile>();
    profile->setCustomerNumberPrefix(QStringLiteral("KD-"));
    // Five digits for ledger accounts make debtor numbers of six.
    profile->setDatevSachkontenLength(5);
    auto* mine = view().insert<Client>();
    mine->setLastName(QStringLiteral("Adler"));
    mine->setCustomerNumber(QStringLiteral("KD-001"));
    mine->setDatevDebitorNumber(QStringLiteral("100000"));
    // Has the same customer number as the client above, but in another company, so the two do not
    // collide with each other.
    auto* theirs = view().insert<Client>();
    theirs->setLastName(QStringLiteral("Berg"));
    theirs->setCompanyID(other);
    theirs->setCustomerNumber(QStringLiteral("KD-001"));
    ASSERT_TRUE(view().save().ok());

    // Client 1 is unknown to the store but collides in both numbers, in the customer number only
    // if case is ignored. The second record has the identity of a stored client and needs no
    // attributes to count as present.
    const QHash<QString, QList<BackupRecord>> records {
        { QStringLiteral("Client"),
            { record(1, { { QStringLiteral("customerNumber"), text("kd-001") }, { QStringLiteral("datevDebitorNumber"), text("100000") } }),
                { BackupCoding::uuidText(mine->id()), {}, {} } } },
    };
    Result<RestoreStoreState> state = BackupRestorer::readStoreState(view(), TallwickModel::shared(), records);
    ASSERT_TRUE(state.ok());
    // Identities are read across all companies: the client of the other company is in the set too,
    // although numbers are compared within a company.
    EXPECT_EQ(state->identities.value(QStringLiteral("Client")),
        (QSet<QString> { BackupCoding::uuidText(mine->id()), BackupCoding::uuidText(theirs->id()) }));
    // The profile was inserted without a company, so its settings are found under "main".
    EXPECT_EQ(state->profiles.value(QStringLiteral("main")).value(QStringLiteral("customerNumberPrefix")), QStringLiteral("KD-"));

    const BackupRestorePlan result = plan(*state, records);
    const BackupRestorePlan::EntityPlan* clients = result.entity(QStringLiteral("Client"));
    ASSERT_TRUE(clients);
    EXPECT_EQ(clients->present, 1);
    ASSERT_EQ(clients->renumbered.size(), 1);
    // The prefix comes from the stored profile. No sequence has been set up, so counting starts at
    // 1; KD-001 is taken and KD-002 is the next.
    EXPECT_EQ(clients->renumbered.front().newNumber, QStringLiteral("KD-002"));
    ASSERT_EQ(clients->renumberedDebitors.size(), 1);
    // Five-digit accounts: debtors from 100000; the next after the store's one.
    EXPECT_EQ(clients->renumberedDebitors.front().newNumber, QStringLiteral("100001"));
}

} // namespace
