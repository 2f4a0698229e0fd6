// Restoring a backup into a store: a round trip into an empty store gives back every record as it
// was, a second restore adds nothing, and a damaged entry or a cancellation leaves the store as it was.
#include "StoreTestSupport.h"
#include "backup/BackupArchive.h"
#include "backup/BackupError.h"
#include "backup/BackupExporter.h"
#include "backup/BackupRestorer.h"
#include "backup/ZipArchiveReader.h"
#include "einvoice/archive/InvoiceArchive.h"
#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "model/Invoice.h"
#include "model/InvoiceLineItem.h"
#include "model/InvoicePayment.h"
#include "store/ObjectContext.h"
#include "store/PersistentContainer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

namespace {

class BackupRestorerTest : public StoreTest
{
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        m_targetDefaults = std::make_unique<UserDefaults>(m_dir.filePath(QStringLiteral("target.ini")));
        m_target = std::make_unique<PersistenceController>(false, m_dir.filePath(QStringLiteral("Target.sqlite")),
            m_targetDefaults.get(), PersistentStore::Options {});
        ASSERT_FALSE(m_target->loadState()->error().has_value());
    }

    void TearDown() override
    {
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
        invoice->setInvoiceDate(Date::fromDateTime(QDateTime(QDate(2026, 2, 3), QTime(9, 41, 17, 123))));
        invoice->setClient(client);
        InvoiceArchive archive;
        archive.pdf = QByteArray(70000, 'p');
        InvoiceArchive::store(archive, *invoice);
        auto* line = view().insert<InvoiceLineItem>();
        line->setName(QStringLiteral("Beratung"));
        line->setInvoice(invoice);
        auto* payment = view().insert<InvoicePayment>();
        payment->setInvoice(invoice);
        ASSERT_TRUE(view().save().ok());
    }

    QString exportOf(PersistenceController& controller, const QString& name)
    {
        const QString path = m_dir.filePath(name);
        BackupExporter::Options options = BackupExporter::Options::make(false, QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9)));
        Result<BackupExportResult> written = BackupExporter::run(path, controller.container().store(), m_dir.filePath(QStringLiteral("work")), options);
        EXPECT_TRUE(written.ok());
        return path;
    }

    // Every entity file of an export but the device's own report.
    QHash<QString, QByteArray> dump(PersistenceController& controller, const QString& name)
    {
        auto reader = ZipArchiveReader::open(exportOf(controller, name));
        EXPECT_TRUE(reader.ok());
        QHash<QString, QByteArray> files;
        if (!reader.ok())
            return files;
        for (const ZipArchiveReader::Entry& entry : (*reader)->entries())
            if (entry.name.startsWith(QStringLiteral("data/")) && !entry.name.contains(QStringLiteral("DeviceReport")))
                files.insert(entry.name, (*reader)->data(entry.name, 1 << 30).valueOr({}));
        return files;
    }

    BackupRestoreResult restoreInto(PersistenceController& target, const QString& archivePath, const std::atomic<bool>* cancelled = nullptr)
    {
        auto archive = BackupArchive::open(archivePath);
        EXPECT_TRUE(archive.ok());
        if (!archive.ok())
            return { {}, archive.error() };
        auto records = (*archive)->readRecords();
        EXPECT_TRUE(records.ok());
        if (!records.ok())
            return { {}, records.error() };
        ObjectContext& context = target.viewContext();
        Result<RestoreStoreState> state = BackupRestorer::readStoreState(context, TallwickModel::shared(), *records);
        EXPECT_TRUE(state.ok());
        Result<BackupRestorePlan> plan = BackupRestorer::makePlan(QDateTime::currentDateTime(), *state, TallwickModel::shared(), *records, (*archive)->manifest());
        EXPECT_TRUE(plan.ok());
        return BackupRestorer::restore(*plan, **archive, context, TallwickModel::shared(), {}, cancelled);
    }

    QByteArray storeDigest()
    {
        m_target.reset();
        QFile file(m_dir.filePath(QStringLiteral("Target.sqlite")));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray digest = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
        m_target = std::make_unique<PersistenceController>(false, m_dir.filePath(QStringLiteral("Target.sqlite")),
            m_targetDefaults.get(), PersistentStore::Options {});
        return digest;
    }

    std::unique_ptr<UserDefaults> m_targetDefaults;
    std::unique_ptr<PersistenceController> m_target;
};

TEST_F(BackupRestorerTest, ARoundTripGivesBackEveryRecordAndASecondRestoreAddsNothing)
{
    fill();
    const QString archive = exportOf(controller(), QStringLiteral("source.twbackup"));
    const QHash<QString, QByteArray> before = dump(controller(), QStringLiteral("before.twbackup"));

    const BackupRestoreResult first = restoreInto(*m_target, archive);
    ASSERT_FALSE(first.failure.has_value()) << qPrintable(first.failure->description());
    EXPECT_GE(first.totalInserted(), 5);
    EXPECT_EQ(first.inserted.value(QStringLiteral("Invoice")), 1);

    const QHash<QString, QByteArray> after = dump(*m_target, QStringLiteral("after.twbackup"));
    ASSERT_EQ(after.keys().size(), before.keys().size());
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_EQ(after.value(it.key()), it.value()) << qPrintable(it.key());

    const BackupRestoreResult second = restoreInto(*m_target, archive);
    EXPECT_FALSE(second.failure.has_value());
    EXPECT_EQ(second.totalInserted(), 0);
}

TEST_F(BackupRestorerTest, ADamagedEntryOrACancelLeavesTheStoreAsItWas)
{
    fill();
    const QString archive = exportOf(controller(), QStringLiteral("source.twbackup"));
    const QByteArray untouched = storeDigest();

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
    const qsizetype data = header + 30 + quint8(bytes[header + 26]) + (quint8(bytes[header + 27]) << 8)
        + quint8(bytes[header + 28]) + (quint8(bytes[header + 29]) << 8);
    const qsizetype at = data + qsizetype(referenced->compressedSize) / 2;
    bytes[at] = char(bytes[at] ^ 0x01);
    file.seek(0);
    file.write(bytes);
    file.close();
    const BackupRestoreResult damaged = restoreInto(*m_target, archive);
    ASSERT_TRUE(damaged.failure.has_value());
    EXPECT_EQ(BackupError::kind(*damaged.failure), BackupError::Kind::notABackup);
    EXPECT_EQ(damaged.totalInserted(), 0);
    EXPECT_EQ(storeDigest(), untouched);
}

} // namespace
