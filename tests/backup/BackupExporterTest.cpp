// The backup export over a real store, read back with Python's zipfile: every entity's records,
// binaries inline or as entries, readable invoice copies, the manifest and readme, the snapshot
// that a save during the run does not reach, and cancellation that leaves nothing behind.
#include "backup/BackupError.h"
#include "backup/BackupExporter.h"

#include "StoreTestSupport.h"
#include "einvoice/archive/InvoiceArchive.h"
#include "model/InvoiceAttachmentList.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

struct ArchiveEntry
{
    QString name;
    // Compression code of the ZIP format: 0 is stored, 8 is DEFLATE.
    int method = 0;
    QByteArray data;
};

// Every entry in archive order, read by Python's zipfile after its own integrity test.
QList<ArchiveEntry> readArchive(const QString& path)
{
    QProcess python;
    // testzip checks the entries against their checksums and returns None when all match. The
    // contents travel as base64 because JSON text cannot carry raw bytes, and infolist keeps the
    // archive's own order.
    python.start(QStringLiteral("python3"), { QStringLiteral("-c"),
        QStringLiteral("import sys, zipfile, json, base64\n"
                       "z = zipfile.ZipFile(sys.argv[1])\n"
                       "assert z.testzip() is None\n"
                       "print(json.dumps([[i.filename, i.compress_type, base64.b64encode(z.read(i)).decode()] for i in z.infolist()]))"),
        path });
    python.waitForFinished(60000);
    QList<ArchiveEntry> entries;
    const QJsonArray list = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    // A failed assertion, a missing python3 or a time-out leaves no complete JSON on standard
    // output, so the list is empty and the test fails with Python's error text.
    EXPECT_FALSE(list.isEmpty()) << python.readAllStandardError().constData();
    for (const QJsonValue& item : list)
        entries.append({ item[0].toString(), item[1].toInt(), QByteArray::fromBase64(item[2].toString().toLatin1()) });
    return entries;
}

// Returns a pointer into the list, usable as long as the list lives unchanged, or null when no
// entry has the name.
const ArchiveEntry* find(const QList<ArchiveEntry>& entries, const QString& name)
{
    for (const ArchiveEntry& entry : entries)
        if (entry.name == name)
            return &entry;
    return nullptr;
}

// A missing file gives the same empty array as a file holding [], so tests compare sizes or look
// for known records.
QJsonArray records(const QList<ArchiveEntry>& entries, const QString& entity)
{
    const ArchiveEntry* entry = find(entries, QStringLiteral("data/%1.json").arg(entity));
    return entry ? QJsonDocument::fromJson(entry->data).array() : QJsonArray();
}

// Ids stand in the records as upper case text without braces, so the QUuid is brought into that
// form first. No match gives an empty object, whose fields then read as empty strings.
QJsonObject recordWithID(const QJsonArray& list, const QUuid& id)
{
    const QString text = id.toString(QUuid::WithoutBraces).toUpper();
    for (const QJsonValue& record : list)
        if (record[QStringLiteral("id")].toString() == text)
            return record.toObject();
    return {};
}

// Runs the exporter over the store that StoreTest provides. The work folder is kept apart from the
// output folder, so a test can check that a run leaves nothing in the first while the archive lies
// in the second.
class BackupExporterTest : public StoreTest
{
protected:
    QString archivePath() const { return m_dir.filePath(QStringLiteral("out/Sicherung.twbackup")); }
    QString workFolder() const { return m_dir.filePath(QStringLiteral("work")); }

