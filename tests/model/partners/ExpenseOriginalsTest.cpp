// Tests of the originals of expenses (bytes, size, digest and the size limit), of their change-history
// snapshot and owning expense, and of the lock, which holds in the view context and in background
// contexts alike.
#include "PartnersTestSupport.h"

#include "store/PersistentContainer.h"
#include "store/SaveFailure.h"

namespace {

using LocalizedStrings::text;

} // namespace

// Gives the tests a way to write through the view context and then look at the result through
// separate contexts, so that a count or a refusal reflects the store and not the objects the view
// still holds.
class ExpenseOriginalsTest : public PartnersTest
{
protected:
    // A saved expense with one saved original; locked when asked.
    Expense* savedExpenseWithOriginal(bool locked)
    {
        // The expense is inserted without a save of its own. Expense, original and lock reach the
        // store in the one save below, so a lock test starts from a stored lock and sees how later
        // changes are treated.
        auto* expense = view().insert<Expense>();
        Result<ExpenseDocument*> original = ExpenseDocument::storeOriginal(*expense, QByteArray("%PDF-1.7 Rechnung"),
            QStringLiteral("rechnung.pdf"), QStringLiteral("application/pdf"));
        EXPECT_TRUE(original.ok());
        if (locked)
            expense->lock(Date::now());
        EXPECT_TRUE(view().saveIfChanged().ok());
        return expense;
    }

    // Counts in a context created for this call, so inserts still pending in the view do not show
    // up. After a refused save the view keeps its new objects, yet the count here is 0.
    int storedCount(const FetchRequest& request)
    {
        auto reader = controller().container().newBackgroundContext();
        // No real count is negative, so -1 makes the comparison in the calling test fail if the
        // block never sets a count.
        int count = -1;
        reader->performAndWait([&] { count = reader->count(request).value(); });
        return count;
    }

    // Runs the block in a fresh background context on the expense of the id, then saves there.
    Status inBackground(const QUuid& expenseID, const std::function<void(ObjectContext&, Expense&)>& change)
    {
        // A new context per call means that two calls in one test do not share pending changes:
        // what the first call failed to save is gone when the second begins.
        auto background = controller().container().newBackgroundContext();
        // Starting with an error makes an expense that cannot be found a failure. With a success
        // as the start value, the early return below would look like a completed save.
        Status result = Error::rule(QStringLiteral("Ausgabe nicht gefunden"));
        // The block captures the locals by reference and sets the result, so the call has to wait
        // for it before the result is returned.
        background->performAndWait([&] {
            Expense* expense = Expense::fetch(expenseID, *background);
            if (!expense)
                return;
            // The change gets the background context's own object. A lambda must work on this
            // expense and this context, not on the pointer held by the test, which belongs to the
            // view context.
            change(*background, *expense);
            result = background->saveIfChanged();
        });
        return result;
    }
};

// ---- Originals ----------------------------------------------------------------------------------------

TEST_F(ExpenseOriginalsTest, NewOriginalTakesItsDefaultsAtInsertion)
{
    // The import time is enclosed between two readings of the clock, one before the insertion and
    // one after it, so no fixed time has to be injected.
    const Date before = Date::now();
    auto* document = view().insert<ExpenseDocument>();
    EXPECT_FALSE(document->id().isNull());
    EXPECT_EQ(document->roleRaw(), QStringLiteral("original"));
    EXPECT_EQ(document->byteSize(), 0);
    EXPECT_GE(document->importedAt(), before);
    EXPECT_LE(document->importedAt(), Date::now());
    // A new original has no bytes at all, which differs from an empty file, although its size is 0
    // in both cases.
    EXPECT_FALSE(document->fileData().has_value());
}

