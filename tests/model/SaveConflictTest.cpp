// Saves that meet records deleted elsewhere, undo of a cascade deletion as one change, and delete
// rules after an undone deletion.
#include "StoreTestSupport.h"

#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/SaveFailure.h"

#include "TestSupport.h"

#include <QCoreApplication>
#include <QProcess>

namespace {

// An invoice with two lines and one payment, saved.
struct SavedInvoice
{
    // Plain pointers to objects of the context that made them. The tests go on asking the invoice
    // for isValid() after its deletion was merged, but after a reset() of the context they must
    // use newly fetched pointers instead.
    Invoice *invoice = nullptr;
    QList<InvoiceLineItem *> lines;
    InvoicePayment *payment = nullptr;
};

// Only inserts the records; the caller has to save them. The lines take positions 1 and 2, and the
// counts of two lines and one payment are what expectWhole() and the row counts of the tests rely
// on.
SavedInvoice makeInvoice(ObjectContext &context)
{
    SavedInvoice made;
    made.invoice = context.insert<Invoice>();
    made.invoice->setInvoiceNumber(QStringLiteral("RE-1"));
    for (int i = 1; i <= 2; ++i) {
        auto *line = context.insert<InvoiceLineItem>();
        line->setPosition(i);
        line->setInvoice(made.invoice);
        made.lines.append(line);
    }
    made.payment = context.insert<InvoicePayment>();
    made.payment->setAmount(10);
    made.payment->setInvoice(made.invoice);
    return made;
}

int rows(ObjectContext &context, const EntityDescription &entity)
{
    FetchRequest request(entity);
    // Counts what is stored, not what the context holds unsaved. After a refused save an invoice
    // can be marked deleted in the view while this still returns 1.
    request.includesPendingChanges = false;
    return context.count(request).value();
}

// The invoice is deleted, with its lines and payment, by a background context of this process;
// the view context has not merged that yet.
void deleteInBackground(PersistenceController &controller, const ObjectID &invoice)
{
    auto background = controller.container().newBackgroundContext();
    // The call returns after the block has run, so the deletion is in the store by then. The view
    // learns of it later; tests that need the merged state wait until the invoice is no longer
    // valid.
    background->performAndWait([&] {
        background->deleteObject(background->objectWithID(invoice));
        ASSERT_TRUE(background->saveIfChanged().ok());
    });
}

// Checks both the error code and the text made from it, which has to name the kind of record
// concerned. The ASSERT leaves only this helper, so the calling test runs on after a failure here.
void expectConflict(const Status &saved)
{
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().code(), StoreErrorCode::MergeConflict) << qPrintable(saved.error().fullDescription());
    const SaveFailure failure = SaveFailure::fromError(saved.error());
    EXPECT_EQ(failure.cause(), SaveFailure::Cause::Rule);
    EXPECT_TRUE(failure.errorDescription().contains(QStringLiteral("inzwischen"))) << qPrintable(failure.errorDescription());
    EXPECT_TRUE(failure.errorDescription().contains(QStringLiteral("Rechnung"))) << qPrintable(failure.errorDescription());
}

} // namespace

TEST_F(StoreTest, EditOfAnInvoiceDeletedElsewhereFailsAsConflictAndKeepsTheEdit)
{
    SavedInvoice saved = makeInvoice(view());
    ASSERT_SAVED(view());
    deleteInBackground(controller(), saved.invoice->objectID());

    // Nothing waits for the merge between the deletion and this edit, so the save itself has to
    // find out that the row is gone.
    saved.invoice->setInvoiceNumber(QStringLiteral("RE-1 geändert"));
    expectConflict(view().saveIfChanged());
    EXPECT_TRUE(view().hasChanges());
    EXPECT_EQ(saved.invoice->invoiceNumber(), QStringLiteral("RE-1 geändert"));
    // The update must not bring the deleted row back.
    EXPECT_EQ(rows(view(), Invoice::entityDescription()), 0);
    EXPECT_EQ(orphanRowCount(storePath()), 0);
}

