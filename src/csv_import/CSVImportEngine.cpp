// Loading, previewing and committing an import.
#include "csv_import/CSVImportEngine.h"

#include "company/CompanyDirectory.h"
#include "csv_import/ImportKeyIndex.h"
#include "model/CompanyProfile.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/EnclosingTransaction.h"
#include "store/FetchRequest.h"
#include "store/ObjectID.h"
#include "store/PersistentContainer.h"
#include "store/SaveFailure.h"

#include <QUuid>

#include <algorithm>
#include <vector>

QString CSVImportEngine::errorDescription(ImportError error)
{
    switch (error) {
    case ImportError::decodingFailed:
        return LocalizedStrings::text(QStringLiteral("Die Datei konnte nicht gelesen werden (unbekannte Zeichenkodierung)."));
    case ImportError::emptyFile: return LocalizedStrings::text(QStringLiteral("Die Datei enthält keine Datenzeilen."));
    case ImportError::noProfile: return LocalizedStrings::text(QStringLiteral("Es ist noch kein Unternehmensprofil angelegt."));
    case ImportError::fileTooLarge: return LocalizedStrings::text(QStringLiteral("csvImport.fileTooLarge"));
    case ImportError::cancelled: return LocalizedStrings::text(QStringLiteral("csvImport.cancelled"));
    case ImportError::blankFile: return LocalizedStrings::text(QStringLiteral("csvImport.blankFile"));
    case ImportError::notCSV: return LocalizedStrings::text(QStringLiteral("csvImport.notCSV"));
    case ImportError::spreadsheet: return LocalizedStrings::text(QStringLiteral("csvImport.spreadsheet"));
    }
    return {};
}

std::variant<std::shared_ptr<CSVImportEngine>, CSVImportEngine::LoadFailure> CSVImportEngine::load(QByteArray data,
    ImportKind kind, std::shared_ptr<const RowImporter> importer, const std::optional<QString>& delimiter,
    WorkControl* control)
{
    const auto failed = [](ImportError error) { return LoadFailure { error, errorDescription(error) }; };
    if (data.size() > maximumFileSize)
        return failed(ImportError::fileTooLarge);
    switch (CSVDecoder::content(data)) {
    case CSVDecoder::Content::empty: return failed(ImportError::blankFile);
    case CSVDecoder::Content::spreadsheet: return failed(ImportError::spreadsheet);
    case CSVDecoder::Content::binary: return failed(ImportError::notCSV);
    case CSVDecoder::Content::text: break;
    }
    std::optional<CSVDecoder::Result> decoded = CSVDecoder::decode(data);
    if (!decoded) {
        if (const std::optional<CSVDecoder::Failure> failure = CSVDecoder::failure(data))
            return LoadFailure { ImportError::decodingFailed,
                LocalizedStrings::format(QStringLiteral("csvImport.encodingBroken %@ %lld"),
                    { CSVDecoder::encodingLabel(failure->encoding), qlonglong(failure->line) }) };
        return failed(ImportError::decodingFailed);
    }
    data = QByteArray();
    const QString used = delimiter && !delimiter->isEmpty() ? *delimiter : CSVTable::detectDelimiter(decoded->text);
    // Decoding is a tenth of the work, reading the table the rest.
    const auto progress = [control](qsizetype read, qsizetype total) {
        if (!control)
            return true;
        control->permille = int(100 + 900 * read / std::max<qsizetype>(1, total));
        return !control->cancelled.load();
    };
    progress(0, 1);
    auto table = std::make_shared<CSVTable>(CSVTable::parse(decoded->text, used, progress));
    const CSVDecoder::Encoding encoding = decoded->encoding;
    // The text is let go before the rows are checked.
    decoded.reset();
    if (control && control->cancelled)
        return failed(ImportError::cancelled);
    if (table->headers.isEmpty())
        return failed(ImportError::blankFile);
    if (table->rowCount() == 0)
        return failed(ImportError::emptyFile);
    std::shared_ptr<CSVImportEngine> engine(new CSVImportEngine);
    engine->m_kind = kind;
    engine->m_importer = std::move(importer);
    engine->m_table = std::move(table);
    engine->m_delimiter = used;
    engine->m_encoding = encoding;
    return engine;
}

QList<ImportFieldSpec> CSVImportEngine::missingRequiredFields(const ColumnMapping& mapping) const
{
    QList<ImportFieldSpec> missing;
    for (const ImportFieldSpec& field : m_importer->fields()) {
        if (field.required && !mapping.fieldToColumn.contains(field.key))
            missing.append(field);
    }
    return missing;
}

