// An editor is guarded wherever it is shown: in a sheet, on a pushed page or inside another screen,
// without its host installing anything; every way out asks while input is unsaved.
#include "GuardedTestEditor.h"
#include "TestSupport.h"

#include "ui/views/EditorSheet.h"
#include "ui/views/ModernCurrencyField.h"
#include "ui/views/PushedPage.h"
#include "ui/views/SheetDialog.h"
#include "ui/views/UnsavedChangesGuard.h"
#include "ui/views/UnsavedChangesRegistry.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Shows a guarded editor on a pushed page, in a sheet and among other editors in one host, tries
// the ways out and answers the question that appears. The helpers find that question by its object
// name below the host window and press a button by role, so they do not depend on texts. Input
// makes an editor report to the registry of its window and to a process-wide list; discarding or
// clearing it takes the report back. This helper waits for the question to be visible, and if the
// wait runs out it returns the last thing found, which may be null.
QMessageBox* question(QWidget* window)
{
    QMessageBox* found = nullptr;
    TestSupport::waitUntil([&] {
        found = window->findChild<QMessageBox*>(QStringLiteral("unsavedChangesConfirmation"));
        return found && found->isVisible();
    });
    return found;
}

// The box must not be null. The role picks the button, so the wording is free to change, and the
// function returns right after the click because that click may already close the box. A missing
// role fails the test without stopping it.
void answer(QMessageBox* box, QMessageBox::ButtonRole role)
{
    for (QAbstractButton* button : box->buttons()) {
        if (box->buttonRole(button) == role) {
            button->click();
            return;
        }
    }
    ADD_FAILURE() << "no button of that role";
}

// Delivers the key straight to the given widget, whichever widget has the focus, and is done when
// sendEvent returns.
void pressEscape(QWidget* target)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

// A window with a registry and a page stack whose second page holds an editor under a back bar.
struct PageHost
{
    PageHost()
    {
        // Done before the window is shown, since an editor becomes guarded on being shown and its
        // input then has to reach this registry.
        UnsavedChangesRegistry::publish(&window, &registry);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(&pages);
        pages.addWidget(list);
        editor = new GuardedTestEditor;
        // Cancelling takes the same way back as the bar does. The lambda reads page when it runs,
        // so it does not matter that page is set only on the next line.
        editor->onCancel = [this] { PushedPage::pop(pages, list, page); };
        page = PushedPage::push(pages, editor, QStringLiteral("Liste"), [this] { PushedPage::pop(pages, list, page); });
        window.resize(500, 400);
        window.show();
        TestSupport::waitUntil([this] { return editor->isVisible(); });
    }
    QPushButton* back() const { return page->findChild<QPushButton*>(QStringLiteral("back")); }

    // Declared first and therefore destroyed last: editors that go down with the window still find
    // their registry.
    UnsavedChangesRegistry registry;
    QWidget window;
    // Must stay behind window. As a member it is destroyed before the window and leaves its parent
    // in doing so; the other way round the window would delete a child that was never allocated on
    // its own.
    QStackedWidget pages;
    QWidget* list = new QWidget;
    QWidget* page = nullptr;
    // Becomes null if popping the page destroys the editor, so a test can ask whether the editor
    // is still there.
    QPointer<GuardedTestEditor> editor;
};

class EditorHostsTest : public ::testing::Test
{
protected:
    // Runs after the test body, when its local hosts are gone. An editor that is still listed
    // fails the test that left it behind and not the next one.
    void TearDown() override { EXPECT_TRUE(UnsavedChangesRegistry::allEditorIDs().isEmpty()); }
};

} // namespace

