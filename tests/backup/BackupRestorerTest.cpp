// Restoring a backup into a store: a round trip into an empty store gives back every record as it
// was, a second restore adds nothing, and a damaged entry or a cancellation leaves the store as it was.
#include "StoreTestSupport.h"
#include "backup/BackupArchive.h"
#include "backup/BackupError.h"
#include "backup/BackupExporter.h"
#include "backup/BackupRestorer.h"
#include "backup/ZipArchiveReader.h"
#include "einvoice/archive/InvoiceArchive.h"
#include "model/Entities.h"
#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "model/DashboardShare.h"
#include "model/Invoice.h"
#include "model/InvoiceLineItem.h"
#include "model/InvoicePayment.h"
#include "backup/BackupCoding.h"
#include "store/CalendarDays.h"
#include "store/ObjectContext.h"
#include "store/PersistentContainer.h"
#include "store/SqliteConnection.h"

#include <sqlite3.h>

#include <QEventLoop>

#include <QCryptographicHash>
#include <algorithm>
#include <QDir>
#include <QFile>

namespace {

// Every row of every entity table of the store file, by its id, with its links as the ids they
// name; the large values by their owner's id; the last key each entity was given; the indexes.
// Independent of the keys the rows got, so that two stores that hold the same compare equal.
QMap<QString, QStringList> storeContents(const QString& path)
{
    QMap<QString, QStringList> contents;
    SqliteConnection::Options options;
    // The store is opened as it lies on disk: read only, and without leave to make a new file, so
    // that a wrong path should show as a failed open instead of an empty store.
    options.readOnly = true;
    options.create = false;
    auto connection = SqliteConnection::open(path, options);
    EXPECT_TRUE(connection.ok());
    // The empty map returned here would compare equal to another empty map, so the expectation
    // above is what makes the test fail.
    if (!connection.ok())
        return contents;
    // Runs one query and gives back each row as a single string, its values joined by a bar, so
    // that whole tables can be compared as lists of text.
    const auto rows = [&](const QString& sql) {
        QStringList result;
        auto statement = (*connection)->prepareUncached(sql);
        EXPECT_TRUE(statement.ok()) << qPrintable(sql);
        if (!statement.ok())
            return result;
        while ((*statement)->step() == SQLITE_ROW) {
            QStringList row;
            for (int column = 0; column < (*statement)->columnCount(); ++column) {
                // The kind in front keeps a text 1 apart from a number 1, and a null apart from an
                // empty text. Seventeen significant digits tell any two doubles apart, where fewer
                // could print neighbours alike. Bytes go through hex because they need not be
                // valid text.
                const QVariant value = (*statement)->columnAny(column);
                // Reals to the bit, each value with its kind.
                row.append(QString::fromLatin1(value.typeName() ? value.typeName() : "null") + QLatin1Char(':')
                    + (value.typeId() == QMetaType::Double ? QString::number(value.toDouble(), 'g', 17)
                                                           : value.typeId() == QMetaType::QByteArray ? QString::fromLatin1(value.toByteArray().toHex())
                                                                                                     : value.toString()));
            }
            result.append(row.join(QLatin1Char('|')));
        }
        // The queries have no ORDER BY, and the order SQLite returns may follow the keys. Sorting
        // the finished strings makes the comparison one of contents, whatever order the rows were
        // written in.
        result.sort();
        return result;
    };
    // Walks the entities of the model and not the tables of the file, so an entity added to the
    // model is compared without a change here.
    for (const EntityDescription* entity : TallwickModel::shared().entities()) {
        QStringList columns;
        for (const PropertyDescription* slot : entity->slots()) {
            // A slot without a column cannot be named in the SELECT. Values kept in the table of
            // large values are read separately below.
            if (!slot->hasColumn())
                continue;
            const QString column = PersistentStore::quoted(slot->name);
            // Follows the stored key to the id of the row it names. A link that is not set and a
            // key that names no row both come out as null, so a dangling key does not show here;
            // the test that uses this function counts orphan rows for that.
            if (slot->isToOne())
                columns.append(QStringLiteral("(SELECT d.\"id\" FROM %1 d WHERE d.Z_PK = t.%2)")
                                   .arg(PersistentStore::tableName(*slot->destination), column));
            else
                columns.append(QStringLiteral("t.") + column);
        }
        contents.insert(entity->name(), rows(QStringLiteral("SELECT %1 FROM %2 t").arg(columns.join(QLatin1Char(',')), PersistentStore::tableName(*entity))));
        // Large values lie in a table of their own, one row per owner and attribute. The join
        // swaps the owner's key for its id and leaves out values whose owner has no row.
        if (!entity->lazyAttributes().isEmpty())
            contents.insert(entity->name() + QStringLiteral(" large values"),
                rows(QStringLiteral("SELECT o.\"id\", e.attribute, e.value FROM %1 e JOIN %2 o ON o.Z_PK = e.owner")
                         .arg(PersistentStore::largeDataTableName(*entity), PersistentStore::tableName(*entity))));
    }
    // Here the key counters do count: two stores match only if each entity used up its keys to the
    // same number. A key handed out for a record that was then skipped would show as a difference.
    contents.insert(QStringLiteral("last keys"), rows(QStringLiteral("SELECT entity, maxKey FROM Z_PRIMARYKEY")));
    // The stored CREATE text is compared along with the name, so an index that was dropped and
    // made again in another form is noticed as well as one that is gone.
    contents.insert(QStringLiteral("indexes"), rows(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index'")));
    return contents;
}

// A plan written as objects are saved: every planned record an object with its archived values and
// the values the plan changed, linked to the restored or existing objects it names, in one save.
// What the restore's rows must come to.
void saveAsObjects(const BackupRestorePlan& plan, BackupArchive& archive, ObjectContext& context)
{
    // Works in two passes: first each planned record becomes an object, then the links are set. A
    // record may name one that stands later in the plan, and that object does not exist until the
    // first pass is over.
    const ObjectModel& model = TallwickModel::shared();
    // Keyed by entity name and archived id, such as Client/ followed by the id. The id is matched
    // as text, in the form the archive writes it.
    QHash<QString, ManagedObject*> restored;
    // The record pointers lead into the plan's own lists. They hold because the plan is const here
    // and outlives the function.
    QList<std::pair<ManagedObject*, const BackupRecord*>> linking;
    for (const BackupRestorePlan::EntityPlan& entityPlan : plan.entities) {
        const EntityDescription& entity = *model.entity(entityPlan.name);
        const BackupManifest::EntityInfo* info = plan.manifest.entityInfo(entityPlan.name);
        ASSERT_NE(info, nullptr);
        for (const BackupRecord& record : entityPlan.inserts) {
            // A record whose id the store already has is not inserted again. It gets no entry in
            // the map of restored objects either, so links to it are resolved by the fetch in the
            // second pass.
            FetchRequest existing(entity);
            existing.where(Predicate::equal(QStringLiteral("id"), QUuid::fromString(record.id)));
            if (context.count(existing).valueOr(-1) > 0)
                continue;
            // The id comes from the record itself, since links and the check above go by it. The
            // other values are added attribute by attribute.
            QVariantMap values { { QStringLiteral("id"), QUuid::fromString(record.id) } };
            // The manifest's list decides which attributes are set. An attribute of the model that
            // the manifest does not list stays out of the values handed to the insert.
            for (const QString& name : info->attributes) {
                const PropertyDescription* attribute = entity.property(name);
                ASSERT_NE(attribute, nullptr);
                // A copy, because a value that refers to a file is replaced by the file's bytes
                // before it is decoded.
                BackupValue value = record.attributes.value(name);
                // An attribute that the manifest lists but the record lacks is passed as an
                // explicit null, not left out, so the insert is told that it has no value.
                if (!record.attributes.contains(name)) {
                    values.insert(name, QVariant());
                    continue;
                }
                // For this kind the text is a reference to an entry of the archive, not the value.
                // The bytes have to be fetched first, or the reference itself would be decoded.
                if (value.kind == BackupValue::Kind::file)
                    value = BackupValue::ofBytes(archive.referencedFile(value.text).valueOr({}));
                // The attribute's type in the model decides what the archived value becomes. The
                // entity and attribute names go along with the value to the decoder.
                Result<QVariant> decoded = BackupCoding::decodeValue(value, attribute->type, entity.name(), name);
                ASSERT_TRUE(decoded.ok()) << qPrintable(name);
                values.insert(name, *decoded);
            }
            ManagedObject* object = context.insertObject(entity, values);
            restored.insert(entity.name() + QLatin1Char('/') + record.id, object);
            // Inserted objects alone are queued for linking, so the links of a record that was
            // already in the store are left as they are.
            linking.append({ object, &record });
        }
    }
    for (const auto& [object, record] : linking)
        for (auto it = record->relationships.cbegin(); it != record->relationships.cend(); ++it) {
            const PropertyDescription* relationship = object->entity().property(it.key());
            // Restored objects are looked up first and the store is asked only when none is found.
            // A link can therefore lead to a record that was there before the restore.
            ManagedObject* target = restored.value(relationship->destination->name() + QLatin1Char('/') + it.value());
            if (!target) {
                FetchRequest existing(*relationship->destination);
                existing.where(Predicate::equal(QStringLiteral("id"), QUuid::fromString(it.value())));
                const QList<ManagedObject*> found = context.fetch(existing).valueOr({});
                target = found.isEmpty() ? nullptr : found.first();
            }
            // A link whose target is neither in the plan nor in the store stays unset, and the
            // record is kept without it.
            if (target)
                object->setValue(*relationship, QVariant::fromValue(target));
        }
    // The flag must be in the context before the save, which is the one step after it that could
    // act on it.
    context.userInfo().insert(QString::fromLatin1(CalendarDays::preservesStoredValues), true);
    ASSERT_TRUE(context.save().ok());
}

// Holds two stores in one directory: the source, which the base class gives through view() and
// controller(), and a target of its own. A test fills the source, exports it, restores the file
// into the target and then compares: two exports, a digest of the store file, or the rows
// themselves.
class BackupRestorerTest : public StoreTest
{
protected:
    void SetUp() override
    {
        // The base class goes first because the paths below are built from its directory.
        StoreTest::SetUp();
        // The target gets a settings file of its own, apart from the source's. The controller
        // receives a bare pointer to it, so these defaults must outlive the controller.
        m_targetDefaults = std::make_unique<UserDefaults>(m_dir.filePath(QStringLiteral("target.ini")));
        m_target = std::make_unique<PersistenceController>(false, m_dir.filePath(QStringLiteral("Target.sqlite")),
            m_targetDefaults.get(), PersistentStore::Options {});
        // The target must have loaded before a test uses it; a fatal failure in SetUp keeps the
        // test body from running.
        ASSERT_FALSE(m_target->loadState()->error().has_value());
    }

    void TearDown() override
    {
        // The target is closed before the base class tears down, while the directory with its file
        // is still there.
        m_target.reset();
        StoreTest::TearDown();
    }

    // A small company: profile, client, an issued invoice with its archive, a line and a payment.
    void fill()
    {
        auto* profile = view().insert<CompanyProfile>();
        profile->setCustomerNumberPrefix(QStringLiteral("K"));
        auto* client = view().insert<Client>();
        client->setLastName(QStringLiteral("Müller"));
        client->setCustomerNumber(QStringLiteral("K001"));
        auto* invoice = view().insert<Invoice>();
        invoice->setInvoiceNumber(QStringLiteral("RE-2026-001"));
        // The time has milliseconds, so a round trip that cut dates to whole seconds would change
        // the exported invoice.
        invoice->setInvoiceDate(Date::fromDateTime(QDateTime(QDate(2026, 2, 3), QTime(9, 41, 17, 123))));
        invoice->setClient(client);
        InvoiceArchive archive;
        // The PDF ends up in the backup as an entry of its own under data/files/Invoice/. The
        // damage test depends on that, as it looks for such an entry to alter.
        archive.pdf = QByteArray(70000, 'p');
        InvoiceArchive::store(archive, *invoice);
        auto* line = view().insert<InvoiceLineItem>();
        line->setName(QStringLiteral("Beratung"));
        line->setInvoice(invoice);
        auto* payment = view().insert<InvoicePayment>();
        payment->setInvoice(invoice);
        // One save writes all five records, so links between them never point to something not yet
        // saved. A failed assertion here ends only this helper, not the test that called it.
        ASSERT_TRUE(view().save().ok());
    }

    // Every entity of the store: an additional company, master data of both companies, an issued
    // invoice with its archive, lines, payment and reminder, a quote with a line, a recurring
    // template, a locked expense with its original and change log, numbering and the device report.
    // Dates carry fractions of a second that a millisecond clock would lose.
    void fillAll()
    {
        // A double of this size lies between 2^29 and 2^30, so its steps are 2^-23, about
        // 0.00000012 seconds. The fraction therefore survives to roughly .1234567, where a clock
        // of milliseconds would leave .123.
        const Date instant(793'912'345.123456789);
        auto* profile = view().insert<CompanyProfile>();
        profile->setCompanyName(QStringLiteral("Berger Haustechnik"));
        profile->setCustomerNumberPrefix(QStringLiteral("K"));
        auto* branch = view().insert<AdditionalCompany>();
        branch->setCompanyName(QStringLiteral("Berger Solar"));
        auto* client = view().insert<Client>();
        client->setLastName(QStringLiteral("Müller"));
        client->setCustomerNumber(QStringLiteral("K001"));
        auto* branchClient = view().insert<Client>();
        branchClient->setCompanyName(QStringLiteral("Stadtwerke"));
        // The company is named by its id as a plain value, not by an object as setClient does
        // below. The id is read from the new branch before anything is saved.
        branchClient->setCompanyID(branch->id());
        auto* item = view().insert<CatalogItem>();
        item->setName(QStringLiteral("Wartung"));
        item->setUnitPrice(89.5);
        auto* supplier = view().insert<Supplier>();
        supplier->setName(QStringLiteral("Großhandel Nord"));
        auto* recurring = view().insert<RecurringInvoice>();
        recurring->setName(QStringLiteral("Wartungsvertrag"));
        recurring->setStartDate(instant);
        recurring->setClient(client);
        auto* invoice = view().insert<Invoice>();
        invoice->setInvoiceNumber(QStringLiteral("RE-2026-001"));
        invoice->setStatusRaw(QStringLiteral("sent"));
        invoice->setInvoiceDate(instant);
        invoice->setClient(client);
        // The invoice links to its template as well as its client, so it depends on two other
        // restored records.
        invoice->setRecurringInvoice(recurring);
        InvoiceArchive archive;
        archive.pdf = QByteArray(70000, 'p');
        InvoiceArchive::store(archive, *invoice);
        auto* line = view().insert<InvoiceLineItem>();
        line->setName(QStringLiteral("Beratung"));
        line->setQuantity(1.5);
        line->setInvoice(invoice);
        auto* payment = view().insert<InvoicePayment>();
        payment->setAmount(100);
        payment->setDate(instant);
        payment->setInvoice(invoice);
        auto* reminder = view().insert<Reminder>();
        reminder->setReminderNumber(QStringLiteral("MA-2026-001"));
        reminder->setReminderDate(instant);
        reminder->setInvoice(invoice);
        auto* quote = view().insert<Quote>();
        quote->setQuoteNumber(QStringLiteral("AN-2026-001"));
        // The quote belongs to the other client than the invoice does. A restore that attached
        // everything to one client would be caught.
        quote->setClient(branchClient);
        auto* quoteLine = view().insert<QuoteLineItem>();
        quoteLine->setName(QStringLiteral("Solaranlage"));
        quoteLine->setQuote(quote);
        auto* expense = view().insert<Expense>();
        expense->setSupplier(supplier);
        // The original is stored through the same call the program offers for it, while the
        // expense is still unlocked, and its result is checked like that of a save.
        ASSERT_TRUE(ExpenseDocument::storeOriginal(*expense, QByteArray(90000, 'e'), QStringLiteral("beleg.pdf"),
            QStringLiteral("application/pdf")).ok());
        auto* change = view().insert<ExpenseChange>();
        change->setChangedAt(instant);
        change->setFieldKey(QStringLiteral("amount"));
        change->setExpense(expense);
        auto* sequence = view().insert<DocumentSequence>();
        sequence->setType(QStringLiteral("invoice"));
        sequence->setYear(2026);
        sequence->setLastNumber(1);
        auto* report = view().insert<DeviceReport>();
        // The source's report carries another text than the target's, which is Ziel in the test
        // that has both.
        report->setAppVersion(QStringLiteral("Quelle"));
        ASSERT_TRUE(view().save().ok());
        // Locked once saved, as the lock comes to an expense.
        expense->setLockedAt(instant);
        ASSERT_TRUE(view().save().ok());
    }

    // Writes a backup of the given store into the test directory and returns its path. The path
    // comes back even if the export failed; the expectation has then already marked the test as
    // failed.
    QString exportOf(PersistenceController& controller, const QString& name)
    {
        const QString path = m_dir.filePath(name);
        // A fixed export time, the same for each backup, so that two exports do not differ merely
        // because the clock moved on between them.
        BackupExporter::Options options = BackupExporter::Options::make(false, QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9)));
        Result<BackupExportResult> written = BackupExporter::run(path, controller.container().store(), m_dir.filePath(QStringLiteral("work")), options);
        EXPECT_TRUE(written.ok());
        return path;
    }

    // Every entity file of an export but the device's own report.
    QHash<QString, QByteArray> dump(PersistenceController& controller, const QString& name)
    {
        // Exports the store afresh and reads the entries back. Comparing two dumps thus compares
        // what the exporter sees in two stores, independent of the keys their rows have.
        auto reader = ZipArchiveReader::open(exportOf(controller, name));
        EXPECT_TRUE(reader.ok());
        QHash<QString, QByteArray> files;
        if (!reader.ok())
            return files;
        // The prefix data/ also covers data/files/, so the large values are compared along with
        // the records. The device report is left out because a restore does not carry it over.
        for (const ZipArchiveReader::Entry& entry : (*reader)->entries())
            if (entry.name.startsWith(QStringLiteral("data/")) && !entry.name.contains(QStringLiteral("DeviceReport")))
                files.insert(entry.name, (*reader)->data(entry.name, 1 << 30).valueOr({}));
        return files;
    }

    // A client with both numbers, saved.
    static Client* numberedClient(ObjectContext& context, const QString& lastName, const QString& number, const QString& debitor)
    {
        // The client is saved here together with whatever else is pending in the context. Values
        // set on the returned client afterwards need another save, as the test that adds a first
        // name does.
        auto* client = context.insert<Client>();
        client->setLastName(lastName);
        client->setCustomerNumber(number);
        client->setDatevDebitorNumber(debitor);
        EXPECT_TRUE(context.save().ok());
        return client;
    }

    // The records as the restore sheet plans with them: only the values planning reads.
    static BackupArchive::AttributeFilter planningValues()
    {
        return BackupRestorer::planningValues(TallwickModel::shared());
    }

    // Runs the whole path in one go: open the archive, read the records, read the store's state,
    // make the plan, restore. An empty filter reads the records with all their values. Tests that
    // must change something between plan and restore use planFor or make these calls themselves.
    BackupRestoreResult restoreInto(PersistenceController& target, const QString& archivePath, const std::atomic<bool>* cancelled = nullptr,
        const BackupArchive::AttributeFilter& keep = {})
    {
        auto archive = BackupArchive::open(archivePath);
        EXPECT_TRUE(archive.ok());
        // A failure to open or read is returned in the place where a failed restore reports its
        // own, so a test has one field to look at.
        if (!archive.ok())
            return { {}, archive.error() };
        auto records = (*archive)->readRecords(keep);
        EXPECT_TRUE(records.ok());
        if (!records.ok())
            return { {}, records.error() };
        ObjectContext& context = target.viewContext();
        // The state is read for the records at hand, so the records have to be read first. The
        // plan then weighs these records against this state.
        Result<RestoreStoreState> state = BackupRestorer::readStoreState(context, TallwickModel::shared(), *records);
        EXPECT_TRUE(state.ok());
        Result<BackupRestorePlan> plan = BackupRestorer::makePlan(QDateTime::currentDateTime(), *state, TallwickModel::shared(), *records, (*archive)->manifest());
        EXPECT_TRUE(plan.ok());
        // The restore takes the archive as well as the plan because the plan may hold only part of
        // the values. No progress is asked for; a null cancel flag stands for a restore that
        // cannot be cancelled.
        return BackupRestorer::restore(*plan, **archive, context, TallwickModel::shared(), {}, cancelled);
    }

    // A plan for the target from an archive of the source, kept open for the restore.
    struct Planned
    {
        // Kept beside the plan because the restore still reads from it. It stays null if the
        // archive could not be opened, and the plan is then empty.
        std::unique_ptr<BackupArchive> archive;
        BackupRestorePlan plan;
    };

    // Stops one step before the restore, so a test can alter the plan or the target in between.
    // The plan reflects the target as it is during this call; later changes to the store are not
    // in it.
    Planned planFor(const QString& archivePath)
    {
        Planned planned;
        auto archive = BackupArchive::open(archivePath);
        EXPECT_TRUE(archive.ok());
        if (!archive.ok())
            return planned;
        planned.archive = std::move(archive).value();
        auto records = planned.archive->readRecords();
        EXPECT_TRUE(records.ok());
        Result<RestoreStoreState> state = BackupRestorer::readStoreState(m_target->viewContext(), TallwickModel::shared(), *records);
        Result<BackupRestorePlan> plan = BackupRestorer::makePlan(QDateTime::currentDateTime(), *state, TallwickModel::shared(), *records, planned.archive->manifest());
        EXPECT_TRUE(plan.ok());
        planned.plan = *plan;
        return planned;
    }

    // 450 clients and one invoice of the first of them.
    QString manyClients()
    {
        Client* first = nullptr;
        for (int i = 0; i < 450; ++i) {
            auto* client = view().insert<Client>();
            client->setCompanyName(QStringLiteral("Kunde %1").arg(i));
            // Keeps the client of the first round, Kunde 0, which tests look for at the other end
            // of the restored invoice's link.
            first = first ? first : client;
        }
        auto* invoice = view().insert<Invoice>();
        invoice->setInvoiceNumber(QStringLiteral("RE-2026-001"));
        invoice->setClient(first);
        EXPECT_TRUE(view().save().ok());
        return exportOf(controller(), QStringLiteral("many.twbackup"));
    }

    // Closes the target, hashes its file and opens it again. Objects and contexts taken from the
    // target before the call are gone afterwards, so tests must fetch anew; a plan holds plain
    // values and stays usable.
    QByteArray storeDigest()
    {
        // The file can be compared only once the store is closed: if SQLite keeps a write-ahead
        // log, its contents reach the main file at the latest when the last connection closes
        // properly.
        m_target.reset();
        QFile file(m_dir.filePath(QStringLiteral("Target.sqlite")));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray digest = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
        // Opened with the same path and settings as in SetUp. Comparing two digests relies on
        // closing and opening alone leaving the bytes of the file unchanged.
        m_target = std::make_unique<PersistenceController>(false, m_dir.filePath(QStringLiteral("Target.sqlite")),
            m_targetDefaults.get(), PersistentStore::Options {});
        return digest;
    }

    // Declared before the controller that points to it. Members are destroyed in reverse order, so
    // the defaults are still there when the controller goes.
    std::unique_ptr<UserDefaults> m_targetDefaults;
    std::unique_ptr<PersistenceController> m_target;
};

TEST_F(BackupRestorerTest, ARoundTripGivesBackEveryRecordAndASecondRestoreAddsNothing)
{
    fill();
    const QString archive = exportOf(controller(), QStringLiteral("source.twbackup"));
    // A second export of the same source, made before the restore, serves as the yardstick. It is
    // compared entry by entry and not as a whole file.
    const QHash<QString, QByteArray> before = dump(controller(), QStringLiteral("before.twbackup"));

    const BackupRestoreResult first = restoreInto(*m_target, archive);
    ASSERT_FALSE(first.failure.has_value()) << qPrintable(first.failure->description());
    // The five are the profile, the client, the invoice, its line and the payment that fill()
    // makes.
    EXPECT_GE(first.totalInserted(), 5);
    EXPECT_EQ(first.inserted.value(QStringLiteral("Invoice")), 1);

    const QHash<QString, QByteArray> after = dump(*m_target, QStringLiteral("after.twbackup"));
    // The loop below goes only through the entries of the source, so an entry too many in the
    // target would pass it unnoticed. The equal count rules that out.
    ASSERT_EQ(after.keys().size(), before.keys().size());
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_EQ(after.value(it.key()), it.value()) << qPrintable(it.key());

    // The plan is made anew from the target, which now holds the ids of the archive, so nothing is
    // left to insert.
    const BackupRestoreResult second = restoreInto(*m_target, archive);
    EXPECT_FALSE(second.failure.has_value());
    EXPECT_EQ(second.totalInserted(), 0);
}

TEST_F(BackupRestorerTest, ARestoreLeavesTheDashboardSharesToBeComputedAnew)
{
    fill();
    const QString archive = exportOf(controller(), QStringLiteral("source.twbackup"));
    // The target's shares were complete before: the restored records have none of their own.
    ObjectContext& target = m_target->viewContext();
    // One marker row stands for shares that are complete. It is saved before the restore, and the
    // count that follows makes sure that the zero at the end is a change and not the starting
    // point.
    auto* marker = target.insert<DashboardShare>();
    marker->setId(QUuid::createUuid());
    marker->setOwnerID(QUuid::createUuid());
    marker->setKindRaw(DashboardShare::marker());
    ASSERT_SAVED(target);
    FetchRequest markers(DashboardShare::entityDescription());
    markers.where(Predicate::equal(QStringLiteral("kindRaw"), DashboardShare::marker()));
    ASSERT_EQ(target.count(markers).valueOr(-1), 1);

    const BackupRestoreResult restored = restoreInto(*m_target, archive);
    ASSERT_FALSE(restored.failure.has_value()) << qPrintable(restored.failure->description());
    ASSERT_GT(restored.totalInserted(), 0);
    EXPECT_EQ(target.count(markers).valueOr(-1), 0) << "the shares no longer count as complete";
}

TEST_F(BackupRestorerTest, EveryEntityComesBackAsItWasAndTheDeviceReportStaysTheTargetsOwn)
{
    fillAll();
    auto* own = m_target->viewContext().insert<DeviceReport>();
    own->setAppVersion(QStringLiteral("Ziel"));
    ASSERT_TRUE(m_target->viewContext().save().ok());
    // The id is noted now, so that the report found after the restore can be recognised as the
    // very same record, not just one of the same entity.
    const QUuid ownReport = own->id();

    const QString archive = exportOf(controller(), QStringLiteral("source.twbackup"));
    const QHash<QString, QByteArray> before = dump(controller(), QStringLiteral("before.twbackup"));
    // Sixteen entity files, none empty: everything but the device report.
    QStringList entityFiles;
    // An entity that is exported but not filled by fillAll() gives an empty list and fails here,
    // since a comparison of two empty lists would prove nothing. Files under data/files/ are
    // single large values and do not count as entities.
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (!it.key().startsWith(QStringLiteral("data/files/"))) {
            entityFiles.append(it.key());
            EXPECT_NE(it.value().trimmed(), QByteArray("[]")) << qPrintable(it.key());
        }
    // A further entity in the backup changes this count, a sign that fillAll() has to be extended
    // by a record of it.
    EXPECT_EQ(entityFiles.size(), 16) << qPrintable(entityFiles.join(QLatin1Char(' ')));

    const BackupRestoreResult first = restoreInto(*m_target, archive);
    ASSERT_FALSE(first.failure.has_value()) << qPrintable(first.failure->description());
    // A name that the result does not list reads as zero too, so this holds whether the report is
    // counted with zero or not mentioned.
    EXPECT_EQ(first.inserted.value(QStringLiteral("DeviceReport")), 0);
    const QHash<QString, QByteArray> after = dump(*m_target, QStringLiteral("after.twbackup"));
    ASSERT_EQ(after.keys().size(), before.keys().size());
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_EQ(after.value(it.key()), it.value()) << qPrintable(it.key());

    FetchRequest reports(DeviceReport::entityDescription());
    const QList<ManagedObject*> targetReports = m_target->viewContext().fetch(reports).valueOr({});
    ASSERT_EQ(targetReports.size(), 1);
    EXPECT_EQ(targetReports.first()->value(u"id").toUuid(), ownReport);

    // The locked expense came back locked, and the rules refuse changing it there too.
    FetchRequest expenses(Expense::entityDescription());
    QList<ManagedObject*> restored = m_target->viewContext().fetch(expenses).valueOr({});
    ASSERT_EQ(restored.size(), 1);
    auto* expense = static_cast<Expense*>(restored.first());
    EXPECT_TRUE(expense->isLocked());
    // Taking the lock away is the change to be refused: the restored lock has to bind like one set
    // in the target itself.
    expense->setLockedAt(std::nullopt);
    EXPECT_FALSE(m_target->viewContext().save().ok());
    // The refused change is still pending in this context, and the second restore runs in the same
    // one. Without the rollback it would get in that restore's way.
    m_target->viewContext().rollback();

    const BackupRestoreResult second = restoreInto(*m_target, archive);
    EXPECT_FALSE(second.failure.has_value());
    EXPECT_EQ(second.totalInserted(), 0);
}

TEST_F(BackupRestorerTest, APlanOfOnlyThePlanningValuesRestoresEveryValueFromTheArchive)
{
    fillAll();
    const QString archive = exportOf(controller(), QStringLiteral("source.twbackup"));
    const QHash<QString, QByteArray> before = dump(controller(), QStringLiteral("before.twbackup"));
    // The filter thins out the records before planning, so the plan lacks most contents. What the
    // comparison below finds in the target can have come only from the archive, read during the
    // restore.
    const BackupRestoreResult restored = restoreInto(*m_target, archive, nullptr, planningValues());
    ASSERT_FALSE(restored.failure.has_value()) << qPrintable(restored.failure->description());
    const QHash<QString, QByteArray> after = dump(*m_target, QStringLiteral("after.twbackup"));
    ASSERT_EQ(after.keys().size(), before.keys().size());
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (it.key().contains(QStringLiteral("DeviceReport")))
            continue;
        EXPECT_EQ(after.value(it.key()), it.value()) << qPrintable(it.key());
    }
}

