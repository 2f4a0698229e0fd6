// The bridge that asks the platform for a store rating.
#include "ui/views/ReviewRequestBridge.h"

#include <QLoggingCategory>

namespace {
// Hands ActionBridge the action to run: the static requestReview by default, or the caller's own.
Q_LOGGING_CATEGORY(lcRating, "com.vorlix.Tallwick.Bewertung")
}

ReviewRequestBridge::ReviewRequestBridge(QWidget* parent)
    : ReviewRequestBridge(&ReviewRequestBridge::requestReview, parent)
{ }

ReviewRequestBridge::ReviewRequestBridge(std::function<void()> requestReview, QWidget* parent)
    : ActionBridge(std::move(requestReview), parent)
{ }

void ReviewRequestBridge::requestReview()
{
    // Logged at debug level, so the line appears only while debug output is enabled for this
    // category.
    qCDebug(lcRating) << "Bewertungsanfrage: auf dieser Plattform ohne Store-Dialog";
}
