// The accountant export: selection, preview, the names of originals and the run.
#include "export/accountant/AccountingExporter.h"

#include "backup/ZipArchiveWriter.h"
#include "export/ArchiveFileNames.h"
#include "expenses/ExpenseDisplay.h"
#include "model/Expense.h"
#include "model/ExpenseDocument.h"
#include "model/Invoice.h"
#include "receipts/FileTypes.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

using LocalizedStrings::text;

// The expense's document of that ID, as the object the run reads the bytes of.
ExpenseDocument* documentOf(const Expense& expense, const ObjectID& documentID)
{
    // Null entries are skipped. A null result is no error here: run() plans the original all the
    // same and later lists its path among the missing ones.
    for (ExpenseDocument* document : expense.documents()) {
        if (document && document->objectID() == documentID)
            return document;
    }
    return nullptr;
}

// A relationship of many records read in one statement per context rather than one per record;
// those already known are left as they are. A failed read leaves them to be read one by one.
template <typename Record> void prefetch(const QList<Record*>& records, const QString& relationship)
{
    // Records that are null or belong to no context drop out here, as there is nothing to ask for
    // their relationship.
    QHash<ObjectContext*, QList<ManagedObject*>> byContext;
    for (Record* record : records) {
        if (ObjectContext* context = record ? record->managedObjectContext() : nullptr)
            byContext[context].append(record);
    }
    for (auto group = byContext.cbegin(); group != byContext.cend(); ++group)
        (void)group.key()->prefetchRelationship(group.value(), relationship);
}

// The values are given by position, so their order must follow the field order of ExpenseNaming.
AccountingExporter::ExpenseNaming namingOf(const Expense& expense)
{
    return { expense.objectID(), expense.invoiceDate(), expense.id(), expense.internalNumber(),
        ExpenseDisplay::sellerDisplayName(expense) };
}

} // namespace