TEST_F(BackupRestorerTest, ARenumberedClientKeepsItsArchivedValuesWhateverThePlanHolds)
{
    auto* client = view().insert<Client>();
    client->setLastName(QStringLiteral("Müller"));
    client->setCity(QStringLiteral("Köln"));
    client->setCustomerNumber(QStringLiteral("K001"));
    client->setDatevDebitorNumber(QStringLiteral("10001"));
    auto* invoice = view().insert<Invoice>();
    invoice->setInvoiceNumber(QStringLiteral("RE-2026-001"));
    invoice->setClient(client);
    ASSERT_TRUE(view().save().ok());
    const QString archive = exportOf(controller(), QStringLiteral("source.twbackup"));
    // The target has another client with both numbers.
    auto* other = m_target->viewContext().insert<Client>();
    other->setLastName(QStringLiteral("Schmidt"));
    other->setCustomerNumber(QStringLiteral("K001"));
    other->setDatevDebitorNumber(QStringLiteral("10001"));
    ASSERT_TRUE(m_target->viewContext().save().ok());
    const QUuid otherID = other->id();

    // Both kinds of plan run against the same target, one after the other, and must give the same
    // outcome.
    for (const bool planningOnly : { false, true }) {
        SCOPED_TRACE(planningOnly ? "plan of the planning values" : "plan of whole records");
        // Matches the clients other than the target's own, which makes it fit both for clearing up
        // the earlier round and for finding the restored client.
        FetchRequest restoredClients = Client::fetchRequest().where(Predicate::notEqual(QStringLiteral("id"), otherID));
        // Takes away what the earlier round restored; in the first round there is nothing. If the
        // client and invoice stayed, their ids would be found in the store and the second round
        // would insert nothing.
        for (Client* earlier : m_target->viewContext().fetch<Client>(restoredClients).valueOr({}))
            m_target->viewContext().deleteObject(earlier);
        for (Invoice* earlier : m_target->viewContext().fetch<Invoice>(Invoice::fetchRequest()).valueOr({}))
            m_target->viewContext().deleteObject(earlier);
        // Saved before the restore, because its plan is made from what the store holds.
        ASSERT_TRUE(m_target->viewContext().save().ok());

        // The null stands for an empty filter, which reads whole records.
        const BackupRestoreResult restored = restoreInto(*m_target, archive, nullptr, planningOnly ? planningValues() : nullptr);
        ASSERT_FALSE(restored.failure.has_value()) << qPrintable(restored.failure->description());
        const QList<Client*> clients = m_target->viewContext().fetch<Client>(restoredClients).valueOr({});
        ASSERT_EQ(clients.size(), 1);
        const Client* back = clients.first();
        EXPECT_EQ(back->lastName(), QStringLiteral("Müller"));
        EXPECT_EQ(back->city(), QStringLiteral("Köln"));
        EXPECT_NE(back->customerNumber(), QStringLiteral("K001"));
        // No number at all would also differ from K001, so the client must be shown to have one.
        // Which number it gets is left open.
        EXPECT_FALSE(back->customerNumber().value_or(QString()).isEmpty());
        EXPECT_NE(back->datevDebitorNumber(), QStringLiteral("10001"));
        const QList<Invoice*> invoices = m_target->viewContext().fetch<Invoice>(Invoice::fetchRequest()).valueOr({});
        ASSERT_EQ(invoices.size(), 1);
        // The link goes by id, so it must reach the restored client although that client now has
        // another number.
        EXPECT_EQ(invoices.first()->client(), back);
    }
}

