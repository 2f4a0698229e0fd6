// The one save path: classified failures, calendar days, snapshots and rollbacks.
#include "StoreTestSupport.h"
#include "TestSupport.h"

#include "store/CalendarDays.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/SaveFailure.h"
#include "store/SqliteConnection.h"

#include <QDateTime>
#include <QFile>

namespace {

// Builds a Date from a wall-clock time in the machine's own time zone, because the calendar-day
// tests below are about local days. The minute defaults to 0, so local(2026, 4, 5, 12) is noon on
// 5 April 2026.
Date local(int year, int month, int day, int hour, int minute = 0)
{
    return Date::fromDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::LocalTime));
}

// Wraps inner in the given number of store errors, each holding the one before as its underlying
// error, and returns the outermost. nested(e, 2) gives "level 1" over "level 0" over e, so e lies
// exactly two steps below the top. With 0 levels the error comes back unwrapped.
Error nested(Error inner, int levels)
{
    for (int i = 0; i < levels; ++i) {
        Error outer = Error::store(StoreErrorCode::StoreSave, QStringLiteral("level %1").arg(i));
        outer.setUnderlying(inner);
        inner = outer;
    }
    return inner;
}

} // namespace

TEST(SaveFailureTest, ClassifiesErrors)
{
    using Cause = SaveFailure::Cause;
    // A store error that merely carries a SQLite code, as opposed to an error made by
    // Error::sqlite. The attached code has to decide the cause, not the general StoreSave code.
    Error withSqliteCode = Error::store(StoreErrorCode::StoreSave, QStringLiteral("x"));
    withSqliteCode.setSqliteCode(13);
    // The telling error stands second in the list, behind an unrelated one, so a classification
    // that stops at the first detailed error fails here.
    Error detailed = Error::store(StoreErrorCode::ValidationMultipleErrors, QStringLiteral("several"));
    detailed.setDetailedErrors({Error(QStringLiteral("Other"), 1), Error(QString::fromLatin1(ErrorDomain::POSIX), 28)});
    const Error rule = Error::rule(QStringLiteral("Eine festgeschriebene Ausgabe kann nicht gelöscht werden."));

    struct Case
    {
        Error error;
        SaveFailure expected;
    };
    // The rows cover the ways a cause can be carried: the error's own domain and code, an attached
    // SQLite code, a detailed error and an underlying error. What matches no cause becomes Other,
    // with the domain and code of the topmost error as text; the five-level chain therefore names
    // the outer store error, not the POSIX one. The last two rows check that fromError gets back
    // what toError packed, text included.
    const QList<Case> cases = {
        {Error::sqlite(13, QString()), SaveFailure(Cause::DiskFull)},
        {withSqliteCode, SaveFailure(Cause::DiskFull)},
        {Error::store(StoreErrorCode::FileWriteOutOfSpace, QString()), SaveFailure(Cause::DiskFull)},
        {Error(QString::fromLatin1(ErrorDomain::POSIX), 28), SaveFailure(Cause::DiskFull)},
        {detailed, SaveFailure(Cause::DiskFull)},
        {nested(Error(QString::fromLatin1(ErrorDomain::POSIX), 28), 4), SaveFailure(Cause::DiskFull)},
        // Five levels below the top is not looked at.
        {nested(Error(QString::fromLatin1(ErrorDomain::POSIX), 28), 5), SaveFailure(Cause::Other, QStringLiteral("Tallwick.Store 134030"))},
        {nested(rule, 2), SaveFailure(Cause::Rule, rule.description())},
        // The write lock stayed taken by another writer, directly or below a failed save.
        {Error::sqlite(5, QString()), SaveFailure(Cause::StoreBusy)},
        {nested(Error::sqlite(6, QString()), 2), SaveFailure(Cause::StoreBusy)},
        {Error::sqlite(8, QString()), SaveFailure(Cause::Other, QStringLiteral("SQLite 8"))},
        {SaveFailure(Cause::StoreUnavailable).toError(), SaveFailure(Cause::StoreUnavailable)},
        {SaveFailure(Cause::Rule, QStringLiteral("r")).toError(), SaveFailure(Cause::Rule, QStringLiteral("r"))},
    };
    // EXPECT rather than ASSERT, so one wrong row does not hide the rows after it; the full
    // description tells which row failed.
    for (const Case &c : cases)
        EXPECT_EQ(SaveFailure::fromError(c.error), c.expected) << qPrintable(c.error.fullDescription());

    // The texts expected below are German, so the language is set here instead of being left to
    // the environment.
    LocalizedStrings::setInterfaceLanguage(QStringLiteral("de"));
    // A rule's text is already written for the user and is shown as it stands, without a sentence
    // around it.
    EXPECT_EQ(SaveFailure(Cause::Rule, QStringLiteral("Regel.")).errorDescription(), QStringLiteral("Regel."));
    // The user reads the code; the domain, an internal name, stays in the log.
    EXPECT_EQ(SaveFailure(Cause::Other, QStringLiteral("SQLite 5")).errorDescription(),
              QStringLiteral("Beim Speichern ist ein unerwarteter Fehler aufgetreten (Fehlercode 5)."));
    // The domain is dropped even when it contains a dot: "Tallwick.Store 134030" leaves only
    // 134030.
    EXPECT_EQ(SaveFailure(Cause::Other, QStringLiteral("Tallwick.Store 134030")).errorDescription(),
              QStringLiteral("Beim Speichern ist ein unerwarteter Fehler aufgetreten (Fehlercode 134030)."));
    // The message is made of two sentences: the cause, and what became of the change.
    // AfterSaveFailure picks the second one.
    EXPECT_EQ(saveFailureMessage(SaveFailure(Cause::DiskFull).toError(), AfterSaveFailure::Reverted),
              QStringLiteral("Auf dem Datenträger ist nicht mehr genug Platz frei. Die Änderung wurde zurückgenommen."));
    // The language is set through a static call, so German would otherwise carry over into tests
    // that run later in this process.
    LocalizedStrings::setInterfaceLanguage(QString());
}

