// Owns the one store of the process and merges other contexts' and processes' changes.
#include "model/PersistenceController.h"

#include "model/Entities.h"
#include "model/ExpenseChangeRecorder.h"

#include "store/BackgroundReading.h"
#include "store/LogCategories.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QPointer>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

bool insertsSequence(const HistoryTransaction &transaction)
{
    const EntityDescription *sequence = &DocumentSequence::entityDescription();
    const QList<ObjectID> &inserted = transaction.objectIDNotification.inserted;
    return std::any_of(inserted.cbegin(), inserted.cend(), [sequence](const ObjectID &id) { return id.entity() == sequence; });
}

std::vector<PersistenceController::ContextHandler> &viewContextInstallers()
{
    static std::vector<PersistenceController::ContextHandler> installers;
    return installers;
}

void printLine(const QString &line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace

PersistenceController &PersistenceController::shared()
{
    static PersistenceController *controller = new PersistenceController(false);
    return *controller;
}

QString PersistenceController::defaultStorePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/Tallwick.sqlite");
}

void PersistenceController::addViewContextInstaller(ContextHandler installer)
{
    viewContextInstallers().push_back(std::move(installer));
}

PersistenceController::PersistenceController(bool inMemory, const QString &storePath, UserDefaults *defaults,
                                             PersistentStore::Options options)
    : m_defaults(defaults ? defaults : &UserDefaults::standard()),
      m_persistsHistoryToken(!inMemory && storePath.isEmpty())
{
    options.inMemory = inMemory;
    const QString path = inMemory ? QString() : (storePath.isEmpty() ? defaultStorePath() : storePath);
    m_container = std::make_unique<PersistentContainer>(QStringLiteral("Tallwick"), TallwickModel::shared(), path, options);
    // The controller of the default store keeps its place across restarts; any other only while it lives.
    m_historyReader = m_persistsHistoryToken ? QStringLiteral("default")
                                             : QStringLiteral("process:") + m_container->store().processToken();
    if (m_persistsHistoryToken) {
        const QByteArray stored = m_defaults->dataValue(QString::fromLatin1(historyTokenKey));
        if (!stored.isEmpty())
            m_memoryHistoryToken = HistoryToken::unarchive(stored);
        m_tokenSaveTimer.setSingleShot(true);
        m_tokenSaveTimer.setInterval(std::chrono::seconds(5));
        connect(&m_tokenSaveTimer, &QTimer::timeout, this, &PersistenceController::writeHistoryToken);
        // A normal exit loses no token, whether or not closeStore() follows.
        if (QCoreApplication *application = QCoreApplication::instance())
            connect(application, &QCoreApplication::aboutToQuit, this, &PersistenceController::saveHistoryTokenNow);
    }
    m_reconcileTimer.setSingleShot(true);
    m_reconcileTimer.setInterval(std::chrono::seconds(1));
    connect(&m_reconcileTimer, &QTimer::timeout, this, [this] {
        if (!m_reconcileAgain)
            return;
        m_reconcileAgain = false;
        requestReconcile();
    });
    loadStores();
    ExpenseChangeRecorder::install(viewContext());
    for (const ContextHandler &installer : viewContextInstallers())
        installer(viewContext());

    PersistentStore *store = &m_container->store();
    const QString viewToken = viewContext().contextToken();
    connect(store, &PersistentStore::didCommit, this, [this, viewToken](const HistoryTransaction &transaction) {
        // Saves of the view context itself need no merge into it; when nothing else came between,
        // this controller's place in the history moves past them.
        if (transaction.contextToken != viewToken) {
            scheduleRemoteChanges();
            return;
        }
        const std::optional<HistoryToken> token = lastHistoryToken();
        if (token && token->store() == m_container->store().identifier()
            && token->transaction() == transaction.number - 1) {
            setLastHistoryToken(transaction.token(token->store()));
            noteHistoryRead(transaction.number);
        }
    }, Qt::QueuedConnection);
    connect(store, &PersistentStore::externalChange, this, &PersistenceController::scheduleRemoteChanges);
}

PersistenceController::~PersistenceController()
{
    // The history context finishes its work before anything it reaches goes away.
    m_historyContext.reset();
    saveHistoryTokenNow();
    if (!m_container->store().isLoaded())
        return;
    if (m_persistsHistoryToken)
        (void)m_container->store().noteHistoryReader(m_historyReader, m_historyReadPosition, true);
    else
        (void)m_container->store().removeHistoryReader(m_historyReader);
}