    BackupExporter::Options options() const
    {
        BackupExporter::Options options = BackupExporter::Options::make(false, QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
        options.appVersion = QStringLiteral("1.4");
        return options;
    }

    // The exporter reads the container's store, not the view, so test objects have to be saved
    // before the call. Without arguments the progress callback is empty and there is no cancel
    // flag.
    Result<BackupExportResult> run(const BackupExporter::Progress& progress = {}, const std::atomic<bool>* cancelled = nullptr)
    {
        QDir().mkpath(QFileInfo(archivePath()).path());
        return BackupExporter::run(archivePath(), controller().container().store(), workFolder(), options(), progress, cancelled);
    }

    // The cast is unchecked and relies on the object being made from T's own entity description.
    // The object belongs to the view and reaches the store when the test saves.
    template <typename T>
    T* insert()
    {
        return static_cast<T*>(view().insertNewObject(T::entityDescription()));
    }

    // An empty pdf gives an invoice without an archive, for which the export makes no readable
    // copy. The year matters because it chooses the folder of the copy; a date in June stays
    // inside it whatever the time zone.
    Invoice* invoice(const QString& number, int year, const QByteArray& pdf)
    {
        Invoice* invoice = insert<Invoice>();
        invoice->setInvoiceNumber(number);
        invoice->setInvoiceDate(Date::fromDateTime(QDateTime(QDate(year, 6, 1), QTime(12, 0))));
        if (!pdf.isEmpty()) {
            InvoiceArchive archive;
            archive.pdf = pdf;
            InvoiceArchive::store(archive, *invoice);
        }
        return invoice;
    }
};

TEST_F(BackupExporterTest, AnEmptyStoreGivesEveryEntityAnEmptyFileTheManifestAndAReadme)
{
    std::vector<double> reported;
    const Result<BackupExportResult> result = run([&](double value) { reported.push_back(value); });
    ASSERT_TRUE(result.ok()) << qPrintable(result.error().fullDescription());
    // With no records to report on, the callback runs once, with 1.0 for the finished run.
    EXPECT_EQ(reported, std::vector<double> { 1.0 });
    EXPECT_EQ(result->byteCount, QFileInfo(archivePath()).size());

    const QList<ArchiveEntry> entries = readArchive(archivePath());
    // One entity file, the manifest and the readme are the least to expect; the checks below index
    // from the end and must not go on with fewer.
    ASSERT_GE(entries.size(), 3);
    const QJsonObject manifest = QJsonDocument::fromJson(find(entries, QStringLiteral("manifest.json"))->data).object();
    EXPECT_EQ(manifest.value(QStringLiteral("format")).toString(), QStringLiteral("quorvel-backup"));
    EXPECT_EQ(manifest.value(QStringLiteral("formatVersion")).toInt(), 1);
    // The manifest states UTC, so the local 14:07:09 is converted; in a zone one hour ahead of UTC
    // it reads 13:07:09Z. The quotes in the format keep T and Z as plain letters.
    EXPECT_EQ(manifest.value(QStringLiteral("createdAt")).toString(),
        QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)).toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'")));
    EXPECT_EQ(manifest.value(QStringLiteral("platform")).toString(), QStringLiteral("Linux"));
    EXPECT_FALSE(manifest.value(QStringLiteral("deviceName")).toString().isEmpty());
    EXPECT_FALSE(manifest.contains(QStringLiteral("companyName")));
    EXPECT_FALSE(manifest.contains(QStringLiteral("companyNames")));
    EXPECT_FALSE(manifest.value(QStringLiteral("isAutomatic")).toBool());
    const QJsonArray entities = manifest.value(QStringLiteral("entities")).toArray();
    EXPECT_EQ(entities.size() + 2, entries.size()) << "one file per entity, the manifest and the readme";
    for (const QJsonValue& info : entities) {
        const QString name = info[QStringLiteral("name")].toString();
        // DeviceReport stays out of the backup: it may neither be listed in the manifest nor have
        // a data file, which is checked after the loop.
        EXPECT_NE(name, QStringLiteral("DeviceReport"));
        EXPECT_EQ(info[QStringLiteral("count")].toInt(), 0) << qPrintable(name);
        // Looking the file up by the path in the manifest ties the two together. An entity without
        // records still has its file, holding an empty array.
        const ArchiveEntry* file = find(entries, info[QStringLiteral("file")].toString());
        ASSERT_TRUE(file) << qPrintable(name);
        EXPECT_EQ(file->data, QByteArray("[]"));
    }
    EXPECT_FALSE(find(entries, QStringLiteral("data/DeviceReport.json")));
    // The manifest, then the readme close the archive; the readme's lines end in CR LF.
    EXPECT_EQ(entries.at(entries.size() - 2).name, QStringLiteral("manifest.json"));
    const ArchiveEntry& readme = entries.last();
    EXPECT_TRUE(readme.name.endsWith(QStringLiteral(".txt")));
    EXPECT_TRUE(readme.data.contains("\r\n"));
    // Equal counts mean that no line feed stands alone. The check before it is needed because two
    // counts of zero would be equal too.
    EXPECT_EQ(readme.data.count('\n'), readme.data.count("\r\n"));
    EXPECT_TRUE(readme.data.contains("1.4"));
}

