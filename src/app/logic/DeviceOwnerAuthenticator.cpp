// The PAM conversation of the application lock, run on a worker thread.
#include "app/logic/DeviceOwnerAuthenticator.h"

#include "app/logic/AppLockPrompter.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QCoreApplication>
#include <QMetaObject>

#include <security/pam_appl.h>

#include <pwd.h>
#include <shadow.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <future>
#include <thread>
#include <vector>

namespace {

// Checks the user's login through PAM without blocking the main thread. authenticate() fills a
// Conversation and starts a detached worker, which repeats PAM rounds until one succeeds or the
// conversation has to end. PAM calls back into converse(), which posts each question to the main
// thread and waits on a future for the prompter's answer. Calls to the main thread pass through
// the shared MainThreadLink, which the destructor cuts under its mutex. This pointer holds the
// installed prompter without owning it.
AppLockPrompter* g_installedPrompter = nullptr;

// What the worker thread shares with the main thread for one authentication.
struct Conversation
{
    QByteArray service;
    QByteArray user;
    QString reason;
    std::shared_ptr<DeviceOwnerAuthenticator::MainThreadLink> link;
    AppLockPrompter* prompter = nullptr;
    // Written by the conversation on the worker thread only: whether the current round got an
    // answer, and whether the user cancelled a question.
    bool answered = false;
    bool cancelled = false;
};

void wipe(QByteArray& secret)
{
    if (!secret.isEmpty())
        explicit_bzero(secret.data(), static_cast<size_t>(secret.size()));
    secret.clear();
}

// Runs `call` on the main thread through the conversation's main-thread object; false when that
// object is gone.
template <typename Call>
bool onMainThread(const Conversation& conversation, Call call)
{
    return conversation.link->post(std::move(call));
}

std::optional<QByteArray> askOnMainThread(const Conversation& conversation, const QString& prompt, bool echo)
{
    auto promise = std::make_shared<std::promise<std::optional<QByteArray>>>();
    std::future<std::optional<QByteArray>> answer = promise->get_future();
    // The closure takes its own copy of the conversation, made on the worker thread, so the main
    // thread never reads the flags that the worker writes.
    const bool posted = onMainThread(conversation, [conversation, prompt, echo, promise] {
        AppLockPrompter* prompter = conversation.prompter;
        if (!prompter) {
            // Fulfils the promise even without a prompter; otherwise the worker would stay blocked
            // in get().
            promise->set_value(std::nullopt);
            return;
        }
        // Setting a promise twice throws, so this flag, shared by all copies of the callback, lets
        // only the first answer through. A later one is wiped and dropped.
        auto once = std::make_shared<bool>(false);
        prompter->ask(conversation.reason, prompt, echo, [promise, once](std::optional<QByteArray> text) {
            if (*once) {
                if (text)
                    wipe(*text);
                return;
            }
            *once = true;
            promise->set_value(std::move(text));
        });
    });
    if (!posted)
        return std::nullopt;
    try {
        return answer.get();
    } catch (const std::future_error&) {
        // The prompter went away without answering: treated as cancelled.
        return std::nullopt;
    }
}

// PAM calls this on the worker thread with a batch of messages and expects one reply per message
// at the same index. The batch succeeds or fails as a whole: PAM takes the replies only with
// PAM_SUCCESS, so on failure they are wiped and freed here. If the first prompt is answered and
// the second cancelled, the first answer is erased too.
int converse(int count, const pam_message** messages, pam_response** responses, void* data)
{
    if (count <= 0 || count > PAM_MAX_NUM_MSG || !messages || !responses || !data)
        return PAM_CONV_ERR;
    auto& conversation = *static_cast<Conversation*>(data);
    // Comes from calloc because PAM releases it with free(); the zeroed entries also let
    // dropReplies skip messages that have no answer yet.
    auto* replies = static_cast<pam_response*>(std::calloc(static_cast<size_t>(count), sizeof(pam_response)));
    if (!replies)
        return PAM_BUF_ERR;
    const auto dropReplies = [&] {
        for (int i = 0; i < count; ++i) {
            if (replies[i].resp) {
                explicit_bzero(replies[i].resp, std::strlen(replies[i].resp));
                std::free(replies[i].resp);
            }
        }
        std::free(replies);
    };
    for (int i = 0; i < count; ++i) {
        const pam_message* message = messages[i];
        const QString text = QString::fromLocal8Bit(message->msg ? message->msg : "").trimmed();
        switch (message->msg_style) {
        case PAM_PROMPT_ECHO_OFF:
        case PAM_PROMPT_ECHO_ON: {
            std::optional<QByteArray> answer =
                askOnMainThread(conversation, text, message->msg_style == PAM_PROMPT_ECHO_ON);
            if (!answer) {
                // Recorded apart from answered, because an earlier prompt of the same round may
                // have been answered before this one was cancelled.
                conversation.cancelled = true;
                dropReplies();
                return PAM_CONV_ERR;
            }
            conversation.answered = true;
            // PAM takes the copy and wipes it when it frees it.
            replies[i].resp = strndup(answer->constData(), static_cast<size_t>(answer->size()));
            wipe(*answer);
            if (!replies[i].resp) {
                dropReplies();
                return PAM_BUF_ERR;
            }
            break;
        }
        case PAM_ERROR_MSG:
        case PAM_TEXT_INFO: {
            const bool isError = message->msg_style == PAM_ERROR_MSG;
            // Messages are posted without waiting, and their reply entry keeps a null resp. A
            // failed post is ignored here; the next question runs into it.
            onMainThread(conversation, [conversation, text, isError] {
                if (conversation.prompter)
                    conversation.prompter->inform(conversation.reason, text, isError);
            });
            break;
        }
        default:
            dropReplies();
            return PAM_CONV_ERR;
        }
    }
    *responses = replies;
    return PAM_SUCCESS;
}

// Runs one complete PAM transaction, from pam_start to pam_end, so that a retry begins with a
// fresh handle. Only answered is reset: a cancelled question ends the conversation and needs no
// reset.
int runRound(Conversation& conversation)
{
    conversation.answered = false;
    pam_conv callbacks{&converse, &conversation};
    pam_handle_t* handle = nullptr;
    int status = pam_start(conversation.service.constData(), conversation.user.constData(), &callbacks, &handle);
    if (status != PAM_SUCCESS) {
        if (handle)
            pam_end(handle, status);
        return status;
    }
    status = pam_authenticate(handle, 0);
    pam_end(handle, status);
    return status;
}

// A refused password asks again in the same prompt, as a login screen does, until the user gets
// it right or cancels. Only a round in which the user answered is repeated: a module that refuses
// without asking would otherwise spin, and a locked account (PAM_MAXTRIES) ends it.
bool runConversation(Conversation& conversation)
{
    for (;;) {
        const int status = runRound(conversation);
        if (status == PAM_SUCCESS)
            return true;
        // After a wrong password the status is PAM_AUTH_ERR, answered is true and cancelled is
        // false, so the loop goes on. Cancelling has its own test, since a module may report a
        // failed conversation as PAM_AUTH_ERR too.
        if (status != PAM_AUTH_ERR || conversation.cancelled || !conversation.answered)
            return false;
        const bool posted = onMainThread(conversation, [prompter = conversation.prompter] {
            if (prompter)
                prompter->refused();
        });
        if (!posted)
            return false;
    }
}

} // namespace

