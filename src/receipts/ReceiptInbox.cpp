/*
 * Intake, queue and routing run in two halves joined by the event loop. An intake raises the
 * loading count, hands the work to a loader, and the loader's callbacks are posted back to the
 * inbox's thread, where the result becomes a queued delivery. Windows then pull: they register an
 * id, listen for the change signals and take what is currently routed to them. Since the members
 * are only touched on that one thread, no locks are used, and every started load has to be matched
 * by one finish for count and progress to return to zero.
 */
#include "receipts/ReceiptInbox.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QSet>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>

Q_LOGGING_CATEGORY(lcReceiptInbox, "com.vorlix.Tallwick.Belegeingang")

namespace {

// Runs `action` on the inbox's thread, unless the inbox is gone by then.
void post(ReceiptInbox* inbox, std::function<void()> action)
{
    // The queued connection defers the action even when the caller is already on the inbox's
    // thread, so a loader that finishes synchronously still cannot re-enter the intake method that
    // called it.
    QMetaObject::invokeMethod(inbox, std::move(action), Qt::QueuedConnection);
}

} // namespace

ReceiptInbox::ReceiptInbox(QObject* parent)
    : QObject(parent)
{
    m_pathLoader = [this](const QStringList& paths, std::optional<ExpenseSourceKind> sourceKind,
                       std::function<void()> progress, std::function<void(ReceiptFileLoader::LoadResult)> finish) {
        defaultPathLoad(paths, sourceKind, std::move(progress), std::move(finish));
    };
    m_scheduler = [this](std::chrono::milliseconds delay, std::function<void()> action) {
        QTimer::singleShot(delay, this, std::move(action));
    };
    m_reading = [] { return ReceiptFileLoader::Reading::forIdentity({}); };
}

ReceiptInbox::~ReceiptInbox() = default;

ReceiptInbox& ReceiptInbox::shared()
{
    // The object is never deleted. It belongs to the thread that makes the first call, and posted
    // actions run there, so that call has to come from the interface thread.
    static auto* inbox = new ReceiptInbox;
    return *inbox;
}

void ReceiptInbox::defaultPathLoad(const QStringList& paths, std::optional<ExpenseSourceKind> sourceKind,
    std::function<void()> progress, std::function<void(ReceiptFileLoader::LoadResult)> finish)
{
    // The reading is fetched here, before the pool task starts, so the task works on its own value
    // and a later `setReading` affects only later loads.
    auto reading = m_reading();
    QThreadPool::globalInstance()->start(
        [paths, sourceKind, reading = std::move(reading), progress = std::move(progress),
            finish = std::move(finish)] {
            finish(ReceiptFileLoader::load(paths, reading, sourceKind, progress));
        },
        QThread::HighPriority);
}

void ReceiptInbox::receive(const QList<QUrl>& urls, ReceiptOrigin origin, std::optional<QUuid> preferredReceiver)
{
    receivePaths(ReceiptFileLoader::localFiles(urls), origin, preferredReceiver);
}

void ReceiptInbox::receivePaths(const QStringList& paths, ReceiptOrigin origin, std::optional<QUuid> preferredReceiver)
{
    const qint64 count = paths.size();
    if (count == 0)
        return;
    // Exactly 100 paths are loaded; 101 yield a delivery with no files and a `rejectedCount` of
    // 101, queued without touching the loading count, so that a window can still report the
    // refusal.
    if (count > batchLimit) {
        ReceiptDelivery delivery;
        delivery.id = QUuid::createUuid();
        delivery.origin = origin;
        delivery.preferredReceiver = preferredReceiver;
        delivery.rejectedCount = count;
        enqueue(std::move(delivery));
        return;
    }
    startLoad(count);
    const auto sourceKind
        = origin == ReceiptOrigin::scanner ? std::optional<ExpenseSourceKind>(ExpenseSourceKind::scan) : std::nullopt;
    QPointer<ReceiptInbox> self(this);
    m_pathLoader(
        paths, sourceKind,
        [self] {
            if (self)
                post(self, [self] { self->advanceProgress(); });
        },
        [self, origin, preferredReceiver](ReceiptFileLoader::LoadResult result) {
            if (!self)
                return;
            post(self, [self, result = std::move(result), origin, preferredReceiver]() mutable {
                self->finishLoad(std::move(result), origin, preferredReceiver);
            });
        });
}

void ReceiptInbox::receive(Loading loading, ReceiptOrigin origin, std::optional<QUuid> preferredReceiver)
{
    // With zero announced, the progress total stays as it is while the loading count rises. The
    // source must call `finish` even when it has nothing to hand over, or the count never comes
    // down.
    startLoad(0);
    QPointer<ReceiptInbox> self(this);
    loading([self, origin, preferredReceiver](ReceiptFileLoader::LoadResult result) {
        if (!self)
            return;
        post(self, [self, result = std::move(result), origin, preferredReceiver]() mutable {
            self->finishLoad(std::move(result), origin, preferredReceiver);
        });
    });
}

void ReceiptInbox::startLoad(qint64 announced)
{
    setLoadingCount(m_loadingCount + 1);
    // Overlapping loads share one progress: 3 files joined by 2 more show a total of 5.
    m_readingProgress.total += announced;
    Q_EMIT readingProgressChanged();
}

void ReceiptInbox::advanceProgress()
{
    if (m_loadingCount < 1)
        return;
    // Capped at the total, so a loader reporting more often than it has files cannot push the
    // display past its end.
    m_readingProgress.done = std::min(m_readingProgress.done + 1, m_readingProgress.total);
    Q_EMIT readingProgressChanged();
}

