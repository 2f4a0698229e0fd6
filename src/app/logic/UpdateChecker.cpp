// The update-feed check.
#include "app/logic/UpdateChecker.h"

#include "store/LocalizedStrings.h"
#include "store/UserDefaults.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QVersionNumber>

namespace {

// Asks the configured feed for the newest version and reports through finished(). check() takes
// the address from feedURL() and starts the request; replyFinished() has parseFeed() examine the
// document and compareVersions() decide whether the offer is newer. m_reply is the state they
// share: while it is set, a further check() does nothing. Without a usable address finished() is
// emitted from within check() itself, so listeners must be connected before the call.
constexpr int transferTimeoutMs = 15000;

bool isLoopback(const QUrl& url)
{
    const QString host = url.host();
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// https everywhere; plain http only to this computer, where nothing travels over a network.
bool isAllowed(const QUrl& url)
{
    // An address that carries a user name or password is refused too, even with https.
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QStringLiteral("https") || (scheme == QStringLiteral("http") && isLoopback(url));
}

QString text(const char* key)
{
    return LocalizedStrings::text(QString::fromUtf8(key));
}

} // namespace

UpdateChecker::UpdateChecker(UserDefaults& defaults, QString currentVersion, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_currentVersion(std::move(currentVersion))
    , m_network(new QNetworkAccessManager(this))
{
    // Redirects are followed only while they stay on https (or on this computer).
    m_network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

UpdateChecker::~UpdateChecker()
{
    if (m_reply)
        m_reply->abort();
}

std::optional<QUrl> UpdateChecker::feedURL() const
{
    const QString stored = m_defaults.stringValue(QString::fromLatin1(feedKey)).trimmed();
    if (stored.isEmpty())
        return std::nullopt;
    // Strict mode doesn't repair a mistyped address: it becomes invalid, and isAllowed() turns it
    // down.
    const QUrl url(stored, QUrl::StrictMode);
    return isAllowed(url) ? std::optional<QUrl>(url) : std::nullopt;
}

void UpdateChecker::check()
{
    if (m_reply)
        return;
    const std::optional<QUrl> url = feedURL();
    if (!url) {
        Outcome outcome;
        outcome.kind = Outcome::Kind::noFeed;
        Q_EMIT finished(outcome);
        return;
    }
    QNetworkRequest request(*url);
    // The limit applies to idle time, not to the whole transfer: 15 seconds without any byte
    // moving end the request.
    request.setTransferTimeout(transferTimeoutMs);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Quorvel/%1").arg(m_currentVersion));
    // The network access manager works asynchronously: the interface never waits for the feed.
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
        // Stops an oversized feed while it is still arriving, at the first progress report above
        // 65536 bytes.
        if (m_reply && received > maximumFeedSize)
            m_reply->abort();
    });
    connect(m_reply, &QNetworkReply::finished, this, &UpdateChecker::replyFinished);
}

void UpdateChecker::replyFinished()
{
    // The member is cleared before finished() goes out, so a listener may start the next check()
    // from its slot.
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    if (!reply)
        return;
    // This runs inside a signal of the reply, so the reply may only be destroyed once control
    // returns to the event loop.
    reply->deleteLater();
    // Starts out as Kind::failed: branches that set only a reason report a failure, and only a
    // parsed offer changes the kind.
    Outcome outcome;
    // Reads one byte more than allowed to tell the cases apart: 65536 bytes pass, while 65537 show
    // that the feed is too large.
    const QByteArray document = reply->error() == QNetworkReply::NoError ? reply->read(maximumFeedSize + 1) : QByteArray();
    if (reply->error() != QNetworkReply::NoError) {
        outcome.reason = reply->error() == QNetworkReply::OperationCanceledError
            ? text("update.failed.tooLarge")
            : LocalizedStrings::format(QStringLiteral("update.failed.network %@"), { reply->errorString() });
    } else if (document.size() > maximumFeedSize) {
        outcome.reason = text("update.failed.tooLarge");
    } else if (const std::optional<Offer> offer = parseFeed(document, &outcome.reason)) {
        const bool newer = compareVersions(offer->version, m_currentVersion) > 0;
        outcome.kind = newer ? Outcome::Kind::available : Outcome::Kind::upToDate;
        if (newer)
            outcome.offer = offer;
        outcome.reason.clear();
    }
    Q_EMIT finished(outcome);
}

std::optional<UpdateChecker::Offer> UpdateChecker::parseFeed(const QByteArray& document, QString* reason)
{
    const auto refuse = [reason] {
        if (reason)
            *reason = text("update.failed.feed");
        return std::nullopt;
    };
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(document, &error);
    if (error.error != QJsonParseError::NoError || !json.isObject())
        return refuse();
    const QJsonObject object = json.object();
    Offer offer;
    // A missing field or one that isn't a string reads as empty. For the version and the address
    // the checks below refuse that; the notes may be empty.
    offer.version = object.value(QStringLiteral("version")).toString().trimmed();
    offer.downloadURL = QUrl(object.value(QStringLiteral("url")).toString(), QUrl::StrictMode);
    offer.notes = object.value(QStringLiteral("notes")).toString().trimmed();
    // The version is digits and dots only; the download is offered on https only, since the user
    // follows the link to fetch a package.
    qsizetype suffix = 0;
    // suffix receives the position where the number ends. "1.4.0" stops at 5, its full length, and
    // passes; "1.4.0-beta" also stops at 5 but is 10 long, and is refused.
    const QVersionNumber parsed = QVersionNumber::fromString(offer.version, &suffix);
    if (parsed.isNull() || suffix != offer.version.size() || offer.downloadURL.scheme().toLower() != QStringLiteral("https")
        || offer.downloadURL.host().isEmpty())
        return refuse();
    return offer;
}

// Text after the number is ignored: a running "1.4.0-rc1" counts as equal to "1.4.0", so that
// offer isn't newer.
int UpdateChecker::compareVersions(const QString& left, const QString& right)
{
    // Trailing zeros say nothing: "1.0" is "1".
    return QVersionNumber::compare(
        QVersionNumber::fromString(left).normalized(), QVersionNumber::fromString(right).normalized());
}