// A controller whose store failed to load still hands out a context that can be worked with. The
// missing store turns into an error only once a save has something to write.
TEST(SaveWithoutStoreTest, FailsOnlyWhenThereIsSomethingToSave)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("not-a-store"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("this is a letter, not a database");
    file.close();
    UserDefaults defaults(dir.filePath(QStringLiteral("d.ini")));
    // Takes the defaults by pointer. They are declared before the controller and so are destroyed
    // after it.
    PersistenceController controller(false, path, &defaults);
    ASSERT_TRUE(controller.loadState()->error().has_value());
    ObjectContext &context = controller.viewContext();
    // Has to come before the insert, while nothing is pending; with the new client in the context
    // the same call fails.
    EXPECT_TRUE(context.saveIfChanged().ok());
    context.insert<Client>();
    Status saved = context.saveIfChanged();
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(SaveFailure::fromError(saved.error()), SaveFailure(SaveFailure::Cause::StoreUnavailable));
}

// Saving moves date-only attributes to local noon of their day. Points in time such as createdAt
// keep their exact value.
TEST_F(StoreTest, DateOnlyAttributesAreStoredAtNoonOfTheirDay)
{
    auto *invoice = view().insert<Invoice>();
    // 23:30 and, for the due date, 0:00 are close to the two ends of 5 April. Both must land on
    // 12:00 of that same day; a conversion through another time zone could slip into a
    // neighbouring day.
    invoice->setInvoiceDate(local(2026, 4, 5, 23, 30));
    invoice->setDueDate(local(2026, 4, 5, 0, 0));
    // Read before the save, so the comparison afterwards shows that the save did not move it.
    const Date created = invoice->createdAt();
    auto *payment = view().insert<InvoicePayment>();
    payment->setDate(local(2026, 4, 5, 23, 59));
    auto *client = view().insert<Client>();
    const Date clientCreated = client->createdAt();
    ASSERT_SAVED(view());
    EXPECT_EQ(invoice->invoiceDate(), local(2026, 4, 5, 12));
    EXPECT_EQ(invoice->dueDate(), local(2026, 4, 5, 12));
    EXPECT_EQ(payment->date(), local(2026, 4, 5, 12));
    EXPECT_EQ(invoice->createdAt(), created);
    EXPECT_EQ(client->createdAt(), clientCreated);
    // An absent date stays absent; the save does not fill in a day.
    EXPECT_FALSE(invoice->deliveryDate().has_value());

    // Another time on the stored day keeps the stored instant; another day moves to its noon.
    invoice->setInvoiceDate(local(2026, 4, 5, 18, 30));
    invoice->setDueDate(local(2026, 4, 6, 9, 0));
    ASSERT_SAVED(view());
    EXPECT_EQ(invoice->invoiceDate(), local(2026, 4, 5, 12));
    EXPECT_EQ(invoice->dueDate(), local(2026, 4, 6, 12));
}