TEST_F(BackupExporterTest, RecordsCarryTheirValuesAndBinariesLeaveTheJSONAbove32KiB)
{
    Client* client = insert<Client>();
    client->setCompanyName(QStringLiteral("Müller/Söhne"));
    const Date created(757382400.123456789);
    ExpenseDocument* small = insert<ExpenseDocument>();
    // Exactly 32 KiB, the largest content that stays in the record. The limit applies to the raw
    // size: as base64 these bytes take 43692 characters and are still kept inline.
    small->setFileData(QByteArray(32768, 's'));
    small->setImportedAt(created);
    ExpenseDocument* large = insert<ExpenseDocument>();
    QByteArray largeData(32769, Qt::Uninitialized);
    // 251 is prime, so the pattern repeats every 251 bytes and does not line up with blocks of a
    // power-of-two size; a lost or swapped block would show in the comparison.
    for (int i = 0; i < largeData.size(); ++i)
        largeData[i] = char((i * 7919) % 251);
    large->setFileData(largeData);
    Invoice* billed = invoice(QStringLiteral("7"), 2024, {});
    billed->setClient(client);
    ASSERT_SAVED(view());

    const Result<BackupExportResult> result = run();
    ASSERT_TRUE(result.ok()) << qPrintable(result.error().fullDescription());
    const QList<ArchiveEntry> entries = readArchive(archivePath());

    const QJsonObject clientRecord = recordWithID(records(entries, QStringLiteral("Client")), client->id());
    EXPECT_EQ(clientRecord[QStringLiteral("attributes")][QStringLiteral("companyName")].toString(), QStringLiteral("Müller/Söhne"));
    // Looks at the raw bytes, since parsing turns an escaped slash back into a plain one and would
    // hide the difference.
    EXPECT_TRUE(find(entries, QStringLiteral("data/Client.json"))->data.contains("Müller/Söhne")) << "slashes unescaped";
    EXPECT_FALSE(clientRecord[QStringLiteral("attributes")].toObject().contains(QStringLiteral("id")));
    // A to-one relationship is written as the id text of its target.
    const QJsonObject invoiceRecord = recordWithID(records(entries, QStringLiteral("Invoice")), billed->id());
    EXPECT_EQ(invoiceRecord[QStringLiteral("relationships")][QStringLiteral("client")].toString(),
        client->id().toString(QUuid::WithoutBraces).toUpper());

    const QJsonArray documents = records(entries, QStringLiteral("ExpenseDocument"));
    ASSERT_EQ(documents.size(), 2);
    EXPECT_LT(documents[0][QStringLiteral("id")].toString(), documents[1][QStringLiteral("id")].toString()) << "sorted by id";
    const QJsonObject inlineRecord = recordWithID(documents, small->id());
    EXPECT_EQ(QByteArray::fromBase64(inlineRecord[QStringLiteral("attributes")][QStringLiteral("fileData")][QStringLiteral("base64")]
                                         .toString().toLatin1()),
        QByteArray(32768, 's'));
    EXPECT_EQ(inlineRecord[QStringLiteral("attributes")][QStringLiteral("importedAt")].toDouble(), created.secondsSinceReference());
    const QString largeID = large->id().toString(QUuid::WithoutBraces).toUpper();
    const QString path = QStringLiteral("data/files/ExpenseDocument/%1_fileData").arg(largeID);
    EXPECT_EQ(recordWithID(documents, large->id())[QStringLiteral("attributes")][QStringLiteral("fileData")][QStringLiteral("file")].toString(), path);
    const ArchiveEntry* file = find(entries, path);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->data, largeData);
    EXPECT_EQ(file->method, 8) << "binaries up to 2 MiB are offered to DEFLATE";
}

