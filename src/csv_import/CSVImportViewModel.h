// The state behind the import wizard's steps: the loaded file, the column mapping, the preview
// rows with their edits, and the loading, previewing and commit that run off the interface thread.
#pragma once

#include "csv_import/CSVImportEngine.h"
#include "csv_import/ImportKind.h"
#include "csv_import/ImportProfileInfo.h"

#include <QObject>
#include <QSet>

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

class CompanyProfile;
class PersistentContainer;
class QTimer;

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
    // The preview's rows, each made when asked for.
    int rowCount() const { return m_preview.size(); }
    ImportRow row(int index) const { return m_preview.row(index); }
    const ImportPreview& preview() const { return m_preview; }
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

    // From the start of a load or a preview until its result is published or it is cancelled.
    bool isWorking() const { return m_work.valid(); }
    // How far the running load or preview is, in thousandths.
    int workProgress() const { return m_workControl ? m_workControl->permille.load() : 0; }

    // ---- File and mapping ----------------------------------------------------------------------
    void setFileData(const QByteArray& data)
    {
        m_fileData = data;
        m_filePath.reset();
    }
    // Reads the file and loads it on a worker, as loadTable() does; a file too large, out of reach
    // or unreadable is refused with its cause. Its bytes are not kept: a reload reads it again.
    void loadFile(const QString& path);
    // Loads the file data again on a worker, cancelling a load or preview still running; on
    // failure only the error message changes.
    void loadTable(const std::optional<QString>& delimiter = std::nullopt);
    std::optional<int> column(const QString& key) const { return m_mapping.column(key); }
    void setColumn(std::optional<int> column, const QString& key);
    QList<ImportFieldSpec> missingRequiredFields() const;
    int dataRowCount() const;
    void setErrorMessage(const std::optional<QString>& message);

    // ---- Preview -------------------------------------------------------------------------------
    // Checks the rows on a worker, cancelling a load or preview still running.
    void buildPreview();
    // Asks a running load or preview to stop; its result is never published.
    void cancelWork();
    // Blocks until a running load or preview has finished and its result is published (tests,
    // benchmarks).
    void waitForWork();
    // Blocks until the threads of cancelled loads and previews have ended too (tests).
    void waitForWorkers();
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
    // A load or preview started or ended.
    void workingChanged();
    // The commit's or the running load's or preview's progress moved.
    void progressChanged();

private:
    using Loaded = std::variant<std::shared_ptr<CSVImportEngine>, CSVImportEngine::LoadFailure>;
    // What a load or a preview gives to the interface thread.
    using WorkResult = std::variant<Loaded, std::optional<ImportPreview>>;
    void startWork(std::function<WorkResult(CSVImportEngine::WorkControl&)> work);
    void startFileLoad(const QString& path, const std::optional<QString>& delimiter);
    void letGoOfTheFile();
    void finishWork(quint64 generation);
    void publishWork(WorkResult result);
    void publishLoad(Loaded loaded);
    void publishPreview(ImportPreview preview);
    void startTicker();
    void finishCommit(const ImportSummary& summary);
    void publish(const ImportSummary& summary);

    ImportKind m_kind;
    std::shared_ptr<const RowImporter> m_importer;
    PersistentContainer& m_container;
    std::shared_ptr<CSVImportEngine> m_engine;
    // The bytes given, or the file chosen, that a reload reads.
    std::optional<QByteArray> m_fileData;
    std::optional<QString> m_filePath;
    QSet<QString> m_existingKeys;

    Step m_step = Step::pickFile;
    QStringList m_headers;
    ColumnMapping m_mapping;
    ImportPreview m_preview;
    DedupStrategy m_strategy = DedupStrategy::skip;
    QString m_delimiter = QStringLiteral(";");
    QString m_encodingLabel;
    std::optional<QString> m_errorMessage;
    std::optional<ImportSummary> m_summary;

    // The running load or preview: its control and result; each new one has a generation of its own,
    // so that a cancelled one's late word is dropped.
    std::shared_ptr<CSVImportEngine::WorkControl> m_workControl;
    std::future<WorkResult> m_work;
    quint64 m_generation = 0;
    // The threads of loads and previews, the cancelled ones among them until they have stopped.
    std::vector<std::future<void>> m_workWorkers;
    QTimer* m_ticker = nullptr;

    std::shared_ptr<CSVImportEngine::CommitControl> m_control;
    // The result of the running commit, and the worker that writes it and then releases its context.
    std::future<ImportSummary> m_commit;
    std::future<void> m_worker;
    int m_commitTotal = 0;
};