// Once the deletion is merged the record is gone here too, and what was written into it is lost:
// the save says so as it did before the merge, and keeps saying so until the context is rolled back.
TEST_F(StoreTest, ValuesLostToAMergedDeletionFailTheSaveAsConflictUntilRolledBack)
{
    struct Case
    {
        const char *name;
        // The edit was pending when the deletion was merged, or came after it.
        bool editBeforeMerge;
        // Back to before the edit: all of the context, or a snapshot taken before it.
        bool toSnapshot;
    };
    // Two of the four combinations, chosen so that each time of the edit and each way back occurs
    // once.
    for (const Case &c : {Case{"pending at the merge, rolled back", true, false},
                          Case{"written after the merge, rolled back to a snapshot", false, true}}) {
        SCOPED_TRACE(c.name);
        SavedInvoice saved = makeInvoice(view());
        ASSERT_SAVED(view());
        // Taken before the edit in both cases, though only the second rolls back to it. A later
        // snapshot would include the edit and could not take it back.
        const ChangeSnapshot before = view().changeSnapshot();
        if (c.editBeforeMerge)
            saved.invoice->setInvoiceNumber(QStringLiteral("RE-1 geändert"));
        deleteInBackground(controller(), saved.invoice->objectID());
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !saved.invoice->isValid(); }));
        // Writing to an object that is no longer valid is allowed, but the value has no record to
        // go to and must be counted as lost.
        if (!c.editBeforeMerge)
            saved.invoice->setInvoiceNumber(QStringLiteral("RE-1 geändert"));

        EXPECT_TRUE(view().hasLostChanges());
        expectConflict(view().saveIfChanged());
        // The second attempt shows that a refused save does not clear the lost changes by itself.
        expectConflict(view().saveIfChanged());
        EXPECT_EQ(rows(view(), Invoice::entityDescription()), 0);

        if (c.toSnapshot)
            view().rollBack(before);
        else
            view().rollback();
        EXPECT_FALSE(view().hasLostChanges());
        // Also leaves the view without unsaved changes, so the next case starts clean.
        EXPECT_TRUE(view().saveIfChanged().ok());
    }
}

TEST_F(StoreTest, AMergedDeletionOfAnUnchangedRecordLosesNothing)
{
    SavedInvoice saved = makeInvoice(view());
    ASSERT_SAVED(view());
    deleteInBackground(controller(), saved.invoice->objectID());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !saved.invoice->isValid(); }));
    // Being deleted elsewhere is no conflict in itself; only values written here and not saved
    // would be lost. The save of an unrelated invoice therefore has to succeed, and its row is the
    // only one left.
    EXPECT_FALSE(view().hasLostChanges());
    auto *other = view().insert<Invoice>();
    other->setInvoiceNumber(QStringLiteral("RE-2"));
    EXPECT_TRUE(view().saveIfChanged().ok());
    EXPECT_EQ(rows(view(), Invoice::entityDescription()), 1);
}

TEST_F(StoreTest, NewPaymentOrLineForAnInvoiceDeletedElsewhereFailsAndLeavesNoOrphan)
{
    for (const bool merged : {false, true}) {
        SCOPED_TRACE(merged ? "after the deletion was merged" : "before the deletion was merged");
        SavedInvoice saved = makeInvoice(view());
        ASSERT_SAVED(view());
        deleteInBackground(controller(), saved.invoice->objectID());
        if (merged) {
            ASSERT_TRUE(TestSupport::waitUntil([&] { return !saved.invoice->isValid(); }));
        }

        auto *payment = view().insert<InvoicePayment>();
        payment->setAmount(25);
        // The new records point to an invoice whose row is gone. Were they written, they would be
        // rows without an owner, which the orphan count below looks for.
        payment->setInvoice(saved.invoice);
        auto *line = view().insert<InvoiceLineItem>();
        line->setInvoice(saved.invoice);
        expectConflict(view().saveIfChanged());
        EXPECT_TRUE(payment->isInserted());
        EXPECT_TRUE(line->isInserted());
        // Zero covers both payments: the saved one went with the invoice, and the new one was not
        // written. The same holds for the lines.
        EXPECT_EQ(rows(view(), InvoicePayment::entityDescription()), 0);
        EXPECT_EQ(rows(view(), InvoiceLineItem::entityDescription()), 0);
        EXPECT_EQ(orphanRowCount(storePath()), 0);
        view().rollback();
        // In the first round the deletion may still be unmerged here. Waiting for it keeps it from
        // arriving in the middle of the next round.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !saved.invoice->isValid(); }));
    }
}