TEST_F(ExpenseOriginalsTest, OriginalKeepsItsBytesSizeAndDigestThroughTheStore)
{
    QByteArray bytes("abc");
    auto* expense = view().insert<Expense>();
    Result<ExpenseDocument*> stored
        = ExpenseDocument::storeOriginal(*expense, bytes, QStringLiteral("beleg.txt"), QStringLiteral("text/plain"));
    ASSERT_TRUE(stored.ok());
    // The digest is written out because SHA-256 of "abc" is a known test value. Comparing only
    // with the entity's own sha256Hex, as further down, would not notice a wrong algorithm.
    EXPECT_EQ(
        stored.value()->sha256(), QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));

    // The second file is binary on purpose. 7919 is odd, so the bytes run through all 256 values:
    // 0, 239, 222 and so on. A path that stopped at a zero byte or converted the data to text
    // would change it.
    QByteArray binary(70000, '\0');
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char((i * 7919) % 256);
    Result<ExpenseDocument*> second
        = ExpenseDocument::storeOriginal(*expense, binary, std::nullopt, QStringLiteral("image/jpeg"));
    ASSERT_TRUE(second.ok());
    // Both ids are copied before the controller closes, because the object pointers belong to the
    // context that goes away with it.
    const QUuid expenseID = expense->id();
    const QUuid binaryID = second.value()->id();
    ASSERT_SAVED(view());

    // Closing and reopening makes the following reads come from the stored data instead of from
    // objects already in memory.
    closeController();
    openController();
    Expense* read = Expense::fetch(expenseID, view());
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->documents().size(), 2);
    for (ExpenseDocument* document : read->documents()) {
        // The expected bytes are chosen by id, so the loop does not depend on the order in which
        // documents() returns the two files.
        const QByteArray expected = document->id() == binaryID ? binary : bytes;
        EXPECT_EQ(document->fileData(), expected);
        EXPECT_EQ(document->byteSize(), expected.size());
        EXPECT_EQ(document->sha256(), ExpenseDocument::sha256Hex(expected));
        // A digest of 32 bytes has 64 hexadecimal digits.
        EXPECT_EQ(document->sha256()->size(), 64);
        EXPECT_EQ(document->roleRaw(), QStringLiteral("original"));
    }
    // Both files have the role "original", so the first in sorted order has to be the one
    // returned. The binary file was stored without a name, hence the fallback to an empty string
    // on both sides.
    EXPECT_EQ(read->originalDocument()->fileName().value_or(QString()),
        read->sortedDocuments().first()->fileName().value_or(QString()));
}

TEST_F(ExpenseOriginalsTest, FileOfExactlyTheLimitIsStored)
{
    auto* expense = view().insert<Expense>();
    const QByteArray bytes(ExpenseDocument::maximumByteSize, 'x');
    Result<ExpenseDocument*> stored
        = ExpenseDocument::storeOriginal(*expense, bytes, QStringLiteral("gross.pdf"), std::nullopt);
    ASSERT_TRUE(stored.ok());
    // The limit is written as a number, 20 * 1024 * 1024 = 20971520, so a change of the constant
    // is noticed here instead of moving the test along with it.
    EXPECT_EQ(stored.value()->byteSize(), 20971520);
    ASSERT_SAVED(view());
    EXPECT_EQ(storedCount(ExpenseDocument::fetchRequest()), 1);
}

TEST_F(ExpenseOriginalsTest, FileOverTheLimitIsRefusedWithTheLimitInMebibytesAndNothingStored)
{
    // Saving the expense first leaves the view without changes. Only then does hasChanges()
    // further down prove that the refused call inserted nothing.
    auto* expense = view().insert<Expense>();
    ASSERT_SAVED(view());
    const QByteArray bytes(ExpenseDocument::maximumByteSize + 1, 'x');
    Result<ExpenseDocument*> stored
        = ExpenseDocument::storeOriginal(*expense, bytes, QStringLiteral("zu-gross.pdf"), std::nullopt);
    ASSERT_FALSE(stored.ok());
    const QString message = stored.error().description();
    // The message takes whole mebibytes, not bytes: 20971520 / 1048576 = 20.
    EXPECT_EQ(message, LocalizedStrings::format(QStringLiteral("expense.error.fileTooLarge %lld"), { 20 }));
    // The comparison above uses the same text lookup on both sides. These two checks fix the
    // wording the user sees, including the unit.
    EXPECT_TRUE(message.contains(QStringLiteral("20 MiB"))) << qPrintable(message);
    EXPECT_TRUE(message.startsWith(QStringLiteral("Die Datei ist zu groß"))) << qPrintable(message);
    // The size check can be asked without any object. It answers with an error from the first byte
    // over the limit and with nothing at the limit itself.
    EXPECT_EQ(
        ExpenseDocument::sizeRefusal(ExpenseDocument::maximumByteSize + 1), ExpenseRuleError::fileTooLarge(20971520));
    EXPECT_FALSE(ExpenseDocument::sizeRefusal(ExpenseDocument::maximumByteSize).has_value());
    EXPECT_TRUE(expense->documents().isEmpty());
    EXPECT_FALSE(view().hasChanges());
    EXPECT_EQ(storedCount(ExpenseDocument::fetchRequest()), 0);
}

