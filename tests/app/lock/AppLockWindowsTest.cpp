// What the user sees of the application lock: the cover of every window on a session lock, the
// overlay over windows and dialogs, input blocked while locked, the order restored after unlocking,
// and the settings card's switch.
#include "app/logic/AppLockManager.h"
#include "app/AppLockOverlay.h"
#include "app/AppLockPasswordDialog.h"
#include "app/AppLockScreenView.h"
#include "app/AppLockSettingsCard.h"
#include "app/AppLockWindowCoordinator.h"
#include "store/LocalizedStrings.h"
#include "store/UserDefaults.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ModernToggle.h"
#include "ui/views/StyledLabel.h"
#include "LayoutCheck.h"
#include "ScriptedAuthenticator.h"
#include "TestSupport.h"
#include "TogglesAtRest.h"

#include <QApplication>
#include <QImage>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Drives the application lock through real Qt windows, with a scripted login in place of the
// system's. A test makes a lock over the fixture's defaults, usually a coordinator on top of it,
// opens windows and calls lockAndCover() where a system signal would. It then answers the open
// login question through the shared script and checks what is visible, hidden or able to take
// input. Settings card tests reuse the same helpers but begin with the lock switched off.
class AppLockWindowsTest : public ::testing::Test
{
protected:
    void SetUp() override { defaults.setValue(QStringLiteral("appLock.enabled"), true); }
    // The coordinator goes first, while the windows in its lists still exist. The windows have no
    // parent and are deleted here, together with dialogs and overlays that are their children.
    void TearDown() override
    {
        coordinator.reset();
        qDeleteAll(windows);
    }

    // The lock reads the switch from the defaults, so a test that wants it off has to change them
    // before calling this. Authenticators get the fixture's script, which is how script.answer()
    // reaches a question the lock has opened.
    std::unique_ptr<AppLockManager> make()
    {
        return std::make_unique<AppLockManager>(
            defaults, [this] { return std::make_unique<ScriptedAuthenticator>(script); },
            [] { return QDateTime(); });
    }
    // The window is shown at once and belongs to the fixture's list, so tests must not delete it.
    // The menu gives the menu bar something to hold, and the line edit is what eaten() types into.
    QMainWindow* window(const QString& name)
    {
        auto* main = new QMainWindow;
        main->setObjectName(name);
        main->menuBar()->addMenu(QStringLiteral("Ablage"));
        auto* field = new QLineEdit(main);
        field->setObjectName(QStringLiteral("field"));
        main->setCentralWidget(field);
        main->resize(500, 400);
        main->show();
        windows << main;
        return main;
    }
    // The question must be open before it can be answered, hence unlock() first. A timeout is not
    // reported here, so callers check the state they need. The coordinator may still be missing,
    // as some tests unlock before making one.
    void unlockNow(AppLockManager& lock)
    {
        lock.unlock();
        script.answer(true);
        // Unlocked and, where windows were covered, every one of them back.
        TestSupport::waitUntil([&] {
            return !lock.isLocked()
                && (!coordinator || (!coordinator->isCovering() && coordinator->hiddenWindows().isEmpty()));
        });
    }
    // Sends the key straight to the widget, whatever has the focus, yet still through the
    // application, where an event filter can drop it. The receiver has to be a QLineEdit that is
    // empty beforehand: a dropped "a" leaves it empty and gives true, so it can be tried again,
    // but once an "a" got in the result stays false.
    static bool eaten(QWidget* receiver)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(receiver, &press);
        return qobject_cast<QLineEdit*>(receiver)->text().isEmpty();
    }

    QTemporaryDir dir;
    UserDefaults defaults { dir.filePath(QStringLiteral("defaults.ini")) };
    Script script;
    QList<QWidget*> windows;
    std::unique_ptr<AppLockWindowCoordinator> coordinator;
};

