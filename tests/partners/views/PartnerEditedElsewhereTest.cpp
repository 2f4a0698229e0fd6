// A client or supplier open in its detail's editor with typed input while another window (the windows
// share one context) or another process deletes or changes it: the detail stays with the editor, the
// editor says what happened and where, and each way on does what it says; without input the detail
// simply leaves.
#include "partners/views/ClientDetailView.h"
#include "partners/views/SupplierDetailView.h"

#include "../ClientFixture.h"
#include "TestSupport.h"
#include "model/CompanyProfile.h"
#include "model/Supplier.h"
#include "partners/ClientEditorModel.h"
#include "partners/SupplierEditorModel.h"
#include "partners/views/ClientEditorView.h"
#include "partners/views/SupplierEditorView.h"
#include "store/FetchRequest.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "ui/views/StoredRecordNotice.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/UnsavedChangesGuard.h"
#include "ui/views/UnsavedChangesRegistry.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>

namespace {

// Checks what an open editor does when its client or supplier is deleted or changed from outside.
// The enum names the two routes: otherWindow works through view(), which the screen uses too,
// while otherProcess runs the program at STORE_WRITER_PATH on the same store file and waits until
// its save has been merged. The tests open a detail with its editor, type through the editor's
// model, let the outside change happen and read the StoredRecordNotice on the editor. Its buttons
// then decide what is stored and whether the detail asks to be closed.
enum class Elsewhere { otherWindow, otherProcess };

class PartnerEditedElsewhereTest : public ClientFixture
{
protected:
    void SetUp() override
    {
        ClientFixture::SetUp();
        LocalizedStrings::setInterfaceLanguage(QStringLiteral("de"));
        m_profile = view().insert<CompanyProfile>();
        m_profile->setCompanyName(QStringLiteral("Bäckerei Korn GmbH"));
        m_profile->setCountry(QStringLiteral("DE"));
        // The profile is stored at once, so the later saves of a test hold only its own records.
        ASSERT_SAVED(view());
    }
    // The screen goes before the fixture whose context it works on.
    void TearDown() override
    {
        m_window.reset();
        LocalizedStrings::setInterfaceLanguage(QString());
        ClientFixture::TearDown();
    }

    // Takes client and supplier details alike. The layout makes the screen a child of the window,
    // so it lives until m_window is reset or replaced by the next call.
    template <typename Screen> Screen* show(Screen* screen)
    {
        m_window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(m_window.get());
        layout->addWidget(screen);
        m_window->resize(1040, 820);
        m_window->show();
        TestSupport::waitUntil([this] { return m_window->isVisible(); });
        return screen;
    }

    // Another window deletes the record: it shares this context and saves there.
    // Another process: a program of its own on the same store file.
    void deleteElsewhere(ManagedObject& record, Elsewhere where)
    {
        if (where == Elsewhere::otherWindow) {
            // The context is shared with the editor, so this is exactly what a second window would
            // do.
            view().deleteObject(&record);
            ASSERT_SAVED(view());
            return;
        }
        // The other program finds the record by entity name and id in the store file, so the
        // record must have been saved before.
        ASSERT_TRUE(runInAnotherProcess(QStringLiteral(STORE_WRITER_PATH), storePath(),
            { QStringLiteral("delete-record"), record.entity().name(), recordID(record) }));
        // The object stays in memory but turns invalid once the foreign deletion has been merged
        // into view(). Starting from another process, that may take a while, hence ten seconds.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !record.isValid(); }, 10000)) << "the save was not merged";
    }

    // The new value must differ from the present one: the wait for the merge compares the two as
    // text and would otherwise end before anything had arrived.
    void changeElsewhere(ManagedObject& record, const QString& key, const QString& value, Elsewhere where)
    {
        if (where == Elsewhere::otherWindow) {
            record.setValue(key, value);
            ASSERT_SAVED(view());
            return;
        }
        ASSERT_TRUE(runInAnotherProcess(QStringLiteral(STORE_WRITER_PATH), storePath(),
            { QStringLiteral("set-record"), record.entity().name(), recordID(record), key, value }));
        ASSERT_TRUE(TestSupport::waitUntil([&] { return record.value(key).toString() == value; }, 10000))
            << "the save was not merged";
    }