TEST_F(EditorHostsTest, AnEditorShownAnywhereReportsItsInputToItsWindowAndTheProcess)
{
    PageHost host;
    ASSERT_NE(UnsavedChangesGuard::of(host.editor), nullptr) << "guarded when shown, by nobody's hand";
    EXPECT_TRUE(host.registry.isEmpty());
    QTest::keyClicks(host.editor->field(), QStringLiteral("a"));
    EXPECT_EQ(host.registry.editorIDs().size(), 1);
    EXPECT_EQ(UnsavedChangesRegistry::allEditorIDs().size(), 1);
    // Emptying the field restores the loaded state, and both lists must be clear at once, without
    // events being processed in between.
    host.editor->field()->clear();
    EXPECT_TRUE(host.registry.isEmpty());
    EXPECT_TRUE(UnsavedChangesRegistry::allEditorIDs().isEmpty());
}

TEST_F(EditorHostsTest, TheBackBarAsksWhileInputIsUnsavedAndLeavesAnUnchangedEditorAtOnce)
{
    {
        // A scope of its own, so this host and its editor are gone before the unchanged one is
        // built.
        PageHost host;
        QTest::keyClicks(host.editor->field(), QStringLiteral("a"));
        host.back()->click();
        QMessageBox* box = question(&host.window);
        ASSERT_NE(box, nullptr);
        answer(box, QMessageBox::RejectRole);
        EXPECT_EQ(host.pages.currentWidget(), host.page) << "keep editing stays";
        EXPECT_EQ(host.editor->field()->text(), QStringLiteral("a"));

        // The first answer kept the input, so the bar has to ask again instead of remembering the
        // refusal.
        host.back()->click();
        answer(question(&host.window), QMessageBox::DestructiveRole);
        EXPECT_EQ(host.pages.currentWidget(), host.list);
        EXPECT_TRUE(host.registry.isEmpty());
        EXPECT_EQ(host.editor->cancels, 0) << "the page went back through its own bar";
    }
    PageHost clean;
    clean.back()->click();
    EXPECT_EQ(clean.pages.currentWidget(), clean.list);
    EXPECT_EQ(clean.window.findChild<QMessageBox*>(), nullptr);
}

TEST_F(EditorHostsTest, EscapeLeavesAPushedEditorAndAsksFirstWhileInputIsUnsaved)
{
    PageHost host;
    QTest::keyClicks(host.editor->field(), QStringLiteral("a"));
    QTest::keyClick(host.editor->field(), Qt::Key_Escape);
    QMessageBox* box = question(&host.window);
    ASSERT_NE(box, nullptr);
    // The key alone cancels nothing while the question is open; the editor's cancel runs only
    // after the discard. That differs from the back bar, which leaves without calling it.
    EXPECT_EQ(host.editor->cancels, 0);
    answer(box, QMessageBox::DestructiveRole);
    EXPECT_EQ(host.editor->cancels, 1);
    EXPECT_EQ(host.pages.currentWidget(), host.list);

    PageHost clean;
    // With nothing typed, Escape reaches the editor's cancel directly and no box is ever created.
    QTest::keyClick(clean.editor->field(), Qt::Key_Escape);
    EXPECT_EQ(clean.editor->cancels, 1);
    EXPECT_EQ(clean.window.findChild<QMessageBox*>(), nullptr);
}

TEST_F(EditorHostsTest, APushedScreenGoesBackWithEscapeAltLeftAndStrgW)
{
    // A detail inside the window closes as a secondary window does; an editor's own Escape is its own.
    const QList<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys
        = { { Qt::Key_Escape, Qt::NoModifier }, { Qt::Key_Left, Qt::AltModifier }, { Qt::Key_W, Qt::ControlModifier } };
    for (const auto& [key, modifiers] : keys) {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        // Declared after the window for the same reason as in PageHost: it has to be destroyed
        // first.
        QStackedWidget pages;
        layout->addWidget(&pages);
        auto* list = new QWidget;
        pages.addWidget(list);
        auto* detail = new QWidget;
        auto* button = new QPushButton(QStringLiteral("Bearbeiten"), detail);
        QWidget* page = nullptr;
        int backs = 0;
        page = PushedPage::push(pages, detail, QStringLiteral("Rechnungen"), [&] {
            ++backs;
            PushedPage::pop(pages, list, page);
        });
        window.show();
        window.activateWindow();
        // Key handling for the window needs it to be active, so the test waits for that and not
        // just for visibility.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return button->isVisible() && window.isActiveWindow(); }));
        // The focus lies on a button inside the detail, so the key has to work from within the
        // page and not only from the bar.
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, key, modifiers);
        // Exactly one: two handlers answering the same key would go back twice.
        EXPECT_EQ(backs, 1) << key;
        EXPECT_EQ(pages.currentWidget(), list) << key;
        // Lets queued work run while the window and the locals captured by reference still exist.
        TestSupport::deliverQueued();
    }
}

