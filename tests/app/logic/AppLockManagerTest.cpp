// The application lock's state and rules on a scripted authenticator: start state, locking, the
// guarded unlock, switching on and off, and the machine without a password.
#include "app/logic/AppLockManager.h"
#include "ScriptedAuthenticator.h"
#include "store/UserDefaults.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>


namespace {

// Builds an AppLockManager over a defaults file in a temporary directory and a scripted login
// system, then checks how unlocking, enabling and disabling end. Settings that decide the start
// state are written before make() is called. A request that prompts leaves its callback in
// script.open; script.answer() runs the oldest one, and the test reads the outcome from a captured
// variable. The script belongs to the fixture, so it outlives the manager and can still answer
// after the manager is destroyed.
class AppLockManagerTest : public ::testing::Test
{
protected:
    std::unique_ptr<AppLockManager> make()
    {
        return std::make_unique<AppLockManager>(
            defaults,
            [this] {
                // Counts the authenticators the manager asks for, so a test can prove that none
                // was made while the lock is off.
                ++script.authenticatorsMade;
                return std::make_unique<ScriptedAuthenticator>(script);
            },
            [] { return QDateTime(); });
    }
    // Reads the saved switch, so a test can tell a change that reached the defaults from one held
    // in the manager alone.
    bool stored() { return defaults.boolValue(QStringLiteral("appLock.enabled")); }

    // Must stay above defaults, whose initializer asks it for a path: members are built in this
    // order and destroyed in reverse.
    QTemporaryDir dir;
    UserDefaults defaults { dir.filePath(QStringLiteral("defaults.ini")) };
    Script script;
};

TEST_F(AppLockManagerTest, FirstStartIsOffAndLockDoesNothing)
{
    auto lock = make();
    EXPECT_FALSE(lock->isEnabled());
    EXPECT_FALSE(lock->isLocked());
    lock->lock();
    // Without this rule, a user who never switched the lock on could end up in front of a locked
    // application.
    EXPECT_FALSE(lock->isLocked());
    EXPECT_FALSE(lock->promptForUnlockIfNeeded());
    EXPECT_EQ(script.authenticatorsMade, 0);
}

TEST_F(AppLockManagerTest, StartsLockedWhenSwitchedOnAndReadsTheTimeout)
{
    defaults.setValue(QStringLiteral("appLock.enabled"), true);
    defaults.setValue(QStringLiteral("appLock.timeout"), 90.0);
    auto lock = make();
    EXPECT_TRUE(lock->isEnabled());
    EXPECT_TRUE(lock->isLocked());
    EXPECT_DOUBLE_EQ(lock->lockTimeout(), 90.0);
}

TEST_F(AppLockManagerTest, UnlockPromptsOnceAndASecondRequestFailsAtOnce)
{
    defaults.setValue(QStringLiteral("appLock.enabled"), true);
    auto lock = make();
    // An empty optional means the callback has not run, which a plain bool could not tell from an
    // answer of false.
    std::optional<bool> first, second;
    lock->unlock([&](bool ok) { first = ok; });
    EXPECT_TRUE(lock->isAuthenticating());
    lock->unlock([&](bool ok) { second = ok; });
    // The second caller gets false before any answer is given, while the first request goes on
    // waiting.
    EXPECT_EQ(second, std::optional<bool>(false));
    EXPECT_FALSE(lock->promptForUnlockIfNeeded());
    ASSERT_EQ(script.open.size(), 1u);
    EXPECT_EQ(script.reasons.size(), 1);
    EXPECT_FALSE(script.reasons.first().isEmpty());
    // The prompt must show the text itself; seeing the key here would mean that the lookup found
    // nothing.
    EXPECT_NE(script.reasons.first(), QStringLiteral("appLock.reason.unlock"));

    script.answer(true);
    EXPECT_EQ(first, std::optional<bool>(true));
    EXPECT_FALSE(lock->isLocked());
    EXPECT_FALSE(lock->isAuthenticating());
    EXPECT_TRUE(lock->isEnabled());
    // Unlocked: no prompt, at once true.
    std::optional<bool> third;
    lock->unlock([&](bool ok) { third = ok; });
    EXPECT_EQ(third, std::optional<bool>(true));
    // The one request was taken out of the queue by the answer, so an empty queue shows that the
    // third call added none.
    EXPECT_TRUE(script.open.empty());
}

TEST_F(AppLockManagerTest, CancelledAutomaticPromptIsNotRepeatedUntilTheNextLock)
{
    defaults.setValue(QStringLiteral("appLock.enabled"), true);
    auto lock = make();
    EXPECT_TRUE(lock->promptForUnlockIfNeeded());
    script.answer(false);
    EXPECT_TRUE(lock->isLocked());
    EXPECT_FALSE(lock->isAuthenticating());
    EXPECT_FALSE(lock->promptForUnlockIfNeeded());
    EXPECT_TRUE(script.open.empty());
    // The unlock button still prompts.
    lock->unlock();
    EXPECT_EQ(script.open.size(), 1u);
    script.answer(false);
    // The manager is still locked at this point, yet a new lock() makes it forget the cancelled
    // prompt, so the automatic prompt comes back.
    lock->lock();
    EXPECT_TRUE(lock->promptForUnlockIfNeeded());
    EXPECT_EQ(script.open.size(), 1u);
}

TEST_F(AppLockManagerTest, UnlockOnAMachineWithoutPasswordSwitchesOffWithoutPrompt)
{
    defaults.setValue(QStringLiteral("appLock.enabled"), true);
    auto lock = make();
    // Set after make(), so the manager has to find out about the missing password when it unlocks.
    script.availability = AppLockAvailability::passcodeNotSet;
    std::optional<bool> outcome;
    lock->unlock([&](bool ok) { outcome = ok; });
    EXPECT_EQ(outcome, std::optional<bool>(true));
    EXPECT_FALSE(lock->isLocked());
    EXPECT_FALSE(lock->isEnabled());
    EXPECT_FALSE(stored());
    // An answer empties the open queue but leaves reasons alone, so no reasons means that no
    // prompt was ever made.
    EXPECT_TRUE(script.reasons.isEmpty());
}

TEST_F(AppLockManagerTest, UnlockWhenUnavailableStillPromptsAndStaysLockedOnFailure)
{
    // "Unavailable" is no proof of a missing password: the lock stays on.
    defaults.setValue(QStringLiteral("appLock.enabled"), true);
    auto lock = make();
    script.availability = AppLockAvailability::unavailable;
    lock->unlock();
    // answer() fails the test if nothing is waiting, so this also proves that the prompt took
    // place.
    script.answer(false);
    EXPECT_TRUE(lock->isLocked());
    EXPECT_TRUE(lock->isEnabled());
    EXPECT_TRUE(stored());
}

TEST_F(AppLockManagerTest, EnableOutcomes)
{
    struct Case
    {
        AppLockAvailability availability;
        std::optional<bool> answer; // none: no prompt expected
        AppLockEnableResult expected;
        bool enabledAfter;
    };
    const Case cases[] = {
        {AppLockAvailability::available, true, AppLockEnableResult::enabled, true},
        {AppLockAvailability::available, false, AppLockEnableResult::failed, false},
        {AppLockAvailability::passcodeNotSet, std::nullopt, AppLockEnableResult::passcodeNotSet, false},
        {AppLockAvailability::unavailable, std::nullopt, AppLockEnableResult::unavailable, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.expected));
        // The rows share one defaults file, and the first row leaves the key set; without the
        // removal the next manager would start enabled and locked.
        defaults.remove(QStringLiteral("appLock.enabled"));
        // Replaces the contents in place, because the factory in make() refers to this same
        // object.
        script = Script();
        script.availability = c.availability;
        auto lock = make();
        std::optional<AppLockEnableResult> result;
        lock->enable([&](AppLockEnableResult r) { result = r; });
        EXPECT_EQ(script.open.size(), c.answer ? 1u : 0u);
        if (c.answer)
            script.answer(*c.answer);
        EXPECT_EQ(result, std::optional<AppLockEnableResult>(c.expected));
        EXPECT_EQ(lock->isEnabled(), c.enabledAfter);
        // Checks for the key and not its value: a failed attempt must not even write false.
        EXPECT_EQ(defaults.contains(QStringLiteral("appLock.enabled")), c.enabledAfter);
        // Switching on never locks the running application.
        EXPECT_FALSE(lock->isLocked());
    }
}