    // The id without braces is the form handed to the other program on its command line.
    static QString recordID(const ManagedObject& record)
    {
        return record.value(u"id").toUuid().toString(QUuid::WithoutBraces);
    }

    // Builds the key of the expected notice. "deleted" and "client" give
    // storedRecord.deleted.client for another window and storedRecord.deletedByProgram.client for
    // another process.
    static QString expectedText(const char* state, Elsewhere where, const QString& kind)
    {
        const QString program = where == Elsewhere::otherProcess ? QStringLiteral("ByProgram") : QString();
        return LocalizedStrings::text(QStringLiteral("storedRecord.") + QLatin1String(state) + program
            + QLatin1Char('.') + kind);
    }

    QList<Client*> storedClients()
    {
        FetchRequest request(Client::entityDescription());
        // Pending changes are left out, so the result tells what has been saved and not what the
        // context merely holds.
        request.includesPendingChanges = false;
        QList<Client*> found;
        // A failed fetch counts as an empty list. The cast below holds because the request asks
        // for clients only.
        for (ManagedObject* object : view().fetch(request).valueOr({}))
            found.append(static_cast<Client*>(object));
        return found;
    }

    // The detail of a stored client with its editor open and a typed city.
    ClientDetailView* detailEditing(Client*& client)
    {
        // The client is handed back through the parameter, as the tests need it together with its
        // detail. "Köln" is what gets stored.
        client = person(QStringLiteral("Anna"), QStringLiteral("Berg"), QStringLiteral("Köln"));
        client->setStreet(QStringLiteral("Ring 2"));
        client->setPostalCode(QStringLiteral("50667"));
        // The assertions that end a test at once need a function without a result, so this helper
        // uses the milder form and checks the editor for null itself.
        EXPECT_TRUE(view().saveIfChanged().ok());
        ClientDetailView* detail = show(new ClientDetailView(view(), *client, m_profile));
        detail->editButton()->click();
        ClientEditorView* editor = detail->editor();
        EXPECT_NE(editor, nullptr);
        // "Bonn" is typed but not saved, so the editor holds input that differs from the stored
        // city.
        if (editor)
            editor->model().edit([](ClientForm& form) { form.city = QStringLiteral("Bonn"); });
        return detail;
    }

    CompanyProfile* m_profile = nullptr;
    // Owns the window with the detail under test, and through the detail its editor.
    std::unique_ptr<QWidget> m_window;
};

} // namespace

