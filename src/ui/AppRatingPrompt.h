// The process-wide parking place of a store-rating request, addressed to one window or to any.
#pragma once

#include <QObject>
#include <QUuid>

#include <optional>

class UserDefaults;

class AppRatingPrompt : public QObject
{
    Q_OBJECT

public:
    struct Request
    {
        // A new identity makes every window look again.
        QUuid id;
        // The window (by the identifier its receipt intake registers under) that is to show it;
        // absent means any window.
        std::optional<QUuid> window;

        bool operator==(const Request&) const = default;
    };

    static AppRatingPrompt& shared();

    const std::optional<Request>& request() const { return m_request; }
    // Storing an equal request (or none over none) notifies nobody.
    void setRequest(const std::optional<Request>& request);
    // The counters of the raising policy live here.
    UserDefaults& defaults() const;

    // True when a request waits and is addressed to this window or to any window.
    bool pendingRequest(const QUuid& window) const;
    // The window's host goes away: a request addressed to exactly that window is issued anew for any window.
    void releaseRequest(const QUuid& window);

Q_SIGNALS:
    void requestChanged();

private:
    AppRatingPrompt() = default;
    std::optional<Request> m_request;
};
