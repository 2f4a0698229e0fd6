// One window's watch over the pending rating request.
#include "ui/RatingPromptWatcher.h"

#include "ui/AppRatingPrompt.h"

// Construction looks for a pending request at once, and each requestChanged looks again. A look
// that finds the window busy starts the single-shot timer, which repeats it after 500 ms. A look
// that finds the window free clears the request and calls the prompt callback 700 ms later.
RatingPromptWatcher::RatingPromptWatcher(const QUuid& window, std::function<bool()> isBusy,
    std::function<void()> showPrompt, AppRatingPrompt& prompt, QObject* parent)
    : QObject(parent)
    , m_window(window)
    , m_isBusy(std::move(isBusy))
    , m_showPrompt(std::move(showPrompt))
    , m_prompt(prompt)
{
    m_retry.setSingleShot(true);
    m_retry.setInterval(busyRetryMs);
    connect(&m_retry, &QTimer::timeout, this, &RatingPromptWatcher::look);
    connect(&m_prompt, &AppRatingPrompt::requestChanged, this, &RatingPromptWatcher::restart);
    restart();
}

RatingPromptWatcher::RatingPromptWatcher(
    const QUuid& window, std::function<bool()> isBusy, std::function<void()> showPrompt, QObject* parent)
    : RatingPromptWatcher(window, std::move(isBusy), std::move(showPrompt), AppRatingPrompt::shared(), parent)
{ }

RatingPromptWatcher::~RatingPromptWatcher()
{
    m_prompt.releaseRequest(m_window);
}

void RatingPromptWatcher::restart()
{
    // A retry still waiting from an earlier look would otherwise cause a second look after this
    // one.
    m_retry.stop();
    look();
}

void RatingPromptWatcher::look()
{
    if (!m_prompt.pendingRequest(m_window))
        return;
    if (m_isBusy && m_isBusy()) {
        m_retry.start();
        return;
    }
    // Cleared before the trigger fires, so another window looking at the same request finds it gone.
    m_prompt.setRequest(std::nullopt);
    // The watcher is the context object of the timer, so destroying it within the delay drops the
    // prompt.
    QTimer::singleShot(promptDelayMs, this, [this] {
        if (m_showPrompt)
            m_showPrompt();
    });
}
