// Requests to the feedback server over Qt's network access, with the key kept to the server's own
// origin and every failure turned into a PellaroError.
#include "Pellaro/APIClient.h"

#include "Pellaro/PellaroStrings.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QTimer>

namespace {

// A key with spaces or control characters would let it write headers of its own.
bool isSendableKey(const QString& key)
{
    if (key.isEmpty())
        return false;
    for (const QChar character : key) {
        if (character.unicode() <= 0x20 || character.unicode() >= 0x7F)
            return false;
    }
    return true;
}

std::optional<QJsonObject> objectOf(const QByteArray& body)
{
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

} // namespace

APIClient::APIClient(PellaroConfiguration configuration, QNetworkAccessManager* session)
    : m_configuration(std::move(configuration))
    , m_session(session ? session : sharedSession())
{
}

QNetworkAccessManager* APIClient::sharedSession()
{
    // Lives as long as the process; created on the first request's thread (the main thread).
    static QNetworkAccessManager* const session = [] {
        auto* manager = new QNetworkAccessManager();
        manager->setAutoDeleteReplies(false);
        return manager;
    }();
    return session;
}

bool APIClient::isAllowedBase(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    // Plain HTTP only where nothing leaves the machine: the test servers.
    const QString host = url.host().toLower();
    return host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
}

QUrl APIClient::below(const QString& encodedPath) const
{
    const QUrl& base = m_configuration.baseURL;
    if (!isAllowedBase(base))
        return {};
    QUrl url = base;
    QString path = base.path(QUrl::FullyEncoded);
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    url.setPath(path + encodedPath, QUrl::TolerantMode);
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

QUrl APIClient::feedbackURL() const
{
    return below(QStringLiteral("api/v1/feedback"));
}

QUrl APIClient::listURL(FeedbackKind kind, const QString& userId) const
{
    QUrl url = feedbackURL();
    if (url.isEmpty())
        return url;
    const auto encoded = [](const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); };
    url.setQuery(QStringLiteral("kind=") + encoded(FeedbackWire::kindValue(kind)) + QStringLiteral("&userId=") + encoded(userId),
        QUrl::TolerantMode);
    return url;
}

QUrl APIClient::voteURL(const QString& itemId) const
{
    // A segment of dots alone would climb out of the item's path (URLs keep dots unencoded).
    if (itemId.isEmpty() || itemId == QLatin1String(".") || itemId == QLatin1String(".."))
        return {};
    // Slashes, "?" and "%" are encoded, so an id cannot add path segments or a query.
    const QString segment = QString::fromLatin1(QUrl::toPercentEncoding(itemId));
    return below(QStringLiteral("api/v1/feedback/") + segment + QStringLiteral("/vote"));
}

PellaroError APIClient::mapError(int status, const QByteArray& body, const QByteArray& retryAfter)
{
    if (status == 429) {
        // Whole seconds only; a date or anything else carries no value. The body is not read.
        static const QRegularExpression seconds(QStringLiteral("^[+-]?[0-9]+$"));
        const QString header = QString::fromLatin1(retryAfter);
        if (seconds.match(header).hasMatch()) {
            bool ok = false;
            const qint64 value = header.toLongLong(&ok);
            if (ok)
                return PellaroError::rateLimited(value);
        }
        return PellaroError::rateLimited(std::nullopt);
    }
    if (const std::optional<QJsonObject> object = objectOf(body)) {
        const QJsonValue payload = object->value(QStringLiteral("error"));
        const QJsonValue code = payload.toObject().value(QStringLiteral("code"));
        const QJsonValue message = payload.toObject().value(QStringLiteral("message"));
        if (payload.isObject() && code.isString() && message.isString())
            return PellaroError::server(code.toString(), message.toString());
    }
    return PellaroError::server(QStringLiteral("http_") + QString::number(status), PellaroStrings::text("fw.error.unexpected"));
}

namespace {

// The failures that come before any byte of the request has left this machine.
bool neverSent(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError:
        return true;
    default:
        return false;
    }
}

} // namespace

