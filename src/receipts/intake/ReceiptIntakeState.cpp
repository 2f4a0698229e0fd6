// One window's receipt intake: presentations, delivery watch and batch path.
#include "receipts/intake/ReceiptIntakeState.h"

#include "model/Expense.h"
#include "store/ObjectContext.h"

#include <QTimer>

// Carries received files from the inbox to a stored result through a set of optional
// presentations, and the presentations, the pause and the inbox together decide when the next
// delivery may be taken. Control runs in a loop: a change of state calls changed(), which restarts
// the watch if its value differs; the watch takes a delivery, and take() turns it into a failure
// report, a capture or a batch. The answers of the presentations clear one optional and either end
// the intake or lead on to the next step. Steps that run later go through schedule(), which drops
// them once the object is gone.
ReceiptIntakeState::ReceiptIntakeState(ReceiptInbox& inbox, Services services, Scheduler scheduler, QObject* parent)
    : QObject(parent)
    , m_inbox(inbox)
    , m_services(std::move(services))
    , m_scheduler(std::move(scheduler))
{
    // The watch hears of deliveries and of the active receiver, because both can change whether
    // one waits for this window. The badge also depends on the active receiver, so that signal is
    // connected twice.
    connect(&m_inbox, &ReceiptInbox::deliveriesChanged, this, &ReceiptIntakeState::updateWatch);
    connect(&m_inbox, &ReceiptInbox::activeReceiverChanged, this, &ReceiptIntakeState::updateWatch);
    connect(&m_inbox, &ReceiptInbox::activeReceiverChanged, this, &ReceiptIntakeState::progressTextChanged);
    connect(&m_inbox, &ReceiptInbox::loadingCountChanged, this, &ReceiptIntakeState::progressTextChanged);
    connect(&m_inbox, &ReceiptInbox::readingProgressChanged, this, &ReceiptIntakeState::progressTextChanged);
    // m_watch is still empty here, so this call always starts a first run, even if a delivery was
    // waiting before the window existed.
    updateWatch();
}

// Clearing the flag comes first: scheduled actions and batch callbacks hold copies of the shared
// pointer and test it after this object is gone.
ReceiptIntakeState::~ReceiptIntakeState()
{
    *m_alive = false;
    if (m_registered)
        m_inbox.unregisterReceiver(m_receiverID);
}

// The flag is tested before the action touches `this`. A scheduler passed in knows nothing of this
// object's lifetime, whereas the timer also has `this` as its context and is dropped with it.
void ReceiptIntakeState::schedule(std::chrono::milliseconds delay, std::function<void()> action)
{
    auto guarded = [alive = m_alive, action = std::move(action)] {
        if (*alive)
            action();
    };
    if (m_scheduler)
        m_scheduler(delay, std::move(guarded));
    else
        QTimer::singleShot(delay, this, std::move(guarded));
}

// ---- Inputs --------------------------------------------------------------------------------------------

void ReceiptIntakeState::setBlocked(bool blocked)
{
    if (m_blocked == blocked)
        return;
    m_blocked = blocked;
    updateWatch();
}

void ReceiptIntakeState::setLocked(bool locked)
{
    if (m_locked == locked)
        return;
    m_locked = locked;
    updateWatch();
}

// Registration has to come before activeChanged(), which ignores an unregistered window. Showing
// the window again while it is registered does not register it twice.
void ReceiptIntakeState::windowAppeared(bool isActive)
{
    if (!m_registered) {
        m_registered = true;
        m_inbox.registerReceiver(m_receiverID);
    }
    activeChanged(isActive);
    updateWatch();
}

void ReceiptIntakeState::windowDisappeared()
{
    if (!m_registered)
        return;
    m_registered = false;
    m_inbox.unregisterReceiver(m_receiverID);
}

// Only gaining activity is passed on to the inbox; losing it changes nothing here.
void ReceiptIntakeState::activeChanged(bool isActive)
{
    if (isActive && m_registered)
        m_inbox.activate(m_receiverID);
}

