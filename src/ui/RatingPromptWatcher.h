// One window's watch over the pending rating request: it takes a request meant for the window once
// the window is not busy, and hands it back to the other windows when the window goes away.
#pragma once

#include <QObject>
#include <QTimer>
#include <QUuid>

#include <functional>

class AppRatingPrompt;

class RatingPromptWatcher : public QObject
{
    Q_OBJECT

public:
    // isBusy: the window shows a dialog, sheet or progress, is blocked, or the application is locked.
    // showPrompt: sets the window's rating trigger (its ReviewRequestBridge then asks for the rating).
    RatingPromptWatcher(const QUuid& window, std::function<bool()> isBusy, std::function<void()> showPrompt,
        AppRatingPrompt& prompt, QObject* parent = nullptr);
    RatingPromptWatcher(
        const QUuid& window, std::function<bool()> isBusy, std::function<void()> showPrompt, QObject* parent = nullptr);
    ~RatingPromptWatcher() override;

    static constexpr int busyRetryMs = 500;
    static constexpr int promptDelayMs = 700;

private:
    void restart();
    void look();

    QUuid m_window;
    std::function<bool()> m_isBusy;
    std::function<void()> m_showPrompt;
    AppRatingPrompt& m_prompt;
    QTimer m_retry;
};
