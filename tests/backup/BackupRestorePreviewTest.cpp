// What the restore sheet shows of a plan: the header, the count blocks, the renumbering lists cut at
// twenty rows, the notes in their order, and which recurring templates will be generated at once.
#include "backup/BackupRestorePreview.h"
#include "LocalTimeZone.h"
#include "store/LocalizedStrings.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace restorePreviewTest {

// 15 March 2026, 10:00 in Berlin.
const QDateTime now(QDate(2026, 3, 15), QTime(9, 0), Qt::UTC);

// Looks the key up in the same string table the preview uses, so the expectations hold whichever
// language the strings resolve to. The key is read as Latin-1, so it has to stay within that
// range.
QString text(const char* key)
{
    return LocalizedStrings::text(QString::fromLatin1(key));
}

// Builds an id from n by padding it with zeros to twelve decimal digits, so record(5) ends in
// 000000000005. Equal n gives an equal id, which lets a renumbering entry refer to a record by
// calling this again with the same number.
BackupRecord record(int n, QMap<QString, BackupValue> attributes = {})
{
    return { QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0')), std::move(attributes), {} };
}

// Numbers the records from 0 to count - 1 and gives them no attributes. Two entities filled this
// way therefore share ids, which is fine as long as a test looks at counts alone.
QList<BackupRecord> records(int count)
{
    QList<BackupRecord> list;
    for (int i = 0; i < count; ++i)
        list.append(record(i));
    return list;
}

// Inserts are real records while present is a bare count, as the plan keeps them. With both left
// at zero the entity adds to neither count block, and a test can then fill in just the fields it
// is about.
BackupRestorePlan::EntityPlan entity(const char* name, int inserts = 0, int present = 0)
{
    BackupRestorePlan::EntityPlan plan;
    plan.name = QString::fromLatin1(name);
    plan.inserts = records(inserts);
    plan.present = present;
    return plan;
}

// Keeps the order of the notes and drops tone and symbol, so one comparison with a list checks
// which notes appear, their sequence and that no extra one slipped in.
QStringList noteTexts(const BackupRestorePreview& preview)
{
    QStringList texts;
    for (const BackupRestorePreview::Note& note : preview.notes)
        texts.append(note.text);
    return texts;
}

TEST(BackupRestorePreview, CountsListOnlyTheLabelledEntitiesInTheirOrder)
{
    BackupRestorePlan plan;
    // The plan names clients before invoices, yet the rows are expected the other way round: the
    // order belongs to the preview, not to the plan. The 40 line items have no row of their own,
    // and the supplier with 0 inserts is left out of the missing block but counted among the
    // present ones.
    plan.entities = { entity("Client", 3, 2), entity("InvoiceLineItem", 40), entity("Invoice", 5), entity("Supplier", 0, 4) };
    const BackupRestorePreview preview = BackupRestorePreview::make(plan, now, false);
    ASSERT_TRUE(preview.missing.has_value());
    EXPECT_EQ(preview.missing->title, text("backup.restore.missing"));
    // The size is asserted rather than expected, because the lines below index into the rows and
    // must not run on a shorter list.
    ASSERT_EQ(preview.missing->rows.size(), 2);
    EXPECT_EQ(preview.missing->rows[0].label, text("backup.entity.invoices"));
    EXPECT_EQ(preview.missing->rows[0].value, QStringLiteral("5"));
    EXPECT_EQ(preview.missing->rows[1].label, text("backup.entity.clients"));
    ASSERT_TRUE(preview.present.has_value());
    ASSERT_EQ(preview.present->rows.size(), 2);
    EXPECT_EQ(preview.present->rows[0].label, text("backup.entity.clients"));
    EXPECT_EQ(preview.present->rows[1].value, QStringLiteral("4"));
    EXPECT_TRUE(preview.offersRestore);
}

TEST(BackupRestorePreview, NothingMissingOffersNoRestoreAndOnlyUnlistedInsertsStillDo)
{
    BackupRestorePlan present;
    present.entities = { entity("Invoice", 0, 7) };
    const BackupRestorePreview all = BackupRestorePreview::make(present, now, false);
    EXPECT_FALSE(all.missing.has_value());
    EXPECT_FALSE(all.offersRestore);
    ASSERT_TRUE(all.present.has_value());
    EXPECT_EQ(noteTexts(all), QStringList { text("backup.restore.nothingChanges") });

    // Line items have no label, so the missing block exists with no rows at all. The restore must
    // still be offered, since three records would be inserted; deciding by the visible rows would
    // hide it.
    BackupRestorePlan unlisted;
    unlisted.entities = { entity("InvoiceLineItem", 3) };
    const BackupRestorePreview lines = BackupRestorePreview::make(unlisted, now, false);
    ASSERT_TRUE(lines.missing.has_value());
    EXPECT_TRUE(lines.missing->rows.isEmpty());
    EXPECT_TRUE(lines.offersRestore);
    EXPECT_FALSE(lines.present.has_value());
}

TEST(BackupRestorePreview, HeaderNamesTheCompaniesThatAreNotEmpty)
{
    LocalTimeZone zone("Europe/Berlin");
    struct Case
    {
        std::optional<QStringList> names;
        std::optional<QString> name;
        QString expected;
    };
    // A list of company names takes precedence over the single name, even if nothing in it is
    // usable: a list with one empty entry gives an empty line and does not fall back to the single
    // name. The fallback applies when the list is absent. Empty entries are dropped before
    // joining, so no stray comma appears.
    const QList<Case> cases {
        { QStringList { QStringLiteral("Berger GmbH"), QString(), QStringLiteral("Atelier Nord") }, QStringLiteral("Alt"),
            QStringLiteral("Berger GmbH, Atelier Nord") },
        { QStringList { QString() }, QStringLiteral("Alt"), QString() },
        { std::nullopt, QStringLiteral("Berger GmbH"), QStringLiteral("Berger GmbH") },
        { std::nullopt, QString(), QString() },
        { std::nullopt, std::nullopt, QString() },
    };
    for (const Case& c : cases) {
        BackupRestorePlan plan;
        plan.manifest.companyNames = c.names;
        plan.manifest.companyName = c.name;
        plan.manifest.deviceName = QStringLiteral("werkstatt");
        plan.manifest.appVersion = QStringLiteral("2.4");
        // The time is given in UTC and expected in Berlin time. Early March is still winter time
        // there, one hour ahead, so 13:07 becomes 14:07.
        plan.manifest.createdAt = QDateTime(QDate(2026, 3, 5), QTime(13, 7), Qt::UTC);
        const BackupRestorePreview preview = BackupRestorePreview::make(plan, now, false);
        EXPECT_EQ(preview.companiesLine, c.expected);
        EXPECT_EQ(preview.createdLine, LocalizedStrings::format(QStringLiteral("backup.restore.from %@"), { QStringLiteral("05.03.2026, 14:07") }));
        EXPECT_TRUE(preview.originLine.contains(QStringLiteral("werkstatt")) && preview.originLine.contains(QStringLiteral("2.4")));
    }
}

TEST(BackupRestorePreview, SkippedNumbersListTenThenAnEllipsis)
{
    struct Case
    {
        int count;
        QString expected;
    };
    const QList<Case> cases {
        { 1, QStringLiteral("R1") },
        { 10, QStringLiteral("R1, R2, R3, R4, R5, R6, R7, R8, R9, R10") },
        { 11, QStringLiteral("R1, R2, R3, R4, R5, R6, R7, R8, R9, R10 \u2026") },
    };
    for (const Case& c : cases) {
        BackupRestorePlan plan;
        // Split over two entities: the list follows the plan's order.
        BackupRestorePlan::EntityPlan invoices = entity("Invoice");
        BackupRestorePlan::EntityPlan quotes = entity("Quote");
        // The first six numbers go to the invoices and the rest to the quotes. With a count of 11
        // that is R1 to R6 and R7 to R11, so the limit of ten has to apply to the joined list:
        // neither entity reaches it alone. Exactly ten numbers get no ellipsis.
        for (int i = 1; i <= c.count; ++i)
            (i <= 6 ? invoices : quotes).skippedNumbers.append(QStringLiteral("R%1").arg(i));
        plan.entities = { invoices, quotes };
        EXPECT_EQ(BackupRestorePreview::skippedNumberList(plan), c.expected) << c.count;
    }
}

TEST(BackupRestorePreview, RenumberingListsStopAtTwentyRowsAndShowNamesOrNumbers)
{
    BackupRestorePlan plan;
    BackupRestorePlan::EntityPlan clients = entity("Client", 21);
    // One entry more than the limit of twenty, so a single one is left for the closing line. The
    // first has an empty name, which makes its old number K1 serve as the label. New numbers are
    // padded to three digits: i = 0 gives K043.
    for (int i = 0; i < 21; ++i)
        clients.renumbered.append({ record(i).id, i == 0 ? QString() : QStringLiteral("Kunde %1").arg(i),
            QStringLiteral("K%1").arg(i + 1), QStringLiteral("K%1").arg(43 + i, 3, 10, QLatin1Char('0')) });
    // An empty new number means the client ends up without a debitor number, and the row shows a
    // text in its place instead of an arrow pointing at nothing. Two entries stay below the limit,
    // so this block has no closing line.
    clients.renumberedDebitors = { { record(0).id, QStringLiteral("Müller"), QStringLiteral("10001"), QString() },
        { record(1).id, QStringLiteral("Berger"), QStringLiteral("10002"), QStringLiteral("10007") } };
    plan.entities = { clients };
    const BackupRestorePreview preview = BackupRestorePreview::make(plan, now, false);
    // Client numbers and debitor numbers of the same entity form separate blocks, in this order.
    ASSERT_EQ(preview.renumberings.size(), 2);
    const BackupRestorePreview::Block& numbers = preview.renumberings[0];
    EXPECT_EQ(numbers.title, text("backup.restore.renumberedClients"));
    ASSERT_EQ(numbers.rows.size(), 20);
    EXPECT_EQ(numbers.rows[0].label, QStringLiteral("K1"));
    EXPECT_EQ(numbers.rows[0].value, QStringLiteral("K1 \u2192 K043"));
    EXPECT_EQ(numbers.rows[1].label, QStringLiteral("Kunde 1"));
    EXPECT_EQ(numbers.moreLine, LocalizedStrings::plural(QStringLiteral("backup.restore.renumberedMore %lld"), 1));
    const BackupRestorePreview::Block& debitors = preview.renumberings[1];
    EXPECT_EQ(debitors.title, text("backup.restore.renumberedDebitors"));
    EXPECT_EQ(debitors.rows[0].value, QStringLiteral("10001 \u2192 ") + text("backup.restore.debitorWithoutNumber"));
    EXPECT_EQ(debitors.rows[1].value, QStringLiteral("10002 \u2192 10007"));
    EXPECT_TRUE(debitors.moreLine.isEmpty());
}

TEST(BackupRestorePreview, NotesComeInTheirOrderWhenTheyApply)
{
    BackupRestorePlan plan;
    plan.keepsExistingProfile = true;
    BackupRestorePlan::EntityPlan invoices = entity("Invoice", 1);
    invoices.skippedNumbers = { QStringLiteral("RE-1") };
    // Expired trash is added up over the entities: 2 here and 1 in the catalog give the single
    // note with 3 further down.
    invoices.skippedExpiredTrash = 2;
    BackupRestorePlan::EntityPlan catalog = entity("CatalogItem", 1);
    // A renumbered catalog item is enough for the general renumbering hint. The client below has
    // just a changed debitor number, which brings its own hint, so each of the two notes has a
    // separate cause.
    catalog.renumbered = { { record(5).id, QStringLiteral("Schrauben"), QStringLiteral("A1"), QStringLiteral("A2") } };
    catalog.skippedExpiredTrash = 1;
    BackupRestorePlan::EntityPlan clients = entity("Client", 1);
    clients.renumberedDebitors = { { record(6).id, QStringLiteral("Berger"), QStringLiteral("10002"), QStringLiteral("10003") } };
    BackupRestorePlan::EntityPlan recurring = entity("RecurringInvoice");
    // A next date of 0 is the start of 2001, long before now, so this active template counts as
    // due.
    recurring.inserts = { record(7, { { QStringLiteral("isActive"), BackupValue::ofBoolean(true) },
        { QStringLiteral("nextGenerationDate"), BackupValue::ofReal(0) } }) };
    plan.entities = { invoices, catalog, clients, recurring };
    // A manifest without companies meets an installation with several.
    plan.manifest.entities = { { QStringLiteral("Invoice"), QStringLiteral("data/Invoice.json"), 1, { QStringLiteral("invoiceNumber") }, {} } };

    const BackupRestorePreview preview = BackupRestorePreview::make(plan, now, true);
    // The plan triggers every note in this list at once, which pins down their relative order. The
    // first one appears although the plan does insert records.
    const QStringList expected {
        text("backup.restore.nothingChanges"),
        text("backup.restore.profileKept"),
        text("backup.restore.olderVersionMainCompany"),
        LocalizedStrings::format(QStringLiteral("backup.restore.skippedNumbers %@"), { QStringLiteral("RE-1") }),
        text("backup.restore.renumberedHint"),
        text("backup.restore.renumberedDebitorsHint"),
        LocalizedStrings::plural(QStringLiteral("backup.restore.recurringDue %lld"), 1),
        LocalizedStrings::plural(QStringLiteral("backup.restore.skippedTrash %lld"), 3),
    };
    EXPECT_EQ(noteTexts(preview), expected);
    // The indices follow the expected list: 2 is the older-version note, 6 the one about due
    // recurring invoices.
    EXPECT_EQ(preview.notes[2].tone, BackupRestorePreview::Tone::orange);
    EXPECT_EQ(preview.notes[6].tone, BackupRestorePreview::Tone::secondary);
    EXPECT_EQ(preview.notes[2].symbol, QStringLiteral("exclamationmark.triangle"));

    // With one company the older-version note is left out.
    EXPECT_FALSE(noteTexts(BackupRestorePreview::make(plan, now, false)).contains(text("backup.restore.olderVersionMainCompany")));
}

// Template dates are stored as seconds since 1 January 2001, 00:00 UTC. Going through milliseconds
// keeps fractions of a second; 2 January 2001, 00:00 UTC gives 86400.
double secondsSince2001(const QDateTime& date)
{
    return double(QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC).msecsTo(date)) / 1000.0;
}

