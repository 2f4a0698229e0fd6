// The owner's login check through the real PAM library (loaded through pam_wrapper, with test
// service files): right and wrong password, a cancelled prompt, the login system's messages and
// the application's own prompt typed into.
#include "app/AppLockPasswordDialog.h"
#include "app/logic/AppLockPrompter.h"
#include "app/logic/DeviceOwnerAuthenticator.h"
#include "store/LocalizedStrings.h"
#include "TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// Answers the questions with the scripted texts in turn, cancels once they are used up, and
// records what it was shown.
class ScriptedPrompter : public AppLockPrompter
{
public:
    QList<std::optional<QByteArray>> answers;
    QStringList questions;
    QStringList reasons;
    QStringList infos;
    QStringList errors;
    int refusals = 0;
    int finished = 0;
    Qt::HANDLE askedOn = nullptr;

    void ask(const QString& reason, const QString& prompt, bool,
             std::function<void(std::optional<QByteArray>)> reply) override
    {
        askedOn = QThread::currentThreadId();
        reasons << reason;
        questions << prompt;
        reply(answers.isEmpty() ? std::nullopt : answers.takeFirst());
    }
    void inform(const QString&, const QString& text, bool isError) override { (isError ? errors : infos) << text; }
    void refused() override { ++refusals; }
    void finish() override { ++finished; }
};

bool waitFor(const std::function<bool()>& condition)
{
    return TestSupport::waitUntil(condition, 10000);
}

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
        waitFor([&] { return outcome.has_value(); });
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
    prompter.answers = {QByteArray("Sommer2026!")};
    EXPECT_EQ(run(authenticator), std::optional<bool>(true));
    ASSERT_EQ(prompter.questions.size(), 1);
    EXPECT_EQ(prompter.refusals, 0);
    EXPECT_EQ(prompter.askedOn, QThread::currentThreadId());
    EXPECT_EQ(prompter.reasons, QStringList{QStringLiteral("Quorvel entsperren")});
    EXPECT_EQ(prompter.finished, 1);
}

TEST_F(PamAuthenticatorTest, WrongOrEmptyPasswordIsRefusedAndAskedAgainUntilCancelled)
{
    for (const QByteArray& typed : {QByteArray("sommer2026!"), QByteArray("Sommer2026"), QByteArray()}) {
        SCOPED_TRACE(typed.toStdString());
        ScriptedPrompter scripted;
        DeviceOwnerAuthenticator authenticator(&scripted, "tallwick-test", noProbe());
        scripted.answers = {typed, std::nullopt};
        EXPECT_EQ(run(authenticator), std::optional<bool>(false));
        EXPECT_EQ(scripted.questions.size(), 2);
        EXPECT_EQ(scripted.refusals, 1);
        EXPECT_EQ(scripted.finished, 1);
    }
}

TEST_F(PamAuthenticatorTest, RightPasswordAfterWrongOnesAuthenticates)
{
    DeviceOwnerAuthenticator authenticator(&prompter, "tallwick-test", noProbe());
    prompter.answers = {QByteArray("falsch"), QByteArray(), QByteArray("Sommer2026!")};
    EXPECT_EQ(run(authenticator), std::optional<bool>(true));
    EXPECT_EQ(prompter.questions.size(), 3);
    EXPECT_EQ(prompter.refusals, 2);
    EXPECT_EQ(prompter.finished, 1);
}

TEST_F(PamAuthenticatorTest, CancelledPromptFailsAfterOneQuestion)
{
    DeviceOwnerAuthenticator authenticator(&prompter, "tallwick-test", noProbe());
    prompter.answers = {std::nullopt, QByteArray("Sommer2026!")};
    EXPECT_EQ(run(authenticator), std::optional<bool>(false));
    EXPECT_EQ(prompter.questions.size(), 1);
    EXPECT_EQ(prompter.refusals, 0);
    EXPECT_EQ(prompter.finished, 1);
}

TEST_F(PamAuthenticatorTest, InformationAndErrorMessagesReachThePrompter)
{
    DeviceOwnerAuthenticator authenticator(&prompter, "tallwick-test-chatty", noProbe());
    prompter.answers = {QByteArray("Sommer2026!")};
    EXPECT_EQ(run(authenticator), std::optional<bool>(true));
    // The chatty module says lines of both kinds before the question; they reach the prompter as
    // information and as errors, and the messages do not disturb the outcome.
    ASSERT_FALSE(prompter.errors.isEmpty());
    ASSERT_FALSE(prompter.infos.isEmpty());
    const QString chattyError = prompter.errors.first();
    const QString chattyInfo = prompter.infos.first();
    EXPECT_NE(chattyError, chattyInfo);

    ScriptedPrompter wrong;
    wrong.answers = {QByteArray("falsch")};
    DeviceOwnerAuthenticator second(&wrong, "tallwick-test-chatty", noProbe());
    EXPECT_EQ(run(second), std::optional<bool>(false));
    // Messages arrive on a failure as well; the refused answer is asked once more, then cancelled.
    EXPECT_TRUE(wrong.errors.contains(chattyError));
    EXPECT_TRUE(wrong.infos.contains(chattyInfo));
    EXPECT_EQ(wrong.questions.size(), 2);
    EXPECT_EQ(wrong.refusals, 1);
}

