// The change history that the view context writes for reviewed and locked expenses, and the lock rules
// that refuse a save in every context.
#include "LocalTimeZone.h"
#include "StoreTestSupport.h"

#include "model/ExpenseChangeJSON.h"
#include "model/ExpenseChangeRecorder.h"

#include "store/PersistentContainer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <functional>

namespace {

// A plain copy of the texts of one ExpenseChange, so that expected rows can be written as literals
// and compared field by field.
struct Row
{
    // Either the name of the changed property, such as "notes", or an event marked with "@", such
    // as "@locked" or "@documentAdded".
    QString key;
    // None means that there was no value, which is not the same as an empty text.
    std::optional<QString> before;
    std::optional<QString> after;
};

// 2024-03-05 13:30:00 UTC.
const Date someMoment = Date::fromUnixSeconds(1709645400);

// The tests start from a saved expense, edit it, save the view context and then read the history
// back. rowsOf looks at one expense through its relationship, storedRows at the whole store, so
// the second also shows rows that belong to another expense or were written twice.
class ExpenseHistoryTest : public StoreTest
{
protected:
    // A saved expense with 100 gross, reviewed and/or locked as asked.
    Expense* savedExpense(bool reviewed, bool locked = false)
    {
        // The review and the lock are set before the first save. A new expense starts without
        // history, so the tests begin with no rows even when it is reviewed or locked.
        auto* expense = view().insert<Expense>();
        expense->setGrossTotal(100);
        expense->setNetTotal(84.03);
        expense->setNotes(QStringLiteral("x"));
        // A first number is not recorded, so one is set here to make a later "R-2" count as a
        // change.
        expense->setInternalNumber(QStringLiteral("R-1"));
        if (reviewed)
            expense->setReviewedAt(someMoment);
        if (locked)
            expense->setLockedAt(someMoment);
        // EXPECT and not ASSERT, because a fatal GoogleTest assertion can only be used in a
        // function that returns void.
        EXPECT_TRUE(view().saveIfChanged().ok());
        return expense;
    }

    // The rows in the store, in the order the recorder inserted them within one save.
    QList<ExpenseChange*> storedRows()
    {
        FetchRequest request = ExpenseChange::fetchRequest();
        // Rows that are merely pending in the context must not count, or the test of the failed
        // save could not show that nothing was written.
        request.storeOnly();
        Result<QList<ExpenseChange*>> rows = view().fetch<ExpenseChange>(request);
        EXPECT_TRUE(rows.ok());
        return rows ? rows.value() : QList<ExpenseChange*>();
    }

    // Returns the saved rows of one expense, ordered by key and not by time. "@" sorts before the
    // letters, so "@locked" stands ahead of "notes" or "supplier"; the tests that use indexes
    // depend on this order. A multimap keeps two rows with the same key.
    QList<Row> rowsOf(Expense* expense)
    {
        // Sorted as pointers: GCC takes the moves of optional texts for reads of uninitialised ones.
        QMultiMap<QString, ExpenseChange*> byKey;
        for (ExpenseChange* change : expense->changeLog()) {
            // A row that is still waiting for its save is left out.
            if (!change->isInserted())
                byKey.insert(change->fieldKey().value_or(QString()), change);
        }
        QList<Row> rows;
        for (auto it = byKey.cbegin(); it != byKey.cend(); ++it)
            rows.append({ it.key(), it.value()->valueBefore(), it.value()->valueAfter() });
        return rows;
    }
};

void expectRows(const QList<Row>& actual, const QList<Row>& expected, const char* what)
{
    // Guards the indexes below. The assertion leaves only this function, so a caller that loops
    // over cases goes on with the next one.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (qsizetype i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].key, expected[i].key) << what;
        EXPECT_EQ(actual[i].before, expected[i].before) << what << " " << qPrintable(actual[i].key);
        EXPECT_EQ(actual[i].after, expected[i].after) << what << " " << qPrintable(actual[i].key);
    }
}

} // namespace

// Must stay in the global namespace, where QString lives: GoogleTest finds it by
// argument-dependent lookup, which does not search the unnamed namespace above. The quotes tell an
// empty text, shown as "", from a missing one, shown as none.
void PrintTo(const std::optional<QString>& text, std::ostream* os)
{
    *os << (text ? '"' + text->toStdString() + '"' : std::string("none"));
}

