// Paths of the expenses' originals inside archives.
#include "backup/AccountingOriginals.h"

#include "export/ArchiveFileNames.h"
#include "receipts/FileTypes.h"
#include "store/LocalizedStrings.h"

#include <QSet>

#include <algorithm>

namespace {

// The path with "-n" before the extension of its last component, or at its end without one.
QString withNumber(const QString& path, int number)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // A dot before the last slash belongs to a folder: "a/scan.pdf" becomes "a/scan-2.pdf", but
    // "v1.2/scan" becomes "v1.2/scan-2".
    const qsizetype cut = dot > slash ? dot : path.size();
    return path.left(cut) + QLatin1Char('-') + QString::number(number) + path.mid(cut);
}

} // namespace

namespace AccountingExporter {

void keepFirstImported(QHash<ObjectID, OriginalFileInfo>& originals, const OriginalFileInfo& original)
{
    const auto known = originals.constFind(original.expenseID);
    // Only a strictly earlier import replaces the known original. With equal times the one passed
    // in first stays, so the order of calls decides.
    if (known != originals.cend() && !(original.importedAt < known->importedAt))
        return;
    originals.insert(original.expenseID, original);
}

QString expensesFolder()
{
    return ArchiveFileNames::safeFileName(LocalizedStrings::text(QStringLiteral("export.folder.expenses")), 40);
}

QString dayText(const Date& day, const QTimeZone& zone)
{
    // The zone decides the day: 23:30 UTC on 31 December is already 1 January in Berlin.
    return day.toDateTime().toTimeZone(zone).date().toString(Qt::ISODate);
}

QString originalExtension(const OriginalFileInfo& original)
{
    if (original.contentType) {
        // The content type outranks the file name; a type without a known extension falls through
        // to the name.
        if (const QString preferred = FileTypes::preferredExtension(*original.contentType); !preferred.isEmpty())
            return preferred.toLower();
    }
    const QString fileName = original.fileName.value_or(QString());
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    // "scan.PDF" ends up as "pdf". A dot inside a folder name doesn't count as the start of an
    // extension.
    const QString extension = dot > slash && dot >= 0 ? fileName.mid(dot + 1) : QString();
    const QString safe = ArchiveFileNames::safeFileName(extension, 8).toLower();
    return safe.isEmpty() ? QStringLiteral("bin") : safe;
}

// Joins day, internal number, seller and short ID, as in "2024-03-05_17_Shop_1a2b3c4d.pdf" inside
// the expenses folder. The path alone need not be unique; originalPaths() takes care of that.
QString originalPath(const ExpenseNaming& expense, const OriginalFileInfo& original, const QTimeZone& zone)
{
    QStringList components;
    if (expense.invoiceDate)
        components.append(dayText(*expense.invoiceDate, zone));
    if (expense.internalNumber)
        components.append(ArchiveFileNames::safeFileName(*expense.internalNumber, 30));
    components.append(ArchiveFileNames::safeFileName(expense.sellerDisplayName, 40));
    QString shortID;
    // The start of the content hash is preferred; the document's UUID stands in when there is no
    // hash, and with neither the part is empty.
    if (original.sha256)
        shortID = original.sha256->left(8);
    else if (original.documentUUID)
        shortID = original.documentUUID->toString(QUuid::WithoutBraces).toLower().left(8);
    components.append(ArchiveFileNames::safeFileName(shortID, 8));
    // Drops parts that came out empty, which would otherwise leave doubled underscores.
    components.removeAll(QString());
    return expensesFolder() + QLatin1Char('/') + components.join(QLatin1Char('_')) + QLatin1Char('.')
        + originalExtension(original);
}

// Gives each expense that has an original a path of its own. The expenses are sorted by day and
// then ID before numbers are handed out, so the same set gets the same paths whatever order the
// caller passes it in.
QHash<ObjectID, QString> originalPaths(
    const QList<ExpenseNaming>& expenses, const QHash<ObjectID, OriginalFileInfo>& originals, const QTimeZone& zone)
{
    const auto idText = [](const ExpenseNaming& expense) { return expense.id.toString(QUuid::WithoutBraces).toUpper(); };
    QList<const ExpenseNaming*> ordered;
    ordered.reserve(expenses.size());
    for (const ExpenseNaming& expense : expenses)
        ordered.append(&expense);
    // An expense without a day comes first.
    std::stable_sort(ordered.begin(), ordered.end(), [&](const ExpenseNaming* a, const ExpenseNaming* b) {
        if (a->invoiceDate != b->invoiceDate)
            return a->invoiceDate < b->invoiceDate;
        return idText(*a) < idText(*b);
    });
    QSet<QString> used;
    QHash<ObjectID, QString> paths;
    for (const ExpenseNaming* expense : std::as_const(ordered)) {
        const auto original = originals.constFind(expense->expenseID);
        if (original == originals.cend())
            continue;
        const QString plain = originalPath(*expense, *original, zone);
        QString path = plain;
        // Paths are compared in lower case, since some file systems treat "A.pdf" and "a.pdf" as
        // one file. Each try starts from the plain path, so a third clash gives "x-3.pdf", not
        // "x-2-3.pdf".
        for (int number = 2; used.contains(path.toLower()); ++number)
            path = withNumber(plain, number);
        used.insert(path.toLower());
        paths.insert(expense->expenseID, path);
    }
    return paths;
}

} // namespace AccountingExporter