void ReceiptInbox::finishLoad(
    ReceiptFileLoader::LoadResult result, ReceiptOrigin origin, std::optional<QUuid> preferredReceiver)
{
    setLoadingCount(m_loadingCount - 1);
    // The progress is reset only when the last running load ends; until then finished files of an
    // earlier load stay counted, e.g. 3 of 5.
    if (m_loadingCount == 0 && m_readingProgress != ReadingProgress {}) {
        m_readingProgress = {};
        Q_EMIT readingProgressChanged();
    }
    // A source that ended with neither files nor failures leaves no delivery, but its load has
    // already been counted down above.
    if (result.files.isEmpty() && result.failures.isEmpty())
        return;
    ReceiptDelivery delivery;
    delivery.id = QUuid::createUuid();
    delivery.files = std::move(result.files);
    delivery.failures = std::move(result.failures);
    delivery.origin = origin;
    delivery.preferredReceiver = preferredReceiver;
    enqueue(std::move(delivery));
}

void ReceiptInbox::enqueue(ReceiptDelivery delivery)
{
    qCInfo(lcReceiptInbox).noquote() << QStringLiteral("Eingang: %1 Dateien, %2 Fehler, %3 abgelehnt, %4 Fenster")
                                            .arg(qint64(delivery.files.size()))
                                            .arg(qint64(delivery.failures.size()))
                                            .arg(delivery.rejectedCount)
                                            .arg(qint64(m_receivers.size()));
    // Appended before the signal, so that a window reacting to it finds the delivery and may take
    // it at once.
    m_deliveries.append(std::move(delivery));
    Q_EMIT deliveriesChanged();
    if (!m_receivers.isEmpty() || !m_openWindow)
        return;
    QPointer<ReceiptInbox> self(this);
    m_scheduler(m_windowOpeningDelay, [self] {
        // Everything is checked again after the delay, because meanwhile a window may have
        // registered, or the queue may have been emptied.
        if (!self || !self->m_receivers.isEmpty() || self->m_deliveries.isEmpty() || !self->m_openWindow)
            return;
        qCInfo(lcReceiptInbox).noquote() << QStringLiteral("Kein Fenster offen, öffne eins");
        self->m_openWindow();
    });
}

void ReceiptInbox::setLoadingCount(qint64 count)
{
    if (count == m_loadingCount)
        return;
    m_loadingCount = count;
    Q_EMIT loadingCountChanged();
}

void ReceiptInbox::setActiveReceiver(std::optional<QUuid> receiver)
{
    if (receiver == m_activeReceiver)
        return;
    m_activeReceiver = receiver;
    Q_EMIT activeReceiverChanged();
}

void ReceiptInbox::registerReceiver(const QUuid& receiver)
{
    if (!m_receivers.contains(receiver)) {
        m_receivers.append(receiver);
        qCInfo(lcReceiptInbox).noquote()
            << QStringLiteral("Fenster angemeldet, jetzt %1").arg(qint64(m_receivers.size()));
    }
    // The first window becomes active; later ones do not displace it until they are activated.
    if (!m_activeReceiver || !m_receivers.contains(*m_activeReceiver))
        setActiveReceiver(receiver);
}

void ReceiptInbox::unregisterReceiver(const QUuid& receiver)
{
    if (!m_receivers.removeOne(receiver))
        return;
    if (m_activeReceiver == receiver)
        setActiveReceiver(m_receivers.isEmpty() ? std::nullopt : std::optional<QUuid>(m_receivers.last()));
}

void ReceiptInbox::activate(const QUuid& receiver)
{
    if (m_receivers.contains(receiver))
        setActiveReceiver(receiver);
}

// The target is worked out on each query and not stored, so waiting deliveries follow the windows:
// one preferring an unregistered window goes to the active one, but to the preferred one if that
// registers before it is taken.
std::optional<QUuid> ReceiptInbox::target(const ReceiptDelivery& delivery) const
{
    if (delivery.preferredReceiver && m_receivers.contains(*delivery.preferredReceiver))
        return delivery.preferredReceiver;
    if (m_activeReceiver && m_receivers.contains(*m_activeReceiver))
        return m_activeReceiver;
    if (!m_receivers.isEmpty())
        return m_receivers.last();
    return std::nullopt;
}

bool ReceiptInbox::hasDelivery(const QUuid& receiver) const
{
    return std::any_of(m_deliveries.cbegin(), m_deliveries.cend(),
        [&](const ReceiptDelivery& delivery) { return target(delivery) == receiver; });
}

std::optional<ReceiptDelivery> ReceiptInbox::takeDelivery(const QUuid& receiver)
{
    // Hands out one delivery per call, the oldest routed to this receiver; those for other windows
    // keep their place. Call again until nothing is returned to empty the queue.
    for (qsizetype index = 0; index < m_deliveries.size(); ++index) {
        if (target(m_deliveries.at(index)) != receiver)
            continue;
        ReceiptDelivery delivery = m_deliveries.takeAt(index);
        qCInfo(lcReceiptInbox).noquote()
            << QStringLiteral("Fenster übernimmt Eingang (%1 Dateien)").arg(qint64(delivery.files.size()));
        Q_EMIT deliveriesChanged();
        return delivery;
    }
    return std::nullopt;
}

// The first file with a digest wins, whatever the names. Deliveries are queued with their
// duplicates, so the filter takes effect only where a caller applies it.
QList<PendingOriginal> ReceiptInbox::distinctFiles(const QList<PendingOriginal>& files)
{
    QList<PendingOriginal> distinct;
    QSet<QString> seen;
    for (const PendingOriginal& file : files) {
        if (seen.contains(file.sha256))
            continue;
        seen.insert(file.sha256);
        distinct.append(file);
    }
    return distinct;
}