// Deleted elsewhere: the detail stays with its editor and the input, the notice says where, and the
// input becomes a new client or is discarded; either way the detail of the deleted client then leaves.
TEST_F(PartnerEditedElsewhereTest, AClientDeletedInAnotherWindowOrProcessKeepsTheEditorAndItsInput)
{
    // Two routes times two answers make four rounds, each with a client, detail and window of its
    // own; the traces name the round that failed.
    for (const Elsewhere where : { Elsewhere::otherWindow, Elsewhere::otherProcess }) {
        for (const bool asNew : { true, false }) {
            SCOPED_TRACE(where == Elsewhere::otherWindow ? "another window" : "another process");
            SCOPED_TRACE(asNew ? "saved as new" : "discarded");
            Client* client = nullptr;
            ClientDetailView* detail = detailEditing(client);
            ClientEditorView* editor = detail->editor();
            ASSERT_NE(editor, nullptr);
            ASSERT_TRUE(editor->hasChanges());
            QSignalSpy closing(detail, &ClientDetailView::closeRequested);

            deleteElsewhere(*client, where);
            // Calling attach again for the same editor gives its existing notice, which is how the
            // test reaches the message and the buttons.
            ASSERT_TRUE(TestSupport::waitUntil([&] { return StoredRecordNotice::attach(editor)->isVisible(); }));
            // A queued request to close would otherwise arrive after the count and go unnoticed.
            TestSupport::deliverQueued();
            EXPECT_EQ(closing.count(), 0) << "the detail stays while its editor holds input";
            ASSERT_EQ(detail->editor(), editor);
            EXPECT_TRUE(editor->isVisible());
            EXPECT_EQ(editor->model().form().city, QStringLiteral("Bonn")) << "the input stays";
            EXPECT_EQ(StoredRecordNotice::attach(editor)->messageLabel()->text(), expectedText("deleted", where, "client"));
            EXPECT_FALSE(StoredRecordNotice::attach(editor)->keepInputButton()->isVisible())
                << "nothing is left to keep the input over";

            if (asNew)
                StoredRecordNotice::attach(editor)->saveAsNewButton()->click();
            else
                StoredRecordNotice::attach(editor)->discardButton()->click();
            ASSERT_TRUE(TestSupport::waitUntil([&] { return closing.count() == 1; }));
            const QList<Client*> stored = storedClients();
            if (asNew) {
                // The deleted client is gone, so the single one left is the new client. Its last
                // name was never typed: it comes from the form, which still held the values of the
                // deleted client.
                ASSERT_EQ(stored.size(), 1);
                EXPECT_EQ(stored.first()->city(), QStringLiteral("Bonn"));
                EXPECT_EQ(stored.first()->lastName(), QStringLiteral("Berg"));
            } else {
                EXPECT_TRUE(stored.isEmpty());
            }
            EXPECT_TRUE(UnsavedChangesRegistry::allEditorIDs().isEmpty()) << "no guard asks after the user's word";
            // The window goes first, so no open detail reacts to the cleaning up. The next round
            // needs a store without clients, as it counts them.
            m_window.reset();
            for (Client* left : stored)
                view().deleteObject(left);
            ASSERT_SAVED(view());
        }
    }
}

// Changed elsewhere: the editor asks which version counts; keeping the input saves it over the change,
// taking the changed version leaves the editor with the other's values stored.
TEST_F(PartnerEditedElsewhereTest, AClientChangedInAnotherWindowOrProcessAsksWhichVersionCounts)
{
    for (const Elsewhere where : { Elsewhere::otherWindow, Elsewhere::otherProcess }) {
        for (const bool keep : { true, false }) {
            SCOPED_TRACE(where == Elsewhere::otherWindow ? "another window" : "another process");
            SCOPED_TRACE(keep ? "input kept" : "changed version taken");
            Client* client = nullptr;
            ClientDetailView* detail = detailEditing(client);
            ClientEditorView* editor = detail->editor();
            ASSERT_NE(editor, nullptr);

            // The street changes while the typed input is in the city. The editor asks even though
            // the two do not touch the same field.
            changeElsewhere(*client, QStringLiteral("street"), QStringLiteral("Domplatz 1"), where);
            ASSERT_TRUE(TestSupport::waitUntil([&] { return StoredRecordNotice::attach(editor)->isVisible(); }));
            EXPECT_EQ(StoredRecordNotice::attach(editor)->messageLabel()->text(), expectedText("changed", where, "client"));
            EXPECT_EQ(editor->model().form().city, QStringLiteral("Bonn"));
            EXPECT_TRUE(StoredRecordNotice::attach(editor)->keepInputButton()->isVisible());
            // The button that discards the input has another label here, because discarding means
            // taking the changed version.
            EXPECT_EQ(StoredRecordNotice::attach(editor)->discardButton()->text(),
                LocalizedStrings::text(QStringLiteral("storedRecord.takeChanged")));

            if (keep)
                StoredRecordNotice::attach(editor)->keepInputButton()->click();
            else
                StoredRecordNotice::attach(editor)->discardButton()->click();
            ASSERT_TRUE(TestSupport::waitUntil([&] { return !detail->editor(); }));
            // The typed "Bonn" wins if the input is kept; otherwise the city is still "Köln",
            // which the other change left alone.
            EXPECT_EQ(client->city(), keep ? QStringLiteral("Bonn") : QStringLiteral("Köln"));
            EXPECT_EQ(storedClients().size(), 1);
            m_window.reset();
            // The client was only changed and so still exists; it is removed to leave the next
            // round an empty store.
            view().deleteObject(client);
            ASSERT_SAVED(view());
        }
    }
}