void PersistenceController::startReadingHistory()
{
    PersistentStore &store = m_container->store();
    if (!store.isLoaded())
        return;
    auto newest = store.newestTransaction();
    if (!newest)
        return;
    const std::optional<HistoryToken> token = lastHistoryToken();
    if (!token || token->store() != store.identifier() || token->transaction() > newest.value()) {
        // What the history holds so far is already in the store that this controller reads now.
        setLastHistoryToken(HistoryToken(store.identifier(), newest.value()));
    }
    // The place is written, and old history pruned, once the event loop turns: both are write
    // transactions that the first screen need not wait for.
    const qint64 position = lastHistoryToken() ? lastHistoryToken()->transaction() : newest.value();
    m_historyReadPosition = std::max(m_historyReadPosition, position);
    QTimer::singleShot(0, this, [this] { noteHistoryRead(m_historyReadPosition); });
}

void PersistenceController::noteHistoryRead(qint64 transaction)
{
    PersistentStore &store = m_container->store();
    if (!store.isLoaded())
        return;
    // The place is written at most once a minute (a later place only delays pruning), pruning runs
    // at start and then at most once an hour: saves do not pay for either.
    m_historyReadPosition = std::max(m_historyReadPosition, transaction);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    if (m_lastReaderNoteTime == 0 || now - m_lastReaderNoteTime >= 60) {
        m_lastReaderNoteTime = now;
        Status noted = store.noteHistoryReader(m_historyReader, m_historyReadPosition, m_persistsHistoryToken);
        if (!noted)
            qCWarning(lcStore) << "Lesestand des Verlaufs nicht gespeichert:" << noted.error().fullDescription();
    }
    if (m_lastPruneTime != 0 && now - m_lastPruneTime < 3600)
        return;
    m_lastPruneTime = now;
    auto pruned = store.pruneHistory();
    if (!pruned)
        qCWarning(lcStore) << "Verlauf nicht bereinigt:" << pruned.error().fullDescription();
}

void PersistenceController::loadStores()
{
    std::optional<Error> failure;
    m_container->loadPersistentStores([&failure](const std::optional<Error> &error) {
        if (error) {
            printLine(QStringLiteral("The SQLite store failed to load: ") + error->description() + QStringLiteral(", ")
                      + error->fullDescription());
            failure = error;
        }
    });
    m_loadState.setError(failure);
    if (!failure)
        startReadingHistory();
}

bool PersistenceController::retryLoadingStores()
{
    if (!m_loadState.error())
        return true;
    if (m_container->store().isLoaded()) {
        m_loadState.setError(std::nullopt);
        startReadingHistory();
    } else {
        loadStores();
    }
    return !m_loadState.error();
}

bool PersistenceController::closeStore()
{
    // A reading left running by a screen that went would hold its connection past the checkpoint.
    BackgroundReading::waitForLeftReadings(&m_container->store());
    m_historyContext.reset();
    m_reconcileTimer.stop();
    m_reconcileAgain = false;
    saveHistoryTokenNow();
    PersistentStore &store = m_container->store();
    if (!store.isLoaded())
        return true;
    viewContext().closeConnection();
    bool complete = false;
    if (auto connection = store.openConnection()) {
        // The first column is 1 while a reader or writer of another connection blocked the checkpoint.
        auto busy = connection.value()->queryValue(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        complete = busy && busy.value().toInt() == 0;
        if (!busy)
            qCWarning(lcStore) << "Sicherungspunkt des Datenbestands fehlgeschlagen:" << busy.error().fullDescription();
        else if (!complete)
            qCWarning(lcStore) << "Sicherungspunkt des Datenbestands unvollständig: eine andere Verbindung liest noch";
    } else {
        qCWarning(lcStore) << "Verbindung zum Datenbestand fehlgeschlagen:" << connection.error().fullDescription();
    }
    // The last connection of the process to close also removes the log and shared-memory files.
    store.close();
    return complete;
}

std::optional<HistoryToken> PersistenceController::lastHistoryToken() const
{
    QMutexLocker locker(&m_memoryTokenLock);
    return m_memoryHistoryToken;
}

void PersistenceController::setLastHistoryToken(const std::optional<HistoryToken> &token)
{
    // An empty token leaves a kept one in place.
    if (!token && m_persistsHistoryToken)
        return;
    {
        QMutexLocker locker(&m_memoryTokenLock);
        if (m_memoryHistoryToken == token)
            return;
        m_memoryHistoryToken = token;
        if (!m_persistsHistoryToken || m_tokenSavePlanned)
            return;
        m_tokenSavePlanned = true;
    }
    // The history is read on a background queue; the timer belongs to this controller's thread.
    QMetaObject::invokeMethod(this, [this] {
        if (!m_tokenSaveTimer.isActive())
            m_tokenSaveTimer.start();
    });
}

void PersistenceController::writeHistoryToken()
{
    std::optional<HistoryToken> token;
    {
        QMutexLocker locker(&m_memoryTokenLock);
        if (!m_tokenSavePlanned)
            return;
        m_tokenSavePlanned = false;
        token = m_memoryHistoryToken;
    }
    if (token)
        m_defaults->setValue(QString::fromLatin1(historyTokenKey), token->archived());
}

void PersistenceController::saveHistoryTokenNow()
{
    if (!m_persistsHistoryToken)
        return;
    m_tokenSaveTimer.stop();
    writeHistoryToken();
    m_defaults->sync();
}

void PersistenceController::forgetHistoryToken()
{
    {
        QMutexLocker locker(&m_memoryTokenLock);
        m_memoryHistoryToken.reset();
        m_tokenSavePlanned = false;
    }
    m_tokenSaveTimer.stop();
    if (m_persistsHistoryToken)
        m_defaults->remove(QString::fromLatin1(historyTokenKey));
}

void PersistenceController::requestReconcile()
{
    if (m_reconcileTimer.isActive()) {
        m_reconcileAgain = true;
        return;
    }
    if (!m_reconcile || !m_container->store().isLoaded())
        return;
    m_reconcile(viewContext());
    m_reconcileTimer.start();
}

void PersistenceController::scheduleRemoteChanges()
{
    // Several notices in one turn of the event loop lead to one look at the history.
    if (m_remoteChangesScheduled)
        return;
    m_remoteChangesScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_remoteChangesScheduled = false;
        processRemoteChanges();
    });
}

