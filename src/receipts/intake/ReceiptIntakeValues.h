// What a window's receipt intake shows, as values: the failure report of a delivery, the progress of
// a running import, the confirmation asked before files already stored are imported again, the
// result of a batch import and the request to review the new expenses. Each carries its own texts.
#pragma once

#include "receipts/PendingOriginal.h"
#include "receipts/ReceiptLoadError.h"

#include "store/ObjectID.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>

// Files of a delivery that could not be taken: either a batch refused for its size (a count and no
// lists) or the files that failed to load, with the loaded files of the same delivery that follow.
struct ReceiptFailureReport
{
    // At most this many failures are named one per line.
    static constexpr int namedFailures = 6;

    QUuid id = QUuid::createUuid();
    QList<ReceiptLoadFailure> failures;
    qint64 rejectedCount = 0;
    QList<PendingOriginal> remainingFiles;

    // "Zu viele Dateien", "Datei nicht übernommen", or the counted title.
    QString title() const;
    // The refusal with the count and the limit, or one line per failure and the count of the rest.
    QString message() const;
};

struct ReceiptImportProgress
{
    qint64 done = 0;
    qint64 total = 0;
    bool operator==(const ReceiptImportProgress&) const = default;
};

// Asked before a batch whose files are in part already stored as some expense's original.
struct ReceiptBatchConfirmation
{
    QUuid id = QUuid::createUuid();
    // The distinct files of the delivery, in delivery order.
    QList<PendingOriginal> files;
    // The digests of those files that are already stored; never empty.
    QSet<QString> storedHashes;
    // Files left out because an earlier file of the same delivery has the same digest.
    qint64 repeatedInSelection = 0;

    // The files whose digest is not stored, in their order.
    QList<PendingOriginal> newFiles() const;
    QString title() const;
    static QString message();
    // The text of the button that imports only the new files; empty when there are none.
    QString onlyNewTitle() const;
};

struct ReceiptBatchResult
{
    // At most this many failed files are named.
    static constexpr int namedFailures = 4;

    QUuid id = QUuid::createUuid();
    // The new expenses, in creation order.
    QList<ObjectID> created;
    qint64 skipped = 0;
    QList<ReceiptLoadFailure> failures;
    qint64 eInvoiceCount = 0;
    qint64 recognizedCount = 0;
    qint64 otherCompanyCount = 0;
    // The files of the new expenses whose photo no text was read from.
    QStringList unreadFiles;
    // The files of the recognised new expenses whose total was not read: stored without an amount.
    QStringList withoutTotalFiles;
    // Beside `created`, what was read from each file at intake, for its review.
    QList<std::optional<ReceiptRecognitionDraft>> recognitions;

    QString title() const;
    // The parts that apply, joined by one blank; empty when none does.
    QString message() const;
};

// A request to step through expenses in the editor; a new identity starts a new review.
struct ExpenseReviewRequest
{
    QUuid id = QUuid::createUuid();
    QList<ObjectID> expenseIDs;
    // Beside `expenseIDs` where known: what was read from each expense's original at intake, which its
    // editor shows instead of reading the file again.
    QList<std::optional<ReceiptRecognitionDraft>> recognitions {};
};

namespace ReceiptIntakeTexts {

// The badge text of a running import: "done of total".
QString importing(const ReceiptImportProgress& progress);
// The badge text while the inbox reads files for the active window.
QString reading(qint64 done, qint64 total);

} // namespace ReceiptIntakeTexts