TEST_F(EditorHostsTest, ASheetAsksOnEscapeAndItsCloseButtonAndClosesAfterTheDiscard)
{
    QWidget window;
    window.resize(500, 400);
    window.show();
    auto* sheet = new SheetDialog(&window);
    // The sheet deletes itself once it has really closed. The QPointer below is how the test
    // notices, and sheet and editor must not be used after that.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(sheet);
    auto* editor = new GuardedTestEditor;
    editor->onCancel = [sheet] { sheet->reject(); };
    layout->addWidget(editor);
    QPointer<SheetDialog> held(sheet);
    sheet->present();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return editor->isVisible(); }));
    QTest::keyClicks(editor->field(), QStringLiteral("a"));

    // close() returns false because the close is held up while the question is open; the sheet
    // stays until it is answered.
    EXPECT_FALSE(sheet->close());
    QMessageBox* box = question(sheet);
    ASSERT_NE(box, nullptr);
    answer(box, QMessageBox::RejectRole);
    // The first box has to be gone from the screen before the next attempt, otherwise question()
    // could find it again and take it for the new one.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !box->isVisible(); }));
    EXPECT_TRUE(sheet->isVisible());

    pressEscape(sheet);
    box = question(sheet);
    ASSERT_NE(box, nullptr);
    answer(box, QMessageBox::DestructiveRole);
    // Waits for the deletion and not just for the hiding: after the discard the sheet closes
    // without another question and destroys itself.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !held; }));
    EXPECT_EQ(window.findChild<QMessageBox*>(), nullptr);
}

TEST_F(EditorHostsTest, LeavingAHostAsksOnceForAllItsEditorsAndOnlyForThoseHoldingInput)
{
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    auto* first = new GuardedTestEditor;
    auto* second = new GuardedTestEditor;
    auto* untouched = new GuardedTestEditor;
    layout->addWidget(first);
    layout->addWidget(second);
    layout->addWidget(untouched);
    host.show();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return untouched->isVisible(); }));
    // Set by code and not typed; it counts as input all the same.
    first->field()->setText(QStringLiteral("a"));
    second->field()->setText(QStringLiteral("b"));

    int left = 0;
    UnsavedChangesGuard::confirmLeaving(&host, [&] { ++left; });
    QMessageBox* box = question(&host);
    ASSERT_NE(box, nullptr);
    // A second wish to leave while the question is open. It adds no box, and its callback is not
    // run either: left ends at 1, not at 2.
    UnsavedChangesGuard::confirmLeaving(&host, [&] { ++left; });
    EXPECT_EQ(host.findChildren<QMessageBox*>().size(), 1) << "one question at a time";
    answer(box, QMessageBox::DestructiveRole);
    EXPECT_EQ(left, 1);
    // The fields still hold their text here; it is the discard that withdrew the reports.
    EXPECT_TRUE(UnsavedChangesRegistry::allEditorIDs().isEmpty()) << "both editors gave their input up";
    EXPECT_EQ(first->cancels + second->cancels + untouched->cancels, 0) << "the host leaves, not the editors";
    // The editors stay on screen here; cleared, they report afresh.
    first->field()->clear();
    second->field()->clear();
    TestSupport::deliverQueued();
}

