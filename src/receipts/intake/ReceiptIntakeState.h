// One window's receipt intake without its widgets: the receiver the window registers with the inbox,
// what the window shows of the intake (one presentation at a time, with a pause between two), the
// watch that takes the inbox's deliveries for the window when it is free, and the batch path from
// several files to the result of their import.
//
// The delivery watch is a small state machine: whenever its value (a delivery waits, the intake is
// busy, the application is locked, the window is blocked) changes, a new run starts and the old one
// ends. A run ends at once unless a delivery waits and the window is free; while the window shows a
// sheet or modal dialog it looks again every 0.4 seconds; otherwise it takes the delivery. Time runs
// through the scheduler given, so tests drive it with a clock of their own.
//
// Everything runs on the interface thread.
#pragma once

#include "receipts/PendingOriginal.h"
#include "receipts/ReceiptInbox.h"
#include "receipts/intake/ReceiptBatchCreation.h"
#include "receipts/intake/ReceiptIntakeValues.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUuid>

#include <chrono>
#include <functional>
#include <optional>

class ObjectContext;

class ReceiptIntakeState : public QObject
{
    Q_OBJECT

public:
    // Runs the action on the interface thread after the delay.
    using Scheduler = std::function<void(std::chrono::milliseconds delay, std::function<void()> action)>;

    static constexpr std::chrono::milliseconds sheetRetry { 400 };
    static constexpr std::chrono::milliseconds transitionPause { 350 };

    // What the creation of expenses from a batch gave.
    using BatchOutcome = ReceiptBatchOutcome;

    // The window's ways into the store and onto the screen.
    struct Services
    {
        // The window's view context, in which the new expenses are looked at.
        ObjectContext* context = nullptr;
        // The digests among the given ones that some expense's stored original already has; a
        // failed lookup finds none.
        std::function<QSet<QString>(const QSet<QString>& digests)> storedDigests;
        // Creates the expenses of the files; reports the files handled so far through `progress`
        // and the outcome through `done`, both on the interface thread.
        std::function<void(const QList<PendingOriginal>& files, std::function<void(qint64 done)> progress,
            std::function<void(BatchOutcome)> done)>
            createExpenses;
        // Gives the new expenses their internal numbers, one after the other; nobody waits for it.
        std::function<void(const QList<ObjectID>& expenses)> assignNumbers;
        // Whether the window shows a sheet or modal dialog of any part of the application.
        std::function<bool()> windowShowsSheet;
        // Restores the window when minimised, raises it and makes it active.
        std::function<void()> bringForward;
    };

    // The delivery watch's identity: a new value starts a new run.
    struct DeliveryWatch
    {
        bool waiting = false;
        bool busy = false;
        bool locked = false;
        bool blocked = false;
        bool operator==(const DeliveryWatch&) const = default;
    };

    ReceiptIntakeState(ReceiptInbox& inbox, Services services, Scheduler scheduler = {}, QObject* parent = nullptr);
    ~ReceiptIntakeState() override;

    const QUuid& receiverID() const { return m_receiverID; }
    ReceiptInbox& inbox() const { return m_inbox; }

    // ---- Inputs of the window ----------------------------------------------------------------------
    bool isBlocked() const { return m_blocked; }
    void setBlocked(bool blocked);
    bool isLocked() const { return m_locked; }
    void setLocked(bool locked);
    // Registers the receiver (and activates it when the window is the active one).
    void windowAppeared(bool isActive);
    // Unregisters the receiver; deliveries for it go to another window.
    void windowDisappeared();
    // The window became active (or lost that).
    void activeChanged(bool isActive);

    // ---- Intake ------------------------------------------------------------------------------------
    // Whether the window takes files now: not while locked or blocked.
    bool acceptsFiles() const { return !m_locked && !m_blocked; }
    // Files of a drop on the window, by path: false (and nothing reaches the inbox) while locked or
    // blocked.
    bool receive(const QStringList& paths, ReceiptOrigin origin);
    // A load the window's source performs itself (dropped bytes, picked photos).
    bool receive(ReceiptInbox::Loading loading, ReceiptOrigin origin);

    // ---- What the window shows -----------------------------------------------------------------------
    const std::optional<ReceiptFailureReport>& failureReport() const { return m_failureReport; }
    const std::optional<PendingOriginal>& captureFile() const { return m_captureFile; }
    const std::optional<ReceiptBatchConfirmation>& batchConfirmation() const { return m_batchConfirmation; }
    const std::optional<ReceiptImportProgress>& importProgress() const { return m_importProgress; }
    const std::optional<ReceiptBatchResult>& batchResult() const { return m_batchResult; }
    const std::optional<ExpenseReviewRequest>& reviewRequest() const { return m_reviewRequest; }
    bool isTransitioning() const { return m_transitioning; }
    // Some presentation is shown, an import runs, or the pause between two presentations lasts.
    bool isBusy() const;
    // The badge at the foot of the window: the import of this window, else the inbox's reading while
    // this window is the active receiver; none otherwise.
    std::optional<QString> progressText() const;
    DeliveryWatch deliveryWatch() const;
    // Runs of the delivery watch started so far (tests).
    int watchRuns() const { return m_watchGeneration; }

    // ---- Steps -------------------------------------------------------------------------------------
    // Decides what a taken delivery shows.
    void take(const ReceiptDelivery& delivery);
    // None: nothing; one: the capture sheet; several: the batch path.
    void continueWith(const QList<PendingOriginal>& files);
    // Sets the pause, and after it clears the pause and runs the action.
    void presentAfterTransition(std::function<void()> action);
    void startBatch(const QList<PendingOriginal>& files);
    void importBatch(const QList<PendingOriginal>& files, qint64 skipped);
    // Starts a review of the given expenses after the pause, with what was read from each at intake
    // where it is known (beside the expenses, in their order).
    void requestReview(
        const QList<ObjectID>& expenses, const QList<std::optional<ReceiptRecognitionDraft>>& recognitions = {});

    // ---- Answers of the presentations ----------------------------------------------------------------
    // "OK" of the failure report: the remaining files follow after the pause.
    void closeFailureReport();
    void closeCapture();
    // The confirmation's three buttons.
    void importOnlyNew();
    void importAll();
    void cancelConfirmation();
    // The result's buttons: "Jetzt prüfen" opens the review after the pause; "OK", "Später" or closing
    // ends the intake.
    void reviewNow();
    void closeResult();
    void closeReview();

Q_SIGNALS:
    // Any presentation, the pause or the import progress changed.
    void presentationChanged();
    // The badge text may have changed.
    void progressTextChanged();

private:
    void changed();
    void updateWatch();
    void watchStep(int generation);
    void schedule(std::chrono::milliseconds delay, std::function<void()> action);

    ReceiptInbox& m_inbox;
    Services m_services;
    Scheduler m_scheduler;
    QUuid m_receiverID = QUuid::createUuid();
    bool m_registered = false;
    bool m_blocked = false;
    bool m_locked = false;
    std::optional<ReceiptFailureReport> m_failureReport;
    std::optional<PendingOriginal> m_captureFile;
    std::optional<ReceiptBatchConfirmation> m_batchConfirmation;
    std::optional<ReceiptImportProgress> m_importProgress;
    std::optional<ReceiptBatchResult> m_batchResult;
    std::optional<ExpenseReviewRequest> m_reviewRequest;
    bool m_transitioning = false;
    std::optional<DeliveryWatch> m_watch;
    int m_watchGeneration = 0;
    // Cut when the state goes, so that scheduled steps of a gone state do nothing.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
