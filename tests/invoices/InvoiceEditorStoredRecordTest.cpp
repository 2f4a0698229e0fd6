// The invoice editor when its draft is deleted or changed by a save of another context (another
// window's work, or another process): the save never reports success for what it did not write,
// the input stays, and it can become a new invoice.
#include "InvoiceDocumentFixtures.h"

#include "model/Invoice.h"
#include "model/InvoiceLineItem.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/StoredRecordWatch.h"

#include "TestSupport.h"

namespace {

// Saves a draft through the editor, lets a second context delete or change the same record, and
// then saves from the editor again. The other context's work reaches the view later, so each test
// waits until the draft shows it before reading the state of storedRecord(). After a deletion the
// editor has to be detached before it can save again, and that save creates a new invoice; after a
// mere change it writes over the same one.
class InvoiceEditorStoredRecordTest : public InvoiceDocumentTest
{
protected:
    // A draft saved by the editor, which then holds it as its stored invoice.
    Invoice* savedDraft(InvoiceEditorViewModel& editor)
    {
        // The helper returns a value, so it cannot use the ASSERT macros of GoogleTest. A failed
        // save is reported here and gives a null pointer, which each caller has to check before
        // going on.
        Result<Invoice*> saved = editor.save(m_company);
        EXPECT_TRUE(saved.ok()) << qPrintable(saved.error().fullDescription());
        return saved.ok() ? saved.value() : nullptr;
    }

    int storedCount(const FetchRequest& request)
    {
        FetchRequest stored = request;
        // Leaves out what is only pending in the view, so the count reflects saved records. A
        // failed fetch gives -1, which no expected count can equal.
        stored.includesPendingChanges = false;
        return view().count(stored).valueOr(-1);
    }
};

} // namespace

TEST_F(InvoiceEditorStoredRecordTest, ADraftDeletedElsewhereIsNeverSavedSilentlyAndTheInputBecomesANewInvoice)
{
    auto editor = filledEditor();
    Invoice* draft = savedDraft(*editor);
    ASSERT_NE(draft, nullptr);
    int stateChanges = 0;
    // Connected after the first save, so the counter covers only what happens to the draft from
    // here on.
    QObject::connect(&editor->storedRecord(), &StoredRecordWatch::stateChanged, [&] { ++stateChanges; });
    editor->setHeaderNote(QStringLiteral("Wie besprochen"));

    saveInAnotherContext(
        controller(), *draft, [](ObjectContext& context, ManagedObject& record) { context.deleteObject(&record); });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !draft->isValid(); }));
    EXPECT_EQ(editor->storedRecord().state(), StoredRecordWatch::State::deletedElsewhere);
    EXPECT_EQ(stateChanges, 1);

    const Result<Invoice*> refused = editor->save(m_company);
    ASSERT_FALSE(refused.ok()) << "a save that writes nothing is no success";
    EXPECT_EQ(
        refused.error().description(), LocalizedStrings::text(QStringLiteral("storedRecord.saveRefused.invoice")));
    // The refused save must leave nothing pending either, or a later save of the view could still
    // write it.
    EXPECT_FALSE(view().hasChanges());
    EXPECT_EQ(storedCount(Invoice::fetchRequest()), 0);
    EXPECT_EQ(editor->headerNote(), QStringLiteral("Wie besprochen")) << "the input stays";

    editor->detachFromStoredInvoice();
    EXPECT_EQ(editor->existingInvoice(), nullptr);
    EXPECT_EQ(editor->storedRecord().state(), StoredRecordWatch::State::unchanged);
    const Result<Invoice*> asNew = editor->save(m_company);
    ASSERT_TRUE(asNew.ok()) << qPrintable(asNew.error().fullDescription());
    EXPECT_NE(asNew.value(), draft);
    EXPECT_EQ(storedCount(Invoice::fetchRequest()), 1);
    EXPECT_EQ(asNew.value()->headerNote(), QStringLiteral("Wie besprochen"));
    EXPECT_EQ(asNew.value()->statusRaw(), QStringLiteral("draft"));
    ASSERT_EQ(asNew.value()->lineItems().size(), editor->lineItems().size());
    // Exactly one set of rows is stored: those of the deleted draft are gone, and the new invoice
    // has its own.
    EXPECT_EQ(storedCount(InvoiceLineItem::fetchRequest()), editor->lineItems().size());
    EXPECT_EQ(orphanRowCount(storePath()), 0);
}

TEST_F(InvoiceEditorStoredRecordTest, ADraftChangedElsewhereIsSaidAndTheEditorsSaveReplacesTheChange)
{
    auto editor = filledEditor();
    Invoice* draft = savedDraft(*editor);
    ASSERT_NE(draft, nullptr);
    // This text exists only in the editor when the other context saves, so the two footers
    // compete. The draft takes the other one while the editor keeps its own until it saves.
    editor->setFooterNote(QStringLiteral("Zahlbar ohne Abzug"));

    saveInAnotherContext(controller(), *draft, [](ObjectContext&, ManagedObject& record) {
        static_cast<Invoice&>(record).setFooterNote(QStringLiteral("Von anderswo"));
    });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return draft->footerNote() == QStringLiteral("Von anderswo"); }));
    EXPECT_EQ(editor->storedRecord().state(), StoredRecordWatch::State::changedElsewhere);
    EXPECT_EQ(editor->footerNote(), QStringLiteral("Zahlbar ohne Abzug"));

    const Result<Invoice*> saved = editor->save(m_company);
    ASSERT_TRUE(saved.ok()) << qPrintable(saved.error().fullDescription());
    // The same object comes back, so the draft was updated and no second invoice was created.
    EXPECT_EQ(saved.value(), draft);
    EXPECT_EQ(draft->footerNote(), QStringLiteral("Zahlbar ohne Abzug"));
    EXPECT_EQ(editor->storedRecord().state(), StoredRecordWatch::State::unchanged);
}