bool DeviceOwnerAuthenticator::MainThreadLink::post(std::function<void()> call)
{
    // Held across both the check and the queuing, so the destructor cannot clear the pointer and
    // delete the receiver between them. The queued call runs later, in the receiver's thread,
    // without this lock.
    const std::lock_guard<std::mutex> guard(mutex);
    if (!main)
        return false;
    return QMetaObject::invokeMethod(main, std::move(call), Qt::QueuedConnection);
}

AppLockPrompter* AppLockPrompter::installed()
{
    return g_installedPrompter;
}

void AppLockPrompter::install(AppLockPrompter* prompter)
{
    g_installedPrompter = prompter;
}

DeviceOwnerAuthenticator::DeviceOwnerAuthenticator(AppLockPrompter* prompter, QByteArray service,
                                                   PasswordlessProbe passwordless)
    : m_prompter(prompter)
    , m_service(std::move(service))
    , m_passwordless(std::move(passwordless))
    , m_receiver(std::make_unique<QObject>())
    , m_link(std::make_shared<MainThreadLink>())
{
    // Queued calls run in the thread the receiver was created in, so the authenticator has to be
    // constructed on the main thread.
    m_link->main = m_receiver.get();
}

DeviceOwnerAuthenticator::~DeviceOwnerAuthenticator()
{
    // Waits for a post() in progress, then makes later ones return false. Members are destroyed
    // after this body, so the receiver is still alive while the link points to it, and its
    // destruction discards calls still queued for it.
    const std::lock_guard<std::mutex> guard(m_link->mutex);
    m_link->main = nullptr;
}

QByteArray DeviceOwnerAuthenticator::currentUserName()
{
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when it knows no limit, hence the fallback size.
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_name)
        return {};
    return QByteArray(found->pw_name);
}

