// The one place through which files that are to become expenses reach a window. Files handed over from
// outside any window or from a window's own sources are loaded into pending originals, packed into a
// delivery, queued, and taken by exactly one registered window: the preferred one, else the active one,
// else the one registered last. A delivery that finds no window waits; after a short delay the inbox
// opens a window through the opener the application installed. A delivery is never dropped.
//
// Every member runs on the interface thread. Loading by path runs on the thread pool; its progress is
// forwarded to the interface thread. Scheduling and loading are replaceable so that tests drive them.
#pragma once

#include "receipts/PendingOriginal.h"
#include "receipts/ReceiptFileLoader.h"
#include "receipts/ReceiptLoadError.h"

#include "company/ExpenseSourceKind.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <chrono>
#include <functional>
#include <optional>

// Where received files came from.
enum class ReceiptOrigin : quint8 { openIn, drop, fileImporter, photos, scanner, continuityCamera };

struct ReceiptDelivery
{
    QUuid id;
    QList<PendingOriginal> files;
    QList<ReceiptLoadFailure> failures;
    ReceiptOrigin origin = ReceiptOrigin::openIn;
    std::optional<QUuid> preferredReceiver;
    // Files refused unread because the batch was too large.
    qint64 rejectedCount = 0;
};

struct ReadingProgress
{
    qint64 done = 0;
    qint64 total = 0;
    bool operator==(const ReadingProgress&) const = default;
};

class ReceiptInbox : public QObject
{
    Q_OBJECT

public:
    // At most this many files are read from one intake; one more and all are refused.
    static constexpr qint64 batchLimit = 100;

    // Loads the given paths and reports each finished file through `progress` (any thread) and the
    // result through `finish` (once, any thread).
    using PathLoader = std::function<void(const QStringList& paths, std::optional<ExpenseSourceKind> sourceKind,
        std::function<void()> progress, std::function<void(ReceiptFileLoader::LoadResult)> finish)>;
    // A source that reads its items itself hands the result to `finish` once.
    using Loading = std::function<void(std::function<void(ReceiptFileLoader::LoadResult)> finish)>;
    // Runs `action` on the interface thread after `delay`.
    using Scheduler = std::function<void(std::chrono::milliseconds delay, std::function<void()> action)>;

    explicit ReceiptInbox(QObject* parent = nullptr);
    ~ReceiptInbox() override;

    // The inbox of this process, created on first use.
    static ReceiptInbox& shared();

    // Intake; each returns at once. Only local file URLs are kept, others are ignored without a trace.
    void receive(const QList<QUrl>& urls, ReceiptOrigin origin, std::optional<QUuid> preferredReceiver = std::nullopt);
    void receivePaths(
        const QStringList& paths, ReceiptOrigin origin, std::optional<QUuid> preferredReceiver = std::nullopt);
    // Counts as one load, announces no files and applies no batch limit.
    void receive(Loading loading, ReceiptOrigin origin, std::optional<QUuid> preferredReceiver = std::nullopt);

    // Routing, called by every window's intake host.
    void registerReceiver(const QUuid& receiver);
    void unregisterReceiver(const QUuid& receiver);
    void activate(const QUuid& receiver);
    bool hasDelivery(const QUuid& receiver) const;
    std::optional<ReceiptDelivery> takeDelivery(const QUuid& receiver);

    // The files without those whose digest equals an earlier one's; order kept.
    static QList<PendingOriginal> distinctFiles(const QList<PendingOriginal>& files);

    const QList<ReceiptDelivery>& deliveries() const { return m_deliveries; }
    qint64 loadingCount() const { return m_loadingCount; }
    ReadingProgress readingProgress() const { return m_readingProgress; }
    std::optional<QUuid> activeReceiver() const { return m_activeReceiver; }
    const QList<QUuid>& receivers() const { return m_receivers; }

    // Installed once by the application at launch: opens a new window.
    void setWindowOpener(std::function<void()> opener) { m_openWindow = std::move(opener); }
    std::chrono::milliseconds windowOpeningDelay() const { return m_windowOpeningDelay; }
    void setWindowOpeningDelay(std::chrono::milliseconds delay) { m_windowOpeningDelay = delay; }
    void setPathLoader(PathLoader loader) { m_pathLoader = std::move(loader); }
    void setScheduler(Scheduler scheduler) { m_scheduler = std::move(scheduler); }
    // How files given by path are read (recognition switch and the receiving company's identity).
    void setReading(std::function<ReceiptFileLoader::Reading()> reading) { m_reading = std::move(reading); }

Q_SIGNALS:
    void deliveriesChanged();
    void loadingCountChanged();
    void readingProgressChanged();
    void activeReceiverChanged();

private:
    void startLoad(qint64 announced);
    void advanceProgress();
    void finishLoad(ReceiptFileLoader::LoadResult result, ReceiptOrigin origin, std::optional<QUuid> preferred);
    void enqueue(ReceiptDelivery delivery);
    void setLoadingCount(qint64 count);
    void setActiveReceiver(std::optional<QUuid> receiver);
    std::optional<QUuid> target(const ReceiptDelivery& delivery) const;
    void defaultPathLoad(const QStringList& paths, std::optional<ExpenseSourceKind> sourceKind,
        std::function<void()> progress, std::function<void(ReceiptFileLoader::LoadResult)> finish);

    QList<ReceiptDelivery> m_deliveries;
    qint64 m_loadingCount = 0;
    ReadingProgress m_readingProgress;
    std::optional<QUuid> m_activeReceiver;
    QList<QUuid> m_receivers;
    std::function<void()> m_openWindow;
    std::chrono::milliseconds m_windowOpeningDelay { 900 };
    PathLoader m_pathLoader;
    Scheduler m_scheduler;
    std::function<ReceiptFileLoader::Reading()> m_reading;
};
