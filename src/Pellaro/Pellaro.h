// The feedback package's entry points for its host: configuration, the refresh of answers, the
// unread count, the user identifier and sending without the package's screens.
#pragma once

#include "Pellaro/FeedbackItem.h"
#include "Pellaro/PellaroConfiguration.h"
#include "Pellaro/PellaroError.h"

#include <QObject>

#include <functional>
#include <optional>

namespace Pellaro {

// Installs the configuration, replacing any earlier one, and binds the answer tracker to its key.
void configure(const PellaroConfiguration& configuration);
// Blue accent, both kinds, optional e-mail, device facts on bug reports.
void configure(const QString& apiKey, const QUrl& baseURL);
const std::optional<PellaroConfiguration>& configuration();
// Tests go back to an unconfigured package.
void resetForTests();

// Fetches the lists of the shown kinds unless that happened within 15 minutes; done runs when it
// has ended or was skipped. Nothing is sent while the package is not configured.
void refreshResponses(std::function<void()> done = {});
int unreadCount();
// The identifier for the installed key, or none when the package is not configured.
void userId(QObject* context, std::function<void(std::optional<QString>)> done);

// Sends a new entry without the screens. A wish never carries metadata; a bug report carries the
// given metadata or this installation's. Texts go as given.
void submit(FeedbackKind kind, const QString& title, const QString& description, const std::optional<QString>& email,
    const std::optional<FeedbackMetadata>& metadata, QObject* context, std::function<void(PellaroResult<FeedbackItem>)> done);

} // namespace Pellaro