TEST_F(ExpenseHistoryTest, IsInstalledOnceOnTheViewContextOnly)
{
    EXPECT_TRUE(ExpenseChangeRecorder::isInstalled(view()));
    // The recorder is already there, as the line before shows; this call must leave it as it is.
    ExpenseChangeRecorder::install(view());
    Expense* expense = savedExpense(true);
    expense->setCategoryKey(QStringLiteral("travel"));
    ASSERT_SAVED(view());
    // A second installation would have written the change twice.
    EXPECT_EQ(storedRows().size(), 1);

    // Edits in a background context thus write no history, while the lock rules hold there too, as
    // the refusal test below shows.
    std::unique_ptr<ObjectContext> background = controller().container().newBackgroundContext();
    EXPECT_FALSE(ExpenseChangeRecorder::isInstalled(*background));
}

// One line of the table: a fresh expense is saved with the two flags, edit is applied to it, and a
// single further save must produce exactly these rows.
struct EditCase
{
    const char* what;
    bool reviewed;
    bool locked;
    std::function<void(Expense&)> edit;
    QList<Row> rows; // sorted by key
};

TEST_F(ExpenseHistoryTest, RecordsTheEditsOfOneSaveAsTheTableSays)
{
    // The calendar day of a moment, and its noon, are those of the local zone.
    LocalTimeZone zone("Europe/Berlin");
    // Some values worked out: 13:30 UTC is 14:30 in Berlin, so the due date is kept at 12:00 local
    // time on 5 March and recorded as 11:00 UTC. "  x \n" equals the stored "x" once the blanks
    // around it are gone, so there is no row. The bytes "{no" are not JSON and appear as their
    // Base64 text "e25v".
    const QList<EditCase> cases = {
        { "not reviewed yet: nothing", false, false, [](Expense& e) { e.setCategoryKey(QStringLiteral("travel")); },
            {} },
        { "the review itself: nothing", false, false, [](Expense& e) { e.setReviewedAt(someMoment); }, {} },
        { "category after the review", true, false, [](Expense& e) { e.setCategoryKey(QStringLiteral("travel")); },
            { { "categoryKey", std::nullopt, "travel" } } },
        { "gross as cents", true, false, [](Expense& e) { e.setGrossTotal(119); },
            { { "grossTotal", "100.00", "119.00" } } },
        { "negative zero reads as zero", true, false, [](Expense& e) { e.setGrossTotal(-0.0); },
            { { "grossTotal", "100.00", "0.00" } } },
        { "blanks around the same text", true, false, [](Expense& e) { e.setNotes(QStringLiteral("  x \n")); }, {} },
        { "number changed", true, false, [](Expense& e) { e.setInternalNumber(QStringLiteral("R-2")); },
            { { "internalNumber", "R-1", "R-2" } } },
        { "boolean", true, false, [](Expense& e) { e.setOwnSmallBusiness(true); },
            { { "ownSmallBusiness", "false", "true" } } },
        { "date in UTC with seconds", true, false, [](Expense& e) { e.setDueDate(someMoment); },
            // A calendar day is kept at local noon.
            { { "dueDate", std::nullopt, QDateTime(QDate(2024, 3, 5), QTime(12, 0)).toUTC().toString(Qt::ISODate) } } },
        { "emptied text", true, false, [](Expense& e) { e.setNotes(QString()); }, { { "notes", "x", std::nullopt } } },
        { "VAT lines re-encoded with sorted keys", true, false,
            [](Expense& e) { e.setVatLinesData(QByteArray(R"([{"vat":19,"rate":19,"net":100}])")); },
            { { "vatLinesData", std::nullopt, R"([{"net":100,"rate":19,"vat":19}])" } } },
        { "unreadable data in Base64", true, false, [](Expense& e) { e.setVatLinesData(QByteArray("{no")); },
            { { "vatLinesData", std::nullopt, "e25v" } } },
        { "into the trash", true, false, [](Expense& e) { e.setTrashedAt(someMoment); },
            { { "trashedAt", std::nullopt, "2024-03-05T13:30:00Z" } } },
        { "other fields of a locked expense", false, true,
            [](Expense& e) {
                // This expense was never reviewed: the lock alone is enough for its edits to be
                // recorded. Two edited fields give two rows.
                e.setNotes(QStringLiteral("y"));
                e.setPaymentStatusRaw(QStringLiteral("paid"));
            },
            { { "notes", "x", "y" }, { "paymentStatusRaw", "open", "paid" } } },
    };
    for (const EditCase& c : cases) {
        // A new expense for every case, so rows of earlier cases, which stay in the store, do not
        // reach rowsOf.
        Expense* expense = savedExpense(c.reviewed, c.locked);
        c.edit(*expense);
        ASSERT_SAVED(view());
        expectRows(rowsOf(expense), c.rows, c.what);
    }
}

