// The update-feed check: reads the feed named in the settings over HTTPS, off the interface thread,
// and tells whether a newer version than the running one is offered and where to download it. The
// package manager installs it; nothing is downloaded or run here.
#pragma once

#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <optional>

class QNetworkAccessManager;
class UserDefaults;

class UpdateChecker : public QObject
{
    Q_OBJECT

public:
    // The setting that names the feed: an https address (a plain http one only on this computer).
    static constexpr char feedKey[] = "updates.feedURL";
    // A feed larger than this is refused unread.
    static constexpr qint64 maximumFeedSize = 64 * 1024;

    // What the feed offers: {"version": "1.4.0", "url": "https://…", "notes": "…"}.
    struct Offer
    {
        QString version;
        QUrl downloadURL;
        QString notes;
    };
    struct Outcome
    {
        enum class Kind { noFeed, upToDate, available, failed };
        Kind kind = Kind::failed;
        // With `available`: the newer version.
        std::optional<Offer> offer;
        // With `failed`: why, in German.
        QString reason;
    };

    UpdateChecker(UserDefaults& defaults, QString currentVersion, QObject* parent = nullptr);
    ~UpdateChecker() override;

    // The feed's address from the settings; none when it is missing or not a usable address.
    std::optional<QUrl> feedURL() const;
    const QString& currentVersion() const { return m_currentVersion; }
    bool isChecking() const { return m_reply != nullptr; }

    // Starts a check and answers through finished(); a check already under way is kept.
    void check();

    // The offer of a feed document; none (with the reason) for anything else.
    static std::optional<Offer> parseFeed(const QByteArray& document, QString* reason = nullptr);
    // Compares dotted version numbers ("1.10" after "1.9"); missing parts count as 0.
    static int compareVersions(const QString& left, const QString& right);

Q_SIGNALS:
    void finished(const UpdateChecker::Outcome& outcome);

private:
    void replyFinished();

    UserDefaults& m_defaults;
    QString m_currentVersion;
    QNetworkAccessManager* m_network;
    QPointer<QNetworkReply> m_reply;
};