TEST_F(AppLockWindowsTest, SwitchedOffLockIgnoresTheSessionLock)
{
    defaults.remove(QStringLiteral("appLock.enabled"));
    auto lock = make();
    coordinator = std::make_unique<AppLockWindowCoordinator>(*lock);
    QMainWindow* a = window(QStringLiteral("A"));
    coordinator->lockAndCover();
    EXPECT_FALSE(coordinator->isCovering());
    EXPECT_TRUE(a->isVisible());
    // No panel is built for a lock that is off; the tests below get one from lockAndCover().
    EXPECT_EQ(coordinator->lockPanel(), nullptr);
    EXPECT_FALSE(eaten(a->findChild<QLineEdit*>()));
}

TEST_F(AppLockWindowsTest, SessionLockCoversEveryWindowAndUnlockRestoresThem)
{
    auto lock = make();
    unlockNow(*lock);
    coordinator = std::make_unique<AppLockWindowCoordinator>(*lock);
    QMainWindow* b = window(QStringLiteral("B"));
    QMainWindow* a = window(QStringLiteral("A"));
    QMainWindow* c = window(QStringLiteral("C"));
    // Minimized before the cover, so it has to end up in the list of minimized windows and not
    // among the hidden ones.
    c->showMinimized();
    // A child of a, so it is deleted with it and is expected in neither of the coordinator's
    // window lists.
    auto* dialog = new QDialog(a);
    auto* dialogField = new QLineEdit(dialog);
    (new QVBoxLayout(dialog))->addWidget(dialogField);
    dialog->open();
    a->activateWindow();
    QApplication::setActiveWindow(a);
    // The order checked below depends on a really being the active window, so the test stops here
    // if it is not.
    ASSERT_TRUE(QTest::qWaitForWindowActive(a));

    coordinator->lockAndCover();
    EXPECT_TRUE(lock->isLocked());
    EXPECT_TRUE(coordinator->isCovering());
    // The window in front comes first: b was made before a, but a was activated last.
    EXPECT_EQ(coordinator->hiddenWindows(), (QList<QWidget*>{a, b}));
    EXPECT_EQ(coordinator->minimizedWindows(), QList<QWidget*>{c});
    EXPECT_FALSE(a->isVisible());
    EXPECT_FALSE(b->isVisible());
    ASSERT_NE(coordinator->lockPanel(), nullptr);
    EXPECT_TRUE(coordinator->lockPanel()->isVisible());
    // The open dialog stays open but shows the lock screen; typing into it and into any window is dropped.
    ASSERT_NE(AppLockOverlay::of(dialog), nullptr);
    EXPECT_TRUE(AppLockOverlay::of(dialog)->isVisible());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(eaten(dialogField));
    EXPECT_TRUE(eaten(c->findChild<QLineEdit*>()));
    EXPECT_FALSE(a->menuBar()->isEnabled());
    // The panel cannot be closed while locked.
    EXPECT_FALSE(coordinator->lockPanel()->close());
    EXPECT_TRUE(coordinator->lockPanel()->isVisible());

    // A second event only brings the panel forward again.
    coordinator->lockAndCover();
    // Still the two from the first call: a and b are neither listed twice nor lost because they
    // are already hidden.
    EXPECT_EQ(coordinator->hiddenWindows().size(), 2);

    // The unlock button of the panel asks for the login.
    auto* button = coordinator->lockPanel()->findChild<QPushButton*>(QStringLiteral("appLockUnlockButton"));
    ASSERT_NE(button, nullptr);
    button->click();
    // Disabled while the login question is open, so a second click cannot open another one.
    EXPECT_FALSE(button->isEnabled());
    ASSERT_EQ(script.open.size(), 1u);
    script.answer(true);
    // Lock, cover and windows need not change in the same moment, so the wait covers all of them.
    // Its result is ignored because the checks below tell which part is missing.
    TestSupport::waitUntil([&] {
        return !lock->isLocked() && !coordinator->isCovering() && a->isVisible() && b->isVisible()
            && !coordinator->lockPanel()->isVisible();
    });
    EXPECT_FALSE(lock->isLocked());
    EXPECT_FALSE(coordinator->isCovering());
    EXPECT_TRUE(a->isVisible());
    EXPECT_TRUE(b->isVisible());
    EXPECT_FALSE(coordinator->lockPanel()->isVisible());
    // The overlay fades out.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !AppLockOverlay::of(dialog)->isVisible(); }, 3000));
    EXPECT_TRUE(a->menuBar()->isEnabled());
    EXPECT_FALSE(eaten(dialogField));
    EXPECT_TRUE(coordinator->hiddenWindows().isEmpty());
}