TEST_F(ExpenseHistoryTest, FirstNumberIsNoChange)
{
    auto* expense = view().insert<Expense>();
    expense->setReviewedAt(someMoment);
    ASSERT_SAVED(view());
    // From no number to "R-1" writes nothing, although the expense is reviewed. Other fields
    // differ: a first category is recorded, with none as the value before.
    expense->setInternalNumber(QStringLiteral("R-1"));
    ASSERT_SAVED(view());
    EXPECT_TRUE(rowsOf(expense).isEmpty());
}

// In the save that locks an expense, a seller name that was empty before gets no row of its own;
// it appears only inside the "@locked" snapshot. A seller name that replaces another one is
// recorded as usual.
TEST_F(ExpenseHistoryTest, TheLockWritesItsSnapshotButNotTheSellerItFillsIn)
{
    Expense* expense = savedExpense(true);
    auto* supplier = view().insert<Supplier>();
    // The blanks around the name are there on purpose: the supplier row must hold the trimmed
    // text.
    supplier->setName(QStringLiteral("  Bäckerei A/B  "));
    ASSERT_SAVED(view());

    // A relationship is recorded by the name of the record it points to, here as the key
    // "supplier".
    expense->setSupplier(supplier);
    expense->setSellerName(QStringLiteral("Bäckerei A/B"));
    expense->setLockedAt(someMoment);
    ASSERT_SAVED(view());

    const QList<Row> rows = rowsOf(expense);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].key, QStringLiteral("@locked"));
    EXPECT_EQ(rows[1].key, QStringLiteral("supplier"));
    EXPECT_EQ(rows[1].after, QStringLiteral("Bäckerei A/B"));
    ASSERT_TRUE(rows[0].after.has_value());
    EXPECT_FALSE(rows[0].before.has_value());
    // Sorted keys, slashes as they are, no member without a value.
    EXPECT_TRUE(rows[0].after->contains(QStringLiteral("\"sellerName\":\"Bäckerei A/B\"")));
    // The snapshot shows the state after the save: lockedAt is already in it, amounts are texts
    // with two decimals, and the unset due date has no member at all.
    const QJsonObject snapshot = QJsonDocument::fromJson(rows[0].after->toUtf8()).object();
    EXPECT_EQ(snapshot.value(QStringLiteral("lockedAt")).toString(), QStringLiteral("2024-03-05T13:30:00Z"));
    EXPECT_EQ(snapshot.value(QStringLiteral("grossTotal")).toString(), QStringLiteral("100.00"));
    EXPECT_FALSE(snapshot.contains(QStringLiteral("dueDate")));
    EXPECT_EQ(snapshot.keys(), [&] {
        QStringList k = snapshot.keys();
        k.sort();
        return k;
    }());
    // Qt writes an object with its keys in order and, in the compact form, without blanks. Getting
    // the identical text back shows that the stored one has the same form.
    EXPECT_EQ(*rows[0].after, QString::fromUtf8(QJsonDocument(snapshot).toJson(QJsonDocument::Compact)));

    // A seller name that existed is a change, also in the locking save.
    Expense* other = savedExpense(true);
    // This save already writes a row, from none to "Alt". The locking save adds "@locked" and the
    // step from "Alt" to "Neu", which makes three.
    other->setSellerName(QStringLiteral("Alt"));
    ASSERT_SAVED(view());
    other->setSellerName(QStringLiteral("Neu"));
    other->setLockedAt(someMoment);
    ASSERT_SAVED(view());
    const QList<Row> otherRows = rowsOf(other);
    ASSERT_EQ(otherRows.size(), 3);
    EXPECT_EQ(otherRows[0].key, QStringLiteral("@locked"));
    // Two rows share the key "sellerName", and their order is not fixed by rowsOf, so the wanted
    // one is searched for.
    EXPECT_TRUE(std::any_of(otherRows.begin(), otherRows.end(), [](const Row& row) {
        return row.key == QLatin1String("sellerName") && row.before == QLatin1String("Alt")
            && row.after == QLatin1String("Neu");
    }));
}