void APIClient::send(const QUrl& url, const QByteArray& method, const QByteArray& body, QObject* context, Answer done) const
{
    if (url.isEmpty() || !isSendableKey(m_configuration.apiKey)) {
        QTimer::singleShot(0, context, [done = std::move(done)] { done(PellaroError::network()); });
        return;
    }
    QNetworkRequest request(url);
    request.setRawHeader("Authorization", "Bearer " + m_configuration.apiKey.toLatin1());
    request.setRawHeader("Content-Type", "application/json");
    request.setTransferTimeout(m_limits.stallMilliseconds);
    // A redirect to another scheme, host or port would carry the key there: it is refused.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    request.setSslConfiguration(tls);

    QNetworkReply* reply = method == "GET" ? m_session->get(request) : m_session->post(request, body);
    auto stopped = std::make_shared<bool>(false);
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, [reply, stopped] {
        *stopped = true;
        reply->abort();
    });
    deadline->start(m_limits.deadlineMilliseconds);
    const qint64 maximum = m_limits.maximumAnswerBytes;
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, stopped, maximum](qint64 received, qint64) {
        if (received > maximum && !*stopped) {
            *stopped = true;
            reply->abort();
        }
    });
    // A read files nothing: whatever became of it, asking again is safe.
    const bool posted = method != "GET";
    const QMetaObject::Connection answered = QObject::connect(reply, &QNetworkReply::finished, context, [reply, stopped, posted, done = std::move(done)] {
        reply->deleteLater();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const QNetworkReply::NetworkError error = reply->error();
        // Transport failures (refused, TLS, stalls, refused redirects) carry no usable status. Only
        // those that end a request before it is sent are sure not to have reached the server.
        const bool transportFailed = error != QNetworkReply::NoError && int(error) < 200;
        if (*stopped || !status.isValid() || transportFailed) {
            done(!posted || (neverSent(error) && !*stopped) ? PellaroError::network() : PellaroError::unanswered());
            return;
        }
        const int code = status.toInt();
        if (code == 429) {
            done(mapError(code, {}, reply->rawHeader("Retry-After")));
            return;
        }
        const QByteArray answer = reply->readAll();
        if (code < 200 || code > 299) {
            done(mapError(code, answer, {}));
            return;
        }
        done(answer);
    });
    // A context being torn down has nobody left to hear the answer: its handler goes before the abort,
    // which finishes the reply at once and would otherwise run it on the half-destroyed context.
    QObject::connect(context, &QObject::destroyed, reply, [reply, answered] {
        QObject::disconnect(answered);
        reply->abort();
        reply->deleteLater();
    });
}

void APIClient::list(FeedbackKind kind, const QString& userId, QObject* context,
    std::function<void(PellaroResult<QList<FeedbackItem>>)> done) const
{
    send(listURL(kind, userId), "GET", {}, context, [done = std::move(done)](PellaroResult<QByteArray> answer) {
        if (!answer.ok())
            return done(answer.error());
        const std::optional<QJsonObject> object = objectOf(answer.value());
        const QJsonValue items = object ? object->value(QStringLiteral("items")) : QJsonValue();
        if (!items.isArray())
            return done(PellaroError::decoding());
        QList<FeedbackItem> list;
        for (const QJsonValue& value : items.toArray()) {
            // One unreadable item fails the whole answer.
            const std::optional<FeedbackItem> item = value.isObject() ? FeedbackItem::fromJson(value.toObject()) : std::nullopt;
            if (!item)
                return done(PellaroError::decoding());
            list.append(*item);
        }
        done(list);
    });
}

void APIClient::create(const CreateFeedbackRequest& request, QObject* context,
    std::function<void(PellaroResult<FeedbackItem>)> done) const
{
    const QByteArray body = QJsonDocument(request.toJson()).toJson(QJsonDocument::Compact);
    send(feedbackURL(), "POST", body, context, [done = std::move(done)](PellaroResult<QByteArray> answer) {
        if (!answer.ok())
            return done(answer.error());
        const std::optional<QJsonObject> object = objectOf(answer.value());
        const QJsonValue item = object ? object->value(QStringLiteral("item")) : QJsonValue();
        const std::optional<FeedbackItem> created = item.isObject() ? FeedbackItem::fromJson(item.toObject()) : std::nullopt;
        // A success whose answer cannot be read: the entry is there, but which one is unknown.
        if (!created)
            return done(PellaroError::unanswered());
        done(*created);
    });
}

void APIClient::vote(const QString& itemId, const QString& userId, QObject* context,
    std::function<void(PellaroResult<VoteResponse>)> done) const
{
    const QByteArray body = QJsonDocument(QJsonObject { { QStringLiteral("userId"), userId } }).toJson(QJsonDocument::Compact);
    send(voteURL(itemId), "POST", body, context, [done = std::move(done)](PellaroResult<QByteArray> answer) {
        if (!answer.ok())
            return done(answer.error());
        const std::optional<QJsonObject> object = objectOf(answer.value());
        const QJsonValue count = object ? object->value(QStringLiteral("voteCount")) : QJsonValue();
        const QJsonValue voted = object ? object->value(QStringLiteral("voted")) : QJsonValue();
        if (!count.isDouble() || count.toDouble() != double(count.toInteger()) || !voted.isBool())
            return done(PellaroError::decoding());
        done(VoteResponse { count.toInteger(), voted.toBool() });
    });
}
