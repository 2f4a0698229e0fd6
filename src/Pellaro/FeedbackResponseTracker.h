// Which administrator answers the user has not read yet: the latest items of each kind, the seen
// answer dates kept in the settings, and a refresh at most every 15 minutes.
#pragma once

#include "Pellaro/APIClient.h"
#include "Pellaro/FeedbackItem.h"

#include <QHash>
#include <QMap>
#include <QObject>
#include <QSettings>

#include <functional>
#include <memory>
#include <optional>

class FeedbackResponseTracker : public QObject
{
    Q_OBJECT

public:
    static FeedbackResponseTracker& shared();
    // settings: where the seen map lives; the application's settings file when none is given.
    explicit FeedbackResponseTracker(std::unique_ptr<QSettings> settings = {}, QObject* parent = nullptr);
    ~FeedbackResponseTracker() override;

    // ---- Configuration
    // Binds the tracker to the seen map of this key; another key forgets items and the last refresh.
    void configure(const QString& apiKey);
    std::optional<QString> storageKey() const { return m_storageKey; }
    static QString storageKey(const QString& apiKey);

    // ---- Items and seen answers
    QList<FeedbackItem> items(FeedbackKind kind) const { return m_items.value(kind); }
    bool hasItems(FeedbackKind kind) const { return m_items.contains(kind); }
    // Equal lists notify nobody.
    void setItems(FeedbackKind kind, const QList<FeedbackItem>& items);
    const QHash<QString, double>& seen() const { return m_seen; }
    void markSeen(const FeedbackItem& item);
    bool hasUnreadResponse(const FeedbackItem& item) const;
    QList<FeedbackItem> unreadItems(FeedbackKind kind) const;
    int unreadCount() const;

    // ---- Refresh
    // done runs once the refresh has ended (at once when it is skipped).
    void refresh(const APIClient& client, const QString& userId, const QList<FeedbackKind>& kinds, bool force,
        std::function<void()> done = {});
    std::optional<double> lastRefresh() const { return m_lastRefresh; }
    bool isRefreshing() const { return m_isRefreshing; }
    // Seconds since 1970; the system clock unless a test sets another.
    void setClock(std::function<double()> now) { m_now = std::move(now); }

    // Tests start from a blank tracker.
    void resetForTests(std::unique_ptr<QSettings> settings);

Q_SIGNALS:
    // The items or the seen map changed: the unread count may have changed.
    void changed();

private:
    void saveSeen();
    void refreshStep(const APIClient& client, const QString& userId, QList<FeedbackKind> remaining, bool complete,
        std::function<void()> done);

    std::unique_ptr<QSettings> m_settings;
    QHash<FeedbackKind, QList<FeedbackItem>> m_items;
    QHash<QString, double> m_seen;
    std::optional<QString> m_storageKey;
    std::optional<double> m_lastRefresh;
    bool m_isRefreshing = false;
    std::function<double()> m_now;
};
