// The import wizard's state.
#include "csv_import/CSVImportViewModel.h"

#include "csv_import/CatalogImporter.h"
#include "csv_import/ClientImporter.h"
#include "store/BackgroundReading.h"
#include "store/BackgroundRelease.h"
#include "store/LocalizedStrings.h"
#include "store/PersistentContainer.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

#include <chrono>

#ifdef __GLIBC__
#include <malloc.h>
#endif

CSVImportViewModel::CSVImportViewModel(
    ImportKind kind, const CompanyProfile* profile, PersistentContainer& container, QObject* parent)
    : QObject(parent)
    , m_kind(kind)
    , m_container(container)
{
    ImportProfileInfo info(profile);
    if (kind == ImportKind::catalog)
        m_importer = std::make_shared<CatalogImporter>(std::move(info));
    else
        m_importer = std::make_shared<ClientImporter>(std::move(info));
}

CSVImportViewModel::~CSVImportViewModel()
{
    if (m_commit.valid())
        m_control->cancelled = true;
    if (m_workControl)
        m_workControl->cancelled = true;
    waitForWorkers();
    waitForCommitWorker();
    letGoOfTheFile();
}

void CSVImportViewModel::letGoOfTheFile()
{
    // The table and preview of a large file are hundreds of thousands of blocks: freed off the
    // interface thread, and the memory handed back to the system once they are.
    BackgroundRelease::release(m_preview, m_engine, m_existingKeys, m_fileData);
    BackgroundRelease::post([] { BackgroundReading::trimSoon(); });
}

int CSVImportViewModel::commitProgress() const { return m_control ? m_control->handled.load() : 0; }

void CSVImportViewModel::loadTable(const std::optional<QString>& delimiter)
{
    if (m_filePath) {
        startFileLoad(*m_filePath, delimiter);
        return;
    }
    if (!m_fileData)
        return;
    startWork([data = *m_fileData, kind = m_kind, importer = m_importer, delimiter](CSVImportEngine::WorkControl& control) {
        return WorkResult(CSVImportEngine::load(data, kind, importer, delimiter, &control));
    });
}

namespace {

// The file's bytes, at most one past the import's limit, or why they cannot be had.
std::variant<QByteArray, CSVImportEngine::LoadFailure> readFile(const QString& path)
{
    const auto failed = [](const QString& message) {
        return CSVImportEngine::LoadFailure { CSVImportEngine::ImportError::decodingFailed, message };
    };
    const QFileInfo info(path);
    if (info.exists() && info.size() > CSVImportEngine::maximumFileSize)
        return CSVImportEngine::LoadFailure { CSVImportEngine::ImportError::fileTooLarge,
            CSVImportEngine::errorDescription(CSVImportEngine::ImportError::fileTooLarge) };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // A file that is there but cannot be opened is one the system keeps the user from.
        return failed(LocalizedStrings::text(info.exists() ? QStringLiteral("Auf die Datei kann nicht zugegriffen werden.")
                                                           : QStringLiteral("Die Datei konnte nicht gelesen werden.")));
    }
    QByteArray data = file.read(CSVImportEngine::maximumFileSize + 1);
    if (file.error() != QFileDevice::NoError)
        return failed(LocalizedStrings::text(QStringLiteral("Die Datei konnte nicht gelesen werden.")));
    // Not null, so that an empty file reaches the engine's own check.
    if (data.isNull())
        data = QByteArray("");
    return data;
}

} // namespace

void CSVImportViewModel::loadFile(const QString& path)
{
    m_fileData.reset();
    m_filePath = path;
    startFileLoad(path, std::nullopt);
}

void CSVImportViewModel::startFileLoad(const QString& path, const std::optional<QString>& delimiter)
{
    startWork([path, kind = m_kind, importer = m_importer, delimiter](CSVImportEngine::WorkControl& control) {
        std::variant<QByteArray, CSVImportEngine::LoadFailure> read = readFile(path);
        if (auto* failure = std::get_if<CSVImportEngine::LoadFailure>(&read))
            return WorkResult(Loaded(std::move(*failure)));
        // Handed over, so that the bytes go once they are decoded.
        return WorkResult(CSVImportEngine::load(std::get<QByteArray>(std::move(read)), kind, importer, delimiter, &control));
    });
}

