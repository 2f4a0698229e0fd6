// The owner's login check through the real PAM library (loaded through pam_wrapper, with test
// service files): right and wrong password, a cancelled prompt and the login system's messages.
#include "app/AppLockPrompter.h"
#include "app/DeviceOwnerAuthenticator.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Answers every question with a fixed text (or cancels) and records what it was shown.
class ScriptedPrompter : public AppLockPrompter
{
public:
    std::optional<QByteArray> answer;
    QStringList questions;
    QStringList reasons;
    QStringList infos;
    QStringList errors;
    int finished = 0;
    Qt::HANDLE askedOn = nullptr;

    void ask(const QString& reason, const QString& prompt, bool,
             std::function<void(std::optional<QByteArray>)> reply) override
    {
        askedOn = QThread::currentThreadId();
        reasons << reason;
        questions << prompt;
        reply(answer);
    }
    void inform(const QString&, const QString& text, bool isError) override { (isError ? errors : infos) << text; }
    void finish() override { ++finished; }
};

class PamAuthenticatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        user = DeviceOwnerAuthenticator::currentUserName();
        ASSERT_FALSE(user.isEmpty());
        QFile passdb(QStringLiteral(TALLWICK_TEST_PASSDB));
        ASSERT_TRUE(passdb.open(QIODevice::WriteOnly | QIODevice::Truncate));
        passdb.write(user + ":Sommer2026!:tallwick-test\n" + user + ":Sommer2026!:tallwick-test-chatty\n");
    }

    // Runs one authentication and waits for its answer on the main thread.
    std::optional<bool> run(DeviceOwnerAuthenticator& authenticator, const QString& reason = QStringLiteral("Quorvel entsperren"))
    {
        std::optional<bool> outcome;
        Qt::HANDLE answeredOn = nullptr;
        authenticator.authenticate(reason, [&](bool success) {
            outcome = success;
            answeredOn = QThread::currentThreadId();
        });
        const QDeadlineTimer deadline(10000);
        while (!outcome && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (outcome) {
            EXPECT_EQ(answeredOn, QThread::currentThreadId());
        }
        return outcome;
    }

    QByteArray user;
    ScriptedPrompter prompter;
    static DeviceOwnerAuthenticator::PasswordlessProbe noProbe() { return {}; }
};

TEST_F(PamAuthenticatorTest, RightPasswordAuthenticatesAndAsksOnTheMainThread)
{
    DeviceOwnerAuthenticator authenticator(&prompter, "tallwick-test", noProbe());
    prompter.answer = QByteArray("Sommer2026!");
    EXPECT_EQ(run(authenticator), std::optional<bool>(true));
    ASSERT_EQ(prompter.questions.size(), 1);
    EXPECT_EQ(prompter.askedOn, QThread::currentThreadId());
    EXPECT_EQ(prompter.reasons, QStringList{QStringLiteral("Quorvel entsperren")});
    EXPECT_EQ(prompter.finished, 1);
}

TEST_F(PamAuthenticatorTest, WrongOrEmptyPasswordFails)
{
    for (const QByteArray& typed : {QByteArray("sommer2026!"), QByteArray("Sommer2026"), QByteArray()}) {
        SCOPED_TRACE(typed.toStdString());
        DeviceOwnerAuthenticator authenticator(&prompter, "tallwick-test", noProbe());
        prompter.answer = typed;
        EXPECT_EQ(run(authenticator), std::optional<bool>(false));
    }
}

TEST_F(PamAuthenticatorTest, CancelledPromptFailsAfterOneQuestion)
{
    DeviceOwnerAuthenticator authenticator(&prompter, "tallwick-test", noProbe());
    prompter.answer = std::nullopt;
    EXPECT_EQ(run(authenticator), std::optional<bool>(false));
    EXPECT_EQ(prompter.questions.size(), 1);
    EXPECT_EQ(prompter.finished, 1);
}

TEST_F(PamAuthenticatorTest, InformationAndErrorMessagesReachThePrompter)
{
    DeviceOwnerAuthenticator authenticator(&prompter, "tallwick-test-chatty", noProbe());
    prompter.answer = QByteArray("Sommer2026!");
    EXPECT_EQ(run(authenticator), std::optional<bool>(true));
    // The chatty module says lines of both kinds before the question; they reach the prompter as
    // information and as errors, and the messages do not disturb the outcome.
    ASSERT_FALSE(prompter.errors.isEmpty());
    ASSERT_FALSE(prompter.infos.isEmpty());
    const QString chattyError = prompter.errors.first();
    const QString chattyInfo = prompter.infos.first();
    EXPECT_NE(chattyError, chattyInfo);

    ScriptedPrompter wrong;
    wrong.answer = QByteArray("falsch");
    DeviceOwnerAuthenticator second(&wrong, "tallwick-test-chatty", noProbe());
    EXPECT_EQ(run(second), std::optional<bool>(false));
    // Messages arrive on a failure as well, and nothing more is asked after the wrong answer.
    EXPECT_TRUE(wrong.errors.contains(chattyError));
    EXPECT_TRUE(wrong.infos.contains(chattyInfo));
    EXPECT_EQ(wrong.questions.size(), 1);
}

TEST_F(PamAuthenticatorTest, AnswerOfADiscardedAuthenticatorIsDropped)
{
    prompter.answer = QByteArray("Sommer2026!");
    bool called = false;
    {
        DeviceOwnerAuthenticator authenticator(&prompter, "tallwick-test", noProbe());
        authenticator.authenticate(QStringLiteral("x"), [&](bool) { called = true; });
    }
    const QDeadlineTimer deadline(500);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(called);
}

TEST_F(PamAuthenticatorTest, AvailabilityNeedsAPositiveAnswerForNoPassword)
{
    struct Case
    {
        std::optional<bool> passwordless;
        AppLockAvailability expected;
    };
    const Case cases[] = {
        {std::nullopt, AppLockAvailability::available}, // the accounts service could not be asked
        {false, AppLockAvailability::available},
        {true, AppLockAvailability::passcodeNotSet},
    };
    for (const Case& c : cases) {
        QByteArray askedFor;
        DeviceOwnerAuthenticator authenticator(&prompter, "tallwick-test", [&](const QByteArray& name) {
            askedFor = name;
            return c.passwordless;
        });
        EXPECT_EQ(authenticator.availability(), c.expected);
        EXPECT_EQ(askedFor, user);
    }
}

TEST_F(PamAuthenticatorTest, NoPrompterInstalledCancels)
{
    DeviceOwnerAuthenticator authenticator(nullptr, "tallwick-test", noProbe());
    EXPECT_EQ(run(authenticator), std::optional<bool>(false));
}

} // namespace