TEST_F(BackupRestorerTest, APlanOfThePlanningValuesHoldsNoNamesAndNamesItsRenumberedClientsFromTheArchive)
{
    // The helper has already saved the client when the first name is set; the save further down
    // writes it.
    numberedClient(view(), QStringLiteral("Müller"), QStringLiteral("K001"), QStringLiteral("10001"))->setFirstName(QStringLiteral("Anna"));
    auto* firm = view().insert<Client>();
    firm->setIsCompany(true);
    firm->setCompanyName(QStringLiteral("Berg GmbH"));
    firm->setCustomerNumber(QStringLiteral("K002"));
    ASSERT_TRUE(view().save().ok());
    const QString archive = exportOf(controller(), QStringLiteral("source.twbackup"));
    // Collides with one of the two source clients in both numbers. K002 is free in the target, so
    // just one of them is to be renumbered.
    numberedClient(m_target->viewContext(), QStringLiteral("Schmidt"), QStringLiteral("K001"), QStringLiteral("10001"));

    // Makes a plan without restoring it, so the same open archive and unchanged target can be
    // planned twice with different filters. The return type is written out because the lambda
    // returns errors as well as plans.
    const auto planOf = [&](BackupArchive& opened, const BackupArchive::AttributeFilter& keep) -> Result<BackupRestorePlan> {
        auto records = opened.readRecords(keep);
        if (!records)
            return records.error();
        Result<RestoreStoreState> state = BackupRestorer::readStoreState(m_target->viewContext(), TallwickModel::shared(), *records);
        if (!state)
            return state.error();
        return BackupRestorer::makePlan(QDateTime::currentDateTime(), *state, TallwickModel::shared(), *records, opened.manifest());
    };
    auto opened = BackupArchive::open(archive);
    ASSERT_TRUE(opened.ok());
    Result<BackupRestorePlan> whole = planOf(**opened, {});
    Result<BackupRestorePlan> planning = planOf(**opened, planningValues());
    ASSERT_TRUE(whole.ok());
    ASSERT_TRUE(planning.ok());
    // The thin plan has no names to show for its renumbered clients. This step looks them up in
    // the archive, after planning and without putting them into the records.
    ASSERT_TRUE(BackupRestorer::nameRenumbered(*planning, **opened).ok());

    const BackupRestorePlan::EntityPlan* clients = planning->entity(QStringLiteral("Client"));
    const BackupRestorePlan::EntityPlan* wholeClients = whole->entity(QStringLiteral("Client"));
    ASSERT_TRUE(clients && wholeClients);
    ASSERT_EQ(clients->inserts.size(), 2);
    // Goes through the records themselves to show that naming left them thin: neither the
    // renumbered client nor the firm carries an attribute that holds a name.
    for (const BackupRecord& record : clients->inserts)
        for (const QString& name : record.attributes.keys())
            EXPECT_FALSE(BackupRestorer::isNamingAttribute(Client::entityDescription(), name)) << qPrintable(name);
    ASSERT_EQ(clients->renumbered.size(), 1);
    EXPECT_EQ(clients->renumbered.first().name, QStringLiteral("Anna Müller"));
    // The two plans must agree in the whole list, not just in the name, so a preview looks the
    // same from either.
    EXPECT_EQ(clients->renumbered, wholeClients->renumbered);
    EXPECT_EQ(clients->renumberedDebitors, wholeClients->renumberedDebitors);
}

