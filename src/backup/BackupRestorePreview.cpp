// The restore sheet's texts of a plan and of a result.
#include "backup/BackupRestorePreview.h"

#include "format/DateFormatting.h"
#include "store/LocalizedStrings.h"

namespace {

// Looks up a key given as a plain literal. The bytes are read as Latin-1, so keys passed here must
// stay within that character set.
QString text(const char* key)
{
    return LocalizedStrings::text(QString::fromLatin1(key));
}

// One row per listed entity whose count is above 0; none when no row remains.
template <typename Count>
std::optional<BackupRestorePreview::Block> countBlock(const char* titleKey, Count count)
{
    // The initializer follows the member order of Block: title, rows, moreLine. Reordering those
    // members would put the title in the wrong place.
    BackupRestorePreview::Block block { text(titleKey), {}, {} };
    // Asks the callback once per listed entity, in label order, so that order is also the row
    // order. With 3 invoices, 0 quotes and 2 clients the block gets two rows, invoices before
    // clients.
    for (const auto& [entity, labelKey] : BackupRestorePreview::entityLabels())
        if (const qsizetype number = count(entity); number > 0)
            block.rows.append({ LocalizedStrings::text(labelKey), QString::number(number) });
    if (block.rows.isEmpty())
        return std::nullopt;
    return block;
}

// Turns one list of changed numbers into a titled block, or none for an empty list, so the caller
// can skip it. The debitors flag only changes how an empty new number is shown.
std::optional<BackupRestorePreview::Block> renumberingBlock(const char* titleKey,
    const QList<BackupRestorePlan::Renumbering>& list, bool debitors)
{
    if (list.isEmpty())
        return std::nullopt;
    BackupRestorePreview::Block block { text(titleKey), {}, {} };
    // The minimum keeps first() within the list, since it must not be asked for more entries than
    // there are.
    for (const BackupRestorePlan::Renumbering& entry : list.first(std::min<qsizetype>(list.size(), BackupRestorePreview::renumberingRowLimit))) {
        // A debtor entry may end up with no new number. It then shows a phrase instead of leaving
        // nothing after the arrow.
        const QString newNumber = debitors && entry.newNumber.isEmpty() ? text("backup.restore.debitorWithoutNumber") : entry.newNumber;
        // A record without a name is labelled by its old number, so the row never loses its label
        // to a missing name.
        block.rows.append({ entry.name.isEmpty() ? entry.oldNumber : entry.name,
            entry.oldNumber + QStringLiteral(" \u2192 ") + newNumber });
    }
    // The line counts only what was cut: 23 entries give 20 rows and a remainder of 3, while
    // exactly 20 give no line.
    if (list.size() > BackupRestorePreview::renumberingRowLimit)
        block.moreLine = LocalizedStrings::plural(QStringLiteral("backup.restore.renumberedMore %lld"),
            double(list.size() - BackupRestorePreview::renumberingRowLimit));
    return block;
}

QString createdText(const QDateTime& createdAt)
{
    const QDateTime local = createdAt.toLocalTime();
    return DateFormatting::mediumDate(Date::fromDateTime(createdAt)) + QStringLiteral(", ")
        + local.time().toString(QStringLiteral("HH:mm"));
}

} // namespace

// Pairs the entity name used to look up the plan and the result with the key of its label. An
// entity missing here gets no count row, even though its inserts still count towards offering the
// restore.
const QList<std::pair<QString, QString>>& BackupRestorePreview::entityLabels()
{
    static const QList<std::pair<QString, QString>> labels {
        { QStringLiteral("Invoice"), QStringLiteral("backup.entity.invoices") },
        { QStringLiteral("Quote"), QStringLiteral("backup.entity.quotes") },
        { QStringLiteral("Client"), QStringLiteral("backup.entity.clients") },
        { QStringLiteral("RecurringInvoice"), QStringLiteral("backup.entity.recurring") },
        { QStringLiteral("CatalogItem"), QStringLiteral("backup.entity.catalog") },
        { QStringLiteral("Expense"), QStringLiteral("backup.entity.expenses") },
        { QStringLiteral("Supplier"), QStringLiteral("backup.entity.suppliers") },
        { QStringLiteral("CompanyProfile"), QStringLiteral("backup.entity.profile") },
    };
    return labels;
}

QString BackupRestorePreview::skippedNumberList(const BackupRestorePlan& plan)
{
    QStringList numbers;
    bool more = false;
    for (const BackupRestorePlan::EntityPlan& entity : plan.entities)
        for (const QString& number : entity.skippedNumbers) {
            // Tested before appending, so the ellipsis needs an eleventh number; exactly ten are
            // listed without it.
            if (numbers.size() == skippedNumberLimit) {
                more = true;
                // Leaves only the inner loop. Later entities are still visited, but the list is
                // full, so they add nothing.
                break;
            }
            numbers.append(number);
        }
    return numbers.join(QStringLiteral(", ")) + (more ? QStringLiteral(" \u2026") : QString());
}

