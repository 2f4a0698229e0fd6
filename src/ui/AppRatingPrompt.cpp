// The process-wide parking place of a store-rating request.
#include "ui/AppRatingPrompt.h"

#include "store/UserDefaults.h"

// Parks at most one request for the process and signals every change of it. pendingRequest only
// looks, so a request stays until setRequest replaces or clears it.
AppRatingPrompt& AppRatingPrompt::shared()
{
    static AppRatingPrompt* instance = new AppRatingPrompt;
    return *instance;
}

void AppRatingPrompt::setRequest(const std::optional<Request>& request)
{
    if (request == m_request)
        return;
    m_request = request;
    Q_EMIT requestChanged();
}

UserDefaults& AppRatingPrompt::defaults() const
{
    return UserDefaults::standard();
}

bool AppRatingPrompt::pendingRequest(const QUuid& window) const
{
    return m_request && (!m_request->window || *m_request->window == window);
}

void AppRatingPrompt::releaseRequest(const QUuid& window)
{
    // A request open to any window is left alone, since it does not depend on this one.
    if (m_request && m_request->window && *m_request->window == window)
        setRequest(Request { QUuid::createUuid(), std::nullopt });
}
