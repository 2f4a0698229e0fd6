// Two windows of the running application on one client: the first edits it, the second deletes it
// through its own detail. The first window's editor stays with the typed input, says that the client
// was deleted in another window, and its input becomes a new client.
#include "ShellFixture.h"

#include "app/AppState.h"
#include "app/AppWindow.h"
#include "model/Client.h"
#include "partners/ClientEditorModel.h"
#include "partners/views/ClientDetailView.h"
#include "partners/views/ClientEditorView.h"
#include "partners/views/ClientListView.h"
#include "store/FetchRequest.h"
#include "store/LocalizedStrings.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/StoredRecordNotice.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/UnsavedChangesRegistry.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

namespace {

class EditedInAnotherWindow : public AppShellTest
{
protected:
    // Opens a further window, hands it back through the reference, and brings it to the client's
    // detail. The window is set even when the list does not appear and the result is null.
    ClientDetailView* openClient(AppWindow*& window, Client& client)
    {
        window = openWindow();
        window->appState()->select(AppTab::clients);
        ClientListView* list = nullptr;
        // ASSERT macros need a function that returns void, so a timeout is recorded with EXPECT
        // and the null check below ends the function.
        EXPECT_TRUE(TestSupport::waitUntil([&] {
            list = window->findChild<ClientListView*>();
            return list && list->isVisible();
        }));
        if (!list)
            return nullptr;
        list->openRoutedClient(client.id());
        return list->detail();
    }
};

} // namespace

TEST_F(EditedInAnotherWindow, AClientDeletedInTheSecondWindowKeepsTheFirstWindowsEditorAndInput)
{
    auto* client = view().insert<Client>();
    client->setFirstName(QStringLiteral("Anna"));
    client->setLastName(QStringLiteral("Berg"));
    client->setStreet(QStringLiteral("Ring 2"));
    client->setPostalCode(QStringLiteral("50667"));
    client->setCity(QStringLiteral("Köln"));
    // Saved before any window opens, so both windows work on the same stored client.
    ASSERT_TRUE(view().saveIfChanged().ok());

    AppWindow* first = nullptr;
    ClientDetailView* editing = openClient(first, *client);
    ASSERT_NE(editing, nullptr);
    QTest::mouseClick(editing->editButton(), Qt::LeftButton);
    ClientEditorView* editor = editing->editor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return editor->isVisible(); }));
    // The change goes through the editor's model and not through the keyboard. It is enough to
    // register one editor with the first window's unsaved changes.
    editor->model().edit([](ClientForm& form) { form.city = QStringLiteral("Bonn"); });
    ASSERT_TRUE(first->appState()->unsavedChanges().editorIDs().size() == 1);

    // Opened while the first editor still holds its input, so the deletion meets an edit in
    // progress.
    AppWindow* second = nullptr;
    ClientDetailView* deleting = openClient(second, *client);
    ASSERT_NE(deleting, nullptr);
    QTest::mouseClick(deleting->deleteButton(), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return deleting->openAlert() && deleting->openAlert()->isVisible(); }));
    QAbstractButton* confirm = nullptr;
    for (QAbstractButton* button : deleting->openAlert()->buttons()) {
        if (button->text() == LocalizedStrings::text(QStringLiteral("Löschen")))
            confirm = button;
    }
    ASSERT_NE(confirm, nullptr);
    confirm->click();
    // From here on the object stands for a deleted record. The checks below read the editor's form
    // and the store, not this pointer.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !client->isValid(); }));

    // The first window: the editor and its input stay, and it says what happened where.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return editor->storedRecordNotice()->isVisible(); }));
    // Lets events still in the queue run first, so an editor that closes itself a moment after the
    // notice appears is caught by the checks below.
    TestSupport::deliverQueued();
    // The same pointer is expected: an editor rebuilt with the same text would not pass.
    EXPECT_EQ(editing->editor(), editor);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->model().form().city, QStringLiteral("Bonn"));
    EXPECT_EQ(editor->storedRecordNotice()->messageLabel()->text(),
        LocalizedStrings::text(QStringLiteral("storedRecord.deleted.client")));
    EXPECT_TRUE(editor->storedRecordNotice()->messageLabel()->text().contains(QStringLiteral("anderen Fenster gelöscht")));
    EXPECT_EQ(first->appState()->unsavedChanges().editorIDs().size(), 1) << "the window still guards the input";

    editor->storedRecordNotice()->saveAsNewButton()->click();
    // An empty list means the window no longer holds unsaved input, so the store is read after the
    // save and not during it.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return first->appState()->unsavedChanges().editorIDs().isEmpty(); }));
    FetchRequest request(Client::entityDescription());
    // Counts what has been saved, leaving out objects that exist only as unsaved changes in the
    // view.
    request.includesPendingChanges = false;
    const QList<ManagedObject*> stored = view().fetch(request).valueOr({});
    // One client was stored, it was deleted, and the editor's input was saved as a new one: 1 - 1
    // + 1 = 1. A failed fetch reads as an empty list and fails here too.
    ASSERT_EQ(stored.size(), 1);
    // The city is the edited value and the last name is untouched, so together they show that the
    // whole form was stored and not just the changed field.
    EXPECT_EQ(static_cast<Client*>(stored.first())->city(), QStringLiteral("Bonn"));
    EXPECT_EQ(static_cast<Client*>(stored.first())->lastName(), QStringLiteral("Berg"));
}
