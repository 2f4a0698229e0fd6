// The lists behind the feedback screens: one list per kind with its load state, votes shown at once
// and corrected by the server, and entries the submit form has just created.
#pragma once

#include "Pellaro/APIClient.h"
#include "Pellaro/FeedbackItem.h"
#include "Pellaro/PellaroConfiguration.h"

#include <QHash>
#include <QObject>

class FeedbackResponseTracker;

class FeedbackStore : public QObject
{
    Q_OBJECT

public:
    struct LoadState
    {
        enum class Kind { idle, loading, loaded, failed };
        Kind kind = Kind::idle;
        QString message; // failed only
        bool operator==(const LoadState&) const = default;
        static LoadState failed(QString text) { return { Kind::failed, std::move(text) }; }
    };

    FeedbackStore(PellaroConfiguration configuration, FeedbackResponseTracker& responses, APIClient client, QString userId,
        QObject* parent = nullptr);

    const PellaroConfiguration& configuration() const { return m_configuration; }
    FeedbackResponseTracker& responses() const { return m_responses; }
    const APIClient& client() const { return m_client; }
    const QString& userId() const { return m_userId; }

    const QList<FeedbackItem>& items(FeedbackKind kind) const;
    LoadState state(FeedbackKind kind) const;

    // showsLoading false keeps the list and its state on screen while the request runs.
    void load(FeedbackKind kind, bool showsLoading, std::function<void()> done = {});
    // Toggles the user's vote on the wish with this id; a bug report or an unknown id sends nothing.
    void vote(const FeedbackItem& item, std::function<void()> done = {});
    // A bug report goes first, a wish last; the kind counts as loaded.
    void insert(const FeedbackItem& item, FeedbackKind kind);

Q_SIGNALS:
    // A list or a state of this kind changed; equal values notify nobody.
    void changed(FeedbackKind kind);

private:
    void setItems(FeedbackKind kind, const QList<FeedbackItem>& items);
    void setState(FeedbackKind kind, const LoadState& state);
    qsizetype wishIndex(const QString& id) const;

    PellaroConfiguration m_configuration;
    FeedbackResponseTracker& m_responses;
    APIClient m_client;
    QString m_userId;
    QList<FeedbackItem> m_wishes;
    QList<FeedbackItem> m_bugs;
    LoadState m_wishState;
    LoadState m_bugState;
    // The newest vote sent for each wish; only its answer decides what the row shows.
    QHash<QString, quint64> m_latestVote;
    quint64 m_voteSerial = 0;
    // The server's last word on each wish with a vote under way, to go back to when the newest fails.
    QHash<QString, FeedbackItem> m_confirmed;
};