TEST_F(BackupRestorerTest, BatchesReportProgressAndLinksToRecordsLaterInThePlanAreMade)
{
    Planned planned = planFor(manyClients());
    // The invoice goes first: the client it names comes two batches later.
    auto& entities = planned.plan.entities;
    const auto invoices = std::find_if(entities.begin(), entities.end(), [](const auto& e) { return e.name == QStringLiteral("Invoice"); });
    // Checked before the rotation, which takes the position after the one found and would run past
    // the end if the plan had no invoices.
    ASSERT_NE(invoices, entities.end());
    // Moves this one entity to the front and keeps the order of the rest: A, B, Invoice, C becomes
    // Invoice, A, B, C.
    std::rotate(entities.begin(), invoices, invoices + 1);
    QList<double> fractions;
    const BackupRestoreResult result = BackupRestorer::restore(planned.plan, *planned.archive, m_target->viewContext(),
        TallwickModel::shared(), [&](double fraction) { fractions.append(fraction); });
    ASSERT_FALSE(result.failure.has_value()) << qPrintable(result.failure->description());
    EXPECT_EQ(result.inserted.value(QStringLiteral("Client")), 450);
    ASSERT_FALSE(fractions.isEmpty());
    // Sorted means that progress does not go back; two equal reports in a row are allowed.
    EXPECT_TRUE(std::is_sorted(fractions.cbegin(), fractions.cend()));
    EXPECT_DOUBLE_EQ(fractions.last(), 1.0);

    FetchRequest request(Invoice::entityDescription());
    const QList<Invoice*> restored = m_target->viewContext().fetch<Invoice>(request).valueOr({});
    ASSERT_EQ(restored.size(), 1);
    ASSERT_NE(restored.first()->client(), nullptr);
    // Kunde 0 is the client the source's invoice names. This proves that the link made afterwards
    // reached the right one of the 450 clients, not just some client.
    EXPECT_EQ(restored.first()->client()->companyName(), QStringLiteral("Kunde 0"));
}