TEST_F(BackupExporterTest, InvoicePDFsAreCopiedPerYearWithNamesUniqueWithoutRegardToCase)
{
    const QByteArray pdf = QByteArray("%PDF-1.7\n") + QByteArray(5000, 'x');
    // Two invoices numbered 1 in 2024 share a folder, so one becomes 1-2.pdf, while the 1 of 2023
    // has a folder of its own and keeps 1.pdf. A-1 and a-1 differ in case alone and would collide
    // on a file system that ignores it, so the latter becomes a-1-2.pdf.
    invoice(QStringLiteral("1"), 2024, pdf);
    invoice(QStringLiteral("1"), 2024, pdf);
    invoice(QStringLiteral("A-1"), 2024, pdf);
    invoice(QStringLiteral("a-1"), 2024, pdf);
    invoice(QStringLiteral("1"), 2023, pdf);
    // Without a number, the first eight characters of the id name the copy.
    Invoice* unnumbered = invoice(QString(), 2024, pdf);
    // The slash would open a subfolder, so the copy is called RE-9.pdf.
    Invoice* withAttachments = invoice(QStringLiteral("RE/9"), 2024, pdf);
    invoice(QStringLiteral("no archive"), 2024, {});
    InvoiceAttachmentList list;
    InvoiceArchive archive = *InvoiceArchive::load(*withAttachments);
    // The digest list is optional and has to exist before the loop appends to it.
    archive.attachmentDigests = QStringList();
    for (const QByteArray& data : { QByteArray("%PDF first"), QByteArray("%PDF second") }) {
        InvoiceAttachment file;
        file.id = QUuid::createUuid();
        file.name = QStringLiteral("Stundenzettel");
        file.fileName = QStringLiteral("Stundenzettel.pdf");
        file.mimeCode = QStringLiteral("application/pdf");
        file.data = data;
        file.byteSize = data.size();
        file.sha256 = QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
        list.items.append(file);
        archive.attachmentDigests->append(file.sha256);
    }
    withAttachments->setAttachmentsData(list.toPropertyList());
    // The digests were added to a local copy of the archive; without storing it again they would
    // not reach the invoice.
    InvoiceArchive::store(archive, *withAttachments);
    ASSERT_SAVED(view());

    const Result<BackupExportResult> result = run();
    ASSERT_TRUE(result.ok()) << qPrintable(result.error().fullDescription());
    const QList<ArchiveEntry> entries = readArchive(archivePath());
    QStringList copies;
    for (const ArchiveEntry& entry : entries)
        if (entry.name.startsWith(QStringLiteral("Dokumente/")))
            copies.append(entry.name);
    copies.sort();
    const QString unnumberedName = unnumbered->id().toString(QUuid::WithoutBraces).toUpper().left(8);
    QStringList expected { QStringLiteral("Dokumente/Rechnungen/2023/1.pdf"), QStringLiteral("Dokumente/Rechnungen/2024/1.pdf"),
        QStringLiteral("Dokumente/Rechnungen/2024/1-2.pdf"), QStringLiteral("Dokumente/Rechnungen/2024/A-1.pdf"),
        QStringLiteral("Dokumente/Rechnungen/2024/a-1-2.pdf"), QStringLiteral("Dokumente/Rechnungen/2024/RE-9.pdf"),
        QStringLiteral("Dokumente/Rechnungen/2024/RE-9-Anlage-Stundenzettel.pdf"),
        QStringLiteral("Dokumente/Rechnungen/2024/RE-9-Anlage-Stundenzettel-2.pdf"),
        QStringLiteral("Dokumente/Rechnungen/2024/%1.pdf").arg(unnumberedName) };
    expected.sort();
    EXPECT_EQ(copies, expected);
    const ArchiveEntry* copy = find(entries, QStringLiteral("Dokumente/Rechnungen/2023/1.pdf"));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->data, pdf);
    EXPECT_EQ(copy->method, 0) << "invoice copies are never compressed";
    // Both attachments have the same file name, so the content shows which one got the suffix: the
    // second in the list.
    EXPECT_EQ(find(entries, QStringLiteral("Dokumente/Rechnungen/2024/RE-9-Anlage-Stundenzettel-2.pdf"))->data, QByteArray("%PDF second"));
}