QSet<QString> CSVImportEngine::existingKeys(ObjectContext& context) const
{
    const QHash<QString, ManagedObject*> existing = m_importer->existingItemsByKey(context);
    return QSet<QString>(existing.keyBegin(), existing.keyEnd());
}

std::optional<ImportPreview> CSVImportEngine::buildPreview(
    const ColumnMapping& mapping, const QSet<QString>& existingKeys, WorkControl* control) const
{
    const QList<ImportFieldSpec> fields = m_importer->fields();
    ImportPreview preview(m_table, mapping, m_importer, existingKeys);
    // The first row of each key, by the row's index.
    ImportKeyIndex seen([&](int row) { return m_importer->duplicateKeys(mapping.values(m_table->row(row), fields)); });
    const qsizetype rows = m_table->rowCount();
    for (qsizetype i = 0; i < rows; ++i) {
        if (control && i % 1024 == 0) {
            control->permille = int(1000 * i / rows);
            if (control->cancelled)
                return std::nullopt;
        }
        const ImportValues values = mapping.values(m_table->row(i), fields);
        const bool hasErrors = !m_importer->validate(values).isEmpty();
        const QStringList keys = m_importer->duplicateKeys(values);
        int duplicateOf = 0;
        for (const QString& key : keys) {
            if (existingKeys.contains(key)) {
                duplicateOf = ImportPreview::storedRecord;
                break;
            }
        }
        for (const QString& key : keys) {
            const std::optional<int> earlier = seen.find(key);
            if (!earlier)
                seen.insert(key, int(i));
            else if (duplicateOf == 0)
                duplicateOf = *earlier + 2;
        }
        preview.append(hasErrors, duplicateOf);
    }
    return preview;
}

namespace {

// Rows written and saved at a time inside the commit's one transaction; the context forgets the
// records of each batch once it is saved, so that a file at the size limit is not held as records.
constexpr int commitBatchRows = 1000;

// One run of the commit inside its transaction, on the context's thread. The records are known by
// their keys in the store, or by their position among the created ones; only the current batch's
// records are objects.
class CommitWriting
{
public:
    CommitWriting(const ImportPreview& preview, const RowImporter& importer, ObjectContext& context,
        CSVImportEngine::CommitControl* control)
        : m_preview(preview)
        , m_importer(importer)
        , m_context(context)
        , m_control(control)
        , m_createdByKey([this](int entry) { return m_importer.duplicateKeys(m_preview.values(m_createdRows[entry])); })
    { }

    bool cancelled() const { return m_control && m_control->cancelled.load(); }

    // The stored records by their keys: the first record found keeps a shared key.
    void readExisting()
    {
        const QHash<QString, ManagedObject*> existing = m_importer.existingItemsByKey(m_context);
        m_existing.reserve(existing.size());
        for (auto it = existing.cbegin(); it != existing.cend(); ++it)
            m_existing.insert(it.key(), Record { -1, it.value()->objectID() });
        m_context.reset();
    }

    // When no row gives a number, the numbers in use after the import are those stored before it (an
    // update keeps a record's number): each batch's new records are then numbered before the batch
    // is saved, rather than written a second time, unless a later row's update could change which
    // of them want a number.
    void prepareNumbering(DedupStrategy strategy)
    {
        const QString attribute = m_importer.numberAttribute();
        bool rowsGiveNumbers = false;
        for (int index = 0; index < m_preview.size() && !rowsGiveNumbers; ++index)
            rowsGiveNumbers = m_preview.include(index) && !m_preview.value(index, attribute).trimmed().isEmpty();
        if (rowsGiveNumbers || (strategy == DedupStrategy::update && !m_importer.numbersEveryNumberless()))
            return;
        if (CompanyProfile* profile = CompanyDirectory::profile(m_importer.scope(), m_context)) {
            m_used = m_importer.raiseCounter(*profile, m_context);
            m_numberedAsWritten = true;
        }
    }