TEST_F(StoreTest, DeletionThatMissesAPaymentAddedElsewhereFailsAndLeavesNoOrphan)
{
    SavedInvoice saved = makeInvoice(view());
    ASSERT_SAVED(view());
    ASSERT_EQ(saved.invoice->payments().size(), 1); // the view knows one payment
    const ObjectID invoiceID = saved.invoice->objectID();
    auto background = controller().container().newBackgroundContext();
    background->performAndWait([&] {
        auto *payment = background->insert<InvoicePayment>();
        payment->setAmount(5);
        // The background context looks the invoice up by its ID, because the object in saved
        // belongs to the view context.
        payment->setInvoice(static_cast<Invoice *>(background->objectWithID(invoiceID)));
        ASSERT_TRUE(background->saveIfChanged().ok());
    });

    // The cascade in the view covers the one payment it has read, while the store now holds two.
    // Deleting the invoice on that basis would leave the second payment without an owner.
    view().deleteObject(saved.invoice);
    expectConflict(view().saveIfChanged());
    EXPECT_TRUE(saved.invoice->isDeleted());
    EXPECT_EQ(rows(view(), Invoice::entityDescription()), 1);
    // The refused save has removed nothing, not even the payment the view did know: the original
    // one and the one added in the background are both stored.
    EXPECT_EQ(rows(view(), InvoicePayment::entityDescription()), 2);
    EXPECT_EQ(orphanRowCount(storePath()), 0);
}

TEST_F(StoreTest, LineForAnInvoiceThatAnotherProcessDeletedFailsAsConflict)
{
    SavedInvoice saved = makeInvoice(view());
    ASSERT_SAVED(view());
    QProcess writer;
    // The helper program opens the same store file in its own process, so no context of this
    // process carries out the deletion. It gets the invoice's id without braces and has to exit
    // with 0 before the test goes on.
    writer.start(QStringLiteral(STORE_WRITER_PATH),
                 {storePath(), QStringLiteral("delete"), saved.invoice->id().toString(QUuid::WithoutBraces)});
    ASSERT_TRUE(writer.waitForFinished(30000));
    ASSERT_EQ(writer.exitCode(), 0);

    // One save carries both an update of the missing invoice and an insert that refers to it.
    saved.invoice->setHeaderNote(QStringLiteral("Notiz"));
    view().insert<InvoiceLineItem>()->setInvoice(saved.invoice);
    expectConflict(view().saveIfChanged());
    EXPECT_EQ(rows(view(), InvoiceLineItem::entityDescription()), 0);
    EXPECT_EQ(orphanRowCount(storePath()), 0);
}

// ---- Undo of a cascade ------------------------------------------------------------------------

namespace {

// Expects exactly the records of makeInvoice(), with no line or payment added or removed. The
// relationships are checked besides the deletion marks, as an object could be revived without
// being back among the invoice's members.
void expectWhole(ObjectContext &context, const SavedInvoice &saved)
{
    EXPECT_FALSE(saved.invoice->isDeleted());
    for (InvoiceLineItem *line : saved.lines)
        EXPECT_FALSE(line->isDeleted());
    EXPECT_FALSE(saved.payment->isDeleted());
    EXPECT_EQ(saved.invoice->lineItems().size(), 2);
    EXPECT_EQ(saved.invoice->payments().size(), 1);
    EXPECT_TRUE(context.deletedObjects().isEmpty());
}

} // namespace

