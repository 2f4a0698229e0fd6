/*
 * Turns a list of received files into stored expenses, one file per turn of the event loop. Each
 * file becomes an expense with its original document in a context separate from the window's; what
 * an e-invoice or the recognition read is written through the expense form's model. Finished
 * expenses collect in a chunk that is saved when it reaches a count or byte limit or the last file
 * is done. A file that fails is taken out again and listed in the outcome while the rest go on.
 * The outcome reaches the completion callback once, after the last file.
 */
#include "receipts/intake/ReceiptBatchCreation.h"

#include "receipts/ReceiptRecognition.h"

#include "expenses/ExpenseFormModel.h"

#include "model/AdditionalCompany.h"
#include "model/Expense.h"
#include "model/ExpenseChangeRecorder.h"
#include "model/ExpenseDocument.h"
#include "store/ObjectContext.h"
#include "store/SaveFailure.h"

#include <QPointer>
#include <QTimer>

#include <memory>

namespace {

// The label of the save-failure log line.
QString batchLabel()
{
    return QStringLiteral("Mehrfach-Import");
}

// The scope the company's expenses are filed under; none stands for the main company.
CompanyScope scopeOf(const CompanyProfile* company)
{
    if (const auto* additional = ManagedObject::as<AdditionalCompany>(company))
        return CompanyScope::additional(additional->id());
    return CompanyScope::main();
}

// One run over the files. Between files only the queued timer call holds a reference to the pass,
// so it lives exactly as long as there is a next step. The timer is tied to the window's context
// and does not fire once that is destroyed.
class BatchPass : public std::enable_shared_from_this<BatchPass>
{
public:
    BatchPass(QList<PendingOriginal> files, ReceiptBatchSettings settings, ReceiptBatchCreation::Progress progress,
        ReceiptBatchCreation::Completion done)
        : m_files(std::move(files))
        , m_settings(std::move(settings))
        , m_window(m_settings.context)
        , m_progress(std::move(progress))
        , m_done(std::move(done))
    {
        ObjectContext& window = *m_settings.context;
        // A context of its own on the same store keeps unfinished expenses out of the window's
        // context, and saving a chunk does not save the user's open edits there.
        m_context = std::make_unique<ObjectContext>(window.store(), ObjectContext::Concurrency::MainQueue);
        m_context->setName(window.name());
        m_context->setTransactionAuthor(window.transactionAuthor());
        // The new context does not take over the recorder by itself; it gets one only where the
        // window's context has one.
        if (ExpenseChangeRecorder::isInstalled(window))
            ExpenseChangeRecorder::install(*m_context);
    }

    void handleNext()
    {
        // With the window's context gone the pass ends without calling the completion. Chunks
        // already saved stay in the store; an unsaved one goes with the pass.
        if (!m_window)
            return;
        // Relies on a non-empty list, which createExpenses() ensures.
        const qint64 index = m_next++;
        const bool isLast = m_next == m_files.size();
        handle(m_files.at(index));
        // The limits are tested after the file was added, so a chunk can exceed the byte limit by
        // part of its last file. With a count limit of 3 and 7 good files, saves follow files 3, 6
        // and 7. The last file triggers the save even when it failed itself, or the entries before
        // it would be lost.
        if (!m_chunk.isEmpty()
            && (m_chunk.size() >= m_settings.maxPendingCount || m_chunkBytes >= m_settings.maxPendingBytes || isLast))
            saveChunk();
        // Counts files handled, failed ones included, so it always reaches the total.
        if (m_progress)
            m_progress(index + 1);
        if (isLast) {
            if (m_done)
                m_done(std::move(m_outcome));
            return;
        }
        // Lets the windows redraw and handle events between files.
        QTimer::singleShot(0, m_window.data(), [self = shared_from_this()] { self->handleNext(); });
    }

private:
    // The pointers belong to m_context and are valid only until the chunk is saved or removed.
    struct ChunkEntry
    {
        Expense* expense = nullptr;
        ExpenseDocument* document = nullptr;
        QString fileName;
        std::optional<ReceiptRecognitionDraft> recognition;
    };

    void fail(const QString& fileName, ReceiptLoadError error)
    {
        m_outcome.failures.append(ReceiptLoadFailure::make(fileName, std::move(error)));
    }