TEST_F(ExpenseHistoryTest, AllRowsOfOneSaveShareTheirMoment)
{
    Expense* expense = savedExpense(true);
    expense->setNotes(QStringLiteral("y"));
    expense->setGrossTotal(5);
    expense->setCategoryKey(QStringLiteral("rent"));
    // The document is added to the same pending changes as the three edits, so its
    // "@documentAdded" row belongs to the same save and makes the fourth.
    ASSERT_TRUE(ExpenseDocument::storeOriginal(
        *expense, QByteArray("pdf"), QStringLiteral("a.pdf"), QStringLiteral("application/pdf"))
                    .ok());
    ASSERT_SAVED(view());
    const QList<ExpenseChange*> rows = storedRows();
    ASSERT_EQ(rows.size(), 4);
    // The moment is compared between rows and not with a clock: they must agree exactly, so it has
    // to be taken once for a save and not once for a row.
    for (ExpenseChange* row : rows)
        EXPECT_EQ(row->changedAt(), rows.first()->changedAt());
}

TEST_F(ExpenseHistoryTest, OriginalsAddedAndRemovedCarryNameSizeAndDigest)
{
    auto* fresh = view().insert<Expense>();
    // Here the original arrives together with its expense, in the save that inserts both; below,
    // it is added to an expense that is already stored, and only that is recorded.
    fresh->setReviewedAt(someMoment);
    ASSERT_TRUE(
        ExpenseDocument::storeOriginal(*fresh, QByteArray("abc"), QStringLiteral("neu.pdf"), std::nullopt).ok());
    ASSERT_SAVED(view());
    EXPECT_TRUE(storedRows().isEmpty()) << "a new expense starts without history";

    Expense* expense = savedExpense(true);
    ExpenseDocument* original
        = ExpenseDocument::storeOriginal(*expense, QByteArray("abc"), QStringLiteral("beleg.pdf"), std::nullopt)
              .value();
    ASSERT_SAVED(view());
    // The size is written as a JSON text, "3" for the three bytes of "abc", and the keys are in
    // order. The digest is the SHA-256 of the same bytes.
    const QString snapshot = QStringLiteral(
        R"({"byteSize":"3","fileName":"beleg.pdf","sha256":"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"})");
    expectRows(rowsOf(expense), { { "@documentAdded", std::nullopt, snapshot } }, "added");

    // The file name is the one property of a stored original that may change; it leaves no row but
    // shows up in the row of the removal.
    original->setFileName(QStringLiteral("umbenannt.pdf"));
    ASSERT_SAVED(view());
    EXPECT_EQ(rowsOf(expense).size(), 1) << "renaming is allowed and not recorded";

    view().deleteObject(original);
    ASSERT_SAVED(view());
    const QList<Row> rows = rowsOf(expense);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].key, QStringLiteral("@documentRemoved"));
    // The removal puts its snapshot into the value before, with the name the file had at the end,
    // "umbenannt.pdf". Size and digest are those of the addition.
    EXPECT_EQ(rows[1].before, QString(snapshot).replace(QStringLiteral("beleg.pdf"), QStringLiteral("umbenannt.pdf")));
    EXPECT_FALSE(rows[1].after.has_value());
}