TEST_F(BackupRestorerTest, RecordsPlannedInAnotherOrderThanTheFileHoldsThemGetTheKeysOfThePlansOrderOnceEach)
{
    Planned planned = planFor(manyClients());
    for (BackupRestorePlan::EntityPlan& entity : planned.plan.entities)
        if (entity.name == QStringLiteral("Client")) {
            // The rotation by 225 below cuts the list into two halves only if it has exactly this
            // length.
            ASSERT_EQ(entity.inserts.size(), 450);
            // The first half of the file last, each half backwards.
            std::reverse(entity.inserts.begin(), entity.inserts.end());
            // With the clients numbered 0 to 449 as planned, the reversal gives 449 down to 0. The
            // rotation then puts 224 down to 0 in front and 449 down to 225 behind, an order that
            // neither a forward nor a backward pass through the file yields.
            std::rotate(entity.inserts.begin(), entity.inserts.begin() + 225, entity.inserts.end());
        }
    QStringList plannedOrder;
    for (BackupRestorePlan::EntityPlan& entity : planned.plan.entities)
        if (entity.name == QStringLiteral("Client")) {
            // The order is noted before the double is appended, so it names each id once, as the
            // store should.
            for (const BackupRecord& record : entity.inserts)
                plannedOrder.append(record.id);
            // A record planned twice is written once.
            entity.inserts.append(entity.inserts.first());
        }
    const BackupRestoreResult result = BackupRestorer::restore(planned.plan, *planned.archive, m_target->viewContext(), TallwickModel::shared());
    ASSERT_FALSE(result.failure.has_value()) << qPrintable(result.failure->description());
    // The plan now has 451 entries for 450 ids, and the second entry of the same id is not
    // counted.
    EXPECT_EQ(result.inserted.value(QStringLiteral("Client")), 450);

    QList<Client*> clients = m_target->viewContext().fetch<Client>(Client::fetchRequest()).valueOr({});
    // Keys rise in the order they are handed out, so sorting by key brings back the order in which
    // the clients were given theirs.
    std::sort(clients.begin(), clients.end(),
        [](const Client* a, const Client* b) { return a->objectID().primaryKey() < b->objectID().primaryKey(); });
    QStringList keyOrder;
    for (const Client* client : clients)
        keyOrder.append(BackupCoding::uuidText(client->id()));
    EXPECT_EQ(keyOrder, plannedOrder);
    const QList<Invoice*> invoices = m_target->viewContext().fetch<Invoice>(Invoice::fetchRequest()).valueOr({});
    ASSERT_EQ(invoices.size(), 1);
    ASSERT_NE(invoices.first()->client(), nullptr);
    EXPECT_EQ(invoices.first()->client()->companyName(), QStringLiteral("Kunde 0"));
}