TEST_F(StoreTest, RollbackUndoesACascadeDeletionAsOneChange)
{
    for (const bool editedBefore : {false, true}) {
        for (const bool turnEnded : {false, true}) {
            SCOPED_TRACE(QStringLiteral("edited before the snapshot: %1, turn ended: %2").arg(editedBefore).arg(turnEnded).toStdString());
            SavedInvoice saved = makeInvoice(view());
            ASSERT_SAVED(view());
            if (editedBefore)
                saved.invoice->setInvoiceNumber(QStringLiteral("RE-1 Entwurf"));
            const ChangeSnapshot snapshot = view().changeSnapshot();
            if (turnEnded) {
                // Running the event loop ends the turn in which the snapshot was taken, so the
                // deletion falls into a later one. Without this step both happen in the same turn.
                QCoreApplication::processEvents();
                ASSERT_TRUE(snapshot.turn->hasEnded);
            }
            view().deleteObject(saved.invoice);
            view().rollBack(snapshot);
            expectWhole(view(), saved);
            // An edit made before the snapshot is part of the state gone back to and must survive;
            // only the deletion is undone.
            EXPECT_EQ(saved.invoice->invoiceNumber(), editedBefore ? QStringLiteral("RE-1 Entwurf") : QStringLiteral("RE-1"));
            ASSERT_SAVED(view());
            EXPECT_EQ(rows(view(), InvoiceLineItem::entityDescription()), 2);
            EXPECT_EQ(rows(view(), InvoicePayment::entityDescription()), 1);
            // Removes this round's records for good, as the row counts above expect those of a
            // single invoice.
            view().deleteObject(saved.invoice);
            ASSERT_SAVED(view());
        }
    }
    EXPECT_EQ(orphanRowCount(storePath()), 0);
}

TEST_F(StoreTest, RefreshOfAnyObjectOfAPendingCascadeRevivesTheWholeCascade)
{
    for (const char *refreshed : {"invoice", "line", "payment"}) {
        SCOPED_TRACE(refreshed);
        SavedInvoice saved = makeInvoice(view());
        ASSERT_SAVED(view());
        view().deleteObject(saved.invoice);
        // QByteArray compares the text, where == on two plain char pointers would compare
        // addresses. The casts give the branches of the conditional one common type.
        ManagedObject *target = QByteArray(refreshed) == "invoice" ? static_cast<ManagedObject *>(saved.invoice)
            : QByteArray(refreshed) == "line"                      ? static_cast<ManagedObject *>(saved.lines.first())
                                                                   : static_cast<ManagedObject *>(saved.payment);
        view().refreshObject(target, false);
        expectWhole(view(), saved);
        // Bringing the cascade back must leave nothing to save, neither a remaining deletion nor a
        // changed relationship.
        EXPECT_FALSE(view().hasPendingChanges());
        ASSERT_SAVED(view());
        EXPECT_EQ(orphanRowCount(storePath()), 0);
        view().deleteObject(saved.invoice);
        ASSERT_SAVED(view());
    }
}

// ---- Delete rules after an undone deletion ------------------------------------------------------

namespace {

// How the deletion of a member is undone before its owner is deleted.
enum class Undo { Rollback, SnapshotInTheSameTurn, SnapshotAfterTheTurn };

const char *undoName(Undo undo)
{
    switch (undo) {
    case Undo::Rollback: return "rollback()";
    case Undo::SnapshotInTheSameTurn: return "back to a snapshot in the same turn";
    case Undo::SnapshotAfterTheTurn: return "back to a snapshot after the turn";
    }
    return "";
}

// Expects a context without unsaved changes: rollback() would drop them, and the last check
// demands that nothing is pending. The snapshot has to be taken before the deletion and goes
// unused for Undo::Rollback.
void deleteAndUndo(ObjectContext &context, ManagedObject *member, Undo undo)
{
    const ChangeSnapshot snapshot = context.changeSnapshot();
    if (undo == Undo::SnapshotAfterTheTurn) {
        QCoreApplication::processEvents();
        ASSERT_TRUE(snapshot.turn->hasEnded);
    }
    context.deleteObject(member);
    ASSERT_TRUE(member->isDeleted());
    if (undo == Undo::Rollback)
        context.rollback();
    else
        context.rollBack(snapshot);
    ASSERT_FALSE(member->isDeleted());
    ASSERT_FALSE(context.hasPendingChanges());
}

// The saved records as a list shows them: the context forgets every object and reads them again
// from the store when first used.
template <typename... T>
void readAfresh(ObjectContext &context, T *&...objects)
{
    // The IDs are collected before the reset, while the old objects can still be asked for them.
    const QList<ObjectID> ids = {objects->objectID()...};
    context.reset();
    qsizetype i = 0;
    ((objects = static_cast<T *>(context.objectWithID(ids.at(i++)))), ...);
}

} // namespace