TEST_F(ExpenseHistoryTest, AFailedSaveLeavesNoRowsAndTheNextOneWritesThemOnce)
{
    Expense* expense = savedExpense(true, true);
    expense->setNotes(QStringLiteral("y"));
    // Clearing the lock makes the save fail, and the allowed edit of the notes fails with it.
    // There is no rollback, so both edits stay in the context.
    expense->setLockedAt(std::nullopt);
    EXPECT_FALSE(view().saveIfChanged().ok());
    EXPECT_TRUE(storedRows().isEmpty());

    // The very same moment goes back in. The lock then equals the stored one, and the notes are
    // all that is left to save and record.
    expense->setLockedAt(someMoment);
    ASSERT_SAVED(view());
    expectRows(rowsOf(expense), { { "notes", "x", "y" } }, "after the repaired save");
    // Counted over the whole store, so a leftover row of the refused attempt would be noticed.
    EXPECT_EQ(storedRows().size(), 1);
}

// A forbidden edit of a locked expense or its original, with the error kind the save must return
// and the line it must print.
struct RefusalCase
{
    const char* what;
    std::function<void(Expense&, ExpenseDocument&)> edit;
    // Compared with the code of the save's error, which carries the number of the kind.
    ExpenseRuleError::Kind kind;
    // Looked for anywhere in the captured output, so other lines around it do no harm. For an
    // original it names the property that was touched.
    const char* line;
};

// In the view context and in a background context alike, each refused save writes nothing.
TEST_F(ExpenseHistoryTest, RefusesToUndoTheLockTrashOrAlterAStoredFileInEveryContext)
{
    // Moving the lock by one minute is refused just like removing it: any other value than the
    // stored one counts. Bytes, digest, size and type of the original are tried one at a time,
    // since each is protected by itself.
    const QList<RefusalCase> cases = {
        { "lock undone", [](Expense& e, ExpenseDocument&) { e.setLockedAt(std::nullopt); },
            ExpenseRuleError::Kind::lockCannotBeUndone, "[Ausgaben] Festschreibung ist endgültig, Änderung verworfen" },
        { "lock moved", [](Expense& e, ExpenseDocument&) { e.setLockedAt(someMoment.addingSeconds(60)); },
            ExpenseRuleError::Kind::lockCannotBeUndone, "[Ausgaben] Festschreibung ist endgültig, Änderung verworfen" },
        { "locked into the trash", [](Expense& e, ExpenseDocument&) { e.setTrashedAt(someMoment); },
            ExpenseRuleError::Kind::lockedExpenseCannotBeTrashed,
            "[Ausgaben] Festgeschriebene Ausgabe bleibt außerhalb des Papierkorbs" },
        { "bytes replaced", [](Expense&, ExpenseDocument& d) { d.setFileData(QByteArray("xyz")); },
            ExpenseRuleError::Kind::originalIsReadOnly,
            "[Ausgaben] Original ist schreibgeschützt, Änderung an fileData verworfen" },
        { "digest changed", [](Expense&, ExpenseDocument& d) { d.setSha256(QStringLiteral("00")); },
            ExpenseRuleError::Kind::originalIsReadOnly,
            "[Ausgaben] Original ist schreibgeschützt, Änderung an sha256 verworfen" },
        { "size changed", [](Expense&, ExpenseDocument& d) { d.setByteSize(9); },
            ExpenseRuleError::Kind::originalIsReadOnly,
            "[Ausgaben] Original ist schreibgeschützt, Änderung an byteSize verworfen" },
        { "type changed", [](Expense&, ExpenseDocument& d) { d.setContentType(QStringLiteral("image/png")); },
            ExpenseRuleError::Kind::originalIsReadOnly,
            "[Ausgaben] Original ist schreibgeschützt, Änderung an contentType verworfen" },
    };
    // The original is added after the lock, and that save succeeds: a locked expense may gain an
    // original, though it can no longer lose or alter it.
    Expense* expense = savedExpense(true, true);
    ASSERT_TRUE(ExpenseDocument::storeOriginal(
        *expense, QByteArray("abc"), QStringLiteral("a.pdf"), QStringLiteral("application/pdf"))
                    .ok());
    ASSERT_SAVED(view());
    // Taken after the setup, because adding the original has already written a row.
    const int rowsBefore = storedRows().size();
    const QUuid id = expense->id();

    for (const RefusalCase& c : cases) {
        for (bool background : { false, true }) {
            // Owns the background context for this round; the plain pointer beside it refers
            // either to this one or to the shared view context.
            std::unique_ptr<ObjectContext> other;
            ObjectContext* context = &view();
            if (background) {
                other = controller().container().newBackgroundContext();
                context = other.get();
            }
            context->performAndWait([&] {
                // Fetched anew by its id, because a managed object belongs to one context and must
                // not be edited through another.
                Expense* target = Expense::fetch(id, *context);
                ASSERT_NE(target, nullptr);
                ExpenseDocument* document = target->originalDocument();
                ASSERT_NE(document, nullptr);
                // Allowed by itself on a locked expense. It rides along to show that a refusal
                // stops the whole save and not just the forbidden field.
                target->setNotes(QStringLiteral("mitgespeichert"));
                c.edit(*target, *document);
                // The capture surrounds the save alone and ends before the first check, so that a
                // failed assertion cannot leave the output captured.
                testing::internal::CaptureStdout();
                const Status saved = context->saveIfChanged();
                const std::string out = testing::internal::GetCapturedStdout();
                ASSERT_FALSE(saved.ok()) << c.what;
                EXPECT_EQ(saved.error().code(), qint64(c.kind)) << c.what;
                EXPECT_FALSE(saved.error().description().isEmpty()) << c.what;
                EXPECT_NE(out.find(c.line), std::string::npos) << c.what << ": " << out;
                // Drops the refused edits. The view context is used again by the following cases,
                // and an edit left over would make them fail for the wrong reason.
                context->rollback();
            });
        }
    }
    // The checks below are about what was stored, so the view context must not answer from values
    // it still holds.
    view().refreshAllObjects();
    Expense* stored = Expense::fetch(id, view());
    EXPECT_EQ(stored->notes(), QStringLiteral("x"));
    EXPECT_EQ(stored->lockedAt(), someMoment);
    EXPECT_FALSE(stored->trashedAt().has_value());
    EXPECT_EQ(stored->originalDocument()->fileData(), QByteArray("abc"));
    // Covers the refused saves of all cases in both contexts at once.
    EXPECT_EQ(storedRows().size(), rowsBefore);
}

