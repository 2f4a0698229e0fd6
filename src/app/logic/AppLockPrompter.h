// The application's own side of a login conversation: it draws what the login system asks and
// says, and hands back the answers. Everything here runs on the main thread.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class AppLockPrompter
{
public:
    virtual ~AppLockPrompter() = default;

    // One question of the login system (usually the password). `answer` is called exactly once:
    // with the typed text, or with none when the user cancels. Whoever calls `answer` must not
    // keep the text afterwards.
    virtual void ask(const QString& reason, const QString& prompt, bool echo,
                     std::function<void(std::optional<QByteArray>)> answer) = 0;
    // A message of the login system shown beside the question (an error when `isError`).
    virtual void inform(const QString& reason, const QString& text, bool isError) = 0;
    // The login system refused what was typed; the same question follows at once.
    virtual void refused() = 0;
    // The conversation is over; whatever is still shown of it closes.
    virtual void finish() = 0;

    // The prompter that new authenticators use; the application installs its dialog at start.
    static AppLockPrompter* installed();
    static void install(AppLockPrompter* prompter);
};