// An undone deletion leaves every relationship as it was: deleting the owner afterwards applies the
// model's rule for its members as it would have before, and the save succeeds or is refused with the
// rule's own reason; nothing was changed elsewhere, so it is never a conflict. The records are read
// afresh from the store first, as a list shows them, and once more after the undo.
TEST_F(StoreTest, DeleteRulesRunTheSameAfterAnUndoneDeletion)
{
    for (const bool afresh : {false, true}) {
        for (const Undo undo : {Undo::Rollback, Undo::SnapshotInTheSameTurn, Undo::SnapshotAfterTheTurn}) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(QLatin1String(undoName(undo)), afresh ? QStringLiteral("read afresh") : QStringLiteral("as loaded")).toStdString());
            {
                SCOPED_TRACE("nullify: the client's invoice stays without a client");
                auto *client = view().insert<Client>();
                client->setLastName(QStringLiteral("Muster"));
                SavedInvoice saved = makeInvoice(view());
                saved.invoice->setClient(client);
                ASSERT_SAVED(view());
                // A variable of its own, because readAfresh() replaces only the pointers handed to
                // it. From here on saved.invoice may be outdated and is not used again.
                Invoice *invoice = saved.invoice;
                if (afresh)
                    readAfresh(view(), client, invoice);
                deleteAndUndo(view(), invoice, undo);
                if (afresh)
                    view().refreshObject(invoice, false);
                view().deleteObject(client);
                // The reference is cleared as soon as the client is deleted, before the save.
                EXPECT_EQ(invoice->client(), nullptr);
                ASSERT_SAVED(view());
                EXPECT_EQ(rows(view(), Client::entityDescription()), 0);
                EXPECT_EQ(rows(view(), Invoice::entityDescription()), 1);
                EXPECT_TRUE(invoice->isValid());
                EXPECT_FALSE(invoice->hasChanges());
                // The invoice outlives its client here, so it is removed by hand; the next block
                // expects no invoice rows but its own.
                view().deleteObject(invoice);
                ASSERT_SAVED(view());
            }
            {
                SCOPED_TRACE("cascade: the invoice takes all its lines along");
                SavedInvoice saved = makeInvoice(view());
                ASSERT_SAVED(view());
                Invoice *invoice = saved.invoice;
                InvoiceLineItem *line = saved.lines.first();
                if (afresh)
                    readAfresh(view(), invoice, line);
                deleteAndUndo(view(), line, undo);
                if (afresh)
                    view().refreshObject(line, false);
                // The undone line has to be back among the members, or the cascade below would
                // miss it and leave its row behind.
                EXPECT_EQ(invoice->lineItems().size(), 2);
                view().deleteObject(invoice);
                EXPECT_TRUE(line->isDeleted());
                ASSERT_SAVED(view());
                EXPECT_EQ(rows(view(), Invoice::entityDescription()), 0);
                EXPECT_EQ(rows(view(), InvoiceLineItem::entityDescription()), 0);
                EXPECT_EQ(rows(view(), InvoicePayment::entityDescription()), 0);
            }
            {
                SCOPED_TRACE("refuse: a locked expense keeps itself and its original");
                auto *expense = view().insert<Expense>();
                auto *original = view().insert<ExpenseDocument>();
                original->setFileName(QStringLiteral("beleg.pdf"));
                original->setExpense(expense);
                expense->lock(Date::now());
                ASSERT_SAVED(view());
                // Counted rather than assumed to be 1: a locked expense cannot be deleted, so each
                // round leaves one behind, and the sixth round finds six.
                const int expenses = rows(view(), Expense::entityDescription());
                if (afresh)
                    readAfresh(view(), expense, original);
                deleteAndUndo(view(), original, undo);
                if (afresh)
                    view().refreshObject(original, false);
                // Deleting is accepted by the context at first; the lock takes effect in the save.
                view().deleteObject(expense);
                const Status refused = view().saveIfChanged();
                ASSERT_FALSE(refused.ok());
                const SaveFailure failure = SaveFailure::fromError(refused.error());
                EXPECT_EQ(failure.cause(), SaveFailure::Cause::Rule);
                // A conflict has the same cause, Rule, so only the text proves that the lock was
                // the reason for the refusal.
                EXPECT_EQ(failure.errorDescription(), LocalizedStrings::text(QStringLiteral("expense.error.lockedCannotBeDeleted")));
                // The refused deletion is still pending and would make the saves of the next round
                // fail too.
                view().rollback();
                EXPECT_EQ(rows(view(), Expense::entityDescription()), expenses);
                EXPECT_EQ(expense->documents(), QList<ExpenseDocument *>{original});
            }
        }
    }
    EXPECT_EQ(orphanRowCount(storePath()), 0);
}