// Covers stored values that are not at noon. They get into the store with the pass switched off,
// and must then outlast ordinary saves as long as their day stays the same.
TEST_F(StoreTest, StoredDatesAtOtherTimesSurviveAResave)
{
    // Set before the save that reads it. Without the flag, the midnight value below would be
    // stored as 12:00.
    view().userInfo().insert(QString::fromLatin1(CalendarDays::preservesStoredValues), true);
    auto *invoice = view().insert<Invoice>();
    invoice->setDueDate(local(2026, 4, 5, 0, 0));
    ASSERT_SAVED(view());
    EXPECT_EQ(invoice->dueDate(), local(2026, 4, 5, 0, 0));
    // Any other value than true does not switch the pass off.
    view().userInfo().insert(QString::fromLatin1(CalendarDays::preservesStoredValues), QStringLiteral("true"));
    // 18:30 is on the stored day, so the save goes back to the stored instant, which is 0:00 here
    // and not noon. The changed note gives the save something to write even though the date ends
    // up as it was.
    invoice->setDueDate(local(2026, 4, 5, 18, 30));
    invoice->setHeaderNote(QStringLiteral("x"));
    ASSERT_SAVED(view());
    EXPECT_EQ(invoice->dueDate(), local(2026, 4, 5, 0, 0));
    // This time the date is not touched at all: saving another attribute must not move it to noon
    // either.
    invoice->setHeaderNote(QStringLiteral("y"));
    ASSERT_SAVED(view());
    EXPECT_EQ(invoice->dueDate(), local(2026, 4, 5, 0, 0));
}

// A delete that a rule refuses has to surface as a Rule failure with its text, leave the rows
// alone and be undone completely by the rollback.
TEST_F(StoreTest, RuleErrorOfDeleteValidationLeavesStoreUnchanged)
{
    auto *expense = view().insert<Expense>();
    // The lock is what makes the deletion fail. It is saved first, together with a document, so
    // that the rollback also has a relationship to restore.
    expense->setLockedAt(Date::now());
    auto *document = view().insert<ExpenseDocument>();
    document->setExpense(expense);
    ASSERT_SAVED(view());

    // Must be taken before the deletion, because rollBack returns to the state captured here.
    const ChangeSnapshot snapshot = view().changeSnapshot();
    view().deleteObject(expense);
    Status saved = view().saveIfChanged();
    ASSERT_FALSE(saved.ok());
    const SaveFailure failure = SaveFailure::fromError(saved.error());
    EXPECT_EQ(failure.cause(), SaveFailure::Cause::Rule);
    EXPECT_EQ(failure.text(), LocalizedStrings::text(QStringLiteral("expense.error.lockedCannotBeDeleted")));
    // Everything was saved when the snapshot was taken, so nothing may be left pending after the
    // rollback.
    view().rollBack(snapshot);
    EXPECT_FALSE(view().hasPendingChanges());
    EXPECT_FALSE(expense->isDeleted());
    EXPECT_EQ(expense->documents(), QList<ExpenseDocument *>{document});
    // storeOnly leaves out what is only in the context, so these counts show that neither the
    // expense nor its document lost its row.
    EXPECT_EQ(view().count(Expense::fetchRequest().storeOnly()).value(), 1);
    EXPECT_EQ(view().count(ExpenseDocument::fetchRequest().storeOnly()).value(), 1);

    // Also in a context of another thread.
    auto background = controller().container().newBackgroundContext();
    // The expense is fetched through the background context instead of reusing the view's pointer.
    // The ASSERT inside leaves only this lambda, not the test.
    background->performAndWait([&] {
        auto expenses = background->fetch<Expense>(Expense::fetchRequest());
        ASSERT_EQ(expenses.value().size(), 1);
        background->deleteObject(expenses.value().first());
        EXPECT_EQ(SaveFailure::fromError(background->saveIfChanged().error()).cause(), SaveFailure::Cause::Rule);
    });
}