TEST_F(AppLockWindowsTest, CancelledUnlockKeepsTheCover)
{
    auto lock = make();
    unlockNow(*lock);
    coordinator = std::make_unique<AppLockWindowCoordinator>(*lock);
    QMainWindow* a = window(QStringLiteral("A"));
    coordinator->lockAndCover();
    // Both calls ask for the login, yet at most one question may be open: unlock() must not add a
    // second one to a question that promptIfActive() has already opened.
    coordinator->promptIfActive();
    lock->unlock();
    ASSERT_EQ(script.open.size(), 1u);
    script.answer(false);
    // Lets queued work run first, so that a cover wrongly lifted after the refusal would show in
    // the checks.
    TestSupport::deliverQueued();
    EXPECT_TRUE(coordinator->isCovering());
    EXPECT_FALSE(a->isVisible());
    EXPECT_TRUE(coordinator->lockPanel()->isVisible());
}

TEST_F(AppLockWindowsTest, WindowRestoredFromTheTaskBarWhileCoveredIsHiddenAgain)
{
    auto lock = make();
    unlockNow(*lock);
    coordinator = std::make_unique<AppLockWindowCoordinator>(*lock);
    QMainWindow* a = window(QStringLiteral("A"));
    QMainWindow* c = window(QStringLiteral("C"));
    c->showMinimized();
    coordinator->lockAndCover();
    // What a click in the task bar does. The window may appear for a moment, so hiding it again is
    // waited for.
    c->showNormal();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !c->isVisible(); }, 1000));
    // It has moved from the minimized windows to the hidden ones, which is why unlocking brings it
    // back visible, along with a.
    EXPECT_TRUE(coordinator->hiddenWindows().contains(c));
    unlockNow(*lock);
    EXPECT_TRUE(c->isVisible());
    EXPECT_TRUE(a->isVisible());
}

TEST_F(AppLockWindowsTest, ProcessStartedLockedShowsTheOverlayOverEveryWindow)
{
    auto lock = make();
    // No unlockNow() here: an enabled lock starts out locked, as after a fresh start of the
    // process.
    ASSERT_TRUE(lock->isLocked());
    coordinator = std::make_unique<AppLockWindowCoordinator>(*lock);
    QMainWindow* a = window(QStringLiteral("A"));
    auto* overlay = AppLockOverlay::attach(a->centralWidget(), *lock);
    EXPECT_TRUE(overlay->isVisible());
    // The overlay is a child of the central widget, so its geometry is compared in that widget's
    // own coordinates.
    EXPECT_EQ(overlay->geometry(), a->centralWidget()->rect());
    // Being locked is not the same as covering: without lockAndCover() the windows stay visible
    // and only the overlay hides their content.
    EXPECT_FALSE(coordinator->isCovering());
    a->grab().save(QStringLiteral("app_lock_overlay.png"));
    unlockNow(*lock);
    // unlockNow() does not wait for the overlay to disappear, so that needs a wait of its own.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !overlay->isVisible(); }, 3000));
    EXPECT_TRUE(coordinator->hiddenWindows().isEmpty());
}

