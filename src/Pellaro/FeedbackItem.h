// The records of the feedback server's wire format: kinds, statuses, items and installation facts.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

enum class FeedbackKind { wish, bug };

enum class FeedbackStatus { pending, open, planned, inProgress, done, declined, unknown };

namespace FeedbackWire {

QString kindValue(FeedbackKind kind);
std::optional<FeedbackKind> kindFromValue(const QString& value);
QString statusValue(FeedbackStatus status);
// Any string outside the table reads as unknown: a new server status never breaks a list.
FeedbackStatus statusFromValue(const QString& value);
// The kinds in the order every enumeration uses.
inline const QList<FeedbackKind> allKinds { FeedbackKind::wish, FeedbackKind::bug };

// Seconds since 1970 of an ISO 8601 date-time with a zone designator, with or without fractional
// seconds; none for anything else (a bare date included).
std::optional<double> parseDate(const QString& text);
QString formatDate(double secondsSince1970);

} // namespace FeedbackWire

struct FeedbackItem
{
    QString id;
    FeedbackKind kind = FeedbackKind::wish;
    FeedbackStatus status = FeedbackStatus::pending;
    QString title;
    QString description;
    qint64 voteCount = 0;
    bool votedByMe = false;
    bool isMine = false;
    double createdAt = 0; // seconds since 1970
    std::optional<QString> adminResponse;
    std::optional<double> adminResponseAt; // seconds since 1970

    bool operator==(const FeedbackItem&) const = default;

    // An answer the user can read: a text that is not empty.
    bool hasAnswerText() const { return adminResponse && !adminResponse->isEmpty(); }

    // None when a required field is missing or has the wrong type, or a date does not read; the
    // text then says which, for the tests' messages.
    static std::optional<FeedbackItem> fromJson(const QJsonObject& object, QString* failure = nullptr);
    QJsonObject toJson() const;
};

struct FeedbackMetadata
{
    std::optional<QString> appVersion;
    std::optional<QString> build;
    std::optional<QString> osVersion;
    std::optional<QString> deviceModel;
    std::optional<QString> locale;

    bool operator==(const FeedbackMetadata&) const = default;

    // Absent fields are left out of the object.
    QJsonObject toJson() const;
    // The lines in which the submit form shows the record to the user.
    QStringList summaryLines() const;

    // Where the facts of this installation are read from; the tests point them at fixtures.
    struct Sources
    {
        QString osReleasePath = QStringLiteral("/etc/os-release");
        QString dmiFolder = QStringLiteral("/sys/class/dmi/id");
        QString deviceTreeModelPath = QStringLiteral("/proc/device-tree/model");
    };
    static FeedbackMetadata current();
    static FeedbackMetadata current(const Sources& sources);
};

struct CreateFeedbackRequest
{
    FeedbackKind kind = FeedbackKind::wish;
    QString title;
    QString description;
    QString userId;
    std::optional<QString> email;
    std::optional<FeedbackMetadata> metadata;

    QJsonObject toJson() const;
};