    void handle(const PendingOriginal& file)
    {
        const Result<QByteArray> data = file.readData();
        if (!data) {
            fail(file.fileName, ReceiptLoadError::Kind::unreadable);
            return;
        }
        const QByteArray& bytes = data.value();
        if (ExpenseDocument::sizeRefusal(bytes.size())) {
            fail(file.fileName, ReceiptLoadError::Kind::tooLarge);
            return;
        }

        const CompanyProfile* company = m_settings.company;
        // An e-invoice that names one of the user's companies as buyer is filed under that company
        // instead of the selected one.
        if (file.eInvoice) {
            if (const CompanyProfile* buyer = file.eInvoice->buyerCompany(m_settings.companies))
                company = buyer;
        }
        ObjectContext& context = *m_context;
        Expense* expense = Expense::create(ExpenseSourceKind(file.sourceKind).rawValue(), company, context);
        const Result<ExpenseDocument*> document =
            ExpenseDocument::storeOriginal(*expense, bytes, file.fileName, file.contentType);
        if (!document) {
            // The expense had to exist before the document could be attached to it. Left in the
            // context, it would be stored empty with the next chunk.
            context.deleteObject(expense);
            fail(file.fileName, ReceiptLoadError::Kind::unreadable);
            return;
        }

        const CompanyScope scope = CompanyScope::fromCompanyID(expense->companyID());
        // A photo nothing was read from still becomes an expense with its document; it only skips
        // the form below and is listed as unread. An e-invoice takes precedence over any
        // recognition.
        const bool nothingRead = !file.eInvoice && file.recognition && file.recognition->isNothingRead();
        if (nothingRead)
            m_outcome.unreadFiles.append(file.fileName);
        if (file.eInvoice || (file.recognition && !nothingRead)) {
            // The editor's own route from a draft to the expense's values: its company's defaults, the
            // values read over them, and every field written as saving writes it.
            ExpenseFormModel form;
            form.loadCompanyDefaults(company);
            if (file.eInvoice) {
                const EInvoiceExpenseDraft& draft = *file.eInvoice;
                form.applyEInvoice(draft, draft.findSupplier(scope, context),
                    company ? std::optional<QString>(company->country()) : std::nullopt);
            } else {
                const ReceiptRecognition::OwnIdentity own
                    = ReceiptRecognition::ownIdentity(company, m_settings.companies);
                form.applyRecognition(*file.recognition, file.recognition->findSupplier(scope, context, own), own);
            }
            // Both objects go, so that the chunk's save cannot store a half-filled expense.
            // Earlier files in the chunk are not affected.
            if (const Status written = form.writeFields(*expense); !written) {
                context.deleteObject(document.value());
                context.deleteObject(expense);
                fail(file.fileName, ReceiptLoadError::Kind::unreadable);
                return;
            }
            if (file.eInvoice && scopeOf(company) != scopeOf(m_settings.company))
                ++m_outcome.otherCompanyCount;
            if (!file.eInvoice) {
                ++m_outcome.recognizedCount;
                // Stored without an amount, the expense would show 0,00 €: the result says so.
                if (!file.recognition->gross && file.recognition->vatLines.isEmpty())
                    m_outcome.withoutTotalFiles.append(file.fileName);
            }
        }

        // Reached only when every step succeeded, so the chunk holds nothing but complete pairs.
        m_chunk.append({ expense, document.value(), file.fileName, file.recognition });
        m_chunkBytes += bytes.size();
    }

    void saveChunk()
    {
        ObjectContext& context = *m_context;
        const Status saved = m_settings.save ? m_settings.save(context) : context.saveIfChanged();
        if (saved) {
            for (const ChunkEntry& entry : std::as_const(m_chunk)) {
                // Both lists grow together, so the same index in each means the same expense; a
                // file without recognition adds an empty entry.
                m_outcome.expenseIDs.append(entry.expense->objectID());
                m_outcome.recognitions.append(entry.recognition);
            }
            // The saved bytes leave memory; the store holds them.
            for (const ChunkEntry& entry : std::as_const(m_chunk))
                context.refreshObject(entry.document, false);
        } else {
            logSaveFailure(saved.error(), batchLabel());
            const QString reason = SaveFailure::fromError(saved.error()).errorDescription();
            // A chunk is saved or lost as a whole: one failed save reports each of its files.
            // Deleting the objects keeps the next chunk's save from trying them again.
            for (const ChunkEntry& entry : std::as_const(m_chunk)) {
                context.deleteObject(entry.document);
                context.deleteObject(entry.expense);
                fail(entry.fileName, ReceiptLoadError::notSaved(reason));
            }
            context.processPendingChanges();
        }
        m_chunk.clear();
        m_chunkBytes = 0;
    }

    QList<PendingOriginal> m_files;
    // Must stay declared before m_window, whose initialiser reads the context from it.
    ReceiptBatchSettings m_settings;
    QPointer<ObjectContext> m_window;
    ReceiptBatchCreation::Progress m_progress;
    ReceiptBatchCreation::Completion m_done;
    std::unique_ptr<ObjectContext> m_context;
    qsizetype m_next = 0;
    QList<ChunkEntry> m_chunk;
    qint64 m_chunkBytes = 0;
    ReceiptBatchOutcome m_outcome;
};

} // namespace

void ReceiptBatchCreation::createExpenses(
    const QList<PendingOriginal>& files, const ReceiptBatchSettings& settings, Progress progress, Completion done)
{
    // No pass starts here: the completion is called before this function returns, and progress is
    // not reported.
    if (files.isEmpty() || !settings.context) {
        ReceiptBatchOutcome outcome;
        for (const PendingOriginal& file : files)
            outcome.failures.append(ReceiptLoadFailure::make(file.fileName, ReceiptLoadError::Kind::unreadable));
        if (done)
            done(std::move(outcome));
        return;
    }
    // handleNext() calls shared_from_this(), so the pass must be owned by a shared pointer. The
    // first file is handled before this function returns; with a single file, the completion also
    // runs before then.
    auto pass = std::make_shared<BatchPass>(files, settings, std::move(progress), std::move(done));
    pass->handleNext();
}