    // Writes the included rows in order; the first failed save ends it.
    Status writeRows(DedupStrategy strategy, ImportSummary& summary)
    {
        const int included = m_preview.includedCount();
        m_createdRows.reserve(included);
        m_createdIDs.reserve(included);
        m_createdKeys.reserve(included);
        int inBatch = 0;
        for (int index = 0; index < m_preview.size(); ++index) {
            if (!m_preview.include(index))
                continue;
            if (cancelled())
                return {};
            if (m_control)
                ++m_control->handled;
            // Each row's values are made from the table once, when it is written.
            const ImportValues values = m_preview.values(index);
            if (!m_importer.validate(values).isEmpty()) {
                ++summary.skippedInvalid;
                continue;
            }
            const QStringList keys = m_importer.duplicateKeys(values);
            std::optional<Record> match;
            for (const QString& key : keys) {
                if (const auto stored = m_existing.constFind(key); stored != m_existing.cend()) {
                    match = stored.value();
                    break;
                }
                if (const std::optional<int> entry = m_createdByKey.find(key)) {
                    match = Record { *entry, {} };
                    break;
                }
            }
            if (match && strategy == DedupStrategy::skip) {
                ++summary.skippedDuplicates;
                continue;
            }
            ManagedObject* written = m_importer.apply(values, match ? object(*match) : nullptr, m_context);
            // A new record is found by its row's keys, as the preview found the file's repeated rows;
            // an updated one by what it holds now.
            if (match) {
                ++summary.updated;
                if (match->created >= 0)
                    m_wantsNumber[size_t(match->created)] = m_importer.wantsNumber(*written);
                const Record updated = match->created >= 0 ? *match : Record { -1, written->objectID() };
                for (const QString& key : m_importer.duplicateKeys(*written))
                    m_existing.insert(key, updated);
            } else {
                const int entry = int(m_createdRows.size());
                for (const QString& key : keys)
                    m_createdByKey.insert(key, entry);
                m_createdRows.append(index);
                m_batch.append(written);
                m_wantsNumber.push_back(m_importer.wantsNumber(*written));
                ++summary.inserted;
            }
            if (++inBatch == commitBatchRows) {
                inBatch = 0;
                if (Status saved = saveBatch(); !saved)
                    return saved;
            }
        }
        return saveBatch();
    }

    // After the last row: the counter is raised past the numbers in use and the created records
    // that want a number get the next free ones, a batch at a time.
    Status numberCreated(const CompanyScope& scope)
    {
        if (m_numberedAsWritten)
            return saveAndForget();
        const qsizetype wanting = std::count(m_wantsNumber.cbegin(), m_wantsNumber.cend(), true);
        CompanyProfile* profile = CompanyDirectory::profile(scope, m_context);
        if (!profile)
            return Error::store(StoreErrorCode::StoreSave, CSVImportEngine::errorDescription(CSVImportEngine::ImportError::noProfile));
        QSet<QString> used = m_importer.raiseCounter(*profile, m_context);
        const QList<std::optional<QString>> numbers
            = RowImporter::claimNumbers(int(wanting), m_importer.numberBase(), used, *profile, m_context);
        qsizetype next = 0;
        QList<QUuid> batch;
        const auto number = [&]() -> Status {
            FetchRequest request(m_importer.entity());
            QVariantList ids;
            ids.reserve(batch.size());
            for (const QUuid& id : std::as_const(batch))
                ids.append(id);
            request.where(Predicate::in(QStringLiteral("id"), ids));
            const Result<QList<ManagedObject*>> records = m_context.fetch(request);
            if (!records)
                return records.error();
            QHash<QUuid, ManagedObject*> byID;
            byID.reserve(records->size());
            for (ManagedObject* record : *records)
                byID.insert(record->value(u"id").toUuid(), record);
            for (const QUuid& id : std::as_const(batch)) {
                if (ManagedObject* record = byID.value(id))
                    m_importer.setNumber(*record, numbers.value(next));
                ++next;
            }
            batch.clear();
            return saveAndForget();
        };
        for (qsizetype entry = 0; entry < qsizetype(m_wantsNumber.size()); ++entry) {
            if (!m_wantsNumber[size_t(entry)])
                continue;
            batch.append(m_createdIDs[entry]);
            if (batch.size() == commitBatchRows) {
                if (cancelled())
                    return {};
                if (Status numbered = number(); !numbered)
                    return numbered;
            }
        }
        // Also when nothing was numbered: the counter may have been raised.
        return number();
    }

private:
    // A record that a key finds: the position of a created one, or a stored one.
    struct Record
    {
        int created = -1;
        ObjectID stored;
    };

    ManagedObject* object(const Record& record)
    {
        if (record.created < 0)
            return m_context.objectWithID(record.stored);
        const qsizetype inBatch = record.created - (m_createdRows.size() - m_batch.size());
        if (inBatch >= 0)
            return m_batch[inBatch];
        return m_context.objectWithID(ObjectID::permanent(m_importer.entity(), m_createdKeys[record.created]));
    }

