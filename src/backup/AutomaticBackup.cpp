// The automatic backups and their daily run.
#include "backup/AutomaticBackup.h"

#include "backup/BackupCoding.h"
#include "backup/BackupExportTask.h"
#include "export/TemporaryFolders.h"
#include "store/LocalizedStrings.h"
#include "store/PersistentStore.h"
#include "store/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include <algorithm>
#include <cstdio>

namespace {

// Runs the automatic backup and keeps its state in two places: user defaults, which outlast the
// process, and member fields, which the settings read. A run passes its checks, compares the
// stored history token with the store, exports into a private work folder and hands the result to
// finishRun. That step moves the archive into the chosen folder, prunes old ones by the stored
// list and only then saves the new token. Field changes after loading go through assign, which
// emits changed(), and m_isRunning keeps runs from overlapping.
const QString enabledKey = QStringLiteral("backup.auto.enabled");
const QString folderKey = QStringLiteral("backup.auto.folderBookmark");
const QString folderNameKey = QStringLiteral("backup.auto.folderName");
const QString filesKey = QStringLiteral("backup.auto.files");
const QString historyTokenKey = QStringLiteral("backup.auto.historyToken");
const QString lastBackupAtKey = QStringLiteral("backup.auto.lastBackupAt");
const QString lastBackupSizeKey = QStringLiteral("backup.auto.lastBackupSize");
const QString lastCheckedAtKey = QStringLiteral("backup.auto.lastCheckedAt");
const QString lastErrorKey = QStringLiteral("backup.auto.lastError");
const QString lastManualKey = QStringLiteral("backup.lastManualBackupAt");

// A date stored as such; any other kind of value counts as absent.
std::optional<QDateTime> dateValue(const UserDefaults& defaults, const QString& key)
{
    const QVariant value = defaults.value(key);
    // The type is checked first because QVariant would also turn a suitable text into a date.
    if (value.typeId() != QMetaType::QDateTime || !value.toDateTime().isValid())
        return std::nullopt;
    return value.toDateTime();
}

std::optional<qint64> integerValue(const UserDefaults& defaults, const QString& key)
{
    const QVariant value = defaults.value(key);
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    // Texts that merely look like numbers are not sizes.
    if (!ok || value.typeId() == QMetaType::QString)
        return std::nullopt;
    return number;
}

std::optional<QString> textValue(const UserDefaults& defaults, const QString& key)
{
    const QVariant value = defaults.value(key);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

// The store's place in its history as "<store>:<transaction>".
QString tokenText(const PersistentStore& store, qint64 transaction)
{
    // The store's identifier is part of the token because transaction numbers alone could coincide
    // between two stores.
    return store.identifier().toString(QUuid::WithoutBraces).toUpper() + QLatin1Char(':') + QString::number(transaction);
}

// Whether the store saved nothing since the remembered token; a pruned history counts as changed.
bool unchangedSince(const PersistentStore& store, const QString& token)
{
    // A UUID text holds no colon, so a well-formed token splits into exactly two parts. Whatever
    // cannot be parsed or read here answers false, which leads to a fresh backup rather than a
    // skipped one.
    const QStringList parts = token.split(QLatin1Char(':'));
    if (parts.size() != 2 || QUuid::fromString(parts[0]) != store.identifier())
        return false;
    bool ok = false;
    const qint64 transaction = parts[1].toLongLong(&ok);
    if (!ok)
        return false;
    auto connection = store.openConnection();
    if (!connection)
        return false;
    const auto history = store.fetchHistory(*connection.value(), transaction);
    return history.ok() && history->isEmpty();
}

} // namespace

AutomaticBackup::AutomaticBackup(UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
{
    // Loading sets the fields directly and emits nothing.
    load();
}

// Defined here, where BackupExportTask is a complete type: the header only declares it, and the
// unique_ptr needs the full type to delete it.
AutomaticBackup::~AutomaticBackup() = default;

AutomaticBackup& AutomaticBackup::shared()
{
    return of(UserDefaults::standard());
}

AutomaticBackup& AutomaticBackup::of(UserDefaults& defaults)
{
    // The defaults object is the parent of its instance, so the object tree serves as the registry
    // and also deletes the instance. One constructed with another parent is not found here.
    if (auto* existing = defaults.findChild<AutomaticBackup*>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new AutomaticBackup(defaults, &defaults);
}

void AutomaticBackup::load()
{
    m_isEnabled = m_defaults.boolValue(enabledKey);
    m_folderName = textValue(m_defaults, folderNameKey);
    m_lastBackupAt = dateValue(m_defaults, lastBackupAtKey);
    m_lastBackupSize = integerValue(m_defaults, lastBackupSizeKey);
    m_lastCheckedAt = dateValue(m_defaults, lastCheckedAtKey);
    m_lastError = textValue(m_defaults, lastErrorKey);
    m_lastManualBackupAt = dateValue(m_defaults, lastManualKey);
}

// Both parameters deduce T, so callers must pass exactly the field's type, hence their explicit
// std::optional wrappers. An equal value emits nothing; otherwise the field already holds the new
// value when listeners run.
template <typename T>
void AutomaticBackup::assign(T& field, const T& value)
{
    if (field == value)
        return;
    field = value;
    Q_EMIT changed();
}

QString AutomaticBackup::folderPath() const
{
    return QString::fromUtf8(m_defaults.dataValue(folderKey));
}

std::optional<QDateTime> AutomaticBackup::latestBackupAt() const
{
    if (m_lastBackupAt && m_lastManualBackupAt)
        return std::max(*m_lastBackupAt, *m_lastManualBackupAt);
    // With at most one of the two present, this gives that one, or nothing when neither exists.
    return m_lastBackupAt ? m_lastBackupAt : m_lastManualBackupAt;
}

QDateTime AutomaticBackup::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

// Leaves the history token and the last check alone, so a backup saved by hand neither replaces
// nor delays an automatic one.
void AutomaticBackup::noteManualBackup(const QDateTime& at)
{
    m_defaults.setValue(lastManualKey, at);
    assign(m_lastManualBackupAt, std::optional<QDateTime>(at));
}

Status AutomaticBackup::chooseFolder(const QString& folder)
{
    // Checked before any setting is touched, so a refused folder leaves the earlier choice
    // working.
    const QFileInfo info(folder);
    if (!info.isDir() || !info.isWritable())
        return Error::rule(LocalizedStrings::text(QStringLiteral("backup.error.folderMissing")));
    // The file list belongs to the previous folder; kept, it would make pruning remove files of
    // those names from the new one. Without the token the next run cannot find the store
    // unchanged, so the new folder gets a backup even if nothing was saved since the last.
    m_defaults.remove(filesKey);
    m_defaults.remove(historyTokenKey);
    m_defaults.setValue(folderKey, info.absoluteFilePath().toUtf8());
    // The file name is empty for the root folder or a path ending in a slash; the whole path is
    // shown then.
    m_defaults.setValue(folderNameKey, info.fileName().isEmpty() ? info.absoluteFilePath() : info.fileName());
    m_defaults.setValue(enabledKey, true);
    m_defaults.remove(lastErrorKey);
    assign(m_folderName, std::optional<QString>(m_defaults.stringValue(folderNameKey)));
    assign(m_isEnabled, true);
    assign(m_lastError, std::optional<QString>());
    // Comes last because the run reads the settings written above. Its own failure is reported
    // through lastError, not through this method's result.
    runNow();
    return {};
}

void AutomaticBackup::disable()
{
    assign(m_isEnabled, false);
    // The list of written files goes too, so the backups already in the folder stay there and
    // later runs no longer prune them.
    for (const QString& key : { enabledKey, folderKey, folderNameKey, filesKey, historyTokenKey, lastErrorKey, lastCheckedAtKey })
        m_defaults.remove(key);
    assign(m_folderName, std::optional<QString>());
    assign(m_lastError, std::optional<QString>());
    assign(m_lastCheckedAt, std::optional<QDateTime>());
}

void AutomaticBackup::runNow()
{
    run(false);
}

void AutomaticBackup::runIfDue()
{
    run(true);
}

// Leaves the last check and the token as they are, so a due run that failed is tried again by the
// next runIfDue, even on the same day.
void AutomaticBackup::fail(const QString& message)
{
    m_defaults.setValue(lastErrorKey, message);
    assign(m_lastError, std::optional<QString>(message));
}

void AutomaticBackup::run(bool onlyWhenDue)
{
    if (m_isRunning || !m_isEnabled || !m_store)
        return;
    const QDateTime started = now();
    // Compares local calendar days, not elapsed hours: after a check at 23:50, a run at 00:10 is
    // due again.
    if (onlyWhenDue && m_lastCheckedAt && m_lastCheckedAt->toLocalTime().date() == started.toLocalTime().date())
        return;
    // Comes before the token check so that a vanished folder is reported even when the store has
    // not changed.
    if (!QFileInfo(folderPath()).isDir()) {
        fail(LocalizedStrings::text(QStringLiteral("backup.error.folderMissing")));
        return;
    }
    const QString token = m_defaults.stringValue(historyTokenKey);
    if (!token.isEmpty() && unchangedSince(*m_store, token)) {
        // Finding nothing new counts as today's check, but the date and size of the last backup
        // stay.
        m_defaults.setValue(lastCheckedAtKey, started);
        assign(m_lastCheckedAt, std::optional<QDateTime>(started));
        return;
    }
    // Read before the export starts: a change saved while it runs gets a later number and so
    // counts as new next time. If this fails, the backup is still made but the stored token is not
    // advanced.
    const Result<qint64> newest = m_store->newestTransaction();
    const std::optional<qint64> historyToken = newest ? std::optional<qint64>(*newest) : std::nullopt;

    QString temporary = m_temporaryFolder;
    if (temporary.isEmpty())
        temporary = TemporaryFolders::privateFolder().value_or(QString());
    if (temporary.isEmpty()) {
        fail(LocalizedStrings::text(QStringLiteral("backup.error.cannotCreateFile")));
        return;
    }
    const QString workFolder = QDir(temporary).filePath(
        QStringLiteral("AutoBackup-") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
    if (!QDir().mkpath(workFolder)) {
        fail(LocalizedStrings::text(QStringLiteral("backup.error.cannotCreateFile")));
        return;
    }
    const QString name = BackupCoding::backupFileName(started, {}, false);
    const BackupExporter::Options options = BackupExporter::Options::make(true, started);
    // Set only after the last early return, since finishRun is what clears it, and before the
    // export starts, since a writer may call done at once.
    assign(m_isRunning, true);
    // Captures copies, because an export may finish long after this method has returned.
    const auto done = [this, workFolder, name, historyToken](const Result<BackupExportResult>& result) {
        finishRun(result, workFolder, name, historyToken);
    };
    const QString archivePath = QDir(workFolder).filePath(name);
    if (m_writer) {
        m_writer(archivePath, workFolder, options, done);
        return;
    }
    m_task = std::make_unique<BackupExportTask>(archivePath, *m_store, workFolder, options);
    m_task->start({}, done);
}

void AutomaticBackup::finishRun(const Result<BackupExportResult>& result, const QString& workFolder,
    const QString& archiveName, std::optional<qint64> historyToken)
{
    const QDateTime finished = now();
    // Runs on each way out, after the error or the new values are set. m_isRunning goes false
    // last, so a listener that starts another run from changed() finds m_task already empty.
    const auto cleanUp = [&] {
        TemporaryFolders::removeEntry(workFolder);
        if (m_task) {
            // The task's thread has ended: its result is here. It goes after this call returns.
            m_task.release()->deleteLater();
        }
        assign(m_isRunning, false);
    };
    if (!result) {
        fail(result.error().description());
        cleanUp();
        return;
    }
    // The finished file appears in the folder only whole: copied under a hidden name, then renamed.
    const QDir folder(folderPath());
    const QString target = folder.filePath(archiveName);
    const QString partial = folder.filePath(QLatin1Char('.') + archiveName + QStringLiteral(".part"));
    // QFile::copy refuses to overwrite, so a partial file left by an interrupted run would block
    // this one.
    QFile::remove(partial);
    if (!QFile::copy(result->filePath, partial)
        || std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(partial);
        fail(LocalizedStrings::text(QStringLiteral("backup.error.folderMissing")));
        cleanUp();
        return;
    }

    QList<WrittenFile> written = files();
    // An archive of the same name has just been replaced by the rename; dropping its old entry
    // keeps the name listed once, with the new time.
    written.erase(std::remove_if(written.begin(), written.end(), [&](const WrittenFile& file) { return file.name == archiveName; }),
        written.end());
    written.append({ archiveName, finished });
    const QList<WrittenFile> keep = kept(written, finished);
    // Only names from the stored list are candidates, so other files in the folder are left alone.
    // The new archive always stays, as it was written today.
    for (const WrittenFile& file : written) {
        const bool stays = std::any_of(keep.begin(), keep.end(), [&](const WrittenFile& k) { return k.name == file.name; });
        if (!stays)
            QFile::remove(folder.filePath(file.name));
    }
    storeFiles(keep);

    // Saved only once the archive is in place: had the copy failed, the old token would make the
    // next run export again.
    if (historyToken)
        m_defaults.setValue(historyTokenKey, tokenText(*m_store, *historyToken));
    m_defaults.setValue(lastBackupAtKey, finished);
    m_defaults.setValue(lastBackupSizeKey, result->byteCount);
    m_defaults.setValue(lastCheckedAtKey, finished);
    m_defaults.remove(lastErrorKey);
    assign(m_lastBackupAt, std::optional<QDateTime>(finished));
    assign(m_lastBackupSize, std::optional<qint64>(result->byteCount));
    assign(m_lastCheckedAt, std::optional<QDateTime>(finished));
    assign(m_lastError, std::optional<QString>());
    cleanUp();
}

QList<AutomaticBackup::WrittenFile> AutomaticBackup::kept(const QList<WrittenFile>& files, const QDateTime& now)
{
    const QDate today = now.toLocalTime().date();
    // Today counts as one of the days and this month as one of the months. On 15 May the first
    // kept day is 9 May and the first kept month begins on 1 June of the year before.
    const QDate firstKeptDay = today.addDays(-(keptDays - 1));
    const QDate firstKeptMonth = QDate(today.year(), today.month(), 1).addMonths(-(keptMonths - 1));
    QList<WrittenFile> sorted = files;
    // The test for a month's newest backup looks only at the next entry, so the order by time is
    // essential.
    std::stable_sort(sorted.begin(), sorted.end(), [](const WrittenFile& a, const WrittenFile& b) { return a.writtenAt < b.writtenAt; });
    QList<WrittenFile> result;
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        const QDate day = sorted[i].writtenAt.toLocalTime().date();
        const bool recent = day >= firstKeptDay;
        // The newest backup of a month stands for that month.
        const bool newestOfMonth = day >= firstKeptMonth
            && (i + 1 == sorted.size()
                || sorted[i + 1].writtenAt.toLocalTime().date().month() != day.month()
                || sorted[i + 1].writtenAt.toLocalTime().date().year() != day.year());
        // For example, on 15 May, of backups from 28 April and 3, 5 and 9 May, the one of 9 May is
        // recent and that of 28 April is April's newest; those of 3 and 5 May go.
        if (recent || newestOfMonth)
            result.append(sorted[i]);
    }
    return result;
}

QList<AutomaticBackup::WrittenFile> AutomaticBackup::files() const
{
    QList<WrittenFile> result;
    // Missing or malformed JSON yields an empty array, hence an empty list, and an unusable entry
    // is skipped without losing the others.
    for (const QJsonValue& item : QJsonDocument::fromJson(m_defaults.dataValue(filesKey)).array()) {
        const QString name = item[QStringLiteral("name")].toString();
        const QDateTime at = QDateTime::fromString(item[QStringLiteral("writtenAt")].toString(), Qt::ISODateWithMs);
        // Only a plain name inside the folder is ever removed.
        if (!name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String("..") && at.isValid())
            result.append({ name, at });
    }
    return result;
}

// Times are stored in UTC with milliseconds, so they stay the same moments if the time zone
// changes; kept turns them into local days when it compares.
void AutomaticBackup::storeFiles(const QList<WrittenFile>& files)
{
    QJsonArray list;
    for (const WrittenFile& file : files)
        list.append(QJsonObject { { QStringLiteral("name"), file.name },
            { QStringLiteral("writtenAt"), file.writtenAt.toUTC().toString(Qt::ISODateWithMs) } });
    m_defaults.setValue(filesKey, QJsonDocument(list).toJson(QJsonDocument::Compact));
}

// Reads the stored list, not the folder. The order is the one kept left when the list was saved.
QStringList AutomaticBackup::writtenFiles() const
{
    QStringList names;
    for (const WrittenFile& file : files())
        names.append(file.name);
    return names;
}
