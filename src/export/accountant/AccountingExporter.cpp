// The accountant export: selection, preview, the names of originals and the run.
#include "export/accountant/AccountingExporter.h"

#include "backup/ZipArchiveWriter.h"
#include "export/ArchiveFileNames.h"
#include "expenses/ExpenseDisplay.h"
#include "model/Expense.h"
#include "model/ExpenseDocument.h"
#include "model/Invoice.h"
#include "store/LocalizedStrings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>

#include <algorithm>

namespace {

using LocalizedStrings::text;

QString expensesFolder()
{
    return ArchiveFileNames::safeFileName(text(QStringLiteral("export.folder.expenses")), 40);
}

// The stored content type as a MIME type: uniform type identifiers of the common kinds, or a MIME
// type as it is.
std::optional<QMimeType> mimeTypeOf(const std::optional<QString>& contentType)
{
    if (!contentType || contentType->isEmpty())
        return std::nullopt;
    static const QHash<QString, QString> identifiers {
        { QStringLiteral("com.adobe.pdf"), QStringLiteral("application/pdf") },
        { QStringLiteral("public.jpeg"), QStringLiteral("image/jpeg") },
        { QStringLiteral("public.png"), QStringLiteral("image/png") },
        { QStringLiteral("public.heic"), QStringLiteral("image/heic") },
        { QStringLiteral("public.tiff"), QStringLiteral("image/tiff") },
        { QStringLiteral("public.xml"), QStringLiteral("application/xml") },
        { QStringLiteral("public.plain-text"), QStringLiteral("text/plain") },
        { QStringLiteral("public.text"), QStringLiteral("text/plain") },
        { QStringLiteral("public.json"), QStringLiteral("application/json") },
    };
    const QMimeType type = QMimeDatabase().mimeTypeForName(identifiers.value(contentType->toLower(), *contentType));
    return type.isValid() ? std::optional<QMimeType>(type) : std::nullopt;
}

QString withNumber(const QString& path, int number)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const QString suffix = QStringLiteral("-%1").arg(number);
    if (dot > slash + 1)
        return path.left(dot) + suffix + path.mid(dot);
    return path + suffix;
}

QString originalPath(const Expense& expense, const OriginalFileInfo& original, const QTimeZone& zone)
{
    QStringList components;
    components.append(AccountingExporter::dayText(expense.invoiceDate(), zone));
    if (const std::optional<QString> number = expense.internalNumber())
        components.append(ArchiveFileNames::safeFileName(*number, 30));
    components.append(ArchiveFileNames::safeFileName(ExpenseDisplay::sellerDisplayName(expense), 40));
    // The digest comes from the store, which a restored backup may have filled with anything: it
    // passes the same rule as every other component.
    QString shortID;
    if (original.sha256)
        shortID = original.sha256->left(8);
    else if (original.documentUUID)
        shortID = original.documentUUID->toString(QUuid::WithoutBraces).toLower().left(8);
    components.append(ArchiveFileNames::safeFileName(shortID, 8));
    components.removeAll(QString());
    return expensesFolder() + QLatin1Char('/') + components.join(QLatin1Char('_')) + QLatin1Char('.')
        + AccountingExporter::originalExtension(original);
}

} // namespace