bool ReceiptIntakeState::receive(const QStringList& paths, ReceiptOrigin origin)
{
    if (!acceptsFiles())
        return false;
    m_inbox.receivePaths(paths, origin, m_receiverID);
    // True means that the paths were handed over, not that the files could be loaded; failures
    // come back with a delivery.
    return true;
}

bool ReceiptIntakeState::receive(ReceiptInbox::Loading loading, ReceiptOrigin origin)
{
    if (!acceptsFiles())
        return false;
    m_inbox.receive(std::move(loading), origin, m_receiverID);
    return true;
}

// ---- State ---------------------------------------------------------------------------------------------

bool ReceiptIntakeState::isBusy() const
{
    return m_failureReport || m_captureFile || m_batchConfirmation || m_importProgress || m_batchResult
        || m_reviewRequest || m_transitioning;
}

std::optional<QString> ReceiptIntakeState::progressText() const
{
    // The window's own import hides the inbox's reading, even when both are under way.
    if (m_importProgress)
        return ReceiptIntakeTexts::importing(*m_importProgress);
    if (m_inbox.loadingCount() >= 1 && m_inbox.activeReceiver() == m_receiverID) {
        const ReadingProgress reading = m_inbox.readingProgress();
        return ReceiptIntakeTexts::reading(reading.done, reading.total);
    }
    return std::nullopt;
}

ReceiptIntakeState::DeliveryWatch ReceiptIntakeState::deliveryWatch() const
{
    return { m_inbox.hasDelivery(m_receiverID), isBusy(), m_locked, m_blocked };
}

// The watch is updated last, from the state the listeners have just seen. Call this after the
// optionals have reached their new values, since a moment without any would count as free.
void ReceiptIntakeState::changed()
{
    Q_EMIT presentationChanged();
    Q_EMIT progressTextChanged();
    updateWatch();
}

// ---- Delivery watch ------------------------------------------------------------------------------------

void ReceiptIntakeState::updateWatch()
{
    const DeliveryWatch watch = deliveryWatch();
    if (m_watch == watch)
        return;
    // The new value is stored and the generation raised before the run is scheduled, so an older
    // run or retry finds a different number and ends. Even a change to blocked or locked does
    // this, which stops a pending retry.
    m_watch = watch;
    const int generation = ++m_watchGeneration;
    schedule(std::chrono::milliseconds(0), [this, generation] { watchStep(generation); });
}

void ReceiptIntakeState::watchStep(int generation)
{
    // A newer run replaced this one.
    if (generation != m_watchGeneration)
        return;
    // No retry is needed here: each of these conditions is part of the watch value, so its change
    // starts a new run.
    if (!m_inbox.hasDelivery(m_receiverID) || m_blocked || m_locked || isBusy())
        return;
    const auto retry = [this, generation] { schedule(sheetRetry, [this, generation] { watchStep(generation); }); };
    // An open sheet is not part of the watch value and nothing signals its closing, so it has to
    // be polled. The retry keeps its generation and ends if the value changes meanwhile.
    if (m_services.windowShowsSheet && m_services.windowShowsSheet()) {
        retry();
        return;
    }
    std::optional<ReceiptDelivery> delivery = m_inbox.takeDelivery(m_receiverID);
    if (!delivery) {
        retry();
        return;
    }
    // Files from outside the window bring it forward; the window's own drop leaves it where it is.
    if (!delivery->preferredReceiver && m_services.bringForward)
        m_services.bringForward();
    take(*delivery);
}

// ---- Steps ---------------------------------------------------------------------------------------------

void ReceiptIntakeState::take(const ReceiptDelivery& delivery)
{
    // Rejection is decided before failures, and such a report carries the count alone.
    if (delivery.rejectedCount >= 1) {
        ReceiptFailureReport report;
        report.rejectedCount = delivery.rejectedCount;
        m_failureReport = std::move(report);
        changed();
        return;
    }
    if (!delivery.failures.isEmpty()) {
        ReceiptFailureReport report;
        report.failures = delivery.failures;
        // The files that did load wait in the report and go on when it is closed.
        report.remainingFiles = delivery.files;
        m_failureReport = std::move(report);
        changed();
        return;
    }
    continueWith(delivery.files);
}