// The editor's own save is no change from elsewhere, and a detail whose editor holds nothing typed
// leaves at once when its client goes.
TEST_F(PartnerEditedElsewhereTest, OwnSavesSayNothingAndAnEditorWithoutInputLeavesWithItsClient)
{
    Client* client = nullptr;
    ClientDetailView* detail = detailEditing(client);
    ClientEditorView* editor = detail->editor();
    ASSERT_NE(editor, nullptr);
    // The spy is set before the save, so a change of state raised by the editor's own save would
    // be counted.
    QSignalSpy states(&editor->model().storedRecord(), &StoredRecordWatch::stateChanged);
    editor->save();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !detail->editor(); }));
    EXPECT_EQ(states.count(), 0) << "its own save is no change elsewhere";
    EXPECT_EQ(client->city(), QStringLiteral("Bonn"));

    // A newly opened editor starts from the stored values and so has no changes, which is the
    // condition for the second half.
    detail->editButton()->click();
    ASSERT_NE(detail->editor(), nullptr);
    ASSERT_FALSE(detail->editor()->hasChanges());
    QSignalSpy closing(detail, &ClientDetailView::closeRequested);
    deleteElsewhere(*client, Elsewhere::otherWindow);
    // No notice has to be answered here: the detail asks to be closed by itself.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return closing.count() == 1; })) << "nothing typed, nothing to keep";
}

// The supplier detail's editor behaves alike, through the same frame.
TEST_F(PartnerEditedElsewhereTest, ASupplierDeletedInAnotherProcessKeepsTheEditorAndItsInput)
{
    auto* supplier = view().insert<Supplier>();
    supplier->setName(QStringLiteral("Holzhandel Brandt"));
    ASSERT_SAVED(view());
    auto* detail = show(new SupplierDetailView(view(), *supplier, m_profile));
    detail->editButton()->click();
    SupplierEditorView* editor = detail->editor();
    ASSERT_NE(editor, nullptr);
    // The member pointer picks the field of the form, so only the notes count as typed.
    editor->model().setText(&SupplierForm::notes, QStringLiteral("Liefert dienstags"));
    ASSERT_TRUE(editor->hasChanges());
    QSignalSpy closing(detail, &SupplierDetailView::closeRequested);

    deleteElsewhere(*supplier, Elsewhere::otherProcess);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return StoredRecordNotice::attach(editor)->isVisible(); }));
    // As with the client, queued calls are delivered first, so that the zero below is not just too
    // early.
    TestSupport::deliverQueued();
    EXPECT_EQ(closing.count(), 0);
    EXPECT_EQ(detail->editor(), editor);
    EXPECT_EQ(
        StoredRecordNotice::attach(editor)->messageLabel()->text(), expectedText("deleted", Elsewhere::otherProcess, "supplier"));

    StoredRecordNotice::attach(editor)->saveAsNewButton()->click();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return closing.count() == 1; }));
    FetchRequest request(Supplier::entityDescription());
    request.includesPendingChanges = false;
    const QList<ManagedObject*> stored = view().fetch(request).valueOr({});
    ASSERT_EQ(stored.size(), 1);
    // The name was not typed but carried over from the deleted supplier, while the notes are the
    // input, so the new record holds both.
    EXPECT_EQ(static_cast<Supplier*>(stored.first())->name(), QStringLiteral("Holzhandel Brandt"));
    EXPECT_EQ(static_cast<Supplier*>(stored.first())->notes(), QStringLiteral("Liefert dienstags"));
}
