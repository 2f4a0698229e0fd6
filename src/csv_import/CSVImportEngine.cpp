// Loading, previewing and committing an import.
#include "csv_import/CSVImportEngine.h"

#include "company/CompanyDirectory.h"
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

std::variant<std::shared_ptr<CSVImportEngine>, CSVImportEngine::LoadFailure> CSVImportEngine::load(const QByteArray& data,
    ImportKind kind, std::shared_ptr<const RowImporter> importer, const std::optional<QString>& delimiter)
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
    const std::optional<CSVDecoder::Result> decoded = CSVDecoder::decode(data);
    if (!decoded) {
        if (const std::optional<CSVDecoder::Failure> failure = CSVDecoder::failure(data))
            return LoadFailure { ImportError::decodingFailed,
                LocalizedStrings::format(QStringLiteral("csvImport.encodingBroken %@ %lld"),
                    { CSVDecoder::encodingLabel(failure->encoding), qlonglong(failure->line) }) };
        return failed(ImportError::decodingFailed);
    }
    const QString used = delimiter && !delimiter->isEmpty() ? *delimiter : CSVTable::detectDelimiter(decoded->text);
    CSVTable table = CSVTable::parse(decoded->text, used);
    if (table.headers.isEmpty())
        return failed(ImportError::blankFile);
    if (table.rows.isEmpty())
        return failed(ImportError::emptyFile);
    std::shared_ptr<CSVImportEngine> engine(new CSVImportEngine);
    engine->m_kind = kind;
    engine->m_importer = std::move(importer);
    engine->m_table = std::move(table);
    engine->m_delimiter = used;
    engine->m_encoding = decoded->encoding;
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

QList<ImportRow> CSVImportEngine::buildPreview(const ColumnMapping& mapping, ObjectContext& context) const
{
    const QHash<QString, ManagedObject*> existing = m_importer->existingItemsByKey(context);
    const QList<ImportFieldSpec> fields = m_importer->fields();
    const QString stored = LocalizedStrings::text(QStringLiteral("Bereits vorhanden"));
    const QString repeatPattern = LocalizedStrings::text(QStringLiteral("Doppelt in Datei (Zeile %d)"));
    QHash<QString, int> seen;
    QList<ImportRow> rows;
    rows.reserve(m_table.rows.size());
    for (qsizetype i = 0; i < m_table.rows.size(); ++i) {
        ImportRow row;
        row.sourceLine = int(i) + 2;
        row.values = mapping.values(m_table.rows[i], fields);
        m_importer->check(row);
        const QStringList& keys = row.keys;
        for (const QString& key : keys) {
            if (existing.contains(key)) {
                row.duplicateInfo = stored;
                break;
            }
        }
        if (!row.duplicateInfo) {
            for (const QString& key : keys) {
                const auto earlier = seen.constFind(key);
                if (earlier != seen.cend()) {
                    row.duplicateInfo = LocalizedStrings::fill(repeatPattern, { earlier.value() });
                    break;
                }
            }
        }
        for (const QString& key : keys) {
            if (!seen.contains(key))
                seen.insert(key, row.sourceLine);
        }
        rows.append(std::move(row));
    }
    return rows;
}

ImportSummary CSVImportEngine::commit(const QList<ImportRow>& rows, DedupStrategy strategy, PersistentContainer& container,
    CommitControl* control) const
{
    int included = 0;
    for (const ImportRow& row : rows)
        included += row.include ? 1 : 0;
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
        QHash<QString, ManagedObject*> existing = m_importer->existingItemsByKey(*context);
        // Room for the keys of every written record at once (a client has up to three).
        existing.reserve(existing.size() + 3 * rows.size());
        QList<ManagedObject*> created;
        created.reserve(rows.size());
        for (const ImportRow& row : rows) {
            if (!row.include)
                continue;
            if (cancelled())
                break;
            if (control)
                ++control->handled;
            // A row the preview checked and nobody edited since is not checked again.
            const bool checked = row.isChecked();
            if (!(checked ? row.errors : m_importer->validate(row.values)).isEmpty()) {
                ++summary.skippedInvalid;
                continue;
            }
            const QStringList keys = checked ? row.keys : m_importer->duplicateKeys(row.values);
            ManagedObject* match = nullptr;
            for (const QString& key : keys) {
                if ((match = existing.value(key)))
                    break;
            }
            if (match && strategy == DedupStrategy::skip) {
                ++summary.skippedDuplicates;
                continue;
            }
            ManagedObject* written = m_importer->apply(row.values, match, *context);
            if (match) {
                ++summary.updated;
            } else {
                created.append(written);
                ++summary.inserted;
            }
            // A new record is found by its row's keys, as the preview found the file's repeated rows;
            // an updated one by what it holds now.
            for (const QString& key : match ? m_importer->duplicateKeys(*written) : keys)
                existing.insert(key, written);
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
