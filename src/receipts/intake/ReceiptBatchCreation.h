// Creating expenses from confirmed received files. The pass turns each file into a stored expense with
// its bytes as the original document, filed under the company an e-invoice is addressed to (else the
// window's company) and filled from what was read from it: an e-invoice draft or a recognition draft
// through the expense form, as the editor takes it. The pass works in an object context of its own on the window's store, so
// that it saves nothing but its own objects, and saves in chunks: after a number of new expenses or of
// file bytes, and after the last file. A saved chunk's documents are turned back into faults so that
// their bytes leave memory; a chunk whose save fails is removed again and its files are reported, and
// the pass goes on.
#pragma once

#include "receipts/PendingOriginal.h"
#include "receipts/ReceiptLoadError.h"
#include "receipts/ReceiptRecognitionDraft.h"

#include "store/ObjectID.h"
#include "store/Result.h"

#include <QList>

#include <functional>
#include <optional>

class CompanyProfile;
class ObjectContext;

struct ReceiptBatchSettings
{
    // The window's context: the batch saves into its store, never through it, and follows its rules
    // (the change history); the new expenses reach it by the store's usual merge.
    ObjectContext* context = nullptr;
    // The window's company; none stands for the main company.
    const CompanyProfile* company = nullptr;
    // All company profiles that are not archived.
    QList<CompanyProfile*> companies;
    // A chunk is saved once it holds this many file bytes or this many new expenses.
    qint64 maxPendingBytes = 52428800;
    qint64 maxPendingCount = 10;
    // How a chunk is saved; the batch context's own save when not set.
    std::function<Status(ObjectContext&)> save;
};

struct ReceiptBatchOutcome
{
    // The permanent IDs of the saved expenses, in file order.
    QList<ObjectID> expenseIDs;
    // One per file that did not become a stored expense, in the order the failures arose.
    QList<ReceiptLoadFailure> failures;
    // Files whose recognition draft was applied.
    qint64 recognizedCount = 0;
    // E-invoices filed under another company than the window's.
    qint64 otherCompanyCount = 0;
    // The names of the files recognition read no text from: stored with their original alone, named apart.
    QStringList unreadFiles {};
    // Beside each saved expense, the recognition draft its file was read into at intake (none for an
    // e-invoice or a file not recognised), so that its review shows what was read without reading again.
    QList<std::optional<ReceiptRecognitionDraft>> recognitions {};
    // The names of the recognised files whose total was not read: stored without an amount, named apart.
    QStringList withoutTotalFiles {};
};

namespace ReceiptBatchCreation {

// `progress` is called with the number of files handled so far (1 after the first, n after the last).
using Progress = std::function<void(qint64 handled)>;
using Completion = std::function<void(ReceiptBatchOutcome)>;

// Starts the pass on the interface thread and returns at once; it lets the event loop run after every
// file and hands the outcome to `done` once (at once for an empty list). Checks no duplicates and shows
// nothing. When the window's context goes away during the pass, it stops without calling `done`.
void createExpenses(const QList<PendingOriginal>& files, const ReceiptBatchSettings& settings, Progress progress,
    Completion done);

} // namespace ReceiptBatchCreation