TEST_F(BackupExporterTest, BinaryEntriesUpTo2MiBAreOfferedToDeflateAndLargerOnesStored)
{
    ExpenseDocument* limit = insert<ExpenseDocument>();
    // 2 × 1024 × 1024 = 2097152 bytes is the last size offered to DEFLATE; one byte more is
    // stored. A run of one letter compresses very well, so method 0 for the larger entry comes
    // from its size, not from poor compression.
    limit->setFileData(QByteArray(2097152, 'a'));
    ExpenseDocument* over = insert<ExpenseDocument>();
    over->setFileData(QByteArray(2097153, 'a'));
    ASSERT_SAVED(view());

    const Result<BackupExportResult> result = run();
    ASSERT_TRUE(result.ok()) << qPrintable(result.error().fullDescription());
    const QList<ArchiveEntry> entries = readArchive(archivePath());
    const auto entryOf = [&](ExpenseDocument* document) {
        return find(entries, QStringLiteral("data/files/ExpenseDocument/%1_fileData")
                                 .arg(document->id().toString(QUuid::WithoutBraces).toUpper()));
    };
    ASSERT_TRUE(entryOf(limit) && entryOf(over));
    EXPECT_EQ(entryOf(limit)->method, 8);
    EXPECT_EQ(entryOf(over)->method, 0);
    EXPECT_EQ(entryOf(over)->data.size(), 2097153);
}

TEST_F(BackupExporterTest, AnEntityLargerThanMemoryHoldsIsWrittenWholeAndSorted)
{
    // 300 records of about 40 KB each: more than an entity keeps in memory.
    QSet<QString> ids;
    for (int i = 0; i < 300; ++i) {
        ExpenseDocument* document = insert<ExpenseDocument>();
        // About 30000 bytes are below 32 KiB and stay inline, as some 40000 base64 characters. The
        // counter at the end makes each content different.
        document->setFileData(QByteArray(30000, char('a' + i % 26)) + QByteArray::number(i));
        ids.insert(document->id().toString(QUuid::WithoutBraces).toUpper());
    }
    ASSERT_SAVED(view());
    const Result<BackupExportResult> result = run();
    ASSERT_TRUE(result.ok()) << qPrintable(result.error().fullDescription());
    const QList<ArchiveEntry> entries = readArchive(archivePath());
    const ArchiveEntry* file = find(entries, QStringLiteral("data/ExpenseDocument.json"));
    ASSERT_TRUE(file);
    // 300 records of at least 40000 characters make 12 million bytes, above 8 << 20 = 8388608.
    EXPECT_GT(file->data.size(), 8 << 20);
    EXPECT_EQ(file->method, 8);
    const QJsonArray documents = QJsonDocument::fromJson(file->data).array();
    ASSERT_EQ(documents.size(), 300);
    QSet<QString> written;
    for (qsizetype i = 0; i < documents.size(); ++i) {
        written.insert(documents[i][QStringLiteral("id")].toString());
        // The first record has no predecessor. Strict < between neighbours shows the order and
        // rules out duplicate ids.
        if (i > 0) {
            EXPECT_LT(documents[i - 1][QStringLiteral("id")].toString(), documents[i][QStringLiteral("id")].toString());
        }
    }
    EXPECT_EQ(written, ids);
    EXPECT_TRUE(QDir(workFolder()).isEmpty()) << "no spooled records are left";
}

