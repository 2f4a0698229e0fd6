// The bridge that asks the platform for a store rating when its trigger becomes true.
#pragma once

#include "ui/views/ActionBridge.h"

class ReviewRequestBridge : public ActionBridge
{
    Q_OBJECT

public:
    explicit ReviewRequestBridge(QWidget* parent);
    // With an action of the caller's in place of the platform's request.
    ReviewRequestBridge(std::function<void()> requestReview, QWidget* parent);

    // The platform's request-review action. Linux has no application store with a rating
    // dialog, so the request is only written to the log and nothing visible happens.
    static void requestReview();
};