    Status saveBatch()
    {
        if (m_numberedAsWritten)
            numberBatch();
        // The identifiers and keys (given by the save) of the batch's new records, by which they are
        // found again.
        Status saved = m_context.saveIfChanged();
        for (ManagedObject* record : std::as_const(m_batch)) {
            m_createdIDs.append(record->value(u"id").toUuid());
            m_createdKeys.append(record->objectID().primaryKey());
        }
        m_batch.clear();
        m_context.reset();
        return saved;
    }

    // The batch's new records that want a number get the next free ones.
    void numberBatch()
    {
        const qsizetype first = m_createdRows.size() - m_batch.size();
        QList<ManagedObject*> wanting;
        for (qsizetype i = 0; i < m_batch.size(); ++i) {
            if (m_wantsNumber[size_t(first + i)]) {
                wanting.append(m_batch[i]);
                m_wantsNumber[size_t(first + i)] = false;
            }
        }
        CompanyProfile* profile = CompanyDirectory::profile(m_importer.scope(), m_context);
        if (wanting.isEmpty() || !profile)
            return;
        const QList<std::optional<QString>> numbers
            = RowImporter::claimNumbers(int(wanting.size()), m_importer.numberBase(), m_used, *profile, m_context);
        for (qsizetype i = 0; i < wanting.size(); ++i)
            m_importer.setNumber(*wanting[i], numbers[i]);
    }

    // Saves the batch into the transaction and lets go of its records; the keys of stored records
    // stay valid, their objects are faulted in again when a later row needs them.
    Status saveAndForget()
    {
        Status saved = m_context.saveIfChanged();
        m_context.reset();
        return saved;
    }

    const ImportPreview& m_preview;
    const RowImporter& m_importer;
    ObjectContext& m_context;
    CSVImportEngine::CommitControl* m_control;
    QHash<QString, Record> m_existing;
    // The created records: the rows they were written from, their identifiers once saved, and
    // keys once saved, and whether they want a number; the records of the batch not yet saved.
    QList<int> m_createdRows;
    QList<QUuid> m_createdIDs;
    QList<qint64> m_createdKeys;
    std::vector<bool> m_wantsNumber;
    QList<ManagedObject*> m_batch;
    ImportKeyIndex m_createdByKey;
    // Numbered batch by batch, with the numbers in use.
    bool m_numberedAsWritten = false;
    QSet<QString> m_used;
};

} // namespace

ImportSummary CSVImportEngine::commit(const ImportPreview& preview, DedupStrategy strategy, PersistentContainer& container,
    CommitControl* control) const
{
    const int included = preview.includedCount();
    auto failedSummary = [included](const QString& reason) {
        ImportSummary failed;
        failed.failed = included;
        failed.failureReason = reason;
        return failed;
    };

    // A context of the calling thread (the wizard runs the commit on a worker of its own), with a
    // connection of its own: no further thread is started and handed the work.
    auto context = std::make_unique<ObjectContext>(&container.store(), ObjectContext::Concurrency::MainQueue);
    context->setName(QStringLiteral("csvImport"));
    ImportSummary summary;
    context->performAndWait([&] {
        if (!CompanyDirectory::profile(m_importer->scope(), *context)) {
            summary = failedSummary(errorDescription(ImportError::noProfile));
            return;
        }
        context->reset();
        // Every batch is saved inside one transaction of the store: the store takes all of the
        // import or none of it, other contexts and processes see it once it is committed, and
        // other writers wait until then.
        Status written = EnclosingTransaction::begin(*context);
        CommitWriting writing(preview, *m_importer, *context, control);
        // A stop asked for after the commit comes too late to change anything.
        bool stopped = false;
        if (written) {
            writing.readExisting();
            writing.prepareNumbering(strategy);
            written = writing.writeRows(strategy, summary);
            stopped = writing.cancelled();
        }
        if (written && !stopped) {
            written = writing.numberCreated(m_importer->scope());
            stopped = writing.cancelled();
        }
        if (written && !stopped)
            written = EnclosingTransaction::commit(*context);
        if (!written || stopped) {
            EnclosingTransaction::rollback(*context);
            context->reset();
        }
        if (!written) {
            logSaveFailure(written.error(), QStringLiteral("CSV-Import"));
            summary = failedSummary(SaveFailure::fromError(written.error()).errorDescription());
        } else if (stopped) {
            summary = failedSummary(errorDescription(ImportError::cancelled));
        }
    });
    if (control && control->resultKnown)
        control->resultKnown(summary);
    context.reset();
    return summary;
}