BackupRestorePreview BackupRestorePreview::make(const BackupRestorePlan& plan, const QDateTime& now, bool hasSeveralCompanies)
{
    BackupRestorePreview preview;
    const BackupManifest& manifest = plan.manifest;
    preview.createdLine = LocalizedStrings::format(QStringLiteral("backup.restore.from %@"), { createdText(manifest.createdAt) });
    preview.originLine = LocalizedStrings::format(QStringLiteral("backup.restore.origin %@ %@"), { manifest.deviceName, manifest.appVersion });
    // The list of names wins whenever the manifest has one, even an empty one; the single name is
    // used only when there is no list.
    QStringList names = manifest.companyNames.value_or(manifest.companyName ? QStringList { *manifest.companyName } : QStringList {});
    // Empty names would leave stray separators in the joined line. If nothing remains, the line
    // stays empty.
    names.removeIf([](const QString& name) { return name.isEmpty(); });
    preview.companiesLine = names.join(QStringLiteral(", "));

    const qsizetype total = plan.totalInserts();
    preview.offersRestore = total > 0;
    if (total > 0) {
        // Records only of unlisted entities still count: the block then shows its title alone.
        preview.missing = countBlock("backup.restore.missing", [&](const QString& name) {
            // The plan need not hold every listed entity; a null entry counts as 0 and so gives no
            // row.
            const BackupRestorePlan::EntityPlan* entity = plan.entity(name);
            return entity ? entity->inserts.size() : 0;
        }).value_or(Block { text("backup.restore.missing"), {}, {} });
    }
    preview.present = countBlock("backup.restore.present", [&](const QString& name) {
        const BackupRestorePlan::EntityPlan* entity = plan.entity(name);
        return entity ? qsizetype(entity->present) : 0;
    });
    const BackupRestorePlan::EntityPlan* clients = plan.entity(QStringLiteral("Client"));
    const BackupRestorePlan::EntityPlan* catalog = plan.entity(QStringLiteral("CatalogItem"));
    // The order of this list is the order of the blocks on the sheet: clients, articles, debtors.
    // Debtor changes come from the client entry too, which is why it is used twice.
    for (const std::optional<Block>& block :
        { renumberingBlock("backup.restore.renumberedClients", clients ? clients->renumbered : QList<BackupRestorePlan::Renumbering> {}, false),
            renumberingBlock("backup.restore.renumberedCatalog", catalog ? catalog->renumbered : QList<BackupRestorePlan::Renumbering> {}, false),
            renumberingBlock("backup.restore.renumberedDebitors", clients ? clients->renumberedDebitors : QList<BackupRestorePlan::Renumbering> {}, true) })
        if (block)
            preview.renumberings.append(*block);

    const QString info = QStringLiteral("info.circle");
    const QString warning = QStringLiteral("exclamationmark.triangle");
    // Added for every plan, so the notes are never empty and this one comes first.
    preview.notes.append({ text("backup.restore.nothingChanges"), info, Tone::secondary });
    if (plan.keepsExistingProfile)
        preview.notes.append({ text("backup.restore.profileKept"), info, Tone::secondary });
    if (plan.putsOlderDataIntoMainCompany(hasSeveralCompanies))
        preview.notes.append({ text("backup.restore.olderVersionMainCompany"), warning, Tone::orange });
    bool skipped = false, renumbered = false, renumberedDebitors = false;
    int expiredTrash = 0;
    // Gathers over all entities of the plan, so each kind of note appears at most once however
    // many entities caused it.
    for (const BackupRestorePlan::EntityPlan& entity : plan.entities) {
        skipped = skipped || !entity.skippedNumbers.isEmpty();
        renumbered = renumbered || !entity.renumbered.isEmpty();
        renumberedDebitors = renumberedDebitors || !entity.renumberedDebitors.isEmpty();
        expiredTrash += entity.skippedExpiredTrash;
    }
    if (skipped)
        preview.notes.append({ LocalizedStrings::format(QStringLiteral("backup.restore.skippedNumbers %@"), { skippedNumberList(plan) }),
            warning, Tone::orange });
    if (renumbered)
        preview.notes.append({ text("backup.restore.renumberedHint"), warning, Tone::orange });
    if (renumberedDebitors)
        preview.notes.append({ text("backup.restore.renumberedDebitorsHint"), warning, Tone::orange });
    if (const int due = plan.dueRecurringInvoiceCount(now); due > 0)
        preview.notes.append({ LocalizedStrings::plural(QStringLiteral("backup.restore.recurringDue %lld"), due), info, Tone::secondary });
    if (expiredTrash > 0)
        preview.notes.append({ LocalizedStrings::plural(QStringLiteral("backup.restore.skippedTrash %lld"), expiredTrash), info, Tone::secondary });
    return preview;
}

std::optional<BackupRestorePreview::Block> BackupRestorePreview::restored(const BackupRestoreResult& result)
{
    // An entity with no inserted records counts as 0 and drops out. Unlike the missing block,
    // there is no fallback to a bare title.
    return countBlock("backup.restore.restored", [&](const QString& name) { return qsizetype(result.inserted.value(name)); });
}