TEST_F(PamAuthenticatorTest, AnswerOfADiscardedAuthenticatorIsDropped)
{
    prompter.answers = {QByteArray("Sommer2026!")};
    bool called = false;
    // The worker thread holds the answer it was given until it has ended; by then its outcome was
    // either posted here, where the wait below delivers it, or dropped.
    auto held = std::make_shared<int>();
    const std::weak_ptr<int> heldByWorker = held;
    {
        DeviceOwnerAuthenticator authenticator(&prompter, "tallwick-test", noProbe());
        authenticator.authenticate(QStringLiteral("x"), [&called, held](bool) { called = true; });
    }
    held.reset();
    ASSERT_TRUE(waitFor([&] { return heldByWorker.expired(); }));
    TestSupport::deliverQueued();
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

// The shadow file's hash of an account that no password opens: none, or locked as a system set up
// without one leaves root ("*") or as a locked account ("!" before the hash).
TEST(ShadowPassword, AnEmptyOrLockedHashLetsNoPasswordIn)
{
    struct Case
    {
        const char* hash;
        bool withoutPassword;
    };
    const Case cases[] = {
        {"", true},
        {"*", true},
        {"!", true},
        {"!$y$j9T$salt$hash", true},
        {"$y$j9T$salt$hash", false},
        {"$6$salt$hash", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DeviceOwnerAuthenticator::opensWithoutPassword(QByteArray(c.hash)), c.withoutPassword) << c.hash;
    // An account the shadow file does not hold gives no answer, and the login check decides.
    EXPECT_EQ(DeviceOwnerAuthenticator::shadowProbe()("tallwick-no-such-account"), std::nullopt);
}

TEST_F(PamAuthenticatorTest, NoPrompterInstalledCancels)
{
    DeviceOwnerAuthenticator authenticator(nullptr, "tallwick-test", noProbe());
    EXPECT_EQ(run(authenticator), std::optional<bool>(false));
}

TEST_F(PamAuthenticatorTest, PromptAnswersWrongAndEmptyPasswordsAtTheFieldAndStaysOpen)
{
    AppLockPasswordDialog dialog;
    DeviceOwnerAuthenticator authenticator(&dialog, "tallwick-test", noProbe());
    std::optional<bool> outcome;
    authenticator.authenticate(QStringLiteral("Quorvel entsperren"), [&](bool success) { outcome = success; });
    QLineEdit* field = dialog.field();
    ASSERT_TRUE(waitFor([&] { return dialog.isVisible() && field->isEnabled(); }));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_FALSE(dialog.fieldError()->isVisible());

    const auto expectAnsweredAtTheField = [&](const char* key) {
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(dialog.fieldError()->isVisible());
        EXPECT_EQ(dialog.fieldError()->text(), LocalizedStrings::text(QString::fromLatin1(key)));
        EXPECT_TRUE(field->text().isEmpty());
        EXPECT_TRUE(field->isEnabled());
        EXPECT_TRUE(field->hasFocus());
        EXPECT_FALSE(outcome.has_value());
    };

    QTest::keyClicks(field, QStringLiteral("Sommer2025!"));
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return dialog.fieldError()->isVisible() && field->isEnabled(); }));
    expectAnsweredAtTheField("appLock.prompt.wrongPassword");
    EXPECT_EQ(dialog.fieldError()->text(), QStringLiteral("Das Passwort ist falsch. Bitte versuchen Sie es erneut."));

    // Typing again takes the word away; an empty field is answered without asking the system.
    QTest::keyClick(field, Qt::Key_A);
    EXPECT_FALSE(dialog.fieldError()->isVisible());
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClick(field, Qt::Key_Return);
    expectAnsweredAtTheField("appLock.prompt.emptyPassword");

    QTest::keyClicks(field, QStringLiteral("Sommer2026!"));
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return outcome.has_value(); }));
    EXPECT_TRUE(*outcome);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.fieldError()->isVisible());
}

} // namespace
