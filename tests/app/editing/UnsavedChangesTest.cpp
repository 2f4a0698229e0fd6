// Unsaved-changes registry, the editor guard, the window guard, the quit check and snapshot values.
#include "TestSupport.h"

#include "app/logic/EquatableSnapshotValue.h"
#include "ui/views/SheetDialog.h"
#include "ui/views/UnsavedChangesGuard.h"
#include "ui/views/UnsavedChangesRegistry.h"
#include "app/UnsavedChangesWindowGuard.h"
#include "store/LocalizedStrings.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <unordered_set>

namespace {

// The button of a message box with the given text.
QAbstractButton* buttonTitled(QMessageBox* box, const QString& title)
{
    // The match is on the exact displayed text, so callers pass the localized string and not its
    // key.
    for (QAbstractButton* button : box->buttons()) {
        if (button->text() == title)
            return button;
    }
    // No match gives null, so a test can assert on the result before it clicks.
    return nullptr;
}

using LocalizedStrings::text;

// A window with its registry, published to its editors, and a guard.
struct GuardedWindow
{
    // The order matters: addEditor() needs the layout, and an editor registers only while it is on
    // screen, so the window has to be shown before the first editor is added.
    GuardedWindow()
    {
        window.resize(400, 300);
        // Built with the window as its parent, the layout installs itself there, and addEditor()
        // finds it through window.layout().
        new QVBoxLayout(&window);
        guard = new UnsavedChangesWindowGuard(&window, &registry);
        window.show();
        TestSupport::waitUntil([this] { return window.isVisible(); });
    }
    // An editor inside the window, shown with it.
    UnsavedChangesGuard* addEditor(std::function<void()> onCancel = {}, bool showsCancel = false)
    {
        // No owner is needed here: addWidget() makes the editor a child of the window. A child
        // added to a window that is already visible does not appear at once, hence the explicit
        // show(). The guard comes last, when the editor already sits in its window.
        auto* editor = new QWidget;
        window.layout()->addWidget(editor);
        editor->show();
        // The guard is a child of the editor, so deleting guard->parent() removes both and leaves
        // the returned pointer dangling.
        return new UnsavedChangesGuard(editor, std::move(onCancel), showsCancel);
    }

    // Declared before the window and therefore destroyed after it: editors that go down with the
    // window can still reach their registry.
    UnsavedChangesRegistry registry;
    QWidget window;
    UnsavedChangesWindowGuard* guard;
};

class UnsavedChangesTest : public ::testing::Test
{
protected:
    // GoogleTest calls this after the test body has returned, so windows local to the test are
    // already destroyed. An identifier still in the set was really left behind.
    void TearDown() override
    {
        // The process-wide set outlives every window; no test leaves an editor behind.
        EXPECT_TRUE(UnsavedChangesRegistry::allEditorIDs().isEmpty());
        // The quit alert has no parent that would delete it. Left open, it would still be there in
        // the next test, where confirmTermination() would answer for the old alert instead of
        // opening one.
        if (QMessageBox* alert = UnsavedChangesRegistry::terminationAlert())
            delete alert;
    }
};

} // namespace

// The signal count follows the content of the set, not the number of calls: seven calls on this
// registry lead to four signals.
TEST_F(UnsavedChangesTest, RegistryNotifiesOnlyRealChanges)
{
    UnsavedChangesRegistry registry;
    struct
    {
        int n = 0;
        int count() const { return n; }
    } changed;
    QObject::connect(&registry, &UnsavedChangesRegistry::editorIDsChanged, [&changed] { ++changed.n; });
    const QUuid a = QUuid::createUuid();
    const QUuid b = QUuid::createUuid();

    // Taking out an identifier that was never in the set changes nothing and so stays silent.
    registry.setEditor(a, false);
    EXPECT_EQ(changed.count(), 0);
    registry.setEditor(a, true);
    // A duplicate: the identifier is already there, so the count stays at 1.
    registry.setEditor(a, true);
    EXPECT_EQ(changed.count(), 1);
    registry.setEditor(b, true);
    EXPECT_EQ(registry.editorIDs(), (QSet<QUuid> { a, b }));
    registry.setEditor(a, false);
    EXPECT_EQ(registry.editorIDs(), (QSet<QUuid> { b }));
    // The three are a added, b added and a removed.
    EXPECT_EQ(changed.count(), 3);

    // The registry holds b by now. Entering it in the process-wide set too gives removeAll()
    // something to take out of both. The count then goes from 3 to 4, so this call itself does not
    // notify the registry's listeners.
    UnsavedChangesRegistry::setEditorAnywhere(b, true);
    registry.removeAll();
    EXPECT_TRUE(registry.isEmpty());
    EXPECT_FALSE(UnsavedChangesRegistry::allEditorIDs().contains(b)) << "removeAll also leaves the process-wide set";
    EXPECT_EQ(changed.count(), 4);
    registry.removeAll();
    EXPECT_EQ(changed.count(), 4) << "an empty registry notifies nobody";
}