TEST_F(ExpenseOriginalsTest, OversizedBytesSetDirectlyAreRefusedAtSaveInAnyContext)
{
    auto* expense = view().insert<Expense>();
    auto* document = view().insert<ExpenseDocument>();
    // Setting the bytes directly goes around storeOriginal and its size check, so the refusal must
    // come from the save.
    document->setFileData(QByteArray(ExpenseDocument::maximumByteSize + 1, 'y'));
    document->setExpense(expense);
    const Status saved = view().saveIfChanged();
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().description(), ExpenseRuleError::fileTooLarge(20971520).description());
    EXPECT_EQ(storedCount(ExpenseDocument::fetchRequest()), 0);
    // The expense in the same save breaks no rule, but it is not stored either: a save succeeds or
    // fails as a whole.
    EXPECT_EQ(storedCount(Expense::fetchRequest()), 0);

    // Replacing the bytes of a stored original by too many is refused as well.
    view().rollback();
    // This depends on the rollback just before it. With the oversized document still pending, the
    // helper's save would be refused again for the old reason.
    Expense* kept = savedExpenseWithOriginal(false);
    const Status replaced = inBackground(kept->id(), [](ObjectContext&, Expense& e) {
        e.documents().first()->setFileData(QByteArray(ExpenseDocument::maximumByteSize + 1, 'z'));
    });
    ASSERT_FALSE(replaced.ok());
    EXPECT_EQ(replaced.error().description(), ExpenseRuleError::fileTooLarge(20971520).description());
}

// A restore writes rows without objects: the row of values is refused as the object's save refuses
// it, by the file in its own slot, whatever the other slots hold.
TEST_F(ExpenseOriginalsTest, ARowOfValuesIsRefusedAsItsObjectWouldBe)
{
    const EntityDescription& entity = ExpenseDocument::entityDescription();
    // The slot is looked up by the property's name, so the test does not rely on the order in
    // which the entity lays out its values.
    const size_t fileData = size_t(entity.property(u"fileData")->slot);
    const QByteArray oversized(ExpenseDocument::maximumByteSize + 1, 'x');
    const struct
    {
        const char* what;
        QVariant file;
        bool refused;
    } cases[] = {
        { "no file", QVariant(), false },
        { "exactly the limit", QByteArray(ExpenseDocument::maximumByteSize, 'x'), false },
        { "a byte over it", oversized, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // All slots start with the oversized bytes and only the file's slot is then replaced. A
        // check that looked at a wrong slot would refuse the first two cases, which must pass.
        std::vector<QVariant> row(size_t(entity.slotCount()), QVariant(oversized));
        row[fileData] = c.file;
        const std::optional<Error> refusal = ExpenseDocument::insertRefusal(row);
        ASSERT_EQ(refusal.has_value(), c.refused);
        if (refusal) {
            EXPECT_EQ(refusal->description(), ExpenseRuleError::fileTooLarge(20971520).description());
        }
    }
}

// ---- Snapshot and owning expense -------------------------------------------------------------------------

TEST_F(ExpenseOriginalsTest, ChangeSnapshotHoldsOnlyThePresentKeysInOrder)
{
    auto* document = view().insert<ExpenseDocument>();
    // Of the values in the snapshot only the size is set at insertion. The missing name and digest
    // leave out their keys instead of appearing as null, and the number is written as a string.
    EXPECT_EQ(document->changeSnapshot(), QStringLiteral(R"({"byteSize":"0"})"));
    document->setFileName(QStringLiteral("2026/03 Rechnung „Büro“.pdf"));
    document->setSha256(QStringLiteral("ab12"));
    document->setByteSize(1234567);
    // The keys come in alphabetical order although the setters ran in another one. The slash, the
    // umlaut and the typographic quotation marks stay as they are, without escapes.
    EXPECT_EQ(document->changeSnapshot(),
        QStringLiteral(R"({"byteSize":"1234567","fileName":"2026/03 Rechnung „Büro“.pdf","sha256":"ab12"})"));
}

TEST_F(ExpenseOriginalsTest, OwningExpenseIsTheSavedOneWhileDetachedOrDeleted)
{
    auto* expense = view().insert<Expense>();
    auto* document = view().insert<ExpenseDocument>();
    EXPECT_EQ(document->owningExpense(), nullptr);
    document->setExpense(expense);
    // Inserted together and not saved: the current expense.
    EXPECT_EQ(document->owningExpense(), expense);
    ASSERT_SAVED(view());

    // From here the two getters differ: expense() gives the current value, which is now none,
    // while owningExpense() still gives the saved one until the detachment is saved.
    document->setExpense(nullptr);
    EXPECT_EQ(document->expense(), nullptr);
    EXPECT_EQ(document->owningExpense(), expense);
    view().rollback();
    EXPECT_EQ(document->expense(), expense);

    // The deletion is only marked, not saved, so the rollback that follows brings the document
    // back for the last step.
    view().deleteObject(document);
    EXPECT_EQ(document->owningExpense(), expense);
    view().rollback();

    // Moved to another expense and not yet saved: still the saved one.
    auto* other = view().insert<Expense>();
    document->setExpense(other);
    EXPECT_EQ(document->owningExpense(), expense);
}

// ---- The lock ------------------------------------------------------------------------------------------

TEST_F(ExpenseOriginalsTest, OriginalOfAnUnlockedExpenseCanBeRemoved)
{
    Expense* expense = savedExpenseWithOriginal(false);
    view().deleteObject(expense->originalDocument());
    ASSERT_SAVED(view());
    EXPECT_EQ(storedCount(ExpenseDocument::fetchRequest()), 0);
    // Removing an original leaves its expense in place. The deletion passes only in the other
    // direction, from the expense to its documents.
    EXPECT_EQ(storedCount(Expense::fetchRequest()), 1);
}

TEST_F(ExpenseOriginalsTest, OriginalOfALockedExpenseStaysInTheViewContext)
{
    Expense* expense = savedExpenseWithOriginal(true);
    view().deleteObject(expense->originalDocument());
    // Marking the object for deletion reports nothing. The lock is enforced when the context is
    // saved.
    const Status saved = view().saveIfChanged();
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().description(), text("expense.error.originalCannotBeRemoved"));
    EXPECT_EQ(saved.error().domain(), QString::fromLatin1(ExpenseRuleError::domain));
    // The refused deletion stays pending in the view. Only the rollback makes the original
    // reachable from the expense again.
    view().rollback();
    EXPECT_EQ(storedCount(ExpenseDocument::fetchRequest()), 1);
    ASSERT_NE(expense->originalDocument(), nullptr);
}