namespace {

// A sheet of its own form whose first button is "Abbrechen", as the small follow-up sheets are.
class ReturnTestSheet : public EditorSheet
{
public:
    // Abbrechen is created and laid out before Erstellen. In a plain QDialog push buttons are
    // auto-default, so Return in a field would press the first of them when no default is set, and
    // that would be Abbrechen.
    explicit ReturnTestSheet(bool withDefault)
    {
        auto* layout = new QVBoxLayout(this);
        field = new QLineEdit(this);
        cancelButton = new QPushButton(QStringLiteral("Abbrechen"), this);
        createButton = new QPushButton(QStringLiteral("Erstellen"), this);
        layout->addWidget(field);
        layout->addWidget(cancelButton);
        layout->addWidget(createButton);
        if (withDefault)
            createButton->setDefault(true);
        // The buttons only count, so a wrongly pressed one leaves a trace instead of closing the
        // sheet.
        connect(cancelButton, &QPushButton::clicked, this, [this] { ++cancelled; });
        connect(createButton, &QPushButton::clicked, this, [this] { ++created; });
    }
    bool hasChanges() const override { return false; }

    QLineEdit* field = nullptr;
    QPushButton* cancelButton = nullptr;
    QPushButton* createButton = nullptr;
    int cancelled = 0;
    int created = 0;
};

} // namespace

TEST_F(EditorHostsTest, ReturnInAFieldOfAnEditorSheetPressesOnlyTheButtonItChoseNeverAbbrechen)
{
    for (const bool withDefault : { false, true }) {
        ReturnTestSheet sheet(withDefault);
        sheet.show();
        sheet.activateWindow();
        sheet.field->setFocus();
        QTest::keyClick(sheet.field, Qt::Key_Return);
        EXPECT_EQ(sheet.cancelled, 0) << withDefault;
        // With a default chosen, Return presses it exactly once; without one, Return presses
        // nothing at all.
        EXPECT_EQ(sheet.created, withDefault ? 1 : 0) << withDefault;
        // Being made the default without being pressed would already be wrong, as the next Return
        // would then go to this button.
        EXPECT_FALSE(sheet.cancelButton->isDefault()) << withDefault;
    }
}

// A text an amount box refuses leaves the editor's values as loaded, but it is input: the guard
// reports it and asks before it is thrown away; mended, the box holds no input of its own.
TEST_F(EditorHostsTest, ATextAnAmountBoxRefusesIsInputTheGuardKeeps)
{
    PageHost host;
    // A child of the editor but not part of its layout, so it is placed and shown by hand; a child
    // added to a visible parent stays hidden until then.
    auto* price = new ModernCurrencyField(QStringLiteral("Einzelpreis (netto)"), 100, {}, host.editor);
    price->move(4, 40);
    price->show();
    // The box can only take the keyboard focus in an active window, and the wait below depends on
    // that.
    QApplication::setActiveWindow(&host.window);
    ASSERT_FALSE(host.editor->hasChanges());
    QLineEdit* box = price->lineEdit();
    box->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(TestSupport::waitUntil([box] { return box->hasFocus(); }));
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("abc"));
    // Asks the guard and not the editor: the editor compares its own values, which the refused
    // text never reached.
    EXPECT_TRUE(UnsavedChangesGuard::of(host.editor)->hasChanges());
    EXPECT_EQ(host.registry.editorIDs().size(), 1);
    host.back()->click();
    QMessageBox* asked = question(&host.window);
    ASSERT_NE(asked, nullptr) << "the typed text is not thrown away unasked";
    answer(asked, QMessageBox::RejectRole);
    EXPECT_TRUE(host.editor);
    // The refused text is still in the box after the choice to keep editing, so it is selected to
    // be replaced.
    box->selectAll();
    // 100 is the amount the field was built with, so the box holds neither a refused text nor a
    // change, and the report is withdrawn.
    QTest::keyClicks(box, QStringLiteral("100"));
    EXPECT_FALSE(UnsavedChangesGuard::of(host.editor)->hasChanges());
    EXPECT_TRUE(host.registry.isEmpty());
}
