// Writes a confirmed restore plan into the store: every planned record becomes a new row with its
// archived values, read from its entity file as the file streams by (large ones from their
// entries), and the values the plan changed; its to-one relationships link to the restored or
// existing records they name, and everything is written in one transaction, so that a damaged
// entry, a refused record or a cancellation leaves the store as it was. The rows are written
// without objects (RowInsertion): one record is held at a time besides the plan.
#pragma once

#include "backup/BackupArchive.h"
#include "backup/BackupRestorePlan.h"
#include "store/Result.h"

#include <QHash>
#include <QString>

#include <atomic>
#include <functional>
#include <optional>
#include <vector>

class EntityDescription;
class ObjectContext;
class ObjectModel;

struct BackupRestoreResult
{
    // Records saved per entity; entities without inserts have no entry.
    QHash<QString, int> inserted;
    // What ended the run; none when everything was saved.
    std::optional<Error> failure;

    int totalInserted() const;
};

namespace BackupRestorer {

inline constexpr char transactionAuthor[] = "backupRestore";
// Posted (as a notification of the application) once a restore inserted at least one record.
inline constexpr char didRestoreNotification[] = "BackupDidRestore";

// Called with 0 … 1 as records are written; 1 at the end.
using Progress = std::function<void(double)>;

// The rows written are recorded in the history, as one transaction, after this many.
inline constexpr qsizetype historyRecordLimit = 500;
// What the entity refuses to take of a record's values by slot, as its validateForInsert() refuses
// the object when it is saved: the rows are written without objects.
std::optional<Error> insertRefusal(const EntityDescription& entity, const std::vector<QVariant>& values);

// Runs on `context`'s thread, which must hold no changes. The context is marked as the restore's
// (its author, dates kept as archived). The rows are written in one transaction of the store: a
// failure or a cancel leaves the store as it was. Only one restore runs at a time in a process; a
// second one fails at once. `cancelled` is looked at before every record and every history write.
BackupRestoreResult restore(const BackupRestorePlan& plan, BackupArchive& archive, ObjectContext& context,
    const ObjectModel& model, const Progress& progress = {}, const std::atomic<bool>* cancelled = nullptr);

// Gives the renumbered records of a plan made from their planning values alone (planningValues)
// the names they are shown with, read from the archive one record at a time; the failures of
// BackupArchive::streamRecords.
Status nameRenumbered(BackupRestorePlan& plan, BackupArchive& archive);

// Whether a restore is running in this process.
bool isRestoring();

} // namespace BackupRestorer
