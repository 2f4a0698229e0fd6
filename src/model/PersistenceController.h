// Owns the one store of the process: loads it, keeps its load failure for the windows, prepares the
// view context and merges into it what other contexts and processes wrote.
#pragma once

#include "store/PersistentContainer.h"
#include "store/PersistentHistory.h"
#include "store/StoreLoadState.h"
#include "store/UserDefaults.h"

#include <QMutex>
#include <QObject>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class PersistenceController : public QObject
{
    Q_OBJECT

public:
    using ContextHandler = std::function<void(ObjectContext &)>;

    // The controller of the application: the store in the user's data folder, its history token
    // kept in the user defaults. Built on first use.
    static PersistenceController &shared();
    // The store file of the shared controller.
    static QString defaultStorePath();

    // inMemory: a private store that disappears with the controller. storePath: that file.
    // Only a controller on the default file keeps its history token in the user defaults.
    explicit PersistenceController(bool inMemory, const QString &storePath = {}, UserDefaults *defaults = nullptr,
                                   PersistentStore::Options options = {});
    ~PersistenceController() override;

    PersistentContainer &container() { return *m_container; }
    ObjectContext &viewContext() { return m_container->viewContext(); }
    StoreLoadState *loadState() { return &m_loadState; }
    bool isUsingCounterStore() const { return false; }
    bool persistsHistoryToken() const { return m_persistsHistoryToken; }

    // The failure screen's retry; true when the store is usable afterwards.
    bool retryLoadingStores();
    // At a clean exit, once nothing works on the store any more: writes the write-ahead log back
    // into the store file and closes the store, so that the one file holds every saved record and
    // can be copied alone. False when another connection kept part of the log from being written
    // back. Call on the main thread.
    bool closeStore();

    // The place of the last merged transaction. Safe on any thread. A controller that keeps it in
    // the user defaults holds it in memory and writes it there at most once per save interval,
    // and at closeStore(), at quit and when it goes away: the settings file is synced on the
    // interface thread, and history reads change the token many times a second during catch-up.
    std::optional<HistoryToken> lastHistoryToken() const;
    void setLastHistoryToken(const std::optional<HistoryToken> &token);
    // Writes a token not yet in the user defaults and syncs the settings file now. Main thread.
    void saveHistoryTokenNow();
    // How long a new token may wait in memory before it is written (default 5 s).
    void setHistoryTokenSaveInterval(std::chrono::milliseconds interval) { m_tokenSaveTimer.setInterval(interval); }

    // Reads the history written after the last token and merges it into the view context,
    // transaction by transaction, then merges duplicate number sequences (when what was read
    // inserted a sequence row) and starts the numbering reconciliation.
    void processRemoteChanges();
    // A look at the history reads at most this many transactions; the rest follow page by page.
    static constexpr qsizetype historyPageTransactions = 100;

    // What the neighbouring subsystems do after the merges (numbering), given by them. Only a new
    // sequence row can make a duplicate, so the merger runs after the first look and then after
    // looks that read the insertion of one (or after the history expired): a background run that
    // commits hundreds of saves costs the interface thread no read of every counter per save.
    void setDuplicateSequenceMerger(ContextHandler handler) { m_mergeDuplicates = std::move(handler); }
    void setNumberingReconciler(ContextHandler handler) { m_reconcile = std::move(handler); }
    // The reconciliation after a look runs at once; while looks follow each other (a background run
    // commits a save every few dozen milliseconds) at most once per interval (default 1 s), and once
    // more after the last of them, so that the interface thread does not read the flagged documents
    // of every company after every save.
    void setReconcileInterval(std::chrono::milliseconds interval) { m_reconcileTimer.setInterval(interval); }
    // Set-up that every controller applies to its view context when it is built, after the expense change
    // recorder; register before the first controller is made.
    static void addViewContextInstaller(ContextHandler installer);

    static constexpr char historyTokenKey[] = "PersistentHistoryToken";

Q_SIGNALS:
    // One transaction of another context or process merged into the view context.
    void transactionMerged(qint64 transactionNumber);

private:
    void loadStores();
    void scheduleRemoteChanges();
    // Reads the next page of the history after the token on the history context and merges it;
    // `continuing` when a full page came before.
    void readHistoryPage(bool continuing);
    // After a load: a controller without a usable token starts at the newest transaction instead of
    // replaying the whole history; it tells the store how far it has read and prunes what all
    // readers have merged.
    void startReadingHistory();
    void noteHistoryRead(qint64 transaction);
    // After a look: the reconciliation, now or once the interval since the last one is over.
    void requestReconcile();
    // Writes the token in memory into the user defaults, which sync on their own.
    void writeHistoryToken();
    // After the history expired: no token in memory or in the user defaults.
    void forgetHistoryToken();

    std::unique_ptr<PersistentContainer> m_container;
    StoreLoadState m_loadState;
    UserDefaults *m_defaults;
    bool m_persistsHistoryToken;
    mutable QMutex m_memoryTokenLock;
    std::optional<HistoryToken> m_memoryHistoryToken;
    // Guarded by m_memoryTokenLock: a newer token than the user defaults hold, its write planned.
    bool m_tokenSavePlanned = false;
    QTimer m_tokenSaveTimer;
    std::unique_ptr<ObjectContext> m_historyContext;
    bool m_remoteChangesScheduled = false;
    // The last look at the history found nothing new and said so; read on the history context.
    std::atomic<bool> m_reportedNothingNew = false;
    // A look at the history read the insertion of a number sequence row (or could not tell, after
    // the history expired): the duplicate merge is due once the look is done. Set on the history
    // context, taken on the view context; the first look merges what the store held at the start.
    std::atomic<bool> m_sequencesInserted = true;
    // This controller as a reader of the history, known to the store.
    QString m_historyReader;
    qint64 m_historyReadPosition = 0;
    qint64 m_lastReaderNoteTime = 0;
    qint64 m_lastPruneTime = 0;
    ContextHandler m_mergeDuplicates;
    ContextHandler m_reconcile;
    // Runs while the interval after the last reconciliation lasts; a look meanwhile asks for another.
    QTimer m_reconcileTimer;
    bool m_reconcileAgain = false;
};
