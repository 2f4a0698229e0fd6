// The import wizard's state.
#include "csv_import/CSVImportViewModel.h"

#include "csv_import/CatalogImporter.h"
#include "csv_import/ClientImporter.h"
#include "store/LocalizedStrings.h"
#include "store/PersistentContainer.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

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
    waitForCommitWorker();
}

int CSVImportViewModel::commitProgress() const { return m_control ? m_control->handled.load() : 0; }

void CSVImportViewModel::loadTable(const std::optional<QString>& delimiter)
{
    if (!m_fileData)
        return;
    auto loaded = CSVImportEngine::load(*m_fileData, m_kind, m_importer, delimiter);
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

int CSVImportViewModel::dataRowCount() const { return m_engine ? int(m_engine->table().rows.size()) : 0; }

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
    ObjectContext& view = m_container.viewContext();
    const QHash<QString, ManagedObject*> existing = m_importer->existingItemsByKey(view);
    m_existingKeys = QSet<QString>(existing.keyBegin(), existing.keyEnd());
    m_rows = m_engine->buildPreview(m_mapping, view);
    m_step = Step::preview;
    Q_EMIT rowsChanged();
    Q_EMIT stepChanged();
}

QString CSVImportViewModel::value(int row, const QString& key) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    return m_rows[row].values.value(key);
}

void CSVImportViewModel::setValue(int row, const QString& key, const QString& text)
{
    if (row < 0 || row >= m_rows.size())
        return;
    m_rows[row].values.insert(key, text);
    revalidate(row);
}

void CSVImportViewModel::setInclude(int row, bool include)
{
    if (row < 0 || row >= m_rows.size() || m_rows[row].include == include)
        return;
    m_rows[row].include = include;
    Q_EMIT rowChanged(row);
}

bool CSVImportViewModel::include(int row) const { return row >= 0 && row < m_rows.size() && m_rows[row].include; }

void CSVImportViewModel::revalidate(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    ImportRow& target = m_rows[row];
    m_importer->check(target);
    target.duplicateInfo.reset();
    for (const QString& key : std::as_const(target.keys)) {
        if (m_existingKeys.contains(key)) {
            target.duplicateInfo = LocalizedStrings::text(QStringLiteral("Bereits vorhanden"));
            break;
        }
    }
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

int CSVImportViewModel::importableCount() const
{
    int count = 0;
    for (const ImportRow& row : m_rows)
        count += row.include && row.errors.isEmpty() && !row.duplicateInfo ? 1 : 0;
    return count;
}

int CSVImportViewModel::duplicateCount() const
{
    int count = 0;
    for (const ImportRow& row : m_rows)
        count += row.include && row.errors.isEmpty() && row.duplicateInfo ? 1 : 0;
    return count;
}

int CSVImportViewModel::errorCount() const
{
    int count = 0;
    for (const ImportRow& row : m_rows)
        count += row.include && !row.errors.isEmpty() ? 1 : 0;
    return count;
}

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
    m_commitTotal = 0;
    for (const ImportRow& row : m_rows)
        m_commitTotal += row.include ? 1 : 0;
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
    m_worker = std::async(std::launch::async, [engine, control, container, result, rows = m_rows, strategy = m_strategy] {
        try {
            engine->commit(rows, strategy, *container, control.get());
        } catch (...) {
            // The failure reaches whoever waits for the result, unless the result was already given.
            try {
                result->set_exception(std::current_exception());
            } catch (const std::future_error&) {
            }
        }
    });
    // Progress is read from the shared counter a few times a second rather than posted per row.
    auto* ticker = new QTimer(this);
    ticker->setInterval(100);
    connect(ticker, &QTimer::timeout, this, [this, ticker] {
        if (!m_commit.valid()) {
            ticker->deleteLater();
            return;
        }
        Q_EMIT progressChanged();
    });
    ticker->start();
    Q_EMIT committingChanged();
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
    Q_EMIT committingChanged();
    Q_EMIT stepChanged();
}
