// The HTTP client of the feedback server: list, create and vote, each answered once on the calling
// thread with the result or a PellaroError.
#pragma once

#include "Pellaro/FeedbackItem.h"
#include "Pellaro/PellaroConfiguration.h"
#include "Pellaro/PellaroError.h"

#include <QByteArray>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;
class QNetworkRequest;
class QObject;

struct VoteResponse
{
    qint64 voteCount = 0;
    bool voted = false;
};

class APIClient
{
public:
    struct Limits
    {
        int stallMilliseconds = 20'000; // no byte for this long ends the request
        int deadlineMilliseconds = 60'000; // a server that trickles is stopped here
        qint64 maximumAnswerBytes = 8 * 1024 * 1024;
    };

    // session: the process-wide network access when none is given.
    explicit APIClient(PellaroConfiguration configuration, QNetworkAccessManager* session = nullptr);

    const PellaroConfiguration& configuration() const { return m_configuration; }
    void setLimits(const Limits& limits) { m_limits = limits; }
    const Limits& limits() const { return m_limits; }

    // The answers arrive on the thread of context; none arrives once context is gone.
    void list(FeedbackKind kind, const QString& userId, QObject* context,
        std::function<void(PellaroResult<QList<FeedbackItem>>)> done) const;
    void create(const CreateFeedbackRequest& request, QObject* context,
        std::function<void(PellaroResult<FeedbackItem>)> done) const;
    void vote(const QString& itemId, const QString& userId, QObject* context,
        std::function<void(PellaroResult<VoteResponse>)> done) const;

    // The URL of an operation below the base URL; empty when the base URL is not allowed (only
    // https, and plain http to this machine's loopback for tests).
    QUrl listURL(FeedbackKind kind, const QString& userId) const;
    QUrl feedbackURL() const;
    // The item id is one path segment, whatever characters it holds.
    QUrl voteURL(const QString& itemId) const;
    static bool isAllowedBase(const QUrl& url);

    // Status outside 200 to 299: the error the caller sees.
    static PellaroError mapError(int status, const QByteArray& body, const QByteArray& retryAfter);

    static QNetworkAccessManager* sharedSession();

private:
    using Answer = std::function<void(PellaroResult<QByteArray>)>;
    void send(const QUrl& url, const QByteArray& method, const QByteArray& body, QObject* context, Answer done) const;
    QUrl below(const QString& encodedPath) const;

    PellaroConfiguration m_configuration;
    QNetworkAccessManager* m_session;
    Limits m_limits;
};
