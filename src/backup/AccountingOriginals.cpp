// Paths of the expenses' originals inside archives.
#include "backup/AccountingOriginals.h"

#include "export/ArchiveFileNames.h"
#include "receipts/FileTypes.h"
#include "store/LocalizedStrings.h"

#include <QSet>

#include <algorithm>

namespace AccountingExporter {

QString expensesFolder()
{
    return ArchiveFileNames::safeFileName(LocalizedStrings::text(QStringLiteral("export.folder.expenses")), 40);
}

QString dayText(const Date& day)
{
    return day.localDay().toString(Qt::ISODate);
}

QString originalExtension(const OriginalFileInfo& original)
{
    if (original.contentType)
        if (const std::optional<FileType> type = FileTypes::find(*original.contentType); type && !type->preferredExtension.isEmpty())
            return type->preferredExtension.toLower();
    const QString fileName = original.fileName.value_or(QString());
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    const QString extension = dot > slash && dot >= 0 ? fileName.mid(dot + 1) : QString();
    const QString safe = ArchiveFileNames::safeFileName(extension, 8).toLower();
    return safe.isEmpty() ? QStringLiteral("bin") : safe;
}

QString originalPath(const ExpenseNaming& expense, const OriginalFileInfo& original)
{
    QStringList components;
    if (expense.invoiceDate)
        components.append(dayText(*expense.invoiceDate));
    if (expense.internalNumber)
        components.append(ArchiveFileNames::safeFileName(*expense.internalNumber, 30));
    components.append(ArchiveFileNames::safeFileName(expense.sellerDisplayName, 40));
    if (original.sha256)
        components.append(original.sha256->left(8));
    else if (original.documentUUID)
        components.append(original.documentUUID->toString(QUuid::WithoutBraces).toLower().left(8));
    components.removeAll(QString());
    return expensesFolder() + QLatin1Char('/') + components.join(QLatin1Char('_')) + QLatin1Char('.')
        + originalExtension(original);
}

QHash<ObjectID, QString> originalPaths(const QList<ExpenseNaming>& expenses, const QHash<ObjectID, OriginalFileInfo>& originals)
{
    const auto idText = [](const ExpenseNaming& expense) { return expense.id.toString(QUuid::WithoutBraces).toUpper(); };
    QList<const ExpenseNaming*> ordered;
    ordered.reserve(expenses.size());
    for (const ExpenseNaming& expense : expenses)
        ordered.append(&expense);
    std::stable_sort(ordered.begin(), ordered.end(), [&](const ExpenseNaming* a, const ExpenseNaming* b) {
        const double dayA = a->invoiceDate ? a->invoiceDate->secondsSinceReference() : -1e300;
        const double dayB = b->invoiceDate ? b->invoiceDate->secondsSinceReference() : -1e300;
        if (dayA != dayB)
            return dayA < dayB;
        return idText(*a) < idText(*b);
    });
    QSet<QString> used;
    QHash<ObjectID, QString> paths;
    for (const ExpenseNaming* expense : ordered) {
        const auto original = originals.constFind(expense->expenseID);
        if (original == originals.cend())
            continue;
        const QString plain = originalPath(*expense, *original);
        // The number goes before the extension of the last path component.
        const qsizetype slash = plain.lastIndexOf(QLatin1Char('/'));
        const qsizetype dot = plain.lastIndexOf(QLatin1Char('.'));
        const qsizetype cut = dot > slash ? dot : plain.size();
        QString path = plain;
        for (int n = 2; used.contains(path.toLower()); ++n)
            path = plain.left(cut) + QLatin1Char('-') + QString::number(n) + plain.mid(cut);
        used.insert(path.toLower());
        paths.insert(expense->expenseID, path);
    }
    return paths;
}

} // namespace AccountingExporter