TEST_F(BackupExporterTest, AnExpensesOriginalIsWrittenOnceAsItsReadableCopy)
{
    const auto expense = [&](const QString& seller, const QString& number) {
        Expense* expense = insert<Expense>();
        expense->setSellerName(seller);
        expense->setInternalNumber(number);
        expense->setInvoiceDate(Date::fromDateTime(QDateTime(QDate(2024, 2, 3), QTime(12, 0))));
        return expense;
    };
    const auto document = [&](Expense* expense, const QByteArray& data, const QString& role, const std::optional<QString>& type) {
        ExpenseDocument* document = insert<ExpenseDocument>();
        document->setFileData(data);
        document->setSha256(ExpenseDocument::sha256Hex(data));
        document->setContentType(type);
        document->setRoleRaw(role);
        document->setExpense(expense);
        return document;
    };
    Expense* bakery = expense(QStringLiteral("Bäckerei Schmidt"), QStringLiteral("A-7"));
    // 40009 bytes exceed 32 KiB, so a document without the role of an original would go below
    // data/files at this size.
    const QByteArray scan = QByteArray("%PDF-1.4\n") + QByteArray(40000, 'b');
    ExpenseDocument* original = document(bakery, scan, QStringLiteral("original"), QStringLiteral("com.adobe.pdf"));
    ExpenseDocument* note = document(bakery, QByteArray("Notiz"), QStringLiteral("attachment"), std::nullopt);
    // Seller, number, date and content match the first expense, so both originals ask for the same
    // file name.
    Expense* other = expense(QStringLiteral("Bäckerei Schmidt"), QStringLiteral("A-7"));
    ExpenseDocument* second = document(other, scan, QStringLiteral("original"), QStringLiteral("com.adobe.pdf"));
    ASSERT_SAVED(view());

    const Result<BackupExportResult> result = run();
    ASSERT_TRUE(result.ok()) << qPrintable(result.error().fullDescription());
    const QList<ArchiveEntry> entries = readArchive(archivePath());
    const QJsonArray documents = records(entries, QStringLiteral("ExpenseDocument"));
    // The name joins date, number, seller and the first eight characters of the content's SHA-256.
    // The seller is brought to ASCII: ä becomes ae and the space a hyphen.
    const QString stem = QStringLiteral("Dokumente/Ausgaben/2024-02-03_A-7_Baeckerei-Schmidt_") + original->sha256()->left(8);

    // The original lies once, in the expenses folder of the documents, and its record points there.
    // The same name for another expense's original gets "-2": the expense whose id sorts first keeps it.
    const bool bakeryFirst = bakery->id().toString(QUuid::WithoutBraces).toUpper() < other->id().toString(QUuid::WithoutBraces).toUpper();
    // The test does not choose the ids, so it works out from their order which original keeps the
    // plain name.
    const QString copyPath = stem + (bakeryFirst ? QStringLiteral(".pdf") : QStringLiteral("-2.pdf"));
    const QString secondPath = stem + (bakeryFirst ? QStringLiteral("-2.pdf") : QStringLiteral(".pdf"));
    EXPECT_EQ(recordWithID(documents, original->id())[QStringLiteral("attributes")][QStringLiteral("fileData")]
                  [QStringLiteral("file")].toString(), copyPath);
    EXPECT_EQ(recordWithID(documents, second->id())[QStringLiteral("attributes")][QStringLiteral("fileData")]
                  [QStringLiteral("file")].toString(), secondPath);
    const ArchiveEntry* copy = find(entries, copyPath);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->data, scan);
    // Entries are counted by content, so an extra copy would be found under whatever name it had.
    int copiesOfScan = 0;
    for (const ArchiveEntry& entry : entries)
        copiesOfScan += entry.data == scan ? 1 : 0;
    EXPECT_EQ(copiesOfScan, 2) << "each original once, no second copy below data/files";
    EXPECT_FALSE(find(entries, QStringLiteral("data/files/ExpenseDocument/%1_fileData")
                                   .arg(original->id().toString(QUuid::WithoutBraces).toUpper())));
    // A document that is no original stays in its record.
    EXPECT_EQ(recordWithID(documents, note->id())[QStringLiteral("attributes")][QStringLiteral("fileData")]
                  [QStringLiteral("base64")].toString(), QString::fromLatin1(QByteArray("Notiz").toBase64()));
}