// Simulates a full disk with a page limit on the database, so the test does not depend on the real
// free space.
TEST_F(StoreTest, FullDiskIsClassifiedAndTheStoreStaysUnchanged)
{
    closeController();
    {
        // Find the size the store has now and allow only a few pages more.
        PersistentStore::Options probe;
        openController(probe);
        view().insert<Client>()->setLastName(QStringLiteral("Vorher"));
        ASSERT_SAVED(view());
        closeController();
    }
    auto connection = SqliteConnection::open(storePath(), {});
    ASSERT_TRUE(connection.ok());
    // Read once the controller is closed, so this is the size the store has before the failing
    // save. With 40 pages, the limit below would be 42.
    const int pages = connection.value()->queryValue(QStringLiteral("PRAGMA page_count")).value().toInt();
    // Releases this connection before the controller opens the same file again.
    connection.value().reset();

    PersistentStore::Options limited;
    limited.maxPageCount = pages + 2;
    openController(limited);
    auto *client = view().insert<Client>();
    client->setLastName(QStringLiteral("Zu groß"));
    // Far more than two pages can hold: at 4096 bytes a page the text alone needs about 49, and
    // even at SQLite's largest page size of 65536 bytes it needs four.
    client->setEmailBodyTemplate(QString(200000, QLatin1Char('x')));
    Status saved = view().saveIfChanged();
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(SaveFailure::fromError(saved.error()).cause(), SaveFailure::Cause::DiskFull)
        << qPrintable(saved.error().fullDescription());
    // Only the client saved before the limit has a row; the failed save left no partial one.
    EXPECT_EQ(view().count(Client::fetchRequest().storeOnly()).value(), 1);
    // The context keeps the change: an editor can save again once there is room.
    EXPECT_TRUE(client->isInserted());
    // Opened again without the limit, the context starts from the file alone. The oversized client
    // was never written and is gone with the old context.
    closeController();
    openController();
    EXPECT_EQ(view().count(Client::fetchRequest()).value(), 1);
}

// While the turn that took the snapshot is still running, rollBack restores the captured values,
// including those that were never saved.
TEST_F(StoreTest, RollbackWithinTheTurnRestoresEarlierUnsavedValues)
{
    auto *invoice = view().insert<Invoice>();
    invoice->setHeaderNote(QStringLiteral("gespeichert"));
    ASSERT_SAVED(view());
    // Ends the turn of the first save, so the edit, the snapshot and the rollback below share one
    // new turn.
    TestSupport::deliverQueued();

    // An editor's unsaved change, then an action that changes the same object and fails.
    invoice->setHeaderNote(QStringLiteral("Eingabe des Editors"));
    // Taken after the editor's input, which makes that input the state to return to, although the
    // store still holds "gespeichert".
    const ChangeSnapshot snapshot = view().changeSnapshot();
    invoice->setHeaderNote(QStringLiteral("Aktion"));
    invoice->setTrashedAt(Date::now());
    // Inserted after the snapshot, so the rollback discards the object itself and also takes it
    // out of the invoice's line items.
    auto *inserted = view().insert<InvoiceLineItem>();
    inserted->setInvoice(invoice);
    view().rollBack(snapshot);
    EXPECT_EQ(invoice->headerNote(), QStringLiteral("Eingabe des Editors"));
    EXPECT_FALSE(invoice->trashedAt().has_value());
    EXPECT_FALSE(inserted->isValid());
    EXPECT_TRUE(invoice->lineItems().isEmpty());
    // The editor's text still differs from the stored one, so it has to stay pending for the next
    // save.
    EXPECT_TRUE(view().hasPendingChanges());
}