TEST_F(BackupRestorerTest, AValueThatDoesNotFitAfterHundredsOfRowsLeavesTheStoreAsItWas)
{
    // The target has an invoice of its own: its table keeps its indexes, the empty client table
    // loses its until the end of the restore, and both must come back as they were.
    auto* own = m_target->viewContext().insert<Invoice>();
    // This number differs from RE-2026-001, so the plan has no clash to deal with and the bad
    // value alone stops the restore.
    own->setInvoiceNumber(QStringLiteral("RE-2025-017"));
    ASSERT_TRUE(m_target->viewContext().save().ok());
    Planned planned = planFor(manyClients());
    // Taken after the plan is made and with the target's own invoice already saved, so it shows
    // the state that the restore starts from.
    const QByteArray untouched = storeDigest();
    for (BackupRestorePlan::EntityPlan& entity : planned.plan.entities)
        if (entity.name == QStringLiteral("Client")) {
            // A copy of a valid client with an id of its own, since a repeated id would be taken
            // for a record already written. The boolean does not fit a name, and the place at the
            // end lets 450 good clients go before it.
            BackupRecord bad = entity.inserts.last();
            bad.id = QStringLiteral("00000000-0000-4000-8000-000000000999");
            bad.attributes.insert(QStringLiteral("companyName"), BackupValue::ofBoolean(true));
            entity.inserts.append(bad);
        }
    const BackupRestoreResult result = BackupRestorer::restore(planned.plan, *planned.archive, m_target->viewContext(), TallwickModel::shared());
    ASSERT_TRUE(result.failure.has_value());
    EXPECT_EQ(BackupError::kind(*result.failure), BackupError::Kind::invalidValue);
    EXPECT_EQ(result.totalInserted(), 0);
    // The digest covers the whole file, so rows, key counters and indexes must all be back as they
    // were, not merely the number of clients.
    EXPECT_EQ(storeDigest(), untouched);
}

TEST_F(BackupRestorerTest, ANumberTakenSinceThePreviewStopsTheRestoreBeforeAnythingIsWritten)
{
    fill();
    Planned planned = planFor(exportOf(controller(), QStringLiteral("source.twbackup")));
    ASSERT_GT(planned.plan.totalInserts(), 0);
    // Meanwhile the target issues the invoice number the backup's invoice carries.
    auto* taken = m_target->viewContext().insert<Invoice>();
    // The invoice gets a new id but the same number. The plan was made when the number was free
    // and would now bring it in twice.
    taken->setInvoiceNumber(QStringLiteral("RE-2026-001"));
    ASSERT_TRUE(m_target->viewContext().save().ok());
    const BackupRestoreResult result = BackupRestorer::restore(planned.plan, *planned.archive, m_target->viewContext(), TallwickModel::shared());
    ASSERT_TRUE(result.failure.has_value());
    EXPECT_EQ(BackupError::kind(*result.failure), BackupError::Kind::storeChanged);
    FetchRequest clients(Client::entityDescription());
    // The client had no clash of its own, yet it must not be there either. A count that fails
    // gives -1 and so cannot pass for an empty table.
    EXPECT_EQ(m_target->viewContext().count(clients).valueOr(-1), 0);
}