TEST_F(AppLockWindowsTest, LockPanelRendersTheLockScreen)
{
    auto lock = make();
    coordinator = std::make_unique<AppLockWindowCoordinator>(*lock);
    // The lock is still locked from its start and no window is open; the panel has to appear all
    // the same.
    coordinator->lockAndCover();
    ASSERT_NE(coordinator->lockPanel(), nullptr);
    EXPECT_EQ(coordinator->lockPanel()->size(), QSize(420, 380));
    coordinator->lockPanel()->grab().save(QStringLiteral("app_lock_panel.png"));
    EXPECT_THAT(LayoutCheck::problems(coordinator->lockPanel()), testing::IsEmpty());
}

TEST_F(AppLockWindowsTest, PasswordPromptHandsOverTheTextAndForgetsIt)
{
    AppLockPasswordDialog prompt;
    std::optional<QByteArray> answer;
    prompt.ask(QStringLiteral("Quorvel entsperren"), QStringLiteral("Passwort:"), false,
               [&](std::optional<QByteArray> text) { answer = std::move(text); });
    // Arrives while the question is open and must leave it open, as the answer is typed only
    // further down.
    prompt.inform(QStringLiteral("Quorvel entsperren"), QStringLiteral("Falsches Passwort"), true);
    EXPECT_EQ(prompt.field()->echoMode(), QLineEdit::Password);
    // The login system's error is shown in red, not in the faint grey of a notice.
    StyledLabel* error = nullptr;
    // The label is found by its text, since the message is what the user sees and the colour
    // belongs to it.
    for (StyledLabel* label : prompt.findChildren<StyledLabel*>()) {
        if (label->text() == QStringLiteral("Falsches Passwort"))
            error = label;
    }
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->color(), DesignTokens::red());
    prompt.grab().save(QStringLiteral("app_lock_prompt.png"));
    EXPECT_THAT(LayoutCheck::problems(&prompt), testing::IsEmpty());
    // The umlaut and the sharp s take two bytes each in UTF-8, so these six characters must come
    // back as eight bytes. A conversion to Latin-1 would give six.
    prompt.field()->setText(QStringLiteral("Grüße1"));
    prompt.confirmButton()->click();
    EXPECT_EQ(answer, std::optional<QByteArray>(QStringLiteral("Grüße1").toUtf8()));
    // The password must not stay in the field once it has been handed over.
    EXPECT_TRUE(prompt.field()->text().isEmpty());

    // Cancelling answers with nothing; so does a prompt that goes away with a question open.
    std::optional<std::optional<QByteArray>> cancelled;
    prompt.ask(QString(), QString(), false, [&](std::optional<QByteArray> text) { cancelled = text; });
    prompt.reject();
    ASSERT_TRUE(cancelled.has_value());
    EXPECT_FALSE(cancelled->has_value());
    bool answeredAtEnd = false;
    {
        AppLockPasswordDialog gone;
        // Turns true only if the reply comes without a text, which the destructor has to see to at
        // the end of this block.
        gone.ask(QString(), QString(), false, [&](std::optional<QByteArray> text) { answeredAtEnd = !text; });
    }
    EXPECT_TRUE(answeredAtEnd);
}

// The empty SetUp leaves the switch unwritten, so make() returns a lock that is off, as for a user
// who has never turned it on.
class AppLockSettingsCardTest : public AppLockWindowsTest
{
protected:
    void SetUp() override {}
};

