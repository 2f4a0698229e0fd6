// The state behind the import wizard's steps: the loaded file, the column mapping, the preview
// rows with their edits, and the commit that runs off the interface thread.
#pragma once

#include "csv_import/CSVImportEngine.h"
#include "csv_import/ImportKind.h"
#include "csv_import/ImportProfileInfo.h"

#include <QObject>
#include <QSet>

#include <future>
#include <memory>
#include <optional>

class CompanyProfile;
class PersistentContainer;

class CSVImportViewModel : public QObject
{
    Q_OBJECT

public:
    enum class Step { pickFile, mapColumns, preview, done };

    // The company facts come from the profile (fallback facts without one). Reads go through the
    // container's view context, the commit through a background context of its own.
    CSVImportViewModel(ImportKind kind, const CompanyProfile* profile, PersistentContainer& container,
        QObject* parent = nullptr);
    // A commit still running is cancelled and waited for: closing the wizard stores nothing.
    ~CSVImportViewModel() override;

    ImportKind kind() const { return m_kind; }
    const ImportProfileInfo& info() const { return m_importer->info(); }
    const RowImporter& importer() const { return *m_importer; }
    const CSVImportEngine* engine() const { return m_engine.get(); }

    Step step() const { return m_step; }
    const QStringList& headers() const { return m_headers; }
    const ColumnMapping& mapping() const { return m_mapping; }
    const QList<ImportRow>& rows() const { return m_rows; }
    DedupStrategy strategy() const { return m_strategy; }
    const QString& delimiter() const { return m_delimiter; }
    const QString& encodingLabel() const { return m_encodingLabel; }
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    const std::optional<ImportSummary>& summary() const { return m_summary; }
    // From the start of a commit until its result is published.
    bool isCommitting() const { return m_commit.valid(); }
    // Included rows handled by the running commit, and how many there are.
    int commitProgress() const;
    int commitTotal() const { return m_commitTotal; }

    // ---- File and mapping ----------------------------------------------------------------------
    void setFileData(const QByteArray& data) { m_fileData = data; }
    // Loads the file data again; on failure only the error message changes.
    void loadTable(const std::optional<QString>& delimiter = std::nullopt);
    std::optional<int> column(const QString& key) const { return m_mapping.column(key); }
    void setColumn(std::optional<int> column, const QString& key);
    QList<ImportFieldSpec> missingRequiredFields() const;
    int dataRowCount() const;
    void setErrorMessage(const std::optional<QString>& message);

    // ---- Preview -------------------------------------------------------------------------------
    void buildPreview();
    QString value(int row, const QString& key) const;
    // Stores the text (an emptied field keeps its key) and checks the row again.
    void setValue(int row, const QString& key, const QString& text);
    void setInclude(int row, bool include);
    bool include(int row) const;
    void revalidate(int row);
    QString title(const ImportRow& row) const;
    void setStrategy(DedupStrategy strategy);
    int importableCount() const;
    int duplicateCount() const;
    int errorCount() const;
    // The rows the commit button writes: importable ones, with duplicates when they are updated.
    int commitCount() const;

    // ---- Commit --------------------------------------------------------------------------------
    void commit();
    // Asks a running commit to stop; nothing is stored then.
    void cancelCommit();
    // Blocks until a running commit has finished and its result is published (tests, benchmarks).
    void waitForCommit();
    // Blocks until the last commit's worker has also let go of the records it wrote, which it does
    // after the result is published (benchmarks).
    void waitForCommitWorker();

Q_SIGNALS:
    void stepChanged();
    void mappingChanged();
    void rowsChanged();
    // One row's values or checks changed.
    void rowChanged(int row);
    void strategyChanged();
    void errorMessageChanged();
    void committingChanged();
    void progressChanged();

private:
    void finishCommit(const ImportSummary& summary);
    void publish(const ImportSummary& summary);

    ImportKind m_kind;
    std::shared_ptr<const RowImporter> m_importer;
    PersistentContainer& m_container;
    std::shared_ptr<CSVImportEngine> m_engine;
    std::optional<QByteArray> m_fileData;
    QSet<QString> m_existingKeys;

    Step m_step = Step::pickFile;
    QStringList m_headers;
    ColumnMapping m_mapping;
    QList<ImportRow> m_rows;
    DedupStrategy m_strategy = DedupStrategy::skip;
    QString m_delimiter = QStringLiteral(";");
    QString m_encodingLabel;
    std::optional<QString> m_errorMessage;
    std::optional<ImportSummary> m_summary;

    std::shared_ptr<CSVImportEngine::CommitControl> m_control;
    // The result of the running commit, and the worker that writes it and then releases its context.
    std::future<ImportSummary> m_commit;
    std::future<void> m_worker;
    int m_commitTotal = 0;
};