void ReceiptIntakeState::continueWith(const QList<PendingOriginal>& files)
{
    if (files.isEmpty())
        return;
    if (files.size() == 1) {
        m_captureFile = files.first();
        changed();
        return;
    }
    startBatch(files);
}

void ReceiptIntakeState::presentAfterTransition(std::function<void()> action)
{
    // The pause itself counts as busy, so no delivery is taken between two presentations.
    m_transitioning = true;
    changed();
    schedule(transitionPause, [this, action = std::move(action)] {
        // The pause ends just before the action sets the next presentation, and changed() follows
        // both, so listeners do not see a free window in between.
        m_transitioning = false;
        action();
        changed();
    });
}

void ReceiptIntakeState::startBatch(const QList<PendingOriginal>& files)
{
    // Repeats within the selection are dropped before the store is asked. Of 5 files with one
    // picked twice, 4 go on and `repeated` is 1.
    const QList<PendingOriginal> distinct = ReceiptInbox::distinctFiles(files);
    const qint64 repeated = files.size() - distinct.size();
    QSet<QString> digests;
    for (const PendingOriginal& file : distinct)
        digests.insert(file.sha256);
    const QSet<QString> stored = m_services.storedDigests ? m_services.storedDigests(digests) : QSet<QString>();
    // Without stored duplicates there is nothing to ask, so the import starts at once.
    if (stored.isEmpty()) {
        importBatch(distinct, repeated);
        return;
    }
    ReceiptBatchConfirmation confirmation;
    confirmation.files = distinct;
    confirmation.storedHashes = stored;
    confirmation.repeatedInSelection = repeated;
    m_batchConfirmation = std::move(confirmation);
    changed();
}

void ReceiptIntakeState::importBatch(const QList<PendingOriginal>& files, qint64 skipped)
{
    // With nothing left to import, the result still appears and tells how many files were skipped,
    // after the pause because a confirmation may just have closed.
    if (files.isEmpty()) {
        presentAfterTransition([this, skipped] {
            ReceiptBatchResult result;
            result.skipped = skipped;
            m_batchResult = std::move(result);
        });
        return;
    }
    // Set before the creation starts, because `done` may be called at once and progress is ignored
    // without it.
    m_importProgress = ReceiptImportProgress { 0, qint64(files.size()) };
    changed();
    const std::shared_ptr<bool> alive = m_alive;
    const auto progress = [this, alive](qint64 done) {
        if (!*alive || !m_importProgress)
            return;
        m_importProgress->done = done;
        // The signals are sent directly because a higher count leaves the watch value as it was.
        Q_EMIT presentationChanged();
        Q_EMIT progressTextChanged();
    };
    const auto done = [this, alive, skipped](BatchOutcome outcome) {
        if (!*alive)
            return;
        ReceiptBatchResult result;
        result.skipped = skipped;
        result.failures = outcome.failures;
        result.recognizedCount = outcome.recognizedCount;
        result.otherCompanyCount = outcome.otherCompanyCount;
        result.unreadFiles = outcome.unreadFiles;
        result.withoutTotalFiles = outcome.withoutTotalFiles;
        result.created = outcome.expenseIDs;
        result.recognitions = outcome.recognitions;
        for (const ObjectID& id : std::as_const(outcome.expenseIDs)) {
            const Expense* expense = nullptr;
            if (m_services.context) {
                const Result<ManagedObject*> loaded = m_services.context->existingObject(id);
                // An expense that cannot be loaded has an empty kind: it is left out of the
                // e-invoice count but stays among the created ones.
                expense = loaded.ok() ? ManagedObject::as<Expense>(loaded.value()) : nullptr;
            }
            const QString kind = expense ? expense->sourceKindRaw() : QString();
            if (kind == QLatin1String("eInvoiceXML") || kind == QLatin1String("eInvoicePDF"))
                ++result.eInvoiceCount;
        }
        // Copied before `result` is moved away, for the numbering below.
        const QList<ObjectID> created = result.created;
        // Progress gives way to the result before changed() runs, so the window stays busy
        // throughout.
        m_importProgress.reset();
        m_batchResult = std::move(result);
        changed();
        // The numbers are claimed after the result shows; the result does not wait for them.
        if (!created.isEmpty() && m_services.assignNumbers) {
            schedule(std::chrono::milliseconds(0), [this, created] { m_services.assignNumbers(created); });
        }
    };
    if (m_services.createExpenses) {
        m_services.createExpenses(files, progress, done);
    } else {
        // Without a creation service every file is reported as not saved, through the same `done`,
        // so that the import ends with a result.
        BatchOutcome nothing;
        for (const PendingOriginal& file : files)
            nothing.failures.append(ReceiptLoadFailure::make(file.fileName, ReceiptLoadError::notSaved(QString())));
        done(nothing);
    }
}