TEST_F(UnsavedChangesTest, EditorEntersBothSetsWhileItHoldsChangesAndLeavesWhenItGoes)
{
    GuardedWindow window;
    UnsavedChangesGuard* first = window.addEditor();
    UnsavedChangesGuard* second = window.addEditor();
    // The editor was never handed a registry; it found the one that belongs to its window.
    EXPECT_EQ(first->registry(), &window.registry);
    EXPECT_TRUE(window.guard->allowsNewItem());

    first->setHasChanges(true);
    second->setHasChanges(true);
    EXPECT_TRUE(UnsavedChangesRegistry::allEditorIDs().contains(first->registrationID()));
    EXPECT_EQ(window.registry.editorIDs(), (QSet<QUuid> { first->registrationID(), second->registrationID() }));
    // One registered editor is enough to block a new item in the window, while allowsLeaving() in
    // the next line is asked of the single editor.
    EXPECT_FALSE(window.guard->allowsNewItem());
    EXPECT_FALSE(first->allowsLeaving());

    // Saving: the editor takes a new snapshot, the window stays guarded by the other editor.
    first->setHasChanges(false);
    EXPECT_EQ(window.registry.editorIDs(), (QSet<QUuid> { second->registrationID() }));
    EXPECT_TRUE(window.guard->isGuarded());

    // The other editor goes away: its identifier leaves both sets.
    const QUuid secondID = second->registrationID();
    // The parent is the editor widget, and the guard dies with it. That is why the identifier was
    // copied first: second must not be used after this line.
    delete second->parent();
    EXPECT_TRUE(window.registry.isEmpty());
    EXPECT_FALSE(UnsavedChangesRegistry::allEditorIDs().contains(secondID));
    EXPECT_TRUE(window.guard->allowsClosing());
}

// A lone widget has no window guard around it, so registry() is null. The process-wide set is
// filled all the same, and that set decides whether quitting has to ask.
TEST_F(UnsavedChangesTest, EditorWithoutRegistryStillCountsForQuitting)
{
    QWidget editor;
    editor.show();
    auto* guard = new UnsavedChangesGuard(&editor, {});
    guard->setHasChanges(true);
    EXPECT_EQ(guard->registry(), nullptr);
    EXPECT_TRUE(UnsavedChangesRegistry::allEditorIDs().contains(guard->registrationID()));
    // Hiding is enough to leave the set, although the guard was never told that its changes are
    // gone.
    editor.hide();
    EXPECT_FALSE(UnsavedChangesRegistry::allEditorIDs().contains(guard->registrationID()));
}

TEST_F(UnsavedChangesTest, EditorShownWithChangesRegistersWhenShown)
{
    GuardedWindow window;
    auto* editor = new QWidget;
    // After an explicit hide() the layout does not show the widget when it is added to a visible
    // window.
    editor->hide();
    window.window.layout()->addWidget(editor);
    auto* guard = new UnsavedChangesGuard(editor, {});
    // The guard keeps the flag although nothing is registered yet; the later show() turns it into
    // an entry.
    guard->setHasChanges(true);
    EXPECT_TRUE(window.registry.isEmpty()) << "an editor not on screen reports when it is shown";
    editor->show();
    EXPECT_EQ(window.registry.editorIDs(), (QSet<QUuid> { guard->registrationID() }));
    // Takes the identifier out of the window's set and the process-wide one, although the guard
    // still has its changes.
    window.registry.removeAll();
}