TEST_F(AppLockManagerTest, DisableOutcomes)
{
    defaults.setValue(QStringLiteral("appLock.enabled"), true);
    auto lock = make();
    // The manager starts locked because the switch is on, so it is unlocked first and disable() is
    // tried from the unlocked state.
    lock->unlock();
    script.answer(true);

    std::optional<bool> cancelled;
    lock->disable([&](bool ok) { cancelled = ok; });
    script.answer(false);
    EXPECT_EQ(cancelled, std::optional<bool>(false));
    EXPECT_TRUE(lock->isEnabled());
    EXPECT_TRUE(stored());

    std::optional<bool> confirmed;
    lock->disable([&](bool ok) { confirmed = ok; });
    script.answer(true);
    EXPECT_EQ(confirmed, std::optional<bool>(true));
    EXPECT_FALSE(lock->isEnabled());
    EXPECT_FALSE(stored());
}

TEST_F(AppLockManagerTest, DisableWithoutUsableLoginSwitchesOffWithoutPrompt)
{
    for (AppLockAvailability availability : {AppLockAvailability::unavailable, AppLockAvailability::passcodeNotSet}) {
        defaults.setValue(QStringLiteral("appLock.enabled"), true);
        script = Script();
        script.availability = availability;
        auto lock = make();
        std::optional<bool> outcome;
        lock->disable([&](bool ok) { outcome = ok; });
        EXPECT_EQ(outcome, std::optional<bool>(true));
        EXPECT_FALSE(lock->isEnabled());
        // The manager started locked, so switching off has to release the lock as well as clear
        // the switch.
        EXPECT_FALSE(lock->isLocked());
        EXPECT_FALSE(stored());
        EXPECT_TRUE(script.reasons.isEmpty());
    }
}

TEST_F(AppLockManagerTest, BiometryIsAskedOnce)
{
    script.biometry = QStringLiteral("Touch ID");
    auto lock = make();
    EXPECT_EQ(lock->biometryLabel(), std::optional<QString>(QStringLiteral("Touch ID")));
    // A second query would now return nothing, so getting the same label again shows that the
    // first answer was kept.
    script.biometry.reset();
    EXPECT_EQ(lock->biometryLabel(), std::optional<QString>(QStringLiteral("Touch ID")));
    EXPECT_EQ(script.biometryAsked, 1);
}

TEST_F(AppLockManagerTest, AnswerAfterTheManagerIsGoneIsIgnored)
{
    defaults.setValue(QStringLiteral("appLock.enabled"), true);
    auto lock = make();
    bool called = false;
    lock->unlock([&](bool) { called = true; });
    // The request still waits in the script, so its callback outlives the manager and must notice
    // that when it is answered.
    lock.reset();
    script.answer(true);
    EXPECT_FALSE(called);
}

} // namespace
