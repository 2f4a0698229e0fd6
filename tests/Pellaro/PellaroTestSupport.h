// Shared pieces of the feedback package tests: items as the server writes them, and waiting for an
// answer of the client.
#pragma once

#include "Pellaro/APIClient.h"
#include "Pellaro/FeedbackItem.h"

#include "TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

namespace PellaroTest {

// Builds the same feedback items in two forms, as server JSON and as FeedbackItem values, and lets
// a test wait for an asynchronous answer. listBody() wraps items into the object a list request
// returns, and configuration() points a client at a test server. Both item forms share their
// texts, vote count and creation moment, so change them together.
inline QJsonObject itemJson(const QString& id, const QString& kind = QStringLiteral("wish"),
    const QString& status = QStringLiteral("open"))
{
    return QJsonObject {
        { QStringLiteral("id"), id },
        { QStringLiteral("kind"), kind },
        { QStringLiteral("status"), status },
        { QStringLiteral("title"), QStringLiteral("Titel ") + id },
        { QStringLiteral("description"), QStringLiteral("Beschreibung ") + id },
        { QStringLiteral("voteCount"), 5 },
        { QStringLiteral("votedByMe"), false },
        { QStringLiteral("isMine"), false },
        { QStringLiteral("createdAt"), QStringLiteral("2025-03-01T09:30:00Z") },
    };
}

inline FeedbackItem item(const QString& id, FeedbackKind kind = FeedbackKind::wish, FeedbackStatus status = FeedbackStatus::open)
{
    FeedbackItem value;
    value.id = id;
    value.kind = kind;
    value.status = status;
    value.title = QStringLiteral("Titel ") + id;
    value.description = QStringLiteral("Beschreibung ") + id;
    value.voteCount = 5;
    // The moment itemJson() writes as text: 1740787200 is midnight UTC on 1 March 2025, and 34200
    // seconds more make 09:30.
    value.createdAt = 1740821400;
    return value;
}

// Works on its own copy, so the item passed in stays unanswered. The date is in epoch seconds;
// pass false for an answer to somebody else's item.
inline FeedbackItem answered(FeedbackItem value, double at, bool mine = true)
{
    value.isMine = mine;
    value.adminResponse = QStringLiteral("Danke, ist eingeplant.");
    value.adminResponseAt = at;
    return value;
}

inline QByteArray listBody(const QList<QJsonObject>& items)
{
    QJsonArray array;
    for (const QJsonObject& object : items)
        array.append(object);
    return QJsonDocument(QJsonObject { { QStringLiteral("items"), array } }).toJson(QJsonDocument::Compact);
}

inline QByteArray listBody(const QList<FeedbackItem>& items)
{
    // Goes through the package's own toJson(), so these bodies follow its field names, unlike the
    // hand-written itemJson().
    QList<QJsonObject> objects;
    for (const FeedbackItem& value : items)
        objects.append(value.toJson());
    return listBody(objects);
}

// Runs an asynchronous call and waits for its one answer.
template <typename T>
std::optional<T> await(const std::function<void(std::function<void(T)>)>& call, int timeoutMs = 10000)
{
    // Stays empty on a timeout, which lets callers tell a missing answer from one that carries an
    // error.
    std::optional<T> answer;
    call([&answer](T value) { answer.emplace(std::move(value)); });
    TestSupport::waitUntil([&answer] { return answer.has_value(); }, timeoutMs);
    return answer;
}

inline PellaroConfiguration configuration(const QUrl& base, const QString& key = QStringLiteral("k3y-0123456789abcdef0123456789abcdef0123"))
{
    PellaroConfiguration value;
    value.apiKey = key;
    value.baseURL = base;
    return value;
}

} // namespace PellaroTest