TEST_F(UnsavedChangesTest, CancelLeavesAtOnceWithoutChangesAndAsksWithThem)
{
    GuardedWindow window;
    int cancelled = 0;
    UnsavedChangesGuard* guard = window.addEditor([&] { ++cancelled; });
    // isHidden() reads the button's own state. isVisible() would also be false when just a parent
    // is not on screen.
    EXPECT_TRUE(guard->cancelButton()->isHidden()) << "no Cancel without changes when none is wanted";
    // Compared with the German literal, so the tests have to run with German as the language.
    EXPECT_EQ(guard->cancelButton()->text(), QStringLiteral("Abbrechen"));

    guard->setHasChanges(true);
    EXPECT_FALSE(guard->cancelButton()->isHidden());
    guard->cancelButton()->click();
    // An ASSERT, because the confirmation is dereferenced right after it.
    ASSERT_TRUE(guard->isConfirmingDiscard());
    QMessageBox* confirmation = guard->discardConfirmation();
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(confirmation->windowModality(), Qt::WindowModal);
    // The parent is the whole window and not the editor, so the window-modal alert blocks
    // everything in that window.
    EXPECT_EQ(confirmation->parentWidget(), &window.window);
    EXPECT_EQ(confirmation->text(), text("unsavedChanges.title"));
    EXPECT_EQ(confirmation->informativeText(), text("unsavedChanges.message"));

    // Keep editing: nothing changes.
    QAbstractButton* keep = buttonTitled(confirmation, text("unsavedChanges.keepEditing"));
    ASSERT_NE(keep, nullptr);
    EXPECT_EQ(confirmation->buttonRole(keep), QMessageBox::RejectRole);
    keep->click();
    // The alert need not be gone when click() returns, so the test waits before it asks again.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !guard->isConfirmingDiscard(); }));
    EXPECT_EQ(cancelled, 0);
    EXPECT_TRUE(guard->hasChanges());

    // Discard: onCancel runs.
    guard->cancel();
    QAbstractButton* discard = buttonTitled(guard->discardConfirmation(), text("unsavedChanges.discard"));
    ASSERT_NE(discard, nullptr);
    EXPECT_EQ(guard->discardConfirmation()->buttonRole(discard), QMessageBox::DestructiveRole);
    discard->click();
    // No wait here: onCancel has to have run by the time click() returns.
    EXPECT_EQ(cancelled, 1);

    guard->setHasChanges(false);
    EXPECT_TRUE(guard->cancelButton()->isHidden());
    // With the flag cleared there is nothing to ask, so onCancel runs inside the call and the
    // count goes from 1 to 2.
    guard->cancel();
    EXPECT_EQ(cancelled, 2) << "without changes Cancel leaves without asking";
}

TEST_F(UnsavedChangesTest, AlertButtonsComeDiscardFirst)
{
    int discarded = 0;
    // The result only describes the buttons by title key, role and action, so order and effect can
    // be checked without opening an alert.
    const auto buttons = UnsavedChangesGuard::alertButtons([&] { ++discarded; });
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_EQ(buttons[0].titleKey, QStringLiteral("unsavedChanges.discard"));
    EXPECT_EQ(buttons[0].role, QMessageBox::DestructiveRole);
    EXPECT_EQ(buttons[1].titleKey, QStringLiteral("unsavedChanges.keepEditing"));
    EXPECT_EQ(buttons[1].role, QMessageBox::RejectRole);
    // An empty action means that closing the alert is all this button does. Code that runs the
    // actions has to test for that first.
    EXPECT_FALSE(buttons[1].action);
    buttons[0].action();
    EXPECT_EQ(discarded, 1);
    // The texts exist in German, not just as keys.
    for (const char* key :
        { "unsavedChanges.title", "unsavedChanges.message", "unsavedChanges.discard", "unsavedChanges.keepEditing",
            "unsavedChanges.quit.title", "unsavedChanges.quit.message", "unsavedChanges.quit.confirm" })
        EXPECT_NE(LocalizedStrings::text(QString::fromLatin1(key), QStringLiteral("de")), QString::fromLatin1(key));
}