TEST_F(BackupRestorerTest, ARecordThatReachedTheStoreSinceThePreviewIsNotWrittenTwice)
{
    fill();
    // The record is to arrive in the target under this same id, which is what makes it the same
    // record for the restore.
    const QUuid clientID = view().fetch<Client>(Client::fetchRequest()).valueOr({}).first()->id();
    Planned planned = planFor(exportOf(controller(), QStringLiteral("source.twbackup")));
    // Meanwhile the client reaches the target by another way.
    m_target->viewContext().insertObject(Client::entityDescription(),
        { { QStringLiteral("id"), clientID }, { QStringLiteral("lastName"), QStringLiteral("Müller") } });
    ASSERT_TRUE(m_target->viewContext().save().ok());
    const BackupRestoreResult result = BackupRestorer::restore(planned.plan, *planned.archive, m_target->viewContext(), TallwickModel::shared());
    ASSERT_FALSE(result.failure.has_value()) << qPrintable(result.failure->description());
    EXPECT_EQ(result.inserted.value(QStringLiteral("Client")), 0);
    // Only the client is passed over; the records that depend on it are still restored.
    EXPECT_EQ(result.inserted.value(QStringLiteral("Invoice")), 1);
    const QList<Client*> clients = m_target->viewContext().fetch<Client>(Client::fetchRequest()).valueOr({});
    ASSERT_EQ(clients.size(), 1);
    // The plan expected to write the client itself. The restored invoice must instead be attached
    // to the one that came in the meantime.
    EXPECT_EQ(clients.first()->invoices().size(), 1);
}

TEST_F(BackupRestorerTest, APlanTheStoreStillReadsAsIsWrittenAsTheUserSawItHoweverLateItStarts)
{
    // An invoice trashed 29 days before the plan was made: planned, though older than thirty days
    // when the restore begins two days later.
    const QDateTime planned = QDateTime::currentDateTime().addDays(-2);
    auto* invoice = view().insert<Invoice>();
    invoice->setInvoiceNumber(QStringLiteral("RE-2026-001"));
    // Counted from the plan's time the invoice has been in the trash for 29 days, counted from now
    // for 31, so the two clocks fall on different sides of the thirty days.
    invoice->setTrashedAt(Date::fromDateTime(planned.addDays(-29)));
    ASSERT_TRUE(view().save().ok());
    auto archive = BackupArchive::open(exportOf(controller(), QStringLiteral("source.twbackup")));
    ASSERT_TRUE(archive.ok());
    auto records = (*archive)->readRecords(planningValues());
    ASSERT_TRUE(records.ok());
    ObjectContext& context = m_target->viewContext();
    Result<RestoreStoreState> state = BackupRestorer::readStoreState(context, TallwickModel::shared(), *records);
    ASSERT_TRUE(state.ok());
    // The first argument is the time the plan reckons with; the other tests pass the current time.
    // The restore gets no time of its own and has to keep to what the plan decided.
    Result<BackupRestorePlan> plan = BackupRestorer::makePlan(planned, *state, TallwickModel::shared(), *records, (*archive)->manifest());
    ASSERT_TRUE(plan.ok());
    ASSERT_EQ(plan->totalInserts(), 1);
    const BackupRestoreResult result = BackupRestorer::restore(*plan, **archive, context, TallwickModel::shared());
    ASSERT_FALSE(result.failure.has_value()) << qPrintable(result.failure->description());
    EXPECT_EQ(result.inserted.value(QStringLiteral("Invoice")), 1);
}

TEST_F(BackupRestorerTest, ADamagedEntryOrACancelLeavesTheStoreAsItWas)
{
    fill();
    const QString archive = exportOf(controller(), QStringLiteral("source.twbackup"));
    const QByteArray untouched = storeDigest();

    // The flag is set before the restore begins, so the restore has to stop without keeping
    // anything, and has to say that it was cancelled.
    std::atomic<bool> cancelled { true };
    const BackupRestoreResult stopped = restoreInto(*m_target, archive, &cancelled);
    ASSERT_TRUE(stopped.failure.has_value());
    EXPECT_TRUE(BackupError::isCancellation(*stopped.failure));
    EXPECT_EQ(stopped.totalInserted(), 0);
    EXPECT_EQ(storeDigest(), untouched);

    // One bit flipped in the invoice's archive, which lies beside the records as an entry of its own
    // (the readable PDF copy in the documents folder is not read by a restore).
    std::optional<ZipArchiveReader::Entry> referenced;
    {
        // The entry is copied out and the reader closed at the end of this block, before the same
        // file is opened for writing.
        auto reader = ZipArchiveReader::open(archive);
        ASSERT_TRUE(reader.ok());
        for (const ZipArchiveReader::Entry& entry : (*reader)->entries())
            if (entry.name.startsWith(QStringLiteral("data/files/Invoice/")))
                referenced = entry;
    }
    ASSERT_TRUE(referenced.has_value());
    QFile file(archive);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    const qsizetype header = qsizetype(referenced->localHeaderOffset);
    // A ZIP local header has 30 fixed bytes, with the length of the name at 26 and of the extra
    // field at 28, low byte first. The data follows both: a name of 40 bytes (40, 0) and no extra
    // field put it at header + 70. The cast to quint8 matters where char is signed, since a byte
    // of 200 would otherwise count as -56.
    const qsizetype data = header + 30 + quint8(bytes[header + 26]) + (quint8(bytes[header + 27]) << 8)
        + quint8(bytes[header + 28]) + (quint8(bytes[header + 29]) << 8);
    // The middle of the compressed data, so that the change hits the contents and not a header;
    // the archive can still be opened and its entries found.
    const qsizetype at = data + qsizetype(referenced->compressedSize) / 2;
    bytes[at] = char(bytes[at] ^ 0x01);
    // Reading left the position at the end of the file. Without going back, the altered bytes
    // would be appended behind the old ones.
    file.seek(0);
    file.write(bytes);
    file.close();
    const BackupRestoreResult damaged = restoreInto(*m_target, archive);
    ASSERT_TRUE(damaged.failure.has_value());
    EXPECT_EQ(BackupError::kind(*damaged.failure), BackupError::Kind::damaged);
    EXPECT_EQ(damaged.totalInserted(), 0);
    // Compared with the same digest as after the cancellation, so the two failed restores together
    // have left no trace.
    EXPECT_EQ(storeDigest(), untouched);
}