TEST_F(ExpenseHistoryTest, LeavingTheTrashAndRenamingStayAllowedOnALockedExpense)
{
    auto* expense = view().insert<Expense>();
    expense->setReviewedAt(someMoment);
    expense->setTrashedAt(someMoment);
    ExpenseDocument* original
        = ExpenseDocument::storeOriginal(*expense, QByteArray("abc"), QStringLiteral("a.pdf"), std::nullopt).value();
    ASSERT_SAVED(view());
    // One save takes the expense out of the trash and locks it. The rule against trashing a locked
    // expense does not stop this, since the trash is empty of it once the save is done.
    expense->setTrashedAt(std::nullopt);
    expense->setLockedAt(someMoment);
    original->setFileName(QStringLiteral("b.pdf"));
    ASSERT_SAVED(view());
    const QList<Row> rows = rowsOf(expense);
    // The lock and the end of the trash give a row each; the renamed file gives none.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].key, QStringLiteral("trashedAt"));
    EXPECT_EQ(rows[1].before, QStringLiteral("2024-03-05T13:30:00Z"));
    EXPECT_FALSE(rows[1].after.has_value());
}

TEST_F(ExpenseHistoryTest, DeletingALockedExpenseOrItsOriginalFailsWithTheTypedError)
{
    Expense* expense = savedExpense(true, true);
    ExpenseDocument* original
        = ExpenseDocument::storeOriginal(*expense, QByteArray("abc"), QStringLiteral("a.pdf"), std::nullopt).value();
    ASSERT_SAVED(view());
    view().deleteObject(original);
    Status saved = view().saveIfChanged();
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().code(), qint64(ExpenseRuleError::Kind::originalOfLockedExpenseCannotBeRemoved));
    // Brings the original back. Otherwise its deletion would still be pending in the next save,
    // which is meant to fail because of the expense.
    view().rollback();
    view().deleteObject(expense);
    saved = view().saveIfChanged();
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().code(), qint64(ExpenseRuleError::Kind::lockedExpenseCannotBeDeleted));
}

// ---- The stored JSON text, as jq writes it ----------------------------------------------------------