// Once the snapshot's turn has ended, its values are no longer written back. Objects that already
// had changes at the snapshot keep their present state; those first changed afterwards return to
// their stored state.
TEST_F(StoreTest, RollbackAfterTheTurnOnlyResetsObjectsFirstTouchedSince)
{
    auto *first = view().insert<Invoice>();
    auto *second = view().insert<Invoice>();
    ASSERT_SAVED(view());
    // Makes this invoice a changed object before the snapshot, while the second one is still
    // clean. That difference decides their fates below.
    first->setHeaderNote(QStringLiteral("Eingabe"));
    const ChangeSnapshot snapshot = view().changeSnapshot();
    TestSupport::deliverQueued(); // the turn that took the snapshot ends
    // The snapshot refers to its turn instead of copying it, so the end of the turn shows even
    // through this earlier, const snapshot.
    ASSERT_TRUE(snapshot.turn->hasEnded);
    first->setHeaderNote(QStringLiteral("später"));
    second->setHeaderNote(QStringLiteral("neu"));
    view().rollBack(snapshot);
    // Going back to "Eingabe" would throw away what was entered after the action's turn.
    EXPECT_EQ(first->headerNote(), QStringLiteral("später"));
    EXPECT_FALSE(second->headerNote().has_value());
}

// Restoring a to-many relationship has to skip members that were deleted in the meantime, or the
// list would hold dead objects.
TEST_F(StoreTest, SnapshotOfToManyIsRestoredWithoutMembersDeletedSince)
{
    auto *invoice = view().insert<Invoice>();
    auto *kept = view().insert<InvoiceLineItem>();
    auto *removed = view().insert<InvoiceLineItem>();
    invoice->addToLineItems(kept);
    invoice->addToLineItems(removed);
    const ChangeSnapshot snapshot = view().changeSnapshot();
    // Values of unsaved objects are captured per object and then by attribute name, a to-many as a
    // list of ManagedObject pointers. The size of 2 proves that the single member left at the end
    // is due to the deletion.
    ASSERT_EQ(snapshot.insertedValues.value(invoice).value(QStringLiteral("lineItems")).value<QList<ManagedObject *>>().size(), 2);
    view().deleteObject(removed);
    // Empties the relationship as well, so the remaining item can only come back from the
    // snapshot.
    invoice->setLineItems({});
    view().rollBack(snapshot);
    EXPECT_EQ(invoice->lineItems(), QList<InvoiceLineItem *>{kept});
    // The inverse side must be restored along with the list.
    EXPECT_EQ(kept->invoice(), invoice);
}

TEST_F(StoreTest, ChangeNotificationsListWhatChanged)
{
    QList<ObjectChanges> notices;
    QObject::connect(&view(), &ObjectContext::objectsDidChange, [&](const ObjectChanges &changes) { notices.append(changes); });
    auto *company = view().insert<AdditionalCompany>();
    auto *client = view().insert<Client>();
    // Both inserts are pending by now and go out together in one notice.
    view().processPendingChanges();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices.last().inserted.size(), 2);
    // An inserted AdditionalCompany counts as a CompanyProfile by default. With false, only
    // objects of exactly the given entity count, and none of those changed.
    EXPECT_TRUE(notices.last().touches(CompanyProfile::entityDescription()));
    EXPECT_FALSE(notices.last().touches(CompanyProfile::entityDescription(), false));
    ASSERT_SAVED(view());
    client->setCity(QStringLiteral("Ulm"));
    TestSupport::deliverQueued(); // sent when the turn ends, without an explicit call
    // From one to two: the save in between sent no notice of its own.
    ASSERT_EQ(notices.size(), 2);
    EXPECT_EQ(notices.last().updated, QList<ManagedObject *>{client});
    view().deleteObject(company);
    view().processPendingChanges();
    EXPECT_EQ(notices.last().deleted, QList<ManagedObject *>{company});
}