namespace AccountingExporter {

Error nothingToExport()
{
    return Error::rule(text(QStringLiteral("export.error.nothingToExport")));
}

QList<Invoice*> selectedInvoices(const QList<Invoice*>& candidates, const AccountingScope& scope)
{
    QList<Invoice*> selected;
    for (Invoice* invoice : candidates) {
        if (invoice && scope.includes(*invoice))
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
        const bool unreviewed = expense->needsReview();
        const bool locked = expense->lockedAt().has_value();
        figures.toReviewCount += unreviewed ? 1 : 0;
        // Only an expense in another currency can lack its amounts in the base currency.
        const bool foreign = expense->currencyCode().toUpper() != upperCurrency;
        figures.unconvertedCount += foreign && !expense->amounts(currencyCode) ? 1 : 0;
        figures.alreadyLockedCount += locked ? 1 : 0;
        figures.lockableCount += !locked && !unreviewed ? 1 : 0;
    }
    const QHash<Expense*, OriginalFileInfo> originals = originalFiles(selected);
    figures.originalCount = int(originals.size());
    for (const OriginalFileInfo& original : originals)
        figures.originalBytes += original.byteSize;
    return figures;
}

QHash<Expense*, OriginalFileInfo> originalFiles(const QList<Expense*>& expenses)
{
    QHash<Expense*, OriginalFileInfo> originals;
    for (Expense* expense : expenses) {
        if (!expense || expense->objectID().isTemporary())
            continue;
        for (ExpenseDocument* document : expense->documents()) {
            if (!document || document->isDeleted() || document->roleRaw() != QLatin1String("original"))
                continue;
            const auto known = originals.constFind(expense);
            if (known != originals.cend() && known->importedAt && !(document->importedAt() < *known->importedAt))
                continue;
            originals.insert(expense, OriginalFileInfo { document, document->id(), document->fileName(),
                                          document->contentType(), document->sha256(), document->byteSize(),
                                          document->importedAt() });
        }
    }
    return originals;
}

QHash<Expense*, QString> originalPaths(
    const QList<Expense*>& expenses, const QHash<Expense*, OriginalFileInfo>& originals, const QTimeZone& zone)
{
    QList<Expense*> ordered = expenses;
    std::stable_sort(ordered.begin(), ordered.end(), [](const Expense* a, const Expense* b) {
        if (a->invoiceDate() != b->invoiceDate())
            return a->invoiceDate() < b->invoiceDate();
        return a->id().toString(QUuid::WithoutBraces).toUpper() < b->id().toString(QUuid::WithoutBraces).toUpper();
    });
    QSet<QString> used;
    QHash<Expense*, QString> paths;
    for (Expense* expense : std::as_const(ordered)) {
        const auto original = originals.constFind(expense);
        if (original == originals.cend())
            continue;
        const QString plain = originalPath(*expense, *original, zone);
        QString path = plain;
        for (int number = 2; used.contains(path.toLower()); ++number)
            path = withNumber(plain, number);
        used.insert(path.toLower());
        paths.insert(expense, path);
    }
    return paths;
}

QString originalExtension(const OriginalFileInfo& original)
{
    if (const std::optional<QMimeType> type = mimeTypeOf(original.contentType)) {
        if (!type->preferredSuffix().isEmpty())
            return ArchiveFileNames::safeFileName(type->preferredSuffix(), 8).toLower();
    }
    const QString extension
        = ArchiveFileNames::safeFileName(QFileInfo(original.fileName.value_or(QString())).suffix(), 8).toLower();
    return extension.isEmpty() ? QStringLiteral("bin") : extension;
}

bool compresses(const OriginalFileInfo& original)
{
    const std::optional<QMimeType> type = mimeTypeOf(original.contentType);
    if (!type)
        return false;
    return type->inherits(QStringLiteral("application/xml")) || type->inherits(QStringLiteral("text/plain"))
        || type->inherits(QStringLiteral("application/json"));
}

QString dayText(const Date& date, const QTimeZone& zone)
{
    return date.toDateTime().toTimeZone(zone).date().toString(QStringLiteral("yyyy-MM-dd"));
}

QString fileName(const QString& base, const Date& start, const Date& end, const QTimeZone& zone)
{
    const QDateTime last = end.toDateTime().toTimeZone(zone).addDays(-1);
    const Date lastDay = last.isValid() ? Date::fromDateTime(last) : start;
    QStringList components { ArchiveFileNames::safeFileName(base, 30), dayText(start, zone), dayText(lastDay, zone) };
    components.removeAll(QString());
    return components.join(QLatin1Char('_'));
}

Result<AccountingExportResult> run(const AccountingExportRequest& request, const QList<Invoice*>& invoices,
    const QList<Expense*>& expenses, const QString& parentFolder, const std::function<void(double)>& progress,
    const std::function<bool()>& cancelled)
{
    const AccountingScope scope = AccountingScope::make(request.start, request.end, request.basis, request.now);
    const QList<Invoice*> selectedIncome = request.includesIncome ? selectedInvoices(invoices, scope) : QList<Invoice*> {};
    const QList<Expense*> selectedCosts = request.includesExpenses ? selectedExpenses(expenses, scope) : QList<Expense*> {};
    if (selectedIncome.isEmpty() && selectedCosts.isEmpty())
        return nothingToExport();

    const QTimeZone zone = QTimeZone::systemTimeZone();
    const QHash<Expense*, OriginalFileInfo> originals = originalFiles(selectedCosts);
    const QHash<Expense*, QString> paths = originalPaths(selectedCosts, originals, zone);
    QHash<QString, QString> files;
    for (auto path = paths.cbegin(); path != paths.cend(); ++path)
        files.insert(path.key()->id().toString(QUuid::WithoutBraces).toUpper(), path.value());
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
        ExpenseDocument* document;
        QString path;
        Date modified;
        bool compress;
    };
    QList<Planned> planned;
    for (Expense* expense : selectedCosts) {
        const auto original = originals.constFind(expense);
        const auto path = paths.constFind(expense);
        if (original == originals.cend() || path == paths.cend())
            continue;
        planned.append({ original->document, *path, original->importedAt.value_or(expense->createdAt()), compresses(*original) });
    }
    std::sort(planned.begin(), planned.end(), [](const Planned& a, const Planned& b) {
        return a.path.toUcs4() < b.path.toUcs4();
    });

    QDir parent(parentFolder);
    const QString folderName = QStringLiteral("Export-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (!parent.mkpath(folderName))
        return Error::rule(text(QStringLiteral("export.error.cannotCreateFile")));
    const QString folder = parent.filePath(folderName);
    const auto fail = [&folder](const Error& error) -> Result<AccountingExportResult> {
        QDir(folder).removeRecursively();
        return error;
    };

    AccountingExportResult result;
    result.folderPath = folder;
    result.invoiceCount = int(selectedIncome.size());
    result.expenses = selectedCosts;
    if (request.format == AccountingExportRequest::Format::journal) {
        result.filePath = QDir(folder).filePath(journalName);
        QFile out(result.filePath);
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
    ZipArchiveWriter& writer = *created.value();
    if (const Status added = writer.addEntry(journalName, journal, request.now.toDateTime().toLocalTime(), true); !added)
        return fail(added.error());
    for (qsizetype i = 0; i < planned.size(); ++i) {
        if (cancelled && cancelled())
            return fail(Error::rule(text(QStringLiteral("export.error.cancelled"))));
        const Planned& file = planned[i];
        ExpenseDocument* document = file.document;
        const std::optional<QByteArray> data
            = document && !document->isDeleted() && document->managedObjectContext() ? document->fileData() : std::nullopt;
        if (!data) {
            result.missingOriginals.append(file.path);
        } else if (const Status added = writer.addEntry(file.path, *data, file.modified.toDateTime().toLocalTime(), file.compress);
                   !added) {
            return fail(added.error());
        }
        if (progress)
            progress(double(i + 1) / double(planned.size()));
    }
    if (const Status finished = writer.finish(); !finished)
        return fail(finished.error());
    result.originalCount = int(planned.size() - result.missingOriginals.size());
    return result;
}

} // namespace AccountingExporter