TEST(BackupRestorePreview, DueRecurringTemplatesAreActiveWithTheirNextDateBeforeTheDayAfterNowPlusTheirLead)
{
    // The day boundary is local midnight. If it were taken in UTC, the day would end an hour later
    // and the "tomorrow, no lead" case would wrongly count as due.
    LocalTimeZone zone("Europe/Berlin");
    struct Case
    {
        const char* what;
        QMap<QString, BackupValue> attributes;
        bool due;
    };
    // Berlin: now is 15 March 10:00; the day after starts 16 March 00:00 (23:00 UTC on the 15th).
    const double endOfToday = secondsSince2001(QDateTime(QDate(2026, 3, 15), QTime(23, 0), Qt::UTC));
    auto next = [](double seconds) { return BackupValue::ofReal(seconds); };
    const BackupValue active = BackupValue::ofBoolean(true);
    const BackupValue currentPeriod = BackupValue::ofString(QStringLiteral("currentPeriod"));
    // A lead of n days moves the limit n days past the end of today. With 6 days, a date 5 days
    // past it is due. For weekly templates the lead is capped at 6, so 10 days do not reach a date
    // 6 days and an hour past it, though uncapped they would. Without the current-period mode the
    // lead is ignored. Values are not converted from text: "true" is not active and "0" is not a
    // date, while a whole number is accepted as a date.
    const QList<Case> cases {
        { "today, active", { { "isActive", active }, { "nextGenerationDate", next(endOfToday - 1) } }, true },
        { "tomorrow, no lead", { { "isActive", active }, { "nextGenerationDate", next(endOfToday) } }, false },
        { "active in its company", { { "activeInCompany", active }, { "nextGenerationDate", next(endOfToday - 1) } }, true },
        { "inactive", { { "isActive", BackupValue::ofBoolean(false) }, { "nextGenerationDate", next(0) } }, false },
        { "active as text", { { "isActive", BackupValue::ofString(QStringLiteral("true")) }, { "nextGenerationDate", next(0) } }, false },
        { "whole seconds", { { "isActive", active }, { "nextGenerationDate", BackupValue::ofInteger(qint64(endOfToday) - 1) } }, true },
        { "date as text", { { "isActive", active }, { "nextGenerationDate", BackupValue::ofString(QStringLiteral("0")) } }, false },
        { "no date", { { "isActive", active } }, false },
        { "in 5 days, 6 days lead, weekly", { { "isActive", active }, { "nextGenerationDate", next(endOfToday + 5 * 86400) },
            { "leadDays", BackupValue::ofInteger(6) }, { "servicePeriodModeRaw", currentPeriod },
            { "intervalRaw", BackupValue::ofString(QStringLiteral("weekly")) } }, true },
        { "in 7 days, 10 days lead capped at 6 for weekly", { { "isActive", active }, { "nextGenerationDate", next(endOfToday + 6 * 86400 + 3600) },
            { "leadDays", BackupValue::ofInteger(10) }, { "servicePeriodModeRaw", currentPeriod },
            { "intervalRaw", BackupValue::ofString(QStringLiteral("weekly")) } }, false },
        { "lead outside the current-period mode", { { "isActive", active }, { "nextGenerationDate", next(endOfToday + 86400) },
            { "leadDays", BackupValue::ofInteger(14) }, { "intervalRaw", BackupValue::ofString(QStringLiteral("monthly")) } }, false },
    };
    BackupRestorePlan plan;
    BackupRestorePlan::EntityPlan recurring = entity("RecurringInvoice");
    int expected = 0;
    for (const Case& c : cases) {
        // The id comes from the number of templates collected so far, so it has to be built before
        // the append for each template to get its own.
        const BackupRecord template_ = record(int(recurring.inserts.size()), c.attributes);
        EXPECT_EQ(BackupRestorePlan::isDueRecurringTemplate(template_, now), c.due) << c.what;
        recurring.inserts.append(template_);
        expected += c.due ? 1 : 0;
    }
    plan.entities = { recurring };
    // The plan's count must agree with the sum of the single decisions, here 4 of the 11
    // templates.
    EXPECT_EQ(plan.dueRecurringInvoiceCount(now), expected);
    EXPECT_EQ(BackupRestorePlan {}.dueRecurringInvoiceCount(now), 0);
}

TEST(BackupRestorePreview, RestoredBlockCountsWhatWasInserted)
{
    BackupRestoreResult result;
    result.inserted = { { QStringLiteral("Expense"), 4 }, { QStringLiteral("InvoiceLineItem"), 9 } };
    // Uses the same labels as the preview, so the 9 line items get no row. A result with nothing
    // inserted gives no block at all, rather than one without rows.
    const std::optional<BackupRestorePreview::Block> block = BackupRestorePreview::restored(result);
    ASSERT_TRUE(block.has_value());
    ASSERT_EQ(block->rows.size(), 1);
    EXPECT_EQ(block->rows[0].label, text("backup.entity.expenses"));
    EXPECT_EQ(block->rows[0].value, QStringLiteral("4"));
    EXPECT_FALSE(BackupRestorePreview::restored(BackupRestoreResult {}).has_value());
}

} // namespace restorePreviewTest