void ReceiptIntakeState::requestReview(
    const QList<ObjectID>& expenses, const QList<std::optional<ReceiptRecognitionDraft>>& recognitions)
{
    presentAfterTransition([this, expenses, recognitions] {
        ExpenseReviewRequest request;
        request.expenseIDs = expenses;
        request.recognitions = recognitions;
        m_reviewRequest = std::move(request);
    });
}

// ---- Answers -------------------------------------------------------------------------------------------

void ReceiptIntakeState::closeFailureReport()
{
    if (!m_failureReport)
        return;
    // A copy, because the reset destroys the report that holds the list.
    const QList<PendingOriginal> remaining = m_failureReport->remainingFiles;
    m_failureReport.reset();
    if (remaining.isEmpty()) {
        changed();
        return;
    }
    presentAfterTransition([this, remaining] { continueWith(remaining); });
}

void ReceiptIntakeState::closeCapture()
{
    if (!m_captureFile)
        return;
    m_captureFile.reset();
    changed();
}

void ReceiptIntakeState::importOnlyNew()
{
    if (!m_batchConfirmation)
        return;
    // The confirmation is cleared without a signal of its own; importBatch() calls changed() on
    // both of its paths.
    const ReceiptBatchConfirmation confirmation = *std::exchange(m_batchConfirmation, std::nullopt);
    const QList<PendingOriginal> fresh = confirmation.newFiles();
    // Skipped are the repeats plus the stored files. With 5 distinct files, 1 repeat and 3 new
    // files, that is 5 + 1 - 3 = 3.
    importBatch(fresh, confirmation.files.size() + confirmation.repeatedInSelection - fresh.size());
}

void ReceiptIntakeState::importAll()
{
    if (!m_batchConfirmation)
        return;
    const ReceiptBatchConfirmation confirmation = *std::exchange(m_batchConfirmation, std::nullopt);
    // Stored duplicates are imported again here, so only the repeats count as skipped.
    importBatch(confirmation.files, confirmation.repeatedInSelection);
}

void ReceiptIntakeState::cancelConfirmation()
{
    if (!m_batchConfirmation)
        return;
    m_batchConfirmation.reset();
    changed();
}

void ReceiptIntakeState::reviewNow()
{
    if (!m_batchResult)
        return;
    const ReceiptBatchResult result = *std::exchange(m_batchResult, std::nullopt);
    // With no expense created there is nothing to review, and the intake ends as in closeResult().
    if (result.created.isEmpty()) {
        changed();
        return;
    }
    requestReview(result.created, result.recognitions);
}

void ReceiptIntakeState::closeResult()
{
    if (!m_batchResult)
        return;
    m_batchResult.reset();
    changed();
}

void ReceiptIntakeState::closeReview()
{
    if (!m_reviewRequest)
        return;
    m_reviewRequest.reset();
    changed();
}