TEST_F(ExpenseOriginalsTest, OriginalOfALockedExpenseStaysInABackgroundContext)
{
    Expense* expense = savedExpenseWithOriginal(true);
    // The lambda fetches the original from the expense it was handed, so the object deleted
    // belongs to the background context.
    const Status removed = inBackground(
        expense->id(), [](ObjectContext& context, Expense& e) { context.deleteObject(e.originalDocument()); });
    ASSERT_FALSE(removed.ok());
    EXPECT_EQ(removed.error().description(), text("expense.error.originalCannotBeRemoved"));
    EXPECT_EQ(storedCount(ExpenseDocument::fetchRequest()), 1);
}

TEST_F(ExpenseOriginalsTest, OriginalCannotBeTakenAwayFromALockedExpense)
{
    Expense* expense = savedExpenseWithOriginal(true);
    // Detaching deletes nothing, but it would leave the locked expense without its original just
    // the same, and so it gets the same refusal as a deletion.
    const Status detached
        = inBackground(expense->id(), [](ObjectContext&, Expense& e) { e.originalDocument()->setExpense(nullptr); });
    ASSERT_FALSE(detached.ok());
    EXPECT_EQ(detached.error().description(), text("expense.error.originalCannotBeRemoved"));

    // Giving the original to a new expense counts as taking it away too. The attempt before was
    // never saved, so the original is still attached when this one starts.
    const Status moved = inBackground(expense->id(),
        [](ObjectContext& context, Expense& e) { e.originalDocument()->setExpense(context.insert<Expense>()); });
    ASSERT_FALSE(moved.ok());

    // The same removal from the other end of the relationship, and this time in the view context.
    expense->removeFromDocuments(expense->originalDocument());
    EXPECT_FALSE(view().saveIfChanged().ok());
    view().rollback();
    EXPECT_EQ(expense->documents().size(), 1);
}

TEST_F(ExpenseOriginalsTest, LockedExpenseCannotBeDeletedInTheViewContext)
{
    Expense* expense = savedExpenseWithOriginal(true);
    view().deleteObject(expense);
    const Status saved = view().saveIfChanged();
    ASSERT_FALSE(saved.ok());
    // The original goes with its expense, so only the expense's own rule speaks, and the user reads it.
    EXPECT_EQ(saved.error().description(), text("expense.error.lockedCannotBeDeleted"));
    // With several broken rules a save could report a list of details. An empty list shows that
    // the error is the single one whose text the user is given.
    EXPECT_TRUE(saved.error().detailedErrors().isEmpty());
    EXPECT_EQ(SaveFailure::fromError(saved.error()).errorDescription(), text("expense.error.lockedCannotBeDeleted"));
    view().rollback();
    EXPECT_EQ(storedCount(Expense::fetchRequest()), 1);
    EXPECT_EQ(storedCount(ExpenseDocument::fetchRequest()), 1);
}

