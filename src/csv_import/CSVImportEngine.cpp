// Loading, previewing and committing an import.
#include "csv_import/CSVImportEngine.h"

#include "company/CompanyDirectory.h"
#include "csv_import/ImportKeyIndex.h"
#include "model/CompanyProfile.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/PersistentContainer.h"
#include "store/SaveFailure.h"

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

ImportSummary CSVImportEngine::commit(const ImportPreview& preview, DedupStrategy strategy, PersistentContainer& container,
    CommitControl* control) const
{
    const int included = preview.includedCount();
    auto cancelled = [control] { return control && control->cancelled.load(); };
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
        CompanyProfile* profile = CompanyDirectory::profile(m_importer->scope(), *context);
        if (!profile) {
            summary = failedSummary(errorDescription(ImportError::noProfile));
            return;
        }
        // Stored and updated records by their keys; created ones by their rows' keys, through the
        // rows they were written from.
        QHash<QString, ManagedObject*> existing = m_importer->existingItemsByKey(*context);
        QList<ManagedObject*> created;
        QList<int> createdRows;
        ImportKeyIndex createdByKey([&](int entry) { return m_importer->duplicateKeys(preview.values(createdRows[entry])); });
        created.reserve(included);
        createdRows.reserve(included);
        for (int index = 0; index < preview.size(); ++index) {
            if (!preview.include(index))
                continue;
            if (cancelled())
                break;
            if (control)
                ++control->handled;
            // Each row's values are made from the table once, when it is written.
            const ImportValues values = preview.values(index);
            if (!m_importer->validate(values).isEmpty()) {
                ++summary.skippedInvalid;
                continue;
            }
            const QStringList keys = m_importer->duplicateKeys(values);
            ManagedObject* match = nullptr;
            for (const QString& key : keys) {
                if ((match = existing.value(key)))
                    break;
                if (const std::optional<int> entry = createdByKey.find(key)) {
                    match = created[*entry];
                    break;
                }
            }
            if (match && strategy == DedupStrategy::skip) {
                ++summary.skippedDuplicates;
                continue;
            }
            ManagedObject* written = m_importer->apply(values, match, *context);
            // A new record is found by its row's keys, as the preview found the file's repeated rows;
            // an updated one by what it holds now.
            if (match) {
                ++summary.updated;
                for (const QString& key : m_importer->duplicateKeys(*written))
                    existing.insert(key, written);
            } else {
                for (const QString& key : keys)
                    createdByKey.insert(key, int(created.size()));
                created.append(written);
                createdRows.append(index);
                ++summary.inserted;
            }
        }
        if (cancelled()) {
            context->rollback();
            summary = failedSummary(errorDescription(ImportError::cancelled));
            return;
        }
        m_importer->insert(created, *profile, *context);
        if (cancelled()) {
            context->rollback();
            summary = failedSummary(errorDescription(ImportError::cancelled));
            return;
        }
        const Status saved = context->saveIfChanged();
        if (!saved) {
            context->rollback();
            logSaveFailure(saved.error(), QStringLiteral("CSV-Import"));
            summary = failedSummary(SaveFailure::fromError(saved.error()).errorDescription());
        }
    });
    if (control && control->resultKnown)
        control->resultKnown(summary);
    context.reset();
    return summary;
}