DeviceOwnerAuthenticator::PasswordlessProbe DeviceOwnerAuthenticator::accountsServiceProbe()
{
    // The account is found by the process's own uid, so the name passed in goes unused;
    // availability() asks about that same user.
    return [](const QByteArray&) -> std::optional<bool> {
        QDBusConnection bus = QDBusConnection::systemBus();
        if (!bus.isConnected())
            return std::nullopt;
        QDBusInterface accounts(QStringLiteral("org.freedesktop.Accounts"), QStringLiteral("/org/freedesktop/Accounts"),
                                QStringLiteral("org.freedesktop.Accounts"), bus);
        accounts.setTimeout(1000);
        const QDBusReply<QDBusObjectPath> path =
            accounts.call(QStringLiteral("FindUserById"), static_cast<qint64>(getuid()));
        if (!path.isValid())
            return std::nullopt;
        QDBusInterface user(QStringLiteral("org.freedesktop.Accounts"), path.value().path(),
                            QStringLiteral("org.freedesktop.Accounts.User"), bus);
        user.setTimeout(1000);
        const QVariant mode = user.property("PasswordMode");
        bool ok = false;
        const int value = mode.toInt(&ok);
        // An unreadable mode must not pass for 0, which toInt() returns on failure and which means
        // a regular password.
        if (!mode.isValid() || !ok)
            return std::nullopt;
        // 0 regular, 1 set at next login, 2 none.
        return value == 2;
    };
}

bool DeviceOwnerAuthenticator::opensWithoutPassword(const QByteArray& hash)
{
    // Only the start of the string counts: an empty one, "!" and "!abc" give true, "abc!" gives
    // false.
    return hash.isEmpty() || hash.startsWith('!') || hash.startsWith('*');
}

DeviceOwnerAuthenticator::PasswordlessProbe DeviceOwnerAuthenticator::shadowProbe()
{
    return [](const QByteArray& user) -> std::optional<bool> {
        spwd entry {};
        spwd* found = nullptr;
        std::vector<char> buffer(16384);
        if (getspnam_r(user.constData(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
            return std::nullopt;
        return opensWithoutPassword(QByteArray(found->sp_pwdp ? found->sp_pwdp : ""));
    };
}

DeviceOwnerAuthenticator::PasswordlessProbe DeviceOwnerAuthenticator::systemProbe()
{
    return [service = accountsServiceProbe(), shadow = shadowProbe()](const QByteArray& user) {
        const std::optional<bool> said = service(user);
        // A definite false is an answer too; the shadow file is read only when the service
        // returned none.
        return said ? said : shadow(user);
    };
}

std::optional<QString> DeviceOwnerAuthenticator::biometryLabel() const
{
    // Fingerprint readers take part through the PAM stack itself; no separate method is offered.
    return std::nullopt;
}

AppLockAvailability DeviceOwnerAuthenticator::availability()
{
    const QByteArray user = currentUserName();
    if (user.isEmpty())
        return AppLockAvailability::unavailable;
    // Only a definite answer that the account has no password counts; a probe that could not ask
    // leaves the decision to the login check itself.
    if (m_passwordless) {
        // Tests both the optional and its value, so that false and none alike fall through to the
        // PAM check.
        if (const std::optional<bool> none = m_passwordless(user); none && *none)
            return AppLockAvailability::passcodeNotSet;
    }
    // This conversation refuses every question. Nothing is authenticated here; pam_start only
    // shows whether a transaction for the service can be opened.
    pam_conv silent{[](int, const pam_message**, pam_response**, void*) { return PAM_CONV_ERR; }, nullptr};
    pam_handle_t* handle = nullptr;
    const int status = pam_start(m_service.constData(), user.constData(), &silent, &handle);
    if (handle)
        pam_end(handle, status);
    return status == PAM_SUCCESS ? AppLockAvailability::available : AppLockAvailability::unavailable;
}

void DeviceOwnerAuthenticator::authenticate(const QString& reason, std::function<void(bool)> done)
{
    auto conversation = std::make_shared<Conversation>();
    conversation->service = m_service;
    conversation->user = currentUserName();
    conversation->reason = reason;
    conversation->link = m_link;
    conversation->prompter = m_prompter;
    if (conversation->user.isEmpty()) {
        // Even this early failure goes through the queue, so done is not called from inside
        // authenticate().
        m_link->post([done] { done(false); });
        return;
    }
    // Detached, so the destructor does not wait for a user who is still typing; the thread works
    // on the shared conversation and touches no member of the authenticator.
    std::thread([conversation, done = std::move(done)] {
        const bool success = runConversation(*conversation);
        conversation->link->post([conversation, done, success] {
            if (conversation->prompter)
                conversation->prompter->finish();
            done(success);
        });
    }).detach();
}