TEST_F(ExpenseOriginalsTest, LockedExpenseCannotBeDeletedInABackgroundContext)
{
    Expense* expense = savedExpenseWithOriginal(true);
    const Status deleted
        = inBackground(expense->id(), [](ObjectContext& context, Expense& e) { context.deleteObject(&e); });
    ASSERT_FALSE(deleted.ok());
    EXPECT_EQ(storedCount(Expense::fetchRequest()), 1);
    EXPECT_EQ(storedCount(ExpenseDocument::fetchRequest()), 1);

    // This expense has no document, so no rule about originals can be the cause. The refusal must
    // come from the lock on the expense itself.
    auto* withoutOriginal = view().insert<Expense>();
    withoutOriginal->lock(Date::now());
    ASSERT_SAVED(view());
    const Status plain
        = inBackground(withoutOriginal->id(), [](ObjectContext& context, Expense& e) { context.deleteObject(&e); });
    ASSERT_FALSE(plain.ok());
    EXPECT_EQ(plain.error().description(), text("expense.error.lockedCannotBeDeleted"));
    // Two expenses remain: the one with an original and the one without.
    EXPECT_EQ(storedCount(Expense::fetchRequest()), 2);
}

TEST_F(ExpenseOriginalsTest, UnlockedExpenseGoesWithItsOriginalsInABackgroundContext)
{
    Expense* expense = savedExpenseWithOriginal(false);
    const Status deleted
        = inBackground(expense->id(), [](ObjectContext& context, Expense& e) { context.deleteObject(&e); });
    // The streamed text is evaluated only when the assertion fails, so error() is not asked of a
    // successful status.
    ASSERT_TRUE(deleted.ok()) << qPrintable(deleted.error().fullDescription());
    EXPECT_EQ(storedCount(Expense::fetchRequest()), 0);
    // The originals go together with the expense, without being deleted one by one.
    EXPECT_EQ(storedCount(ExpenseDocument::fetchRequest()), 0);
}

TEST_F(ExpenseOriginalsTest, ExpenseLockedAndDeletedInOneSaveIsRefused)
{
    auto* expense = view().insert<Expense>();
    ASSERT_SAVED(view());
    // The lock exists only in memory when the deletion is marked; the stored row is still
    // unlocked. The rule must therefore respect the pending lock as well as a stored one.
    expense->lock(Date::now());
    view().deleteObject(expense);
    EXPECT_FALSE(view().saveIfChanged().ok());
}

TEST_F(ExpenseOriginalsTest, LockIsFinalInEveryContext)
{
    Expense* expense = savedExpenseWithOriginal(true);
    const Status unlocked
        = inBackground(expense->id(), [](ObjectContext&, Expense& e) { e.setLockedAt(std::nullopt); });
    ASSERT_FALSE(unlocked.ok());
    EXPECT_EQ(unlocked.error().description(), text("expense.error.lockIsFinal"));
    // A different date is refused like a removal. The lock can be read here because the attempt
    // before was not saved and this context starts from the stored value.
    const Status moved
        = inBackground(expense->id(), [](ObjectContext&, Expense& e) { e.setLockedAt(e.lockedAt()->addingDays(1)); });
    EXPECT_FALSE(moved.ok());

    expense->setLockedAt(std::nullopt);
    EXPECT_FALSE(view().saveIfChanged().ok());
    view().rollback();
    EXPECT_TRUE(expense->isLocked());
}

TEST_F(ExpenseOriginalsTest, LockedExpenseStaysEditableOtherwise)
{
    Expense* expense = savedExpenseWithOriginal(true);
    // The lock protects the expense from deletion and its original from removal. Notes and payment
    // details remain open to change, since an expense is often paid after it was locked.
    expense->setNotes(QStringLiteral("an den Steuerberater"));
    expense->markPaid(Date::now(), QStringLiteral("bankTransfer"));
    ASSERT_SAVED(view());

    // A locked expense without an original may still receive one.
    auto* bare = view().insert<Expense>();
    bare->lock(Date::now());
    ASSERT_SAVED(view());
    ASSERT_TRUE(
        ExpenseDocument::storeOriginal(*bare, QByteArray("scan"), QStringLiteral("scan.jpg"), std::nullopt).ok());
    ASSERT_SAVED(view());
    // The two documents are the original made by the helper and the scan added after the lock.
    EXPECT_EQ(storedCount(ExpenseDocument::fetchRequest()), 2);
}
