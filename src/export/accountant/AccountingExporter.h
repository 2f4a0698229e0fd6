// What goes to the tax adviser for a period: the journal alone as a CSV file, or one ZIP archive
// with the journal first and the expenses' original receipts after it; with the figures the export
// screen shows before the run and the names it announces.
#pragma once

#include "backup/AccountingOriginals.h"
#include "export/accountant/JournalRow.h"

#include "reports/AccountingScope.h"
#include "store/Result.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QTimeZone>
#include <QUuid>

#include <functional>
#include <optional>

class Expense;
class Invoice;

struct AccountingExportRequest
{
    enum class Format : quint8 { journal, archive };

    Date start;
    Date end;
    ReportDateBasis basis;
    bool includesIncome = true;
    bool includesExpenses = true;
    Format format = Format::archive;
    // "EUR" or "CHF".
    QString currencyCode = QStringLiteral("EUR");
    CompanyCountry country;
    Date now;
};

struct AccountingExportPreview
{
    int invoiceCount = 0;
    int expenseCount = 0;
    int originalCount = 0;
    qint64 originalBytes = 0;
    int toReviewCount = 0;
    int unconvertedCount = 0;
    int alreadyLockedCount = 0;
    int lockableCount = 0;

    bool operator==(const AccountingExportPreview&) const = default;
};

struct AccountingExportResult
{
    QString filePath;
    // The caller's folder that holds the file; the caller removes it after the hand-off.
    QString folderPath;
    bool isArchive = false;
    int invoiceCount = 0;
    // The exported expenses, in selection order.
    QList<Expense*> expenses;
    int originalCount = 0;
    // Archive paths of originals that could not be read, in archive order.
    QStringList missingOriginals;
};

namespace AccountingExporter {

// The error of an export with nothing in it.
Error nothingToExport();

// The invoices and expenses of the candidates that count in the scope, in candidate order.
QList<Invoice*> selectedInvoices(const QList<Invoice*>& candidates, const AccountingScope& scope);
QList<Expense*> selectedExpenses(const QList<Expense*>& candidates, const AccountingScope& scope);

AccountingExportPreview preview(const QList<Invoice*>& invoices, const QList<Expense*>& expenses,
    const AccountingScope& scope, bool includesIncome, bool includesExpenses, const QString& currencyCode);

// The original imported first of each saved expense that has one, by the expense's object ID.
QHash<ObjectID, OriginalFileInfo> originalFiles(const QList<Expense*>& expenses);
// "Ausgaben/2025-03-04_ER-17_Mueller-Soehne-GmbH_3fa9c2d1.pdf" by the expense's object ID, named as
// the backup names its copies (backup/AccountingOriginals).
QHash<ObjectID, QString> originalPaths(
    const QList<Expense*>& expenses, const QHash<ObjectID, OriginalFileInfo>& originals, const QTimeZone& zone);
// Whether an original is text that pays to compress: its type conforms to text (XML among it).
bool compresses(const OriginalFileInfo& original);

// "Export-Steuerberater_2025-01-01_2025-03-31": the safe base, the first and the last day.
QString fileName(const QString& base, const Date& start, const Date& end, const QTimeZone& zone);

// Writes the export into `folder`, an existing temporary folder of the caller's (a live export
// folder of TemporaryFolders::makeExportFolder, so the clean-up leaves it alone while the run
// works). Progress gets a fraction after each original (1.0 once for the journal); `cancelled` is
// asked before each original. On any failure the file written is removed again.
Result<AccountingExportResult> run(const AccountingExportRequest& request, const QList<Invoice*>& invoices,
    const QList<Expense*>& expenses, const QString& folder, const std::function<void(double)>& progress = {},
    const std::function<bool()>& cancelled = {});

} // namespace AccountingExporter