// The hook plays both a change recorder and a rule that takes a value back. What it writes must
// end up in the same transaction as the change that set it off.
TEST_F(StoreTest, WillSaveHookSeesChangesAndItsWritesJoinTheSave)
{
    auto *expense = view().insert<Expense>();
    expense->setNotes(QStringLiteral("alt"));
    ASSERT_SAVED(view());

    // Filled inside the hook, in the middle of the save, and checked once the save has returned.
    QVariantMap seenChanged;
    QVariantMap seenCommitted;
    // Registered after the first save, so it runs for the second one only and meets the expense as
    // updated, not as inserted.
    view().addWillSaveHook([&](ObjectContext &context) {
        for (ManagedObject *object : context.updatedObjects()) {
            auto *changed = ManagedObject::as<Expense>(object);
            // The cast gives null for objects of another type, which are skipped.
            if (!changed)
                continue;
            // changedValues holds the new values and committedValues the last saved ones: "neu"
            // against "alt" for the notes.
            seenChanged = changed->changedValues();
            seenCommitted = changed->committedValues({QStringLiteral("notes"), QStringLiteral("categoryKey")});
            // A recorder writes an entry, and a rule may take a change back.
            auto *entry = context.insert<ExpenseChange>();
            entry->setFieldKey(QStringLiteral("notes"));
            entry->setValueBefore(seenCommitted.value(QStringLiteral("notes")).toString());
            entry->setValueAfter(changed->notes().value_or(QString()));
            entry->setExpense(changed);
            // Writes the last saved value over "travel". The category had never been set, so it is
            // empty again and still absent after reopening.
            changed->setValue(u"categoryKey", changed->committedValues({QStringLiteral("categoryKey")}).value(QStringLiteral("categoryKey")));
        }
    });
    expense->setNotes(QStringLiteral("neu"));
    expense->setCategoryKey(QStringLiteral("travel"));
    std::optional<HistoryToken> before;
    {
        auto history = view().fetchHistory(std::nullopt);
        // Marks the newest transaction before the save, so that the later fetchHistory returns
        // only what the save added. The first save guarantees that last() finds an entry.
        before = history.value().last().token(controller().container().store().identifier());
    }
    ASSERT_SAVED(view());

    EXPECT_EQ(seenChanged.value(QStringLiteral("notes")).toString(), QStringLiteral("neu"));
    EXPECT_EQ(seenCommitted.value(QStringLiteral("notes")).toString(), QStringLiteral("alt"));
    auto history = view().fetchHistory(before);
    ASSERT_EQ(history.value().size(), 1); // one transaction holds the change and the recorded entry
    // Reopening makes the checks below read the file instead of the objects still in memory.
    closeController();
    openController();
    auto expenses = view().fetch<Expense>(Expense::fetchRequest());
    ASSERT_EQ(expenses.value().size(), 1);
    EXPECT_EQ(expenses.value().first()->notes(), QStringLiteral("neu"));
    EXPECT_FALSE(expenses.value().first()->categoryKey().has_value());
    ASSERT_EQ(expenses.value().first()->changeLog().size(), 1);
    EXPECT_EQ(expenses.value().first()->changeLog().first()->valueBefore(), QStringLiteral("alt"));
}

namespace {
// Kept at namespace scope because a Qt message handler is a plain function pointer and cannot
// capture a local list.
QStringList capturedLog;
void captureLog(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    capturedLog.append(QString::fromLatin1(context.category) + QStringLiteral(": ") + message);
}
} // namespace