TEST_F(AppLockSettingsCardTest, SwitchFollowsTheLockNotTheClick)
{
    auto lock = make();
    AppLockSettingsCard card(*lock);
    // A card whose height depends on its width gets the height that fits 560 pixels, otherwise the
    // layout check would look at a squeezed card.
    card.resize(560, card.hasHeightForWidth() ? card.heightForWidth(560) : card.sizeHint().height());
    card.show();
    ModernToggle* toggle = card.toggle();
    EXPECT_FALSE(toggle->isOn());

    // Cancelled: the switch shows off again.
    toggle->click();
    // The click only opens the login question. The switch may not move before the lock itself has
    // changed.
    EXPECT_FALSE(toggle->isOn());
    ASSERT_EQ(script.open.size(), 1u);
    script.answer(false);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(lock->isEnabled());
    // The alert is for accounts without a password, not for a login the user cancelled.
    EXPECT_EQ(card.noPasscodeAlert(), nullptr);

    toggle->click();
    script.answer(true);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(lock->isEnabled());
    // Turning the lock on must not lock the user out of the window they are using.
    EXPECT_FALSE(lock->isLocked());
    // A picture taken while the switch is still sliding would differ from run to run.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return TestSupport::togglesAtRest(card); })) << "the switch slides to its place";
    const QImage picture = card.grab().toImage();
    picture.save(QStringLiteral("app_lock_settings_card.png"));
    // The symbol's tile warns of nothing: neither red nor orange, and drawn in its colour.
    EXPECT_NE(AppLockSettingsCard::tileColor(), DesignTokens::red());
    EXPECT_NE(AppLockSettingsCard::tileColor(), DesignTokens::orange());
    bool tileDrawn = false;
    // Looks along the middle row of the left quarter, for a width of 560 the columns 0 to 139, and
    // stops at the first pixel in the tile's colour. The saturation bound leaves out greys, whose
    // hue means nothing, and the margin below 15 degrees allows for blended edges.
    for (int x = 0; x < picture.width() / 4 && !tileDrawn; ++x) {
        const QColor pixel = picture.pixelColor(x, picture.height() / 2);
        tileDrawn = pixel.hsvSaturation() > 100
            && qAbs(pixel.hsvHue() - AppLockSettingsCard::tileColor().hsvHue()) < 15;
    }
    EXPECT_TRUE(tileDrawn);
    EXPECT_THAT(LayoutCheck::problems(&card), testing::IsEmpty());

    // Turning off needs the login too, so nobody at an unlocked screen can remove the lock without
    // it.
    toggle->click();
    script.answer(true);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(lock->isEnabled());
}

TEST_F(AppLockSettingsCardTest, NoPasswordShowsTheAlertAndLeavesTheSwitchOff)
{
    for (AppLockAvailability availability : {AppLockAvailability::passcodeNotSet, AppLockAvailability::unavailable}) {
        // Each round starts with a fresh script, so no open question or availability is carried
        // over. The lock and card of the round before are gone by then.
        script = Script();
        script.availability = availability;
        auto lock = make();
        QWidget host;
        // Owned by host, which is declared after the lock and so is destroyed before it, taking
        // the card along while the lock still exists.
        auto* card = new AppLockSettingsCard(*lock, &host);
        // Without a settings program the alert has nothing to offer but its closing button, hence
        // the single button below.
        card->setAccountSettings(std::nullopt, [](const AccountSettings::Program&) { return true; });
        host.show();
        card->toggle()->click();
        EXPECT_FALSE(card->toggle()->isOn());
        // The login is not asked for when there is no password that could answer it.
        EXPECT_TRUE(script.open.empty());
        ASSERT_NE(card->noPasscodeAlert(), nullptr);
        EXPECT_TRUE(card->noPasscodeAlert()->isVisible());
        EXPECT_EQ(card->noPasscodeAlert()->buttons().size(), 1);
        card->noPasscodeAlert()->buttons().first()->click();
        // The alert may go away only after the click has returned, so its pointer is waited for.
        TestSupport::waitUntil([&] { return card->noPasscodeAlert() == nullptr; });
        EXPECT_EQ(card->noPasscodeAlert(), nullptr);
    }
}

