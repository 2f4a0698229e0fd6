// The expenses' original receipt files as the accountant's archive and the backup name them: which
// original stands for an expense, and its ASCII path inside the expenses folder, unique without
// regard to case. The accountant export reads them from objects, the backup from the store's rows;
// both name them here, so the backup's readable copies lie where the accountant's archive puts them.
#pragma once

#include "store/Date.h"
#include "store/ObjectID.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QTimeZone>
#include <QUuid>

#include <optional>

// One expense's original file, without its bytes.
struct OriginalFileInfo
{
    ObjectID documentID;
    ObjectID expenseID;
    std::optional<QUuid> documentUUID;
    std::optional<QString> fileName;
    // A uniform type identifier ("com.adobe.pdf").
    std::optional<QString> contentType;
    std::optional<QString> sha256;
    qint64 byteSize = 0;
    std::optional<Date> importedAt;
};

namespace AccountingExporter {

// What naming an original takes of its expense.
struct ExpenseNaming
{
    ObjectID expenseID;
    std::optional<Date> invoiceDate;
    QUuid id;
    std::optional<QString> internalNumber;
    // The seller as the expense screens show it.
    QString sellerDisplayName;
};

// Adds an expense's original to the map unless the map holds one for that expense imported no later
// (an original without a moment counts as the earliest): an expense with several originals keeps the
// one imported first, and of originals imported at the same moment the one added first.
void keepFirstImported(QHash<ObjectID, OriginalFileInfo>& originals, const OriginalFileInfo& original);

// The folder of the originals inside an archive ("Ausgaben"), ASCII, at most 40 characters.
QString expensesFolder();
// The day as "yyyy-MM-dd" in the zone.
QString dayText(const Date& day, const QTimeZone& zone);
// The original's extension in lower case: its type's preferred one, else that of its file name
// (made safe, at most 8 characters), else "bin".
QString originalExtension(const OriginalFileInfo& original);
// The folder, "/", then day, internal number, seller and a short id joined by "_", and the extension.
// Every component passes the safe file-name rule, the stored digest too: a restored backup may have
// filled it with anything.
QString originalPath(const ExpenseNaming& expense, const OriginalFileInfo& original, const QTimeZone& zone);
// Each expense with an original mapped to its path: expenses by day, then by id text; a path taken
// already (in any case) gets "-2", "-3", … before its extension.
QHash<ObjectID, QString> originalPaths(
    const QList<ExpenseNaming>& expenses, const QHash<ObjectID, OriginalFileInfo>& originals, const QTimeZone& zone);

} // namespace AccountingExporter