namespace {

// What `jq -S -c .` makes of the text; none when jq is missing or refuses it.
std::optional<QString> jqCanonical(const QString& text)
{
    const QString jq = QStandardPaths::findExecutable(QStringLiteral("jq"));
    if (jq.isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(jq, { QStringLiteral("-S"), QStringLiteral("-c"), QStringLiteral(".") });
    if (!process.waitForStarted())
        return std::nullopt;
    process.write(text.toUtf8());
    // jq reads its input to the end. Without closing the channel it would keep waiting, and the
    // wait below would run into its 30 seconds.
    process.closeWriteChannel();
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return std::nullopt;
    // Takes off the line break that jq puts behind its output.
    return QString::fromUtf8(process.readAllStandardOutput()).chopped(1);
}

} // namespace

TEST(ExpenseChangeJSONTest, WritesWhatJqWritesWithSortedKeysAndPlainSlashes)
{
    // Checked first, because jqCanonical answers none both when jq is missing and when it refuses
    // the text; the comparisons below would then fail without giving the cause.
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("jq")).isEmpty()) << "jq is needed for the comparison";
    // The last case is about the order of keys. U+FFFD comes before the emoji by code point, but
    // after it by UTF-16 units, where the emoji starts with a surrogate in the D800 range. QMap
    // uses the second order and jq the first, so writing the map as it is iterated would not
    // match.
    const QList<QMap<QString, QString>> cases = {
        {},
        { { QStringLiteral("fileName"), QStringLiteral("Belege/2024/März.pdf") }, { QStringLiteral("byteSize"), QStringLiteral("2048") } },
        { { QStringLiteral("z"), QStringLiteral("\"quoted\" \\ back") }, { QStringLiteral("Z"), QStringLiteral("tab\there\nline") },
            { QStringLiteral("a"), QStringLiteral("control \u0001 \u001f \u007f") }, { QStringLiteral("ä"), QStringLiteral("€ 😀 \u2028") } },
        { { QStringLiteral("\uFFFD"), QStringLiteral("late in the plane") }, { QStringLiteral("😀"), QStringLiteral("beyond it") },
            { QStringLiteral(""), QStringLiteral("empty key") } },
    };
    for (const QMap<QString, QString>& values : cases) {
        const std::optional<QString> text = ExpenseChangeJSON::text(values);
        ASSERT_TRUE(text);
        EXPECT_EQ(jqCanonical(*text), text) << text->toStdString();
        EXPECT_FALSE(text->contains(QStringLiteral("\\/")));
        // And it reads back as the same texts.
        const QJsonObject object = QJsonDocument::fromJson(text->toUtf8()).object();
        // An equal number of members shows that no key was lost or merged, the empty key included.
        EXPECT_EQ(object.size(), values.size());
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            EXPECT_EQ(object.value(it.key()).toString(), it.value());
    }
}

TEST_F(ExpenseHistoryTest, TheLockSnapshotIsTheCanonicalJSONOfTheValuesAfterTheSave)
{
    Expense* expense = savedExpense(true);
    expense->setNotes(QStringLiteral("Kasse 1/2 \"Nord\""));
    expense->setLockedAt(someMoment);
    ASSERT_SAVED(view());
    const QList<Row> rows = rowsOf(expense);
    // Searched by key, since the edited notes have a row of their own beside it.
    const auto locked = std::find_if(rows.cbegin(), rows.cend(), [](const Row& row) { return row.key == u"@locked"; });
    ASSERT_NE(locked, rows.cend());
    ASSERT_TRUE(locked->after);
    // Also fails when jq is missing: the left side is then none, while the right side was just
    // shown to hold a text.
    EXPECT_EQ(jqCanonical(*locked->after), locked->after);
    const QJsonObject snapshot = QJsonDocument::fromJson(locked->after->toUtf8()).object();
    // The text set in the locking save itself and not the earlier "x", with quotes and slash
    // unharmed after parsing.
    EXPECT_EQ(snapshot.value(u"notes").toString(), QStringLiteral("Kasse 1/2 \"Nord\""));
    EXPECT_EQ(snapshot.value(u"lockedAt").toString(), QStringLiteral("2024-03-05T13:30:00Z"));
    EXPECT_EQ(snapshot.value(u"grossTotal").toString(), QStringLiteral("100.00"));
    EXPECT_TRUE(locked->after->contains(QStringLiteral("1/2")));
}