void CSVImportViewModel::startWork(std::function<WorkResult(CSVImportEngine::WorkControl&)> work)
{
    cancelWork();
    // Workers that have ended are let go; one still stopping is waited for only when the wizard closes.
    std::erase_if(m_workWorkers, [](const std::future<void>& worker) {
        return worker.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    const quint64 generation = ++m_generation;
    auto control = std::make_shared<CSVImportEngine::WorkControl>();
    m_workControl = control;
    auto result = std::make_shared<std::promise<WorkResult>>();
    m_work = result->get_future();
    QPointer<CSVImportViewModel> self(this);
    m_workWorkers.push_back(std::async(std::launch::async, [work = std::move(work), control, result, self, generation]() mutable {
        try {
            result->set_value(work(*control));
        } catch (...) {
            result->set_exception(std::current_exception());
        }
        // The future keeps this function until the next work begins or the wizard goes: what the
        // work holds (the file's table, for a preview) is let go of now.
        work = nullptr;
        QMetaObject::invokeMethod(qApp, [self, generation] {
            if (self)
                self->finishWork(generation);
        }, Qt::QueuedConnection);
    }));
    startTicker();
    Q_EMIT workingChanged();
}

void CSVImportViewModel::cancelWork()
{
    if (!m_work.valid())
        return;
    m_workControl->cancelled = true;
    m_work = {};
    Q_EMIT workingChanged();
}

void CSVImportViewModel::waitForWork()
{
    if (m_work.valid())
        publishWork(m_work.get());
}

void CSVImportViewModel::waitForWorkers()
{
    for (std::future<void>& worker : m_workWorkers) {
        if (worker.valid())
            worker.wait();
    }
}

void CSVImportViewModel::finishWork(quint64 generation)
{
    // A cancelled or already published work's word comes too late.
    if (generation != m_generation || !m_work.valid())
        return;
    publishWork(m_work.get());
}

void CSVImportViewModel::publishWork(WorkResult result)
{
    if (auto* loaded = std::get_if<Loaded>(&result))
        publishLoad(std::move(*loaded));
    else if (auto& preview = std::get<std::optional<ImportPreview>>(result))
        publishPreview(std::move(*preview));
    Q_EMIT workingChanged();
}

void CSVImportViewModel::publishLoad(Loaded loaded)
{
    if (const auto* failure = std::get_if<CSVImportEngine::LoadFailure>(&loaded)) {
        setErrorMessage(failure->message);
        return;
    }
    m_engine = std::get<std::shared_ptr<CSVImportEngine>>(std::move(loaded));
    m_headers = m_engine->table().headers;
    m_delimiter = m_engine->detectedDelimiter();
    m_encodingLabel = CSVDecoder::encodingLabel(m_engine->encoding());
    m_mapping = ColumnMapping::autoMatch(m_headers, m_importer->fields());
    setErrorMessage(std::nullopt);
    m_step = Step::mapColumns;
    Q_EMIT mappingChanged();
    Q_EMIT stepChanged();
}

void CSVImportViewModel::setColumn(std::optional<int> column, const QString& key)
{
    m_mapping.setColumn(column, key);
    Q_EMIT mappingChanged();
}

QList<ImportFieldSpec> CSVImportViewModel::missingRequiredFields() const
{
    return m_engine ? m_engine->missingRequiredFields(m_mapping) : QList<ImportFieldSpec>();
}

int CSVImportViewModel::dataRowCount() const { return m_engine ? int(m_engine->table().rowCount()) : 0; }

void CSVImportViewModel::setErrorMessage(const std::optional<QString>& message)
{
    if (m_errorMessage == message)
        return;
    m_errorMessage = message;
    Q_EMIT errorMessageChanged();
}

void CSVImportViewModel::buildPreview()
{
    if (!m_engine)
        return;
    // The stored records are read here, in the interface thread's context; the rows on the worker.
    m_existingKeys = m_engine->existingKeys(m_container.viewContext());
    startWork([engine = std::shared_ptr<const CSVImportEngine>(m_engine), mapping = m_mapping, keys = m_existingKeys](
                  CSVImportEngine::WorkControl& control) { return WorkResult(engine->buildPreview(mapping, keys, &control)); });
}

void CSVImportViewModel::publishPreview(ImportPreview preview)
{
    m_preview = std::move(preview);
    m_step = Step::preview;
    Q_EMIT rowsChanged();
    Q_EMIT stepChanged();
}

QString CSVImportViewModel::value(int row, const QString& key) const
{
    if (row < 0 || row >= m_preview.size())
        return {};
    return m_preview.value(row, key);
}

void CSVImportViewModel::setValue(int row, const QString& key, const QString& text)
{
    if (row < 0 || row >= m_preview.size())
        return;
    ImportValues values = m_preview.values(row);
    values.insert(key, text);
    m_preview.setValues(row, values);
    Q_EMIT rowChanged(row);
}

void CSVImportViewModel::setInclude(int row, bool include)
{
    if (row < 0 || row >= m_preview.size() || m_preview.include(row) == include)
        return;
    m_preview.setInclude(row, include);
    Q_EMIT rowChanged(row);
}

bool CSVImportViewModel::include(int row) const { return row >= 0 && row < m_preview.size() && m_preview.include(row); }

void CSVImportViewModel::revalidate(int row)
{
    if (row < 0 || row >= m_preview.size())
        return;
    m_preview.setValues(row, m_preview.values(row));
    Q_EMIT rowChanged(row);
}

QString CSVImportViewModel::title(const ImportRow& row) const
{
    const QString title = m_importer->previewTitle(row.values);
    if (!title.isEmpty())
        return title;
    return LocalizedStrings::format(QStringLiteral("Zeile %d"), { row.sourceLine });
}

void CSVImportViewModel::setStrategy(DedupStrategy strategy)
{
    if (m_strategy == strategy)
        return;
    m_strategy = strategy;
    Q_EMIT strategyChanged();
}

int CSVImportViewModel::importableCount() const { return m_preview.importableCount(); }

int CSVImportViewModel::duplicateCount() const { return m_preview.duplicateCount(); }

int CSVImportViewModel::errorCount() const { return m_preview.errorCount(); }

int CSVImportViewModel::commitCount() const
{
    return importableCount() + (m_strategy == DedupStrategy::update ? duplicateCount() : 0);
}

void CSVImportViewModel::commit()
{
    if (!m_engine || m_commit.valid())
        return;
    // An earlier commit's worker may still be releasing its records.
    waitForCommitWorker();
    m_control = std::make_shared<CSVImportEngine::CommitControl>();
    m_commitTotal = m_preview.includedCount();
    // The worker owns copies of what it reads, so edits made meanwhile do not reach it.
    std::shared_ptr<const CSVImportEngine> engine = m_engine;
    std::shared_ptr<CSVImportEngine::CommitControl> control = m_control;
    PersistentContainer* container = &m_container;
    QPointer<CSVImportViewModel> self(this);
    // The result is published as soon as it is known; the worker then releases the records it
    // wrote while the user already sees them.
    auto result = std::make_shared<std::promise<ImportSummary>>();
    m_commit = result->get_future();
    control->resultKnown = [result, self](const ImportSummary& summary) {
        result->set_value(summary);
        QMetaObject::invokeMethod(qApp, [self, summary] {
            if (self)
                self->finishCommit(summary);
        }, Qt::QueuedConnection);
    };
    m_worker = std::async(std::launch::async, [engine, control, container, result, preview = m_preview, strategy = m_strategy]() mutable {
        try {
            engine->commit(preview, strategy, *container, control.get());
        } catch (...) {
            // The failure reaches whoever waits for the result, unless the result was already given.
            try {
                result->set_exception(std::current_exception());
            } catch (const std::future_error&) {
            }
        }
        // The same for the commit: the file's table and rows go here, where the model let go of its own
        // at the result.
        engine.reset();
        preview = {};
#ifdef __GLIBC__
        // The records of a large file, let go now, would otherwise stay with the process.
        malloc_trim(0);
#endif
    });
    startTicker();
    Q_EMIT committingChanged();
}

void CSVImportViewModel::startTicker()
{
    if (m_ticker)
        return;
    // Progress is read from the shared counters a few times a second rather than posted per row.
    m_ticker = new QTimer(this);
    m_ticker->setInterval(100);
    connect(m_ticker, &QTimer::timeout, this, [this] {
        if (!m_commit.valid() && !m_work.valid()) {
            m_ticker->deleteLater();
            m_ticker = nullptr;
            return;
        }
        Q_EMIT progressChanged();
    });
    m_ticker->start();
}

void CSVImportViewModel::cancelCommit()
{
    if (m_control)
        m_control->cancelled = true;
}

void CSVImportViewModel::waitForCommit()
{
    if (m_commit.valid())
        publish(m_commit.get());
}

void CSVImportViewModel::waitForCommitWorker()
{
    if (m_worker.valid())
        m_worker.get();
}

void CSVImportViewModel::finishCommit(const ImportSummary& summary)
{
    // Already published when a caller waited for the commit.
    if (!m_commit.valid())
        return;
    m_commit.get();
    publish(summary);
}

void CSVImportViewModel::publish(const ImportSummary& summary)
{
    m_summary = summary;
    m_step = Step::done;
    // The result shows the summary alone; the file's rows are not needed any more.
    letGoOfTheFile();
    Q_EMIT committingChanged();
    Q_EMIT stepChanged();
}