namespace AccountingExporter {

Error nothingToExport()
{
    return Error::rule(text(QStringLiteral("export.error.nothingToExport")));
}

// Works in two passes, so that the line items are read together and only for invoices that pass
// mayInclude(). The final word is with includes(), which runs after the prefetch because it may
// need those lines.
QList<Invoice*> selectedInvoices(const QList<Invoice*>& candidates, const AccountingScope& scope)
{
    QList<Invoice*> possible;
    possible.reserve(candidates.size());
    for (Invoice* invoice : candidates) {
        if (invoice && scope.mayInclude(*invoice))
            possible.append(invoice);
    }
    // On the payment basis the scope builds the payment events of each of these, from its lines.
    if (scope.basis == ReportDateBasis::payment)
        prefetch(possible, QStringLiteral("lineItems"));
    QList<Invoice*> selected;
    for (Invoice* invoice : std::as_const(possible)) {
        if (scope.includes(*invoice))
            selected.append(invoice);
    }
    return selected;
}

QList<Expense*> selectedExpenses(const QList<Expense*>& candidates, const AccountingScope& scope)
{
    QList<Expense*> selected;
    for (Expense* expense : candidates) {
        if (expense && scope.includes(*expense))
            selected.append(expense);
    }
    return selected;
}

// Counts with the same selection functions as run(), so the figures follow the rules of the export
// itself. Without expenses it returns early and leaves the expense and original figures at zero.
AccountingExportPreview preview(const QList<Invoice*>& invoices, const QList<Expense*>& expenses,
    const AccountingScope& scope, bool includesIncome, bool includesExpenses, const QString& currencyCode)
{
    AccountingExportPreview figures;
    if (includesIncome)
        figures.invoiceCount = int(selectedInvoices(invoices, scope).size());
    if (!includesExpenses)
        return figures;
    const QList<Expense*> selected = selectedExpenses(expenses, scope);
    figures.expenseCount = int(selected.size());
    const QString upperCurrency = currencyCode.toUpper();
    for (const Expense* expense : selected) {
        // The two flags are independent: an unreviewed expense that is locked adds to both counts.
        // Lockable means neither, so of 10 expenses with 3 to review and 2 locked, one of them
        // both, 6 are lockable.
        const bool unreviewed = expense->needsReview();
        const bool locked = expense->lockedAt().has_value();
        figures.toReviewCount += unreviewed ? 1 : 0;
        // Only an expense in another currency can lack its amounts in the base currency.
        const bool foreign = expense->currencyCode().toUpper() != upperCurrency;
        figures.unconvertedCount += foreign && !expense->amounts(currencyCode) ? 1 : 0;
        figures.alreadyLockedCount += locked ? 1 : 0;
        figures.lockableCount += !locked && !unreviewed ? 1 : 0;
    }
    // Counts at most one original per expense, since the hash is keyed by the expense's object ID.
    const QHash<ObjectID, OriginalFileInfo> originals = originalFiles(selected);
    figures.originalCount = int(originals.size());
    for (const OriginalFileInfo& original : originals)
        figures.originalBytes += original.byteSize;
    return figures;
}

// The documents are prefetched for the whole list first, as the loop below walks the documents of
// one expense after another.
QHash<ObjectID, OriginalFileInfo> originalFiles(const QList<Expense*>& expenses)
{
    prefetch(expenses, QStringLiteral("documents"));
    QHash<ObjectID, OriginalFileInfo> originals;
    for (const Expense* expense : expenses) {
        // An expense with a temporary ID has not been saved yet, so it gets no original and
        // therefore no path in the archive.
        if (!expense || expense->objectID().isTemporary())
            continue;
        for (const ExpenseDocument* document : expense->documents()) {
            // The role is compared exactly; documents with another role and deleted ones never
            // reach the choice of the first import.
            if (!document || document->isDeleted() || document->roleRaw() != QLatin1String("original"))
                continue;
            keepFirstImported(originals,
                OriginalFileInfo { document->objectID(), expense->objectID(), document->id(), document->fileName(),
                    document->contentType(), document->sha256(), document->byteSize(), document->importedAt() });
        }
    }
    return originals;
}

// Reduces the expenses to their naming values and hands over to the overload that takes those. The
// qualified call picks it by its first argument.
QHash<ObjectID, QString> originalPaths(
    const QList<Expense*>& expenses, const QHash<ObjectID, OriginalFileInfo>& originals, const QTimeZone& zone)
{
    QList<ExpenseNaming> namings;
    namings.reserve(expenses.size());
    for (const Expense* expense : expenses) {
        if (expense)
            namings.append(namingOf(*expense));
    }
    return AccountingExporter::originalPaths(namings, originals, zone);
}

bool compresses(const OriginalFileInfo& original)
{
    // An original without a content type is stored uncompressed.
    return original.contentType && FileTypes::conforms(*original.contentType, FileTypes::text);
}

QString fileName(const QString& base, const Date& start, const Date& end, const QTimeZone& zone)
{
    // The end is exclusive, the file name shows the last day inside the period. An end of
    // 2025-04-01 00:00 in the zone gives 2025-03-31. The day is taken off after the change to the
    // zone, so it is a calendar day there and not a fixed 24 hours.
    const QDateTime last = end.toDateTime().toTimeZone(zone).addDays(-1);
    const Date lastDay = last.isValid() ? Date::fromDateTime(last) : start;
    QStringList components { ArchiveFileNames::safeFileName(base, 30), dayText(start, zone), dayText(lastDay, zone) };
    // An empty component would otherwise leave two underscores in a row or one at an edge.
    components.removeAll(QString());
    return components.join(QLatin1Char('_'));
}

// Selects, builds the journal in memory, plans the originals and only then touches the folder.
// Everything up to the folder check can therefore return without cleaning up.
Result<AccountingExportResult> run(const AccountingExportRequest& request, const QList<Invoice*>& invoices,
    const QList<Expense*>& expenses, const QString& folder, const std::function<void(double)>& progress,
    const std::function<bool()>& cancelled)
{
    const AccountingScope scope = AccountingScope::make(request.start, request.end, request.basis, request.now);
    const QList<Invoice*> selectedIncome = request.includesIncome ? selectedInvoices(invoices, scope) : QList<Invoice*> {};
    const QList<Expense*> selectedCosts = request.includesExpenses ? selectedExpenses(expenses, scope) : QList<Expense*> {};
    if (selectedIncome.isEmpty() && selectedCosts.isEmpty())
        return nothingToExport();

    // One zone serves the archive paths, the journal's dates and the file names, so that they
    // agree on the day.
    const QTimeZone zone = QTimeZone::systemTimeZone();
    const QHash<ObjectID, OriginalFileInfo> originals = originalFiles(selectedCosts);
    const QHash<ObjectID, QString> paths = originalPaths(selectedCosts, originals, zone);
    // Maps expense IDs to archive paths for the journal's file column, for both formats. The key
    // must be written as JournalRow::rows() writes it, upper case and without braces; another
    // spelling would leave the column empty.
    QHash<QString, QString> files;
    for (const Expense* expense : selectedCosts) {
        if (const auto path = paths.constFind(expense->objectID()); path != paths.cend())
            files.insert(expense->id().toString(QUuid::WithoutBraces).toUpper(), *path);
    }
    const QList<JournalRow> rows
        = JournalRow::rows(selectedIncome, selectedCosts, scope, request.currencyCode, request.country, files);
    const QByteArray journal
        = JournalRow::csvData(rows, request.currencyCode, JournalRow::decimalSeparator(request.currencyCode), zone);
    const QString journalName = fileName(text(QStringLiteral("export.fileName.journal")), request.start, request.end, zone)
        + QStringLiteral(".csv");
    const QString archiveName = fileName(text(QStringLiteral("export.fileName.archive")), request.start, request.end, zone)
        + QStringLiteral(".zip");

    struct Planned
    {
        // Null when documentOf() did not find the document; the write loop checks for it.
        ExpenseDocument* document;
        QString path;
        Date modified;
        bool compress;
    };
    QList<Planned> planned;
    // Expenses without an original or without a path are left out of the plan and do not count as
    // missing.
    for (const Expense* expense : selectedCosts) {
        const auto original = originals.constFind(expense->objectID());
        const auto path = paths.constFind(expense->objectID());
        if (original == originals.cend() || path == paths.cend())
            continue;
        // The entry's time stamp is the import date, or the creation date of the expense when no
        // import date is known.
        planned.append({ documentOf(*expense, original->documentID), *path,
            original->importedAt.value_or(expense->createdAt()), compresses(*original) });
    }
    // Compares code points, not QString's UTF-16 units. The two differ beyond the basic plane:
    // U+1F600 starts with the unit D83D and would sort before U+FF21, while by code point it comes
    // after. The missing originals inherit this order.
    std::sort(planned.begin(), planned.end(), [](const Planned& a, const Planned& b) {
        return a.path.toUcs4() < b.path.toUcs4();
    });

    if (!QFileInfo(folder).isDir())
        return Error::rule(text(QStringLiteral("export.error.cannotCreateFile")));
    // Declared before the lambda, which holds it by reference and so sees the file path that is
    // set further down.
    AccountingExportResult result;
    // The folder is the caller's; a failed run leaves nothing of its own in it.
    const auto fail = [&result](const Error& error) -> Result<AccountingExportResult> {
        QFile::remove(result.filePath);
        return error;
    };

    result.folderPath = folder;
    result.invoiceCount = int(selectedIncome.size());
    result.expenses = selectedCosts;
    if (request.format == AccountingExportRequest::Format::journal) {
        result.filePath = QDir(folder).filePath(journalName);
        QFile out(result.filePath);
        // Uses the archive writer's error value, so that both formats report a file that cannot be
        // written in the same way.
        if (!out.open(QIODevice::WriteOnly) || out.write(journal) != journal.size())
            return fail(ZipArchiveWriter::error(ZipArchiveWriter::WriteError::cannotCreateFile));
        out.close();
        if (progress)
            progress(1.0);
        return result;
    }

    result.isArchive = true;
    result.filePath = QDir(folder).filePath(archiveName);
    Result<std::unique_ptr<ZipArchiveWriter>> created = ZipArchiveWriter::create(result.filePath, false);
    if (!created)
        return fail(created.error());
    // The writer stays owned by `created`, which has to live until finish() is done.
    ZipArchiveWriter& writer = *created.value();
    // Added before the loop, which makes the journal the first entry; it carries the request's
    // time.
    if (const Status added = writer.addEntry(journalName, journal, request.now.toDateTime().toLocalTime(), true); !added)
        return fail(added.error());
    // Cancellation is checked before the bytes are read, and it ends the run as an error like the
    // others. With nothing planned the loop does not run and cancellation is not asked for.
    for (qsizetype i = 0; i < planned.size(); ++i) {
        if (cancelled && cancelled())
            return fail(Error::rule(text(QStringLiteral("export.error.cancelled"))));
        const Planned& file = planned[i];
        ExpenseDocument* document = file.document;
        // The document is asked for its bytes only while it is present, not deleted and still in a
        // context.
        const std::optional<QByteArray> data
            = document && !document->isDeleted() && document->managedObjectContext() ? document->fileData() : std::nullopt;
        // An unreadable original does not fail the run: its path is noted and the next one
        // follows. An entry that cannot be written does fail it.
        if (!data) {
            result.missingOriginals.append(file.path);
        } else if (const Status added = writer.addEntry(file.path, *data, file.modified.toDateTime().toLocalTime(), file.compress);
                   !added) {
            return fail(added.error());
        }
        // Missing originals count as steps too, so four planned ones report 0.25, 0.5, 0.75 and
        // 1.0 whatever could be read. The last report comes before finish().
        if (progress)
            progress(double(i + 1) / double(planned.size()));
    }
    if (const Status finished = writer.finish(); !finished)
        return fail(finished.error());
    // Counts what was written: 12 planned with 2 missing gives 10.
    result.originalCount = int(planned.size() - result.missingOriginals.size());
    return result;
}

} // namespace AccountingExporter
