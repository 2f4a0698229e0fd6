// The expenses' original receipt files as the accountant's archive and the backup name them: which
// original stands for an expense, and its ASCII path inside the expenses folder, unique without
// regard to case.
#pragma once

#include "store/Date.h"
#include "store/ObjectID.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace AccountingExporter {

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

// The folder of the originals inside an archive ("Ausgaben"), ASCII, at most 40 characters.
QString expensesFolder();
// The day as "yyyy-MM-dd" in the local time zone.
QString dayText(const Date& day);
// The original's extension: its type's preferred one, else that of its file name, else "bin".
QString originalExtension(const OriginalFileInfo& original);
// The folder, "/", then day, internal number, seller and a short id joined by "_", and the extension.
QString originalPath(const ExpenseNaming& expense, const OriginalFileInfo& original);
// Each expense with an original mapped to its path: expenses by day, then by id text; a path taken
// already (in any case) gets "-2", "-3", … before its extension.
QHash<ObjectID, QString> originalPaths(const QList<ExpenseNaming>& expenses, const QHash<ObjectID, OriginalFileInfo>& originals);

} // namespace AccountingExporter