TEST_F(UnsavedChangesTest, SheetWithUnsavedInputAsksOnEscapeAndTheCloseButton)
{
    QWidget window;
    window.resize(300, 200);
    window.show();
    auto* sheet = new SheetDialog(&window);
    auto* layout = new QVBoxLayout(sheet);
    auto* editor = new QWidget;
    layout->addWidget(editor);
    // The discard reaches the sheet through this callback: the guard runs onCancel, and reject()
    // closes the sheet without another question.
    auto* guard = new UnsavedChangesGuard(editor, [sheet] { sheet->reject(); });
    sheet->present();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return sheet->isVisible(); }));
    EXPECT_TRUE(SheetDialog::hasSheet(&window));

    guard->setHasChanges(true);
    // The close button asks instead of closing; keeping the input leaves the sheet as it was.
    EXPECT_FALSE(sheet->close());
    ASSERT_NE(guard->discardConfirmation(), nullptr);
    buttonTitled(guard->discardConfirmation(), text("unsavedChanges.keepEditing"))->click();
    // The first question has to be gone before Escape is sent, or the next check would find the
    // old alert and prove nothing.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return guard->discardConfirmation() == nullptr; }));
    EXPECT_TRUE(sheet->isVisible());

    // Escape asks the same question, and only one at a time.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent() delivers straight to the sheet and returns after handling, so focus plays no
    // part and the alert can be checked in the next line.
    QApplication::sendEvent(sheet, &escape);
    QMessageBox* confirmation = guard->discardConfirmation();
    ASSERT_NE(confirmation, nullptr);
    QApplication::sendEvent(sheet, &escape);
    EXPECT_EQ(guard->discardConfirmation(), confirmation);
    EXPECT_TRUE(sheet->isVisible());

    // Discarding closes the sheet even though the input was never saved.
    buttonTitled(confirmation, text("unsavedChanges.discard"))->click();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !sheet->isVisible(); }));
    // The guard still has its changes, but its editor went off screen with the sheet and so left
    // the set.
    EXPECT_FALSE(UnsavedChangesRegistry::allEditorIDs().contains(guard->registrationID()));
}

TEST_F(UnsavedChangesTest, WindowCloseAsksAndClosesOnlyAfterTheDiscard)
{
    GuardedWindow window;
    UnsavedChangesGuard* guard = window.addEditor();
    guard->setHasChanges(true);

    // close() returns false because the window guard refuses the event and opens its alert
    // instead.
    EXPECT_FALSE(window.window.close());
    ASSERT_NE(window.guard->confirmation(), nullptr);
    EXPECT_FALSE(window.window.close()) << "a second close while asking opens no second alert";
    EXPECT_EQ(window.window.findChildren<QMessageBox*>().size(), 1);

    buttonTitled(window.guard->confirmation(), text("unsavedChanges.keepEditing"))->click();
    // Lets the answer take full effect before the window is closed again; while an alert is still
    // open, a further close opens no new one.
    TestSupport::deliverQueued();
    EXPECT_TRUE(window.window.isVisible());
    EXPECT_TRUE(window.guard->isGuarded());

    window.window.close();
    buttonTitled(window.guard->confirmation(), text("unsavedChanges.discard"))->click();
    // The close follows from the discard alone: the test does not call close() again.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !window.window.isVisible(); }));
    EXPECT_TRUE(UnsavedChangesRegistry::allEditorIDs().isEmpty());
}

TEST_F(UnsavedChangesTest, SectionChangeRunsAtOnceWhenCleanAndAfterTheDiscardOtherwise)
{
    GuardedWindow window;
    int switched = 0;
    // As AppState::select does: the switch empties the registry.
    auto switchSection = [&] {
        ++switched;
        window.registry.removeAll();
    };
    // The registry is still empty, so the action runs inside this call.
    window.guard->requestSectionChange(switchSection);
    EXPECT_EQ(switched, 1);

    UnsavedChangesGuard* guard = window.addEditor();
    guard->setHasChanges(true);
    window.guard->requestSectionChange(switchSection);
    // The action is held back until the alert is answered.
    EXPECT_EQ(switched, 1);
    buttonTitled(window.guard->confirmation(), text("unsavedChanges.keepEditing"))->click();
    TestSupport::deliverQueued();
    // Keeping the input drops the waiting action. It does not come back later either: the next
    // discard brings the count to 2, not 3.
    EXPECT_EQ(switched, 1);
    EXPECT_TRUE(window.guard->isGuarded());

    window.guard->requestSectionChange(switchSection);
    buttonTitled(window.guard->confirmation(), text("unsavedChanges.discard"))->click();
    EXPECT_EQ(switched, 2);
    // Emptied by the action itself, whose removeAll() clears both sets.
    EXPECT_TRUE(UnsavedChangesRegistry::allEditorIDs().isEmpty());
}

TEST_F(UnsavedChangesTest, QuitWithoutUnsavedInputTerminatesAtOnce)
{
    int terminated = 0;
    // True means that the caller may go on and terminate by itself.
    EXPECT_TRUE(UnsavedChangesRegistry::confirmTermination([&] { ++terminated; }));
    EXPECT_EQ(UnsavedChangesRegistry::terminationAlert(), nullptr);
    EXPECT_EQ(terminated, 0) << "the caller terminates; the callback is for the alert's choice";
}

