// The package's namespace operations over its tracker and the identifier.
#include "Pellaro/Pellaro.h"

#include "Pellaro/APIClient.h"
#include "Pellaro/FeedbackResponseTracker.h"
#include "Pellaro/UserIdentifier.h"

#include <QTimer>

namespace {

// Keeps one configuration for the whole process and routes the package's calls through it.
// Refreshing, asking for the user identifier and submitting first check that a configuration is
// installed, then get the identifier for its API key, and only after that reach the tracker or the
// server. The identifier may arrive later, so the callbacks that go on to the server carry their
// own copy of the configuration, and a configure() in between does not change a call under way.
std::optional<PellaroConfiguration>& stored()
{
    static std::optional<PellaroConfiguration> configuration;
    return configuration;
}

} // namespace

namespace Pellaro {

void configure(const PellaroConfiguration& configuration)
{
    stored() = configuration;
    FeedbackResponseTracker::shared().configure(configuration.apiKey);
}

void configure(const QString& apiKey, const QUrl& baseURL)
{
    PellaroConfiguration configuration;
    configuration.apiKey = apiKey;
    configuration.baseURL = baseURL;
    configuration.accentColor = QColor(0x0A, 0x84, 0xFF);
    configure(configuration);
}

const std::optional<PellaroConfiguration>& configuration()
{
    return stored();
}

void resetForTests()
{
    // Only the stored configuration goes; the tracker and the identifier cache are not touched
    // here.
    stored().reset();
}

void refreshResponses(std::function<void()> done)
{
    const std::optional<PellaroConfiguration> configuration = stored();
    if (!configuration) {
        if (done)
            done();
        return;
    }
    FeedbackResponseTracker& tracker = FeedbackResponseTracker::shared();
    UserIdentifier::shared().identifier(configuration->apiKey, &tracker, [configuration, done, &tracker](const QString& id) {
        tracker.refresh(APIClient(*configuration), id, configuration->enabledKinds(), false, done);
    });
}

int unreadCount()
{
    return FeedbackResponseTracker::shared().unreadCount();
}

void userId(QObject* context, std::function<void(std::optional<QString>)> done)
{
    if (!stored()) {
        done(std::nullopt);
        return;
    }
    UserIdentifier::shared().identifier(stored()->apiKey, context, [done](const QString& id) { done(id); });
}

void submit(FeedbackKind kind, const QString& title, const QString& description, const std::optional<QString>& email,
    const std::optional<FeedbackMetadata>& metadata, QObject* context, std::function<void(PellaroResult<FeedbackItem>)> done)
{
    const std::optional<PellaroConfiguration> configuration = stored();
    if (!configuration) {
        // The zero timer delivers the error from the event loop, not from inside submit(), and
        // drops it if context is destroyed first.
        QTimer::singleShot(0, context, [done] { done(PellaroError::notConfigured()); });
        return;
    }
    CreateFeedbackRequest request;
    request.kind = kind;
    request.title = title;
    request.description = description;
    request.email = email;
    if (kind == FeedbackKind::bug)
        request.metadata = metadata ? *metadata : FeedbackMetadata::current();
    // The lambda is mutable because it fills the identifier into its own copy of the request.
    UserIdentifier::shared().identifier(configuration->apiKey, context, [configuration, request, context, done](const QString& id) mutable {
        request.userId = id;
        APIClient(*configuration).create(request, context, done);
    });
}

} // namespace Pellaro