// The alert says that the login account has no password and leads to where one is set: the
// desktop's account settings where their program is installed, else a description of the way.
TEST_F(AppLockSettingsCardTest, TheNoPasswordAlertLeadsToTheAccountSettings)
{
    const AccountSettings::Program gnome{QStringLiteral("/usr/bin/gnome-control-center"), {QStringLiteral("user-accounts")}};
    struct Case
    {
        const char* name;
        std::optional<AccountSettings::Program> program;
        bool starts;
        // What the alert says after the offered button, if any, was clicked.
        const char* messageKey;
        const char* afterClickKey;
    };
    // In the second case the button is offered because a program is known, but starting it fails:
    // the first alert shows the plain message and a second one describes the way. In the third no
    // program is known, so the first alert already describes it and starts is never used.
    const Case cases[] = {
        {"settings installed", gnome, true, "appLock.noPasscode.message", nullptr},
        {"settings that do not start", gnome, false, "appLock.noPasscode.message", "appLock.noPasscode.message.elsewhere"},
        {"no settings program", std::nullopt, true, "appLock.noPasscode.message.elsewhere", nullptr},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        script = Script();
        script.availability = AppLockAvailability::passcodeNotSet;
        auto lock = make();
        QWidget host;
        auto* card = new AppLockSettingsCard(*lock, &host);
        QList<AccountSettings::Program> started;
        // Stands in for launching the program: it records the request and reports the success or
        // failure the case prescribes.
        card->setAccountSettings(entry.program, [&](const AccountSettings::Program& program) {
            started.append(program);
            return entry.starts;
        });
        host.show();
        card->toggle()->click();
        QMessageBox* alert = card->noPasscodeAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->text(), LocalizedStrings::text(QStringLiteral("appLock.noPasscode.title")));
        EXPECT_EQ(alert->informativeText(), LocalizedStrings::text(QString::fromLatin1(entry.messageKey)));
        // Both messages have to name the cause, whichever of them is shown.
        EXPECT_TRUE(alert->informativeText().contains(QStringLiteral("kein Anmeldepasswort")));
        // Found by its text and left null when the alert does not offer it, which the checks below
        // compare with whether a program is known.
        QAbstractButton* open = nullptr;
        for (QAbstractButton* button : alert->buttons())
            if (button->text() == LocalizedStrings::text(QStringLiteral("appLock.noPasscode.openSettings")))
                open = button;
        EXPECT_EQ(open != nullptr, entry.program.has_value());
        EXPECT_EQ(alert->buttons().size(), entry.program ? 2 : 1);
        EXPECT_EQ(alert->defaultButton(), open ? open : alert->buttons().first()) << "Return opens the settings";
        EXPECT_THAT(LayoutCheck::picture(alert, QStringLiteral("."),
                        QStringLiteral("app-lock-no-password-%1").arg(entry.program ? QStringLiteral("settings") : QStringLiteral("elsewhere"))),
            testing::IsEmpty());
        // Nothing can be started here, so closing the alert ends the case.
        if (!open) {
            alert->buttons().first()->click();
            continue;
        }
        open->click();
        ASSERT_EQ(started.size(), 1);
        EXPECT_EQ(started.first().path, gnome.path);
        EXPECT_EQ(started.first().arguments, gnome.arguments);
        // The program started, so the alert has to go and no other may follow.
        if (!entry.afterClickKey) {
            EXPECT_TRUE(TestSupport::waitUntil([&] { return card->noPasscodeAlert() == nullptr; }));
            continue;
        }
        // The first alert may linger for a moment, so a pointer that is merely set is not enough;
        // it has to be a different alert.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return card->noPasscodeAlert() && card->noPasscodeAlert() != alert; }));
        EXPECT_EQ(card->noPasscodeAlert()->informativeText(), LocalizedStrings::text(QString::fromLatin1(entry.afterClickKey)))
            << "the alert comes again and says where the settings are";
        // The button that failed is not offered again, only the one that closes the alert.
        EXPECT_EQ(card->noPasscodeAlert()->buttons().size(), 1);
        card->noPasscodeAlert()->buttons().first()->click();
    }
}

} // namespace