TEST_F(BackupExporterTest, ASaveDuringTheRunDoesNotEnterTheBackup)
{
    for (int i = 0; i < 250; ++i)
        insert<Client>()->setCompanyName(QStringLiteral("Kunde %1").arg(i));
    ASSERT_SAVED(view());
    // The flag limits the save to the first progress call and later proves that a call came at
    // all; without one the test would show nothing.
    bool savedMeanwhile = false;
    const Result<BackupExportResult> result = run([&](double) {
        if (savedMeanwhile)
            return;
        savedMeanwhile = true;
        insert<Client>()->setCompanyName(QStringLiteral("Später"));
        for (ManagedObject* client : view().fetch(Client::fetchRequest()).valueOr({}))
            static_cast<Client*>(client)->setCompanyName(QStringLiteral("Geändert"));
        // ASSERT macros return from the enclosing function, here the lambda, so a failed save ends
        // this callback and not the run. This also requires the lambda to return nothing.
        ASSERT_SAVED(view());
    });
    ASSERT_TRUE(result.ok()) << qPrintable(result.error().fullDescription());
    ASSERT_TRUE(savedMeanwhile);
    const QJsonArray clients = records(readArchive(archivePath()), QStringLiteral("Client"));
    // 250 and not 251: the client added during the run is missing, and the loop below shows that
    // the renaming did not get in either.
    ASSERT_EQ(clients.size(), 250);
    for (const QJsonValue& client : clients)
        EXPECT_TRUE(client[QStringLiteral("attributes")][QStringLiteral("companyName")].toString().startsWith(QStringLiteral("Kunde ")));
    EXPECT_TRUE(QDir(workFolder()).isEmpty()) << "the snapshot is removed";
}

TEST_F(BackupExporterTest, CancellingStopsBeforeTheNextBatchAndLeavesNoFile)
{
    for (int i = 0; i < 350; ++i)
        insert<Client>()->setCompanyName(QStringLiteral("Kunde %1").arg(i));
    ASSERT_SAVED(view());
    std::atomic<bool> cancelled = false;
    int batches = 0;
    const Result<BackupExportResult> result = run(
        [&](double) {
            // The third call sets the flag, and a fourth would raise the count to 4. The 350
            // clients have to leave work after the third call, or the run could finish before it
            // sees the flag.
            if (++batches == 3)
                cancelled = true;
        },
        &cancelled);
    ASSERT_FALSE(result.ok());
    // Cancelling is reported as an error of its own kind, so callers can tell it from a failure.
    EXPECT_TRUE(BackupError::isCancellation(result.error()));
    EXPECT_EQ(batches, 3);
    EXPECT_FALSE(QFile::exists(archivePath()));
    // QDir::isEmpty also holds for a folder that is not there, so this passes whether or not the
    // run removes the folder itself.
    EXPECT_TRUE(QDir(workFolder()).isEmpty());
}

} // namespace
