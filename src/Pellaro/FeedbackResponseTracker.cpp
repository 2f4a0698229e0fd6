// Counting unread answers and remembering which ones the user has seen.
#include "Pellaro/FeedbackResponseTracker.h"

#include "Pellaro/UserIdentifier.h"

#include <QCoreApplication>
#include <QDateTime>

namespace {

// Holds the latest items per kind beside a map from item id to the answer date last seen, and
// derives the unread answers by comparing the two. configure chooses the settings entry and loads
// the map; before that, markSeen changes memory only. refresh asks the client for one kind after
// another, passes each fetched list to setItems, and stamps the refresh time when no kind failed.
// Changes to the items or the map emit changed(), so a listener can count again.
std::unique_ptr<QSettings> applicationSettings()
{
    // Both names are read here, so the application has to set them before the tracker is first
    // built without settings of its own.
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QCoreApplication::organizationName(),
        QCoreApplication::applicationName());
}

double systemNow()
{
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

} // namespace

FeedbackResponseTracker& FeedbackResponseTracker::shared()
{
    // Never deleted, so no QObject or QSettings is torn down during static destruction, when the
    // QCoreApplication is already gone.
    static FeedbackResponseTracker* const tracker = new FeedbackResponseTracker();
    return *tracker;
}

FeedbackResponseTracker::FeedbackResponseTracker(std::unique_ptr<QSettings> settings, QObject* parent)
    : QObject(parent)
    , m_settings(settings ? std::move(settings) : applicationSettings())
    , m_now(&systemNow)
{
}

FeedbackResponseTracker::~FeedbackResponseTracker() = default;

void FeedbackResponseTracker::resetForTests(std::unique_ptr<QSettings> settings)
{
    // Must not be null: the constructor's fallback to the application settings does not apply
    // here, and configure dereferences the pointer.
    m_settings = std::move(settings);
    m_items.clear();
    m_seen.clear();
    m_storageKey.reset();
    m_lastRefresh.reset();
    m_isRefreshing = false;
    m_now = &systemNow;
    Q_EMIT changed();
}

QString FeedbackResponseTracker::storageKey(const QString& apiKey)
{
    // The digest, never the key itself, names the entry: the settings file is plain text.
    return QStringLiteral("Pellaro.seenResponses.") + UserIdentifier::digest(apiKey);
}

void FeedbackResponseTracker::configure(const QString& apiKey)
{
    const QString key = storageKey(apiKey);
    // An unset key equals no string, so the first call always gets through; repeating the same key
    // keeps items and refresh time.
    if (m_storageKey == key)
        return;
    m_storageKey = key;
    m_items.clear();
    // Without this, the previous key's refresh could hold back the first one for the new key for
    // up to 900 seconds.
    m_lastRefresh.reset();
    QHash<QString, double> seen;
    const QVariant stored = m_settings->value(key);
    if (stored.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = stored.toMap();
        for (auto entry = map.cbegin(); entry != map.cend(); ++entry) {
            // One value of the wrong kind discards the whole entry.
            if (!isNumber(entry.value())) {
                seen.clear();
                break;
            }
            seen.insert(entry.key(), entry.value().toDouble());
        }
    }
    // Assigned even when nothing usable was stored, so seen dates of the previous key never carry
    // over.
    m_seen = seen;
    Q_EMIT changed();
}

void FeedbackResponseTracker::setItems(FeedbackKind kind, const QList<FeedbackItem>& items)
{
    const auto found = m_items.constFind(kind);
    // An empty list for a kind not yet present is still stored and announced, which is how
    // hasItems tells "fetched, none" from "not fetched".
    if (found != m_items.constEnd() && *found == items)
        return;
    m_items.insert(kind, items);
    Q_EMIT changed();
}

void FeedbackResponseTracker::markSeen(const FeedbackItem& item)
{
    if (!item.hasAnswerText() || !item.adminResponseAt)
        return;
    const auto found = m_seen.constFind(item.id);
    // The mark only moves forward: with 200 stored, an outdated copy of the item dated 150 changes
    // nothing and cannot make a read answer unread again.
    if (found != m_seen.constEnd() && *found >= *item.adminResponseAt)
        return;
    m_seen.insert(item.id, *item.adminResponseAt);
    saveSeen();
    Q_EMIT changed();
}

void FeedbackResponseTracker::saveSeen()
{
    if (!m_storageKey)
        return;
    QVariantMap map;
    for (auto entry = m_seen.cbegin(); entry != m_seen.cend(); ++entry)
        map.insert(entry.key(), entry.value());
    m_settings->setValue(*m_storageKey, map);
    m_settings->sync();
}

bool FeedbackResponseTracker::hasUnreadResponse(const FeedbackItem& item) const
{
    if (!item.isMine && !item.votedByMe)
        return false;
    if (!item.hasAnswerText() || !item.adminResponseAt)
        return false;
    const auto found = m_seen.constFind(item.id);
    // Strictly later, so an answer with a new date counts again: with 100 seen, a date of 100 is
    // read and 160 is unread.
    return found == m_seen.constEnd() || *item.adminResponseAt > *found;
}

QList<FeedbackItem> FeedbackResponseTracker::unreadItems(FeedbackKind kind) const
{
    QList<FeedbackItem> unread;
    for (const FeedbackItem& item : m_items.value(kind)) {
        if (hasUnreadResponse(item))
            unread.append(item);
    }
    return unread;
}

int FeedbackResponseTracker::unreadCount() const
{
    // Both kinds count, whatever the screens show.
    return int(unreadItems(FeedbackKind::wish).size() + unreadItems(FeedbackKind::bug).size());
}

// Skipped calls run done at once, even while another refresh is still under way, which force does
// not override. Without force, a refresh stamped at 1000 blocks calls until 1900, when the
// difference is no longer below 900.
void FeedbackResponseTracker::refresh(const APIClient& client, const QString& userId, const QList<FeedbackKind>& kinds,
    bool force, std::function<void()> done)
{
    const auto finish = [&done] {
        if (done)
            done();
    };
    if (m_isRefreshing)
        return finish();
    // A clock that went back gives a negative difference and waits as well.
    if (!force && m_lastRefresh && m_now() - *m_lastRefresh < 900.0)
        return finish();
    m_isRefreshing = true;
    refreshStep(client, userId, kinds, true, std::move(done));
}

// Each step starts the next from its own answer, so requests never overlap within a refresh.
// complete is and-ed along the chain: if wishes fail and bugs succeed it ends false, and
// m_lastRefresh keeps its old value.
void FeedbackResponseTracker::refreshStep(const APIClient& client, const QString& userId, QList<FeedbackKind> remaining,
    bool complete, std::function<void()> done)
{
    if (remaining.isEmpty()) {
        if (complete)
            m_lastRefresh = m_now();
        // Cleared before done runs, so that done may itself start another refresh.
        m_isRefreshing = false;
        if (done)
            done();
        return;
    }
    const FeedbackKind kind = remaining.takeFirst();
    // The client is captured by value because the caller's reference may be gone when the answer
    // arrives.
    client.list(kind, userId, this,
        [this, client, userId, remaining, complete, kind, done = std::move(done)](PellaroResult<QList<FeedbackItem>> result) {
            // A failed kind keeps its items; the refresh then counts as incomplete and is not throttled.
            if (result.ok())
                setItems(kind, result.value());
            refreshStep(client, userId, remaining, complete && result.ok(), done);
        });
}
