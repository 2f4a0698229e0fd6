// Writes the whole store into one backup archive: a snapshot of the store file taken through
// SQLite, every entity's records in batches, large binaries as entries of their own, readable
// copies of the issued invoices with their attachments and of the expenses' originals (which are
// not stored a second time), the manifest and a readme. Memory stays bounded: an entity's records
// past a few megabytes wait in the work folder until they are written sorted.
#pragma once

#include "backup/BackupManifest.h"
#include "store/Result.h"

#include <QDateTime>
#include <QSet>
#include <QString>

#include <atomic>
#include <functional>
#include <optional>

class ObjectModel;
class PersistentStore;

struct BackupExportResult
{
    QString filePath;
    // The archive's size on disk; 0 when it cannot be read.
    qint64 byteCount = 0;
    BackupManifest manifest;
};

class BackupExporter
{
public:
    BackupExporter() = delete;

    struct Options
    {
        // The manifest's date, every entry's modification time.
        QDateTime now;
        bool isAutomatic = false;
        QString deviceName;
        QString platform;
        bool usesCounterStore = false;
        QString appVersion;
        QString appBuild;
        // Only these entities; none: every entity but the excluded ones.
        std::optional<QSet<QString>> entities;

        // The computer's name and the application's version as this process knows them.
        static Options make(bool isAutomatic, const QDateTime& now);
    };

    static constexpr int batchSize = 100;
    static constexpr qsizetype inlineBinaryLimit = 32768;
    static constexpr qsizetype compressionLimit = 2097152;
    static constexpr int folderNameLimit = 40;
    static constexpr int itemNameLimit = 60;
    static constexpr double progressCap = 0.99;

    // Called on the exporting thread with a fraction of 0 … 1.
    using Progress = std::function<void(double)>;

    // Copies the store file through SQLite (`VACUUM INTO`) into the work folder; the copy sees one
    // committed state, also of saves that still sit in the write-ahead log.
    static Result<QString> takeSnapshot(const PersistentStore& store, const QString& workFolder);

    // Runs on the calling thread (a worker): snapshot into `workFolder`, archive at `filePath`
    // (replaced when present). `cancelled` is looked at before every batch. On failure or
    // cancellation nothing is left at `filePath` and the snapshot is removed either way.
    static Result<BackupExportResult> run(const QString& filePath, const PersistentStore& store,
        const QString& workFolder, const Options& options, const Progress& progress = {},
        const std::atomic<bool>* cancelled = nullptr);

    // The same over a snapshot file already taken (the store's model describes it).
    static Result<BackupExportResult> writeArchive(const QString& filePath, const QString& snapshotPath,
        const ObjectModel& model, const Options& options, const Progress& progress = {},
        const std::atomic<bool>* cancelled = nullptr);
};