// The save path's rollback after a refused save takes back the action alone: what the context held
// unsaved before the action (an open editor's input) stays, in the same turn and after it.
TEST_F(StoreTest, RollbackAfterARefusedSaveKeepsTheEarlierUnsavedChanges)
{
    for (const bool turnEnded : {false, true}) {
        SCOPED_TRACE(turnEnded ? "after the turn" : "in the same turn");
        auto *client = view().insert<Client>();
        client->setLastName(QStringLiteral("Muster"));
        SavedInvoice saved = makeInvoice(view());
        saved.invoice->setClient(client);
        auto *expense = view().insert<Expense>();
        // The locked expense is there to have its deletion refused; it has no connection to the
        // client and invoice being edited.
        expense->lock(Date::now());
        ASSERT_SAVED(view());
        Invoice *invoice = saved.invoice;
        readAfresh(view(), client, invoice, expense);

        // The editor's input, not saved yet.
        client->setLastName(QStringLiteral("Muster & Söhne"));
        invoice->setHeaderNote(QStringLiteral("Bitte beachten"));
        auto *newLine = view().insert<InvoiceLineItem>();
        newLine->setPosition(3);
        newLine->setInvoice(invoice);

        // Taken after the input and before the deletion, so going back to it separates the two. A
        // plain rollback() would discard the input as well.
        const ChangeSnapshot snapshot = view().changeSnapshot();
        if (turnEnded)
            QCoreApplication::processEvents();
        view().deleteObject(expense);
        ASSERT_FALSE(view().saveIfChanged().ok());
        view().rollBack(snapshot);

        EXPECT_FALSE(expense->isDeleted());
        EXPECT_EQ(client->lastName(), QStringLiteral("Muster & Söhne"));
        EXPECT_EQ(invoice->headerNote(), QStringLiteral("Bitte beachten"));
        EXPECT_TRUE(newLine->isInserted());
        EXPECT_EQ(newLine->invoice(), invoice);
        EXPECT_EQ(invoice->lineItems().size(), 3);
        // With the deletion taken back nothing stands in the way of the save, and the input
        // reaches the store.
        ASSERT_SAVED(view());
        // Nothing is removed between the rounds: three lines are stored after the first, six after
        // the second, which is the one with turnEnded set.
        EXPECT_EQ(rows(view(), InvoiceLineItem::entityDescription()), 3 * (turnEnded ? 2 : 1));
    }
}