void PersistenceController::processRemoteChanges()
{
    printLine(QStringLiteral("[RemoteChanges] Remote change notification received"));
    if (!m_historyContext) {
        // One context reads the history for all notices, one after the other, so that no
        // transaction is merged twice.
        m_historyContext = m_container->newBackgroundContext();
        m_historyContext->setName(QStringLiteral("history"));
    }
    readHistoryPage(false);
}

void PersistenceController::readHistoryPage(bool continuing)
{
    if (!m_historyContext)
        return;
    ObjectContext *historyContext = m_historyContext.get();
    ObjectContext *view = &viewContext();
    const QString viewToken = view->contextToken();
    QPointer<PersistenceController> self(this);
    // After the last page: counters merged and numbers reconciled once for all of them.
    const auto finish = [self, view] {
        view->perform([self, view] {
            if (self && self->m_mergeDuplicates && self->m_sequencesInserted.exchange(false))
                self->m_mergeDuplicates(*view);
        });
        QMetaObject::invokeMethod(self.data(), [self] {
            if (self)
                self->requestReconcile();
        }, Qt::QueuedConnection);
    };
    historyContext->perform([self, historyContext, view, viewToken, continuing, finish] {
        if (!self)
            return;
        auto transactions = historyContext->fetchHistory(self->lastHistoryToken(), historyPageTransactions);
        if (!transactions && transactions.error().code() == StoreErrorCode::HistoryTokenExpired) {
            // Transactions this controller had not merged are gone: everything it shows is read again.
            printLine(QStringLiteral("[RemoteChanges] History expired, refreshing all objects"));
            // What came meanwhile is unknown: it may have inserted sequence rows.
            self->m_sequencesInserted = true;
            view->perform([view] { view->refreshAllObjects(); });
            QMetaObject::invokeMethod(self.data(), [self] {
                if (!self)
                    return;
                self->forgetHistoryToken();
                self->startReadingHistory();
            }, Qt::QueuedConnection);
            return;
        }
        if (!transactions || transactions.value().isEmpty()) {
            if (continuing) {
                finish();
                return;
            }
            // Notices of one burst of saves find the history read by the first of them: the line
            // stands once on standard output until transactions come again.
            if (self->m_reportedNothingNew.exchange(true))
                qCDebug(lcStore) << "[RemoteChanges] No new transactions to process";
            else
                printLine(QStringLiteral("[RemoteChanges] No new transactions to process"));
            return;
        }
        self->m_reportedNothingNew.store(false);
        const QList<HistoryTransaction> &list = transactions.value();
        printLine(QStringLiteral("[RemoteChanges] Processing %1 transaction(s)").arg(list.size()));
        for (const HistoryTransaction &transaction : list) {
            // The view's own insertions count as well: its row and another context's make the pair.
            if (insertsSequence(transaction))
                self->m_sequencesInserted = true;
            if (transaction.contextToken == viewToken)
                continue;
            view->perform([self, view, transaction] {
                view->mergeChanges(transaction.objectIDNotification);
                if (self)
                    Q_EMIT self->transactionMerged(transaction.number);
            });
        }
        self->setLastHistoryToken(list.last().token(historyContext->store()->identifier()));
        const qint64 newest = list.last().number;
        QMetaObject::invokeMethod(self.data(), [self, newest] {
            if (self)
                self->noteHistoryRead(newest);
        }, Qt::QueuedConnection);
        if (list.size() < historyPageTransactions) {
            finish();
            return;
        }
        // A long history (a restore writes thousands of transactions) is read page by page, the
        // next one once the view context has merged this one, so that no more than a page is held.
        view->perform([self] {
            if (self)
                self->readHistoryPage(true);
        });
    });
}