// One report has two outcomes: a log line, there as soon as the call returns, and an alert, which
// may come later.
TEST(SaveFailureTest, ReportLogsTheLineAndShowsTheAlert)
{
    LocalizedStrings::setInterfaceLanguage(QStringLiteral("de"));
    QStringList alerts;
    setSaveFailureAlertPresenter([&](const QString &title, const QString &message) { alerts.append(title + QStringLiteral(" | ") + message); });
    capturedLog.clear();
    // Installed only around the report, so exactly one line is expected. The previous handler is
    // back before the first check, so a failing check cannot leave this one in place.
    const QtMessageHandler previous = qInstallMessageHandler(captureLog);
    reportSaveFailure(SaveFailure(SaveFailure::Cause::StoreUnavailable).toError(), QStringLiteral("Aktion"), AfterSaveFailure::InputKept);
    qInstallMessageHandler(previous);
    ASSERT_EQ(capturedLog.size(), 1);
    EXPECT_TRUE(capturedLog.first().startsWith(QStringLiteral("com.vorlix.Tallwick.Speichern: Aktion nicht gespeichert: ")))
        << qPrintable(capturedLog.first());
    // The alert is not assumed to be there when the report returns, hence the wait.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !alerts.isEmpty(); }));
    EXPECT_EQ(alerts.first(), QStringLiteral("Speichern fehlgeschlagen | Der Datenbestand ist nicht verfügbar. "
                                             "Ihre Eingaben bleiben erhalten, damit Sie es erneut versuchen können."));
    // The presenter refers to the local alerts list and must not outlive it.
    setSaveFailureAlertPresenter(nullptr);
    LocalizedStrings::setInterfaceLanguage(QString());
}

// Status and type checks must give the same answer whether the text sits in memory or in the
// stored row, and a change in memory must win over the row.
TEST_F(StoreTest, StoredTextsCompareAlikeInTheRowAndInMemory)
{
    auto *invoice = view().insert<Invoice>();
    invoice->setDocumentTypeRaw(QStringLiteral("creditNote"));
    auto *expense = view().insert<Expense>();
    expense->setPaymentStatusRaw(QStringLiteral("paid"));
    auto *other = view().insert<Expense>();
    // A prefix of "paid": a comparison that stops at the shorter length would take it for a match.
    other->setPaymentStatusRaw(QStringLiteral("pai"));
    auto *unknown = view().insert<Invoice>();
    // Matches no document type and contains a non-ASCII letter. The typed getter gives nothing,
    // while the raw text must come back unchanged.
    unknown->setDocumentTypeRaw(QStringLiteral("Gutschrift für Müller"));
    auto *absent = view().insert<Invoice>();
    absent->setDocumentTypeRaw(std::nullopt);
    // Run twice: before the save on the values in memory, and after the refresh on the stored
    // rows.
    auto check = [&] {
        EXPECT_EQ(invoice->storedDocumentType(), DocumentType(DocumentType::creditNote));
        EXPECT_TRUE(expense->hasPaidStatus());
        EXPECT_FALSE(other->hasPaidStatus());
        EXPECT_FALSE(unknown->storedDocumentType());
        EXPECT_FALSE(absent->storedDocumentType());
        EXPECT_EQ(unknown->documentTypeRaw(), QStringLiteral("Gutschrift für Müller"));
    };
    check();
    ASSERT_SAVED(view());
    // Read back from the stored rows.
    for (ManagedObject *object : { static_cast<ManagedObject *>(invoice), static_cast<ManagedObject *>(expense),
             static_cast<ManagedObject *>(other), static_cast<ManagedObject *>(unknown), static_cast<ManagedObject *>(absent) })
        view().refreshObject(object, false);
    check();
    // A change in memory over the stored row.
    expense->setPaymentStatusRaw(QStringLiteral("open"));
    // The row still says "paid" here, so an answer taken from it would be wrong.
    EXPECT_FALSE(expense->hasPaidStatus());
    invoice->setDocumentTypeRaw(QStringLiteral("deposit"));
    EXPECT_EQ(invoice->storedDocumentType(), DocumentType(DocumentType::deposit));
}