TEST_F(UnsavedChangesTest, QuitWithUnsavedInputAsksAndKeepEditingKeepsEverything)
{
    GuardedWindow background;
    UnsavedChangesGuard* guard = background.addEditor();
    guard->setHasChanges(true);
    // A second window without any input is made the active one. The question must come up all the
    // same, because the check looks at the process-wide set and not at the window in front.
    QWidget front;
    front.show();
    QApplication::setActiveWindow(&front);

    int terminated = 0;
    EXPECT_FALSE(UnsavedChangesRegistry::confirmTermination([&] { ++terminated; }));
    QMessageBox* alert = UnsavedChangesRegistry::terminationAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->parentWidget(), nullptr) << "not tied to a window";
    EXPECT_EQ(alert->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(alert->text(), text("unsavedChanges.quit.title"));
    EXPECT_EQ(alert->informativeText(), text("unsavedChanges.quit.message"));
    // Keep editing is the default, so pressing Return does not throw input away.
    EXPECT_EQ(alert->defaultButton()->text(), text("unsavedChanges.keepEditing"));
    EXPECT_FALSE(UnsavedChangesRegistry::confirmTermination()) << "a second quit shows the same alert";

    alert->defaultButton()->click();
    EXPECT_TRUE(TestSupport::waitUntil([] { return UnsavedChangesRegistry::terminationAlert() == nullptr; }));
    EXPECT_EQ(terminated, 0);
    EXPECT_TRUE(background.guard->isGuarded());
    background.registry.removeAll();
}

TEST_F(UnsavedChangesTest, QuitChosenForgetsTheInputSoNoWindowRefusesToClose)
{
    GuardedWindow window;
    // The flag is never set back in this test; only the registration can change.
    window.addEditor()->setHasChanges(true);
    int terminated = 0;
    EXPECT_FALSE(UnsavedChangesRegistry::confirmTermination([&] { ++terminated; }));
    QMessageBox* alert = UnsavedChangesRegistry::terminationAlert();
    QAbstractButton* quit = buttonTitled(alert, text("unsavedChanges.quit.confirm"));
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(alert->buttonRole(quit), QMessageBox::DestructiveRole);
    quit->click();
    EXPECT_EQ(terminated, 1);
    EXPECT_TRUE(window.registry.isEmpty());
    // The quit choice emptied the process-wide set, so asking again gives true at once.
    EXPECT_TRUE(UnsavedChangesRegistry::confirmTermination());
    // The window guard goes by the registry, which is empty, and so lets the window close although
    // the editor's own flag is still set.
    EXPECT_TRUE(window.window.close());
}

namespace {

// A field value that can be compared but not hashed.
struct Address
{
    QString street;
    QString city;
    // Equality is all the wrapper needs from its value; there is no qHash or std::hash for this
    // type.
    bool operator==(const Address&) const = default;
};

} // namespace

TEST(EquatableSnapshotValueTest, HashesAlikeButComparesByValue)
{
    const EquatableSnapshotValue<Address> a { { QStringLiteral("Hauptstr. 1"), QStringLiteral("Köln") } };
    const EquatableSnapshotValue<Address> b { { QStringLiteral("Ringstr. 9"), QStringLiteral("Bonn") } };
    // Two different addresses under the same seed give the same hash. This keeps the rule that
    // equal values hash alike, without hashing the value.
    EXPECT_EQ(qHash(a, 7), qHash(b, 7));
    EXPECT_EQ(std::hash<EquatableSnapshotValue<Address>>()(a), std::hash<EquatableSnapshotValue<Address>>()(b));
    EXPECT_NE(a, b);
    std::unordered_set<EquatableSnapshotValue<Address>> set { a, b };
    // Both elements collide, so only operator== tells them apart; the set still keeps two.
    EXPECT_EQ(set.size(), 2u);

    // Snapshots of an editor: the same fields, one wrapped value changed.
    QVariantHash opened { { QStringLiteral("name"), QStringLiteral("Muster GmbH") },
        { QStringLiteral("address"), EquatableSnapshotValue<Address>::wrapped(a.value) } };
    QVariantHash now = opened;
    EXPECT_EQ(opened, now);
    // A second wrapper around the same address: comparing the two hashes has to get down to
    // Address::operator== to find them equal.
    now[QStringLiteral("address")] = EquatableSnapshotValue<Address>::wrapped(a.value);
    EXPECT_EQ(opened, now) << "an equal value in a new wrapper is no change";
    now[QStringLiteral("address")] = EquatableSnapshotValue<Address>::wrapped(b.value);
    EXPECT_NE(opened, now);
}