// Restores into one store and saves the same plan as objects into a twin, then compares the files
// row by row. Whatever a save would write, the restore has to write as well, down to counters and
// indexes.
TEST_F(BackupRestorerTest, TheRowsWrittenAreThoseASaveOfObjectsWrites)
{
    fillAll();
    // A client and an invoice whose lines come before it in the plan.
    const QUuid existingClient = view().fetch<Client>(Client::fetchRequest()).valueOr({}).first()->id();
    const QString archive = exportOf(controller(), QStringLiteral("source.twbackup"));

    // Two targets that hold the same: the source's first client (restored records link to it) and
    // another one with the source's customer number (the restored one is renumbered).
    const auto prepare = [&](ObjectContext& context) {
        context.insertObject(Client::entityDescription(),
            { { QStringLiteral("id"), existingClient }, { QStringLiteral("lastName"), QStringLiteral("Müller") } });
        context.insertObject(Client::entityDescription(),
            { { QStringLiteral("id"), QUuid::fromString(QStringLiteral("00000000-0000-4000-8000-0000000000AA")) },
                { QStringLiteral("lastName"), QStringLiteral("Schmidt") }, { QStringLiteral("customerNumber"), QStringLiteral("K001") } });
        ASSERT_TRUE(context.save().ok());
    };
    prepare(m_target->viewContext());
    // Declared before the controller that uses it, so it is destroyed after it.
    UserDefaults referenceDefaults(m_dir.filePath(QStringLiteral("reference.ini")));
    auto reference = std::make_unique<PersistenceController>(false, m_dir.filePath(QStringLiteral("Reference.sqlite")),
        &referenceDefaults, PersistentStore::Options {});
    prepare(reference->viewContext());

    // The restore as the sheet plans it (the planning values only), with the lines first, so that
    // their links to documents come before these are written.
    auto opened = BackupArchive::open(archive);
    ASSERT_TRUE(opened.ok());
    auto records = (*opened)->readRecords(planningValues());
    ASSERT_TRUE(records.ok());
    Result<RestoreStoreState> state = BackupRestorer::readStoreState(m_target->viewContext(), TallwickModel::shared(), *records);
    ASSERT_TRUE(state.ok());
    Result<BackupRestorePlan> plan =
        BackupRestorer::makePlan(QDateTime::currentDateTime(), *state, TallwickModel::shared(), *records, (*opened)->manifest());
    ASSERT_TRUE(plan.ok());
    // Turning the order of the entities round makes links point forward in the plan. Keys are
    // handed out per entity, so the order of the entities does not change the counters compared
    // below.
    std::reverse(plan->entities.begin(), plan->entities.end());
    const BackupRestoreResult restored = BackupRestorer::restore(*plan, **opened, m_target->viewContext(), TallwickModel::shared());
    ASSERT_FALSE(restored.failure.has_value()) << qPrintable(restored.failure->description());
    // The source has two clients and one of them is in the target already.
    EXPECT_EQ(restored.inserted.value(QStringLiteral("Client")), 1);

    // The same plan of whole records saved as objects.
    auto whole = BackupArchive::open(archive);
    ASSERT_TRUE(whole.ok());
    auto wholeRecords = (*whole)->readRecords();
    ASSERT_TRUE(wholeRecords.ok());
    // This plan is made against the reference store, not copied from the target's, because the
    // restore has already changed the target. Both stores were alike when their states were read.
    Result<RestoreStoreState> referenceState = BackupRestorer::readStoreState(reference->viewContext(), TallwickModel::shared(), *wholeRecords);
    ASSERT_TRUE(referenceState.ok());
    Result<BackupRestorePlan> wholePlan = BackupRestorer::makePlan(
        QDateTime::currentDateTime(), *referenceState, TallwickModel::shared(), *wholeRecords, (*whole)->manifest());
    ASSERT_TRUE(wholePlan.ok());
    saveAsObjects(*wholePlan, **whole, reference->viewContext());

    // Both stores are closed before their files are read, so that each file holds everything that
    // was written.
    m_target.reset();
    reference.reset();
    const QMap<QString, QStringList> written = storeContents(m_dir.filePath(QStringLiteral("Target.sqlite")));
    const QMap<QString, QStringList> saved = storeContents(m_dir.filePath(QStringLiteral("Reference.sqlite")));
    ASSERT_EQ(written.keys(), saved.keys());
    for (auto it = saved.cbegin(); it != saved.cend(); ++it) {
        SCOPED_TRACE(qPrintable(it.key()));
        // Joined into one standard string per table, so that a failure prints the rows as readable
        // text.
        EXPECT_EQ(written.value(it.key()).join(QLatin1Char('\n')).toStdString(), it.value().join(QLatin1Char('\n')).toStdString());
    }
    // The fixture reaches what matters: restored lines, files, and a renumbered client.
    EXPECT_EQ(saved.value(QStringLiteral("InvoiceLineItem")).size(), 1);
    // Two from the preparation and one restored.
    EXPECT_EQ(saved.value(QStringLiteral("Client")).size(), 3);
    EXPECT_FALSE(saved.value(QStringLiteral("Invoice large values")).isEmpty());
    // The number K001 stays with the client that had it in the store, so one row alone contains
    // it.
    EXPECT_EQ(saved.value(QStringLiteral("Client")).filter(QStringLiteral("K001")).size(), 1);
    // Covers what the row comparison cannot tell: there a key that leads nowhere looks like a link
    // that is not set.
    EXPECT_EQ(orphanRowCount(m_dir.filePath(QStringLiteral("Target.sqlite"))), 0);
}

TEST_F(BackupRestorerTest, OtherContextsLearnOfTheRestoredRecordsAndOfTheLinksToTheirOwn)
{
    fill();
    Client* sourceClient = view().fetch<Client>(Client::fetchRequest()).valueOr({}).first();
    const QUuid clientID = sourceClient->id();
    const QString archive = exportOf(controller(), QStringLiteral("source.twbackup"));
    // The target's window shows the client, without invoices, when the restore begins.
    auto* client = static_cast<Client*>(m_target->viewContext().insertObject(Client::entityDescription(),
        { { QStringLiteral("id"), clientID }, { QStringLiteral("lastName"), QStringLiteral("Müller") } }));
    ASSERT_TRUE(m_target->viewContext().save().ok());
    // Reads the link before the restore, so the context has already seen it empty. The invoice
    // found later must then have come in through the merge.
    ASSERT_TRUE(client->invoices().isEmpty());

    // The restore runs in a context of its own, as the sheet's does.
    ObjectContext restoring(&m_target->container().store(), ObjectContext::Concurrency::MainQueue);
    auto opened = BackupArchive::open(archive);
    ASSERT_TRUE(opened.ok());
    auto records = (*opened)->readRecords(planningValues());
    ASSERT_TRUE(records.ok());
    Result<RestoreStoreState> state = BackupRestorer::readStoreState(restoring, TallwickModel::shared(), *records);
    ASSERT_TRUE(state.ok());
    Result<BackupRestorePlan> plan =
        BackupRestorer::makePlan(QDateTime::currentDateTime(), *state, TallwickModel::shared(), *records, (*opened)->manifest());
    ASSERT_TRUE(plan.ok());
    const BackupRestoreResult restored = BackupRestorer::restore(*plan, **opened, restoring, TallwickModel::shared());
    ASSERT_FALSE(restored.failure.has_value()) << qPrintable(restored.failure->description());

    // The number of the last transaction after the restore is what the window's context has to
    // catch up with.
    const qint64 newest = m_target->container().store().newestTransaction().valueOr(0);
    QEventLoop merging;
    // Connected before the check below, so that no merge slips by between looking and waiting.
    // Comparing with at least allows for several transactions that are merged one after another.
    QObject::connect(m_target.get(), &PersistenceController::transactionMerged, &merging, [&](qint64 number) {
        if (number >= newest)
            merging.quit();
    });
    // The loop is entered only if the merge is still to come; if it had already happened, no
    // further signal might arrive to end the wait.
    if (!m_target->lastHistoryToken() || m_target->lastHistoryToken()->transaction() < newest)
        merging.exec();
    // Asks the object fetched before the restore, not a fresh one, since the point is that objects
    // already in use learn of their new invoice.
    const QList<Invoice*> invoices = client->invoices();
    ASSERT_EQ(invoices.size(), 1);
    EXPECT_EQ(invoices.first()->invoiceNumber(), QStringLiteral("RE-2026-001"));
    EXPECT_EQ(invoices.first()->lineItems().size(), 1);
    // The history says what was inserted, and the client among the records changed.
    auto history = m_target->viewContext().fetchHistory(std::nullopt);
    ASSERT_TRUE(history.ok());
    qsizetype inserts = 0;
    QStringList updated;
    // The target's own save of the client is in the history as well. The author separates the
    // restore's transactions from it.
    for (const HistoryTransaction& transaction : *history)
        if (transaction.author == QLatin1String(BackupRestorer::transactionAuthor))
            for (const HistoryChange& change : transaction.changes) {
                // The comparison counts as 1 or 0, so this adds up the inserts across all
                // transactions of the restore.
                inserts += change.type == HistoryChange::Type::Insert;
                if (change.type == HistoryChange::Type::Update)
                    updated.append(change.entityName + QLatin1Char('.') + change.updatedProperties.join(QLatin1Char(',')));
            }
    EXPECT_EQ(inserts, restored.totalInserted());
    // The client was there before and is not inserted again. Its one change is the invoice that
    // now points to it, and no other existing record is reported.
    EXPECT_EQ(updated, QStringList { QStringLiteral("Client.invoices") });
}

} // namespace
